#pragma once
// cFTP: the suite's FTP client, over libcurl. One object keeps one
// connection (its own easy handle), the current remote directory, the
// transfer type and the mode:
//
//   cFTP ftp;
//   ftp.SetModePassive();
//   ftp.SetTransferBinary();
//   if (ftp.OpenConnection("ftp.example.com", "u", clave, "21")) {
//       ftp.FtpCreaArbolDirectorios("/Clientes/C001");
//       ftp.FTPUploadFile("/tmp/f.pdf", "f.pdf");
//   }
//
// Every login goes over TLS, the server's certificate checked against the
// system's store: a server that does not offer TLS gets no USER nor PASS, and
// the connection fails with kMensajeSinTLS. Plain FTP only with
// PermiteSinTLS, an explicit setting of the caller. Failures leave their
// text in GetLastErrorMessage: routine + " error code: " + libcurl's code +
// " Message: " + its description, or, when the server refused the operation
// with an error reply, that reply alone. A success never clears it. A name,
// path, user or password holding a control character (CR, LF, NUL...) never
// reaches a command line: the operation fails before anything is sent, its
// text naming what was refused.

#include "platform/vb/variant.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

// A Windows file time: 100-nanosecond ticks since 1 January 1601 (UTC).
struct FILETIME {
    quint32 dwLowDateTime = 0;
    quint32 dwHighDateTime = 0;
};

namespace modFTP {
// The file time as a local date-time serial; 0 (30/12/1899) when it cannot
// be read.
double ConvierteFileTimeAFecha(const FILETIME& ft);
// A UTC date-time as a file time.
FILETIME FileTimeDesde(const QDateTime& utc);
} // namespace modFTP

// One directory entry.
struct cDirItem {
    bool ReadOnly = false;
    bool Hidden = false;
    bool System = false;
    bool Directory = false;
    bool Archive = false;
    bool Normal = false;
    bool Temporary = false;
    bool Compressed = false;
    bool Offline = false;
    double CreationTime = 0;
    double LastAccessTime = 0;
    double LastWriteTime = 0;
    qint64 FileSize = 0;
    QString Filename;
};

namespace modFTP {
// One line of a LIST reply, in the Unix form ("-rw-r--r-- 1 u g 1135 Dec 15
// 07:37 a.txt") or the Windows one ("01-15-24  03:45PM  <DIR>  Docs"), as an
// entry; nothing for the lines that name none ("total 8", "." and "..").
// Times are taken as the server shows them; a Unix date without a year is
// the latest one not after `hoy`.
std::optional<cDirItem> EntradaListado(const QString& linea, const QDate& hoy);
// One line of an MLSD reply ("type=file;size=3;modify=20240501120000; f.txt");
// nothing for the folder itself and its parent.
std::optional<cDirItem> EntradaMlsd(const QString& linea);
} // namespace modFTP

// The entries of one listing in the server's order, each under its name.
class cDirList {
public:
    void Add(quint32 lAttrib, double dtCreationTime, double dtLastAccessTime, double dtLastWriteTime,
             qint64 lFileSize, const QString& sFilename);
    // Empties the list.
    void Clear();
    // The entry at a 1-based position, or the first whose name matches
    // (case ignored); raises 9 when there is none.
    const cDirItem& Item(long indice) const;
    const cDirItem& Item(const QString& nombre) const;
    long Count() const { return long(items_.size()); }
    QList<cDirItem>::const_iterator begin() const { return items_.begin(); }
    QList<cDirItem>::const_iterator end() const { return items_.end(); }

private:
    QList<cDirItem> items_;
};

class cFTP : public QObject {
    Q_OBJECT
public:
    explicit cFTP(QObject* parent = nullptr);
    ~cFTP() override;

    // Why a connection was refused to a server without TLS.
    static inline const QString kMensajeSinTLS =
        QString::fromUtf8("el servidor no ofrece TLS y ni el usuario ni la clave se envían sin cifrar");
    // Why an operation asked while another one runs (from a window event
    // handled during a transfer) does nothing.
    static inline const QString kMensajeEnCurso =
        QString::fromUtf8("hay otra operación FTP en curso en esta conexión: espere a que termine");
    // Why a transfer stopped when the connection was closed meanwhile.
    static inline const QString kMensajeCerrada =
        QString::fromUtf8("la conexión se cerró durante la operación");
    // Why a connection asked in active mode works in passive mode.
    static inline const QString kAvisoPasivo =
        QString::fromUtf8("La conexión activa no funciona con TLS en esta versión de libcurl: se usa la conexión pasiva.");
    // Allows plain FTP (user and password then travel in clear).
    bool PermiteSinTLS = false;
    vb::Variant pProxyName;
    vb::Variant pProxyPass;
    bool OcultarMsg = false;  // progress on FrmNotificacionRecepcioon instead of FrmMsg

