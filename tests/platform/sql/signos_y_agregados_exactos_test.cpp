// What a quotient's sign, money's SUM and AVG and a sliding window's sums
// are, on every path that carries a value. A quotient worked on digits is
// negative when one operand is (1 / -3 at twenty decimals is -0.333333); a
// SUM of money past money's range is refused with 8115, not wrapped round 64
// bits; an AVG of money rounds its last half away from zero (0.0001 and 0
// average 0.0001); a window of rows that slides leaves out the row that
// leaves it. Each is SQL Server's answer; the windows are checked over every
// row against sums made here on integers.

#include "caminos_de_lectura.h"
#include "caminos_prueba.h"

#include "support/base_prueba.h"

#include "platform/ado/recordset.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using prueba::CasoValor;

// Two money values, a derived table's column.
#define DOS_IMPORTES(a, b) "(SELECT CAST(" a " AS money) AS x UNION ALL SELECT CAST(" b " AS money)) AS T"

// Four rows k = 1 to 4 of a type, and the sum of their windows of `filas`
// rows that slide.
#define CUATRO_FILAS(tipo, a, b, c, d)                                                                                     \
    "(SELECT 1 AS k, CAST(" a " AS " tipo ") AS x UNION ALL SELECT 2, CAST(" b " AS " tipo ") UNION ALL SELECT 3, CAST(" c \
    " AS " tipo ") UNION ALL SELECT 4, CAST(" d " AS " tipo ")) AS T"
#define VENTANAS(agregado, filas, tipo, a, b, c, d)                                                                     \
    "(SELECT " agregado "(s) FROM (SELECT SUM(x) OVER (ORDER BY k ROWS BETWEEN " filas " PRECEDING AND CURRENT ROW) AS s " \
    "FROM " CUATRO_FILAS(tipo, a, b, c, d) ") AS W)"
// Windows of two rows over 1, 2, 4 and 8: 1, 3, 6 and 12, never the row
// that left.
#define SUMA_DESLIZADA(tipo) VENTANAS("SUM", "1", tipo, "1", "2", "4", "8")
// Windows of three rows whose last one, 900000000000000 + 100000000000000
// + 0, passes money's range.
#define VENTANA_DE_DINERO_PASADA \
    VENTANAS("MIN", "2", "money", "-100000000000000", "900000000000000", "100000000000000", "0")

constexpr const char* kDesbordeDinero = "Arithmetic overflow error converting expression to data type money.";

