// The print-options window: its controls, the enabling of each paper's
// destinations, the administrators' layout switch, the choices kept per user
// and the two destination groups of the load guide and the account statement.

#include "base_comunes.h"

#include "common/frm_impresion.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

namespace {

// One character per option of a group: X chosen, - not chosen; x and . the
// same for a disabled option.
QString Opciones(const QList<QRadioButton*>& grupo)
{
    QString texto;
    for (const QRadioButton* opcion : grupo) {
        if (opcion->isEnabled())
            texto += opcion->isChecked() ? u'X' : u'-';
        else
            texto += opcion->isChecked() ? u'x' : u'.';
    }
    return texto;
}

// Puts the three destination groups and the exclusion box into one text, so a single comparison
// covers choice and enabling together. For example, "guia=X--" is an enabled guide group set to
// its first option, and "ctacte=.x" a disabled account group set to its second.
QString Estado(const FrmImpresion& f)
{
    return QStringLiteral("guia=%1 cons=%2 ctacte=%3 noincluir=%4")
        .arg(Opciones({f.OptDestino(0), f.OptDestino(1), f.OptDestino(2)}),
             Opciones({f.OptDestinoCons(0), f.OptDestinoCons(1), f.OptDestinoCons(2)}),
             Opciones({f.OptDestinoCtaCte(0), f.OptDestinoCtaCte(1)}),
             QLatin1String(f.ChkNoIncluir->isEnabled() ? "on" : "off"));
}

// Sends the key press straight to the control; its handling is over when this returns, and the
// control needs no focus.
void Tecla(QWidget* control, int tecla)
{
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(control, &evento);
}

} // namespace

// Choices are stored under the logged user's name, so the fixture sets a fixed one before a window
// opens and clears it afterwards.
class Impresion : public PruebaComunes {
protected:
    void SetUp() override
    {
        PruebaComunes::SetUp();
        gUsuarioLogeado = QStringLiteral("OPERADOR");
    }
    void TearDown() override
    {
        gUsuarioLogeado.clear();
        PruebaComunes::TearDown();
    }
    std::unique_ptr<FrmImpresion> Abre() { return std::make_unique<FrmImpresion>(); }
    // Counts the stored choices of this window for the test user; above zero means that something
    // was saved.
    long Filas()
    {
        return base_->valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = 'FrmImpresion' "
                                           "AND USUARIO = 'OPERADOR'"))
            .toLong();
    }
};

TEST_F(Impresion, LaVentanaSusSolapasYSusTextos)
{
    auto f = Abre();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Opciones de Impresion"));
    // The sizes are in twips, 15 to a pixel: 6780 / 15 = 452 wide and 3390 / 15 = 226 high.
    EXPECT_EQ(f->size(), QSize(6780 / 15, 3390 / 15));
    ASSERT_EQ(f->SSTab1->count(), 2);
    EXPECT_EQ(f->SSTab1->tabText(0), QStringLiteral("IMPRIMIR"));
    EXPECT_EQ(f->SSTab1->tabText(1), QStringLiteral("Configurar"));
    EXPECT_EQ(f->SSTab1->currentIndex(), 0);
    const QStringList textos{f->ChkTipo(0)->text(), f->ChkTipo(1)->text(), f->ChkTipo(2)->text(),
                             f->OptDestino(0)->text(), f->OptDestino(1)->text(), f->OptDestino(2)->text(),
                             f->OptDestinoCons(2)->text(), f->OptDestinoCtaCte(1)->text(), f->ChkNoIncluir->text(),
                             f->Label1(0)->text(), f->ChkFormato->text(), f->Label1(1)->text(),
                             f->CmdAceptar->text(), f->CmdCancelar->text()};
    EXPECT_EQ(textos, QStringList({"Guia de Carga", "Consolidado de Articulos", "Cuenta Corriente de Clientes",
                                   "Pantalla", "Impresora", "Excel", "Excel", "Impresora",
                                   "No incluir Comprobantes del reparto actual.",
                                   "Opcion habilitada solo para usuarios con atributo Administrador",
                                   "Formato Alternativo",
                                   "El formato alternativo utiliza los formularios V_MV_VIAJE_MOD1 Y "
                                   "V_MV_VIAJE_CONSOLIDADO_MOD1",
                                   "[F2]  &Aceptar", "[ESC]  &Cancelar"}));
    // The controls of a group share one object name and differ by their Index property. Saved
    // choices are looked up by both, so changing either would orphan the stored rows.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f->ChkTipo(i)->objectName(), QStringLiteral("ChkTipo"));
        EXPECT_EQ(f->ChkTipo(i)->property("Index").toInt(), i);
        // Radio buttons exclude each other within the same parent, so this group needs a frame of
        // its own to stay independent of the others.
        EXPECT_EQ(f->OptDestinoCons(i)->parentWidget(), f->Frame1);
    }
    EXPECT_EQ(f->OptDestinoCtaCte(1)->objectName(), QStringLiteral("OptDestinoCtaCte"));
    EXPECT_FALSE(f->Aceptar);
}

