#pragma once
// FrmImgNew ("Ver imagen"): shows one picture file fitted and centred in the
// window, drawn again at every resize and activation. The caller sets
// pImagen, shows the window modally and drops it afterwards.

#include "articles/imagen.h"

#include <QDialog>
#include <QString>

class FrmImgNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmImgNew(QWidget* parent = nullptr);

    // The picture file: absolute, or relative to the program folder.
    QString pImagen;

    CajaImagen* Picture1 = nullptr;
    ImagenOculta* Image1 = nullptr;

    // The window's events, public so that tests can run them. Load runs once,
    // at the first showing.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    bool cargado_ = false;
};
