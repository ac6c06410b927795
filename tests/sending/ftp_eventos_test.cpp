// The FTP browser's events and the transfers they meet: no error leaves a
// handler of the window, and an event a transfer lets through (its progress
// pumps the message loop) never reaches the handle the transfer runs on.

#include <gtest/gtest.h>

#include "archivos_prueba.h"

#include "sending/cftp.h"
#include "sending/frm_main_ftp.h"
#include "support/mensajes_guionados.h"
#include "support/servidor_vsftpd.h"
#include "support/variable_entorno.h"

#include "platform/curl/libcurl.h"
#include "platform/vb/registro.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <sys/stat.h>

namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

QByteArray Azar(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// The refusal of an operation asked while a transfer runs.
QString EnCurso(const char* rutina)
{
    return QLatin1String(rutina) + QStringLiteral(" error code: ") + QString::number(CURLE_RECURSIVE_API_CALL)
           + QStringLiteral(" Message: ") + cFTP::kMensajeEnCurso;
}

class EventosFTP : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString motivo = ServidorVsftpd::MotivoParaOmitir(); !motivo.isEmpty())
            GTEST_SKIP() << motivo.toStdString();
        servidor_ = std::make_unique<ServidorVsftpd>();
        ASSERT_TRUE(servidor_->error().isEmpty()) << servidor_->error().toStdString();
        cFTP::EstableceCertificados(servidor_->certificado());
        QFile::remove(vb::ArchivoRegistro());
    }
    void TearDown() override
    {
        cFTP::EstableceCertificados(QString());
        QFile::remove(vb::ArchivoRegistro());
        mensajes.reinicia();
        servidor_.reset();
    }
    bool Conecta(cFTP& ftp)
    {
        ftp.SetModePassive();
        ftp.SetTransferBinary();
        return ftp.OpenConnection("127.0.0.1", ServidorVsftpd::usuario(), servidor_->clave(), servidor_->Puerto());
    }
    void Llena(frmMainFTP& v)
    {
        v.Puerto = servidor_->puerto();
        v.txtServer->setText("127.0.0.1");
        v.txtUser->setText(ServidorVsftpd::usuario());
        v.txtPassword->setText(servidor_->clave());
    }

    std::unique_ptr<ServidorVsftpd> servidor_;
    QTemporaryDir local_;
    MensajesGuionados& mensajes = MensajesGuionados::instancia();
};

} // namespace

