#include "lookup/consulta_cptes.h"
#include "platform/vb/fechas.h"

#include <QStringList>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace consulta_cptes;

namespace {

struct CasoModo {
    const char* nombre;
    const char* modo;
    const char* tc;
    const char* columnas;
    bool pendiente;
    bool transporte;
};

const CasoModo kModos[] = {
    {"RemitosPendientes", "RM/PENDIENTES", "RM", "RM", true, false},
    {"PedidosPendientesMinusculas", "np/pendientes", "NP", "NP", true, false},
    {"OrdenesTrabajoPendientes", "OT/PENDIENTES", "OT", "OT", true, false},
    {"RemitosDeCompraPendientes", "RM/PENDIENTES_COMPRAS", "RMC", "RMC", true, false},
    {"PresupuestosPendientes", "PR/PENDIENTES", "PR", "PR", true, false},
    {"Anticipos", "FC/ANTICIPOS", "FC", "FC", false, false},
    {"Transporte", "RM/TRANSPORTE", "RM", "RM-T", false, true},
    {"FacturasProveedorPendientes", "FP/PENDIENTES", "FP", "FP", false, false},
    {"TipoSimple", "OC", "OC", "OC", false, false},
    {"PalabraDesconocida", "XX/PENDIENTES", "XX/PENDIENTES", "XX/PENDIENTES", false, false},
};

class TraduccionModo : public ::testing::TestWithParam<CasoModo> {};

TEST_P(TraduccionModo, TipoYMarcas)
{
    const CasoModo& c = GetParam();
    const Modo m = TraduceModo(QString::fromUtf8(c.modo));
    EXPECT_EQ(m.tc, QString::fromUtf8(c.tc));
    EXPECT_EQ(m.columnas, QString::fromUtf8(c.columnas));
    EXPECT_EQ(m.pendiente, c.pendiente);
    EXPECT_EQ(m.transporte, c.transporte);
}

void PrintTo(const CasoModo& c, std::ostream* os) { *os << c.nombre; }

INSTANTIATE_TEST_SUITE_P(Modos, TraduccionModo, ::testing::ValuesIn(kModos),
                         [](const ::testing::TestParamInfo<CasoModo>& caso) { return std::string(caso.param.nombre); });

TEST(CondicionBusquedaPicker, ElNumeroGanaAlNombreYLosTextosOciososNoCuentan)
{
    EXPECT_EQ(CondicionBusqueda("  PEREZ ", "Buscar por Numero..."), "AND NOMBRE LIKE '%PEREZ%' ");
    EXPECT_EQ(CondicionBusqueda("PEREZ", " 123 "), "AND IDCOMPROBANTE LIKE '%123%' ");
    EXPECT_EQ(CondicionBusqueda("BUSCAR POR NOMBRE...", "buscar por numero..."), "");
    EXPECT_EQ(CondicionBusqueda("", ""), "");
    // Blanks match every document.
    EXPECT_EQ(CondicionBusqueda("   ", ""), "AND NOMBRE LIKE '%%' ");
    // A typed apostrophe stays inside the pattern.
    EXPECT_EQ(CondicionBusqueda("O'HIGGINS", ""), "AND NOMBRE LIKE '%O''HIGGINS%' ");
    EXPECT_EQ(CondicionBusqueda("", "1' OR '1'='1"), "AND IDCOMPROBANTE LIKE '%1'' OR ''1''=''1%' ");
}

TEST(CondicionPicker, SoloSeQuitaUnWhereInicial)
{
    EXPECT_EQ(SinWhereInicial("where CUENTA = '2001'"), "CUENTA = '2001'");
    EXPECT_EQ(SinWhereInicial("  WHERE   CUENTA = '2001' "), "CUENTA = '2001'");
    EXPECT_EQ(SinWhereInicial("CUENTA = 'SOMEWHERE'"), "CUENTA = 'SOMEWHERE'");
    EXPECT_EQ(SinWhereInicial("WHEREVER = 1"), "WHEREVER = 1");
    EXPECT_EQ(SinWhereInicial("ID IN (SELECT ID FROM T WHERE X = 1)"), "ID IN (SELECT ID FROM T WHERE X = 1)");
    EXPECT_EQ(SinWhereInicial(""), "");
}

TEST(CondicionPicker, VigenciaEnDiasAntesDeLaFechaDelServidor)
{
    const double servidor = vb::DateSerial(2026, 3, 15) + 0.75;
    EXPECT_EQ(CondicionVigencia("30", servidor), " and fecha >= '20260213' ");
    EXPECT_EQ(CondicionVigencia(" 2.5", servidor), " and fecha >= '20260313' ");  // halves to even
    EXPECT_EQ(CondicionVigencia("3.5", servidor), " and fecha >= '20260311' ");
    EXPECT_EQ(CondicionVigencia("0", servidor), "");
    EXPECT_EQ(CondicionVigencia(" ", servidor), "");
    EXPECT_EQ(CondicionVigencia("treinta", servidor), "");
}

// --- Statements -------------------------------------------------------------

struct CasoSentencia {
    const char* nombre;
    const char* modo;
    const char* filtro;
    const char* nombreBuscado;
    const char* numeroBuscado;
    Ajustes ajustes;
    const char* comienzo;  // the statement starts so
    const char* final_;    // and ends so (after the opening)
};

Ajustes Sin()
{
    return {" ", " ", " ", " ", " ", vb::DateSerial(2026, 3, 15)};
}
Ajustes Con(const char* remitoContado, const char* entregaParcial, const char* npPreparadas,
            const char* vigencia, const char* npSinAprobar)
{
    return {remitoContado, entregaParcial, npPreparadas, vigencia, npSinAprobar, vb::DateSerial(2026, 3, 15)};
}

const char* const kH5 = " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = '";
const char* const kHP = " SELECT * FROM ( SELECT *  , (Select top 1 v_mv_cpteinsumos.cantidadafacturar from mv_preparacion_detalles  inner join mv_preparacion on ";

const CasoSentencia kSentencias[] = {
    {"C1_RemitosCompraConFiltro", "RM/PENDIENTES_COMPRAS", "CUENTA = '2001'", "", "", Sin(),
     " SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM C_RemitosPendientes with(nolock) WHERE TC = '",
     "RMC'  AND CUENTA = '2001' ORDER BY IDCOMPROBANTE DESC"},
    {"C1_RemitosCompraSinFiltro", "RM/PENDIENTES_COMPRAS", " ", "", "", Sin(),
     " SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM C_RemitosPendientes",
     "WHERE TC = 'RMC'   ORDER BY IDCOMPROBANTE DESC"},
    {"C2a_RemitosContado", "RM/PENDIENTES", "CUENTA = 'A001'", "", "", Con("si", " ", " ", " ", " "),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' AS OBSERVACIONES FROM V_RemitosPendientes with(nolock) WHERE TC = '",
     "RM'  AND CUENTA = 'A001' ORDER BY IDCOMPROBANTE DESC"},
    {"C2b_RemitosConFiltro", "RM/PENDIENTES", "CUENTA = 'A001'", "ALMACEN", "", Sin(),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS OBSERVACIONES ,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS COMENTARIOS ,FechaHora_Grabacion FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = '",
     "RM'AND NOMBRE LIKE '%ALMACEN%'  AND CUENTA = 'A001'  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC"},
    {"C2c_RemitosContadoSinEntregaParcial", "RM/PENDIENTES", "", "", "", Con("SI", "NO", " ", " ", " "),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM V_RemitosPendientes with(nolock) WHERE TC = '",
     "RM' ORDER BY IDCOMPROBANTE DESC"},
    {"C2d_RemitosContadoConEntregaParcial", "RM/PENDIENTES", "", "", "", Con("SI", "SI", " ", " ", " "), kH5,
     "RM' AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC"},
    {"C3_Terceros", "T3", "CUENTA = 'X'", "ALGO", "99", Sin(),
     "SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO", ""},
    {"C4a_AsientoConFiltro", "NCPE", "CUENTA = '2001'", "ALGO", "", Sin(),
     "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '",
     "NCPE' AND CUENTA = '2001' ORDER BY SUCURSAL, NUMERO, LETRA DESC "},
    {"C4b_AsientoSinFiltro", "NDPR", "", "", "77", Sin(), "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '",
     "NDPR' AND SECUENCIA = 1 ORDER BY SUCURSAL, NUMERO, LETRA DESC"},
    {"C5a_CompraConFiltro", "FCC", "CUENTA = '2001'", "", "45", Sin(), "SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = '",
     "FCC'AND IDCOMPROBANTE LIKE '%45%'  AND CUENTA = '2001' ORDER BY IDCOMPROBANTE DESC "},
    {"C5b_RemitoCompraSinFiltro", "RMC", "", "", "", Sin(), "SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = '",
     "RMC' ORDER BY IDCOMPROBANTE DESC"},
    {"C6_OrdenesPendientesSinFiltro", "OT/PENDIENTES", "", "", "", Sin(),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento,ID,FECHA, Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes with(nolock) WHERE TC = '",
     "WHERE TC = 'OT' ORDER BY IDCOMPROBANTE DESC"},
    {"C6_OrdenesPendientesConFiltro", "OT/PENDIENTES", "CUENTA = 'A001'", "", "", Sin(), " SELECT CUENTA",
     "FROM V_OT_Pendientes with(nolock) WHERE TC = 'OT' AND CUENTA = 'A001' ORDER BY IDCOMPROBANTE DESC"},
    {"C7a_OrdenesConFiltro", "OT", "CUENTA = 'A001'", "", "", Sin(),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes",
     "WHERE TC = 'OT' AND CUENTA = 'A001' ORDER BY IDCOMPROBANTE DESC"},
    {"C7b_OrdenesSinFiltro", "OT", "", "", "", Sin(),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe FROM V_OT_Pendientes",
     "WHERE TC = 'OT'  ORDER BY IDCOMPROBANTE DESC"},
    {"C8a_PedidosPreparadosConFiltro", "NP/PENDIENTES", "CUENTA = 'A001'", "", "", Con(" ", " ", " si ", " ", " "), kHP,
     "as preparado FROM V_MV_CPTE  with(nolock) WHERE TC = 'NP' AND CUENTA = 'A001' AND FINALIZADA = 0 and anulada = 0 ) as a WHERE preparado>0 ORDER BY IDCOMPROBANTE DESC"},
    {"C8b_PedidosPreparadosSinFiltro", "NP/PENDIENTES", "", "", "", Con(" ", " ", "SI", " ", " "), kHP,
     "as preparado FROM V_MV_CPTE  with(nolock)  WHERE TC = 'NP' AND FINALIZADA = 0 and anulada = 0) as a WHERE preparado>0 ORDER BY IDCOMPROBANTE DESC"},
    {"C8c_PedidosConFiltro", "NP/PENDIENTES", "CUENTA = 'A001'", "", "", Sin(),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, Importe, FechaPreparacion, fechahora_grabacion,IdPalm,",
     "FROM V_MV_CPTE  with(nolock)  WHERE TC = 'NP' AND CUENTA = 'A001' AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC"},
    {"C8d_PedidosSinFiltro", "NP/PENDIENTES", "", "", "", Sin(),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, Importe,FechaPreparacion,fechahora_grabacion,IdPalm,Observaciones,",
     "ELSE OBSERVACIONES END AS COMENTARIOS  FROM V_MV_CPTE with(nolock) WHERE TC = 'NP' AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC"},
    {"C9a_PresupuestosConFiltro", "PR/PENDIENTES", "CUENTA = 'M001'", "", "", Con(" ", " ", " ", "30", " "),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = '",
     "PR' AND   CUENTA = 'M001' and fecha >= '20260213'  AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC"},
    {"C9b_PresupuestosAprobadosConFiltro", "PR/PENDIENTES", "CUENTA = 'M001'", "", "", Con(" ", " ", " ", " ", "no"),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios,",
     "PR' AND APROBADO = 1 AND CUENTA = 'M001' AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC"},
    {"C9c_PresupuestosConVigencia", "PR/PENDIENTES", "", "", "", Con(" ", " ", " ", "30", " "),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM V_PR_PENDIENTES with(nolock)  WHERE TC = '",
     "PR' and fecha >= '20260213'  ORDER BY IDCOMPROBANTE DESC"},
    {"C9d_PresupuestosAprobados", "PR/PENDIENTES", "", "", "", Con(" ", " ", " ", " ", "NO"),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM V_PR_PENDIENTES",
     "WHERE TC = 'PR' AND APROBADO = 1 ORDER BY IDCOMPROBANTE DESC"},
    {"C10_OrdenesCompraConWhere", "OC", "where CUENTA = '2001'", "", "", Sin(),
     " SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, Garantia FROM C_MV_CPTE  with(nolock) WHERE TC = '",
     "OC' AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0) AND CUENTA = '2001' ORDER BY IDCOMPROBANTE DESC"},
    {"C10_OrdenesCompraSinFiltro", "OC", "", "DISTRI", "", Sin(), " SELECT FECHA, CUENTA , NOMBRE",
     "OC'AND NOMBRE LIKE '%DISTRI%'  AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0) ORDER BY IDCOMPROBANTE DESC"},
    {"C10_WhereDentroDeUnValorQueda", "OC", "CUENTA = 'SOMEWHERE'", "", "", Sin(), " SELECT FECHA",
     "(ANULADA = 0) AND CUENTA = 'SOMEWHERE' ORDER BY IDCOMPROBANTE DESC"},
    {"C11_FacturasProveedor", "FP/PENDIENTES", "WHERE CUENTA = 'A001'", "", "12", Sin(),
     " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = '",
     "FP'  AND CUENTA = 'A001' AND IDCOMPROBANTE LIKE '%12%'   AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC"},
    {"C12_Transporte", "RM/TRANSPORTE", "where CUENTA = 'A001'", "ALGO", "1", Sin(),
     "SELECT dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO, dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR  FROM         dbo.V_MV_Stock LEFT OUTER JOIN dbo.MV_APLICACION ON",
     "OR dbo.MV_APLICACION.TC = N'TK')  AND CUENTA = 'A001' GROUP BY dbo.V_MV_Stock.TC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO,dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR ORDER BY dbo.V_MV_Stock.FECHA DESC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO"},
    {"C13a_PedidosPreparadosConFiltro", "NP", "CUENTA = 'A001'", "", "", Con(" ", " ", "SI", " ", " "), kHP,
     "as preparado FROM V_MV_CPTE  with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = 'NP' AND CUENTA = 'A001' AND FINALIZADA = 0 AND BLOQUEADA = 0 ) as a WHERE preparado>0 ORDER BY  fecha DESC, idcomprobante desc "},
    {"C13b_RemitosConFiltro", "RM", "CUENTA = 'A001'", "", "", Sin(),
     "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE  COMPLEMENTARIO = 0 AND TC = '",
     "RM' AND CUENTA = 'A001' AND FINALIZADA = 0 AND BLOQUEADA = 0  ORDER BY  fecha DESC, idcomprobante desc  "},
    {"C13b_PedidosConFiltro", "NP", "CUENTA = 'A001'", "", "", Sin(),
     "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE  COMPLEMENTARIO = 0 AND TC = 'NP'",
     " AND FINALIZADA = 0 AND BLOQUEADA = 0  ORDER BY  fecha DESC, idcomprobante desc  "},
    {"C13c_FacturasConFiltro", "FC/ANTICIPOS", "CUENTA = 'A001'", "", "", Sin(),
     "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TC = '", "FC' AND CUENTA = 'A001' ORDER BY  fecha DESC, idcomprobante desc  "},
    {"C13d_Remitos", "RM", "", "", "", Sin(),
     "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = '",
     "RM' ORDER BY  fecha DESC, idcomprobante desc  "},
    {"C13e_PedidosPreparados", "NP", "", "", "", Con(" ", " ", "SI", " ", " "), kHP,
     "as preparado FROM V_MV_CPTE  with(nolock) WHERE   TC = 'NP' ) as a WHERE preparado>0 ORDER BY  fecha DESC, idcomprobante desc  "},
    {"C13f_Facturas", "FC", "", "KIOSCO", "", Sin(), "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = '",
     "FC'AND NOMBRE LIKE '%KIOSCO%'  ORDER BY  fecha DESC, idcomprobante desc  "},
    {"C13f_PresupuestosNoPendientes", "PR", "", "", "", Con(" ", " ", " ", "30", " "),
     "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = '", "PR' ORDER BY  fecha DESC, idcomprobante desc  "},
};

class SentenciaPorModo : public ::testing::TestWithParam<CasoSentencia> {};

TEST_P(SentenciaPorModo, ComienzoYFinal)
{
    const CasoSentencia& c = GetParam();
    const Modo modo = TraduceModo(QString::fromUtf8(c.modo));
    QString filtro = QString::fromUtf8(c.filtro);
    if (QuitaWhere(modo))
        filtro = SinWhereInicial(filtro);
    const QString s = Sentencia(modo, filtro, CondicionBusqueda(c.nombreBuscado, c.numeroBuscado), c.ajustes);
    EXPECT_TRUE(s.startsWith(QString::fromUtf8(c.comienzo))) << s.toStdString();
    EXPECT_TRUE(s.endsWith(QString::fromUtf8(c.final_))) << s.toStdString();
    EXPECT_FALSE(s.contains("AND  ORDER BY")) << s.toStdString();
}

void PrintTo(const CasoSentencia& c, std::ostream* os) { *os << c.nombre; }

INSTANTIATE_TEST_SUITE_P(Casos, SentenciaPorModo, ::testing::ValuesIn(kSentencias),
                         [](const ::testing::TestParamInfo<CasoSentencia>& caso) {
                             return std::string(caso.param.nombre);
                         });

TEST(SentenciaPicker, RemitosPendientesPorNumeroCompleta)
{
    const QString s = Sentencia(TraduceModo("RM/PENDIENTES"), "", CondicionBusqueda("Buscar por nombre...", "123"), Sin());
    EXPECT_EQ(s, " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe,Fechahora_grabacion,"
                 "fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = 'RM'AND "
                 "IDCOMPROBANTE LIKE '%123%'  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC");
}

TEST(SentenciaPicker, OrdenesDeCompraConWhereInicial)
{
    const Modo modo = TraduceModo("OC");
    const QString s = Sentencia(modo, SinWhereInicial("where CUENTA = '2001'"), "", Sin());
    EXPECT_TRUE(s.contains(" AND CUENTA = '2001'")) << s.toStdString();
    EXPECT_FALSE(s.contains("where CUENTA", Qt::CaseInsensitive));
}

TEST(SentenciaPicker, ApostrofeTecleadoNoCambiaLaSentencia)
{
    const Modo modo = TraduceModo("FC");
    const QString s = Sentencia(modo, "", CondicionBusqueda("X' OR 1=1 --", ""), Sin());
    EXPECT_TRUE(s.contains("NOMBRE LIKE '%X'' OR 1=1 --%' ")) << s.toStdString();
}

} // namespace
