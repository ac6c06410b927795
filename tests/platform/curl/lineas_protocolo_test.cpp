// What may stand in a protocol line: every text but one with a control
// character, which is refused naming the field and the characters, never
// the text.

#include "platform/curl/lineas_protocolo.h"

#include <gtest/gtest.h>

TEST(LineasProtocolo, SoloLosCaracteresDeControlSeRechazan)
{
    const struct {
        const char* nombre;
        QString texto;
        QString cuales;  // empty: it may go
    } casos[] = {
        {"llano", QStringLiteral("Factura 12.pdf"), {}},
        {"acentos", QString::fromUtf8("año ñandú Ü"), {}},
        {"derecha a izquierda, con su marca", QString::fromUtf8("\u200Fשלום עולם"), {}},
        {"emoji", QString::fromUtf8("caja \xF0\x9F\x93\xA6"), {}},
        {"separador de lineas de Unicode", QString::fromUtf8("a\u2028b"), {}},
        {"comillas y punto y coma", QStringLiteral("a\"b';--"), {}},
        {"CR LF", QStringLiteral("a\r\nDELE b"), QStringLiteral("CR, LF")},
        {"CR repetido", QStringLiteral("a\rb\rc"), QStringLiteral("CR")},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("NUL")},
        {"TAB", QStringLiteral("a\tb"), QStringLiteral("TAB")},
        {"ESC", QStringLiteral("a\x1b[2J"), QStringLiteral("U+001B")},
        {"DEL", QStringLiteral("a\x7f"), QStringLiteral("DEL")},
        {"C1", QStringLiteral("a") + QChar(0x85) + QStringLiteral("b"), QStringLiteral("U+0085")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString motivo = protocolo::Rechazo(QStringLiteral("el campo"), c.texto);
        if (c.cuales.isEmpty()) {
            EXPECT_EQ(motivo, QString());
            EXPECT_EQ(protocolo::Visible(c.texto), c.texto);
            continue;
        }
        EXPECT_EQ(motivo, QString::fromUtf8(c.cuales.contains(u',') ? "el campo lleva caracteres de control ("
                                                                     : "el campo lleva un carácter de control (")
                              + c.cuales + QStringLiteral(") y no se envía al servidor"));
        EXPECT_FALSE(motivo.contains(c.texto));
    }
    EXPECT_EQ(protocolo::Visible(QStringLiteral("/x\r\nDELE") + QChar(0) + QChar(0x85)),
              QStringLiteral("/x[CR][LF]DELE[NUL][U+0085]"));
}
