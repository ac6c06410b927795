#pragma once
// ZuEmail: the suite's mail component, here over libcurl's SMTP. One object
// sends one message at a time:
//
//   ZuEmail m;
//   if (m.Conectar("smtp.example.com", "yo@example.com", clave, 587) && m.Crear()) {
//       m.Remitente = "yo@example.com";
//       m.AgregarDestinatario("vos@example.com");
//       m.Motivo = "Factura 12";
//       m.MensajeTexto = "Hola";
//       m.MensajeHTML = "<HTML><BODY>Hola</BODY></HTML>";
//       m.Adjuntar("/tmp/f.pdf");
//       m.Enviar();
//   }
//
// Encrypted whenever a user and password cross: port 465 (or the
// implicit-TLS port a test sets) is TLS from the start, any other port must
// offer STARTTLS; port 0 is the protocol's 25. An account without a user (a
// relay that asks for no login) takes STARTTLS when offered and goes plain
// otherwise. Certificates and host names are always checked. Conectar
// connects, starts TLS and logs in, True only then; SinConexionSegura tells
// that it failed because the server offers no TLS. Enviar sends one UTF-8
// MIME message (a Message-ID, the subject in short encoded lines when it
// cannot go as it is: platform/correo/encabezados.h, From, Reply-To, To, a
// text and an HTML alternative, each attachment by its kind under its
// encoded name: platform/correo/adjuntos.h) in one transfer,
// True when the server accepted it. Nothing is sent when the sender, the
// reply-to address, the subject, a recipient or an attachment's name holds a
// control character (CR, LF, NUL...), or when the sender holds "<" or ">"
// or the reply-to text holds them anywhere but around its address, or its
// address (the whole text without them) is no one address as
// AgregarDestinatario takes one: Enviar raises 5 naming it. The reply-to text may carry a display name
// ("Ventas <ventas@example.com>"), written so that readers show it as typed.
// The bodies may hold line breaks (they go encoded). Addresses go in ASCII
// in the envelope and in the headers, an internationalised domain in its
// IDNA form (no SMTPUTF8 is asked for); the To header is folded into short
// lines however many recipients there are. An address given twice (letter
// case aside) is one recipient. A recipient the server
// refuses does not keep the message from the others: Enviar is True and
// NoAceptados names it with the server's reply. It raises 0x8004020D
// without a sender, 0x80040211 when the server refuses the login,
// kRechazado when it refuses every recipient (TodosRechazados; NoAceptados
// names each), the sender or the message (RespuestaRechazo holds its
// reply), 0x80040213 when it cannot connect, and 5 otherwise, each with the
// cause as its description. Causa tells the last failure's cause, Conectar's
// too: the server's own reply when it refused, else what the network did,
// in the operator's words. No text ever carries the password.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <QStringList>

class ZuEmail {
public:
    // The numbers as a 32-bit error number holds them (negative).
    static constexpr long kSinRemitente = static_cast<qint32>(0x8004020Du);
    static constexpr long kEnvioRechazado = static_cast<qint32>(0x80040211u);
    static constexpr long kSinConexion = static_cast<qint32>(0x80040213u);
    // The server took the login but refused the recipients, the sender or
    // the message.
    static constexpr long kRechazado = 5;

    // Time limits: 15 s to connect, 120 s for a transfer.
    static constexpr long kEsperaConexionMs = 15000;
    static constexpr long kEsperaTransferenciaMs = 120000;

    bool Conectar(const QString& Servidor, const QString& Usuario, const QString& Clave, long Puerto);
    // The last Conectar failed because the server offers no TLS.
    bool SinConexionSegura() const { return sinConexionSegura_; }
    // The last Conectar failed because the server refused the login; its
    // reply is in RespuestaRechazo.
    bool LoginRechazado() const { return loginRechazado_; }
    // Why the last Conectar or Enviar failed; empty after a success.
    const QString& Causa() const { return causa_; }
    // Starts a new message: sender, reply-to, recipients, texts and
    // attachments emptied.
    bool Crear();

    QString Remitente;
    QString ResponderA;
    QString Motivo;
    QString MensajeTexto;
    QString MensajeHTML;

    // True for an address given before (it is not added again). False for
    // what is no address: empty, without one "@" between a local part and a
    // domain, a local part with letters beyond ASCII (they need SMTPUTF8,
    // not asked for), a domain without an ASCII form, holding a blank, "<", ">",
    // "(", ")", "[", "]", ",", ";", ":", a double quote, a backslash or a
    // control character (CR, LF, NUL...); the last also keeps the message
    // from going (Enviar refuses it) and leaves its cause in Causa.
    bool AgregarDestinatario(const QString& Direccion);
    // Whether AgregarDestinatario takes the text as an address.
    static bool EsDestinatario(const QString& Direccion);
    // False for a file that cannot be read.
    bool Adjuntar(const QString& Archivo);
    bool Enviar();

    // A recipient the server refused at the last Enviar, with its reply.
    struct NoAceptado {
        QString direccion;
        QString respuesta;
    };
    const QList<NoAceptado>& NoAceptados() const { return noAceptados_; }
    // The last Enviar failed because the server refused every recipient.
    bool TodosRechazados() const { return todosRechazados_; }
    // The reply with which the server refused the login at the last
    // Conectar, or the sender or the message at the last Enviar ("554 5.7.1
    // ..."); empty otherwise.
    const QString& RespuestaRechazo() const { return respuestaRechazo_; }

    const QStringList& Destinatarios() const { return destinatarios_; }
    const QStringList& Adjuntos() const { return adjuntos_; }

    // The extra certificate authorities (a PEM file) trusted besides the
    // system's, and the port that is TLS from the start besides 465 (tests).
    // The Date header's value: "Mon, 14 Dec 2026 18:57:34 -0300".
    static QByteArray Fecha(const QDateTime& momento);
    // A Message-ID header's value for a message from `remitente`: unique,
    // on the sender's domain ("<20261214185734.3f9a...@example.com>").
    static QByteArray IdMensaje(const QString& remitente);

    static void EstableceCertificados(const QString& archivoPem);
    static void EstablecePuertoTlsImplicito(long puerto);

private:
    // Why the message may not go: the first text of the envelope or of a
    // header that holds a control character, named; empty when it may.
    QString Rechazo() const;
    // The address of the server, "smtps://" or "smtp://" host and port.
    QString Direccion() const;

    QString servidor_;
    QString usuario_;
    QString clave_;
    long puerto_ = 0;
    bool conectado_ = false;
    bool sinConexionSegura_ = false;
    bool loginRechazado_ = false;
    QString causa_;
    QStringList destinatarios_;  // as given, each once
    QStringList sobres_;         // the same in ASCII, as the envelope takes them
    bool todosRechazados_ = false;
    QString respuestaRechazo_;
    QStringList rechazados_;  // causes of recipients refused for a control character
    QList<NoAceptado> noAceptados_;
    QStringList adjuntos_;
};
