// The totals window's life: the load at the first touch, the modal show,
// hiding, and the window's keys before any control's.
#include "totals/frm_mv_ventas_totales.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include "common/formatos.h"
#include "common/texto_entero.h"
#include "controls/utildex.h"
#include "data/tratamiento_errores.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_controles.h"
#include "startup/configuracion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>

bool gEnviarMailAlAceptar = false;
bool gAceptarTotalesAlCargar = false;
bool gAceptarTotalesAlActivar = false;

namespace {

constexpr long kErrorVentanaVisible = 400;
constexpr long kErrorOtraVentanaModal = 402;
constexpr long kErrorElementoInexistente = 340;

} // namespace

namespace totales_ventana {

bool CfgSi(const QString& clave)
{
    return Cfg(clave).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

QString TextoTotal(const QString& importe)
{
    return QStringLiteral("Total :   ") + FmtMoneda(importe, kDecimalesConfig, false);
}

} // namespace totales_ventana

void FrmMvVentasTotales::Carga()
{
    if (cargada_)
        return;
    cargada_ = true;
    CreaControles();
    ConectaEntradaRapida();
    qApp->installEventFilter(this);
    Form_Load();
    // Every caption whole in the design's places, once the load has put in
    // the quick buttons' and the sections' own.
    MuestraTextosEnteros(this);
}

ControlesTotales& FrmMvVentasTotales::Controles()
{
    Carga();
    return c_;
}

QLineEdit* FrmMvVentasTotales::Campo(const QString& DataField)
{
    Carga();
    QList<QWidget*> arreglo;
    for (QLineEdit* t : c_.TxtFields)
        arreglo.append(t);
    const int indice = gControles->IndiceDataField(DataField, arreglo);
    if (indice < 0)
        vb::Raise(kErrorElementoInexistente);
    return c_.TxtFields[indice];
}

GrillaTexto& FrmMvVentasTotales::MSFlexGrid2()
{
    Carga();
    return c_.MSFlexGrid2->grilla();
}

void FrmMvVentasTotales::Show(int modo)
{
    if (modo == 1) {
        if (isVisible())
            vb::Raise(kErrorVentanaVisible);
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != this)
            vb::Raise(kErrorOtraVentanaModal);
    }
    Carga();
    // Activate comes once the window is up, as the window system raises it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            try {
                Form_Activate();
            } catch (const vb::ErrorVB& e) {
                TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("Form_Activate"));
            }
        },
        Qt::QueuedConnection);
    if (modo == 1)
        exec();
    else
        show();
}

void FrmMvVentasTotales::Hide() { hide(); }

bool FrmMvVentasTotales::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !isVisible())
        return QDialog::eventFilter(objeto, evento);
    auto* widget = qobject_cast<QWidget*>(objeto);
    QWidget* foco = focusWidget();
    // Each key once: on its first delivery, to the focused control of this
    // window (or to the window when none has the focus).
    const bool primero = foco ? objeto == foco : objeto == this;
    if (!widget || !primero || !(widget == this || isAncestorOf(widget)))
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    int codigo = UtilDex::CodigoTeclaVB(tecla->key());
    int shift = (tecla->modifiers() & Qt::ShiftModifier ? 1 : 0) | (tecla->modifiers() & Qt::ControlModifier ? 2 : 0)
                | (tecla->modifiers() & Qt::AltModifier ? 4 : 0);
    const bool escape = codigo == 27;
    // A key with no code of its own here (a comma, a minus, a point) is
    // none of the window's: it goes on to the control.
    if (codigo == 0)
        return QDialog::eventFilter(objeto, evento);
    Form_KeyDown(codigo, shift);
    // Esc has been the Cancel already; the dialog must not act on it again.
    return codigo == 0 || escape;
}

void FrmMvVentasTotales::closeEvent(QCloseEvent* evento)
{
    // The title bar's close box cancels, as Esc does: the caller reads a
    // window that was not accepted.
    CmdCancelar_Click();
    evento->ignore();
}

void FrmMvVentasTotales::reject() { CmdCancelar_Click(); }
