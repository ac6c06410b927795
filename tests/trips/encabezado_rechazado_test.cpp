// A header value the field check refuses never reaches a saved trip: the save
// stops on it with the field's own message and leaves the focus there.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "support/mensajes_guionados.h"
#include "startup/configuracion_precargada.h"
#include "trips/lista_documentos.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Types header values into a new trip and checks what the window says, what it stores and where
// the focus ends. Refused values go through the field check first and then through the save or the
// search, which must refuse them again by themselves. The message script is a single shared
// object, so each step resets it and announces how many boxes it expects before acting. Accepted
// values are tried as well, to show that the refusals depend on the value.
class EncabezadoRechazado : public PruebaGrabacion {
protected:
    long Cuenta(const QString& sql) { return base_->valor(sql).toInt(); }
};

TEST_F(EncabezadoRechazado, UnVehiculoOChoferInexistenteDetieneLaGrabacionConSuMensaje)
{
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"VEHICULO", "ZZ999ZZ", "La Patente Informada no Existe"},
        {"CHOFER", "ABC", "El Chofer Informado no Existe"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.campo);
        frmReparto& v = Carga();
        // The window is shown because a hidden one cannot take the keyboard focus that is checked
        // at the end.
        v.show();
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida("NUMERO", QStringLiteral("50"));
        // Fills the list with waiting documents, so the save has something to store and the bad
        // field is what stops it.
        v.CmTodos->click();
        ASSERT_GT(v.ListView1->ListItems().Count(), 0);
        // The field check refuses the value, which stays typed in the field.
        MensajesGuionados::instancia().esperaMensajes(1);
        Valida(caso.campo, QLatin1String(caso.valor));
        ASSERT_TRUE(v.HuboError);

        // Forgets the box raised by the field check, so that the single message counted below is
        // the one from the save.
        MensajesGuionados::instancia().reinicia();
        MensajesGuionados::instancia().esperaMensajes(1);
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        const auto& vistos = MensajesGuionados::instancia().mensajes();
        ASSERT_EQ(vistos.size(), 1);
        EXPECT_EQ(vistos[0].texto, QLatin1String(caso.mensaje));
        EXPECT_EQ(vistos[0].titulo, QStringLiteral("Aviso al operador..."));
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000050X'")), 0);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '000100000050X'")), 0);
        // Looks for the typed values under any trip number, in case the save stored the trip with
        // an id other than 50.
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE VEHICULO = 'ZZ999ZZ' OR CHOFER = 'ABC'")), 0);
        EXPECT_FALSE(v.GrabandoViaje);
        // Where the platform gives the test window no focus, focusWidget() is null and there is
        // nothing to compare.
        if (QApplication::focusWidget()) {
            EXPECT_EQ(QApplication::focusWidget(), Campo(caso.campo));
        }
        // Destroys the window so the next case starts from an untouched header. The script is
        // reset afterwards, so a box raised while closing is not counted against that case.
        ventana_.reset();
        MensajesGuionados::instancia().reinicia();
    }
}

TEST_F(EncabezadoRechazado, ConVehiculoYChoferExistentesElViajeSeGraba)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    v.CmTodos->click();
    // Takes a plate and a driver from the tables, so the test depends on no particular code. They
    // are trimmed because padding from the column would spoil the comparison.
    const QString patente = base_->valor(QStringLiteral("SELECT MIN(PATENTE) FROM MA_VEHICULOS")).toString().trimmed();
    const QString chofer = base_->valor(QStringLiteral("SELECT MIN(CODIGO) FROM MA_CHOFERES")).toString().trimmed();
    Valida("VEHICULO", patente);
    ASSERT_FALSE(v.HuboError);
    // Only the text is set, without the field check that Valida runs for the vehicle, so the
    // driver reaches the save unchecked.
    Campo("CHOFER")->setText(chofer);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT VEHICULO FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000050X'"))
                  .toString().trimmed(),
              patente);
}

TEST_F(EncabezadoRechazado, UnaFechaComprometidaQueNoExisteSeRechazaYNoSeBusca)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    for (const char* dato : {"Fecha_desde", "Fecha_Hasta"}) {
        SCOPED_TRACE(dato);
        MensajesGuionados::instancia().reinicia();
        MensajesGuionados::instancia().esperaMensajes(1);
        Valida(dato, QStringLiteral("31/02/2026"));
        EXPECT_TRUE(v.HuboError);
        EXPECT_EQ(MensajesGuionados::instancia().textos(),
                  QStringList{QStringLiteral("Debe informar una Fecha Comprometida Valida")});

        // "Cargar Comprobantes" refuses it too, and lists nothing.
        v.ListView1->ListItems().Clear();
        MensajesGuionados::instancia().reinicia();
        MensajesGuionados::instancia().esperaMensajes(1);
        v.CmdCargarCptes_Click();
        EXPECT_EQ(MensajesGuionados::instancia().textos(),
                  QStringList{QStringLiteral("Debe informar una Fecha Comprometida Valida")});
        EXPECT_EQ(v.ListView1->ListItems().Count(), 0);
        // A bad start date left behind would make the search refuse during the Fecha_Hasta round
        // too, and hide whether the end date is checked.
        Campo(dato)->clear();
    }
    // A real day, or none, is accepted and the search runs.
    MensajesGuionados::instancia().reinicia();
    // A day and month of one digit are accepted, and the end date is empty by now, so the search
    // is open at that side.
    Valida("Fecha_desde", QStringLiteral("1/1/2020"));
    EXPECT_FALSE(v.HuboError);
    v.CmdCargarCptes_Click();
    EXPECT_GT(v.ListView1->ListItems().Count(), 0);
}

} // namespace
