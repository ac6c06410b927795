#include "../data/entorno_datos.h"
#include "platform/vb/fechas.h"
#include "support/archivos_esperados.h"
#include "trips/consulta_pendientes.h"

namespace {

QString Esperado(const char* nombre)
{
    return QString::fromUtf8(BytesEsperados(QStringLiteral(REPARTO_SOURCE_DIR "/tests/trips/pendientes"), nombre));
}

FiltrosPendientes Completos()
{
    FiltrosPendientes f;
    f.fechaDesde = QStringLiteral("01/03/24");
    f.fechaHasta = QStringLiteral("31/05/24");
    f.chofer = QStringLiteral("1");
    f.zona = QStringLiteral("NOR*");
    f.unegocio = QStringLiteral("1");
    f.vendedores = {QStringLiteral("  12"), QStringLiteral("0007")};
    return f;
}

} // namespace

class ConsultaPendientes : public PruebaDatos {};

struct CasoSentencia {
    const char* nombre;
    VariantePendientes variante;
    const char* archivo;
};

class SentenciasPendientes : public PruebaDatos, public ::testing::WithParamInterface<CasoSentencia> {};

TEST_P(SentenciasPendientes, LasPiezasSeUnenEnSuOrden)
{
    const CasoSentencia& c = GetParam();
    EXPECT_EQ(SentenciaPendientes(c.variante, CondicionPendientes(Completos()), false), Esperado(c.archivo));
}

INSTANTIATE_TEST_SUITE_P(
    Variantes, SentenciasPendientes,
    ::testing::Values(CasoSentencia{"pedidos", VariantePendientes::Pedidos, "pedidos.sql"},
                      CasoSentencia{"otros_comprobantes", VariantePendientes::OtrosComprobantes, "otros.sql"},
                      CasoSentencia{"entregas_parciales", VariantePendientes::EntregasParciales, "parciales.sql"}),
    [](const ::testing::TestParamInfo<CasoSentencia>& i) { return std::string(i.param.nombre); });

struct CasoCondicion {
    const char* nombre;
    FiltrosPendientes filtros;
    const char* condicion;
};

class CondicionesPendientes : public PruebaDatos, public ::testing::WithParamInterface<CasoCondicion> {};

TEST_P(CondicionesPendientes, SeArmaComoLaBusquedaLaPide)
{
    EXPECT_EQ(CondicionPendientes(GetParam().filtros).toStdString(), GetParam().condicion);
}

