#pragma once
// FrmCargaLotesySeries: the modal dialog where the operator gives the serial
// numbers or lots of one document line. Entries mode: one grid row per unit,
// one serial or lot typed per row. Exits mode (EsConsultaDeSerieLote): the
// lots and serials with stock in a deposit, a proposal of how the quantity
// is taken from them, and a quantity per row the operator may correct.
//
// The creator sets the properties, calls CargaDatos, then shows the dialog
// modally or (MostrarForm false) calls CmdAceptar_Click at once, and reads
// Series, Lotes and Cantidad back. Accept and cancel only hide it.

#include "documents/editor_celda_vista.h"

#include <QDialog>
#include <QLineEdit>
#include <memory>

class ClsCmnCptes;
class GrillaTexto;
class QLabel;
class QPushButton;
class QToolBar;
class VistaGrilla;

class FrmCargaLotesySeries : public QDialog {
    Q_OBJECT
public:
    explicit FrmCargaLotesySeries(QWidget* padre = nullptr);
    ~FrmCargaLotesySeries() override;

    // --- Properties the creator sets and reads back -------------------------
    QString Deposito;
    bool MostrarForm = false;
    bool EsConsultaDeSerieLote = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsSerieYLote = false;
    bool EsTalle = false;
    double Cantidad = 0;
    QString IdDeposito;
    QString Articulo;
    QString ArticuloDescripcion;
    QString SeriesAnteriores;
    QString LotesAnteriores;
    QString Series;
    QString Lotes;
    QString SeriesExistentes;
    QString LotesExistentes;

    // --- Operations ---------------------------------------------------------
    // Checks the grid against the quantity, builds Series and Lotes and hides
    // the dialog; a refused check leaves the dialog and the properties as
    // they were. Text still open in the editor is validated and kept first.
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    // Prepares the dialog from the properties: caption, label, grid rows,
    // the earlier and existing lists, the proposal.
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    void VerificaExistenciasEnGrilla();
    // Every blank cell of column 1 takes row 1's text.
    void CompletaTodoIgual();
    // First-fit of Cantidad over the rows' stock into column 3.
    void CompletaCantidades();
    // The editor's validation: true when the text is accepted.
    bool CampoValida(CajaEdicion& editor);
    // The sum of column 3 leaving out row MenosCual (-1: none).
    double SumaFilas(long MenosCual);
    bool ValidaCantidadCantidadPedida();

    // The cell editor, as the grid and the edit box call it.
    void MsflexGridEdt(int KeyAscii);
    void EditKeyCode(int KeyCode, int Shift = 0);
    void Text_Propiedades(long columna);
    // A key pressed in the open editor (Enter, Esc, Up, Down).
    bool TeclaEditor(int KeyCode);
    // The operator picks another cell (a click): the open editor's text is
    // kept only when valid; otherwise the current cell stays.
    bool SeleccionaCelda(long fila, long columna);
    // The toolbar's buttons: fill the cells below with the current cell's
    // text, or blank them.
    void LlenaCeldas();
    void BlanqueaCeldas();

    GrillaTexto& Grilla();
    CajaEdicion& Editor() { return edicion_->Editor(); }

private:
    void AjustaAnchoColumnas();
    void ProponeCantidades();
    void VerificaAnterioresSalidas();
    void VerificaAnterioresEntradas();
    // "|" and an entry per data row of the column ("-" for a blank cell);
    // empty when only blanks are left without the "|".
    QString ListaColumna(long columna);
    QString ListaClaves();
    QString ClaveFila(long fila);
    QStringList ClavesLoteGrilla();
    ClsCmnCptes& Cptes();

    QToolBar* Toolbar1 = nullptr;
    QLabel* lblArticulo = nullptr;
    VistaGrilla* MSFlexGrid1 = nullptr;
    QLineEdit* TxtEdit = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    EditorCeldaVista* edicion_ = nullptr;
    std::unique_ptr<ClsCmnCptes> cptes_;
    bool fallaValidacion_ = false;
    bool formatoAsterisco_ = false;
};
