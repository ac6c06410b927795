#include "platform/vexanor/cls_funciones.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void clsFunciones::InicializaFormulario(QWidget* ventana, int) const
{
    // A window already on screen stays where the operator left it.
    if (!ventana || ventana->isVisible() || (ventana->windowState() & Qt::WindowMaximized))
        return;
    const QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    QRect marco = ventana->frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana->move(marco.topLeft());
}
