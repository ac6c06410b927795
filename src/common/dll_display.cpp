#include "common/dll_display.h"

#include <array>

#include "platform/vb/doevents.h"
#include "platform/vb/error.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtMath>
#include <array>

namespace {

// The window's layout is given in twips; 15 twips make a pixel at 96 dpi.
constexpr int Px(int twips) { return (twips + 7) / 15; }

constexpr double kOpacidad = 200.0 / 255.0;
const QColor kColorMarco(0xB4, 0xBE, 0xC8);
const QColor kColorRueda(0x1E, 0x64, 0xB4);

// One picture of the turning wheel: twelve rounded spokes, the one of this
// frame in full colour and the ones behind it fading, so that the wheel
// seems to turn clockwise as the frames follow one another.
QPixmap DibujaCuadro(int indice, QSize tamano)
{
    const qreal escala = 2.0;  // drawn at twice the size for smooth edges
    QPixmap lienzo(tamano * escala);
    lienzo.setDevicePixelRatio(escala);
    lienzo.fill(Qt::transparent);

    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(tamano.width() / 2.0, tamano.height() / 2.0);
    const qreal radio = qMin(tamano.width(), tamano.height()) / 2.0 - 2;
    const qreal largo = radio * 0.45;
    const qreal ancho = radio * 0.2;
    for (int rayo = 0; rayo < Lbf_CtrlDisplay::kCuadros; ++rayo) {
        // How many steps this spoke is behind the leading one.
        const int atraso = (indice - rayo + Lbf_CtrlDisplay::kCuadros) % Lbf_CtrlDisplay::kCuadros;
        QColor color = kColorRueda;
        color.setAlphaF(qMax(0.12, 1.0 - atraso * 0.11));
        p.save();
        p.rotate(rayo * 360.0 / Lbf_CtrlDisplay::kCuadros);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(-ancho / 2, -radio, ancho, largo), ancho / 2, ancho / 2);
        p.fillPath(forma, color);
        p.restore();
    }
    return lienzo;
}

} // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setFixedSize(Px(7845), Px(2790));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    paleta.setColor(QPalette::WindowText, Qt::black);
    setPalette(paleta);
    setAutoFillBackground(true);

    QFont letra;
    letra.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"),
                       QStringLiteral("Sans Serif")});
    letra.setPointSize(12);
    letra.setBold(true);
    const int tops[3] = {120, 480, 840};
    for (int i = 0; i < 3; ++i) {
        auto* etiqueta = new QLabel(this);
        etiqueta->setObjectName(QStringLiteral("LblCtrol"));
        etiqueta->setProperty("Index", i);
        etiqueta->setGeometry(0, Px(tops[i]), Px(7815), Px(290));
        etiqueta->setAlignment(Qt::AlignCenter);
        etiqueta->setFont(letra);
        LblCtrol[i] = etiqueta;
    }

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Px(3480), Px(1320), Px(1095), Px(975));
    Image1->setAlignment(Qt::AlignCenter);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);

    CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar "), this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(Px(3120), Px(2400), Px(1695), Px(375));
    connect(CmdDisplayCancelar, &QPushButton::clicked, this, &Lbf_CtrlDisplay::CmdDisplayCancelar_Click);

    // Load: centred on the screen, the button's caption, the first picture,
    // the whole window drawn at 200/255 opacity.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    MuestraCuadro(1);
    setWindowOpacity(kOpacidad);
}

// Each picture is drawn the first time it is shown: the banner comes up
// while the program starts, and the later pictures are not needed before the
// animation reaches them.
const QPixmap& Lbf_CtrlDisplay::Cuadro(int numero)
{
    static std::array<QPixmap, kCuadros> cuadros;
    QPixmap& cuadro = cuadros[numero - 1];
    if (cuadro.isNull())
        cuadro = DibujaCuadro(numero - 1, QSize(Px(1095), Px(975)));
    return cuadro;
}

QList<QPixmap> Lbf_CtrlDisplay::ImageList1()
{
    QList<QPixmap> lista;
    for (int numero = 1; numero <= kCuadros; ++numero)
        lista.append(Cuadro(numero));
    return lista;
}

void Lbf_CtrlDisplay::Timer1_Timer()
{
    ++cuadro_;
    MuestraCuadro(cuadro_);
    if (cuadro_ == kCuadros)
        cuadro_ = 0;
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click()
{
    CmdDisplayCancelar->setText(QStringLiteral("Abortado"));
}

void Lbf_CtrlDisplay::MuestraCuadro(int numero)
{
    // A frame the list lacks leaves the previous picture in place.
    if (numero < 1 || numero > kCuadros)
        return;
    Image1->setPixmap(Cuadro(numero));
    mostrado_ = numero;
}

void Lbf_CtrlDisplay::paintEvent(QPaintEvent* evento)
{
    QWidget::paintEvent(evento);
    // A hairline edge, so that the white banner stands out on a white window.
    QPainter p(this);
    p.setPen(kColorMarco);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Dll_Display::~Dll_Display()
{
    // Windows may only go while the application object lives.
    if (ventana_ && QCoreApplication::instance())
        delete ventana_.data();
}

Lbf_CtrlDisplay& Dll_Display::ventana()
{
    if (!ventana_)
        ventana_ = new Lbf_CtrlDisplay;
    return *ventana_;
}

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar)
{
    Lbf_CtrlDisplay& v = ventana();
    v.Timer1->start();
    v.Timer1->setInterval(100);
    v.setWindowTitle(Titulo);
    v.CmdDisplayCancelar->setVisible(PermiteCancelar);
    v.show();
}

namespace {

QString TextoLinea(const vb::Variant& valor)
{
    if (valor.isNull())
        return {};
    try {
        return valor.toString();
    } catch (const vb::ErrorVB&) {
        return {};
    }
}

} // namespace

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1,
                                const std::optional<vb::Variant>& l2,
                                const std::optional<vb::Variant>& l3)
{
    Lbf_CtrlDisplay& v = ventana();
    const std::optional<vb::Variant>* lineas[3] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i)
        if (lineas[i]->has_value())
            v.LblCtrol[i]->setText(TextoLinea(**lineas[i]));
    v.repaint();
    Cancelado = v.CmdDisplayCancelar->text() == QStringLiteral("Abortado");
    vb::DoEvents();
}

void Dll_Display::CartelCerrar()
{
    if (!ventana_)
        return;
    ventana_->Timer1->stop();
    ventana_->hide();
    delete ventana_.data();
    ventana_.clear();
}

void Dll_Display::setSiempre_Visible(bool valor)
{
    Lbf_CtrlDisplay& v = ventana();
    const bool visible = v.isVisible();
    v.setWindowFlag(Qt::WindowStaysOnTopHint, valor);
    // Changing the flags hides the window; put it back as it was.
    if (visible)
        v.show();
}

vexanor::Compartida<Dll_Display> gDisplay;
