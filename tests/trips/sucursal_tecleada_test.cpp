// The trip's branch ("SUCURSAL") and the search strip's branch
// ("BSUCURSAL") are read as the trip number is: a whole number of 0 to 9999
// written only with digits, shown in its four digits, or refused with a
// message that names the branch, the box keeping the text typed (never
// rewritten into another number that a second Enter would then take).

#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"

#include <QPushButton>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

QString NoEsSucursal(const QString& texto)
{
    return QStringLiteral("La Sucursal informada (") + texto.trimmed()
           + QStringLiteral(") no es valida: debe ser un numero entero de 0 a 9999, escrito solo con digitos.");
}

class SucursalTecleada : public PruebaVentana {
protected:
    const QList<MensajesGuionados::Visto>& Vistos() { return MensajesGuionados::instancia().mensajes(); }
};

TEST_F(SucursalTecleada, LaSucursalDelViajeSeLeeEnteraOSeRechazaConSuMensaje)
{
    struct Caso {
        const char* texto;
        const char* caja;  // what the box shows after the check; nullptr: refused, the text kept
    };
    const Caso casos[] = {
        {"1", "0001"},     {" 1 ", "0001"},  {"0001", "0001"}, {"01", "0001"},    {"1.5", nullptr},
        {"1,5", nullptr},  {"0,6", nullptr}, {"1e1", nullptr}, {"12abc", nullptr}, {"-1", nullptr},
        {"+1", nullptr},   {"1 0", nullptr}, {",", nullptr},   {"١", nullptr},     {"(1)", nullptr},
    };
    frmReparto& v = Carga();
    for (const Caso& c : casos) {
        // The box holds four characters at most.
        const QString texto = QString::fromUtf8(c.texto).left(4);
        SCOPED_TRACE(texto.toStdString());
        mensajes.reinicia();
        Campo("NUMERO")->setText(QStringLiteral("00000050"));
        if (c.caja) {
            Valida("SUCURSAL", texto);
            EXPECT_FALSE(v.HuboError);
            EXPECT_EQ(Vistos().size(), 0) << mensajes.textos().join(" / ").toStdString();
            EXPECT_EQ(Campo("SUCURSAL")->text(), QLatin1String(c.caja));
            // The book's next number for that branch.
            EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));
            continue;
        }
        // Refused at the first Enter and at the second alike, the box
        // keeping the text.
        mensajes.reinicia();
        mensajes.esperaMensajes(2);
        Valida("SUCURSAL", texto);
        EXPECT_TRUE(v.HuboError);
        EXPECT_EQ(Campo("SUCURSAL")->text(), texto);
        v.CampoValida(Campo("SUCURSAL"));
        EXPECT_TRUE(v.HuboError);
        EXPECT_EQ(Campo("SUCURSAL")->text(), texto);
        EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000050"));
        ASSERT_EQ(Vistos().size(), 2);
        for (const MensajesGuionados::Visto& visto : Vistos()) {
            EXPECT_EQ(visto.texto, NoEsSucursal(texto));
            EXPECT_EQ(visto.estilo, vb::vbInformation);
            EXPECT_EQ(visto.titulo, QStringLiteral("Aviso al operador..."));
        }
    }
    // A branch the book does not have keeps the book's own message.
    mensajes.reinicia();
    mensajes.esperaMensajes(1);
    Valida("SUCURSAL", QStringLiteral("7"));
    EXPECT_TRUE(v.HuboError);
    EXPECT_EQ(Campo("SUCURSAL")->text(), QStringLiteral("0007"));
    EXPECT_EQ(mensajes.textos(),
              QStringList{QStringLiteral("El punto de venta informado no corresponde con la configuración "
                                         "del comprobante ingresado.\r\nVerifique las Tablas de Comprobantes")});
}

// The search strip: a branch that is no number is refused at Enter and by
// the search button, which then searches nothing; a branch typed without
// its leading zeros finds the document as its four digits do.
TEST_F(SucursalTecleada, LaSucursalDeLaBusquedaSeLeeComoLaDelViaje)
{
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("1"));
    ASSERT_TRUE(v.EsViajeExistente);
    const QString enElViaje = QStringLiteral("El comprobante esta en este mismo reparto ");
    for (const char* sucursal : {"1.5", "1,5", "0,6", "1e1", "12abc", "-1", "+1", "12345"}) {
        const QString texto = QString::fromLatin1(sucursal);
        SCOPED_TRACE(texto.toStdString());
        mensajes.reinicia();
        mensajes.esperaMensajes(1);
        Valida("BSUCURSAL", texto);
        EXPECT_TRUE(v.HuboError);
        EXPECT_EQ(mensajes.textos(), QStringList{NoEsSucursal(texto)});
        EXPECT_EQ(Campo("BSUCURSAL")->text(), texto);

        mensajes.reinicia();
        mensajes.esperaMensajes(1);
        Campo("BTC")->setText(QStringLiteral("FC"));
        Campo("BNUMERO")->setText(QStringLiteral("90"));
        Campo("BLETRA")->setText(QStringLiteral("A"));
        v.CmdBuscar->click();
        EXPECT_EQ(mensajes.textos(), QStringList{NoEsSucursal(texto)});
        EXPECT_EQ(Campo("BSUCURSAL")->text(), texto);
    }
    // Document FC 0001 00000090A is on trip 1: found whichever way its
    // branch is written.
    for (const char* sucursal : {"1", "0001", " 1"}) {
        SCOPED_TRACE(sucursal);
        mensajes.reinicia();
        Valida("BSUCURSAL", QString::fromLatin1(sucursal));
        EXPECT_FALSE(v.HuboError);
        EXPECT_EQ(mensajes.textos(), QStringList());
        mensajes.esperaMensajes(1);
        v.CmdBuscar->click();
        EXPECT_EQ(mensajes.textos(), QStringList{enElViaje});
    }
}

} // namespace
