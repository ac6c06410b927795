#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

// A database with one stored procedure of two parameters.
class Procedimiento : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.ejecuta(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('CLAVE1', 'DATOS', 'V1', 'A1')\n"
            "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('CLAVE1', 'OTRO', 'V2', 'A2')\n"
            "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('D''ANGELO', 'DATOS', 'V3', NULL)"));
        base.ejecuta(QStringLiteral("CREATE PROCEDURE dbo.sp_prueba (@Clave varchar(100), @Grupo varchar(50)) AS\n"
                                    "SELECT VALOR, VALORAUX FROM TA_CONFIGURACION with(nolock)\n"
                                    "WHERE CLAVE = @Clave AND GRUPO = @grupo ORDER BY VALOR\nGO"));
    }

    long Falla(const QString& sql)
    {
        try {
            base.conexion().Execute(sql);
        } catch (const vb::ErrorVB&) {
            return base.conexion().Errors().Item(0).NativeError;
        }
        return 0;
    }

    BasePrueba base;
};

} // namespace

TEST_F(Procedimiento, ExecPorNombreOPorPosicionCorreElSelectConLosArgumentos)
{
    EXPECT_EQ(base.filas(QStringLiteral("EXEC sp_prueba @Grupo = 'OTRO', @Clave = 'clave1'")), QStringList({"V2\tA2"}));
    EXPECT_EQ(base.filas(QStringLiteral("EXECUTE sp_prueba 'CLAVE1', 'DATOS'")), QStringList({"V1\tA1"}));
    EXPECT_EQ(base.filas(QStringLiteral("exec sp_prueba 'D''ANGELO', 'DATOS'")), QStringList({"V3\tNULL"}));
    EXPECT_EQ(base.filas(QStringLiteral("EXEC sp_prueba 'NADA', 'DATOS'")), QStringList());
}

TEST_F(Procedimiento, UnaLlamadaQueNoSePuedeHacerDaElNumeroDeSqlServer)
{
    EXPECT_EQ(Falla(QStringLiteral("EXEC sp_prueba @Clave = 'CLAVE1'")), 201);
    EXPECT_EQ(Falla(QStringLiteral("EXEC sp_noesta 'x'")), 2812);
    EXPECT_EQ(Falla(QStringLiteral("EXEC sp_prueba 'CLAVE1', 'DATOS', @Otro = 1")), 8145);
}

TEST_F(Procedimiento, SoloSeGuardaUnProcedimientoDeUnSelect)
{
    EXPECT_EQ(Falla(QStringLiteral("CREATE PROCEDURE sp_malo @x int AS UPDATE TA_CONFIGURACION SET VALOR = @x")), 102);
    EXPECT_EQ(Falla(QStringLiteral("CREATE PROCEDURE sp_malo @x int AS SELECT @x SELECT 2")), 102);
    EXPECT_EQ(Falla(QStringLiteral("CREATE PROCEDURE sp_malo @x int = 1 AS SELECT @x")), 102);
    EXPECT_EQ(Falla(QStringLiteral("CREATE PROCEDURE sp_bien @x int AS BEGIN SET NOCOUNT ON; SELECT @x * 2 AS Doble; END")), 0);
    EXPECT_EQ(base.filas(QStringLiteral("EXEC sp_bien 21")), QStringList({"42"}));
}

TEST_F(Procedimiento, ElComandoDeProcedimientoPasaSusParametros)
{
    Command cmd;
    cmd.setCommandType(adCmdStoredProc);
    cmd.setCommandText(QStringLiteral("sp_prueba"));
    cmd.setActiveConnection(base.conexion());
    cmd.Parameters().push_back(cmd.CreateParameter(QStringLiteral("@Clave"), adChar, adParamInput, 50,
                                                   vb::Variant(QStringLiteral("D'ANGELO"))));
    cmd.Parameters().push_back(cmd.CreateParameter(QStringLiteral("@Grupo"), adChar, adParamInput, 50,
                                                   vb::Variant(QStringLiteral("DATOS"))));
    Recordset rs = cmd.Execute();
    ASSERT_TRUE(HayFila(rs));
    EXPECT_EQ(rs["VALOR"].Value().toString(), QStringLiteral("V3"));
    EXPECT_TRUE(rs["VALORAUX"].Value().isNull());
}

TEST(ProcedimientoDemo, SpGetCfgLeeElValorDelGrupoDatos)
{
    BasePrueba base(BasePrueba::Datos::Demo);
    EXPECT_EQ(base.filas(QStringLiteral("EXEC sp1_getCfg @Campo = 'TOP_DEFAULT'")), QStringList({"1000\t"}));
    EXPECT_EQ(base.filas(QStringLiteral("EXEC sp1_getCfg @Campo = 'NO_EXISTE'")), QStringList());
}

// A procedure's parameters take their declared types, as SQL Server converts
// an argument: 2.5 for an int is 2 (so @x * 2 is 4 and @x / 4 is 0),
// 'abcdef' for a varchar(3) is 'abc', 1.23456 for money is 1.2346; a text
// that is no number for an int fails with 8114, as does one for money.
TEST(ProcedimientoConTipos, LosArgumentosTomanElTipoDeSuParametro)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE PROCEDURE sp_t @x int, @v varchar(3), @m money AS SELECT @x * 2, @v, @m, @x / 4\nGO"));
    struct Caso {
        const char* exec;
        const char* fila;
        long error;
    } const casos[] = {
        {"EXEC sp_t 2.5, 'abcdef', 1.23456", "4\tabc\t1.2346\t0", 0},
        {"EXEC sp_t 7, 'ab', 2", "14\tab\t2\t1", 0},
        {"EXEC sp_t @m = 0.5, @v = 'xyz1', @x = '9'", "18\txyz\t0.5\t2", 0},
        {"EXEC sp_t 'abc', 'a', 1", nullptr, 8114},
        {"EXEC sp_t '1.5', 'a', 1", nullptr, 8114},
        {"EXEC sp_t 1, 'a', 'uno'", nullptr, 8114},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exec);
        if (c.fila) {
            EXPECT_EQ(base.filas(QString::fromUtf8(c.exec)), QStringList{QString::fromUtf8(c.fila)});
        } else {
            EXPECT_EQ(Nativo(base.conexion(), QString::fromUtf8(c.exec)), c.error);
        }
    }
    // The first column is an int, as @x * 2 is.
    ado::Recordset rs;
    rs.Open(QStringLiteral("EXEC sp_t 3, 'a', 1"), base.conexion());
    EXPECT_EQ(rs.Fields(0L).Type(), ado::adInteger);
    EXPECT_EQ(rs.Fields(2L).Value().toDouble(), 1.0);
}
