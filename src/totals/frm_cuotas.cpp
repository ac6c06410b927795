/*
 * Shows a credit card's instalment plans and works out what the customer pays. The plans of
 * account pCuenta fill a grid of slots; the typed count picks one, its percentage gives the
 * surcharge, and the amount to pay is checked against the total plus that surcharge. The controls
 * are built and loaded once, at the first call of an accessor, so pCuenta, pTotalTjt and pTotalPer
 * must be set before that. The result is left in pAceptar and pRecargoTjt, which holds the plan's
 * percentage while the operator works and the surcharge as money once accepted.
 */
#include "totals/frm_cuotas.h"
#include "platform/ui/suelta_ventana.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include "common/formatos.h"
#include "common/ventana_fija.h"
#include "controls/utildex.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "totals/numero_campo.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <optional>

using namespace totales_ventana;

namespace {

// Raised when a field or slot does not exist. CampoValida's error handler tells it apart by this
// number and leaves it out of TratamientoErrores.
constexpr long kErrorElementoInexistente = 340;
constexpr long kAmarillo = 0x00FFFF;  // RGB 255, 255, 0
constexpr int kTeclaF2 = 113;
constexpr int kTeclaEsc = 27;

const QString kMayorACero = QStringLiteral("Debe ingresar un valor mayor a cero!!!");
const QString kImporteExcedido = QStringLiteral("Importe Incorrecto, no puede superar el total mas recargos");
const QString kCuotasIncorrectas = QStringLiteral("Cantidad de Cuotas incorrecto");
const QString kImporteNoNumerico = QStringLiteral("Debe ingresar un valor numérico!!!");

// What a box of the window holds as an amount, read as every box reads a
// typed number; 0 when none (the amounts it writes itself read back alike).
vb::Moneda Importe(const QString& texto) { return vb::LeeImporteTecleado(texto).value_or(vb::Moneda()); }


// A plan's instalment count from its slot (the table's column, shown as
// stored): a whole number, a tie going to the even one; 0 when empty.
qint64 CuotasDelPlan(const QString& texto)
{
    // 2.5 becomes 2 and 3.5 becomes 4. Anything that rounds to 0 counts as an empty slot in Plan.
    return qint64(std::nearbyint(gFunciones->ValorMoneda(texto).toDouble()));
}

// The surcharge is written to its box through here, so the text later read back as an amount
// already has the configured decimals.
QString FormatoRecargo(double valor) { return FmtMoneda(vb::TextoDouble(valor), kDecimalesConfig, false); }

// Boxes are recognised by their DataField property, whatever its case; one without the property
// yields an empty text and matches no name.
bool EsCampo(const QLineEdit* t, const char* dataField)
{
    return t->property("DataField").toString().compare(QLatin1String(dataField), Qt::CaseInsensitive) == 0;
}

// The plans' query for an account, its code as a quoted literal.
QString ConsultaPlanes(const QString& cuenta)
{
    // The order matters: Plan takes the first slot that reaches the typed count, so the rows must
    // come from the smallest plan up.
    return QStringLiteral("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = ")
           + vb::CStr(gDB->SQLValue(cuenta, QStringLiteral("'"))) + QStringLiteral(" ORDER BY DENOMINACION ");
}

QLabel* Rotulo(QWidget* padre, const QString& texto, int x, int y, int ancho, bool derecha = false)
{
    auto* l = new QLabel(texto, padre);
    l->setGeometry(RectTwips(x, y, ancho, 285));
    if (derecha)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// The leading :: picks the free function above; without it this member would call itself without
// end.
QString FrmCuotas::ConsultaPlanes(const QString& cuenta) { return ::ConsultaPlanes(cuenta); }

FrmCuotas::FrmCuotas(QWidget* padre) : QDialog(padre)
{
    // The controls come with the load, at the first touch.
    DisenoVentana(this, "FrmCuotas", QStringLiteral("Cobranzas con Tarjetas de Crédito. "), 9360, 5220);
    setWindowFlags(BordeFijo(Qt::Dialog));
}

FrmCuotas::~FrmCuotas()
{
    // Its children's last events, as QWidget deletes them, must reach none
    // of the routines that read the members about to go.
    ui::SueltaVentana(this);
}

// Builds the controls in code. The order of the table of boxes below is their index, and other
// methods count on it: 0 is the instalment count and 1 the amount, while the tab order also uses
// 4, 5 and 6. Moving a row means changing those uses too.
void FrmCuotas::CreaControles()
{
    lblTarjeta_ = new QLabel(this);
    lblTarjeta_->setObjectName(QStringLiteral("LBLTARJETA"));
    lblTarjeta_->setGeometry(RectTwips(120, 60, 9120, 360));
    QFont negrita = lblTarjeta_->font();
    negrita.setBold(true);
    negrita.setPointSizeF(12);
    lblTarjeta_->setFont(negrita);

    frmBillete_ = new QFrame(this);
    frmBillete_->setObjectName(QStringLiteral("FrmBillete"));
    frmBillete_->setFrameShape(QFrame::Box);
    frmBillete_->setGeometry(RectTwips(120, 480, 9120, 1500));
    // A disabled frame disables its children, so the operator cannot type in a slot, not even in
    // the surcharge boxes, which are not disabled one by one.
    frmBillete_->setEnabled(false);
    for (int banda = 0; banda < 2; ++banda) {
        const int y = 60 + banda * 720;
        Rotulo(frmBillete_, QStringLiteral("CUOTAS"), 60, y, 900);
        Rotulo(frmBillete_, QStringLiteral("RECARGO"), 60, y + 300, 900);
    }
    for (int i = 0; i < kCasilleros; ++i) {
        // Twelve slots to a band: slot 13 is column 1 of the second band, so x = 1000 + 670 = 1670
        // and y = 60 + 720 = 780, both in twips. The two bands of labels above cover 24 slots.
        const int x = 1000 + (i % 12) * 670;
        const int y = 60 + (i / 12) * 720;
        auto* billete = new QLineEdit(frmBillete_);
        billete->setObjectName(QStringLiteral("TxtBilletes"));
        billete->setProperty("Index", i);
        billete->setProperty("DataField", QStringLiteral("Denominacion"));
        billete->setAlignment(Qt::AlignCenter);
        billete->setGeometry(RectTwips(x, y, 640, 285));
        billete->setEnabled(false);
        auto* cantidad = new QLineEdit(frmBillete_);
        cantidad->setObjectName(QStringLiteral("TxtCantidad"));
        cantidad->setProperty("Index", i);
        cantidad->setProperty("DataField", QStringLiteral("Cantidad"));
        cantidad->setAlignment(Qt::AlignCenter);
        cantidad->setGeometry(RectTwips(x, y + 300, 640, 285));
        txtBilletes_.append(billete);
        txtCantidad_.append(cantidad);
    }

    struct Caja {
        const char* dataField;
        const char* rotulo;
        bool derecha;
        bool habilitada;
        int largo;
        int x, y, ancho;
    };
    // Amounts on the left, the card's data on the right.
    const Caja cajas[] = {
        {"CUOTAS", "INGRESE LA CANTIDAD DE CUOTAS   ", true, true, 0, 3720, 2100, 1400},
        {"IMPORTE", "IMPORTE A PAGAR   ", true, true, 0, 3720, 2940, 1400},
        {"RECARGO", "IMPORTE RECARGO   ", true, false, 0, 3720, 2520, 1400},
        {"TOTAL", "Importe Total Comprobante   ", true, false, 0, 3720, 3360, 1400},
        {"SOCIO", "Tarjeta Nº", false, true, 20, 6400, 2100, 2840},
        {"CUPONNRO", "Cupón Nº", false, true, 20, 6400, 2520, 2840},
        {"AUTORIZACION", "Autorización", false, true, 20, 6400, 2940, 2840},
        {"PERCEPCIONES", "Percepciones", true, false, 0, 3720, 3780, 1400},
    };
    for (int i = 0; i < 8; ++i) {
        const Caja& c = cajas[i];
        // The box's x tells the column: left of 6000 it is an amount, with a wide right-aligned
        // label; otherwise it is card data, with a narrow label on its left.
        const bool izquierda = c.x < 6000;
        Rotulo(this, QString::fromUtf8(c.rotulo), izquierda ? 60 : 5220, c.y, izquierda ? 3660 : 1140, izquierda);
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("TxtFields"));
        t->setProperty("Index", i);
        t->setProperty("DataField", QString::fromLatin1(c.dataField));
        t->setGeometry(RectTwips(c.x, c.y, c.ancho, 285));
        if (c.derecha)
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A length of 0 means no limit of its own: the box keeps Qt's default.
        if (c.largo > 0)
            t->setMaxLength(c.largo);
        // The surcharge, the total and the perceptions stay disabled: code alone writes them.
        t->setEnabled(c.habilitada);
        // Focus colours, validation, the accept key and the key filter all hang on this filter; a
        // box without it would be a plain line edit.
        t->installEventFilter(this);
        txtFields_.append(t);
    }
    // Tab order: the count, the amount, then the card's data.
    setTabOrder(txtFields_[0], txtFields_[1]);
    setTabOrder(txtFields_[1], txtFields_[4]);
    setTabOrder(txtFields_[4], txtFields_[5]);
    setTabOrder(txtFields_[5], txtFields_[6]);

    cmdAceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("CmdAceptar"));
    cmdAceptar_->setGeometry(RectTwips(5280, 4440, 1800, 480));
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
    // press it while the operator is in a box.
    cmdAceptar_->setAutoDefault(false);
    cmdCancelar_ = new QPushButton(QStringLiteral("[ESC] Cancelar"), this);
    cmdCancelar_->setObjectName(QStringLiteral("CmdCancelar"));
    cmdCancelar_->setGeometry(RectTwips(7200, 4440, 1800, 480));
    cmdCancelar_->setAutoDefault(false);
    setTabOrder(txtFields_[6], cmdAceptar_);
    setTabOrder(cmdAceptar_, cmdCancelar_);
    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
}

