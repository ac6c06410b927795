// Files put on the suite's web site: the upload name and folder, the staged
// copy and command file of the suite's FTP tool, and the HTTPS form POST.

#include "sending/frm_enviar.h"

#include "sending/configuracion_envios.h"
#include "sending/frm_enviar_interno.h"

#include "common/archivos_comunes.h"
#include "common/fecha_servidor.h"
#include "data/estado_inicio.h"
#include "platform/curl/lineas_protocolo.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/http/http.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/doevents.h"
#include "platform/vb/fechas.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// Uploads a file to a web server and leaves its address in mLinkWeb. uploadAdjuntoWeb works out
// the name and the remote folder, keeps a temporary copy in the program folder and calls
// SubirArchivoHTTPS, which posts the original as a multipart form with the destination in the
// query string. The helpers in envio build the form and the time stamp. The clock they use can be
// replaced for the whole process through fijaRelojServidor.
const QString kCrLf = QStringLiteral("\r\n");

// An empty function, as at the start, means that FechaServidor gives the time.
FrmEnviar::RelojServidor& relojServidor()
{
    static FrmEnviar::RelojServidor r;
    return r;
}

// The program folder's path of a file, as the disk sees it.
QString EnCarpetaPrograma(const QString& nombre)
{
    return archivos::RutaLocal(gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + nombre);
}

// A file name as a form's part carries it between double quotes: its UTF-8
// (whole, whatever its script), with the double quote and the line ends
// written %22, %0D and %0A, as web forms write them, so that the name
// never closes its quotes early.
QByteArray NombreEnFormulario(const QString& nombre)
{
    QByteArray r;
    // Testing single bytes is enough, because in UTF-8 the quote, CR and LF never appear inside a
    // longer character: a"b.pdf becomes a%22b.pdf.
    for (const char c : nombre.toUtf8()) {
        if (c == '"')
            r += "%22";
        else if (c == '\r')
            r += "%0D";
        else if (c == '\n')
            r += "%0A";
        else
            r += c;
    }
    return r;
}

} // namespace

namespace envio {

// Builds a form with a single part called "archivo". The data goes in unchanged, so limite must
// not occur in it, and the request's Content-Type header has to name the same limit.
QByteArray FormularioDeSubida(const QString& limite, const QString& nombre, const QByteArray& datos)
{
    const QByteArray cabeza = ("--" + limite + kCrLf).toLatin1()
                              + "Content-Disposition: form-data; name=\"archivo\"; filename=\""
                              + NombreEnFormulario(nombre) + "\"\r\n"
                              + "Content-Type: application/octet-stream\r\n\r\n";
    // The line end before the dashes belongs to the delimiter, not to the file, and the two dashes
    // after the limit close the form.
    const QString cola = kCrLf + QStringLiteral("--") + limite + QStringLiteral("--") + kCrLf;
    return cabeza + datos + cola.toLatin1();
}

QDateTime AhoraServidor()
{
    // The first pair of brackets fetches the stored function and the second calls it.
    const double serial = relojServidor() ? relojServidor()() : FechaServidor();
    return vb::FechaHoraDesde(serial);
}

// The numbers are joined without padding: month 3, day 5 at 14:07:09 gives the year followed by
// 351479. The length varies, so the stamp cannot be read back as a date.
QString SelloSinCeros(const QDateTime& f)
{
    return QString::number(f.date().year()) + QString::number(f.date().month()) + QString::number(f.date().day())
           + QString::number(f.time().hour()) + QString::number(f.time().minute())
           + QString::number(f.time().second());
}

} // namespace envio

FrmEnviar::RelojServidor FrmEnviar::fijaRelojServidor(RelojServidor nuevo)
{
    // The old clock is moved out and returned, so that the caller can put it back; passing an
    // empty function goes back to FechaServidor.
    RelojServidor anterior = std::move(relojServidor());
    relojServidor() = std::move(nuevo);
    return anterior;
}

