#pragma once
// A pseudo-terminal standing in for a serial printer: its slave is the
// device a port opens (through REPARTO_COM<n>), its master is where the test
// reads what the port sent. The test keeps the slave open too, so that the
// bytes stay readable after the port closes.

#include "support/variable_entorno.h"

#include <QByteArray>
#include <QString>
#include <memory>

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool valido() const { return maestro_ >= 0; }
    QString esclavo() const { return nombre_; }
    // Makes the slave port `puerto`'s device until the object goes.
    void comoPuerto(int puerto);
    // Everything written so far and not yet read.
    QByteArray lee();
    // The slave's line settings as the port left them.
    int descriptorEsclavo() const { return esclavo_; }

private:
    int maestro_ = -1;
    int esclavo_ = -1;
    QString nombre_;
    std::unique_ptr<VariableEntorno> variable_;
};
