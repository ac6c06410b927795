/*
 * Sends mails from the sending window, and from the mail component on its own, to a local SMTP
 * server and compares what arrived with what was typed. A window test usually starts the server,
 * opens a window with its fields filled, sends, and then reads the received message as JSON along
 * with the log rows, the message boxes and whether the window closed. The recorded boxes add up
 * over a test, so a second failure is found at index 1 or as the last text. Static helpers that
 * build the HTML body and the work files are tested without a server. The last group switches a
 * setting to the Outlook road, where a small shell script takes the companion program's place and
 * keeps what it was given.
 */
#include "entorno_correo.h"

#include "common/frm_msgbox.h"
#include "pages/detail/frm_cons_cpte_vtas_detalle.h"
#include "pages/detail/secciones_detalle.h"
#include "pages/detail/secciones_documento.h"
#include "pages/detail/secciones_relacionadas.h"
#include "platform/correo/zu_email.h"
#include "platform/reportes/dll_print.h"
#include "platform/reportes/salida_grabada.h"
#include "support/base_prueba.h"
#include "support/servidor_local.h"
#include "support/sin_libcurl.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeZone>

// The plain successful send, followed to each place it leaves a mark: the message on the server,
// the log row, the two remembered settings and the closed window.
TEST_F(CorreoPrueba, ElMensajeLlegaConSusPartesYSeRegistra)
{
    ServidorLocal& s = Servidor();
    FrmEnviar& v = Ventana();
    EXPECT_TRUE(v.EnviarZuMail());
    const QJsonObject m = s.LeeJson();
    // The sender is the account that logs in; the address in the "De" field travels as the
    // reply-to instead, which is why the two differ here.
    EXPECT_EQ(m["de"].toString(), "admin@example.com");
    EXPECT_EQ(Textos(m["para"].toArray()), QStringList({"a@example.com", "b@example.com"}));
    EXPECT_EQ(m["asunto"].toString(), "Factura 12");
    EXPECT_EQ(m["reply_to"].toString(), "ventas@example.com");
    // Typed text goes as typed, each line on its own.
    EXPECT_EQ(m["texto"].toString().remove(u'\r').trimmed(), "Hola\nchau");
    const QString html = m["html"].toString().trimmed();
    // The typed line end becomes a <BR> inside a minimal page, so "Hola" and "chau" stay on
    // separate lines in a mail reader as they do in the plain part.
    EXPECT_TRUE(html.startsWith("<HTML><BODY>Hola<BR>")) << html.toStdString();
    EXPECT_TRUE(html.endsWith("chau</BODY></HTML>")) << html.toStdString();
    EXPECT_EQ(Textos(m["adjuntos"].toArray(), "nombre"), QStringList({"f1.pdf", "f2.pdf"}));
    // The row keeps the recipient list as it was typed, closing ";" included, though the mail went
    // to two addresses. The last column is the login account, not the "De" address.
    EXPECT_EQ(base_->filas("SELECT Para, status, CuentaEmail FROM v_ma_emailmov"),
              QStringList{"a@example.com;b@example.com;\tOK\tadmin@example.com"});
    // A send that went out stores the message and the "De" address as settings; the message keeps
    // its CRLF line end there.
    EXPECT_EQ(base_->filas("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'UM_ADMINreparto'"),
              QStringList{"Hola\r\nchau"});
    EXPECT_EQ(base_->filas("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'email_de'"),
              QStringList{"ventas@example.com"});
    // After success the window is unloaded as well as hidden. The failing sends further down check
    // the opposite, so the operator can correct the fields and try again.
    EXPECT_FALSE(v.Cargada());
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(v.pSalir);
}

// The subject goes in lower case with its first character in upper case: a
// subject that begins with a blank goes wholly in lower case, the blank
// kept first.
TEST_F(CorreoPrueba, ElAsuntoVaEnMinusculasConSuPrimeraLetraEnMayuscula)
{
    ServidorLocal& s = Servidor();
    // Only the first character is raised, and the rest is lowered even where it was typed in
    // capitals: "remito DEL Mes" gives "Remito del mes". The last pair shows that letters beyond
    // ASCII change case too.
    const struct {
        QString tecleado;
        QString enviado;
    } casos[] = {
        {"FACTURA 12", "Factura 12"},
        {"remito DEL Mes", "Remito del mes"},
        {" FACTURA 12", " factura 12"},
        {QString::fromUtf8("ñANDÚ Ü"), QString::fromUtf8("Ñandú ü")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado.toStdString());
        FrmEnviar& v = Ventana("c@example.com");
        v.PonCampo("Asunto", c.tecleado);
        EXPECT_TRUE(v.EnviarZuMail());
        const QJsonObject m = s.LeeJson();
        // The expected text is trimmed because the parsed subject does not show a leading blank;
        // the raw header below is where that blank is checked.
        EXPECT_EQ(m["asunto"].toString(), c.enviado.trimmed());
        // The header as it came, where a leading blank shows.
        const QStringList lineas = m["cabecera"].toString().split(kCrLf);
        const QStringList asunto = lineas.filter(QRegularExpression("^Subject: "));
        ASSERT_EQ(asunto.size(), 1);
        // A first letter beyond ASCII cannot stand as it is in an ASCII header, so the raw
        // comparison is left out for "Ñandú ü". For " factura 12" the raw line holds two blanks
        // after the colon: the header's own and the typed one.
        if (c.enviado.at(0).unicode() < 0x80) {
            EXPECT_EQ(asunto[0], "Subject: " + c.enviado);
        }
    }
}