// Whatever the operator's events ask of the connection while an upload or a
// download runs is refused with its own words, and the transfer ends whole.
TEST_F(EventosFTP, UnaOperacionPedidaDuranteUnaTransferenciaNoLaToca)
{
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    const QByteArray datos = Azar(70000);
    Escribe(local_.filePath("grande.bin"), datos);
    servidor_->Escribe("otro.bin", "xyz");

    // What each event asks, and what it must get.
    struct Pedido {
        const char* rutina;
        std::function<bool(cFTP&)> pide; // true when refused as expected
    };
    const QString bajado = local_.filePath("en-medio.bin");
    const Pedido pedidos[] = {
        {"FtpFindFirstFile", [](cFTP& f) { return f.GetDirectoryListing("*.*") == nullptr; }},
        {"CreateFTPDirectory", [](cFTP& f) { return !f.CreateFTPDirectory("nueva"); }},
        {"DeleteFTPFile", [](cFTP& f) { return !f.DeleteFTPFile("otro.bin"); }},
        {"RenameFTPFile", [](cFTP& f) { return !f.RenameFTPFile("otro.bin", "renombrado.bin"); }},
        {"FtpSetCurrentDirectory", [](cFTP& f) { return !f.SetFTPDirectory("/"); }},
        {"FtpFindFirstFile", [](cFTP& f) { return f.GetFTPFileSize("otro.bin") == -2; }},
        {"FtpOpenFile:GetFile", [bajado](cFTP& f) { return !f.FTPDownloadFile(bajado, "otro.bin"); }},
        {"FtpOpenFile:PutFile", [bajado](cFTP& f) { return !f.FTPUploadFile(bajado, "otro.bin"); }},
        {"SimpleFtpGetFile", [bajado](cFTP& f) { return !f.SimpleFTPGetFile(bajado, "otro.bin"); }},
        {"InternetConnect", [this](cFTP& f) {
             return !f.OpenConnection("127.0.0.1", ServidorVsftpd::usuario(), servidor_->clave(), servidor_->Puerto());
         }},
    };
    const std::pair<const char*, std::function<bool()>> transferencias[] = {
        {"subida", [&] { return ftp.FTPUploadFile(local_.filePath("grande.bin"), "grande.bin"); }},
        {"bajada", [&] { return ftp.FTPDownloadFile(local_.filePath("bajado.bin"), "grande.bin"); }},
    };
    for (const auto& [nombre, transfiere] : transferencias) {
        SCOPED_TRACE(nombre);
        QStringList vistos;
        bool pedido = false;
        const QMetaObject::Connection c = QObject::connect(&ftp, &cFTP::FileTransferProgress, [&](qint64 hecho, qint64 total) {
            if (pedido || hecho >= total)
                return;
            pedido = true;
            for (const Pedido& p : pedidos) {
                EXPECT_TRUE(p.pide(ftp)) << p.rutina;
                EXPECT_EQ(ftp.GetLastErrorMessage(), EnCurso(p.rutina));
                vistos << p.rutina;
            }
        });
        EXPECT_TRUE(transfiere()) << ftp.GetLastErrorMessage().toStdString();
        QObject::disconnect(c);
        EXPECT_EQ(vistos.size(), int(std::size(pedidos)));
    }
    EXPECT_EQ(Lee(servidor_->ruta("grande.bin")), datos);
    EXPECT_EQ(Lee(local_.filePath("bajado.bin")), datos);
    // Nothing the refused operations asked happened.
    EXPECT_EQ(Lee(servidor_->ruta("otro.bin")), "xyz");
    EXPECT_FALSE(QFileInfo::exists(servidor_->ruta("nueva")));
    EXPECT_FALSE(QFileInfo::exists(servidor_->ruta("renombrado.bin")));
    EXPECT_FALSE(QFileInfo::exists(bajado));
    // The connection goes on as it was.
    cDirList* listado = ftp.GetDirectoryListing("*.*");
    ASSERT_NE(listado, nullptr) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(listado->Count(), 2) << ftp.GetLastErrorMessage().toStdString();
}

