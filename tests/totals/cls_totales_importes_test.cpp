// The totals object's amount and VAT helpers.
#include "prueba_totales.h"
#include "support/numero_lanzado.h"

#include <functional>

namespace {

using ImportesTotales = PruebaTotales;

// One helper call on a totals object made on the demo (VAT 21, surcharge 10.5).
struct CasoImporte {
    const char* nombre;
    // Takes the object by const reference, so a row can hold only a helper that is callable on a
    // const clsTotales.
    std::function<vb::Moneda(const clsTotales&)> calculo;
    vb::Moneda esperado;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages; without it the parameter would be dumped as raw bytes.
void PrintTo(const CasoImporte& c, std::ostream* os) { *os << c.nombre; }

class Calculos : public PruebaTotales, public ::testing::WithParamInterface<CasoImporte> {};

// The comparison is exact, with no tolerance, so a helper that rounded twice or in another
// direction would fail by one ten-thousandth.
TEST_P(Calculos, RedondeanUnaVezACuatroDecimales)
{
    const clsTotales t;
    EXPECT_EQ(GetParam().calculo(t), GetParam().esperado);
}

// Counts in ten-thousandths, the smallest step of a Moneda here: M(826446) is 82.6446 and M(1) is
// 0.0001.
vb::Moneda M(qint64 diezMilesimos) { return DiezMilesimos(diezMilesimos); }

// Taking 21 % VAT out of 100 gives 100 / 1.21 = 82.64462..., kept as 82.6446; adding it back gives
// 99.999966, which rounds to 100. In the discount rows, 50 % of 0.0001 is 0.00005, a tie that goes
// to the even 0, so the percentage is 0 and the discounted amount stays 0.0001. That result needs
// the discount rounded before it is subtracted, since rounding 0.0001 x 0.5 directly would give 0.
// The case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Totales, Calculos,
    ::testing::Values(
        CasoImporte{"sin_iva_de_121", [](const clsTotales& tot) { return tot.ImporteSinAlicIva(vb::Moneda(121), 21); },
                    vb::Moneda(100)},
        CasoImporte{"sin_iva_de_100", [](const clsTotales& tot) { return tot.ImporteSinAlicIva(vb::Moneda(100), 21); },
                    M(826446)},
        CasoImporte{"sin_iva_10_5", [](const clsTotales& tot) { return tot.ImporteSinAlicIva(vb::Moneda(100), 10.5); },
                    M(904977)},
        CasoImporte{"sin_iva_a_tasa_cero", [](const clsTotales& tot) { return tot.ImporteSinAlicIva(vb::Moneda(100), 0); },
                    vb::Moneda(100)},
        CasoImporte{"con_iva_vuelve_a_100", [](const clsTotales& tot) { return tot.ImporteConIva(M(826446), 21); },
                    vb::Moneda(100)},
        CasoImporte{"con_iva_de_99_99", [](const clsTotales& tot) { return tot.ImporteConIva(M(999900), 21); },
                    M(1209879)},
        CasoImporte{"con_iva_cero_no_usa_la_alicuota_general",
                    [](const clsTotales& tot) { return tot.ImporteConIva(vb::Moneda(50), 0); }, vb::Moneda(50)},
        CasoImporte{"menos_10_por_ciento", [](const clsTotales& tot) { return tot.ImporteMenosPorcDto(vb::Moneda(100), 10); },
                    vb::Moneda(90)},
        CasoImporte{"menos_porcentaje_de_cero", [](const clsTotales& tot) { return tot.ImporteMenosPorcDto(vb::Moneda(), 10); },
                    vb::Moneda()},
        CasoImporte{"menos_cero_por_ciento", [](const clsTotales& tot) { return tot.ImporteMenosPorcDto(vb::Moneda(55), 0); },
                    vb::Moneda(55)},
        CasoImporte{"menos_porcentaje_redondeado_al_par",
                    [](const clsTotales& tot) { return tot.ImporteMenosPorcDto(M(1), 50); }, M(1)},
        CasoImporte{"porcentaje_15_de_250", [](const clsTotales& tot) { return tot.ImportePorcentajeDto(vb::Moneda(250), 15); },
                    M(375000)},
        CasoImporte{"porcentaje_cero", [](const clsTotales& tot) { return tot.ImportePorcentajeDto(vb::Moneda(250), 0); },
                    vb::Moneda()},
        CasoImporte{"porcentaje_al_par", [](const clsTotales& tot) { return tot.ImportePorcentajeDto(M(1), 50); }, vb::Moneda()},
        CasoImporte{"percepcion_5329", [](const clsTotales& tot) { return tot.ImportePercep5329(); }, vb::Moneda()}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ImporteIVA returns a double, unlike the Moneda helpers above, so digits beyond the fourth
// decimal survive. A rate of zero, or none, means the object's gAlicIVA here, whereas
// ImporteConIva takes zero as no VAT at all.
TEST_F(ImportesTotales, ElIvaNoSeRedondeaYUsaLaAlicuotaGeneralConTasaCero)
{
    clsTotales t;

    EXPECT_EQ(t.ImporteIVA(vb::Moneda(100)), 21);
    EXPECT_EQ(t.ImporteIVA(vb::Moneda(100), 0), 21);
    EXPECT_DOUBLE_EQ(t.ImporteIVA(M(333300), 21), 6.9993);
    // 21 % of 0.0001 is 0.000021, which a Moneda would round away to zero.
    EXPECT_DOUBLE_EQ(t.ImporteIVA(M(1), 21), 0.000021);
    EXPECT_EQ(t.ImporteIVA(vb::Moneda(200), 10.5), 21);
    // The general rate is read from the object at each call, so changing the field takes effect at
    // once.
    t.gAlicIVA = 27;
    EXPECT_EQ(t.ImporteIVA(vb::Moneda(100)), 27);
}

// The additional VAT depends on the condition held by the totals window, not on an argument.
// Conditions 2 and 6 give importe x rate / 100 and the other conditions tried give zero.
TEST_F(ImportesTotales, ElIvaAdicionalSoloParaLasCondiciones2Y6DeLaVentanaDeTotales)
{
    // Not const, unlike in the tests of the plain helpers, because the call may have to create the
    // window inside the object.
    clsTotales t;

    // Before any run there is no window: one is made, with no condition.
    EXPECT_EQ(t.ImporteIVAREC(vb::Moneda(100)), vb::Moneda());
    // Asserted rather than expected, because the next line goes through the window and would
    // create it by itself, hiding that the call above had not.
    ASSERT_TRUE(t.FrmMvVTotales.Creada());
    EXPECT_EQ(t.FrmMvVTotales->pCondicionIVA, QString());

    const struct {
        const char* condicion;
        // Zero or a negative rate falls back to the object's additional rate, 10.5 on the demo, so
        // -5 on 100 gives 10.50 and not -5.
        vb::Moneda alicuota;
        vb::Moneda importe;
        vb::Moneda esperado;
    } casos[] = {
        {"2", vb::Moneda(), vb::Moneda(100), M(105000)},
        {"6", vb::Moneda(), vb::Moneda(100), M(105000)},
        {"1", vb::Moneda(), vb::Moneda(100), vb::Moneda()},
        {"", vb::Moneda(), vb::Moneda(100), vb::Moneda()},
        {"2", vb::Moneda(5), vb::Moneda(100), vb::Moneda(5)},
        // 33.33 x 10.5 = 349.965, then / 100 rounds the half to even.
        {"2", M(105000), M(333300), M(34996)},
        {"2", -vb::Moneda(5), vb::Moneda(100), M(105000)},
    };
    for (const auto& c : casos) {
        // One object serves all the rows, so the condition has to be written again before each
        // call or the previous row's would still hold.
        t.FrmMvVTotales->pCondicionIVA = QLatin1String(c.condicion);
        EXPECT_EQ(t.ImporteIVAREC(c.importe, c.alicuota), c.esperado)
            << c.condicion << " " << c.alicuota.toString().toStdString();
    }
}

// Arithmetic errors leave the helpers as thrown numbers, with no message shown; the caller has to
// handle them.
TEST_F(ImportesTotales, SinAlicuotaMenos100DivideLaCuentaPorCeroYLoDejaAlLlamador)
{
    const clsTotales t;
    // A rate of -100 makes the divisor 1 + (-100 / 100) = 0.
    EXPECT_EQ(NumeroLanzado([&] { t.ImporteSinAlicIva(vb::Moneda(100), -100); }), vb::errores::DivisionPorCero);
    // The largest raw value is already at the limit of the type, so adding 21 % cannot fit.
    EXPECT_EQ(NumeroLanzado([&] { t.ImporteConIva(vb::Moneda::fromRaw(std::numeric_limits<qint64>::max()), 21); }),
              vb::errores::Desbordamiento);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// ImporteSinIvaSegunLetra on a demo object with the final-price settings.
struct CasoSinIva {
    const char* nombre;
    bool preciosFinales;
    bool preciosFinalesNeto;
    // The letter going in; the method takes it by reference and may replace it, which is why
    // letraDespues is checked as well.
    QString letra;
    bool exento;
    bool clienteExento;
    // Zero stands for the rate in force, so those rows expect 21 % to be taken out.
    double alic;
    vb::Moneda esperado;
    QString letraDespues;
};

void PrintTo(const CasoSinIva& c, std::ostream* os) { *os << c.nombre; }

class SinIvaSegunLetra : public PruebaTotales, public ::testing::WithParamInterface<CasoSinIva> {};

// Checks both results of one call, the amount returned and the letter as the caller finds it
// afterwards.
TEST_P(SinIvaSegunLetra, QuitaElIvaDeLasLetrasByC)
{
    const CasoSinIva& c = GetParam();
    // Both settings must be written before the object is created, because it reads them in its
    // constructor and not again.
    Pone(QStringLiteral("PreciosFinales"), c.preciosFinales ? QStringLiteral("SI") : QStringLiteral("NO"));
    Pone(QStringLiteral("PreciosFinalesNeto"), c.preciosFinalesNeto ? QStringLiteral("SI") : QStringLiteral("NO"));
    clsTotales t;
    // A working copy, since the parameter is const and the method needs a letter it can change.
    QString letra = c.letra;

    EXPECT_EQ(t.ImporteSinIvaSegunLetra(vb::Moneda(100), letra, c.exento, c.clienteExento, c.alic), c.esperado);
    EXPECT_EQ(letra, c.letraDespues);
}

// 100 / 1.21 to four decimals, 82.6446.
const vb::Moneda kSinIva21 = DiezMilesimos(826446);
const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");
const QString kC = QStringLiteral("C");

// With final prices, A or no letter turns into B, and the VAT then comes out as for a B. B and C
// lose it in either case of the letter, and a lower-case letter is handed back as it was. Three
// things keep the amount whole: the exempt flag, final prices that are net, and an exempt client
// when final prices are off. With net final prices an A still becomes B, although nothing is taken
// out.
INSTANTIATE_TEST_SUITE_P(
    Totales, SinIvaSegunLetra,
    ::testing::Values(
        CasoSinIva{"a_con_precios_finales_pasa_a_b", true, false, kA, false, false, 0, kSinIva21, kB},
        CasoSinIva{"a_sin_precios_finales_queda", false, false, kA, false, false, 0, vb::Moneda(100), kA},
        CasoSinIva{"sin_letra_con_precios_finales_pasa_a_b", true, false, QString(), false, false, 0, kSinIva21, kB},
        CasoSinIva{"b", false, false, kB, false, false, 0, kSinIva21, kB},
        CasoSinIva{"b_minuscula_como_b", false, false, QStringLiteral("b"), false, false, 0, kSinIva21,
                   QStringLiteral("b")},
        CasoSinIva{"c_minuscula_como_c", true, false, QStringLiteral("c"), false, false, 0, kSinIva21,
                   QStringLiteral("c")},
        CasoSinIva{"c_con_alicuota_propia", false, false, kC, false, false, 10.5, DiezMilesimos(904977), kC},
        CasoSinIva{"b_exento", false, false, kB, true, false, 0, vb::Moneda(100), kB},
        CasoSinIva{"b_con_precios_finales_netos", true, true, kB, false, false, 0, vb::Moneda(100), kB},
        CasoSinIva{"a_con_precios_finales_netos_pasa_a_b_sin_quitar", true, true, kA, false, false, 0,
                   vb::Moneda(100), kB},
        CasoSinIva{"b_cliente_exento_sin_precios_finales", false, false, kB, false, true, 0, vb::Moneda(100), kB},
        CasoSinIva{"b_cliente_exento_con_precios_finales", true, false, kB, false, true, 0, kSinIva21, kB}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// The order of the calls matters: ImporteSinIvaSegunLetra works out the rates again from mUnegocio
// and leaves them in the object, while ImporteConIvaSegunLetra uses whatever rate is already
// there. The same call with B therefore gives 121 before and 100 after.
TEST_F(ImportesTotales, SinIvaSegunLetraReleeLaAlicuotaYConIvaNo)
{
    Pone(QStringLiteral("CONDICIONIVA_UN_1"), QStringLiteral("5"));
    clsTotales t;
    t.mUnegocio = QStringLiteral("   1");

    // The rate in force is still the company's 21.
    EXPECT_EQ(t.ImporteConIvaSegunLetra(vb::Moneda(100), kB), vb::Moneda(121));
    QString letra = kB;
    // Now the unit's condition 5 takes the VAT away.
    EXPECT_EQ(t.ImporteSinIvaSegunLetra(vb::Moneda(100), letra), vb::Moneda(100));
    EXPECT_EQ(t.gAlicIVA, 0);
    EXPECT_EQ(t.ImporteConIvaSegunLetra(vb::Moneda(100), kB), vb::Moneda(100));
}

// Not the mirror image of ImporteSinIvaSegunLetra: C adds nothing here, and the exempt flag does
// not stop the VAT on a B (100 still gives 121). An exempt client does stop it.
TEST_F(ImportesTotales, ConIvaSegunLetraSoloSumaParaLaB)
{
    const clsTotales t;
    const struct {
        QString letra;
        bool exento;
        bool clienteExento;
        // Zero again means the rate in force; 10.5 on a B gives 110.50.
        double alic;
        vb::Moneda esperado;
    } casos[] = {
        {kB, false, false, 0, vb::Moneda(121)},
        {QStringLiteral("b"), false, false, 0, vb::Moneda(121)},
        {kB, true, false, 0, vb::Moneda(121)},
        {kB, false, false, 10.5, DiezMilesimos(1105000)},
        {kB, false, true, 0, vb::Moneda(100)},
        {kC, false, false, 0, vb::Moneda(100)},
        {kC, true, true, 21, vb::Moneda(100)},
        {kA, false, false, 0, vb::Moneda(100)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(t.ImporteConIvaSegunLetra(vb::Moneda(100), c.letra, c.exento, c.clienteExento, c.alic), c.esperado)
            << c.letra.toStdString() << c.exento << c.clienteExento << c.alic;
}

} // namespace
