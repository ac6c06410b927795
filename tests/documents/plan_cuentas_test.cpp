// The chart of accounts: level digits and lengths from the settings, the
// level below a title code and the account lookup, on the demo database
// (levels of 1, 1, 2, 2, 3 and 3 digits).

#include "entorno_grillas.h"

#include "documents/plan_cuentas.h"
#include "platform/ui/mensajes.h"

#include <gtest/gtest.h>

namespace {

const QString kIncoherencia = QStringLiteral("Incoherencia en la configuracion del Total de Digitos del Plan de "
                                             "Cuentas!, detectado al intentar asignar la cuenta Banco");

using PlanCuentas = PruebaGrillas;

// Each length runs from the start of the code to the end of its level, so it adds the digits so
// far: 1, 1 + 1 = 2, 2 + 2 = 4, then 6, 9 and 12.
TEST_F(PlanCuentas, LosLargosSonSumasDeLosDigitosDeCadaNivel)
{
    // Digits before lengths, since the lengths are sums of them.
    CargaDigitosPlanCuentas();
    CargaLargosPlanCuentas();
    EXPECT_EQ((QList<qint16>{gDigitosCapitulo, gDigitosSubCapitulo, gDigitosRubro, gDigitosSubRubro, gDigitosCuenta,
                             gDigitosSubCuenta}),
              (QList<qint16>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ((QList<qint16>{gLargoCapitulo, gLargoSubCapitulo, gLargoRubro, gLargoSubRubro, gLargoCuenta,
                             gLargoSubCuenta}),
              (QList<qint16>{1, 2, 4, 6, 9, 12}));
}

TEST_F(PlanCuentas, ElValorEsElNumeroAlComienzoDelTextoRedondeado)
{
    // Leading blanks and trailing words are ignored, 2.6 rounds to 3 and an empty setting is 0.
    // The levels not set here keep their demo digits.
    Configura({{"Digitos_Capitulo", " 2 digitos"}, {"Digitos_Rubro", "2.6"}, {"Digitos_Cuenta", ""}});
    CargaDigitosPlanCuentas();
    CargaLargosPlanCuentas();
    EXPECT_EQ(gDigitosCapitulo, 2);
    EXPECT_EQ(gDigitosRubro, 3);
    EXPECT_EQ(gDigitosCuenta, 0);
    EXPECT_EQ(gLargoSubCuenta, 2 + 1 + 3 + 2 + 0 + 3);
}

TEST_F(PlanCuentas, UnValorFueraDeDieciseisBitsLlegaAlLlamador)
{
    // A qint16 ends at 32767, so 40000 must raise the error and not wrap to a negative number.
    Configura(QStringLiteral("Digitos_SubCuenta"), QStringLiteral("40000"));
    EXPECT_THROW(CargaDigitosPlanCuentas(), vb::ErrorVB);
}

TEST_F(PlanCuentas, ElNivelDebajoDeUnTitulo)
{
    struct Caso {
        const char* nombre;
        long largo;
        qint16 digitos;
    };
    // A title code of 4 digits is a rubro, and the level below it, subrubro, has 2 digits; one of
    // 9 is an account, with 3 more for the sub-account.
    const Caso casos[] = {
        {"capitulo", 1, 1}, {"subcapitulo", 2, 2}, {"rubro", 4, 2},
        {"subrubro", 6, 3}, {"cuenta", 9, 3},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(DigitosNivelInferior(caso.largo), caso.digitos) << caso.nombre;
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(PlanCuentas, UnLargoQueNoEsNivelEsIncoherente)
{
    // 5 falls between the lengths 4 and 6, 12 is already the last level with nothing below, and 0
    // is no level.
    for (long largo : {5L, 12L, 0L}) {
        mensajes.responde(vb::vbOK);
        EXPECT_EQ(DigitosNivelInferior(largo), 0) << largo;
    }
    ASSERT_EQ(mensajes.mensajes().size(), 3);
    EXPECT_EQ(mensajes.mensajes().front().texto, kIncoherencia);
    EXPECT_EQ(mensajes.mensajes().front().estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes().front().titulo, QStringLiteral("Atencion"));
}

TEST_F(PlanCuentas, SinDigitosTodoTituloEsIncoherente)
{
    // With no settings the digits count as 0, so no level has length 4.
    base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'Digitos%'"));
    mensajes.responde(vb::vbOK);
    EXPECT_EQ(DigitosNivelInferior(4), 0);
    EXPECT_EQ(gLargoSubCuenta, 0);
    EXPECT_EQ(gDigitosCapitulo, 0);
    EXPECT_EQ(mensajes.mensajes().size(), 1);
}

// ExisteCuenta may rewrite both the code and the flag, hence the two fields with their values
// after the call.
struct CasoCuenta {
    const char* nombre;
    QString codigo;
    bool porOpcional;
    bool existe;
    QString codigoDespues;
    bool porOpcionalDespues;
};

void PrintTo(const CasoCuenta& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class BuscaCuenta : public PlanCuentas, public ::testing::WithParamInterface<CasoCuenta> {};

// ENV is no account code: it is found as an optional one even when not asked for, the code becomes
// 110501002 and the flag turns true. When nothing is found both stay as passed. The text with
// apostrophes has to be compared as one literal; taken as SQL, its OR would match rows.
const CasoCuenta kCasosCuenta[] = {
    {"por_codigo", "110501002", false, true, "110501002", false},
    {"codigo_opcional_sin_pedirlo", "ENV", false, true, "110501002", true},
    {"codigo_opcional_pedido", "ENV", true, true, "110501002", true},
    {"codigo_buscado_como_opcional", "110501002", true, true, "110501002", true},
    {"inexistente", "999", false, false, "999", false},
    {"inexistente_como_opcional", "999", true, false, "999", true},
    {"con_apostrofe", "1' OR '1'='1", false, false, "1' OR '1'='1", false},
    {"blancos_al_final", "110501002 ", false, true, "110501002", false},
};

TEST_P(BuscaCuenta, PorCodigoOCodigoOpcional)
{
    const CasoCuenta& caso = GetParam();
    QString codigo = caso.codigo;
    bool porOpcional = caso.porOpcional;
    ado::Recordset rs;
    EXPECT_EQ(ExisteCuenta(codigo, rs, true, porOpcional), caso.existe);
    EXPECT_EQ(codigo, caso.codigoDespues);
    EXPECT_EQ(porOpcional, caso.porOpcionalDespues);
    EXPECT_EQ(ado::HayFila(rs), caso.existe);
    if (caso.existe) {
        EXPECT_EQ(rs[QStringLiteral("Descripcion")].Value().toString(), QStringLiteral("ENVASES"));
    }
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// Case names become test names, so they must be unique and keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(PlanCuentas, BuscaCuenta, ::testing::ValuesIn(kCasosCuenta),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

TEST_F(PlanCuentas, SinSoloLecturaLaFilaSePuedeModificar)
{
    QString codigo = QStringLiteral("MER");
    bool porOpcional = false;
    ado::Recordset rs;
    ASSERT_TRUE(ExisteCuenta(codigo, rs, false, porOpcional));
    EXPECT_EQ(rs.LockType(), ado::adLockOptimistic);
    // Reuses codigo and porOpcional as the first call left them; a code already resolved must
    // still be found.
    ASSERT_TRUE(ExisteCuenta(codigo, rs, true, porOpcional));
    EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);
}

} // namespace
