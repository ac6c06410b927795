#pragma once
// Helpers shared by the steps of the print-data generator.

#include <QString>

// A setting of group DATOS counts as set when it says "SI" in any case,
// compared trimmed or as stored.
bool CfgActiva(const QString& clave, bool recorta);

// The workstation as the print rows and report rows name it (computer and
// user names as the system gives them, or as a test put them).
QString NombrePC();
QString UsuarioWindows();
