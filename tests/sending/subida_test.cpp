/*
 * Drives the sending window's web upload and WhatsApp features and checks what leaves the program:
 * the request a local HTTPS page received, the link a stubbed browser opener was given, the log
 * rows and the messages shown. The upload fixture fixes two clocks, the trusted certificate, the
 * customer code and the tool file, and the WhatsApp fixture builds on it because a pasted picture
 * is uploaded too. An upload test starts the page first, since that also points the upload setting
 * at it, then acts on the shared window and reads the request back as JSON. These hooks and files
 * outlive a test, so the teardown puts them back. The remaining tests call the form builder, the
 * URL encoder and the picture and colour arithmetic directly, without a window.
 */
#include "entorno_envio.h"

#include "articles/imagen.h"
#include "sending/frm_enviar_interno.h"
#include "platform/http/http.h"
#include "platform/vb/fechas.h"
#include "platform/vexanor/cls_sistema.h"
#include "support/servidor_local.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The upload looks for its tool and writes its list in the program folder, not in the test's
// temporary one, so whatever is put here must be removed by name in TearDown.
QString EnPrograma(const QString& nombre)
{
    return archivos::CarpetaPrograma() + QLatin1Char('/') + nombre;
}

// The ASSERT leaves this helper and not the calling test, so after a failed open the test is
// marked failed but runs on. An existing file is truncated, and the QFile destructor flushes and
// closes it before the caller hands the path on.
void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

// Fixture for uploads that really travel over TLS to a local page. A test that expects traffic
// calls Pagina() before Sube() or Host().
class SubidaWeb : public PruebaEnvio {
protected:
    void SetUp() override
    {
        // The base goes first because base_ and carpeta_ are used below. A failed ASSERT in SetUp
        // makes the framework skip the test body, while TearDown still runs.
        PruebaEnvio::SetUp();
        ASSERT_TRUE(CertificadoPrueba::una().error.isEmpty()) << CertificadoPrueba::una().error.toStdString();
        // The connection is aimed at this test's database before it is opened, so what goes
        // through gDBQZ and what base_ reads back are the same data.
        ApuntaA(*gDBQZ, base_->nombre());
        gDBQZ->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDBQZ->gOpenFlag);
        Ajuste("FTP_CODIGOCTA", "C001");
        // Makes the HTTP client accept the local page's certificate; without it the upload stops
        // with an error, as UnCertificadoDesconocidoNoDejaSalirNada shows.
        http::EstableceCertificados(CertificadoPrueba::una().certificado);
        // The server's clock gives the stamp in uploaded names, its parts joined without leading
        // zeros: 2024, 5, 1, 15, 9, 30 becomes 20245115930.
        Servidor(2024, 5, 1, 15, 9, 30);
        // The program's own clock gives the month folder, 202405. It stands on another day than
        // the server's clock, so a name stamped from the wrong one would not match the expected
        // text.
        vb::EstableceReloj([] { return QDateTime(QDate(2024, 5, 20), QTime(10, 0)); });
        // The setting names the tool and the next line creates a file of that name. Its presence
        // is enough for an upload to go ahead, and removing it makes the upload refuse.
        envios::GrabaEnvios("HerramientaFTP", "ftpkt5");
        Escribe(EnPrograma("ftpkt5"), "x");
        archivo_ = carpeta_.filePath("doc.pdf");
        Escribe(archivo_, "abc");
    }
    // The certificates, clocks and opener are set through static functions, so a value left here
    // would reach the next test. The opener may hold a pointer to the fixture and must be cleared
    // before the fixture is destroyed. The page and the files go before the base cleans up its own
    // part.
    void TearDown() override
    {
        http::EstableceCertificados(QString());
        FrmEnviar::fijaRelojServidor(nullptr);
        vb::EstableceReloj(nullptr);
        clsSistema::fijaAbridor(nullptr);
        QFile::remove(EnPrograma("ftpkt5"));
        QFile::remove(EnPrograma("ComandosI.txt"));
        QDir(EnPrograma("IMAGENES")).removeRecursively();
        servidor_.reset();
        PruebaEnvio::TearDown();
    }
    // The server's clock.
    static void Servidor(int a, int m, int d, int h, int n, int s)
    {
        // The parts are captured by value because the clock is read long after this call returns.
        // Calling it again replaces the moment, as the pasted picture test does.
        FrmEnviar::fijaRelojServidor([=] { return vb::SerialDesde(QDateTime(QDate(a, m, d), QTime(h, n, s))); });
    }
    // The upload page answering `status` and `cuerpo`.
    ServidorLocal& Pagina(int status = 200, const QString& cuerpo = "ok")
    {
        const auto& cert = CertificadoPrueba::una();
        servidor_ = std::make_unique<ServidorLocal>(
            "servidor_subida.py", QStringList{cert.certificado, cert.clave, QString::number(status), cuerpo});
        EXPECT_TRUE(servidor_->escucha());
        envios::GrabaEnvios("ServidorSubida", "127.0.0.1:" + QString::number(servidor_->puerto()));
        return *servidor_;
    }
    // Dereferences the page, so Pagina() must have been called in the same test.
    QString Host() const { return "127.0.0.1:" + QString::number(servidor_->puerto()); }
    // The name and extension are taken by value because uploadAdjuntoWeb can rewrite what it is
    // given; the caller's text stays as it was. The result comes through the last argument, which
    // starts as false so that an early return reads as not uploaded.
    bool Sube(FrmEnviar& v, QString nombre = "x", QString ext = ".pdf", bool mantener = false, bool contrato = false)
    {
        bool subido = false;
        v.uploadAdjuntoWeb(archivo_, nombre, ext, mantener, contrato, false, &subido);
        return subido;
    }

    // The local file Sube() sends. SetUp points it at a three-byte doc.pdf, and the tests about
    // web pages point it elsewhere.
    QString archivo_;
    // Null until Pagina() is called.
    std::unique_ptr<ServidorLocal> servidor_;
};

} // namespace

