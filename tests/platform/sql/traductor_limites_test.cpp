// Texts a saved report or a peer program may hold that are far larger than
// the program's own: nesting past any sensible depth is refused with 102,
// long sums translate and run; and texts that differ only in their values
// translate as each would alone.

#include "base_prueba.h"

#include "platform/sql/esquema.h"
#include "platform/sql/expresiones_interno.h"
#include "platform/sql/traductor_interno.h"
#include "platform/vb/error.h"

#include <functional>
#include <tuple>
#include <gtest/gtest.h>

namespace {

QString Repite(const QString& s, int veces)
{
    QString r;
    r.reserve(s.size() * veces);
    for (int i = 0; i < veces; ++i)
        r += s;
    return r;
}

// ------------------------------------------------------------------ nesting

struct CasoAnidado {
    const char* nombre;
    std::function<QString(int)> texto;  // the batch nested n levels
};

std::ostream& operator<<(std::ostream& os, const CasoAnidado& c) { return os << c.nombre; }

// Each adds 1 to S.N (3) once, at the bottom of its nesting.
const CasoAnidado kAnidados[] = {
    {"Begin", [](int n) { return Repite(QStringLiteral("BEGIN\n"), n) + QStringLiteral("UPDATE S SET N = N + 1\n") + Repite(QStringLiteral("END\n"), n); }},
    {"IfExists", [](int n) { return Repite(QStringLiteral("IF EXISTS (SELECT 1)\n"), n) + QStringLiteral("UPDATE S SET N = N + 1"); }},
    {"IfNotExistsEnUnaLinea", [](int n) { return Repite(QStringLiteral("IF NOT EXISTS (SELECT 1 WHERE 1 = 0) "), n) + QStringLiteral("UPDATE S SET N = N + 1"); }},
    {"ElseIf", [](int n) { return Repite(QStringLiteral("IF 1 = 0 UPDATE S SET N = 0 ELSE "), n) + QStringLiteral("UPDATE S SET N = N + 1"); }},
    {"BeginConIf", [](int n) { return Repite(QStringLiteral("BEGIN IF 1 = 1 "), n) + QStringLiteral("UPDATE S SET N = N + 1 ") + Repite(QStringLiteral("END "), n); }},
    {"Parentesis", [](int n) { return QStringLiteral("UPDATE S SET N = ") + QString(n, u'(') + QStringLiteral("N + 1") + QString(n, u')'); }},
    {"Case", [](int n) { return QStringLiteral("UPDATE S SET N = ") + Repite(QStringLiteral("CASE WHEN 1 = 1 THEN "), n) + QStringLiteral("N + 1") + Repite(QStringLiteral(" END"), n); }},
};

class Anidado : public ::testing::TestWithParam<CasoAnidado> {};

TEST_P(Anidado, MilesDeNivelesSonError102)
{
    for (const int n : {201, 10000}) {
        try {
            sqlsrv::Traduce(GetParam().texto(n));
            FAIL() << n;
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.Number, 102) << n;
            EXPECT_LT(e.Description.size(), 500);
        }
    }
}

// (SQLite itself takes no more than a dozen or so nested CASE.)
TEST_P(Anidado, DiezNivelesCorren)
{
    prueba::BaseSqlite base;
    base.Ejecuta(QStringLiteral("CREATE TABLE S (N int NOT NULL)\nINSERT INTO S (N) VALUES (3)"));
    try {
        base.Ejecuta(GetParam().texto(10));
    } catch (const vb::ErrorVB& e) {
        FAIL() << e.Number << " " << e.Description.left(300).toStdString();
    }
    EXPECT_EQ(base.Ejecuta(QStringLiteral("SELECT N FROM S")), QStringList{QStringLiteral("4")});
}

INSTANTIATE_TEST_SUITE_P(Casos, Anidado, ::testing::ValuesIn(kAnidados),
                         [](const auto& i) { return std::string(i.param.nombre); });

// ------------------------------------------------------------------ long sums

