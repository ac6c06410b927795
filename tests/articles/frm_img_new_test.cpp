#include "articles/frm_img_new.h"
#include "articles/imagen.h"
#include "platform/files/archivos.h"
#include "support/mensajes_guionados.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class VisorImagen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(carpeta_.isValid()); }
    QString Imagen(const QString& nombre, int ancho, int alto)
    {
        QImage imagen(ancho, alto, QImage::Format_RGB32);
        imagen.fill(Qt::blue);
        const QString ruta = QDir(carpeta_.path()).filePath(nombre);
        EXPECT_TRUE(imagen.save(ruta));
        return ruta;
    }
    static bool TodoBlanco(const QImage& superficie)
    {
        for (int y = 0; y < superficie.height(); ++y)
            for (int x = 0; x < superficie.width(); ++x)
                if (superficie.pixelColor(x, y) != Qt::white)
                    return false;
        return true;
    }

    QTemporaryDir carpeta_;
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();
};

} // namespace

TEST_F(VisorImagen, ArchivoInexistenteMuestraUnErrorYAbreVacia)
{
    const QString falta = QDir(carpeta_.path()).filePath("falta.jpg");
    mensajes_.responde(vb::vbIgnore);
    FrmImgNew ventana;
    ventana.pImagen = falta;
    ventana.show();
    QApplication::processEvents();

    ASSERT_EQ(mensajes_.mensajes().size(), 1);
    EXPECT_EQ(mensajes_.mensajes()[0].texto, "Ha ocurrido el Siguiente Error (53) File not found");
    EXPECT_TRUE(mensajes_.mensajes()[0].titulo.contains(" - Load ")) << mensajes_.mensajes()[0].titulo.toStdString();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.windowTitle(), falta);
    EXPECT_TRUE(ventana.Image1->Picture().isNull());
    EXPECT_FALSE(ventana.Picture1->UltimaPintura().has_value());
    EXPECT_TRUE(ventana.Picture1->Superficie().isNull());
}

TEST_F(VisorImagen, ArchivoQueNoEsImagen)
{
    const QString ruta = QDir(carpeta_.path()).filePath("texto.jpg");
    ASSERT_TRUE(archivos::EscribeTexto(ruta, "no es una imagen"));
    mensajes_.responde(vb::vbIgnore);
    FrmImgNew ventana;
    ventana.pImagen = ruta;
    ventana.show();
    QApplication::processEvents();
    EXPECT_EQ(mensajes_.textos(), QStringList({"Ha ocurrido el Siguiente Error (481) Invalid picture"}));
    EXPECT_FALSE(ventana.Picture1->UltimaPintura().has_value());
}

TEST_F(VisorImagen, SinImagenAbreVaciaSinMensaje)
{
    FrmImgNew ventana;
    ventana.show();
    QApplication::processEvents();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.windowTitle(), "");
    EXPECT_FALSE(ventana.Picture1->UltimaPintura().has_value());
}

TEST_F(VisorImagen, LaImagenSeAjustaYCentraEnElAreaVisible)
{
    FrmImgNew ventana;
    ventana.pImagen = Imagen("ancha.png", 1000, 500);
    ventana.show();
    QApplication::processEvents();
    EXPECT_TRUE(mensajes_.mensajes().isEmpty());

    auto compruebaCentrada = [&](const char* cuando) {
        const float ancho = float(ventana.width()) * kTwipsPorPixel;
        const float alto = float(ventana.height()) * kTwipsPorPixel;
        EXPECT_EQ(ventana.Picture1->Width(), ancho) << cuando;
        EXPECT_EQ(ventana.Picture1->Height(), alto) << cuando;
        ASSERT_TRUE(ventana.Picture1->UltimaPintura().has_value()) << cuando;
        const QRectF pintura = *ventana.Picture1->UltimaPintura();
        // A wide picture ends as wide as the box, with its proportion, centred.
        EXPECT_NEAR(pintura.width(), ancho, 0.5) << cuando;
        EXPECT_NEAR(pintura.height(), ancho / 2, 0.5) << cuando;
        EXPECT_NEAR(pintura.x(), 0, 0.5) << cuando;
        EXPECT_NEAR(pintura.y(), (alto - ancho / 2) / 2, 0.5) << cuando;
    };
    compruebaCentrada("after load");

    ventana.resize(400, 600);
    QApplication::processEvents();
    compruebaCentrada("after a resize");

    // Activation draws again without changing the window's size.
    const QSize antes = ventana.size();
    ventana.Form_Activate();
    ventana.Form_Activate();
    EXPECT_EQ(ventana.size(), antes);
    compruebaCentrada("after activations");
}

TEST(EscalarImagen, CasosDelCuadro)
{
    struct Caso {
        const char* nombre;
        QSize pixeles;
        QRectF esperado;  // twips
    };
    // A 3000 x 1500 twips box.
    const Caso casos[] = {
        {"smaller picture painted at its size, centred", {100, 50}, {750, 375, 1500, 750}},
        {"picture as large as the box at (0, 0)", {200, 100}, {0, 0, 3000, 1500}},
        {"tall picture ends as tall as the box", {100, 200}, {1125, 0, 750, 1500}},
    };
    for (const Caso& c : casos) {
        CajaImagen caja;
        caja.Move(0, 0, 3000, 1500);
        ImagenOculta imagen;
        QImage picture(c.pixeles, QImage::Format_RGB32);
        picture.fill(Qt::red);
        imagen.Picture(picture);
        Escalar_Imagen(imagen, caja);
        ASSERT_TRUE(caja.UltimaPintura().has_value()) << c.nombre;
        EXPECT_EQ(*caja.UltimaPintura(), c.esperado) << c.nombre;
        const QPoint centro(caja.Superficie().width() / 2, caja.Superficie().height() / 2);
        EXPECT_EQ(caja.Superficie().pixelColor(centro), QColor(Qt::red)) << c.nombre;
    }
}

TEST(EscalarImagen, SinImagenNoBorraNiPinta)
{
    CajaImagen caja;
    caja.Move(0, 0, 1500, 1500);
    ImagenOculta llena;
    QImage roja(10, 10, QImage::Format_RGB32);
    roja.fill(Qt::red);
    llena.Picture(roja);
    Escalar_Imagen(llena, caja);
    const QImage antes = caja.Superficie();

    ImagenOculta vacia;
    Escalar_Imagen(vacia, caja);
    EXPECT_EQ(caja.Superficie(), antes);
    EXPECT_TRUE(caja.UltimaPintura().has_value());
}