// The text returned is empty on every path; the outcome is in mLinkWeb and, if given, in subido.
// The first three parameters may be changed for the caller: an empty name gets a default, and Ext
// loses its dots or takes the extension of a page.
QString FrmEnviar::uploadAdjuntoWeb(QString& archivoOriginal, QString& NombreArchivo, QString& Ext,
                                    bool MantenerNombre, bool EsContrato, bool EsPresupuesto, bool* subido)
{
    // Set first, so that the paths that leave without uploading report failure.
    if (subido)
        *subido = false;
    errores::Rutina r = errores::Rutina::silenciosa();
    QString codigo;
    r.paso([&] {
        QString auxiliar;
        codigo = CfgQZ(QStringLiteral("FTP_CODIGOCTA"), auxiliar);
        if (codigo.isEmpty())
            codigo = CfgQZ(QStringLiteral("FTP_CODIGOCTA"), auxiliar);
    });
    // A contract gets no time stamp, so sending it again under the same name goes to the same
    // remote path.
    if (EsContrato)
        MantenerNombre = true;
    // The code is part of the remote folder, so without it the method leaves before touching any
    // file.
    if (codigo.trimmed().isEmpty()) {
        if (!pSilencioso)
            vb::MsgBox(QStringLiteral("Debe configurar el codigo de cliente!") + kCrLf
                           + QStringLiteral("Comuniquese con Vexa Nor Plus."),
                       vb::vbInformation, QStringLiteral("Aviso"));
        return {};
    }
    if (NombreArchivo.isEmpty())
        NombreArchivo = QStringLiteral("DOCUMENTO_TMP");
    // The dot is added again when the name is put together, so ".pdf" and "pdf" both lead to
    // "FACTURA.pdf", or to "FACTURA_", the stamp and ".pdf" when the name is not kept.
    Ext.remove(QLatin1Char('.'));

    QString nombreSubida;
    r.paso([&] {
        if (MantenerNombre)
            nombreSubida = NombreArchivo + QLatin1Char('.') + Ext;
        else
            nombreSubida = NombreArchivo + QLatin1Char('_') + envio::SelloSinCeros(envio::AhoraServidor())
                           + QLatin1Char('.') + Ext;
        // A page and its style sheet keep their own names, side by side.
        if (envio::Contiene(archivoOriginal, QStringLiteral(".html")) || envio::Contiene(archivoOriginal, QStringLiteral(".css"))) {
            QString carpeta;
            QString archivo;
            QString extension;
            gFunciones->DescomponeRuta(archivoOriginal, carpeta, archivo, extension);
            // Replaces the name chosen above, stamp included, so that the page's link to its sheet
            // still holds on the server.
            nombreSubida = extension.isEmpty() ? archivo : archivo + QLatin1Char('.') + extension;
            Ext = extension;
        }
    });

    const QString copia = EnCarpetaPrograma(nombreSubida);
    r.paso([&] {
        if (ExisteArchivo(archivoOriginal)) {
            // QFile::copy does not overwrite, so a copy left from before has to go first.
            QFile::remove(copia);
            QFile::copy(archivos::RutaLocal(archivoOriginal), copia);
        }
    });

    const QString herramienta = envios::HerramientaFTP();
    // The tool's presence decides whether anything is uploaded, although the transfer itself is
    // done by SubirArchivoHTTPS.
    if (!herramienta.isEmpty() && PuedeLeerArchivo(EnCarpetaPrograma(herramienta))) {
        r.paso([&] { vb::DoEvents(); });
        const QString comandos = EnCarpetaPrograma(QStringLiteral("ComandosI.txt"));
        r.paso([&] {
            if (QFileInfo::exists(comandos))
                QFile::remove(comandos);
        });
        r.paso([&] {
            vb::DoEvents();
            crearArchivo(comandos, nombreSubida, false);
        });
        const QString host = envios::ServidorSubida();
        QString destino;
        r.paso([&] {
            // A contract comes before a budget when both flags are set. Any other file goes to a
            // folder for the current month, year and month as six digits.
            if (EsContrato)
                destino = QStringLiteral("/Clientes/") + codigo.trimmed() + QStringLiteral("/CONTRATOS/") + nombreSubida;
            else if (EsPresupuesto)
                destino = QStringLiteral("/Clientes/") + codigo.trimmed() + QStringLiteral("/PRESUPUESTOS/") + nombreSubida;
            else
                destino = QStringLiteral("/Clientes/") + codigo + QLatin1Char('/')
                          + vb::FechaHoraDesde(vb::Date_()).date().toString(QStringLiteral("yyyyMM"))
                          + QLatin1Char('/') + nombreSubida;
            mLinkWeb = QStringLiteral("https://") + host + destino;
        });
        bool ok = false;
        r.paso([&] {
            // The original is sent, not the copy; the name on the server comes from destino.
            ok = SubirArchivoHTTPS(QStringLiteral("https://") + host + QStringLiteral("/uploadkt5.aspx"), archivoOriginal,
                                   destino);
        });
        r.paso([&] { vb::DoEvents(); });
        // The link was set before the upload, so a failure has to overwrite it. mLinkWeb then
        // holds an error text that starts with "**", not an address.
        if (!ok)
            mLinkWeb = QStringLiteral("** Error al subir el archivo ") + nombreSubida;
        else
            QFile::remove(copia);
        if (subido)
            *subido = ok;
        r.paso([&] { vb::DoEvents(); });
    } else if (!pSilencioso) {
        vb::MsgBox(QStringLiteral("No se encuentra el cliente FTP ZaZAZ, comuniquelo a su proveedor de sistemas."),
                   vb::vbInformation, QStringLiteral("Aviso"));
    }
    r.paso([&] {
        // Removes the copy that is still there when the upload failed or the tool was not found.
        if (PuedeLeerArchivo(copia))
            QFile::remove(copia);
    });
    return {};
}

