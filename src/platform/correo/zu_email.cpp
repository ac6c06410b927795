#include "platform/correo/zu_email.h"

#include "platform/correo/adjuntos.h"
#include "platform/correo/encabezados.h"

#include "platform/curl/libcurl.h"
#include "platform/curl/lineas_protocolo.h"
#include "platform/files/archivos.h"
#include "platform/vb/error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QUrl>
#include <memory>

namespace {

struct Estado {
    QString certificados;
    long puertoTlsImplicito = 0;
};

Estado& estado()
{
    static Estado e;
    return e;
}

struct LiberaMime {
    void operator()(curl_mime* m) const { libcurl::Api().mime_free(m); }
};

using encabezados::Asunto;
using libcurl::Agrega;
using libcurl::Curl;
using libcurl::Lista;
using libcurl::NuevoCurl;

// The options every exchange shares: the address, checked certificates, the
// account and the time limits. TLS is required whenever a user and password
// cross; an account without a user (a relay that asks for no login) uses TLS
// when the server offers it.
void Prepara(CURL* c, const QByteArray& url, const QByteArray& usuario, const QByteArray& clave,
             const QByteArray& certificados, char* error)
{
    const libcurl::Funciones& api = libcurl::Api();
    const bool sinUsuario = usuario.trimmed().isEmpty();
    api.easy_setopt(c, CURLOPT_URL, url.constData());
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    api.easy_setopt(c, CURLOPT_USE_SSL, long(sinUsuario ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!certificados.isEmpty())
        api.easy_setopt(c, CURLOPT_CAINFO, certificados.constData());
    if (!sinUsuario) {
        api.easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        api.easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
    }
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ZuEmail::kEsperaConexionMs);
    api.easy_setopt(c, CURLOPT_TIMEOUT_MS, ZuEmail::kEsperaTransferenciaMs);
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, error);
}

QString TextoError(CURLcode codigo, const char* error)
{
    return error[0] ? QString::fromUtf8(error) : QString::fromUtf8(libcurl::Api().easy_strerror(codigo));
}

// What one exchange with the server said: its replies, and the recipients
// whose RCPT it refused, each with its reply.
struct Conversacion {
    QStringList respuestas;
    QString rcpt;  // the recipient of the RCPT awaiting its reply
    QList<ZuEmail::NoAceptado> noAceptados;
    // The command awaiting its reply, by its verb ("MAIL", "RCPT", "DATA",
    // the end of the message still "DATA"), and the last refusal: the
    // command refused and the server's reply.
    QByteArray comando;
    QByteArray comandoRechazado;
    QString rechazo;
};

// libcurl's debug hook. What comes in is kept; of what goes out (which
// carries the login) only the address of a RCPT command is looked at, so
// that its reply is known to be that recipient's.
int GuardaRespuesta(CURL*, curl_infotype tipo, char* datos, size_t largo, void* destino)
{
    auto* conversacion = static_cast<Conversacion*>(destino);
    const QByteArray texto(datos, qsizetype(largo));
    if (tipo == CURLINFO_HEADER_OUT) {
        // Only the verb is kept: the login's lines carry secrets.
        const QByteArray verbo = texto.left(4).toUpper();
        if (verbo == "MAIL" || verbo == "RCPT" || verbo == "DATA" || verbo == "QUIT")
            conversacion->comando = verbo;
        else if (conversacion->comando != "DATA")
            conversacion->comando.clear();
        conversacion->rcpt.clear();
        if (texto.left(8).compare("RCPT TO:", Qt::CaseInsensitive) == 0) {
            const qsizetype abre = texto.indexOf('<');
            const qsizetype cierra = texto.indexOf('>', abre);
            if (abre >= 0 && cierra > abre)
                conversacion->rcpt = QString::fromUtf8(texto.mid(abre + 1, cierra - abre - 1));
        }
        return 0;
    }
    if (tipo != CURLINFO_HEADER_IN)
        return 0;
    for (const QByteArray& linea : texto.split('\n')) {
        const QByteArray l = linea.trimmed();
        if (l.isEmpty())
            continue;
        conversacion->respuestas.append(QString::fromUtf8(l));
        // The last line of a reply ("550 ...", not "550-...") ends it.
        const bool ultima = l.size() >= 3 && (l.size() == 3 || l[3] == ' ');
        if (ultima && (l[0] == '4' || l[0] == '5')) {
            conversacion->comandoRechazado = conversacion->comando;
            conversacion->rechazo = QString::fromUtf8(l);
        }
        if (ultima && !conversacion->rcpt.isEmpty()) {
            if (l[0] == '4' || l[0] == '5')
                conversacion->noAceptados.append({conversacion->rcpt, QString::fromUtf8(l)});
            conversacion->rcpt.clear();
        }
    }
    return 0;
}

