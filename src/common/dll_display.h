#pragma once
// The progress banner: a small borderless, see-through window centred on the
// screen that tells the operator a long operation is running. Up to three
// lines of text, a turning picture and, when the caller allows it, a cancel
// button. Cancelling is cooperative: the button only marks the banner, and
// the caller learns it from its next CartelMostrar.

#include "platform/vb/variant.h"
#include "platform/vexanor/compartida.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

// The banner window. No other code shows it; Dll_Display drives it.
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    explicit Lbf_CtrlDisplay(QWidget* parent = nullptr);

    // The pictures of the animation, addressed from 1 to 12.
    static QList<QPixmap> ImageList1();
    static const QPixmap& Cuadro(int numero);
    static constexpr int kCuadros = 12;

    // One animation step: the next picture, back to the first after the twelfth.
    void Timer1_Timer();
    // The cancel button: marks the banner as cancelled and nothing else.
    void CmdDisplayCancelar_Click();

    // The picture shown, counted from 1.
    int CuadroActual() const { return mostrado_; }

    QLabel* LblCtrol[3] = {};
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* CmdDisplayCancelar = nullptr;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void MuestraCuadro(int numero);

    quint16 cuadro_ = 0;
    int mostrado_ = 0;
};

class Dll_Display {
public:
    Dll_Display() = default;
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Starts the animation, names the window, shows the cancel button only
    // when PermiteCancelar, and shows the banner without blocking. Keeps the
    // lines and the cancel state of a banner already open.
    void CartelInicio(const QString& Titulo, bool PermiteCancelar);

    // Sets the lines that are passed (Null or a value with no text form: an
    // empty line; a line not passed keeps its text), repaints, tells whether
    // the operator pressed cancel, and then lets pending window events run
    // once, so that a click handled now is reported by the next call.
    void CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1 = std::nullopt,
                       const std::optional<vb::Variant>& l2 = std::nullopt,
                       const std::optional<vb::Variant>& l3 = std::nullopt);

    // Stops the animation and closes the banner; the next call opens a fresh
    // one. Does nothing visible when no banner is open.
    void CartelCerrar();

    // Keeps the banner above every other window (true) or not (false).
    void setSiempre_Visible(bool valor);

    // The banner window, when one exists.
    Lbf_CtrlDisplay* Ventana() const { return ventana_; }

private:
    Lbf_CtrlDisplay& ventana();

    QPointer<Lbf_CtrlDisplay> ventana_;
};

// The program's one banner: created on first use, released at program end
// (or by a test) and created again if used after that.
extern vexanor::Compartida<Dll_Display> gDisplay;
