#include "articles/c_json_script.h"
#include "support/numero_lanzado.h"
#include "support/mensajes_guionados.h"

#include <gtest/gtest.h>

namespace {

// `n` lists nested in one another, the innermost holding a text.
QString Anidadas(int n, const QString& texto)
{
    return QString(n, u'[') + "'" + texto + "'" + QString(n, u']');
}

long ErrorDe(cJSONScript& script, const QString& texto)
{
    return NumeroLanzado([&] { script.Eval(texto); });
}

} // namespace

TEST(cJSONScript, Guiones)
{
    struct Caso {
        const char* nombre;
        QString guion;
        QString salida;
    };
    const Caso casos[] = {
        {"text and null", "['Hello ', null]", "Hello null"},
        {"placeholder with a map", "[{'greet': {'who': 'Ana', 'n': 2}}]", "<%GREET(Ana,2)%>"},
        {"placeholder with a text", "[{'Greet': 'x'}]", "<%GREET(x)%>"},
        {"placeholder with a list", "[{'z': [1, 2]}]", "<%Z()%>"},
        {"placeholder number keeps its point", "[{'g': {'n': 1.5}}]", "<%G(1.5)%>"},
        {"placeholder with a boolean", "[{'g': {'b': true}}]", "<%G(Verdadero)%>"},
        {"set and get",
         "[{'set': {'name': 'a', 'value': 'X'}}, {'get': {'name': 'a'}}, {'get': {'name': 'b', 'default': 'none'}}]",
         "Xnone"},
        {"names are case exact", "[{'set': {'name': 'a', 'value': 'X'}}, {'get': {'name': 'A', 'default': '-'}}]", "-"},
        {"number name is not a text name",
         "[{'set': {'name': 5, 'value': 'X'}}, {'get': {'name': 5, 'default': 'none'}}]", "none"},
        {"if eq ignores case",
         "[{'if': {'value1': 'abc', 'value2': 'ABC', 'type': 'eq', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"if gt compares character codes",
         "[{'if': {'value1': '10', 'value2': '9', 'type': 'gt', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"if lt", "[{'if': {'value1': '10', 'value2': '9', 'type': 'LT', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"if gte equal", "[{'if': {'value1': 'a', 'value2': 'a', 'type': 'gte', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"if lte", "[{'if': {'value1': 'b', 'value2': 'a', 'type': 'lte', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"if unknown type is false",
         "[{'if': {'value1': 'a', 'value2': 'a', 'type': 'ne', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"switch finds its case",
         "[{'switch': {'default': 'd', 'case': 'B', 'items': [{'case': 'a', 'return': '1'}, {'case': 'b', 'return': '2'}]}}]",
         "2"},
        {"switch falls back to default",
         "[{'switch': {'default': 'd', 'case': 'c', 'items': [{'case': 'a', 'return': '1'}, {'case': 'b', 'return': '2'}]}}]",
         "d"},
        {"return", "[{'return': 'r'}]", "r"},
        {"values of every kind", "[[true, false, null, 1.5, -2e3, 'x']]", "truefalsenull1.5-2000x"},
        {"members in insertion order", "[{'b': 'x', 'a': 'y', 'return': 'z'}]", "<%B(x)%><%A(y)%>z"},
        {"nested commands",
         "[{'set': {'name': 'n', 'value': [{'return': 'A'}, 'na']}}, {'greet': {'get': 'x'}}, {'get': {'name': 'n'}}]",
         "<%GREET(x)%>Ana"},
    };
    for (const Caso& c : casos) {
        cJSONScript script;
        EXPECT_EQ(script.Eval(c.guion), c.salida) << c.nombre;
        EXPECT_EQ(script.Nivel(), 0) << c.nombre;
    }
}

TEST(cJSONScript, LasVariablesDuranEntreEvaluaciones)
{
    cJSONScript script;
    EXPECT_EQ(script.Eval("[{'set': {'name': 'a', 'value': 'X'}}, {'get': {'name': 'a'}}, "
                          "{'get': {'name': 'b', 'default': 'none'}}]"),
              "Xnone");
    EXPECT_EQ(script.Eval("[{'get': {'name': 'a'}}]"), "X");
    EXPECT_EQ(cJSONScript().Eval("[{'get': {'name': 'a'}}]"), "");
}

TEST(cJSONScript, ElementosQueFallanLleganAlLlamador)
{
    struct Caso {
        const char* nombre;
        QString guion;
        long error;
    };
    const Caso casos[] = {
        {"number as a member's value", "[{'x': 1.5}]", 13},
        {"number element", "['a', 1]", 424},
        {"boolean element", "[true]", 424},
        {"root map", "{'a': 'x'}", 424},
        {"command without parameters", "[{'alert': 'x'}]", 424},
        {"return of a map", "[{'return': {'a': 'b'}}]", 13},
        {"switch without items", "[{'switch': {'case': 'a'}}]", 424},
        {"null among placeholder arguments", "[{'g': {'a': null}}]", 94},
    };
    for (const Caso& c : casos) {
        cJSONScript script;
        EXPECT_EQ(ErrorDe(script, c.guion), c.error) << c.nombre;
        EXPECT_EQ(script.Nivel(), 0) << c.nombre;
    }
}

TEST(cJSONScript, UnFalloDevuelveElNivel)
{
    for (const QString& guion : {QStringLiteral("[{'x': 1.5}]"), QStringLiteral("[[[[{'x': 1.5}]]]]")}) {
        cJSONScript script;
        EXPECT_EQ(ErrorDe(script, guion), 13) << guion.toStdString();
        EXPECT_EQ(script.Nivel(), 0) << guion.toStdString();
        EXPECT_EQ(script.Eval(Anidadas(41, "deep")), "deep") << guion.toStdString();
    }
}

TEST(cJSONScript, LimiteDeAnidamiento)
{
    cJSONScript script;
    EXPECT_EQ(script.Eval(Anidadas(41, "deep")), "deep");
    EXPECT_EQ(script.Eval(Anidadas(42, "deep")), "ERROR: Nesting level exceeded.");
    EXPECT_EQ(script.Nivel(), 0);
}

TEST(cJSONScript, ErrorDeLecturaMuestraElMensaje)
{
    MensajesGuionados& mensajes = MensajesGuionados::instancia();
    struct Caso {
        const char* nombre;
        QString guion;
        QString texto;
    };
    const Caso casos[] = {
        {"not JSON", "abc", "Invalid JSON"},
        {"list not closed", "['a'", "Missing ']': ['a'\r\n"},
    };
    for (const Caso& c : casos) {
        mensajes.reinicia();
        mensajes.esperaMensajes(1);
        cJSONScript script;
        EXPECT_EQ(script.Eval(c.guion), "") << c.nombre;
        ASSERT_EQ(mensajes.mensajes().size(), 1) << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].texto, c.texto) << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].estilo, 48) << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].titulo, "Parser Error") << c.nombre;
    }
}

TEST(cJSONScript, AlertaYEntrada)
{
    MensajesGuionados& mensajes = MensajesGuionados::instancia();
    cJSONScript script;
    mensajes.esperaMensajes(1);
    EXPECT_EQ(script.Eval("['a', {'alert': {'message': 'Hola', 'title': [{'return': 'T'}, 'itulo']}}, 'b']"), "ab");
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, "Hola");
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 64);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Titulo");

    const QString entrada = "[{'input': {'prompt': 'Nombre?', 'title': 'Alta', 'default': 'x'}}]";
    mensajes.respondeEntrada(QStringLiteral("Ana"));
    EXPECT_EQ(script.Eval(entrada), "Ana");
    mensajes.respondeEntrada(std::nullopt);
    EXPECT_EQ(script.Eval(entrada), "");
    EXPECT_EQ(mensajes.dialogos(), QStringList({"Entrada: Nombre?", "Entrada: Nombre?"}));
}