void EscuchaRespuestas(CURL* c, Conversacion& conversacion)
{
    const libcurl::Funciones& api = libcurl::Api();
    api.easy_setopt(c, CURLOPT_DEBUGFUNCTION, &GuardaRespuesta);
    api.easy_setopt(c, CURLOPT_DEBUGDATA, &conversacion);
    api.easy_setopt(c, CURLOPT_VERBOSE, 1L);
}

// libcurl's option (7.69 on) that sends to the recipients the server takes
// when it refuses some, rather than to none; its name changed spelling in
// 8.2, its number did not.
constexpr CURLoption kRcptPermiteFallas = CURLoption(CURLOPTTYPE_LONG + 290);

// An address as the envelope takes it: one "@" between a local part and a
// domain, no blank, nothing a mail address only holds quoted.
bool EsDireccion(const QString& d)
{
    static const QString prohibidos = QStringLiteral("<>()[],;:\"\\");
    for (const QChar c : d)
        if (c.isSpace() || protocolo::EsDeControl(c) || prohibidos.contains(c))
            return false;
    if (d.count(QLatin1Char('@')) != 1)
        return false;
    const QString local = d.section(QLatin1Char('@'), 0, 0);
    const QString dominio = d.section(QLatin1Char('@'), 1);
    // Letters beyond ASCII before the "@" need SMTPUTF8, which is not asked
    // for: raw, they would reach the envelope and the headers as bytes a
    // server may take for another address.
    for (const QChar c : local)
        if (c.unicode() >= 0x80)
            return false;
    return !local.isEmpty() && !dominio.isEmpty() && !dominio.startsWith(QLatin1Char('.'))
           && !dominio.endsWith(QLatin1Char('.')) && !dominio.contains(QLatin1String(".."));
}

// A failure's cause: the server's refusal in its own words when it refused
// (its last reply with a 4xx or 5xx code: the goodbye to QUIT comes after
// it), else what the network did.
QString CausaDe(CURLcode codigo, const char* error, const QStringList& respuestas)
{
    for (auto r = respuestas.crbegin(); r != respuestas.crend(); ++r)
        if (r->size() >= 3 && (r->at(0) == u'4' || r->at(0) == u'5') && r->at(1).isDigit() && r->at(2).isDigit())
            return QStringLiteral("el servidor respondi\u00f3: ") + *r;
    return libcurl::CausaEnPalabras(codigo, TextoError(codigo, error));
}

} // namespace

