#include "archivos_prueba.h"
#include "entorno_envio.h"

#include "sending/cftp.h"
#include "sending/frm_main_ftp.h"
#include "support/base_prueba.h"
#include "support/bloqueos_base.h"
#include "support/servidor_local.h"
#include "support/servidor_vsftpd.h"
#include "support/sin_libcurl.h"

#include "platform/curl/libcurl.h"

#include "platform/vb/fechas.h"
#include "platform/vb/registro.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <functional>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

QByteArray Bytes(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(i * 7 % 256));
    return b;
}

// Bytes no two calls repeat.
QByteArray Azar(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// The names a listing holds, with their sizes.
QMap<QString, qint64> Nombres(cDirList* lista)
{
    QMap<QString, qint64> nombres;
    if (lista)
        for (const cDirItem& d : *lista)
            nombres.insert(d.Filename, d.Directory ? -1 : d.FileSize);
    return nombres;
}

class ClienteFTP : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CertificadoPrueba::una().error.isEmpty());
        cFTP::EstableceCertificados(CertificadoPrueba::una().certificado);
    }
    void TearDown() override
    {
        cFTP::EstableceCertificados(QString());
        servidor_.reset();
        vsftpd_.reset();
    }
    // Plain unless asked: the transfers are tested on a plain server, which
    // the client reaches with a password only when allowed outright.
    ServidorLocal& Servidor(bool tls = false)
    {
        tls_ = tls;
        QStringList argumentos{raiz_.path(), "u", "clave"};
        if (tls)
            argumentos << "--tls" << CertificadoPrueba::una().certificado << CertificadoPrueba::una().clave;
        servidor_ = std::make_unique<ServidorLocal>("servidor_ftp.py", argumentos);
        EXPECT_TRUE(servidor_->escucha());
        return *servidor_;
    }
    // vsftpd as sites run it (TLS required, data connections resuming the
    // control's TLS session), its certificate trusted; the test is skipped
    // where vsftpd cannot run (not root) and fails where it does not start.
    ServidorVsftpd& Vsftpd(const ServidorVsftpd::Opciones& opciones = {})
    {
        vsftpd_ = std::make_unique<ServidorVsftpd>(opciones);
        tls_ = opciones.tls;
        cFTP::EstableceCertificados(vsftpd_->certificado());
        return *vsftpd_;
    }
    QString Puerto() const { return vsftpd_ ? vsftpd_->Puerto() : QString::number(servidor_->puerto()); }
    QString Usuario() const { return vsftpd_ ? ServidorVsftpd::usuario() : QStringLiteral("u"); }
    QString Clave() const { return vsftpd_ ? vsftpd_->clave() : QStringLiteral("clave"); }
    bool Conecta(cFTP& ftp, const QString& clave)
    {
        ftp.PermiteSinTLS = !tls_;
        return ftp.OpenConnection("127.0.0.1", Usuario(), clave, Puerto());
    }
    bool Conecta(cFTP& ftp) { return Conecta(ftp, Clave()); }
    // A path in the served folder, whichever server serves it.
    QString EnServidor(const QString& nombre) const { return vsftpd_ ? vsftpd_->ruta(nombre) : raiz_.filePath(nombre); }
    // A file or a folder put in the served folder from outside.
    void Deja(const QString& nombre, const QByteArray& datos) const
    {
        if (vsftpd_)
            vsftpd_->Escribe(nombre, datos);
        else
            Escribe(raiz_.filePath(nombre), datos);
    }
    void DejaCarpeta(const QString& nombre) const
    {
        if (vsftpd_)
            vsftpd_->CreaCarpeta(nombre);
        else
            QDir(raiz_.path()).mkdir(nombre);
    }

    bool tls_ = false;

    QTemporaryDir raiz_;
    QTemporaryDir local_;
    std::unique_ptr<ServidorLocal> servidor_;
    std::unique_ptr<ServidorVsftpd> vsftpd_;
};

// Starts vsftpd with these options, or skips the test where it cannot run.
#define VSFTPD(...)                                                                              \
    if (const QString motivo = ServidorVsftpd::MotivoParaOmitir(); !motivo.isEmpty())            \
        GTEST_SKIP() << motivo.toStdString();                                                    \
    ASSERT_TRUE(Vsftpd(__VA_ARGS__).error().isEmpty()) << vsftpd_->error().toStdString()


// Every progress event of a transfer.
struct Eventos {
    explicit Eventos(cFTP& ftp)
    {
        QObject::connect(&ftp, &cFTP::FileTransferProgress, [this](qint64 a, qint64 b) { lista << qMakePair(a, b); });
    }
    QList<QPair<qint64, qint64>> lista;
};

} // namespace

TEST_F(ClienteFTP, ConectaConLaClaveBuenaYNoConLaMala)
{
    Servidor();
    cFTP ftp;
    EXPECT_TRUE(Conecta(ftp));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/");
    EXPECT_EQ(ftp.GetLastErrorMessage(), "");
    cFTP otro;
    EXPECT_FALSE(Conecta(otro, "mala"));
    EXPECT_TRUE(otro.GetLastErrorMessage().startsWith("530")) << otro.GetLastErrorMessage().toStdString();
    cFTP puerto;
    EXPECT_FALSE(puerto.OpenConnection("127.0.0.1", "u", "clave", "70000"));
    EXPECT_TRUE(puerto.GetLastErrorMessage().startsWith("InternetConnect error code: "));
}

