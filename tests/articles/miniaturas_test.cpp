#include "articles/miniaturas.h"
#include "platform/files/archivos.h"
#include "support/mensajes_guionados.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Miniaturas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(origenes_.isValid());
        programa_ = QDir(archivos::CarpetaPrograma());
        QDir(programa_.filePath("fotos")).removeRecursively();
        QDir(programa_.filePath("IMAGENES")).removeRecursively();
    }

    // A picture file of the given size in a folder outside the program's.
    QString Imagen(const QString& nombre, int ancho, int alto, const char* formato = "PNG")
    {
        QImage imagen(ancho, alto, QImage::Format_RGB32);
        imagen.fill(QColor(200, 30, 40));
        const QString ruta = QDir(origenes_.path()).filePath(nombre);
        EXPECT_TRUE(imagen.save(ruta, formato));
        return ruta;
    }
    QString EnPrograma(const QString& relativa) const { return programa_.filePath(relativa); }
    static QByteArray Bytes(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QSize Tamano(const QString& ruta)
    {
        QImageReader lector(ruta);
        EXPECT_EQ(lector.format(), QByteArray("bmp")) << ruta.toStdString();
        return lector.size();
    }
    QStringList ArchivosDe(const QString& carpeta) const
    {
        QStringList todos;
        QDir dir(EnPrograma(carpeta));
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
            todos << f;
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& f : QDir(dir.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
                todos << sub + "/" + f;
        return todos;
    }

    QTemporaryDir origenes_;
    QDir programa_;
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();
};

const char* const kCarpetasFijas[] = {"thumbs0", "thumbs1", "thumbs2", "thumbs3", "thumbs4"};

} // namespace

TEST(NombresDeImagen, Sufijos)
{
    struct Caso {
        const char* nombre;
        qint16 indice;
        QString sufijo;
    };
    const Caso casos[] = {
        {"index 0 has none", 0, ""},
        {"positive index has a blank", 2, "_ 2"},
        {"negative index has its sign", -2, "_-2"},
        {"two digits", 12, "_ 12"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SufijoImagen(c.indice), c.sufijo) << c.nombre;
}

TEST(NombresDeImagen, NormalizaNombreImagen)
{
    struct Caso {
        const char* nombre;
        QString texto;
        QString esperado;
    };
    const Caso casos[] = {
        {"code with a point", "7790.001", "7790_001"},
        {"jpeg ending is dropped", "foto.jpeg", "foto"},
        {"jpg ending is kept", "foto.jpg", "foto.jpg"},
        {"points of the base only", "a.b.png", "a_b.png"},
        {"upper-case ending not recognised", "FOTO.JPG", "FOTO_JPG"},
        {"plain text", "abc", "abc"},
        {"slash of a code stays in the folder", "A/B", "A_B"},
        {"backslash of a code stays in the folder", "..\\x", "___x"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NormalizaNombreImagen(c.texto), c.esperado) << c.nombre;
}

TEST_F(Miniaturas, GuardaLaCopiaYCincoMiniaturas)
{
    const QString png = Imagen("origen.png", 300, 400);
    QString carpeta = "fotos";
    QString destino;
    ASSERT_TRUE(GeneraThumbs(carpeta, png, "7790.001", 0, destino, true));
    EXPECT_EQ(carpeta, "fotos\\");
    EXPECT_EQ(destino, "fotos\\7790.001.jpg");
    EXPECT_EQ(Bytes(EnPrograma("fotos/7790.001.jpg")), Bytes(png));

    const QSize esperados[] = {{18, 24}, {60, 80}, {90, 120}, {180, 240}, {270, 360}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tamano(EnPrograma(QString("fotos/%1/7790.001.bmp").arg(kCarpetasFijas[i]))), esperados[i])
            << kCarpetasFijas[i];

    BorraImagenArticulo("fotos", "7790.001", 0);
    EXPECT_TRUE(ArchivosDe("fotos").isEmpty()) << ArchivosDe("fotos").join(", ").toStdString();
    EXPECT_TRUE(mensajes_.mensajes().isEmpty());
}

TEST_F(Miniaturas, ImagenAnchaYPequena)
{
    struct Caso {
        const char* nombre;
        int ancho, alto;
        QSize esperados[5];
    };
    const Caso casos[] = {
        {"wide picture", 400, 300, {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}}},
        {"small picture is not enlarged", 10, 10, {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}}},
    };
    for (const Caso& c : casos) {
        QString carpeta = EnPrograma("fotos");
        QString destino;
        ASSERT_TRUE(GeneraThumbs(carpeta, Imagen("o.jpg", c.ancho, c.alto, "JPG"), "A1", 0, destino, false)) << c.nombre;
        EXPECT_EQ(destino, EnPrograma("fotos") + "\\A1.jpg") << c.nombre;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Tamano(EnPrograma(QString("fotos/%1/A1.bmp").arg(kCarpetasFijas[i]))), c.esperados[i])
                << c.nombre << " " << kCarpetasFijas[i];
    }
}

