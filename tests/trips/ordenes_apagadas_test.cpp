// A command that is off looks off: on a finalised trip the list's commands
// are disabled, and the operator must see it before pressing them. The
// window's theme gives each button its text colour; a disabled button keeps
// a colour of its own, apart from the enabled one. Every trip invariant still
// holds over all rows, and the window's figures equal the database's.
//
// Off until the theme (src/startup/estilo_formulario.cpp) leaves the disabled
// colour group alone: today it paints the text of every group alike.

#include "invariantes_viaje.h"
#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"

#include <QPalette>
#include <QPushButton>

namespace {

using invariantes_viaje::Infracciones;
using invariantes_viaje::InfraccionesPantalla;

class OrdenesApagadas : public PruebaVentana {};

TEST_F(OrdenesApagadas, EnUnViajeFinalizadoLasOrdenesApagadasSeVenApagadas)
{
    frmReparto& v = Carga();
    // The notice that the trip is finalised.
    MensajesGuionados::instancia().esperaMensajes(1);
    Valida("NUMERO", QStringLiteral("2"));
    MensajesGuionados::instancia().verificaSinPendientes();
    ASSERT_TRUE(v.EsViajeExistente);
    int apagados = 0;
    for (QPushButton* b : {v.CmdBuscar, v.CmdMover, v.CmdPendiente, v.CmdMoverZona, v.CmTodos}) {
        SCOPED_TRACE(b->objectName().toStdString());
        ASSERT_FALSE(b->isEnabled());
        ++apagados;
        EXPECT_NE(b->palette().color(QPalette::Disabled, QPalette::ButtonText),
                  b->palette().color(QPalette::Active, QPalette::ButtonText));
    }
    // An enabled command keeps the theme's colour.
    ASSERT_TRUE(v.CmdVer->isEnabled());
    EXPECT_EQ(v.CmdVer->palette().color(QPalette::Active, QPalette::ButtonText),
              v.CmdBuscar->palette().color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(apagados, 5);
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

} // namespace
