#include "totals/frm_datos_tarjeta.h"

#include "common/texto_entero.h"
#include "common/ventana_fija.h"
#include "controls/utildex.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/suelta_ventana.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/estilo_formulario.h"
#include "totals/numero_campo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

QLabel* Rotulo(QWidget* padre, const QString& texto, int x, int y, int ancho)
{
    auto* l = new QLabel(texto, padre);
    l->setGeometry(RectTwips(x, y, ancho, 285));
    return l;
}

QLineEdit* Caja(QWidget* padre, const char* dataField, int indice, int largo, int x, int y, int ancho)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(QStringLiteral("TxtFields"));
    t->setProperty("Index", indice);
    t->setProperty("DataField", QString::fromLatin1(dataField));
    if (largo > 0)
        t->setMaxLength(largo);
    t->setGeometry(RectTwips(x, y, ancho, 285));
    return t;
}

constexpr int kLargoObservaciones = 254;

// A multi-line box has no maximum length of its own: whatever was just typed,
// pasted or dropped past the limit is taken back out, where it went in.
void LimitaLargo(QPlainTextEdit* caja, int largo)
{
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja, largo] {
        const int exceso = int(caja->toPlainText().size()) - largo;
        if (exceso <= 0)
            return;
        QTextCursor cursor = caja->textCursor();
        const int hasta = cursor.position();
        // A text set whole leaves the cursor ahead of the excess: its tail goes.
        const int desde = hasta >= exceso ? hasta - exceso : largo;
        cursor.setPosition(desde);
        cursor.setPosition(desde + exceso, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        caja->setTextCursor(cursor);
    });
}

const QString kCuotasNoValidas = QStringLiteral("La Cantidad de Cuotas debe ser un numero entero mayor a cero");

const QString kPregunta = QStringLiteral(
    "Los Campos Nº de Socio, Nº de Cupón, Cantidad de Cuotas y Autorización son Obligatorios, deberá completarlos "
    "antes de iniciar la grabación en caso contrario se abortará la misma. ¿Desea completarlos ahora?");

} // namespace

