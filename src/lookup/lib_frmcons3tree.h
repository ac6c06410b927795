#pragma once
// Lib_FrmCons3Tree, "Consulta...": the modal window in which a lookup shows
// its rows as a tree. Product families nest under the nearest shorter code
// before them; any other query (code, description) nests each code under the
// longest code that begins it. The operator finds a node by typing the start
// of its code or description, narrows the query with F5, and accepts one node
// (ValorDevuelto: the code as stored in the table of its kind) or, with
// CheckBoxes, the ticked ones (Valores).
//
// The caller sets sql, CampoDevuelto and CheckBoxes, then shows the window
// (its load builds the tree) or calls Carga() first. Accept and Cancel hide
// the window; the caller reads ValorDevuelto and Valores and drops it.

#include "platform/sql/busqueda_en_columnas.h"
#include "platform/ado/recordset.h"
#include "platform/vb/coleccion.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/compartida.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class ModeloArbol;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;
class QWidget;

class Lib_FrmCons3Tree : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    // --- Public variables ------------------------------------------------------
    // The lookup query: first column the code, second its description. The
    // families tree puts its own query here; each F5 adds a condition.
    QString sql;
    // The kind of code to return (letter case ignored): "IDFAMILIA",
    // "IDPOSICION" or "CODIGO" (cost centre, else account).
    QString CampoDevuelto;
    // Not read; Cancel sets it to none.
    vb::RefColeccion CmpsDevueltos;
    // Tick boxes on the nodes; accept returns the ticked codes in Valores.
    bool CheckBoxes = false;
    // The members below up to Cantidades give the window the list window's
    // shape; the tree does not use them.
    QString gConnString;
    // Output: the chosen code as stored in its table; empty after a cancel
    // or when the code is not found.
    vb::Variant ValorDevuelto;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    // Output of a check-box choice, in node order; new at every load, none
    // after a cancel.
    vb::RefColeccion Valores;
    vb::RefColeccion Cantidades;

    // --- Controls --------------------------------------------------------------
    QFrame* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;
    QWidget* picFields = nullptr;
    QTreeView* TreeV = nullptr;
    QList<QComboBox*> CmbSearch;  // one element
    QLabel* lblFieldName = nullptr;
    QMenu* MNU_Emergente = nullptr;
    QAction* MNU_Llena = nullptr;
    QAction* MNU_Separador = nullptr;
    QAction* MNU_Cancelar = nullptr;
    // The nodes of TreeV.
    ModeloArbol* Nodos = nullptr;

    // --- Routines --------------------------------------------------------------
    // Runs the load when it has not run yet.
    void Carga();
    bool Cargada() const { return cargada_; }
    void Form_Load();
    // The families tree, from its own query over the families view.
    void ArmarTreeVFamilias();
    // The tree of sql's rows; the argument is accepted and not used.
    void ArmarTreeVAutomatico(const vb::Variant& = {});
    void CmbSearch_Change(int Index);
    void CmbSearch_KeyDown(int Index, int KeyCode, int Shift);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    // The operator ticked or unticked node `nodo` (from 0).
    void TreeV_NodeCheck(int nodo);
    void Form_Unload();

    // The selected node, from 0; -1 when none.
    int NodoSeleccionado() const;
    // Selects node `nodo` (from 0) and scrolls it into view.
    void SeleccionaNodo(int nodo);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* event) override;

public slots:
    // Esc and the close box cancel.
    void reject() override;

private:
    // The builder that the window's own statement asks for.
    void Arma();
    // sql without the conditions F5 added: the text to cut or search, since
    // the conditions hold what the operator typed.
    QString SentenciaPropia() const;
    // Rebuilds the tree: the families under their "relative" column, any
    // other query's rows under the longest code that begins theirs.
    void ArmaDesde(bool familias);

    bool cargada_ = false;
    // The statement F5 narrows and the
    // conditions of the searches made on it, each with its typed text as a
    // literal; sqlBuscada_ is the statement they gave, so a sql set since
    // (the families query, a new lookup) starts a new search.
    QString sqlPropia_;
    QList<sqlsrv::BusquedaEnColumna> condiciones_;
    // The statement an F5 has already opened, read by the load that follows.
    ado::Recordset consultaAbierta_;
    bool hayConsultaAbierta_ = false;
    QString sqlBuscada_;
};

// The default instance of the window, created on first use.
extern vexanor::Compartida<Lib_FrmCons3Tree> gLib_FrmCons3Tree;