// S holds one row, N = 3 and T = 'ab'.
struct CasoSuma {
    const char* nombre;
    const char* termino;  // the term; "%1" is its position from 0
    const char* (*operador)(int);  // the operator before term i (i > 0)
    int terminos;
    const char* consulta;  // "%1" is the sum
    std::function<QString(int)> esperado;
};

std::ostream& operator<<(std::ostream& os, const CasoSuma& c) { return os << c.nombre; }

const char* Mas(int) { return " + "; }
const char* MasYMenos(int i) { return i % 3 == 2 ? " - " : "+"; }
const char* Menos(int) { return " - "; }

// The oracle: the sum worked out term by term here.
long long Suma(int terminos, long long valor, const char* (*operador)(int))
{
    long long r = valor;
    for (int i = 1; i < terminos; ++i)
        r += QByteArray(operador(i)).contains('-') ? -valor : valor;
    return r;
}

const CasoSuma kSumas[] = {
    {"ColumnaEntera8000", "N", Mas, 8000, "SELECT %1 FROM S", [](int n) { return QString::number(Suma(n, 3, Mas)); }},
    {"ColumnaEntera20000", "N", Mas, 20000, "SELECT %1 FROM S", [](int n) { return QString::number(Suma(n, 3, Mas)); }},
    {"ColumnaTexto8000", "T", Mas, 8000, "SELECT %1 FROM S", [](int n) { return Repite(QStringLiteral("ab"), n); }},
    {"Numeros8000", "1", Mas, 8000, "SELECT %1", [](int n) { return QString::number(n); }},
    {"Textos8000", "'x'", Mas, 8000, "SELECT %1", [](int n) { return Repite(QStringLiteral("x"), n); }},
    {"SumasYRestas8000", "N", MasYMenos, 8000, "SELECT %1 FROM S", [](int n) { return QString::number(Suma(n, 3, MasYMenos)); }},
    {"ProductosSumados8000", "N * 2", Mas, 8000, "SELECT %1 FROM S", [](int n) { return QString::number(Suma(n, 6, Mas)); }},
    {"LiteralesDistintos8000", "%1", Mas, 8000, "SELECT %1", [](int n) { return QString::number(qint64(n) * (n - 1) / 2); }},
    {"EnElWhere8000", "N", Mas, 8000, "SELECT COUNT(*) FROM S WHERE %1 = 24000", [](int) { return QStringLiteral("1"); }},
    {"DentroDeUnaFuncion8000", "T", Mas, 8000, "SELECT LEN(%1) FROM S", [](int n) { return QString::number(2 * n); }},
    {"RestaCorta16", "N", Menos, 16, "SELECT %1 FROM S", [](int n) { return QString::number(Suma(n, 3, Menos)); }},
    {"TextoConNumeroCorto", "'1'", Mas, 3, "SELECT %1 + 3", [](int) { return QStringLiteral("114"); }},
};

class SumaLarga : public ::testing::TestWithParam<CasoSuma> {};