TEST_F(Miniaturas, IndiceYExtensionDelOrigen)
{
    QString carpeta = "fotos\\";
    QString destino;
    ASSERT_TRUE(GeneraThumbs(carpeta, Imagen("o.png", 30, 40), "  A1  ", 2, destino, false));
    EXPECT_EQ(carpeta, "fotos\\");
    EXPECT_EQ(destino, "fotos\\A1_ 2.png");
    EXPECT_TRUE(QFile::exists(EnPrograma("fotos/A1_ 2.png")));
    // The thumbnails keep the code alone, as the caller passed it.
    EXPECT_TRUE(QFile::exists(EnPrograma("fotos/thumbs0/  A1  .bmp")));

    ASSERT_TRUE(GeneraThumbs(carpeta, Imagen("o.png", 30, 40), "A1", -2, destino, false));
    EXPECT_EQ(destino, "fotos\\A1_-2.png");
}

TEST_F(Miniaturas, GuardarDosVecesReemplazaLasMiniaturas)
{
    QString carpeta = "fotos";
    QString destino;
    ASSERT_TRUE(GeneraThumbs(carpeta, Imagen("o.png", 300, 400), "A1", 0, destino, false));
    ASSERT_TRUE(GeneraThumbs(carpeta, Imagen("o.png", 400, 300), "A1", 0, destino, false));
    EXPECT_EQ(Tamano(EnPrograma("fotos/thumbs0/A1.bmp")), QSize(20, 15));
    EXPECT_EQ(Tamano(EnPrograma("fotos/thumbs4/A1.bmp")), QSize(300, 225));
}

TEST_F(Miniaturas, ElOrigenQueYaEsLaCopiaNoSeCopia)
{
    QDir().mkpath(EnPrograma("fotos"));
    QImage(40, 30, QImage::Format_RGB32).save(EnPrograma("fotos/A1.png"));
    const QByteArray antes = Bytes(EnPrograma("fotos/A1.png"));
    struct Caso {
        const char* nombre;
        QString origen;
    };
    const Caso casos[] = {
        {"same relative path", "fotos\\A1.png"},
        {"program folder and path, other case, leading blanks", "  " + EnPrograma("FOTOS\\a1.PNG")},
        {"program folder and local path", EnPrograma("fotos/A1.png")},
    };
    for (const Caso& c : casos) {
        QString carpeta = "fotos";
        QString destino;
        ASSERT_TRUE(GeneraThumbs(carpeta, c.origen, "A1", 0, destino, false)) << c.nombre;
        EXPECT_EQ(Bytes(EnPrograma("fotos/A1.png")), antes) << c.nombre;
        EXPECT_EQ(Tamano(EnPrograma("fotos/thumbs4/A1.bmp")), QSize(40, 30)) << c.nombre;
    }
}

