/*
 * Turns the type of a document into what its report needs: the record selection in Formula, the
 * sort in Orden and the file names in ReporteActual and Archivos. Stock documents get their
 * conditions first, then at most one branch of the type chain applies, and FC and FP finally
 * receive a footer with the payments of their receipt. Nothing is printed here; Formula and Orden
 * are the caller's own variables, which Salida later passes to the report component. Letra and
 * DestinoDefault must be filled before Familias is called.
 */
#include "data/estado_inicio.h"
#include "platform/reportes/dll_print.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/genera_auxiliar_interno.h"
#include "printing/impresion_comprobante.h"
#include "printing/impresion_comprobante_interno.h"
#include "printing/nombre_reporte.h"
#include "startup/configuracion.h"

namespace {

// The type lists have no code in common, so the order of the branches in Familias does not decide
// between them. Keep it so when adding a code, or the earlier branch takes it.
const std::initializer_list<QString> kVentas = {"OT", "PR",  "RM",   "FC",  "FCE",  "NC",   "NCFP", "ND",  "FP",
                                                "NP", "GF",  "TK",   "TKFC", "REC", "EEFC", "EENC", "EEND"};
// The last of these codes has no test of its own in Familias: a code added here without one would
// print as COMANDA_BAR2.
const std::initializer_list<QString> kComandas = {"PEC", "PECO", "PEBA", "PEBR"};
const std::initializer_list<QString> kCobranzas = {"CB", "CBCT", "CBFP"};
const std::initializer_list<QString> kCompras = {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"};
// Report keys, not document types: they are compared with ReporteActual when the type is OPG, PG
// or PGFP.
const std::initializer_list<QString> kRetenciones = {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"};

bool En(const QString& valor, std::initializer_list<QString> lista)
{
    return gFunciones->EstaEnLista(valor.trimmed(), lista);
}

// An amount as the footer writes it: plain, empty for nothing.
QString Importe(vb::Moneda importe)
{
    return importe == vb::Moneda(0) ? QString() : importe.toString();
}

// A work order's second form: "OT-X.rpt" becomes "OT-X2.rpt"; a name
// without the extension gets the "2" at its end.
QString SegundoFormulario(const QString& archivo)
{
    // The extension is matched in any case but written back in lower case, so "OT-X.RPT" becomes
    // "OT-X2.rpt".
    if (archivo.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        return archivo.left(archivo.size() - 4) + QStringLiteral("2.rpt");
    return archivo + QLatin1Char('2');
}

} // namespace

// Narrows the selection the caller passed in: a blank Formula takes the condition alone, any other
// gets it after AND. No parentheses are added, so a condition containing "or" must bring its own.
void CorridaComprobante::AgregaCondicion(const QString& condicion)
{
    if (Formula.trimmed().isEmpty())
        Formula += condicion;
    else
        Formula += QStringLiteral(" AND ") + condicion;
}

// Overwrites ReporteActual, so a test on the requested key has to be made before this call.
void CorridaComprobante::Reporte(const QString& clave, const QString& estacion, const QString& numero)
{
    ReporteActual = NombreReporte(clave, estacion, Archivos, numero);
}

// Branches that assign Formula discard the caller's selection, while those that use
// AgregaCondicion add to it. With `SinNumero` most branches leave out the document number and
// select by type alone.
void CorridaComprobante::Familias()
{
    const QString tipo = Tipo();
    const QString tc4 = gFunciones->TextoSQL(TC.trimmed(), 4);
    const QString id = IdComprobante.trimmed();
    const QString tcl = TC + QLatin1Char('-') + Letra;
    // The rows of AUX_MV_CPTE are told apart by a user key, and the families use different ones:
    // sales and AUTOT the computer and Windows user, payments and collections the workstation key.
    // Exchanging them would select other rows.
    const QString wkey = NombrePC() + QLatin1Char('|') + UsuarioWindows();
    const QString skey = gClaveEstacion;
    // Sets the first sort field and keeps the rest: a list of "a" and "b" given an empty text
    // becomes an empty text and "b".
    auto primerOrden = [&](const QString& orden) {
        if (Orden.isEmpty())
            Orden.append(orden);
        else
            Orden.first() = orden;
    };
    // The complement is written without quotes, as a number, so IdComplemento must hold numeric
    // text for the formula to be complete.
    auto numeroVentas = [&] {
        return QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ")
               + IdComplemento + QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + wkey + QStringLiteral("'");
    };
    // Selects the order under type PE whatever the ticket code is, and does so even when
    // `SinNumero` is set.
    auto comanda = [&] {
        AgregaCondicion(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
    };

    // Stands outside the chain below: a stock document whose type also has a branch there adds
    // that branch's conditions, and the report chosen there takes the place of STK5.
    if (EsStock) {
        AgregaCondicion(QStringLiteral(" {V_MV_STOCK.TC} = '") + TC + QStringLiteral("'"));
        if (!SinNumero)
            AgregaCondicion(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        primerOrden(QString());
        Reporte(QStringLiteral("STK5"));
    }

    if (En(tipo, kVentas)) {
        AgregaCondicion(QStringLiteral(" {V_MV_CPTE.TC} = '") + tc4 + QStringLiteral("'"));
        if (!SinNumero)
            AgregaCondicion(numeroVentas());
        // Read before Reporte replaces the key. The second form is then applied to the file of
        // each copy as well, since Copia prints from Archivos and not from ReporteActual.
        const bool segunda = ReporteActual.trimmed().compare(QLatin1String("OT2"), Qt::CaseInsensitive) == 0;
        Reporte(tcl, {}, id);
        if (segunda) {
            ReporteActual = SegundoFormulario(ReporteActual);
            for (QString& a : Archivos)
                a = SegundoFormulario(a);
        }
    } else if (tipo == QLatin1String("OP")) {
        AgregaCondicion(QStringLiteral(" {V_MV_CPTE.TC} = '") + tc4 + QStringLiteral("'"));
        if (!SinNumero)
            AgregaCondicion(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        primerOrden(QStringLiteral("+{V_Mv_CpteInsumos.Id}"));
        Reporte(tcl);
    } else if (tipo == QLatin1String("PE")) {
        // No condition is added: this report runs on the selection the caller passed.
        primerOrden(QString());
        Reporte(QStringLiteral("ParteConsumoPE"));
    } else if (tipo == QLatin1String("IR")) {
        AgregaCondicion(QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
        if (!SinNumero)
            AgregaCondicion(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        primerOrden(QString());
        Reporte(QStringLiteral("IR-OC"));
    } else if (En(tipo, kComandas)) {
        comanda();
        if (tipo == QLatin1String("PEC")) {
            Reporte(QStringLiteral("COMANDA"));
            // A configured printer overrides the caller's destination here, even one that is not
            // -1.
            if (DestinoDefault.trimmed().compare(QLatin1String("Impresora"), Qt::CaseInsensitive) == 0)
                Destino = gPrint->DestinoImpresora();
        } else if (tipo == QLatin1String("PECO")) {
            Reporte(QStringLiteral("COMANDA_COCINA"));
        } else if (tipo == QLatin1String("PEBA")) {
            Reporte(QStringLiteral("COMANDA_BAR"));
        } else {
            Reporte(QStringLiteral("COMANDA_BAR2"));
        }
    } else if (tipo == QLatin1String("T3")) {
        // The document is stored as an OT, so the selection names that type instead of T3. With
        // `SinNumero` the caller's selection stays untouched.
        if (!SinNumero)
            Formula = QStringLiteral("({v_mv_cpte.tc} = 'OT') and (") + QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '")
                      + id + QStringLiteral("' ") + QStringLiteral(")");
        Reporte(QStringLiteral("RP_MV_3ros"), skey);
    } else if (tipo == QLatin1String("LQ")) {
        Formula = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'OT'");
        Reporte(QStringLiteral("RP_Liq_Com"), skey);
    } else if (tipo == QLatin1String("STK5") || tipo == QLatin1String("STK7")) {
        // The key STK5CLIENTE stays in ReporteActual as it is, and Copia runs it from there.
        if (ReporteActual.trimmed().compare(QLatin1String("STK5CLIENTE"), Qt::CaseInsensitive) != 0)
            Reporte(tcl);
    } else if (tipo == QLatin1String("OPG")) {
        Formula = QStringLiteral("{V_MV_CPTE.TC} = '") + tc4 + QStringLiteral("'");
        // A withholding key is not resolved to the type's file: Reporte is not called, so
        // ReporteActual still holds the key that Copia will run. Its selection needs no user key
        // because it does not read AUX_MV_CPTE.
        if (En(ReporteActual, kRetenciones)) {
            if (!SinNumero)
                AgregaCondicion(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("'"));
        } else {
            if (!SinNumero)
                AgregaCondicion(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("'")
                                + QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = '") + skey + QStringLiteral("'"));
            Reporte(tcl);
        }
    } else if (tipo == QLatin1String("PG") || tipo == QLatin1String("PGFP")) {
        if (En(ReporteActual, kRetenciones)) {
            Formula = QStringLiteral("{V_MV_CPTE.TC} = '") + tc4 + QStringLiteral("'");
            if (!SinNumero)
                AgregaCondicion(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("'"));
            Reporte(ReporteActual.trimmed());
        } else {
            Formula = QStringLiteral("{AUX_MV_CPTE.TC} = '") + tc4 + QStringLiteral("'");
            // The auxiliary rows are limited to this workstation even with `SinNumero`, otherwise
            // rows prepared by other stations would be printed too.
            AgregaCondicion(QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + skey + QStringLiteral("'"));
            if (!SinNumero)
                AgregaCondicion(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id
                                + QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + IdComplemento);
            Reporte(QStringLiteral("LiqOPG"));
        }
    } else if (En(tipo, kCobranzas)) {
        AgregaCondicion(QStringLiteral(" {AUX_MV_CPTE.TC} = '") + tc4 + QStringLiteral("'"));
        AgregaCondicion(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id
                        + QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + IdComplemento);
        AgregaCondicion(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + skey + QStringLiteral("'"));
        // Drops every sort field of the caller, where primerOrden would replace only the first.
        Orden = QStringList{QString()};
        Reporte(tcl);
    } else if (tipo == QLatin1String("AUTOT")) {
        AgregaCondicion(QStringLiteral(" {V_MV_CPTE.TC} = '") + gFunciones->TextoSQL(QStringLiteral("OT"), 4)
                        + QStringLiteral("'"));
        if (!SinNumero)
            AgregaCondicion(numeroVentas());
        primerOrden(QStringLiteral("+{Aux_Mv_Cpte.ID}"));
        Reporte(QStringLiteral("AutOT"));
        // All four copies use the same file.
        Archivos.fill(ReporteActual);
    } else if (En(tipo, kCompras)) {
        AgregaCondicion(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {C_MV_CPTE.TC} = '")
                        + TC.trimmed() + QStringLiteral("'"));
        Reporte(tcl);
    }

    // The footer is one more entry of ListaFormulas, so it has to be added before Salida loads
    // that list into the report component.
    if (tipo == QLatin1String("FC") || tipo == QLatin1String("FP"))
        PieDePagina();
}

void CorridaComprobante::PieDePagina()
{
    vb::Moneda efectivo, tarjeta, otros, cheque;
    QString dEfectivo, dTarjeta, dOtros, dCheque;
    ObtieneMediosDePagoRecibo(TC, IdComprobante, efectivo, tarjeta, dEfectivo, dTarjeta, dOtros, otros, dCheque,
                              cheque);
    QString prefijo = QStringLiteral("Su pago: ");
    // Without a description for any means of payment there is nothing to introduce, so the prefix
    // goes.
    if ((dEfectivo.trimmed() + dTarjeta.trimmed() + dOtros.trimmed() + dCheque.trimmed()).isEmpty())
        prefijo.clear();
    QString leyenda = Cfg(QStringLiteral("LEYENDACOMPROBANTES")).trimmed();
    if (!leyenda.isEmpty()) {
        // The configured legend depends on the total: with cash 60 and card 40 the sum is 100 and
        // the legend follows the payments as "-> (...)"; with a sum of 0 it is printed bare and
        // the prefix is removed.
        vb::Moneda suma = efectivo;
        suma += tarjeta;
        suma += otros;
        suma += cheque;
        if (suma != vb::Moneda(0))
            leyenda = QString(22, QLatin1Char(' ')) + QStringLiteral("-> (") + leyenda + QStringLiteral(")");
        else
            prefijo.clear();
    }
    const QChar b = QLatin1Char(' ');
    AgregaFormula(QStringLiteral("PieDePagina = '") + prefijo + dEfectivo + b + Importe(efectivo) + b + dTarjeta + b
                  + Importe(tarjeta) + b + dOtros + b + Importe(otros) + dCheque + b + Importe(cheque) + leyenda
                  + QStringLiteral("'"));
}
