#include "platform/curl/libcurl.h"

#include "platform/dinamica/biblioteca.h"
#include "platform/vb/error.h"

#include <mutex>

namespace libcurl {

namespace {

constexpr const char* kBiblioteca = "libcurl.so.4";

struct Estado {
    std::mutex cerrojo;
    QString archivo = QString::fromLatin1(kBiblioteca);
    bool intentado = false;
    bool cargado = false;
    bool iniciado = false; // curl_global_init ran once; it is never undone
    QString motivo;
    Funciones tabla;
};

Estado& estado()
{
    static Estado e;
    return e;
}

// Opens the file and fills a table.
bool Abre(const QString& archivo, Funciones& f, QString& motivo)
{
    void* biblioteca = dinamica::Abre(archivo, motivo);
    if (!biblioteca)
        return false;
    const QString quien = QStringLiteral("libcurl");
    auto resuelve = [&](const char* nombre, auto& destino) {
        return dinamica::Resuelve(biblioteca, nombre, destino, quien, motivo);
    };
    return resuelve("curl_global_init", f.global_init) && resuelve("curl_easy_init", f.easy_init)
           && resuelve("curl_easy_cleanup", f.easy_cleanup) && resuelve("curl_easy_setopt", f.easy_setopt)
           && resuelve("curl_easy_perform", f.easy_perform) && resuelve("curl_easy_getinfo", f.easy_getinfo)
           && resuelve("curl_easy_strerror", f.easy_strerror)
           && resuelve("curl_version_info", f.version_info) && resuelve("curl_multi_init", f.multi_init)
           && resuelve("curl_multi_cleanup", f.multi_cleanup) && resuelve("curl_multi_add_handle", f.multi_add_handle)
           && resuelve("curl_multi_remove_handle", f.multi_remove_handle)
           && resuelve("curl_multi_perform", f.multi_perform) && resuelve("curl_multi_poll", f.multi_poll)
           && resuelve("curl_multi_info_read", f.multi_info_read) && resuelve("curl_slist_append", f.slist_append)
           && resuelve("curl_slist_free_all", f.slist_free_all) && resuelve("curl_mime_init", f.mime_init)
           && resuelve("curl_mime_free", f.mime_free) && resuelve("curl_mime_addpart", f.mime_addpart)
           && resuelve("curl_mime_data", f.mime_data) && resuelve("curl_mime_filedata", f.mime_filedata)
           && resuelve("curl_mime_filename", f.mime_filename) && resuelve("curl_mime_type", f.mime_type)
           && resuelve("curl_mime_encoder", f.mime_encoder) && resuelve("curl_mime_subparts", f.mime_subparts)
           && resuelve("curl_mime_headers", f.mime_headers);
}

} // namespace

const Funciones* Carga()
{
    Estado& e = estado();
    const std::lock_guard<std::mutex> bloqueo(e.cerrojo);
    if (e.intentado)
        return e.cargado ? &e.tabla : nullptr;
    e.intentado = true;
    Funciones f;
    if (!Abre(e.archivo, f, e.motivo))
        return nullptr;
    if (!e.iniciado) {
        if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            e.motivo = QStringLiteral("curl_global_init fallo");
            return nullptr;
        }
        // The table in use is filled once and never rewritten, so that a
        // handle made before a test swapped the file still finds its functions.
        e.tabla = f;
        e.iniciado = true;
    }
    e.cargado = true;
    e.motivo.clear();
    return &e.tabla;
}

QString Motivo()
{
    Estado& e = estado();
    const std::lock_guard<std::mutex> bloqueo(e.cerrojo);
    return e.motivo;
}

const Funciones& Api()
{
    return estado().tabla;
}

Curl NuevoCurl()
{
    const Funciones* f = Carga();
    if (!f)
        vb::Raise(vb::errores::LlamadaNoValida, QStringLiteral("libcurl no se pudo iniciar: ") + Motivo());
    Curl c(f->easy_init());
    if (!c)
        vb::Raise(vb::errores::LlamadaNoValida, QStringLiteral("libcurl no se pudo iniciar."));
    return c;
}

void Agrega(Lista& lista, const QByteArray& linea)
{
    lista.reset(Api().slist_append(lista.release(), linea.constData()));
}

void EstableceBiblioteca(const QString& archivo)
{
    Estado& e = estado();
    const std::lock_guard<std::mutex> bloqueo(e.cerrojo);
    e.archivo = archivo.isEmpty() ? QString::fromLatin1(kBiblioteca) : archivo;
    e.intentado = false;
    e.cargado = false;
}

QString CausaEnPalabras(CURLcode codigo, const QString& detalle)
{
    const char* palabras = nullptr;
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
        palabras = "no se encuentra el servidor (el nombre no existe o no hay red)";
        break;
    case CURLE_COULDNT_CONNECT:
        palabras = "el servidor no acepta la conexión (está detenido, o escucha en otro puerto)";
        break;
    case CURLE_OPERATION_TIMEDOUT:
        palabras = "el servidor no respondió a tiempo";
        break;
    case CURLE_LOGIN_DENIED:
        palabras = "el servidor rechazó el usuario o la contraseña";
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        palabras = "se cortó la conexión con el servidor";
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        palabras = "el certificado del servidor no es de confianza";
        break;
    case CURLE_SSL_CONNECT_ERROR:
        palabras = "no se pudo establecer la conexión segura (TLS)";
        break;
    case CURLE_USE_SSL_FAILED:
        palabras = "el servidor no ofrece una conexión segura (TLS)";
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        palabras = "el servidor negó el acceso";
        break;
    case CURLE_UPLOAD_FAILED:
        palabras = "el servidor no aceptó el archivo";
        break;
    case CURLE_REMOTE_DISK_FULL:
        palabras = "el servidor no tiene lugar para el archivo";
        break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        palabras = "el archivo no existe en el servidor";
        break;
    case CURLE_WRITE_ERROR:
        palabras = "no se pudo escribir el archivo en esta computadora";
        break;
    case CURLE_READ_ERROR:
        palabras = "no se pudo leer el archivo en esta computadora";
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        palabras = "la transferencia se detuvo";
        break;
    default:
        break;
    }
    const QString propias = detalle.trimmed();
    if (!palabras)
        return propias;
    return QString::fromUtf8(palabras) + (propias.isEmpty() ? QString() : QStringLiteral(" (") + propias + u')');
}

} // namespace libcurl