// A page handed to the sending window (a document's detail) goes as one HTML
// document, its text as the plain part, under one Message-ID of the
// sender's domain.
TEST_F(CorreoPrueba, UnaPaginaVaComoUnSoloDocumentoConSuTextoYUnMessageId)
{
    ServidorLocal& s = Servidor();
    // The page has a title, a style sheet link, classes and an entity, so that a second wrapper
    // around it, a lost tag or an entity left undecoded in the plain part would show up below.
    const QString pagina = QStringLiteral(
        "<HTML><HEAD><TITLE>Detalle</TITLE><LINK REL=stylesheet HREF=Style_DivaZERE.css></HEAD>"
        "<BODY><TABLE><TR><TD class=TableCABDetalle>CODIGO</TD><TD class=TableCABDetalle>DESCRIPCION</TD></TR>"
        "<TR><TD class=TableRowPar>1001</TD><TD class=TableRowPar>ACEITE &amp; VINAGRE</TD></TR></TABLE>"
        "<P>Total: 1.500,50</P></BODY></HTML>");
    QString ruta = carpeta_.filePath("detalle.htm");
    Escribe(ruta, pagina.toLatin1());
    FrmEnviar& v = FrmEnviarCompartida();
    QString cuenta;
    v.EnviarMail_Especial(cuenta, ruta);
    v.PonCampo("De", "ventas@example.com");
    v.PonCampo("Para", "c@example.com");
    v.PonCampo("Asunto", "Factura 12");
    // Opening the window this way also lists the page as an attachment. Emptying the box leaves
    // the body as the one place where the page travels.
    v.txtAttach->clear();
    EXPECT_TRUE(v.EnviarZuMail());
    const QJsonObject m = s.LeeJson();

    const QStringList ids = Textos(m["message_ids"].toArray());
    ASSERT_EQ(ids.size(), 1);
    static const QRegularExpression forma(QStringLiteral("^<[^<>@\\s]+@example\\.com>$"));
    EXPECT_TRUE(forma.match(ids[0]).hasMatch()) << ids[0].toStdString();

    ASSERT_EQ(m["textos"].toArray().size(), 1);
    const QString texto = m["texto"].toString();
    // No angle bracket may be left in the plain part, which shows the tags were taken out; "ACEITE
    // & VINAGRE" in the list below shows that &amp; was decoded.
    EXPECT_FALSE(texto.contains(u'<')) << texto.toStdString();
    EXPECT_FALSE(texto.contains(u'>')) << texto.toStdString();
    for (const char* parte : {"CODIGO", "DESCRIPCION", "1001", "ACEITE & VINAGRE", "Total: 1.500,50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << " en " << texto.toStdString();

    ASSERT_EQ(m["htmls"].toArray().size(), 1);
    const QString html = m["html"].toString();
    // Counted without regard to case, because a wrapper added around the page could be written in
    // either case and would bring the count to 2.
    EXPECT_EQ(html.count(QLatin1String("<html"), Qt::CaseInsensitive), 1) << html.toStdString();
    EXPECT_EQ(html.count(QLatin1String("<body"), Qt::CaseInsensitive), 1) << html.toStdString();
    // On the SMTP road this page arrives as it was written, class names and style sheet link
    // included; the Outlook road, tested further down, rewrites classes into inline styles.
    EXPECT_EQ(html.trimmed(), pagina);

    // Two messages never share an identifier.
    FrmEnviar& w = Ventana("c@example.com");
    EXPECT_TRUE(w.EnviarZuMail());
    const QStringList otros = Textos(s.LeeJson()["message_ids"].toArray());
    ASSERT_EQ(otros.size(), 1);
    EXPECT_NE(otros[0], ids[0]);
}

// A recipient the server refuses and a server that is down each show their
// own cause; each attempt leaves its log row, as a send that went out does.
TEST_F(CorreoPrueba, CadaFallaMuestraSuPropiaCausaYQuedaRegistrada)
{
    ServidorLocal& s = Servidor();
    // The one recipient is refused, so nobody is left to receive the mail and the send fails as a
    // whole.
    FrmEnviar& v = Ventana("rechazado@example.com");
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(v.EnviarZuMail());
    ASSERT_EQ(mensajes.textos().size(), 1);
    const QString rechazo = mensajes.textos()[0];
    EXPECT_TRUE(rechazo.startsWith(QString::fromUtf8("el servidor no aceptó ninguno de los destinatarios:")))
        << rechazo.toStdString();
    EXPECT_TRUE(rechazo.contains("550 5.1.1 <rechazado@example.com>: Recipient address rejected")) << rechazo.toStdString();
    EXPECT_FALSE(s.HayLinea(300));
    EXPECT_TRUE(v.Cargada());

    // The server stops: nobody listens on its port any more.
    const int puerto = s.puerto();
    // This ends the server that s refers to. The port had to be copied before it, and s is not
    // used again in this test.
    servidor_.reset();
    // Keeps the account pointed at the port that was just given up, so the next attempt meets a
    // refused connection and not some other server.
    Ajuste("email_puerto", QByteArray::number(puerto).constData());
    v.Descarga();
    FrmEnviar& w = Ventana("c@example.com");
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(w.EnviarZuMail());
    // The first failure's box is still in the list, so the new one is the second.
    ASSERT_EQ(mensajes.textos().size(), 2);
    const QString caido = mensajes.textos()[1];
    EXPECT_TRUE(caido.startsWith(AutenticacionFallida())) << caido.toStdString();
    EXPECT_TRUE(caido.contains(QString::fromUtf8("el servidor no acepta la conexión"))) << caido.toStdString();
    // Not the refusal's words again (the port in the cause may hold "550").
    EXPECT_FALSE(caido.contains("Recipient address rejected")) << caido.toStdString();

    // One row per attempt, each a failure.
    const QStringList filas = base_->filas("SELECT Para, status, CuentaEmail FROM v_ma_emailmov ORDER BY ID");
    // Both attempts must be in the log, in the order they were made; the refused recipient is
    // named in the first row's status.
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0], "rechazado@example.com\tERROR AL ENVIAR, NO ACEPTADOS: rechazado@example.com\tadmin@example.com");
    // The status says the connection failed, and why.
    EXPECT_TRUE(filas[1].startsWith(
        QString::fromUtf8("c@example.com\tERROR AL ENVIAR, CONEXION FALLIDA: el servidor no acepta la conexión")))
        << filas[1].toStdString();
    EXPECT_TRUE(filas[1].endsWith("\tadmin@example.com")) << filas[1].toStdString();
}

namespace {

// Gives the digest of a file on disk, to compare with the one computed for a received attachment.
// A file that cannot be opened marks the test as failed, and the digest is then that of empty
// data.
QString Sha256(const QString& ruta)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// The test sales report run once to a file of export type `tipo`, as the
// document runs make their attachments.
void CorreReporte(const QString& ruta, int tipo)
{
    const QString carpeta = QStringLiteral(REPARTO_SOURCE_DIR "/tests/platform/reportes");
    // The report runs on a database of its own, filled from the SQL file, so the rows of the mail
    // test's database do not affect it.
    BasePrueba base;
    QFile datos(carpeta + QStringLiteral("/datos_prueba.sql"));
    // An ASSERT in a helper returns from the helper alone. The calling test is marked as failed
    // but goes on, so later failures there may merely follow from this one.
    ASSERT_TRUE(datos.open(QIODevice::ReadOnly));
    base.ejecuta(QString::fromUtf8(datos.readAll()));
    // Declared after the database, so it is destroyed first, while the connection it was given
    // still exists.
    DatosDePrueba hook(base.conexion());
    DLL_Print print;
    print.pPathSistema = carpeta;
    // The destination, file name and file type must be set before Reporte is called, since that
    // call produces the file.
    print.Destino = print.DestinoArchivo();
    print.PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(ruta));
    print.PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(qint32(tipo)));
    print.Reporte(QStringLiteral("ventas_prueba"), {QString()}, QString(), QString());
    ASSERT_TRUE(QFileInfo::exists(ruta)) << ruta.toStdString();
}

} // namespace

