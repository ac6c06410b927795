#include "entorno_comandera.h"

#include <gtest/gtest.h>

namespace {

// The printed lines of a ticket, without the mode sequences.
QStringList Lineas(const QByteArray& bytes)
{
    QStringList lineas;
    for (QByteArray linea : bytes.split('\n')) {
        for (qsizetype i; (i = linea.indexOf('\x1B')) >= 0;)
            linea.remove(i, 3);  // ESC ! n and ESC a j, 3 bytes each
        linea.replace('\r', "");
        lineas << QString::fromLatin1(linea);
    }
    return lineas;
}

} // namespace

// The demo company's order for table 12 on its kitchen and bar tickets.
class PedidoDemo : public PruebaComandera {
protected:
    void AbreBase() override { base_ = AbreDemoEnGDB(QStringLiteral("COMANDERA_DEMO")); }
};

TEST_F(PedidoDemo, KitchenAndBarTicketsOfTheDemoOrder)
{
    CamposComandera registro;
    registro.itemDosLineas = "N";
    EscribeComanderas({registro});
    struct Caso {
        const char* nombre;
        bool cocina;
        bool barra;
        QStringList articulos;
    };
    const Caso casos[] = {
        {"kitchen", true, false,
         {"1,00  MILANESA NAPOLITANA", "1,00  FLAN CASERO CON DULCE DE LE", "      CHE", "0,75  QUESO CREMOSO X KG"}},
        {"bar", false, true,
         {"2,00  CERVEZA TIRADA 500 CC", "1,00  FLAN CASERO CON DULCE DE LE", "      CHE"}},
    };
    for (const Caso& c : casos) {
        ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000001X"), QStringLiteral("Comandera : Cocina"),
                           c.cocina, c.barra);
        const QStringList lineas = Lineas(pty_.lee());
        const qsizetype mesa = lineas.indexOf(QStringLiteral("MESA:12  Mozo:LOPEZ MARTA"));
        ASSERT_GE(mesa, 0) << c.nombre << ": " << lineas.join(u'|').toStdString();
        // Number line, customer line and its two empty lines, then the articles.
        EXPECT_EQ(lineas.mid(mesa + 1, 3), (QStringList{"PE 000100000001X", "CONSUMIDOR FINAL", ""})) << c.nombre;
        EXPECT_EQ(lineas.mid(mesa + 5, c.articulos.size()), c.articulos) << c.nombre;
    }
}
