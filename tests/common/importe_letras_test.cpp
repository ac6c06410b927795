#include "common/importe_letras.h"

#include "platform/vb/locale.h"

#include <gtest/gtest.h>

#include <optional>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct CasoLetras {
    const char* nombre;
    const char* importe;
    int largo;
    std::optional<QString> moneda;
    const char* esperado;
};

const CasoLetras kCasos[] = {
    {"dos mil quinientos y medio", "2500,5", 0, QStringLiteral("Pesos"), "dos mil quinientos Pesos con 50/100"},
    {"cien", "100", 0, std::nullopt, "cien con 00/100"},
    {"ciento dos", "102", 0, std::nullopt, "ciento dos con 00/100"},
    {"ciento diez", "110", 0, std::nullopt, "ciento diez con 00/100"},
    {"ciento quince", "115", 0, std::nullopt, "ciento quince con 00/100"},
    {"ciento dieciseis", "116", 0, std::nullopt, "ciento dieciseis con 00/100"},
    {"veintidos", "22", 0, std::nullopt, "veintidos con 00/100"},
    {"solo centavos", "0,75", 0, std::nullopt, "cero con 75/100"},
    {"negativo", "-35,1", 0, std::nullopt, "menos treinta y cinco con 10/100"},
    {"centavos cero", "150,00", 0, QStringLiteral("Pesos"), "ciento cincuenta Pesos"},
    {"centavos cortados", "150,257", 0, std::nullopt, "ciento cincuenta con 25/100"},
    {"veintidos millones", "22000000", 0, std::nullopt, "veintidos millones con 00/100"},
    {"dos mil millones", "2000000000", 0, std::nullopt, "dos mil millones con 00/100"},
    {"doce nueves", "999999999999", 0, std::nullopt,
     "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
     "novecientos noventa y nueve con 00/100"},
    {"moneda vacia", "35,1", 0, QString(), "treinta y cinco  con 10/100"},
    {"ancho veinte", "150", 20, std::nullopt, "ciento cincuenta     con 00/100"},
    {"mil", "1000", 0, std::nullopt, "mil con 00/100"},
    {"un millon y medio", "1500000", 0, std::nullopt, "un millon quinientos mil con 00/100"},
    {"un millon justo", "1000000", 0, std::nullopt, "un millon con 00/100"},
    {"ciento un mil", "101000", 0, std::nullopt, "ciento un mil con 00/100"},
    {"veintiun mil", "21000", 0, std::nullopt, "veintiun mil con 00/100"},
    {"blancos quitados", "1 500", 0, std::nullopt, "mil quinientos con 00/100"},
    {"un billon dicho entero", "1000000000000", 0, std::nullopt, "un billon con 00/100"},
    {"billones y millones", "2000003000000", 0, std::nullopt, "dos billones tres millones con 00/100"},
};

void PrintTo(const CasoLetras& c, std::ostream* os) { *os << c.nombre; }

class ImporteEnLetrasCasos : public ::testing::TestWithParam<CasoLetras> {};

} // namespace

TEST_P(ImporteEnLetrasCasos, DiceElImporte)
{
    const vb::Locale anterior = vb::estableceLocale(vb::Locale::EspanolArgentina());
    const CasoLetras& c = GetParam();
    EXPECT_EQ(ImporteEnLetras(QString::fromUtf8(c.importe), c.largo, c.moneda), QString::fromUtf8(c.esperado));
    vb::estableceLocale(anterior);
}

INSTANTIATE_TEST_SUITE_P(Casos, ImporteEnLetrasCasos, ::testing::ValuesIn(kCasos),
                         [](const auto& caso) {
                             std::string n = caso.param.nombre;
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

TEST(ImporteEnLetras, ElAnchoDaTreintaYUnCaracteres)
{
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("150"), 20).size(), 31);
}

TEST(ImporteEnLetras, LaPalabraDeCentavosNoCambiaNada)
{
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("12,5"), 0, QStringLiteral("Pesos"), QStringLiteral("Centavos")),
              ImporteEnLetras(QStringLiteral("12,5"), 0, QStringLiteral("Pesos"), QStringLiteral("xx")));
}

TEST(ImporteEnLetras, ConPuntoDecimalEnOtraConfiguracion)
{
    const vb::Locale anterior = vb::estableceLocale(vb::Locale::InglesEstadosUnidos());
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("2500.5"), 0, QStringLiteral("Pesos")),
              QStringLiteral("dos mil quinientos Pesos con 50/100"));
    vb::estableceLocale(anterior);
}
