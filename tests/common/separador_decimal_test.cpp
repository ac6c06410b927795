#include "common/separador_decimal.h"

#include "platform/vb/locale.h"

#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

TEST(SeparadorDecimal, SigueLaConfiguracionRegional)
{
    const vb::Locale anterior = vb::estableceLocale(vb::Locale::EspanolArgentina());
    EXPECT_EQ(SeparadorDecimal(), QStringLiteral(","));
    vb::estableceLocale(vb::Locale::InglesEstadosUnidos());
    EXPECT_EQ(SeparadorDecimal(), QStringLiteral("."));
    vb::estableceLocale(anterior);
}