TEST_F(ClienteFTP, ConTlsCuandoElServidorLoOfrece)
{
    Servidor(true);
    Escribe(raiz_.filePath("t.bin"), "tls");
    cFTP ftp;
    // The login and the commands go over TLS.
    EXPECT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPFileSize("t.bin"), 3);
    EXPECT_TRUE(ftp.CreateFTPDirectory("segura"));
    EXPECT_TRUE(QFileInfo(raiz_.filePath("segura")).isDir());
    // An authority the client does not trust: no connection.
    cFTP::EstableceCertificados(QString());
    cFTP otro;
    EXPECT_FALSE(Conecta(otro));
}

// Whoever sits between client and server could strip the TLS offer: with
// a password the client then stops before USER and PASS, and says why.
TEST_F(ClienteFTP, ConClaveYSinTlsNoSeConectaSalvoQueSePermita)
{
    Servidor(false);
    cFTP ftp;
    EXPECT_FALSE(ftp.OpenConnection("127.0.0.1", "u", "clave", Puerto()));
    EXPECT_TRUE(ftp.GetLastErrorMessage().endsWith(cFTP::kMensajeSinTLS)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("InternetConnect error code: "));
    EXPECT_FALSE(ftp.CreateFTPDirectory("nada"));
    EXPECT_FALSE(QFileInfo::exists(raiz_.filePath("nada")));

    cFTP permitido;
    permitido.PermiteSinTLS = true;
    EXPECT_TRUE(Conecta(permitido)) << permitido.GetLastErrorMessage().toStdString();
    EXPECT_TRUE(permitido.CreateFTPDirectory("plano"));
    EXPECT_TRUE(QFileInfo(raiz_.filePath("plano")).isDir());
}

TEST_F(ClienteFTP, CreaElArbolNivelPorNivel)
{
    Servidor();
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp));
    ftp.FtpCreaArbolDirectorios("/a//b/ ");
    EXPECT_EQ(ftp.GetFTPDirectory(), "/a/b");
    EXPECT_TRUE(QFileInfo(raiz_.filePath("a/b")).isDir());
    EXPECT_TRUE(ftp.SetFTPDirectory(".."));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/a");
    EXPECT_FALSE(ftp.SetFTPDirectory("nada"));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/a");
}

TEST_F(ClienteFTP, SubeEnBloquesDe255)
{
    VSFTPD();
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp));
    ftp.SetTransferBinary();
    Eventos e(ftp);
    Escribe(local_.filePath("f600"), Bytes(600));
    EXPECT_TRUE(ftp.FTPUploadFile(local_.filePath("f600"), "f600"));
    EXPECT_EQ(e.lista, (QList<QPair<qint64, qint64>>{{255, 600}, {510, 600}, {600, 600}}));
    EXPECT_EQ(Lee(EnServidor("f600")), Bytes(600));

    e.lista.clear();
    Escribe(local_.filePath("vacio"), "");
    EXPECT_TRUE(ftp.FTPUploadFile(local_.filePath("vacio"), "vacio"));
    EXPECT_EQ(e.lista, (QList<QPair<qint64, qint64>>{{0, 0}}));
    EXPECT_TRUE(QFileInfo::exists(EnServidor("vacio")));

    // An unreadable local file makes nothing on the server.
    EXPECT_FALSE(ftp.FTPUploadFile(local_.filePath("no-esta"), "no-esta"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().contains("FTPUploadFile"));
    EXPECT_FALSE(QFileInfo::exists(EnServidor("no-esta")));
}

TEST_F(ClienteFTP, BajaYReemplazaElArchivoLocalEntero)
{
    VSFTPD();
    Deja("f510", Bytes(510));
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp));
    ftp.SetTransferBinary();
    Eventos e(ftp);
    const QString destino = local_.filePath("f510");
    Escribe(destino, QByteArray(2000, 'x'));
    EXPECT_TRUE(ftp.FTPDownloadFile(destino, "f510"));
    ASSERT_FALSE(e.lista.isEmpty());
    EXPECT_EQ(e.lista.first(), qMakePair(qint64(255), qint64(510)));
    EXPECT_EQ(e.lista.last(), qMakePair(qint64(510), qint64(510)));
    EXPECT_EQ(Lee(destino), Bytes(510));

    // A name that matches nothing: the size records nothing, the download
    // its own cause, the server's reply.
    const QString antes = ftp.GetLastErrorMessage();
    EXPECT_EQ(ftp.GetFTPFileSize("nada"), -1);
    EXPECT_EQ(ftp.GetLastErrorMessage(), antes);
    EXPECT_FALSE(ftp.FTPDownloadFile(local_.filePath("nada"), "nada"));
    EXPECT_FALSE(QFileInfo::exists(local_.filePath("nada")));
    EXPECT_EQ(ftp.GetLastErrorMessage(), "550 Could not get file size.");
    EXPECT_EQ(ftp.GetFTPFileSize("f510"), 510);

    // An empty remote file is not brought, and says so.
    Deja("cero", "");
    EXPECT_FALSE(ftp.FTPDownloadFile(local_.filePath("cero"), "cero"));
    EXPECT_FALSE(QFileInfo::exists(local_.filePath("cero")));
    EXPECT_EQ(ftp.GetLastErrorMessage(), QString::fromUtf8("FtpOpenFile:GetFile error code: 52 Message: el archivo remoto cero está vacío"));
}

