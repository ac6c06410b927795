#pragma once
// Runs an action once a modal dialog is on screen: the test's side of a
// window that a routine shows modally and waits on.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void CuandoHayaModal(std::function<void(QWidget*)> accion)
{
    auto* reloj = new QTimer;
    QObject::connect(reloj, &QTimer::timeout, [reloj, accion] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        reloj->stop();
        reloj->deleteLater();
        accion(modal);
    });
    reloj->start(5);
}

// The same once a modal dialog of the kind `Ventana` is on screen: another
// modal window already open (the totals window itself) is passed over.
template <class Ventana>
void CuandoHayaModalDe(std::function<void(Ventana&)> accion)
{
    auto* reloj = new QTimer;
    QObject::connect(reloj, &QTimer::timeout, [reloj, accion] {
        auto* modal = dynamic_cast<Ventana*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        reloj->stop();
        reloj->deleteLater();
        accion(*modal);
    });
    reloj->start(5);
}
