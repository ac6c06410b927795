// The list lookup window: controls, load, columns, rows, widths, resizing,
// scrolling and unload. The search and the choice are in their own files.

#include "lookup/lib_frmcons3.h"

#include "lookup/controles_consulta.h"
#include "lookup/medidas_ventana.h"
#include "lookup/modelo_consulta.h"
#include "platform/sql/busqueda_en_columnas.h"

#include "controls/utildex.h"
#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/suelta_ventana.h"
#include "platform/vb/conversion.h"
#include "platform/vb/doevents.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <cmath>

// Shows the rows of a query in a list with a search box over each column and lets the operator
// take one or tick several. Carga, called directly or by the first show, runs Form_Load: it opens
// the query, builds columns and boxes, copies the rows into the model Lista, closes the recordset
// and then fits the widths. Field number, column and search box share one index, so the three must
// stay in step. Form_Unload stores the widths, empties the list and lets the next Carga load
// again. Layout figures are in the units that Px turns into pixels and Tw turns back.
vexanor::Compartida<Lib_FrmCons3> gLib_FrmCons3;

namespace {

using medidas::kMarcoAlto;
using medidas::kMarcoAncho;
using medidas::Px;
using medidas::Tw;

using controles_consulta::Coloca;

QFont Calibri()
{
    QFont f(QStringLiteral("Calibri"));
    // A fractional size needs setPointSizeF; setPointSize takes whole points.
    f.setPointSizeF(8.25);
    return f;
}

// Errors of the load, reported as the load's.
int ErrorDeCarga(const vb::ErrorVB& e)
{
    return TratamientoErroresGlobal(e, {}, QStringLiteral("FORM_LOAD"));
}

// InStr counts positions from 1 and gives 0 when the text is absent, so a match at the very start
// still counts.
bool Contiene(const QString& texto, const QString& buscado)
{
    return vb::InStr(1, texto, buscado, vb::vbTextCompare) > 0;
}

} // namespace

Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    setWindowTitle(QStringLiteral("Consulta..."));
    // CustomizeWindowHint switches off the default title bar set, so the title and the close box
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // The figures are outer sizes, while resize sets the inside of the window; the frame is
    // therefore taken off first.
    resize(Px(7245 - kMarcoAncho), Px(5115 - kMarcoAlto));

    Lista = new ModeloConsulta(this);

    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(Calibri());
    // Without this the label would not paint the background colour given to its palette below.
    Label1->setAutoFillBackground(true);
    QPalette fondo = Label1->palette();
    fondo.setColor(QPalette::Window, ColorVB(0x0080C0FF));
    Label1->setPalette(fondo);
    Coloca(Label1, 1080, 0, 6135, 375);

    CmdNuevo = new QPushButton(QStringLiteral("N&uevo"), this);
    CmdNuevo->setObjectName(QStringLiteral("CmdNuevo"));
    CmdNuevo->setFont(Calibri());
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one.
    CmdNuevo->setAutoDefault(false);
    Coloca(CmdNuevo, 0, 0, 1095, 375);

    CmdTodos = new QPushButton(QStringLiteral("&Marcar"), this);
    CmdTodos->setObjectName(QStringLiteral("CmdTodos"));
    CmdTodos->setFont(Calibri());
    CmdTodos->setAutoDefault(false);
    Coloca(CmdTodos, 1680, 0, 1455, 375);

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    Coloca(picFields, 0, 360, 7200, 4215);

    // A child of picFields, like the search boxes, so that list and boxes slide together when
    // HScroll1 moves the panel.
    ListView1 = new QTreeView(picFields);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(Lista);
    ListView1->setRootIsDecorated(false);
    // Spares the view from measuring row after row in a long list; it holds as long as the rows
    // share one font and one line.
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A row's text is never edited in place.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The header emits sectionClicked only while its sections are clickable, and the column click
    // below depends on it.
    ListView1->header()->setSectionsClickable(true);
    // A stretched last section would report the leftover width of the view, and CalcularAncho adds
    // up section sizes.
    ListView1->header()->setStretchLastSection(false);
    // A remembered width may be narrower than a header's default minimum.
    ListView1->header()->setMinimumSectionSize(0);
    ListView1->installEventFilter(this);
    Coloca(ListView1, 0, 360, 7335, 3495);

    // Box 0 exists before any query is loaded, since the tab order, the focus and FiltroInicial
    // use it; Encolumnar adds the others as fields need them.
    CmbSearch.append(NuevoCombo(0));

    lblFieldName = controles_consulta::EtiquetaDeCampo(picFields);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setSingleStep(480);
    HScroll1->setPageStep(480);
    Coloca(HScroll1, 0, 4200, 7215, 255);

    // Has to come before the tab order and the connections, which use the buttons and the menu
    // entry.
    controles_consulta::PonBotonesYMenu(*this, 15, 4560, 7080, 375, {323, 2760, 5160}, 1695, 375);

    // Typing starts in the first search box; the list follows the boxes.
    setTabOrder(CmbSearch.at(0), ListView1);
    // Each call puts its second widget right after its first, so the chain must run in this order.
    // Encolumnar later slips further boxes in between box 0 and the list.
    setTabOrder(ListView1, CmdAceptar);
    setTabOrder(CmdAceptar, CmdCancelar);
    setTabOrder(CmdCancelar, CmdNueva);
    setTabOrder(CmdNueva, CmdNuevo);
    setTabOrder(CmdNuevo, CmdTodos);
    CmbSearch.at(0)->setFocus();

    // The scroll bar lies over the bottom of the sliding panel.
    HScroll1->raise();
    // This button lies on top of the caption: 1680 to 3135, inside the label's 1080 to 7215.
    CmdTodos->raise();

    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    // The header numbers sections from 0, ListView1_ColumnClick from 1.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int seccion) { ListView1_ColumnClick(seccion + 1); });
    connect(ListView1, &QAbstractItemView::doubleClicked, this, [this] { CmdAceptar_Click(); });
    // A row the operator picks by hand is a row to take again.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Clearing the selection raises this signal too; the test for row 0 keeps the no-match
        // state in that case.
        if (sinCoincidencias_ && FilaSeleccionada() != 0)
            MuestraCoincidencia(true);
    });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdTodos, &QPushButton::clicked, this, [this] { CmdTodos_Click(); });
    connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    // Its marker is read by nothing.
    connect(MNU_Llena, &QAction::triggered, this, [this] { llenaConPosiblesValores_ = true; });
}

