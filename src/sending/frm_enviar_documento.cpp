// A stored document made into mail attachments: the dated work folder, the
// document mode of ObtenerLink (report runs, upload, the account's file row)
// and the attachments per document type (PreparaAdjuntos).

#include "sending/frm_enviar.h"

#include "sending/exportar_reporte.h"
#include "sending/frm_enviar_interno.h"
#include "sending/mod_help_desk_web.h"

#include "common/archivos_comunes.h"
#include "data/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/files/archivos.h"
#include "platform/reportes/dll_print.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/genera_auxiliar.h"
#include "printing/genera_auxiliar_recibo.h"
#include "printing/impresion_comprobante.h"
#include "startup/configuracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QWebEngineView>
#include <cmath>

namespace envio {

namespace {

// One level of the work folder, made when missing and kept to this user.
QString Nivel(const QString& carpeta, const QString& nombre)
{
    const QString ruta = carpeta.endsWith(QLatin1Char('/')) ? carpeta + nombre : carpeta + QLatin1Char('/') + nombre;
    if (!QFileInfo(ruta).isDir()) {
        // mkdir also fails when the folder came into being after the check above. The second isDir
        // accepts that case, so error 75 is raised only when there is still no folder at that
        // path.
        if (!QDir().mkdir(ruta) && !QFileInfo(ruta).isDir())
            vb::Raise(75, QStringLiteral("No se pudo crear la carpeta ") + ruta);
        QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return ruta;
}

// A receipt's copies on one page and the lines its first section is filled
// up to, as whole numbers the way clsFunciones reads them. Each copy is
// numbered in a column of four digits, and a page holds far fewer lines:
// beyond 9999 either is no setting, as a missing one (0: one copy, no
// filling).
constexpr vb::RangoAjuste kRangoCopiasRecibo{0, 9999, 0, false, vb::LecturaAjuste::Completa};
constexpr vb::RangoAjuste kRangoLineasRecibo{-1, 9999, 0, false, vb::LecturaAjuste::Completa};

long CopiasPorPaginaDeRecibos()
{
    return long(vb::EnteroDeAjuste(Cfg(QStringLiteral("CobranzasCopiasPorPagina")), kRangoCopiasRecibo));
}

long LineasDeRecibos()
{
    return long(vb::EnteroDeAjuste(Cfg(QStringLiteral("CobranzasItems")), kRangoLineasRecibo));
}

} // namespace

QString CarpetaTrabajoEnvios()
{
    const QString temporal = archivos::CarpetaTemporal();
    if (temporal.isEmpty())
        vb::Raise(76, QStringLiteral("No hay una carpeta temporal para los envios."));
    // One reading of the clock, so that date and time belong together.
    const double ahora = vb::Now();
    // The whole part of the moment is the day and the fraction the time of day: 45413.75 gives
    // 45413 for the date folder and 0.75, that is 18:00, for the time folder.
    const double dia = std::floor(ahora);
    QString carpeta = Nivel(temporal, QStringLiteral("E-MAILS"));
    carpeta = Nivel(carpeta, QStringLiteral("ENVIOS"));
    // A slash left in the date would be read as further folder levels, of which Nivel makes only
    // one at a time.
    carpeta = Nivel(carpeta, vb::TextoFecha(dia).replace(QLatin1Char('/'), QLatin1Char('-')));
    // The time is the last level and goes down to the second, so two calls within the same second
    // get the same folder and files of equal name would meet there.
    return Nivel(carpeta, vb::TextoFecha(ahora - dia).replace(QLatin1Char(':'), QLatin1Char('.')));
}

QString FormatoAdjunto()
{
    const QString formato = Cfg(QStringLiteral("eMail_formatoadjunto"), QStringLiteral("DATOS")).trimmed();
    return formato.isEmpty() ? QStringLiteral("PDF") : formato;
}

bool CodigoExportacion(const QString& formato, int& codigo)
{
    const QString f = formato.toUpper();
    if (f == QStringLiteral("HTML") || f == QStringLiteral("HTM"))
        codigo = 22;
    else if (f == QStringLiteral("RTF"))
        codigo = 15;
    else if (f == QStringLiteral("XLS"))
        codigo = 25;
    else if (f == QStringLiteral("PDF"))
        codigo = 31;
    else if (f == QStringLiteral("RPT"))
        codigo = 7;
    else
        return false;
    return true;
}

QString NombraAdjunto(const QString& base, int& codigo)
{
    QString formato = FormatoAdjunto();
    // A PDF is run as a saved report and converted afterwards.
    if (formato.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0)
        formato = QStringLiteral("RPT");
    // With the setting PDF the format is RPT by now and the code 7; with XLS it stays XLS and the
    // code is 25.
    CodigoExportacion(formato, codigo);
    // The "1" keeps the attachment apart from the HTML copy, which the callers name base + ".htm".
    // With the format htm both runs would otherwise write to the same file.
    const QString ruta = base + QStringLiteral("1.") + formato;
    gPrint->PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(ruta));
    gPrint->PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(qint32(codigo)));
    return ruta;
}

