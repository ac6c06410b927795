#include "controls/utildex.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A vertical bar on a 96 dpi screen with an icon folder of solid PNGs, so
// that the picture on screen tells which file was drawn.
class Iconos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        bar.resize(80, 700);
        bar.InitProperties();
        ASSERT_EQ(bar.PixelsToTwips(1), 15.0f);
    }

    void Png(const QString& nombre, QSize tam, QColor color)
    {
        QImage img(tam, QImage::Format_ARGB32);
        img.fill(color);
        ASSERT_TRUE(img.save(carpeta.filePath(nombre)));
    }

    // The icon box of item i as drawn on screen.
    QImage Caja(int i)
    {
        const QImage pantalla = bar.grab().toImage();
        const QRectF c = bar.VistaItem(i).icono;
        return pantalla.copy(QRectF(c.topLeft() / 15, c.size() / 15).toRect());
    }

    static QColor Centro(const QImage& img) { return img.pixelColor(img.width() / 2, img.height() / 2); }

    // Bounding box of the pixels of one colour.
    static QRect Zona(const QImage& img, QColor color)
    {
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == color)
                    r = r.united(QRect(x, y, 1, 1));
        return r;
    }

    void Sobre(int i)
    {
        const QPointF p = bar.VistaItem(i).caja.center() / 15.0;
        QMouseEvent mueve(QEvent::MouseMove, p, bar.mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&bar, &mueve);
    }

    QTemporaryDir carpeta;
    UtilDex bar;
};

const QColor kRojo(255, 0, 0), kVerde(0, 255, 0), kAzul(0, 0, 255);

}  // namespace

TEST_F(Iconos, CadaEstadoMuestraSuArchivo)
{
    Png("nuevo.png", {30, 30}, kRojo);
    Png("NUEVO_over.png", {30, 30}, kVerde);
    Png("Nuevo_Dis.png", {30, 30}, kAzul);
    bar.LoadIconsFromFolder(carpeta.path());
    ASSERT_TRUE(bar.Elemento(0).HasIcon);
    EXPECT_EQ(Centro(Caja(0)), kRojo);

    Sobre(0);
    EXPECT_EQ(Centro(Caja(0)), kVerde);
    Sobre(1);
    EXPECT_EQ(Centro(Caja(0)), kRojo);
    bar.SetActive("NUEVO");
    EXPECT_EQ(Centro(Caja(0)), kVerde);

    bar.SetNuevoEnabled(false);
    EXPECT_EQ(Centro(Caja(0)), kAzul);
    bar.SetNuevoEnabled(true);
    bar.SetEnabled(false);
    EXPECT_EQ(Centro(Caja(0)), kAzul);
}

TEST_F(Iconos, SinVarianteDeshabilitadaQuedaElIconoNormal)
{
    Png("NUEVO.png", {30, 30}, kRojo);
    bar.LoadIconsFromFolder(carpeta.path());
    bar.SetItemEnabled("NUEVO", false);
    EXPECT_EQ(Centro(Caja(0)), kRojo);
}

TEST_F(Iconos, UnPngGrandeSeAchicaYSeCentra)
{
    Png("NUEVO.png", {64, 48}, kRojo);
    Png("BORRAR.png", {32, 32}, kRojo);
    bar.SetItemHeight(900);  // a box of 56 x 60 pixels
    bar.SetIconPx(42);
    bar.LoadIconsFromFolder(carpeta.path());
    const QImage nuevo = Caja(0);
    ASSERT_EQ(nuevo.size(), QSize(56, 60));
    EXPECT_EQ(Zona(nuevo, kRojo), QRect((56 - 42) / 2, (60 - 32) / 2, 42, 32));
    EXPECT_EQ(Zona(Caja(1), kRojo), QRect(12, 14, 32, 32));
}

TEST_F(Iconos, SinPngQuedaElDibujoEstandar)
{
    bar.LoadIconsFromFolder(carpeta.path());
    EXPECT_FALSE(bar.Elemento(0).HasIcon);
    EXPECT_FALSE(bar.VistaItem(0).dibujo.isNull());
    EXPECT_FALSE(bar.VistaItem(0).iconoVisible);

    bar.ClearItems();
    bar.AddItem("ENVIAR", "Enviar", "");
    bar.AddItem("CONSULTAR_50", "Consultar", "");
    EXPECT_FALSE(bar.VistaItem(1).dibujo.isNull());  // the picture of slot 1
    for (int i = 0; i < 18; ++i)
        bar.AddItem(QString("T%1").arg(i), "t", "");
    EXPECT_TRUE(bar.VistaItem(19).dibujo.isNull());
}

TEST_F(Iconos, ElIconoSeBuscaAlAgregarElItem)
{
    Png("ENVIAR.png", {16, 16}, kRojo);
    bar.LoadIconsFromFolder(carpeta.path() + "  ");
    EXPECT_EQ(bar.ImageFolder(), carpeta.path() + "/");
    bar.ClearItems();
    bar.AddItem("enviar", "Enviar", "");
    EXPECT_TRUE(bar.Elemento(0).HasIcon);
    EXPECT_EQ(bar.Elemento(0).IconFile, carpeta.filePath("ENVIAR.png"));
    EXPECT_TRUE(bar.Elemento(0).IconOverFile.isEmpty());
    bar.LoadIconsFromFolder("");
    EXPECT_EQ(bar.ImageFolder(), "");
    EXPECT_FALSE(bar.Elemento(0).HasIcon);
}

TEST(IconosDelPrograma, ElJuegoEntregadoCubreLosItemsEstandar)
{
    const QDir dir(QString(REPARTO_SOURCE_DIR) + "/src/controls/iconos");
    for (const char* tag : {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "PLANILLA", "CANCELAR", "GRABAR",
                            "CERRAR", "CLIENTE", "PEDIDO", "REMITO", "CAJERO", "UNIDADNEGOCIO", "IMPORTAR",
                            "PROCESARIA", "PANTALLA", "IMPRESORA", "COMPARTIR", "AJUSTES"})
        for (const char* sufijo : {"", "_over", "_dis"}) {
            const QImage img(dir.filePath(QString(tag) + sufijo + ".png"));
            EXPECT_FALSE(img.isNull()) << tag << sufijo;
            EXPECT_LE(img.width(), 42) << tag << sufijo;
        }
    EXPECT_TRUE(dir.exists("LICENSE.txt"));
}