// The program's own database is neither uploaded nor replaced by a
// download: either would drop the process's locks on it (or part it from
// its data); the failure says why, and another client's visit afterwards
// leaves the database's WAL in place.
TEST_F(ClienteFTP, LaBaseAbiertaNoSeSubeNiSeReemplaza)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE marca (n int)"));
    base.ejecuta(QStringLiteral("INSERT INTO marca (n) VALUES (7)"));
    const QStringList bloqueos = BloqueosDeLaBase(base.ruta());
    ASSERT_FALSE(bloqueos.isEmpty());
    Servidor();
    Deja("otra.db", Bytes(600));
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp));
    ftp.SetTransferBinary();
    for (const QString& archivo : {base.ruta(), base.ruta() + QStringLiteral("-wal")}) {
        SCOPED_TRACE(archivo.toStdString());
        EXPECT_FALSE(ftp.FTPUploadFile(archivo, QStringLiteral("copia.db")));
        EXPECT_TRUE(ftp.GetLastErrorMessage().contains(QStringLiteral("el programa tiene abierto %1").arg(archivo)))
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_FALSE(ftp.SimpleFTPPutFile(archivo, QStringLiteral("copia.db")));
        EXPECT_FALSE(QFileInfo::exists(EnServidor("copia.db")));
        EXPECT_FALSE(ftp.FTPDownloadFile(archivo, QStringLiteral("otra.db")));
        EXPECT_TRUE(ftp.GetLastErrorMessage().contains(QStringLiteral("el programa tiene abierto %1").arg(archivo)))
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_FALSE(ftp.SimpleFTPGetFile(archivo, QStringLiteral("otra.db")));
        EXPECT_EQ(BloqueosDeLaBase(base.ruta()), bloqueos);
    }
    EXPECT_EQ(OtroProcesoLee(base.ruta(), QStringLiteral("SELECT n FROM marca")), QStringLiteral("[(7,)]"));
    EXPECT_TRUE(QFileInfo::exists(base.ruta() + QStringLiteral("-wal")));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT n FROM marca")).toString(), QStringLiteral("7"));
}

// Each server lists in its own way: pyftpdlib by MLSD (over plain FTP,
// since it cannot take TLS on a data connection opened before the command),
// vsftpd, which does not know MLSD, by LIST over TLS.
class ListadoFTP : public ClienteFTP, public ::testing::WithParamInterface<const char*> {};

TEST_P(ListadoFTP, ListadoRenombrarYBorrar)
{
    if (QString(GetParam()) == "vsftpd") {
        VSFTPD();
    } else {
        Servidor();
    }
    DejaCarpeta("d1");
    Deja("f.txt", "abc");
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    cDirList* lista = ftp.GetDirectoryListing("*.*");
    ASSERT_NE(lista, nullptr) << ftp.GetLastErrorMessage().toStdString();
    ASSERT_EQ(lista->Count(), 2);
    EXPECT_TRUE(lista->Item("D1").Directory);
    EXPECT_TRUE(lista->Item("f.txt").Archive);
    EXPECT_FALSE(lista->Item("f.txt").Directory);
    EXPECT_EQ(lista->Item("f.txt").FileSize, 3);
    // Written a moment ago: today, within a day either side whatever clock
    // the server shows.
    EXPECT_NEAR(lista->Item("f.txt").LastWriteTime, vb::Now(), 1.0);
    cDirList* textos = ftp.GetDirectoryListing("*.txt");
    ASSERT_NE(textos, nullptr) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(textos->Count(), 1);
    EXPECT_TRUE(ftp.RenameFTPFile("f.txt", "g.txt"));
    EXPECT_TRUE(QFileInfo::exists(EnServidor("g.txt")));
    EXPECT_TRUE(ftp.DeleteFTPFile("g.txt"));
    EXPECT_TRUE(ftp.RemoveFTPDirectory("d1"));
    EXPECT_EQ(ftp.GetDirectoryListing("*.*"), nullptr);
    EXPECT_EQ(ftp.Directory().Count(), 0);
    EXPECT_FALSE(ftp.DeleteFTPFile("nada"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("550")) << ftp.GetLastErrorMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(ClienteFTP, ListadoFTP, ::testing::Values("pyftpdlib", "vsftpd"),
                         [](const ::testing::TestParamInfo<const char*>& servidor) { return std::string(servidor.param); });

// The whole round, twenty times on one connection: every data connection
// must resume the control connection's TLS session, which vsftpd checks.
TEST_F(ClienteFTP, VeinteVueltasSeguidasEnPasivoConTls)
{
    VSFTPD();
    cFTP ftp;
    ftp.SetModePassive();
    ftp.SetTransferBinary();
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    for (int vuelta = 1; vuelta <= 20; ++vuelta) {
        SCOPED_TRACE(vuelta);
        const QString nombre = QStringLiteral("vuelta%1.bin").arg(vuelta);
        const QByteArray datos = Azar(70000 + vuelta * 997);
        Escribe(local_.filePath(nombre), datos);
        ASSERT_TRUE(ftp.FTPUploadFile(local_.filePath(nombre), nombre)) << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(Lee(EnServidor(nombre)), datos);
        EXPECT_EQ(Nombres(ftp.GetDirectoryListing("*.*")), (QMap<QString, qint64>{{nombre, datos.size()}}))
            << ftp.GetLastErrorMessage().toStdString();
        const QString bajado = local_.filePath("bajado-" + nombre);
        ASSERT_TRUE(ftp.FTPDownloadFile(bajado, nombre)) << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(Lee(bajado), datos);
        ASSERT_TRUE(ftp.DeleteFTPFile(nombre)) << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(ftp.GetDirectoryListing("*.*"), nullptr);
        EXPECT_TRUE(QDir(vsftpd_->raiz()).isEmpty());
    }
    // Every data connection went passive.
    EXPECT_TRUE(vsftpd_->Comandos().filter(QRegularExpression("^(EPRT|PORT) ")).isEmpty());
}

// Active mode: where this libcurl opens active data connections without TLS
// (7.87, 7.88) the connection goes passive and says so; elsewhere it stays
// active. The round works either way.
TEST_F(ClienteFTP, EnActivoConTlsLaVueltaFunciona)
{
    VSFTPD();
    cFTP ftp;
    ftp.SetModeActive();
    ftp.SetTransferBinary();
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    const QByteArray datos = Azar(70000);
    Escribe(local_.filePath("activo.bin"), datos);
    ASSERT_TRUE(ftp.FTPUploadFile(local_.filePath("activo.bin"), "activo.bin")) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Nombres(ftp.GetDirectoryListing("*.*")), (QMap<QString, qint64>{{"activo.bin", 70000}}));
    ASSERT_TRUE(ftp.FTPDownloadFile(local_.filePath("bajado.bin"), "activo.bin")) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Lee(local_.filePath("bajado.bin")), datos);
    ASSERT_TRUE(ftp.DeleteFTPFile("activo.bin"));
    EXPECT_FALSE(QFileInfo::exists(EnServidor("activo.bin")));

    const QStringList activos = vsftpd_->Comandos().filter(QRegularExpression("^(EPRT|PORT) "));
    const curl_version_info_data* v = libcurl::Carga()->version_info(CURLVERSION_NOW);
    if (v->version_num >= 0x075700 && v->version_num < 0x080000) {
        EXPECT_EQ(ftp.AvisoModo(), cFTP::kAvisoPasivo);
        EXPECT_TRUE(activos.isEmpty()) << activos.join(", ").toStdString();
    } else {
        EXPECT_EQ(ftp.AvisoModo(), "");
        EXPECT_FALSE(activos.isEmpty());
    }
}