void ConvierteAdjunto(const QString& base, QString& adjunto)
{
    const QString formato = FormatoAdjunto();
    // For the other formats the report run has already written the final file, so the path is left
    // as it is.
    if (formato.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) != 0)
        return;
    QString destino = base + QStringLiteral("1.") + formato;
    int codigo = 31;
    ExportarArchivo(adjunto, destino, codigo);
    // Changed only after the conversion, because until then it names the saved report that is the
    // source.
    adjunto = destino;
}

bool DatosImpresionListos(const ResultadoImpresion& resultado)
{
    if (resultado.Hecho)
        return true;
    vb::MsgBox(QStringLiteral("No se pudieron preparar los datos de impresion del comprobante.") + QStringLiteral("\r\n")
                   + resultado.Descripcion,
               vb::vbCritical, QStringLiteral("Aviso al Operador"));
    return false;
}

QString LiteralLike(const QString& texto)
{
    QString r;
    // A character in brackets stands for itself in a LIKE pattern, so "A_1%" becomes "A[_]1[%]". A
    // closing bracket needs no such care, since it has no meaning without an opening one.
    for (const QChar c : texto) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else
            r += c;
    }
    return gFunciones->TextoSQL(r);
}

} // namespace envio

namespace {

const QString kSeparador = QStringLiteral("/");

// The print data of one ordinary document (branch, number and letter of its
// identifier); false when it could not be made, after telling the operator.
bool DatosComprobante(QString& TC, const QString& Suc, const QString& Nro, const QString& Letra)
{
    return envio::DatosImpresionListos(GeneraAuxiliarComprobantes(TC, Suc, Nro, Letra, QStringLiteral("0"), 3, {}, {}, {},
                                                                  {}, {}, {}, {}, false));
}

} // namespace

// --- Document mode of the link ---------------------------------------------------------

