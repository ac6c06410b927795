// No error leaves the load guide's control events either: a field gaining
// or losing the focus, a key typed into a field, a click on the salesmen, a
// resize. Each reports the error in the dialog and the window goes on.

#include "prueba_ventana.h"

#include "platform/vb/error.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

struct CasoControl {
    const char* nombre;  // the handler that raises
    std::function<void(frmReparto&)> accion;
};

void PrintTo(const CasoControl& c, std::ostream* os) { *os << c.nombre; }

class EventoDeControl : public PruebaGrabacion, public ::testing::WithParamInterface<CasoControl> {
protected:
    void TearDown() override
    {
        frmReparto::fijaAntesDeEvento({});
        PruebaGrabacion::TearDown();
    }
    void Teclea(const char* dataField, const QString& texto)
    {
        QLineEdit* campo = Campo(dataField);
        campo->setFocus();
        campo->setText(texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }
};

TEST_P(EventoDeControl, ElErrorVaAlDialogoYLaVentanaSigue)
{
    const CasoControl& c = GetParam();
    frmReparto& v = Carga();
    v.show();
    QApplication::setActiveWindow(&v);
    Teclea("NUMERO", QStringLiteral("1"));
    ASSERT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
    const QStringList antes = base_->filas(QStringLiteral("SELECT * FROM MV_APLICACION ORDER BY ID"));
    const QString nombre = QLatin1String(c.nombre);
    int fallos = 0;
    frmReparto::fijaAntesDeEvento([nombre, &fallos](const char* Nombre) {
        if (fallos == 0 && nombre == QLatin1String(Nombre)) {
            ++fallos;
            vb::Raise(vb::errores::TiposNoCoinciden);
        }
    });

    MensajesGuionados::instancia().esperaMensajes(1);
    c.accion(v);

    EXPECT_EQ(fallos, 1);
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0].estilo, vb::vbCritical);
    EXPECT_TRUE(vistos[0].titulo.contains(nombre)) << vistos[0].titulo.toStdString();
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT * FROM MV_APLICACION ORDER BY ID")), antes);
    EXPECT_EQ(finesDePrograma, 0);

    // The window still works: a stored trip typed in is shown.
    frmReparto::fijaAntesDeEvento({});
    Teclea("NUMERO", QStringLiteral("1"));
    EXPECT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
    EXPECT_GT(v.ListView1->ListItems().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controles, EventoDeControl,
    ::testing::Values(
        CasoControl{"txtfields_GotFocus",
                    [](frmReparto& v) { v.CampoPorDataField(QStringLiteral("BNUMERO"))->setFocus(); }},
        CasoControl{"txtfields_LostFocus",
                    [](frmReparto& v) {
                        v.CampoPorDataField(QStringLiteral("BNUMERO"))->setFocus();
                        v.CampoPorDataField(QStringLiteral("BTC"))->setFocus();
                    }},
        CasoControl{"KeyDown",
                    [](frmReparto& v) {
                        QLineEdit* campo = v.CampoPorDataField(QStringLiteral("Chofer_Desde"));
                        campo->setFocus();
                        QTest::keyClick(campo, Qt::Key_A);
                    }},
        CasoControl{"lstVendedores_MouseDown",
                    [](frmReparto& v) {
                        ASSERT_GT(v.lstVendedores->count(), 0);
                        const QRect fila = v.lstVendedores->visualItemRect(v.lstVendedores->item(0));
                        QTest::mouseClick(v.lstVendedores->viewport(), Qt::RightButton, {}, fila.center());
                    }},
        CasoControl{"Form_Resize", [](frmReparto& v) { v.resize(v.width() + 40, v.height() + 40); }}),
    [](const ::testing::TestParamInfo<CasoControl>& caso) { return std::string(caso.param.nombre); });

} // namespace
