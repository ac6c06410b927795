#include "sending/cftp.h"

#include "common/frm_msg.h"
#include "data/tratamiento_errores.h"
#include "platform/curl/libcurl.h"
#include "platform/curl/lineas_protocolo.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/vb/doevents.h"
#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTimeZone>
#include <QUrl>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// A file the process holds open (its database and the database's logs) is
// neither read for an upload nor replaced by a download: closing a copy of
// it would drop every lock the process holds on it, and a file put in its
// place would part the program from its data.
QString EnUsoPorElPrograma(const QString& local)
{
    return QStringLiteral("el programa tiene abierto %1 (su base de datos): no se puede transferir mientras lo usa")
        .arg(local);
}

constexpr qint64 kBloque = 255;
// Windows attribute bits of a listing entry.
constexpr quint32 kAtributoDirectorio = 0x10;
constexpr quint32 kAtributoArchivo = 0x20;

QString& certificados()
{
    static QString c;
    return c;
}

using libcurl::Agrega;
using libcurl::Lista;

// Every reply line of the server, as libcurl hands them over.
size_t GuardaRespuesta(char* datos, size_t tamano, size_t cantidad, void* destino)
{
    const QString linea = QString::fromUtf8(datos, qsizetype(tamano * cantidad)).trimmed();
    if (!linea.isEmpty())
        static_cast<QStringList*>(destino)->append(linea);
    return tamano * cantidad;
}

// Stops the running request once the connection was closed meanwhile.
int Interrumpe(void* abortar, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return *static_cast<const bool*>(abortar) ? 1 : 0;
}

size_t Descarta(char*, size_t tamano, size_t cantidad, void*)
{
    return tamano * cantidad;
}

size_t GuardaDatos(char* datos, size_t tamano, size_t cantidad, void* destino)
{
    static_cast<QByteArray*>(destino)->append(datos, qsizetype(tamano * cantidad));
    return tamano * cantidad;
}

// What a command's argument is, as the operator reads it in a refusal.
QString CampoDe(const QString& verbo)
{
    if (verbo == QLatin1String("MKD"))
        return QStringLiteral("el nombre del directorio");
    if (verbo == QLatin1String("CWD") || verbo == QLatin1String("RMD") || verbo == QLatin1String("LIST")
        || verbo == QLatin1String("MLSD"))
        return QStringLiteral("el directorio");
    if (verbo == QLatin1String("RNTO"))
        return QStringLiteral("el nombre nuevo");
    if (verbo == QLatin1String("USER"))
        return QStringLiteral("el usuario");
    if (verbo == QLatin1String("PASS"))
        return QStringLiteral("la clave");
    if (verbo == QLatin1String("HOST"))
        return QStringLiteral("el servidor");
    return QStringLiteral("el nombre del archivo");
}

// The path of an FTP URL: absolute, each part percent-encoded.
QByteArray RutaUrl(const QString& ruta)
{
    QByteArray r = "/%2F";
    const QStringList partes = ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < partes.size(); ++i) {
        if (i > 0)
            r += '/';
        r += QUrl::toPercentEncoding(partes[i]);
    }
    return r;
}

// The last reply line of an exchange when it is an error reply (4xx, 5xx);
// empty otherwise.
QString RespuestaDeError(const QStringList& respuestas)
{
    static const QRegularExpression error(QStringLiteral("^[45]\\d\\d "));
    return !respuestas.isEmpty() && error.match(respuestas.last()).hasMatch() ? respuestas.last() : QString();
}