Lib_FrmCons3::~Lib_FrmCons3()
{
    // Its children's last events, as QWidget deletes them, must reach none
    // of the routines that read the members about to go.
    ui::SueltaVentana(this);
}

// Creates the box for one column, at a provisional place: CalcularAncho later gives it the left
// edge and width of its column and keeps its top and height.
QComboBox* Lib_FrmCons3::NuevoCombo(int indice)
{
    QComboBox* c = controles_consulta::CajaDeBusqueda(picFields, indice, this);
    c->setProperty("DataField", QStringLiteral("IdArticulo"));
    Coloca(c, 0, 0, 1815, 315);
    // This signal also comes when code changes the text, which is how FiltroInicial starts a
    // search without any typing.
    connect(c, &QComboBox::editTextChanged, this, [this, c] { CmbSearch_Change(c->property("Index").toInt()); });
    connect(c, &QComboBox::activated, this, [this, c] { CmbSearch_Change(c->property("Index").toInt()); });
    return c;
}

// Loads once until Form_Unload clears the flag. The flag is set before Form_Load because the load
// serves pending events, and a show arriving then must not start a second load.
void Lib_FrmCons3::Carga()
{
    if (cargada_)
        return;
    cargada_ = true;
    Form_Load();
}

// The load comes before the base class shows the window. After an explicit Carga it does nothing,
// so texts put in the list between load and show are kept.
void Lib_FrmCons3::showEvent(QShowEvent* event)
{
    Carga();
    QDialog::showEvent(event);
}

// Leaves rs_ open for Encolumnar and Leer. A recordset that was opened beforehand is used once:
// its flag and its member are cleared, so the next load runs the statement itself.
void Lib_FrmCons3::AbreConsulta()
{
    if (hayConsultaAbierta_) {
        hayConsultaAbierta_ = false;
        rs_ = consultaAbierta_;
        consultaAbierta_ = ado::Recordset();
        // The statement must be the one behind the recordset, because Encolumnar examines sql to
        // choose headings and to decide which columns can be searched.
        sql = sqlAbierta_;
        return;
    }
    DB_Dll& db = UsarUDBC ? *gDBConsultas : *gDB;
    db.AbrirRecordset(sql, rs_);
}

