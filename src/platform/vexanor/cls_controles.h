#pragma once
// clsControles: the outside library's helpers for a window's input fields.
// Shared instance gControles.
//
// An input-field array is the list of its elements in index order; each
// element carries its index in the dynamic property "Index" and its column
// name in "DataField".

#include "platform/vexanor/compartida.h"

#include <QList>
#include <QString>

class QWidget;
namespace ado {
class Recordset;
}

class clsControles {
public:
    // The index of the first element (in index order) whose DataField equals
    // `DataField` ignoring case; -1 when none does.
    int IndiceDataField(const QString& DataField, const QList<QWidget*>& arreglo) const;
    // Whether the key code confirms a field (Enter).
    bool EsTeclaAceptar(int KeyCode) const;
    // Moves the focus from `control` to the next field of its window.
    void PasaFoco(QWidget* control, int KeyCode) const;
    // The typed character as the field takes it; 0 cancels it. Every key
    // passes as typed.
    int FiltraTecla(QWidget* control, int KeyAscii) const;

    // Copies each column of the recordset's current row into the element
    // whose DataField names it (letter case ignored); a Null column empties
    // its box. Columns without an element are passed over.
    void CargaDesdeRecordset(const QList<QWidget*>& arreglo, const ado::Recordset& rs) const;
    // Empties the window's data controls: every text box and check box that
    // carries a DataField. Controls without one (option boxes) keep their state.
    void LimpiaFormulario(QWidget* ventana) const;
    // Selects the whole text of a text box.
    void SeleccionaTexto(QWidget* control) const;
};

extern vexanor::Compartida<clsControles> gControles;
