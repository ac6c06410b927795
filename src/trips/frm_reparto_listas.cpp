// The two document lists of the load guide: ticking and unticking, the
// partial-delivery tick rule, sorting by a clicked column, the tab recounts,
// the salesman list's menu; and the print choice of the shown trip.

#include "trips/frm_reparto.h"

#include "common/frm_impresion.h"
#include "data/campos_valores.h"
#include "platform/errors/rutina.h"
#include "platform/reportes/dll_print.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"
#include "trips/lista_documentos.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Runs the guide's document lists, the salesman list and the choice of papers to print.
// ConectaListas wires the widgets' signals to handlers run through Evento; a tick, a bulk mark or
// a move to one of the two list tabs ends in ObtenerSeleccionados, which reads the ticks afresh.
// IdCpteFila and EsFilaParcial interpret a row's cells for the rule that sets a document against
// its own partial deliveries. ReporteViaje shows the options dialog through a replaceable function
// and hands accepted options to ImprimirPapeles, which sets NombreReporteViaje before each group
// of prints.
constexpr int kColumnaEstado = 16;
// The leading blanks belong to the mark: EsFilaParcial compares the raw cell with it, while
// IdCpteFila trims them away.
const QString kMarcaParcial = QStringLiteral("  > ");
const QString kEstadoParcial = QStringLiteral(" | Parcial ");

bool MismoTexto(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

frmReparto::MuestraModal& Muestra()
{
    // One function shared by every window, built on the first call. exec() blocks until the dialog
    // closes, and ReporteViaje reads Aceptar right after the call, so a replacement must also
    // return with the answer already set.
    static frmReparto::MuestraModal muestra = [](FrmImpresion& dialogo) { dialogo.exec(); };
    return muestra;
}

// Enter in the salesman list and its right-button menu.
class FiltroVendedores : public QObject {
public:
    explicit FiltroVendedores(frmReparto* ventana) : QObject(ventana), ventana_(ventana) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // Qt reports the main Return and the keypad Enter as different keys; both become the
            // code 13 that lstVendedores_KeyPress tests for, and returning true keeps the key from
            // the list.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                ventana_->Evento("lstVendedores_KeyPress", [this] { ventana_->lstVendedores_KeyPress(13); });
                return true;
            }
        } else if (evento->type() == QEvent::MouseButtonPress) {
            auto* raton = static_cast<QMouseEvent*>(evento);
            if (raton->button() == Qt::RightButton) {
                // popup() returns at once, so the choice arrives later through the triggered
                // signals of the two actions. Swallowing the press keeps the right button from
                // altering the selection the menu is about to act on.
                ventana_->Evento("lstVendedores_MouseDown",
                                 [&] { ventana_->men->popup(raton->globalPosition().toPoint()); });
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    frmReparto* ventana_;
};

} // namespace

// ---------------------------------------------------------------- wiring

void frmReparto::ConectaListas()
{
    // To be run once, when the widgets exist: a second call would connect every lambda again, so
    // each click would run its handler twice, and would build a second menu.
    connect(CmTodos, &QPushButton::clicked, this, [this] { Evento("CmTodos_Click", [this] { CmTodos_Click(); }); });
    connect(CmdBorrar, &QPushButton::clicked, this,
            [this] { Evento("CmdBorrar_Click", [this] { CmdBorrar_Click(); }); });
    for (ListaDocumentos* lista : {ListView1, ListView2}) {
        // Row labels are never edited.
        lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(lista, &ListaDocumentos::ColumnClick, this, [this, lista](int Index) {
            Evento("ListView_ColumnClick", [&] { ListView_ColumnClick(lista, Index); });
        });
    }
    // currentChanged carries just the new index, so the last one is remembered here. It is updated
    // before the handler runs, and therefore stays right even when the handler fails.
    auto tabAnterior = std::make_shared<int>(SSTab1->currentIndex());
    connect(SSTab1, &QTabWidget::currentChanged, this, [this, tabAnterior](int) {
        const int anterior = std::exchange(*tabAnterior, SSTab1->currentIndex());
        Evento("SSTab1_Click", [&] { SSTab1_Click(anterior); });
    });

    men = new QMenu(QStringLiteral("menu"), this);
    men->setObjectName(QStringLiteral("men"));
    SelectALL = men->addAction(QStringLiteral("Seleccionar Todos"));
    SelectALL->setObjectName(QStringLiteral("SelectALL"));
    UnSelectAll = men->addAction(QStringLiteral("Borrar Seleccion"));
    UnSelectAll->setObjectName(QStringLiteral("UnSelectAll"));
    connect(SelectALL, &QAction::triggered, this, [this] { Evento("SelectALL_Click", [this] { SelectALL_Click(); }); });
    connect(UnSelectAll, &QAction::triggered, this,
            [this] { Evento("UnSelectAll_Click", [this] { UnSelectAll_Click(); }); });
    auto* filtro = new FiltroVendedores(this);
    lstVendedores->installEventFilter(filtro);
    // Keys reach the list itself but mouse presses reach its viewport, so the filter has to sit on
    // both.
    lstVendedores->viewport()->installEventFilter(filtro);
}

