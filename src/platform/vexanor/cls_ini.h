#pragma once
// clsIni: one key of an INI file (a bare name is the program folder's file),
// with the Windows rules of the ini layer. Shared instance gIni.

#include "platform/vexanor/compartida.h"

#include <QString>

class clsIni {
public:
    // The key's text, or the default when the file, section or key is missing.
    QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                    const QString& defecto = {}) const;
    // Stores one key, creating file, section and key as needed.
    bool GrabarIni(const QString& archivo, const QString& seccion, const QString& clave,
                   const QString& valor) const;
};

extern vexanor::Compartida<clsIni> gIni;
