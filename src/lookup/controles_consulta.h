#pragma once
// The controls that the list and the tree lookup windows both carry, built
// alike: places and sizes in twips.

#include "platform/errors/rutina.h"

#include <QString>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QObject;
class QPushButton;
class QWidget;

namespace controles_consulta {

void Coloca(QWidget* control, double x, double y, double ancho, double alto);

// Search box `indice` of the CmbSearch array: editable, its list unused;
// `filtro` sees its keys and focus.
QComboBox* CajaDeBusqueda(QWidget* padre, int indice, QObject* filtro);
// lblFieldName(0): hidden, Tahoma 8.25.
QLabel* EtiquetaDeCampo(QWidget* padre);

// Frame1 and its three buttons: "&Aceptar" (the default), "&Cancelar" and
// "&Nueva Busqueda", each `anchoBoton` x `altoBoton` at the given lefts.
struct Botones {
    QFrame* Frame1;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;
    QPushButton* CmdNueva;
};
Botones BotonesDeConsulta(QWidget* ventana, double x, double y, double ancho, double alto, const double (&izquierdas)[3],
                          double anchoBoton, double altoBoton);

// MNU_Emergente: "Llenar Con Posibles Valores", a separator, "Cancelar".
struct Menu {
    QMenu* MNU_Emergente;
    QAction* MNU_Llena;
    QAction* MNU_Separador;
    QAction* MNU_Cancelar;
};
Menu MenuEmergente(QWidget* ventana);

// Gives the window its Frame1 with the three buttons and its pop-up menu.
template <class Ventana>
void PonBotonesYMenu(Ventana& ventana, double x, double y, double ancho, double alto, const double (&izquierdas)[3],
                     double anchoBoton, double altoBoton)
{
    const Botones b = BotonesDeConsulta(&ventana, x, y, ancho, alto, izquierdas, anchoBoton, altoBoton);
    ventana.Frame1 = b.Frame1;
    ventana.CmdAceptar = b.CmdAceptar;
    ventana.CmdCancelar = b.CmdCancelar;
    ventana.CmdNueva = b.CmdNueva;
    const Menu m = MenuEmergente(&ventana);
    ventana.MNU_Emergente = m.MNU_Emergente;
    ventana.MNU_Llena = m.MNU_Llena;
    ventana.MNU_Separador = m.MNU_Separador;
    ventana.MNU_Cancelar = m.MNU_Cancelar;
}

// Down, Up, Page Down and Page Up in a search box take the focus to the list.
inline bool VaALaLista(int KeyCode)
{
    return KeyCode == 40 || KeyCode == 38 || KeyCode == 34 || KeyCode == 33;
}

// The keys a search box hands to its window: F5 and the list keys to
// CmbSearch_KeyDown, Enter to accept, Esc to cancel. True when used.
template <class Ventana>
bool TeclaDeCaja(Ventana& ventana, int indice, int KeyCode, int Shift)
{
    if (KeyCode == 116 || VaALaLista(KeyCode)) {
        ventana.CmbSearch_KeyDown(indice, KeyCode, Shift);
        return true;
    }
    if (KeyCode == 13) {
        ventana.CmdAceptar_Click();
        return true;
    }
    if (KeyCode == 27) {
        ventana.reject();
        return true;
    }
    return false;
}

// Cancel of either window: nothing chosen, no collections, the window
// hidden; a failing step is passed over.
template <class Ventana>
void Cancela(Ventana& ventana)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { ventana.ValorDevuelto = QString(); });
    r.paso([&] {
        ventana.CmpsDevueltos = nullptr;
        ventana.Valores = nullptr;
    });
    r.paso([&] { ventana.hide(); });
}

} // namespace controles_consulta
