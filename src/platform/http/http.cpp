#include "platform/http/http.h"

#include "platform/curl/libcurl.h"
#include "platform/curl/lineas_protocolo.h"
#include "platform/vb/error.h"

#include <QStringDecoder>
#include <QUrl>

namespace http {

namespace {

struct Estado {
    QString certificados;
    long esperaConexionMs = kEsperaConexionMs;
    long esperaTotalMs = kEsperaTotalMs;
};

Estado& estado()
{
    static Estado e;
    return e;
}

size_t AgregaCuerpo(char* datos, size_t tamano, size_t cantidad, void* destino)
{
    static_cast<QByteArray*>(destino)->append(datos, static_cast<qsizetype>(tamano * cantidad));
    return tamano * cantidad;
}

size_t LeeEncabezado(char* datos, size_t tamano, size_t cantidad, void* destino)
{
    const QByteArray linea = QByteArray(datos, static_cast<qsizetype>(tamano * cantidad)).trimmed();
    const qsizetype dosPuntos = linea.indexOf(':');
    if (dosPuntos > 0 && linea.left(dosPuntos).trimmed().toLower() == "content-type")
        *static_cast<QByteArray*>(destino) = linea.mid(dosPuntos + 1).trimmed();
    return tamano * cantidad;
}

} // namespace

QString Respuesta::texto() const
{
    // "text/html; charset=ISO-8859-1": the value of the charset parameter.
    QByteArray juego;
    for (const QByteArray& parte : tipoContenido.split(';')) {
        const QByteArray p = parte.trimmed();
        if (p.toLower().startsWith("charset="))
            juego = p.mid(8).trimmed().replace('"', QByteArray());
    }
    if (!juego.isEmpty()) {
        QStringDecoder decodificador(juego.constData());
        if (decodificador.isValid())
            return decodificador.decode(cuerpo);
    }
    return QString::fromUtf8(cuerpo);
}

Respuesta Envia(const Solicitud& solicitud)
{
    // The request line and the header lines carry no control character: a
    // CR LF would start a header or a request of its own.
    QString motivo = protocolo::Rechazo(QString::fromUtf8("la dirección"), solicitud.url);
    for (const QByteArray& encabezado : solicitud.encabezados)
        if (motivo.isEmpty())
            motivo = protocolo::Rechazo(QStringLiteral("el encabezado ") + protocolo::Visible(QString::fromUtf8(encabezado.split(':').first())),
                                        QString::fromUtf8(encabezado));
    if (!motivo.isEmpty())
        vb::Raise(vb::errores::LlamadaNoValida, motivo);

    const libcurl::Curl curl = libcurl::NuevoCurl();
    const libcurl::Funciones& api = libcurl::Api();
    libcurl::Lista encabezados;
    for (const QByteArray& encabezado : solicitud.encabezados)
        libcurl::Agrega(encabezados, encabezado);

    const Estado& e = estado();
    const QByteArray url = solicitud.url.toUtf8();
    const QString pem = solicitud.certificados.isEmpty() ? e.certificados : solicitud.certificados;
    const QByteArray certificados = pem.toLocal8Bit();
    const long conexion = solicitud.esperaConexionMs > 0 ? solicitud.esperaConexionMs : e.esperaConexionMs;
    const long total = solicitud.esperaTotalMs > 0 ? solicitud.esperaTotalMs : e.esperaTotalMs;
    Respuesta respuesta;
    char error[CURL_ERROR_SIZE] = {};

    CURL* c = curl.get();
    api.easy_setopt(c, CURLOPT_URL, url.constData());
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, solicitud.soloHttps ? "https" : "http,https");
    api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!certificados.isEmpty())
        api.easy_setopt(c, CURLOPT_CAINFO, certificados.constData());
    api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, conexion);
    api.easy_setopt(c, CURLOPT_TIMEOUT_MS, total);
    if (solicitud.metodo == "POST") {
        api.easy_setopt(c, CURLOPT_POST, 1L);
        api.easy_setopt(c, CURLOPT_POSTFIELDS, solicitud.cuerpo.constData());
        api.easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(solicitud.cuerpo.size()));
    } else if (solicitud.metodo != "GET") {
        api.easy_setopt(c, CURLOPT_CUSTOMREQUEST, solicitud.metodo.constData());
    }
    if (encabezados)
        api.easy_setopt(c, CURLOPT_HTTPHEADER, encabezados.get());
    api.easy_setopt(c, CURLOPT_WRITEFUNCTION, AgregaCuerpo);
    api.easy_setopt(c, CURLOPT_WRITEDATA, &respuesta.cuerpo);
    api.easy_setopt(c, CURLOPT_HEADERFUNCTION, LeeEncabezado);
    api.easy_setopt(c, CURLOPT_HEADERDATA, &respuesta.tipoContenido);
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    const CURLcode resultado = api.easy_perform(c);
    if (resultado != CURLE_OK) {
        QString detalle = QString::fromUtf8(api.easy_strerror(resultado));
        if (error[0] != '\0')
            detalle += QStringLiteral(": ") + QString::fromUtf8(error).trimmed();
        vb::Raise(vb::errores::LlamadaNoValida, detalle);
    }
    api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta.status);
    return respuesta;
}

Respuesta Get(const QString& url)
{
    Solicitud s;
    s.url = url;
    return Envia(s);
}

void EstableceCertificados(const QString& archivoPem)
{
    estado().certificados = archivoPem;
}

QString Certificados()
{
    return estado().certificados;
}

void EstableceEsperas(long conexionMs, long totalMs)
{
    estado().esperaConexionMs = conexionMs > 0 ? conexionMs : kEsperaConexionMs;
    estado().esperaTotalMs = totalMs > 0 ? totalMs : kEsperaTotalMs;
}

QString CodificaSegmento(const QString& texto)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(texto));
}

} // namespace http