// Runs one request on the multi handle that keeps the connection. libcurl's
// own easy_perform sleeps up to a second each time it has no socket to
// watch, which happens while it sets up an FTP data connection (7.88): the
// waits here are short instead.
CURLcode Ejecuta(CURL* h, CURLM* multi)
{
    const libcurl::Funciones& api = libcurl::Api();
    if (api.multi_add_handle(multi, h) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode r = CURLE_OK;
    for (int activos = 1; activos > 0;) {
        if (api.multi_perform(multi, &activos) != CURLM_OK
            || (activos > 0 && api.multi_poll(multi, nullptr, 0, 10, nullptr) != CURLM_OK)) {
            r = CURLE_FAILED_INIT;
            break;
        }
    }
    int quedan = 0;
    while (const CURLMsg* m = api.multi_info_read(multi, &quedan))
        if (m->msg == CURLMSG_DONE && m->easy_handle == h)
            r = m->data.result;
    api.multi_remove_handle(multi, h);
    return r;
}

// Whether the server took a STOR or RETR: it said it opens the data
// connection.
bool TransferenciaAceptada(const QStringList& respuestas)
{
    for (const QString& r : respuestas)
        if (r.startsWith(QLatin1String("150")) || r.startsWith(QLatin1String("125")))
            return true;
    return false;
}

// libcurl 7.87 and 7.88 open an active-mode data connection without TLS, so
// a server that requires TLS on data drops it (mended in 8.0).
bool ActivoConTlsFunciona()
{
    const curl_version_info_data* v = libcurl::Api().version_info(CURLVERSION_NOW);
    return v && (v->version_num < 0x075700 || v->version_num >= 0x080000);
}

// The directory of a "257" reply: the text between the first and the last
// double quote, doubled quotes made single.
QString DirectorioDe(const QString& respuesta)
{
    const int a = respuesta.indexOf(QLatin1Char('"'));
    const int b = respuesta.lastIndexOf(QLatin1Char('"'));
    if (a < 0 || b <= a)
        return {};
    return respuesta.mid(a + 1, b - a - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

} // namespace

// --- cFTP --------------------------------------------------------------------------------

struct cFTP::Conexion {
    CURL* curl = nullptr;
    CURLM* multi = nullptr; // keeps the connection between requests
    QByteArray base;  // "ftp://host:port"
    QByteArray usuario;
    QByteArray clave;
    QByteArray certificados;
    QStringList respuestas;
    char error[CURL_ERROR_SIZE] = {};
    bool sinMlsd = false; // the server refused MLSD: listings go by LIST

    ~Conexion()
    {
        if (curl)
            libcurl::Api().easy_cleanup(curl);
        if (multi)
            libcurl::Api().multi_cleanup(multi);
    }
};

void cFTP::EstableceCertificados(const QString& archivoPem)
{
    certificados() = archivoPem;
}

// One operation under way. Refused while a request runs: an event handled
// during a transfer must not set options on the transfer's handle nor add it
// to the multi handle again. The connection that CloseConnection asked to
// close meanwhile closes when the outermost operation ends, since each one
// still reads its replies after its request.
class cFTP::Uso {
public:
    Uso(cFTP* ftp, const QString& rutina) : ftp_(ftp), libre_(!ftp->Ocupada(rutina))
    {
        if (libre_)
            ++ftp_->usos_;
    }
    ~Uso()
    {
        if (libre_ && --ftp_->usos_ == 0 && ftp_->cerrar_) {
            ftp_->cerrar_ = false;
            ftp_->cnn_.reset();
        }
    }
    Uso(const Uso&) = delete;
    Uso& operator=(const Uso&) = delete;
    explicit operator bool() const { return libre_; }

private:
    cFTP* ftp_;
    bool libre_;
};

bool cFTP::Ocupada(const QString& rutina)
{
    if (!enCurso_)
        return false;
    Registra(rutina, CURLE_RECURSIVE_API_CALL, kMensajeEnCurso);
    return true;
}

cFTP::cFTP(QObject* parent) : QObject(parent)
{
    if (!libcurl::Carga())
        RegistraErrorFTP(CURLE_FAILED_INIT, QStringLiteral("InternetOpen"));
}

cFTP::~cFTP() = default;

cDirList& cFTP::Directory()
{
    if (!lista_)
        lista_ = std::make_unique<cDirList>();
    return *lista_;
}

void cFTP::RegistraErrorFTP(int codigo, const QString& rutina)
{
    // The replies are gathered afresh for each operation, so that a refusal
    // of an earlier one never stands for this failure.
    const QString respuesta = cnn_ ? RespuestaDeError(cnn_->respuestas) : QString();
    codigoLibcurl_ = 0;
    if (!respuesta.isEmpty()) {
        // The server said no: its own words.
        ultimoError_ = respuesta;
        if (!OcultarMsg) {
            FrmMsgCompartida().Label1->setText(ultimoError_);
            FrmMsgCompartida().repaint();
        }
        return;
    }
    // Without libcurl there is no description of its codes: the loader's reason instead.
    const libcurl::Funciones* api = cnn_ ? &libcurl::Api() : libcurl::Carga();
    Registra(rutina, codigo,
             cnn_ && cnn_->error[0] ? QString::fromUtf8(cnn_->error)
             : api                  ? QString::fromUtf8(api->easy_strerror(CURLcode(codigo)))
                                    : libcurl::Motivo());
    if (api)
        codigoLibcurl_ = codigo;
}

void cFTP::Registra(const QString& rutina, int codigo, const QString& mensaje)
{
    codigoLibcurl_ = 0;
    ultimoError_ = rutina + QStringLiteral(" error code: ") + QString::number(codigo) + QStringLiteral(" Message: ") + mensaje;
}

bool cFTP::Admite(const QString& verbo, const QString& argumento, const QString& rutina)
{
    const QString motivo = protocolo::Rechazo(CampoDe(verbo), argumento);
    if (motivo.isEmpty())
        return true;
    // Nothing went: no reply of an earlier exchange stands for this one.
    if (cnn_)
        cnn_->respuestas.clear();
    codigoUltimo_ = CURLE_URL_MALFORMAT;
    Registra(rutina, CURLE_URL_MALFORMAT, motivo);
    return false;
}

bool cFTP::Url(const QString& verbo, const QString& ruta, const QString& rutina, QByteArray& url)
{
    if (!Admite(verbo, ruta, rutina))
        return false;
    url = cnn_->base + RutaUrl(ruta) + (verbo == QLatin1String("LIST") && ruta != QStringLiteral("/") ? "/" : "");
    return true;
}

bool cFTP::OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword,
                          const QString& sPort)
{
    const Uso uso(this, QStringLiteral("InternetConnect"));
    if (!uso)
        return false;
    cnn_.reset();
    bool ok = false;
    const int puerto = sPort.trimmed().toInt(&ok);
    avisoModo_.clear();
    if (!ok || puerto < 1 || puerto > 65535) {
        Registra(QStringLiteral("InternetConnect"), CURLE_URL_MALFORMAT,
                 QStringLiteral("el puerto ") + sPort + QStringLiteral(" no es valido"));
        return false;
    }
    const std::pair<const char*, QString> login[] = {{"HOST", sServer.trimmed()}, {"USER", sUser}, {"PASS", sPassword}};
    for (const auto& [verbo, texto] : login)
        if (!Admite(QLatin1String(verbo), texto, QStringLiteral("InternetConnect")))
            return false;
    auto c = std::make_unique<Conexion>();
    const libcurl::Funciones* cargada = libcurl::Carga();
    c->curl = cargada ? cargada->easy_init() : nullptr;
    c->multi = cargada ? cargada->multi_init() : nullptr;
    if (!c->curl || !c->multi) {
        RegistraErrorFTP(CURLE_FAILED_INIT, QStringLiteral("InternetConnect"));
        return false;
    }
    c->base = "ftp://" + QUrl::toPercentEncoding(sServer.trimmed(), ":[]") + ':' + QByteArray::number(puerto);
    c->usuario = sUser.toUtf8();
    c->clave = sPassword.toUtf8();
    c->certificados = certificados().toLocal8Bit();
    CURL* h = c->curl;
    const libcurl::Funciones& api = libcurl::Api();
    api.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    api.easy_setopt(h, CURLOPT_USERNAME, c->usuario.constData());
    api.easy_setopt(h, CURLOPT_PASSWORD, c->clave.constData());
    // A login goes only over TLS, the server's certificate checked: with
    // "try", whoever sits in between could strip TLS and read the user and
    // the password (an empty one included). Plain FTP only when the caller
    // allows it outright.
    const bool exigeTls = !PermiteSinTLS;
    api.easy_setopt(h, CURLOPT_USE_SSL, long(exigeTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // Servers that check it (vsftpd by default) refuse a data connection that
    // does not resume the control connection's TLS session; libcurl loses
    // that resumption now and then with TLS 1.3 sessions, never with 1.2.
    // A server that speaks only TLS 1.3 is tried again with it, below.
    api.easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
    api.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!c->certificados.isEmpty())
        api.easy_setopt(h, CURLOPT_CAINFO, c->certificados.constData());
    api.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Interrumpe);
    api.easy_setopt(h, CURLOPT_XFERINFODATA, &abortar_);
    api.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    api.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    api.easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    api.easy_setopt(h, CURLOPT_HEADERFUNCTION, GuardaRespuesta);
    api.easy_setopt(h, CURLOPT_HEADERDATA, &c->respuestas);
    api.easy_setopt(h, CURLOPT_ERRORBUFFER, c->error);
    api.easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
    api.easy_setopt(h, CURLOPT_FTPPORT, nullptr);
    cnn_ = std::move(c);
    actual_.clear();
    bool entro = Comandos({QStringLiteral("PWD")}, QStringLiteral("InternetConnect"));
    if (!entro && codigoUltimo_ == CURLE_SSL_CONNECT_ERROR) {
        api.easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        entro = Comandos({QStringLiteral("PWD")}, QStringLiteral("InternetConnect"));
    }
    if (!entro) {
        if (exigeTls && codigoUltimo_ == CURLE_USE_SSL_FAILED)
            Registra(QStringLiteral("InternetConnect"), CURLE_USE_SSL_FAILED, kMensajeSinTLS);
        cnn_.reset();
        return false;
    }
    // The mode counts from the first data connection on.
    const bool tls = exigeTls || !cnn_->respuestas.filter(QRegularExpression(QStringLiteral("^234 "))).isEmpty();
    if (!pasivo_ && tls && !ActivoConTlsFunciona())
        avisoModo_ = kAvisoPasivo;
    else if (!pasivo_)
        api.easy_setopt(h, CURLOPT_FTPPORT, "-");
    for (const QString& r : cnn_->respuestas)
        if (r.startsWith(QLatin1String("257")))
            actual_ = DirectorioDe(r);
    if (actual_.isEmpty())
        actual_ = QStringLiteral("/");
    return true;
}

void cFTP::CloseConnection()
{
    if (usos_ > 0) {
        cerrar_ = true;
        abortar_ = enCurso_;
        return;
    }
    cnn_.reset();
}

bool cFTP::Comandos(const QStringList& comandos, const QString& rutina)
{
    const Uso uso(this, rutina);
    if (!uso)
        return false;
    if (!cnn_) {
        RegistraErrorFTP(CURLE_COULDNT_CONNECT, rutina);
        return false;
    }
    QStringList lineas;
    if (!actual_.isEmpty())
        lineas << QStringLiteral("CWD ") + actual_;
    lineas << comandos;
    // Each line whole before any goes: one refused sends none.
    for (const QString& l : lineas)
        if (!Admite(l.section(QLatin1Char(' '), 0, 0), l.section(QLatin1Char(' '), 1), rutina))
            return false;
    CURL* h = cnn_->curl;
    const libcurl::Funciones& api = libcurl::Api();
    Lista lista;
    for (const QString& c : lineas)
        Agrega(lista, c.toUtf8());
    const QByteArray url = cnn_->base + "/";
    api.easy_setopt(h, CURLOPT_URL, url.constData());
    api.easy_setopt(h, CURLOPT_NOBODY, 1L);
    api.easy_setopt(h, CURLOPT_UPLOAD, 0L);
    api.easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    api.easy_setopt(h, CURLOPT_QUOTE, lista.get());
    api.easy_setopt(h, CURLOPT_WRITEFUNCTION, Descarta);
    const CURLcode r = CURLcode(Realiza());
    api.easy_setopt(h, CURLOPT_QUOTE, nullptr);
    api.easy_setopt(h, CURLOPT_NOBODY, 0L);
    codigoUltimo_ = r;
    if (r != CURLE_OK) {
        RegistraErrorFTP(r, rutina);
        return false;
    }
    return true;
}

int cFTP::Realiza()
{
    const libcurl::Funciones& api = libcurl::Api();
    for (int intento = 0;; ++intento) {
        cnn_->respuestas.clear();
        cnn_->error[0] = 0;
        enCurso_ = true;
        const CURLcode r = [this] {
            const auto libre = qScopeGuard([this] { enCurso_ = false; });
            return Ejecuta(cnn_->curl, cnn_->multi);
        }();
        if (abortar_) {
            // Closed from an event meanwhile: this request stops here, and
            // says why; what follows (removing a partial upload) still runs.
            abortar_ = false;
            if (r == CURLE_ABORTED_BY_CALLBACK)
                qstrncpy(cnn_->error, kMensajeCerrada.toUtf8().constData(), CURL_ERROR_SIZE);
            return r;
        }
        long nuevas = 0;
        api.easy_getinfo(cnn_->curl, CURLINFO_NUM_CONNECTS, &nuevas);
        // A connection kept from an earlier request, which the server has
        // dropped since (a failed transfer can leave one), fails before any
        // reply: the request goes once more, on a new connection.
        if (r == CURLE_OK || intento > 0 || nuevas > 0 || !cnn_->respuestas.isEmpty())
            return r;
    }
}

QString cFTP::RutaRemota(const QString& nombre) const
{
    const QString n = nombre.trimmed();
    if (n.startsWith(QLatin1Char('/')))
        return n;
    return (actual_.endsWith(QLatin1Char('/')) ? actual_ : actual_ + QLatin1Char('/')) + n;
}

bool cFTP::RenameFTPFile(const QString& sExisting, const QString& sNewName)
{
    return Comandos({QStringLiteral("RNFR ") + sExisting, QStringLiteral("RNTO ") + sNewName},
                    QStringLiteral("RenameFTPFile"));
}

bool cFTP::CreateFTPDirectory(const QString& sDirectory)
{
    return Comandos({QStringLiteral("MKD ") + sDirectory}, QStringLiteral("CreateFTPDirectory"));
}

bool cFTP::RemoveFTPDirectory(const QString& sDirectory)
{
    return Comandos({QStringLiteral("RMD ") + sDirectory}, QStringLiteral("RemoveFTPDirectory"));
}

bool cFTP::DeleteFTPFile(const QString& sRemote)
{
    return Comandos({QStringLiteral("DELE ") + sRemote}, QStringLiteral("DeleteFTPFile"));
}

QString cFTP::GetFTPDirectory()
{
    if (!cnn_) {
        RegistraErrorFTP(CURLE_COULDNT_CONNECT, QStringLiteral("FtpGetCurrentDirectory"));
        return {};
    }
    return actual_;
}

bool cFTP::SetFTPDirectory(const QString& sDir)
{
    const Uso uso(this, QStringLiteral("FtpSetCurrentDirectory"));
    if (!uso)
        return false;
    if (!Comandos({QStringLiteral("CWD ") + sDir, QStringLiteral("PWD")}, QStringLiteral("FtpSetCurrentDirectory")))
        return false;
    for (const QString& r : cnn_->respuestas)
        if (r.startsWith(QLatin1String("257")))
            actual_ = DirectorioDe(r);
    return true;
}

void cFTP::FtpCreaArbolDirectorios(const QString& sDir)
{
    const Uso uso(this, QStringLiteral("FtpSetCurrentDirectory"));
    if (!uso)
        return;
    // The whole path first: a level that cannot go leaves none made.
    if (!Admite(QStringLiteral("CWD"), sDir, QStringLiteral("FtpSetCurrentDirectory")))
        return;
    const QString anteriorError = ultimoError_;
    const bool directo = SetFTPDirectory(sDir);
    if (!directo)
        ultimoError_ = anteriorError;
    QString ruta;
    for (const QString& parte : sDir.split(QLatin1Char('/'))) {
        if (parte.trimmed().isEmpty())
            continue;
        ruta += QLatin1Char('/') + parte.trimmed();
        if (directo) {
            SetFTPDirectory(ruta);
        } else {
            SetFTPDirectory(ruta);
            CreateFTPDirectory(ruta);
            SetFTPDirectory(ruta);
        }
    }
}

qint64 cFTP::GetFTPFileSize(const QString& sFile)
{
    const Uso uso(this, QStringLiteral("FtpFindFirstFile"));
    if (!uso)
        return -2;
    if (!cnn_) {
        RegistraErrorFTP(CURLE_COULDNT_CONNECT, QStringLiteral("FtpFindFirstFile"));
        return -2;
    }
    const QString anterior = ultimoError_;
    if (!Comandos({QStringLiteral("TYPE I"), QStringLiteral("SIZE ") + sFile}, QStringLiteral("FtpFindFirstFile"))) {
        if (RespuestaDeError(cnn_->respuestas).startsWith(QLatin1String("550"))) {
            // Nothing matches: not an error.
            ultimoError_ = anterior;
            return -1;
        }
        return -2;
    }
    for (const QString& r : cnn_->respuestas)
        if (r.startsWith(QLatin1String("213 ")))
            return r.mid(4).trimmed().toLongLong();
    return -2;
}

int cFTP::PideListado(const QByteArray& url, bool mlsd, QByteArray& datos)
{
    CURL* h = cnn_->curl;
    const libcurl::Funciones& api = libcurl::Api();
    api.easy_setopt(h, CURLOPT_URL, url.constData());
    api.easy_setopt(h, CURLOPT_NOBODY, 0L);
    api.easy_setopt(h, CURLOPT_UPLOAD, 0L);
    // A folder's URL without a command of its own lists it with LIST.
    api.easy_setopt(h, CURLOPT_CUSTOMREQUEST, mlsd ? "MLSD" : nullptr);
    api.easy_setopt(h, CURLOPT_WRITEFUNCTION, GuardaDatos);
    api.easy_setopt(h, CURLOPT_WRITEDATA, &datos);
    const CURLcode r = CURLcode(Realiza());
    api.easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    api.easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    return r;
}

cDirList* cFTP::GetDirectoryListing(const QString& sFilter)
{
    // Refused while a request runs, the last listing stays.
    listadoFallido_ = true;
    const Uso uso(this, QStringLiteral("FtpFindFirstFile"));
    if (!uso)
        return nullptr;
    lista_.reset();
    if (!cnn_) {
        RegistraErrorFTP(CURLE_COULDNT_CONNECT, QStringLiteral("FtpFindFirstFile"));
        return nullptr;
    }
    QByteArray url;
    if (!Url(QStringLiteral("LIST"), actual_, QStringLiteral("FtpFindFirstFile"), url))
        return nullptr;
    QByteArray datos;
    bool mlsd = !cnn_->sinMlsd;
    int r = PideListado(url, mlsd, datos);
    // A server that does not know MLSD (vsftpd among them) says so with
    // 500, 501, 502 or 504: from then on this connection lists with LIST.
    static const QRegularExpression desconocido(QStringLiteral("^50[0124] "));
    if (r != CURLE_OK && mlsd && desconocido.match(RespuestaDeError(cnn_->respuestas)).hasMatch()) {
        cnn_->sinMlsd = true;
        mlsd = false;
        datos.clear();
        r = PideListado(url, false, datos);
    }
    if (r != CURLE_OK) {
        RegistraErrorFTP(r, QStringLiteral("FtpFindFirstFile"));
        return nullptr;
    }
    listadoFallido_ = false;
    const QString filtro = sFilter.trimmed();
    const bool todos = filtro.isEmpty() || filtro == QStringLiteral("*.*") || filtro == QStringLiteral("*");
    const QRegularExpression patron(QRegularExpression::wildcardToRegularExpression(filtro),
                                    QRegularExpression::CaseInsensitiveOption);
    const QDate hoy = vb::FechaHoraDesde(vb::Now()).date();
    for (const QByteArray& crudo : datos.split('\n')) {
        const QString linea = QString::fromUtf8(crudo).remove(QLatin1Char('\r'));
        const std::optional<cDirItem> d = mlsd ? modFTP::EntradaMlsd(linea) : modFTP::EntradaListado(linea, hoy);
        if (!d || (!todos && !patron.match(d->Filename).hasMatch()))
            continue;
        const quint32 atributos = d->Directory ? kAtributoDirectorio : kAtributoArchivo;
        Directory().Add(atributos, d->CreationTime, d->LastAccessTime, d->LastWriteTime, d->FileSize, d->Filename);
    }
    if (!lista_ || lista_->Count() == 0)
        return nullptr;
    return lista_.get();
}

void cFTP::SetTransferASCII()
{
    ascii_ = true;
}

void cFTP::SetTransferBinary()
{
    ascii_ = false;
}

void cFTP::SetModeActive()
{
    pasivo_ = false;
}

void cFTP::SetModePassive()
{
    pasivo_ = true;
}

QString cFTP::MuestraMB(double sum, double size) const
{
    try {
        const QString patron = QStringLiteral("###,###,###,###.#0");
        return vb::Format(vb::Variant(sum / 1024 / 1024), patron) + QStringLiteral(" de ")
               + vb::Format(vb::Variant(size / 1024 / 1024), patron) + QStringLiteral(" MB");
    } catch (const vb::ErrorVB&) {
        return {};
    }
}

void cFTP::BarraProgreso(qint64 maximo, qint64 valor, bool etiqueta, qint64 total)
{
    // Bars count in whole units; a size beyond their range is scaled down.
    const int escala = maximo > std::numeric_limits<int>::max() ? int(maximo / std::numeric_limits<int>::max() + 1) : 1;
    QProgressBar* barra = OcultarMsg ? FrmNotificacionRecepcioonCompartida().pb : FrmMsgCompartida().pb;
    barra->setMinimum(0);
    barra->setMaximum(int(maximo / escala));
    barra->setValue(int(valor / escala));
    if (etiqueta && OcultarMsg)
        FrmNotificacionRecepcioonCompartida().LblProgreso->setText(MuestraMB(double(valor), double(total)));
}

// --- Transfers ----------------------------------------------------------------------------

namespace {

struct Subida {
    cFTP* ftp;
    const QByteArray* datos;
    qint64 enviado = 0;
    std::function<void(qint64)> bloque;  // after each full block handed over
};

size_t LeeBloque(char* destino, size_t tamano, size_t cantidad, void* estado)
{
    auto* s = static_cast<Subida*>(estado);
    const qint64 resta = s->datos->size() - s->enviado;
    const qint64 n = std::min<qint64>({resta, kBloque, qint64(tamano * cantidad)});
    if (n <= 0)
        return 0;
    memcpy(destino, s->datos->constData() + s->enviado, size_t(n));
    s->enviado += n;
    if (n == kBloque && s->bloque)
        s->bloque(s->enviado);
    return size_t(n);
}

struct Bajada {
    QSaveFile* archivo;
    QByteArray pendiente;
    qint64 recibido = 0;
    std::function<void(qint64)> bloque;
};

size_t EscribeBloques(char* datos, size_t tamano, size_t cantidad, void* estado)
{
    auto* b = static_cast<Bajada*>(estado);
    b->pendiente.append(datos, qsizetype(tamano * cantidad));
    while (b->pendiente.size() >= kBloque) {
        if (b->archivo->write(b->pendiente.constData(), kBloque) != kBloque)
            return 0;
        b->pendiente.remove(0, kBloque);
        b->recibido += kBloque;
        if (b->bloque)
            b->bloque(b->recibido);
    }
    return tamano * cantidad;
}

// What every transfer sets: the file, the direction, text or binary.
const libcurl::Funciones& PreparaTransferencia(CURL* h, const QByteArray& url, bool subida, bool ascii)
{
    const libcurl::Funciones& api = libcurl::Api();
    api.easy_setopt(h, CURLOPT_URL, url.constData());
    api.easy_setopt(h, CURLOPT_NOBODY, 0L);
    api.easy_setopt(h, CURLOPT_UPLOAD, subida ? 1L : 0L);
    api.easy_setopt(h, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    return api;
}

// The upload both puts share: the data of s to url, on a handle left ready
// for the next command.
CURLcode Sube(CURL* h, const QByteArray& url, bool ascii, Subida& s, const std::function<CURLcode()>& realiza)
{
    const libcurl::Funciones& api = PreparaTransferencia(h, url, true, ascii);
    api.easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(s.datos->size()));
    api.easy_setopt(h, CURLOPT_READFUNCTION, LeeBloque);
    api.easy_setopt(h, CURLOPT_READDATA, &s);
    const CURLcode r = realiza();
    api.easy_setopt(h, CURLOPT_UPLOAD, 0L);
    api.easy_setopt(h, CURLOPT_READDATA, nullptr);
    return r;
}

// The download both gets share: url into b.
CURLcode Baja(CURL* h, const QByteArray& url, bool ascii, Bajada& b, const std::function<CURLcode()>& realiza)
{
    const libcurl::Funciones& api = PreparaTransferencia(h, url, false, ascii);
    api.easy_setopt(h, CURLOPT_WRITEFUNCTION, EscribeBloques);
    api.easy_setopt(h, CURLOPT_WRITEDATA, &b);
    const CURLcode r = realiza();
    api.easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    return r;
}

} // namespace

void cFTP::BorraSubidaFallida(const QString& remoto, bool aceptada)
{
    if (!aceptada)
        return;
    const QString error = ultimoError_;
    Comandos({QStringLiteral("DELE ") + RutaRemota(remoto)}, QStringLiteral("DeleteFTPFile"));
    ultimoError_ = error;
}

bool cFTP::FTPUploadFile(const QString& sLocal, const QString& sRemote)
{
    const Uso uso(this, QStringLiteral("FtpOpenFile:PutFile"));
    if (!uso)
        return false;
    const QString local = sLocal.trimmed();
    const QString remoto = sRemote.trimmed();
    if (local.isEmpty() || remoto.isEmpty()) {
        Registra(QStringLiteral("FTPUploadFile"), CURLE_URL_MALFORMAT, QStringLiteral("falta el nombre del archivo"));
        return false;
    }
    // The local file first: an unreadable one makes nothing on the server.
    QFile f(archivos::RutaLocal(local));
    if (archivos::AbiertoEnEsteProceso(f.fileName())) {
        Registra(QStringLiteral("FTPUploadFile"), CURLE_READ_ERROR, EnUsoPorElPrograma(local));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        Registra(QStringLiteral("FTPUploadFile"), CURLE_READ_ERROR, QStringLiteral("no se puede leer ") + local);
        return false;
    }
    const QByteArray datos = f.readAll();
    f.close();
    if (!cnn_) {
        RegistraErrorFTP(CURLE_COULDNT_CONNECT, QStringLiteral("FtpOpenFile:PutFile"));
        return false;
    }
    QByteArray url;
    if (!Url(QStringLiteral("STOR"), RutaRemota(remoto), QStringLiteral("FtpOpenFile:PutFile"), url))
        return false;
    const qint64 total = datos.size();
    BarraProgreso(total, 0, false, total);
    Subida s{this, &datos, 0, nullptr};
    s.bloque = [this, total](qint64 hecho) {
        vb::DoEvents();
        BarraProgreso(total, hecho, true, total);
        emit FileTransferProgress(hecho, total);
    };
    const CURLcode r = Sube(cnn_->curl, url, ascii_, s, [this] { return CURLcode(Realiza()); });
    const bool aceptada = TransferenciaAceptada(cnn_->respuestas);
    if (r != CURLE_OK) {
        RegistraErrorFTP(r, s.enviado == 0 ? QStringLiteral("FtpOpenFile:PutFile") : QStringLiteral("InternetWriteFile"));
        BorraSubidaFallida(remoto, aceptada);
        return false;
    }
    // What the server holds is what counts (a failed data channel can end
    // a transfer without an error).
    const qint64 enServidor = GetFTPFileSize(remoto);
    if (s.enviado != total || (enServidor >= 0 && enServidor != total)) {
        Registra(QStringLiteral("InternetWriteFile2"), CURLE_SEND_ERROR,
                 QStringLiteral("llegaron ") + QString::number(enServidor >= 0 ? enServidor : s.enviado)
                     + QStringLiteral(" de ") + QString::number(total) + QStringLiteral(" bytes"));
        BorraSubidaFallida(remoto, true);
        return false;
    }
    BarraProgreso(total, total, true, total);
    emit FileTransferProgress(total, total);
    return true;
}

bool cFTP::FTPDownloadFile(const QString& sLocal, const QString& sRemote)
{
    const Uso uso(this, QStringLiteral("FtpOpenFile:GetFile"));
    if (!uso)
        return false;
    bool resultado = false;
    errores::Rutina r([](const vb::ErrorVB& e) {
        return int(TratamientoErroresGlobal(e, {}, QStringLiteral("ftpdownloadfile")));
    });
    const QString local = sLocal.trimmed();
    const QString remoto = sRemote.trimmed();
    if (local.isEmpty() || remoto.isEmpty()) {
        Registra(QStringLiteral("FTPDownloadFile"), CURLE_URL_MALFORMAT, QStringLiteral("falta el nombre del archivo"));
        return false;
    }
    if (archivos::AbiertoEnEsteProceso(archivos::RutaLocal(local))) {
        Registra(QStringLiteral("FTPDownloadFile"), CURLE_WRITE_ERROR, EnUsoPorElPrograma(local));
        return false;
    }
    qint64 total = 0;
    r.paso([&] { total = GetFTPFileSize(remoto); });
    if (!r.activa())
        return false;
    // Nothing to bring: the failure still says its own cause (the server's
    // reply to SIZE for a missing file), never an earlier one.
    if (total == -1) {
        RegistraErrorFTP(CURLE_REMOTE_FILE_NOT_FOUND, QStringLiteral("FtpOpenFile:GetFile"));
        return false;
    }
    if (total == 0) {
        Registra(QStringLiteral("FtpOpenFile:GetFile"), CURLE_GOT_NOTHING,
                 QStringLiteral("el archivo remoto ") + remoto + QString::fromUtf8(" está vacío"));
        return false;
    }
    if (total < 0)
        return false;
    QByteArray url;
    if (!Url(QStringLiteral("RETR"), RutaRemota(remoto), QStringLiteral("FtpOpenFile:GetFile"), url))
        return false;
    r.paso([&] { BarraProgreso(total, 0, false, total); });
    // Into a file beside the target, which replaces it only when complete.
    QSaveFile archivo(archivos::RutaLocal(local));
    r.paso([&] {
        if (!archivo.open(QIODevice::WriteOnly))
            vb::Raise(75, QStringLiteral("No se puede escribir ") + local);
    });
    if (!r.activa())
        return false;
    Bajada b{&archivo, {}, 0, nullptr};
    b.bloque = [this, total](qint64 hecho) {
        vb::DoEvents();
        emit FileTransferProgress(hecho, total);
        BarraProgreso(total, hecho, false, total);
    };
    r.paso([&] {
        const CURLcode c = Baja(cnn_->curl, url, ascii_, b, [this] { return CURLcode(Realiza()); });
        if (c != CURLE_OK) {
            RegistraErrorFTP(c, b.recibido == 0 ? QStringLiteral("FtpOpenFile:GetFile") : QStringLiteral("InternetReadFile"));
            archivo.cancelWriting();
            return;
        }
        if (!b.pendiente.isEmpty()) {
            archivo.write(b.pendiente);
            b.recibido += b.pendiente.size();
        }
        if (b.recibido != total) {
            Registra(QStringLiteral("InternetReadFile2"), CURLE_PARTIAL_FILE,
                     QStringLiteral("se recibieron ") + QString::number(b.recibido) + QStringLiteral(" de ")
                         + QString::number(total) + QStringLiteral(" bytes"));
            archivo.cancelWriting();
            return;
        }
        if (!archivo.commit())
            vb::Raise(75, QStringLiteral("No se puede escribir ") + local);
        emit FileTransferProgress(total, total);
        BarraProgreso(total, total, false, total);
        resultado = true;
    });
    return resultado;
}

bool cFTP::SimpleFTPPutFile(const QString& sLocal, const QString& sRemote)
{
    const Uso uso(this, QStringLiteral("SimpleFtpPutFile"));
    if (!uso)
        return false;
    QFile f(archivos::RutaLocal(sLocal));
    if (archivos::AbiertoEnEsteProceso(f.fileName())) {
        Registra(QStringLiteral("SimpleFtpPutFile"), CURLE_READ_ERROR, EnUsoPorElPrograma(sLocal));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly) || !cnn_) {
        RegistraErrorFTP(cnn_ ? CURLE_READ_ERROR : CURLE_COULDNT_CONNECT, QStringLiteral("SimpleFtpPutFile"));
        return false;
    }
    QByteArray url;
    if (!Url(QStringLiteral("STOR"), RutaRemota(sRemote), QStringLiteral("SimpleFtpPutFile"), url))
        return false;
    const QByteArray datos = f.readAll();
    Subida s{this, &datos, 0, nullptr};
    const CURLcode r = Sube(cnn_->curl, url, ascii_, s, [this] { return CURLcode(Realiza()); });
    if (r != CURLE_OK || s.enviado != datos.size()) {
        const bool aceptada = TransferenciaAceptada(cnn_->respuestas);
        RegistraErrorFTP(r != CURLE_OK ? r : CURLE_SEND_ERROR, QStringLiteral("SimpleFtpPutFile"));
        BorraSubidaFallida(sRemote, aceptada);
        return false;
    }
    return true;
}

