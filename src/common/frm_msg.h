#pragma once
// The two transfer progress windows the FTP client reports on: FrmMsg
// ("Brovik") and FrmNotificacionRecepcioon ("Recepcionando..."), each with
// text lines and a progress bar that the transfer writes. They take the
// program's theme when loaded; nothing else happens in them.

#include <QDialog>

class QLabel;
class QProgressBar;

class FrmMsg : public QDialog {
public:
    explicit FrmMsg(QWidget* parent = nullptr);

    QLabel* lbllinea1;
    QLabel* Label1;   // the server's last answer when a step fails
    QProgressBar* pb; // bytes transferred of the file's size

private:
    void Form_Load();
};

class FrmNotificacionRecepcioon : public QDialog {
public:
    explicit FrmNotificacionRecepcioon(QWidget* parent = nullptr);

    QLabel* LblTitulo;
    QLabel* LblInfo;
    QLabel* LblProgreso;  // transferred and total size
    QProgressBar* pb;

private:
    void Form_Load();
};

// Each window's one instance: created and loaded on first use, then kept,
// hidden unless someone shows it, until the program ends.
FrmMsg& FrmMsgCompartida();
FrmNotificacionRecepcioon& FrmNotificacionRecepcioonCompartida();
