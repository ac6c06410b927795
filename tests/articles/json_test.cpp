#include "articles/json.h"
#include "platform/vb/locale.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A tree written compactly so that a case can state it in one line:
// maps {k=v;...}, lists [a|b], texts 'x', numbers with a point, (empty).
QString Describe(const ValorJSON& v)
{
    switch (v.tipo()) {
    case ValorJSON::Tipo::Vacio: return "(empty)";
    case ValorJSON::Tipo::Nulo: return "null";
    case ValorJSON::Tipo::Booleano: return v.booleano() ? "true" : "false";
    case ValorJSON::Tipo::Texto: return "'" + v.texto() + "'";
    case ValorJSON::Tipo::Numero: {
        QString entera, fraccion;
        v.numero().partes(v.numero().escala, true, &entera, &fraccion);
        return (v.numero().negativo ? "-" : "") + entera + (fraccion.isEmpty() ? "" : "." + fraccion);
    }
    case ValorJSON::Tipo::Diccionario: {
        QStringList partes;
        for (const QString& k : v.diccionario()->Keys())
            partes << k + "=" + Describe(v.diccionario()->Item(k));
        return "{" + partes.join(";") + "}";
    }
    case ValorJSON::Tipo::Lista: {
        QStringList partes;
        for (const ValorJSON& e : *v.lista())
            partes << Describe(e);
        return "[" + partes.join("|") + "]";
    }
    }
    return "?";
}

struct Caso {
    const char* nombre;
    QString documento;
    QString arbol;   // "(no object)" when ParsearJSON gives none
    QString errores;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class DocumentosJSON : public ::testing::TestWithParam<Caso> {};

} // namespace

TEST_P(DocumentosJSON, ArbolYErrores)
{
    const Caso& c = GetParam();
    const ValorJSON raiz = ParsearJSON(c.documento);
    EXPECT_EQ(raiz.esObjeto() ? Describe(raiz) : QString("(no object)"), c.arbol);
    EXPECT_EQ(ObtieneErrorJSON(), c.errores);
    EXPECT_EQ(gErrorJSON, c.errores);
}

INSTANTIATE_TEST_SUITE_P(
    JSON, DocumentosJSON,
    ::testing::Values(
        Caso{"empty_text", "", "(no object)", "Invalid JSON"},
        Caso{"not_json", "abc", "(no object)", "Invalid JSON"},
        Caso{"list_after_blanks", "  [1, 2]", "[1|2]", ""},
        Caso{"parentheses_and_apostrophes", "( {'a': 'x'} )", "{a='x'}", ""},
        Caso{"bare_key", "{a: 1}", "{a=1}", ""},
        Caso{"quoted_key_loses_blanks", "{\"first name\": 1}", "{firstname=1}", ""},
        Caso{"missing_comma", "{'a':1 'b':2}", "{a=1;b=2}", ""},
        Caso{"duplicate_key", "{'a': 1, 'a': 2}", "{a=1}",
             "This key is already associated with an element of this collection: a" + CRLF},
        Caso{"decimal_point_any_locale", "{'a': 1.5}", "{a=1.5}", ""},
        Caso{"exponent", "{'a': -2e3}", "{a=-2000}", ""},
        Caso{"not_a_number", "{'a': x}", "{}", "Type mismatch: a" + CRLF},
        Caso{"key_without_colon", "{'a' 1}", "{a=1}", "Invalid Key at position 6 : a" + CRLF},
        Caso{"list_not_closed", "[1, 2", "[1|(empty)]", "Missing ']': [1, 2" + CRLF},
        Caso{"text_after_document", "[1] xyz", "[1]", ""},
        Caso{"comma_before_bracket", "[1,]", "[1]", "Type mismatch: ]" + CRLF},
        Caso{"comma_before_brace", "{'a':1,}", "{a=1;}=(empty)}", "Missing '}': {'a':1,}" + CRLF},
        Caso{"escapes", "['\\t\\u00e9\\q']", "['\t\u00e9q']", ""},
        Caso{"more_escapes", "[\"\\\"\\\\\\/\\'\\b\\f\\n\\r\", 'it\"s']",
             "['\"\\/'\b\f\n\r'|'it\"s']", ""},
        Caso{"short_unicode_escape_takes_four", "['\\u41']", "['A']", "Missing ']': ['\\u41']" + CRLF},
        Caso{"comments", "/* list */ [1, // one\r\n2]", "[1|2]", ""},
        Caso{"literals", "[true, false, null]", "[true|false|null]", ""},
        Caso{"literals_are_case_exact", "[True]", "[]", "Type mismatch: True]" + CRLF},
        Caso{"bad_boolean_ends_the_list", "[tru]", "[]", "Invalid Boolean at position 2 : tru]" + CRLF},
        Caso{"bad_null_ends_the_list", "[1, nul, 2]", "[1]", "Invalid null value at position 5 : nul, 2]" + CRLF},
        Caso{"bad_boolean_in_a_map", "{'a': fals}", "{a=false;fals}=(empty)}",
             "Invalid Boolean at position 7 : fals}" + CRLF + "Missing '}': {'a': fals}" + CRLF},
        Caso{"nested_failure_ends_only_the_inner_reader", "{'a': [1, x], 'b': 2}",
             "{a=[1];x],b=2}", "Type mismatch: x], 'b': 2}" + CRLF},
        Caso{"object_not_closed", "{'a': {'b': 'c'}", "{a={b='c'}}", "Missing '}': {'a': {'b': 'c'}" + CRLF},
        Caso{"text_not_closed", "['abc", "['abc']", "Missing ']': ['abc" + CRLF},
        Caso{"empty_texts", "['', \"\"]", "[''|'']", ""},
        Caso{"exact_decimal", "[0.1, 79228162514264337593543950335, 1.0000000000000000000000000001]",
             "[0.1|79228162514264337593543950335|1.0000000000000000000000000001]", ""},
        Caso{"too_large", "[79228162514264337593543950336]", "[]",
             "Overflow: ]" + CRLF},
        Caso{"more_than_28_decimals_rounded", "[0.12345678901234567890123456785]",
             "[0.1234567890123456789012345678]", ""},
        Caso{"keys_keep_case_and_order", "{'b': 1, 'B': 2, 'a': 3}", "{b=1;B=2;a=3}", ""}));

