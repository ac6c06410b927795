#include "totals/frm_cotiz.h"

#include "common/formatos.h"
#include "common/ventana_fija.h"
#include "controls/utildex.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/suelta_ventana.h"
#include "platform/vb/conversion.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "totals/numero_campo.h"
#include "totals/uc_teclado_num.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <optional>

namespace {

const QString kTitulo = QStringLiteral("Aviso al operador");

void Colores(QWidget* w, QColor fondo, QColor letra)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, letra);
    w->setPalette(p);
}

QColor ColorVB(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A quantity or a rate as its box keeps it: four decimals, no sign.
std::optional<vb::Moneda> Valor(const QString& texto)
{
    return totales_numero::Lee(texto, totales_numero::Decimales::Cuatro, vb::kSinSigno);
}

} // namespace

FrmCotiz::FrmCotiz(QWidget* padre) : QDialog(padre)
{
    DisenoVentana(this, "FrmCotiz", QStringLiteral("Ingrese Moneda y Cotización"), 6885, 3405);
    // No close box: accept and cancel are the only ways out.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* marco = new QFrame(this);
    marco->setGeometry(RectTwips(60, 60, 3015, 1575));
    marco->setFrameShape(QFrame::Box);
    const char* const rotulos[] = {"Moneda:", "Cotización:", "Cantidad", "Importe"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rotulos[i]), marco);
        l->setGeometry(RectTwips(60, 90 + i * 360, 1000, 285));
    }
    CmbMoneda = new QComboBox(marco);
    CmbMoneda->setObjectName(QStringLiteral("CmbMoneda"));
    CmbMoneda->setGeometry(RectTwips(1100, 60, 1850, 315));
    const auto caja = [&](const char* nombre, int fila) {
        auto* t = new QLineEdit(marco);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setAlignment(Qt::AlignRight);
        t->setGeometry(RectTwips(1100, 90 + fila * 360, 1850, 285));
        t->installEventFilter(this);
        return t;
    };
    TxtCotiz = caja("TxtCotiz", 1);
    TxtCantidad = caja("TxtCantidad", 2);
    TxtImporte = caja("TxtImporte", 3);
    Colores(TxtImporte, ColorVB(0xFFFFC0), Qt::black);
    CmbMoneda->installEventFilter(this);
    CmdOK = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(RectTwips(60, 1800, 1450, 480));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(RectTwips(1620, 1800, 1450, 480));
    // Enter presses the focused button itself (see eventFilter), never a
    // default one.
    for (QPushButton* b : {CmdOK, CmdCancelar}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    UCTecladoNum1 = new UCTecladoNum(this);
    UCTecladoNum1->setObjectName(QStringLiteral("UCTecladoNum1"));
    UCTecladoNum1->move(3120 / 15, 0);

    setTabOrder(TxtCantidad, CmdOK);
    setTabOrder(CmdOK, TxtCotiz);
    setTabOrder(TxtCotiz, CmbMoneda);
    setTabOrder(CmbMoneda, TxtImporte);
    setTabOrder(TxtImporte, CmdCancelar);

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    for (QLineEdit* t : {TxtCotiz, TxtCantidad})
        connect(t, &QLineEdit::textChanged, this, [this](const QString& texto) { UCTecladoNum1->Importe(texto); });
    connect(UCTecladoNum1, &UCTecladoNum::CambioImporte, this, [this](QString& importe) { CambioTeclado(importe); });
    connect(UCTecladoNum1, &UCTecladoNum::Aceptado, this, [this] {
        QWidget* desde = focusWidget() ? focusWidget() : TxtCantidad;
        gControles->PasaFoco(desde, 13);
        ObtieneTxtImporte();
    });
    connect(CmbMoneda, &QComboBox::activated, this, [this](int indice) { CargarCotizacionMoneda(indice + 1); });
}

FrmCotiz::~FrmCotiz()
{
    // Its children's last events, as QWidget deletes them, must reach none
    // of the routines that read the members about to go.
    ui::SueltaVentana(this);
}

