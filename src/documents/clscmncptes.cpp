// ClsCmnCptes: creation, and the lists of programs whose rules differ.

#include "documents/clscmncptes.h"

#include "data/estado_inicio.h"
#include "documents/clscmncptes_interno.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

ProgramasCptes ProgramasClsCmnCptesPorDefecto()
{
    return {};
}

ProgramasCptes& ProgramasClsCmnCptes()
{
    static ProgramasCptes programas = ProgramasClsCmnCptesPorDefecto();
    return programas;
}

bool EsProgramaDe(const QStringList& programas)
{
    return programas.contains(NombrePrograma().trimmed(), Qt::CaseInsensitive);
}

ClsCmnCptes::ClsCmnCptes()
{
    PIVA = gFunciones->ValorMoneda(Cfg(QStringLiteral("PIVA"))).toDouble();
    PIVARec = gFunciones->ValorMoneda(Cfg(QStringLiteral("PIVARec"))).toDouble();
    AsientosXStock = cptes::EsSi(QStringLiteral("AsientosXStock"));
    entregado_mostrador = cptes::EsSi(QStringLiteral("entregado_mostrador"));
    const long largo = gFunciones->ValorEntero(Cfg(QStringLiteral("LenDescripcion")));
    gLenDesc = largo == 0 ? 100 : qint16(qBound(-32768L, largo, 32767L));
}
