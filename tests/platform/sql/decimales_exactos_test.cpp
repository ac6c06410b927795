// Money and decimal results hold exactly their SQL Server type's decimals:
// a product, a sum, a difference, an aggregate is the decimal value at its
// result scale (0.29 * 100 is 29.00, 0.1 + 0.2 is 0.3), never the binary
// value a few last digits away, so it converts to an int, compares and sums
// as on the server. Each case by every path; a number read back must be the
// very double nearest to SQL Server's answer.

#include "caminos_de_lectura.h"
#include "caminos_prueba.h"

#include "platform/ado/valores_por_camino.h"

#include "support/base_prueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using prueba::CasoValor;

const CasoValor kExactos[] = {
    // CAST to int cuts the fraction: only the exact product keeps its last unit.
    {"ProductoDeDecimalAEntero", "CAST(0.29 * 100 AS int)", "29", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"OtroProductoDeDecimalAEntero", "CAST(4.35 * 100 AS int)", "435", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RestaDeDecimalesAEntero", "CAST(8.2 - 0.2 AS int)", "8", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"DecimalDeVeinteCifrasAEntero", "CAST(CAST(1000 AS decimal(38, 20)) AS int)", "1000", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    {"DineroPorEnteroAEntero", "CAST(CAST(0.29 AS money) * 100 AS int)", "29", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"ProductoEnterizo", "0.29 * 100", "29", "real", nullptr, 0, 1, CasoValor::Ambos},
    // Sums and differences at the larger scale.
    {"SumaDeDecimales", "0.1 + 0.2", "0.3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"SumaDeCuatroDecimales", "0.1 + 0.2 + 0.3 + 0.4", "1", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestaDeDecimalesNegativos", "-0.1 - 0.2", "-0.3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"SumaDeDinero", "CAST(0.1 AS money) + CAST(0.2 AS money)", "0.3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"EntregaMenosPartes", "ABS(-0.8) - (0.1 + 0.7)", "0", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"SumaComparada", "CASE WHEN 0.3 = 0.1 + 0.2 THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RestaComparada", "CASE WHEN 0.8 > 0.1 + 0.7 THEN 1 ELSE 0 END", "0", "integer", nullptr, 0, 1, CasoValor::Ambos},
    // Columns: FUENTE's d decimal(10, 4) 1.005, m money 10.5.
    {"ColumnaDecimalPorEntero", "d * 3", "3.015", "real", nullptr, 0, 1},
    {"ColumnaDecimalPorMilAEntero", "CAST(d * 1000 AS int)", "1005", "integer", nullptr, 0, 1},
    {"ColumnaDecimalMasLiteral", "d + 0.1", "1.105", "real", nullptr, 0, 1},
    {"DineroPorDinero", "m * m", "110.25", "real", nullptr, 0, 1},
    {"DineroPorDecimal", "m * 0.1", "1.05", "real", nullptr, 0, 1},
    // Aggregates over DEC: a decimal(18, 4) and a money column holding 0.1 and 0.2.
    {"SumaDeColumnaDecimal", "(SELECT SUM(a) FROM DEC)", "0.3", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeColumnaDecimalComparada", "(SELECT CASE WHEN SUM(a) = 0.3 THEN 1 ELSE 0 END FROM DEC)", "1", "integer",
     nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeValoresAbsolutos", "(SELECT SUM(ABS(a)) FROM DEC)", "0.3", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"PromedioDeColumnaDecimal", "(SELECT AVG(a) FROM DEC)", "0.15", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeProductoDeDinero", "(SELECT SUM(m * 3) FROM DEC)", "0.9", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeSumasDeColumnas", "(SELECT SUM(a + m) FROM DEC)", "0.6", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"ColumnaDecimalPorCienAEntero", "(SELECT CAST(p * 100 AS int) FROM DEC WHERE id = 1)", "29", "integer", nullptr, 0, 1,
     CasoValor::SoloTexto},
    {"SumaDeColumnaIsnull", "(SELECT ISNULL(SUM(a), 0) FROM DEC)", "0.3", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    // A CASE whose other result is a text: the text is read as the decimal's
    // type, which the CASE keeps (4.35 - 0.125 at three decimals).
    {"CasoConTextoRestado", "4.35 - CASE WHEN 1 = 0 THEN '' ELSE 0.125 END", "4.225", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"CasoConTextoRestadoDeColumna", "d - CASE WHEN i = 0 THEN '' ELSE 0.125 END", "0.88", "real", nullptr, 0, 1},
    {"CasoConTextoComoTexto", "CAST(CASE WHEN i = 0 THEN '' ELSE 0.125 END AS varchar(10))", "0.125", "text", nullptr, 0, 1},
    // A quotient by a decimal(18, 4) has 20 and more decimals: what follows
    // it is worked on its digits too.
    {"CocienteDeMuchosDecimalesMenosLiteral", "CAST(0.402 AS decimal(18,4)) / CAST(0.05 AS decimal(18,4)) - 0.06", "7.98",
     "real", nullptr, 0, 1, CasoValor::Ambos},
    {"CocienteDeMuchosDecimalesComparado",
     "CASE WHEN CAST(0.402 AS decimal(18,4)) / CAST(0.05 AS decimal(18,4)) - 0.06 = 7.98 THEN 1 ELSE 0 END", "1", "integer",
     nullptr, 0, 1, CasoValor::Ambos},
    {"CocienteDeColumnaMenosLiteral", "d / CAST(0.125 AS decimal(18,4)) - 0.06", "7.98", "real", nullptr, 0, 1},
    // Its text holds the quotient's decimal digits at its scale, not the
    // binary tail of the double that carries it.
    {"CocienteComoTexto", "CAST(CAST(10.05 AS decimal(18,4)) / CAST(1.25 AS decimal(18,4)) AS varchar(60))",
     "8.04000000000000000000", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"DecimalDeVeinteComoTexto", "CAST(CAST(-0.1 AS decimal(38,20)) AS varchar(60))", "-0.10000000000000000000", "text", nullptr,
     0, 1, CasoValor::Ambos},
    // IIF and SIGN keep their argument's type.
    {"IifPorCienAEntero", "CAST(IIF(1 = 1, 0.29, 0) * 100 AS int)", "29", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"IifDeColumnaAEntero", "CAST(IIF(i = 5, d, 0) * 1000 AS int)", "1005", "integer", nullptr, 0, 1},
    {"SignoPorColumnaAEntero", "CAST(SIGN(d) * d * 1000 AS int)", "1005", "integer", nullptr, 0, 1},
    // A derived table's and a UNION's columns have their type.
    {"ColumnaDeTablaDerivadaAEntero", "(SELECT CAST(x * 100 AS int) FROM (SELECT 0.29 AS x) AS T)", "29", "integer", nullptr, 0, 1,
     CasoValor::SoloTexto},
    {"SumaDeColumnaDeUnion", "(SELECT SUM(x) FROM (SELECT 0.1 AS x UNION ALL SELECT 0.2) AS T)", "0.3", "real", nullptr, 0, 1,
     CasoValor::SoloTexto},
    // Past 38 digits the type of CASE, COALESCE and UNION gives up scale.
    {"CoalesceConDecimalDe38", "COALESCE(10.125, CAST(0.01 AS decimal(38,2)))", "10.13", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"CasoConDecimalDe38", "CASE WHEN 1 = 1 THEN 10.125 ELSE CAST(0.01 AS decimal(38,2)) END", "10.13", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"UnionConDecimalDe38", "(SELECT MAX(x) FROM (SELECT 10.125 AS x UNION ALL SELECT CAST(0.01 AS decimal(38,2))) AS T)", "10.13",
     "real", nullptr, 0, 1, CasoValor::SoloTexto},
    // A zero beside a fraction under 0.1: the result keeps the fraction's
    // sign and size.
    {"CeroMenosFraccion", "0 - 0.05", "-0.05", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"CeroMasFraccionNegativa", "CAST(-0.07 AS decimal(10,2)) + CAST(0 AS decimal(10,2))", "-0.07", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"DineroCeroMenosUnaDiezmilesima", "CAST(0 AS money) - CAST(0.0001 AS money)", "-0.0001", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"CeroMenosFraccionYVuelta", "0 - 0.05 + 0.05", "0", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"CeroMenosFraccionComparado", "CASE WHEN 0 - 0.099 < 0 THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1, CasoValor::Ambos},
    // tinyint and smallint among themselves keep their type: past its
    // range, SQL Server's 220; beside an int they are one.
    {"TinyintDesborda", "CAST(200 AS tinyint) + CAST(100 AS tinyint)", nullptr, nullptr,
     "Arithmetic overflow error for data type tinyint, value = 300", 220, 1, CasoValor::Ambos},
    {"SmallintDesborda", "CAST(30000 AS smallint) * CAST(2 AS smallint)", nullptr, nullptr,
     "Arithmetic overflow error for data type smallint, value = 60000", 220, 1, CasoValor::Ambos},
    {"TinyintEnSuRango", "CAST(200 AS tinyint) + CAST(55 AS tinyint)", "255", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"TinyintConEntero", "CAST(200 AS tinyint) + 100", "300", "integer", nullptr, 0, 1, CasoValor::Ambos},
};

class DecimalesExactos : public ::testing::TestWithParam<CasoValor> {};

TEST_P(DecimalesExactos, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam(), true);
}

// The same answers by each way the program reads a result (a recordset, a
// view, a procedure by EXEC and by a command, reparto-bd), over FUENTE as
// the table and, for a case that reads its columns, as a derived table, a
// common table expression, a UNION and a view of computed columns.
TEST_P(DecimalesExactos, ComoSqlServerPorCadaLectura)
{
    prueba::CompruebaLecturasPorCadaOrigen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, DecimalesExactos, ::testing::ValuesIn(kExactos),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

// Results written into typed columns by every writing path: an int column
// takes the product's whole units, a decimal column its exact value.
TEST(DecimalesExactos, SeGuardanEnColumnasTipadasConSusUnidades)
{
    const prueba::ValorTipado valores[] = {
        {"q", "CAST(0.29 AS decimal(9, 2)) * 100", 0, "integer:29"},
        {"q", "CAST(4.35 AS decimal(9, 2)) * 100", 0, "integer:435"},
        {"q", "CAST(0.29 AS money) * 100", 0, "integer:29"},
        {"q", "8.2 - 0.2", 0, "integer:8"},
        {"a", "0.1 + 0.2", 0, "real:0.3000"},
        {"a", "CAST(0.1 AS money) + CAST(0.2 AS money)", 0, "real:0.3000"},
        {"f", "0.1 + 0.2", 0, "real:0.3000"},
    };
    prueba::CompruebaCadaCamino("CREATE TABLE Z (k int NOT NULL PRIMARY KEY, q int NULL, a decimal(18,4) NULL, f float NULL)",
                                valores);
}

// An UPDATE that multiplies a column in place, and a WHERE that compares a
// column with a sum of two others: SQL Server's 29 and the row found.
TEST(DecimalesExactos, UpdateYWhereConColumnasDecimales)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE CD (k int NOT NULL PRIMARY KEY, p decimal(9,2) NULL, q int NULL, "
                                "cant decimal(18,4) NULL, a1 decimal(18,4) NULL, a2 decimal(18,4) NULL)\n"
                                "INSERT INTO CD (k, p, cant, a1, a2) VALUES (1, 0.29, 0.3, 0.1, 0.2)\n"
                                "INSERT INTO CD (k, p, cant, a1, a2) VALUES (2, 4.35, 0.8, 0.1, 0.7)\n"
                                "INSERT INTO CD (k, p, cant, a1, a2) VALUES (3, 0.57, 0.8, 0.1, 0.6)"));
    base.ejecuta(QStringLiteral("UPDATE CD SET q = p * 100"));
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT q FROM CD ORDER BY k")).join(u';').toStdString(),
              "integer:29;integer:435;integer:57");
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT k FROM CD WHERE cant = a1 + a2 ORDER BY k"), base.conexion());
    QStringList iguales;
    for (; !rs.EOF_(); rs.MoveNext())
        iguales << rs.Fields(0L).Value().toString();
    EXPECT_EQ(iguales.join(u',').toStdString(), "1,2");
    rs.Close();
    rs.Open(QStringLiteral("SELECT k, cant - (a1 + a2) FROM CD WHERE cant > a1 + a2"), base.conexion());
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(0L).Value().toString(), QStringLiteral("3"));
    EXPECT_EQ(rs.Fields(1L).Value().toDouble(), 0.1);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
}

}  // namespace

