// The database's conversions between numbers, dates and text under the
// users' locale (es_AR.UTF-8, whose C library writes "1,5"): text to float,
// decimal, money and datetime, and float, decimal and money to text, give
// SQL Server's answer with its "." on every path that carries a value and
// every way of reading it, and so does a value written into a column of
// each type.

#include "caminos_de_lectura.h"
#include "caminos_prueba.h"

#include "support/base_prueba.h"
#include "support/locale_con_coma.h"

#include "platform/ado/recordset.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using prueba::CasoValor;

const CasoValor kConversiones[] = {
    {"TextoAFloat", "CAST('1.5' AS float)", "1.5", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoConExponenteAFloat", "CAST('2.5E-3' AS float)", "0.0025", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoAReal", "CAST('0.25' AS real)", "0.25", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoADecimal", "CAST('12.34' AS decimal(10,2))", "12.34", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoADecimalRedondeado", "CAST('12.345' AS decimal(10,2))", "12.35", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoADinero", "CAST('56.78' AS money)", "56.78", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoDeCincoDecimalesADinero", "CAST('0.00005' AS money)", "0.0001", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoADineroChico", "CAST('214748.3' AS smallmoney)", "214748.3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"NumeroADineroChico", "CAST(214748.3 AS smallmoney)", "214748.3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoConMilesimasAFecha", "CAST('2026-12-14 12:30:15.250' AS datetime)", "2026-12-14 12:30:15.250", "text", nullptr,
     0, 1, CasoValor::Ambos},
    {"NumeroConMediaJornadaAFecha", "CAST(45350.5 AS datetime)", "2024-03-01 12:00:00", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    {"FloatATexto", "CAST(CAST(1.5 AS float) AS varchar(20))", "1.5", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"FloatPequenoATexto", "CONVERT(varchar(30), CAST('0.000125' AS float))", "0.000125", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    {"DecimalATexto", "CAST(CAST(12.34 AS decimal(10,2)) AS varchar(20))", "12.34", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"DineroATexto", "CAST(CAST(56.78 AS money) AS varchar(20))", "56.78", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"NumeroConStr", "'[' + STR(1.5, 6, 2) + ']'", "[  1.50]", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"DesbordeDeEnteroDiceSuValor", "CAST(CAST('300.5' AS float) AS tinyint)", nullptr, nullptr,
     "Arithmetic overflow error for type tinyint, value = 300.500000.", 232, 1, CasoValor::Ambos},
    // A money column read (row 1: 10.5) and turned to text.
    {"ColumnaDeDineroATexto", "CAST(m AS varchar(20))", "10.50", "text", nullptr, 0, 1, CasoValor::Ninguno},
    {"ColumnaDeTextoAFloat", "CAST(c AS float) / 2", "2.5", "real", nullptr, 0, 1, CasoValor::Ninguno},
};

class ConversionesConComaDecimal : public ::testing::TestWithParam<CasoValor> {
protected:
    void SetUp() override { CON_LOCALE_CON_COMA(locale_); }
    std::optional<LocaleConComa> locale_;
};

TEST_P(ConversionesConComaDecimal, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam(), true);
}

TEST_P(ConversionesConComaDecimal, ComoSqlServerPorCadaLectura)
{
    prueba::CompruebaLecturasPorCadaOrigen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, ConversionesConComaDecimal, ::testing::ValuesIn(kConversiones),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

// A value written into a column of its type, read back as reparto-bd
// prints it.
struct CasoEscrito {
    const char* nombre;
    const char* tipo;       // the column's type
    const char* expresion;  // T-SQL literal or expression
    const char* valor;
};

std::ostream& operator<<(std::ostream& os, const CasoEscrito& c) { return os << c.nombre; }

const CasoEscrito kEscritos[] = {
    {"TextoEnFloat", "float", "'1.5'", "1.5"},
    {"TextoEnReal", "real", "'0.25'", "0.25"},
    {"TextoEnDecimal", "decimal(10,2)", "'12.34'", "12.34"},
    {"TextoRedondeadoEnDecimal", "decimal(10,2)", "'12.345'", "12.35"},
    {"TextoEnDinero", "money", "'56.78'", "56.78"},
    {"TextoDeCincoDecimalesEnDinero", "money", "'0.00005'", "0.0001"},
    {"NumeroEnDineroChico", "smallmoney", "214748.3", "214748.3"},
    {"TextoEnFecha", "datetime", "'2026-12-14 12:30:15.250'", "2026-12-14 12:30:15.250"},
    {"NumeroEnFecha", "datetime", "45350.5", "2024-03-01 12:00:00"},
    {"FloatEnTexto", "varchar(20)", "CAST(1.5 AS float)", "1.5"},
    {"DecimalEnTexto", "varchar(20)", "CAST(12.34 AS decimal(10,2))", "12.34"},
};

// Each way a value reaches a column: INSERT ... VALUES with the value bound
// by the data layer and left as text, INSERT ... SELECT, UPDATE, and a
// recordset's AddNew of the value read by a SELECT.
enum class Escritura { ValuesEnlazados, ValuesTexto, InsertSelect, Update, Recordset };

const char* NombreEscritura(Escritura e)
{
    switch (e) {
    case Escritura::ValuesEnlazados: return "VALUES enlazados";
    case Escritura::ValuesTexto: return "VALUES como texto";
    case Escritura::InsertSelect: return "INSERT ... SELECT";
    case Escritura::Update: return "UPDATE";
    case Escritura::Recordset: return "AddNew/Update del recordset";
    }
    return "";
}

class EscritosConComaDecimal : public ::testing::TestWithParam<CasoEscrito> {
protected:
    void SetUp() override { CON_LOCALE_CON_COMA(locale_); }
    std::optional<LocaleConComa> locale_;
};

TEST_P(EscritosConComaDecimal, EnUnaColumnaDeSuTipo)
{
    const CasoEscrito& c = GetParam();
    const QString expr = QString::fromUtf8(c.expresion);
    for (const Escritura e : {Escritura::ValuesEnlazados, Escritura::ValuesTexto, Escritura::InsertSelect, Escritura::Update,
                              Escritura::Recordset}) {
        SCOPED_TRACE(NombreEscritura(e));
        BasePrueba base;
        base.ejecuta(QStringLiteral("CREATE TABLE ESCRITO (k int NOT NULL PRIMARY KEY, v %1 NULL)").arg(QLatin1String(c.tipo)));
        long numero = 0;
        switch (e) {
        case Escritura::ValuesEnlazados:
            numero = Nativo(base.conexion(), QStringLiteral("INSERT INTO ESCRITO (k, v) VALUES (1, %1)").arg(expr));
            break;
        case Escritura::ValuesTexto:
            // A subquery keeps the data layer from binding: the text runs as it is.
            numero = Nativo(base.conexion(), QStringLiteral("INSERT INTO ESCRITO (k, v) VALUES ((SELECT 1), %1)").arg(expr));
            break;
        case Escritura::InsertSelect:
            numero = Nativo(base.conexion(), QStringLiteral("INSERT INTO ESCRITO (k, v) SELECT 1, %1").arg(expr));
            break;
        case Escritura::Update:
            base.ejecuta(QStringLiteral("INSERT INTO ESCRITO (k, v) VALUES (1, NULL)"));
            numero = Nativo(base.conexion(), QStringLiteral("UPDATE ESCRITO SET v = %1 WHERE k = 1").arg(expr));
            break;
        case Escritura::Recordset: {
            const vb::Variant valor = base.valor(QStringLiteral("SELECT CAST(%1 AS %2)").arg(expr, QLatin1String(c.tipo)));
            ado::Recordset rs;
            rs.Open(QStringLiteral("SELECT k, v FROM ESCRITO"), base.conexion(), ado::adOpenKeyset, ado::adLockOptimistic);
            rs.AddNew();
            rs.Fields(0L).setValue(vb::Variant(1));
            rs.Fields(1L).setValue(valor);
            rs.Update();
            rs.Close();
            break;
        }
        }
        EXPECT_EQ(numero, 0);
        EXPECT_EQ(base.filas(QStringLiteral("SELECT v FROM ESCRITO")), QStringList{QString::fromUtf8(c.valor)});
    }
}

INSTANTIATE_TEST_SUITE_P(Tabla, EscritosConComaDecimal, ::testing::ValuesIn(kEscritos),
                         [](const ::testing::TestParamInfo<CasoEscrito>& i) { return std::string(i.param.nombre); });

}  // namespace
