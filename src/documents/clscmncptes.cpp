// ClsCmnCptes: creation, and the lists of programs whose rules differ.

#include "documents/clscmncptes.h"

#include "data/estado_inicio.h"
#include "documents/clscmncptes_interno.h"
#include "platform/vb/numero_ajuste.h"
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
    PIVA = vb::ImporteDeAjuste(Cfg(QStringLiteral("PIVA")), vb::kAjusteImporte).toDouble();
    PIVARec = vb::ImporteDeAjuste(Cfg(QStringLiteral("PIVARec")), vb::kAjusteImporte).toDouble();
    AsientosXStock = cptes::EsSi(QStringLiteral("AsientosXStock"));
    entregado_mostrador = cptes::EsSi(QStringLiteral("entregado_mostrador"));
    // The characters an article's description keeps, as many as its type
    // counts: a longer one keeps the most there are; a negative one, or a
    // text that is no number, none, as a missing one (100).
    constexpr vb::RangoAjuste kLargoDescripcion{0, 32767, 0, true, vb::LecturaAjuste::Completa};
    const qint64 largo = vb::EnteroDeAjuste(Cfg(QStringLiteral("LenDescripcion")), kLargoDescripcion);
    gLenDesc = largo == 0 ? 100 : qint16(largo);
}
