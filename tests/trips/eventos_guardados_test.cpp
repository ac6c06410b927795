// No error leaves an event handler of the load guide: one raised inside a
// command, reached the way the operator reaches it, is reported in the
// error dialog, the command ends there and the window goes on working.

#include "prueba_ventana.h"

#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "platform/vb/error.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kError = QStringLiteral("Ha ocurrido el Siguiente Error (13) Type mismatch");

// The scripted messages, but the first one that starts with `fallaEn`
// raises a Type mismatch where the command showed it.
class MensajesQueFallan : public ui::ServicioMensajes {
public:
    QString fallaEn;
    int fallos = 0;

    int Mensaje(const QString& texto, int estilo, const QString& titulo) override
    {
        if (!fallaEn.isEmpty() && texto.startsWith(fallaEn)) {
            fallaEn.clear();
            ++fallos;
            vb::Raise(vb::errores::TiposNoCoinciden);
        }
        return guion().Mensaje(texto, estilo, titulo);
    }
    std::optional<QString> Entrada(const QString& p, const QString& t, const QString& d) override
    {
        return guion().Entrada(p, t, d);
    }
    std::optional<QString> AbrirArchivo(const ui::DialogoArchivo& d) override { return guion().AbrirArchivo(d); }
    std::optional<QString> GuardarArchivo(const ui::DialogoArchivo& d) override { return guion().GuardarArchivo(d); }
    std::optional<ui::DialogoImpresora> EligeImpresora(const ui::DialogoImpresora& i) override
    {
        return guion().EligeImpresora(i);
    }
    std::optional<QString> EligeCarpeta(const QString& t, const QString& i) override
    {
        return guion().EligeCarpeta(t, i);
    }

private:
    static MensajesGuionados& guion() { return MensajesGuionados::instancia(); }
};