// Picks the database by the same flag as AbreConsulta, so UsarUDBC must not change between opening
// and closing.
void Lib_FrmCons3::CierraConsulta()
{
    DB_Dll& db = UsarUDBC ? *gDBConsultas : *gDB;
    db.CierraRecordset(rs_);
    rs_ = ado::Recordset();
}

// The order of the steps matters: statement, recordset, columns, rows, filter, widths. Errors
// raised in a step go to ErrorDeCarga.
void Lib_FrmCons3::Form_Load()
{
    cargada_ = true;
    errores::Rutina r(ErrorDeCarga);
    r.paso([&] { MuestraCoincidencia(true); });
    // Matches the word anywhere in the statement, so a view such as V_MA_ARTICULOS counts as well.
    // Leer relies on it for the stock colours.
    r.paso([&] { esConsultaArticulos_ = Contiene(sql, QStringLiteral("articulos")); });
    r.paso([&] {
        // New collections instead of emptied ones: the service takes over the reference to
        // Valores, and a later load must not clear what it holds.
        Valores = vb::NuevaColeccion();
        Cantidades = vb::NuevaColeccion();
    });
    r.paso([&] {
        Lista->QuitaFilas();
        // Rows come in the query's order; the own sort, when asked, follows the fill.
        Lista->setOrden(false, Lista->SortKey(), Lista->SortOrder());
        QFont f = ListView1->font();
        f.setBold(true);
        f.setPointSize(10);
        ListView1->setFont(f);
    });
    if (!r.activa())
        return;
    // With no statement the window opens without columns or rows; the lists of given texts load it
    // like this and fill it afterwards.
    if (vb::Trim(sql).isEmpty()) {
        r.paso([&] { gFunciones->InicializaFormulario(this, 0); });
        return;
    }
    // The table name is cut at the blank after it, and a name that ends the statement would have
    // none.
    r.paso([&] { sql += QLatin1Char(' '); });
    r.paso([&] {
        // For "SELECT * FROM CLIENTES " p is 10. The search for the closing blank starts at 15,
        // past the one after FROM, and finds 23; Mid takes 9 characters from 14, and Trim leaves
        // "CLIENTES".
        const long p = vb::InStr(1, sql, QStringLiteral("from"), vb::vbTextCompare);
        const long blanco = vb::InStr(p + 5, sql, QStringLiteral(" "));
        tablaConsulta_ = vb::Trim(vb::Mid(sql, p + 4, blanco - (p + 4)));
    });
    r.paso([&] {
        // Kept from the first load that has a statement; sqlBase_ below is replaced at each such
        // load.
        if (sqlOriginal_.isEmpty())
            sqlOriginal_ = sql;
    });
    r.paso([&] { sqlBase_ = sql; });
    r.paso([&] { AbreConsulta(); });
    r.paso([&] { Lista->setCheckBoxes(CheckBoxes); });
    r.paso([&] { Encolumnar(); });
    r.paso([&] { Leer(1, 0); });
    r.paso([&] {
        Lista->setSorted(OrdenarPorLwv);
        ListView1->header()->setSortIndicatorShown(OrdenarPorLwv);
        ListView1->header()->setSortIndicator(Lista->SortKey(), Lista->SortOrder());
    });
    // Setting the text runs the search through the box's change signal, so the rows must already
    // be in the list.
    r.paso([&] {
        if (!vb::Trim(FiltroInicial).isEmpty())
            CmbSearch.at(0)->setEditText(FiltroInicial);
    });
    // Lista holds its own copies of the texts by now, so the rows outlive the recordset.
    r.paso([&] { CierraConsulta(); });
    // Remembered widths go in before CalcularAncho, which places the boxes and sizes the window
    // from the column widths.
    r.paso([&] { LeerAnchos(); });
    r.paso([&] { CalcularAncho(); });
    r.paso([&] { gFunciones->InicializaFormulario(this, 0); });
}

