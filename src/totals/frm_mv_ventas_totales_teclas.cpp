// The totals window's keys, tab switch and command buttons: F5, Esc, F2 and
// Shift+Enter before any control; "Aceptar e imprimir" and "Aceptar /
// enviar e-mail" press their button of the sales window's toolbar; Cancel
// hands the window back not accepted.
#include "totals/frm_mv_ventas_totales.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include "common/formatos.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"
#include "totals/frm_mv_ventas.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace totales_ventana;

void FrmMvVentasTotales::Form_KeyDown(int& KeyCode, int Shift)
{
    Carga();
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        switch (KeyCode) {
        case 116:
            CmdConsultar();
            break;
        case 27:
            CmdCancelar_Click();
            break;
        case 113:
            CmdAceptar_Click();
            break;
        case 13:
            if (Shift == 1) {
                const int solapa = c_.SSTab1->currentIndex();
                c_.SSTab1->setCurrentIndex(solapa < c_.SSTab1->count() - 1 ? solapa + 1 : 0);
                KeyCode = 0;
            }
            break;
        default:
            break;
        }
    });
}

void FrmMvVentasTotales::SSTab1_Click(int PreviousTab)
{
    Q_UNUSED(PreviousTab);
    Carga();
    errores::Rutina r = errores::Rutina::silenciosa();
    const int solapa = c_.SSTab1->currentIndex();
    r.paso([&] { mUsaMultiplesDescuentos = CfgSi(QStringLiteral("UsaMultiplesDescuentosCompras")); });
    r.paso([&] { c_.LBLTOTAL->setText(TextoTotal(Campo(QStringLiteral("total"))->text())); });
    r.paso([&] {
        if (!pEsProveedores) {
            c_.Frame1->hide();
            c_.Label1->hide();
        }
    });
    if (solapa == 0) {
        r.paso([&] { setWindowTitle(QStringLiteral("Totales")); });
    } else if (solapa == 1) {
        r.paso([&] { setWindowTitle(QStringLiteral("Totales - Carga de Medios de Pago")); });
        r.paso([&] {
            if (pCotizacion > vb::Moneda(1)) {
                pTotalCobrarComanda = pTotal * pCotizacion;
                c_.LBLTOTAL->setText(TextoTotal(pTotalCobrarComanda.toString()));
            }
        });
        r.paso([&] { c_.TxtAux1->setFocus(); });
        r.paso([&] { MuestraVuelto(); });
    }
    r.paso([&] { gFunciones->InicializaFormulario(this, 0); });
    if (solapa == 1) {
        r.paso([&] { c_.MSFlexGrid2->setFocus(); });
        r.paso([&] { c_.MSFlexGrid2->grilla().SetCol(0); });
    } else if (solapa == 0) {
        r.paso([&] { c_.TxtFields[1]->setFocus(); });
    }
}

void FrmMvVentasTotales::Command2_Click()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([] { FrmMvVentas::tbarimp().SetValue(1, 1); });
    r.paso([&] { CmdAceptar_Click(); });
}

void FrmMvVentasTotales::Command1_Click()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([] { FrmMvVentas::tbarimp().SetValue(5, 1); });
    r.paso([] { gEnviarMailAlAceptar = true; });
    r.paso([&] { CmdAceptar_Click(); });
}

void FrmMvVentasTotales::CmdConsulta_Click()
{
    try {
        CmdConsultar();
    } catch (const vb::ErrorVB& e) {
        // The lookup traps nothing; its failure is reported, not fatal.
        TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("CmdConsulta_Click"));
    }
}

void FrmMvVentasTotales::CmdCancelar_Click()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([] { gEnviarMailAlAceptar = false; });
    r.paso([&] { mAceptando = false; });
    r.paso([&] { pImprimirRecibo = false; });
    r.paso([&] { pAcepto = false; });
    r.paso([&] { hide(); });
}