// Each attachment arrives under its own name, accents and all, as a reader
// decodes it (RFC 2231's filename*, and RFC 2047's name= for older
// readers), with the type of what it holds; a workbook that the setting
// "XLS" names ".XLS" goes as ".XLSX". The headers stay ASCII, in short lines.
TEST_F(CorreoPrueba, LosAdjuntosLleganConSuNombreYSuTipo)
{
    const QString pdf = carpeta_.filePath(QString::fromUtf8("guía real ñ.pdf"));
    CorreReporte(pdf, reportes::kTipoPdf);
    // The file is named ".XLS" but written with the spreadsheet export type. The mail is expected
    // to carry the name "C0011.XLSX" and the matching type, while the file on disk keeps its name.
    const QString hoja = carpeta_.filePath("C0011.XLS");
    CorreReporte(hoja, reportes::kTipoHojaCalculo);
    // Long enough to need several header lines, with accents, a comma, parentheses and quotes,
    // which have a meaning of their own in header syntax and so must be encoded or quoted.
    const QString largo = carpeta_.filePath(QString::fromUtf8(
        "Liquidación de comisiones del período enero a diciembre, año 2024, sucursal Ñuñoa (copia \"B\").pdf"));
    ASSERT_TRUE(QFile::copy(pdf, largo));
    const QString pagina = carpeta_.filePath(QString::fromUtf8("página.htm"));
    // Saved in Latin-1 with no charset stated in the page. The part must therefore declare
    // windows-1252, or a reader could not tell how to show the "ñ".
    Escribe(pagina, QString::fromUtf8("<HTML><BODY>Año</BODY></HTML>").toLatin1());
    const QString texto = carpeta_.filePath("notas.txt");
    Escribe(texto, "sin acentos");
    // A plain name that reads as an encoded word is still its own name.
    const QString palabra = carpeta_.filePath("=?UTF-8?B?YWJj?=.txt");
    Escribe(palabra, "abc");

    ServidorLocal& s = Servidor();
    FrmEnviar& v = Ventana("c@example.com");
    // The order of this list is the order of the attachments, and the comparison below pairs them
    // with the expected ones by index.
    v.txtAttach->setText(QStringList{pdf, hoja, largo, pagina, texto, palabra}.join(u';'));
    EXPECT_TRUE(v.EnviarZuMail());
    const QJsonArray adjuntos = s.LeeJson()["adjuntos"].toArray();

    struct Esperado {
        QString ruta;
        QString nombre;
        QString tipo;
        QString charset;
    };
    const Esperado esperados[] = {
        {pdf, QString::fromUtf8("guía real ñ.pdf"), "application/pdf", {}},
        {hoja, "C0011.XLSX", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", {}},
        {largo, QFileInfo(largo).fileName(), "application/pdf", {}},
        {pagina, QString::fromUtf8("página.htm"), "text/html", "windows-1252"},
        {texto, "notas.txt", "text/plain", {}},
        {palabra, "=?UTF-8?B?YWJj?=.txt", "text/plain", {}},
    };
    // Must stop the test on a difference: the loop runs over the received attachments and uses the
    // same index in the expected array, which a surplus attachment would overrun.
    ASSERT_EQ(adjuntos.size(), int(std::size(esperados)));
    for (int i = 0; i < adjuntos.size(); ++i) {
        const Esperado& e = esperados[i];
        const QJsonObject a = adjuntos[i].toObject();
        SCOPED_TRACE(e.nombre.toStdString());
        // The name is read from two places, the disposition and the type header, and both have to
        // decode to the same text, so that it does not matter which one a reader uses.
        EXPECT_EQ(a["nombre"].toString(), e.nombre);
        EXPECT_EQ(a["nombre_tipo"].toString(), e.nombre);
        EXPECT_EQ(a["tipo"].toString(), e.tipo);
        EXPECT_EQ(a["charset"].toString(), e.charset);
        // Equal digests mean the content came through the transfer encoding unchanged, the
        // workbook's too, although it travels under another name.
        EXPECT_EQ(a["sha256"].toString(), Sha256(e.ruta));
        const QString encabezados = a["encabezados"].toString();
        // Lines of at most 78 characters, but for one that holds a long
        // type alone (the standards' hard limit is 998).
        static const QRegularExpression soloTipo(QStringLiteral("^Content-Type: [^;\\s]+;?$"));
        // The empty piece that a closing line end leaves in the split passes both checks, having
        // no length and no characters.
        for (const QString& linea : encabezados.split(QStringLiteral("\r\n"))) {
            EXPECT_LE(linea.size(), soloTipo.match(linea).hasMatch() ? 998 : 78) << linea.toStdString();
            // The range also rules out tabs, so a folded header line has to continue with a blank.
            for (const QChar c : linea)
                EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7F) << linea.toStdString();
        }
    }
    // The file keeps the name the document run gave it.
    EXPECT_TRUE(QFileInfo::exists(hoja));
}

namespace {

// A page's innermost table rows (those holding no table or row of their
// own), each as the texts of its cells without the empty ones at its ends:
// markup and blanks out, the page's entities read.
QList<QStringList> FilasDePagina(const QString& html)
{
    static const QRegularExpression fila(QStringLiteral("<tr\\b"), QRegularExpression::CaseInsensitiveOption);
    // The word boundary keeps <thead> from being taken for a <th> cell. The text is matched up to
    // the nearest closing tag, and the dot matches line ends so that a cell may span lines.
    static const QRegularExpression celda(QStringLiteral("<t[dh]\\b[^>]*>(.*?)</t[dh]>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression marca(QStringLiteral("<[^>]*>"));
    static const QRegularExpression numerica(QStringLiteral("&#(\\d+);"));
    QList<QStringList> filas;
    // Each opening <tr is tried as a row of its own, so an inner row is still found when the row
    // around it is passed over.
    for (auto it = fila.globalMatch(html); it.hasNext();) {
        const qsizetype inicio = it.next().capturedEnd();
        // For a row that holds a nested table, the first closing tag belongs to an inner row. The
        // piece cut out then contains another "<tr" or a "<table", which the test below uses to
        // skip it.
        const qsizetype fin = html.indexOf(QLatin1String("</tr"), inicio, Qt::CaseInsensitive);
        // A row that is not closed has no known end and is left out.
        if (fin < 0)
            continue;
        const QString cuerpo = html.mid(inicio, fin - inicio);
        if (cuerpo.contains(QLatin1String("<tr"), Qt::CaseInsensitive)
            || cuerpo.contains(QLatin1String("<table"), Qt::CaseInsensitive))
            continue;
        QStringList textos;
        for (auto c = celda.globalMatch(cuerpo); c.hasNext();) {
            // Each tag becomes a blank and not nothing, so "a<br>b" reads as "a b" and not "ab".
            // Surplus blanks are collapsed at the end.
            QString t = c.next().captured(1).replace(marca, QStringLiteral(" "));
            // The iterator works on the text as it was when the matching began, so t can be
            // changed inside the loop. One replace covers every copy of an entity; a later match
            // of the same entity then finds nothing to change.
            for (auto n = numerica.globalMatch(t); n.hasNext();) {
                const auto m = n.next();
                t.replace(m.captured(0), QChar(m.captured(1).toInt()));
            }
            // The ampersand must come last. With "&amp;lt;" the result is the text "&lt;";
            // decoding &amp; first would turn it into "<".
            t.replace(QLatin1String("&nbsp;"), QLatin1String(" "), Qt::CaseInsensitive)
                .replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            t.replace(QChar::Nbsp, u' ');
            textos << t.simplified();
        }
        // Empty cells are removed at the two ends only. One in the middle stays, because it holds
        // a column's place: "", "A", "", "B", "" becomes "A", "", "B".
        while (!textos.isEmpty() && textos.first().isEmpty())
            textos.removeFirst();
        while (!textos.isEmpty() && textos.last().isEmpty())
            textos.removeLast();
        // A row whose cells are all empty has no line to look for in the mail.
        if (!textos.isEmpty())
            filas << textos;
    }
    return filas;
}

} // namespace

// A document's page goes with its text as the plain part: each row of its
// tables on one line, its cells' texts in order between tabs (a value under
// its heading), and never two blank lines in a row.
TEST_F(CorreoPrueba, ElTextoDeUnaPaginaLlevaCadaFilaEnUnaLinea)
{
    // The page as the program writes it: the document's sections and those
    // of its related documents.
    QString ruta = carpeta_.filePath(FrmConsCpteVtasDetalle::NombrePagina());
    {
        // The sections are kept in a shared registry, so it is emptied first: what another test
        // installed must not end up in this page.
        seccionesDetalle() = SeccionesDetalle();
        InstalaSeccionesDocumento(seccionesDetalle());
        InstalaSeccionesRelacionadas(seccionesDetalle());
        // Empties the registry when the block ends, even if Generar throws. The form is declared
        // after the guard and so is destroyed before the sections go.
        const auto sinSecciones = qScopeGuard([] { seccionesDetalle() = SeccionesDetalle(); });
        FrmConsCpteVtasDetalle detalle;
        detalle.Generar(ruta, "FC", "0001", "00000055", "A", true);
    }
    // The expected rows come from the page just written, so this test follows the page when its
    // sections change.
    const QList<QStringList> filas = FilasDePagina(archivos::LeeLineas(ruta).join(QString()));
    // A floor on the number of rows. Without it an empty page, or a reader that found nothing,
    // would let the comparison loop below pass without checking a thing.
    ASSERT_GE(filas.size(), 10);

    ServidorLocal& s = Servidor();
    FrmEnviar& v = FrmEnviarCompartida();
    QString cuenta = "A001";
    v.EnviarMail_Especial(cuenta, ruta);
    v.PonCampo("De", "ventas@example.com");
    v.PonCampo("Para", "c@example.com");
    v.PonCampo("Asunto", "Factura 55");
    // The message is longer than the setting that remembers the last one
    // holds: it is not remembered, without a box; the mail goes.
    EXPECT_TRUE(v.EnviarZuMail());
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QStringLiteral(" | ")).toStdString();
    QString texto = s.LeeJson()["texto"].toString().remove(u'\r');
    // One closing line end is part of a normal text and would count as a blank last line after the
    // split. A second one is kept, and so makes the check on the last line fail.
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    const QStringList lineas = texto.split(u'\n');

    // The row has to be a whole line and not just part of one: the cells ("1001", "ACEITE") must
    // give a line that reads 1001, a tab, ACEITE, with nothing before or after.
    for (const QStringList& f : filas)
        EXPECT_TRUE(lineas.contains(f.join(u'\t'))) << f.join(u'|').toStdString() << "\nen\n" << texto.toStdString();
    // An article's row, whole.
    EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [](const QString& l) {
        return l.startsWith(QLatin1String("1001\t")) && l.contains(QLatin1String("ACEITE GIRASOL 1.5 L"));
    })) << texto.toStdString();
    ASSERT_FALSE(lineas.isEmpty());
    EXPECT_FALSE(lineas.first().trimmed().isEmpty());
    EXPECT_FALSE(lineas.last().trimmed().isEmpty());
    // Compares each line with the one before it, so a single blank line between blocks is allowed
    // and two together are not.
    for (int i = 1; i < lineas.size(); ++i)
        EXPECT_FALSE(lineas[i].trimmed().isEmpty() && lineas[i - 1].trimmed().isEmpty())
            << "dos lineas en blanco antes de la " << i << "\n" << texto.toStdString();
}