void FrmCotiz::Carga()
{
    if (cargada_)
        return;
    cargada_ = true;
    gFunciones->InicializaFormulario(this, 0);
    CargarMonedas();
    Cancelar = false;
    TxtCantidad->setFocus();
}

void FrmCotiz::CargarMonedas()
{
    errores::Rutina r([](const vb::ErrorVB&) { return 0; });
    ado::Recordset rs;
    r.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM TA_MONEDAS  with(nolock)  ORDER BY CODIGO");
        gDB->AbrirRecordset(sql, rs, &gDB->gCnn);
    });
    r.paso([&] { CmbMoneda->clear(); });
    r.paso([&] {
        for (; !rs.EOF_(); rs.MoveNext())
            CmbMoneda->addItem(vb::CStr(gFunciones->ValorCampo(rs["Descripcion"].Value())).trimmed());
    });
    r.paso([&] {
        CmbMoneda->setCurrentIndex(0);
        CargarCotizacionMoneda(CmbMoneda->currentIndex() + 1);
    });
    gDB->CierraRecordset(rs);
}

void FrmCotiz::CargarCotizacionMoneda(int) {}

void FrmCotiz::ObtieneTxtImporte()
{
    // An empty quantity is none yet: 0. A quantity or rate that is no amount
    // shows no amount, which accept refuses with its box's reason.
    const QString cantidad = TxtCantidad->text();
    const std::optional<vb::Moneda> q =
        cantidad.trimmed().isEmpty() ? std::optional<vb::Moneda>(vb::Moneda()) : Valor(cantidad);
    const std::optional<vb::Moneda> tasa = Valor(TxtCotiz->text());
    if (!q || !tasa) {
        TxtImporte->clear();
        return;
    }
    try {
        TxtImporte->setText(FmtMoneda((*q * *tasa).toString(), kDecimalesConfig, false));
    } catch (const vb::ErrorVB&) {
        // Beyond the amount range: no amount, which accept refuses.
        TxtImporte->clear();
    }
}

void FrmCotiz::MuestraValor(QLineEdit* campo)
{
    const std::optional<vb::Moneda> valor = Valor(campo->text());
    if (!valor)
        return;
    const QString texto = totales_numero::Texto(campo->text(), *valor, totales_numero::Decimales::Cuatro);
    if (texto == campo->text())
        return;
    {
        // The keypad takes the text of the field it types into, never of
        // another one (it would write it there).
        const QSignalBlocker bloqueo(campo);
        campo->setText(texto);
    }
    const int activo = campo == TxtCotiz ? 1 : campo == TxtCantidad ? 2 : 0;
    if (activo != 0 && activo == campoActivo_)
        UCTecladoNum1->Importe(texto);
}

void FrmCotiz::CmdOK_Click()
{
    // The quantity and the rate as they are multiplied, each box showing
    // the value it keeps.
    MuestraValor(TxtCantidad);
    MuestraValor(TxtCotiz);
    ObtieneTxtImporte();
    // The rate and the quantity as their boxes read them, each refused for
    // its own reason: no number, a minus, or more than an amount holds.
    const auto motivo = [](const QString& texto, const char* noNumero, const char* negativo,
                           const char* excedido) -> QString {
        if (!vb::LeeNumeroTecleado(texto))
            return QString::fromUtf8(noNumero);
        if (!vb::LeeNumeroTecleado(texto, vb::kSinSigno))
            return QString::fromUtf8(negativo);
        if (!vb::LeeImporteTecleado(texto, vb::kSinSigno))
            return QString::fromUtf8(excedido);
        return {};
    };
    const QString cotizacion = TxtCotiz->text().trimmed();
    QString mensaje = motivo(cotizacion, "El campo cotización debe ser numérico",
                             "La cotización no puede ser negativa", "La cotización excede el máximo permitido");
    if (mensaje.isEmpty() && *Valor(cotizacion) == vb::Moneda())
        mensaje = QStringLiteral("La cotización no puede ser un Cero (0)");
    // A quantity is needed: none, or one that is 0 as it is kept, would
    // hand back a payment of nothing.
    const QString cantidad = TxtCantidad->text().trimmed();
    if (mensaje.isEmpty())
        mensaje = motivo(cantidad, "El campo cantidad debe ser numérico", "La cantidad no puede ser negativa",
                         "La cantidad excede el máximo permitido");
    if (mensaje.isEmpty() && *Valor(cantidad) == vb::Moneda())
        mensaje = QStringLiteral("La cantidad no puede ser un Cero (0)");
    if (mensaje.isEmpty() && TxtImporte->text().isEmpty())
        mensaje = QStringLiteral("El importe excede el máximo permitido");
    // A product that is 0 at the decimals the amount shows pays nothing.
    if (mensaje.isEmpty() && totales_numero::Lee(TxtImporte->text(), totales_numero::Decimales::Configurados)
                                 == vb::Moneda())
        mensaje = QStringLiteral("El importe no puede ser un Cero (0)");
    if (!mensaje.isEmpty()) {
        vb::MsgBox(mensaje, vb::vbCritical, kTitulo);
        return;
    }
    Moneda = QString::number(CmbMoneda->currentIndex() + 1).trimmed();
    Cotizacion = *Valor(cotizacion);
    hide();
}

