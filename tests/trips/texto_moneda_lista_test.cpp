/*
 * Checks that TextoMonedaLista writes the same text as Moneda::toString, taken as the reference,
 * for chosen raw amounts and a sweep around zero, under the Argentine and then the US locale.
 */
#include "platform/vb/locale.h"
#include "platform/vb/moneda.h"
#include "trips/consulta_pendientes.h"

#include <gtest/gtest.h>
#include <limits>

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

// The pool's amount text is the runtime's, for every kind of amount and in
// either locale.
TEST(TextoMonedaLista, EscribeElImporteComoElRuntime)
{
    // The smallest qint64 has no positive counterpart, so negating it to write its digits would
    // overflow; the value one above it is the last that can be negated.
    const qint64 crudos[] = {0,
                             1,
                             -1,
                             10,
                             1000,
                             5000,
                             9999,
                             10000,
                             -10000,
                             12505000,
                             -12505000,
                             12345678,
                             -12345678,
                             100000000000000,
                             std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min() + 1,
                             std::numeric_limits<qint64>::min()};
    for (const vb::Locale& regional : {vb::Locale::EspanolArgentina(), vb::Locale::InglesEstadosUnidos()}) {
        const vb::Locale antes = vb::estableceLocale(regional);
        for (qint64 crudo : crudos) {
            const vb::Moneda importe = vb::Moneda::fromRaw(crudo);
            EXPECT_EQ(TextoMonedaLista(importe), importe.toString()) << crudo;
        }
        // Since 7 shares no factor with 10, the steps pass through every ending of the last three
        // digits on both sides of zero. Zero itself is skipped (the sweep goes from -2 to 5), but
        // the list above holds it.
        for (qint64 crudo = -30000; crudo <= 30000; crudo += 7) {
            const vb::Moneda importe = vb::Moneda::fromRaw(crudo);
            ASSERT_EQ(TextoMonedaLista(importe), importe.toString()) << crudo;
        }
        vb::estableceLocale(antes);
    }
}
