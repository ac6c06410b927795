#pragma once
// Messages of a process without windows (a tool, a benchmark): each is
// written to standard error and answered by its default button, since there
// is nobody to ask; dialogs are cancelled.

#include "platform/ui/mensajes.h"

#include <cstdio>

namespace ui {

class MensajesEnConsola : public ServicioMensajes {
public:
    int Mensaje(const QString& texto, int estilo, const QString& titulo) override
    {
        std::fprintf(stderr, "mensaje: %s | %s\n", qPrintable(titulo), qPrintable(texto));
        return RespuestaPorDefecto(estilo);
    }
    std::optional<QString> Entrada(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> AbrirArchivo(const DialogoArchivo&) override { return {}; }
    std::optional<QString> GuardarArchivo(const DialogoArchivo&) override { return {}; }
    std::optional<DialogoImpresora> EligeImpresora(const DialogoImpresora&) override { return {}; }
    std::optional<QString> EligeCarpeta(const QString&, const QString&) override { return {}; }
};

} // namespace ui
