#pragma once
// Lib_FrmCons3, "Consulta...": the modal list in which a lookup shows the
// rows of its query, one column per field and above each column a search
// box. The operator types to find a row, re-queries with F5, sorts by a
// header, and picks a row or ticks several; the choice is left in the
// public variables for the lookup service to read.
//
// The caller sets the inputs, then shows the window (its load fills the
// list on the first show) or calls Carga() first. Accept and Cancel hide
// the window; the caller reads the outputs and releases the window.

#include "platform/vb/coleccion.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/compartida.h"

#include <QDialog>
#include <QList>
#include <QString>

class ModeloConsulta;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QTreeView;
class QWidget;

#include "platform/ado/recordset.h"
#include "platform/sql/busqueda_en_columnas.h"

class Lib_FrmCons3 : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // --- Public variables (inputs unless said otherwise) ---------------------
    // Text colours of article rows: no reorder point and stock; stock above
    // the reorder point; below it; any other case.
    vb::Variant StkNivel1;
    vb::Variant StkNivel2;
    vb::Variant StkNivel3;
    vb::Variant StkNivel4;
    // "SI" (any case) switches the stock colours on.
    QString MuestraStock;
    // The statement whose rows fill the list; the window changes it itself
    // (F5, the date sort, the new search). Blank: an empty window.
    QString sql;
    // The column, by header text, whose value a choice returns.
    QString CampoDevuelto;
    // Further columns a single choice returns in Valores, in order.
    vb::RefColeccion CmpsDevueltos;
    // Tick boxes on the rows; a choice returns every ticked row.
    bool CheckBoxes = false;
    // Connection string handed over by the lookup service; kept.
    QString gConnString;
    // Output: the value of a single choice; empty after a cancel.
    vb::Variant ValorDevuelto;
    // Search text put into the first box at load; ignored when blank.
    QString FiltroInicial;
    // Kept.
    QString CampoBusqueda;
    // The list sorts its rows itself; else they stay in the query's order.
    bool OrdenarPorLwv = false;
    // Outputs of a choice; every load starts them empty.
    vb::RefColeccion Valores;
    vb::RefColeccion Cantidades;
    // The quantity keys act on the column headed "**Cantidad".
    bool UsaCantidades = false;
    // With CheckBoxes, the "|"-separated values of CampoDevuelto ticked at
    // load; "@10" widens the columns of a lookup that is not of articles.
    QString ValoresDefault;
    // Form of the F5 condition: every typed word anywhere in the column.
    bool CfgUsaConsultaLIKE = false;
    // Write the column widths at unload (nothing sets it in this program).
    bool GrabarCfg = false;
    // Query through gDBConsultas instead of gDB (reset at unload).
    bool UsarUDBC = false;

    // --- Controls --------------------------------------------------------------
    QPushButton* CmdNuevo = nullptr;
    QPushButton* CmdTodos = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* picFields = nullptr;
    QList<QComboBox*> CmbSearch;  // element i stands above column i+1
    QTreeView* ListView1 = nullptr;
    QLabel* lblFieldName = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;
    QMenu* MNU_Emergente = nullptr;
    QAction* MNU_Llena = nullptr;
    QAction* MNU_Separador = nullptr;
    QAction* MNU_Cancelar = nullptr;
    // The rows of ListView1.
    ModeloConsulta* Lista = nullptr;

    // --- Load, columns, rows, widths ------------------------------------------
    // Runs the load when it has not run yet (as the first touch of a control does).
    void Carga();
    bool Cargada() const { return cargada_; }
    // The load; F5, the date sort and the new search run it again.
    void Form_Load();
    void Encolumnar();
    // Arguments accepted and not used.
    void Leer(long Cdesde = 1, long Cuantas = 0);
    void CalcularAncho();
    void Form_Resize();
    void HScroll1_Change();
    void Form_Unload();

    // --- Remembered column widths (CONSULTASLEN.QZV) ---------------------------
    // Applies every line of TablaConsulta in the width file, the last one
    // winning; the search boxes follow their columns. A lookup over
    // Stk_ma_articulos takes the line of VT_MA_ARTICULOS from then on. A
    // short line keeps the widths set so far.
    void LeerAnchos();
    // With GrabarCfg, stores the columns' widths as TablaConsulta's line.
    // Raises vb::ErrorVB when the file cannot be written.
    void GrabarAnchos();

    // --- Search --------------------------------------------------------------
    // Column (from 1) whose header, trimmed, is `Columna`, ignoring case; 0 when none.
    int IndiceColumna(const QString& Columna) const;
    // First row (from 1), in list order, whose value in column Clave+1
    // begins with QueValor, ignoring case; 0 when none.
    long Busqueda(long Clave, const QString& QueValor);
    void OrdenarPorFecha(const QString& Cual);
    void CmbSearch_Change(int Index);
    void CmbSearch_GotFocus(int Index);
    void CmbSearch_LostFocus(int Index);
    void CmbSearch_KeyDown(int Index, int KeyCode, int Shift);
    void CmdNueva_Click();
    // Column from 1.
    void ListView1_ColumnClick(int columna);

    // --- Choice --------------------------------------------------------------
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdTodos_Click();
    void CmdNuevo_Click();
    // `texto`: what the key types, if anything. True when the key was used.
    bool ListView1_KeyDown(int KeyCode, int Shift, const QString& texto = {});
    // Keys the window sees before its controls; true when consumed.
    bool Form_KeyDown(int KeyCode, int Shift);

    // --- A list of given texts (option lists, the lines of a file) ---------------
    // For a caller that fills the list itself after an empty load: caption
    // and only column Titulo (also CampoDevuelto), CmdNueva hidden, no
    // query; one row per text, ticked where `marcadas` says; the window 120
    // twips wide per character of `largo`, up to the screen's width.
    void MuestraTextos(const QString& Titulo, bool casillas, const QStringList& textos,
                       const QList<bool>& marcadas, int largo);
    // Whether the operator closed the window with its close box.
    bool CerradaConLaCaja() const { return cerradaConCaja_; }

    // --- The selected row ------------------------------------------------------
    // From 1; 0 when no row is selected.
    long FilaSeleccionada() const;
    // Selects row r (from 1) and scrolls it into view; 0 clears the selection.
    void SeleccionaFila(long fila);

    // --- Private state, readable for the service and tests ---------------------
    bool EsConsultaArticulos() const { return esConsultaArticulos_; }
    const QString& SqlOriginal() const { return sqlOriginal_; }
    const QString& SqlBase() const { return sqlBase_; }
    const QString& TablaConsulta() const { return tablaConsulta_; }
    int IndiceComboActivo() const { return indiceComboActivo_; }
    // The text typed in a search box matches no row: no row is selected, the
    // top label says so, and Accept takes nothing and keeps the window open.
    bool SinCoincidencias() const { return sinCoincidencias_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* event) override;