void FrmCuotas::Carga()
{
    if (cargada_)
        return;
    // Set before the work, not after: Form_Load calls Campo and CargarCuotas, which call Carga
    // again, and would otherwise start the load over without end.
    cargada_ = true;
    CreaControles();
    Form_Load();
}

QList<QLineEdit*>& FrmCuotas::TxtFields()
{
    Carga();
    return txtFields_;
}

// Finds a box by its DataField name. A name that no box has raises an error instead of returning
// null, so callers use the result unchecked.
QLineEdit* FrmCuotas::Campo(const QString& DataField)
{
    Carga();
    // IndiceDataField takes a list of plain widgets, so the pointers are copied into one. The
    // order is kept, which lets the index found serve for txtFields_.
    QList<QWidget*> arreglo(txtFields_.begin(), txtFields_.end());
    const int indice = gControles->IndiceDataField(DataField, arreglo);
    if (indice < 0)
        vb::Raise(kErrorElementoInexistente);
    return txtFields_[indice];
}

// Valid slots run from 0 to kCasilleros - 1; any other index raises the error, as it does in
// TxtCantidad.
QLineEdit* FrmCuotas::TxtBilletes(int indice)
{
    Carga();
    if (indice < 0 || indice >= kCasilleros)
        vb::Raise(kErrorElementoInexistente);
    return txtBilletes_[indice];
}