class EventosGuardados : public PruebaGrabacion {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) { w.ValorDevuelto = elegido_; });
        servicioAnterior_ = ui::instalaServicio(&mensajes_);
    }
    void TearDown() override
    {
        ui::instalaServicio(servicioAnterior_);
        frmReparto::fijaAntesDeEvento({});
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        PruebaGrabacion::TearDown();
    }

    // Raises a Type mismatch as the handler `nombre` starts.
    static void FallaAlEmpezar(const QString& nombre)
    {
        frmReparto::fijaAntesDeEvento([nombre](const char* Nombre) {
            if (nombre == QLatin1String(Nombre))
                vb::Raise(vb::errores::TiposNoCoinciden);
        });
    }
    void Teclea(const char* dataField, const QString& texto)
    {
        QLineEdit* campo = Campo(dataField);
        campo->setFocus();
        campo->setText(texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // The window still works: a stored trip typed in is shown.
    void SigueViva(frmReparto& v)
    {
        frmReparto::fijaAntesDeEvento({});
        EXPECT_EQ(finesDePrograma, 0);
        EXPECT_FALSE(v.GrabandoViaje);
        Teclea("NUMERO", QStringLiteral("1"));
        EXPECT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
        EXPECT_GT(v.ListView1->ListItems().Count(), 0);
    }
    QStringList Aplicaciones() { return base_->filas(QStringLiteral("SELECT * FROM MV_APLICACION ORDER BY ID")); }

    QString elegido_;
    MensajesQueFallan mensajes_;

private:
    Lib_ClsCons3::Presentacion consulta_;
    ui::ServicioMensajes* servicioAnterior_ = nullptr;
};

struct CasoEvento {
    const char* nombre;     // the handler that raises
    bool viajeGuardado;     // trip 1 on screen, else a new trip's pool
    std::function<void(frmReparto&)> accion;
};

void PrintTo(const CasoEvento& c, std::ostream* os) { *os << c.nombre; }

void Barra(frmReparto& v, const char* tag) { emit v.UtilDex1->click(QLatin1String(tag)); }
void Tecla(frmReparto& v, Qt::Key tecla) { QTest::keyClick(v.focusWidget() ? v.focusWidget() : &v, tecla); }
QModelIndex Fila(frmReparto& v, int fila) { return v.ListView1->model()->index(fila, 1); }

class UnEvento : public EventosGuardados, public ::testing::WithParamInterface<CasoEvento> {};

TEST_P(UnEvento, ElErrorVaAlDialogoYLaVentanaSigue)
{
    const CasoEvento& c = GetParam();
    frmReparto& v = Carga();
    if (c.viajeGuardado) {
        Teclea("NUMERO", QStringLiteral("1"));
    } else {
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Teclea("NUMERO", QStringLiteral("50"));
    }
    ASSERT_GT(v.ListView1->ListItems().Count(), 0);
    v.ListView1->ListItems(1).setSelected(true);
    const QStringList antes = Aplicaciones();
    elegido_ = QStringLiteral("000100000001X");
    FallaAlEmpezar(QLatin1String(c.nombre));

    MensajesGuionados::instancia().esperaMensajes(1);
    c.accion(v);

    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0].texto, kError);
    EXPECT_EQ(vistos[0].estilo, vb::vbCritical);
    EXPECT_TRUE(vistos[0].titulo.contains(QLatin1String(c.nombre))) << vistos[0].titulo.toStdString();
    EXPECT_EQ(Aplicaciones(), antes);
    SigueViva(v);
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, UnEvento,
    ::testing::Values(
        CasoEvento{"UtilDex1_click", true, [](frmReparto& v) { Barra(v, "NUEVO"); }},
        CasoEvento{"UtilDex1_click", true, [](frmReparto& v) { Barra(v, "BORRAR"); }},
        CasoEvento{"UtilDex1_click", false, [](frmReparto& v) { Barra(v, "GRABAR"); }},
        CasoEvento{"UtilDex1_click", true, [](frmReparto& v) { Barra(v, "PLANILLA"); }},
        CasoEvento{"UtilDex1_click", true, [](frmReparto& v) { Barra(v, "CONSULTAR"); }},
        CasoEvento{"UtilDex1_click", true, [](frmReparto& v) { Barra(v, "REPORTE"); }},
        CasoEvento{"UtilDex1_click", true, [](frmReparto& v) { Barra(v, "CERRAR"); }},
        CasoEvento{"UtilDex1_click", false, [](frmReparto& v) { Barra(v, "CANCELAR"); }},
        CasoEvento{"UtilDex1_click", false, [](frmReparto& v) { Tecla(v, Qt::Key_F2); }},
        CasoEvento{"KeyDown", true, [](frmReparto& v) { Tecla(v, Qt::Key_F3); }},
        CasoEvento{"KeyDown", true,
                   [](frmReparto& v) {
                       QLineEdit* campo = v.CampoPorDataField(QStringLiteral("BTC"));
                       campo->setFocus();
                       campo->setText(QStringLiteral("RM000100000045A"));
                       QTest::keyClick(campo, Qt::Key_Return);
                   }},
        CasoEvento{"CmdBuscar_Click", true, [](frmReparto& v) { v.CmdBuscar->click(); }},
        CasoEvento{"CmdMover_Click", true, [](frmReparto& v) { v.CmdMover->click(); }},
        CasoEvento{"CmdPendiente_Click", true, [](frmReparto& v) { v.CmdPendiente->click(); }},
        CasoEvento{"CmdMoverZona_Click", true, [](frmReparto& v) { v.CmdMoverZona->click(); }},
        CasoEvento{"cmdFinalizar_Click", true, [](frmReparto& v) { v.cmdFinalizar->click(); }},
        CasoEvento{"CmdVer_Click", true, [](frmReparto& v) { v.CmdVer->click(); }},
        CasoEvento{"CmTodos_Click", false, [](frmReparto& v) { v.CmTodos->click(); }},
        CasoEvento{"CmdBorrar_Click", false, [](frmReparto& v) { v.CmdBorrar->click(); }},
        CasoEvento{"CmdCargarCptes_Click", false, [](frmReparto& v) { v.CmdCargarCptes->click(); }},
        CasoEvento{"ListView1_ItemCheck", false,
                   [](frmReparto& v) {
                       v.ListView1->model()->setData(v.ListView1->model()->index(0, 0), Qt::Checked,
                                                     Qt::CheckStateRole);
                   }},
        CasoEvento{"ListView1_DblClick", true, [](frmReparto& v) { emit v.ListView1->doubleClicked(Fila(v, 0)); }},
        CasoEvento{"ListView1_MouseUp", true,
                   [](frmReparto& v) {
                       QTest::mouseClick(v.ListView1->viewport(), Qt::RightButton, {},
                                         v.ListView1->visualRect(Fila(v, 0)).center());
                   }},
        CasoEvento{"ListView_ColumnClick", true, [](frmReparto& v) { emit v.ListView1->header()->sectionClicked(2); }},
        CasoEvento{"SSTab1_Click", true, [](frmReparto& v) { emit v.SSTab1->currentChanged(0); }},
        CasoEvento{"LstZonaPendiente_DblClick", true,
                   [](frmReparto& v) {
                       v.LstZonaPendiente->setCurrentRow(0);
                       emit v.LstZonaPendiente->itemDoubleClicked(v.LstZonaPendiente->item(0));
                   }},
        CasoEvento{"lstVendedores_KeyPress", true, [](frmReparto& v) { QTest::keyClick(v.lstVendedores, Qt::Key_Return); }},
        CasoEvento{"SelectALL_Click", true, [](frmReparto& v) { v.SelectALL->trigger(); }},
        CasoEvento{"UnSelectAll_Click", true, [](frmReparto& v) { v.UnSelectAll->trigger(); }}),
    [](const ::testing::TestParamInfo<CasoEvento>& caso) {
        return std::string(caso.param.nombre) + "_" + std::to_string(caso.index);
    });

