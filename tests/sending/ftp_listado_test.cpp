// Listings by LIST as vsftpd gives them: names with blanks, links, folders
// entered by name; and the dates of lines without a year.

#include <gtest/gtest.h>

#include "sending/cftp.h"
#include "support/servidor_vsftpd.h"

#include "platform/vb/fechas.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

} // namespace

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