// The destination is built from the customer code, the month folder and the stamped name: C001,
// 202405 and x plus 20245115930 give /Clientes/C001/202405/x_20245115930.pdf. The local name
// doc.pdf travels separately, in the form's part.
TEST_F(SubidaWeb, ElArchivoLlegaConSuNombreYSuCarpetaDelMes)
{
    ServidorLocal& s = Pagina();
    FrmEnviar& v = FrmEnviarCompartida();
    EXPECT_TRUE(Sube(v));
    const QJsonObject pedido = s.LeeJson();
    EXPECT_EQ(pedido["metodo"].toString(), "POST");
    EXPECT_EQ(pedido["ruta"].toString(), "/uploadkt5.aspx");
    // The whole path is one encoded query value, so its slashes arrive as %2F; the link checked
    // below carries the same path with plain slashes.
    EXPECT_EQ(pedido["consulta"].toString(), "ruta_destino=%2FClientes%2FC001%2F202405%2Fx_20245115930.pdf");
    EXPECT_EQ(pedido["encabezados"].toObject()["Cache-Control"].toString(), "no-cache");
    EXPECT_TRUE(pedido["encabezados"].toObject()["Content-Type"].toString().startsWith(
        "multipart/form-data; boundary=---------------------------"));
    const QJsonObject parte = pedido["archivo"].toObject();
    EXPECT_EQ(parte["nombre"].toString(), "doc.pdf");
    EXPECT_EQ(parte["largo"].toInt(), 3);
    EXPECT_EQ(parte["sha256"].toString(),
              QString::fromLatin1(QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(v.mLinkWeb, "https://" + Host() + "/Clientes/C001/202405/x_20245115930.pdf");
    // After an upload the list file holds the destination name alone, without its folder, ended by
    // CR LF, and no file of that name is left in the program folder.
    QFile comandos(EnPrograma("ComandosI.txt"));
    ASSERT_TRUE(comandos.open(QIODevice::ReadOnly));
    EXPECT_EQ(comandos.readAll(), QByteArray("x_20245115930.pdf\r\n"));
    EXPECT_FALSE(QFileInfo::exists(EnPrograma("x_20245115930.pdf")));
}

// Both flags drop the time stamp, and the contract flag also swaps the month folder for CONTRATOS.
// The extension comes without its dot here and with it in Sube()'s default, and a single dot
// results either way.
TEST_F(SubidaWeb, MantenerNombreYContrato)
{
    ServidorLocal& s = Pagina();
    FrmEnviar& v = FrmEnviarCompartida();
    EXPECT_TRUE(Sube(v, "x", "pdf", true));
    EXPECT_EQ(s.LeeJson()["consulta"].toString(), "ruta_destino=%2FClientes%2FC001%2F202405%2Fx.pdf");
    EXPECT_TRUE(Sube(v, "x", "pdf", false, true));
    EXPECT_EQ(s.LeeJson()["consulta"].toString(), "ruta_destino=%2FClientes%2FC001%2FCONTRATOS%2Fx.pdf");
    EXPECT_EQ(v.mLinkWeb, "https://" + Host() + "/Clientes/C001/CONTRATOS/x.pdf");
}

// For an HTML file the requested name x and extension PDF give way to the file's own, with no
// stamp and with its capitals kept. The new extension is handed back through the reference
// argument, hence the named variables instead of Sube().
TEST_F(SubidaWeb, UnaPaginaConservaSuNombre)
{
    ServidorLocal& s = Pagina();
    archivo_ = carpeta_.filePath("pagina.HTML");
    Escribe(archivo_, "<html></html>");
    FrmEnviar& v = FrmEnviarCompartida();
    QString nombre = "x";
    QString ext = "PDF";
    v.uploadAdjuntoWeb(archivo_, nombre, ext, false, false, false);
    EXPECT_EQ(ext, "HTML");
    EXPECT_EQ(s.LeeJson()["consulta"].toString(), "ruta_destino=%2FClientes%2FC001%2F202405%2Fpagina.HTML");
}

TEST_F(SubidaWeb, UnErrorDelServidorDejaElTextoDeError)
{
    ServidorLocal& s = Pagina(500, "boom");
    FrmEnviar& v = FrmEnviarCompartida();
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(Sube(v));
    // The request did arrive, so the failure comes from the page's answer and not from the
    // connection.
    EXPECT_FALSE(s.LeeJson().isEmpty());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, "Error en la subida: 500 - boom");
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Error");
    // After a failed upload the link field holds an error text with the destination name, so code
    // that uses mLinkWeb cannot take a non-empty value for a link.
    EXPECT_EQ(v.mLinkWeb, "** Error al subir el archivo x_20245115930.pdf");
    EXPECT_FALSE(QFileInfo::exists(EnPrograma("x_20245115930.pdf")));
}

TEST_F(SubidaWeb, UnCertificadoDesconocidoNoDejaSalirNada)
{
    ServidorLocal& s = Pagina();
    // Withdraws the trust SetUp gave, after the page is already listening. The connection is then
    // refused on the client's side and the page reports no request at all.
    http::EstableceCertificados(QString());
    FrmEnviar& v = FrmEnviarCompartida();
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(Sube(v));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith("Se produjo un error: ")) << mensajes.mensajes()[0].texto.toStdString();
    EXPECT_FALSE(s.HayLinea(300));
}