// True only for an HTTP status of 200. A missing file, a VB error or another status shows a
// message and gives false.
bool FrmEnviar::SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo, const QString& sRutaDestino)
{
    const QString local = archivos::RutaLocal(sRutaArchivo);
    if (!QFileInfo(local).isFile()) {
        vb::MsgBox(QStringLiteral("Error: El archivo especificado no existe: ") + sRutaArchivo, vb::vbCritical,
                   QStringLiteral("Error"));
        return false;
    }
    try {
        QFile f(local);
        if (!f.open(QIODevice::ReadOnly))
            vb::Raise(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
        const QByteArray datos = f.readAll();
        // The contents are in memory by now, so the file is not held open during a request that
        // may take five minutes.
        f.close();
        // The name goes into a header line of the form.
        const QString nombre = QFileInfo(local).fileName();
        // A name that Rechazo objects to is raised as an error, which the catch below turns into
        // the message and a false result.
        if (const QString motivo = protocolo::Rechazo(QStringLiteral("el nombre del archivo ") + protocolo::Visible(nombre), nombre);
            !motivo.isEmpty())
            vb::Raise(vb::errores::LlamadaNoValida, motivo);
        // Timer counts the seconds since midnight, so at noon 43200 becomes 43200000 ms and the
        // limit is 27 dashes followed by 2932E00.
        const qint64 milis = qRound64(double(float(vb::Timer()) * 1000.0f));
        const QString limite = QString(27, QLatin1Char('-')) + QString::number(milis, 16).toUpper();
        http::Solicitud s;
        // The destination travels inside the address, so its slashes, spaces and accents have to
        // be encoded.
        s.url = sURL + QStringLiteral("?ruta_destino=") + URLEncode(sRutaDestino);
        s.metodo = "POST";
        s.cuerpo = envio::FormularioDeSubida(limite, nombre, datos);
        s.encabezados << ("Content-Type: multipart/form-data; boundary=" + limite.toLatin1())
                      << QByteArray("Cache-Control: no-cache");
        s.soloHttps = true;
        // Fifteen seconds to connect and five minutes for the whole request, which leaves time for
        // large files.
        s.esperaConexionMs = 15000;
        s.esperaTotalMs = 300000;
        const http::Respuesta respuesta = http::Envia(s);
        if (respuesta.status == 200)
            return true;
        vb::MsgBox(QStringLiteral("Error en la subida: ") + QString::number(respuesta.status) + QStringLiteral(" - ")
                       + respuesta.texto(),
                   vb::vbCritical, QStringLiteral("Error"));
        return false;
    } catch (const vb::ErrorVB& e) {
        vb::MsgBox(QStringLiteral("Se produjo un error: ") + e.Description, vb::vbCritical, QStringLiteral("Error"));
        return false;
    }
}

// Encodes a value for a query string, where "+" stands for a space: "/Clientes/a b.pdf" becomes
// "%2FClientes%2Fa+b.pdf". A slash is encoded too, so a whole address must not be passed through
// it.
QString FrmEnviar::URLEncode(const QString& str)
{
    // The text's UTF-8, byte by byte: every other character as the bytes of
    // its UTF-8, a character beyond the first 65536 (an emoji) whole, so
    // that no name loses a letter (one the code page lacks became "?", and
    // two names of one length one path).
    QString resultado;
    for (const char b : str.toUtf8()) {
        // char may be signed, and a byte above 127 would then be negative and give wrong
        // hexadecimal digits.
        const uchar u = uchar(b);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-' || u == '_'
            || u == '.' || u == '!') {
            resultado += QLatin1Char(char(u));
        } else if (u == ' ') {
            resultado += QLatin1Char('+');
        } else {
            // Two digits with a leading zero, in capitals: a line feed gives %0A, and "ñ", two
            // bytes in UTF-8, gives %C3%B1.
            resultado += QLatin1Char('%') + QStringLiteral("%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return resultado;
}
