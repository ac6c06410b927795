#pragma once
// FrmMsgBox: a small modal message window with a title, a centred message,
// one of five pictures and an Aceptar button, that can close itself after a
// number of seconds; MuestraMsgBoxTemporal fills one and shows it.

#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

class FrmMsgBox : public QDialog {
public:
    explicit FrmMsgBox(QWidget* parent = nullptr);

    // Set by the caller before the window is shown.
    QString Titulo;   // the caption while shown (empty: an empty caption)
    QString mensaje;
    qint16 Espera = 0;  // seconds until the window closes itself; 0 or less: never

    QLabel* LblMensaje;
    std::vector<QLabel*> Image1;  // (0) critical, (1) information, (2) question, (3) exclamation, (4) other
    QFrame* Line1;
    QPushButton* CmdAceptar;

    // Copies Titulo to the caption and mensaje to the label, repainted at once.
    void ActualizarLeyenda();

    // The clock of the self-closing wait: milliseconds on a clock that only
    // goes forward (a wait across midnight ends like any other). Tests
    // install their own; returns the one set before.
    using Reloj = std::function<qint64()>;
    static Reloj EstableceReloj(Reloj reloj);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    void CmdAceptar_Click();

    bool cargada_ = false;
    bool activada_ = false;
};

// Shows `Mensaje` in a new FrmMsgBox with the picture of `Estilo` (exactly
// 16, 64, 32 or 48; any other value the fifth picture), caption `Titulo`,
// closing itself after `Segundos`; returns when the window has closed and
// the wait has run out. Every step passes over its errors.
void MuestraMsgBoxTemporal(QString& Mensaje, qint16& Estilo, QString& Titulo, qint16& Segundos);
