// The type of a computed result column on the embedded database is the one
// SQL Server gives it (COUNT int, MIN/MAX/SUM of money money, 1+1 int), with
// rows or without, so that a grid's widths and a replication's quoting read
// the right type.

#include "platform/ado/recordset.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

struct CasoTipo {
    const char* nombre;
    const char* consulta;
    int columna;               // the column checked
    ado::DataTypeEnum tipo;    // its ADO type
    int filas;                 // rows the query gives
    const char* subtipo;       // TypeName of the first row's value ("" with no rows)
    double valor;              // and its value
};

void PrintTo(const CasoTipo& c, std::ostream* os) { *os << c.nombre; }

class TiposResultado : public ::testing::TestWithParam<CasoTipo> {};

TEST_P(TiposResultado, ComoEnSqlServer)
{
    const CasoTipo& c = GetParam();
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE COBROS (Id int NULL, Importe money NULL, Cotizacion float NULL)\n"
                                "CREATE TABLE VACIA (Id int NULL, Importe money NULL)"));
    base.ejecuta(QStringLiteral("INSERT INTO COBROS VALUES (1, 0.1, 0.5)\nINSERT INTO COBROS VALUES (2, 12.3456, 2)\n"
                                "INSERT INTO COBROS VALUES (2, -3, 1.25)"));
    // Three texts that differ only in a value: the last ones reuse the
    // translation of their form.
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        ado::Recordset rs;
        rs.Open(QString::fromUtf8(c.consulta).replace(QStringLiteral("{n}"), QString::number(100 + vez)), base.conexion());
        EXPECT_EQ(rs.Fields(c.columna).Type(), c.tipo);
        EXPECT_EQ(rs.RecordCount(), c.filas);
        if (c.filas > 0) {
            const vb::Variant v = rs.Fields(c.columna).Value();
            EXPECT_EQ(v.nombreTipo(), QString::fromUtf8(c.subtipo));
            if (!v.isNull()) {
                EXPECT_EQ(v.toDouble(), c.valor);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, TiposResultado,
    ::testing::Values(
        CasoTipo{"CuentaDeTablaVacia", "SELECT COUNT(*) FROM VACIA WHERE Id < {n}", 0, ado::adInteger, 1, "Long", 0},
        CasoTipo{"CuentaSinFilas", "SELECT Id, COUNT(*) AS Cuantos FROM VACIA WHERE Id < {n} GROUP BY Id", 1, ado::adInteger, 0, "", 0},
        CasoTipo{"CuentaConFilas", "SELECT COUNT(*) FROM COBROS with(nolock) WHERE Id < {n}", 0, ado::adInteger, 1, "Long", 3},
        CasoTipo{"CuentaConAliasDelante", "SELECT Cuantos = COUNT(Importe) FROM COBROS WHERE Id = 2", 0, ado::adInteger, 1,
                 "Long", 2},
        CasoTipo{"UnoMasUno", "SELECT 1+1", 0, ado::adInteger, 1, "Long", 2},
        CasoTipo{"MinimoDeDinero", "SELECT MIN(Importe) FROM COBROS WHERE Id < {n}", 0, ado::adCurrency, 1, "Currency", -3},
        CasoTipo{"MaximoDeDineroConAlias", "SELECT Id, MAX(c.Importe) AS Mayor FROM COBROS c WHERE c.Id < {n} GROUP BY Id ORDER BY Id DESC", 1,
                 ado::adCurrency, 2, "Currency", 12.3456},
        CasoTipo{"MaximoConAliasDelante", "SELECT TOP 1 Mayor = MAX(Importe) FROM dbo.COBROS", 0, ado::adCurrency, 1,
                 "Currency", 12.3456},
        CasoTipo{"MinimoDeDineroSinFilas", "SELECT Id, MIN(Importe) FROM VACIA WHERE Importe < {n} GROUP BY Id", 1, ado::adCurrency, 0, "", 0},
        CasoTipo{"MinimoDeTablaVaciaEsNulo", "SELECT MIN(Importe) FROM VACIA", 0, ado::adCurrency, 1, "Null", 0},
        CasoTipo{"SumaDeDinero", "SELECT SUM(Importe) FROM COBROS WHERE Id = 2", 0, ado::adCurrency, 1, "Currency", 9.3456},
        CasoTipo{"MinimoDeFloatNoEsDinero", "SELECT MIN(Cotizacion) FROM COBROS", 0, ado::adDouble, 1, "Double", 0.5},
        CasoTipo{"MaximoDeEnteroNoEsDinero", "SELECT MAX(Id) FROM COBROS", 0, ado::adInteger, 1, "Long", 2},
        CasoTipo{"DineroPorEntero", "SELECT Importe * 2 FROM COBROS WHERE Id = 1", 0, ado::adCurrency, 1, "Currency", 0.2},
        CasoTipo{"ConstanteDeDineroMasEntero", "SELECT $5 + Id AS v FROM COBROS WHERE Id = 1", 0, ado::adCurrency, 1,
                 "Currency", 6},
        CasoTipo{"IsnullDeDinero", "SELECT ISNULL(Importe, 0) FROM COBROS WHERE Id < {n} AND Importe > 1", 0,
                 ado::adCurrency, 1, "Currency", 12.3456},
        CasoTipo{"DineroPorFloatNoEsDinero", "SELECT Importe * Cotizacion FROM COBROS WHERE Id = 1", 0, ado::adDouble, 1,
                 "Double", 0.05},
        // Computed columns of the other number types have theirs, as SQL
        // Server's driver gives them (the same as a table's column of it).
        CasoTipo{"DineroPorDecimalEsDecimal", "SELECT Importe * 0.5 FROM COBROS WHERE Id = 1", 0, ado::adNumeric, 1, "Double", 0.05},
        CasoTipo{"SumaDeDecimales", "SELECT 0.1 + Id FROM COBROS WHERE Id = 1", 0, ado::adNumeric, 1, "Double", 1.1},
        CasoTipo{"CastABit", "SELECT CAST(Id AS bit) FROM COBROS WHERE Id = 1", 0, ado::adBoolean, 1, "Boolean", -1},
        CasoTipo{"CastASmallint", "SELECT CAST(Id AS smallint) FROM COBROS WHERE Id = 1", 0, ado::adSmallInt, 1, "Integer", 1},
        CasoTipo{"CastATinyint", "SELECT CAST(Id AS tinyint) FROM COBROS WHERE Id = 1", 0, ado::adTinyInt, 1, "Integer", 1},
        CasoTipo{"CastABigint", "SELECT CAST(Id AS bigint) * 2 FROM COBROS WHERE Id = 1", 0, ado::adBigInt, 1, "Long", 2}),
    [](const ::testing::TestParamInfo<CasoTipo>& i) { return std::string(i.param.nombre); });

}  // namespace

