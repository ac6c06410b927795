/*
 * Prepares the printing of one stored document and hands it on to the selection and output stages.
 * The document is classified first, because an accounting one is diverted to the print of its
 * entries and ends there. Otherwise one CorridaComprobante collects the fiscal data, the formulas,
 * the printer and the number of copies; Familias then derives the selection and report file from
 * them, and Salida sends the result out. The work is cut into steps of one shared errores::Rutina,
 * and r.activa() stops it where a run that has ended must not go on.
 */
#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "platform/reportes/dll_print.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/genera_auxiliar.h"
#include "printing/impresion_comprobante.h"
#include "printing/impresion_comprobante_interno.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

#include <cmath>

namespace {

QString Dato(const char* clave)
{
    return Cfg(QLatin1String(clave)).trimmed();
}

// The copies of an electronic document, read as an amount: as many as its
// whole-number type counts; any other setting is none, as a missing one
// (one copy).
constexpr vb::RangoAjuste kRangoCopiasElectronico{-32768, 32767, 0, false, vb::LecturaAjuste::Completa};

// True when V_TA_CPTE has a row with both this code and this system. Only the type is escaped;
// `sistema` goes into the condition as it stands, so pass a literal.
bool EsDelSistema(const QString& tc, const char* sistema)
{
    return gDB->ExisteEnTabla(QStringLiteral("V_TA_CPTE"), QString(), QStringLiteral("Codigo"), nullptr, 8,
                              QStringLiteral("CODIGO='") + gFunciones->TextoSQL(tc) + QStringLiteral("' AND SISTEMA='")
                                  + QLatin1String(sistema) + QStringLiteral("'"));
}

} // namespace

// Fills the blank at the end and then adds a new one: from the initial single blank, two calls
// leave f1, f2 and a blank. The list must not be empty, since last() needs an element.
void CorridaComprobante::AgregaFormula(const QString& formula)
{
    ListaFormulas.last() = formula;
    ListaFormulas.append(QString());
}

