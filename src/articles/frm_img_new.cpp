/*
 * Shows one picture in a dialog, scaled to fit the window. The path in pImagen must be set before
 * the first show, because the picture is loaded only then; later shows keep it. Resizing refits
 * the frame to the client area and scales again, as does gaining activation.
 */
#include "articles/frm_img_new.h"

#include "common/formatos.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"

#include <QEvent>
#include <QPalette>

FrmImgNew::FrmImgNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    setAutoFillBackground(true);
    // resize() takes pixels while Move takes twips, hence the division here and the multiplication
    // in Form_Resize.
    resize(7590 / kTwipsPorPixel, 7215 / kTwipsPorPixel);

    Picture1 = new CajaImagen(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->Move(0, 0, 7575, 7215);
    Image1 = new ImagenOculta(this);
    Image1->setObjectName(QStringLiteral("Image1"));
}

void FrmImgNew::Form_Load()
{
    setWindowTitle(pImagen);
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("Load"));
    });
    rutina.paso([&] { Image1->Picture(CargaImagen(RutaAbsoluta(pImagen))); });
    rutina.paso([&] { Escalar_Imagen(*Image1, *Picture1); });
}

void FrmImgNew::Form_Activate()
{
    try {
        // A scaling error is dropped here, so that switching back to the window never raises one.
        Escalar_Imagen(*Image1, *Picture1);
    } catch (const vb::ErrorVB&) {
    }
}

void FrmImgNew::Form_Resize()
{
    // The visible area only: the frame and caption hide nothing of the picture.
    Picture1->Move(0, 0, float(width()) * kTwipsPorPixel, float(height()) * kTwipsPorPixel);
    Escalar_Imagen(*Image1, *Picture1);
}

void FrmImgNew::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!cargado_) {
        // Set before loading, so that a failed load is not tried again on the next show.
        cargado_ = true;
        Form_Load();
    }
}

void FrmImgNew::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    Form_Resize();
}

void FrmImgNew::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    // The event comes on losing activation too; isActiveWindow() lets only the gain through.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}
