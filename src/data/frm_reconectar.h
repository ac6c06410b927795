#pragma once
// frmReconectar: the modeless window shown while the data layer tries to
// get a lost connection back. The caller's loop reads its two flags.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class frmReconectar : public QDialog {
public:
    explicit frmReconectar(QWidget* parent = nullptr);

    bool Cancelar = false;   // "Cerrar Sistema" was pressed
    bool Reintentar = false; // "Reintentar" was pressed

    QLabel* lblMensaje;
    QProgressBar* prgIntentos;
    QPushButton* CmdReintentar;
    QPushButton* cmdCancelar;
    // The pause between two attempts; the loop waits for its timeout.
    QTimer* tmrEspera;

    // Waits `milisegundos` with the window's timer while events are delivered.
    void Espera(int milisegundos);

private:
    void Form_Load();
    void cmdCancelar_Click();
    void CmdReintentar_Click();
};