    // The last listing (an empty one when there is none).
    cDirList& Directory();
    QString GetLastErrorMessage() const { return ultimoError_; }
    // libcurl's code when the last error's text is libcurl's own (English)
    // description; 0 when it is the server's reply or this class's words.
    int CodigoLibcurl() const { return codigoLibcurl_; }
    // kAvisoPasivo when the last OpenConnection could not keep the active
    // mode asked; empty otherwise.
    QString AvisoModo() const { return avisoModo_; }

    // Logs in at once (connect, TLS, USER and PASS, the entry directory
    // read); True only then. The port is 1 to 65535.
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword,
                        const QString& sPort);
    // While an operation runs (this is called from an event handled during
    // it), that operation stops and the connection closes when it ends.
    void CloseConnection();
    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    // The local file is replaced only when the whole file arrived.
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);
    // Blocks of 255 bytes, one message-loop pass and one progress event per
    // block, and (size, size) at the end.
    bool FTPUploadFile(const QString& sLocal, const QString& sRemote);
    bool FTPDownloadFile(const QString& sLocal, const QString& sRemote);
    // "x,xx de y,yy MB".
    QString MuestraMB(double sum, double size) const;
    QString GetFTPDirectory();
    bool SetFTPDirectory(const QString& sDir);
    // Makes the path the current directory, creating its missing levels.
    void FtpCreaArbolDirectorios(const QString& sDir);
    // The size; -1 when nothing matches; -2 on another failure.
    qint64 GetFTPFileSize(const QString& sFile);
    // The listing (also in Directory); nullptr for an empty one or a failure.
    // MLSD, or LIST on a server that does not know MLSD.
    cDirList* GetDirectoryListing(const QString& sFilter);
    // Whether the last GetDirectoryListing failed, its cause then in
    // GetLastErrorMessage; an empty folder is no failure.
    bool ListadoFallido() const { return listadoFallido_; }
    void SetTransferASCII();
    void SetTransferBinary();
    void SetModeActive();
    void SetModePassive();

    // The extra certificate authorities trusted besides the system's (tests).
    static void EstableceCertificados(const QString& archivoPem);

signals:
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

private:
    struct Conexion;
    class Uso;
    // True, with kMensajeEnCurso recorded under the routine's name, when a
    // request already runs on the connection: the events a transfer lets
    // through must not touch its handle.
    bool Ocupada(const QString& rutina);
    // Records a failure: libcurl's code and description after the routine's
    // name, or the server's error reply to this operation alone.
    void RegistraErrorFTP(int codigo, const QString& rutina);
    // Records a failure the class found itself, in the same form.
    void Registra(const QString& rutina, int codigo, const QString& mensaje);
    // Removes what a failed upload left on the server, once the server had
    // taken the STOR; the failure's text stays.
    void BorraSubidaFallida(const QString& remoto, bool aceptada);
    // The listing's raw lines of the folder at `url`, by MLSD or LIST.
    int PideListado(const QByteArray& url, bool mlsd, QByteArray& datos);
    // Whether the argument of command `verbo` may go into its line: one
    // with a control character (a CR LF would run what follows it as a
    // command of its own) is refused under the routine's name, naming what
    // it is, and nothing goes.
    bool Admite(const QString& verbo, const QString& argumento, const QString& rutina);
    // The URL of a remote path for the transfer or listing `verbo` ("STOR",
    // "RETR", "LIST"), the only way to one: the path is admitted first.
    bool Url(const QString& verbo, const QString& ruta, const QString& rutina, QByteArray& url);
    // Runs commands on the connection from the current directory, each
    // line admitted first; the replies of the last exchange stay in
    // respuestas_.
    bool Comandos(const QStringList& comandos, const QString& rutina);
    // Runs the request set on the handle, gathering the server's replies.
    int Realiza();
    QString RutaRemota(const QString& nombre) const;
    void BarraProgreso(qint64 maximo, qint64 valor, bool etiqueta, qint64 total);

    std::unique_ptr<Conexion> cnn_;
    bool ascii_ = true;
    bool pasivo_ = false;
    QString ultimoError_;
    int codigoLibcurl_ = 0;
    QString avisoModo_;
    int codigoUltimo_ = 0; // libcurl code of the last command run
    bool listadoFallido_ = false;
    bool enCurso_ = false;  // libcurl runs a request (its callbacks pump events)
    int usos_ = 0;          // operations under way, the outer ones included
    bool cerrar_ = false;   // CloseConnection came while an operation ran
    bool abortar_ = false;  // the running request must stop
    QString actual_;  // the current remote directory
    std::unique_ptr<cDirList> lista_;
};
