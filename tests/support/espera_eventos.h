#pragma once
// Waiting for what a window or a model's thread does, pumping events.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// Waits (pumping events) until `listo` holds; false when it never does
// within a minute, however loaded the machine.
inline bool Espera(const std::function<bool()>& listo)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!listo()) {
        if (reloj.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
