// What a setting that holds a number reads as: the number as the suite reads
// that setting, only within the values the setting can take; its fallback
// (or the nearest end, where the setting says so) otherwise, also for a
// number beyond any a double holds.
#include "platform/vb/numero_ajuste.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nombre;
    QString texto;
    vb::RangoAjuste rango;
    double numero;   // NumeroDeAjuste
    qint64 entero;   // EnteroDeAjuste
};

constexpr vb::RangoAjuste kDecimales{0, 28, 0};
constexpr vb::RangoAjuste kPuerto{0, 65535, 0};
constexpr vb::RangoAjuste kFuente{6, 12, 9, true};
constexpr vb::RangoAjuste kSegundos{0, 32767, 45, false, vb::LecturaAjuste::Completa};

TEST(NumeroDeAjuste, CadaTextoLeeSuNumeroDentroDeSuRangoOLaReserva)
{
    const Caso casos[] = {
        {"dentro", QStringLiteral("2"), kDecimales, 2, 2},
        {"numero al comienzo", QStringLiteral(" 3 decimales"), kDecimales, 3, 3},
        {"sin numero lee cero", QStringLiteral("abc"), kDecimales, 0, 0},
        {"vacio lee cero", QString(), kDecimales, 0, 0},
        {"extremo alto incluido", QStringLiteral("28"), kDecimales, 28, 28},
        {"uno mas que el extremo", QStringLiteral("29"), kDecimales, 0, 0},
        {"el mayor entero de 32 bits", QStringLiteral("2147483647"), kDecimales, 0, 0},
        {"exponente enorme", QStringLiteral("1e30"), kDecimales, 0, 0},
        {"mas alla de todo double", QStringLiteral("1e400"), kDecimales, 0, 0},
        {"negativo", QStringLiteral("-2"), kDecimales, 0, 0},
        {"mitad al par hacia abajo", QStringLiteral("2.5"), kDecimales, 2.5, 2},
        {"mitad al par hacia arriba", QStringLiteral("3.5"), kDecimales, 3.5, 4},
        {"redondeado dentro del extremo", QStringLiteral("28.4"), kDecimales, 0, 28},
        {"puerto", QStringLiteral("587"), kPuerto, 587, 587},
        {"puerto imposible", QStringLiteral("65536"), kPuerto, 0, 0},
        {"puerto enorme", QStringLiteral("1e30"), kPuerto, 0, 0},
        {"puerto negativo enorme", QStringLiteral("-1e30"), kPuerto, 0, 0},
        {"al extremo por arriba", QStringLiteral("40"), kFuente, 12, 12},
        {"al extremo por abajo", QStringLiteral("2"), kFuente, 6, 6},
        {"al extremo mas alla de todo double", QStringLiteral("1e400"), kFuente, 12, 12},
        {"al extremo negativo mas alla de todo double", QStringLiteral("-1e400"), kFuente, 6, 6},
        {"al extremo pero sin numero", QStringLiteral("grande"), kFuente, 9, 9},
        {"completo en la forma del puesto", QStringLiteral("120"), kSegundos, 120, 120},
        {"completo con letras no es numero", QStringLiteral("120 segundos"), kSegundos, 0, 0},
        {"completo fuera de rango", QStringLiteral("1e30"), kSegundos, 45, 45},
        {"completo negativo", QStringLiteral("-5"), kSegundos, 45, 45},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(vb::NumeroDeAjuste(c.texto, c.rango), c.numero);
        EXPECT_EQ(vb::EnteroDeAjuste(c.texto, c.rango), c.entero);
    }
}

TEST(NumeroDeAjuste, UnImporteSeLeeComoImporteDentroDeSuRango)
{
    constexpr vb::RangoAjuste kCopias{-32768, 32767, 0, false, vb::LecturaAjuste::Completa};
    const struct {
        const char* nombre;
        QString texto;
        vb::RangoAjuste rango;
        qint64 diezmilesimos;
    } casos[] = {
        {"tasa con coma", QStringLiteral("10,5"), vb::kAjusteImporte, 105000},
        {"cinco decimales se redondean como importe", QStringLiteral("2,50005"), kCopias, 25000},
        {"sin numero", QStringLiteral("veintiuno"), vb::kAjusteImporte, 0},
        {"mas de lo que un importe guarda", QStringLiteral("1e30"), vb::kAjusteImporte, 0},
        {"mas alla de todo double", QStringLiteral("1e400"), vb::kAjusteImporte, 0},
        {"copias en su rango", QStringLiteral("3"), kCopias, 30000},
        {"copias fuera de su rango", QStringLiteral("40000"), kCopias, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(vb::ImporteDeAjuste(c.texto, c.rango).raw(), c.diezmilesimos);
    }
}

} // namespace
