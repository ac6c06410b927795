#include "platform/errors/rutina.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using errores::Rutina;

// Three steps; the second fails `fallos` times, then works. The handler
// answers from `respuestas` in turn.
struct Caso {
    const char* nombre;
    int fallos;
    std::vector<int> respuestas;
    std::vector<int> pasosHechos;  // steps that ran to the end
    int llamadasAlSegundo;
    bool activaAlFinal;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class RutinaPasos : public ::testing::TestWithParam<Caso> {};

TEST_P(RutinaPasos, RespuestaDecide)
{
    const Caso& c = GetParam();
    size_t respondidas = 0;
    Rutina r([&](const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 91);
        EXPECT_EQ(vb::Err().Number, 91);
        EXPECT_EQ(vb::Err().Description, QStringLiteral("sin objeto"));
        return respondidas < c.respuestas.size() ? c.respuestas[respondidas++] : 0;
    });
    std::vector<int> hechos;
    int llamadas = 0;
    int fallosQuedan = c.fallos;
    r.paso([&] { hechos.push_back(1); });
    r.paso([&] {
        ++llamadas;
        if (fallosQuedan-- > 0)
            vb::Raise(91, QStringLiteral("sin objeto"));
        hechos.push_back(2);
    });
    r.paso([&] { hechos.push_back(3); });
    EXPECT_EQ(hechos, c.pasosHechos);
    EXPECT_EQ(llamadas, c.llamadasAlSegundo);
    EXPECT_EQ(r.activa(), c.activaAlFinal);
    EXPECT_EQ(respondidas, c.respuestas.size());
    EXPECT_EQ(vb::Err().Number, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Errores, RutinaPasos,
    ::testing::Values(
        Caso{"sin_error", 0, {}, {1, 2, 3}, 1, true},
        Caso{"reintentar_repite_solo_el_paso_que_fallo", 2, {4, 4}, {1, 2, 3}, 3, true},
        Caso{"ignorar_sigue_con_el_proximo", 1, {5}, {1, 3}, 1, true},
        Caso{"reintentar_y_luego_ignorar", 5, {4, 5}, {1, 3}, 2, true},
        Caso{"anular_deja_la_rutina", 1, {3}, {1}, 1, false},
        Caso{"cancelar_deja_la_rutina", 1, {2}, {1}, 1, false},
        Caso{"aceptar_deja_la_rutina", 3, {4, 1}, {1}, 2, false}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Errores, PasoDespuesDeSalirNoHaceNada)
{
    Rutina r([](const vb::ErrorVB&) { return 3; });
    EXPECT_FALSE(r.paso([] { vb::Raise(5); }));
    bool corrio = false;
    EXPECT_FALSE(r.paso([&] { corrio = true; }));
    EXPECT_FALSE(corrio);
}

TEST(Errores, RutinaSilenciosaPasaPorEncimaDeTodo)
{
    Rutina r = Rutina::silenciosa();
    int hechos = 0;
    EXPECT_TRUE(r.paso([] { vb::Raise(13); }));
    EXPECT_TRUE(r.paso([] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(r.paso([&] { ++hechos; }));
    EXPECT_EQ(hechos, 1);
    EXPECT_TRUE(r.activa());
}

TEST(Errores, ExcepcionDeCMasMasLlegaComoErrorConSuTexto)
{
    vb::ErrorVB visto;
    Rutina r([&](const vb::ErrorVB& e) {
        visto = e;
        return 5;
    });
    r.paso([] { throw std::out_of_range("fuera de rango"); });
    EXPECT_EQ(visto.Number, errores::kErrorNoVB);
    EXPECT_EQ(visto.Description, QStringLiteral("fuera de rango"));
}

TEST(Errores, FuenteDelErrorLlegaAlManejador)
{
    QString fuente;
    Rutina r([&](const vb::ErrorVB& e) {
        fuente = vb::Err().Source;
        return e.Number == 0 ? 0 : 3;
    });
    r.paso([] { vb::Raise(3704, QStringLiteral("cerrado"), QStringLiteral("ADODB.Recordset")); });
    EXPECT_EQ(fuente, QStringLiteral("ADODB.Recordset"));
}

} // namespace