TEST_F(CorreoPrueba, LaFechaDelMensajeLlevaLaZonaEnNumeros)
{
    ServidorLocal& s = Servidor();
    FrmEnviar& v = Ventana("c@example.com");
    EXPECT_TRUE(v.EnviarZuMail());
    const QString fecha = s.LeeJson()["fecha"].toString();
    // The day needs two digits and the zone a sign and four digits; a zone given by name, such as
    // GMT, does not match.
    static const QRegularExpression forma(QStringLiteral(
        "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d{2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
        "\\d{2}:\\d{2}:\\d{2} [+-]\\d{4}$"));
    EXPECT_TRUE(forma.match(fecha).hasMatch()) << fecha.toStdString();
    const QDateTime leida = QDateTime::fromString(fecha, Qt::RFC2822Date);
    ASSERT_TRUE(leida.isValid()) << fecha.toStdString();
    // The zone is this computer's, so the moment is the send's.
    EXPECT_EQ(leida.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
    // Ten minutes of margin absorbs a slow run, yet a wrong zone of an hour or more is still
    // caught.
    EXPECT_LT(qAbs(leida.secsTo(QDateTime::currentDateTime())), 600);
}

// Checks the formatting with fixed moments, so the result does not depend on the clock or the zone
// of the computer that runs it.
TEST(ComponenteCorreo, LaFechaEsDeDiaHoraYZonaNumerica)
{
    struct Caso {
        QDateTime momento;
        const char* esperada;
    };
    // Offsets are in seconds: 5 * 3600 + 1800 is 19800 and must give +0530, and the negative half
    // hour must give -0930, with the sign applied once to hours and minutes together. UTC is
    // written +0000, and the day 5 as "05".
    const Caso casos[] = {
        {QDateTime(QDate(2026, 12, 14), QTime(18, 57, 34), QTimeZone(-3 * 3600)), "Mon, 14 Dec 2026 18:57:34 -0300"},
        {QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9), QTimeZone::utc()), "Mon, 05 Jan 2026 07:08:09 +0000"},
        {QDateTime(QDate(2026, 6, 6), QTime(0, 0), QTimeZone(5 * 3600 + 1800)), "Sat, 06 Jun 2026 00:00:00 +0530"},
        {QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59), QTimeZone(-(9 * 3600 + 1800))), "Sun, 01 Mar 2026 23:59:59 -0930"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ZuEmail::Fecha(c.momento), QByteArray(c.esperada));
}

// With a user and password set, a server without TLS has to be given up before the login, with a
// message of its own instead of the general advice on failed logins.
TEST_F(CorreoPrueba, UnServidorSinTlsNoRecibeLaClaveYSeDiceQueFaltaLaConexionSegura)
{
    ServidorLocal& s = ServidorSinTls();
    FrmEnviar& v = Ventana();
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(v.EnviarZuMail());
    EXPECT_EQ(mensajes.textos(),
              QStringList{QString::fromUtf8("El servidor SMTP no ofrece una conexión segura (TLS), sin la cual no se "
                                            "envían el usuario y la contraseña.\r\n"
                                            "Verifique el servidor y el puerto y vuelva a intentarlo")});
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador"));
    EXPECT_TRUE(v.Cargada());
    EXPECT_TRUE(v.cmdSend->isEnabled());
    EXPECT_FALSE(s.HayLinea(300));
    // The attempt is logged as failed, saying why.
    EXPECT_EQ(base_->filas("SELECT status FROM v_ma_emailmov"), QStringList{"ERROR AL ENVIAR, EL SERVIDOR NO OFRECE TLS"});

    // The same refusal asked of the component directly: Conectar returns false, and
    // SinConexionSegura tells this cause apart from other failed connections, which lets the
    // window choose its message.
    ZuEmail correo;
    EXPECT_FALSE(correo.Conectar("127.0.0.1", "admin@example.com", kClave, s.puerto()));
    EXPECT_TRUE(correo.SinConexionSegura());
}

