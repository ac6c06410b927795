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
// With a password, TLS is required (certificate checked): a server that
// does not offer it gets no USER nor PASS, and the connection fails with
// kMensajeSinTLS. Plain FTP only with PermiteSinTLS, an explicit setting of
// the caller; without a password TLS is used when offered. Failures leave their text in
// GetLastErrorMessage: routine + " error code: " + libcurl's code +
// " Message: " + its description, or, when the server refused with an
// error reply, that last reply line alone. A success never clears it.

#include "platform/vb/variant.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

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

    // Why a connection with a password was refused by a server without TLS.
    static inline const QString kMensajeSinTLS =
        QStringLiteral("el servidor no ofrece TLS y la clave no se envia sin cifrar");
    // Allows plain FTP with a password (the password then travels in clear).
    bool PermiteSinTLS = false;
    vb::Variant pProxyName;
    vb::Variant pProxyPass;
    bool OcultarMsg = false;  // progress on FrmNotificacionRecepcioon instead of FrmMsg

    // The last listing (an empty one when there is none).
    cDirList& Directory();
    QString GetLastErrorMessage() const { return ultimoError_; }

    // Logs in at once (connect, USER and PASS, the entry directory read);
    // True only then. The port is 1 to 65535.
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword,
                        const QString& sPort);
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
    cDirList* GetDirectoryListing(const QString& sFilter);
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
    // Records a failure: libcurl's code and description after the routine's
    // name, or the server's error reply alone.
    void RegistraErrorFTP(int codigo, const QString& rutina);
    // Runs commands on the connection from the current directory; the
    // replies of the last exchange stay in respuestas_.
    bool Comandos(const QStringList& comandos, const QString& rutina);
    QString RutaRemota(const QString& nombre) const;
    void BarraProgreso(qint64 maximo, qint64 valor, bool etiqueta, qint64 total);

    std::unique_ptr<Conexion> cnn_;
    bool ascii_ = true;
    bool pasivo_ = false;
    QString ultimoError_;
    int codigoUltimo_ = 0; // libcurl code of the last command run
    QString actual_;  // the current remote directory
    std::unique_ptr<cDirList> lista_;
};
