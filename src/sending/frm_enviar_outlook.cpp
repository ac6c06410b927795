// Mail through the suite's Outlook companion: the message as an HTML page
// (style sheet embedded, the suite's classes as inline styles), the
// companion started with an argument list and watched up to its time
// limit, its log and body files in the private temporary folder.

#include "sending/frm_enviar.h"

#include "sending/cuerpo_mensaje.h"
#include "sending/frm_enviar_interno.h"

#include "common/archivos_comunes.h"
#include "common/estilo_css.h"
#include "common/frm_msgbox.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/vb/conversion.h"
#include "platform/vb/doevents.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QThread>

namespace {

// Sends one mail by running an external program and reporting how it went. EnviarDesdeOutLook
// reads the window's fields, builds an HTML page, writes it to a temporary body file, starts the
// companion with that path and waits for it in a loop that keeps the window alive. Output and exit
// code go to a log file, and the result goes to InformarEnvioCorrecto, or to AvisaEnvioFallido and
// RegistrarEnvio. The order counts: the style sheet is looked for among the attachments before
// that list may be cleared, and both file names are set before anything is written to them. The
// time limit is shared by the whole process.
const QString kCrLf = QStringLiteral("\r\n");
// The numbers are negative decimals because a hexadecimal literal would be a positive value where
// long has 64 bits; -2147221494 is 0x8004000A read as a signed 32-bit number.
constexpr long kErrorSinDestinatario = -2147221494;  // 0x8004000A
constexpr long kErrorEsperaCompanion = -2147221405;  // 0x80040063
constexpr long kErrorCodigoCompanion = -2147221501;  // 0x80040003

// Returned by reference, so that fijaEsperaCompanion writes the same value that the wait loop
// reads. It belongs to the process, not to one window, and nothing locks it.
int& esperaCompanion()
{
    static int ms = 60000;
    return ms;
}

// One replacement: the text to look for and the declarations that take its place. The text
// includes "class=" with no quote after it, so only attributes written without quotes match. Order
// matters in the table below: if class=TableRow went first, class=TableRowPar would become a style
// attribute with a stray "Par" behind it.
struct Estilo {
    const char* clase;
    const char* estilo;
};

// Longer class names before the shorter ones that begin them.
const Estilo kEstilos[] = {
    {"class=TableTituloPrincipal", "background:#FF3300;font-size:12px;font-family:Verdana;color:#FFFFFF;font-weight:bold;"},
    {"class=TableTitulo", "background:#000066;font-size:11px;font-family:Verdana;color:#FFFFFF;font-weight:bold;"},
    {"class=TableCaption", "background:#3333FF;font-size:10px;font-family:Verdana;color:#FFFFFF;"},
    {"class=TableSubcaption", "background:#003366;font-size:12px;font-family:Verdana;color:#FFFFFF;font-weight:bold;"},
    {"class=TableRowTotal", "background:#CCCCFF;font-size:10px;font-family:Verdana;color:#000000;font-weight:bold;"},
    {"class=TableRowPar", "background:#E6E6E6;font-size:10px;font-family:Verdana;color:#000000;"},
    {"class=TableRowImpar", "background:#FFFFFF;font-size:10px;font-family:Verdana;color:#000000;"},
    {"class=TableRowOtrosNegativo", "background:#CCCCFF;font-size:11px;font-family:Verdana;color:#FF0000;font-weight:bold;"},
    {"class=TableRowOtros", "background:#CCCCFF;font-size:11px;font-family:Verdana;color:#000000;font-weight:bold;"},
    {"class=TableRowDetalle", "font-size:10px;font-family:Verdana;color:#000000;font-style:italic;"},
    {"class=TableRow", "background:#CCCCCC;font-size:10px;font-family:Verdana;color:#000000;"},
    {"class=TableCABDetalle", "font-size:10px;font-family:Verdana;color:#000000;font-weight:bold;"},
    {"class=TableCabeceraCaption", "font-size:11px;font-family:Arial;color:#000000;font-weight:bold;"},
    {"class=TableCabeceraValor", "font-size:10px;font-family:Arial;color:#000000;font-weight:bold;"},
};

// Replaces from the first character (1), without a limit on the count (-1) and without regard to
// case, so CLASS=tablerow is found as well as class=TableRow.
QString Reemplaza(const QString& texto, const QString& buscado, const QString& nuevo)
{
    return vb::Replace(texto, buscado, nuevo, 1, -1, vb::vbTextCompare);
}

} // namespace