FrmDatosTarjeta::FrmDatosTarjeta(QWidget* padre) : QDialog(padre)
{
    DisenoVentana(this, "FrmDatosTarjeta", QStringLiteral("Datos Tarjeta de Crédito"), 5400, 3600);
    setWindowFlags(BordeFijo(Qt::Tool));
    lblTarjeta = new QLabel(this);
    lblTarjeta->setObjectName(QStringLiteral("lblTarjeta"));
    lblTarjeta->setGeometry(RectTwips(60, 60, 5280, 315));
    lblTarjeta->setAlignment(Qt::AlignCenter);
    QFont fuente = lblTarjeta->font();
    fuente.setBold(true);
    fuente.setItalic(true);
    lblTarjeta->setFont(fuente);
    QPalette p = lblTarjeta->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));
    lblTarjeta->setPalette(p);
    lblTarjeta->setAutoFillBackground(true);

    Rotulo(this, QStringLiteral("Tarjeta Nº"), 120, 480, 1300);
    socio_ = Caja(this, "SOCIO", 0, 20, 1440, 480, 3840);
    Rotulo(this, QStringLiteral("Observaciones"), 120, 840, 1300);
    observaciones_ = new QPlainTextEdit(this);
    observaciones_->setObjectName(QStringLiteral("TxtFields"));
    observaciones_->setProperty("Index", 1);
    observaciones_->setProperty("DataField", QStringLiteral("OBSERVACIONES"));
    observaciones_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    observaciones_->setTabChangesFocus(true);
    observaciones_->setGeometry(RectTwips(1440, 840, 3840, 765));
    LimitaLargo(observaciones_, kLargoObservaciones);
    Rotulo(this, QStringLiteral("Cupón Nº"), 120, 1700, 1300);
    cupon_ = Caja(this, "CUPONNRO", 2, 20, 1440, 1700, 1300);
    Rotulo(this, QStringLiteral("Cuotas"), 2900, 1700, 900);
    cuotas_ = Caja(this, "CUOTAS", 3, 0, 3840, 1700, 1440);
    Rotulo(this, QStringLiteral("Autorización"), 120, 2060, 1300);
    autorizacion_ = Caja(this, "AUTORIZACION", 4, 20, 1440, 2060, 1300);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(RectTwips(1440, 2700, 1700, 420));
    CmdAceptar->setAutoDefault(false);
    CmdCancelar = new QPushButton(QStringLiteral("[ESC] &Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(RectTwips(3300, 2700, 1700, 420));
    CmdCancelar->setAutoDefault(false);
    campos_ = {socio_, observaciones_, cupon_, cuotas_, autorizacion_};
    QList<QWidget*> orden = campos_;
    orden << CmdAceptar << CmdCancelar;
    QWidget* anterior = nullptr;
    for (QWidget* w : orden) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
    for (QWidget* w : campos_)
        w->installEventFilter(this);
    // What the operator types is the number; the masked text never is.
    connect(socio_, &QLineEdit::textEdited, this, [this](const QString& texto) { numero_ = texto; });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
}

FrmDatosTarjeta::~FrmDatosTarjeta()
{
    // Its children's last events, as QWidget deletes them, must reach none
    // of the routines that read the members about to go.
    ui::SueltaVentana(this);
}

void FrmDatosTarjeta::Carga()
{
    if (cargada_)
        return;
    cargada_ = true;
    Form_Load();
    // Every caption whole in the design's places.
    MuestraTextosEnteros(this);
}

void FrmDatosTarjeta::showEvent(QShowEvent* evento)
{
    Carga();
    QDialog::showEvent(evento);
    socio_->setFocus();
}

void FrmDatosTarjeta::Form_Load()
{
    gFunciones->InicializaFormulario(this, 0);
    AsignaIconoYEstiloBarra(this);
    lblTarjeta->setText(pCodigoCta + QStringLiteral(" - ") + pDescripcionCta);
    AsignarDatos();
}

QWidget* FrmDatosTarjeta::Campo(const QString& DataField) const
{
    const int indice = gControles->IndiceDataField(DataField, campos_);
    return indice >= 0 ? campos_[indice] : nullptr;
}

QString FrmDatosTarjeta::TextoCampo(const QString& DataField) const
{
    QWidget* w = Campo(DataField);
    if (w == socio_)
        return numero_;
    if (w == observaciones_)
        return observaciones_->toPlainText();
    auto* t = qobject_cast<QLineEdit*>(w);
    return t ? t->text() : QString();
}

void FrmDatosTarjeta::PoneTextoCampo(const QString& DataField, const QString& texto)
{
    QWidget* w = Campo(DataField);
    if (w == socio_) {
        numero_ = texto;
        MuestraSocio(socio_->hasFocus());
    } else if (w == observaciones_) {
        observaciones_->setPlainText(texto);
    } else if (auto* t = qobject_cast<QLineEdit*>(w)) {
        t->setText(texto);
    }
}

QString FrmDatosTarjeta::Enmascara(const QString& numero)
{
    if (numero.size() <= 4)
        return numero;
    return QString(numero.size() - 4, QLatin1Char('*')) + numero.right(4);
}

void FrmDatosTarjeta::MuestraSocio(bool conFoco)
{
    socio_->setText(conFoco ? numero_ : Enmascara(numero_));
}

void FrmDatosTarjeta::CampoValida(QWidget* campo)
{
    errorCampo_ = false;
    if (campo != cuotas_)
        return;
    // The instalments are a count: a whole number above 0, which the box
    // then shows as taken. An empty box is left to the accept's question.
    const QString texto = cuotas_->text();
    if (texto.trimmed().isEmpty())
        return;
    const std::optional<qint64> cuotas = totales_numero::LeeCuotas(texto);
    if (!cuotas) {
        errorCampo_ = true;
        vb::MsgBox(kCuotasNoValidas, vb::vbCritical, QStringLiteral("Aviso al operador"));
        return;
    }
    cuotas_->setText(QString::number(*cuotas));
}

void FrmDatosTarjeta::AsignarDatos()
{
    PoneTextoCampo(QStringLiteral("SOCIO"), SocioNro.trimmed());
    PoneTextoCampo(QStringLiteral("CUPONNRO"), CuponNro.trimmed());
    PoneTextoCampo(QStringLiteral("CUOTAS"), Cuotas.trimmed());
    PoneTextoCampo(QStringLiteral("AUTORIZACION"), Autorizacion.trimmed());
    PoneTextoCampo(QStringLiteral("OBSERVACIONES"), Observaciones.trimmed());
    socio_->setMaxLength(200);
}

void FrmDatosTarjeta::TomarDatos()
{
    SocioNro = TextoCampo(QStringLiteral("SOCIO")).trimmed();
    CuponNro = TextoCampo(QStringLiteral("CUPONNRO")).trimmed();
    Cuotas = TextoCampo(QStringLiteral("CUOTAS")).trimmed();
    Autorizacion = TextoCampo(QStringLiteral("AUTORIZACION")).trimmed();
    Observaciones = TextoCampo(QStringLiteral("OBSERVACIONES")).trimmed();
}

void FrmDatosTarjeta::InicializaDatos()
{
    SocioNro.clear();
    CuponNro.clear();
    Cuotas.clear();
    Autorizacion.clear();
    Observaciones.clear();
}

void FrmDatosTarjeta::CmdAceptar_Click()
{
    // Instalments that are no count are never handed back to the row.
    CampoValida(cuotas_);
    if (errorCampo_) {
        cuotas_->setFocus();
        return;
    }
    TomarDatos();
    CampoValida(socio_);
    if (errorCampo_)
        return;
    if (CuponNro.isEmpty() || SocioNro.isEmpty() || Cuotas.isEmpty() || Autorizacion.isEmpty()) {
        if (vb::MsgBox(kPregunta, vb::vbQuestion | vb::vbYesNo, QStringLiteral("Confirmación")) == vb::vbYes)
            return;
    }
    hide();
}

void FrmDatosTarjeta::CmdCancelar_Click()
{
    InicializaDatos();
    hide();
}

void FrmDatosTarjeta::reject() { CmdCancelar_Click(); }

void FrmDatosTarjeta::TxtFields_KeyDown(QWidget* campo, int KeyCode)
{
    if (!gControles->EsTeclaAceptar(KeyCode))
        return;
    if (campo != socio_) {
        CampoValida(campo);
        if (campo != observaciones_ && !errorCampo_)
            gControles->PasaFoco(campo, KeyCode);
        return;
    }
    QString s = numero_.trimmed();
    if (s.startsWith(QLatin1String("%b"), Qt::CaseInsensitive)) {
        s = s.mid(2);
        const int n = int(s.indexOf(QLatin1Char('&')));
        if (n <= 1)
            return;
        PoneTextoCampo(QStringLiteral("SOCIO"), s.left(n));
        s = s.mid(n + 1);
        // Without a closing "&" the observations take the rest.
        const int m = int(s.indexOf(QLatin1Char('&')));
        PoneTextoCampo(QStringLiteral("OBSERVACIONES"), m < 0 ? s : s.left(m));
        cupon_->setFocus();
        MuestraSocio(false);
        return;
    }
    // A typed number is cleaned of what cannot be stored, and kept whole.
    PoneTextoCampo(QStringLiteral("SOCIO"), gFunciones->LimpiaCaracteres(s));
    CampoValida(socio_);
    gControles->PasaFoco(socio_, KeyCode);
    MuestraSocio(socio_->hasFocus());
}

bool FrmDatosTarjeta::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* campo = qobject_cast<QWidget*>(objeto);
    if (campo == socio_) {
        if (evento->type() == QEvent::FocusIn)
            MuestraSocio(true);
        else if (evento->type() == QEvent::FocusOut)
            MuestraSocio(false);
    }
    if (evento->type() == QEvent::FocusOut && campo) {
        QPalette p = campo->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        campo->setPalette(p);
    }
    if (evento->type() == QEvent::KeyPress && campos_.contains(campo)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int codigo = UtilDex::CodigoTeclaVB(tecla->key());
        if (gControles->EsTeclaAceptar(codigo)) {
            TxtFields_KeyDown(campo, codigo);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