TEST_F(Impresion, LaPrimeraVezCadaPapelVaAPantalla)
{
    auto f = Abre();
    // The lower-case x shows that the first option, Pantalla, is already chosen in each group
    // while the group is still disabled.
    EXPECT_EQ(Estado(*f), QStringLiteral("guia=x.. cons=x.. ctacte=x. noincluir=off"));
}

TEST_F(Impresion, CadaPapelHabilitaSusDestinos)
{
    // Each case sets all three boxes on a window of its own, so the expected text depends on
    // nothing left by the case before.
    struct Caso {
        Qt::CheckState guia, cons, cta;
        const char* esperado;
    };
    const Caso casos[] = {
        {Qt::Unchecked, Qt::Unchecked, Qt::Checked, "guia=x.. cons=x.. ctacte=X- noincluir=on"},
        {Qt::Checked, Qt::Unchecked, Qt::Unchecked, "guia=X-- cons=x.. ctacte=x. noincluir=off"},
        {Qt::Unchecked, Qt::Checked, Qt::Unchecked, "guia=x.. cons=X-- ctacte=x. noincluir=off"},
        // A grey box counts as not ticked.
        {Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::PartiallyChecked, "guia=x.. cons=x.. ctacte=x. noincluir=off"},
        {Qt::Checked, Qt::Checked, Qt::Checked, "guia=X-- cons=X-- ctacte=X- noincluir=on"},
    };
    for (const Caso& c : casos) {
        auto f = Abre();
        f->ChkTipo(0)->setCheckState(c.guia);
        f->ChkTipo(1)->setCheckState(c.cons);
        f->ChkTipo(2)->setCheckState(c.cta);
        EXPECT_EQ(Estado(*f), QLatin1String(c.esperado)) << c.esperado;
    }
    // Unticking disables again and keeps the values.
    auto f = Abre();
    f->ChkTipo(2)->setCheckState(Qt::Checked);
    // Moves the choice away from the default, so that ".x" below proves that the value was kept
    // and not reset to Pantalla.
    f->OptDestinoCtaCte(1)->setChecked(true);
    f->ChkNoIncluir->setCheckState(Qt::Checked);
    f->ChkTipo(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Estado(*f), QStringLiteral("guia=x.. cons=x.. ctacte=.x noincluir=off"));
    // Marcada reports the tick even though the box is disabled by now.
    EXPECT_TRUE(FrmImpresion::Marcada(f->ChkNoIncluir));
}

