#pragma once
// UCTecladoNum: an on-screen numeric keypad placed beside amount fields, so
// that amounts can be typed with the mouse or a touch screen. The host
// hands it the text of the field being edited (Importe); the keypad builds
// the amount key by key in a hidden box and reports every change of its
// text (CambioImporte) and its OK key (Aceptado).
//
// Setting a text equal to the one it holds raises no change, which ends
// the exchange between a host field and the keypad after one pass.

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

class UCTecladoNum : public QWidget {
    Q_OBJECT
public:
    explicit UCTecladoNum(QWidget* padre = nullptr);

    // Public members, as the host reaches them.
    void Importe(const QString& importe);
    void TeclaPulsada();
    void TeclaOK();
    // Colours the on-screen key of a keyboard key code: 8 "Supr", 48-57 and
    // 96-105 the digits; any other key code colours nothing.
    void ColorTeclaPresionada(int KeyCode, bool presionada);

    // The key events as a click produces them (tests drive these).
    void CmbBoton_MouseDown(int Index);
    void CmbBoton_MouseUp(int Index);
    // Presses a key: mouse down then mouse up.
    void PulsaTecla(int Index);
    void CmdAceptar_Click();
    void CmdBorrar_Click();

    QString Texto() const;
    bool Editando() const { return mEditando; }
    QPushButton* CmbBoton(int Index) const { return CmbBoton_.value(Index); }
    QPushButton* CmdBorrar() const { return CmdBorrar_; }
    QPushButton* CmdAceptar() const { return CmdAceptar_; }
    QLineEdit* TxtImporte() const { return TxtImporte_; }
    // A key's back colour, as a VB colour number.
    static int ColorDe(const QPushButton* tecla);

    static constexpr int kColorPresionada = 0x0000FF00;  // green
    static constexpr int kColorNormal = 0x00F0F0F0;      // button face
    static constexpr int kColorFondo = 0x00FFFFC0;       // light cyan

signals:
    void CambioImporte(QString& Importe);
    void Aceptado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Pinta(QPushButton* tecla, bool presionada);

    QList<QPushButton*> CmbBoton_;
    QPushButton* CmdBorrar_ = nullptr;
    QPushButton* CmdAceptar_ = nullptr;
    QLineEdit* TxtImporte_ = nullptr;
    bool mEditando = false;
};
