#pragma once
// The floating cell editor of the small entry dialogs (serials and lots,
// positions and lots): a key on the grid opens the edit box over the
// current cell, the accept key validates the text through the dialog and
// moves the current cell, and leaving the cell writes the text into it only
// when the dialog accepts it. What differs between the dialogs is a table of
// settings (AjustesEditorCelda); what the window does on screen (placing
// the box, focus, scrolling) is the host's (AnfitrionEditorCelda).

#include "documents/caja_edicion.h"
#include "documents/grilla_texto.h"

#include <QList>
#include <QString>
#include <functional>

// What a dialog tells the editor about its grid.
struct AjustesEditorCelda {
    // The columns the editor opens on.
    std::function<bool(const GrillaTexto&, long columna)> editable;
    // The quantity columns: DataField "Cantidad", no length limit.
    std::function<bool(const GrillaTexto&, long columna)> cantidad;
    // The column where Enter moves down a row (grids named "msflexgrid1").
    std::function<long(const GrillaTexto&)> ultimaEditable;
    // The current column after Enter; `bajo` tells whether it moved a row down.
    std::function<long(const GrillaTexto&, long columna, bool bajo)> columnaTrasEnter;
    // Enter on the last editable column of the last row: the accept button
    // takes the focus (true) or the current column becomes 1 (false).
    bool ultimaFilaVaAlBotonAceptar = false;
    // Grid errors passed over without a message.
    QList<long> erroresPasados;
    // When set, the box's DataField, Tag and MaxLength for a column come
    // from here instead of the quantity rule.
    std::function<void(CajaEdicion&, long columna)> propiedades;
    // When set, Enter moves the current cell this way (after writing the box
    // back) instead of by the last editable column.
    std::function<void(GrillaTexto&)> moverTrasEnter;
    // Down also goes back to column 0.
    bool abajoAColumnaCero = false;
    // When set, asked of a cell the editor would open: true when the cell
    // is passed over instead (it has moved the current cell on itself) and
    // the box stays shut.
    std::function<bool(GrillaTexto&, long columna)> celdaDePaso = nullptr;
};

// The dialog that hosts the editor.
class AnfitrionEditorCelda {
public:
    virtual ~AnfitrionEditorCelda() = default;
    // The dialog's validation of the box's text: true when accepted (a
    // refusal has shown its message).
    virtual bool CampoValida(CajaEdicion& editor) = 0;
    // Shows the box over the current cell and gives it the focus.
    virtual void ColocaEditor() {}
    virtual void FocoGrilla() {}
    virtual void FocoAceptar() {}
    // Scrolls the grid one row when the current cell lies below its bottom.
    virtual void MuestraCeldaActual() {}
};

class EditorCeldaDialogo {
public:
    // Grid error codes the tables name.
    static constexpr long kLlamadaNoValida = 5;
    static constexpr long kColumnaNoValida = 30010;
    static constexpr long kTeclaEnter = 13, kTeclaEsc = 27, kTeclaArriba = 38, kTeclaAbajo = 40;

    EditorCeldaDialogo(AjustesEditorCelda ajustes, AnfitrionEditorCelda& anfitrion);

    // DataField, MaxLength and Tag of the box for a column.
    void Text_Propiedades(const GrillaTexto& grilla, CajaEdicion& editor, long columna) const;
    // Opens the box over the current cell with the typed character: codes 0
    // to 32 keep the cell's text (caret at its end), any other starts the
    // text with that character. `cursor` receives the caret position.
    void MsflexGridEdt(GrillaTexto& grilla, CajaEdicion& editor, int KeyAscii, int* cursor = nullptr);
    // A key pressed in the open box: Enter validates and moves; Esc, Up and
    // Down move. True when the key was handled.
    bool TeclaEditor(GrillaTexto& grilla, CajaEdicion& editor, int KeyCode);
    // Moves after the box closed (Enter, Esc, Up, Down). Errors other than
    // the passed-over ones go to the error dialog as "EditKeyCode".
    void EditKeyCode(GrillaTexto& grilla, CajaEdicion& editor, int KeyCode, int Shift);
    // Leaving the cell (a click, the grid taking the focus, accept): the
    // open box's text goes into the current cell when the dialog accepts it.
    // False when it refused; the box then stays open with its text.
    bool Confirma(GrillaTexto& grilla, CajaEdicion& editor);

private:
    void Escribe(GrillaTexto& grilla, CajaEdicion& editor);
    // A box open on a number cell holds a number as the one reading of a
    // typed number reads it (or nothing), and a quantity one its column
    // holds; any other text is told and the box stays open. True when the
    // text may go into the cell.
    bool NumeroAceptado(const GrillaTexto& grilla, CajaEdicion& editor) const;
    long UltimaEditable(const GrillaTexto& grilla) const;

    AjustesEditorCelda ajustes_;
    AnfitrionEditorCelda& anfitrion_;
};
