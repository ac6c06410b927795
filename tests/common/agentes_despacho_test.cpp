/*
 * Runs two table-driven suites against the empty database that PruebaComunes opens: one for the
 * agent answers drawn from TA_CONFIGURACION, one for the lot lookup in stk_despachos. Each case
 * struct holds both the rows to insert and the results expected, so a new case needs no new code.
 * A test body inserts its rows through base_, sets the unit or the starting values, and only then
 * calls the routine under test. The case name becomes part of the test name, so it must be unique
 * within its table and made of letters, digits or underscores.
 */
#include "base_comunes.h"
#include "common/agentes_despacho.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// TA_CONFIGURACION rows as "CLAVE=VALOR".
struct CasoAgente {
    const char* nombre;
    std::vector<const char*> claves;
    // Some cases pad the number with blanks and others do not; "   1" and "1" both have to match a
    // key ending in _UN_1.
    const char* unidad;
    bool retPerc;
    bool retGan;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const CasoAgente& c, std::ostream* os) { *os << c.nombre; }

class Agentes : public PruebaComunes, public ::testing::WithParamInterface<CasoAgente> {};

TEST_P(Agentes, SegunLaClaveGeneralYLasDeCadaUnidad)
{
    const CasoAgente& c = GetParam();
    for (const char* clave : c.claves) {
        // Every row needs its '=', because both parts are indexed below: "AGENTE_RETPERC_UN_1=SI"
        // gives that key and the value SI.
        const QStringList partes = QString::fromUtf8(clave).split(QLatin1Char('='));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                           .arg(partes[0], partes[1]));
    }
    gUnidadNegocio = QString::fromUtf8(c.unidad);
    EXPECT_EQ(EsAgenteRetPerc(), c.retPerc);
    EXPECT_EQ(EsAgenteRetGan(), c.retGan);
}

// The two answers combine their keys differently. A general NO settles EsAgenteRetPerc even when
// the unit says SI, while a unit's SI makes EsAgenteRetGan true despite a general NO. Under a
// general SI, a SI for unit 2 alone shuts out unit 1, but a unit row holding NO counts as no row.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Agentes,
    ::testing::Values(
        CasoAgente{"SinClavesNoEsAgente", {}, "   1", false, false},
        CasoAgente{"ClaveGeneralNoAunqueLaUnidadDigaSi",
                   {"AGENTEDERETENCION=NO", "AGENTE_RETPERC_UN_1=SI", "AGENTEDERETENCIONGAN=NO"}, "   1", false, false},
        CasoAgente{"ClaveGeneralEnMinusculasYNingunaUnidad",
                   {"AGENTEDERETENCION=si", "AGENTEDERETENCIONGAN=Si"}, "   7", true, true},
        CasoAgente{"SoloLaUnidadDosEnLaUnidadUno",
                   {"AGENTEDERETENCION=SI", "AGENTE_RETPERC_UN_2=SI", "AGENTEDERETENCIONGAN=SI", "AGENTE_RETGAN_UN_2=SI"},
                   "   1", false, false},
        CasoAgente{"SoloLaUnidadDosEnLaUnidadDos",
                   {"AGENTEDERETENCION=SI", "AGENTE_RETPERC_UN_2=SI", "AGENTEDERETENCIONGAN=SI", "AGENTE_RETGAN_UN_2=SI"},
                   "2", true, true},
        CasoAgente{"UnaUnidadEnNoNoCuenta",
                   {"AGENTEDERETENCION=SI", "AGENTE_RETPERC_UN_1=NO", "AGENTEDERETENCIONGAN=NO", "AGENTE_RETGAN_UN_1=NO"},
                   "1", true, false},
        CasoAgente{"LaUnidadDecideLaSegundaAunqueLaGeneralDigaNo",
                   {"AGENTEDERETENCION=NO", "AGENTE_RETPERC_UN_1=SI", "AGENTEDERETENCIONGAN=NO", "AGENTE_RETGAN_UN_1=SI"},
                   "   1", false, true}),
    [](const ::testing::TestParamInfo<CasoAgente>& i) { return std::string(i.param.nombre); });

struct CasoDespacho {
    const char* nombre;
    // Pasted into the statement as raw SQL, so an apostrophe in a value is written doubled here
    // and single in lote.
    const char* fila;  // VALUES of stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen); null: no row
    const char* lote;
    const char* controlado;
    const char* origen;
};

void PrintTo(const CasoDespacho& c, std::ostream* os) { *os << c.nombre; }

class Despachos : public PruebaComunes, public ::testing::WithParamInterface<CasoDespacho> {};

TEST_P(Despachos, EscribeSoloLoQueElDespachoTiene)
{
    const CasoDespacho& c = GetParam();
    if (c.fila)
        base_->ejecuta(QStringLiteral("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen) VALUES (%1)")
                           .arg(QString::fromUtf8(c.fila)));
    // A starting text that no row contains tells a variable left alone from one set to empty.
    QString controlado = QStringLiteral("(previo)");
    QString origen = QStringLiteral("(previo)");
    DatosDespachoLote(QString::fromUtf8(c.lote), controlado, origen);
    EXPECT_EQ(controlado.toStdString(), c.controlado);
    EXPECT_EQ(origen.toStdString(), c.origen);
}

// A blank or NULL ControladoPor leaves its variable alone. IdOrigen counts only when Descripcion
// has text, and then even a NULL origin is written, as an empty string.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Despachos,
    ::testing::Values(
        CasoDespacho{"SinFilaNoCambiaNada", nullptr, "L1", "(previo)", "(previo)"},
        CasoDespacho{"FilaCompletaRecortada", "'  L1 ', ' DESPACHO 1 ', 'CHINA', ' CN '", " L1  ", "DESPACHO 1", "CN"},
        CasoDespacho{"ControladoEnBlancoNoCambia", "'L1', '   ', 'CHINA', 'CN'", "L1", "(previo)", "CN"},
        CasoDespacho{"SinDescripcionNoDaOrigen", "'L1', 'DESPACHO 1', '  ', 'CN'", "L1", "DESPACHO 1", "(previo)"},
        CasoDespacho{"DescripcionSinOrigenLoVacia", "'L1', NULL, 'CHINA', NULL", "L1", "(previo)", ""},
        CasoDespacho{"LoteConApostrofo", "'L''1', 'DESPACHO 2', 'BRASIL', 'BR'", "L'1", "DESPACHO 2", "BR"},
        CasoDespacho{"OtroLoteNoSirve", "'L10', 'DESPACHO 3', 'CHINA', 'CN'", "L1", "(previo)", "(previo)"}),
    [](const ::testing::TestParamInfo<CasoDespacho>& i) { return std::string(i.param.nombre); });

} // namespace