QLineEdit* FrmCuotas::TxtCantidad(int indice)
{
    Carga();
    if (indice < 0 || indice >= kCasilleros)
        vb::Raise(kErrorElementoInexistente);
    return txtCantidad_[indice];
}

QLabel* FrmCuotas::LBLTARJETA()
{
    Carga();
    return lblTarjeta_;
}

QFrame* FrmCuotas::FrmBillete()
{
    Carga();
    return frmBillete_;
}

QPushButton* FrmCuotas::CmdAceptar()
{
    Carga();
    return cmdAceptar_;
}

QPushButton* FrmCuotas::CmdCancelar()
{
    Carga();
    return cmdCancelar_;
}

// Fills the window from what the caller set. It runs once, from Carga, so a later change to
// pCuenta or the totals does not reach the title or the total boxes by itself. Each piece is its
// own step of the silent routine.
void FrmCuotas::Form_Load()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { gFunciones->InicializaFormulario(this, 0); });
    r.paso([&] { lblTarjeta_->setText(QStringLiteral("TARJETA DE CREDITO ") + pCuenta); });
    r.paso([&] { CargarCuotas(); });
    r.paso([&] {
        Campo(QStringLiteral("TOTAL"))->setText(pTotalTjt.toString());
        Campo(QStringLiteral("PERCEPCIONES"))->setText(pTotalPer.toString());
    });
    // Decides whether CalculaRecargo leaves the perceptions out of the base, so it must be known
    // before the operator can enter a count.
    r.paso([&] { mNoIncluirPercepcion = CfgSi(QStringLiteral("NoIncluirPercepcionEnCoefTJT")); });
}