// The connection closed from an event during an upload (the window closed):
// the upload stops, says why, leaves nothing on the server, and the
// connection is closed once the upload has ended.
TEST_F(EventosFTP, CerrarDuranteUnaSubidaLaCortaSinDejarNada)
{
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    Escribe(local_.filePath("grande.bin"), Azar(3000000));
    bool cerrada = false;
    QObject::connect(&ftp, &cFTP::FileTransferProgress, [&](qint64 hecho, qint64 total) {
        if (!cerrada && hecho < total) {
            cerrada = true;
            ftp.CloseConnection();
        }
    });
    EXPECT_FALSE(ftp.FTPUploadFile(local_.filePath("grande.bin"), "grande.bin"));
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(ftp.GetLastErrorMessage(), "InternetWriteFile error code: 42 Message: " + cFTP::kMensajeCerrada);
    EXPECT_FALSE(QFileInfo::exists(servidor_->ruta("grande.bin")));
    // Closed: nothing more goes on it, and a new connection works.
    EXPECT_FALSE(ftp.CreateFTPDirectory("despues"));
    EXPECT_FALSE(QFileInfo::exists(servidor_->ruta("despues")));
    ASSERT_TRUE(Conecta(ftp)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_TRUE(ftp.CreateFTPDirectory("despues")) << ftp.GetLastErrorMessage().toStdString();
}

// While the window transfers, its commands wait: each one is disabled, and
// enabled again when the transfer ends, well or not.
TEST_F(EventosFTP, LaVentanaNoDaOrdenesDuranteUnaTransferencia)
{
    frmMainFTP v;
    Llena(v);
    v.cmdConnect_Click();
    ASSERT_TRUE(v.windowTitle().startsWith("Conectado a ")) << v.windowTitle().toStdString();
    const QList<QWidget*> ordenes{v.cmdConnect, v.cmdDisconnect, v.cmdDownload, v.cmdDelete, v.cmdRefresh,
                                  v.cmdUpload,  v.cmdRename,     v.cmdCreateDir, v.lv,      v.TxtDir,
                                  v.optBin,     v.optAscii,      v.optActive,   v.optPassive};
    QList<QWidget*> habilitadas;
    int eventos = 0;
    QObject::connect(v.mFTP.get(), &cFTP::FileTransferProgress, [&](qint64 hecho, qint64 total) {
        if (hecho >= total)
            return;
        ++eventos;
        for (QWidget* w : ordenes)
            if (w->isEnabled() && !habilitadas.contains(w))
                habilitadas << w;
    });
    const QByteArray datos = Azar(70000);
    Escribe(local_.filePath("informe.pdf"), datos);
    mensajes.respondeArchivo(local_.filePath("informe.pdf"));
    mensajes.esperaMensajes(1);
    v.cmdUpload->click();
    v.lv->setCurrentItem(v.Entrada("informe.pdf"));
    ASSERT_NE(v.lv->currentItem(), nullptr);
    mensajes.respondeArchivo(local_.filePath("bajado.pdf"));
    mensajes.esperaMensajes(1);
    v.cmdDownload->click();
    EXPECT_EQ(Lee(local_.filePath("bajado.pdf")), datos);
    EXPECT_GT(eventos, 100);
    EXPECT_TRUE(habilitadas.isEmpty()) << habilitadas.size();
    for (QWidget* w : ordenes)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // A failed transfer gives the commands back too.
    v.lv->setCurrentItem(v.Entrada("informe.pdf"));
    QFile::remove(servidor_->ruta("informe.pdf"));
    mensajes.respondeArchivo(local_.filePath("otro.pdf"));
    mensajes.esperaMensajes(1);
    v.cmdDownload->click();
    EXPECT_EQ(mensajes.textos().last(), QString::fromUtf8("No se pudo bajar el archivo informe.pdf del servidor.\r\n"
                                                          "el servidor respondió: 550 Could not get file size."));
    for (QWidget* w : ordenes)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// The password is kept enciphered with the installation's key. A key that is
// missing or refused: the connection works, the error dialog names the
// cause, no password is kept (nor the earlier one, which belongs to another
// connection), and the window goes on.
TEST_F(EventosFTP, SinClaveDeInstalacionConectaYLoDiceSinCerrarse)
{
    const struct {
        const char* nombre;
        mode_t modo; // 0: no key file
        int error;
    } casos[] = {{"falta", 0, 53}, {"la leen otros", 0644, 75}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir instalacion;
        const VariableEntorno programa("REPARTO_HOME", QFile::encodeName(instalacion.path()));
        ASSERT_TRUE(clsFunciones::CreaClave());
        vb::SaveSetting("VEVARUrarovu", "Settings", "Password", gFunciones->Encripta("la-de-antes"));
        const QByteArray clave = QFile::encodeName(clsFunciones::ArchivoClave());
        if (c.modo)
            ASSERT_EQ(::chmod(clave.constData(), c.modo), 0);
        else
            ASSERT_TRUE(QFile::remove(clsFunciones::ArchivoClave()));
        servidor_->Escribe("f.txt", "abc");
        mensajes.reinicia();

        frmMainFTP v;
        Llena(v);
        mensajes.esperaMensajes(1);
        v.cmdConnect->click();
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_TRUE(mensajes.textos()[0].startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (%1) ").arg(c.error)))
            << mensajes.textos()[0].toStdString();
        EXPECT_TRUE(mensajes.textos()[0].contains(clsFunciones::ArchivoClave())) << mensajes.textos()[0].toStdString();
        EXPECT_TRUE(mensajes.mensajes()[0].titulo.contains("cmdConnect_Click")) << mensajes.mensajes()[0].titulo.toStdString();
        EXPECT_TRUE(v.windowTitle().startsWith("Conectado a 127.0.0.1 como ")) << v.windowTitle().toStdString();
        EXPECT_NE(v.Entrada("f.txt"), nullptr);
        EXPECT_EQ(vb::GetSetting("VEVARUrarovu", "Settings", "Server"), "127.0.0.1");
        EXPECT_EQ(vb::GetSetting("VEVARUrarovu", "Settings", "User"), ServidorVsftpd::usuario());
        EXPECT_EQ(vb::GetSetting("VEVARUrarovu", "Settings", "Password"), "");

        // The window goes on working.
        QFile::remove(servidor_->ruta("f.txt"));
        v.cmdRefresh->click();
        EXPECT_EQ(v.Entrada("f.txt"), nullptr);
        EXPECT_EQ(v.lv->topLevelItemCount(), 1);
        v.cmdDisconnect->click();
        EXPECT_EQ(v.windowTitle(), "No Conectado");
        mensajes.verificaSinPendientes();
    }
}