QByteArray ZuEmail::Fecha(const QDateTime& momento)
{
    // The zone as a signed offset in hours and minutes ("-0300"), never a
    // name such as "-03" or "UTC".
    const int desfase = momento.offsetFromUtc();
    const int minutos = qAbs(desfase) / 60;
    const QString zona = QStringLiteral("%1%2%3")
                             .arg(desfase < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(minutos / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutos % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(momento, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zona).toLatin1();
}

QByteArray ZuEmail::IdMensaje(const QString& remitente)
{
    QString dominio = remitente.trimmed().section(u'@', -1).trimmed();
    if (!remitente.contains(u'@') || dominio.isEmpty())
        dominio = QStringLiteral("localhost");
    const QByteArray azar = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
                            + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return "<" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")).toLatin1() + "." + azar
           + "@" + QUrl::toAce(dominio) + ">";
}

void ZuEmail::EstableceCertificados(const QString& archivoPem)
{
    estado().certificados = archivoPem;
}

void ZuEmail::EstablecePuertoTlsImplicito(long puerto)
{
    estado().puertoTlsImplicito = puerto;
}

QString ZuEmail::Direccion() const
{
    const long puerto = puerto_ > 0 ? puerto_ : 25;
    const bool implicito = puerto == 465 || (estado().puertoTlsImplicito > 0 && puerto == estado().puertoTlsImplicito);
    return (implicito ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + servidor_.trimmed()
           + QLatin1Char(':') + QString::number(puerto);
}

bool ZuEmail::Conectar(const QString& Servidor, const QString& Usuario, const QString& Clave, long Puerto)
{
    servidor_ = Servidor;
    usuario_ = Usuario;
    clave_ = Clave;
    puerto_ = Puerto;
    conectado_ = false;
    sinConexionSegura_ = false;
    loginRechazado_ = false;
    respuestaRechazo_.clear();
    causa_.clear();
    if (servidor_.trimmed().isEmpty() || Puerto < 0 || Puerto > 65535) {
        causa_ = servidor_.trimmed().isEmpty() ? QStringLiteral("no hay un servidor de correo configurado")
                                               : QStringLiteral("el puerto %1 no es v\u00e1lido").arg(Puerto);
        return false;
    }
    causa_ = protocolo::Rechazo(QStringLiteral("el servidor de correo"), servidor_.trimmed());
    if (!causa_.isEmpty())
        return false;
    Curl curl = NuevoCurl();
    const libcurl::Funciones& api = libcurl::Api();
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray url = Direccion().toUtf8();
    const QByteArray usuario = usuario_.toUtf8();
    const QByteArray clave = clave_.toUtf8();
    const QByteArray certificados = estado().certificados.toLocal8Bit();
    Prepara(curl.get(), url, usuario, clave, certificados, error);
    Conversacion conversacion;
    EscuchaRespuestas(curl.get(), conversacion);
    // The greeting, STARTTLS and the login, then nothing more.
    api.easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    const CURLcode resultado = api.easy_perform(curl.get());
    conectado_ = resultado == CURLE_OK;
    sinConexionSegura_ = resultado == CURLE_USE_SSL_FAILED;
    loginRechazado_ = resultado == CURLE_LOGIN_DENIED;
    if (!conectado_) {
        causa_ = CausaDe(resultado, error, conversacion.respuestas);
        respuestaRechazo_ = conversacion.rechazo;
    }
    return conectado_;
}

bool ZuEmail::Crear()
{
    sobres_.clear();
    todosRechazados_ = false;
    respuestaRechazo_.clear();
    Remitente.clear();
    ResponderA.clear();
    Motivo.clear();
    MensajeTexto.clear();
    MensajeHTML.clear();
    destinatarios_.clear();
    rechazados_.clear();
    noAceptados_.clear();
    adjuntos_.clear();
    return true;
}

QString ZuEmail::Rechazo() const
{
    if (!rechazados_.isEmpty())
        return rechazados_.first();
    const std::pair<const char*, QString> campos[] = {
        {"el remitente", Remitente.trimmed()}, {"la direcci\u00f3n de respuesta", ResponderA.trimmed()},
        {"el asunto", Motivo}};
    for (const auto& [campo, texto] : campos)
        if (const QString motivo = protocolo::Rechazo(QString::fromUtf8(campo), texto); !motivo.isEmpty())
            return motivo;
    // The sender goes between "<" and ">" in MAIL FROM and in From: one of
    // its own would end the address there and let the rest in as a command's
    // or header's text. The reply-to text has them only around its address.
    const QString remitente = Remitente.trimmed();
    if (remitente.contains(QLatin1Char('<')) || remitente.contains(QLatin1Char('>')))
        return QStringLiteral("el remitente %1 lleva \"<\" o \">\" y no se env\u00eda al servidor").arg(remitente);
    if (encabezados::DireccionAscii(remitente).isEmpty())
        return QStringLiteral("el dominio del remitente %1 no tiene forma ASCII y no se env\u00eda al servidor").arg(remitente);
    if (!ResponderA.trimmed().isEmpty() && !encabezados::LeeBuzon(ResponderA).valido)
        return QStringLiteral("la direcci\u00f3n de respuesta %1 lleva \"<\" o \">\" fuera de su lugar y no se "
                              "env\u00eda al servidor")
            .arg(ResponderA.trimmed());
    // Letters beyond ASCII before the "@" would need SMTPUTF8, not asked
    // for: said as such, not as a text that is no one address.
    if (!ResponderA.trimmed().isEmpty()) {
        const QString direccion = encabezados::LeeBuzon(ResponderA).direccion;
        if (direccion.count(QLatin1Char('@')) == 1)
            for (const QChar c : direccion.section(QLatin1Char('@'), 0, 0))
                if (c.unicode() >= 0x80)
                    return QStringLiteral("la direcci\u00f3n de respuesta %1 lleva letras fuera de ASCII antes de la "
                                          "\"@\" y no se env\u00eda al servidor")
                        .arg(ResponderA.trimmed());
    }
    // Without "<" and ">" the whole text is the address: a name or a second
    // address beside it would be read as part of it.
    if (!ResponderA.trimmed().isEmpty() && !EsDireccion(encabezados::LeeBuzon(ResponderA).direccion))
        return QStringLiteral("la direcci\u00f3n de respuesta %1 no es una sola direcci\u00f3n de correo (con un nombre, "
                              "la direcci\u00f3n va entre \"<\" y \">\") y no se env\u00eda al servidor")
            .arg(ResponderA.trimmed());
    if (!ResponderA.trimmed().isEmpty() && encabezados::DireccionAscii(encabezados::LeeBuzon(ResponderA).direccion).isEmpty())
        return QStringLiteral("el dominio de la direcci\u00f3n de respuesta %1 no tiene forma ASCII y no se "
                              "env\u00eda al servidor")
            .arg(ResponderA.trimmed());
    for (const QString& archivo : adjuntos_)
        if (const QString motivo = protocolo::Rechazo(QStringLiteral("el nombre del adjunto ")
                                                          + protocolo::Visible(adjuntos::NombreParaEnviar(archivo)),
                                                      adjuntos::NombreParaEnviar(archivo));
            !motivo.isEmpty())
            return motivo;
    return {};
}

bool ZuEmail::AgregarDestinatario(const QString& Direccion)
{
    const QString d = Direccion.trimmed();
    // One with a control character is refused and kept in mind: the message
    // then does not go at all (see Rechazo), also where the caller goes on
    // after a refused recipient.
    if (const QString motivo = protocolo::Rechazo(QStringLiteral("el destinatario ") + protocolo::Visible(d), d); !motivo.isEmpty()) {
        causa_ = motivo;
        rechazados_ << motivo;
        return false;
    }
    if (!EsDireccion(d))
        return false;
    const QString ascii = encabezados::DireccionAscii(d);
    if (ascii.isEmpty())
        return false;
    // One address typed twice is one recipient: it gets the mail once.
    for (const QString& otra : sobres_)
        if (otra.compare(ascii, Qt::CaseInsensitive) == 0)
            return true;
    destinatarios_ << d;
    sobres_ << ascii;
    return true;
}

bool ZuEmail::EsDestinatario(const QString& Direccion)
{
    const QString d = Direccion.trimmed();
    return protocolo::Rechazo(QString(), d).isEmpty() && EsDireccion(d) && !encabezados::DireccionAscii(d).isEmpty();
}

bool ZuEmail::Adjuntar(const QString& Archivo)
{
    QFile f(Archivo.trimmed());
    // A file the process holds open (its database) is not sent: reading it
    // would drop the process's locks on it.
    if (!QFileInfo(f).isFile() || archivos::AbiertoEnEsteProceso(f.fileName()) || !f.open(QIODevice::ReadOnly))
        return false;
    adjuntos_ << Archivo.trimmed();
    return true;
}

bool ZuEmail::Enviar()
{
    causa_.clear();
    noAceptados_.clear();
    todosRechazados_ = false;
    respuestaRechazo_.clear();
    const auto falla = [this](long numero, const QString& causa) {
        causa_ = causa;
        vb::Raise(numero, causa);
    };
    const QString remitente = Remitente.trimmed();
    if (remitente.isEmpty())
        falla(kSinRemitente, QStringLiteral("falta el remitente del mensaje"));
    if (!conectado_)
        falla(kSinConexion, QStringLiteral("no hay conexi\u00f3n con el servidor de correo"));
    // Nothing goes when a text of the envelope or of a header could break
    // its line.
    if (const QString motivo = Rechazo(); !motivo.isEmpty())
        falla(5, motivo);
    if (destinatarios_.isEmpty())
        falla(5, QStringLiteral("el mensaje no tiene destinatarios"));

    Curl curl = NuevoCurl();
    CURL* c = curl.get();
    const libcurl::Funciones& api = libcurl::Api();
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray url = Direccion().toUtf8();
    const QByteArray usuario = usuario_.toUtf8();
    const QByteArray clave = clave_.toUtf8();
    const QByteArray certificados = estado().certificados.toLocal8Bit();
    Prepara(c, url, usuario, clave, certificados, error);
    Conversacion conversacion;
    EscuchaRespuestas(c, conversacion);

    // The envelope and the headers carry the addresses in ASCII: no
    // SMTPUTF8 is asked for.
    const QByteArray de = "<" + encabezados::DireccionAscii(remitente).toUtf8() + ">";
    api.easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    Lista para;
    for (const QString& d : sobres_)
        Agrega(para, "<" + d.toUtf8() + ">");
    api.easy_setopt(c, CURLOPT_MAIL_RCPT, para.get());
    // A recipient the server refuses does not keep the others from theirs;
    // it is told in NoAceptados.
    api.easy_setopt(c, kRcptPermiteFallas, 1L);

    Lista cabecera;
    Agrega(cabecera, "Date: " + Fecha(QDateTime::currentDateTime()));
    Agrega(cabecera, "Message-ID: " + IdMensaje(remitente));
    Agrega(cabecera, "From: " + de);
    if (!ResponderA.trimmed().isEmpty())
        Agrega(cabecera, "Reply-To: " + encabezados::EscribeBuzon(encabezados::LeeBuzon(ResponderA), "Reply-To:"));
    Agrega(cabecera, "To: " + encabezados::ListaDeDirecciones(sobres_, "To:"));
    Agrega(cabecera, Asunto(Motivo));
    api.easy_setopt(c, CURLOPT_HTTPHEADER, cabecera.get());

    std::unique_ptr<curl_mime, LiberaMime> mensaje(api.mime_init(c));
    curl_mime* alternativas = api.mime_init(c);
    const QByteArray texto = MensajeTexto.toUtf8();
    const QByteArray html = MensajeHTML.toUtf8();
    curl_mimepart* p = api.mime_addpart(alternativas);
    api.mime_data(p, texto.constData(), size_t(texto.size()));
    api.mime_type(p, "text/plain; charset=UTF-8");
    api.mime_encoder(p, "quoted-printable");
    p = api.mime_addpart(alternativas);
    api.mime_data(p, html.constData(), size_t(html.size()));
    api.mime_type(p, "text/html; charset=UTF-8");
    api.mime_encoder(p, "quoted-printable");
    p = api.mime_addpart(mensaje.get());
    api.mime_subparts(p, alternativas);
    api.mime_type(p, "multipart/alternative");
    // Each attachment by its kind, under a name the readers decode.
    for (const QString& archivo : adjuntos_) {
        p = api.mime_addpart(mensaje.get());
        const QByteArray ruta = QFile::encodeName(archivo);
        api.mime_filedata(p, ruta.constData());
        const QString nombre = adjuntos::NombreParaEnviar(archivo);
        api.mime_type(p, adjuntos::ContentType(adjuntos::TipoDe(archivo).mime, nombre).constData());
        Lista disposicion;
        Agrega(disposicion, adjuntos::ContentDisposition(nombre));
        api.mime_headers(p, disposicion.release(), 1);
        api.mime_encoder(p, "base64");
    }
    api.easy_setopt(c, CURLOPT_MIMEPOST, mensaje.get());

    const CURLcode resultado = api.easy_perform(c);
    // Each refused recipient by the address as it was given.
    for (ZuEmail::NoAceptado n : conversacion.noAceptados) {
        for (qsizetype i = 0; i < sobres_.size(); ++i)
            if (sobres_[i].compare(n.direccion, Qt::CaseInsensitive) == 0)
                n.direccion = destinatarios_[i];
        noAceptados_ << n;
    }
    if (resultado == CURLE_OK)
        return true;
    long respuesta = 0;
    api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta);
    const QString causa = CausaDe(resultado, error, conversacion.respuestas);
    if (resultado == CURLE_COULDNT_CONNECT || resultado == CURLE_COULDNT_RESOLVE_HOST
        || resultado == CURLE_OPERATION_TIMEDOUT)
        falla(kSinConexion, causa);
    // Only a refused login is about the user and password; any other
    // refusal is told as what the server refused.
    if (resultado == CURLE_LOGIN_DENIED)
        falla(kEnvioRechazado, causa);
    if (!noAceptados_.isEmpty() && noAceptados_.size() >= sobres_.size()) {
        todosRechazados_ = true;
        QString lista = QStringLiteral("el servidor no acept\u00f3 ninguno de los destinatarios:");
        for (const NoAceptado& n : noAceptados_)
            lista += QStringLiteral("\r\n") + n.direccion + QStringLiteral(" (") + n.respuesta + QLatin1Char(')');
        falla(kRechazado, lista);
    }
    if (!conversacion.rechazo.isEmpty()) {
        respuestaRechazo_ = conversacion.rechazo;
        if (conversacion.comandoRechazado == "MAIL")
            falla(kRechazado, QStringLiteral("el servidor no acept\u00f3 el remitente %1: %2").arg(remitente, respuestaRechazo_));
        if (conversacion.comandoRechazado == "DATA")
            falla(kRechazado, QStringLiteral("el servidor no acept\u00f3 el mensaje: ") + respuestaRechazo_);
        falla(kRechazado, causa);
    }
    falla(5, causa);
    return false;
}