// The order of the steps matters. The type flags come first because later steps leave out formulas
// by them, the copies of an electronic document replace the configured ones, and `UnaCopia` is
// applied after both and so wins.
void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& ClaveReporte, QStringList& Orden, QString& Formula,
                         const QStringList& Formulas, int& Destino, bool SinNumero, const QString& Fecha,
                         const QString& Formulario, bool& EsAsiento, bool UnaCopia)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("ImprimirComprobante"));
    });
    CorridaComprobante c(TC, IdComprobante, IdComplemento, Orden, Formula, Formulas, Destino, SinNumero,
                         Fecha, Formulario, EsAsiento, UnaCopia, r);
    // Two copies of the key, because CorridaComprobante::Reporte overwrites ReporteActual with a
    // file name, while Copia still has to recognise the key that was asked for.
    c.ClaveOriginal = ClaveReporte;
    c.ReporteActual = ClaveReporte;
    const QString tipo = c.Tipo();
    auto es = [&](std::initializer_list<QString> lista) { return gFunciones->EstaEnLista(tipo, lista); };

    // The flag is only raised here, not cleared: a caller that passes true gets the entries
    // whatever the type. "NCPE" and "RN" count as accounting documents without regard to their
    // system.
    r.paso([&] {
        if (EsDelSistema(TC, "CONTABLE") || es({QStringLiteral("NCPE"), QStringLiteral("RN")}))
            EsAsiento = true;
    });
    r.paso([&] { c.EsStock = EsDelSistema(TC, "STOCK"); });
    if (!r.activa())
        return;
    if (EsAsiento) {
        r.paso([&] {
            ImprimeAsientosComprobante(TC, IdComprobante, Fecha,
                                       Formulario.compare(QLatin1String("Asientos con Centro de Costo"),
                                                          Qt::CaseInsensitive)
                                           == 0);
        });
        return;
    }

    QString unidad;
    // Only these types look up their business unit. For the others, or when no row is found,
    // `unidad` stays empty and is passed on like that.
    r.paso([&] {
        if (!es({"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "CB", "CBFP",
                 "CBCT", "OPG", "PG", "REC"}))
            return;
        ado::Recordset rs;
        QString consulta = QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = '") + gFunciones->TextoSQL(TC)
                           + QStringLiteral("' AND IDCOMPROBANTE = '") + gFunciones->TextoSQL(IdComprobante)
                           + QStringLiteral("'");
        gDB->AbrirRecordset(consulta, rs);
        if (rs.State() == ado::adStateOpen && !rs.EOF_())
            unidad = TextoCampo(rs, "UNegocio");
        gDB->CierraRecordset(rs);
    });
    // The last two results are received but not used; the printed address comes from the settings
    // in the next step.
    r.paso([&] {
        QString pdv, domicilio;
        DatosFiscalesUnidadNegocio(unidad, c.RazonSocial, c.Cuit, c.InicioActividades, c.IngresosBrutos,
                                   c.CondicionIva, pdv, domicilio);
    });
    // An empty setting leaves its separators in place: without CPOSTAL the text still carries
    // "()".
    r.paso([&] {
        c.DireccionEmpresa = Dato("CALLE") + QStringLiteral(" ") + Dato("NUMERO") + QStringLiteral(" (")
                             + Dato("CPOSTAL") + QStringLiteral(") ") + Dato("Localidad") + QStringLiteral(" - ")
                             + Dato("PROVINCIA") + QStringLiteral(" Tel:") + Dato("TELEFONO");
    });
    // The address formulas carry the settings as stored (a missing one is
    // a blank), the telephone trimmed.
    const QString localidad = QStringLiteral("Localidad= '") + Cfg(QStringLiteral("LOCALIDAD")) + QStringLiteral("'");
    const QString postal = QStringLiteral("CodigoPostal= '") + Cfg(QStringLiteral("CPOSTAL")) + QStringLiteral("'");
    const QString telefono = QStringLiteral("Telefono= 'Telefono:") + Dato("TELEFONO") + QStringLiteral("'");
    r.paso([&] {
        if (tipo == QLatin1String("IR") || c.EsStock)
            return;
        c.AgregaFormula(QStringLiteral("NombreEmpresa = '") + c.RazonSocial + QStringLiteral("'"));
        c.AgregaFormula(QStringLiteral("Direccion = '") + c.DireccionEmpresa + QStringLiteral("'"));
        c.AgregaFormula(localidad);
        c.AgregaFormula(postal);
        c.AgregaFormula(telefono);
    });
    // The same address formulas are also kept apart from ListaFormulas, because CorreTerceros
    // passes them one by one as arguments of its run.
    r.paso([&] {
        if (c.EsStock)
            return;
        c.FormulasDireccion = {QStringLiteral("Direccion = '") + c.DireccionEmpresa + QStringLiteral("'"),
                               QLatin1Char(' ') + localidad, postal, telefono};
    });
    // The exclusion looks at the report key as well as the type, since one document type can be
    // printed under several keys.
    r.paso([&] {
        if (gFunciones->EstaEnLista(c.ClaveOriginal.trimmed(), {"STK5", "STK7", "RMC", "STK5CLIENTE"})
            || es({"T3", "IR"}) || c.EsStock)
            return;
        const QString condicion = gDB->DatosTabla(QStringLiteral("TA_CONDIVA"), gFunciones->TextoSQL(c.CondicionIva),
                                                  QStringLiteral("DESCRIPCION"), QStringLiteral("Codigo"))
                                      .toString();
        c.AgregaFormula(QStringLiteral("Condicion IVA= 'IVA:") + condicion + QStringLiteral("'"));
        c.AgregaFormula(QStringLiteral("CUIT= 'CUIT:") + c.Cuit + QStringLiteral("'"));
    });
    // A stock document skips the caller's formulas too, so this function leaves its ListaFormulas
    // at the single blank.
    r.paso([&] {
        if (c.EsStock)
            return;
        for (const QString& f : Formulas)
            c.AgregaFormula(f);
    });
    r.paso([&] {
        // The letter is the thirteenth character of the number: "000100001234A" gives "A", and a
        // shorter number gives an empty letter.
        c.Letra = IdComprobante.mid(12, 1);
        qint16 lineas = 0;
        QString usuario;
        ObtieneImpresoraComprobante(tipo == QLatin1String("PEC") ? QStringLiteral("PE") : TC, c.Letra, c.Impresora,
                                    c.Copias, lineas, c.DestinoDefault, usuario);
    });
    r.paso([&] {
        if (!gDB->ExisteEnTabla(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), QString(), QStringLiteral("Codigo"), nullptr,
                                8,
                                QStringLiteral(" TC='") + gFunciones->TextoSQL(TC) + QStringLiteral("' AND IDCOMPROBANTE='")
                                    + gFunciones->TextoSQL(IdComprobante) + QStringLiteral("'")))
            return;
        // Replaces the copies of the printer's row. The range fits a qint16, so the cast loses
        // nothing; nearbyint rounds halves to even by default, so 2.5 would become 2 and 3.5 would
        // become 4.
        c.Copias = qint16(std::nearbyint(
            vb::ImporteDeAjuste(Cfg(QStringLiteral("copias_efactura")), kRangoCopiasElectronico).toDouble()));
        if (c.Copias == 0)
            c.Copias = 1;
        c.EsElectronico = true;
    });
    r.paso([&] {
        if (UnaCopia)
            c.Copias = 1;
    });
    r.paso([&] { c.Familias(); });
    bool iniciada = false;
    if (r.activa())
        c.Salida(iniciada);
    // Once this run's formulas and printer are in gPrint they go, however
    // the run ended, so that the next caller does not print with them.
    if (iniciada)
        gPrint->PostImpresion(30);
}
