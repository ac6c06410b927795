/*
 * Collects one amount per province in a modal window and gives the caller their total. The
 * provinces are read from TA_ESTADOS when the window is built; imgAgregar_Click checks the chosen
 * province and the typed amount and writes a row keyed by the province code. The rows are the only
 * store: CmdAceptar_Click reads them back and adds them up, so no running total has to follow the
 * rows as they come and go. pAcepto has to be read before pTotalPercepciones, because cancelling
 * leaves an earlier total in place.
 */
#include "common/frm_carga_percepciones.h"

#include "common/ventana_fija.h"
#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/suelta_ventana.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Length of the blank run between description and code in a combo entry. It keeps the code beyond
// the first 200 characters, so taking that many from the left never picks up part of it. Building
// and cutting the entry must use the same value.
constexpr int kAnchoDescripcion = 200;

const QString kTituloAviso = QStringLiteral("Aviso al operador!!!");

QToolButton* BotonImagen(QWidget* ventana, const char* nombre, QStyle::StandardPixmap dibujo, const QString& ayuda,
                         const QRect& lugar)
{
    auto* boton = new QToolButton(ventana);
    boton->setObjectName(QString::fromLatin1(nombre));
    boton->setIcon(ventana->style()->standardIcon(dibujo));
    boton->setAutoRaise(true);
    boton->setCursor(Qt::PointingHandCursor);
    boton->setToolTip(ayuda);
    boton->setGeometry(lugar);
    // A click leaves the keyboard focus in the control the operator was using.
    boton->setFocusPolicy(Qt::NoFocus);
    return boton;
}

QPushButton* Boton(QWidget* ventana, const char* nombre, const QString& texto, const QRect& lugar)
{
    auto* boton = new QPushButton(texto, ventana);
    boton->setObjectName(QString::fromLatin1(nombre));
    boton->setGeometry(lugar);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one; in this window Enter is handled by eventFilter.
    boton->setAutoDefault(false);
    return boton;
}

} // namespace

FrmCargaPercepciones::FrmCargaPercepciones(QWidget* parent)
    : QDialog(parent, BordeFijo(Qt::Tool))
{
    DisenoVentana(this, "FrmCargaPercepciones", QStringLiteral("Carga de Percepciones"), 6945, 5070);
    setModal(true);

    CmbProvincias = new QComboBox(this);
    CmbProvincias->setObjectName(QStringLiteral("CmbProvincias"));
    CmbProvincias->setEditable(false);
    CmbProvincias->setGeometry(RectTwips(120, 120, 4455, 315));

    txtImporte = new QLineEdit(this);
    txtImporte->setObjectName(QStringLiteral("txtImporte"));
    txtImporte->setGeometry(RectTwips(4680, 120, 1455, 315));

    imgAgregar = BotonImagen(this, "imgAgregar", QStyle::SP_FileDialogNewFolder, QStringLiteral("Agregar Item"),
                             RectTwips(6360, 120, 240, 240));
    imgEliminar = BotonImagen(this, "imgEliminar", QStyle::SP_TrashIcon, QStringLiteral("Eliminar Item"),
                              RectTwips(6600, 120, 240, 240));

    LstPercepciones = new QTreeWidget(this);
    LstPercepciones->setObjectName(QStringLiteral("LstPercepciones"));
    LstPercepciones->setGeometry(RectTwips(15, 600, 6840, 3975));
    LstPercepciones->setHeaderLabels({QStringLiteral("Provincia"), QStringLiteral("Descripcion"), QStringLiteral("Percepcion")});
    LstPercepciones->setRootIsDecorated(false);
    LstPercepciones->setSelectionMode(QAbstractItemView::SingleSelection);
    LstPercepciones->header()->setStretchLastSection(true);

    CmdAceptar = Boton(this, "CmdAceptar", QStringLiteral("&Aceptar"), RectTwips(1725, 4680, 1455, 315));
    CmdCancelar = Boton(this, "CmdCancelar", QStringLiteral("&Cancelar"), RectTwips(3645, 4680, 1455, 315));

    connect(imgAgregar, &QToolButton::clicked, this, [this] { imgAgregar_Click(); });
    connect(imgEliminar, &QToolButton::clicked, this, [this] { imgEliminar_Click(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });

    // Keys reach the window before its controls.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
    // The window filters its own keys too. A control created after the loop above would need its
    // own call.
    installEventFilter(this);
    Form_Load();
}

FrmCargaPercepciones::~FrmCargaPercepciones()
{
    // Its children's last events, as QWidget deletes them, must reach none
    // of the routines that read the members about to go.
    ui::SueltaVentana(this);
}

// Runs from the constructor, not at each showing, so a window shown again keeps the province list
// it first loaded.
void FrmCargaPercepciones::Form_Load()
{
    gFunciones->InicializaFormulario(this, 0);
    LlenarComboProvincias();
}

void FrmCargaPercepciones::LlenarComboProvincias()
{
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return int(TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("LlenarComboProvincias()")));
    });
    ado::Recordset rs;
    // vacio here and fin in the loop start as true, so a step that fails before setting them reads
    // as no rows and ends the work instead of repeating it.
    bool vacio = true;
    rutina.paso([&] { CmbProvincias->clear(); });
    rutina.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM TA_ESTADOS ORDER BY DESCRIPCION");
        gDB->AbrirRecordset(sql, rs);
    });
    rutina.paso([&] { vacio = rs.BOF(); });
    if (vacio || !rutina.activa())
        return;
    while (rutina.activa()) {
        bool fin = true;
        rutina.paso([&] { fin = rs.EOF_(); });
        if (fin)
            break;
        rutina.paso([&] {
            // The code travels at the end of the entry's text; imgAgregar_Click takes both parts
            // out again by position.
            CmbProvincias->addItem(gFunciones->ValorCampo(rs["Descripcion"].Value()).toString()
                                   + QString(kAnchoDescripcion, QLatin1Char(' '))
                                   + gFunciones->ValorCampo(rs["codigo"].Value()).toString());
        });
        rutina.paso([&] { rs.MoveNext(); });
    }
    // QComboBox selects the first item put into an empty list. Clearing that makes the operator
    // choose a province, which imgAgregar_Click checks.
    CmbProvincias->setCurrentIndex(-1);
}

