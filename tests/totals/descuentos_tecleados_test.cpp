// A discount typed on the totals tab of a sale of 1000 net at 21 % (total
// 1210,00, no limit on discounts, two decimals), as a percentage or as an
// amount off the total, and left by Enter or by F2: the text is one number
// for its box, the totals shown and what the window hands back, or it is
// refused with the field's message and nothing changes ("1.5" % is never 15).
#include "pagos_prueba.h"
#include "prueba_ventana_totales.h"

#include <QLineEdit>
#include <QStringList>

namespace {

const char* const kNumerico = "El Campo debe ser numerico";
const char* const kPorcentaje = "El Porcentaje debe ser >= 0 y <= 100";

// A percentage as its box shows it (two decimals, or up to the four it
// keeps), in ten-thousandths; read digit by digit, apart from the program.
qint64 DiezMilesimos(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char(','));
    EXPECT_EQ(partes.size(), 2) << texto.toStdString();
    const QString decimales = partes.value(1);
    EXPECT_GE(decimales.size(), 2) << texto.toStdString();
    EXPECT_LE(decimales.size(), 4) << texto.toStdString();
    qint64 n = 0;
    for (const QChar c : partes.value(0) + decimales + QString(4 - decimales.size(), QLatin1Char('0'))) {
        EXPECT_TRUE(c >= QLatin1Char('0') && c <= QLatin1Char('9')) << texto.toStdString();
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

struct Caso {
    QString texto;
    const char* total;    // the total shown once taken; nullptr: refused
    const char* mensaje;  // the refusal's message
};

} // namespace

class DescuentosTecleados : public PruebaVentanaTotales {
protected:
    void SetUp() override
    {
        PruebaVentanaTotales::SetUp();
        maxDtoAnterior_ = gMaxDto;
        gMaxDto = 100;
    }
    void TearDown() override
    {
        gMaxDto = maxDtoAnterior_;
        PruebaVentanaTotales::TearDown();
    }
    // A fresh window on the sale, nothing paid nor proposed.
    void Venta()
    {
        v_ = std::make_unique<FrmMvVentasTotales>();
        v().pParcial = 1000;
        v().pNetoGravado = 1000;
        v().pNetoGravado1 = 1000;
        v().pAlicIVA = QStringLiteral("21");
        ASSERT_EQ(Texto("Total"), QStringLiteral("1210,00"));
        v().Controles().TxtAux1->clear();
        v().Controles().TxtAux2->clear();
    }
    // Each field's cases, typed in it and left by Enter (then F2) or by F2.
    void Recorre(const char* dataField, const std::vector<Caso>& casos)
    {
        for (const bool conEnter : {true, false}) {
            for (const Caso& caso : casos) {
                SCOPED_TRACE(std::string(dataField) + (conEnter ? " Enter" : " F2") + " / \""
                             + caso.texto.toStdString() + "\"");
                Venta();
                const QString porcentajeAntes = Texto("PorcentDescuento");
                QLineEdit* campo = v().Campo(QString::fromLatin1(dataField));
                const int indice = campo->property("Index").toInt();
                v().TxtFields_GotFocus(indice);
                campo->setText(caso.texto);
                v().Show(0);
                QStringList vistos;
                QString totalTrasEnter;
                if (conEnter) {
                    vistos = Mensajes([&] {
                        int tecla = 13;
                        v().TxtFields_KeyDown(indice, tecla, 0);
                    });
                    totalTrasEnter = Texto("Total");
                }
                vistos += Mensajes([&] {
                    int tecla = 113;
                    v().Form_KeyDown(tecla, 0);
                });

                if (!caso.total) {
                    // Refused by each key with the field's message; the box
                    // keeps the text, the totals and the discount stay.
                    const QString m = QString::fromUtf8(caso.mensaje);
                    EXPECT_EQ(vistos, (conEnter ? QStringList{m, m} : QStringList{m}));
                    EXPECT_EQ(campo->text(), caso.texto);
                    EXPECT_EQ(Texto("Total"), QStringLiteral("1210,00"));
                    EXPECT_EQ(v().pDescuento, 0);
                    EXPECT_FALSE(v().pAcepto);
                    // An amount refused for itself leaves the percentage box
                    // as it was; one refused as a percentage has been written
                    // there first.
                    if (QLatin1String(dataField) != QLatin1String("PorcentDescuento") && m != QLatin1String(kPorcentaje))
                        EXPECT_EQ(Texto("PorcentDescuento"), porcentajeAntes);
                    continue;
                }
                EXPECT_TRUE(vistos.isEmpty()) << vistos.join(QLatin1Char('/')).toStdString();
                if (conEnter) {
                    EXPECT_EQ(totalTrasEnter, QString::fromLatin1(caso.total));
                } else {
                    EXPECT_EQ(Texto("Total"), QString::fromLatin1(caso.total));
                }
                // What the window hands back is what its boxes show.
                EXPECT_TRUE(v().pAcepto);
                EXPECT_EQ(v().pTotal, vb::Moneda::fromRaw(Centesimos(Texto("Total")) * 100));
                EXPECT_EQ(v().pImporteDescuento, vb::Moneda::fromRaw(Centesimos(Texto("ImpDescuento")) * 100));
                EXPECT_DOUBLE_EQ(v().pDescuento, double(DiezMilesimos(Texto("PorcentDescuento"))) / 10000);
                // The total is the sale less its discount, VAT included.
                const qint64 neto = 100000 - Centesimos(Texto("ImpDescuento"));
                EXPECT_LE(std::abs(Centesimos(Texto("Total")) - neto * 121 / 100), 2);
            }
        }
    }