TEST_F(SubidaWeb, SinCodigoOSinHerramientaNoSeSubeNada)
{
    ServidorLocal& s = Pagina();
    FrmEnviar& v = FrmEnviarCompartida();
    // A marker value: both refusals must come before the link is touched, so it has to read the
    // same at the end.
    v.mLinkWeb = "antes";
    // A code of blanks counts as no code.
    Ajuste("FTP_CODIGOCTA", " ");
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(Sube(v));
    EXPECT_EQ(mensajes.textos(), QStringList{"Debe configurar el codigo de cliente!\r\nComuniquese con Vexa Nor Plus."});

    // The code is restored so that the missing tool is the one reason left for the second refusal.
    Ajuste("FTP_CODIGOCTA", "C001");
    QFile::remove(EnPrograma("ftpkt5"));
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(Sube(v));
    EXPECT_EQ(mensajes.textos().last(), "No se encuentra el cliente FTP ZaZAZ, comuniquelo a su proveedor de sistemas.");
    EXPECT_EQ(mensajes.mensajes().last().estilo, 64);
    EXPECT_EQ(mensajes.mensajes().last().titulo, "Aviso");
    EXPECT_EQ(v.mLinkWeb, "antes");
    EXPECT_FALSE(s.HayLinea(300));
    EXPECT_FALSE(QFileInfo::exists(EnPrograma("x_20245115930.pdf")));
    EXPECT_FALSE(QFileInfo::exists(EnPrograma("ComandosI.txt")));

    // Silent: nothing is said either.
    v.pSilencioso = true;
    // The tool is still missing, so this is the same refusal as before, this time with no message
    // announced beforehand.
    EXPECT_FALSE(Sube(v));
}

TEST_F(SubidaWeb, UnArchivoQueNoExiste)
{
    // No page is started and the address has no listener of ours; the message speaks of the file,
    // which shows that its existence is checked before any connection is tried.
    FrmEnviar& v = FrmEnviarCompartida();
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(v.SubirArchivoHTTPS("https://127.0.0.1:1/uploadkt5.aspx", carpeta_.filePath("nada.pdf"), "/x"));
    EXPECT_EQ(mensajes.textos(), QStringList{"Error: El archivo especificado no existe: " + carpeta_.filePath("nada.pdf")});
}

// A file whose name holds a line break (or another control character)
// would write a header of its own into the form's part: it is refused
// before anything goes, naming the file, and the page's first request is the
// sound upload after it.
TEST_F(SubidaWeb, UnNombreConSaltoDeLineaNoSeSube)
{
    ServidorLocal& s = Pagina();
    FrmEnviar& v = FrmEnviarCompartida();
    const QString url = "https://" + Host() + "/uploadkt5.aspx";
    const QString malo = carpeta_.filePath("f\r\nX-Intruso: 1.pdf");
    // The file must really exist under that name, or the refusal would be the one for a missing
    // file and the check on the name would go untested.
    Escribe(malo, "abc");
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(v.SubirArchivoHTTPS(url, malo, "/x"));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.textos()[0],
              QString::fromUtf8("Se produjo un error: el nombre del archivo f[CR][LF]X-Intruso: 1.pdf "
                                "lleva caracteres de control (CR, LF) y no se envía al servidor"));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);

    EXPECT_TRUE(v.SubirArchivoHTTPS(url, archivo_, "/x"));
    EXPECT_EQ(s.LeeJson()["archivo"].toObject()["nombre"].toString(), "doc.pdf");
}

// A name with a CR alone, or an LF alone, is refused like one with both,
// naming the character, and nothing reaches the page.
TEST_F(SubidaWeb, UnNombreConUnSoloRetornoOSaltoNoSeSube)
{
    ServidorLocal& s = Pagina();
    FrmEnviar& v = FrmEnviarCompartida();
    const QString url = "https://" + Host() + "/uploadkt5.aspx";
    // The raw name, the same name as the message must show it with the control character made
    // visible, and the character's label.
    const struct {
        const char* nombre;
        const char* visible;
        const char* cual;
    } casos[] = {{"f\rX-Intruso: 1.pdf", "f[CR]X-Intruso: 1.pdf", "CR"}, {"f\nX-Intruso: 1.pdf", "f[LF]X-Intruso: 1.pdf", "LF"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cual);
        mensajes.reinicia();
        const QString malo = carpeta_.filePath(QString::fromUtf8(c.nombre));
        Escribe(malo, "abc");
        mensajes.esperaMensajes(1);
        EXPECT_FALSE(v.SubirArchivoHTTPS(url, malo, "/x"));
        ASSERT_EQ(mensajes.textos().size(), 1);
        EXPECT_EQ(mensajes.textos()[0], QString::fromUtf8("Se produjo un error: el nombre del archivo %1 lleva un carácter de "
                                                          "control (%2) y no se envía al servidor")
                                            .arg(QString::fromUtf8(c.visible), QString::fromUtf8(c.cual)));
    }
    // Checked once after both cases: neither of them left a request behind.
    EXPECT_FALSE(s.HayLinea(300));
}

