#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"
#include "support/base_prueba.h"
#include "support/mensajes_guionados.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The demo database open on gDB, the demo user signed in.
class ConfiguracionPrecargada : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestableceEstadoInicio();
        RestableceConfiguracion();
        RestableceConfiguracionPrecargada();
        LiberaInstanciasDB();
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
        DB_Dll& db = *gDB;
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = base_->nombre();
        db.OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(db.gOpenFlag);
        gUsuarioLogeado = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        LiberaInstanciasDB();
        RestableceConfiguracion();
        RestableceConfiguracionPrecargada();
        gConfidencialidad = false;
        base_.reset();
    }
    void Vacia() { base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION")); }
    void Pone(const QString& clave, const QString& valor)
    {
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + QStringLiteral("'"));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('") + clave
                       + QStringLiteral("', 'DATOS', '") + valor + QStringLiteral("')"));
    }
    QString Guardado(const QString& clave)
    {
        return base_->valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '") + clave
                            + QStringLiteral("'"))
            .toString();
    }

    std::unique_ptr<BasePrueba> base_;
};

} // namespace

TEST_F(ConfiguracionPrecargada, ConLaTablaVaciaGuardaLosColoresYTomaLosValoresPorDefecto)
{
    Vacia();
    gConfidencialidad = true;
    CfgMasUsadas(QStringLiteral("C:\\QZ\\"));

    EXPECT_EQ(Guardado(QStringLiteral("CFONDO")), QStringLiteral("16774118"));
    EXPECT_EQ(Guardado(QStringLiteral("CLETRA")), QStringLiteral("0"));
    EXPECT_EQ(gColorFondo, 16774118);
    EXPECT_EQ(gColorLetra, 0);
    EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
    EXPECT_FALSE(gConfidencialidad);
    EXPECT_FALSE(gMostrarStockEnConsultas);
    EXPECT_FALSE(gMaderera);
    EXPECT_TRUE(gModuloOrdenDeTrabajo);
    EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gCondicionIvaUN, QStringLiteral(" "));
    EXPECT_EQ(gCantidadDecimales, QStringLiteral(" "));
    EXPECT_EQ(gUnidadKG, QString());
    EXPECT_EQ(gArchivoTareas, QStringLiteral("C:\\QZ\\QZDOCTareas.qzv"));
    EXPECT_TRUE(gConfiguracionCargada);
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().isEmpty());
}

TEST_F(ConfiguracionPrecargada, LeeLasClavesConSusConversiones)
{
    Vacia();
    Pone(QStringLiteral("MOSTRARSTOCKENCONSULTAS"), QStringLiteral("si"));
    Pone(QStringLiteral("RAZONSOCIALPORUNEG"), QStringLiteral(" SI "));
    Pone(QStringLiteral("USACCOSTO"), QStringLiteral(" SI "));
    Pone(QStringLiteral("MODULOORDENDETRABAJO"), QStringLiteral(" no "));
    Pone(QStringLiteral("MADERERA"), QStringLiteral("X"));
    Pone(QStringLiteral("UNIDADDEMEDIDA_KG"), QStringLiteral("  KG "));
    Pone(QStringLiteral("PERIODO"), QStringLiteral("2026.5abc"));
    Pone(QStringLiteral("MAXDTO"), QStringLiteral(" 12,5 "));
    Pone(QStringLiteral("CFONDO"), QStringLiteral("16776960"));
    Pone(QStringLiteral("CLETRA"), QStringLiteral("255"));
    Pone(QStringLiteral("TOP_DEFAULT"), QStringLiteral(" 50"));
    Pone(QStringLiteral("CONDIVA"), QStringLiteral("5"));
    CfgMasUsadas(QStringLiteral("/qz/"));

    EXPECT_TRUE(gMostrarStockEnConsultas);
    EXPECT_TRUE(gRazonSocialPorUneg);
    EXPECT_FALSE(gUsaCCosto);
    EXPECT_FALSE(gModuloOrdenDeTrabajo);
    EXPECT_TRUE(gMaderera);
    EXPECT_EQ(gUnidadKG, QStringLiteral("KG"));
    EXPECT_EQ(gPeriodo, 2026);
    EXPECT_EQ(gMaxDto, vb::Moneda::fromDouble(12.5));
    EXPECT_EQ(gTopDefault, QStringLiteral(" 50"));
    // Cyan runs as the light background while the store keeps it.
    EXPECT_EQ(gColorFondo, 16774118);
    EXPECT_EQ(gColorLetra, 255);
    EXPECT_EQ(Guardado(QStringLiteral("CFONDO")), QStringLiteral("16776960"));
    // CONDIVAEMPRESA missing: the company's CONDIVA stands.
    EXPECT_EQ(gCondIvaEmpresa, 5);
}

TEST_F(ConfiguracionPrecargada, LaCondicionDeLaUnidadGanaYSinCuitTodoVieneDeLaEmpresa)
{
    Vacia();
    Pone(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("4"));
    Pone(QStringLiteral("CONDICIONIVA_UN_1"), QStringLiteral(" 2 "));
    Pone(QStringLiteral("DOMICILIO_UN_1"), QStringLiteral(" Mitre 10 "));
    CfgMasUsadas(QStringLiteral("/qz/"));
    EXPECT_EQ(gCondIvaEmpresa, 2);
    EXPECT_EQ(gCondicionIvaUN, QStringLiteral("2"));

    Pone(QStringLiteral("NOMBRE"), QStringLiteral("EMPRESA"));
    Pone(QStringLiteral("CALLE"), QStringLiteral("Belgrano"));
    base_->ejecuta(QStringLiteral("UPDATE V_TA_UnidadNegocio SET Cuit = '' WHERE codigo = '   1'"));
    QString razon, cuit, inicio, brutos, condicion, pdv, domicilio;
    DatosFiscalesUnidadNegocio(QStringLiteral("   1"), razon, cuit, inicio, brutos, condicion, pdv, domicilio);
    EXPECT_EQ(razon, QStringLiteral("EMPRESA"));
    EXPECT_EQ(cuit, QStringLiteral(" "));
    EXPECT_EQ(condicion, QStringLiteral("4"));
    EXPECT_EQ(pdv, QStringLiteral("0001"));
    EXPECT_EQ(domicilio, QStringLiteral("Belgrano       "));
    EXPECT_EQ(gCondIvaEmpresa, 4);
}

TEST_F(ConfiguracionPrecargada, UnUsuarioSinFilaTomaLaUnidadUnoYElNombreSeEscapa)
{
    Vacia();
    gUsuarioLogeado = QStringLiteral("O'Brien");
    CfgMasUsadas(QStringLiteral("/qz/"));
    EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")).toLong(), 2);
}

TEST_F(ConfiguracionPrecargada, AlicuotasDeIVA)
{
    Vacia();
    Pone(QStringLiteral("PIVA"), QStringLiteral("21"));
    Pone(QStringLiteral("PIVADIF2"), QStringLiteral("10,5"));
    EXPECT_TRUE(EsAlicuotaIVAValida(21.0f));
    EXPECT_TRUE(EsAlicuotaIVAValida(10.5f));
    // A missing key reads as 0.
    EXPECT_TRUE(EsAlicuotaIVAValida(0.0f));
    EXPECT_FALSE(EsAlicuotaIVAValida(27.0f));
}

TEST(ProgramasDeVentas, EsteProgramaNoEstaEntreEllos)
{
    for (const QString& nombre : ProgramasDeVentasPorDefecto())
        EXPECT_NE(nombre.compare(QStringLiteral("reparto"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(ProgramasDeVentasPorDefecto().size(), 10);
}