// Plain FTP in active mode: the server is told the address the control
// connection came from, and connects back to it.
TEST_F(ClienteFTP, EnActivoSinTlsDaLaDireccionDelControl)
{
    VSFTPD(ServidorVsftpd::Opciones::SinTls());
    cFTP ftp;
    ftp.SetModeActive();
    ftp.SetTransferBinary();
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.AvisoModo(), "");
    const QByteArray datos = Azar(5000);
    Escribe(local_.filePath("plano.bin"), datos);
    ASSERT_TRUE(ftp.FTPUploadFile(local_.filePath("plano.bin"), "plano.bin")) << ftp.GetLastErrorMessage().toStdString();
    ASSERT_TRUE(ftp.FTPDownloadFile(local_.filePath("bajado.bin"), "plano.bin")) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Lee(local_.filePath("bajado.bin")), datos);
    const QStringList activos = vsftpd_->Comandos().filter(QRegularExpression("^(EPRT \\|1\\|127\\.0\\.0\\.1\\|\\d+\\||PORT 127,0,0,1,)"));
    EXPECT_EQ(activos.size(), 2) << vsftpd_->Comandos().join(", ").toStdString();
}

// The server stops writing half way (it may write no more than 40000 bytes
// per file): nothing of the upload stays on the server, the failure says
// its own cause, and the next failure says its own again.
TEST_F(ClienteFTP, UnaSubidaQueFallaNoDejaNadaEnElServidor)
{
    VSFTPD(ServidorVsftpd::Opciones::ConLimite(40000));
    cFTP ftp;
    ftp.SetTransferBinary();
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    Escribe(local_.filePath("grande.bin"), Azar(100000));
    // The server's session ends half way, its last words in clear on the
    // TLS connection: the failure is this upload's, in its routine's name.
    const std::pair<const char*, std::function<bool()>> subidas[] = {
        {"InternetWriteFile error code: ", [&] { return ftp.FTPUploadFile(local_.filePath("grande.bin"), "grande.bin"); }},
        {"SimpleFtpPutFile error code: ", [&] { return ftp.SimpleFTPPutFile(local_.filePath("grande.bin"), "grande.bin"); }},
    };
    for (const auto& [error, sube] : subidas) {
        SCOPED_TRACE(error);
        EXPECT_FALSE(sube());
        EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(error)) << ftp.GetLastErrorMessage().toStdString();
        EXPECT_FALSE(QFileInfo::exists(EnServidor("grande.bin")));
        EXPECT_EQ(ftp.GetDirectoryListing("*.*"), nullptr) << ftp.GetLastErrorMessage().toStdString();

        // The next failure has its own words.
        EXPECT_FALSE(ftp.FTPDownloadFile(local_.filePath("grande.bin"), "grande.bin"));
        EXPECT_EQ(ftp.GetLastErrorMessage(), "550 Could not get file size.");
    }
    // A file within the limit still goes.
    Escribe(local_.filePath("chico.bin"), Bytes(1000));
    EXPECT_TRUE(ftp.FTPUploadFile(local_.filePath("chico.bin"), "chico.bin")) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Lee(EnServidor("chico.bin")), Bytes(1000));
}

