#include "platform/curl/libcurl.h"

#include "platform/vb/error.h"

#include <dlfcn.h>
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

template <typename F>
bool Resuelve(void* biblioteca, const char* nombre, F& destino, QString& motivo)
{
    void* simbolo = dlsym(biblioteca, nombre);
    if (!simbolo) {
        motivo = QStringLiteral("libcurl no tiene ") + QString::fromLatin1(nombre);
        return false;
    }
    destino = reinterpret_cast<F>(simbolo);
    return true;
}

// Opens the file and fills a table. The library stays open for good: handles
// made from it may outlive any caller.
bool Abre(const QString& archivo, Funciones& f, QString& motivo)
{
    void* biblioteca = dlopen(archivo.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        const char* error = dlerror();
        motivo = error ? QString::fromLocal8Bit(error) : QStringLiteral("no se pudo cargar ") + archivo;
        return false;
    }
    return Resuelve(biblioteca, "curl_global_init", f.global_init, motivo)
           && Resuelve(biblioteca, "curl_easy_init", f.easy_init, motivo)
           && Resuelve(biblioteca, "curl_easy_cleanup", f.easy_cleanup, motivo)
           && Resuelve(biblioteca, "curl_easy_setopt", f.easy_setopt, motivo)
           && Resuelve(biblioteca, "curl_easy_perform", f.easy_perform, motivo)
           && Resuelve(biblioteca, "curl_easy_getinfo", f.easy_getinfo, motivo)
           && Resuelve(biblioteca, "curl_easy_strerror", f.easy_strerror, motivo)
           && Resuelve(biblioteca, "curl_slist_append", f.slist_append, motivo)
           && Resuelve(biblioteca, "curl_slist_free_all", f.slist_free_all, motivo)
           && Resuelve(biblioteca, "curl_mime_init", f.mime_init, motivo)
           && Resuelve(biblioteca, "curl_mime_free", f.mime_free, motivo)
           && Resuelve(biblioteca, "curl_mime_addpart", f.mime_addpart, motivo)
           && Resuelve(biblioteca, "curl_mime_data", f.mime_data, motivo)
           && Resuelve(biblioteca, "curl_mime_filedata", f.mime_filedata, motivo)
           && Resuelve(biblioteca, "curl_mime_filename", f.mime_filename, motivo)
           && Resuelve(biblioteca, "curl_mime_type", f.mime_type, motivo)
           && Resuelve(biblioteca, "curl_mime_encoder", f.mime_encoder, motivo)
           && Resuelve(biblioteca, "curl_mime_subparts", f.mime_subparts, motivo);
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

} // namespace libcurl