// The form itself keeps a name with a CR, an LF or a double quote in its
// one parameter: read back as a multipart body by Python's email package,
// it has one part with its two headers only, whose file name decoded as
// forms are (%22, %0D, %0A) is the name, and whose bytes are the file's.
TEST(FormularioDeSubida, UnNombreConRetornoOSaltoSeLeeEnteroEnSuParametro)
{
    // Python stands in for the page as an independent reader. The body carries no header of its
    // own, so the script puts a Content-Type with the boundary in front before parsing. If the
    // body did not parse as multipart, the loop over its parts would fail and the exit code check
    // would catch it.
    static const char* guion = R"PY(
import sys, json, email, email.policy
limite = sys.argv[1].encode('latin-1')
datos = sys.stdin.buffer.read()
m = email.message_from_bytes(b'Content-Type: multipart/form-data; boundary="' + limite + b'"\r\n\r\n' + datos,
                             policy=email.policy.compat32)
print(json.dumps([{'cabeceras': list(p.keys()),
                   'nombre': p.get_param('name', header='content-disposition'),
                   'archivo': p.get_param('filename', header='content-disposition'),
                   'datos': p.get_payload(decode=True).decode('latin-1')} for p in m.get_payload()]))
)PY";
    const QString limite = QStringLiteral("---------------------------18C4F2A");
    // The last name tries to close the quotes and add a parameter b, with a CR as well. The
    // contents hold a CR LF of their own, which must come back as data and not be taken for the
    // end of the part.
    for (const char* nombre : {"f\rX-Intruso: 1.pdf", "f\nX-Intruso: 1.pdf", "f\r\nX-Intruso: 1.pdf", "a\"; b=\"c\r.pdf"}) {
        SCOPED_TRACE(nombre);
        const QByteArray cuerpo = envio::FormularioDeSubida(limite, QString::fromUtf8(nombre), "abc\r\nxyz");
        QProcess p;
        p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), limite});
        p.write(cuerpo);
        // The script reads its input to the end, so without closing the channel it would wait for
        // more until the time limit ran out.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QJsonArray partes = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
        ASSERT_EQ(partes.size(), 1) << cuerpo.toStdString();
        const QJsonObject parte = partes[0].toObject();
        QStringList cabeceras;
        for (const QJsonValue& c : parte["cabeceras"].toArray())
            cabeceras << c.toString();
        // The exact list matters: a line break that got through in the name would show up as a
        // third header, X-Intruso.
        EXPECT_EQ(cabeceras, (QStringList{"Content-Disposition", "Content-Type"})) << cuerpo.toStdString();
        EXPECT_EQ(parte["nombre"].toString(), "archivo");
        QString leido = parte["archivo"].toString();
        leido.replace("%22", "\"").replace("%0D", "\r").replace("%0A", "\n");
        EXPECT_EQ(leido, QString::fromUtf8(nombre)) << cuerpo.toStdString();
        EXPECT_EQ(parte["datos"].toString(), "abc\r\nxyz");
    }
}

// A file's name goes into the form's part as multipart form data writes it:
// between double quotes, a double quote of its own as %22 (so that no
// parameter can be made of it), and whole in UTF-8, whatever its script.
// The page reads one name, "archivo", and one file name, which decoded as
// forms are (%22, %0D, %0A) is the file's own.
TEST_F(SubidaWeb, ElNombreDelArchivoVaEnteroYEntreSusComillasEnElFormulario)
{
    ServidorLocal& s = Pagina();
    FrmEnviar& v = FrmEnviarCompartida();
    const QString url = "https://" + Host() + "/uploadkt5.aspx";
    // The first name would, with raw quotes, end the file name and add a second name parameter.
    // The others must go out unchanged, including the percent sign and the single quotes.
    const struct {
        const char* nombre;
        const char* escrito;
    } casos[] = {
        {"a\"; name=\"ruta_destino.pdf", "a%22; name=%22ruta_destino.pdf"},
        {"\u05E9\u05DC\u05D5\u05DD.pdf", "\u05E9\u05DC\u05D5\u05DD.pdf"},
        {"\u05D0\u05D1\u05D2\u05D3.pdf", "\u05D0\u05D1\u05D2\u05D3.pdf"},
        {"a\u00f1o \u00e9 50% \u20ac '1'.pdf", "a\u00f1o \u00e9 50% \u20ac '1'.pdf"},
    };
    for (const auto& c : casos) {
        const QString nombre = QString::fromUtf8(c.nombre);
        SCOPED_TRACE(c.nombre);
        const QString ruta = carpeta_.filePath(nombre);
        Escribe(ruta, "abc");
        ASSERT_TRUE(v.SubirArchivoHTTPS(url, ruta, "/x"));
        const QJsonObject parte = s.LeeJson()["archivo"].toObject();
        EXPECT_EQ(parte["disposicion"].toString(),
                  "form-data; name=\"archivo\"; filename=\"" + QString::fromUtf8(c.escrito) + "\"");
        const QJsonArray parametros = parte["parametros"].toArray();
        // Three entries are the disposition itself, name and filename; a parameter smuggled in
        // through the file name would make a fourth.
        ASSERT_EQ(parametros.size(), 3) << QJsonDocument(parametros).toJson().toStdString();
        EXPECT_EQ(parametros[1].toArray()[0].toString(), "name");
        EXPECT_EQ(parametros[1].toArray()[1].toString(), "archivo");
        EXPECT_EQ(parametros[2].toArray()[0].toString(), "filename");
        QString leido = parametros[2].toArray()[1].toString();
        leido.replace("%22", "\"").replace("%0D", "\r").replace("%0A", "\n");
        EXPECT_EQ(leido, nombre);
        EXPECT_EQ(parte["largo"].toInt(), 3);
    }
}

