#pragma once
// libcurl, loaded the first time a transfer needs it rather than linked into
// the program: its dozens of dependent libraries would otherwise be loaded and
// initialised on every start, for the few sessions that send mail, upload by
// FTP or call a web service. curl's header still gives the types and
// constants; the functions come from this table.

#include <QByteArray>
#include <QString>
#include <curl/curl.h>
#include <memory>

namespace libcurl {

// curl's functions, with curl's own types. Members, not free functions named
// like curl's: the program exports its symbols and libcurl would bind to them.
struct Funciones {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_version_info) version_info = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_filedata) mime_filedata = nullptr;
    decltype(&::curl_mime_filename) mime_filename = nullptr;
    decltype(&::curl_mime_type) mime_type = nullptr;
    decltype(&::curl_mime_encoder) mime_encoder = nullptr;
    decltype(&::curl_mime_subparts) mime_subparts = nullptr;
    decltype(&::curl_mime_headers) mime_headers = nullptr;
};

// Loads libcurl, resolves the table and runs curl_global_init, the first
// time; later calls give the same table. nullptr when any of that failed,
// with the reason in Motivo().
const Funciones* Carga();

// Why the last Carga() failed: the loader's own message, or which step did.
QString Motivo();

// The table, once Carga() has succeeded; a CURL handle, list or mime part
// in hand proves it has.
const Funciones& Api();

// Owners of curl's handles and lists, freed through the table.
struct LiberaCurl {
    void operator()(CURL* c) const { Api().easy_cleanup(c); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { Api().slist_free_all(l); }
};
using Curl = std::unique_ptr<CURL, LiberaCurl>;
using Lista = std::unique_ptr<curl_slist, LiberaLista>;

// A new easy handle, loading libcurl if need be. Raises vb::ErrorVB 5
// "libcurl no se pudo iniciar" (with the reason when libcurl cannot be loaded)
// when there is none.
Curl NuevoCurl();

// Appends one line to a list, making the list on the first one.
void Agrega(Lista& lista, const QByteArray& linea);

// A failure of a transfer as the operator reads it: what happened, in their
// words, then libcurl's own (`detalle`, its error text) between brackets.
QString CausaEnPalabras(CURLcode codigo, const QString& detalle);

// The file Carga() opens; empty puts back "libcurl.so.4". For tests of a
// machine without libcurl: the next Carga() tries the new file.
void EstableceBiblioteca(const QString& archivo);

} // namespace libcurl