namespace {

// A bigint past 2^53 reads back exactly (a Double would round it), prints
// whole, and goes back into the table unchanged; one within 32 bits stays a
// Long.
TEST(TiposResultado, UnBigintSeLeeYSeEscribeExacto)
{
    const char* const numeros[] = {"9007199254740993", "-9007199254740993", "9223372036854775807", "-9223372036854775808",
                                   "2147483648", "2147483647", "5"};
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE LOTES (Id int NOT NULL, Numero bigint NULL)"));
    int id = 0;
    for (const char* n : numeros)
        base.ejecuta(QStringLiteral("INSERT INTO LOTES (Id, Numero) VALUES (%1, %2)").arg(++id).arg(QLatin1String(n)));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT Id, Numero FROM LOTES ORDER BY Id"), base.conexion(), ado::adOpenKeyset,
            ado::adLockOptimistic);
    EXPECT_EQ(rs.Fields(1).Type(), ado::adBigInt);
    std::vector<vb::Variant> leidos;
    for (; !rs.EOF_(); rs.MoveNext())
        leidos.push_back(rs.Fields(1).Value());
    ASSERT_EQ(leidos.size(), std::size(numeros));
    for (std::size_t k = 0; k < leidos.size(); ++k) {
        const QString texto = QString::fromLatin1(numeros[k]);
        SCOPED_TRACE(numeros[k]);
        const bool cabeEn32 = texto.toLongLong() >= -2147483648LL && texto.toLongLong() <= 2147483647LL;
        EXPECT_EQ(leidos[k].nombreTipo(), cabeEn32 ? QStringLiteral("Long") : QStringLiteral("Decimal"));
        EXPECT_EQ(leidos[k].toString(), texto);
        // Written back through the recordset: the table then holds it twice.
        rs.AddNew();
        rs.Fields(0).setValue(vb::Variant(100 + int(k)));
        rs.Fields(1).setValue(leidos[k]);
        rs.Update();
        EXPECT_EQ(base.filas(QStringLiteral("SELECT COUNT(*) FROM LOTES WHERE Numero = %1").arg(texto)),
                  QStringList{QStringLiteral("2")});
    }
    // Aggregates over the column: typed by their values.
    ado::Recordset extremos;
    extremos.Open(QStringLiteral("SELECT MAX(Numero), MIN(Numero) FROM LOTES"), base.conexion());
    EXPECT_EQ(extremos.Fields(0).Type(), ado::adBigInt);
    EXPECT_EQ(extremos.Fields(0).Value().toString(), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(extremos.Fields(1).Value().toString(), QStringLiteral("-9223372036854775808"));
}

}  // namespace