// Names in a script the code page lacks, or of characters beyond the first
// 65536 (emoji), of one length, go to two paths on the site, each whole:
// the destination's letters are their UTF-8, and the page reads back the
// path the link names.
TEST_F(SubidaWeb, DosNombresDeOtraEscrituraVanADosRutasEnteras)
{
    ServidorLocal& s = Pagina();
    FrmEnviar& v = FrmEnviarCompartida();
    // Each pair would collapse into one path if letters were replaced by a fixed mark, as four
    // question marks for both Hebrew names. The two emoji share their first UTF-16 unit and differ
    // in the second, so cutting a pair in half would confuse them too.
    const char* pares[][2] = {{"\u05E9\u05DC\u05D5\u05DD", "\u05D0\u05D1\u05D2\u05D3"},
                              {"\U0001F600", "\U0001F601"}};
    for (const auto& par : pares) {
        SCOPED_TRACE(par[0]);
        QStringList rutas;
        for (const char* n : par) {
            const QString nombre = QString::fromUtf8(n);
            EXPECT_TRUE(Sube(v, nombre, "pdf", true));
            const QUrlQuery consulta(s.LeeJson()["consulta"].toString());
            const QString ruta = consulta.queryItemValue("ruta_destino", QUrl::FullyDecoded);
            EXPECT_EQ(ruta, "/Clientes/C001/202405/" + nombre + ".pdf");
            EXPECT_EQ(v.mLinkWeb, "https://" + Host() + ruta);
            rutas << ruta;
        }
        EXPECT_NE(rutas[0], rutas[1]);
    }

    // A page keeps its own name, whole.
    archivo_ = carpeta_.filePath(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD \u00f1.html"));
    Escribe(archivo_, "<html></html>");
    QString nombre = "x";
    QString ext = "PDF";
    v.uploadAdjuntoWeb(archivo_, nombre, ext, false, false, false);
    const QJsonObject pedido = s.LeeJson();
    // The blank in the file name is sent as a plus sign, and QUrlQuery leaves plus signs alone
    // even when fully decoding, so the expected path has a plus where the file has a blank.
    EXPECT_EQ(QUrlQuery(pedido["consulta"].toString()).queryItemValue("ruta_destino", QUrl::FullyDecoded),
              QString::fromUtf8("/Clientes/C001/202405/\u05E9\u05DC\u05D5\u05DD+\u00f1.html"));
}

// One case of the encoder. The name becomes part of the test's name, so it must be unique and made
// of letters, digits and underscores; the expected text is plain ASCII because whatever lies
// outside it is escaped.
struct CasoCodificacion {
    const char* nombre;
    const char* texto;
    const char* esperado;
};

class CodificacionURL : public ::testing::TestWithParam<CasoCodificacion> {};

// Besides ASCII letters and digits, the signs - _ . ! pass as they are and a blank becomes a plus.
// The rest is written as the upper-case hex of its UTF-8 bytes: ñ is the two bytes C3 B1, so it
// gives %C3%B1.
TEST_P(CodificacionURL, SoloPasanLetrasDigitosYCuatroSignos)
{
    EXPECT_EQ(FrmEnviar::URLEncode(QString::fromUtf8(GetParam().texto)), QString::fromLatin1(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, CodificacionURL,
                         ::testing::Values(CasoCodificacion{"vacio", "", ""},
                                           CasoCodificacion{"blanco", "a b", "a+b"},
                                           CasoCodificacion{"ruta", "/A/b_1.pdf", "%2FA%2Fb_1.pdf"},
                                           CasoCodificacion{"signos", "-_.!~*", "-_.!%7E%2A"},
                                           CasoCodificacion{"acentos", "ñé", "%C3%B1%C3%A9"},
                                           CasoCodificacion{"hebreo", "\u05E9\u05DC", "%D7%A9%D7%9C"},
                                           CasoCodificacion{"euro", "\u20ac", "%E2%82%AC"},
                                           CasoCodificacion{"emoji", "\U0001F600.html", "%F0%9F%98%80.html"},
                                           CasoCodificacion{"fin_de_linea", "a\r\n", "a%0D%0A"}),
                         [](const auto& p) { return std::string(p.param.nombre); });

// --- WhatsApp -----------------------------------------------------------------------

namespace {

class MensajeWhatsapp : public SubidaWeb {
protected:
    void SetUp() override
    {
        SubidaWeb::SetUp();
        // The address is kept in its encoded form, since the tests check the escapes themselves.
        // The answer is read from abre at each call, so a test can make the browser fail halfway
        // through.
        clsSistema::fijaAbridor([this](const QUrl& url) {
            abiertos << QString::fromLatin1(url.toEncoded());
            return abre;
        });
    }
    // Loads the shared window and picks the sending method before filling in the number and the
    // text. Later changes by the test act on that same window.
    FrmEnviar& Ventana(const QString& numero, const QString& texto)
    {
        FrmEnviar& v = FrmEnviarCompartida();
        v.AseguraCarga();
        v.optMetodoEnvio_Click(1);
        v.show();
        v.txtParaWhatsapp->setText(numero);
        envio::PonTexto(v.txtMensajeWhatsapp, texto);
        return v;
    }
    QStringList abiertos;
    bool abre = true;
};

} // namespace

TEST_F(MensajeWhatsapp, AbreLaPaginaDeEnvioYRegistraElEnvio)
{
    FrmEnviar& v = Ventana("11 4444-5555", "Hola & chau #1\r\nLink");
    v.Form_KeyDown(113, 0);
    // The number loses its blank and dash and gains +549, with the plus escaped as %2B. In the
    // text, blanks become %20 and not a plus, and CR LF shrinks to the single line feed %0A.
    EXPECT_EQ(abiertos, QStringList{"https://web.whatsapp.com/send?phone=%2B5491144445555&text=Hola%20%26%20chau%20%231%0ALink"});
    // The log keeps the cleaned number without the added prefix, and the attachment column stays
    // empty.
    EXPECT_EQ(base_->filas("SELECT De, Para, Asunto, status, CuentaEmail, Adjunto FROM v_ma_emailmov"),
              QStringList{"ADMIN\t1144445555\tEnviado Via Whatsapp\tOK\tWhatsapp\t"});
    EXPECT_TRUE(v.pSalir);
    EXPECT_TRUE(v.isVisible());
}

struct CasoNumero {
    const char* nombre;
    const char* numero;
    const char* telefono;  // nullptr: the number message
};

// Takes the parameter from WithParamInterface because the fixture already derives from the
// framework's Test class; TestWithParam would bring in a second copy of it.
class NumerosWhatsapp : public MensajeWhatsapp, public ::testing::WithParamInterface<CasoNumero> {};

TEST_P(NumerosWhatsapp, LimpiezaYPrefijo)
{
    // Changes the host of the link, so the cases also prove that it comes from the setting.
    envios::GrabaEnvios("ServidorWhatsapp", "wa.example.com");
    FrmEnviar& v = Ventana(QString::fromUtf8(GetParam().numero), "x");
    if (!GetParam().telefono)
        mensajes.esperaMensajes(1);
    v.cmdEnviarWhatsapp_Click();
    if (GetParam().telefono) {
        // A number that starts with a plus keeps its own prefix, and another gets +549 in front.
        // Leading zeros are not read as an international prefix: 0054 11 becomes +549005411.
        EXPECT_EQ(abiertos, QStringList{"https://wa.example.com/send?phone="
                                        + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(GetParam().telefono)))
                                        + "&text=x"});
        // The log keeps the number without what separates its groups.
        static const QRegularExpression separadores(QStringLiteral("[\\p{Zs}/-]"));
        EXPECT_EQ(base_->filas("SELECT Para FROM v_ma_emailmov"),
                  QStringList{QString::fromUtf8(GetParam().numero).remove(separadores)});
    } else {
        EXPECT_EQ(mensajes.textos(), QStringList{QString::fromUtf8("Debe informar el número de contacto")});
        EXPECT_TRUE(abiertos.isEmpty());
    }
}

// Dashes alone leave nothing once cleaned, so they get the same message as an empty number.
INSTANTIATE_TEST_SUITE_P(Casos, NumerosWhatsapp,
                         ::testing::Values(CasoNumero{"local", "11 4444-5555", "+5491144445555"},
                                           CasoNumero{"internacional", "+54 9 11 4444-5555", "+5491144445555"},
                                           CasoNumero{"con_ceros", "0054 11", "+549005411"},
                                           CasoNumero{"espacios_duros", "11\u00a04444\u00a05555", "+5491144445555"},
                                           CasoNumero{"espacios_finos", "+54\u202f9\u200911\u20034444-5555",
                                                      "+5491144445555"},
                                           CasoNumero{"espacio_ideografico", "11\u30004444/5555", "+5491144445555"},
                                           CasoNumero{"solo_guiones", "---", nullptr},
                                           CasoNumero{"vacio", "  ", nullptr}),
                         [](const auto& p) { return std::string(p.param.nombre); });

// The phone is its digits: typed with anything but digits and the blanks
// (of any width), dashes, slashes and plus signs that separate them, it is refused, naming
// it, and nothing opens nor is logged. A sound one opens a link of exactly
// two values, the phone and the text, each as typed.
struct CasoTelefono {
    const char* nombre;
    const char* telefono;
};

class TelefonosWhatsapp : public MensajeWhatsapp, public ::testing::WithParamInterface<CasoTelefono> {};

TEST_P(TelefonosWhatsapp, SoloDigitosOSeRechazaDiciendolo)
{
    const QString telefono = QString::fromUtf8(GetParam().telefono);
    // Holds the characters that would break a link if they went out raw: an ampersand starts
    // another value, a hash cuts off the rest, and a plus or a percent sign would be decoded into
    // something else.
    const QString texto = QStringLiteral("Pedido & entrega #2?\r\nAnulado=no + 100%");
    FrmEnviar& v = Ventana(telefono, texto);
    // One message is announced for the whole test, for the refusal; the send with the mended
    // number must show none.
    mensajes.esperaMensajes(1);
    v.cmdEnviarWhatsapp_Click();
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.textos()[0],
              QString::fromUtf8("El número de contacto debe tener solo dígitos (puede separarlos con blancos, "
                                "guiones o barras): ")
                  + telefono.trimmed());
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Aviso");
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_EQ(base_->filas("SELECT COUNT(*) FROM v_ma_emailmov"), QStringList{"0"});

    // Mended, the link holds the phone and the text, each whole.
    v.txtParaWhatsapp->setText("11 4444-5555");
    v.cmdEnviarWhatsapp_Click();
    ASSERT_EQ(abiertos.size(), 1);
    const QUrl url(abiertos[0]);
    EXPECT_EQ(url.path(), "/send");
    // A raw hash from the text would appear here as a fragment.
    EXPECT_TRUE(url.fragment().isNull()) << abiertos[0].toStdString();
    const QList<std::pair<QString, QString>> valores = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // A raw ampersand in the text or the phone would make a third value.
    ASSERT_EQ(valores.size(), 2) << abiertos[0].toStdString();
    EXPECT_EQ(valores[0], std::make_pair(QStringLiteral("phone"), QStringLiteral("+5491144445555")));
    EXPECT_EQ(valores[1], std::make_pair(QStringLiteral("text"), QString(texto).replace("\r\n", "\n")));
}