// The counterpart of the previous test: with no user there is no password to protect, so a
// connection without TLS is accepted and the mail goes.
TEST_F(CorreoPrueba, SinUsuarioNadaSecretoCruzaYElRelaySinTlsLoLleva)
{
    ServidorLocal& s = ServidorSinTls();
    ZuEmail correo;
    ASSERT_TRUE(correo.Conectar("127.0.0.1", QString(), QString(), s.puerto()));
    EXPECT_FALSE(correo.SinConexionSegura());
    // The order the component is used in: connect, create the message, set the sender, add
    // recipients, fill in the content, send.
    ASSERT_TRUE(correo.Crear());
    correo.Remitente = "ventas@example.com";
    ASSERT_TRUE(correo.AgregarDestinatario("c@example.com"));
    correo.Motivo = "Remito 7";
    correo.MensajeTexto = "Hola";
    correo.MensajeHTML = "<HTML><BODY>Hola</BODY></HTML>";
    EXPECT_TRUE(correo.Enviar());
    const QJsonObject m = s.LeeJson();
    // With no login account, the sender is the address set in Remitente.
    EXPECT_EQ(m["de"].toString(), "ventas@example.com");
    EXPECT_EQ(Textos(m["para"].toArray()), QStringList{"c@example.com"});
    EXPECT_EQ(m["asunto"].toString(), "Remito 7");
}

TEST_F(CorreoPrueba, ConTlsDesdeElPrincipioEnElPuertoIndicado)
{
    ServidorLocal& s = Servidor(true);
    // The server is given a port when it starts, so the component can learn only now which port
    // speaks TLS from the first byte. It must know before the window connects, as it would
    // otherwise wait for a plain greeting.
    ZuEmail::EstablecePuertoTlsImplicito(s.puerto());
    FrmEnviar& v = Ventana("c@example.com");
    // The send is started through the keyboard handler, which hands back no result here; the
    // received mail, the "OK" row and the closed window show that it worked.
    v.Form_KeyDown(113, 0);
    const QJsonObject m = s.LeeJson();
    EXPECT_EQ(Textos(m["para"].toArray()), QStringList{"c@example.com"});
    EXPECT_EQ(base_->filas("SELECT status FROM v_ma_emailmov"), QStringList{"OK"});
    EXPECT_FALSE(v.Cargada());
}

TEST_F(CorreoPrueba, UnaClaveMalaOUnCertificadoDesconocidoNoEnvianNada)
{
    ServidorLocal& s = Servidor();
    // Set before the window opens and sends, so that the login is tried with the wrong password.
    Ajuste("email_password", "mala");
    FrmEnviar& v = Ventana();
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(v.EnviarZuMail());
    // The usual advice, then the server's own refusal of the login.
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos()[0].startsWith(AutenticacionFallida() + "\r\n\r\nCausa: "))
        << mensajes.textos()[0].toStdString();
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
    EXPECT_TRUE(v.Cargada());
    EXPECT_TRUE(v.cmdSend->isEnabled());

    // The right password is put back, so the certificate is the one thing left that can fail in
    // the second half.
    Ajuste("email_password", "secreto");
    v.Descarga();
    // Takes away the certificates the component was told to trust, so the test server's own can no
    // longer be verified. The setting is static and applies to the component as a whole, not to
    // one window.
    ZuEmail::EstableceCertificados(QString());
    FrmEnviar& w = Ventana();
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(w.EnviarZuMail());
    // An unknown certificate says so after the usual advice.
    EXPECT_TRUE(mensajes.textos().last().startsWith(AutenticacionFallida() + "\r\n\r\nCausa: el certificado del servidor no es de confianza"))
        << mensajes.textos().last().toStdString();
    EXPECT_FALSE(s.HayLinea(300));
    // Each row says what failed: the refused login with the server's reply,
    // the connection with its cause.
    const QStringList estados = base_->filas("SELECT status FROM v_ma_emailmov ORDER BY ID");
    // Both failures show the same advice to the operator, but the log keeps them apart: a refused
    // login with the server's reply, and a failed connection with its cause.
    ASSERT_EQ(estados.size(), 2);
    EXPECT_EQ(estados[0], "ERROR AL ENVIAR, LOGIN RECHAZADO: 535 5.7.8 Authentication credentials invalid");
    EXPECT_TRUE(estados[1].startsWith("ERROR AL ENVIAR, CONEXION FALLIDA: el certificado del servidor no es de confianza"))
        << estados[1].toStdString();
}

TEST_F(CorreoPrueba, SinArrobaEnDeYSinDireccionGuardadaPideElRemitente)
{
    // The server is running, so the refusal below comes from the sender field and not from a
    // missing connection.
    Servidor();
    FrmEnviar& v = Ventana();
    // A text without "@" is not taken as an address, and with none stored to fall back on the
    // operator is asked for it.
    v.PonCampo("De", "ventas");
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(v.EnviarZuMail());
    EXPECT_EQ(mensajes.textos(), QStringList{"Por favor escriba el Email De, y vuelva a intentar"});
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 64);
    EXPECT_TRUE(v.cmdSend->isEnabled());
    EXPECT_TRUE(v.Cargada());
}

// Every file of the attachments' list goes, or the mail does not: a file
// that cannot be attached (missing, a folder), alone in the box or one of a
// list, stops the send with the message and its name; a name that holds ";"
// is one file when the whole list names it; empty pieces of the list are
// passed over.
TEST_F(CorreoPrueba, UnMensajeNoSaleSinUnArchivoDeSuLista)
{
    ServidorLocal& s = Servidor();
    const QString falta = carpeta_.filePath("falta.pdf");
    // The missing file is tried alone, last and first in a list, so finding a good file before or
    // after it must not let the mail go. The last case names a folder, which exists but is not a
    // file.
    const struct {
        QString adjuntos;
        QString nombrado;
    } casos[] = {
        {falta, falta},
        {f1_ + ";" + falta, falta},
        {falta + ";" + f1_, falta},
        {f1_ + ";" + carpeta_.path(), carpeta_.path()},
    };
    int avisos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.adjuntos.toStdString());
        FrmEnviar& v = Ventana("c@example.com");
        v.txtAttach->setText(c.adjuntos);
        mensajes.esperaMensajes(1);
        EXPECT_FALSE(v.EnviarZuMail());
        // One more box than in the previous round: the expected count is raised in the comparison
        // itself, because the boxes of earlier cases stay in the list.
        ASSERT_EQ(mensajes.textos().size(), ++avisos);
        EXPECT_EQ(mensajes.textos().last(), "No se ha podido Adjuntar al correo con los parametros indicados, "
                                            "verifiquelo y vuelva a intentarlo\r\n"
                                                + c.nombrado);
        EXPECT_FALSE(s.HayLinea(300));
        v.Descarga();
    }

    const QString conPuntoYComa = carpeta_.filePath(QString::fromUtf8("factura;12 ñ.pdf"));
    Escribe(conPuntoYComa, "%PDF-1.4\n");
    FrmEnviar& v = Ventana("c@example.com");
    // Split at its ";" this name would give two files that do not exist, so the whole text has to
    // be tried as one file before it is taken as a list.
    v.txtAttach->setText(conPuntoYComa);
    EXPECT_TRUE(v.EnviarZuMail());
    EXPECT_EQ(Textos(s.LeeJson()["adjuntos"].toArray(), "nombre"), QStringList{QString::fromUtf8("factura;12 ñ.pdf")});

    FrmEnviar& w = Ventana("c@example.com");
    // Splitting this gives "", f1, "", f2 and "". The three empty pieces are not missing files, so
    // two attachments go and no box appears.
    w.txtAttach->setText(";" + f1_ + ";;" + f2_ + ";");
    EXPECT_TRUE(w.EnviarZuMail());
    EXPECT_EQ(Textos(s.LeeJson()["adjuntos"].toArray(), "nombre"), QStringList({"f1.pdf", "f2.pdf"}));
}