// Gives back the limit that was in force, so that a caller can put it back afterwards.
int FrmEnviar::fijaEsperaCompanion(int milisegundos)
{
    const int anterior = esperaCompanion();
    // Zero or a negative number restores the default: both 0 and -5 give 60000 ms, so the wait
    // cannot be left without a limit.
    esperaCompanion() = milisegundos > 0 ? milisegundos : 60000;
    return anterior;
}

// --- Work files -----------------------------------------------------------------

QString FrmEnviar::GetWindowsTempFolder()
{
    // The result ends in a slash, because TempFilePath joins the file name straight onto it.
    QString carpeta = archivos::CarpetaTemporal();
    if (!carpeta.endsWith(QLatin1Char('/')))
        carpeta += QLatin1Char('/');
    return carpeta;
}

// Only builds a name; the file comes into being when SaveUtf8 or AppendLogFile opens it. The name
// is the prefix, the local time to the second and a random number, joined by underscores, so that
// two sends within one second can still get different names.
QString FrmEnviar::TempFilePath(const QString& prefix, const QString& Ext)
{
    // "log" and ".log" both end up as ".log".
    QString extension = Ext;
    if (!extension.startsWith(QLatin1Char('.')))
        extension = QLatin1Char('.') + extension;
    // Rnd is below 1 and CLng rounds, so the number runs from 0 to 1000000 and has no leading
    // zeros.
    const long azar = long(vb::CLng(vb::Variant(double(vb::Rnd()) * 1000000.0)));
    return GetWindowsTempFolder() + prefix + QLatin1Char('_')
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QLatin1Char('_')
           + QString::number(azar) + extension;
}