void FrmEnviar::DocumentoDelLink(QString& Suc, QString& Nro, QString& Letra, QString& Archivo, QString& ArchivoAdjunto)
{
    QString para = TextoCampo(QStringLiteral("Para"));
    const QString idContacto = QString::number(ObtenerIdContacto(para)).trimmed();

    // An empty Archivo asks for both report runs to be made here. A caller that passes a path
    // skips them, and ArchivoAdjunto is then used just as it came in.
    if (Archivo.isEmpty()) {
        const QString carpeta = envio::CarpetaTrabajoEnvios() + kSeparador;
        Archivo = carpeta + Cuenta + QStringLiteral(".htm");
        // gPrint carries the output name and type into the next run, so they are set before
        // ImprimirComprobante. NombraAdjunto replaces them for the second run.
        gPrint->PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(Archivo));
        gPrint->PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(QStringLiteral("22")));
        gPrint->Destino = gPrint->DestinoArchivo();
        if (!DatosComprobante(TC, Suc, Nro, Letra)) {
            // Back to empty, as it came in, so the caller gets no path to a copy that was not
            // printed. The operator has already been told, and the message and the attachment box
            // stay untouched.
            Archivo.clear();
            return;
        }
        QStringList orden{QString()};
        QString formula;
        const QStringList formulas{QString()};
        int destino = 2;
        bool esAsiento = false;
        ImprimirComprobante(TC, IdComprobante, QStringLiteral("0"), TC.trimmed(), orden, formula, formulas, destino,
                            false, QString(), QString(), esAsiento, true);
        int codigo = 0;
        const QString base = carpeta + Cuenta;
        ArchivoAdjunto = envio::NombraAdjunto(base, codigo);
        destino = gPrint->Destino;
        ImprimirComprobante(TC, IdComprobante, QStringLiteral("0"), TC.trimmed(), orden, formula, formulas, destino,
                            false, QString(), QString(), esAsiento, true);
        envio::ConvierteAdjunto(base, ArchivoAdjunto);
    }

    // The HTML copy is checked whether it was just printed or handed in. Error 53 ends the method
    // before anything is uploaded or written to the database.
    if (!PuedeLeerArchivo(Archivo))
        vb::Raise(53, QStringLiteral("No se encuentra el archivo ") + Archivo);

    // The upload and the row name the file with its own extension.
    QString extension = QFileInfo(archivos::RutaLocal(ArchivoAdjunto)).suffix();
    QString nombre = IdComprobante.trimmed();
    bool subido = false;
    uploadAdjuntoWeb(ArchivoAdjunto, nombre, extension, true, false, true, &subido);

    // Decides the link's caption and the EsPresupuesto column of the file row. Both the type PR
    // and the setting SI are needed.
    const bool presupuesto = TC.compare(QStringLiteral("PR"), Qt::CaseInsensitive) == 0
                             && mGeneraLinkPresupuesto.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    const QString leyenda = presupuesto ? QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI") : QString();

    // Only a file that reached the site is registered and linked.
    if (subido) {
        // Both values are escaped because they stand between quotes in the query and in the
        // insert. The file name below comes from SQLValue with its quotes included and is joined
        // without any.
        const QString cuenta = gFunciones->TextoSQL(Cuenta.trimmed());
        const QString id = gFunciones->TextoSQL(IdComprobante.trimmed());
        QString sql = QStringLiteral("Select * from MA_CUENTAS_ARCHIVOS_RELACIONADOS where CUENTA = '") + cuenta
                      + QStringLiteral("' AND NroPresupuesto = '") + id + QStringLiteral("' ");
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        // One row per account and document: sending the same document again finds the first row
        // and adds none, leaving that row unchanged.
        if (rs.EOF_()) {
            const QString literal =
                gDB->SQLValue(vb::Variant(IdComprobante.trimmed() + QLatin1Char('.') + extension), QStringLiteral("'"))
                    .toString();
            gDB->gCnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS_ARCHIVOS_RELACIONADOS (CUENTA,RUTA_ARCHIVO,OBSERVACIONES, "
                                             "EsPresupuesto,NroPresupuesto) VALUES ('")
                                  + cuenta + QStringLiteral("',") + literal + QLatin1Char(',') + literal
                                  + QStringLiteral(",'") + (presupuesto ? QStringLiteral("1") : QStringLiteral("0"))
                                  + QStringLiteral("', '") + id + QStringLiteral("')"),
                              nullptr, -1);
        }
        gDB->CierraRecordset(rs);
    }

    WebBrowser1->hide();
    if (subido) {
        const QString direccion = modHelpDeskWeb::GeneraLinkPresupuesto(Cuenta, idContacto, false);
        const QString ancla = QStringLiteral("<a href='") + direccion + QStringLiteral("'> '") + leyenda
                              + QStringLiteral("' </a>.");
        PonCampo(QStringLiteral("Mensaje"), ancla);
        // The window's own link: it goes as a link.
        enlacePuesto_ = {ancla, direccion, leyenda};
    }
    // From here on the steps run even when the upload failed: the file is still offered as an
    // attachment and only the link is missing.
    txtAttach->setText(ArchivoAdjunto);
    MostrarAntes = true;
    // Only the HTML copy goes, including one handed in by the caller. The attachment has to stay
    // on disk, since the box above names it.
    QFile::remove(archivos::RutaLocal(Archivo));
}

