#pragma once
// A message service for the trip window's tests that answers every question
// yes and writes every message down, for tests that count what the operator
// was told rather than script each answer.

#include "support/mensajes_guionados.h"

#include <QStringList>

class MensajesQueAceptan : public MensajesGuionados {
public:
    QStringList textos;

protected:
    int Responde(const QString& texto, int, const QString&) override
    {
        textos << texto;
        return vb::vbYes;
    }
};
