// The lot, serial and position lists of a grid cell: decoding, counting,
// searching and marking, edge cases by name.

#include "documents/clscmncptes.h"

#include "platform/vb/error.h"

#include <gtest/gtest.h>

// Kept in QString's own namespace, the global one, since that is where googletest looks for it.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QChar k255(0x00FF);

// Writes character 255 wherever the text has a "~", so the lists stay readable in the tables:
// "L1~S1" becomes one entry with the character between L1 and S1. A real tilde cannot be tested
// through this function.
QString Con255(const char* texto)
{
    return QString::fromUtf8(texto).replace(u'~', k255);
}

// Each case table names its rows by the case's `nombre`.
const auto NombreDelCaso = [](const auto& info) { return std::string(info.param.nombre); };

// ------------------------------------------------------------ decoding

struct CasoDescompone {
    // Used as the last part of the test name, so it must be unique in its suite and hold only
    // letters, digits and underscores. The same goes for `nombre` in the other case types.
    const char* nombre;
    const char* lista;
    QStringList esperado;  // with the trailing empty element
};

// Each case type has its own overload beside it, so that a failure shows the case name and not the
// bytes of the struct.
void PrintTo(const CasoDescompone& c, std::ostream* os) { *os << c.nombre; }

class Descompone : public ::testing::TestWithParam<CasoDescompone> {};

TEST_P(Descompone, EntradasYElementoFinalVacio)
{
    ClsCmnCptes c;
    // The array starts with an old element to show that the call replaces its content and does not
    // append to it.
    QStringList arreglo{QStringLiteral("previo")};
    c.DescomponeSerieLote(Con255(GetParam().lista), arreglo);
    EXPECT_EQ(arreglo, GetParam().esperado);
}

// The opening bar is optional, entries are trimmed, and an empty entry between two bars keeps its
// place so that parallel lists stay aligned. One empty element always closes the result: "|a|b|"
// gives three elements, and a list without entries gives just that one. An entry not closed by a
// bar still counts here, which is not so in all the functions below.
INSTANTIATE_TEST_SUITE_P(
    Listas, Descompone,
    ::testing::Values(
        CasoDescompone{"con_barra_inicial", "|a|b|", {"a", "b", ""}},
        CasoDescompone{"sin_barra_inicial", "a|b|", {"a", "b", ""}},
        CasoDescompone{"vacia", "", {""}},
        CasoDescompone{"solo_barra", "|", {""}},
        CasoDescompone{"solo_blancos", "   ", {""}},
        CasoDescompone{"ultima_entrada_abierta", "a|b", {"a", "b", ""}},
        CasoDescompone{"entrada_unica_sin_barras", "a", {"a", ""}},
        CasoDescompone{"entrada_vacia_conserva_su_lugar", "|a||b|", {"a", "", "b", ""}},
        CasoDescompone{"entradas_recortadas", "  | a |b |  ", {"a", "b", ""}},
        CasoDescompone{"caracter_255_dentro_de_la_entrada", "|L1~S1|L2~S2|", {Con255("L1~S1"), Con255("L2~S2"), ""}}),
    NombreDelCaso);

// ------------------------------------------------------------ entry at a position

struct CasoExtrae {
    const char* nombre;
    const char* lista;
    // Counted from 1, not from 0 as the elements of a QStringList are.
    qint16 posicion;
    const char* esperado;
};

void PrintTo(const CasoExtrae& c, std::ostream* os) { *os << c.nombre; }

class Extrae : public ::testing::TestWithParam<CasoExtrae> {};

// The entry comes back with its blanks, unlike in DescomponeSerieLote: position 1 of "| a |b|" is
// " a ". Code that compares the result has to trim it.
TEST_P(Extrae, EntradaTalCual)
{
    ClsCmnCptes c;
    EXPECT_EQ(c.ExtraeSerieLote(QString::fromUtf8(GetParam().lista), GetParam().posicion),
              QString::fromUtf8(GetParam().esperado));
}