// The error raised deep inside a command, where it shows a message.
struct CasoProfundo {
    const char* nombre;
    const char* mensaje;  // the message that raises
    int mensajesVistos;   // messages shown in all
    std::function<void(frmReparto&)> accion;
};

void PrintTo(const CasoProfundo& c, std::ostream* os) { *os << c.nombre; }

class Profundo : public EventosGuardados, public ::testing::WithParamInterface<CasoProfundo> {};

TEST_P(Profundo, ElErrorTerminaElComandoSinEscribirYLaVentanaSigue)
{
    const CasoProfundo& c = GetParam();
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO) VALUES ('VJ', "
                                  "'000100000006X', '2026-12-14', 'AB123CD', 0)"));
    frmReparto& v = Carga();
    Teclea("NUMERO", QStringLiteral("1"));
    v.ListView1->ListItems(1).setSelected(true);
    const QStringList antes = Aplicaciones();
    elegido_ = QStringLiteral("000100000006X");
    mensajes_.fallaEn = QLatin1String(c.mensaje);

    MensajesGuionados::instancia().esperaMensajes(c.mensajesVistos);
    c.accion(v);

    EXPECT_EQ(mensajes_.fallos, 1);
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().size(), c.mensajesVistos);
    EXPECT_EQ(Aplicaciones(), antes);
    EXPECT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
    SigueViva(v);
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, Profundo,
    ::testing::Values(
        // The toolbar's guard reports it.
        CasoProfundo{"borrar", "Confirma la baja", 1, [](frmReparto& v) { Tecla(v, Qt::Key_F10); }},
        // The field check reports it in its message step.
        CasoProfundo{"lectura", "El comprobante inexistente", 1,
                     [](frmReparto& v) {
                         QLineEdit* campo = v.CampoPorDataField(QStringLiteral("BTC"));
                         campo->setFocus();
                         campo->setText(QStringLiteral("RM000199999999Z"));
                         QTest::keyClick(campo, Qt::Key_Return);
                     }},
        CasoProfundo{"mover", "Confirma quitar", 1, [](frmReparto& v) { v.CmdMover->click(); }}),
    [](const ::testing::TestParamInfo<CasoProfundo>& caso) { return std::string(caso.param.nombre); });

TEST_F(EventosGuardados, UnGrabarQueFallaNoDejaLaGrabacionEnCurso)
{
    // An error on the way out of the save command: the next save still runs.
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Teclea("NUMERO", QStringLiteral("50"));
    mensajes_.fallaEn = QStringLiteral("Debe seleccionar al menos un Comprobante!");
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList{kError});
    EXPECT_FALSE(v.GrabandoViaje);

    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(MensajesGuionados::instancia().textos().last(), QStringLiteral("Debe seleccionar al menos un Comprobante!"));
}

} // namespace
