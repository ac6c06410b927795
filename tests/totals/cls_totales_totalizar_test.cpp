// Document totals: the grid passes by VAT rate, the perceptions, the
// totals-only shortcuts and the purchase VAT book reload, on grids built in
// code over the demo (VAT 21, surcharge "10,5", 2 decimals, customer in
// condition "1", letter "A" unless a case says otherwise).
#include "prueba_totalizar.h"

#include "common/formatos.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "startup/configuracion_precargada.h"
#include "support/mensajes_guionados.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

vb::Moneda M(qint64 diezMilesimos) { return DiezMilesimos(diezMilesimos); }

// A cell to write: row (from 1), column, text.
struct Celda {
    long fila;
    long columna;
    const char* texto;
};

std::unique_ptr<GrillaTexto> Grilla(const char* nombre, long columnas, std::initializer_list<Celda> celdas)
{
    long filas = 1;
    for (const Celda& c : celdas)
        filas = std::max(filas, c.fila + 1);
    auto g = std::make_unique<GrillaTexto>(QString::fromLatin1(nombre), filas, columnas);
    for (const Celda& c : celdas)
        g->SetTextMatrix(c.fila, c.columna, QString::fromUtf8(c.texto));
    return g;
}

// One article line: code "A<row>", quantity, price without VAT (column 20),
// price as entered (column 17), own rate (column 36).
struct Linea {
    const char* cantidad;
    const char* precio;
    const char* bruto;
    const char* tasa;
};

std::unique_ptr<GrillaTexto> Articulos(std::initializer_list<Linea> lineas)
{
    auto g = std::make_unique<GrillaTexto>(QStringLiteral("MSFlexGrid2"), long(lineas.size()) + 1,
                                           ColArticulos::NumeroColumnas);
    long f = 1;
    for (const Linea& l : lineas) {
        g->SetTextMatrix(f, ColArticulos::IdArticulo, QStringLiteral("A%1").arg(f));
        g->SetTextMatrix(f, ColArticulos::Cantidad, QString::fromLatin1(l.cantidad));
        g->SetTextMatrix(f, ColArticulos::AuxPrecioSinIVA, QString::fromLatin1(l.precio));
        g->SetTextMatrix(f, ColArticulos::ArtImporte, QString::fromLatin1(l.bruto));
        g->SetTextMatrix(f, ColArticulos::TasaIVA, QString::fromLatin1(l.tasa));
        ++f;
    }
    return g;
}

class Totalizar : public PruebaTotalizar {
public:
    void Ejecuta(const QString& sql) { base_->ejecuta(sql); }
    void Ajuste(const char* clave, const char* valor) { Pone(QString::fromLatin1(clave), QString::fromLatin1(valor)); }
    // Both agent switches on.
    void Agente()
    {
        Ajuste("AGENTEDERETENCION", "SI");
        Ajuste("AGENTEDERETENCIONGAN", "SI");
    }
    // The demo VAT perception's minimum.
    void MinimoIVA(int minimo)
    {
        Ejecuta(QStringLiteral("UPDATE V_Ta_Percepcion SET MinimoNoImponible = %1 WHERE IdPercepcion = '   1'")
                    .arg(minimo));
    }

};

// One document: its grids, letter and perception ids, the settings it
// needs, and what the run must leave.
struct Documento {
    std::unique_ptr<GrillaTexto> tareas, articulos, otros;
    QString letra = QStringLiteral("A");
    QString idIB, idIVA;
    QString tc;
};

struct CasoTotal {
    const char* nombre;
    std::function<void(Totalizar&, Documento&)> prepara;
    vb::Moneda total;
    std::function<void(const clsTotales&)> comprueba;
};

void PrintTo(const CasoTotal& c, std::ostream* os) { *os << c.nombre; }

class Casos : public Totalizar, public ::testing::WithParamInterface<CasoTotal> {};

TEST_P(Casos, TotalDelDocumento)
{
    Documento d;
    GetParam().prepara(*this, d);
    clsTotales t;
    t.mTc = d.tc;
    const vb::Moneda total = t.ObtieneImporte(d.tareas.get(), d.articulos.get(), d.otros.get(), QStringLiteral("1"),
                                              d.letra, d.idIB, d.idIVA);
    EXPECT_EQ(total, GetParam().total);
    EXPECT_EQ(t.mTotal, GetParam().total);
    EXPECT_EQ(t.mTotalDebitos, GetParam().total);
    if (GetParam().comprueba)
        GetParam().comprueba(t);
}

void DiezPorCien(Totalizar&, Documento& d)
{
    d.articulos = Articulos({{"10", "100", "121", ""}});
}

