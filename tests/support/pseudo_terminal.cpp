#include "support/pseudo_terminal.h"

#include <QtGlobal>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    char nombre[PATH_MAX] = {};
    if (::openpty(&maestro_, &esclavo_, nombre, nullptr, nullptr) != 0) {
        maestro_ = esclavo_ = -1;
        return;
    }
    ::fcntl(maestro_, F_SETFL, ::fcntl(maestro_, F_GETFL) | O_NONBLOCK);
    nombre_ = QString::fromLocal8Bit(nombre);
}

PseudoTerminal::~PseudoTerminal()
{
    variable_.reset();
    if (esclavo_ >= 0)
        ::close(esclavo_);
    if (maestro_ >= 0)
        ::close(maestro_);
}

void PseudoTerminal::comoPuerto(int puerto)
{
    variable_.reset();
    variable_ = std::make_unique<VariableEntorno>(("REPARTO_COM" + QByteArray::number(puerto)).constData(),
                                                  nombre_.toLocal8Bit());
}

QByteArray PseudoTerminal::lee()
{
    QByteArray todo;
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::read(maestro_, bloque, sizeof bloque);
        if (n > 0)
            todo.append(bloque, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return todo;
}