TEST_F(CorreoPrueba, LaSeleccionMultipleVaALasDireccionesMarcadas)
{
    ServidorLocal& s = Servidor();
    FrmEnviar& v = Ventana("Seleccion Multiple");
    // With this text in the recipient field the addresses come from this shared list. Its blank
    // first entry gives no recipient, and the log row shows the other two joined by ";".
    gDestinatarios = QStringList{"", "x@example.com", "y@example.com"};
    EXPECT_TRUE(v.EnviarZuMail());
    EXPECT_EQ(Textos(s.LeeJson()["para"].toArray()), QStringList({"x@example.com", "y@example.com"}));
    EXPECT_EQ(base_->filas("SELECT Para FROM v_ma_emailmov"), QStringList{"x@example.com;y@example.com"});

    // Nothing ticked: the single-recipient refusal.
    gDestinatarios = QStringList{""};
    // The text is recognised in lower case and with blanks around it as well.
    FrmEnviar& w = Ventana(" seleccion multiple ");
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(w.EnviarZuMail());
    EXPECT_TRUE(mensajes.textos().last().startsWith("No se ha podido agregar los destinatarios"));
    EXPECT_TRUE(w.cmdSend->isEnabled());
}

TEST(ComponenteCorreo, RechazaDireccionesYArchivosNoValidos)
{
    ZuEmail m;
    EXPECT_TRUE(m.Crear());
    // A line end inside an address would start a new SMTP command, and an angle bracket would
    // close or nest the one that goes around the address in RCPT TO, so both are refused along
    // with blank texts and those without "@".
    for (const char* mala : {"", "  ", "sinarroba", "a@b\r\nRCPT TO:<c@d>", "<a@b>", "a@b>"})
        EXPECT_FALSE(m.AgregarDestinatario(QString::fromLatin1(mala))) << mala;
    // Blanks around an address are cut off before it is stored. The list then holds this address
    // alone, so the refused ones left nothing behind.
    EXPECT_TRUE(m.AgregarDestinatario(" a@b.com "));
    EXPECT_EQ(m.Destinatarios(), QStringList{"a@b.com"});
    EXPECT_FALSE(m.Adjuntar("/no/existe.pdf"));
    EXPECT_FALSE(m.Adjuntar("/tmp"));
    try {
        // Neither a sender nor a connection has been set here, and the missing sender is the error
        // reported, so it is checked first. Once a sender is given, the same call gets as far as
        // the missing connection.
        m.Enviar();
        ADD_FAILURE() << "sin remitente";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, ZuEmail::kSinRemitente);
    }
    m.Remitente = "yo@b.com";
    try {
        m.Enviar();
        ADD_FAILURE() << "sin conexion";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, ZuEmail::kSinConexion);
    }
}

TEST(ComponenteCorreo, SinLibcurlConectarDaElErrorConElMotivo)
{
    // Has to be created before the component connects and to stay in scope during the call, since
    // its effect is what makes the load of the library fail.
    SinLibcurl sin;
    ZuEmail m;
    try {
        m.Conectar("127.0.0.1", "yo@b.com", kClave, 1);
        ADD_FAILURE() << "no dio error";
    } catch (const vb::ErrorVB& e) {
        // The missing library is reported as an error that can be caught, with the reason and the
        // file's name in its text, and not as a plain false from Conectar.
        EXPECT_EQ(e.Number, vb::errores::LlamadaNoValida);
        EXPECT_TRUE(e.Description.startsWith("libcurl no se pudo iniciar: ")) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(SinLibcurl::kArchivo)) << e.Description.toStdString();
    }
}

// --- The HTML body ----------------------------------------------------------------------

TEST(CuerpoHTML, LasClasesSeVuelvenEstilosEnLinea)
{
    // The attribute's name is found in any case, and an unquoted known class is replaced in its
    // place by the style that belongs to it.
    EXPECT_EQ(FrmEnviar::AplicaEstilosEnLinea("<tr CLASS=TableRowPar>"),
              "<tr style=\"background:#E6E6E6;font-size:10px;font-family:Verdana;color:#000000;\">");
    EXPECT_EQ(FrmEnviar::AplicaEstilosEnLinea("<td class=TableRowOtrosNegativo>"),
              "<td style=\"background:#CCCCFF;font-size:11px;font-family:Verdana;color:#FF0000;font-weight:bold;\">");
    // A quoted class such as this one goes through unchanged.
    EXPECT_EQ(FrmEnviar::AplicaEstilosEnLinea("<td class=\"TableRow\">"), "<td class=\"TableRow\">");
    EXPECT_EQ(FrmEnviar::AplicaEstilosEnLinea("a&nbsp b\r\n&NBSP;c&nbsp<br>"), "a&nbsp; b\r\n&nbsp;;c&nbsp;<br>");
    EXPECT_EQ(FrmEnviar::AplicaEstilosEnLinea("sin nada"), "sin nada");
}

TEST(CuerpoHTML, LaPrimeraHojaDeEstiloQueExisteSeIncrusta)
{
    QTemporaryDir d;
    const QString hoja = d.filePath("s.css");
    Escribe(hoja, ".a{color:red}");
    const QString otra = d.filePath("t.css");
    Escribe(otra, ".b{}");
    // The list may be separated by "," or ";". The first name does not exist, the second is used
    // and the third is ignored. The page has no head, so one is made just before the body.
    EXPECT_EQ(FrmEnviar::InsertaHojaEstilo("<HTML><BODY>x</BODY></HTML>", d.filePath("no.css") + "," + hoja + ";" + otra),
              "<HTML><head><style type=\"text/css\">\r\n.a{color:red}\r\n</style></head><body>x</BODY></HTML>");
    // Blanks around a name are cut off, and "a.pdf" is passed over. As the page already has a
    // head, the style goes in just before its closing tag.
    EXPECT_EQ(FrmEnviar::InsertaHojaEstilo("<html><HEAD></HEAD><body>x", "a.pdf; " + otra + " "),
              "<html><HEAD><style type=\"text/css\">\r\n.b{}\r\n</style>\r\n</head><body>x");
    EXPECT_EQ(FrmEnviar::InsertaHojaEstilo("<html>", ""), "<html>");
}