TEST(JSON, NumerosIgualesEnCualquierConfiguracionRegional)
{
    for (const vb::Locale& regional : {vb::Locale::EspanolArgentina(), vb::Locale::InglesEstadosUnidos()}) {
        const vb::Locale anterior = vb::estableceLocale(regional);
        const ValorJSON raiz = ParsearJSON("{'a': 1.5, 'b': 25E-1}");
        vb::estableceLocale(anterior);
        EXPECT_EQ(Describe(raiz), "{a=1.5;b=2.5}") << regional.nombreIdioma.toStdString();
    }
}

TEST(JSON, AnidamientoProfundoTerminaConUnaLinea)
{
    const QString documento = QString(10000, u'[');
    const ValorJSON raiz = ParsearJSON(documento);
    ASSERT_EQ(raiz.tipo(), ValorJSON::Tipo::Lista);
    EXPECT_EQ(ObtieneErrorJSON(),
              QString("Nesting too deep at position %1 : ").arg(kProfundidadMaximaJSON + 1) + QString(20, u'[') + CRLF);

    int profundidad = 0;
    for (ValorJSON v = raiz; v.tipo() == ValorJSON::Tipo::Lista && v.lista()->Count() > 0; v = v.lista()->Item(1))
        ++profundidad;
    EXPECT_EQ(profundidad, kProfundidadMaximaJSON);

    // The next reading starts afresh.
    EXPECT_EQ(Describe(ParsearJSON("[[1]]")), "[[1]]");
    EXPECT_EQ(ObtieneErrorJSON(), "");
}

TEST(JSON, LectoresSueltos)
{
    qsizetype posicion = 1;
    gErrorJSON.clear();
    EXPECT_EQ(Describe(ParsearObjetoJSON("x{}", posicion)), "{}");
    EXPECT_EQ(gErrorJSON, "Invalid Object at position 1 : x{}" + CRLF);
    posicion = 2;
    gErrorJSON.clear();
    EXPECT_EQ(Describe(ParsearArrayJSON("x0123456789012345678901234", posicion)), "[]");
    EXPECT_EQ(gErrorJSON, "Invalid Array at position 2 : 01234567890123456789" + CRLF);

    posicion = 1;
    EXPECT_EQ(ParsearClaveJSON("  'a b':1", posicion), "ab");
    EXPECT_EQ(posicion, 9);
    posicion = 1;
    EXPECT_EQ(ParsearClaveJSON("'a:b' : 1", posicion), "a:b");
    posicion = 1;
    SaltarBlancosJSON(" / x", posicion);
    EXPECT_EQ(posicion, 4);
}