bool cFTP::SimpleFTPGetFile(const QString& sLocal, const QString& sRemote)
{
    const Uso uso(this, QStringLiteral("SimpleFtpGetFile"));
    if (!uso)
        return false;
    if (!cnn_) {
        RegistraErrorFTP(CURLE_COULDNT_CONNECT, QStringLiteral("SimpleFtpGetFile"));
        return false;
    }
    if (archivos::AbiertoEnEsteProceso(archivos::RutaLocal(sLocal))) {
        Registra(QStringLiteral("SimpleFtpGetFile"), CURLE_WRITE_ERROR, EnUsoPorElPrograma(sLocal));
        return false;
    }
    QByteArray url;
    if (!Url(QStringLiteral("RETR"), RutaRemota(sRemote), QStringLiteral("SimpleFtpGetFile"), url))
        return false;
    QSaveFile archivo(archivos::RutaLocal(sLocal));
    if (!archivo.open(QIODevice::WriteOnly)) {
        RegistraErrorFTP(CURLE_WRITE_ERROR, QStringLiteral("SimpleFtpGetFile"));
        return false;
    }
    Bajada b{&archivo, {}, 0, nullptr};
    const CURLcode r = Baja(cnn_->curl, url, ascii_, b, [this] { return CURLcode(Realiza()); });
    if (r != CURLE_OK) {
        RegistraErrorFTP(r, QStringLiteral("SimpleFtpGetFile"));
        archivo.cancelWriting();
        return false;
    }
    archivo.write(b.pendiente);
    return archivo.commit();
}
