// The tree lookup window: controls, load, the two tree builders, search,
// accept, ticks and cancel.

#include "lookup/lib_frmcons3tree.h"

#include "lookup/controles_consulta.h"
#include "lookup/medidas_ventana.h"
#include "lookup/modelo_arbol.h"

#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "lookup/lib_frmcons3.h"
#include "platform/errors/rutina.h"
#include "platform/sql/busqueda_en_columnas.h"
#include "platform/sql/texto_propio.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/suelta_ventana.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <vector>

vexanor::Compartida<Lib_FrmCons3Tree> gLib_FrmCons3Tree;

namespace {

// The families with, for each, the greatest shorter code that sorts before
// it (its parent), or NULL at the top. The parent is read from the families
// table itself ("@Admin_"), the list through the user's view.
const QString kConsultaFamilias =
    QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ")
    + QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ")
    + QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) ")
    + QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia");

// Key of the root node and first letter of the other keys: code 0102 becomes key A0102. The root's
// key thus begins every row's key, and a code with no closer parent can hang from the root. Accept
// gets the code back with mid(1), so this prefix must stay one character long.
const QString kRaiz = QStringLiteral("A");

// How many levels below a ticked node take its tick.
constexpr int kNivelesMarcados = 6;

// InStr counts positions from 1 and gives 0 when the text is absent, hence the comparison with 0.
// Letter case is ignored.
bool Contiene(const QString& texto, const QString& buscado)
{
    return vb::InStr(1, texto, buscado, vb::vbTextCompare) > 0;
}

bool Igual(const QString& a, const QString& b)
{
    return vb::StrComp(a, b, vb::vbTextCompare) == 0;
}

// Builds the error handler that the window's routines give to errores::Rutina. The name is
// captured by value, because the handler is called after this function has returned.
errores::Rutina::Manejador Dialogo(const char* rutina)
{
    const QString nombre = QString::fromLatin1(rutina);
    return [nombre](const vb::ErrorVB& e) { return TratamientoErroresGlobal(e, {}, nombre); };
}

// Column `campo` of the row of `tabla` whose `columna` is `codigo`; false
// when there is none.
bool CampoDeFila(const QString& tabla, const QString& codigo, const QString& columna, const QString& campo,
                 vb::Variant& valor)
{
    // The value is read before the recordset closes, and the recordset closes whether or not a row
    // was found. When there is no row, `valor` keeps what it had, so a caller must look at the
    // result before using it.
    ado::Recordset rs;
    const bool existe = gDB->ExisteEnTabla(tabla, codigo, columna, &rs, 8, {}, true);
    if (existe)
        valor = gFunciones->ValorCampo(rs.Fields(campo).Value());
    gDB->CierraRecordset(rs);
    return existe;
}

using controles_consulta::Coloca;

} // namespace