void FrmCuotas::CargarCuotas()
{
    Carga();
    QString sql = ConsultaPlanes(pCuenta);
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // Emptied first, so that an account with fewer plans keeps none of the previous slots. Rows
    // beyond kCasilleros are not shown and so cannot be chosen.
    for (int i = 0; i < kCasilleros; ++i) {
        txtBilletes_[i]->clear();
        txtCantidad_[i]->clear();
    }
    for (int i = 0; i < kCasilleros && !rs.EOF_(); ++i) {
        txtBilletes_[i]->setText(vb::CStr(gFunciones->ValorCampo(rs["DENOMINACION"].Value())));
        // Despite its name, this row of boxes holds the plan's surcharge percentage, not a
        // quantity.
        txtCantidad_[i]->setText(vb::CStr(gFunciones->ValorCampo(rs["RECARGO"].Value())));
        rs.MoveNext();
    }
    gDB->CierraRecordset(rs);
}

std::optional<qint64> FrmCuotas::CuotasTipeadas() const { return totales_numero::LeeCuotas(txtFields_[0]->text()); }

// Returns the slot of the first plan that reaches the count, or -1 when there is none or the count
// is missing. With plans of 3, 6 and 12, typing 4 gives the slot of 6 and typing 13 gives -1.
// Empty slots read as 0 and are skipped.
int FrmCuotas::Plan(std::optional<qint64> cuotas) const
{
    if (!cuotas)
        return -1;
    for (int i = 0; i < kCasilleros; ++i) {
        const qint64 plan = CuotasDelPlan(txtBilletes_[i]->text());
        if (plan != 0 && plan >= *cuotas)
            return i;
    }
    return -1;
}

// Chooses the plan for the typed count, highlights it and recalculates surcharge and amount. When
// no plan reaches the count it only clears the highlight: the percentage, surcharge and amount
// stay as they were.
bool FrmCuotas::CuotaValida()
{
    Carga();
    const std::optional<qint64> n = CuotasTipeadas();
    for (int i = 0; i < kCasilleros; ++i) {
        PintaFondo(txtBilletes_[i], kBlanco);
        PintaFondo(txtCantidad_[i], kBlanco);
    }
    const int plan = Plan(n);
    // A missing count also ends here, since Plan answers -1 for it; that is why n can be read
    // without a check further down.
    if (plan < 0)
        return false;
    PintaFondo(txtBilletes_[plan], kAmarillo);
    PintaFondo(txtCantidad_[plan], kAmarillo);
    // From here until accept, pRecargoTjt is a percentage. CalculaRecargo reads it, so it must be
    // set first.
    pRecargoTjt = vb::Moneda::fromText(txtCantidad_[plan]->text());
    CalculaRecargo();
    // The box shows the count it is taken as.
    txtFields_[0]->setText(QString::number(*n));
    // Kept as the box now shows it, so that CmdAceptar_Click can tell whether the count has
    // changed since its plan was applied.
    cuotasValidadas_ = txtFields_[0]->text();
    return true;
}

// Sets the surcharge and resets the amount to total plus surcharge, overwriting any amount typed
// before. With a total of 1000, perceptions of 100 and 10 percent, the surcharge is 100 and the
// amount 1100; with perceptions left out of the base, 90 and 1090.
void FrmCuotas::CalculaRecargo()
{
    Carga();
    const vb::Moneda base = mNoIncluirPercepcion ? pTotalTjt - pTotalPer : pTotalTjt;
    QLineEdit* recargo = Campo(QStringLiteral("RECARGO"));
    recargo->setText(FormatoRecargo((base * pRecargoTjt).toDouble() / 100));
    // Adds the surcharge as its box shows it, already rounded, so that the figures on screen add
    // up.
    Campo(QStringLiteral("IMPORTE"))->setText((pTotalTjt + Importe(recargo->text())).toString());
}

