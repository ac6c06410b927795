#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ado;

namespace {

// Runs `accion` and returns the number it raised, 0 when it raised nothing.
template <typename F> long NumeroLanzado(F&& accion)
{
    try {
        accion();
    } catch (const vb::ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST(AdoConexion, AbreLaBaseDelServidorSqliteEnLaCarpetaDelPrograma)
{
    BasePrueba base;
    Connection cnn;
    cnn.setCursorLocation(adUseClient);
    EXPECT_EQ(cnn.State(), adStateClosed);
    // The data layer's own string: server SQLITE in any case, "Database =" with its blank.
    cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =PRUEBA;UId=PRUEBA;Pwd=PRUEBA;Connect Timeout=7;"));
    EXPECT_EQ(cnn.State(), adStateOpen);
    EXPECT_EQ(cnn.ConnectionTimeout(), 7);
    EXPECT_EQ(cnn.DefaultDatabase(), QStringLiteral("PRUEBA"));
    EXPECT_EQ(NumeroLanzado([&] { cnn.Open(); }), errores::ObjetoAbierto);
    cnn.Close();
    EXPECT_EQ(cnn.State(), adStateClosed);
    EXPECT_EQ(NumeroLanzado([&] { cnn.Close(); }), errores::ObjetoCerrado);
    EXPECT_EQ(NumeroLanzado([&] { cnn.Execute(QStringLiteral("SELECT 1")); }), errores::ConexionNoUtilizable);
}

TEST(AdoConexion, UnaBaseQueNoExisteNoSeCreaYSeInformaEnErrors)
{
    Connection cnn;
    EXPECT_EQ(NumeroLanzado([&] { cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =NOESTA;")); }),
              errores::E_FAIL);
    EXPECT_EQ(cnn.State(), adStateClosed);
    ASSERT_EQ(cnn.Errors().Count(), 1);
    EXPECT_EQ(cnn.Errors().Item(0).NativeError, nativos::BaseNoDisponible);
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(qgetenv("REPARTO_HOME")) + QStringLiteral("/NOESTA.db")));
}

TEST(AdoConexion, UnaAperturaRechazadaEsEFailConSuErrorEnErrors)
{
    for (const char* cadena :
         {"PROVIDER=SQLOLEDB;Server=SQLITE;Database =../PRUEBA;",        // no path in a database name
          "PROVIDER=SQLOLEDB;Server=127.0.0.1,1;Database =DEMO;UId=DEMO;Pwd=DEMO;Connect Timeout=1;",
          "Provider=OraOLEDB.Oracle.1;Data Source=NADIE;User Id=DEMO;Password=DEMO;"}) {
        Connection cnn;
        EXPECT_EQ(NumeroLanzado([&] { cnn.Open(QString::fromUtf8(cadena)); }), errores::E_FAIL) << cadena;
        EXPECT_EQ(cnn.State(), adStateClosed) << cadena;
        EXPECT_GE(cnn.Errors().Count(), 1) << cadena;
    }
}

TEST(AdoConexion, ExecuteCuentaLasFilasYDevuelveElPrimerResultado)
{
    BasePrueba base;
    auto& cnn = base.conexion();
    long afectadas = -1;
    Recordset rs = cnn.Execute(QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('1', 'UNO')"), &afectadas);
    EXPECT_EQ(afectadas, 1);
    EXPECT_EQ(rs.State(), adStateClosed);
    cnn.Execute(QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('2', 'DOS')"));
    cnn.Execute(QStringLiteral("UPDATE V_TA_CAJAS SET Descripcion = 'X'"), &afectadas);
    EXPECT_EQ(afectadas, 2);

    rs = cnn.Execute(QStringLiteral("SELECT IdCajas FROM V_TA_CAJAS ORDER BY IdCajas\nGO\nSELECT count(*) FROM V_TA_CAJAS"));
    ASSERT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 2);
    Recordset segundo = rs.NextRecordset();
    ASSERT_EQ(segundo.State(), adStateOpen);
    EXPECT_EQ(segundo.Fields(0).Value().toLong(), 2);
    EXPECT_EQ(segundo.NextRecordset().State(), adStateClosed);
}

// Native numbers of SQL Server for what SQLite refuses, with ADO's number.
struct CasoError {
    const char* nombre;
    const char* sql;
    long numero;
    long nativo;
};

void PrintTo(const CasoError& caso, std::ostream* os) { *os << caso.nombre; }

class AdoErrores : public ::testing::TestWithParam<CasoError> {};

TEST_P(AdoErrores, LlevanElNumeroNativoDeSqlServer)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral(
        "CREATE TABLE PADRE (Codigo varchar(4) NOT NULL PRIMARY KEY)\nGO\n"
        "CREATE TABLE HIJO (Id int NOT NULL PRIMARY KEY, Padre varchar(4) NULL REFERENCES PADRE (Codigo), "
        "Corto varchar(3) NULL, Codigo varchar(10) NOT NULL)\nGO\n"
        "CREATE UNIQUE INDEX IX_HIJO_CODIGO ON HIJO (Codigo)\nGO\n"
        "INSERT INTO PADRE (Codigo) VALUES ('P1')\nGO\n"
        "INSERT INTO HIJO (Id, Padre, Corto, Codigo) VALUES (1, 'P1', 'abc', 'C1')"));
    auto& cnn = base.conexion();
    const auto& caso = GetParam();
    EXPECT_EQ(NumeroLanzado([&] { cnn.Execute(QString::fromUtf8(caso.sql)); }), caso.numero);
    ASSERT_GE(cnn.Errors().Count(), 1);
    EXPECT_EQ(cnn.Errors().Item(0).NativeError, caso.nativo);
    EXPECT_EQ(cnn.Errors().Item(0).Number, caso.numero);
    EXPECT_FALSE(cnn.Errors().Item(0).Description.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, AdoErrores,
    ::testing::Values(
        CasoError{"ClavePrimariaDuplicada", "INSERT INTO HIJO (Id, Codigo) VALUES (1, 'C2')",
                  errores::ViolacionIntegridad, nativos::ClaveDuplicada},
        CasoError{"IndiceUnicoDuplicado", "INSERT INTO HIJO (Id, Codigo) VALUES (2, 'C1')",
                  errores::ViolacionIntegridad, nativos::IndiceUnicoDuplicado},
        CasoError{"ClaveForanea", "INSERT INTO HIJO (Id, Padre, Codigo) VALUES (2, 'NO', 'C2')",
                  errores::ViolacionIntegridad, nativos::ClaveForanea},
        CasoError{"NuloNoPermitido", "INSERT INTO HIJO (Id) VALUES (2)", errores::ViolacionIntegridad,
                  nativos::NuloNoPermitido},
        CasoError{"TextoMasLargoQueSuColumna", "INSERT INTO HIJO (Id, Corto, Codigo) VALUES (2, 'abcd', 'C2')",
                  errores::DatosTruncados, nativos::Truncado},
        CasoError{"TablaQueNoExiste", "SELECT * FROM NOESTA", errores::TablaNoExiste, nativos::TablaNoExiste},
        CasoError{"ColumnaQueNoExiste", "SELECT NoEsta FROM HIJO", errores::ErrorEnComando,
                  nativos::ColumnaNoExiste},
        CasoError{"Sintaxis", "SELECT * FROM HIJO WHERE", errores::ErrorEnComando, nativos::Sintaxis}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(AdoConexion, UnaFilaRechazadaTerminaLaSentenciaComoSqlServer)
{
    BasePrueba base;
    auto& cnn = base.conexion();
    cnn.Execute(QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('1', 'UNO')"));
    EXPECT_NE(NumeroLanzado([&] { cnn.Execute(QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas) VALUES ('1')")); }), 0);
    ASSERT_EQ(cnn.Errors().Count(), 2);
    EXPECT_EQ(cnn.Errors().Item(0).NativeError, nativos::ClaveDuplicada);
    EXPECT_EQ(cnn.Errors().Item(1).NativeError, nativos::SentenciaTerminada);
}

TEST(AdoConexion, LosErroresQuedanHastaQueAlguienLosBorra)
{
    BasePrueba base;
    auto& cnn = base.conexion();
    EXPECT_NE(NumeroLanzado([&] { cnn.Execute(QStringLiteral("SELECT * FROM NOESTA")); }), 0);
    cnn.Execute(QStringLiteral("SELECT 1"));
    ASSERT_EQ(cnn.Errors().Count(), 1);
    EXPECT_EQ(cnn.Errors().Item(0).NativeError, nativos::TablaNoExiste);
    // A new failure replaces the entries.
    EXPECT_NE(NumeroLanzado([&] { cnn.Execute(QStringLiteral("SELECT NoEsta FROM V_TA_CAJAS")); }), 0);
    ASSERT_EQ(cnn.Errors().Count(), 1);
    EXPECT_EQ(cnn.Errors().Item(0).NativeError, nativos::ColumnaNoExiste);
    cnn.Errors().Clear();
    EXPECT_EQ(cnn.Errors().Count(), 0);
    EXPECT_EQ(NumeroLanzado([&] { cnn.Errors().Item(0); }), errores::ElementoNoEncontrado);
}

TEST(AdoConexion, UnLoteQueFallaAMitadDeLaTransaccionNoDejaNadaAlDeshacerse)
{
    BasePrueba base;
    auto& cnn = base.conexion();
    cnn.Execute(QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('9', 'EXISTENTE')"));
    // The transaction script runner's batch: statements after CR, the second one refused.
    const QString lote = QStringLiteral("BEGIN TRANSACTION \r\r\r"
                                        "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('1', 'UNO')\r"
                                        "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('9', 'REPETIDA')\r"
                                        "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('3', 'TRES')\r");
    EXPECT_EQ(NumeroLanzado([&] { cnn.Execute(lote); }), errores::ViolacionIntegridad);
    ASSERT_GE(cnn.Errors().Count(), 1);
    EXPECT_EQ(cnn.Errors().Item(0).NativeError, nativos::ClaveDuplicada);
    cnn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT IdCajas, Descripcion FROM V_TA_CAJAS")),
              QStringList{QStringLiteral("9\tEXISTENTE")});
}

TEST(AdoConexion, LoteConfirmadoYTransaccionesDeLaConexion)
{
    BasePrueba base;
    auto& cnn = base.conexion();
    cnn.Execute(QStringLiteral("BEGIN TRANSACTION\r\rINSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('1', 'UNO')\r"));
    cnn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_EQ(cnn.BeginTrans(), 1);
    cnn.Execute(QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('2', 'DOS')"));
    cnn.RollbackTrans();
    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('3', 'TRES')"));
    cnn.CommitTrans();
    EXPECT_EQ(base.filas(QStringLiteral("SELECT IdCajas FROM V_TA_CAJAS ORDER BY IdCajas")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(NumeroLanzado([&] { cnn.CommitTrans(); }), errores::SinTransaccion);
    EXPECT_EQ(NumeroLanzado([&] { cnn.Execute(QStringLiteral("COMMIT TRANSACTION")); }), errores::ErrorEnComando);
    EXPECT_EQ(cnn.Errors().Item(0).NativeError, nativos::CommitSinBegin);
}

TEST(AdoConexion, ElArchivoQueDesapareceEsUnaConexionPerdida)
{
    BasePrueba base;
    auto& cnn = base.conexion();
    const QString apartado = base.ruta() + QStringLiteral(".aparte");
    ASSERT_TRUE(QFile::rename(base.ruta(), apartado));
    Recordset rs;
    EXPECT_EQ(NumeroLanzado([&] { rs.Open(QStringLiteral("SELECT * FROM V_TA_CAJAS"), cnn); }), errores::E_FAIL);
    ASSERT_EQ(cnn.Errors().Count(), 1);
    EXPECT_EQ(cnn.Errors().Item(0).NativeError, nativos::ErrorDeRed);
    EXPECT_EQ(NumeroLanzado([&] { cnn.Execute(QStringLiteral("DELETE FROM V_TA_CAJAS")); }), errores::E_FAIL);

    // Reconnecting fails while the file is away and works once it is back.
    cnn.Close();
    EXPECT_EQ(NumeroLanzado([&] { cnn.Open(base.cadenaConexion()); }), errores::E_FAIL);
    ASSERT_TRUE(QFile::rename(apartado, base.ruta()));
    cnn.Open(base.cadenaConexion());
    rs.Open(QStringLiteral("SELECT * FROM V_TA_CAJAS"), cnn);
    EXPECT_EQ(rs.State(), adStateOpen);
}

TEST(AdoConexion, OpenSchemaListaTablasVistasYColumnas)
{
    BasePrueba base;
    auto& cnn = base.conexion();
    Recordset tablas = cnn.OpenSchema(adSchemaTables);
    QStringList nombres;
    for (; !tablas.EOF_(); tablas.MoveNext())
        nombres << tablas.Fields(QStringLiteral("TABLE_NAME")).Value().toString().toUpper() + QLatin1Char('/')
                       + tablas.Fields(QStringLiteral("TABLE_TYPE")).Value().toString();
    EXPECT_TRUE(nombres.contains(QStringLiteral("TA_USUARIOS/TABLE")));
    EXPECT_TRUE(nombres.contains(QStringLiteral("SS_MA_CUENTAS/VIEW")));

    Recordset columnas = cnn.OpenSchema(adSchemaColumns, {QStringLiteral("PRUEBA"), {}, QStringLiteral("ta_usuarios"), {}});
    QStringList campos;
    for (; !columnas.EOF_(); columnas.MoveNext())
        campos << columnas.Fields(QStringLiteral("COLUMN_NAME")).Value().toString();
    EXPECT_TRUE(campos.contains(QStringLiteral("Administrador")));
    EXPECT_FALSE(campos.contains(QStringLiteral("ID")));

    // Another catalog than the connection's gives no rows.
    Recordset otra = cnn.OpenSchema(adSchemaColumns, {QStringLiteral("OTRA"), {}, QStringLiteral("TA_USUARIOS"), {}});
    EXPECT_TRUE(otra.BOF());
}

TEST(AdoConexion, IfNotExistsSeEvaluaAntesDeCorrerSuSentencia)
{
    BasePrueba base;
    const QString texto = QStringLiteral("IF NOT EXISTS (SELECT * FROM V_TA_CAJAS WHERE IdCajas = '1') "
                                         "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('1', 'CAJA 1')");
    base.ejecuta(texto);
    base.ejecuta(texto);
    EXPECT_EQ(base.filas(QStringLiteral("SELECT IdCajas, Descripcion FROM V_TA_CAJAS")),
              QStringList{QStringLiteral("1\tCAJA 1")});
}