const CasoValor kCasos[] = {
    // The quotient's sign is the operands' signs, also where the quotient
    // is worked on digits (twenty decimals, a dividend past 64 bits).
    {"CocienteDeVeinteDecimalesEntreNegativo", "CAST(1 AS decimal(38,20)) / CAST(-3 AS decimal(38,20))", "-0.333333", "real",
     nullptr, 0, 1, CasoValor::Ambos},
    {"CocienteDeVeinteDecimalesNegativoEntrePositivo", "CAST(-1 AS decimal(38,20)) / CAST(3 AS decimal(38,20))", "-0.333333",
     "real", nullptr, 0, 1, CasoValor::Ambos},
    {"CocienteDeVeinteDecimalesEntreNegativos", "CAST(-1 AS decimal(38,20)) / CAST(-3 AS decimal(38,20))", "0.333333", "real",
     nullptr, 0, 1, CasoValor::Ambos},
    {"CocienteDeVeinteDecimalesEntreNegativoComoTexto",
     "CAST(CAST(1 AS decimal(38,20)) / CAST(-3 AS decimal(38,20)) AS varchar(20))", "-0.333333", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    {"CocienteDeVeinteDecimalesEntreNegativoComparado",
     "CASE WHEN CAST(1 AS decimal(38,20)) / CAST(-3 AS decimal(38,20)) = -0.333333 THEN 1 ELSE 0 END", "1", "integer", nullptr,
     0, 1, CasoValor::Ambos},
    {"CocienteDeDiecinueveDecimalesEntreNegativo", "CAST(1 AS decimal(38,19)) / CAST(-7 AS decimal(38,19))", "-0.142857",
     "real", nullptr, 0, 1, CasoValor::Ambos},
    // decimal(38, 20) over decimal(38, 10) is a decimal(38, 10).
    {"CocienteDeDiezDecimalesEntreNegativos", "CAST(-1 AS decimal(38,20)) / CAST(-3 AS decimal(38,10))", "0.3333333333", "real",
     nullptr, 0, 1, CasoValor::Ambos},
    {"CocienteDeDividendoGrandeEntreNegativo", "CAST(1E30 AS decimal(38,0)) / CAST(-3 AS decimal(38,0))",
     "-333333333333333333333333333333.333333", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"CocienteDeDineroEntreNegativo", "CAST(1 AS money) / CAST(-3 AS money)", "-0.3333", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"CocienteDeDosDecimalesNegativoEntreEntero", "CAST(-1 AS decimal(10,2)) / 3", "-0.3333333333333", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    // SUM of money holds money's range: past it 8115, either way.
    {"SumaDeDineroPasadaDeRango", "(SELECT SUM(x) FROM " DOS_IMPORTES("500000000000000", "500000000000000") ")", nullptr,
     nullptr, kDesbordeDinero, 8115, 1, CasoValor::SoloTexto},
    {"SumaDeDineroNegativaPasadaDeRango", "(SELECT SUM(x) FROM " DOS_IMPORTES("-500000000000000", "-500000000000000") ")",
     nullptr, nullptr, kDesbordeDinero, 8115, 1, CasoValor::SoloTexto},
    {"SumaDeDineroHastaSuRango", "(SELECT SUM(x) FROM " DOS_IMPORTES("500000000000000", "422337203685477") ")",
     "922337203685477", "integer", nullptr, 0, 1, CasoValor::SoloTexto},
    // AVG of money: a last half rounded away from zero.
    {"PromedioDeDineroRedondeaElMedio", "(SELECT AVG(x) FROM " DOS_IMPORTES("0.0001", "0") ")", "0.0001", "real", nullptr, 0, 1,
     CasoValor::SoloTexto},
    {"PromedioDeDineroNegativoRedondeaElMedio", "(SELECT AVG(x) FROM " DOS_IMPORTES("-0.0001", "0") ")", "-0.0001", "real",
     nullptr, 0, 1, CasoValor::SoloTexto},
    {"PromedioDeDineroBajoElMedio", "(SELECT AVG(x) FROM " DOS_IMPORTES("0.0003", "0") ")", "0.0002", "real", nullptr, 0, 1,
     CasoValor::SoloTexto},
    // A window of two rows: 1 + 3 + 6 + 12.
    {"SumaDeDineroEnVentanaDeslizada", SUMA_DESLIZADA("money"), "22", "integer", nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeDecimalEnVentanaDeslizada", SUMA_DESLIZADA("decimal(18,4)"), "22", "integer", nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeDineroEnVentanaPasadaDeRango", VENTANA_DE_DINERO_PASADA, nullptr, nullptr, kDesbordeDinero, 8115, 1,
     CasoValor::SoloTexto},
};

class SignosYAgregadosExactos : public ::testing::TestWithParam<CasoValor> {};

TEST_P(SignosYAgregadosExactos, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam(), true);
}

TEST_P(SignosYAgregadosExactos, ComoSqlServerPorCadaLectura)
{
    prueba::CompruebaLecturasPorCadaOrigen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, SignosYAgregadosExactos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

}  // namespace

namespace {

// What a column of its type holds after INSERT ... SELECT and after UPDATE
// of the expression: its text as reparto-bd prints it, or SQL Server's error
// and nothing stored (an UPDATE leaves the row as it was).
struct CasoEscrito {
    const char* nombre;
    const char* tipo;       // the column's type
    const char* expresion;  // T-SQL; may be a subquery
    const char* valor;      // nullptr when it fails
    long numero;
};

std::ostream& operator<<(std::ostream& os, const CasoEscrito& c) { return os << c.nombre; }

const CasoEscrito kEscritos[] = {
    {"CocienteEntreNegativoEnDecimal", "decimal(38,6)", "CAST(1 AS decimal(38,20)) / CAST(-3 AS decimal(38,20))", "-0.333333", 0},
    {"CocienteNegativoEnDecimal", "decimal(38,6)", "CAST(-1 AS decimal(38,20)) / CAST(3 AS decimal(38,20))", "-0.333333", 0},
    {"CocienteEntreNegativosEnDecimal", "decimal(38,6)", "CAST(-1 AS decimal(38,20)) / CAST(-3 AS decimal(38,20))", "0.333333",
     0},
    {"CocienteEntreNegativoEnDinero", "money", "CAST(1 AS decimal(38,20)) / CAST(-3 AS decimal(38,20))", "-0.3333", 0},
    {"SumaDeDineroPasadaDeRangoEnDinero", "money",
     "(SELECT SUM(x) FROM " DOS_IMPORTES("500000000000000", "500000000000000") ")", nullptr, 8115},
    {"SumaDeDineroPasadaDeRangoEnDecimal", "decimal(38,4)",
     "(SELECT SUM(x) FROM " DOS_IMPORTES("-500000000000000", "-500000000000000") ")", nullptr, 8115},
    {"PromedioDeDineroAlMedioEnDinero", "money", "(SELECT AVG(x) FROM " DOS_IMPORTES("0.0001", "0") ")", "0.0001", 0},
    {"PromedioDeDineroNegativoAlMedioEnDecimal", "decimal(18,4)", "(SELECT AVG(x) FROM " DOS_IMPORTES("-0.0001", "0") ")",
     "-0.0001", 0},
    {"SumaDeDineroEnVentanaDeslizadaEnDinero", "money", SUMA_DESLIZADA("money"), "22", 0},
    {"SumaDeDecimalEnVentanaDeslizadaEnDecimal", "decimal(18,4)", SUMA_DESLIZADA("decimal(18,4)"), "22", 0},
    {"SumaDeDineroEnVentanaPasadaDeRangoEnDinero", "money", VENTANA_DE_DINERO_PASADA, nullptr, 8115},
};

class SignosYAgregadosEscritos : public ::testing::TestWithParam<CasoEscrito> {};

TEST_P(SignosYAgregadosEscritos, EnUnaColumnaDeSuTipo)
{
    const CasoEscrito& c = GetParam();
    const QString expr = QString::fromUtf8(c.expresion);
    for (const bool actualiza : {false, true}) {
        SCOPED_TRACE(actualiza ? "UPDATE" : "INSERT ... SELECT");
        BasePrueba base;
        base.ejecuta(QStringLiteral("CREATE TABLE ESCRITO (k int NOT NULL PRIMARY KEY, v %1 NULL)").arg(QLatin1String(c.tipo)));
        if (actualiza)
            base.ejecuta(QStringLiteral("INSERT INTO ESCRITO (k, v) VALUES (1, 7)"));
        const long numero = Nativo(base.conexion(), actualiza ? QStringLiteral("UPDATE ESCRITO SET v = %1 WHERE k = 1").arg(expr)
                                                               : QStringLiteral("INSERT INTO ESCRITO (k, v) SELECT 1, %1").arg(expr));
        EXPECT_EQ(numero, c.numero);
        const QStringList filas = base.filas(QStringLiteral("SELECT v FROM ESCRITO"));
        if (c.valor)
            EXPECT_EQ(filas, QStringList{QString::fromUtf8(c.valor)});
        else if (actualiza)
            EXPECT_EQ(filas, QStringList{base.filas(QStringLiteral("SELECT CAST(7 AS %1)").arg(QLatin1String(c.tipo)))});
        else
            EXPECT_TRUE(filas.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Tabla, SignosYAgregadosEscritos, ::testing::ValuesIn(kEscritos),
                         [](const ::testing::TestParamInfo<CasoEscrito>& i) { return std::string(i.param.nombre); });

// Ten-thousandths (or millionths) as the decimal text of their value.
QString Texto(__int128 unidades, int escala)
{
    const bool negativo = unidades < 0;
    unsigned __int128 u = negativo ? -static_cast<unsigned __int128>(unidades) : static_cast<unsigned __int128>(unidades);
    QString cifras;
    do {
        cifras.prepend(QChar(u'0' + int(u % 10)));
        u /= 10;
    } while (u != 0);
    while (cifras.size() <= escala)
        cifras.prepend(u'0');
    return (negativo ? QStringLiteral("-") : QString()) + cifras.left(cifras.size() - escala) + u'.' + cifras.right(escala);
}

// A quotient of integers rounded half away from zero, and cut toward zero.
std::int64_t RedondeadoAlMedio(__int128 n, std::int64_t d)
{
    __int128 q = n / d;
    const __int128 resto = n % d;
    if (2 * (resto < 0 ? -resto : resto) >= d)
        q += n < 0 ? -1 : 1;
    return std::int64_t(q);
}

constexpr int kMovimientos = 400;

// Sliding windows over amounts of four decimals, both signs, in money and
// decimal(18, 4) columns: the sums of three rows, the average of two
// (money's a half in about half of them) and of three (a decimal's cut at
// six decimals). Read by SELECT, written by INSERT ... SELECT and by UPDATE
// into columns of their types and read back; every row as the window's
// amounts give it here.
TEST(VentanasDeslizadas, CadaFilaSumaSoloLasFilasDeSuVentana)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE MOV (k int NOT NULL PRIMARY KEY, m money NULL, d decimal(18,4) NULL)\n"
                                "CREATE TABLE VENTANA (k int NOT NULL PRIMARY KEY, sm money NULL, sd decimal(38,4) NULL, "
                                "am money NULL, ad decimal(38,6) NULL)"));
    std::mt19937_64 azar(20270305);
    std::uniform_int_distribution<std::int64_t> importe(-99999999LL, 99999999LL);
    std::vector<std::int64_t> m, d;
    QStringList valores;
    for (int k = 0; k < kMovimientos; ++k) {
        m.push_back(importe(azar));
        d.push_back(importe(azar));
        valores << QStringLiteral("(%1, %2, %3)").arg(k).arg(Texto(m.back(), 4), Texto(d.back(), 4));
    }
    base.ejecuta(QStringLiteral("INSERT INTO MOV (k, m, d) VALUES ") + valores.join(QStringLiteral(", ")));

    // The window's columns, as SQL Server gives them (money's average
    // rounded, a decimal's cut at six decimals).
    std::vector<QString> esperado(kMovimientos);
    for (int k = 0; k < kMovimientos; ++k) {
        const std::size_t i = std::size_t(k);
        __int128 sm = 0, sd = 0, dos = m[i], tres = 0;
        for (std::size_t j = i >= 2 ? i - 2 : 0; j <= i; ++j) {
            sm += m[j];
            sd += d[j];
        }
        tres = sd * 100;
        const std::int64_t filasDos = i >= 1 ? 2 : 1, filasTres = i >= 2 ? 3 : std::int64_t(i) + 1;
        if (i >= 1)
            dos += m[i - 1];
        esperado[i] = QStringList{Texto(sm, 4), Texto(sd, 4), Texto(RedondeadoAlMedio(dos, filasDos), 4),
                                  Texto(tres / filasTres, 6)}
                          .join(u'|');
    }

    const QString columnas = QStringLiteral(
        "SUM(m) OVER (ORDER BY k ROWS BETWEEN 2 PRECEDING AND CURRENT ROW) AS sm, "
        "SUM(d) OVER (ORDER BY k ROWS BETWEEN 2 PRECEDING AND CURRENT ROW) AS sd, "
        "AVG(m) OVER (ORDER BY k ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) AS am, "
        "AVG(d) OVER (ORDER BY k ROWS BETWEEN 2 PRECEDING AND CURRENT ROW) AS ad");
    // Each column read back compared as the double nearest to its decimal value.
    auto compruebaFilas = [&](const QString& consulta) {
        ado::Recordset rs;
        rs.Open(consulta, base.conexion());
        int filas = 0;
        for (; !rs.EOF_(); rs.MoveNext(), ++filas) {
            const int k = rs.Fields(0L).Value().toInt();
            ASSERT_TRUE(k >= 0 && k < kMovimientos);
            const QStringList e = esperado[std::size_t(k)].split(u'|');
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(rs.Fields(long(c + 1)).Value().toDouble(), e[c].toDouble())
                    << "fila " << k << ", columna " << c + 1 << ": " << e[c].toStdString();
        }
        rs.Close();
        EXPECT_EQ(filas, kMovimientos);
    };
    {
        SCOPED_TRACE("SELECT");
        compruebaFilas(QStringLiteral("SELECT k, %1 FROM MOV").arg(columnas));
    }
    {
        SCOPED_TRACE("INSERT ... SELECT");
        base.ejecuta(QStringLiteral("INSERT INTO VENTANA (k, sm, sd, am, ad) SELECT k, %1 FROM MOV").arg(columnas));
        compruebaFilas(QStringLiteral("SELECT k, sm, sd, am, ad FROM VENTANA"));
    }
    {
        SCOPED_TRACE("UPDATE");
        base.ejecuta(QStringLiteral("UPDATE VENTANA SET sm = 0, sd = 0, am = 0, ad = 0"));
        base.ejecuta(QStringLiteral("UPDATE VENTANA SET sm = W.sm, sd = W.sd, am = W.am, ad = W.ad FROM VENTANA "
                                    "INNER JOIN (SELECT k, %1 FROM MOV) AS W ON W.k = VENTANA.k")
                         .arg(columnas));
        compruebaFilas(QStringLiteral("SELECT k, sm, sd, am, ad FROM VENTANA"));
    }
}

}  // namespace