public slots:
    // Esc and the close box (through QDialog's close) cancel.
    void reject() override;

private:
    QComboBox* NuevoCombo(int indice);
    void AbreConsulta();
    void CierraConsulta();
    // Text of row `fila` (from 1) in the named column; empty when no such column.
    QString TextoEnColumna(long fila, const QString& columna) const;
    // The quantity cell's number, read with the separator it was written with.
    double CantidadEnCelda(long fila, int columna) const;
    void CantidadTecleada(long fila);
    void CantidadMasUno(long fila, double cambio);
    // The quantity column; raises when the statement has none.
    int ColumnaCantidad() const;
    void InformaFaltante();
    // Shows in Label1 whether the typed search found a row.
    void MuestraCoincidencia(bool hay);

    bool cargada_ = false;
    bool esConsultaArticulos_ = false;
    QString sqlOriginal_;
    QString sqlBase_;
    // The F5 search: the statement it started from and each condition typed
    // since, joined into `sql` at every F5; the joined text is never split
    // again (a typed value may hold any text). `sqlBuscada_` is the statement the last F5 loaded; another
    // statement in `sql` starts a new search.
    QString sqlInicioBusqueda_;
    QList<sqlsrv::BusquedaEnColumna> condicionesBusqueda_;
    // The statement an F5 has already opened, taken by the load that follows.
    ado::Recordset consultaAbierta_;
    QString sqlAbierta_;
    bool hayConsultaAbierta_ = false;
    QString sqlBuscada_;
    QString tablaConsulta_;
    int indiceComboActivo_ = 0;
    bool sinCoincidencias_ = false;
    bool llenaConPosiblesValores_ = false;
    bool cerradaConCaja_ = false;
    ado::Recordset rs_;
};

// The default instance of the window, created on first use.
extern vexanor::Compartida<Lib_FrmCons3> gLib_FrmCons3;

// VB's key code of a key press (65 for A, 116 for F5, 97 for the keypad's 1...),
// 0 for a key without one; `shift` receives VB's 1 shift, 2 ctrl, 4 alt.
int CodigoTeclaVB(const class QKeyEvent* event, int* shift = nullptr);
