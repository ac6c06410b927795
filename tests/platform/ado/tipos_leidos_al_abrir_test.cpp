// What a connection opened in another process learns of the database's
// tables: each column's type, which its money and decimal arithmetic needs
// (0.29 * 100 is 29.00 only for a decimal known as such). A view that no
// longer compiles, since a column it names was dropped, is the only object
// left unknown.

#include "herramienta_reparto_bd.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

TEST(TiposLeidosAlAbrir, UnaVistaQueYaNoCompilaNoDejaSinTiposALasDemasTablas)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE A (k int NOT NULL PRIMARY KEY, p decimal(9,2) NULL, a decimal(18,4) NULL, z int NULL)\n"
                                "INSERT INTO A VALUES (1, 0.29, 0.1, 5)\n"
                                "INSERT INTO A VALUES (2, 4.35, 0.2, 6)\n"
                                "CREATE VIEW V_A AS SELECT k, z FROM A\n"
                                "CREATE VIEW V_B AS SELECT k, p FROM A"));
    const QString consulta = QStringLiteral("SELECT CAST(p * 100 AS int), (SELECT CASE WHEN SUM(a) = 0.3 THEN 1 ELSE 0 END FROM A) "
                                            "FROM A ORDER BY k\nSELECT CAST(p * 100 AS int) FROM V_B WHERE k = 1");
    const QString esperado = QStringLiteral("29\t1\n435\t1\n29\n");
    const Salida antes = CorreRepartoBd({QStringLiteral("sql"), base.ruta()}, consulta);
    EXPECT_EQ(antes.salida.toStdString(), esperado.toStdString()) << antes.errores.toStdString();
    base.ejecuta(QStringLiteral("ALTER TABLE A DROP COLUMN z"));
    const Salida despues = CorreRepartoBd({QStringLiteral("sql"), base.ruta()}, consulta);
    EXPECT_EQ(despues.codigo, 0) << despues.errores.toStdString();
    EXPECT_EQ(despues.salida.toStdString(), esperado.toStdString());
    // The view itself fails, as on SQL Server.
    const Salida vista = CorreRepartoBd({QStringLiteral("sql"), base.ruta()}, QStringLiteral("SELECT * FROM V_A"));
    EXPECT_EQ(vista.codigo, 1);
    EXPECT_TRUE(vista.errores.contains(QStringLiteral("z"))) << vista.errores.toStdString();
}