// Turns the fields of rs_ into columns, in order, and gives each a search box and a starting width
// in characters. Boxes left from an earlier load are used again.
void Lib_FrmCons3::Encolumnar()
{
    Lista->QuitaColumnas();
    const bool deArticulos = Contiene(sql, QStringLiteral("V_MA_ARTICULOS")) || Contiene(sql, QStringLiteral("STK_MA_ARTICULOS"));
    // "@10" in ValoresDefault is a marker, not a value to tick: it makes columns ten characters
    // wider, except in article queries.
    const bool masDiez = vb::StrComp(ValoresDefault, QStringLiteral("@10"), vb::vbTextCompare) == 0;
    const QFontMetrics medida(font());
    QWidget* anterior = CmbSearch.at(0);
    try {
        const ado::Fields campos = rs_.Fields();
        const long cantidad = campos.Count();
        for (long f = 0; f < cantidad; ++f) {
            const ado::Field campo = campos.Item(f);
            // The declared length of the field, in characters for text. Currency, numeric and
            // fields without a usable length get 12, and long ones are cut to 60 further down.
            long n = campo.DefinedSize();
            if (campo.Type() == ado::adCurrency || campo.Type() == ado::adNumeric || n <= 0)
                n = 12;
            // Box 0 is already in the tab order; later boxes are chained after the one before,
            // which leaves the list behind the last.
            if (f > 0) {
                if (f >= CmbSearch.size())
                    CmbSearch.append(NuevoCombo(int(f)));
                setTabOrder(anterior, CmbSearch.at(f));
            }
            QComboBox* caja = CmbSearch.at(f);
            anterior = caja;
            caja->setProperty("DataField", campo.Name());
            // F5 is offered where the database can test the column by the
            // text the list shows: a yes/no column shows words it does not
            // hold, a date or an amount a form of its own (the workstation's
            // decimal comma, the day first).
            const long tipo = campo.Type();
            const bool comoSeMuestra = tipo != ado::adBoolean && tipo != ado::adDate && tipo != ado::adDBTimeStamp
                                       && tipo != ado::adSingle && tipo != ado::adDouble && tipo != ado::adCurrency
                                       && tipo != ado::adNumeric;
            const bool buscable = comoSeMuestra && sqlsrv::ColumnaBuscable(sql, campo.Name());
            caja->setProperty("BuscableConF5", buscable);
            // A text column may hold codes stored right-aligned ("   1").
            caja->setProperty("DeTexto", tipo == ado::adChar || tipo == ado::adVarChar || tipo == ado::adLongVarChar
                                             || tipo == ado::adVarWChar || tipo == ado::adBSTR);
            caja->setToolTip(buscable ? QStringLiteral("F5 realiza nueva busqueda")
                                      : QStringLiteral("Esta columna no admite la busqueda con F5"));
            // A child added to a window that is already on screen stays hidden until it is shown
            // explicitly.
            caja->setVisible(true);
            if (n >= 60)
                n = 60;
            QString encabezado = campo.Name();
            // In article queries PRECIO1 to PRECIO8 take their headings from the settings
            // NOM_PCLASE1 to NOM_PCLASE8. Only the heading changes: the box's DataField keeps the
            // real column name.
            if (deArticulos) {
                for (int k = 1; k <= 8; ++k)
                    if (vb::StrComp(campo.Name(), QStringLiteral("PRECIO%1").arg(k), vb::vbTextCompare) == 0)
                        encabezado = Cfg(QStringLiteral("NOM_PCLASE%1").arg(k), QStringLiteral("DATOS"));
            } else if (masDiez) {
                // Added after the limit of 60, so a long text column ends up 70 characters wide
                // and one of 20 gets 30.
                n += 10;
            }
            Lista->AgregaColumna(encabezado);
            // The section exists only once its column has been added. The width is that of n
            // letters X in the window's font.
            ListView1->header()->resizeSection(int(f), medida.horizontalAdvance(QString(int(n), QLatin1Char('X'))));
        }
    } catch (const vb::ErrorVB& e) {
        // The columns built so far stay; the load goes on.
        vb::MsgBox(e.Description, vb::vbOKOnly, QCoreApplication::applicationName());
    }
}