// Replaces whatever the file held and raises error 75 when it cannot be opened. The file is closed
// as f goes out of scope, so the text is on its way to disk before the companion is given the
// path.
void FrmEnviar::SaveUtf8(const QString& FilePath, const QString& txt)
{
    QFile f(FilePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        vb::Raise(75, QStringLiteral("No se pudo escribir el archivo ") + FilePath);
    // The UTF-8 byte order mark tells the reader how the page is encoded; LeeTextoUtf8 takes the
    // same three bytes off.
    f.write("\xEF\xBB\xBF");
    f.write(txt.toUtf8());
}

// Opens, writes and closes on each call, because the companion gets the same path with --log-file
// and must be able to use it between two calls. Failing to open it raises error 75, so callers run
// it inside a step.
void FrmEnviar::AppendLogFile(const QString& logPath, const QString& texto)
{
    QFile f(logPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        vb::Raise(75, QStringLiteral("No se pudo escribir el archivo ") + logPath);
    f.write(archivos::A1252(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                            + QStringLiteral(" | ") + texto + kCrLf));
}

// Adds to the two strings and never clears them, so the wait loop can call it on every turn. A
// further call after the program has ended adds nothing once the buffers are empty.
void FrmEnviar::LeerSalidaProceso(QProcess& proceso, QString& salida, QString& errores)
{
    // Only what is already there, so that the wait never hangs on a silent
    // program; and only whole lines while the program runs: a line that
    // arrives in two reads waits for its end. Once the program has ended, its
    // last line goes even without an end.
    const bool termino = proceso.state() == QProcess::NotRunning;
    // Takes off one line end of either kind and puts CR LF in its place: "ok\n" and "ok\r\n" both
    // become "ok\r\n". The line feed goes first, since the carriage return stands before it.
    // Decoding whole lines also keeps a multibyte character from being split between two reads.
    const auto linea = [](QByteArray bytes) {
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        return QString::fromLocal8Bit(bytes) + kCrLf;
    };
    const auto lee = [&](QProcess::ProcessChannel canal, QString& destino) {
        // canReadLine, readLine and bytesAvailable work on the current read channel, so it has to
        // be chosen before they are called.
        proceso.setReadChannel(canal);
        while (proceso.canReadLine())
            destino += linea(proceso.readLine());
        // What remains after the loop holds no line feed, so it is a single unfinished line and
        // can be taken in one piece.
        if (termino && proceso.bytesAvailable() > 0)
            destino += linea(proceso.readAll());
    };
    // The channel in use is remembered and put back at the end, so the caller does not notice the
    // switching.
    const QProcess::ProcessChannel anterior = proceso.readChannel();
    lee(QProcess::StandardOutput, salida);
    lee(QProcess::StandardError, errores);
    proceso.setReadChannel(anterior);
}

// --- The page -----------------------------------------------------------------------

QString FrmEnviar::LeeTextoUtf8(const QString& Ruta)
{
    QFile f(archivos::RutaLocal(Ruta));
    if (!f.open(QIODevice::ReadOnly))
        vb::Raise(53, QStringLiteral("No se encontro el archivo ") + Ruta);
    QByteArray bytes = f.readAll();
    // The mark goes before decoding, so that the text starts with its first real character when it
    // is placed inside a page.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// Embeds the first attachment that ends in .css and exists; later sheets are ignored. With "a.pdf,
// b.css;c.css" it takes b.css, or c.css when b.css is not there. Without a sheet the body comes
// back unchanged.
QString FrmEnviar::InsertaHojaEstilo(const QString& Cuerpo, const QString& Adjuntos)
{
    QString lista = Adjuntos;
    lista.replace(QLatin1Char(','), QLatin1Char(';'));
    for (const QString& pieza : lista.split(QLatin1Char(';'))) {
        const QString ruta = pieza.trimmed();
        if (ruta.right(4).toLower() != QStringLiteral(".css") || !ExisteArchivo(ruta))
            continue;
        const QString hoja = LeeTextoUtf8(ruta);
        // Placed just before the end of the head, the sheet comes after any styles already there
        // and so wins over earlier rules of equal weight.
        if (Cuerpo.contains(QStringLiteral("</head>"), Qt::CaseInsensitive))
            return Reemplaza(Cuerpo, QStringLiteral("</head>"),
                             QStringLiteral("<style type=\"text/css\">") + kCrLf + hoja + kCrLf + QStringLiteral("</style>")
                                 + kCrLf + QStringLiteral("</head>"));
        // A page without a closing head tag gets a head of its own in front of the body. Only the
        // start of the body tag is matched, so its attributes stay in place.
        return Reemplaza(Cuerpo, QStringLiteral("<body"),
                         QStringLiteral("<head><style type=\"text/css\">") + kCrLf + hoja + kCrLf
                             + QStringLiteral("</style></head><body"));
    }
    return Cuerpo;
}

QString FrmEnviar::AplicaEstilosEnLinea(const QString& Cuerpo)
{
    QString cuerpo = Cuerpo;
    // Each entry runs over the whole page in table order: td class=TableRowPar becomes td with
    // style="background:#E6E6E6;..." and its class is gone, so the later TableRow entry no longer
    // matches it.
    for (const Estilo& e : kEstilos)
        cuerpo = Reemplaza(cuerpo, QString::fromLatin1(e.clase),
                           QStringLiteral("style=\"") + QString::fromLatin1(e.estilo) + QLatin1Char('"'));
    // The space must follow straight after the p, so an entity that already has its semicolon is
    // not matched: "a&nbsp b" becomes "a&nbsp; b".
    cuerpo = Reemplaza(cuerpo, QStringLiteral("&nbsp "), QStringLiteral("&nbsp; "));
    cuerpo = Reemplaza(cuerpo, kCrLf + QStringLiteral("&nbsp"), kCrLf + QStringLiteral("&nbsp;"));
    cuerpo = Reemplaza(cuerpo, QStringLiteral("&nbsp<"), QStringLiteral("&nbsp;<"));
    return cuerpo;
}

// Doubles the inner quotes, so that a"b is written "a""b". It serves only the command line copied
// into the log; the companion receives its arguments as a list.
QString FrmEnviar::EntreComillas(const QString& Texto)
{
    return QLatin1Char('"') + QString(Texto).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// --- The companion ----------------------------------------------------------------------

void FrmEnviar::EnviarDesdeOutLook()
{
    AseguraCarga();
    const QString companion = archivos::BuscaSinMayusculas(gFunciones->AgregaBarra(archivos::CarpetaPrograma())
                                                           + QStringLiteral("zu_correo_pdf"));
    if (!ExisteArchivo(companion)) {
        QString mensaje = QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:") + kCrLf + companion + kCrLf
                          + QStringLiteral("NECESARIO PARA EL ENVIO DE EMAIL POR OUTLOOK");
        qint16 estilo = 16;
        QString titulo = QStringLiteral("AVISO AL OPERADOR");
        qint16 segundos = 5;
        MuestraMsgBoxTemporal(mensaje, estilo, titulo, segundos);
        // Left empty, so that RegistrarEnvio makes the status out of the failure text. It has to
        // be a variable because that parameter is written back.
        QString codigo;
        RegistrarEnvio(true, QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:") + companion, codigo, vb::Variant(false));
        return;
    }

    // These are declared before the routine because its error handler captures them by reference.
    // An empty name means that the file was not reached yet, and the handler then leaves it alone.
    QString log;
    QString cuerpoArchivo;
    bool vencido = false;
    errores::Rutina r([&](const vb::ErrorVB& e) {
        // The log line has a routine of its own, because AppendLogFile may itself raise, and the
        // body file still has to be removed after it.
        if (!log.isEmpty())
            errores::Rutina::silenciosa().paso([&] {
                AppendLogFile(log, QStringLiteral("ERROR VB: ") + QString::number(e.Number) + QStringLiteral(" - ")
                                       + e.Description);
            });
        if (!cuerpoArchivo.isEmpty())
            QFile::remove(cuerpoArchivo);
        return gFunciones->TrataError(e, std::nullopt, QStringLiteral("EnviarDesdeOutLook"));
    });
    QString para;
    QString asunto;
    QString adjunto;
    QString pagina;
    r.paso([&] {
        para = TextoCampo(QStringLiteral("Para")).trimmed();
        // After a multiple selection the recipients are the ticked addresses.
        if (para.compare(QStringLiteral("Seleccion Multiple"), Qt::CaseInsensitive) == 0)
            para = gDestinatarios.mid(1).join(QLatin1Char(';'));
    });
    r.paso([&] {
        // The subject is put in lower case except for its first letter: "FACTURA ABC" goes out as
        // "Factura abc".
        const QString a = TextoCampo(QStringLiteral("Asunto")).toLower();
        asunto = a.left(1).toUpper() + a.mid(1);
    });
    r.paso([&] { adjunto = txtAttach->text().trimmed(); });
    r.paso([&] {
        // The page the window put in the box (or an empty one) takes the
        // style sheet and the inline styles; the typed text goes into it
        // after them, as text.
        const envio::MensajeDeCaja partes = envio::SeparaMensaje(TextoCampo(QStringLiteral("Mensaje")), paginaPuesta_,
                                                                  enlacePuesto_);
        vb::Variant vacio{QString()};
        QString base = partes.pagina.isEmpty() ? ConvierteTextoAHTML(vacio) : partes.pagina;
        // The sheet is found through the attachment list, so this has to run before the step that
        // may empty that list.
        base = AplicaEstilosEnLinea(InsertaHojaEstilo(base, adjunto));
        pagina = envio::PaginaConTexto(base, partes.antes, partes.despues, partes.enlace);
    });
    // Checked before any file name is set, so a mail without a recipient leaves no file behind.
    r.paso([&] {
        if (para.isEmpty())
            vb::Raise(kErrorSinDestinatario, QString::fromUtf8("Destinatario vacío (--to)."));
    });
    r.paso([&] { log = TempFilePath(QStringLiteral("vexanor_outlook_send"), QStringLiteral("log")); });
    r.paso([&] {
        const QString a = adjunto.toLower();
        // The list is tested as one text: a single .html, .htm or .css name in it clears all of
        // it, and no --attach is passed. By now the sheet is already inside the page.
        if (a.contains(QStringLiteral(".html")) || a.contains(QStringLiteral(".htm")) || a.contains(QStringLiteral(".css")))
            adjunto.clear();
    });
    // The name is set in a step before the writing, so that the handler can remove a body file
    // that was only partly written.
    r.paso([&] { cuerpoArchivo = TempFilePath(QStringLiteral("vexanor_mail_body"), QStringLiteral("html")); });
    r.paso([&] { SaveUtf8(cuerpoArchivo, pagina); });
    r.paso([&] { AppendLogFile(log, QStringLiteral("INICIO - bodyFile=") + cuerpoArchivo); });
    QStringList argumentos;
    QString linea;
    r.paso([&] {
        // Each value is one argument whatever spaces or quotes it holds, as no shell takes it
        // apart. The text in linea is only for the log and has to be kept in step with this list
        // by hand.
        argumentos = QStringList{QStringLiteral("--to"), para, QStringLiteral("--subject"), asunto.trimmed(),
                                 QStringLiteral("--log-file"), log, QStringLiteral("--html"),
                                 QStringLiteral("--body-file"), cuerpoArchivo};
        linea = EntreComillas(companion) + QStringLiteral("  --to ") + EntreComillas(para) + QStringLiteral(" --subject ")
                + EntreComillas(asunto.trimmed()) + QStringLiteral(" --log-file ") + EntreComillas(log)
                + QStringLiteral(" --html") + QStringLiteral(" --body-file ") + EntreComillas(cuerpoArchivo);
        if (!adjunto.isEmpty()) {
            argumentos << QStringLiteral("--attach") << adjunto;
            linea += QStringLiteral(" --attach ") + EntreComillas(adjunto);
        }
    });
    r.paso([&] { AppendLogFile(log, QStringLiteral("CMD=") + linea); });
    QProcess proceso;
    r.paso([&] {
        proceso.start(companion, argumentos);
        if (!proceso.waitForStarted(10000))
            vb::Raise(5, QStringLiteral("No se pudo iniciar ") + companion + QStringLiteral(": ") + proceso.errorString());
    });
    QString salida;
    QString errores;
    r.paso([&] {
        // Each turn handles window events, collects output, checks for the end, checks the limit
        // and then pauses. The clock starts once the program is running, so the ten seconds
        // allowed for starting do not count.
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            vb::DoEvents();
            LeerSalidaProceso(proceso, salida, errores);
            if (proceso.state() == QProcess::NotRunning)
                break;
            // The limit is read on every turn, so a change made during the wait takes effect.
            if (reloj.elapsed() > esperaCompanion()) {
                AppendLogFile(log, QStringLiteral("TIMEOUT esperando EXE. Se intenta taskkill."));
                // Only the child this window started, never another user's.
                proceso.kill();
                // Killing does not finish at once, so up to five seconds are given for the process
                // to end.
                proceso.waitForFinished(5000);
                // The return below leaves only this step, so the flag tells the code after it that
                // time ran out.
                vencido = true;
                return;
            }
            // Doubles as the pause between turns: it lasts at most 50 ms and returns early when
            // the program ends.
            proceso.waitForFinished(50);
        }
    });
    if (vencido)
        vb::Raise(kErrorEsperaCompanion,
                  QString::fromUtf8("Timeout esperando envío por Outlook. Revisá Outlook (alertas / modal). Log: ") + log);
    if (!r.activa())
        return;
    r.paso([&] { LeerSalidaProceso(proceso, salida, errores); });
    // After a crash the exit code means nothing, so -1 stands in for it and the run counts as
    // failed.
    const int codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    r.paso([&] { AppendLogFile(log, QStringLiteral("ExitCode=") + QString::number(codigo)); });
    r.paso([&] {
        if (!salida.isEmpty())
            AppendLogFile(log, QStringLiteral("STDOUT:") + kCrLf + salida);
    });
    r.paso([&] {
        if (!errores.isEmpty())
            AppendLogFile(log, QStringLiteral("STDERR:") + kCrLf + errores);
    });
    const QString textoCodigo = QString::fromUtf8("EXE devolvió código ") + QString::number(codigo);
    if (codigo != 0) {
        // AvisaEnvioFallido only tells the operator. InformarEnvioFallido would also write a row,
        // and the attempt would then have two.
        r.paso([&] { AvisaEnvioFallido(textoCodigo); });
        // One row for the attempt, with the companion's code as its status.
        r.paso([&] {
            QString activador = textoCodigo;
            RegistrarEnvio(true, QString(), activador, vb::Variant(false));
        });
        r.paso([&] {
            // The error's text carries the log path and the companion's error output.
            QString descripcion = textoCodigo + kCrLf + QStringLiteral("Log: ") + log;
            if (!errores.isEmpty())
                descripcion += kCrLf + errores;
            vb::Raise(kErrorCodigoCompanion, descripcion);
        });
    } else {
        // Writes the log row itself, so no RegistrarEnvio call belongs here.
        r.paso([&] { InformarEnvioCorrecto(); });
    }
    r.paso([&] { AppendLogFile(log, QStringLiteral("OK - enviado.")); });
    // Only the body file is removed; the log stays for later reading.
    r.paso([&] { QFile::remove(cuerpoArchivo); });
}