void FrmCotiz::CmdCancelar_Click()
{
    Cancelar = true;
    hide();
}

void FrmCotiz::reject() {}

void FrmCotiz::closeEvent(QCloseEvent* evento) { evento->ignore(); }

void FrmCotiz::EntraCampo(QLineEdit* campo)
{
    if (campo == TxtCotiz)
        campoActivo_ = 1;
    else if (campo == TxtCantidad)
        campoActivo_ = 2;
    else if (campo == TxtImporte)
        campoActivo_ = 3;
    if (campo != TxtImporte)
        Colores(campo, ColorVB(gColorFondo), ColorVB(gColorLetra));
    UCTecladoNum1->Importe(campo->text());
}

void FrmCotiz::SaleCampo(QLineEdit* campo)
{
    if (campo == TxtImporte)
        return;
    Colores(campo, Qt::white, Qt::black);
    MuestraValor(campo);
    ObtieneTxtImporte();
}

void FrmCotiz::CambioTeclado(const QString& importe)
{
    QLineEdit* const campos[] = {nullptr, TxtCotiz, TxtCantidad, TxtImporte};
    if (campoActivo_ >= 1 && campoActivo_ <= 3 && campos[campoActivo_]->text() != importe)
        campos[campoActivo_]->setText(importe);
    ObtieneTxtImporte();
}

void FrmCotiz::TeclaAceptar(QWidget* campo)
{
    if (campo == TxtCantidad || campo == TxtCotiz)
        MuestraValor(static_cast<QLineEdit*>(campo));
    if (campo == TxtCantidad)
        ObtieneTxtImporte();
    gControles->PasaFoco(campo, 13);
}

bool FrmCotiz::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja && evento->type() == QEvent::FocusIn)
        EntraCampo(caja);
    else if (caja && evento->type() == QEvent::FocusOut)
        SaleCampo(caja);
    if (evento->type() == QEvent::KeyPress) {
        const int codigo = UtilDex::CodigoTeclaVB(static_cast<QKeyEvent*>(evento)->key());
        const bool aceptar = gControles->EsTeclaAceptar(codigo);
        if (objeto == CmbMoneda) {
            // The list answers the accept key only.
            if (aceptar)
                TeclaAceptar(CmbMoneda);
            return true;
        }
        if (aceptar && (objeto == TxtCotiz || objeto == TxtCantidad)) {
            TeclaAceptar(static_cast<QWidget*>(objeto));
            return true;
        }
        // The quantity's accept key leads to "&Aceptar": Enter there
        // presses it, as it does "&Cancelar" when that has the focus.
        if (aceptar && (objeto == CmdOK || objeto == CmdCancelar)) {
            static_cast<QPushButton*>(objeto)->click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