namespace {

FiltrosPendientes Con(std::function<void(FiltrosPendientes&)> ajuste)
{
    FiltrosPendientes f;
    f.fechaDesde = QStringLiteral("01/03/24");
    ajuste(f);
    return f;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Filtros, CondicionesPendientes,
    ::testing::Values(
        CasoCondicion{"sin_vendedores", Con([](FiltrosPendientes&) {}),
                      " WHERE   CPTE.FechaEstInicio >=  '20240301'  AND( 1=1)"},
        CasoCondicion{"dos_vendedores",
                      Con([](FiltrosPendientes& f) { f.vendedores = {QStringLiteral("  12"), QStringLiteral("0007")}; }),
                      " WHERE   CPTE.FechaEstInicio >=  '20240301'  AND(  CPTE.IDVENDEDOR  = '  12' OR  "
                      "CPTE.IDVENDEDOR  = '0007')"},
        CasoCondicion{"zona_con_asterisco", Con([](FiltrosPendientes& f) { f.zona = QStringLiteral("NOR*"); }),
                      " WHERE   CPTE.FechaEstInicio >=  '20240301'  AND  CPTE.IDPALM like 'NOR%'  AND( 1=1)"},
        CasoCondicion{"zona_con_porcentaje", Con([](FiltrosPendientes& f) { f.zona = QStringLiteral("N%"); }),
                      " WHERE   CPTE.FechaEstInicio >=  '20240301'  AND  CPTE.IDPALM like 'N%'  AND( 1=1)"},
        CasoCondicion{"zona_exacta", Con([](FiltrosPendientes& f) { f.zona = QStringLiteral("N1"); }),
                      " WHERE   CPTE.FechaEstInicio >=  '20240301'  AND  CPTE.IDPALM =  'N1'  AND( 1=1)"},
        CasoCondicion{"zona_con_apostrofo", Con([](FiltrosPendientes& f) { f.zona = QStringLiteral("O'HIGGINS"); }),
                      " WHERE   CPTE.FechaEstInicio >=  '20240301'  AND  CPTE.IDPALM =  'O''HIGGINS'  AND( 1=1)"},
        CasoCondicion{"chofer_y_unidad_alineados",
                      Con([](FiltrosPendientes& f) {
                          f.chofer = QStringLiteral("3");
                          f.unegocio = QStringLiteral("12");
                      }),
                      " WHERE   CPTE.FechaEstInicio >=  '20240301'  AND  Chofer =  '   3'  AND  UNegocio =  '  12'  "
                      "AND( 1=1)"},
        CasoCondicion{"fecha_con_anio_largo_y_hasta",
                      Con([](FiltrosPendientes& f) {
                          f.fechaDesde = QStringLiteral("5/1/2025");
                          f.fechaHasta = QStringLiteral("28/02/2025");
                      }),
                      " WHERE   CPTE.FechaEstInicio >=  '20250105'  AND  CPTE.FechaEstInicio <=  '20250228'  AND( 1=1)"},
        CasoCondicion{"fecha_con_hora", Con([](FiltrosPendientes& f) { f.fechaDesde = QStringLiteral("01/03/24 08:30"); }),
                      " WHERE   CPTE.FechaEstInicio >=  '20240301 08:30:00'  AND( 1=1)"},
        CasoCondicion{"fecha_que_no_es_fecha_va_escapada",
                      Con([](FiltrosPendientes& f) { f.fechaDesde = QStringLiteral("1' OR '1'='1"); }),
                      " WHERE   CPTE.FechaEstInicio >=  '1'' OR ''1''=''1'  AND( 1=1)"},
        CasoCondicion{"fecha_imposible_va_escapada",
                      Con([](FiltrosPendientes& f) { f.fechaDesde = QStringLiteral("31/02/24"); }),
                      " WHERE   CPTE.FechaEstInicio >=  '31/02/24'  AND( 1=1)"},
        CasoCondicion{"tipos_elegidos", Con([](FiltrosPendientes& f) { f.tipos = QStringLiteral(" ('FC','RM')"); }),
                      " WHERE   CPTE.FechaEstInicio >=  '20240301'  AND  CPTE.TC IN ('FC','RM')  AND( 1=1)"}),
    [](const ::testing::TestParamInfo<CasoCondicion>& i) { return std::string(i.param.nombre); });

TEST_F(ConsultaPendientes, ConNotasDeCreditoEntranNCyNCFP)
{
    EXPECT_EQ(TiposDelViaje(false), QStringLiteral("'RM','FC','ND','FP','TK','TKFC'"));
    EXPECT_EQ(TiposDelViaje(true), QStringLiteral("'RM','FC','ND','FP','TK','TKFC','NC','NCFP'"));
    EXPECT_TRUE(SentenciaPendientes(VariantePendientes::OtrosComprobantes, QString(), true)
                    .contains(QStringLiteral("CPTE.tc in('RM','FC','ND','FP','TK','TKFC','NC','NCFP')")));
}

TEST_F(ConsultaPendientes, LaFechaDesdeEsElPrimeroDelMesDosMesesAtras)
{
    EXPECT_EQ(DesdePorDefecto(vb::DateSerial(2024, 5, 15)), QStringLiteral("01/03/24"));
    EXPECT_EQ(DesdePorDefecto(vb::DateSerial(2025, 1, 31)), QStringLiteral("01/11/24"));
    EXPECT_EQ(DesdePorDefecto(vb::DateSerial(2024, 4, 30)), QStringLiteral("01/02/24"));
}

TEST_F(ConsultaPendientes, LosTramosNoRepitenDocumentosYGuardanElOrden)
{
    std::vector<QStringList> documentos;
    for (int i = 0; i < 7; ++i)
        documentos.push_back({QStringLiteral("FC"), QStringLiteral("00010000000%1A").arg(i)});
    documentos.push_back({QStringLiteral("fc"), QStringLiteral("000100000003a  ")});
    documentos.push_back({QStringLiteral("RM"), QStringLiteral("000100000003A")});

    const auto tramos = TramosDeDocumentos(documentos, 3);

    ASSERT_EQ(tramos.size(), 3u);
    EXPECT_EQ(tramos[0].size(), 3u);
    EXPECT_EQ(tramos[2].back(), (QStringList{QStringLiteral("RM"), QStringLiteral("000100000003A")}));
    std::size_t total = 0;
    for (const auto& t : tramos)
        total += t.size();
    EXPECT_EQ(total, 8u);
}

TEST_F(ConsultaPendientes, LosTotalesEscapanLosTextosDeLasCeldas)
{
    const QString sql = SentenciaSeleccionados({{QStringLiteral("FC"), QStringLiteral("0001'X")}});
    EXPECT_TRUE(sql.contains(QStringLiteral(" WHERE CPTE.IDCOMPLEMENTO = 0 AND ( ( cpte.TC='FC' AND "
                                            "cpte.IDCOMPROBANTE='0001''X' ))")))
        << sql.toStdString();
}
