// The trip date box takes typing where what is typed is stored (a new trip,
// and the idle window before "NUEVO"), and none on a stored trip, whose
// header nothing saves: a date typed there would stay on screen, printed
// with the trip's papers, and never reach the database.

#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"

#include <QTest>

namespace {

class FechaDelViaje : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
    }
    // What the date box holds after the operator types a date into it.
    QString TecleaFecha()
    {
        QLineEdit* fecha = Campo("Fecha");
        fecha->setFocus();
        QTest::keyClick(fecha, Qt::Key_End);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(fecha, Qt::Key_Backspace);
        QTest::keyClicks(fecha, QStringLiteral("01/02/2031"));
        return fecha->text();
    }
};

} // namespace

TEST_F(FechaDelViaje, SoloSeTecleaDondeLoTecleadoSeGraba)
{
    frmReparto& v = Carga();
    v.show();
    const QString tecleada = QStringLiteral("01/02/2031");

    // The idle window and a new trip: the date is the operator's.
    EXPECT_EQ(TecleaFecha(), tecleada);
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    EXPECT_EQ(TecleaFecha(), tecleada);

    // Each stored trip (open, finalised, annulled) keeps the date it was
    // stored with, whatever is typed; the modes that leave it give the box
    // back.
    struct Caso {
        const char* nombre;
        const char* numero;
        bool avisoDeFinalizado;
        const char* salida;  // the command that leaves the trip
    };
    const Caso casos[] = {
        {"abierto, Esc", "1", false, "CANCELAR"},
        {"finalizado, NUEVO", "2", true, "NUEVO"},
        {"anulado, numero libre", "3", false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.avisoDeFinalizado)
            mensajes.responde(vb::vbOK);
        Valida("NUMERO", QLatin1String(c.numero));
        ASSERT_TRUE(v.EsViajeExistente);
        const QString guardada = Campo("Fecha")->text();
        EXPECT_FALSE(guardada.isEmpty());
        EXPECT_EQ(TecleaFecha(), guardada);
        EXPECT_FALSE(Campo("Fecha")->isEnabled());

        if (c.salida)
            v.UtilDex1_click(QLatin1String(c.salida));
        else
            Valida("NUMERO", QStringLiteral("50"));
        EXPECT_FALSE(v.EsViajeExistente);
        EXPECT_EQ(TecleaFecha(), tecleada);
    }
    // The pool filters' dates stay typable on a stored trip.
    Valida("NUMERO", QStringLiteral("1"));
    ASSERT_TRUE(v.EsViajeExistente);
    QLineEdit* desde = Campo("Fecha_desde");
    desde->clear();
    QTest::keyClicks(desde, tecleada);
    EXPECT_EQ(desde->text(), tecleada);
}
