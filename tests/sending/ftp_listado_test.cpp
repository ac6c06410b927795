// Listings by LIST as vsftpd gives them: names with blanks, links, folders
// entered by name; the dates of lines without a year; and the browser
// window before a server whose listing fails or that refuses a folder.

#include <gtest/gtest.h>

#include "archivos_prueba.h"

#include "sending/cftp.h"
#include "sending/frm_main_ftp.h"
#include "support/mensajes_guionados.h"
#include "support/servidor_local.h"
#include "support/servidor_vsftpd.h"

#include "platform/vb/fechas.h"
#include "platform/vb/registro.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// A date without a year is the latest one not after today (a day ahead
// allowed for the server's clock): 29 February included, which only a leap
// year has.
TEST(ListadoLISTFechas, UnaFechaSinAnioEsLaUltimaPasada)
{
    const struct {
        QDate hoy;
        const char* linea;
        QDateTime fecha;
    } casos[] = {
        {{2025, 3, 10}, "-rw-r--r--    1 u        g              10 Feb 29 12:00 bisiesto", {{2024, 2, 29}, {12, 0}}},
        {{2024, 3, 10}, "-rw-r--r--    1 u        g              10 Feb 29 12:00 bisiesto", {{2024, 2, 29}, {12, 0}}},
        {{2024, 2, 28}, "-rw-r--r--    1 u        g              10 Feb 29 08:00 bisiesto", {{2024, 2, 29}, {8, 0}}},
        {{2025, 1, 2}, "-rw-r--r--    1 u        g              10 Dec 31 23:59 fin de anio", {{2024, 12, 31}, {23, 59}}},
        {{2025, 1, 2}, "-rw-r--r--    1 u        g              10 Jan  3 00:10 manana", {{2025, 1, 3}, {0, 10}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const std::optional<cDirItem> d = modFTP::EntradaListado(QString::fromUtf8(c.linea), c.hoy);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(vb::FechaHoraDesde(d->LastWriteTime), c.fecha);
    }
}

// vsftpd lists by LIST: a file and a folder whose names carry blanks (a
// leading one too), and a link, which is named without its target; the
// folder is entered by its name, listed, and left.
TEST(ListadoVsftpd, NombresConBlancosEnlacesYCarpetas)
{
    if (const QString motivo = ServidorVsftpd::MotivoParaOmitir(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    ServidorVsftpd servidor;
    ASSERT_TRUE(servidor.error().isEmpty()) << servidor.error().toStdString();
    cFTP::EstableceCertificados(servidor.certificado());
    servidor.Escribe("informe de  marzo.txt", "abcde");
    servidor.Escribe(" delante.txt", "12");
    servidor.CreaCarpeta("carpeta con blancos");
    servidor.Escribe("carpeta con blancos/dentro 1.txt", "xyz");
    ASSERT_EQ(::symlink("informe de  marzo.txt", QFile::encodeName(servidor.ruta("enlace")).constData()), 0);

    cFTP ftp;
    ftp.SetModePassive();
    ftp.SetTransferBinary();
    ASSERT_TRUE(ftp.OpenConnection("127.0.0.1", ServidorVsftpd::usuario(), servidor.clave(), servidor.Puerto()))
        << ftp.GetLastErrorMessage().toStdString();
    cDirList* lista = ftp.GetDirectoryListing("*.*");
    ASSERT_NE(lista, nullptr) << ftp.GetLastErrorMessage().toStdString();
    QMap<QString, qint64> nombres;
    for (const cDirItem& d : *lista) {
        nombres.insert(d.Filename, d.Directory ? -1 : d.FileSize);
        EXPECT_NEAR(d.LastWriteTime, vb::Now(), 1.0) << d.Filename.toStdString();
    }
    EXPECT_EQ(nombres, (QMap<QString, qint64>{{"informe de  marzo.txt", 5},
                                              {" delante.txt", 2},
                                              {"carpeta con blancos", -1},
                                              {"enlace", qint64(QByteArray("informe de  marzo.txt").size())}}));

    // A name with blanks goes whole in both directions.
    QTemporaryDir local;
    ASSERT_TRUE(ftp.FTPDownloadFile(local.filePath("bajado.txt"), "informe de  marzo.txt"))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Lee(local.filePath("bajado.txt")), "abcde");
    ASSERT_TRUE(ftp.FTPUploadFile(local.filePath("bajado.txt"), "copia con blancos.txt"))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Lee(servidor.ruta("copia con blancos.txt")), "abcde");

    ASSERT_TRUE(ftp.SetFTPDirectory("carpeta con blancos")) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPDirectory(), "/carpeta con blancos");
    lista = ftp.GetDirectoryListing("*.*");
    ASSERT_NE(lista, nullptr) << ftp.GetLastErrorMessage().toStdString();
    ASSERT_EQ(lista->Count(), 1);
    EXPECT_EQ(lista->Item(1).Filename, "dentro 1.txt");
    EXPECT_EQ(lista->Item(1).FileSize, 3);
    ASSERT_TRUE(ftp.SetFTPDirectory(".."));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/");
    cFTP::EstableceCertificados(QString());
}

// A server whose listing fails (the data connection closes after MLSD, or
// after LIST where MLSD is unknown): the connected window says which folder
// could not be read and the server's reply, at the connection and at each
// refresh, instead of showing ".." alone as an empty folder. The connection
// itself stands: its caption, and its settings kept.
TEST(NavegadorListadoFallido, DiceQueNoSePudoLeerElDirectorioYPorQue)
{
    // Plain FTP: this test server's data connections do not carry TLS.
    QFile::remove(vb::ArchivoRegistro());
    vb::SaveSetting("VEVARUrarovu", "Settings", "PermitirSinTLS", "SI");
    MensajesGuionados& mensajes = MensajesGuionados::instancia();
    QTemporaryDir raiz;
    QFile archivo(raiz.filePath("f.txt"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("abc");
    archivo.close();
    // What could not be done, then its cause: the server's reply, or the
    // data connection cut before that reply came (either may come first).
    const auto esElFallo = [](const QString& texto) {
        const QStringList lineas = texto.split(QStringLiteral("\r\n"));
        return lineas.size() == 2 && lineas[0] == "No se pudo leer el contenido del directorio / del servidor."
               && (lineas[1] == QString::fromUtf8("el servidor respondió: 426 Connection closed; transfer aborted.")
                   || lineas[1].startsWith(QString::fromUtf8("se cortó la conexión con el servidor (")));
    };
    for (const char* modo : {"mlsd", "todo"}) {
        SCOPED_TRACE(modo);
        ServidorLocal servidor("servidor_ftp.py", {raiz.path(), "u", "clave", "--listado-roto", modo});
        ASSERT_TRUE(servidor.escucha());
        mensajes.reinicia();
        frmMainFTP v;
        v.Puerto = servidor.puerto();
        v.txtServer->setText("127.0.0.1");
        v.txtUser->setText("u");
        v.txtPassword->setText("clave");
        mensajes.esperaMensajes(1);
        v.cmdConnect_Click();
        ASSERT_EQ(mensajes.textos().size(), 1);
        EXPECT_TRUE(esElFallo(mensajes.textos()[0])) << mensajes.textos()[0].toStdString();
        EXPECT_TRUE(v.windowTitle().startsWith("Conectado a 127.0.0.1 como u a la hora: ")) << v.windowTitle().toStdString();
        EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbOKOnly);
        EXPECT_EQ(v.TxtDir->text(), "/");
        ASSERT_EQ(v.lv->topLevelItemCount(), 1);
        EXPECT_EQ(v.lv->topLevelItem(0)->text(0), "..");
        EXPECT_EQ(vb::GetSetting("VEVARUrarovu", "Settings", "Server"), "127.0.0.1");
        EXPECT_EQ(vb::GetSetting("VEVARUrarovu", "Settings", "User"), "u");

        mensajes.esperaMensajes(1);
        v.cmdRefresh_Click();
        ASSERT_EQ(mensajes.textos().size(), 2);
        EXPECT_TRUE(esElFallo(mensajes.textos()[1])) << mensajes.textos()[1].toStdString();
        EXPECT_EQ(v.lv->topLevelItemCount(), 1);
        mensajes.verificaSinPendientes();
    }
    // Without a connection the caption says it: a refresh adds no message.
    frmMainFTP v;
    mensajes.reinicia();
    v.cmdRefresh_Click();
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(v.lv->topLevelItemCount(), 1);
    QFile::remove(vb::ArchivoRegistro());
}

// A folder the server will not enter (closed to the account, gone behind
// the list, or typed in the path box and not there): the window says which
// folder could not be opened and the server's reply, and goes on showing the
// folder it is in, read again, with its path in the box.
TEST(NavegadorCarpetaRechazada, DiceQueCarpetaNoSePudoAbrirYMuestraLaActual)
{
    if (const QString motivo = ServidorVsftpd::MotivoParaOmitir(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    ServidorVsftpd servidor;
    ASSERT_TRUE(servidor.error().isEmpty()) << servidor.error().toStdString();
    cFTP::EstableceCertificados(servidor.certificado());
    QFile::remove(vb::ArchivoRegistro());
    MensajesGuionados& mensajes = MensajesGuionados::instancia();
    mensajes.reinicia();
    servidor.CreaCarpeta("dentro/cerrada");
    servidor.CreaCarpeta("dentro/se-va");
    servidor.Escribe("dentro/a.txt", "abc");

    frmMainFTP v;
    v.Puerto = servidor.puerto();
    v.txtServer->setText("127.0.0.1");
    v.txtUser->setText(ServidorVsftpd::usuario());
    v.txtPassword->setText(servidor.clave());
    v.cmdConnect_Click();
    ASSERT_TRUE(v.windowTitle().startsWith("Conectado a ")) << v.windowTitle().toStdString();
    v.lv->setCurrentItem(v.Entrada("dentro"));
    v.lv_DblClick();
    ASSERT_EQ(v.TxtDir->text(), "/dentro");
    ASSERT_TRUE(mensajes.mensajes().isEmpty());

    // What the served folder holds, read from the disk.
    const auto enDisco = [&] {
        QStringList nombres = QDir(servidor.ruta("dentro")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        nombres << "..";
        nombres.sort();
        return nombres;
    };
    const auto enLista = [&] {
        QStringList nombres;
        for (int i = 0; i < v.lv->topLevelItemCount(); ++i)
            nombres << v.lv->topLevelItem(i)->text(0);
        nombres.sort();
        return nombres;
    };
    const struct {
        const char* carpeta;
        std::function<void()> rechaza;
    } casos[] = {
        {"cerrada", [&] { ASSERT_EQ(::chmod(QFile::encodeName(servidor.ruta("dentro/cerrada")).constData(), 0), 0); }},
        {"se-va", [&] { ASSERT_TRUE(QDir(servidor.ruta("dentro")).rmdir("se-va")); }},
    };
    int vistos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.carpeta);
        ASSERT_NE(v.Entrada(c.carpeta), nullptr);
        v.lv->setCurrentItem(v.Entrada(c.carpeta));
        c.rechaza();
        // Something new behind the list: the folder shown is read again.
        servidor.Escribe(QStringLiteral("dentro/nuevo-%1.txt").arg(c.carpeta), "x");
        mensajes.esperaMensajes(1);
        v.lv_DblClick();
        ASSERT_EQ(mensajes.mensajes().size(), ++vistos);
        EXPECT_EQ(mensajes.textos().last(),
                  QStringLiteral("No se pudo abrir el directorio %1 del servidor.\r\n").arg(c.carpeta)
                      + QString::fromUtf8("el servidor respondió: 550 Failed to change directory."));
        EXPECT_EQ(mensajes.mensajes().last().estilo, vb::vbOKOnly);
        EXPECT_EQ(v.TxtDir->text(), "/dentro");
        EXPECT_EQ(v.mFTP->GetFTPDirectory(), "/dentro");
        EXPECT_EQ(enLista(), enDisco());
    }

    // A folder typed in the path box that the server refuses: told the same
    // way, and the box goes back to the folder still current.
    servidor.Escribe("dentro/nuevo-tecleada.txt", "x");
    v.TxtDir->setText("/dentro/no-hay");
    mensajes.esperaMensajes(1);
    v.TxtDir_KeyPress(13);
    ASSERT_EQ(mensajes.mensajes().size(), ++vistos);
    EXPECT_EQ(mensajes.textos().last(),
              QStringLiteral("No se pudo abrir el directorio /dentro/no-hay del servidor.\r\n")
                  + QString::fromUtf8("el servidor respondió: 550 Failed to change directory."));
    EXPECT_EQ(v.TxtDir->text(), "/dentro");
    EXPECT_EQ(enLista(), enDisco());
    // An emptied box names no folder: nothing to say, the current one again.
    for (const char* vacia : {"", "   "}) {
        v.TxtDir->setText(vacia);
        v.TxtDir_KeyPress(13);
        EXPECT_EQ(mensajes.mensajes().size(), vistos);
        EXPECT_EQ(v.TxtDir->text(), "/dentro");
    }

    // The window goes on: ".." leads back to the root, with nothing to say.
    v.lv->setCurrentItem(v.Entrada(".."));
    v.lv_DblClick();
    EXPECT_EQ(v.TxtDir->text(), "/");
    EXPECT_EQ(mensajes.mensajes().size(), vistos);
    mensajes.verificaSinPendientes();
    cFTP::EstableceCertificados(QString());
    QFile::remove(vb::ArchivoRegistro());
}