TEST_F(Miniaturas, OrigenQueNoEsImagenNoGuardaNada)
{
    QFile texto(QDir(origenes_.path()).filePath("x.jpg"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("esto no es una imagen\r\n");
    texto.close();
    struct Caso {
        const char* nombre;
        QString origen;
    };
    const Caso casos[] = {
        {"missing source", QDir(origenes_.path()).filePath("falta.jpg")},
        {"text file named x.jpg", texto.fileName()},
    };
    for (const Caso& c : casos) {
        mensajes_.reinicia();
        mensajes_.esperaMensajes(1);
        QString carpeta = "fotos";
        QString destino;
        EXPECT_FALSE(GeneraThumbs(carpeta, c.origen, "A1", 0, destino, true)) << c.nombre;
        ASSERT_EQ(mensajes_.mensajes().size(), 1) << c.nombre;
        EXPECT_EQ(mensajes_.mensajes()[0].texto,
                  "No se pudo cargar la imagen " + c.origen + "\r\nen fotos\\A1.jpg") << c.nombre;
        EXPECT_EQ(mensajes_.mensajes()[0].estilo, vb::vbOKOnly) << c.nombre;
        EXPECT_EQ(mensajes_.mensajes()[0].titulo, "") << c.nombre;
        EXPECT_TRUE(ArchivosDe("fotos").isEmpty()) << c.nombre;
    }
}

TEST_F(Miniaturas, UnaImagenQueNoCargaDejaLaAnterior)
{
    QString carpeta = "fotos";
    QString destino;
    const QString buena = Imagen("o.png", 300, 400);
    ASSERT_TRUE(GeneraThumbs(carpeta, buena, "A1", 0, destino, true));
    const QStringList antes = ArchivosDe("fotos");

    mensajes_.esperaMensajes(1);
    EXPECT_FALSE(GeneraThumbs(carpeta, QDir(origenes_.path()).filePath("falta.png"), "A1", 0, destino, true));
    EXPECT_EQ(ArchivosDe("fotos"), antes);
    EXPECT_EQ(Bytes(EnPrograma("fotos/A1.jpg")), Bytes(buena));
    EXPECT_EQ(Tamano(EnPrograma("fotos/thumbs0/A1.bmp")), QSize(18, 24));
}

TEST_F(Miniaturas, UnCodigoConBarrasNoSaleDeSuCarpeta)
{
    struct Caso {
        const char* nombre;
        QString codigo;
        QString destino;
        QString archivo;
    };
    const Caso casos[] = {
        {"slash", "A/B", "fotos\\A_B.png", "A_B"},
        {"parent folder", "..\\x", "fotos\\.._x.png", ".._x"},
    };
    for (const Caso& c : casos) {
        QString carpeta = "fotos";
        QString destino;
        ASSERT_TRUE(GeneraThumbs(carpeta, Imagen("o.png", 30, 40), c.codigo, 0, destino, false)) << c.nombre;
        EXPECT_EQ(destino, c.destino) << c.nombre;
        EXPECT_TRUE(QFile::exists(EnPrograma("fotos/" + c.archivo + ".png"))) << c.nombre;
        for (const char* sub : kCarpetasFijas)
            EXPECT_TRUE(QFile::exists(EnPrograma(QString("fotos/%1/%2.bmp").arg(sub, c.archivo)))) << c.nombre;
        BorraImagenArticulo("fotos", c.codigo, 0);
        EXPECT_TRUE(ArchivosDe("fotos").isEmpty()) << c.nombre;
    }
    EXPECT_EQ(QDir(archivos::CarpetaPrograma()).entryList({"*.png", "*.bmp"}, QDir::Files), QStringList());
}

TEST_F(Miniaturas, BorrarSinArchivosNoHaceNada)
{
    BorraImagenArticulo("fotos", "NADA", 0);
    EXPECT_FALSE(QDir(EnPrograma("fotos")).exists());
}

TEST_F(Miniaturas, BorrarDejaThumbs5YOtrosIndices)
{
    QString carpeta = "fotos";
    QString destino;
    ASSERT_TRUE(GeneraThumbs(carpeta, Imagen("o.gif", 30, 40, "BMP"), "A1", 0, destino, false));
    ASSERT_TRUE(GeneraThumbs(carpeta, Imagen("o.png", 30, 40), "A1", 1, destino, false));
    QDir().mkpath(EnPrograma("fotos/thumbs5"));
    QFile(EnPrograma("fotos/thumbs0/A1.bmp")).copy(EnPrograma("fotos/thumbs5/A1.bmp"));

    BorraImagenArticulo("fotos", "A1", 0);
    EXPECT_EQ(ArchivosDe("fotos"), QStringList({"A1_ 1.png", "thumbs5/A1.bmp"}));
}

TEST_F(Miniaturas, MiniaturaDeMedida)
{
    QString destino;
    const QString origen = Imagen("pegada.png", 2200, 1000);
    ASSERT_TRUE(GeneraThumbMedida("IMAGENES\\", origen, "14122026_101500", 0, destino, 1100, 950));
    EXPECT_EQ(destino, "IMAGENES\\14122026_101500.png");
    EXPECT_EQ(Bytes(EnPrograma("IMAGENES/14122026_101500.png")), Bytes(origen));
    EXPECT_EQ(Tamano(EnPrograma("IMAGENES/thumbs5/14122026_101500.bmp")), QSize(1100, 500));
    EXPECT_EQ(ArchivosDe("IMAGENES"),
              QStringList({"14122026_101500.png", "thumbs5/14122026_101500.bmp"}));
}

TEST_F(Miniaturas, MiniaturaDeMedidaDesdeLaCopiaMisma)
{
    QDir().mkpath(EnPrograma("IMAGENES"));
    QImage(300, 100, QImage::Format_RGB32).save(EnPrograma("IMAGENES/P1.png"));
    const QByteArray antes = Bytes(EnPrograma("IMAGENES/P1.png"));
    QString destino;
    ASSERT_TRUE(GeneraThumbMedida("IMAGENES\\", EnPrograma("IMAGENES/P1.png"), "P1", 0, destino, 150, 150));
    EXPECT_EQ(Bytes(EnPrograma("IMAGENES/P1.png")), antes);
    EXPECT_EQ(Tamano(EnPrograma("IMAGENES/thumbs5/P1.bmp")), QSize(150, 50));
}

TEST_F(Miniaturas, MiniaturaDeMedidaSinImagen)
{
    mensajes_.esperaMensajes(1);
    QString destino;
    const QString falta = QDir(origenes_.path()).filePath("falta.png");
    EXPECT_FALSE(GeneraThumbMedida("IMAGENES\\", falta, "P1", 0, destino, 1100, 950));
    EXPECT_EQ(mensajes_.textos(), QStringList({"No se pudo cargar la imagen " + falta + "\r\nen IMAGENES\\P1.png"}));
    EXPECT_TRUE(ArchivosDe("IMAGENES").isEmpty());
}