// A refused command gives the server's own reply, not libcurl's code nor
// an earlier reply.
TEST_F(ClienteFTP, UnComandoRechazadoDaLaRespuestaDelServidor)
{
    VSFTPD();
    QDir(vsftpd_->raiz()).mkdir("ajena"); // root's: the account cannot write in it
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    Escribe(local_.filePath("f.txt"), "abc");
    EXPECT_NE(ftp.GetDirectoryListing("*.*"), nullptr); // MLSD refused with 500 on the way
    EXPECT_FALSE(ftp.FTPUploadFile(local_.filePath("f.txt"), "/ajena/f.txt"));
    EXPECT_EQ(ftp.GetLastErrorMessage(), "553 Could not create file.");
    EXPECT_FALSE(ftp.DeleteFTPFile("nada"));
    EXPECT_EQ(ftp.GetLastErrorMessage(), "550 Delete operation failed.");
    EXPECT_FALSE(ftp.CreateFTPDirectory("/ajena/d"));
    EXPECT_EQ(ftp.GetLastErrorMessage(), "550 Create directory operation failed.");
}

// Why a connection fails, case by case.
TEST_F(ClienteFTP, CadaConexionFallidaDiceSuMotivo)
{
    VSFTPD();
    cFTP mala;
    EXPECT_FALSE(Conecta(mala, "mala"));
    EXPECT_EQ(mala.GetLastErrorMessage(), "530 Login incorrect.");

    cFTP::EstableceCertificados(CertificadoPrueba::una().certificado);  // another authority
    cFTP ajeno;
    EXPECT_FALSE(Conecta(ajeno));
    EXPECT_TRUE(ajeno.GetLastErrorMessage().startsWith("InternetConnect error code: 60 Message: SSL certificate problem: "))
        << ajeno.GetLastErrorMessage().toStdString();
    EXPECT_EQ(vsftpd_->Comandos().filter(QRegularExpression("^USER ")).size(), 1); // the wrong password's only
}

// Without TLS nothing of a login is sent, with a password or without one,
// with a user name or none (anonymous).
TEST_F(ClienteFTP, SinTlsNoSeEnviaNingunaEntrada)
{
    VSFTPD(ServidorVsftpd::Opciones::SinTls());
    const std::pair<QString, QString> entradas[] = {
        {ServidorVsftpd::usuario(), vsftpd_->clave()}, {ServidorVsftpd::usuario(), ""}, {"", ""}};
    for (const auto& [usuario, clave] : entradas) {
        SCOPED_TRACE(usuario.toStdString() + "/" + clave.toStdString());
        cFTP ftp;
        EXPECT_FALSE(ftp.OpenConnection("127.0.0.1", usuario, clave, vsftpd_->Puerto()));
        EXPECT_EQ(ftp.GetLastErrorMessage(), "InternetConnect error code: 64 Message: " + cFTP::kMensajeSinTLS);
    }
    const QStringList comandos = vsftpd_->Comandos();
    EXPECT_FALSE(comandos.isEmpty());
    EXPECT_TRUE(comandos.filter(QRegularExpression("^(USER|PASS) ")).isEmpty()) << comandos.join(", ").toStdString();

    // Allowed outright, plain FTP logs in.
    cFTP permitido;
    permitido.PermiteSinTLS = true;
    EXPECT_TRUE(permitido.OpenConnection("127.0.0.1", ServidorVsftpd::usuario(), vsftpd_->clave(), vsftpd_->Puerto()))
        << permitido.GetLastErrorMessage().toStdString();
}

// A server whose key and ciphers leave TLS 1.3 alone (an ECDSA key with
// vsftpd's default TLS 1.2 ciphers, which ask for RSA) is reached with it.
TEST_F(ClienteFTP, UnServidorSoloTls13TambienEntra)
{
    ASSERT_TRUE(CertificadoPrueba::una().error.isEmpty());
    VSFTPD(ServidorVsftpd::Opciones::ConCertificado(CertificadoPrueba::una().certificado, CertificadoPrueba::una().clave));
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_TRUE(ftp.CreateFTPDirectory("tls13"));
    EXPECT_TRUE(QFileInfo(EnServidor("tls13")).isDir());
}