namespace {

// A window's aggregate (SUM and AVG ... OVER) of money and decimal holds its
// type's scale as the grouped one does.
TEST(DecimalesExactos, AgregadosDeVentanaConSuEscala)
{
    prueba::BaseSqlite base;
    base.Ejecuta(prueba::TablasCaminos(1));
    EXPECT_EQ(base.Ejecuta(QStringLiteral(
                  "SELECT id, CASE WHEN SUM(a) OVER () = 0.3 THEN 1 ELSE 0 END, "
                  "CASE WHEN SUM(m) OVER (ORDER BY id) = CASE id WHEN 1 THEN 0.1 ELSE 0.3 END THEN 1 ELSE 0 END, "
                  "CAST(SUM(p) OVER (PARTITION BY 1) * 100 AS int), AVG(a) OVER (), CAST(SUM(m * 3) OVER () * 10 AS int), "
                  "ROW_NUMBER() OVER (ORDER BY id DESC) FROM DEC ORDER BY id")),
              (QStringList{QStringLiteral("1|1|1|464|0.15|9|2"), QStringLiteral("2|1|1|464|0.15|9|1")}));
}

}  // namespace

namespace {

// The balance of the demo schema's open documents: an invoice of 1210.56
// whose two instalments still owe 105.28 and 105.18 owes 210.46 exactly,
// and an invoice of 0 whose instalments owe 0.05 and -0.10 owes -0.05 (the
// instalments' sum comes from a derived table), whatever is computed over
// it and by each way of reading.
TEST(DecimalesExactos, SaldoDeLaVistaDeComprobantesPorCadaLectura)
{
    struct Documento {
        const char* importe;
        const char* cuota1;
        const char* cuota2;
        std::vector<std::pair<const char*, const char*>> casos;
    };
    const Documento documentos[] = {
        {"1210.56", "105.28", "105.18",
         {{"SALDO", "210.46"},
          {"CAST(SALDO * 100 AS int)", "21046"},
          {"CASE WHEN SALDO = 210.46 THEN 1 ELSE 0 END", "1"},
          {"TOTAL - SALDO", "1000.1"}}},
        {"0", "0.05", "-0.10",
         {{"SALDO", "-0.05"}, {"CAST(SALDO * 100 AS int)", "-5"}, {"CASE WHEN SALDO < 0 THEN 1 ELSE 0 END", "1"}}},
    };
    for (const Documento& d : documentos)
        for (const auto& [expr, valor] : d.casos) {
            SCOPED_TRACE(std::string(d.importe) + " (" + d.cuota1 + " + " + d.cuota2 + "): " + expr);
            BasePrueba base(BasePrueba::Datos::Demo);
            base.ejecuta(QStringLiteral(
                             "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, IDCOMPLEMENTO, FECHA, "
                             "CUENTA, IMPORTE) VALUES ('FC', '000100009999A', '0001', '00009999', 'A', 0, '20270105', "
                             "'K001', %1)\n"
                             "INSERT INTO VE_CPTES_SALDOS_TODOS (tc, sucursal, numero, letra, cuota, importe, saldo) "
                             "VALUES ('FC', '0001', '00009999', 'A', 1, 0, %2)\n"
                             "INSERT INTO VE_CPTES_SALDOS_TODOS (tc, sucursal, numero, letra, cuota, importe, saldo) "
                             "VALUES ('FC', '0001', '00009999', 'A', 2, 0, %3)")
                             .arg(QLatin1String(d.importe), QLatin1String(d.cuota1), QLatin1String(d.cuota2)));
            const prueba::ConsultaDeUnValor q{
                QString(),
                QStringLiteral("SELECT %1 AS v FROM VE_CPTES_SALDOS_TODOS_MONEDA WHERE IDCOMPROBANTE = {fila}").arg(QLatin1String(expr)),
                vb::Variant(QStringLiteral("000100009999A")), QStringLiteral("varchar(13)")};
            for (const auto& [lectura, l] : prueba::LeeDeCadaManera(base, q)) {
                SCOPED_TRACE(prueba::NombreLectura(lectura));
                EXPECT_TRUE(l.error.isEmpty()) << l.error.toStdString();
                EXPECT_EQ(l.texto.toStdString(), valor);
                if (l.valor.tipo() == vb::Variant::Tipo::Double) {
                    EXPECT_EQ(l.valor.toDouble(), QString::fromLatin1(valor).toDouble());
                }
            }
        }
}

}  // namespace
