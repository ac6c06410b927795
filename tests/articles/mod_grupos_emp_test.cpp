#include "../data/entorno_datos.h"
#include "articles/mod_grupos_emp.h"

#include <memory>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QStringList Claves(const QString& tabla, const QString& previo = {})
{
    QString c[8];
    for (QString& s : c)
        s = previo;
    ObtieneClavesTabla(tabla, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    QStringList todas;
    for (const QString& s : c)
        todas << s;
    while (!todas.isEmpty() && todas.last().isEmpty())
        todas.removeLast();
    // No gaps: every key before the last one is filled.
    EXPECT_FALSE(todas.contains(QString())) << tabla.toStdString();
    return todas;
}

struct CasoClaves {
    const char* tabla;
    QStringList claves;
};
void PrintTo(const CasoClaves& c, std::ostream* os) { *os << c.tabla; }

class ClavesTabla : public ::testing::TestWithParam<CasoClaves> {};

TEST_P(ClavesTabla, NombraLasColumnasDeLaFila)
{
    EXPECT_EQ(Claves(QString::fromUtf8(GetParam().tabla)), GetParam().claves);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ClavesTabla,
    ::testing::Values(
        CasoClaves{"XYZ", {}},
        CasoClaves{"V_MA_Precios_Borrador", {}},
        CasoClaves{"@ADMIN_MA_ARTICULOS", {"IDARTICULO", "DESCRIPCION"}},
        CasoClaves{"ma_articulos", {"IDarticulo", "DESCRIPCION"}},
        CasoClaves{"@admin_v_ta_cajas", {"IDCajas"}},
        CasoClaves{"V_MA_ARTICULOS", {"IDARTICULO"}},
        CasoClaves{"MV_APLICACION",
                   {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN", "IDCOMPROBANTE_ORIGEN",
                    "IDCOMPROBANTE_PRINT"}},
        CasoClaves{"MV_ASIENTOSCCOSTO",
                   {"PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "CUENTA", "SECUENCIA", "CCOSTO",
                    "TIPO_REG"}},
        CasoClaves{"TA_PAISES", {"CODIGO"}},
        CasoClaves{"ta_cotizacion", {"FECHA_HORA"}},
        CasoClaves{"TA_LOGOS", {"IDLOGO"}},
        CasoClaves{"MA_CUENTASADIC", {"CODIGO"}},
        CasoClaves{"MA_CUENTAS", {"codigo"}},
        CasoClaves{"MA_PROVEEDORES", {"Codigo", "Razon_Social"}},
        CasoClaves{"MA_CLIENTES", {"Codigo", "Codigo_sucursal"}},
        CasoClaves{"MA_CONDICIONES", {"id"}},
        CasoClaves{"ma_contactos_cuentas", {"IDCONTACTO", "CUENTA"}},
        CasoClaves{"MA_ESTADOS", {"ID"}},
        CasoClaves{"MA_BANCOS", {"Codigo"}},
        CasoClaves{"MA_CASH-GRUPO", {"CODIGO_CASH"}},
        CasoClaves{"MV_AGENDA", {"ID"}},
        CasoClaves{"MV_PROYECTOS", {"ID", "ASUNTO"}},
        CasoClaves{"MV_CAJA", {}},
        CasoClaves{"[MA_CATALOGO]", {"Codigo", "nombre"}},
        CasoClaves{"[MA_OTRA]", {}},
        CasoClaves{"V_TA_Tecnicos", {"IDTecnico"}},
        CasoClaves{"v_ta_bancos", {"IDbanco"}},
        CasoClaves{"V_TA_Tareas", {"IDTarea"}},
        CasoClaves{"V_TA_TipoArticulo", {"IDTIPO"}},
        CasoClaves{"V_TA_CPRA_VTA", {"IDCOND_CPRA_VTA"}},
        CasoClaves{"P_TA_Areas", {"IDAreas"}},
        CasoClaves{"P_TA_Grupos", {"IDGrupo"}},
        CasoClaves{"P_MA_Empresas", {"IDEmpresa"}},
        CasoClaves{"TA_Rubros", {"IDRubro"}},
        CasoClaves{"TA_TipoArticulo", {"IDTIPO"}},
        CasoClaves{"V_TA_UnidadNegocio", {"Codigo"}},
        CasoClaves{"V_TA_Unidad", {"IDUnidad"}},
        // A trailing blank only leaves the prefix rules.
        CasoClaves{"TA_LOGOS ", {"CODIGO"}},
        CasoClaves{"V_TA_Unidad ", {}}));

TEST(ClavesTablaSalidas, SeVacianAunqueLlegaranLlenas)
{
    EXPECT_EQ(Claves(QStringLiteral("XYZ"), QStringLiteral("viejo")), QStringList());
    EXPECT_EQ(Claves(QStringLiteral("TA_LOGOS"), QStringLiteral("viejo")), QStringList{"IDLOGO"});
}

// gDB open on a fresh database whose group settings a test writes.
class ReglasGrupo : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        base_ = AbreDemoEnGDB();
        parametroAnterior_ = gParametroAdicional;
    }
    void TearDown() override
    {
        gParametroAdicional = parametroAnterior_;
        PruebaDatos::TearDown();
        base_.reset();
    }
    // Writes a setting of the group DATOS; a null value removes the row.
    void Ajuste(const QString& clave, const QString& valor, const QString& auxiliar = {})
    {
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + "'");
        if (!valor.isNull())
            base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) "
                                          "VALUES ('")
                           + clave + "', 'DATOS', '" + valor + "', '" + auxiliar + "')");
    }

    std::unique_ptr<BasePrueba> base_;
    QString parametroAnterior_;
};

