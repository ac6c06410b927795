#pragma once
// FrmConsComprobantes ("Consulta de Comprobantes"): the modal document
// picker. The caller writes the mode (`setTC`: a type such as "FC" or a mode
// word such as "RM/PENDIENTES") and `Filtro`, clears `NroComprobante`, shows
// the window with Mostrar and reads `NroComprobante`, `IdComplemento` and
// `Proveedor` after it closes. The operator narrows the list by part of a
// name or number, sorts it by a column and accepts a row, or ticks several
// purchase orders.
//
// The list is filled in blocks while the window keeps answering: Cancelar
// and closing stop a fill, Aceptar takes the rows listed so far, and Buscar
// abandons the running fill and starts again.

#include "lookup/consulta_cptes.h"
#include "lookup/frm_cons_comprobantes_modelo.h"
#include "platform/ado/recordset.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTableView>
#include <QVector>

class FrmConsComprobantes : public QDialog {
    Q_OBJECT
public:
    explicit FrmConsComprobantes(QWidget* parent = nullptr);
    ~FrmConsComprobantes() override;

    // --- Public texts -----------------------------------------------------
    // The mode as the caller wrote it is kept; after each query TC reads the
    // plain type ("RM" for "RM/PENDIENTES"), which acceptance tests.
    QString TC() const { return TC_; }
    void setTC(const QString& modo);
    QString Filtro;          // extra SQL condition, joined after an AND
    QString NroComprobante;  // the chosen document(s); empty: nothing chosen
    QString IdComplemento;
    QString Proveedor;

    // --- Controls -----------------------------------------------------------
    QLineEdit* TxtNombre = nullptr;
    QLineEdit* TxtNumero = nullptr;
    QPushButton* CmdBuscar = nullptr;
    QTableView* ListView1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    ModeloComprobantes* Modelo = nullptr;  // the rows of ListView1

    // Shows the window modally; returns when it closes. The list is filled
    // before the window shows; a close asked for during that fill ends the
    // call at once.
    int Mostrar();
    int exec() override;

    // --- Routines -----------------------------------------------------------
    void ConsultaCptes();
    int ObtieneIndiceImagen(const QString& tipo) const;
    void Encolumnar();
    void Form_Load();
    void AplicaModoTouch();
    void CmdBuscar_Click();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void ListView1_DblClick();
    void ListView1_ColumnClick(int columna);  // from 1
    void TxtNombre_GotFocus();
    void TxtNumero_GotFocus();
    void TxtNombre_KeyPress(int tecla);
    void TxtNumero_KeyPress(int tecla);
    void Form_Unload();

    // --- State a caller or a test reads ----------------------------------------
    bool Pendiente() const { return modo_.pendiente; }
    bool Transporte() const { return modo_.transporte; }
    bool Touch() const { return touch_; }
    bool Llenando() const { return llenando_; }
    // The statement of the last query, as built (before the data layer's rewriting).
    QString UltimaSentencia() const { return ultimaSentencia_; }
    // The selected row (from 1), 0 when none.
    int FilaSeleccionada() const;
    void SeleccionaFila(int fila);
    // Sizes in twips (15 to a pixel).
    int AnchoTwips() const { return anchoTwips_; }
    int AnchoListaTwips() const { return anchoListaTwips_; }
    int AnchoColumnaTwips(int columna) const;  // from 1
    bool OrdenCreciente() const { return creciente_; }
    int ClaveOrden() const { return claveOrden_; }
    bool Ordenado() const { return ordenado_; }

    // How long a fill runs between two breaths of the window, in ms.
    int msRespiro = 50;

    static constexpr int kTwipsPorPixel = 15;
    static constexpr int kAnchoTwips = 11640;
    static constexpr int kAltoTwips = 5220;
    static constexpr int kAnchoTouchTwips = 13730;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

public:
    void done(int resultado) override;

private:
    void Consulta();
    void LeeFilas(errores::Rutina& rutina, bool& fallo);
    void Vuelca(QVector<consulta_cptes::Fila>& bloque);
    void Aceptacion();
    void FijaAnchoColumna(int columna, int twips);
    void FijaAnchoVentana(int twips);

    QString modoPedido_;  // the mode as the caller wrote it
    QString TC_;
    consulta_cptes::Modo modo_;
    ado::Recordset rs_;
    QVector<int> anchosTwips_;
    QString ultimaSentencia_;
    int anchoTwips_ = kAnchoTwips;
    int anchoListaTwips_ = 11535;
    bool touch_ = false;
    bool cargado_ = false;
    bool cerrada_ = false;  // closed since the last exec began
    bool llenando_ = false;
    bool detener_ = false;
    bool reiniciar_ = false;
    bool creciente_ = true;
    bool ordenado_ = false;
    int claveOrden_ = 0;
};