// Lines of LIST replies as servers give them.
TEST(ListadoLIST, LeeLasFormasUnixYWindows)
{
    const QDate hoy(2026, 3, 10);
    struct Caso {
        const char* linea;
        const char* nombre;  // nullptr: no entry
        bool directorio;
        qint64 tamano;
        QDateTime fecha;
    };
    const Caso casos[] = {
        {"-rw-r--r--    1 999      995          1135 Mar 09 07:37 a.txt", "a.txt", false, 1135, {{2026, 3, 9}, {7, 37}}},
        {"drwxr-xr-x    2 999      995          4096 Dec 15 07:37 dir 1", "dir 1", true, 4096, {{2025, 12, 15}, {7, 37}}},
        {"-rw-r--r--    1 ftp      ftp     3000000000 Jan  5  2024 grande.iso", "grande.iso", false, 3000000000LL, {{2024, 1, 5}, {0, 0}}},
        {"lrwxrwxrwx    1 0        0               7 Mar 10 12:00 enlace -> destino", "enlace", false, 7, {{2026, 3, 10}, {12, 0}}},
        {"-rw-r--r-- 1 ftp 12 Feb 28 23:59 sin grupo.txt", "sin grupo.txt", false, 12, {{2026, 2, 28}, {23, 59}}},
        {"-rwxr-xr-x+   1 u        g              10 Mar 11 01:00 manana", "manana", false, 10, {{2026, 3, 11}, {1, 0}}},
        {"-rw-r--r--    1 u        g              10 Apr 01 01:00 abril", "abril", false, 10, {{2025, 4, 1}, {1, 0}}},
        {"01-15-24  03:45PM       <DIR>          Documentos", "Documentos", true, 0, {{2024, 1, 15}, {15, 45}}},
        {"12-31-1999  12:05AM             1234 nombre con blancos.txt", "nombre con blancos.txt", false, 1234, {{1999, 12, 31}, {0, 5}}},
        {"03-10-26  17:20                   55 hora24.csv", "hora24.csv", false, 55, {{2026, 3, 10}, {17, 20}}},
        {"total 16", nullptr, false, 0, {}},
        {"drwxr-xr-x    2 0 0 4096 Mar 09 07:37 .", nullptr, false, 0, {}},
        {"drwxr-xr-x    2 0 0 4096 Mar 09 07:37 ..", nullptr, false, 0, {}},
        {"", nullptr, false, 0, {}},
        {"cualquier cosa", nullptr, false, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        const std::optional<cDirItem> d = modFTP::EntradaListado(QString::fromUtf8(c.linea), hoy);
        ASSERT_EQ(d.has_value(), c.nombre != nullptr);
        if (!d)
            continue;
        EXPECT_EQ(d->Filename, QString::fromUtf8(c.nombre));
        EXPECT_EQ(d->Directory, c.directorio);
        EXPECT_EQ(d->Archive, !c.directorio);
        EXPECT_EQ(d->FileSize, c.tamano);
        EXPECT_EQ(vb::FechaHoraDesde(d->LastWriteTime), c.fecha);
    }
}

TEST(ClienteFTPSinLibcurl, NoAbreNiConectaYDiceElMotivo)
{
    SinLibcurl sin;
    cFTP ftp;
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("InternetOpen error code: 2 Message: "))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_TRUE(ftp.GetLastErrorMessage().contains(SinLibcurl::kArchivo)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(ftp.OpenConnection("127.0.0.1", "u", "clave", "21"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("InternetConnect error code: 2 Message: "))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_TRUE(ftp.GetLastErrorMessage().contains(SinLibcurl::kArchivo)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(ftp.CreateFTPDirectory("nada"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().contains(SinLibcurl::kArchivo)) << ftp.GetLastErrorMessage().toStdString();
}

TEST(FechasFTP, UnaFechaIlegibleEsCero)
{
    EXPECT_EQ(modFTP::ConvierteFileTimeAFecha(FILETIME{}), 0);
    const QDateTime utc(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(vb::FechaHoraDesde(modFTP::ConvierteFileTimeAFecha(modFTP::FileTimeDesde(utc))), utc.toLocalTime());
}

TEST(ListaFTP, ClearVaciaYUnNombreRepetidoDaElPrimero)
{
    cDirList l;
    l.Add(0x20, 0, 0, 0, 1, "a.txt");
    l.Add(0x10, 0, 0, 0, 2, "A.TXT");
    EXPECT_EQ(l.Item("a.TXT").FileSize, 1);
    EXPECT_EQ(l.Item(2).FileSize, 2);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

// --- The browser -----------------------------------------------------------------------

namespace {

class NavegadorFTP : public ClienteFTP {
protected:
    void SetUp() override
    {
        ClienteFTP::SetUp();
        QFile::remove(vb::ArchivoRegistro());
    }
    void TearDown() override
    {
        QFile::remove(vb::ArchivoRegistro());
        ClienteFTP::TearDown();
    }
    // The operator's connection to the test server: its address, user and
    // password.
    void Llena(frmMainFTP& v)
    {
        v.Puerto = Puerto().toInt();
        v.txtServer->setText("127.0.0.1");
        v.txtUser->setText(Usuario());
        v.txtPassword->setText(Clave());
    }
    MensajesGuionados& mensajes = MensajesGuionados::instancia();
};

} // namespace

TEST_F(NavegadorFTP, ConectaListaGuardaYBorra)
{
    VSFTPD();
    DejaCarpeta("d1");
    Deja("f.txt", "abc");
    frmMainFTP v;
    EXPECT_EQ(v.windowTitle(), "No Conectado.");
    EXPECT_TRUE(v.optPassive->isChecked());
    Llena(v);
    v.cmdConnect_Click();
    EXPECT_TRUE(v.windowTitle().startsWith("Conectado a 127.0.0.1 como " + Usuario() + " a la hora: "))
        << v.windowTitle().toStdString();
    ASSERT_EQ(v.lv->topLevelItemCount(), 3);
    EXPECT_EQ(v.lv->topLevelItem(0)->text(0), "..");
    QTreeWidgetItem* d1 = v.Entrada("d1");
    ASSERT_NE(d1, nullptr);
    EXPECT_EQ(d1->text(1), "< DIRECTORIO >");
    QTreeWidgetItem* f = v.Entrada("f.txt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->text(1), "3");
    EXPECT_EQ(f->text(3), " A " + QString(" - ").repeated(8));
    EXPECT_EQ(v.TxtDir->text(), "/");
    EXPECT_EQ(vb::GetSetting("VEVARUrarovu", "Settings", "Server"), "127.0.0.1");
    EXPECT_EQ(vb::GetSetting("VEVARUrarovu", "Settings", "User"), Usuario());
    const QString guardada = vb::GetSetting("VEVARUrarovu", "Settings", "Password");
    EXPECT_NE(guardada, Clave());
    EXPECT_EQ(gFunciones->Desencripta(guardada), Clave());
    EXPECT_EQ(QFileInfo(vb::ArchivoRegistro()).permissions() & 0x0077, 0);

    v.lv->setCurrentItem(f);
    mensajes.responde(vb::vbYes);
    mensajes.esperaMensajes(1);
    v.cmdDelete_Click();
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_EQ(mensajes.mensajes()[0].texto, "Esta usted seguro que desea eliminarf.txt?");
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Delete?");
    EXPECT_EQ(mensajes.mensajes()[1].texto, "El Archivo f.txt fue eliminado correctamente.");
    EXPECT_FALSE(QFileInfo::exists(EnServidor("f.txt")));
    EXPECT_EQ(v.Entrada("f.txt"), nullptr);

    // Into d1 and back.
    v.lv->setCurrentItem(v.Entrada("d1"));
    v.lv_DblClick();
    EXPECT_EQ(v.TxtDir->text(), "/d1");
    v.lv->setCurrentItem(v.Entrada(".."));
    v.lv_DblClick();
    EXPECT_EQ(v.TxtDir->text(), "/");

    // A new window reads the settings back.
    frmMainFTP otra;
    EXPECT_EQ(otra.txtServer->text(), "127.0.0.1");
    EXPECT_EQ(otra.txtPassword->text(), Clave());
}

TEST_F(NavegadorFTP, SinServidorNoSePuedeConectar)
{
    frmMainFTP v;
    v.Puerto = 1;
    v.txtServer->setText("127.0.0.1");
    mensajes.esperaMensajes(1);
    v.cmdConnect_Click();
    // The cause on a second line: nobody listens there.
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos()[0].startsWith(QString::fromUtf8(
                    "No se pudo conectar\r\nel servidor no acepta la conexión (está detenido, o escucha en otro puerto) "
                    "(Failed to connect to 127.0.0.1 port 1")))
        << mensajes.textos()[0].toStdString();
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Aviso al Operador");
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
    EXPECT_EQ(v.windowTitle(), "No Conectado.");
}

TEST_F(NavegadorFTP, SinTlsNoConectaYLoDiceSalvoQueElAjusteLoPermita)
{
    Servidor(false);
    {
        frmMainFTP v;
        Llena(v);
        mensajes.esperaMensajes(1);
        v.cmdConnect_Click();
        EXPECT_EQ(mensajes.textos(), QStringList{"No se pudo conectar\r\n" + cFTP::kMensajeSinTLS});
        EXPECT_EQ(v.windowTitle(), "No Conectado.");
        EXPECT_EQ(vb::GetSetting("VEVARUrarovu", "Settings", "Password"), "");
        mensajes.reinicia();
    }
    vb::SaveSetting("VEVARUrarovu", "Settings", "PermitirSinTLS", "SI");
    frmMainFTP v;
    EXPECT_EQ(v.windowTitle(), "No Conectado. - SIN TLS: la clave puede viajar sin cifrar");
    Llena(v);
    v.cmdConnect_Click();
    EXPECT_TRUE(v.windowTitle().startsWith("Conectado a 127.0.0.1 como u a la hora: ")) << v.windowTitle().toStdString();
    EXPECT_TRUE(v.windowTitle().endsWith(" - SIN TLS: la clave puede viajar sin cifrar")) << v.windowTitle().toStdString();
}

TEST_F(NavegadorFTP, UnaClaveQueNoSeLeeDejaLaCajaVacia)
{
    vb::SaveSetting("VEVARUrarovu", "Settings", "Password", "clave-en-claro");
    frmMainFTP v;
    EXPECT_EQ(v.txtPassword->text(), "");
}

// Upload, the file in the list, download, delete: the operator's round on
// vsftpd, whose listing comes by LIST.
TEST_F(NavegadorFTP, LoSubidoApareceEnLaListaYSeBaja)
{
    VSFTPD();
    frmMainFTP v;
    Llena(v);
    v.cmdConnect_Click();
    ASSERT_TRUE(v.windowTitle().startsWith("Conectado a ")) << v.windowTitle().toStdString();
    const QByteArray datos = Azar(70000);
    Escribe(local_.filePath("informe.pdf"), datos);
    mensajes.respondeArchivo(local_.filePath("informe.pdf"));
    mensajes.esperaMensajes(1);
    v.cmdUpload_Click();
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos()[0].startsWith("Subida de archivos completa en ")) << mensajes.textos()[0].toStdString();
    QTreeWidgetItem* e = v.Entrada("informe.pdf");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(1), "70000");
    EXPECT_EQ(e->text(3), " A " + QString(" - ").repeated(8));

    v.lv->setCurrentItem(e);
    mensajes.respondeArchivo(local_.filePath("bajado.pdf"));
    mensajes.esperaMensajes(1);
    v.cmdDownload_Click();
    ASSERT_EQ(mensajes.textos().size(), 2);
    EXPECT_TRUE(mensajes.textos()[1].startsWith("Bajada completada en ")) << mensajes.textos()[1].toStdString();
    EXPECT_EQ(Lee(local_.filePath("bajado.pdf")), datos);

    v.lv->setCurrentItem(v.Entrada("informe.pdf"));
    mensajes.esperaMensajes(2, vb::vbYes);
    v.cmdDelete_Click();
    EXPECT_EQ(mensajes.textos().last(), "El Archivo informe.pdf fue eliminado correctamente.");
    EXPECT_EQ(v.Entrada("informe.pdf"), nullptr);
    EXPECT_TRUE(QDir(vsftpd_->raiz()).isEmpty());
}

// Each failure says what could not be done and, on a second line, its own
// cause in the operator's words: the server's reply, or what the network did
// with libcurl's own words after it.
TEST_F(NavegadorFTP, CadaFalloMuestraSuMotivo)
{
    VSFTPD();
    struct Caso {
        const char* nombre;
        std::function<void(frmMainFTP&)> prepara;
        QString motivo;
    };
    const Caso casos[] = {
        {"clave mala", [](frmMainFTP& v) { v.txtPassword->setText("mala"); },
         QString::fromUtf8("el servidor respondió: 530 Login incorrect.")},
        {"certificado no confiable",
         [](frmMainFTP&) { cFTP::EstableceCertificados(CertificadoPrueba::una().certificado); },
         "el certificado del servidor no es de confianza (SSL certificate problem: self-signed certificate)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cFTP::EstableceCertificados(vsftpd_->certificado());
        mensajes.reinicia();
        frmMainFTP v;
        Llena(v);
        c.prepara(v);
        mensajes.esperaMensajes(1);
        v.cmdConnect_Click();
        EXPECT_EQ(mensajes.textos(), QStringList{"No se pudo conectar\r\n" + c.motivo});
        EXPECT_EQ(mensajes.mensajes().value(0).estilo, vb::vbCritical);
        EXPECT_EQ(v.windowTitle(), "No Conectado.");
    }

    // A command the server refuses: the file went away behind the list.
    cFTP::EstableceCertificados(vsftpd_->certificado());
    mensajes.reinicia();
    Deja("se-va.txt", "x");
    frmMainFTP v;
    Llena(v);
    v.cmdConnect_Click();
    ASSERT_NE(v.Entrada("se-va.txt"), nullptr);
    QFile::remove(EnServidor("se-va.txt"));
    v.lv->setCurrentItem(v.Entrada("se-va.txt"));
    mensajes.esperaMensajes(2, vb::vbYes);
    v.cmdDelete_Click();
    EXPECT_EQ(mensajes.textos().last(), QString::fromUtf8("No se pudo eliminar el archivo se-va.txt.\r\n"
                                                          "el servidor respondió: 550 Delete operation failed."));
}

// A server without TLS: the window sends nothing of the login and says why.
TEST_F(NavegadorFTP, SinTlsLoDiceEnLaSegundaLinea)
{
    VSFTPD(ServidorVsftpd::Opciones::SinTls());
    frmMainFTP v;
    Llena(v);
    v.txtPassword->setText("");
    mensajes.esperaMensajes(1);
    v.cmdConnect_Click();
    EXPECT_EQ(mensajes.textos(), QStringList{"No se pudo conectar\r\n" + cFTP::kMensajeSinTLS});
    EXPECT_TRUE(vsftpd_->Comandos().filter(QRegularExpression("^(USER|PASS) ")).isEmpty());
}

// "Conexion Activa" where this libcurl cannot keep it with TLS: the window
// connects passive, shows that button chosen and says why.
TEST_F(NavegadorFTP, ActivaConTlsSinSoporteQuedaPasivaYLoDice)
{
    VSFTPD();
    const curl_version_info_data* version = libcurl::Carga()->version_info(CURLVERSION_NOW);
    if (version->version_num < 0x075700 || version->version_num >= 0x080000)
        GTEST_SKIP() << "esta libcurl abre con TLS las conexiones activas";
    frmMainFTP v;
    Llena(v);
    v.optActive->setChecked(true); // as keys or an assistive tool choose it
    EXPECT_TRUE(v.optActive->isChecked());
    mensajes.esperaMensajes(1);
    v.cmdConnect_Click();
    EXPECT_EQ(mensajes.textos(), QStringList{cFTP::kAvisoPasivo});
    EXPECT_EQ(mensajes.mensajes().value(0).estilo, vb::vbInformation);
    EXPECT_TRUE(v.optPassive->isChecked());
    EXPECT_TRUE(v.windowTitle().startsWith("Conectado a ")) << v.windowTitle().toStdString();
    EXPECT_TRUE(vsftpd_->Comandos().filter(QRegularExpression("^(EPRT|PORT) ")).isEmpty());
    EXPECT_FALSE(vsftpd_->Comandos().filter(QRegularExpression("^(EPSV|PASV)$")).isEmpty());
}
