// A text the recordset writes (AddNew/Update) into an integer or bit
// column is converted as SQL Server converts it there, as an INSERT's is:
// '12' is 12, '1.5' and 'abc' into an int fail with 245, '' into a bit is
// 0 and 'true' 1. The row refused is not written.

#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

struct CasoTexto {
    const char* columna;
    const char* texto;
    long numero;          // SQL Server's error, 0 when it takes it
    const char* guardado; // as SQLite holds it
};

const CasoTexto kCasos[] = {
    {"n", "12", 0, "integer:12"},       {"n", " 7 ", 0, "integer:7"},   {"n", "1.5", 245, nullptr},
    {"n", "abc", 245, nullptr},         {"b", "", 0, "integer:0"},      {"b", "true", 0, "integer:1"},
    {"b", "1", 0, "integer:1"},         {"b", "x", 245, nullptr},       {"g", "9000000000", 0, "integer:9000000000"},
    {"g", "2.5", 245, nullptr},         {"t", "1.5", 0, "text:1.5"},
};

long Escribe(BasePrueba& base, int k, const CasoTexto& c, bool agrega)
{
    try {
        ado::Recordset rs;
        rs.Open(agrega ? QStringLiteral("SELECT k, n, b, g, t FROM RC WHERE 1 = 0") : QStringLiteral("SELECT k, n, b, g, t FROM RC WHERE k = %1").arg(k),
                base.conexion(), ado::adOpenKeyset, ado::adLockOptimistic);
        if (agrega) {
            rs.AddNew();
            rs.Fields(QStringLiteral("k")).setValue(vb::Variant(k));
        }
        rs.Fields(QString::fromUtf8(c.columna)).setValue(vb::Variant(QString::fromUtf8(c.texto)));
        rs.Update();
    } catch (const vb::ErrorVB&) {
        return base.conexion().Errors().Count() ? base.conexion().Errors().Item(0).NativeError : -1;
    }
    return 0;
}

TEST(RecordsetConvierteComoSqlServer, TextosEnColumnasEnterasYBit)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE RC (k int NOT NULL PRIMARY KEY, n int NULL, b bit NULL, g bigint NULL, "
                                "t varchar(10) NULL)"));
    int k = 0;
    for (const CasoTexto& c : kCasos) {
        for (const bool agrega : {true, false}) {
            ++k;
            if (!agrega)
                base.ejecuta(QStringLiteral("INSERT INTO RC (k) VALUES (%1)").arg(k));
            SCOPED_TRACE(std::string(agrega ? "AddNew " : "Update ") + c.columna + " '" + c.texto + "'");
            EXPECT_EQ(Escribe(base, k, c, agrega), c.numero);
            const QStringList leido = FilasCrudas(base.ruta(), QStringLiteral("SELECT %1 FROM RC WHERE k = %2")
                                                                   .arg(QString::fromUtf8(c.columna))
                                                                   .arg(k));
            const QStringList esperado = c.guardado ? QStringList{QString::fromUtf8(c.guardado)}
                                         : agrega   ? QStringList{}
                                                    : QStringList{QStringLiteral("null:")};
            EXPECT_EQ(leido, esperado);
        }
    }
}

}  // namespace
