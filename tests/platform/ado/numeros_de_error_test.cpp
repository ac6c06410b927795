// A statement SQL Server refuses is refused with SQL Server's own number
// on the embedded database: a bigint that would become a datetime (8115), a
// text of digits that is no date for a smalldatetime (241), an INSERT whose
// values do not match its columns (213, 109, 110), a decimal or money text
// with an exponent (8114, 235). What it takes is taken.

#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

struct CasoError {
    const char* sentencia;
    long numero;  // SQL Server's, 0 when it runs
};

const CasoError kCasos[] = {
    {"SELECT COALESCE(g, f) FROM E", 8115},
    {"SELECT COALESCE(CAST(NULL AS bigint), f) FROM E", 0},
    {"SELECT ISNULL(f, g) FROM E", 0},
    {"INSERT INTO E (k, s) VALUES (10, '-3')", 241},
    {"INSERT INTO E (k, s) VALUES (11, '45350')", 241},
    {"INSERT INTO E (k, s) VALUES (12, '20240301')", 0},
    {"INSERT INTO E (k, s) VALUES (13, 45350)", 0},
    {"UPDATE E SET s = '-3' WHERE k = 1", 241},
    {"INSERT INTO E VALUES (20, 1)", 213},
    {"INSERT INTO E (k, g) VALUES (21)", 109},
    {"INSERT INTO E (k) VALUES (22, 1)", 110},
    {"SELECT CAST('1e2' AS decimal(9, 2))", 8114},
    {"SELECT CAST('1e2' AS money)", 235},
    {"SELECT CAST('1e2' AS float)", 0},
    {"SELECT k FROM E WHERE d = '1e2'", 8114},
};

TEST(NumerosDeError, ComoLosDeSqlServer)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE E (k int NOT NULL, g bigint NULL, f datetime NULL, s smalldatetime NULL, "
                                "d decimal(9, 2) NULL)\nINSERT INTO E (k, g, f, d) VALUES (1, 5, '20240301', 1.5)"));
    for (const CasoError& c : kCasos)
        EXPECT_EQ(Nativo(base.conexion(), QString::fromUtf8(c.sentencia)), c.numero) << c.sentencia;
    // The rows refused left nothing; those taken hold their day.
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT k, s FROM E WHERE k > 1 ORDER BY k")),
              (QStringList{QStringLiteral("integer:12|text:2024-03-01 00:00:00"),
                           QStringLiteral("integer:13|text:2024-03-01 00:00:00")}));
}

}  // namespace
