/*
 * Tests the progress bar drawn into a QLabel, both its caption and its pixels. TextoPorcentaje is
 * compared as plain text; DibujaPorcentaje is judged by reading back the label's pixmap, with the
 * bar measured along the top row and the caption recognised by colour. The fixture fixes the
 * label's size and palette, on which the expected columns and colours depend.
 */
#include "common/dibuja_porcentaje.h"

#include "platform/vb/error.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr long kAzul = 0xFF0000;  // blue in the Windows RGB layout
const QString kLeyenda = QStringLiteral("Actualizando Datos... Espere por favor... ");

TEST(DibujaPorcentaje, ElTextoLlevaElPorcentajeRedondeado)
{
    struct Caso {
        double porcentaje;
        QString esperado;
    };
    // A percentage that rounds to 0, such as 0.3, drops its number but keeps the blank and the
    // sign.
    const Caso casos[] = {
        {0.3, kLeyenda + " %"},
        {0, kLeyenda + " %"},
        {49.5, kLeyenda + " 50%"},
        {50.4, kLeyenda + " 50%"},
        {100.0 / 3.0, kLeyenda + " 33%"},
        {100, kLeyenda + " 100%"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(TextoPorcentaje(caso.porcentaje, kLeyenda), caso.esperado) << caso.porcentaje;
}

class Barra : public ::testing::Test {
protected:
    Barra()
    {
        // At 400 pixels wide each percent is four columns, so expected positions come out whole.
        caja_.setFixedSize(400, 40);
        QPalette paleta = caja_.palette();
        // Explicit colours keep the result independent of the desktop theme.
        paleta.setColor(QPalette::Window, Qt::white);
        paleta.setColor(QPalette::WindowText, Qt::black);
        caja_.setPalette(paleta);
    }
    QImage Dibujo() const { return caja_.pixmap().toImage(); }
    // The rightmost column of the top row (where no text reaches) that the bar painted.
    int FinDeBarra() const
    {
        const QImage img = Dibujo();
        // Stays -1 when no pixel of the row is pure blue, which is what 0 percent expects.
        int fin = -1;
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, 0) == QColor(Qt::blue))
                fin = x;
        return fin;
    }
    // Takes a predicate rather than one colour, because smoothed letter edges blend with the
    // background.
    bool HayColor(const QRect& zona, const std::function<bool(const QColor&)>& prueba) const
    {
        const QImage img = Dibujo();
        for (int x = zona.left(); x <= zona.right(); ++x)
            for (int y = zona.top(); y <= zona.bottom(); ++y)
                if (prueba(img.pixelColor(x, y)))
                    return true;
        return false;
    }

    QLabel caja_;
};

TEST_F(Barra, LaBarraLlegaAlPorcentajeDelAncho)
{
    struct Caso {
        double porcentaje;
        int fin;  // last painted column, -1 none
    };
    // The bar covers columns 0 to width * percent / 100 - 1: 50 percent of 400 is 200 columns, the
    // last being 199.
    for (const Caso& caso : {Caso{0, -1}, Caso{25, 99}, Caso{50, 199}, Caso{100, 399}}) {
        DibujaPorcentaje(&caja_, caso.porcentaje, kAzul, kLeyenda);
        EXPECT_EQ(Dibujo().size(), QSize(400, 40));
        EXPECT_EQ(FinDeBarra(), caso.fin) << caso.porcentaje;
    }
}

TEST_F(Barra, ElTextoBajoLaBarraSeVeEnElColorComplementario)
{
    DibujaPorcentaje(&caja_, 100, kAzul, kLeyenda);
    // Yellow is blue with each channel inverted: 0, 0, 255 becomes 255, 255, 0. At 100 percent the
    // bar lies under the whole caption, so no black may remain.
    const auto amarillo = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; };
    const auto negro = [](const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    EXPECT_TRUE(HayColor(QRect(0, 0, 400, 40), amarillo));
    EXPECT_FALSE(HayColor(QRect(0, 0, 400, 40), negro));

    // A bar that starts afresh: the earlier drawing is cleared first.
    DibujaPorcentaje(&caja_, 0, kAzul, kLeyenda);
    EXPECT_FALSE(HayColor(QRect(0, 0, 400, 40), amarillo));
    EXPECT_TRUE(HayColor(QRect(0, 0, 400, 40), negro));
}

TEST(DibujaPorcentaje, LosErroresVanAlLlamador)
{
    QLabel caja;
    // Gives the number of the Visual Basic error thrown, or 0 if none was.
    const auto numero = [](const std::function<void()>& f) -> long {
        try {
            f();
        } catch (const vb::ErrorVB& e) {
            return e.Number;
        }
        return 0;
    };
    // 91 is the Visual Basic error for an object that is not set, and 13 the one for a type
    // mismatch, here a text that is no number.
    EXPECT_EQ(numero([] { DibujaPorcentaje(nullptr, 10, kAzul, kLeyenda); }), 91);
    EXPECT_EQ(numero([&] { DibujaPorcentaje(&caja, QStringLiteral("mucho"), kAzul, kLeyenda); }), 13);
}

} // namespace
