#include "platform/vexanor/vexanor.h"
#include "support/mensajes_guionados.h"

#include "platform/files/archivos.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <type_traits>

namespace {

struct CasoTextoSQL {
    const char* nombre;
    QString texto;
    int largo;
    QString esperado;
};

void PrintTo(const CasoTextoSQL& c, std::ostream* os) { *os << c.nombre; }

class TextoSQL : public ::testing::TestWithParam<CasoTextoSQL> {};

TEST_P(TextoSQL, Ajusta)
{
    const CasoTextoSQL& c = GetParam();
    const QString r = gFunciones->TextoSQL(c.texto, c.largo);
    EXPECT_EQ(r, c.esperado);
    // Applied again to its own result (read back as plain text) a code
    // without apostrophes stays the same.
    if (!c.texto.contains(u'\'')) {
        EXPECT_EQ(gFunciones->TextoSQL(r, c.largo), r);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Vexanor, TextoSQL,
    ::testing::Values(
        CasoTextoSQL{"codigo_numerico_a_la_derecha", QStringLiteral("1"), 4, QStringLiteral("   1")},
        CasoTextoSQL{"codigo_numerico_con_blancos", QStringLiteral(" 12 "), 4, QStringLiteral("  12")},
        CasoTextoSQL{"codigo_de_articulo_tal_cual", QStringLiteral("7790001000011"), 25, QStringLiteral("7790001000011")},
        CasoTextoSQL{"codigo_ya_ajustado", QStringLiteral("   1"), 4, QStringLiteral("   1")},
        CasoTextoSQL{"sucursal_con_ceros", QStringLiteral("0001"), 4, QStringLiteral("0001")},
        CasoTextoSQL{"numero_mas_largo_no_se_corta", QStringLiteral("123456"), 4, QStringLiteral("123456")},
        CasoTextoSQL{"tipo_de_comprobante_sin_relleno", QStringLiteral("FC"), 4, QStringLiteral("FC")},
        CasoTextoSQL{"marca_no_se_corta", QStringLiteral("ELDELGRID"), 4, QStringLiteral("ELDELGRID")},
        CasoTextoSQL{"null_queda", QStringLiteral("NULL"), 4, QStringLiteral("NULL")},
        CasoTextoSQL{"apostrofe_duplicado", QStringLiteral("O'Brien"), 0, QStringLiteral("O''Brien")},
        CasoTextoSQL{"intento_de_inyeccion", QStringLiteral("x' OR '1'='1"), 4, QStringLiteral("x'' OR ''1''=''1")},
        CasoTextoSQL{"sin_largo_no_rellena", QStringLiteral("7"), 0, QStringLiteral("7")}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Vexanor, TextoSQLNoSeEscapaDosVeces)
{
    const TextoSQLSeguro una = gFunciones->TextoSQL(QStringLiteral("D'Angelo"), 25);
    static_assert(std::is_same_v<decltype(gFunciones->TextoSQL(una, 25)), TextoSQLSeguro>);
    EXPECT_EQ(gFunciones->TextoSQL(una, 25), QStringLiteral("D''Angelo"));
    // Plain text use.
    const QString sql = "WHERE IDARTICULO = '" + gFunciones->TextoSQL(QStringLiteral("5"), 4) + "'";
    EXPECT_EQ(sql, QStringLiteral("WHERE IDARTICULO = '   5'"));
}

struct CasoTexto {
    const char* nombre;
    QString obtenido;
    QString esperado;
};

void PrintTo(const CasoTexto& c, std::ostream* os) { *os << c.nombre; }

class Textos : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(Textos, Resultado)
{
    EXPECT_EQ(GetParam().obtenido, GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Vexanor, Textos,
    ::testing::Values(
        CasoTexto{"barra_agregada", gFunciones->AgregaBarra(QStringLiteral("/opt/reparto")), QStringLiteral("/opt/reparto\\")},
        CasoTexto{"barra_ya_puesta", gFunciones->AgregaBarra(QStringLiteral("C:\\Sistema\\")), QStringLiteral("C:\\Sistema\\")},
        CasoTexto{"barra_local_ya_puesta", gFunciones->AgregaBarra(QStringLiteral("/opt/")), QStringLiteral("/opt/")},
        CasoTexto{"largo_fijo_rellena", gFunciones->LargoFijo(QStringLiteral("AB"), 4), QStringLiteral("AB  ")},
        CasoTexto{"largo_fijo_corta", gFunciones->LargoFijo(QStringLiteral("ABCDEF"), 4), QStringLiteral("ABCD")},
        CasoTexto{"alinear_derecha", gFunciones->AlinearDerecha(QStringLiteral("1,50"), 8), QStringLiteral("    1,50")},
        CasoTexto{"alinear_derecha_no_pierde_digitos", gFunciones->AlinearDerecha(QStringLiteral("123.456,78"), 6),
                  QStringLiteral("123.456,78")},
        CasoTexto{"quita_caracteres", gFunciones->QuitaCaracteres(QStringLiteral("12-03/2026"), {QStringLiteral("-"), QStringLiteral("/")}),
                  QStringLiteral("12032026")},
        CasoTexto{"quita_un_caracter", gFunciones->QuitaCaracteres(QStringLiteral("1,2,3"), QStringLiteral(",")), QStringLiteral("123")},
        CasoTexto{"limpia_caracteres_quita_comillas", gFunciones->LimpiaCaracteres(QStringLiteral("'OC'")), QStringLiteral("OC")},
        CasoTexto{"limpia_caracteres_quita_controles_y_255",
                  gFunciones->LimpiaCaracteres(QStringLiteral("L1") + QChar(0x00FF) + QStringLiteral("\r\n\t\"S1\"")),
                  QStringLiteral("L1S1")},
        CasoTexto{"limpia_caracteres_deja_letras_y_signos", gFunciones->LimpiaCaracteres(QStringLiteral("Año 2026: ñandú/50% *")),
                  QStringLiteral("Año 2026: ñandú/50% *")},
        CasoTexto{"limpia_caracteres_sin_nada_imprimible", gFunciones->LimpiaCaracteres(QStringLiteral("\r\n'")), QString()},
        CasoTexto{"normaliza_texto_blancos_y_saltos",
                  gFunciones->NormalizaTexto(QStringLiteral("  REP.\tPOPULAR\r\n  CHINA  ")),
                  QStringLiteral("REP. POPULAR CHINA")},
        CasoTexto{"normaliza_texto_solo_blancos", gFunciones->NormalizaTexto(QStringLiteral(" \t\r\n ")), QString()},
        CasoTexto{"reemplaza", gFunciones->Reemplaza(QStringLiteral("a|b|c"), QStringLiteral("|"), QStringLiteral(",")), QStringLiteral("a,b,c")},
        CasoTexto{"sin_nulos", gFunciones->SinNulos(QStringLiteral("COM1") + QString(3, QChar(0)) + QStringLiteral("  ")), QStringLiteral("COM1")},
        CasoTexto{"valor_campo_null_es_texto_vacio", gFunciones->ValorCampo(vb::Variant::Null()).toString(), QString()}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Vexanor, DescomponeRuta)
{
    struct Caso {
        const char* nombre;
        QString ruta, carpeta, archivo, extension;
    };
    const Caso casos[] = {
        {"windows_path", "C:\\Fotos\\7790.001.png", "C:\\Fotos\\", "7790.001", "png"},
        {"local_path", "/tmp/fotos/foto.JPG", "/tmp/fotos/", "foto", "JPG"},
        {"name_only", "foto.jpeg", "", "foto", "jpeg"},
        {"no_extension", "fotos\\abc", "fotos\\", "abc", ""},
        {"dot_in_folder_only", "C:\\a.b\\abc", "C:\\a.b\\", "abc", ""},
    };
    for (const Caso& c : casos) {
        QString carpeta, archivo, extension;
        gFunciones->DescomponeRuta(c.ruta, carpeta, archivo, extension);
        EXPECT_EQ(carpeta, c.carpeta) << c.nombre;
        EXPECT_EQ(archivo, c.archivo) << c.nombre;
        EXPECT_EQ(extension, c.extension) << c.nombre;
    }
}

TEST(Vexanor, ValorCampoNullEsTexto)
{
    EXPECT_EQ(gFunciones->ValorCampo(vb::Variant::Null()).tipo(), vb::Variant::Tipo::String);
    EXPECT_EQ(gFunciones->ValorCampo(vb::Variant(12)).toLong(), 12);
}

struct CasoNumero {
    const char* nombre;
    vb::Variant valor;
    qint64 monedaRaw;
    double doble;
    long entero;
};

void PrintTo(const CasoNumero& c, std::ostream* os) { *os << c.nombre; }

class Numeros : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(Numeros, DesdeTexto)
{
    const CasoNumero& c = GetParam();
    EXPECT_EQ(gFunciones->ValorMoneda(c.valor).raw(), c.monedaRaw);
    EXPECT_DOUBLE_EQ(gFunciones->ValorDoble(c.valor), c.doble);
    EXPECT_EQ(gFunciones->ValorEntero(c.valor), c.entero);
}

INSTANTIATE_TEST_SUITE_P(
    Vexanor, Numeros,
    ::testing::Values(
        CasoNumero{"importe_con_separadores", vb::Variant(QStringLiteral("1.234,56")), 12345600, 1234.56, 1235},
        CasoNumero{"entero", vb::Variant(QStringLiteral(" 12 ")), 120000, 12.0, 12},
        CasoNumero{"medio_va_al_par", vb::Variant(QStringLiteral("2,5")), 25000, 2.5, 2},
        CasoNumero{"negativo", vb::Variant(QStringLiteral("-3,5")), -35000, -3.5, -4},
        CasoNumero{"vacio_es_cero", vb::Variant(QString()), 0, 0.0, 0},
        CasoNumero{"letras_es_cero", vb::Variant(QStringLiteral("abc")), 0, 0.0, 0},
        CasoNumero{"null_es_cero", vb::Variant::Null(), 0, 0.0, 0},
        CasoNumero{"numero_de_la_base", vb::Variant(7.25), 72500, 7.25, 7}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Vexanor, EstaEnListaYPalabras)
{
    EXPECT_TRUE(gFunciones->EstaEnLista(QStringLiteral("fc"), {QStringLiteral("FC"), QStringLiteral("NC")}));
    EXPECT_FALSE(gFunciones->EstaEnLista(QStringLiteral("FCE "), {QStringLiteral("FC"), QStringLiteral("FCE")}));
    EXPECT_EQ(gFunciones->CantidadPalabras(QStringLiteral("  SELECT  *  FROM x ")), 4);
    EXPECT_EQ(gFunciones->CantidadPalabras(QStringLiteral("LEN")), 1);
    EXPECT_EQ(gFunciones->CantidadPalabras(QString()), 0);
}

TEST(Vexanor, ReemplazaPalabraSoloNombresEnteros)
{
    const QString nuevo = QStringLiteral("VT_MA_ARTICULOS");
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"select a from v_ma_articulos where x=1", "select a from VT_MA_ARTICULOS where x=1"},
        {"SELECT v_ma_articulos.IdArticulo FROM V_MA_ARTICULOS", "SELECT VT_MA_ARTICULOS.IdArticulo FROM VT_MA_ARTICULOS"},
        {"SELECT * FROM XV_MA_ARTICULOS, V_MA_ARTICULOS2", "SELECT * FROM XV_MA_ARTICULOS, V_MA_ARTICULOS2"},
        {"V_MA_ARTICULOS", "VT_MA_ARTICULOS"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(gFunciones->ReemplazaPalabra(QString::fromUtf8(c.texto), QStringLiteral("V_MA_ARTICULOS"), nuevo),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

TEST(Vexanor, ArregloDeControles)
{
    QObject suelto;
    QObject elemento;
    elemento.setProperty("Index", 3);
    EXPECT_FALSE(gFunciones->EsArregloControles(&suelto));
    EXPECT_TRUE(gFunciones->EsArregloControles(&elemento));
    EXPECT_FALSE(gFunciones->EsArregloControles(nullptr));
}

// ---- error dialog ----

struct CasoTrataError {
    const char* nombre;
    std::optional<int> botones;
    QString rutina;
    int respuesta;
    int estiloVisto;
    QString titulo;
    QString finDeLinea;
};

void PrintTo(const CasoTrataError& c, std::ostream* os) { *os << c.nombre; }

class TrataError : public ::testing::TestWithParam<CasoTrataError> {};

TEST_P(TrataError, MuestraYRegistra)
{
    const CasoTrataError& c = GetParam();
    const QString log = archivos::CarpetaTemporal() + QStringLiteral("/QZERR.LOG");
    QFile::remove(log);
    MensajesGuionados::instancia().responde(c.respuesta);
    const vb::ErrorVB error(-2147217900, QStringLiteral("  Sintaxis incorrecta  "), QStringLiteral("Microsoft OLE DB"));
    EXPECT_EQ(gFunciones->TrataError(error, c.botones, c.rutina), c.respuesta);
    const auto& m = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].texto, QStringLiteral("Ha ocurrido el Siguiente Error (-2147217900) Sintaxis incorrecta"));
    EXPECT_EQ(m[0].estilo, c.estiloVisto);
    EXPECT_EQ(m[0].titulo, c.titulo);
    const QStringList lineas = archivos::LeeLineas(log);
    ASSERT_EQ(lineas.size(), 1);
    const QRegularExpression forma(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d Rutina: "));
    EXPECT_TRUE(forma.match(lineas[0]).hasMatch()) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[0].endsWith(c.finDeLinea)) << lineas[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Vexanor, TrataError,
    ::testing::Values(
        CasoTrataError{"reintentar_con_rutina", std::nullopt, QStringLiteral("Generar"), 4, 18,
                       QStringLiteral("Microsoft OLE DB - Generar Aviso al operador!!! - 2 "),
                       QStringLiteral("Rutina: - Generar Mensaje Ha ocurrido el Siguiente Error (-2147217900) Sintaxis incorrecta Respondio : Reintentar")},
        CasoTrataError{"ignorar_sin_rutina", std::nullopt, QString(), 5, 18,
                       QStringLiteral("Microsoft OLE DB Aviso al operador!!! - 2 "),
                       QStringLiteral("Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147217900) Sintaxis incorrecta Respondio : Ignorar")},
        CasoTrataError{"si_no", 4, QStringLiteral("X"), 6, 4,
                       QStringLiteral("Microsoft OLE DB - X Aviso al operador!!! - 2 "), QStringLiteral("Respondio : Si")}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Vexanor, TrataErrorSinErrorNoMuestraNada)
{
    EXPECT_EQ(gFunciones->TrataError(vb::ErrorVB()), 0);
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().isEmpty());
}

TEST(Vexanor, TrataErrorTomaElObjetoErr)
{
    vb::Err().Establece(vb::ErrorVB(91, QStringLiteral("Variable de objeto no establecida")));
    MensajesGuionados::instancia().responde(3);
    EXPECT_EQ(gFunciones->TrataError(vb::Err(), std::nullopt, QStringLiteral("Mostrar")), 3);
    EXPECT_EQ(MensajesGuionados::instancia().textos(),
              QStringList{QStringLiteral("Ha ocurrido el Siguiente Error (91) Variable de objeto no establecida")});
    vb::Err().Clear();
}

TEST(Vexanor, InstanciaCompartidaSeCreaAlUsarlaYSeLibera)
{
    gIni.Libera();
    EXPECT_FALSE(gIni.Creada());
    gIni->LeerIni(QStringLiteral("no.ini"), QStringLiteral("S"), QStringLiteral("K"));
    EXPECT_TRUE(gIni.Creada());
    gIni.Libera();
    EXPECT_FALSE(gIni.Creada());
}

} // namespace

// A rule of the database's tables raised to a routine is told in a plain
// sentence; the log keeps the database's own words.
TEST(Vexanor, TrataErrorDiceUnaReglaDeLaBaseSinSusPalabras)
{
    const QString log = archivos::CarpetaTemporal() + QStringLiteral("/QZERR.LOG");
    QFile::remove(log);
    MensajesGuionados::instancia().responde(vb::vbOK);
    const vb::ErrorVB error(-2147217873, QStringLiteral("UNIQUE constraint failed: MV_APLICACION.TCO_ORIGEN"),
                            QStringLiteral("SQLite"));
    gFunciones->TrataError(error, vb::vbOKOnly, QStringLiteral("Mover"));
    EXPECT_EQ(MensajesGuionados::instancia().textos(),
              QStringList{QStringLiteral("La base de datos rechazo el cambio: esos datos ya estaban grabados, otro "
                                         "puesto los grabo al mismo tiempo (error -2147217873).")});
    EXPECT_TRUE(archivos::LeeLineas(log).join(QString()).contains(QStringLiteral("UNIQUE constraint failed")));
}