// The last case has digits of another script, which a general Unicode digit test would accept; the
// phone must be made of the ASCII ones.
INSTANTIATE_TEST_SUITE_P(Casos, TelefonosWhatsapp,
                         ::testing::Values(CasoTelefono{"interno_con_numeral", "11 4444-5555 #2"},
                                           CasoTelefono{"otro_texto_en_el_numero", "1144445555&text=Pedido anulado"},
                                           CasoTelefono{"consulta", "?x=1"},
                                           CasoTelefono{"parentesis", "(casa)"},
                                           CasoTelefono{"interno_con_punto", "int.2"},
                                           CasoTelefono{"digitos_de_otra_escritura",
                                                        "\u0661\u0661 4444-5555"}),
                         [](const auto& p) { return std::string(p.param.nombre); });

TEST_F(MensajeWhatsapp, SinTextoOSinNavegadorNoSeRegistra)
{
    FrmEnviar& v = Ventana("1144445555", " ");
    mensajes.esperaMensajes(1);
    v.cmdEnviarWhatsapp_Click();
    EXPECT_EQ(mensajes.textos(), QStringList{"Debe informar el mensaje a enviar"});

    // From here the opener is reached but answers that it failed. The single address counted below
    // is this attempt's, since the blank text was refused before any link was opened, and neither
    // attempt is logged.
    abre = false;
    envio::PonTexto(v.txtMensajeWhatsapp, "hola");
    mensajes.esperaMensajes(1);
    v.UtilDex1_click("Enviar");
    EXPECT_EQ(mensajes.textos().last(), "No se pudo abrir WhatsApp Web");
    EXPECT_EQ(abiertos.size(), 1);
    EXPECT_EQ(base_->filas("SELECT COUNT(*) FROM v_ma_emailmov"), QStringList{"0"});
}

