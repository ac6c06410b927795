#include "platform/reportes/formula_seleccion.h"

#include "platform/vb/error.h"

#include <gtest/gtest.h>

namespace {

using namespace reportes;

const MapaTablas& Tablas()
{
    static const MapaTablas tablas = {
        {QStringLiteral("V_MV_CPTE"), QStringLiteral("C")},
        {QStringLiteral("MV_ASIENTOS"), QStringLiteral("A")},
        {QStringLiteral("AUX_MV_CPTE"), QStringLiteral("X")},
        {QStringLiteral("T"), QStringLiteral("T")},
    };
    return tablas;
}

struct CasoSeleccion {
    const char* nombre;
    const char* formula;
    const char* condicion;
};

class Seleccion : public ::testing::TestWithParam<CasoSeleccion> {};

TEST_P(Seleccion, DaLaCondicionSQL)
{
    EXPECT_EQ(CondicionSeleccion(QString::fromUtf8(GetParam().formula), Tablas()),
              QString::fromUtf8(GetParam().condicion));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Seleccion,
    ::testing::Values(
        CasoSeleccion{"parentesis_y_mayusculas_mezcladas",
                      "({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100001234X' )",
                      "(C.[tc] = 'OT') AND (C.[IDCOMPROBANTE] = '000100001234X')"},
        CasoSeleccion{"sin_blanco_tras_el_igual", "{v_mv_cpte.Idcomprobante} ='000100000012X'",
                      "C.[Idcomprobante] = '000100000012X'"},
        CasoSeleccion{"apostrofe_doblado_es_uno", "{AUX_MV_CPTE.USUARIO} = 'PC|O''BRIEN'",
                      "X.[USUARIO] = 'PC|O''BRIEN'"},
        CasoSeleccion{"columna_con_blanco_y_numeros_sueltos",
                      "{MV_ASIENTOS.MES_OPERATIVO} = 7 AND {MV_ASIENTOS.NUMERO ASIENTO} = 125",
                      "A.[MES_OPERATIVO] = 7 AND A.[NUMERO ASIENTO] = 125"},
        CasoSeleccion{"distinto_sin_blancos", "{T.TC}<>'NC'", "T.[TC] <> 'NC'"},
        CasoSeleccion{"fecha_igual_compara_el_dia", "{T.FECHA} = cdate('15/03/2024')",
                      "(T.[FECHA] >= '20240315 00:00:00' AND T.[FECHA] < '20240316 00:00:00')"},
        CasoSeleccion{"fecha_distinta_deja_fuera_el_dia",
                      " {T.FECHA}<> cdate('05/11/2024') AND  {T.NRO} = 'X'",
                      "(T.[FECHA] < '20241105 00:00:00' OR T.[FECHA] >= '20241106 00:00:00') AND T.[NRO] = 'X'"},
        CasoSeleccion{"or_en_minusculas_y_and_por_encima", "{T.A} = '1' or {T.B} = '2' and {T.C} = '3'",
                      "T.[A] = '1' OR T.[B] = '2' AND T.[C] = '3'"},
        CasoSeleccion{"comillas_dobles", "{T.A} = \"uno\"", "T.[A] = 'uno'"},
        CasoSeleccion{"formula_vacia", "   ", ""}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(SeleccionTablaSinAlias, NoSeAceptaUnaTablaQueElReporteNoNombra)
{
    EXPECT_THROW(CondicionSeleccion(QStringLiteral("{mv_viajes.Idcomprobante} ='000100000012X'"), Tablas()),
                 vb::ErrorVB);
}

// A saved report can hold any selection: thousands of nested brackets are
// a formula error, not a crash; a reasonable nesting still reads.
TEST(SeleccionAnidada, DemasiadosParentesisSonUnErrorDeFormula)
{
    const QString condicion = QStringLiteral("{T.A} = 'x'");
    for (const int niveles : {201, 20000}) {
        const QString formula = QString(niveles, u'(') + condicion + QString(niveles, u')');
        try {
            CondicionSeleccion(formula, Tablas());
            FAIL() << niveles;
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.Number, kErrorFormula);
            EXPECT_TRUE(e.Description.contains(QStringLiteral("demasiados par\u00e9ntesis"))) << e.Description.toStdString();
            EXPECT_LT(e.Description.size(), 1000);
        }
    }
    const QString profunda = QString(200, u'(') + condicion + QString(200, u')');
    EXPECT_TRUE(CondicionSeleccion(profunda, Tablas()).startsWith(QString(200, u'(')));
}

struct CasoMalo {
    const char* nombre;
    const char* formula;
};

class SeleccionMala : public ::testing::TestWithParam<CasoMalo> {};

TEST_P(SeleccionMala, EsUnErrorDeFormula)
{
    try {
        CondicionSeleccion(QString::fromUtf8(GetParam().formula), Tablas());
        FAIL() << "no error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, kErrorFormula);
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("Error en la f\u00f3rmula"))) << e.Description.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SeleccionMala,
    ::testing::Values(
        CasoMalo{"comparacion_sin_campo_agregada", "{AUX_MV_CPTE.USUARIO} = 'PC|JUAN' OR 'a'='a'"},
        CasoMalo{"comilla_sin_cerrar", "{T.A} = 'x"},
        CasoMalo{"apostrofe_sin_doblar", "{AUX_MV_CPTE.USUARIO} = 'PC|O'BRIEN'"},
        CasoMalo{"comentario_sql", "{T.A} = 'x' --"},
        CasoMalo{"punto_y_coma", "{T.A} = 'x'; DELETE FROM T"},
        CasoMalo{"palabra_suelta", "{T.A} = 'x' OR 1=1"},
        CasoMalo{"subconsulta", "{T.A} = (SELECT 1)"},
        CasoMalo{"corchete_en_el_nombre", "{T.A] = 1 --} = 'x'"},
        CasoMalo{"parentesis_sin_cerrar", "({T.A} = 'x'"},
        CasoMalo{"fecha_imposible", "{T.F} = cdate('31/02/2024')"},
        CasoMalo{"numero_con_letras", "{T.A} = 12abc"},
        CasoMalo{"operador_desconocido", "{T.A} > 3"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Orden, SignoYCampoDanElOrderBy)
{
    EXPECT_EQ(ListaOrden({QStringLiteral("+{V_MV_CPTE.FECHA}"), QString(), QStringLiteral("-{v_mv_cpte.ID}"),
                          QStringLiteral("{T.A}")},
                         Tablas()),
              QStringLiteral("C.[FECHA] ASC, C.[ID] DESC, T.[A] ASC"));
    EXPECT_EQ(ListaOrden({QString()}, Tablas()), QString());
    EXPECT_THROW(ListaOrden({QStringLiteral("+{T.A}; DROP TABLE T")}, Tablas()), vb::ErrorVB);
}

struct CasoTextoFormula {
    const char* nombre;
    const char* texto;
    const char* formula;
    const char* valor;
};

class TextoFormula : public ::testing::TestWithParam<CasoTextoFormula> {};

TEST_P(TextoFormula, DaNombreYValor)
{
    QString nombre, valor;
    ASSERT_TRUE(LeeTextoFormula(QString::fromUtf8(GetParam().texto), nombre, valor));
    EXPECT_EQ(nombre, QString::fromUtf8(GetParam().formula));
    EXPECT_EQ(valor, QString::fromUtf8(GetParam().valor));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TextoFormula,
    ::testing::Values(
        CasoTextoFormula{"con_blancos", "NombreEmpresa = 'La Empresa'", "NombreEmpresa", "La Empresa"},
        CasoTextoFormula{"nombre_con_blanco", "Condicion IVA= 'IVA:Responsable'", "Condicion IVA", "IVA:Responsable"},
        CasoTextoFormula{"apostrofe_dentro_del_valor", "Direccion = 'Calle O'Higgins 12'", "Direccion",
                         "Calle O'Higgins 12"},
        CasoTextoFormula{"blanco_tras_la_comilla", "CodigoPostal='ORIGINAL' ", "CodigoPostal", "ORIGINAL"},
        CasoTextoFormula{"valor_vacio", "parametros= ''", "parametros", ""}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(TextoFormulaVacio, SeSaltea)
{
    QString nombre, valor;
    EXPECT_FALSE(LeeTextoFormula(QStringLiteral("  "), nombre, valor));
    EXPECT_THROW(LeeTextoFormula(QStringLiteral("sin valor"), nombre, valor), vb::ErrorVB);
}

} // namespace
