// The totals object's creation, its settings, the VAT rates in force and
// the preparation for a new document.
#include "prueba_totales.h"

#include <QApplication>
#include <QWidget>
#include <optional>

namespace {

using Totales = PruebaTotales;

// Creation alone loads the company's condition and both rates, without Inicializa being called and
// without showing anything.
TEST_F(Totales, UnObjetoNuevoTomaLaCondicionYLasAlicuotasDeLaEmpresa)
{
    clsTotales t;

    EXPECT_EQ(t.mCondicionIvaEmpresa, QStringLiteral("1"));
    EXPECT_EQ(t.gAlicIVA, 21);
    EXPECT_EQ(t.gAlicIvaRec, 10.5);
    EXPECT_EQ(t.MpNombreEfectivo, QString());
    EXPECT_EQ(t.MpNombreTarjeta, QString());
    // Neither the totals window nor any other is made.
    EXPECT_FALSE(t.FrmMvVTotales.Creada());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// The value is stored as text with a decimal comma, yet the object ends up with 10.5, so reading
// this setting must accept the comma.
TEST_F(Totales, LaAlicuotaAdicionalDeLaDemoSeGuardaConComaDecimal)
{
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PIVAREC'")),
              QStringList{QStringLiteral("10,5")});
}

// What VerAlicIVA finds for a document, run through Inicializa.
struct CasoAlicuotas {
    const char* nombre;
    // Left empty, the company's condition applies and the unit's setting is ignored.
    QString unidad;                        // mUnegocio
    // nullopt writes nothing, which is different from writing an empty value.
    std::optional<QString> condicionUnidad; // "CONDICIONIVA_UN_1"; nullopt: missing
    std::optional<QString> condicionEmpresa; // "CONDIVAEMPRESA"; nullopt: as the demo has it
    bool cuitVacio = false;
    bool esProveedores = false;
    bool enCompras = false;                // the running program is the purchase module
    QString condicion;                     // mCondicionIvaEmpresa
    // These defaults are the demo's rates, so a row that leaves them out expects the condition to
    // change neither rate.
    double alicIVA = 21;
    double alicIvaRec = 10.5;
};

void PrintTo(const CasoAlicuotas& c, std::ostream* os) { *os << c.nombre; }

class AlicuotasEnVigor : public PruebaTotales, public ::testing::WithParamInterface<CasoAlicuotas> {};

// The constructor knows no unit yet, so the unit and the supplier side have to be set after
// creation and before Inicializa, which is the call that applies them.
TEST_P(AlicuotasEnVigor, SegunUnidadCondicionYLadoDelComprobante)
{
    const CasoAlicuotas& c = GetParam();
    if (c.condicionUnidad)
        Pone(QStringLiteral("CONDICIONIVA_UN_1"), *c.condicionUnidad);
    // The settings, the unit's CUIT and the program list are all prepared before the object
    // exists, because its constructor already reads the company's values.
    if (c.condicionEmpresa)
        Pone(QStringLiteral("CONDIVAEMPRESA"), *c.condicionEmpresa);
    if (c.cuitVacio)
        VaciaCuitDeLaUnidad();
    // Makes the running test program count as the purchase module. The name is lower-cased here
    // and upper-cased in SeLeenUnaVez, so the match has to ignore case.
    if (c.enCompras)
        ProgramasClsTotales().compras = QStringList{NombrePrograma().toLower()};
    clsTotales t;

    t.mUnegocio = c.unidad;
    t.mEsProveedores = c.esProveedores;
    t.Inicializa();

    EXPECT_EQ(t.mCondicionIvaEmpresa, c.condicion);
    EXPECT_EQ(t.gAlicIVA, c.alicIVA);
    EXPECT_EQ(t.gAlicIvaRec, c.alicIvaRec);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// The leading blank is deliberate: a unit's condition is trimmed, so the object is expected to
// hold "5".
const QString kCinco = QStringLiteral(" 5");

// Conditions 5 and 7 put both rates at zero, except on the purchase side, whether that comes from
// mEsProveedores or from the running program. The condition is compared as a number, so "05"
// counts as 5 while "5.5" does not, but the text is kept as written. A unit that does not exist or
// has no CUIT falls back to the company, whereas an existing unit without its own condition is
// left with an empty one and the normal rates. The company's own condition is not trimmed, yet " 5
// " still counts as 5.
INSTANTIATE_TEST_SUITE_P(
    Totales, AlicuotasEnVigor,
    ::testing::Values(
        CasoAlicuotas{"sin_unidad_la_empresa", {}, kCinco, {}, false, false, false, QStringLiteral("1")},
        CasoAlicuotas{"unidad_en_condicion_5_sin_iva", QStringLiteral("   1"), kCinco, {}, false, false, false,
                      QStringLiteral("5"), 0, 0},
        CasoAlicuotas{"unidad_escrita_sin_alinear", QStringLiteral("1"), QStringLiteral("05"), {}, false, false,
                      false, QStringLiteral("05"), 0, 0},
        CasoAlicuotas{"condicion_7_sin_iva", QStringLiteral("   1"), QStringLiteral("7"), {}, false, false, false,
                      QStringLiteral("7"), 0, 0},
        CasoAlicuotas{"condicion_5_5_no_es_5", QStringLiteral("   1"), QStringLiteral("5.5"), {}, false, false,
                      false, QStringLiteral("5.5")},
        CasoAlicuotas{"compra_en_condicion_5_con_iva", QStringLiteral("   1"), kCinco, {}, false, true, false,
                      QStringLiteral("5")},
        CasoAlicuotas{"modulo_de_compras_con_iva", QStringLiteral("   1"), kCinco, {}, false, false, true,
                      QStringLiteral("5")},
        CasoAlicuotas{"unidad_sin_cuit_usa_la_empresa", QStringLiteral("   1"), kCinco, {}, true, false, false,
                      QStringLiteral("1")},
        CasoAlicuotas{"unidad_inexistente_usa_la_empresa", QStringLiteral("   9"), kCinco, {}, false, false, false,
                      QStringLiteral("1")},
        CasoAlicuotas{"unidad_sin_condicion_propia", QStringLiteral("   1"), {}, {}, false, false, false,
                      QString()},
        CasoAlicuotas{"empresa_en_condicion_5_sin_recortar", {}, {}, QStringLiteral(" 5 "), false, false, false,
                      QStringLiteral(" 5 "), 0, 0}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Assigning mUnegocio recalculates nothing by itself; the condition and both rates stay the
// company's until Inicializa runs.
TEST_F(Totales, LaUnidadDeNegocioRigeRecienAlInicializar)
{
    Pone(QStringLiteral("CONDICIONIVA_UN_1"), kCinco);
    clsTotales t;

    t.mUnegocio = QStringLiteral("   1");
    EXPECT_EQ(t.mCondicionIvaEmpresa, QStringLiteral("1"));
    EXPECT_EQ(t.gAlicIVA, 21);

    t.Inicializa();
    EXPECT_EQ(t.mCondicionIvaEmpresa, QStringLiteral("5"));
    EXPECT_EQ(t.gAlicIVA, 0);
    EXPECT_EQ(t.gAlicIvaRec, 0);
}

// Rates are rounded to four decimals, 21,123456 to 21.1235, and text that is not a number gives
// zero instead of an error.
TEST_F(Totales, LasAlicuotasGuardanCuatroDecimales)
{
    Pone(QStringLiteral("PIVA"), QStringLiteral("21,123456"));
    Pone(QStringLiteral("PIVAREC"), QStringLiteral("no"));
    clsTotales t;

    EXPECT_EQ(t.gAlicIVA, 21.1235);
    EXPECT_EQ(t.gAlicIvaRec, 0);
}

// One setting read at creation.
struct CasoAjuste {
    const char* nombre;
    QString clave;
    std::optional<QString> valor; // nullopt: missing
    // Flags and the price class share this one int, so that a single table and test body can cover
    // both.
    int esperado;                 // the price class, or 1 / 0 for a flag
    // Placed last with a default, so that rows which do not depend on the running program can
    // leave it out.
    enum { Ninguno, Compras, PuntoDeVenta } programa = Ninguno;
};

void PrintTo(const CasoAjuste& c, std::ostream* os) { *os << c.nombre; }

class AjustesAlCrear : public PruebaTotales, public ::testing::WithParamInterface<CasoAjuste> {};

// Reads the value after creation, then changes the setting, runs Inicializa and reads it again.
// Both readings must match, so a new value of these settings reaches new objects and not existing
// ones.
TEST_P(AjustesAlCrear, SeLeenUnaVez)
{
    const CasoAjuste& c = GetParam();
    if (c.valor)
        Pone(c.clave, *c.valor);
    else
        Quita(c.clave);
    // The program lists must be filled before the object is created, since they decide
    // PreciosFinales together with the stored setting.
    if (c.programa == CasoAjuste::Compras)
        ProgramasClsTotales().compras = QStringList{NombrePrograma()};
    // The program's name comes second, so the whole list has to be searched and not just its first
    // entry.
    if (c.programa == CasoAjuste::PuntoDeVenta)
        ProgramasClsTotales().puntoDeVenta = QStringList{QStringLiteral("OTRO"), NombrePrograma().toUpper()};
    clsTotales t;

    // The price class is a number and has its own accessor; the other keys name flags, which
    // Bandera looks up by the setting's key.
    const int leido = c.clave == QStringLiteral("ClasePrecioOferta") ? AccesoClsTotales::ClasePrecioOferta(t)
                                                                      : AccesoClsTotales::Bandera(t, c.clave);
    EXPECT_EQ(leido, c.esperado);
    // Changing the setting afterwards changes nothing.
    Pone(c.clave, QStringLiteral("SI"));
    // Inicializa recalculates the VAT rates, so it is the likeliest place for the settings to be
    // read again. If it did, a flag that was off would turn on, and a class of 3 would become 0
    // because "SI" has no number.
    t.Inicializa();
    const int despues = c.clave == QStringLiteral("ClasePrecioOferta") ? AccesoClsTotales::ClasePrecioOferta(t)
                                                                        : AccesoClsTotales::Bandera(t, c.clave);
    EXPECT_EQ(despues, c.esperado);
}

const QString kClase = QStringLiteral("ClasePrecioOferta");
const QString kFinales = QStringLiteral("PreciosFinales");

// The price class takes the number at the start of the text and rounds ties to even: 2.5 gives 2,
// 3.5 gives 4, "3x" gives 3 and "x3" gives 0. A flag is on for SI in any mix of case, but a blank
// on either side turns it off, as does a missing setting. For PreciosFinales the running program
// overrides the stored value: off in the purchase module even with SI, on at the point of sale
// even with NO.
INSTANTIATE_TEST_SUITE_P(
    Totales, AjustesAlCrear,
    ::testing::Values(
        CasoAjuste{"clase_2_5_al_par", kClase, QStringLiteral("2.5"), 2},
        CasoAjuste{"clase_3_5_al_par", kClase, QStringLiteral("3.5"), 4},
        CasoAjuste{"clase_3x_toma_el_numero", kClase, QStringLiteral("3x"), 3},
        CasoAjuste{"clase_sin_numero", kClase, QStringLiteral("x3"), 0},
        CasoAjuste{"clase_faltante", kClase, std::nullopt, 0},
        CasoAjuste{"finales_si_capitalizado", kFinales, QStringLiteral("Si"), 1},
        CasoAjuste{"finales_con_blanco_delante", kFinales, QStringLiteral(" SI"), 0},
        CasoAjuste{"finales_con_blanco_detras", kFinales, QStringLiteral("SI "), 0},
        CasoAjuste{"finales_faltante", kFinales, std::nullopt, 0},
        CasoAjuste{"finales_en_compras_apagado", kFinales, QStringLiteral("SI"), 0, CasoAjuste::Compras},
        CasoAjuste{"finales_en_punto_de_venta_encendido", kFinales, QStringLiteral("NO"), 1,
                   CasoAjuste::PuntoDeVenta},
        CasoAjuste{"oferta_cantidad_precio_unitario", QStringLiteral("OfertaCantidadPrecioUnitario"),
                   QStringLiteral("si"), 1},
        CasoAjuste{"oferta_por_descuento", QStringLiteral("OfertaPorDescuento"), QStringLiteral("SI"), 1},
        CasoAjuste{"multiples_descuentos_compras", QStringLiteral("UsaMultiplesDescuentosCompras"),
                   QStringLiteral("sI"), 1},
        CasoAjuste{"clase_2_con_iva", QStringLiteral("Clase2ConIVA"), QStringLiteral("SI"), 1},
        CasoAjuste{"maestro_con_iva", QStringLiteral("MaestroArticuloConIVA"), QStringLiteral("SI"), 1},
        CasoAjuste{"compra_solo_de_lista", QStringLiteral("CompraSoloLoDeLista"), QStringLiteral("SI"), 1},
        CasoAjuste{"finales_percepciones", QStringLiteral("PreciosFinalesPerc"), QStringLiteral("SI"), 1},
        CasoAjuste{"finales_neto", QStringLiteral("PreciosFinalesNeto"), QStringLiteral("SI"), 1},
        CasoAjuste{"lista_bruta_en_compras", QStringLiteral("CompraImporteListaBruto"), QStringLiteral("SI"), 1},
        CasoAjuste{"lista_bruta_no", QStringLiteral("CompraImporteListaBruto"), QStringLiteral("NO"), 0}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// With a single setting on, a flag that was read from PreciosFinalesNeto by mistake would show up
// as true in the loop.
TEST_F(Totales, CadaBanderaSeLeeDeSuPropioAjuste)
{
    // The demo's article master holds VAT-inclusive prices; this test wants every flag but one off.
    Quita(QStringLiteral("MaestroArticuloConIVA"));
    // Written before the object is created, as the flags are taken in the constructor.
    Pone(QStringLiteral("PreciosFinalesNeto"), QStringLiteral("SI"));
    clsTotales t;

    for (const char* clave : {"OfertaCantidadPrecioUnitario", "OfertaPorDescuento", "UsaMultiplesDescuentosCompras",
                              "Clase2ConIVA", "MaestroArticuloConIVA", "CompraSoloLoDeLista", "PreciosFinales",
                              "PreciosFinalesPerc", "CompraImporteListaBruto"})
        EXPECT_FALSE(AccesoClsTotales::Bandera(t, QLatin1String(clave))) << clave;
    EXPECT_TRUE(AccesoClsTotales::Bandera(t, QStringLiteral("PreciosFinalesNeto")));
}

// Fills the object as a finished document would leave it, then checks which fields Inicializa
// clears and which it leaves alone. A field that should be cleared but is not would carry one
// document's amounts into the next.
TEST_F(Totales, InicializaPoneEnCeroLosTotalesDelDocumentoAnteriorYConservaElResto)
{
    clsTotales t;
    // Pointers to members let the same lists drive both the filling and the checking, so a field
    // cannot be set here and then forgotten below.
    double clsTotales::*porcentajes[] = {&clsTotales::mDescuento, &clsTotales::mDescuento1, &clsTotales::mDescuento2,
                                          &clsTotales::mDescuento3};
    vb::Moneda clsTotales::*importes[] = {
        &clsTotales::mImporteFCAnticipo,   &clsTotales::mImporteDescuento,    &clsTotales::mImporteDescuento1,
        &clsTotales::mImporteDescuento2,   &clsTotales::mImporteDescuento3,   &clsTotales::mSubtotal,
        &clsTotales::mImporteIVA,          &clsTotales::mImporteIVARec,       &clsTotales::mImporteIVA2,
        &clsTotales::mImporteIVA3,         &clsTotales::mImporteNetoDelIVA,   &clsTotales::mImporteNetoDelIVA1,
        &clsTotales::mImporteNetoDelIVA2,  &clsTotales::mImporteNetoDelIVA3,  &clsTotales::mImporteIVAInsumos,
        &clsTotales::mImporteIVAOtros,     &clsTotales::mPercepcionIVA,       &clsTotales::mPercepcionOTRAS,
        &clsTotales::mPercepcionIBrutos,   &clsTotales::mPercepcionGanancias, &clsTotales::mRetencionGanancias,
        &clsTotales::mImpuestoInterno,     &clsTotales::mImpuestoITC,         &clsTotales::mNetoGravado,
        &clsTotales::mNetoNoGravado,       &clsTotales::mNetoNOGravadoInsumos, &clsTotales::mTotal,
        &clsTotales::mServiciosSinIVA,     &clsTotales::mRepuestosSinIVA,     &clsTotales::mOtrosSinIVA,
        &clsTotales::mTotalM3,             &clsTotales::mTotalBL,             &clsTotales::mTotalKG};
    // 4 percentages and 33 amounts. Adding or removing a field in either list means changing this
    // count too.
    ASSERT_EQ(std::size(porcentajes) + std::size(importes), 37u);
    // A first document's results.
    for (auto p : porcentajes)
        t.*p = 12.5;
    // 123.4567, a value other than zero, so that the zeros found later can only come from
    // Inicializa.
    for (auto i : importes)
        t.*i = DiezMilesimos(1234567);
    // This account is emptied along with the totals; the fields set below it must survive.
    t.mCtaPercepcionesOTRAS = QStringLiteral("2110");
    t.mTotalDebitos = vb::Moneda(121);
    t.Aceptar = true;
    t.MPorcMDescuento1 = 5;
    t.MImpMDescuento1 = vb::Moneda(6);
    t.mNetoGravado1CDto = vb::Moneda(95);
    t.mTotalCobrado = vb::Moneda(121);
    // A text field separate from the numeric gAlicIVA: Inicializa works out gAlicIVA again but
    // leaves this one as it was.
    t.mAlicIVA = QStringLiteral("21");
    t.mTc = QStringLiteral("FC");
    // The first access through the pointer creates the window, so from here on the object owns one
    // with condition 2.
    t.FrmMvVTotales->pCondicionIVA = QStringLiteral("2");

    t.Inicializa();

    for (auto p : porcentajes)
        EXPECT_EQ(t.*p, 0);
    for (auto i : importes)
        EXPECT_EQ(t.*i, vb::Moneda());
    EXPECT_EQ(t.mTotal, vb::Moneda());
    EXPECT_EQ(t.mCtaPercepcionesOTRAS, QString());
    EXPECT_EQ(t.mTotalDebitos, vb::Moneda(121));
    EXPECT_TRUE(t.Aceptar);
    EXPECT_EQ(t.MPorcMDescuento1, 5);
    EXPECT_EQ(t.MImpMDescuento1, vb::Moneda(6));
    EXPECT_EQ(t.mNetoGravado1CDto, vb::Moneda(95));
    EXPECT_EQ(t.mTotalCobrado, vb::Moneda(121));
    EXPECT_EQ(t.mAlicIVA, QStringLiteral("21"));
    EXPECT_EQ(t.mTc, QStringLiteral("FC"));
    // Checked before the pointer is used, because going through it would create a new window and
    // hide that the old one had been lost.
    ASSERT_TRUE(t.FrmMvVTotales.Creada());
    // The condition belongs to the window and outlives Inicializa, so ImporteIVAREC would go on
    // using it until it is set again.
    EXPECT_EQ(t.FrmMvVTotales->pCondicionIVA, QStringLiteral("2"));
}

} // namespace
