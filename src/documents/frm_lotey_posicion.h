#pragma once
// FrmLoteyPosicion: the modal dialog where the operator spreads the quantity
// of one document line over the storage positions (and lots) of a deposit.
// It lists the positive balances in the line's unit, puts an earlier
// distribution back or proposes one, lets the operator type quantities in
// column 4, and on accept builds Posiciones and Lotes. It writes nothing.
//
// The creator sets the properties, calls CargaDatos, shows it modally and
// reads Posiciones, Lotes and Cantidad1 back; Aceptada() tells whether the
// operator accepted.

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

class FrmLoteyPosicion : public QDialog {
    Q_OBJECT
public:
    explicit FrmLoteyPosicion(QWidget* padre = nullptr);
    ~FrmLoteyPosicion() override;

    // --- Properties the creator sets and reads back -------------------------
    QString Deposito;
    QString IUNIDAD;
    bool MostrarForm = false;
    bool EsConsultaDePosicionLote = false;
    bool EsPosicion = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsPosicionYLote = false;
    double Cantidad1 = 0;
    QString IdDeposito;
    QString Articulo;
    QString ArticuloDescripcion;
    QString PosicionesAnteriores;
    QString LotesAnteriores;
    QString Posiciones;
    QString Lotes;

    // --- Operations ---------------------------------------------------------
    // Checks the total against Cantidad1, builds the lists and hides the
    // dialog; a refused check leaves it open and the properties unchanged.
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CargaDatos();
    void InicializaGrid();
    // The balances by position (and lot), the no-position row, and either the
    // earlier lists put back or the proposal.
    void VerificaAnteriores();
    void CompletaTodoIgual();
    bool CampoValida(CajaEdicion& editor);
    double SumaFilas(long MenosCual);
    bool ValidaCantidadCantidadPedida();
    // The proposal: first fit of Cantidad1 over DISPONIBLE into CANT.
    void ProponeCantidades();
    // The toolbar's buttons 1 to 3.
    void BotonBarra(int indice);
    // True once the operator accepted.
    bool Aceptada() const { return aceptada_; }

    // The cell editor, as the grid and the edit box call it.
    void MsflexGridEdt(int KeyAscii);
    void EditKeyCode(int KeyCode, int Shift = 0);
    void Text_Propiedades(long columna);
    bool TeclaEditor(int KeyCode);
    bool SeleccionaCelda(long fila, long columna);

    GrillaTexto& Grilla();
    CajaEdicion& Editor() { return edicion_->Editor(); }
    QLabel& EtiquetaArticulo() { return *lblArticulo; }

private:
    void AjustaAnchoColumnas();
    void CargaSaldos(bool conLote);
    void CargaSinPosicion();
    void UneAnteriores(const QStringList& posiciones, const QStringList& cantidades, const QStringList& lotes);
    // The last row, when it holds the stock without a position.
    bool EsFilaSinPosicion(long fila);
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
    bool aceptada_ = false;
};