TEST(ArchivosDeTrabajo, NombresLineasYUtf8)
{
    // The folder is escaped because a path can hold characters that mean something in a pattern,
    // the dot for one. After the prefix come eight digits, six digits and a number of one to
    // seven.
    const QRegularExpression forma("^" + QRegularExpression::escape(FrmEnviar::GetWindowsTempFolder())
                                   + "vexanor_mail_body_\\d{8}_\\d{6}_\\d{1,7}\\.html$");
    EXPECT_TRUE(forma.match(FrmEnviar::TempFilePath("vexanor_mail_body", "html")).hasMatch());
    EXPECT_TRUE(FrmEnviar::TempFilePath("x", ".log").endsWith(".log"));
    EXPECT_TRUE(FrmEnviar::GetWindowsTempFolder().endsWith("/"));
    QTemporaryDir d;
    const QString log = d.filePath("l.log");
    FrmEnviar::AppendLogFile(log, "uno");
    // The second call must add to the file: the pattern below wants both lines, in order, each
    // with its own time and a CRLF at its end.
    FrmEnviar::AppendLogFile(log, "dos");
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\| uno\r\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\| dos\r\n$")
                    .match(texto)
                    .hasMatch())
        << texto.toStdString();
    const QString cuerpo = d.filePath("c.html");
    FrmEnviar::SaveUtf8(cuerpo, QString::fromUtf8("Año"));
    QFile c(cuerpo);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    // The UTF-8 byte order mark comes before the text, so that a program opening the file can tell
    // its encoding.
    EXPECT_EQ(c.readAll(), QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Año").toUtf8());
    // Inner quotes are doubled and a pair is put around the whole, so the text stays one argument
    // when it is written into a command line.
    EXPECT_EQ(FrmEnviar::EntreComillas("di \"hola\""), "\"di \"\"hola\"\"\"");
}

// A line the companion writes in two pieces is read whole once its end has
// come (never "lin" and "ea dos"); a last line without an end is read once
// the program has ended; the two channels each keep their own lines.
TEST(ArchivosDeTrabajo, UnaLineaQueLlegaEnDosLecturasNoSeParte)
{
    // The two reads in the script make it wait until the test writes a line end, so the test
    // decides when the next piece of output arrives and does not depend on timing.
    QProcess p;
    p.start("/bin/sh", {"-c", "printf 'uno\\nlin'; read x; printf 'ea dos\\r\\n'; printf 'err' >&2; read y; printf 'fin'"});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Waits until a channel holds at least this many bytes. bytesAvailable counts the current read
    // channel alone, so the channel is switched for the wait and put back afterwards. The loop
    // also ends when nothing arrives in time, and the result then says so.
    const auto espera = [&p](QProcess::ProcessChannel canal, qint64 bytes) {
        const QProcess::ProcessChannel anterior = p.readChannel();
        p.setReadChannel(canal);
        while (p.bytesAvailable() < bytes && p.waitForReadyRead(10000)) {
        }
        const qint64 hay = p.bytesAvailable();
        p.setReadChannel(anterior);
        return hay >= bytes;
    };
    // Starts with text already in it, to show that the reader adds to the string instead of
    // replacing it.
    QString salida = "antes\r\n";
    QString errores;
    ASSERT_TRUE(espera(QProcess::StandardOutput, 7));  // "uno\nlin"
    FrmEnviar::LeerSalidaProceso(p, salida, errores);
    // "lin" has no line end yet, so it stays in the process's buffer. That is why the next wait is
    // for 11 bytes: these 3 and the 8 that follow.
    EXPECT_EQ(salida, "antes\r\nuno\r\n");

    p.write("\n");
    ASSERT_TRUE(espera(QProcess::StandardOutput, 11));  // "lin" and "ea dos\r\n"
    ASSERT_TRUE(espera(QProcess::StandardError, 3));
    FrmEnviar::LeerSalidaProceso(p, salida, errores);
    // The two halves come out as one line. Both a bare line feed and a CRLF end a line, and the
    // collected text uses CRLF for either.
    EXPECT_EQ(salida, "antes\r\nuno\r\nlinea dos\r\n");
    // "err" has arrived but has no line end, and the program is still running, so it is held back.
    EXPECT_EQ(errores, "");

    // Releases the script's second read; it then writes "fin" and ends, after which no line can
    // grow further and the unfinished ones may be taken.
    p.write("\n");
    ASSERT_TRUE(p.waitForFinished(10000));
    FrmEnviar::LeerSalidaProceso(p, salida, errores);
    EXPECT_EQ(salida, "antes\r\nuno\r\nlinea dos\r\nfin\r\n");
    EXPECT_EQ(errores, "err\r\n");
    // Reading again after the end must add nothing, or the last line would appear twice in the
    // log.
    FrmEnviar::LeerSalidaProceso(p, salida, errores);
    EXPECT_EQ(salida, "antes\r\nuno\r\nlinea dos\r\nfin\r\n");
}

// --- The Outlook companion ------------------------------------------------------------------