// Copies the recordset into the list, with ticks and stock colours; the two arguments are not
// read. Rows gather in a local vector and reach the model together at the end.
void Lib_FrmCons3::Leer(long, long)
{
    // BOF and EOF both true means the query gave no rows; the list stays empty with nothing
    // selected.
    if (rs_.BOF() && rs_.EOF_())
        return;
    const ado::Fields campos = rs_.Fields();
    const long cantidad = campos.Count();
    const bool colorea = vb::StrComp(vb::Trim(MuestraStock), QStringLiteral("SI"), vb::vbTextCompare) == 0
                         && esConsultaArticulos_;
    // The stock fields, when the query has them.
    long puntoPedido = -1;
    // -1 stands for a column the query lacks; when a name is repeated, the first one counts.
    long stock = -1;
    long devuelto = -1;
    for (long f = 0; f < cantidad; ++f) {
        const QString nombre = campos.Item(f).Name();
        if (puntoPedido < 0 && vb::StrComp(nombre, QStringLiteral("PUNTOPEDIDO"), vb::vbTextCompare) == 0)
            puntoPedido = f;
        if (stock < 0 && vb::StrComp(nombre, QStringLiteral("Stock"), vb::vbTextCompare) == 0)
            stock = f;
        if (devuelto < 0 && vb::StrComp(nombre, vb::Trim(CampoDevuelto), vb::vbTextCompare) == 0)
            devuelto = f;
    }
    // Rows to tick: the values of ValoresDefault, each whole.
    QStringList aMarcar;
    // "1| 2 ||3" gives 1, 2 and 3: empty parts drop out and blanks are trimmed. Without the
    // CampoDevuelto column the list stays empty, and so devuelto is not used as an index while it
    // is -1.
    if (CheckBoxes && devuelto >= 0)
        for (const QString& v : ValoresDefault.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            if (!vb::Trim(v).isEmpty())
                aMarcar.append(vb::Trim(v));

    std::vector<ModeloConsulta::Fila> filas;
    // ADO reports -1 when the cursor cannot count its rows; nothing is reserved then.
    filas.reserve(std::size_t(rs_.RecordCount() > 0 ? rs_.RecordCount() : 0));
    QElapsedTimer reloj;
    reloj.start();
    errores::Rutina r(ErrorDeCarga);
    for (; r.activa() && !rs_.EOF_(); rs_.MoveNext()) {
        ModeloConsulta::Fila fila;
        vb::Variant color;
        r.paso([&] {
            if (!esConsultaArticulos_)
                return;
            // Without both stock columns the level cannot be worked out, and an empty colour
            // leaves the row plain.
            if (puntoPedido < 0 || stock < 0) {
                color = QString();
                return;
            }
            const vb::Moneda pp = gFunciones->ValorMoneda(gFunciones->ValorCampo(campos.Item(puntoPedido).Value()));
            const vb::Moneda st = gFunciones->ValorMoneda(gFunciones->ValorCampo(campos.Item(stock).Value()));
            const vb::Moneda cero;
            // With an order point of 10, a stock of 15 gives StkNivel2, 4 gives StkNivel3 and
            // exactly 10 gives StkNivel4. With an order point of 0, a stock of 5 gives StkNivel1,
            // while zero or less gives StkNivel4.
            if (pp == cero && st > cero)
                color = StkNivel1;
            else if (pp > cero && st > pp)
                color = StkNivel2;
            else if (pp > cero && st < pp)
                color = StkNivel3;
            else
                color = StkNivel4;
        });
        r.paso([&] {
            fila.textos.reserve(int(cantidad));
            // The first column is trimmed, unlike the others: a code stored as "   1" shows as
            // "1".
            fila.textos.append(vb::Trim(gFunciones->ValorCampo(campos.Item(0).Value()).toString()));
        });
        r.paso([&] {
            if (aMarcar.isEmpty())
                return;
            const QString valor = vb::Trim(gFunciones->ValorCampo(campos.Item(devuelto).Value()).toString());
            // Both sides are trimmed and case is ignored, and the whole value must match: "1"
            // ticks "   1" but not "10".
            fila.marcada = aMarcar.contains(valor, Qt::CaseInsensitive);
        });
        r.paso([&] {
            // Cells show the text as stored.
            for (long j = 1; j < cantidad; ++j)
                fila.textos.append(gFunciones->ValorCampo(campos.Item(j).Value()).toString());
            // Only a blank colour is skipped. The number 0 is not blank, so it passes and the row
            // turns bold with colour 0.
            if (colorea && cantidad > 1 && !vb::Trim(color.toString()).isEmpty()) {
                try {
                    fila.color = vb::CLng(color);
                    fila.negrita = true;
                } catch (const vb::ErrorVB&) {
                    // A colour that is no number leaves the row as it is.
                }
            }
        });
        filas.push_back(std::move(fila));
        // Lets the window repaint during a long read, at most about ten times a second however
        // many rows come. Handlers run here see a list still empty, since the rows are not in the
        // model yet.
        if (reloj.elapsed() >= 100) {
            vb::DoEvents();
            reloj.restart();
        }
    }
    Lista->AgregaFilas(std::move(filas));
    // Accepting at once then takes the first row; a selection that already exists is respected.
    if (Lista->Cantidad() > 0 && FilaSeleccionada() == 0)
        SeleccionaFila(1);
}

// Lays each search box over its column, then sizes list, panel, scroll bar and window from the sum
// of the column widths. LeerAnchos must have run, or the remembered widths would not count.
void Lib_FrmCons3::CalcularAncho()
{
    const int n = Lista->CantidadColumnas();
    QHeaderView* h = ListView1->header();
    double total = 0;
    for (int k = 1; k <= n && k <= CmbSearch.size(); ++k) {
        QComboBox* caja = CmbSearch.at(k - 1);
        caja->setGeometry(h->sectionPosition(k - 1), caja->y(), std::max(0, h->sectionSize(k - 1) - Px(50)),
                          caja->height());
        total += Tw(h->sectionSize(k - 1));
    }
    ListView1->resize(Px(total + 360), ListView1->height());
    const double anchoPanel = std::round(total) + 360;
    picFields->resize(Px(anchoPanel), picFields->height());
    HScroll1->resize(Px(total), HScroll1->height());
    // Columns adding up to 6000 give a panel of 6360 and a scroll range of (6360 + 480) * 0.6 =
    // 4104. A panel beyond 32700 gets a range of 32700.
    HScroll1->setMaximum(anchoPanel > 32700 ? 32700 : int(std::lround((anchoPanel + 480) * 0.6)));
    const double anchoLista = Tw(ListView1->width());
    const QScreen* pantalla = screen();
    // With no screen known the width is taken as practically unlimited, so the limits below have
    // no effect.
    const double anchoPantalla = pantalla ? Tw(pantalla->availableGeometry().width()) : 1e9;
    double ancho = anchoLista + 360 >= anchoPantalla ? anchoPantalla - 480 : anchoLista + 280;
    // A list of few narrow columns still leaves its buttons whole and apart.
    double botones = 150;
    // isHidden tells whether a button was hidden on purpose; isVisible would be false for them all
    // while the window itself is not yet shown.
    for (const QPushButton* b : {CmdAceptar, CmdCancelar, CmdNueva})
        if (!b->isHidden())
            botones += Tw(b->width()) + 150;
    // The room for the buttons is itself held to the screen width less 480, so they cannot push
    // the window past it.
    ancho = std::max(ancho, std::min(botones, anchoPantalla - 480));
    // A change of size comes back through resizeEvent to Form_Resize, which then fits panel and
    // list to the window's width.
    resize(Px(ancho - kMarcoAncho), height());
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

// Works from outer sizes, hence the frame added back. Later steps read the panel and Frame1 as
// earlier ones left them, so the order must stay. It does not resize the window itself, so it
// cannot call itself again.
void Lib_FrmCons3::Form_Resize()
{
    const double alto = Tw(height()) + kMarcoAlto;
    const double ancho = Tw(width()) + kMarcoAncho;
    const double altoFrame = Tw(Frame1->height());
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        // A window 5115 high with a button frame of 375 gives a panel of 4260 and a list of 4260 -
        // 375 - 600 = 3285. The list height stops at 0 in a very low window.
        picFields->resize(picFields->width(), Px(alto - altoFrame - 480));
        ListView1->resize(ListView1->width(), std::max(0, Px(Tw(picFields->height()) - altoFrame - 600)));
    });
    r.paso([&] {
        picFields->resize(Px(ancho - 120), picFields->height());
        ListView1->resize(std::max(0, picFields->width() - Px(20)), ListView1->height());
    });
    r.paso([&] {
        Frame1->move(Frame1->x(), Px(alto - altoFrame - 520));
        HScroll1->move(HScroll1->x(), Px(Tw(picFields->height()) - Tw(HScroll1->height()) - 120));
        HScroll1->resize(Px(ancho - 120), HScroll1->height());
    });
    r.paso([&] {
        Frame1->setGeometry(0, Frame1->y(), Px(ancho), Frame1->height());
        CmdAceptar->move(Frame1->x() + Px(100), CmdAceptar->y());
        CmdCancelar->move((Frame1->width() - CmdCancelar->width()) / 2, CmdCancelar->y());
        CmdNueva->move(Frame1->width() - (CmdCancelar->width() + Px(150)), CmdNueva->y());
    });
    r.paso([&] {
        // With "Nueva" hidden two buttons remain: Cancelar takes its place on the right, or both
        // are halved when they do not fit. Two of 1695 need a frame of about 3790, counting the
        // 400 for gaps.
        if (!CmdNueva->isHidden())
            return;
        if (CmdAceptar->width() + CmdCancelar->width() + Px(400) > Frame1->width()) {
            CmdAceptar->resize(CmdAceptar->width() / 2, CmdAceptar->height());
            CmdCancelar->resize(CmdAceptar->width(), CmdCancelar->height());
            CmdAceptar->move(Frame1->x() + Px(100), CmdAceptar->y());
            CmdCancelar->move(Frame1->width() - (CmdCancelar->width() + Px(150)), CmdCancelar->y());
            CmdNueva->move(CmdCancelar->x(), CmdNueva->y());
        } else {
            CmdCancelar->move(CmdNueva->x(), CmdCancelar->y());
        }
    });
    r.paso([&] { Label1->resize(std::max(0, ListView1->width() - CmdNuevo->width()), Label1->height()); });
    // Its caption is centred in what "Marcar" leaves of it.
    r.paso([&] { Label1->setContentsMargins(std::max(0, CmdTodos->geometry().right() + 1 - Label1->x()), 0, 0, 0); });
}

