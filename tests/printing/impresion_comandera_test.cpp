#include "entorno_comandera.h"

#include "platform/vb/moneda.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Bytes as hexadecimal lines, one printed line each, for readable diffs.
std::string Hex(const QByteArray& bytes)
{
    std::string r;
    for (const QByteArray& linea : bytes.split('\n'))
        r += linea.toHex(' ').toStdString() + "  |" + QString::fromLatin1(linea).toStdString() + "\n";
    return r;
}

vb::Moneda M(const char* texto)
{
    return vb::Moneda::fromText(QString::fromLatin1(texto));
}

// The layouts of the record the cases use: two-line layout with every
// header line taken from the settings, and one-line layout with its own
// company and address, no number and no customer line.
CamposComandera DosLineas()
{
    CamposComandera r;
    r.imprimeDireccion = "s";
    r.pie = "  Gracias por su visita  ";
    return r;
}

CamposComandera UnaLinea()
{
    CamposComandera r;
    r.puerto = "com3 ";
    r.empresa = "Caf\xE9 del Puerto";
    r.direccion = " Bv. Oro\xF1o 1500 ";
    r.imprimeNumero = "N";
    r.imprimeCliente = "";
    r.pie = "Vuelva pronto";
    r.itemDosLineas = "n";
    return r;
}

} // namespace

class ImprimeEnComanderaTest : public PruebaComandera {};

TEST_F(ImprimeEnComanderaTest, TicketsByKindAndLayout)
{
    struct Caso {
        const char* nombre;
        CamposComandera registro;
        const char* id;
        const char* destino;
        bool cocina;
        bool barra;
        const char* dorado;
    };
    const Caso casos[] = {
        {"full ticket, two-line layout", DosLineas(), "000100000001X", "Comandera : Cocina", false, false,
         "completo_dos_lineas.bin"},
        {"full ticket, one-line layout", UnaLinea(), "000100000001X", "COMANDERA : cocina", false, false,
         "completo_una_linea.bin"},
        {"kitchen", DosLineas(), "000100000001X", "Comandera : Cocina", true, false, "cocina.bin"},
        {"bar", UnaLinea(), "000100000001X", "Comandera : Cocina", false, true, "barra.bin"},
        {"kitchen and bar", DosLineas(), "000100000001X", "Comandera : Cocina", true, true, "cocina_y_barra.bin"},
        {"descriptions of 28, 60, 100 and 0 characters", UnaLinea(), "000100000002X", "Comandera :", true, false,
         "descripciones.bin"},
        {"document without lines", DosLineas(), "000100000003X", "Comandera : Cocina", false, false,
         "sin_lineas.bin"},
        {"every row left out", DosLineas(), "000100000004X", "Comandera : Cocina", true, false, "todo_fuera.bin"},
    };
    for (const Caso& c : casos) {
        EscribeComanderas({c.registro});
        ImprimeEnComandera(QStringLiteral("PE"), QString::fromLatin1(c.id), QString::fromLatin1(c.destino), c.cocina,
                           c.barra);
        EXPECT_EQ(Hex(pty_.lee()), Hex(Dorado(c.dorado))) << c.nombre;
        EXPECT_FALSE(FrmMvVentas::MSComm1().PortOpen()) << c.nombre;
        EXPECT_EQ(FrmMvVentas::MSComm1().CommPort(), 3) << c.nombre;
    }
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST(FormateaLineaComandera, FixedWidthLines)
{
    struct Caso {
        const char* nombre;
        QString texto;
        vb::Moneda importe;
        int ancho;
        QString linea;
    };
    const Caso casos[] = {
        {"short text", QStringLiteral("Milanesa napolitana"), M("300"), 33,
         QStringLiteral("Milanesa napolitana     $  300,00")},
        {"one-line layout", QStringLiteral("[2,00 X $ 150,00] Milanesa napolitana"), M("300"), 33,
         QStringLiteral("[2,00 X $ 150,00] Milane$  300,00")},
        {"amount filling its room", QStringLiteral("Lomo"), M("9999,99"), 33,
         QStringLiteral("Lomo                    $ 9999,99")},
        {"wider amount keeps every digit", QStringLiteral("Lomo"), M("123456,5"), 33,
         QStringLiteral("Lomo                    $ 123456,50")},
        {"negative amount", QStringLiteral("Descuento"), M("-15"), 33,
         QStringLiteral("Descuento               $  -15,00")},
        {"narrower line", QStringLiteral("Milanesa napolitana"), M("0,5"), 20,
         QStringLiteral("Milanesa na$    0,50")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormateaLineaComandera(c.texto, c.importe, c.ancho).toStdString(), c.linea.toStdString())
            << c.nombre;
}