// --- Attachments per document type --------------------------------------------------------

namespace {

// One retention certificate: the condition that finds its entry, the type that names its files and
// the key its report is printed under.
struct Certificado {
    const char* condicion;
    const char* tipo;
    const char* clave;
};

// Each condition begins with the apostrophe that closes the account value in the query of
// PreparaAdjuntos, so it fits only as the tail of that text. The order here is also the order of
// the certificates in the attachment list.
const Certificado kCertificados[3] = {
    {"' and LIVA_Ret_IBtos > 0 ", "IBR", "RETIBR"},
    {"' and LIVA_Ret_Ganancias > 0   ", "GAN", "RETIGAN"},
    {"' and LIVA_Ret_Perc > 0   ", "IVA", "RETIVA"},
};

bool EsUnoDe(const QString& TC, std::initializer_list<const char*> tipos)
{
    for (const char* t : tipos)
        if (TC.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Prints one stored document to files and returns their paths in Adjuntos, joined by ";", with the
// HTML copy's path in CopiaHTML. The type picks the way: a cash closing has no file, a receipt has
// one, a payment may add retention certificates, and other types first need their print data. The
// result is false only when that print data could not be made.
bool FrmEnviar::PreparaAdjuntos(QString& CuentaDoc, QString& TCDoc, const QString& IdDoc, bool PorPantalla,
                                QString& Adjuntos, QString& CopiaHTML)
{
    // Without an account the document's identifier takes its place, in the file names as well as
    // in the filters below, and the caller's variable changes with it.
    if (CuentaDoc.trimmed().isEmpty())
        CuentaDoc = IdDoc;
    const QString carpeta = envio::CarpetaTrabajoEnvios() + kSeparador;
    // Worked out anew at each call, because TCDoc changes during the certificate loop and the file
    // names must follow it.
    auto base = [&] { return carpeta + CuentaDoc + QLatin1Char('_') + TCDoc.trimmed(); };
    auto nombraCopia = [&] {
        CopiaHTML = base() + QStringLiteral(".htm");
        gPrint->PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(CopiaHTML));
        gPrint->PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(QStringLiteral("22")));
    };
    nombraCopia();
    gPrint->Destino = PorPantalla ? gPrint->DestinoPantalla() : gPrint->DestinoArchivo();

    QString formula;
    // For these types the report is narrowed to the account: account 1001 gives
    // {C_MV_CPTE.CUENTA}= '1001'. For the others the selection stays empty.
    if (EsUnoDe(TCDoc, {"FCC", "NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"}))
        formula = QStringLiteral("{C_MV_CPTE.CUENTA}= '") + gFunciones->TextoSQL(CuentaDoc.trimmed()) + QLatin1Char('\'');

    // The identifier has fixed widths: four characters of branch, eight of number and one of
    // letter. "000100001234A" splits into "0001", "00001234" and "A".
    const QString suc = IdDoc.mid(0, 4);
    const QString nro = IdDoc.mid(4, 8);
    const QString letra = IdDoc.mid(12, 1);
    QStringList formulas{QString()};
    QStringList orden{QString()};
    int codigo = 0;

    // The two runs of one document or certificate: the HTML copy named
    // before, then the attachment; the attachment's path comes back.
    auto parDeCorridas = [&](const QString& tipo, const QString& clave, QString& seleccion,
                             const QString& formulario) {
        int destino = gPrint->Destino;
        bool esAsiento = false;
        ImprimirComprobante(tipo, IdDoc, QStringLiteral("0"), clave, orden, seleccion, formulas, destino, false,
                            QString(), formulario, esAsiento, true);
        // This points gPrint at the attachment, so the HTML run must be over by now. A further
        // pair has to call nombraCopia first, or its HTML run would go to this attachment's path.
        QString adjunto = envio::NombraAdjunto(base(), codigo);
        destino = gPrint->Destino;
        ImprimirComprobante(tipo, IdDoc, QStringLiteral("0"), clave, orden, seleccion, formulas, destino, false,
                            QString(), formulario, esAsiento, true);
        envio::ConvierteAdjunto(base(), adjunto);
        return adjunto;
    };

    // Emptied before the choice, so a cash closing and a failed preparation both come back with no
    // attachment.
    Adjuntos.clear();
    if (TCDoc.compare(QStringLiteral("@CJA"), Qt::CaseInsensitive) == 0) {
        // A cash closing goes without a file.
    } else if (EsUnoDe(TCDoc, {"CB", "CBCT", "CBFP"})) {
        const long copias = envio::CopiasPorPaginaDeRecibos();
        const long items = envio::LineasDeRecibos();
        GeneraAuxiliarRecibo_PagoCobranza(TCDoc, suc, nro, letra, QString(), formulas, copias, items);
        Adjuntos = parDeCorridas(TCDoc, TCDoc, formula, QString());
    } else if (EsUnoDe(TCDoc, {"PG", "PGFP", "OPG", "IBR", "IVA", "GAN"})) {
        const long copias = envio::CopiasPorPaginaDeRecibos();
        const long items = envio::LineasDeRecibos();
        GeneraAuxiliarRecibo_PagoCobranza(TCDoc, suc, nro, letra, CuentaDoc, formulas, copias, items);
        // Every type of this group prints under the key LiqOPG, while the document type passed
        // along stays its own.
        const QString principal = parDeCorridas(TCDoc, QStringLiteral("LiqOPG"), formula, QString());

        // The retention certificates the payment's entry calls for.
        const QString tipoPago = TCDoc;
        // The certificates start again from a single empty formula instead of the list used for
        // the payment's own report.
        formulas = QStringList{QString()};
        QString rutas[3];
        ado::Recordset rs;
        for (int i = 0; i < 3; ++i) {
            const Certificado& c = kCertificados[i];
            QString sql = QStringLiteral("select * from MV_ASIENTOS where tc = '") + gFunciones->TextoSQL(tipoPago)
                          + QStringLiteral("' and SUCURSAL+NUMERO+LETRA = '") + gFunciones->TextoSQL(IdDoc)
                          + QStringLiteral("' and cuenta = '") + gFunciones->TextoSQL(CuentaDoc)
                          + QLatin1String(c.condicion);
            gDB->AbrirRecordset(sql, rs);
            // One matching entry is enough for the certificate. Without any, its path stays empty
            // and is left out of the list.
            if (!rs.EOF_()) {
                TCDoc = QLatin1String(c.tipo);
                // Renames the HTML copy for this certificate before its runs. For account 1001 the
                // first one gives 1001_IBR.htm, and its attachment starts with 1001_IBR1.
                nombraCopia();
                QString sinSeleccion;
                rutas[i] = parDeCorridas(tipoPago, QLatin1String(c.clave), sinSeleccion, QString());
            }
            gDB->CierraRecordset(rs);
        }
        TCDoc = tipoPago;
        if (!(rutas[0].trimmed() + rutas[1].trimmed() + rutas[2].trimmed()).isEmpty()) {
            QString lista = rutas[0].trimmed();
            for (int i = 1; i < 3; ++i)
                if (!rutas[i].trimmed().isEmpty())
                    lista += QLatin1Char(';') + rutas[i].trimmed();
            Adjuntos = principal + QLatin1Char(';') + lista;
            // Closes the gap left by a missing first certificate. With paths "", "g" and "i" the
            // list is ";g;i", the join gives "p;;g;i" for the main file "p", and this makes it
            // "p;g;i".
            Adjuntos.replace(QStringLiteral(";;"), QStringLiteral(";"));
        } else {
            Adjuntos = principal;
        }
    } else {
        // The print data comes before the runs that print it. On failure the operator has already
        // been told, so the caller need not repeat the message.
        if (!DatosComprobante(TCDoc, suc, nro, letra))
            return false;
        Adjuntos = parDeCorridas(TCDoc, TCDoc, formula, QStringLiteral("Todos"));
    }
    return true;
}