// ---------------------------------------------------------------- marking

QString frmReparto::IdCpteFila(const ElementoLista& Item)
{
    // Reduces the id cell to the bare document id, so a partial row and its whole document compare
    // equal. "  > 000100000123X 5" is trimmed, loses the ">", is trimmed again and is cut at the
    // first blank, giving "000100000123X". A cell without a blank is returned whole.
    QString clave = vb::Trim(Item.SubItems(2));
    clave = vb::Trim(vb::Replace(clave, QStringLiteral(">"), QString(), 1, -1, vb::vbTextCompare));
    const qsizetype blanco = clave.indexOf(QLatin1Char(' '));
    return blanco >= 0 ? clave.left(blanco) : clave;
}

bool frmReparto::EsFilaParcial(const ElementoLista& Item, ListaDocumentos* Lista)
{
    // Only the row the pool built for a partial delivery: its id cell marked
    // "  > " and its state cell closed by " | Parcial " and the complement. A
    // payment state such as "PAGO PARCIAL" says nothing of the delivery.
    if (Lista->ColumnHeaders().Count() <= kColumnaEstado)
        return false;
    if (!Item.SubItems(2).startsWith(kMarcaParcial))
        return false;
    const QString estado = Item.SubItems(kColumnaEstado);
    // The last mark counts, since the complement closes the cell. "X | Parcial 3" leaves "3" and
    // is partial; with nothing or a word after the mark toLong fails and the row is taken as a
    // whole document.
    const qsizetype marca = estado.lastIndexOf(kEstadoParcial);
    if (marca < 0)
        return false;
    bool numero = false;
    estado.mid(marca + kEstadoParcial.size()).trimmed().toLong(&numero);
    return numero;
}

void frmReparto::ListView1_ItemCheck(const ElementoLista& Item)
{
    // Unticking a row below can bring control back here; the flag makes such a nested call return
    // at once. Being static, it is shared by all windows of this class.
    static bool enCurso = false;
    if (enCurso || ListView1->ListItems().Count() == 0)
        return;
    enCurso = true;
    try {
        const QString clave = IdCpteFila(Item);
        const bool parcial = EsFilaParcial(Item, ListView1);
        auto filas = ListView1->ListItems();
        // A whole document may not be ticked while the list holds a partial row of the same id:
        // the tick is taken back, the operator told, and the counts redone before leaving.
        if (Item.Checked() && !parcial) {
            for (long i = 1; i <= filas.Count(); ++i) {
                const ElementoLista fila = filas(i);
                if (MismoTexto(IdCpteFila(fila), clave) && EsFilaParcial(fila, ListView1)) {
                    vb::MsgBox(QStringLiteral("Este comprobante tiene entregas parciales. Debe seleccionar las parciales."),
                               vb::vbInformation, QStringLiteral("Aviso"));
                    ElementoLista(Item).setChecked(false);
                    enCurso = false;
                    ObtenerSeleccionados(ListView1);
                    return;
                }
            }
        }
        // The other direction: a change on a partial row unticks the whole document's row, so the
        // same goods are not chosen twice.
        if (parcial) {
            for (long i = 1; i <= filas.Count(); ++i) {
                ElementoLista fila = filas(i);
                if (MismoTexto(IdCpteFila(fila), clave) && !EsFilaParcial(fila, ListView1))
                    fila.setChecked(false);
            }
        }
    } catch (...) {
        // Without this reset an exception would leave the flag set and later ticks would be
        // ignored.
        enCurso = false;
        throw;
    }
    enCurso = false;
    ObtenerSeleccionados(ListView1);
}

void frmReparto::CmTodos_Click()
{
    // The caption decides the command: "Marcar" ticks all rows, "Insertar" puts an order on the
    // trip, and another caption does nothing. Changing the button's text therefore changes what it
    // does.
    if (!MismoTexto(CmTodos->text(), QStringLiteral("Marcar"))) {
        if (MismoTexto(CmTodos->text(), QStringLiteral("Insertar")))
            InsertarPedido();
        return;
    }
    ListView1->MarcaTodas(true);
    ObtenerSeleccionados(ListView1);
}

void frmReparto::CmdBorrar_Click()
{
    // Chosen by caption like CmTodos: "Desmarcar" clears the ticks and "Quitar" takes an order
    // off.
    if (!MismoTexto(CmdBorrar->text(), QStringLiteral("Desmarcar"))) {
        if (MismoTexto(CmdBorrar->text(), QStringLiteral("Quitar")))
            QuitarPedido();
        return;
    }
    ListView1->MarcaTodas(false);
    ObtenerSeleccionados(ListView1);
}

// ---------------------------------------------------------------- sorting and tabs

