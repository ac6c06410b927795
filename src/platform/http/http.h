#pragma once
// Requests over HTTP and HTTPS (libcurl): one synchronous call that gives the
// status and the body's bytes. Certificates are always checked (the system's
// store, plus an extra PEM file for tests and private authorities), only
// http and https are spoken, redirects are not followed, and connect and
// total time-outs always bound the wait.

#include <QByteArray>
#include <QList>
#include <QString>

namespace http {

// The default limits: 10 s to connect, 30 s for the whole exchange.
inline constexpr long kEsperaConexionMs = 10000;
inline constexpr long kEsperaTotalMs = 30000;

struct Solicitud {
    QString url;
    QByteArray metodo = "GET";
    QByteArray cuerpo;                 // sent when the method is POST
    QList<QByteArray> encabezados;     // "Name: value"
    bool soloHttps = false;            // refuse plain http
    long esperaConexionMs = 0;         // 0: the layer's limit in force
    long esperaTotalMs = 0;
    QString certificados;              // extra PEM file; empty: the layer's
};

struct Respuesta {
    long status = 0;
    QByteArray cuerpo;
    QByteArray tipoContenido;          // the Content-Type header, as sent

    // The body as text: in the charset the Content-Type names, else UTF-8.
    QString texto() const;
};

// Sends the request and waits for the answer. A URL or a header holding a
// control character (CR, LF, NUL...) is refused before anything is sent:
// vb::ErrorVB 5 naming it. A failure that kept the answer
// from arriving (refused scheme, no connection, certificate, time-out)
// raises vb::ErrorVB 5 with libcurl's description.
Respuesta Envia(const Solicitud& solicitud);
Respuesta Get(const QString& url);

// The extra certificate authorities (a PEM file) every request trusts
// besides the system's; empty: the system's store only.
void EstableceCertificados(const QString& archivoPem);
QString Certificados();

// The limits of requests that name none; 0 puts back the default. Returns
// nothing: tests set short limits and put the defaults back.
void EstableceEsperas(long conexionMs, long totalMs);

// Percent-encoding of one path segment or query value: letters, digits and
// "-._~" stay, everything else becomes its UTF-8 bytes as "%XX".
QString CodificaSegmento(const QString& texto);

} // namespace http