TEST_F(Impresion, ElFormatoAlternativoSoloParaAdministradores)
{
    // An administrator ticks the alternative layout and saves it; the inner block ends that window
    // before the flag changes.
    gDB->gEsAdmin = true;
    {
        auto f = Abre();
        EXPECT_TRUE(f->ChkFormato->isEnabled());
        f->ChkFormato->setCheckState(Qt::Checked);
        f->CmdAceptar_Click();
        f->Form_Unload();
    }
    gDB->gEsAdmin = false;
    // A user without the attribute gets the saved tick back but cannot change it: the restriction
    // is on editing, not on the value.
    auto f = Abre();
    EXPECT_FALSE(f->ChkFormato->isEnabled());
    EXPECT_TRUE(FrmImpresion::Marcada(f->ChkFormato));
}

TEST_F(Impresion, LasEleccionesVuelvenEnLaProximaApertura)
{
    {
        auto f = Abre();
        f->ChkTipo(0)->setCheckState(Qt::Checked);
        f->ChkTipo(2)->setCheckState(Qt::Checked);
        f->OptDestino(2)->setChecked(true);
        // The consolidated report is not ticked, so its group is disabled; the choice is made in
        // code to show that it is stored all the same.
        f->OptDestinoCons(1)->setChecked(true);
        // The account statement's printer keeps the guide's spreadsheet.
        f->OptDestinoCtaCte(1)->setChecked(true);
        EXPECT_TRUE(f->OptDestino(2)->isChecked());
        f->ChkNoIncluir->setCheckState(Qt::Checked);
        f->CmdAceptar_Click();
        EXPECT_TRUE(f->Aceptar);
        EXPECT_TRUE(f->isHidden());
        // Accepting has only hidden the window, as checked just above, so the unload step is run
        // here while the object still exists.
        f->Form_Unload();
    }
    EXPECT_GT(Filas(), 0);
    // A member of a control group is stored with the group name in NOMBRE and its index in
    // DATAFIELD, and a tick is stored as "1".
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = 'FrmImpresion' AND "
                                          "USUARIO = 'OPERADOR' AND NOMBRE = 'ChkTipo' AND DATAFIELD = '0'"))
                  .toString(),
              QStringLiteral("1"));
    auto f = Abre();
    // The result flag is not among the restored choices: a new window starts as not accepted.
    EXPECT_FALSE(f->Aceptar);
    // The guide returns on Excel, the account statement on the printer, and the unticked
    // consolidated report keeps its printer choice while disabled.
    EXPECT_EQ(Estado(*f), QStringLiteral("guia=--X cons=.x. ctacte=-X noincluir=on"));
    EXPECT_TRUE(FrmImpresion::Marcada(f->ChkNoIncluir));
}

TEST_F(Impresion, CancelarTeclasYCierreGuardanLasElecciones)
{
    struct Caso {
        const char* como;
        bool aceptar;
    };
    // The flag expected after each way out: Cancel and Esc must turn the preset true into false,
    // F2 gives true, and closing leaves it alone.
    for (const Caso& c : {Caso{"Cancelar", false}, Caso{"Esc", false}, Caso{"F2", true}, Caso{"cierre", true}}) {
        // Emptying the table first means that rows found later come from this way out and not from
        // an earlier one.
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        auto f = Abre();
        f->Aceptar = true;  // the close box leaves it as it stands
        f->ChkTipo(1)->setCheckState(Qt::Checked);
        const QString como = QLatin1String(c.como);
        if (como == QLatin1String("Cancelar"))
            f->CmdCancelar->click();
        else if (como == QLatin1String("Esc"))
            Tecla(f->ChkTipo(0), Qt::Key_Escape);
        else if (como == QLatin1String("F2"))
            Tecla(f->OptDestinoCons(2), Qt::Key_F2);
        else
            f->close();
        EXPECT_EQ(f->Aceptar, c.aceptar) << c.como;
        EXPECT_GT(Filas(), 0) << c.como;
        // Opens a second window to prove that the tick can be read back, not merely that some row
        // exists.
        EXPECT_EQ(Abre()->ChkTipo(1)->checkState(), Qt::Checked) << c.como;
    }
}