// Adding and totalling share this reading, so a row's amount is summed by the same rule that
// accepted it.
std::optional<vb::Moneda> FrmCargaPercepciones::LeeImporte(const QString& texto)
{
    return vb::LeeImporteTecleado(texto);
}

// Adds a row, or rewrites the one the province already has. Each refusal returns before the fields
// are cleared, so the typed text stays for correction and CmdAceptar_Click can tell that the add
// failed.
void FrmCargaPercepciones::imgAgregar_Click()
{
    if (CmbProvincias->currentIndex() < 0) {
        vb::MsgBox(QStringLiteral("Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!"), vb::vbCritical,
                   kTituloAviso);
        return;
    }
    // Each refusal says its reason: no amount (nothing, or 0 at the four
    // decimals an amount keeps), a text that is no number, or a number no
    // amount can hold.
    const QString texto = txtImporte->text();
    // Two readings tell the refusals apart: without numero the text is no number, and with numero
    // but no importe the number is out of range. A blank box passes both tests and is caught by
    // the comparison with zero.
    const std::optional<vb::Decimal> numero = vb::LeeNumeroTecleado(texto);
    const std::optional<vb::Moneda> importe = LeeImporte(texto);
    if (!numero && !texto.trimmed().isEmpty()) {
        vb::MsgBox(QStringLiteral("El importe debe ser numerico, verifiquelo y vuelva a intentarlo!!!"), vb::vbCritical,
                   kTituloAviso);
        return;
    }
    if (numero && !importe) {
        vb::MsgBox(QStringLiteral("El importe excede el máximo permitido"), vb::vbCritical, kTituloAviso);
        return;
    }
    if (importe.value_or(vb::Moneda()) == vb::Moneda()) {
        vb::MsgBox(QStringLiteral("Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"), vb::vbCritical, kTituloAviso);
        return;
    }
    const QString entrada = CmbProvincias->currentText();
    // Relies on codes of at most four characters: for "BA" the last four are two blanks and "BA",
    // and Trim leaves the code.
    const QString codigo = vb::Trim(vb::Right(entrada, 4));
    QTreeWidgetItem* fila = nullptr;
    // Stops at the first row with the same code. Adding 100 and then 50 for one province leaves a
    // single row of 50, not 150.
    for (int i = 0; i < LstPercepciones->topLevelItemCount() && !fila; ++i)
        if (vb::Trim(LstPercepciones->topLevelItem(i)->text(0)).compare(codigo, Qt::CaseInsensitive) == 0)
            fila = LstPercepciones->topLevelItem(i);
    if (!fila) {
        // Giving the list as parent appends the row and makes the list its owner.
        fila = new QTreeWidgetItem(LstPercepciones, QStringList{codigo});
        fila->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
    fila->setText(1, vb::Trim(vb::Left(entrada, kAnchoDescripcion)));
    // The amount as typed, unless it has more decimals than an amount
    // keeps: then the amount it is taken as, so that the row shows what the
    // total adds.
    fila->setText(2, numero->escala > 4 ? importe->toString() : texto);
    CmbProvincias->setCurrentIndex(-1);
    txtImporte->clear();
}

void FrmCargaPercepciones::imgEliminar_Click()
{
    QTreeWidgetItem* fila = LstPercepciones->currentItem();
    if (!fila) {
        vb::MsgBox(QStringLiteral("Debe seleccionar un item para poder eliminarlo"), vb::vbCritical,
                   QStringLiteral("Aviso al Operador!!!"));
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its list, so no separate removal is needed.
    // An answer other than Yes leaves the row alone.
    if (vb::MsgBox(QStringLiteral("Realmente desea eliminar el item seleccionado?"), vb::vbQuestion + vb::vbYesNo, QString())
        == vb::vbYes)
        delete fila;
}

void FrmCargaPercepciones::CmdAceptar_Click()
{
    // An amount typed and not added yet is added as Enter adds it, or the
    // window stays open with the add step's message: it is never dropped.
    if (!txtImporte->text().trimmed().isEmpty()) {
        imgAgregar_Click();
        // A successful add empties the box, so text still in it means the add was refused.
        if (!txtImporte->text().trimmed().isEmpty())
            return;
    }
    // Each row holds an amount its add step read; the total is theirs. A sum
    // no amount holds is refused, the window kept open.
    vb::Moneda total;
    // The sum is built in a local, so an overflow leaves pTotalPercepciones and pAcepto as they
    // were. An empty list gives zero and is accepted.
    try {
        for (int i = 0; i < LstPercepciones->topLevelItemCount(); ++i)
            total += LeeImporte(LstPercepciones->topLevelItem(i)->text(2)).value_or(vb::Moneda());
    } catch (const vb::ErrorVB&) {
        vb::MsgBox(QStringLiteral("El importe excede el máximo permitido"), vb::vbCritical, kTituloAviso);
        return;
    }
    // Total and flag are set before done(), which ends the modal showing and lets the caller go on
    // to read them.
    pTotalPercepciones = total;
    pAcepto = true;
    done(QDialog::Accepted);
}

void FrmCargaPercepciones::CmdCancelar_Click()
{
    pAcepto = false;
    done(QDialog::Rejected);
}

// Esc and the close box are Cancelar: the caller never reads an earlier
// acceptance, and the rows stay for the next showing.
void FrmCargaPercepciones::reject()
{
    CmdCancelar_Click();
}

void FrmCargaPercepciones::closeEvent(QCloseEvent* evento)
{
    // QDialog::closeEvent is not called, as it would turn the close into reject() and so cancel by
    // another way.
    CmdCancelar_Click();
    evento->accept();
}

bool FrmCargaPercepciones::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    // The cast holds only because other event types have already left above.
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // F2 accepts from whichever control has the focus; returning true keeps the key from going any
    // further.
    if (tecla == Qt::Key_F2) {
        CmdAceptar_Click();
        return true;
    }
    // Enter goes round in a circle: from the province to the amount, then the add, then back to
    // the province for the next entry.
    if (enter && objeto == CmbProvincias) {
        txtImporte->setFocus();
        return true;
    }
    if (enter && objeto == txtImporte) {
        errores::Rutina rutina = errores::Rutina::silenciosa();
        rutina.paso([&] { imgAgregar_Click(); });
        // The focus goes back to the province after a refused add too, since a refusal is an
        // ordinary return.
        rutina.paso([&] { CmbProvincias->setFocus(); });
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
