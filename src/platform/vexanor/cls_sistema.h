#pragma once
// clsSistema: the outside library's view of the workstation. Shared
// instance gSistema.

#include "platform/vexanor/compartida.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class clsSistema {
public:
    // The computer's host name.
    QString NombrePC() const;
    // The signed-in user's login name.
    QString UsuarioWindows() const;
    // The user's private temporary folder.
    QString CarpetaTemporal() const;
    // Opens a file or web address with its associated program. `archivo`
    // may come between double quotes; a text with "://" or starting with
    // "www." is an address. The window handle, operation, parameters, folder
    // and window state are accepted for the callers' sake and not used.
    // Answers above 32 mean it was handed over, as the Windows call does.
    long EjecutaArchivo(long hwnd, const QString& operacion, const QString& archivo,
                        const QString& parametros = {}, const QString& carpeta = {},
                        long estado = 1) const;

    // Who opens what EjecutaArchivo hands over (QDesktopServices, which
    // starts xdg-open with an argument list); tests put their own.
    using Abridor = std::function<bool(const QUrl&)>;
    static Abridor fijaAbridor(Abridor nuevo);

    // The computer and user names NombrePC and UsuarioWindows give in place
    // of the system's (tests play another workstation); none: the system's.
    struct Estacion {
        QString nombrePC;
        QString usuario;
    };
    static std::optional<Estacion> fijaEstacion(std::optional<Estacion> nueva);
};

extern vexanor::Compartida<clsSistema> gSistema;