struct CasoGrupo {
    const char* deshabilitado; // nullptr: no row
    const char* tablas;
    const char* checks;        // nullptr: no row
    const char* parametro;
    const char* tabla;
    bool replicable;
};
void PrintTo(const CasoGrupo& c, std::ostream* os)
{
    *os << (c.deshabilitado ? c.deshabilitado : "(none)") << " [" << c.tablas << "] " << c.tabla;
}

class TablaReplicable : public ReglasGrupo, public ::testing::WithParamInterface<CasoGrupo> {};

TEST_P(TablaReplicable, SigueLosAjustesDelGrupo)
{
    const CasoGrupo& c = GetParam();
    Ajuste(QStringLiteral("GRP_Deshabilitado"), c.deshabilitado ? QString::fromUtf8(c.deshabilitado) : QString());
    Ajuste(QStringLiteral("GRP_Tablas"), QStringLiteral("ignorado"), QString::fromUtf8(c.tablas));
    Ajuste(QStringLiteral("GRP_CHECKS"), c.checks ? QString::fromUtf8(c.checks) : QString());
    gParametroAdicional = QString::fromUtf8(c.parametro);
    EXPECT_EQ(EsTablaReplicable(QString::fromUtf8(c.tabla)), c.replicable);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TablaReplicable,
    ::testing::Values(
        // The gate: only "0" opens it.
        CasoGrupo{nullptr, "|MA_ARTICULOS|", nullptr, "", "ma_contactos_cuentas", false},
        CasoGrupo{"", "|MA_ARTICULOS|", nullptr, "", "MA_ARTICULOS", false},
        CasoGrupo{"1", "|MA_ARTICULOS|", nullptr, "", "MA_ARTICULOS", false},
        CasoGrupo{" 0", "|MA_ARTICULOS|", nullptr, "", "MA_ARTICULOS", false},
        // A blank list: only the two contact tables.
        CasoGrupo{"0", "", nullptr, "", "ma_contactos_cuentas", true},
        CasoGrupo{"0", "", nullptr, "", "MA_CUENTAS_SERVICIOS", true},
        CasoGrupo{"0", "", nullptr, "", "V_MV_CPTE", false},
        // A name counts only with a separator after it.
        CasoGrupo{"0", "MA_ARTICULOS|V_TA_RUBROS", nullptr, "", "MA_ARTICULOS", true},
        CasoGrupo{"0", "MA_ARTICULOS|V_TA_RUBROS", nullptr, "", "V_TA_RUBROS", false},
        CasoGrupo{"0", "|MA_ARTICULOS|", nullptr, "", "ma_articulos", true},
        CasoGrupo{"0", "|MA_ARTICULOS|", nullptr, "", "@ADMIN_MA_ARTICULOS", true},
        CasoGrupo{"0", "|MA_ARTICULOS|", nullptr, "", "MA_ART", false},
        CasoGrupo{"0", "|MA_ARTICULOS|", nullptr, "", "ARTICULOS", false},
        // Sales documents whenever the list is not blank.
        CasoGrupo{"0", "|MA_ARTICULOS|", nullptr, "", "V_MV_CPTEINSUMOS", true},
        CasoGrupo{"0", "|MA_ARTICULOS|", nullptr, "", "V_MV_STATUS", true},
        CasoGrupo{"0", "|MA_ARTICULOS|", nullptr, "", "C_MV_CPTE", false},
        // The account switches withdraw, never add.
        CasoGrupo{"0", "|MA_CUENTAS|", "0|1", "1", "MA_CUENTAS", false},
        CasoGrupo{"0", "|MA_CUENTAS|", "0|1", "2", "MA_CUENTAS", true},
        CasoGrupo{"0", "|MA_CUENTAS|", "1|0", "1", "MA_CUENTAS", true},
        CasoGrupo{"0", "|MA_CUENTASADIC|", "1|0", "2", "MA_CUENTASADIC", false},
        CasoGrupo{"0", "|MA_CUENTAS|", "0", "1", "MA_CUENTAS", false},
        CasoGrupo{"0", "|MA_CUENTAS|", "0", "2", "MA_CUENTAS", true},
        CasoGrupo{"0", "|V_TA_RUBROS|", "1|1", "1", "MA_CUENTAS", false}));