// Builds the controls and connects them, but runs no query: the caller still has to set sql,
// CampoDevuelto and CheckBoxes. The load waits for showEvent or for Carga().
Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    setWindowTitle(QStringLiteral("Consulta..."));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // Room for the buttons below the tree.
    resize(medidas::Px(5910), medidas::Px(4650));

    // The model comes before the view, which takes it in setModel below. Both have Qt parents, so
    // the window deletes them.
    Nodos = new ModeloArbol(this);

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    Coloca(picFields, 0, 0, 5955, 4185);

    TreeV = new QTreeView(picFields);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setModel(Nodos);
    TreeV->setHeaderHidden(true);
    TreeV->setRootIsDecorated(true);
    TreeV->setItemsExpandable(true);
    TreeV->setUniformRowHeights(true);
    TreeV->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click accepts the node, so it must not open an editor on its text.
    TreeV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Coloca(TreeV, 0, 330, 5895, 3705);

    QComboBox* caja = controles_consulta::CajaDeBusqueda(picFields, 0, this);
    Coloca(caja, 0, 0, 5895, 315);
    // eventFilter recognises the search box by its presence in this list, and the search routines
    // reach it by its index, 0.
    CmbSearch.append(caja);

    lblFieldName = controles_consulta::EtiquetaDeCampo(picFields);

    // The pop-up menu is kept for the shape of the window; nothing shows it.
    controles_consulta::PonBotonesYMenu(*this, 0, 4095, 6180, 615, {120, 2040, 3915}, 1695, 495);

    // The tab order and the connections below use the three buttons, so they must come after
    // PonBotonesYMenu, the only step of this constructor that can have set them.
    setTabOrder(caja, TreeV);
    setTabOrder(TreeV, CmdAceptar);
    setTabOrder(CmdAceptar, CmdCancelar);
    setTabOrder(CmdCancelar, CmdNueva);
    caja->setFocus();

    // Typing and choosing an entry from the drop-down run the same search.
    connect(caja, &QComboBox::editTextChanged, this, [this] { CmbSearch_Change(0); });
    connect(caja, &QComboBox::activated, this, [this] { CmbSearch_Change(0); });
    connect(TreeV, &QAbstractItemView::doubleClicked, this, [this] { CmdAceptar_Click(); });
    connect(Nodos, &ModeloArbol::NodeCheck, this, [this](int nodo) { TreeV_NodeCheck(nodo); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree()
{
    // Its children's last events, as QWidget deletes them, must reach none
    // of the routines that read the members about to go.
    ui::SueltaVentana(this);
}

void Lib_FrmCons3Tree::Carga()
{
    if (cargada_)
        return;
    // Raised before the load, so a call that arrives while the load is running returns at once.
    // Later showings keep the tree as it is until Form_Unload lowers the flag.
    cargada_ = true;
    Form_Load();
}

void Lib_FrmCons3Tree::showEvent(QShowEvent* event)
{
    // The load runs before the base handler, so the tree is already built when the dialog finishes
    // its own show work.
    Carga();
    QDialog::showEvent(event);
}

// Also called directly by F5 to reload a window that is already loaded, which Carga() would refuse
// to do. Each run starts a new Valores, empties the model and applies CheckBoxes before Arma()
// adds the nodes.
void Lib_FrmCons3Tree::Form_Load()
{
    cargada_ = true;
    errores::Rutina r(Dialogo("FORM_LOAD"));
    r.paso([&] { Valores = vb::NuevaColeccion(); });
    r.paso([&] { Nodos->Limpia(); });
    r.paso([&] { Nodos->setCheckBoxes(CheckBoxes); });
    r.paso([&] { Arma(); });
    r.paso([&] { gFunciones->InicializaFormulario(this, 0); });
}

QString Lib_FrmCons3Tree::SentenciaPropia() const
{
    // The F5 conditions count only while sql is still the statement they produced. If the caller
    // or the families builder has put another text in sql, the saved statement is out of date and
    // sql itself is returned.
    return !condiciones_.isEmpty() && sql == sqlBuscada_ ? sqlPropia_ : sql;
}

// Chooses the builder by looking for the families view in the statement. Literal values are taken
// out first, so a query that merely compares a column with the text 'v_ta_familias' does not get
// the families tree.
void Lib_FrmCons3Tree::Arma()
{
    if (Contiene(sqlsrv::SinValores(SentenciaPropia()), QStringLiteral("v_ta_familias")))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias()
{
    ArmaDesde(true);
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico(const vb::Variant&)
{
    ArmaDesde(false);
}

// Shared by both builders. It clears the model, adds the root, opens the query, copies the rows to
// memory, adds one node per row, and ends with the root expanded and selected.
void Lib_FrmCons3Tree::ArmaDesde(bool familias)
{
    errores::Rutina r(Dialogo("ArmarTreeVAutomatico"));
    // Paired with TerminaCarga below. Nothing between the two may return from this function, or
    // the model would stay in its loading state.
    Nodos->ComienzaCarga();
    r.paso([&] { Nodos->Limpia(); });
    // Parent -1 puts the node at the top. The root must exist before the rows are added, since
    // families without a parent hang from it.
    r.paso([&] { Nodos->AgregaBajo(-1, kRaiz, QStringLiteral("Consulta...")); });
    // The caller's statement is replaced for good. The new text also names V_TA_FAMILIAS, so a
    // later Arma() picks this same builder again.
    if (familias)
        r.paso([&] { sql = kConsultaFamilias; });
    ado::Recordset rs;
    r.paso([&] {
        // The data layer's rewriting stays out of the window's own text.
        if (!familias && hayConsultaAbierta_) {
            // Lowered before the recordset is taken, so the result F5 opened serves one load and
            // the next one runs sql again.
            hayConsultaAbierta_ = false;
            rs = consultaAbierta_;
            return;
        }
        QString consulta = sql;
        gDB->AbrirRecordset(consulta, rs);
    });
    bool vacia = false;
    // BOF and EOF together mean there are no rows. The moves below would raise an error on such a
    // recordset, so they are skipped and the tree keeps just its root.
    r.paso([&] { vacia = rs.BOF() && rs.EOF_(); });
    struct Fila {
        QString codigo;
        QString descripcion;
        vb::Variant padre;
    };
    std::vector<Fila> filas;
    if (!vacia) {
        r.paso([&] {
            // Going to the last row and back lets the recordset know its full count. RecordCount
            // can be -1 when the count is unknown; std::max turns that into 0 before the
            // conversion to an unsigned size.
            rs.MoveFirst();
            rs.MoveLast();
            rs.MoveFirst();
            const ado::Fields campos = rs.Fields();
            filas.reserve(std::size_t(std::max(0L, rs.RecordCount())));
            // The third column, the parent code, exists in the families query alone. For other
            // queries it is not asked for, because they need give no more than code and
            // description.
            for (; !rs.EOF_(); rs.MoveNext())
                filas.push_back({campos.Item(0).Value().toString(), campos.Item(1).Value().toString(),
                                 familias ? campos.Item(2).Value() : vb::Variant()});
        });
    }
    // Each row is a step of its own, so an error concerns one node; the loop ends once the handler
    // has stopped the routine.
    for (const Fila& f : filas) {
        if (!r.activa())
            break;
        // A row whose node cannot be added is left out when the operator goes on.
        r.paso([&] {
            // Family 0102 with parent 01 gets key A0102 under A01, and one with a NULL parent goes
            // under A. In other queries, codes 1, 12 and 123 nest in a chain, provided the shorter
            // ones come first: a prefix is searched among the nodes already added. The families
            // query is ordered by code, which puts a parent ahead of its children.
            const QString clave = kRaiz + f.codigo;
            const QString texto = f.codigo + QStringLiteral(" - ") + f.descripcion;
            if (familias)
                Nodos->Agrega(f.padre.isNull() ? kRaiz : kRaiz + f.padre.toString(), clave, texto);
            else
                Nodos->AgregaBajo(Nodos->PrefijoMasLargo(clave), clave, texto);
        });
    }
    // A separate silent routine, so the recordset is closed even when `r` has stopped, and an
    // error in closing shows no message.
    errores::Rutina::silenciosa().paso([&] { gDB->CierraRecordset(rs); });
    Nodos->TerminaCarga();
    // The index is negative if the root could not be added; there is then nothing to expand or
    // select.
    const int raiz = Nodos->Indice(kRaiz);
    if (raiz >= 0) {
        TreeV->expand(Nodos->IndiceDe(raiz));
        SeleccionaNodo(raiz);
    }
}

int Lib_FrmCons3Tree::NodoSeleccionado() const
{
    return Nodos->NodoDe(TreeV->selectionModel()->currentIndex());
}

void Lib_FrmCons3Tree::SeleccionaNodo(int nodo)
{
    // An index with no node gives an invalid QModelIndex, and the selection stays as it was.
    const QModelIndex i = Nodos->IndiceDe(nodo);
    if (!i.isValid())
        return;
    // Sets the current and the selected node together. NodoSeleccionado() reads the current one,
    // so the two must not drift apart.
    TreeV->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    TreeV->scrollTo(i);
}

// Selects the first node, in model order, whose code or description begins with the typed text,
// ignoring case. An empty text begins everything, so it selects node 0, the root. When nothing
// matches, the selection does not move.
void Lib_FrmCons3Tree::CmbSearch_Change(int Index)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    QString texto;
    r.paso([&] { texto = CmbSearch.at(Index)->currentText(); });
    r.paso([&] {
        const int cantidad = Nodos->Cantidad();
        for (int i = 0; i < cantidad; ++i) {
            // "code - description": a text without "-" is all description.
            const QString& nodo = Nodos->NodoEn(i).Text;
            // "0102 - Tornillos" gives code 0102 and description Tornillos, so both "01" and "tor"
            // find it. The root's text has no dash and is found by its caption.
            const qsizetype guion = nodo.indexOf(QLatin1Char('-'));
            const QString codigo = guion < 0 ? QString() : vb::Trim(nodo.left(guion));
            const QString descripcion = vb::Trim(guion < 0 ? nodo : nodo.mid(guion + 1));
            if (codigo.startsWith(texto, Qt::CaseInsensitive) || descripcion.startsWith(texto, Qt::CaseInsensitive)) {
                SeleccionaNodo(i);
                // Leaves the step's lambda, which ends the search at the first match.
                return;
            }
        }
    });
}

void Lib_FrmCons3Tree::CmbSearch_KeyDown(int Index, int KeyCode, int)
{
    if (controles_consulta::VaALaLista(KeyCode)) {
        TreeV->setFocus();
        return;
    }
    // 116 is the key code of F5. Other keys do nothing here.
    if (KeyCode != 116)
        return;
    QComboBox* caja = CmbSearch.value(Index);
    if (!caja)
        return;
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { caja->setProperty("DataField", QStringLiteral("Descripcion")); });
    // The search this F5 narrows, else a new one from the program's own
    // statement; nothing of it changes until the database takes the result.
    QString propia = sqlPropia_;
    // With one condition for "torn" in force, a second F5 with "inox" starts from the same own
    // statement and a list of two. These are local copies, so the early returns below leave the
    // window's search untouched.
    QList<sqlsrv::BusquedaEnColumna> busquedas = condiciones_;
    if (busquedas.isEmpty() || sql != sqlBuscada_) {
        busquedas.clear();
        propia = sql;
    }
    const QString campo = caja->property("DataField").toString();
    // Typing torn gives like '%torn%', which finds the text anywhere in the column, whereas the
    // search while typing looks at the beginning alone.
    QString prueba;
    // The typed text is a value inside the pattern's literal.
    r.paso([&] { prueba = QStringLiteral("like '%") + QString(gFunciones->TextoSQL(caja->currentText())) + QStringLiteral("%' "); });
    if (!r.activa())
        return;
    busquedas.append(sqlsrv::BusquedaEnColumna{campo, prueba});
    const QString nueva = sqlsrv::ConBusquedas(propia, busquedas);
    const auto avisa = [](const QString& texto) { vb::MsgBox(texto, vb::vbInformation, QStringLiteral("Aviso al operador")); };
    if (nueva.isEmpty()) {
        avisa(QStringLiteral("La columna ") + campo
              + QStringLiteral(" no admite la busqueda con F5 en esta consulta. La lista queda como estaba."));
        return;
    }
    {
        // A copy, because the data layer may rewrite the text it receives; `nueva` must stay as
        // composed to be stored in sql.
        QString abierta = nueva;
        ado::Recordset rs;
        vb::ErrorVB rechazo;
        // The query is tried before any member changes. If the database rejects it, the tree, sql
        // and the earlier conditions remain valid together.
        if (!gDB->AbrirRecordsetSinAviso(abierta, rs, rechazo)) {
            avisa(QStringLiteral("No se pudo buscar en la columna ") + campo
                  + QStringLiteral(": la base de datos no acepto la busqueda. La lista queda como estaba."));
            return;
        }
        // The load that follows reads it instead of running it again.
        consultaAbierta_ = rs;
        hayConsultaAbierta_ = true;
    }
    // Conditions accumulate, each joined to the window's own statement.
    sqlPropia_ = propia;
    // From here the search is accepted. The own statement, its conditions, sql and sqlBuscada_
    // must change together, since SentenciaPropia() and the next F5 compare sql with sqlBuscada_
    // to tell whether the conditions still apply.
    condiciones_ = busquedas;
    sql = nueva;
    sqlBuscada_ = sql;
    // If the box held text, this runs CmbSearch_Change with an empty one. It happens before the
    // load, so it acts on the old nodes and selects their root.
    r.paso([&] { caja->setEditText(QString()); });
    r.paso([&] { Form_Load(); });
    // Still raised if the load did not take the opened result, as when the families builder runs
    // its own query. It is closed here so that a later load cannot read an old result.
    if (hayConsultaAbierta_) {
        hayConsultaAbierta_ = false;
        errores::Rutina::silenciosa().paso([&] { gDB->CierraRecordset(consultaAbierta_); });
    }
    consultaAbierta_ = ado::Recordset();
}

// With tick boxes it fills Valores from the ticked nodes; otherwise it sets ValorDevuelto from the
// selected one. CampoDevuelto decides which table, if any, is consulted.
void Lib_FrmCons3Tree::CmdAceptar_Click()
{
    errores::Rutina r(Dialogo("HScroll1_Change"));
    const auto es = [&](const char* tipo) { return Igual(CampoDevuelto, QString::fromLatin1(tipo)); };
    if (CheckBoxes) {
        // A cancel leaves Valores at none, and showing the loaded window again does not run the
        // load that would create it.
        r.paso([&] {
            if (!Valores)
                Valores = vb::NuevaColeccion();
        });
        for (int i = 0; i < Nodos->Cantidad() && r.activa(); ++i) {
            if (!Nodos->Marcado(i))
                continue;
            r.paso([&] {
                const QString codigo = Nodos->NodoEn(i).Key.mid(1);
                vb::Variant valor;
                // IDFAMILIA and CODIGO take the code straight from the key. IDPOSICION takes the
                // value stored in its table, and a ticked code without a row there is left out.
                if (es("IDFAMILIA") || es("CODIGO"))
                    Valores->Add(vb::Trim(codigo));
                else if (es("IDPOSICION")
                         && CampoDeFila(QStringLiteral("MA_POSICIONES"), codigo, QStringLiteral("IDPOSICION"), CampoDevuelto, valor))
                    Valores->Add(valor.toString());
            });
        }
        r.paso([&] { hide(); });
        return;
    }
    QString codigo;
    r.paso([&] {
        const int nodo = NodoSeleccionado();
        // Having no selected node is raised as an error so that it reaches the dialog handler;
        // `codigo` then stays empty.
        if (nodo < 0)
            vb::Raise(91, QStringLiteral("Object variable or With block variable not set"));
        codigo = Nodos->NodoEn(nodo).Key.mid(1);
    });
    r.paso([&] {
        vb::Variant valor;
        // The value comes from the table's row, not from the node's key. An unknown code gives an
        // empty string, and a CampoDevuelto of another kind leaves ValorDevuelto unchanged.
        if (es("IDFAMILIA")) {
            ValorDevuelto = CampoDeFila(QStringLiteral("@admin_V_TA_FAMILIAS"), codigo, QStringLiteral("IDFAMILIA"), CampoDevuelto, valor)
                                ? valor
                                : vb::Variant(QString());
        } else if (es("IDPOSICION")) {
            ValorDevuelto = CampoDeFila(QStringLiteral("MA_POSICIONES"), codigo, QStringLiteral("IDPOSICION"), CampoDevuelto, valor)
                                ? valor
                                : vb::Variant(QString());
        } else if (es("CODIGO")) {
            // A cost centre before an account of the same code.
            if (CampoDeFila(QStringLiteral("TA_CCOSTO"), codigo, QStringLiteral("CODIGO"), CampoDevuelto, valor)
                || CampoDeFila(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("CODIGO"), CampoDevuelto, valor))
                ValorDevuelto = valor;
            else
                ValorDevuelto = QString();
        }
    });
    r.paso([&] { hide(); });
}

// Copies the node's new state, ticked or not, to its descendants one level at a time. Ticking the
// root reaches levels 1 to 6 below it; a node on level 7 keeps its own state.
void Lib_FrmCons3Tree::TreeV_NodeCheck(int nodo)
{
    const bool marcado = Nodos->Marcado(nodo);
    // Each level's children, down to kNivelesMarcados below the ticked node.
    QList<int> nivel{nodo};
    for (int n = 0; n < kNivelesMarcados && !nivel.isEmpty(); ++n) {
        QList<int> siguiente;
        for (int padre : nivel)
            for (int hijo : Nodos->NodoEn(padre).hijos) {
                Nodos->Marca(hijo, marcado);
                siguiente.append(hijo);
            }
        // The children just marked become the parents of the next round. An empty list ends the
        // loop before the limit.
        nivel = std::move(siguiente);
    }
}

void Lib_FrmCons3Tree::CmdCancelar_Click()
{
    controles_consulta::Cancela(*this);
}

// sql keeps any F5 conditions, so a query other than the families one runs again as narrowed.
void Lib_FrmCons3Tree::CmdNueva_Click()
{
    // Valores and the tick boxes stay as the load left them.
    Arma();
}

void Lib_FrmCons3Tree::Form_Unload()
{
    try {
        Nodos->Limpia();
    } catch (const vb::ErrorVB& e) {
        vb::MsgBox(e.Description, vb::vbCritical, QStringLiteral("Aviso al Operador"));
    }
    // Lowered even when clearing the model failed, so the next showing loads the tree again.
    cargada_ = false;
}

bool Lib_FrmCons3Tree::eventFilter(QObject* objeto, QEvent* event)
{
    // Objects other than combo boxes cast to null, which the list does not hold, so their keys
    // pass on to the base class.
    if (event->type() == QEvent::KeyPress && CmbSearch.contains(qobject_cast<QComboBox*>(objeto))) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        int shift = 0;
        const int codigo = CodigoTeclaVB(tecla, &shift);
        // A true result stops the key here, and the combo box does not see it.
        if (controles_consulta::TeclaDeCaja(*this, objeto->property("Index").toInt(), codigo, shift))
            return true;
    }
    return QDialog::eventFilter(objeto, event);
}

void Lib_FrmCons3Tree::reject()
{
    // QDialog::reject is not called, so these exits share the Cancel button's path and leave the
    // same empty outputs.
    CmdCancelar_Click();
}