INSTANTIATE_TEST_SUITE_P(
    Grillas, Casos,
    ::testing::Values(
        CasoTotal{"tarea_de_hora_y_media",
                  [](Totalizar&, Documento& d) {
                      d.tareas = Grilla("MSFlexGrid1", ColTareas::NumeroColumnas,
                                        {{1, ColTareas::IdTarea, "T1"}, {1, ColTareas::HorasEstimadas, "1:30"},
                                         {1, ColTareas::ImporteSinIVA, "100"}, {1, ColTareas::AuxTasaIVA, "21"}});
                  },
                  M(1815000),
                  [](const clsTotales& tot) {
                      const AcumuladosTotalizar& a = tot.mAcumTotalizar;
                      EXPECT_EQ(a.pNetoGravado, vb::Moneda(150));
                      EXPECT_EQ(a.ImporteIVATodas, M(315000));
                      EXPECT_EQ(a.pAlicIVA, 21.0f);
                      EXPECT_EQ(a.pImporteIVA, M(315000));
                      EXPECT_TRUE(a.pTieneTasaIVADiferencial);
                      EXPECT_EQ(tot.mServiciosSinIVA, vb::Moneda(150));
                      EXPECT_EQ(tot.mAlicIVA, QStringLiteral("21,00"));
                  }},
        // A task without a duration is worth nothing and bears no VAT.
        CasoTotal{"tarea_sin_duracion",
                  [](Totalizar&, Documento& d) {
                      d.tareas = Grilla("MSFlexGrid1", ColTareas::NumeroColumnas,
                                        {{1, ColTareas::IdTarea, "T1"}, {1, ColTareas::ImporteSinIVA, "100"}});
                  },
                  vb::Moneda(),
                  [](const clsTotales& tot) {
                      EXPECT_EQ(tot.mAcumTotalizar.ImporteIVATodas, vb::Moneda());
                      EXPECT_EQ(tot.mAcumTotalizar.pAlicIVA, 0.0f);
                  }},
        CasoTotal{"precio_final_letra_b",
                  [](Totalizar&, Documento& d) {
                      d.letra = QStringLiteral("B");
                      d.articulos = Articulos({{"3", "99,99", "121", "21"}});
                  },
                  vb::Moneda(363),
                  [](const clsTotales& tot) {
                      EXPECT_EQ(tot.mAcumTotalizar.pNetoGravado, vb::Moneda(300));
                      EXPECT_EQ(tot.mAcumTotalizar.ImporteIVATodas, vb::Moneda(63));
                      EXPECT_EQ(tot.mAcumTotalizar.pImporteIvaInsumos, M(629937));
                      EXPECT_EQ(tot.mRepuestosSinIVA, M(2999700));
                  }},
        // The same line in a customer order is never recomputed.
        CasoTotal{"precio_final_en_pedido",
                  [](Totalizar&, Documento& d) {
                      d.letra = QStringLiteral("B");
                      d.tc = QStringLiteral("np");
                      d.articulos = Articulos({{"3", "99,99", "121", "21"}});
                  },
                  M(3629600), nullptr},
        // A concept bears VAT at the rate it is filed under.
        CasoTotal{"concepto_al_10_5",
                  [](Totalizar&, Documento& d) {
                      d.otros = Grilla("MSFlexGrid3", ColOtrosConceptos::NumeroColumnas,
                                       {{1, ColOtrosConceptos::OCDescripcion, "FLETE"},
                                        {1, ColOtrosConceptos::OCImporteSinIva, "50"},
                                        {1, ColOtrosConceptos::AuxOC6, "10,5"}});
                  },
                  M(552500),
                  [](const clsTotales& tot) {
                      const AcumuladosTotalizar& a = tot.mAcumTotalizar;
                      EXPECT_EQ(a.pAlicIVA, 10.5f);
                      EXPECT_EQ(a.pImporteIVA, M(52500));
                      EXPECT_EQ(a.pNetoGravado1, vb::Moneda(50));
                      EXPECT_EQ(tot.mImporteIVAOtros, M(52500));
                      EXPECT_TRUE(a.pTieneTasaIVADiferencial);
                  }},
        CasoTotal{"cuatro_alicuotas",
                  [](Totalizar&, Documento& d) {
                      d.articulos = Articulos({{"1", "100", "", "21"}, {"1", "100", "", "10,5"},
                                               {"1", "100", "", "27"}, {"1", "100", "", "5"}});
                  },
                  M(4635000),
                  [](const clsTotales& tot) {
                      const AcumuladosTotalizar& a = tot.mAcumTotalizar;
                      EXPECT_EQ(a.pAlicIVA, 21.0f);
                      EXPECT_EQ(a.pAlicIVA2, 10.5f);
                      EXPECT_EQ(a.pAlicIVA3, 27.0f);
                      EXPECT_EQ(a.AlicuotaSinLugar, 5.0f);
                      EXPECT_EQ(a.pImporteIVA + a.pImporteIVA2 + a.pImporteIVA3, M(585000));
                      EXPECT_EQ(a.pNetoGravado3, vb::Moneda(100));
                  }},
        // A negative line is filed under the default rate like any other.
        CasoTotal{"linea_negativa",
                  [](Totalizar&, Documento& d) {
                      d.articulos = Articulos({{"3", "100", "", ""}, {"-1", "100", "", ""}});
                  },
                  vb::Moneda(242),
                  [](const clsTotales& tot) {
                      EXPECT_EQ(tot.mAcumTotalizar.pAlicIVA, 21.0f);
                      EXPECT_EQ(tot.mAcumTotalizar.pImporteIVA, vb::Moneda(42));
                      EXPECT_EQ(tot.mAcumTotalizar.pNetoGravado1, vb::Moneda(200));
                      EXPECT_FALSE(tot.mAcumTotalizar.pTieneTasaIVADiferencial);
                  }},
        CasoTotal{"percepciones",
                  [](Totalizar& p, Documento& d) {
                      p.Agente();
                      DiezPorCien(p, d);
                      d.idIVA = QStringLiteral("1");
                      d.idIB = QStringLiteral("2");
                  },
                  vb::Moneda(1265),
                  [](const clsTotales& tot) {
                      EXPECT_EQ(tot.mAcumTotalizar.pPercepcionIVA, vb::Moneda(30));
                      EXPECT_EQ(tot.mAcumTotalizar.pPercepcionIBrutos, vb::Moneda(25));
                      EXPECT_EQ(tot.mPorcentajeRetIVA, vb::Moneda(3));
                      EXPECT_EQ(tot.mPorcentajeRetIB, M(25000));
                  }},
        // Each perception tests its own minimum: the VAT one's does not
        // drop the "RB" row of a gross-income id without a row.
        CasoTotal{"minimo_propio",
                  [](Totalizar& p, Documento& d) {
                      p.Agente();
                      p.MinimoIVA(2000);
                      DiezPorCien(p, d);
                      d.otros = Grilla("MSFlexGrid3", ColOtrosConceptos::NumeroColumnas,
                                       {{1, ColOtrosConceptos::OCDescripcion, "PERC. IIBB"},
                                        {1, ColOtrosConceptos::OCImporteSinIva, "15"},
                                        {1, ColOtrosConceptos::LibreOC4, "RB"}});
                      d.idIVA = QStringLiteral("1");
                      d.idIB = QStringLiteral("9");
                  },
                  vb::Moneda(1225),
                  [](const clsTotales& tot) {
                      EXPECT_EQ(tot.mAcumTotalizar.pPercepcionIVA, vb::Moneda());
                      EXPECT_EQ(tot.mAcumTotalizar.pPercepcionIBrutos, vb::Moneda(15));
                      EXPECT_EQ(tot.mPorcentajeRetIB, vb::Moneda());
                  }},
        CasoTotal{"precio_final_con_percepcion",
                  [](Totalizar& p, Documento& d) {
                      p.Agente();
                      p.Ajuste("PreciosFinales", "SI");
                      p.MinimoIVA(0);
                      d.letra = QStringLiteral("B");
                      d.articulos = Articulos({{"1", "1000", "1210", "21"}});
                      d.idIVA = QStringLiteral("1");
                  },
                  vb::Moneda(1210),
                  [](const clsTotales& tot) {
                      EXPECT_EQ(tot.mAcumTotalizar.pNetoGravado, M(9758065));
                      EXPECT_EQ(tot.mAcumTotalizar.pNetoGravado1, M(9758065));
                      EXPECT_EQ(tot.mAcumTotalizar.pPercepcionIVA, M(292700));
                  }},
        // The single rate of the document is the one taken out.
        CasoTotal{"precio_final_al_10_5",
                  [](Totalizar& p, Documento& d) {
                      p.Agente();
                      p.Ajuste("PreciosFinales", "SI");
                      p.MinimoIVA(0);
                      d.letra = QStringLiteral("B");
                      d.articulos = Articulos({{"1", "1000", "1105", "10,5"}});
                      d.idIVA = QStringLiteral("1");
                  },
                  vb::Moneda(1105),
                  [](const clsTotales& tot) {
                      EXPECT_EQ(tot.mAcumTotalizar.pNetoGravado, M(9735683));
                      EXPECT_EQ(tot.mAcumTotalizar.pPercepcionIVA, M(292100));
                  }}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace

namespace {

using Atajos = Totalizar;

std::unique_ptr<GrillaTexto> Vacia(const char* nombre, long columnas)
{
    return std::make_unique<GrillaTexto>(QString::fromLatin1(nombre), 1, columnas);
}

TEST_F(Atajos, TresGrillasVaciasDanCeroSinVentanaNiTocarLosPagos)
{
    auto tareas = Vacia("MSFlexGrid1", ColTareas::NumeroColumnas);
    auto articulos = Vacia("MSFlexGrid2", ColArticulos::NumeroColumnas);
    auto otros = Vacia("MSFlexGrid3", ColOtrosConceptos::NumeroColumnas);
    clsTotales t;
    t.mTienePagos = true;
    t.mTotalDebitos = vb::Moneda(7);

    EXPECT_EQ(t.ObtieneImporte(tareas.get(), articulos.get(), otros.get()), vb::Moneda());
    EXPECT_EQ(t.mTotalDebitos, vb::Moneda());
    EXPECT_TRUE(t.mTienePagos);
    EXPECT_EQ(t.ObtieneImporteNeto(tareas.get(), articulos.get(), otros.get()), vb::Moneda());
    EXPECT_TRUE(t.mTienePagos);
    EXPECT_FALSE(t.FrmMvVTotales->pAcepto);
}

TEST_F(Atajos, ElNetoDeLineasExentasEsElNoGravado)
{
    auto articulos = Articulos({{"2", "50", "", ""}});
    articulos->SetTextMatrix(1, ColArticulos::AuxEsExento, QStringLiteral(" 1 "));
    auto otros = Grilla("MSFlexGrid3", ColOtrosConceptos::NumeroColumnas,
                        {{1, ColOtrosConceptos::OCDescripcion, "SELLADO"},
                         {1, ColOtrosConceptos::OCImporteSinIva, "30"},
                         {1, ColOtrosConceptos::AuxOC6, "-1"}});
    clsTotales t;

    EXPECT_EQ(t.ObtieneImporteNeto(nullptr, articulos.get(), otros.get(), QStringLiteral("1"), QStringLiteral("A")),
              vb::Moneda(130));
    EXPECT_EQ(t.mNetoGravado, vb::Moneda());
    EXPECT_EQ(t.mNetoNoGravado, vb::Moneda(130));
    EXPECT_EQ(t.mTotal, vb::Moneda(130));
    EXPECT_EQ(t.mAcumTotalizar.pNetoNOGravadoInsumos, vb::Moneda(100));
    EXPECT_EQ(t.mAcumTotalizar.pNetoNOGravadoOtrosC, vb::Moneda(30));
    EXPECT_EQ(t.mAcumTotalizar.pAlicIVA, 0.0f);
}

TEST_F(Atajos, LosBultosSumanCantidadesSinUnidadDeBultosYLaColumnaDeBultosConElla)
{
    auto articulos = Articulos({{"3", "10", "", ""}, {"2", "10", "", ""}});
    articulos->SetTextMatrix(1, ColArticulos::Cant_BL, QStringLiteral(" 1 "));
    articulos->SetTextMatrix(2, ColArticulos::Cant_BL, QStringLiteral("4"));
    articulos->SetTextMatrix(1, ColArticulos::CANT_KG, QStringLiteral("7,5"));
    clsTotales t;

    t.ObtieneImporte(nullptr, articulos.get(), nullptr);
    EXPECT_EQ(t.mTotalBL, vb::Moneda(5));
    EXPECT_EQ(t.mTotalKG, vb::Moneda());

    gUnidadBL = QStringLiteral("BU");
    gUnidadKG = QStringLiteral("KG");
    t.ObtieneImporte(nullptr, articulos.get(), nullptr);
    EXPECT_EQ(t.mTotalBL, vb::Moneda(5));
    EXPECT_EQ(t.mTotalKG, M(75000));

    // No articles grid: the load totals are still reset.
    t.ObtieneImporte(nullptr, nullptr, nullptr);
    EXPECT_EQ(t.mTotalBL, vb::Moneda());
    EXPECT_EQ(t.mTotalKG, vb::Moneda());
}

TEST_F(Atajos, RedondeosDeLineaPositivosAlNetoYNegativosANinguno)
{
    auto articulos = Articulos({{"1", "100", "", ""}, {"1", "100", "", ""}});
    articulos->SetTextMatrix(1, ColArticulos::AuxRedondeoLinea, QStringLiteral("-0,01"));
    articulos->SetTextMatrix(2, ColArticulos::AuxRedondeoLinea, QStringLiteral("-0,01"));
    clsTotales t;

    t.ObtieneImporte(nullptr, articulos.get(), nullptr);
    EXPECT_EQ(t.mAcumTotalizar.pParcial, M(1999800));
    EXPECT_EQ(t.mNetoGravado, vb::Moneda(200));
    EXPECT_EQ(t.mNetoNoGravado, vb::Moneda());

    articulos->SetTextMatrix(2, ColArticulos::AuxRedondeoLinea, QStringLiteral("0,04"));
    t.ObtieneImporte(nullptr, articulos.get(), nullptr);
    EXPECT_EQ(t.mNetoGravado, M(2000300));

    articulos->SetTextMatrix(1, ColArticulos::AuxEsExento, QStringLiteral("1"));
    articulos->SetTextMatrix(2, ColArticulos::AuxEsExento, QStringLiteral("1"));
    t.ObtieneImporte(nullptr, articulos.get(), nullptr);
    EXPECT_EQ(t.mNetoGravado, vb::Moneda());
    EXPECT_EQ(t.mNetoNoGravado, M(2000300));
}

TEST_F(Atajos, ElRecargoDeTarjetaSeCuentaPorSuCuentaAunSinDetalle)
{
    auto otros = Grilla("MSFlexGrid3", ColOtrosConceptos::NumeroColumnas,
                        {{1, ColOtrosConceptos::OCImporteSinIva, "12"}, {1, ColOtrosConceptos::Cuenta, " 43101 "},
                         {2, ColOtrosConceptos::OCDescripcion, "RECARGO"}, {2, ColOtrosConceptos::OCImporteSinIva, "8"},
                         {2, ColOtrosConceptos::Cuenta, "50000"}});
    clsTotales t;

    t.ObtieneImporte(nullptr, nullptr, otros.get());
    EXPECT_EQ(t.mAcumTotalizar.RecargoTarjeta, vb::Moneda(12));
    EXPECT_EQ(t.mAcumTotalizar.pOtrosSinIVA, vb::Moneda(8));

    Ajuste("CtaRecargo", "50000");
    t.ObtieneImporte(nullptr, nullptr, otros.get());
    EXPECT_EQ(t.mAcumTotalizar.RecargoTarjeta, vb::Moneda(8));
}

TEST_F(Atajos, ElIvaAdicionalDeUnaTareaVaALaMitadDeSuAlicuota)
{
    auto tareas = Grilla("MSFlexGrid1", ColTareas::NumeroColumnas,
                         {{1, ColTareas::IdTarea, "T1"}, {1, ColTareas::HorasEstimadas, "1:30"},
                          {1, ColTareas::ImporteSinIVA, "100"}, {1, ColTareas::AuxTasaIVA, "21"},
                          {2, ColTareas::IdTarea, "T2"}, {2, ColTareas::HorasEstimadas, "2"},
                          {2, ColTareas::ImporteSinIVA, "10"}, {2, ColTareas::AuxTasaIVA, "10,5"},
                          {2, ColTareas::AuxEsExento, "1"}});
    clsTotales t;

    EXPECT_EQ(t.ObtieneImporte(tareas.get(), nullptr, nullptr, QStringLiteral("2")), M(2172500));
    EXPECT_EQ(t.mAcumTotalizar.pImporteIVARec, M(157500));
    // The exempt row's own rate marks the document but fills no slot.
    EXPECT_TRUE(t.mAcumTotalizar.pTieneTasaIVADiferencial);
    EXPECT_EQ(t.mAcumTotalizar.pAlicIVA2, 0.0f);
    EXPECT_EQ(t.mNetoNoGravado, vb::Moneda(20));
}

TEST_F(Atajos, SoloTotalizarGanaAlTotalDeTarjeta)
{
    auto articulos = Articulos({{"1", "100", "", ""}});
    clsTotales t;
    t.mTotalCobrarComanda = vb::Moneda(5);
    t.mTienePagos = true;

    t.Totalizar(nullptr, articulos.get(), nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false, false,
                true, QStringLiteral("NOENVIADO"), {}, true, {}, {}, nullptr, {}, {}, true);
    EXPECT_EQ(t.mTotal, vb::Moneda(121));
    EXPECT_EQ(t.mTotalCobrarComanda, vb::Moneda(5));
    EXPECT_FALSE(t.mTienePagos);

    t.Totalizar(nullptr, articulos.get(), nullptr, QStringLiteral("1"), QStringLiteral("b"), false, false, false,
                false, QStringLiteral("NOENVIADO"), {}, false, {}, {}, nullptr, {}, {}, true);
    EXPECT_EQ(t.mTotalCobrarComanda, vb::Moneda(121));
    EXPECT_EQ(t.mAcumTotalizar.DecimalesEntrega, 4);
    // The window, loaded only to work out the payment totals, goes with the run.
    EXPECT_FALSE(t.FrmMvVTotales.Creada());

    t.Totalizar(nullptr, articulos.get(), nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false, false,
                false, QStringLiteral("NOENVIADO"), {}, false);
    EXPECT_EQ(t.mAcumTotalizar.DecimalesEntrega, kDecimalesConfig);
}

// A totals-only run with a branch, as the document windows make it.
void SoloTotales(clsTotales& t, GrillaTexto* articulos, GrillaTexto* otros, const char* letra, const char* idIB,
                 const char* idIVA, const char* sucursal)
{
    t.Totalizar(nullptr, articulos, otros, QStringLiteral("1"), QString::fromLatin1(letra), false, false, false, false,
                QStringLiteral("NOENVIADO"), {}, true, QString::fromLatin1(idIB), QString::fromLatin1(idIVA), nullptr,
                {}, QString::fromLatin1(sucursal));
}

TEST_F(Atajos, PrecioFinalConIngresosBrutosSegunElPuntoDeVentaDeRentas)
{
    Agente();
    Ajuste("PreciosFinalesPerc", "SI");
    Ejecuta(QStringLiteral("UPDATE V_Ta_Percepcion SET MinimoNoImponible = 0 WHERE IdPercepcion = '   2'"));
    auto articulos = Articulos({{"1", "1000", "1210", "21"}});
    clsTotales t;

    // Another branch than the configured point: the perception comes out
    // of the final price.
    SoloTotales(t, articulos.get(), nullptr, "B", "2", "", "1");
    EXPECT_EQ(t.mAcumTotalizar.pNetoGravado, M(9797571));
    EXPECT_EQ(t.mAcumTotalizar.pPercepcionIBrutos, M(244900));
    EXPECT_EQ(t.mPorcentajeRetIB, M(25000));
    EXPECT_EQ(t.mTotal, vb::Moneda(1210));

    // The configured point with its own perception kept apart: nothing is
    // recomputed.
    Ajuste("PuntoVentaRentas", "1");
    SoloTotales(t, articulos.get(), nullptr, "B", "2", "", "0001");
    EXPECT_EQ(t.mAcumTotalizar.pNetoGravado, vb::Moneda(1000));
    EXPECT_EQ(t.mAcumTotalizar.pPercepcionIBrutos, vb::Moneda(25));
    EXPECT_EQ(t.mTotal, vb::Moneda(1235));
}

// At final prices an exempt or not-taxed line is priced as it stands: it
// raises the document's total by its own amount, whatever perceptions are
// taken out of the taxed lines, and the parts still add up to the total.
TEST_F(Atajos, APreciosFinalesUnaLineaNoGravadaSumaSuImporteExacto)
{
    struct Caso {
        const char* nombre;
        const char* cantidad;  // of the line of 121 at 21 %
        bool agente;
        const char* idIB;
        const char* idIVA;
        const char* sucursal;
        std::function<void(Atajos&)> ajustes;
        bool segundaAlicuota;  // a line of 110,50 at 10,5 % besides
    };
    const auto preciosFinales = [](Atajos& p) { p.Ajuste("PreciosFinales", "SI"); };
    const Caso casos[] = {
        // 2 x 121: the VAT perception above its minimum, gross income below.
        {"iva_sobre_el_minimo", "2", true, "", "1", "1", preciosFinales, false},
        {"ambas_ib_bajo_el_minimo", "2", true, "2", "1", "1", preciosFinales, false},
        {"ambas_sobre_el_minimo", "10", true, "2", "1", "1", preciosFinales, false},
        {"solo_ingresos_brutos", "10", true, "2", "", "1", preciosFinales, false},
        {"iva_bajo_el_minimo",
         "10",
         true,
         "",
         "1",
         "1",
         [&](Atajos& p) {
             preciosFinales(p);
             p.MinimoIVA(5000);
         },
         false},
        {"punto_de_rentas",
         "10",
         true,
         "2",
         "",
         "0001",
         [&](Atajos& p) {
             preciosFinales(p);
             p.Ajuste("PuntoVentaRentas", "1");
         },
         false},
        {"solo_percepcion_a_precio_final", "10", true, "2", "", "1",
         [](Atajos& p) { p.Ajuste("PreciosFinalesPerc", "SI"); }, false},
        {"sin_agente", "2", false, "2", "1", "1", preciosFinales, false},
        {"dos_alicuotas", "10", true, "2", "1", "1", preciosFinales, true},
    };
    // The line of X that joins the document: an exempt article or a
    // not-taxed concept.
    enum class Extra { Ninguna, ArticuloExento, ConceptoNoGravado };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Quita(QStringLiteral("PreciosFinales"));
        Quita(QStringLiteral("PreciosFinalesPerc"));
        Quita(QStringLiteral("PuntoVentaRentas"));
        Quita(QStringLiteral("AGENTEDERETENCION"));
        Quita(QStringLiteral("AGENTEDERETENCIONGAN"));
        MinimoIVA(100);
        if (caso.agente)
            Agente();
        caso.ajustes(*this);
        const auto total = [&](Extra extra) {
            SCOPED_TRACE(int(extra));
            auto articulos = caso.segundaAlicuota
                                 ? Articulos({{caso.cantidad, "100", "121", "21"}, {"1", "100", "110,5", "10,5"},
                                              {"2", "25", "", ""}})
                                 : Articulos({{caso.cantidad, "100", "121", "21"}, {"2", "25", "", ""}});
            if (extra == Extra::ArticuloExento)
                articulos->SetTextMatrix(articulos->Rows() - 1, ColArticulos::AuxEsExento, QStringLiteral("1"));
            else
                articulos->SetRows(articulos->Rows() - 1);
            auto otros = Grilla("MSFlexGrid3", ColOtrosConceptos::NumeroColumnas,
                                {{1, ColOtrosConceptos::OCDescripcion, "SELLADO"},
                                 {1, ColOtrosConceptos::OCImporteSinIva, "50"},
                                 {1, ColOtrosConceptos::AuxOC6, "-1"}});
            clsTotales t;
            SoloTotales(t, articulos.get(), extra == Extra::ConceptoNoGravado ? otros.get() : nullptr, "B",
                        caso.idIB, caso.idIVA, caso.sucursal);
            const AcumuladosTotalizar& a = t.mAcumTotalizar;
            EXPECT_EQ(a.pNetoNoGravado, extra == Extra::Ninguna ? vb::Moneda() : vb::Moneda(50));
            // The parts, at four decimals, make the total shown to the cent.
            const vb::Moneda partes = a.pNetoGravado + a.ImporteIVATodas + a.pImporteIVARec + a.pPercepcionIVA
                                      + a.pPercepcionIBrutos + a.pNetoNoGravado + a.pImpuestoInterno
                                      + a.pimpuestoITC;
            EXPECT_LE(std::llabs((partes - t.mTotal).raw()), 50) << partes.toString().toStdString();
            EXPECT_EQ(a.pParcial, a.pNetoGravado + a.pNetoNoGravado);
            return t.mTotal;
        };
        const vb::Moneda sin = total(Extra::Ninguna);
        EXPECT_EQ(total(Extra::ArticuloExento) - sin, vb::Moneda(50));
        EXPECT_EQ(total(Extra::ConceptoNoGravado) - sin, vb::Moneda(50));
    }
}

TEST_F(Atajos, APreciosFinalesLaPercepcionSaleSoloDeLoGravado)
{
    Agente();
    Ajuste("PreciosFinales", "SI");
    auto articulos = Articulos({{"2", "100", "121", "21"}, {"2", "25", "", ""}});
    articulos->SetTextMatrix(2, ColArticulos::AuxEsExento, QStringLiteral("1"));
    clsTotales t;

    SoloTotales(t, articulos.get(), nullptr, "B", "", "1", "1");
    // 242 priced with VAT and perception, 50 exempt.
    EXPECT_EQ(t.mTotal, vb::Moneda(292));
    EXPECT_EQ(t.mAcumTotalizar.pNetoGravado, M(1951613));
    EXPECT_EQ(t.mAcumTotalizar.pPercepcionIVA, M(58500));
    EXPECT_EQ(t.mAcumTotalizar.pNetoNoGravado, vb::Moneda(50));
    EXPECT_EQ(t.mRepuestosSinIVA, M(2451600));
}

TEST_F(Atajos, UnaCompraNoCalculaPercepcionesNiLasRedondea)
{
    Agente();
    auto articulos = Articulos({{"10", "100", "", ""}});
    auto otros = Grilla("MSFlexGrid3", ColOtrosConceptos::NumeroColumnas,
                        {{1, ColOtrosConceptos::OCDescripcion, "PERC. IVA"},
                         {1, ColOtrosConceptos::OCImporteSinIva, "5,555"},
                         {1, ColOtrosConceptos::LibreOC4, "ri"}});
    clsTotales t;
    t.mEsProveedores = true;

    SoloTotales(t, articulos.get(), otros.get(), "A", "2", "1", "1");
    EXPECT_EQ(t.mAcumTotalizar.pPercepcionIVA, M(55550));
    EXPECT_EQ(t.mPorcentajeRetIVA, vb::Moneda());
    EXPECT_EQ(t.mTotal, M(12155600));
}

class LibroIVA : public Totalizar {
protected:
    void SetUp() override
    {
        Totalizar::SetUp();
        Ejecuta(QStringLiteral(
            "INSERT INTO libroivacompras (cuenta, tc, sucursal, numero, letra, LIVA_TOTAL, liva_impnetograv, "
            "LIVA_ImpNetoNGrav, Liva_AlicIva, Liva_AlicIva2, Liva_AlicIva3, Liva_ImpIva, Liva_ImpIva2, Liva_ImpIva3, "
            "Liva_AlicIvaRec, Liva_ImpIvaRec, Liva_Exento, Liva_Ret_IBtos, Liva_Ret_Perc) VALUES ('O''Brien', 'FC', "
            "'0001', '00000042', 'A', 0, 1000, 50, 21, 10.5, 0, 210, 0, 0, 0, 0, 3, 4, 5)"));
    }
    // A purchase being modified, keyed like the book row.
    void Compra(clsTotales& t, const char* proveedor)
    {
        t.mEsProveedores = true;
        t.mEsModificacion = true;
        t.mProveedor = QString::fromUtf8(proveedor);
        t.mTc = QStringLiteral("FC");
        t.mSucursal = QStringLiteral("0001");
        t.mNumero = QStringLiteral("00000042");
        t.mLetra = QStringLiteral("A");
    }
    void Corre(clsTotales& t, GrillaTexto* articulos, bool& manual)
    {
        t.Totalizar(nullptr, articulos, nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false, false, false,
                    QStringLiteral("NOENVIADO"), {}, false, {}, {}, &manual);
    }
};

TEST_F(LibroIVA, UnaCompraModificadaSinLineasTomaSusTotalesDelLibro)
{
    clsTotales t;
    Compra(t, "O'Brien");
    bool manual = true;

    Corre(t, nullptr, manual);
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().isEmpty());
    const AcumuladosTotalizar& a = t.mAcumTotalizar;
    EXPECT_FALSE(manual);
    EXPECT_EQ(a.pNetoGravado, vb::Moneda(1000));
    EXPECT_EQ(a.pNetoNoGravado, vb::Moneda(50));
    EXPECT_EQ(t.mAlicIVA, QStringLiteral("21"));
    EXPECT_EQ(t.mAlicIVA2, QStringLiteral("10,5"));
    EXPECT_EQ(a.pAlicIVA, 21.0f);
    EXPECT_EQ(a.pAlicIVA2, 0.0f);
    EXPECT_EQ(a.pImporteIVA, vb::Moneda(210));
    EXPECT_EQ(a.pImpuestoInterno, vb::Moneda(3));
    // The book's perceptions give way, at the hand-over of a purchase, to
    // the class's (none here).
    EXPECT_EQ(a.pPercepcionIBrutos, vb::Moneda());
    EXPECT_EQ(a.pPercepcionIVA, vb::Moneda());
    // The VAT of all rates keeps what the passes gave.
    EXPECT_EQ(a.ImporteIVATodas, vb::Moneda());
}

TEST_F(LibroIVA, SinFilaOConLineasNadaSeRecarga)
{
    clsTotales t;
    Compra(t, "OTRO");
    bool manual = true;
    Corre(t, nullptr, manual);
    EXPECT_TRUE(manual);
    EXPECT_EQ(t.mAcumTotalizar.pNetoGravado, vb::Moneda());

    Compra(t, "O'Brien");
    auto articulos = Articulos({{"1", "100", "", ""}});
    Corre(t, articulos.get(), manual);
    EXPECT_TRUE(manual);
    EXPECT_EQ(t.mAcumTotalizar.pNetoGravado, vb::Moneda(100));
    EXPECT_EQ(t.mTotal, vb::Moneda(121));

    t.mEsModificacion = false;
    Corre(t, nullptr, manual);
    EXPECT_EQ(t.mAcumTotalizar.pNetoGravado, vb::Moneda());
}

TEST_F(LibroIVA, UnValorNuloVaAlTratamientoDeErroresQueDecideSeguir)
{
    Ejecuta(QStringLiteral("UPDATE libroivacompras SET LIVA_ImpNetoNGrav = NULL"));
    clsTotales t;
    Compra(t, "O'Brien");
    bool manual = true;
    MensajesGuionados::instancia().esperaMensajes(1, vb::vbIgnore);

    Corre(t, nullptr, manual);
    ASSERT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
    const auto& visto = MensajesGuionados::instancia().mensajes().front();
    EXPECT_TRUE((visto.texto + visto.titulo).contains(QStringLiteral("Totalizar"))) << (visto.texto + visto.titulo).toStdString();
    // The failing column is passed over and the rest reloaded.
    EXPECT_EQ(t.mAcumTotalizar.pNetoNoGravado, vb::Moneda());
    EXPECT_EQ(t.mAcumTotalizar.pNetoGravado, vb::Moneda(1000));
    EXPECT_EQ(t.mAcumTotalizar.pImporteIVA, vb::Moneda(210));
}

} // namespace
