// F5 on the trip number lists the open trips of every branch and letter, but
// the box takes only the number: the trip opened is the one the header's
// branch and letter give that number. A trip picked from the list is opened
// only when that is the trip picked; one of another branch or letter is
// refused with a message and the header stays as it was, never opening
// another trip or starting a new one on its number.

#include "consulta_tecleada.h"

#include "support/mensajes_guionados.h"

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

class ConsultaDeViaje : public PruebaConsultaTecleada {
protected:
    void SetUp() override
    {
        PruebaConsultaTecleada::SetUp();
        // Open trips that share their number across branches and letters.
        for (const char* clave : {"000200000005X", "000100000005X", "000200000009X", "000100000007Z"})
            base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, "
                                          "Total_kilos, Total_bultos, Total_m3) VALUES ('VJ', '%1', '2026-12-14', "
                                          "'AC456EF', 0, 0, 0, 0)")
                               .arg(QLatin1String(clave)));
    }

    // What the window holds: the header's key boxes, its mode and the trip shown.
    QStringList Estado()
    {
        return QStringList{Campo("SUCURSAL")->text(), Campo("NUMERO")->text(), Campo("LETRA")->text(),
                           ventana_->EsViajeNuevo ? "nuevo" : "-", ventana_->EsViajeExistente ? "existente" : "-",
                           ventana_->ClaveMostrada};
    }

};

TEST_F(ConsultaDeViaje, UnViajeDeOtraSucursalOLetraSeRechazaYNadaCambia)
{
    struct Caso {
        const char* elegido;
        const char* sucursal;  // the header's branch box when F5 is pressed
        const char* mensaje;
    };
    const Caso casos[] = {
        // The header's branch holds another open trip with that number.
        {"000200000005X", "0001",
         "El viaje elegido \"000200000005X\" no es de la sucursal 0001 y la letra X del encabezado: el campo queda "
         "como estaba."},
        // No trip of the header's branch has it: it would start a new one.
        {"000200000009X", "0001",
         "El viaje elegido \"000200000009X\" no es de la sucursal 0001 y la letra X del encabezado: el campo queda "
         "como estaba."},
        // Same branch, another letter.
        {"000100000007Z", "0001",
         "El viaje elegido \"000100000007Z\" no es de la sucursal 0001 y la letra X del encabezado: el campo queda "
         "como estaba."},
        // The branch box as typed, before Enter rewrote it.
        {"000100000005X", "2",
         "El viaje elegido \"000100000005X\" no es de la sucursal 0002 y la letra X del encabezado: el campo queda "
         "como estaba."},
    };
    const int viajes = base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")).toInt();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.elegido);
        frmReparto& v = Carga();
        Campo("SUCURSAL")->setText(QLatin1String(c.sucursal));
        const QStringList antes = Estado();
        ASSERT_EQ(antes, (QStringList{c.sucursal, "00000004", "X", "nuevo", "-", ""}));
        MensajesGuionados::instancia().reinicia();
        MensajesGuionados::instancia().responde(vb::vbOK);
        busqueda_ = QLatin1String(c.elegido);
        elegido_.clear();
        v.IndiceCampoActual = Campo("NUMERO")->property("Index").toInt();
        v.UtilDex1_click(QStringLiteral("CONSULTAR"));

        EXPECT_EQ(elegido_, QLatin1String(c.elegido));
        ASSERT_EQ(MensajesGuionados::instancia().textos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(MensajesGuionados::instancia().mensajes()[0].estilo, vb::vbInformation);
        EXPECT_EQ(MensajesGuionados::instancia().mensajes()[0].titulo, QStringLiteral("Aviso al operador..."));
        EXPECT_EQ(Estado(), antes);
    }
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")).toInt(), viajes);
}

TEST_F(ConsultaDeViaje, ElViajeElegidoDeLaSucursalYLetraDelEncabezadoSeAbre)
{
    struct Caso {
        const char* elegido;
        const char* sucursal;
        const char* letra;
    };
    const Caso casos[] = {
        {"000100000005X", "0001", "X"},
        {"000200000005X", "0002", "X"},
        // Boxes as typed: the branch without its zeros, the letter in lower case.
        {"000200000009X", "2", "x"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.elegido);
        frmReparto& v = Carga();
        Campo("SUCURSAL")->setText(QLatin1String(c.sucursal));
        Campo("LETRA")->setText(QLatin1String(c.letra));
        MensajesGuionados::instancia().reinicia();
        busqueda_ = QLatin1String(c.elegido);
        v.IndiceCampoActual = Campo("NUMERO")->property("Index").toInt();
        v.UtilDex1_click(QStringLiteral("CONSULTAR"));

        EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList());
        EXPECT_TRUE(v.EsViajeExistente);
        EXPECT_EQ(v.ClaveMostrada.toUpper(), QLatin1String(c.elegido));
        EXPECT_EQ(Campo("NUMERO")->text(), QLatin1String(c.elegido).mid(4, 8));
    }
}

} // namespace