TEST_F(MensajeWhatsapp, CopiarPoneElTextoEnElPortapapeles)
{
    // The clipboard gets the text with its CR LF intact, unlike the link, where it becomes a line
    // feed.
    FrmEnviar& v = Ventana("1", "uno\r\ndos");
    v.CmdCopiar_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "uno\r\ndos");
    EXPECT_TRUE(v.lblAviso->isHidden());
}

// --- Pictures and attachments -------------------------------------------------------------

TEST_F(MensajeWhatsapp, PegarUnaImagenLaSubeComoMiniatura)
{
    ServidorLocal& s = Pagina();
    // Moves the server's clock to March while the program's stays in May. The name takes the
    // first, 2024, 3, 5, 9, 7, 3 giving 202435973, and the month folder takes the second, so it is
    // still 202405.
    Servidor(2024, 3, 5, 9, 7, 3);
    QImage imagen(300, 200, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    QApplication::clipboard()->setImage(imagen);
    FrmEnviar& v = Ventana("1", "Hola\r\n");
    v.cmdPegar_Click();
    // The BMP thumbnail stays on disk as the file that was uploaded, and the temporary JPG must be
    // gone.
    EXPECT_TRUE(QFileInfo::exists(EnPrograma("IMAGENES/thumbs5/202435973.bmp")));
    EXPECT_FALSE(QFileInfo::exists(EnPrograma("IMAGENES/TMP_202435973.jpg")));
    const QJsonObject pedido = s.LeeJson();
    EXPECT_EQ(pedido["consulta"].toString(), "ruta_destino=%2FClientes%2FC001%2F202405%2FDOCUMENTO_IMAGEN_202435973.bmp");
    EXPECT_EQ(pedido["archivo"].toObject()["nombre"].toString(), "202435973.bmp");
    const QString enlace = "https://" + Host() + "/Clientes/C001/202405/DOCUMENTO_IMAGEN_202435973.bmp";
    EXPECT_EQ(v.mLinkWeb, enlace);
    EXPECT_TRUE(envio::TextoDe(v.txtMensajeWhatsapp).endsWith("\r\nLink del documento : " + enlace));
    // The field keeps the path with backslashes, although the file on disk is found with forward
    // ones, so it cannot be compared directly with EnPrograma().
    EXPECT_TRUE(v.TextoCampo("RutaImagen").endsWith("IMAGENES\\thumbs5\\202435973.bmp"));
    EXPECT_TRUE(v.frmEspera->isHidden());
    EXPECT_FALSE(v.imglogo->Picture().isNull());
}

TEST_F(MensajeWhatsapp, PegarSinImagenAvisa)
{
    QApplication::clipboard()->setText("texto");
    FrmEnviar& v = Ventana("1", "Hola");
    mensajes.esperaMensajes(1);
    v.cmdPegar_Click();
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, QString::fromUtf8("Imagen no válida"));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Aviso");
    // The waiting frame must be hidden on the failing path too, or it would stay over the window.
    EXPECT_TRUE(v.frmEspera->isHidden());
}

