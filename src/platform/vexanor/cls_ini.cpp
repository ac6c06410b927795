#include "platform/vexanor/cls_ini.h"

#include "platform/ini/ini.h"

vexanor::Compartida<clsIni> gIni;

QString clsIni::LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& defecto) const
{
    return ini::Lee(archivo, seccion, clave, defecto);
}

bool clsIni::GrabarIni(const QString& archivo, const QString& seccion, const QString& clave,
                       const QString& valor) const
{
    return ini::Escribe(archivo, seccion, clave, valor);
}
