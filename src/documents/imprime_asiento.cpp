// The entry report: its selection formula, report file and formulas.
#include "documents/imprime_asiento.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/reportes/dll_print.h"
#include "platform/vb/error.h"
#include "startup/configuracion.h"

#include <QRegularExpression>

namespace {

QString Literal(const QString& valor)
{
    return gDB->SQLValue(vb::Variant(valor), QStringLiteral("'")).toString();
}

// The month and the entry number stand bare in the formula: anything but a
// whole number would change the selection, so it is refused.
QString NumeroEntero(const QString& valor)
{
    // Blanks around the digits and a minus sign pass, so " 7 " is accepted, while "7.5", "7a" and
    // an empty text raise error 13.
    static const QRegularExpression entero(QStringLiteral("^\\s*-?\\d+\\s*$"));
    if (!entero.match(valor).hasMatch())
        vb::Raise(13, QStringLiteral("Type mismatch"), QStringLiteral("ImprimeAsiento"));
    // The text goes back unchanged, with whatever blanks it came with; they do no harm beside a
    // bare number.
    return valor;
}

} // namespace

// The whole selection is built before gPrint is touched, so a month or entry number that is
// refused leaves the shared print object's settings as they were.
void ImprimeAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                    const QString& MesOperativo, const QString& NroAsiento, const vb::Variant& Periodo,
                    bool CentroCosto, bool Pantalla, bool Ticket80mm)
{
    const QString claves = QStringLiteral("{MV_ASIENTOS.TC} = ") + Literal(TC.trimmed()) +
                           QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + Literal(Sucursal.trimmed()) +
                           QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + Literal(Numero.trimmed()) +
                           QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + Literal(Letra.trimmed());
    QString seleccion;
    // Compared as text: a number 0 or "0" with blanks selects by document keys alone, while "00"
    // or an empty text takes the period branch.
    const bool porDocumento = Periodo.toString().trimmed() == QLatin1String("0");
    if (porDocumento) {
        seleccion = claves;
    } else {
        const QString mes = NumeroEntero(MesOperativo);
        const QString asiento = NumeroEntero(NroAsiento.trimmed());
        // The document keys still apply here, and the period narrows them. Month 5 and entry 12
        // end the formula with MES_OPERATIVO} = 5 AND {MV_ASIENTOS.NUMERO ASIENTO} = 12.
        seleccion = QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + gDB->SQLValue(Periodo, QStringLiteral("'")).toString() +
                    QStringLiteral(" AND ") + claves + QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + mes +
                    QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + asiento;
    }
    // The destination and the printer choice are state of gPrint, so they are set before Reporte
    // runs.
    gPrint->Destino = Pantalla ? gPrint->DestinoPantalla() : gPrint->DestinoImpresora();
    gPrint->ElegirImpresora = true;
    QString reporte;
    QString subreporte;
    if (CentroCosto) {
        reporte = QStringLiteral("AsientoCCosto");
        subreporte = QStringLiteral("AsientoSueldosCC");
    } else {
        // Only the cost-centre report names a subreport; here it stays empty.
        reporte = Ticket80mm ? QStringLiteral("Asientos_80mm") : QStringLiteral("Asientos");
    }
    const QString empresa = QStringLiteral("EMPRESA = '") + Cfg(QStringLiteral("NOMBRE")) + QStringLiteral("'");
    gPrint->Reporte(reporte, QStringList{QString()}, seleccion, gConexionReportes, vb::Variant(empresa),
                    vb::Variant(QStringLiteral("ENQUEMONEDA = '1'")), std::nullopt, std::nullopt, std::nullopt,
                    subreporte, QString(), QString());
    gPrint->PostImpresion(10);
}
