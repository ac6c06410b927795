/*
 * Exercises the file helpers on real files inside a temporary folder that is made for each test
 * and removed with the fixture. Tests write their input with Escribe, call the routine with full
 * paths from Ruta, and read the result back with Lee. Contenido supplies predictable bytes for the
 * copies, so the expected content can be built again rather than stored.
 */
#include "common/archivos_comunes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ArchivosComunes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(carpeta_.isValid()); }
    QString Ruta(const QString& nombre) const { return QDir(carpeta_.path()).filePath(nombre); }
    void Escribe(const QString& nombre, const QByteArray& bytes) const
    {
        QFile f(Ruta(nombre));
        // A fatal assertion leaves only this helper, not the test that called it. The file is
        // closed on return, so its bytes are on disk before the routine under test opens it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray Lee(const QString& nombre) const
    {
        QFile f(Ruta(nombre));
        // The marker keeps an unreadable file from passing as an empty one, which the zero-length
        // copy expects.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se pudo leer)");
    }

    QTemporaryDir carpeta_;
};

// Bytes that differ from one position to the next, so that a block copied to
// the wrong place shows.
QByteArray Contenido(int largo)
{
    // i / 251 breaks the 256-byte cycle of i * 7: byte 0 is 0 and byte 256 is 1, and byte 32768 is
    // 130.
    QByteArray b(largo, '\0');
    for (int i = 0; i < largo; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

} // namespace

TEST_F(ArchivosComunes, ExisteArchivo)
{
    Escribe("Imagen.jpg", "jpg");
    QDir(carpeta_.path()).mkdir("carpeta");
    struct Caso {
        const char* nombre;
        QString ruta;
        bool existe;
    };
    // Quotes around the path and letter case are both forgiven here, but a folder does not count
    // as a file.
    const Caso casos[] = {
        {"existing file", Ruta("Imagen.jpg"), true},
        {"between double quotes", "\"" + Ruta("Imagen.jpg") + "\"", true},
        {"other letter case", Ruta("IMAGEN.JPG"), true},
        {"missing file", Ruta("otra.jpg"), false},
        {"folder", Ruta("carpeta"), false},
        {"empty path", "", false},
        {"only quotes", "\"\"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ExisteArchivo(c.ruta), c.existe) << c.nombre;
}

TEST_F(ArchivosComunes, PuedeLeerArchivo)
{
    Escribe("Imagen.jpg", "jpg");
    QDir(carpeta_.path()).mkdir("carpeta");
    EXPECT_TRUE(PuedeLeerArchivo(Ruta("Imagen.jpg")));
    EXPECT_FALSE(PuedeLeerArchivo("\"" + Ruta("Imagen.jpg") + "\""));  // taken as given
    EXPECT_FALSE(PuedeLeerArchivo(Ruta("otra.jpg")));
    EXPECT_FALSE(PuedeLeerArchivo(Ruta("carpeta")));
    EXPECT_FALSE(PuedeLeerArchivo(""));
}

TEST_F(ArchivosComunes, CopiaArchivoCopiesEveryByte)
{
    struct Caso {
        const char* nombre;
        int largo;
    };
    // The lengths fall on and off multiples of 32768: 40000 leaves 7232 bytes over one, 70000
    // leaves 4464 over two.
    const Caso casos[] = {
        {"empty file", 0},
        {"one byte", 1},
        {"one block pair", 32768},
        {"odd part and one block pair", 40000},
        {"odd part and two block pairs", 70000},
    };
    for (const Caso& c : casos) {
        const QByteArray contenido = Contenido(c.largo);
        Escribe("origen.bin", contenido);
        // 100000 exceeds the longest source, so any old tail left behind would change the
        // comparison.
        Escribe("destino.bin", Contenido(100000));  // longer: replaced whole
        EXPECT_TRUE(CopiaArchivo(Ruta("origen.bin"), Ruta("destino.bin"))) << c.nombre;
        EXPECT_TRUE(Lee("destino.bin") == contenido) << c.nombre;
    }
}

TEST_F(ArchivosComunes, CopiaArchivoToANewFile)
{
    Escribe("origen.bin", Contenido(5000));
    // The source path may come in double quotes, as with ExisteArchivo.
    EXPECT_TRUE(CopiaArchivo("\"" + Ruta("origen.bin") + "\"", Ruta("nuevo.bin")));
    EXPECT_TRUE(Lee("nuevo.bin") == Contenido(5000));
}

TEST_F(ArchivosComunes, CopiaArchivoWithoutSourceTouchesNothing)
{
    // The old content survives only if the source is found before the destination is opened for
    // writing.
    Escribe("destino.bin", "anterior");
    EXPECT_FALSE(CopiaArchivo(Ruta("no_existe.bin"), Ruta("destino.bin")));
    EXPECT_EQ(Lee("destino.bin"), QByteArray("anterior"));
}

TEST_F(ArchivosComunes, CopiaArchivoIntoAMissingFolderFails)
{
    Escribe("origen.bin", "datos");
    EXPECT_FALSE(CopiaArchivo(Ruta("origen.bin"), Ruta("no_existe/destino.bin")));
}
