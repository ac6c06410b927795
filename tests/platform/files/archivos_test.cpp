#include "platform/files/archivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray leeBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Caso1252 {
    const char* nombre;
    QString texto;
    QByteArray bytes;
};

void PrintTo(const Caso1252& c, std::ostream* os) { *os << c.nombre; }

class Texto1252 : public ::testing::TestWithParam<Caso1252> {};

TEST_P(Texto1252, IdaYVuelta)
{
    const Caso1252& c = GetParam();
    EXPECT_EQ(archivos::A1252(c.texto), c.bytes);
    EXPECT_EQ(archivos::Desde1252(c.bytes), c.texto);
}

INSTANTIATE_TEST_SUITE_P(
    Archivos, Texto1252,
    ::testing::Values(
        Caso1252{"enie", QStringLiteral("Año"), QByteArray("A\xF1o")},
        Caso1252{"grado", QStringLiteral("25°C"), QByteArray("25\xB0" "C")},
        Caso1252{"marca_de_reemplazo_leida_como_ansi", QStringLiteral("ï¿½"), QByteArray("\xEF\xBF\xBD")},
        Caso1252{"euro_y_comillas", QString::fromUtf8("€ “x” – …"),
                 QByteArray("\x80 \x93x\x94 \x96 \x85")},
        Caso1252{"byte_indefinido_conserva_su_codigo", QString(QChar(0x81)), QByteArray("\x81")}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Archivos, CaracterFueraDeLaPaginaEsSignoDePregunta)
{
    EXPECT_EQ(archivos::A1252(QString::fromUtf8("a√b😀")), QByteArray("a?b?"));
}

TEST(Archivos, RutaLocalCambiaBarrasInvertidas)
{
    EXPECT_EQ(archivos::RutaLocal(QStringLiteral("C:\\x\\QZERR.LOG")), QStringLiteral("C:/x/QZERR.LOG"));
    EXPECT_EQ(archivos::RutaLocal(QStringLiteral("/tmp/a\\b")), QStringLiteral("/tmp/a/b"));
}

TEST(Archivos, CarpetaProgramaEsReparto_Home)
{
    EXPECT_EQ(archivos::CarpetaPrograma(), QDir::cleanPath(qEnvironmentVariable("REPARTO_HOME")));
}

TEST(Archivos, CarpetaTemporalPrivada)
{
    const QString carpeta = archivos::CarpetaTemporal();
    ASSERT_FALSE(carpeta.isEmpty());
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(carpeta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(archivos::CarpetaTemporal(), carpeta);
}

TEST(Archivos, CarpetaTemporalNoSigueUnEnlaceAjeno)
{
    QTemporaryDir base;
    QTemporaryDir otra;
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", base.path().toLocal8Bit());
    const QString esperada = base.path() + QStringLiteral("/reparto-%1").arg(::getuid());
    ASSERT_TRUE(QFile::link(otra.path(), esperada));
    const QString carpeta = archivos::CarpetaTemporal();
    qputenv("TMPDIR", antes);
    EXPECT_NE(carpeta, esperada);
    EXPECT_TRUE(carpeta.startsWith(base.path()));
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
}

TEST(Archivos, BuscaSinMayusculas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(archivos::EscribeTexto(dir.filePath(QStringLiteral("tb417mw.ini")), QStringLiteral("x")));
    EXPECT_EQ(archivos::BuscaSinMayusculas(dir.path() + QStringLiteral("\\TB417mw.INI")),
              dir.filePath(QStringLiteral("tb417mw.ini")));
    EXPECT_EQ(archivos::BuscaSinMayusculas(dir.filePath(QStringLiteral("NOESTA.TXT"))),
              dir.filePath(QStringLiteral("NOESTA.TXT")));
}

TEST(Archivos, EscribeConCrLfYEn1252)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(archivos::EscribeTexto(ruta, QStringLiteral("Año\nsí\r\nfin\r")));
    EXPECT_EQ(leeBytes(ruta), QByteArray("A\xF1o\r\ns\xED\r\nfin\r\n"));
    EXPECT_EQ(archivos::LeeLineas(ruta), (QStringList{QStringLiteral("Año"), QStringLiteral("sí"), QStringLiteral("fin")}));
}

TEST(Archivos, AgregaNuncaTrunca)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("QZERR.LOG"));
    ASSERT_TRUE(archivos::AgregaTexto(ruta, QStringLiteral("uno\r\n")));
    ASSERT_TRUE(archivos::AgregaTexto(ruta, QStringLiteral("dos\n")));
    EXPECT_EQ(leeBytes(ruta), QByteArray("uno\r\ndos\r\n"));
    bool ok = false;
    EXPECT_EQ(archivos::LeeTexto(ruta, &ok), QStringLiteral("uno\r\ndos\r\n"));
    EXPECT_TRUE(ok);
}

TEST(Archivos, LeerUnArchivoQueNoEstaNoEsError)
{
    bool ok = true;
    EXPECT_TRUE(archivos::LeeTexto(QStringLiteral("/no/existe/x.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

} // namespace