void frmReparto::ListView_ColumnClick(ListaDocumentos* Lista, int Index)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    // Columns count from 1 and sort keys from 0, so column 3 sorts by key 2. The direction flips
    // on each click, also when the click lands on another column.
    r.paso([&] { Lista->setSortKey(Index - 1); });
    r.paso([&] { Lista->setSortOrder(Lista->SortOrder() == 0 ? 1 : 0); });
    r.paso([&] { Lista->setSorted(true); });
}

void frmReparto::SSTab1_Click(int PreviousTab)
{
    Q_UNUSED(PreviousTab);
    switch (SSTab1->currentIndex()) {
    case 2:
        CmdCargarCptes->setEnabled(false);
        break;
    case 0:
        ObtenerTodos(ListView1);
        ObtenerSeleccionados(ListView1);
        break;
    case 1:
        ObtenerTodos(ListView2);
        ObtenerSeleccionados(ListView2);
        break;
    default:
        CmdCargarCptes->setEnabled(true);
        break;
    }
}

// ---------------------------------------------------------------- salesmen

void frmReparto::lstVendedores_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13)
        CmdCargarCptes->setFocus();
}

void frmReparto::SelectALL_Click()
{
    MarcaTodosLista(*lstVendedores, true, -1);
    // NoUpdate moves the current row to the top without touching the selection just made.
    lstVendedores->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void frmReparto::UnSelectAll_Click()
{
    MarcaTodosLista(*lstVendedores, false, -1);
    lstVendedores->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

// ---------------------------------------------------------------- print choice

frmReparto::MuestraModal frmReparto::fijaMuestraImpresion(MuestraModal nueva)
{
    // Hands back the function in force until now, so the caller can put it back afterwards.
    return std::exchange(Muestra(), std::move(nueva));
}

const frmReparto::MuestraModal& frmReparto::MuestraImpresion()
{
    return Muestra();
}

void frmReparto::ReporteViaje(errores::Rutina& r)
{
    if (SSTab1->currentIndex() != 0)
        return;
    std::unique_ptr<FrmImpresion> opciones;
    r.paso([&] { opciones = std::make_unique<FrmImpresion>(this); });
    // The step above may fail and leave no dialog; everything below dereferences it.
    if (!opciones)
        return;
    r.paso([&] {
        opciones->ChkNoIncluir->setText(QStringLiteral("No incluir comprobantes con fecha ")
                                        + CampoPorDataField(QStringLiteral("Fecha"))->text());
    });
    r.paso([&] { opciones->ChkTipo(2)->setCheckState(Qt::Unchecked); });
    r.paso([&] { Muestra()(*opciones); });
    if (r.activa() && opciones->Aceptar)
        ImprimirPapeles(*opciones, r);
    // The dialog is unloaded whatever happened above.
    errores::Rutina::silenciosa().paso([&] { opciones->Form_Unload(); });
}

void frmReparto::ImprimirPapeles(FrmImpresion& Opciones, errores::Rutina& r)
{
    const int destinos[] = {gPrint->DestinoPantalla(), gPrint->DestinoImpresora(), gPrint->DestinoArchivo()};
    // Picks the "_Mod1" variant of the first two papers, except that UsaPedidos takes precedence
    // in the second.
    const bool alternativo = FrmImpresion::Marcada(Opciones.ChkFormato);
    if (FrmImpresion::Marcada(Opciones.ChkTipo(0))) {
        r.paso([&] { NombreReporteViaje = alternativo ? QStringLiteral("V_MV_Viaje_Mod1") : QStringLiteral("V_MV_Viaje"); });
        for (int i = 0; i < 3; ++i)
            r.paso([&] {
                if (Opciones.OptDestino(i)->isChecked())
                    ImprimirViaje(QString(), destinos[i], false);
            });
    }
    if (FrmImpresion::Marcada(Opciones.ChkTipo(1))) {
        r.paso([&] {
            if (UsaPedidos)
                NombreReporteViaje = QStringLiteral("V_MV_Viaje_consolidadoNP");
            else
                NombreReporteViaje = alternativo ? QStringLiteral("V_MV_Viaje_consolidado_Mod1")
                                                 : QStringLiteral("V_MV_Viaje_consolidado");
        });
        for (int i = 0; i < 3; ++i)
            r.paso([&] {
                if (Opciones.OptDestinoCons(i)->isChecked())
                    ImprimirViaje(QStringLiteral("Consolidado"), destinos[i], false);
            });
    }
    if (FrmImpresion::Marcada(Opciones.ChkTipo(2))) {
        r.paso([&] { NombreReporteViaje = QStringLiteral("CtaCTe"); });
        const bool excluir = FrmImpresion::Marcada(Opciones.ChkNoIncluir);
        // This paper goes to screen or printer alone, so the file entry of destinos is not
        // reached. It is also the one paper that passes on the date exclusion.
        for (int i = 0; i < 2; ++i)
            r.paso([&] {
                if (Opciones.OptDestinoCtaCte(i)->isChecked())
                    ImprimirViaje(QStringLiteral("CtaCTe"), destinos[i], excluir);
            });
    }
}
