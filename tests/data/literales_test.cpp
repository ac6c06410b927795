#include "data/db_dll.h"
#include "platform/vb/error.h"
#include "platform/vb/locale.h"
#include "platform/vexanor/cls_funciones.h"

#include <gtest/gtest.h>

namespace {

class Literales : public ::testing::Test {
protected:
    DB_Dll db;
};

TEST_F(Literales, SQLValueSegunTipo)
{
    struct Caso { const char* nombre; vb::Variant valor; const char* tipo; const char* esperado; };
    const Caso casos[] = {
        {"numero con decimales", 12.5, "@", "12.5"},
        {"numero entero", 3, "@", "3"},
        {"diezmilesimo", 0.0001, "@", "0.0001"},
        {"negativo", -7.25, "@", "-7.25"},
        {"nulo como numero", vb::Variant::Null(), "@", "0"},
        {"nulo entre comillas", vb::Variant::Null(), "'", "NULL"},
        {"nulo sin tipo", vb::Variant::Null(), "", "NULL"},
        {"texto vacio", QString(), "'", "''"},
        {"vacio sin valor", vb::Variant(), "'", "''"},
        {"texto", "PEREZ", "'", "'PEREZ'"},
        {"apostrofe duplicado", "O'Higgins", "'", "'O''Higgins'"},
        {"sin tipo va desnudo", "GETDATE()", "", "GETDATE()"},
        {"tipo desconocido va desnudo", 42, "x", "42"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(db.SQLValue(c.valor, QString::fromUtf8(c.tipo)).toString(), QString::fromUtf8(c.esperado))
            << c.nombre;
        EXPECT_EQ(db.SQLValue2(c.valor, QString::fromUtf8(c.tipo)).toString(), QString::fromUtf8(c.esperado))
            << c.nombre;
    }
}

TEST_F(Literales, SQLValueNumericoConPuntoEnCualquierConfiguracion)
{
    const vb::Locale anterior = vb::estableceLocale(vb::Locale::InglesEstadosUnidos());
    EXPECT_EQ(db.SQLValue(12.5, QStringLiteral("@")).toString(), QStringLiteral("12.5"));
    vb::estableceLocale(vb::Locale::EspanolArgentina());
    EXPECT_EQ(db.SQLValue(12.5, QStringLiteral("@")).toString(), QStringLiteral("12.5"));
    vb::estableceLocale(anterior);
}

// The three ways a text reaches a literal each escape it exactly once.
TEST_F(Literales, ApostrofeEscapadoUnaSolaVez)
{
    const QString tipeado = QStringLiteral("O'Higgins");
    const QString esperado = QStringLiteral("'O''Higgins'");
    // Raw typed text handed to SQLValue.
    EXPECT_EQ(db.SQLValue(tipeado).toString(), esperado);
    // TextoSQL's result handed on to SQLValue.
    EXPECT_EQ(db.SQLValue(gFunciones->TextoSQL(tipeado)).toString(), esperado);
    EXPECT_EQ(db.SQLValue2(gFunciones->TextoSQL(tipeado), QStringLiteral("'")).toString(), esperado);
    // TextoSQL's result put between apostrophes by the caller.
    EXPECT_EQ(QStringLiteral("'") + gFunciones->TextoSQL(tipeado) + QStringLiteral("'"), esperado);
}

TEST_F(Literales, ClasesDeTipos)
{
    struct Caso { long codigo; bool fecha, texto, numero, moneda, logico; const char* comilla; };
    const Caso casos[] = {
        {7, true, false, false, false, false, "'"},    {135, true, false, false, false, false, "'"},
        {64, true, false, false, false, false, "'"},   {8, false, true, false, false, false, "'"},
        {202, false, true, false, false, false, "'"},  {129, false, true, false, false, false, "'"},
        {3, false, false, true, false, false, ""},     {131, false, false, true, false, false, ""},
        {6, false, false, false, true, false, ""},     {11, false, false, false, false, true, ""},
        {72, false, false, false, false, false, ""},   {128, false, false, false, false, false, ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(db.adodate(c.codigo), c.fecha) << c.codigo;
        EXPECT_EQ(db.ADOText(c.codigo), c.texto) << c.codigo;
        EXPECT_EQ(db.ADONumeric(c.codigo), c.numero) << c.codigo;
        EXPECT_EQ(db.ADOCurrency(c.codigo), c.moneda) << c.codigo;
        EXPECT_EQ(db.ADOBoolean(c.codigo), c.logico) << c.codigo;
        EXPECT_EQ(db.ADOComilla(c.codigo), QString::fromUtf8(c.comilla)) << c.codigo;
    }
    EXPECT_FALSE(db.ADOText(vb::Variant::Null()));
}

TEST_F(Literales, StSTF)
{
    QString nombre = QStringLiteral("dbo.CLIENTES");
    EXPECT_EQ(db.stSTF(nombre, 0), QStringLiteral("dbo"));
    EXPECT_EQ(db.stSTF(nombre, 1), QStringLiteral("CLIENTES"));
    EXPECT_EQ(nombre, QStringLiteral("dbo.CLIENTES"));
    QString largo = QStringLiteral("BASE.dbo.CLIENTES");
    EXPECT_EQ(db.stSTF(largo, 0), QStringLiteral("dbo.CLIENTES"));
    EXPECT_EQ(largo, QStringLiteral("dbo.CLIENTES"));
    QString solo = QStringLiteral("CLIENTES");
    EXPECT_EQ(db.stSTF(solo, 1), QStringLiteral("CLIENTES"));
}

TEST_F(Literales, AyudantesDeNombres)
{
    EXPECT_EQ(db.AddBrackets(QStringLiteral("MIS CLIENTES")), QStringLiteral("[MIS CLIENTES]"));
    EXPECT_EQ(db.AddBrackets(QStringLiteral("[MIS CLIENTES]")), QStringLiteral("[MIS CLIENTES]"));
    EXPECT_EQ(db.AddBrackets(QStringLiteral("CLIENTES")), QStringLiteral("CLIENTES"));
    EXPECT_EQ(db.StripConnect(QStringLiteral("CLIENTES -> Central")), QStringLiteral("CLIENTES"));
    EXPECT_EQ(db.StripConnect(QStringLiteral("CLIENTES")), QStringLiteral("CLIENTES"));
    EXPECT_EQ(db.StripBrackets(QStringLiteral("[MIS CLIENTES]")), QStringLiteral("MIS CLIENTES"));
    EXPECT_EQ(db.StripBrackets(QStringLiteral("CLIENTES")), QStringLiteral("CLIENTES"));
    QString conDueno = QStringLiteral("dbo.CLIENTES");
    EXPECT_EQ(db.StripOwner(conDueno), QStringLiteral("CLIENTES"));
    EXPECT_EQ(conDueno, QStringLiteral("CLIENTES"));
    EXPECT_EQ(db.StripFileName(QStringLiteral("C:\\Reparto\\Datos\\base.mdb")), QStringLiteral("C:\\Reparto\\Datos"));
    EXPECT_EQ(db.StripFileName(QStringLiteral("base.mdb")), QString());
    EXPECT_EQ(db.StripFileName(QStringLiteral("\\base.mdb")), QString());
}

TEST_F(Literales, LargosNegativosFallan)
{
    EXPECT_THROW(db.StripConnect(QStringLiteral("->Central")), vb::ErrorVB);
    EXPECT_THROW(db.StripBrackets(QStringLiteral("[")), vb::ErrorVB);
}

} // namespace
