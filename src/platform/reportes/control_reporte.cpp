/*
 * Collects a report's settings through numbered members and hands them to DLL_Print when the run
 * member is set. Establece stores the values one at a time; subreporteActual_ decides whether a
 * selection belongs to the main report or to a sub-report, so the sub-report has to be named
 * before its selection is given. Ejecuta packs what was stored into one call, with the screen as
 * destination.
 */
#include "platform/reportes/control_reporte.h"

#include "platform/reportes/dll_print.h"
#include "platform/vb/error.h"

QString ControlReporte::Logon::texto() const
{
    // A connection text given whole wins over the separate parts. Without an origin nothing is
    // built, and the text comes back as it is, even blank.
    if (!conexion.trimmed().isEmpty() || origen.isEmpty())
        return conexion;
    return QStringLiteral("DSN=") + origen + QStringLiteral("; UID=") + usuario + QStringLiteral("; PWD=") + clave;
}

void ControlReporte::Establece(int miembro, const vb::Variant& valor, int indice)
{
    const QString texto = valor.toString();
    const bool principal = subreporteActual_.trimmed().isEmpty();
    Logon& logon = principal ? logon_ : logonSubreportes_[subreporteActual_.trimmed()];
    switch (miembro) {
    case kArchivo:
        archivo_ = texto;
        return;
    case kSeleccion:
        if (principal)
            seleccion_ = texto;
        else
            seleccionSubreportes_.insert(subreporteActual_.trimmed(), texto);
        return;
    case kConexion:
        logon.conexion = texto;
        return;
    case kOrigenDatos:
        logon.origen = texto;
        return;
    case kUsuario:
        logon.usuario = texto;
        return;
    case kClave:
        logon.clave = texto;
        return;
    case kFormulas:
        if (indice < 0 || indice > 4)
            vb::Raise(vb::errores::FueraDeRango);
        formulas_.insert(indice, texto);
        return;
    case kOrden:
        if (indice < 0)
            vb::Raise(vb::errores::FueraDeRango);
        orden_.insert(indice, texto);
        return;
    case kSubreporte:
        // Stays in force for the members set afterwards; a blank name goes back to the main
        // report.
        subreporteActual_ = texto;
        return;
    case kPreparacion17:
    case kPreparacion67:
    case kPreparacion124:
        fijos_.insert(miembro, valor);
        return;
    case kEjecutar:
        Ejecuta();
        return;
    default:
        vb::Raise(438, {}, QStringLiteral("ControlReporte"));
    }
}

void ControlReporte::Ejecuta()
{
    QStringList subreportes;
    // Name and formula travel as one text, such as Detalle|formula. A blank formula is left out
    // and does not count towards the four.
    for (auto it = seleccionSubreportes_.begin(); it != seleccionSubreportes_.end(); ++it)
        if (!it.value().trimmed().isEmpty())
            subreportes << it.key() + u'|' + it.value();
    if (subreportes.size() > 4)
        vb::Raise(reportes::kErrorReporte, QStringLiteral("El reporte admite la selecci\u00f3n de hasta cuatro subreportes."),
                  QStringLiteral("ControlReporte"));
    // The call below reads positions 0 to 3, so the unused ones must exist as empty texts.
    while (subreportes.size() < 4)
        subreportes << QString();
    DLL_Print motor;
    motor.Destino = motor.DestinoPantalla();
    motor.CargaFormulas(QStringList(formulas_.begin(), formulas_.end()), 0);
    // A bare name such as ventas.rpt becomes ./ventas.rpt; a name with either slash is passed on
    // unchanged.
    const QString ruta = archivo_.contains(u'/') || archivo_.contains(u'\\') ? archivo_ : QStringLiteral("./") + archivo_;
    motor.Reporte(ruta, QStringList(orden_.begin(), orden_.end()), seleccion_, logon_.texto(), {}, {}, {}, {}, {},
                  subreportes[0], subreportes[1], subreportes[2], subreportes[3]);
}