    vb::Moneda maxDtoAnterior_;
};

TEST_F(DescuentosTecleados, ElPorcentajeEsUnNumeroParaElCampoLosTotalesYAceptar)
{
    Recorre("PorcentDescuento", {
                                    {QStringLiteral("1210.50"), nullptr, kNumerico},
                                    {QStringLiteral("1.210,50"), nullptr, kNumerico},
                                    {QStringLiteral("1,210.50"), nullptr, kNumerico},
                                    {QStringLiteral("1210,5"), nullptr, kPorcentaje},
                                    {QStringLiteral(" 12 "), "1064,80", nullptr},
                                    {QStringLiteral("-0"), "1210,00", nullptr},
                                    {QStringLiteral("1e5"), nullptr, kNumerico},
                                    {QStringLiteral("12abc"), nullptr, kNumerico},
                                    {QString::fromLatin1(kVeinticincoDigitos), nullptr, kPorcentaje},
                                    {QStringLiteral("1.5"), nullptr, kNumerico},
                                    {QStringLiteral("0,5"), "1203,95", nullptr},
                                    {QStringLiteral("121.05"), nullptr, kNumerico},
                                    {QStringLiteral("(12)"), nullptr, kNumerico},
                                    {QStringLiteral("$12"), nullptr, kNumerico},
                                    {QStringLiteral("+12"), nullptr, kNumerico},
                                    {QStringLiteral("12-"), nullptr, kNumerico},
                                    {QStringLiteral("1 210"), nullptr, kNumerico},
                                });
}

TEST_F(DescuentosTecleados, ElImporteEsUnNumeroParaElCampoLosTotalesYAceptar)
{
    Recorre("ImpDescuento", {
                                {QStringLiteral("1210.50"), nullptr, kNumerico},
                                {QStringLiteral("1.210,50"), nullptr, kNumerico},
                                {QStringLiteral("1,210.50"), nullptr, kNumerico},
                                // More than the total: a percentage above 100.
                                {QStringLiteral("1210,5"), nullptr, kPorcentaje},
                                {QStringLiteral(" 12 "), "1198,00", nullptr},
                                {QStringLiteral("121"), "1089,00", nullptr},
                                {QStringLiteral("-0"), "1210,00", nullptr},
                                {QStringLiteral("1e5"), nullptr, kNumerico},
                                {QStringLiteral("12abc"), nullptr, kNumerico},
                                {QString::fromLatin1(kVeinticincoDigitos), nullptr,
                                 "El importe excede el máximo permitido"},
                                {QStringLiteral("1.5"), nullptr, kNumerico},
                                {QStringLiteral("0,5"), "1209,50", nullptr},
                                {QStringLiteral("121.05"), nullptr, kNumerico},
                                {QStringLiteral("(12)"), nullptr, kNumerico},
                                {QStringLiteral("$12"), nullptr, kNumerico},
                                {QStringLiteral("+12"), nullptr, kNumerico},
                                {QStringLiteral("12-"), nullptr, kNumerico},
                                {QStringLiteral("1 210"), nullptr, kNumerico},
                                // Refused as an amount, no percentage worked out from it.
                                {QStringLiteral("-5"), nullptr, "Debe ingresar un positivo."},
                                {QStringLiteral("-0,01"), nullptr, "Debe ingresar un positivo."},
                            });
}

// A discount typed and left by Enter, the sale paid with the total the window
// then shows, and F2: what the window hands back is what it showed when F2
// was pressed (percentage, discount amount, total, collected), and F2 works
// nothing out again. A percentage keeps four decimals and its box shows them
// all; an amount keeps the decimals its box shows.
TEST_F(DescuentosTecleados, AceptarDevuelveLoQueMostrabaLaVentana)
{
    const struct {
        const char* campo;
        QString texto;
        const char* porcentaje;  // the boxes once the discount is taken
        const char* descuento;
        const char* total;
    } casos[] = {
        {"ImpDescuento", QStringLiteral("100"), "8,2645", "82,64", "1110,00"},
        {"ImpDescuento", QStringLiteral("100,004"), "8,2645", "82,64", "1110,00"},
        {"ImpDescuento", QStringLiteral("0,004"), "0,00", "0,00", "1210,00"},
        {"PorcentDescuento", QStringLiteral("12,345"), "12,345", "123,45", "1060,63"},
        {"PorcentDescuento", QStringLiteral("33,333333"), "33,3333", "333,33", "806,67"},
        {"PorcentDescuento", QStringLiteral("0,005"), "0,005", "0,05", "1209,94"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " / " + caso.texto.toStdString());
        Venta();
        QLineEdit* campo = v().Campo(QString::fromLatin1(caso.campo));
        const int indice = campo->property("Index").toInt();
        v().Show(0);
        v().TxtFields_GotFocus(indice);
        campo->setText(caso.texto);
        QStringList vistos = Mensajes([&] {
            int tecla = 13;
            v().TxtFields_KeyDown(indice, tecla, 0);
            bool cancelar = false;
            v().TxtFields_Validate(indice, cancelar);
            v().TxtFields_LostFocus(indice);
        });
        EXPECT_TRUE(vistos.isEmpty()) << vistos.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(Texto("PorcentDescuento"), QString::fromLatin1(caso.porcentaje));
        EXPECT_EQ(Texto("ImpDescuento"), QString::fromLatin1(caso.descuento));
        EXPECT_EQ(Texto("Total"), QString::fromLatin1(caso.total));

        vistos = Mensajes([&] {
            PagoRapido(v(), QStringLiteral("EF"), caso.total);
            int tecla = 113;
            v().Form_KeyDown(tecla, 0);
        });
        EXPECT_TRUE(vistos.isEmpty()) << vistos.join(QLatin1Char('/')).toStdString();
        ASSERT_TRUE(v().pAcepto);
        // F2 changed nothing that was shown...
        EXPECT_EQ(Texto("PorcentDescuento"), QString::fromLatin1(caso.porcentaje));
        EXPECT_EQ(Texto("ImpDescuento"), QString::fromLatin1(caso.descuento));
        EXPECT_EQ(Texto("Total"), QString::fromLatin1(caso.total));
        // ...and handed back exactly that, collected in full.
        const qint64 total = Centesimos(QString::fromLatin1(caso.total));
        EXPECT_EQ(v().pTotal, vb::Moneda::fromRaw(total * 100));
        EXPECT_EQ(v().pImporteDescuento, vb::Moneda::fromRaw(Centesimos(QString::fromLatin1(caso.descuento)) * 100));
        EXPECT_DOUBLE_EQ(v().pDescuento, double(DiezMilesimos(QString::fromLatin1(caso.porcentaje))) / 10000);
        EXPECT_EQ(v().Controles().TxtTot_Cobrado->text(), ComoImporte(total));
    }
}