// A position that is 0, negative or past the end gives an empty text and no error, which cannot be
// told apart from an entry that is empty. In "a|b" the unclosed b is never returned, yet a lone
// "a" without any bar is.
INSTANTIATE_TEST_SUITE_P(
    Listas, Extrae,
    ::testing::Values(
        CasoExtrae{"vacia", "", 1, ""},
        CasoExtrae{"solo_barra", "|", 1, ""},
        CasoExtrae{"primera", "|a|b|", 1, "a"},
        CasoExtrae{"segunda_sin_barra_inicial", "a|b|", 2, "b"},
        CasoExtrae{"ultima_entrada_abierta_nunca_se_da", "a|b", 2, ""},
        CasoExtrae{"antes_de_la_entrada_abierta", "a|b", 1, "a"},
        CasoExtrae{"entrada_unica_sin_barras", "a", 1, "a"},
        CasoExtrae{"entrada_vacia", "|a||b|", 2, ""},
        CasoExtrae{"despues_de_la_entrada_vacia", "|a||b|", 3, "b"},
        CasoExtrae{"con_sus_blancos", "| a |b|", 1, " a "},
        CasoExtrae{"posicion_cero", "|a|b|", 0, ""},
        CasoExtrae{"posicion_negativa", "|a|b|", -1, ""},
        CasoExtrae{"mas_alla_de_la_ultima", "|a|b|", 3, ""}),
    NombreDelCaso);

// ------------------------------------------------------------ distinct entries, count, search

struct CasoTexto {
    const char* nombre;
    const char* lista;
    const char* esperado;
};

void PrintTo(const CasoTexto& c, std::ostream* os) { *os << c.nombre; }

class Distintas : public ::testing::TestWithParam<CasoTexto> {};

// Each distinct entry is written after a blank, so a result that is not empty starts with one.
// Entries are compared without regard to case and the first spelling is kept: "|A|a|" gives " A".
TEST_P(Distintas, CadaUnaTrasUnBlanco)
{
    ClsCmnCptes c;
    EXPECT_EQ(c.StrSerieLote(QString::fromUtf8(GetParam().lista)), QString::fromUtf8(GetParam().esperado));
}

// Empty entries are skipped and an unclosed last entry is ignored, so a lone "a" gives nothing at
// all.
INSTANTIATE_TEST_SUITE_P(
    Listas, Distintas,
    ::testing::Values(CasoTexto{"vacia", "", ""}, CasoTexto{"solo_barra", "|", ""},
                      CasoTexto{"repetida", "|a|b|a|", " a b"},
                      CasoTexto{"repetida_en_otra_caja", "|A|a|", " A"},
                      CasoTexto{"ultima_entrada_abierta_se_ignora", "a|b", " a"},
                      CasoTexto{"entrada_unica_sin_barras", "a", ""},
                      CasoTexto{"entradas_vacias_se_saltan", "|a|| b |", " a b"}),
    NombreDelCaso);

struct CasoNumero {
    const char* nombre;
    const char* lista;
    long esperado;
};

void PrintTo(const CasoNumero& c, std::ostream* os) { *os << c.nombre; }

class Cantidad : public ::testing::TestWithParam<CasoNumero> {};