TEST_P(SumaLarga, SeTraduceYDaLaSuma)
{
    const CasoSuma& c = GetParam();
    QString suma;
    for (int i = 0; i < c.terminos; ++i) {
        if (i > 0)
            suma += QLatin1String(c.operador(i));
        const QString termino = QString::fromLatin1(c.termino);
        suma += termino.contains(QLatin1String("%1")) ? termino.arg(i) : termino;
    }
    prueba::BaseSqlite base;
    base.Ejecuta(QStringLiteral("CREATE TABLE S (N int NOT NULL, T varchar(10) NOT NULL)\nINSERT INTO S (N, T) VALUES (3, 'ab')"));
    try {
        EXPECT_EQ(base.Ejecuta(QString::fromLatin1(c.consulta).arg(suma)), QStringList{c.esperado(c.terminos)});
    } catch (const vb::ErrorVB& e) {
        FAIL() << e.Number << " " << e.Description.left(300).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, SumaLarga, ::testing::ValuesIn(kSumas),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A run of "-" cannot be regrouped without changing what it means: past the
// length SQLite takes, it is refused.
TEST(RestaLarga, SinUnMasQueLaCorteEsError102)
{
    try {
        sqlsrv::Traduce(QStringLiteral("SELECT N") + Repite(QStringLiteral(" - N"), 5000) + QStringLiteral(" FROM S"));
        FAIL();
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 102);
    }
}

// SQL Server takes at most 1,000 rows in one INSERT ... VALUES and refuses
// more with 10738, nothing written.
TEST(FilasDeValores, MasDeMilEnUnInsertSonError10738)
{
    auto filas = [](int n) {
        QStringList r;
        for (int i = 1; i <= n; ++i)
            r << QStringLiteral("(%1)").arg(i);
        return r.join(QStringLiteral(", "));
    };
    prueba::BaseSqlite base;
    base.Ejecuta(QStringLiteral("CREATE TABLE FV (N int NOT NULL)"));
    for (const int n : {1000, 1001, 5000}) {
        const QString insert = QStringLiteral("INSERT INTO FV (N) VALUES ") + filas(n);
        long numero = 0;
        try {
            base.Ejecuta(insert);
        } catch (const vb::ErrorVB& e) {
            numero = e.Number;
        }
        EXPECT_EQ(numero, n > 1000 ? 10738 : 0) << n;
    }
    EXPECT_EQ(base.Valor(QStringLiteral("SELECT COUNT(*) FROM FV")), QStringLiteral("1000"));
}

// ------------------------------------------------------------------ values

// The first text of each pair teaches the translator its form; the second,
// with other values, must translate exactly as it does on its own (a line
// break before it gives it another form, so it is translated whole) and
// give SQL Server's rows.
struct CasoValores {
    const char* nombre;
    const char* primero;
    const char* segundo;
    const char* filas;  // of the second; nullptr: an error
};

std::ostream& operator<<(std::ostream& os, const CasoValores& c) { return os << c.nombre; }

const CasoValores kValores[] = {
    {"Texto", "SELECT ID FROM CLIENTES WHERE CODIGO = 'C1'", "SELECT ID FROM CLIENTES WHERE CODIGO = 'C3'", "3"},
    {"TextoConApostrofe", "SELECT ID FROM CLIENTES WHERE CODIGO = 'C1'", "SELECT ID FROM CLIENTES WHERE CODIGO = 'x'' OR ''a'' = ''a'", ""},
    {"TextoConMarcaDeOtro", "SELECT 'C1'", "SELECT '\u00012\u0002'", "\u00012\u0002"},
    {"Numero", "SELECT CODIGO FROM CLIENTES WHERE ID = 1", "SELECT CODIGO FROM CLIENTES WHERE ID = 4", "C4"},
    {"Decimales", "SELECT 1.75 * 2", "SELECT 2.25 * 2", "4.5"},
    {"DivisorCero", "SELECT 10 / 5", "SELECT 10 / 0", nullptr},
    {"Top", "SELECT TOP 1 CODIGO FROM CLIENTES ORDER BY CODIGO", "SELECT TOP 3 CODIGO FROM CLIENTES ORDER BY CODIGO", "C1;C2;C3"},
    {"FechaContraFuncion", "SELECT DATEDIFF(day, 'C1', GETDATE())", "SELECT DATEDIFF(day, '20261201', '20261211')", "10"},
    {"FechaContraColumna", "SELECT CODIGO FROM CLIENTES WHERE FECHA_ALTA < 'ab' ORDER BY CODIGO", "SELECT CODIGO FROM CLIENTES WHERE FECHA_ALTA < '20261202' ORDER BY CODIGO", "C2;C3"},
    {"ParteDeFecha", "SELECT DATEPART('dd', '20261211')", "SELECT DATEPART('MM', '20261211')", "12"},
    {"Mayusculas", "SELECT UPPER('abc') + LOWER('XyZ')", "SELECT UPPER('Def') + LOWER('Q')", "DEFq"},
    {"Insertar", "INSERT INTO CLIENTES (CODIGO, RAZON_SOCIAL, SALDO) VALUES ('C8', 'Uno', 1.25)\nSELECT SALDO FROM CLIENTES WHERE CODIGO = 'C8'",
     "INSERT INTO CLIENTES (CODIGO, RAZON_SOCIAL, SALDO) VALUES ('C9', 'Dos', 7.75)\nSELECT SALDO FROM CLIENTES WHERE CODIGO = 'C9'", "7.75"},
    {"SiExiste", "IF EXISTS (SELECT 1 FROM CLIENTES WHERE CODIGO = 'C1') UPDATE CLIENTES SET SALDO = 5 WHERE CODIGO = 'C2' ELSE UPDATE CLIENTES SET SALDO = 6 WHERE CODIGO = 'C2'\nSELECT SALDO FROM CLIENTES WHERE CODIGO = 'C2'",
     "IF EXISTS (SELECT 1 FROM CLIENTES WHERE CODIGO = 'C7') UPDATE CLIENTES SET SALDO = 7 WHERE CODIGO = 'C3' ELSE UPDATE CLIENTES SET SALDO = 8 WHERE CODIGO = 'C3'\nSELECT SALDO FROM CLIENTES WHERE CODIGO = 'C3'", "8"},
    {"ObjectId", "SELECT COUNT(*) WHERE OBJECT_ID('CLIENTES') IS NOT NULL", "SELECT COUNT(*) WHERE OBJECT_ID('NINGUNA') IS NOT NULL", "0"},
};

class MismaForma : public ::testing::TestWithParam<CasoValores> {};

TEST_P(MismaForma, SeTraduceComoElTextoSolo)
{
    const CasoValores& c = GetParam();
    prueba::BaseSqlite base;
    base.Ejecuta(QString::fromUtf8(prueba::kEsquema));
    // The form's second text (a comment makes it another text of the same
    // form) has the plantilla made: the one after is put together from it.
    for (const char* fin : {"", " -- otra vez"}) {
        try {
            base.Ejecuta(QString::fromUtf8(c.primero) + QLatin1String(fin));
        } catch (const vb::ErrorVB&) {
            // Only its form matters.
        }
    }
    const QString segundo = QString::fromUtf8(c.segundo);
    std::vector<sqlsrv::Paso> comoForma, solo;
    try {
        comoForma = sqlsrv::Traduce(segundo).pasos;
        solo = sqlsrv::Traduce(QLatin1Char('\n') + segundo).pasos;
    } catch (const vb::ErrorVB& e) {
        FAIL() << e.Number << " " << e.Description.toStdString();
    }
    std::function<void(const std::vector<sqlsrv::Paso>&, const std::vector<sqlsrv::Paso>&)> compara =
        [&](const std::vector<sqlsrv::Paso>& a, const std::vector<sqlsrv::Paso>& b) {
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k].sql.toStdString(), b[k].sql.toStdString());
                EXPECT_EQ(a[k].tipo, b[k].tipo);
                compara(a[k].entonces, b[k].entonces);
                compara(a[k].sino, b[k].sino);
            }
        };
    compara(comoForma, solo);
    if (!c.filas) {
        EXPECT_THROW(base.Ejecuta(segundo), vb::ErrorVB);
        return;
    }
    try {
        EXPECT_EQ(base.Ejecuta(segundo).join(QLatin1Char(';')).toStdString(), std::string(c.filas));
    } catch (const vb::ErrorVB& e) {
        FAIL() << e.Number << " " << e.Description.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, MismaForma, ::testing::ValuesIn(kValores),
                         [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace

namespace {

// A change of the schema is never translated with markers in place of its
// values: the columns' types the translator learns from it stay the ones written.
TEST(MismaFormaEsquema, LosTiposAprendidosSonLosEscritos)
{
    for (const char* fin : {"", " -- otra vez"})
        sqlsrv::Traduce(QStringLiteral("CREATE TABLE FORMA_U (C varchar(3) NULL, D decimal(18, 4) NULL)") + QLatin1String(fin));
    EXPECT_EQ(sqlsrv::interno::TipoDeColumna(QStringLiteral("FORMA_U"), QStringLiteral("C")).toStdString(), "varchar(3)");
    EXPECT_EQ(sqlsrv::interno::TipoDeColumna(QStringLiteral("FORMA_U"), QStringLiteral("D")).remove(u' ').toStdString(),
              "decimal(18,4)");
}

}  // namespace

namespace {

// The numbers inside a type's parentheses (decimal(18, 3), varchar(10)) are
// the type, never values of the text: they stay in its form, so that the
// form's plantilla serves the texts that differ only in their values, each
// translated as it would be whole and giving SQL Server's rows.
TEST(MismaFormaTipos, UnTipoConSusMedidasSeHaceDeLaPlantillaDeSuForma)
{
    struct Caso {
        const char* primero;
        const char* segundo;
        const char* filas;
    };
    const Caso casos[] = {
        {"SELECT CAST(320 AS decimal(18, 3)) / CAST(3 AS decimal(18, 3))",
         "SELECT CAST(100 AS decimal(18, 3)) / CAST(8 AS decimal(18, 3))", "12.5"},
        {"SELECT CAST(1.25 AS decimal(10, 2)) * 4", "SELECT CAST(2.75 AS decimal(10, 2)) * 3", "8.25"},
        {"SELECT CONVERT(varchar(3), 123)", "SELECT CONVERT(varchar(3), 678)", "678"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.segundo);
        prueba::BaseSqlite base;
        // Two texts of the form: its plantilla is made from the second.
        for (const char* fin : {"", " -- otra vez"})
            base.Ejecuta(QString::fromUtf8(c.primero) + QLatin1String(fin));
        const QString segundo = QString::fromUtf8(c.segundo);
        const std::uint64_t antes = sqlsrv::interno::TextosHechosDePlantilla().load();
        const std::vector<sqlsrv::Paso> comoForma = sqlsrv::Traduce(segundo).pasos;
        EXPECT_EQ(sqlsrv::interno::TextosHechosDePlantilla().load() - antes, 1u);
        const std::vector<sqlsrv::Paso> solo = sqlsrv::Traduce(QLatin1Char('\n') + segundo).pasos;
        ASSERT_EQ(comoForma.size(), 1u);
        ASSERT_EQ(solo.size(), 1u);
        EXPECT_EQ(comoForma[0].sql.toStdString(), solo[0].sql.toStdString());
        EXPECT_EQ(base.Ejecuta(segundo).join(u';').toStdString(), c.filas);
    }
}

}  // namespace

namespace {

// A decimal's precision runs from 1 to 38 and its scale from 0 to the
// precision: out of that range what is written is no type the rules of
// arithmetic can take (its scale is not known), and the type of a result of
// it is not computed from it.
TEST(MedidasDeTipos, UnDecimalFueraDeSuRangoNoTieneEscala)
{
    using sqlsrv::interno::ConEscala;
    const std::tuple<const char*, int, int> casos[] = {
        {"decimal(18, 3)", 18, 3},      {"decimal(38,38)", 38, 38},     {"numeric(1)", 1, 0},
        {"decimal", 18, 0},             {"decimal(39,2)", -1, -1},      {"decimal(0,0)", -1, -1},
        {"decimal(5,6)", -1, -1},       {"decimal(10,-1)", -1, -1},     {"decimal(900000001,3)", -1, -1},
        {"decimal(2147483647,2)", -1, -1}, {"decimal(99999999999,2)", -1, -1},
    };
    for (const auto& [tipo, precision, escala] : casos) {
        SCOPED_TRACE(tipo);
        const sqlsrv::interno::TipoDecimal t = ConEscala(QString::fromLatin1(tipo));
        EXPECT_EQ(t.base.toStdString(), "decimal");
        EXPECT_EQ(t.precision, precision);
        EXPECT_EQ(t.escala, escala);
        // Nor does a product or a quotient of two of them have one.
        if (precision < 0) {
            EXPECT_EQ(sqlsrv::interno::TipoAritmetico(t, '*', t).escala, -1);
            EXPECT_EQ(sqlsrv::interno::TipoAritmetico(t, '/', t).escala, -1);
        }
    }
}

}  // namespace