// Checks the amount or the count and leaves the verdict in mErrorValidacion, which callers read
// right after. Other boxes pass unchecked. A refused value stays in its box, after a message.
void FrmCuotas::CampoValida(QLineEdit* control)
{
    Carga();
    QString mensaje;
    errores::Rutina r([](const vb::ErrorVB& e) -> int {
        if (e.Number == kErrorElementoInexistente)
            return 5;
        return int(gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("CAMPO_VALIDA")));
    });
    r.paso([&] { mErrorValidacion = false; });
    QString texto;
    r.paso([&] { texto = control->text(); });
    // The typed text is one number for the check, the plan, the surcharge
    // and what the window hands back, or refused with the field's message.
    const std::optional<vb::Decimal> numero = vb::LeeNumeroTecleado(texto);
    if (EsCampo(control, "IMPORTE")) {
        r.paso([&] {
            // The amount as the box keeps it and it is handed back: at the
            // configured decimals ("0,004" is 0, "100,005" is 100,00).
            const std::optional<vb::Moneda> leido =
                totales_numero::Lee(texto, totales_numero::Decimales::Configurados);
            const vb::Moneda recargo = Importe(Campo(QStringLiteral("RECARGO"))->text());
            // The order of the cases picks the message. Empty text is not "not numeric" but falls
            // to the next case, not above zero. A number too large to be an amount has no value in
            // leido, so its sign decides: negative is refused as not above zero, positive as over
            // the limit.
            if (!numero && !texto.trimmed().isEmpty()) {
                mensaje = kImporteNoNumerico;
            } else if (!numero || (leido ? *leido <= vb::Moneda() : numero->negativo)) {
                mensaje = kMayorACero;
            } else if (!leido || *leido > recargo + pTotalTjt) {
                mensaje = kImporteExcedido;
            } else {
                control->setText(totales_numero::Texto(texto, *leido, totales_numero::Decimales::Configurados));
                // With a total of 1000, no perceptions and 10 percent, the surcharge starts at
                // 100. An amount of 550 is below 1100, so the surcharge becomes 55; the full 1100
                // leaves it at 100. Both sides are rounded to two decimals so that smaller
                // differences do not count as a lower amount.
                if (vb::Round(*leido, 2) < vb::Round(recargo + pTotalTjt - pTotalPer, 2)) {
                    // A lower amount takes the plan's surcharge on itself,
                    // shown as it is handed back: at the configured decimals.
                    Campo(QStringLiteral("RECARGO"))->setText(FormatoRecargo((*leido * pRecargoTjt).toDouble() / 100));
                }
            }
        });
    } else if (EsCampo(control, "CUOTAS")) {
        r.paso([&] {
            // Empty, 0 or below: no count above 0. Any other text must be a
            // whole count some plan reaches.
            if (texto.trimmed().isEmpty() || (numero && (numero->negativo || numero->esCero())))
                mensaje = kMayorACero;
            else if (!CuotaValida())
                mensaje = kCuotasIncorrectas;
        });
    }
    if (!mensaje.isEmpty()) {
        mErrorValidacion = true;
        vb::MsgBox(mensaje, vb::vbCritical, QStringLiteral("Aviso al operador..."));
    }
}

// ------------------------------------------------------------------ events

void FrmCuotas::TxtFields_GotFocus(int Index)
{
    // QList::value gives null for an index out of range, so the test below also covers a wrong
    // index.
    QLineEdit* t = TxtFields().value(Index);
    if (!t)
        return;
    // Turned on again at each entry, because the accept key turns it off.
    t->setProperty("CausesValidation", true);
    PintaFondo(t, gColorFondo);
    PintaTexto(t, gColorLetra);
}

void FrmCuotas::TxtFields_LostFocus(int Index)
{
    QLineEdit* t = TxtFields().value(Index);
    if (!t)
        return;
    PintaFondo(t, kBlanco);
    PintaTexto(t, kNegro);
}

void FrmCuotas::TxtFields_KeyDown(int Index, int KeyCode)
{
    QLineEdit* t = TxtFields().value(Index);
    if (!t || !gControles->EsTeclaAceptar(KeyCode))
        return;
    CampoValida(t);
    // The value has just been checked; without this, the loss of focus that PasaFoco causes would
    // check it again and could repeat the message.
    t->setProperty("CausesValidation", false);
    if (!mErrorValidacion)
        gControles->PasaFoco(t, KeyCode);
}

void FrmCuotas::TxtFields_Validate(int Index)
{
    QLineEdit* t = TxtFields().value(Index);
    // The amount is checked by its accept key only.
    if (!t || Index == 1 || !t->property("CausesValidation").toBool())
        return;
    CampoValida(t);
}