// This count includes empty entries and an unclosed last one: "|a||b|" is 3 and "a|b" is 2. It can
// therefore be higher than the number of entries that StrSerieLote writes.
TEST_P(Cantidad, EntradasConLasVacias)
{
    ClsCmnCptes c;
    EXPECT_EQ(c.Cantidad_Series_Lotes(QString::fromUtf8(GetParam().lista)), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Listas, Cantidad,
    ::testing::Values(CasoNumero{"vacia", "", 0}, CasoNumero{"solo_barra", "|", 0},
                      CasoNumero{"dos_entradas", "|a|b|", 2}, CasoNumero{"con_entrada_vacia", "|a||b|", 3},
                      CasoNumero{"ultima_entrada_abierta_cuenta", "a|b", 2},
                      CasoNumero{"entrada_unica_sin_barras", "a", 1}),
    NombreDelCaso);

struct CasoBusca {
    const char* nombre;
    const char* lista;
    const char* buscada;
    long esperado;
};

void PrintTo(const CasoBusca& c, std::ostream* os) { *os << c.nombre; }

class Busca : public ::testing::TestWithParam<CasoBusca> {};

// A search that fails does not return 0 but one more than the last position: "c" in "|a|b|" gives
// 3. A caller must compare the result with the number of entries before using it as a position. 0
// comes back only for lists without a closed entry.
TEST_P(Busca, PosicionOUnaMasQueLaUltima)
{
    ClsCmnCptes c;
    EXPECT_EQ(c.Busca_Lotes_Series(QString::fromUtf8(GetParam().lista), QString::fromUtf8(GetParam().buscada)),
              GetParam().esperado);
}

// Case and outer blanks are ignored on both sides, so " a" finds " a " at position 1, and empty
// entries take up a position.
INSTANTIATE_TEST_SUITE_P(
    Listas, Busca,
    ::testing::Values(CasoBusca{"otra_caja", "|a|b|", "B", 2},
                      CasoBusca{"no_esta_da_una_mas_que_la_ultima", "|a|b|", "c", 3},
                      CasoBusca{"recortada", "| a |b|", " a", 1},
                      CasoBusca{"sin_barra_inicial", "a|b|", "b", 2},
                      CasoBusca{"entrada_vacia_cuenta", "|a||b|", "b", 3},
                      CasoBusca{"vacia", "", "a", 0}, CasoBusca{"solo_barra", "|", "a", 0},
                      CasoBusca{"entrada_unica_sin_barras", "a", "a", 0},
                      // The open last entry is not an entry: the walk ends before it.
                      CasoBusca{"antes_de_la_entrada_abierta", "|a|b", "a", 1},
                      CasoBusca{"ultima_entrada_abierta_no_se_busca", "|a|b", "zz", 2}),
    NombreDelCaso);

// ------------------------------------------------------------ serial and lot count

struct CasoCuenta {
    const char* nombre;
    const char* series;
    const char* lotes;
    // False counts the distinct entries; true counts them all, so "|S1|S1|" is 1 or 2 depending on
    // it.
    bool sinConsolidar;
    long esperado;
};

void PrintTo(const CasoCuenta& c, std::ostream* os) { *os << c.nombre; }

class Cuenta : public ::testing::TestWithParam<CasoCuenta> {};

// The lots are used only when the text of the serials is empty. A lone "|" is not empty, so it
// gives 0 even though a lot is present, and the two counts are never added together.
TEST_P(Cuenta, SeriesOLotes)
{
    ClsCmnCptes c;
    EXPECT_EQ(c.Cuenta_Series_Lotes(QString::fromUtf8(GetParam().series), QString::fromUtf8(GetParam().lotes),
                                    GetParam().sinConsolidar),
              GetParam().esperado);
}

// An unclosed last serial is counted here: "|S1|S2" gives 2, although StrSerieLote would leave S2
// out.
INSTANTIATE_TEST_SUITE_P(
    Listas, Cuenta,
    ::testing::Values(CasoCuenta{"series_distintas_sin_mirar_lotes", "|S1|S1|S2|", "|L1|L2|L3|", false, 2},
                      CasoCuenta{"lotes_distintos_sin_series", "", "|L1|l1|L2|", false, 2},
                      CasoCuenta{"ni_series_ni_lotes", "", "", false, 0},
                      CasoCuenta{"serie_solo_barra_descarta_lotes", "|", "|L1|", false, 0},
                      CasoCuenta{"series_sin_consolidar", "|S1|S1|", "", true, 2},
                      CasoCuenta{"lotes_sin_consolidar", "", "|L1|L2|L3|", true, 3},
                      CasoCuenta{"lista_mas_corta_de_lotes_no_importa", "|S1|S2|S3|", "|L1|", false, 3},
                      CasoCuenta{"series_con_entrada_abierta", "|S1|S2", "", false, 2}),
    NombreDelCaso);

// ------------------------------------------------------------ lot with a quantity

TEST(ListasConValor, LoteDeLaPrimeraCantidadMayorQueCero)
{
    ClsCmnCptes c;
    // Quantities and lots are matched by position: the first quantity above 0 is the second one,
    // so the second lot is the answer.
    QString cantidades = QStringLiteral("|0|5|");
    QString lotes = QStringLiteral("|L1|L2|");
    EXPECT_EQ(c.ExtraeSerieLoteConValor(cantidades, lotes), QStringLiteral("L2"));
}

TEST(ListasConValor, NingunaCantidadDaVacio)
{
    ClsCmnCptes c;
    QString cantidades = QStringLiteral("|0|0|");
    QString lotes = QStringLiteral("|L1|L2|");
    EXPECT_EQ(c.ExtraeSerieLoteConValor(cantidades, lotes), QString());
}

// The character is removed and not treated as a separator, so lot and serial run together as
// "L2S2". The quantity "2,5" is expected to count as above 0 with its decimal comma.
TEST(ListasConValor, QuitaElCaracter255DeAmbasListas)
{
    ClsCmnCptes c;
    QString cantidades = Con255("|0~|2,5~|");
    QString lotes = Con255("|L1~S1|L2~S2|");
    EXPECT_EQ(c.ExtraeSerieLoteConValor(cantidades, lotes), QStringLiteral("L2S2"));
    // Both arguments are changed in place. A caller that still needs the marked lists must keep
    // copies.
    EXPECT_EQ(cantidades, QStringLiteral("|0|2,5|"));
    EXPECT_EQ(lotes, QStringLiteral("|L1S1|L2S2|"));
}

TEST(ListasConValor, ListaDeLotesMasCortaEsErrorDeSubindice)
{
    ClsCmnCptes c;
    // The third quantity is the first above 0, but there is no third lot. A list that is too short
    // raises the subscript error and does not return an empty lot.
    QString cantidades = QStringLiteral("|0|0|5|");
    QString lotes = QStringLiteral("|L1|");
    try {
        c.ExtraeSerieLoteConValor(cantidades, lotes);
        ADD_FAILURE() << "sin error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, vb::errores::FueraDeRango);
    }
}

// ------------------------------------------------------------ marking and positions

TEST(Marcas, Caracter255CierraCadaEntrada)
{
    ClsCmnCptes c;
    // The character goes before the bar that closes each entry; the opening bar gets none. An
    // empty list becomes a single bar.
    EXPECT_EQ(c.InsertaCHR255(QStringLiteral("|A1|B2|")), Con255("|A1~|B2~|"));
    EXPECT_EQ(c.InsertaCHR255(QString()), QStringLiteral("|"));
}

struct CasoPosiciones {
    const char* nombre;
    // Each entry is a position and its quantity joined by an asterisk, as in "P1*3".
    const char* posiciones;
    const char* lotes;
    QStringList esperadasPosiciones;
    QStringList esperadasCantidades;
    QStringList esperadosLotes;
};

void PrintTo(const CasoPosiciones& c, std::ostream* os) { *os << c.nombre; }

class Posiciones : public ::testing::TestWithParam<CasoPosiciones> {};

TEST_P(Posiciones, TresListasParalelas)
{
    ClsCmnCptes c;
    // All three lists start with an old element, which must be gone afterwards.
    QStringList posiciones{QStringLiteral("x")}, cantidades{QStringLiteral("x")}, lotes{QStringLiteral("x")};
    c.DescomponePosicionCantidadLote(QString::fromUtf8(GetParam().posiciones), QString::fromUtf8(GetParam().lotes),
                                     posiciones, cantidades, lotes);
    EXPECT_EQ(posiciones, GetParam().esperadasPosiciones);
    EXPECT_EQ(cantidades, GetParam().esperadasCantidades);
    EXPECT_EQ(lotes, GetParam().esperadosLotes);
}

// The quantity stays text, so "4.5" is not converted. Without an asterisk the whole entry is the
// position and its quantity is empty; with nothing before the asterisk the position is empty. An
// unclosed last position is dropped, whereas DescomponeSerieLote keeps one. The lots are split
// independently: "P1*3" without bars yields no position, yet "|L1|" still yields its lot, so the
// three results can differ in length.
INSTANTIATE_TEST_SUITE_P(
    Listas, Posiciones,
    ::testing::Values(
        CasoPosiciones{"posicion_y_cantidad", "|P1*3|P2*4.5|", "|L1|L2|", {"P1", "P2", ""}, {"3", "4.5", ""},
                       {"L1", "L2", ""}},
        CasoPosiciones{"sin_barras_no_hay_posiciones", "P1*3", "|L1|", {""}, {""}, {"L1", ""}},
        CasoPosiciones{"ultima_entrada_abierta_se_deja", "|P1*3|P2*4", "", {"P1", ""}, {"3", ""}, {""}},
        CasoPosiciones{"entrada_sin_asterisco_es_posicion_sin_cantidad", "|P1|P2*2|", "", {"P1", "P2", ""},
                       {"", "2", ""}, {""}},
        CasoPosiciones{"sin_posicion", "|*2|P1*1|", "", {"", "P1", ""}, {"2", "1", ""}, {""}},
        CasoPosiciones{"vacias", "", "", {""}, {""}, {""}}),
    NombreDelCaso);

} // namespace
