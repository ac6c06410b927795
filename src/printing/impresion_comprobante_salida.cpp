/*
 * Sends a prepared document to the report component or to the order-ticket printer. Salida loads
 * the formulas, settles destination and printer, and then either stops, prints a ticket, runs one
 * report per copy through Copia, or runs one named form through CorridaUnica. Those two choose by
 * document type which formulas and subreports go with the report; when a file is missing they tell
 * the operator and run nothing. gPrint is shared state, so the destination and printer written to
 * it also hold for the runs that follow.
 */
#include "common/archivos_comunes.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/reportes/dll_print.h"
#include "platform/ui/mensajes.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/genera_auxiliar.h"
#include "printing/impresion_comandera.h"
#include "printing/impresion_comprobante_interno.h"
#include "startup/configuracion.h"

#include <QCoreApplication>

namespace {

// A static inside the function is built on first use, so the printer can be replaced without
// depending on the order in which files are initialised.
ImpresionComandera& Comandera()
{
    static ImpresionComandera comandera = ImprimeEnComandera;
    return comandera;
}

// Only `a` is trimmed, so the literal must be given without blanks around it.
bool Igual(const QString& a, const char* b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The suite's deferred-printing module, the only program that runs the
// fiscal printer's documents itself.
const QString kModuloImpresionDiferida = QStringLiteral("ImpresionDiferida");

// Wraps a formula text in the optional value that the report call takes; a plain {} in those calls
// is a formula left unset.
std::optional<vb::Variant> F(const QString& texto)
{
    return vb::Variant(texto);
}

void Falta(const QString& archivo)
{
    vb::MsgBox(QStringLiteral("No se encuentra el Formulario ") + archivo, vb::vbInformation,
               QStringLiteral("Atencion"));
}

} // namespace

ImpresionComandera FijaImpresionComandera(ImpresionComandera nueva)
{
    // The old function is copied out before it is replaced, so the caller can put it back. An
    // empty `nueva` restores ImprimeEnComandera, which keeps Comandera() callable at all times.
    ImpresionComandera anterior = Comandera();
    Comandera() = nueva ? std::move(nueva) : ImpresionComandera(ImprimeEnComandera);
    return anterior;
}

void SeparaImpresora(const QString& texto, QString& nombre, QString& puerto)
{
    // Only the first bar separates: "Caja | LPT1" gives "Caja" and "LPT1", "a|b|c" gives the port
    // "b|c", and "Caja" alone gives an empty port.
    const qsizetype barra = texto.indexOf(QLatin1Char('|'));
    nombre = (barra < 0 ? texto : texto.left(barra)).trimmed();
    puerto = barra < 0 ? QString() : texto.mid(barra + 1).trimmed();
}

// The three values are written together, so the port of an earlier printer cannot remain with a
// new name: a text without a port clears it.
void CorridaComprobante::EscribeImpresora(const QString& texto)
{
    QString nombre, puerto;
    SeparaImpresora(texto, nombre, puerto);
    gPrint->ImpresoraDriver = nombre;
    gPrint->ImpresoraNombre = nombre;
    gPrint->ImpresoraPuerto = puerto;
}

// An empty file name is a missing file: the report engine would have
// nothing to run.
bool CorridaComprobante::Existe(const QString& archivo)
{
    if (archivo.trimmed().isEmpty())
        return false;
    return ExisteArchivo(gPrint->RutaReporte(archivo));
}

// The run of the types "T3" and "LQ": the company's name and the address
// formulas.
void CorridaComprobante::CorreTerceros(const QString& archivo)
{
    // The name comes from the setting "Nombre", not from the RazonSocial of the business unit. The
    // four address formulas go in the order the preparation stored them: address, town, postal
    // code, telephone.
    gPrint->Reporte(archivo, Orden, Formula, gConexionReportes,
                    F(QStringLiteral("Empresa='") + Cfg(QStringLiteral("Nombre")).trimmed() + QStringLiteral("'")),
                    F(FormulasDireccion[0]), F(FormulasDireccion[1]), F(FormulasDireccion[2]), F(FormulasDireccion[3]));
}

// The electronic form reuses the report's formula names for its own data:
// gross income in "Localidad", start of activities in "Direccion", the
// address in "Encabezado" and the copy's caption in "CodigoPostal".
void CorridaComprobante::CorreElectronico(const QString& archivo, const QString& titulo)
{
    gPrint->Reporte(archivo, Orden, Formula, gConexionReportes,
                    F(QStringLiteral("NombreEmpresa='") + RazonSocial + QStringLiteral("'")),
                    F(QStringLiteral("Localidad='Ingresos Brutos: ") + IngresosBrutos + QStringLiteral("'")),
                    F(QStringLiteral("Direccion='Inicio de Actividades: ") + InicioActividades + QStringLiteral("'")),
                    F(QStringLiteral("Encabezado='") + DireccionEmpresa + QStringLiteral("'")),
                    F(QStringLiteral("CodigoPostal='") + titulo + QStringLiteral("' ")));
}

void CorridaComprobante::Salida(bool& Iniciada)
{
    // Set before the load and not after it, so that a load that fails halfway is closed by the
    // caller too.
    Iniciada = true;
    r.paso([&] { gPrint->CargaFormulas(ListaFormulas, 0); });
    r.paso([&] {
        // Only -1 is resolved; any other value from the caller is kept. "Ninguno" goes to the
        // screen like "Pantalla", and a text not listed here, or an empty one, gives 0. Since
        // Destino is the caller's variable, the code is written back.
        if (Destino == -1) {
            if (Igual(DestinoDefault, "Pantalla") || Igual(DestinoDefault, "Ninguno"))
                Destino = gPrint->DestinoPantalla();
            else if (Igual(DestinoDefault, "Impresora"))
                Destino = gPrint->DestinoImpresora();
            else if (Igual(DestinoDefault, "E-M@ail"))
                Destino = gPrint->DestinoMail();
            else
                Destino = 0;
        }
        gPrint->Destino = Destino;
    });
    r.paso([&] {
        if (gPrint->Destino == gPrint->DestinoImpresora())
            EscribeImpresora(Impresora);
    });
    // Zero means not configured and prints once. A negative number is left as it is, and the copy
    // loop then does not run at all.
    r.paso([&] {
        if (Copias == 0)
            Copias = 1;
    });
    if (!r.activa())
        return;

    // The exits below go by the configured text, not by Destino: "Selectivo" prints nothing even
    // when the caller asked for the screen.
    const QString destino = DestinoDefault.trimmed();
    if (Igual(destino, "Selectivo"))
        return;
    if (destino.startsWith(QLatin1String("Controlador Fiscal:"), Qt::CaseInsensitive)
        && QCoreApplication::applicationName().compare(kModuloImpresionDiferida, Qt::CaseInsensitive) != 0)
        return;
    if (destino.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) {
        r.paso([&] {
            const QString tipo = Tipo();
            // Any type that begins with PE is sent as "PE", and the two flags tell the kind: PECO
            // sets kitchen, PEBA and PEBR set bar, PEC sets neither. DestinoDefault is passed
            // whole, since it is only known to contain the word "Comandera".
            const bool pedido = tipo.startsWith(QLatin1String("PE"));
            Comandera()(pedido ? QStringLiteral("PE") : TC, IdComprobante, DestinoDefault, tipo == QLatin1String("PECO"),
                        tipo == QLatin1String("PEBA") || tipo == QLatin1String("PEBR"));
        });
        return;
    }
    if (Formulario.trimmed().isEmpty() || Igual(Formulario, "Todos")) {
        // Lives outside the loop so that each copy can compare its file with the one before. The
        // loop also tests r.activa(), so a run that has ended starts no further copies.
        QString anterior;
        for (int k = 1; k <= Copias && r.activa(); ++k)
            Copia(k, anterior);
    } else {
        CorridaUnica();
    }
}

void CorridaComprobante::Copia(int k, QString& anterior)
{
    const QString tipo = Tipo();
    // `k` counts from 1: copy 1 takes Archivos[0], and copy 4 and later ones take Archivos[3]. A
    // value below 1 would index outside the array.
    const QString archivo = Archivos[std::min(k, 4) - 1];
    // Written again for each copy because PartesDelPedido leaves gPrint on the printer of its last
    // part; without this, the second copy of an NP would go there.
    r.paso([&] {
        if (gPrint->Destino == gPrint->DestinoImpresora())
            EscribeImpresora(Impresora);
    });
    r.paso([&] {
        if (tipo == QLatin1String("T3") || tipo == QLatin1String("LQ")) {
            if (!Existe(archivo))
                Falta(archivo);
            else
                CorreTerceros(archivo);
            return;
        }
        // The keys whose report is the key's own run it, not the copy's file.
        const bool propio = gFunciones->EstaEnLista(ClaveOriginal.trimmed(), {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS",
                                                                              "STK5CLIENTE"});
        const QString corre = propio ? ReporteActual : archivo;
        if (!Existe(corre)) {
            Falta(corre);
            return;
        }
        // On screen a copy that repeats the previous file is not shown again: files A, A, B, B
        // appear as A and B. On the printer every copy runs.
        if (gPrint->Destino == gPrint->DestinoPantalla() && !anterior.isEmpty() && anterior == archivo)
            return;
        if (gFunciones->EstaEnLista(tipo, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"})) {
            gPrint->Reporte(archivo, Orden, Formula, gConexionReportes, {}, {}, {}, {}, {},
                            QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs"));
        } else if (propio) {
            gPrint->Reporte(ReporteActual, Orden, Formula, gConexionReportes);
        } else if (tipo == QLatin1String("OPG") || tipo == QLatin1String("PG")) {
            const bool sub = Igual(Cfg(QStringLiteral("ImpresionPagosConSubReporte")), "SI");
            gPrint->Reporte(archivo, Orden, Formula, gConexionReportes, {}, {}, {}, {}, {},
                            sub ? QStringLiteral("OPGSR") : QString());
        } else if (tipo == QLatin1String("OP")) {
            gPrint->Reporte(archivo, Orden, Formula, gConexionReportes, {}, {}, {}, {}, {}, QStringLiteral("opSub"));
        } else {
            // Copy 1 is ORIGINAL, copy 2 DUPLICADO, and the third and any later one TRIPLICADO.
            const QString titulo = k == 1 ? QStringLiteral("ORIGINAL")
                                   : k == 2 ? QStringLiteral("DUPLICADO")
                                            : QStringLiteral("TRIPLICADO");
            if (EsElectronico) {
                CorreElectronico(archivo, titulo);
            } else {
                gPrint->Reporte(archivo, Orden, Formula, gConexionReportes, {}, {}, {},
                                F(QStringLiteral("Encabezado = '") + titulo + QStringLiteral("'")), {});
                // An NP prints its full form first and then once more for each configured part,
                // under the same caption.
                if (tipo == QLatin1String("NP"))
                    PartesDelPedido(archivo, titulo);
            }
        }
    });
    // Set outside the step, so it changes even when the copy was skipped or its file was missing;
    // the comparison is with the copy just before.
    anterior = archivo;
}

// Formulario is the file itself, so Copias and Archivos play no part. The printer is the one
// Salida has already written.
void CorridaComprobante::CorridaUnica()
{
    const QString tipo = Tipo();
    r.paso([&] {
        if (!Existe(Formulario)) {
            Falta(Formulario);
            return;
        }
        if (tipo == QLatin1String("T3") || tipo == QLatin1String("LQ")) {
            CorreTerceros(Formulario);
        } else if (gFunciones->EstaEnLista(tipo, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"})) {
            gPrint->Reporte(Formulario, Orden, Formula, gConexionReportes, {}, {}, {}, {}, {},
                            QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs"));
        } else if (gFunciones->EstaEnLista(ReporteActual.trimmed(), {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"})) {
            gPrint->Reporte(ReporteActual, Orden, Formula, gConexionReportes);
        } else if (EsElectronico) {
            // A single run is not a numbered copy, so its caption is left empty.
            CorreElectronico(Formulario, QString());
        } else {
            gPrint->Reporte(Formulario, Orden, Formula, gConexionReportes);
        }
    });
}

namespace {

// The trimmed, non-blank entries of a comma list, each as a condition on
// the column.
QStringList Condiciones(const QString& lista, const char* columna)
{
    QStringList condiciones;
    // The list "12, ,7" gives two conditions, one for 12 and one for 7; a blank list gives none,
    // which the caller tests for.
    for (const QString& entrada : lista.split(QLatin1Char(','))) {
        if (entrada.trimmed().isEmpty())
            continue;
        condiciones << QLatin1Char(' ') + QLatin1String(columna) + QStringLiteral("='")
                           + gFunciones->TextoSQL(entrada.trimmed(), 4) + QStringLiteral("'");
    }
    return condiciones;
}

} // namespace

// Works in two passes. The settings are first read into `partes` and the recordset closed, because
// the second pass reuses the same `rs` to find the lines of the order that belong to each part. A
// part is then printed with the order's own form, limited to its articles, on its own printer.
void CorridaComprobante::PartesDelPedido(const QString& archivo, const QString& titulo)
{
    struct Parte {
        QString condicion;
        QString impresora;
    };
    std::vector<Parte> partes;
    ado::Recordset rs;
    QString consulta = QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'");
    gDB->AbrirRecordset(consulta, rs);
    for (; rs.State() == ado::adStateOpen && !rs.EOF_(); rs.MoveNext()) {
        const QString aux = TextoCampo(rs, "ValorAux").trimmed();
        // The text is "categories|units": "1,2|5" means category 1 or 2 and unit 5, while "1,2|"
        // restricts by category alone. An entry without the bar, or with nothing on either side,
        // is passed over.
        if (aux.isEmpty() || !aux.contains(QLatin1Char('|')))
            continue;
        const qsizetype barra = aux.indexOf(QLatin1Char('|'));
        const QStringList rubros = Condiciones(aux.left(barra), "idrubro");
        const QStringList unidades = Condiciones(aux.mid(barra + 1), "unegocio");
        QString condicion;
        // The parentheses hold the "or" list together, since the condition is later placed after
        // "and" in the query.
        const QString deRubros = QStringLiteral(" (") + rubros.join(QStringLiteral(" or ")) + QStringLiteral(") ");
        if (!rubros.isEmpty() && !unidades.isEmpty())
            condicion = deRubros + QStringLiteral(" and (") + unidades.join(QStringLiteral(" or ")) + QStringLiteral(") ");
        else if (!rubros.isEmpty())
            condicion = deRubros;
        else if (!unidades.isEmpty())
            condicion = QStringLiteral(" (") + unidades.join(QStringLiteral(" or ")) + QStringLiteral(") ");
        else
            continue;
        partes.push_back({condicion, TextoCampo(rs, "VALOR")});
    }
    gDB->CierraRecordset(rs);

    for (const Parte& parte : partes) {
        QStringList articulos;
        QString lineas = QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro ")
                         + QStringLiteral(" from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and "
                                          "a.IDCOMPROBANTE = b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO ")
                         + QStringLiteral(" LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO=c.IDARTICULO WHERE a.TC='")
                         + gFunciones->TextoSQL(TC) + QStringLiteral("' and a.IDCOMPROBANTE='")
                         + gFunciones->TextoSQL(IdComprobante) + QStringLiteral("' ") + QStringLiteral(" and ")
                         + parte.condicion;
        gDB->AbrirRecordset(lineas, rs);
        // An article on two lines of the order appears twice in the list, which does not change
        // what the "or" selects.
        for (; rs.State() == ado::adStateOpen && !rs.EOF_(); rs.MoveNext())
            articulos << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}='")
                             + gFunciones->ValorCampo(rs["IDARTICULO"].Value()).toString().trimmed()
                             + QStringLiteral("' ");
        gDB->CierraRecordset(rs);
        // Without matching lines the part prints nothing; going on would put empty parentheses
        // into the selection.
        if (articulos.isEmpty())
            continue;
        EscribeImpresora(parte.impresora);
        // The articles are added to a temporary text, so Formula itself stays unchanged and the
        // next part starts from the same selection. Formula is not empty here, because Familias
        // gives an NP at least its type condition.
        gPrint->Reporte(archivo, Orden,
                        Formula + QStringLiteral(" and (") + articulos.join(QStringLiteral(" or ")) + QStringLiteral(") "),
                        gConexionReportes, {}, {}, {},
                        F(QStringLiteral("Encabezado = '") + titulo + QStringLiteral("'")), {});
    }
}