// Shared by keyPressEvent and eventFilter, so F2 accepts and Esc cancels whether or not a box has
// the focus.
void FrmCuotas::Form_KeyDown(int KeyCode)
{
    if (KeyCode == kTeclaF2)
        CmdAceptar_Click();
    else if (KeyCode == kTeclaEsc)
        CmdCancelar_Click();
}

void FrmCuotas::CmdAceptar_Click()
{
    Carga();
    // Nothing is accepted without a plan for the count shown and an amount
    // within the total and its surcharge; a count whose plan the boxes
    // already show is not worked out again, so a lowered amount stays.
    QLineEdit* cuotas = Campo(QStringLiteral("CUOTAS"));
    // The Plan test matters even when the text is unchanged: an empty count, for one, has no plan
    // and must be refused.
    if (cuotas->text().trimmed() != cuotasValidadas_ || Plan(CuotasTipeadas()) < 0) {
        CampoValida(cuotas);
        if (mErrorValidacion)
            return;
    }
    // The amount is always checked here, since leaving its box does not do it: the operator may
    // type it and click straight on the button.
    CampoValida(Campo(QStringLiteral("IMPORTE")));
    if (mErrorValidacion)
        return;
    pAceptar = true;
    // The percentage gives way to the surcharge as money, for the caller. This has to follow the
    // check of the amount, which still multiplies by the percentage.
    pRecargoTjt = Importe(Campo(QStringLiteral("RECARGO"))->text());
    hide();
}

// Clears the surcharge as well as the flag, so no percentage from a chosen plan is left for the
// caller to take as money.
void FrmCuotas::CmdCancelar_Click()
{
    pRecargoTjt = vb::Moneda();
    pAceptar = false;
    hide();
}

void FrmCuotas::Form_Unload()
{
    pRecargoTjt = vb::Moneda();
    pAceptar = false;
}

// QDialog's own way out is turned into a cancel, so that the results are cleared on this path too.
void FrmCuotas::reject() { CmdCancelar_Click(); }

// Closing the window counts as cancelling. The results are cleared before hiding, since hiding
// ends a modal exec and hands control back to the caller.
void FrmCuotas::closeEvent(QCloseEvent* evento)
{
    Form_Unload();
    hide();
    evento->accept();
}

// Serves the keys that no box has consumed, such as those pressed with the focus on a button.
void FrmCuotas::keyPressEvent(QKeyEvent* evento)
{
    const int codigo = UtilDex::CodigoTeclaVB(evento->key());
    if (codigo == kTeclaF2 || codigo == kTeclaEsc) {
        Form_KeyDown(codigo);
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Turns the boxes' Qt events into the TxtFields routines by their index. Focus events still go on
// to the base class, so the box handles them as usual; F2, Esc and the accept key stop here.
bool FrmCuotas::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* t = qobject_cast<QLineEdit*>(objeto);
    const int indice = t ? int(txtFields_.indexOf(t)) : -1;
    if (indice < 0)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
        // Focus changes that CambioDeVentana recognises neither repaint nor validate, here and on
        // leaving.
        if (!CambioDeVentana(evento))
            TxtFields_GotFocus(indice);
        break;
    case QEvent::FocusOut: {
        if (CambioDeVentana(evento))
            break;
        // Validation comes before the colours are restored, and outside the silent routine:
        // CampoValida handles its own errors.
        TxtFields_Validate(indice);
        errores::Rutina::silenciosa().paso([&] { TxtFields_LostFocus(indice); });
        break;
    }
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int codigo = UtilDex::CodigoTeclaVB(tecla->key());
        if (codigo == kTeclaF2 || codigo == kTeclaEsc) {
            Form_KeyDown(codigo);
            // Consumed here; passed on, the key could climb to keyPressEvent and accept or cancel
            // a second time.
            return true;
        }
        if (gControles->EsTeclaAceptar(codigo)) {
            TxtFields_KeyDown(indice, codigo);
            return true;
        }
        // The key filter's failures are passed over.
        return TeclaFiltrada(t, tecla, [t](int& ascii) {
            // The character goes by reference: what FiltraTecla returns takes its place.
            errores::Rutina::silenciosa().paso([&] { ascii = gControles->FiltraTecla(t, ascii); });
        });
    }
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}
