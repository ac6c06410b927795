#include "entorno_envio.h"

#include "sending/cftp.h"
#include "sending/frm_main_ftp.h"
#include "support/servidor_local.h"
#include "support/sin_libcurl.h"

#include "platform/vb/fechas.h"
#include "platform/vb/registro.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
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

void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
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
    QString Puerto() const { return QString::number(servidor_->puerto()); }
    bool Conecta(cFTP& ftp, const QString& clave = "clave")
    {
        ftp.PermiteSinTLS = !tls_;
        return ftp.OpenConnection("127.0.0.1", "u", clave, Puerto());
    }
    // In the browser window, the setting that allows plain FTP.
    void PermiteSinTLS() const { vb::SaveSetting("VEVARUrarovu", "Settings", "PermitirSinTLS", tls_ ? "NO" : "SI"); }
    static inline const QString kAvisoSinTLS = QStringLiteral(" - SIN TLS: la clave puede viajar sin cifrar");

    bool tls_ = false;

    QTemporaryDir raiz_;
    QTemporaryDir local_;
    std::unique_ptr<ServidorLocal> servidor_;
};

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
    Servidor();
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp));
    ftp.SetTransferBinary();
    Eventos e(ftp);
    Escribe(local_.filePath("f600"), Bytes(600));
    EXPECT_TRUE(ftp.FTPUploadFile(local_.filePath("f600"), "f600"));
    EXPECT_EQ(e.lista, (QList<QPair<qint64, qint64>>{{255, 600}, {510, 600}, {600, 600}}));
    EXPECT_EQ(Lee(raiz_.filePath("f600")), Bytes(600));

    e.lista.clear();
    Escribe(local_.filePath("vacio"), "");
    EXPECT_TRUE(ftp.FTPUploadFile(local_.filePath("vacio"), "vacio"));
    EXPECT_EQ(e.lista, (QList<QPair<qint64, qint64>>{{0, 0}}));
    EXPECT_TRUE(QFileInfo::exists(raiz_.filePath("vacio")));

    // An unreadable local file makes nothing on the server.
    EXPECT_FALSE(ftp.FTPUploadFile(local_.filePath("no-esta"), "no-esta"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().contains("FTPUploadFile"));
    EXPECT_FALSE(QFileInfo::exists(raiz_.filePath("no-esta")));
}

TEST_F(ClienteFTP, BajaYReemplazaElArchivoLocalEntero)
{
    Servidor();
    Escribe(raiz_.filePath("f510"), Bytes(510));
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

    // A name that matches nothing.
    const QString antes = ftp.GetLastErrorMessage();
    EXPECT_EQ(ftp.GetFTPFileSize("nada"), -1);
    EXPECT_FALSE(ftp.FTPDownloadFile(local_.filePath("nada"), "nada"));
    EXPECT_FALSE(QFileInfo::exists(local_.filePath("nada")));
    EXPECT_EQ(ftp.GetLastErrorMessage(), antes);
    EXPECT_EQ(ftp.GetFTPFileSize("f510"), 510);
}

TEST_F(ClienteFTP, ListadoRenombrarYBorrar)
{
    Servidor();
    QDir(raiz_.path()).mkdir("d1");
    Escribe(raiz_.filePath("f.txt"), "abc");
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp));
    cDirList* lista = ftp.GetDirectoryListing("*.*");
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->Count(), 2);
    EXPECT_TRUE(lista->Item("D1").Directory);
    EXPECT_TRUE(lista->Item("f.txt").Archive);
    EXPECT_FALSE(lista->Item("f.txt").Directory);
    EXPECT_EQ(lista->Item("f.txt").FileSize, 3);
    EXPECT_GT(lista->Item("f.txt").LastWriteTime, 40000);
    EXPECT_EQ(ftp.GetDirectoryListing("*.txt")->Count(), 1);
    EXPECT_TRUE(ftp.RenameFTPFile("f.txt", "g.txt"));
    EXPECT_TRUE(QFileInfo::exists(raiz_.filePath("g.txt")));
    EXPECT_TRUE(ftp.DeleteFTPFile("g.txt"));
    EXPECT_TRUE(ftp.RemoveFTPDirectory("d1"));
    EXPECT_EQ(ftp.GetDirectoryListing("*.*"), nullptr);
    EXPECT_EQ(ftp.Directory().Count(), 0);
    EXPECT_FALSE(ftp.DeleteFTPFile("nada"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("550")) << ftp.GetLastErrorMessage().toStdString();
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
    // The operator's connection to the test server: its address, user "u",
    // password "clave".
    void Llena(frmMainFTP& v)
    {
        v.Puerto = servidor_->puerto();
        v.txtServer->setText("127.0.0.1");
        v.txtUser->setText("u");
        v.txtPassword->setText("clave");
    }
    MensajesGuionados& mensajes = MensajesGuionados::instancia();
};

} // namespace

TEST_F(NavegadorFTP, ConectaListaGuardaYBorra)
{
    Servidor();
    PermiteSinTLS();
    QDir(raiz_.path()).mkdir("d1");
    Escribe(raiz_.filePath("f.txt"), "abc");
    frmMainFTP v;
    EXPECT_EQ(v.windowTitle(), "No Conectado." + kAvisoSinTLS);
    EXPECT_TRUE(v.optPassive->isChecked());
    Llena(v);
    v.cmdConnect_Click();
    EXPECT_TRUE(v.windowTitle().startsWith("Conectado a 127.0.0.1 como u a la hora: ")) << v.windowTitle().toStdString();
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
    EXPECT_EQ(vb::GetSetting("VEVARUrarovu", "Settings", "User"), "u");
    const QString guardada = vb::GetSetting("VEVARUrarovu", "Settings", "Password");
    EXPECT_NE(guardada, "clave");
    EXPECT_EQ(gFunciones->Desencripta(guardada), "clave");
    EXPECT_EQ(QFileInfo(vb::ArchivoRegistro()).permissions() & 0x0077, 0);

    v.lv->setCurrentItem(f);
    mensajes.responde(vb::vbYes);
    mensajes.esperaMensajes(1);
    v.cmdDelete_Click();
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_EQ(mensajes.mensajes()[0].texto, "Esta usted seguro que desea eliminarf.txt?");
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Delete?");
    EXPECT_EQ(mensajes.mensajes()[1].texto, "El Archivo f.txt fue eliminado correctamente.");
    EXPECT_FALSE(QFileInfo::exists(raiz_.filePath("f.txt")));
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
    EXPECT_EQ(otra.txtPassword->text(), "clave");
}

TEST_F(NavegadorFTP, SinServidorNoSePuedeConectar)
{
    frmMainFTP v;
    v.Puerto = 1;
    v.txtServer->setText("127.0.0.1");
    mensajes.esperaMensajes(1);
    v.cmdConnect_Click();
    EXPECT_EQ(mensajes.textos(), QStringList{"No se pudo conectar"});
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
