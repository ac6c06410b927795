#include "platform/http/http.h"

#include "platform/vb/error.h"

#include <QStringDecoder>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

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

void IniciaCurl()
{
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!iniciado)
        vb::Raise(vb::errores::LlamadaNoValida, QStringLiteral("libcurl no se pudo iniciar."));
}

struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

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
    IniciaCurl();
    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl)
        vb::Raise(vb::errores::LlamadaNoValida, QStringLiteral("libcurl no se pudo iniciar."));
    std::unique_ptr<curl_slist, LiberaLista> encabezados;
    for (const QByteArray& encabezado : solicitud.encabezados)
        encabezados.reset(curl_slist_append(encabezados.release(), encabezado.constData()));

    const Estado& e = estado();
    const QByteArray url = solicitud.url.toUtf8();
    const QString pem = solicitud.certificados.isEmpty() ? e.certificados : solicitud.certificados;
    const QByteArray certificados = pem.toLocal8Bit();
    const long conexion = solicitud.esperaConexionMs > 0 ? solicitud.esperaConexionMs : e.esperaConexionMs;
    const long total = solicitud.esperaTotalMs > 0 ? solicitud.esperaTotalMs : e.esperaTotalMs;
    Respuesta respuesta;
    char error[CURL_ERROR_SIZE] = {};

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, solicitud.soloHttps ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!certificados.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, certificados.constData());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, conexion);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, total);
    if (solicitud.metodo == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, solicitud.cuerpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(solicitud.cuerpo.size()));
    } else if (solicitud.metodo != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, solicitud.metodo.constData());
    }
    if (encabezados)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, encabezados.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AgregaCuerpo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &respuesta.cuerpo);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, LeeEncabezado);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &respuesta.tipoContenido);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    const CURLcode resultado = curl_easy_perform(c);
    if (resultado != CURLE_OK) {
        QString detalle = QString::fromUtf8(curl_easy_strerror(resultado));
        if (error[0] != '\0')
            detalle += QStringLiteral(": ") + QString::fromUtf8(error).trimmed();
        vb::Raise(vb::errores::LlamadaNoValida, detalle);
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta.status);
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
