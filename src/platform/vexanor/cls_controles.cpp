#include "platform/vexanor/cls_controles.h"

#include <QVariant>
#include <QWidget>

vexanor::Compartida<clsControles> gControles;

int clsControles::IndiceDataField(const QString& DataField, const QList<QWidget*>& arreglo) const
{
    for (const QWidget* elemento : arreglo) {
        if (elemento && elemento->property("DataField").toString().compare(DataField, Qt::CaseInsensitive) == 0)
            return elemento->property("Index").toInt();
    }
    return -1;
}

bool clsControles::EsTeclaAceptar(int KeyCode) const
{
    return KeyCode == 13;
}

void clsControles::PasaFoco(QWidget* control, int) const
{
    if (!control)
        return;
    // The next widget of the tab chain that can take the focus.
    QWidget* siguiente = control->nextInFocusChain();
    while (siguiente && siguiente != control
           && !(siguiente->isEnabled() && siguiente->isVisibleTo(control->window())
                && (siguiente->focusPolicy() & Qt::TabFocus)))
        siguiente = siguiente->nextInFocusChain();
    if (siguiente && siguiente != control)
        siguiente->setFocus(Qt::TabFocusReason);
}

int clsControles::FiltraTecla(QWidget*, int KeyAscii) const
{
    return KeyAscii;
}
