// The same work on both roads to a database: the embedded provider (QSQLITE)
// and ODBC (QODBC with the SQLite3 ODBC driver on a file of its own), with
// statements both accept unchanged.

#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ado;

namespace {

enum class Camino { Sqlite, Odbc };

void PrintTo(Camino c, std::ostream* os) { *os << (c == Camino::Sqlite ? "Sqlite" : "Odbc"); }

class AdoProveedores : public ::testing::TestWithParam<Camino> {
protected:
    void SetUp() override
    {
        ruta = dir.filePath(QStringLiteral("camino.db"));
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        const QString cadena = GetParam() == Camino::Sqlite
                                   ? CadenaBaseEmbebida(ruta)
                                   : QStringLiteral("Provider=MSDASQL;Driver={SQLite3};Database=%1;").arg(ruta);
        cnn.setCursorLocation(adUseClient);
        cnn.Open(cadena);
        cnn.Execute(QStringLiteral("CREATE TABLE CLIENTES (Codigo varchar(10) NOT NULL PRIMARY KEY, "
                                   "Nombre varchar(50) NULL, Saldo float NULL)"));
        cnn.Execute(QStringLiteral("INSERT INTO CLIENTES (Codigo, Nombre, Saldo) VALUES ('A1', 'ACME', 10.5)"));
        cnn.Execute(QStringLiteral("INSERT INTO CLIENTES (Codigo, Nombre, Saldo) VALUES ('B2', NULL, NULL)"));
    }
    void TearDown() override
    {
        if (cnn.State() == adStateOpen)
            cnn.Close();
    }

    QStringList Filas()
    {
        QStringList r;
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Codigo, Nombre, Saldo FROM CLIENTES ORDER BY Codigo"), cnn);
        for (; !rs.EOF_(); rs.MoveNext())
            r << TextoPlano(rs.Fields(0).Value()) + QLatin1Char('|') + TextoPlano(rs.Fields(1).Value())
                     + QLatin1Char('|') + TextoPlano(rs.Fields(2).Value());
        return r;
    }

    QTemporaryDir dir;
    QString ruta;
    Connection cnn;
};

} // namespace

TEST_P(AdoProveedores, LeeCamposPorNombreYNulos)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM CLIENTES ORDER BY Codigo"), cnn, adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")).Value().toString(), QStringLiteral("ACME"));
    EXPECT_DOUBLE_EQ(rs.Fields(QStringLiteral("saldo")).Value().toDouble(), 10.5);
    rs.MoveNext();
    EXPECT_TRUE(rs.Fields(QStringLiteral("Nombre")).Value().isNull());
    EXPECT_TRUE(rs.Fields(QStringLiteral("Saldo")).Value().isNull());
}

TEST_P(AdoProveedores, AgregaCambiaYBorraPorElRecordset)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM CLIENTES"), cnn, adOpenDynamic, adLockOptimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("Codigo")) = vb::Variant(QStringLiteral("C3"));
    rs.Fields(QStringLiteral("Nombre")) = vb::Variant(QStringLiteral("NUEVO"));
    rs.Update();
    rs.MoveFirst();
    rs.Fields(QStringLiteral("Saldo")) = vb::Variant(1.25);
    rs.Update();
    rs.MoveNext();
    rs.Delete();
    rs.Close();
    EXPECT_EQ(Filas(), (QStringList{QStringLiteral("A1|ACME|1.25"), QStringLiteral("C3|NUEVO|NULL")}));
}

TEST_P(AdoProveedores, TransaccionDeshechaYErroresDelProveedor)
{
    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("DELETE FROM CLIENTES"));
    cnn.RollbackTrans();
    EXPECT_EQ(Filas().size(), 2);
    long numero = 0;
    try {
        cnn.Execute(QStringLiteral("INSERT INTO CLIENTES (Codigo) VALUES ('A1')"));
    } catch (const vb::ErrorVB& e) {
        numero = e.Number;
    }
    EXPECT_NE(numero, 0);
    ASSERT_GE(cnn.Errors().Count(), 1);
    EXPECT_FALSE(cnn.Errors().Item(0).Description.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Caminos, AdoProveedores, ::testing::Values(Camino::Sqlite, Camino::Odbc),
                         [](const auto& caso) { return std::string(caso.param == Camino::Sqlite ? "Sqlite" : "Odbc"); });

// A database made from db/ read through ODBC: the SQLite ODBC driver loads
// the dialect's extension (LoadExt), so its collations compare as the
// program does (letter case and trailing blanks ignored).
TEST(AdoOdbc, LeeLaBaseDelProgramaConLaExtensionDelDialecto)
{
    const QString extension = QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                                  .filePath(QStringLiteral("../../src/platform/sql/ext/libreparto_sqlsrv.so")));
    ASSERT_TRUE(QFile::exists(extension)) << extension.toStdString();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("DEMO.db"));
    CreaBaseEmbebida(ruta, QStringLiteral(REPARTO_SOURCE_DIR "/db"), false);
    Connection cnn;
    cnn.Open(QStringLiteral("Provider=MSDASQL;Driver={SQLite3};Database=%1;LoadExt=%2;").arg(ruta, extension));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT NOMBRE, Administrador FROM TA_USUARIOS WHERE NOMBRE = 'admin  '"), cnn);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(QStringLiteral("nombre")).Value().toString(), QStringLiteral("ADMIN"));
    rs.Close();
    cnn.Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'ss_confidencialidad'"));
    cnn.Close();
    cnn.Open(CadenaBaseEmbebida(ruta));
    rs.Open(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'SS_CONFIDENCIALIDAD'"), cnn);
    EXPECT_EQ(rs.Fields(0).Value().toString(), QStringLiteral("SI"));
}