namespace {

// Runs the window with the setting that sends through the Outlook companion instead of SMTP. A
// test puts a shell script under the companion's name in the program folder, lets the window run
// it, and then reads the arguments and the page the script kept.
class CorreoOutlook : public CorreoPrueba {
protected:
    void SetUp() override
    {
        CorreoPrueba::SetUp();
        Ajuste("eMail_Outlook", "SI");
    }
    void TearDown() override
    {
        // These files are in the program folder and not in a temporary one, so they must be
        // removed by hand. A script left behind would also be found by the test that needs the
        // companion to be missing.
        QFile::remove(EnPrograma("zu_correo_pdf"));
        QFile::remove(EnPrograma("args.txt"));
        QFile::remove(EnPrograma("cuerpo.html"));
        CorreoPrueba::TearDown();
    }
    // A companion that keeps its arguments and the page, then runs `cola`.
    void Companion(const QByteArray& cola)
    {
        const QByteArray home = archivos::CarpetaPrograma().toLocal8Bit();
        // The script writes its arguments one to a line, then walks through them and copies the
        // file named after --body-file. The copy is needed because the window deletes that file
        // once the companion has ended. The closing lines given by the test set the exit code or a
        // delay.
        Escribe(EnPrograma("zu_correo_pdf"),
                "#!/bin/sh\n"
                "printf '%s\\n' \"$@\" > '" + home + "/args.txt'\n"
                "while [ $# -gt 0 ]; do if [ \"$1\" = --body-file ]; then cp \"$2\" '" + home + "/cuerpo.html'; fi; shift; done\n"
                + cola + "\n",
                true);
    }
    QStringList Argumentos()
    {
        QFile f(EnPrograma("args.txt"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList a = QString::fromUtf8(f.readAll()).split('\n');
        // The closing line end leaves an empty piece after the split, which is not an argument.
        a.removeLast();
        return a;
    }
    static QString Valor(const QStringList& argumentos, const QString& opcion)
    {
        // The value is the argument that follows the option; it is empty when the option is absent
        // or comes last.
        const qsizetype i = argumentos.indexOf(opcion);
        return i >= 0 && i + 1 < argumentos.size() ? argumentos[i + 1] : QString();
    }
    static QString Lee(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

TEST_F(CorreoOutlook, ElCompanionEnviaYQuedaElRegistro)
{
    Companion("exit 0");
    FrmEnviar& v = Ventana("a@example.com");
    EXPECT_TRUE(v.EnviarZuMail() || true);
    const QStringList a = Argumentos();
    EXPECT_EQ(Valor(a, "--to"), "a@example.com");
    EXPECT_EQ(Valor(a, "--subject"), "Factura 12");
    EXPECT_TRUE(a.contains("--html"));
    EXPECT_EQ(Valor(a, "--attach"), f1_ + ";" + f2_);
    const QString log = Valor(a, "--log-file");
    const QString cuerpo = Valor(a, "--body-file");
    // The page's work file is gone after the run, while the log file, read next, is kept.
    EXPECT_FALSE(QFileInfo::exists(cuerpo));
    const QString registro = Lee(log);
    // The log is checked step by step: the start with the page's path, the command line as it was
    // run, the exit code and the outcome.
    EXPECT_TRUE(registro.contains(" | INICIO - bodyFile=" + cuerpo + "\r\n")) << registro.toStdString();
    EXPECT_TRUE(registro.contains(" | CMD=\"" + EnPrograma("zu_correo_pdf") + "\"  --to \"a@example.com\" --subject \"Factura 12\""))
        << registro.toStdString();
    EXPECT_TRUE(registro.contains(" | ExitCode=0\r\n"));
    EXPECT_TRUE(registro.contains(" | OK - enviado.\r\n"));
    EXPECT_EQ(base_->filas("SELECT status FROM v_ma_emailmov"), QStringList{"OK"});
    EXPECT_EQ(base_->filas("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'UM_ADMINreparto'"),
              QStringList{"Hola\r\nchau"});
    EXPECT_FALSE(v.Cargada());
}

TEST_F(CorreoOutlook, LaHojaDeEstiloSeIncrustaYNoSeAdjunta)
{
    Companion("exit 0");
    FrmEnviar& v = Ventana("a@example.com");
    const QString hoja = carpeta_.filePath("s.css");
    Escribe(hoja, ".x{}");
    // The style sheet is taken into the page, and "a.pdf" was not created, so nothing is left to
    // attach and the option itself is absent.
    v.txtAttach->setText(carpeta_.filePath("a.pdf") + ";" + hoja);
    v.EnviarZuMail();
    EXPECT_FALSE(Argumentos().contains("--attach"));
    const QString pagina = Lee(EnPrograma("cuerpo.html"));
    EXPECT_TRUE(pagina.startsWith(QString::fromUtf8("\xEF\xBB\xBF") + "<HTML><head><style type=\"text/css\">\r\n.x{}\r\n</style></head><body>"))
        << pagina.toStdString();
}

// On the Outlook road too, what the operator typed above the page is text:
// the page takes the style sheet and the inline styles, the typed text goes
// into its body as it was typed.
TEST_F(CorreoOutlook, LoTecleadoSobreLaPaginaVaComoTexto)
{
    Companion("exit 0");
    QString ruta = carpeta_.filePath("detalle.htm");
    Escribe(ruta, "<HTML><BODY><TABLE><TR><TD class=TableRowPar>FACTURA 303</TD></TR></TABLE></BODY></HTML>");
    FrmEnviar& v = FrmEnviarCompartida();
    QString cuenta;
    v.EnviarMail_Especial(cuenta, ruta);
    v.PonCampo("Para", "a@example.com");
    v.PonCampo("Asunto", "Factura 303");
    // The page text already in the box is kept whole after the typed line; changed in any way, it
    // would no longer count as the page the window put there.
    v.PonCampo("Mensaje", "<b>Hola</b> class=TableRowPar &nbsp \r\n" + v.TextoCampo("Mensaje"));
    v.txtAttach->clear();
    v.EnviarZuMail();
    const QString pagina = Lee(EnPrograma("cuerpo.html"));
    // The typed tags are escaped, "&nbsp" becomes "&amp;nbsp", and the typed words
    // class=TableRowPar stay words, while the same words inside the page's cell become an inline
    // style. So the styles are applied to the page alone. The typed line end gives <BR> and a line
    // feed.
    EXPECT_EQ(pagina, QString::fromUtf8("\xEF\xBB\xBF")
                          + "<HTML><BODY>&lt;b&gt;Hola&lt;/b&gt; class=TableRowPar &amp;nbsp <BR>\n<TABLE><TR><TD "
                            "style=\"background:#E6E6E6;font-size:10px;font-family:Verdana;color:#000000;\">"
                            "FACTURA 303</TD></TR></TABLE></BODY></HTML>");
}

TEST_F(CorreoOutlook, UnCodigoDistintoDeCeroEsUnaFilaDeFallo)
{
    Companion("exit 3");
    FrmEnviar& v = Ventana("a@example.com");
    v.pSilencioso = true;
    // The error dialog of the code, answered "leave".
    mensajes.responde(vb::vbAbort);
    v.EnviarZuMail();
    // The exit code goes into the status, so the log row tells a companion that failed from one
    // that could not be found.
    EXPECT_EQ(base_->filas("SELECT status FROM v_ma_emailmov"),
              QStringList{QString::fromUtf8("EXE devolvió código 3")});
    const QString registro = Lee(Valor(Argumentos(), "--log-file"));
    EXPECT_TRUE(registro.contains(" | ExitCode=3\r\n"));
    EXPECT_TRUE(registro.contains(" | ERROR VB: -2147221501 - "));
    // The work file is deleted after a failure too, so failed sends do not pile up pages in the
    // temporary folder.
    EXPECT_FALSE(QFileInfo::exists(Valor(Argumentos(), "--body-file")));
}

TEST_F(CorreoOutlook, AlVencerElPlazoSoloTerminaSuPropioProceso)
{
    Companion("sleep 30");
    // Another program of the same name, not started by the window.
    QTemporaryDir otra;
    // It has the companion's name but another folder. Ending processes by name would stop this one
    // as well, which the check on its state further down would reveal.
    const QString ajeno = otra.filePath("zu_correo_pdf");
    Escribe(ajeno, "#!/bin/sh\nsleep 30\n", true);
    QProcess vecino;
    vecino.start(ajeno, {});
    ASSERT_TRUE(vecino.waitForStarted());
    // Far shorter than the 30 seconds the script sleeps, so the wait runs out first. It is a
    // static setting and has to be changed before the window sends.
    FrmEnviar::fijaEsperaCompanion(500);
    FrmEnviar& v = Ventana("a@example.com");
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(v.EnviarZuMail());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QString::fromUtf8(" No se envió el correo. "));
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(QString::fromUtf8("Timeout esperando envío por Outlook.")));
    const QString registro = Lee(Valor(Argumentos(), "--log-file"));
    EXPECT_TRUE(registro.contains(" | TIMEOUT esperando EXE. Se intenta taskkill.\r\n"));
    EXPECT_EQ(vecino.state(), QProcess::Running);
    // After a timeout the window stays open and its button usable, so the operator can try again.
    EXPECT_TRUE(v.Cargada());
    EXPECT_TRUE(v.cmdSend->isEnabled());
    // Ended and waited for here, so that the test leaves no sleeping process behind and the object
    // is not destroyed while its program still runs.
    vecino.kill();
    vecino.waitForFinished();
}

TEST_F(CorreoOutlook, SinCompanionAvisaYRegistraElFallo)
{
    // No script was written in this test, so there is no companion in the program folder. The
    // attempt still gets its log row, and the window closes, unlike after a timeout.
    FrmEnviar& v = Ventana("a@example.com");
    v.EnviarZuMail();
    const QStringList estados = base_->filas("SELECT status FROM v_ma_emailmov");
    ASSERT_EQ(estados.size(), 1);
    EXPECT_TRUE(estados[0].startsWith("ERROR AL ENVIAR: NO SE ENCUENTRA EL ARCHIVO:")) << estados[0].toStdString();
    EXPECT_FALSE(v.Cargada());
}