TEST_F(ReglasGrupo, VerificaCamposListaLasColumnasEnOrdenSinLasExcluidas)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE T_PRUEBA (id int, CODIGO varchar(10), DESCRIPCION varchar(30), "
                                  "IMAGEN varchar(100))"));
    QString tipos = QStringLiteral("viejo");
    EXPECT_EQ(VerificaCampos(QStringLiteral("T_PRUEBA"), *gDB, "ID", "IMAGEN", "TRANSMISION", "RECEPCION",
                             false, tipos, "OBSERVACIONES"),
              QStringLiteral("CODIGO,DESCRIPCION"));
    EXPECT_EQ(tipos.split(',').size(), 2);
    EXPECT_EQ(VerificaCampos(QStringLiteral("t_prueba"), *gDB, "ID", "IMAGEN", "TRANSMISION", "RECEPCION",
                             true, tipos, "OBSERVACIONES"),
              QStringLiteral("[CODIGO],[DESCRIPCION]"));
    EXPECT_EQ(VerificaCampos(QStringLiteral("NO_EXISTE"), *gDB, "ID", "IMAGEN", "TRANSMISION", "RECEPCION",
                             false, tipos, "OBSERVACIONES"),
              QString());
    EXPECT_EQ(tipos, QString());
}

TEST_F(ReglasGrupo, ConectaBaseGrupoCompletaDeLosAjustesYQuitaElPuerto)
{
    BasePrueba grupo(BasePrueba::Datos::Vacia, QStringLiteral("GRUPO"));
    Ajuste(QStringLiteral("GRP_Server"), QStringLiteral("SQLITE:1433"));
    Ajuste(QStringLiteral("GRP_Base"), grupo.nombre());
    Ajuste(QStringLiteral("GRP_User"), QStringLiteral("operador"));
    QString servidor, baseGrupo, usuario;
    ConectaBaseGrupo(servidor, baseGrupo, usuario);
    EXPECT_EQ(servidor, QStringLiteral("SQLITE:1433"));
    EXPECT_EQ(baseGrupo, grupo.nombre());
    EXPECT_EQ(usuario, QStringLiteral("operador"));
    EXPECT_TRUE(gDBGrupo->gOpenFlag);
    EXPECT_EQ(gDBGrupo->gServidor, QStringLiteral("SQLITE"));
    EXPECT_EQ(gDBGrupo->gUsuario, grupo.nombre());
    EXPECT_EQ(gDBGrupo->gUserPassWord, grupo.nombre());

}

} // namespace
