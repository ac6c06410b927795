#pragma once
// The on-screen side of the floating cell editor for a window with one
// grid and one edit box: it places the box over the grid's current cell,
// sends keys typed on the grid and in the box to the editor, and lets a
// click on another cell through only when the open box's text is accepted.
// The window keeps its own validation and its accept button.

#include "documents/caja_edicion_qt.h"
#include "documents/editor_celda_dialogo.h"

#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;
class VistaGrilla;

class EditorCeldaVista : public QObject, private AnfitrionEditorCelda {
public:
    // `valida` is the window's check of the box's text; `aceptar` takes the
    // focus when Enter leaves the last cell (may be null).
    EditorCeldaVista(QWidget* ventana, VistaGrilla* grilla, QLineEdit* caja, AjustesEditorCelda ajustes,
                     std::function<bool(CajaEdicion&)> valida, QWidget* aceptar);

    void Text_Propiedades(long columna);
    void MsflexGridEdt(int KeyAscii);
    void EditKeyCode(int KeyCode, int Shift = 0);
    bool TeclaEditor(int KeyCode);
    // Moves to another cell after confirming the open box; false (and the
    // current cell kept) when its text was refused.
    bool SeleccionaCelda(long fila, long columna);
    // The open box's text into the current cell when accepted.
    bool Confirma();
    CajaEdicion& Editor() { return caja_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool CampoValida(CajaEdicion& editor) override { return valida_(editor); }
    void ColocaEditor() override;
    void FocoGrilla() override;
    void FocoAceptar() override;
    void MuestraCeldaActual() override;
    GrillaTexto& Grilla();

    QWidget* ventana_;
    VistaGrilla* grilla_;
    QWidget* area_; // the grid's viewport
    QLineEdit* texto_;
    QWidget* aceptar_;
    std::function<bool(CajaEdicion&)> valida_;
    CajaEdicionQt caja_;
    EditorCeldaDialogo edicion_;
};