// A greater value moves the panel further left and brings the right-hand columns into view; its
// height on the window does not change.
void Lib_FrmCons3::HScroll1_Change()
{
    picFields->move(-Px(HScroll1->value()), picFields->y());
}

void Lib_FrmCons3::Form_Unload()
{
    // The choice of database lasts for one load; the next lookup uses gDB unless the flag is set
    // again.
    UsarUDBC = false;
    try {
        GrabarAnchos();
    } catch (const vb::ErrorVB& e) {
        vb::MsgBox(e.Description, vb::vbCritical, QStringLiteral("Aviso al Operador"));
    }
    // The window unloads all the same.
    Lista->QuitaFilas();
    // Lets the next Carga or show run Form_Load again on this same window.
    cargada_ = false;
}

// Rows count from 1 here, and 0 means that none is selected.
long Lib_FrmCons3::FilaSeleccionada() const
{
    const QModelIndexList filas = ListView1->selectionModel()->selectedRows();
    return filas.isEmpty() ? 0 : filas.first().row() + 1;
}

void Lib_FrmCons3::SeleccionaFila(long fila)
{
    // A row outside the list, such as 0, clears the selection instead of failing.
    if (fila < 1 || fila > Lista->Cantidad()) {
        ListView1->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = Lista->index(int(fila - 1), 0);
    // Makes the row current as well as selected, so the arrow keys go on from it.
    ListView1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(i);
}

// Gives the Visual Basic key code of a Qt key event and, when shift is not null, the sum of Shift
// 1, Ctrl 2 and Alt 4: Ctrl+Shift gives 3.
int CodigoTeclaVB(const QKeyEvent* event, int* shift)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    if (shift)
        *shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
    const int k = event->key();
    // Qt uses one key value for a digit on either part of the keyboard and marks the numeric pad
    // by this modifier, while Visual Basic has separate codes: 5 on the pad gives 101. Pad keys
    // not listed here, such as the arrows, go on to the general table.
    if (m & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    return UtilDex::CodigoTeclaVB(k);
}
