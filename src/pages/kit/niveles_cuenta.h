#pragma once
// The level of an account code in the chart of accounts, told by its length
// alone: the colour that marks the level and the code lengths of the levels
// next to it. Both page kits answer their level questions from here.

#include <QString>
#include <QtGlobal>

struct NivelCuenta {
    QString color;
    qint16 proxima = 0;   // code length of the level below
    qint16 anterior = 0;  // code length of the level above; 0 at the first
};

// Reloads the level digits and lengths from the settings (every call, so a
// changed setting counts at once), then takes the first level the code's
// length fits. Traps nothing: a setting beyond 16 bits raises overflow.
NivelCuenta NivelDeCuenta(const QString& codigo);

// The three level questions of the page kits, answered by NivelDeCuenta.
class NivelesCuenta {
public:
    QString ObtenerColorNivel(const QString& Cuenta) const { return NivelDeCuenta(Cuenta).color; }
    qint16 ObtenerProximaCuenta(const QString& Cuenta) const { return NivelDeCuenta(Cuenta).proxima; }
    qint16 ObtenerAnteriorCuenta(const QString& Cuenta) const { return NivelDeCuenta(Cuenta).anterior; }
};