// The smaller of the two ratios scales both sides: 4000 by 1000 in a box of 2000 gives 0.5, hence
// 2000 by 500. A picture that already fits, 300 by 200, keeps its size.
TEST(MedidasImagen, SeAjustaSinAgrandarse)
{
    float ancho = 0;
    float alto = 0;
    FrmEnviar::AjustaMedidas(4000, 1000, 2000, 2000, ancho, alto);
    EXPECT_FLOAT_EQ(ancho, 2000);
    EXPECT_FLOAT_EQ(alto, 500);
    FrmEnviar::AjustaMedidas(1000, 4000, 2000, 2000, ancho, alto);
    EXPECT_FLOAT_EQ(ancho, 500);
    EXPECT_FLOAT_EQ(alto, 2000);
    FrmEnviar::AjustaMedidas(300, 200, 2000, 2000, ancho, alto);
    EXPECT_FLOAT_EQ(ancho, 300);
    EXPECT_FLOAT_EQ(alto, 200);
    // The number is a VB colour, with red in its lowest byte: 255 is pure red and 16711680, which
    // is FF0000 in hex, is pure blue. The web form reverses the order of the bytes.
    EXPECT_EQ(FrmEnviar::ColorARGB("255"), "#FF0000");
    EXPECT_EQ(FrmEnviar::ColorARGB("16711680"), "#0000FF");
}

TEST_F(MensajeWhatsapp, LaImagenSeDibujaAjustadaYCentrada)
{
    FrmEnviar& v = Ventana("1", "x");
    const QString ruta = carpeta_.filePath("ancha.png");
    QImage imagen(300, 75, QImage::Format_RGB32);  // 4500 x 1125 twips
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(ruta));
    v.PicLogo->Move(0, 0, 2000, 2000);
    v.AsignarFoto(ruta);
    ASSERT_TRUE(v.PicLogo->UltimaPintura().has_value());
    // The width of 4500 shrinks to the box's 2000, so the height goes from 1125 to 500, and the
    // 1500 left over is split above and below, which puts the top at 750.
    EXPECT_EQ(*v.PicLogo->UltimaPintura(), QRectF(0, 750, 2000, 500));
    EXPECT_EQ(v.imglogo->ToolTipText(), ruta);
    v.AsignarFoto(carpeta_.filePath("no-esta.png"));
    // A missing file replaces the tooltip's path with a notice, so the old picture's path does not
    // linger.
    EXPECT_EQ(v.imglogo->ToolTipText(), "No existe el archivo...");
}

TEST_F(SubidaWeb, AgregarSumaLosArchivosElegidosYAbrirAbreCadaUno)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    v.txtAttach->setText("/d/a.htm");
    // Several files come as the folder followed by the bare names, separated by null characters,
    // while a single choice comes as one full path with none. The code must join the folder to
    // each name in the first case and take the path whole in the second.
    mensajes.respondeArchivo(QString("/e/") + QChar(0) + "b.pdf" + QChar(0) + "c d.pdf");
    v.cmdBrowse_Click();
    EXPECT_EQ(v.txtAttach->text(), "/d/a.htm;/e/b.pdf;/e/c d.pdf");
    EXPECT_EQ(mensajes.ultimoDialogoArchivo().titulo, "Seleccionar archivos adjuntos");
    mensajes.respondeArchivo(QString("/f/g.pdf"));
    v.cmdBrowse_Click();
    EXPECT_EQ(v.txtAttach->text(), "/d/a.htm;/e/b.pdf;/e/c d.pdf;/f/g.pdf");
    // An answer with no file at all is reported as an error message.
    mensajes.respondeArchivo(std::nullopt);
    mensajes.esperaMensajes(1);
    v.cmdBrowse_Click();
    EXPECT_EQ(mensajes.mensajes().last().titulo, "Error");
    EXPECT_EQ(mensajes.mensajes().last().estilo, 16);

    QStringList abiertos;
    clsSistema::fijaAbridor([&](const QUrl& url) {
        abiertos << url.toLocalFile();
        return true;
    });
    const QString uno = carpeta_.filePath("uno.pdf");
    const QString dos = carpeta_.filePath("dos con blanco.pdf");
    Escribe(uno, "1");
    Escribe(dos, "2");
    // The closing semicolon leaves an empty piece at the end, which must open nothing; the name
    // with blanks must stay in one piece.
    v.txtAttach->setText(uno + ";" + dos + ";");
    v.CmdAbrir_Click();
    EXPECT_EQ(abiertos, QStringList({uno, dos}));
}