namespace {

// A view's or a procedure's computed column has the type SQL Server gives
// it (money 6, decimal 131, not the double its values are kept as): the
// lookups size their columns by it. Read by a connection opened after they
// were made, as the program reads a database made by reparto-bd crear.
TEST(TiposResultado, LasColumnasCalculadasDeVistasYProcedimientosTienenSuTipo)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral(
        "CREATE TABLE COBROS (Id int NULL, Importe money NULL, Cotizacion float NULL)\n"
        "INSERT INTO COBROS VALUES (1, 0.1, 0.5)\n"
        "CREATE VIEW VCOBROS AS SELECT Id, Importe * 2 AS Doble, CAST(Importe AS decimal(10,2)) AS Decimal2, "
        "Importe * 0.5 AS Medio, Cotizacion * 2 AS Flotante, S.Total FROM COBROS "
        "LEFT JOIN (SELECT Id AS Cual, SUM(Importe) AS Total FROM COBROS GROUP BY Id) S ON S.Cual = COBROS.Id\n"
        "CREATE PROCEDURE PCOBROS @id int AS SELECT Importe * 2 AS Doble, CAST(Importe AS decimal(10,2)) AS Decimal2 "
        "FROM COBROS WHERE Id = @id"));
    base.conexion().Close();
    ado::Connection cnn;
    cnn.Open(base.cadenaConexion());
    struct Columna {
        const char* consulta;
        const char* nombre;
        ado::DataTypeEnum tipo;
    };
    const Columna columnas[] = {
        {"SELECT Doble, Decimal2, Medio, Flotante, Total FROM VCOBROS WHERE Id = 1", "Doble", ado::adCurrency},
        {"SELECT Doble, Decimal2, Medio, Flotante, Total FROM VCOBROS WHERE Id = 1", "Decimal2", ado::adNumeric},
        {"SELECT Doble, Decimal2, Medio, Flotante, Total FROM VCOBROS WHERE Id = 1", "Medio", ado::adNumeric},
        {"SELECT Doble, Decimal2, Medio, Flotante, Total FROM VCOBROS WHERE Id = 1", "Flotante", ado::adDouble},
        {"SELECT Doble, Decimal2, Medio, Flotante, Total FROM VCOBROS WHERE Id = 1", "Total", ado::adCurrency},
        {"SELECT * FROM VCOBROS WHERE Id = 1", "Doble", ado::adCurrency},
        {"SELECT * FROM VCOBROS WHERE Id = 1", "Decimal2", ado::adNumeric},
        {"SELECT V.* FROM VCOBROS V WHERE Id = 1", "Total", ado::adCurrency},
        {"EXEC PCOBROS 1", "Doble", ado::adCurrency},
        {"EXEC PCOBROS @id = 1", "Decimal2", ado::adNumeric},
    };
    for (const Columna& c : columnas) {
        SCOPED_TRACE(std::string(c.consulta) + " " + c.nombre);
        ado::Recordset rs;
        rs.Open(QString::fromUtf8(c.consulta), cnn);
        EXPECT_EQ(rs.Fields(QString::fromUtf8(c.nombre)).Type(), c.tipo);
        EXPECT_FALSE(rs.EOF_());
    }
    cnn.Close();
}

}  // namespace
