// What the operator types in the sending window leaves as typed, and a mail
// that reaches fewer than asked says so: a piece of the recipient list that
// is no address is named before anything goes; a recipient the server
// refuses is named after, and the log row says so; the typed message is
// text in the HTML part; a reply-to name reads as it was written. The local
// mail server and Python's email package are the judges.

#include "entorno_correo.h"

#include "platform/ui/mensajes.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextCursor>

namespace {

const QString kNoAgrega = QStringLiteral(
    "No se ha podido agregar los destinatarios el correo con los parametros indicados, verifiquelo y vuelva a intentarlo");

// The pieces of a typed list, as the operator reads them.
QSet<QString> Piezas(const QString& lista)
{
    QSet<QString> r;
    for (const QString& p : lista.split(u';'))
        if (!p.trimmed().isEmpty())
            r.insert(p.trimmed());
    return r;
}

QSet<QString> Conjunto(const QJsonArray& a)
{
    QSet<QString> r;
    for (const QJsonValue& v : a)
        r.insert(v.toString());
    return r;
}

// An HTML text as a browser's parser reads it (Python's html.parser): the
// elements it opens, and its text, each <BR> a line end (a line feed in the
// text is a blank to a browser, no line end).
struct LecturaHtml {
    QStringList elementos;
    QString texto;
};

LecturaHtml LeeHtml(const QString& html)
{
    static const char* guion = R"PY(
import sys, json, html.parser
class Lector(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elementos, self.texto = [], ''
    def handle_starttag(self, etiqueta, atributos):
        self.elementos.append(etiqueta)
        if etiqueta == 'br':
            self.texto += '\n'
    def handle_startendtag(self, etiqueta, atributos):
        self.handle_starttag(etiqueta, atributos)
    def handle_data(self, datos):
        self.texto += datos.replace('\n', '')
l = Lector()
l.feed(sys.stdin.read())
l.close()
print(json.dumps({'elementos': l.elementos, 'texto': l.texto}))
)PY";
    const QJsonObject o = JsonDePython(guion, html);
    LecturaHtml r;
    for (const QJsonValue& e : o["elementos"].toArray())
        r.elementos << e.toString();
    r.texto = o["texto"].toString();
    return r;
}

class CorreoTecleado : public CorreoPrueba {};

} // namespace

// A piece of the list that is no address stops the mail before anything
// goes: the message names it, the window stays open and usable, the server
// receives nothing, the log row is a failure naming the piece. Mended, the
// mail reaches every piece.
TEST_F(CorreoTecleado, UnaPiezaQueNoEsDireccionSeNombraYNadaSale)
{
    ServidorLocal& s = Servidor();
    const char* malas[] = {"juan.perez.example.com", "juan perez@example.com", "@example.com", "juan@",
                           "juan@@example.com",      "Juan <juan@example.com>", "juan@example..com",
                           // Letters beyond ASCII before the "@" would need SMTPUTF8.
                           "jos\u00e9@example.com", "\u00f1and\u00fa@example.com"};
    int filas = 0;
    for (const char* mala : malas) {
        SCOPED_TRACE(mala);
        mensajes.reinicia();
        const QString para = QStringLiteral("cliente@example.com;") + QString::fromUtf8(mala) + QStringLiteral(";otro@example.com");
        FrmEnviar& v = Ventana(para);
        mensajes.esperaMensajes(1);
        EXPECT_FALSE(v.EnviarZuMail());
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_EQ(mensajes.textos()[0],
                  kNoAgrega + kCrLf + QString::fromUtf8("No es una dirección de correo: ") + QString::fromUtf8(mala));
        EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
        EXPECT_TRUE(v.Cargada());
        EXPECT_TRUE(v.cmdSend->isEnabled());
        EXPECT_FALSE(s.HayLinea(200));
        ++filas;
        EXPECT_EQ(base_->filas("SELECT Para, status FROM v_ma_emailmov ORDER BY ID").last(),
                  para + QStringLiteral("\tERROR AL ENVIAR, NO ES DIRECCION: ") + QString::fromUtf8(mala));
        v.Descarga();
    }

    const QString para = QStringLiteral("cliente@example.com;juan.perez@example.com;otro@example.com;");
    FrmEnviar& v = Ventana(para);
    EXPECT_TRUE(v.EnviarZuMail());
    const QJsonObject m = s.LeeJson();
    EXPECT_EQ(Conjunto(m["para"].toArray()), Piezas(para));
    EXPECT_EQ(base_->filas("SELECT Para, status FROM v_ma_emailmov ORDER BY ID").size(), filas + 1);
    EXPECT_EQ(base_->filas("SELECT Para, status FROM v_ma_emailmov ORDER BY ID").last(), para + QStringLiteral("\tOK"));
}

// Recipients the server refuses do not keep the mail from the others, and
// are told: the mail reaches exactly the pieces the server took, the
// message names every other piece with the server's reply, and the log row's
// status names them rather than OK.
TEST_F(CorreoTecleado, LosDestinatariosQueElServidorRechazaSeDicenYQuedanEnElRegistro)
{
    ServidorLocal& s = Servidor();
    const QString para =
        QStringLiteral("cliente@example.com;rechazado@example.com;otro@example.com;rechazado@otro.example.com");
    FrmEnviar& v = Ventana(para);
    mensajes.esperaMensajes(1);
    EXPECT_TRUE(v.EnviarZuMail());
    const QJsonObject m = s.LeeJson();
    const QSet<QString> llegaron = Conjunto(m["para"].toArray());
    EXPECT_EQ(llegaron, (QSet<QString>{"cliente@example.com", "otro@example.com"}));
    const QSet<QString> faltan = Piezas(para) - llegaron;

    ASSERT_EQ(mensajes.mensajes().size(), 1);
    const QString aviso = mensajes.textos()[0];
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbExclamation);
    EXPECT_TRUE(aviso.startsWith(QString::fromUtf8("El correo se envió, pero el servidor no aceptó estos destinatarios:")))
        << aviso.toStdString();
    for (const QString& f : faltan) {
        EXPECT_TRUE(aviso.contains(f + " (550 5.1.1 <" + f + ">: Recipient address rejected")) << aviso.toStdString();
    }
    for (const QString& l : llegaron) {
        EXPECT_FALSE(aviso.contains(l)) << aviso.toStdString();
    }

    const QStringList filas = base_->filas("SELECT Para, status, CodigoActivador FROM v_ma_emailmov");
    ASSERT_EQ(filas.size(), 1);
    const QStringList columnas = filas[0].split(u'\t');
    EXPECT_EQ(columnas[0], para);
    EXPECT_TRUE(columnas[1].startsWith("ENVIO PARCIAL, NO ACEPTADOS: ")) << columnas[1].toStdString();
    EXPECT_EQ(Piezas(columnas[1].mid(QStringLiteral("ENVIO PARCIAL, NO ACEPTADOS: ").size())), faltan);
    EXPECT_EQ(columnas[2], columnas[1]);
    // The mail went: the window closes as after any send.
    EXPECT_FALSE(v.Cargada());
}

// The typed message is text in the HTML part: a reader's parser finds no
// element but the page's own and the line breaks, and its text is the
// typed text; the plain part is the typed text too.
TEST_F(CorreoTecleado, ElMensajeTecleadoEsTextoEnLaParteHtml)
{
    ServidorLocal& s = Servidor();
    const QString tecleados[] = {
        QStringLiteral("Precio < 100 & > 50"),
        QStringLiteral("<b>negrita</b> <script>alert(1)</script> <img src=http://x/y.png>"),
        QString::fromUtf8("a < b\r\nsigue la segunda línea & fin &amp; <!-- nada -->\r\n\r\núltima"),
        QString::fromUtf8("Use la etiqueta <html> así: <b>negrita</b> <img src=http://x/y.png>"),
        QString::fromUtf8("<HTML><BODY>escrito a mano</BODY></HTML>"),
        QString::fromUtf8("Dijo \"hola\" y l'agua"),
        QString::fromUtf8("a\tb\tc"),
        QString::fromUtf8("Maÿa y Ñandú"),
    };
    for (const QString& tecleado : tecleados) {
        SCOPED_TRACE(tecleado.toStdString());
        FrmEnviar& v = Ventana("c@example.com");
        v.PonCampo("Mensaje", tecleado);
        v.txtAttach->clear();
        EXPECT_TRUE(v.EnviarZuMail());
        const QJsonObject m = s.LeeJson();
        const QString esperado = QString(tecleado).replace(kCrLf, QStringLiteral("\n"));
        const LecturaHtml html = LeeHtml(m["html"].toString());
        EXPECT_EQ(html.texto, esperado) << m["html"].toString().toStdString();
        QStringList propios{"html", "body"};
        for (int i = 0; i < tecleado.count(kCrLf); ++i)
            propios << "br";
        EXPECT_EQ(html.elementos, propios);
        EXPECT_EQ(m["texto"].toString().remove(u'\r'), esperado);
        EXPECT_EQ(base_->filas("SELECT mensaje, status FROM v_ma_emailmov ORDER BY ID").last(),
                  tecleado + QStringLiteral("\tOK"));
    }
}

// A display name in the reply-to address reads as it was written, also one
// that looks like an encoded word (which a reader would otherwise decode
// into another text); the header stays ASCII.
TEST_F(CorreoTecleado, ElNombreDeLaDireccionDeRespuestaLlegaComoSeEscribio)
{
    ServidorLocal& s = Servidor();
    const struct {
        const char* de;
        const char* leido;  // as Python's email package shows the header
    } casos[] = {
        {"=?utf-8?b?SW5qZWN0YWRv?= <ventas@example.com>", "=?utf-8?b?SW5qZWN0YWRv?= <ventas@example.com>"},
        {"=?iso-8859-1?q?Hola?= <ventas@example.com>", "=?iso-8859-1?q?Hola?= <ventas@example.com>"},
        {"Ventas \u00d1and\u00fa <ventas@example.com>", "Ventas \u00d1and\u00fa <ventas@example.com>"},
        {"\"P\u00e9rez, Juan\" <ventas@example.com>", "\"P\u00e9rez, Juan\" <ventas@example.com>"},
        {"Ventas S.A. <ventas@example.com>", "\"Ventas S.A.\" <ventas@example.com>"},
        {"Ventas <ventas@example.com>", "Ventas <ventas@example.com>"},
        {"ventas@example.com", "ventas@example.com"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.de);
        FrmEnviar& v = Ventana("c@example.com");
        v.PonCampo("De", QString::fromUtf8(c.de));
        EXPECT_TRUE(v.EnviarZuMail());
        const QJsonObject m = s.LeeJson();
        EXPECT_EQ(m["reply_to"].toString(), QString::fromUtf8(c.leido));
        for (const QChar ch : m["cabecera"].toString())
            ASSERT_LT(ch.unicode(), 0x80) << m["cabecera"].toString().toStdString();
    }
}

// A reply-to text without "<" and ">" is one address or nothing: a name or
// a second address beside it, or letters beyond ASCII before the "@"
// (which would need SMTPUTF8), stop the mail before anything goes; the
// message and the log row name the text, the window stays usable.
TEST_F(CorreoTecleado, UnaDireccionDeRespuestaQueNoEsUnaSolaDireccionSeNombraYNadaSale)
{
    ServidorLocal& s = Servidor();
    const char* malas[] = {"=?utf-8?b?SW5qZWN0YWRv?= ventas@example.com",
                           "Ventas Juan ventas@example.com",
                           "ventas@example.com, otro@example.com",
                           "ventas@example.com (=?utf-8?b?SW5qZWN0YWRv?=)",
                           "jos\u00e9@example.com",
                           "Jos\u00e9 <jos\u00e9@example.com>"};
    int filas = 0;
    for (const char* mala : malas) {
        SCOPED_TRACE(mala);
        const QString de = QString::fromUtf8(mala);
        mensajes.reinicia();
        FrmEnviar& v = Ventana("c@example.com");
        v.PonCampo("De", de);
        mensajes.esperaMensajes(1);
        EXPECT_FALSE(v.EnviarZuMail());
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
        EXPECT_TRUE(mensajes.textos()[0].contains(QString::fromUtf8("la dirección de respuesta ") + de))
            << mensajes.textos()[0].toStdString();
        EXPECT_TRUE(v.Cargada());
        EXPECT_TRUE(v.cmdSend->isEnabled());
        EXPECT_FALSE(s.HayLinea(200));
        const QStringList registro = base_->filas("SELECT status FROM v_ma_emailmov ORDER BY ID");
        ASSERT_EQ(registro.size(), ++filas);
        EXPECT_TRUE(registro.last().startsWith(QString::fromUtf8("ERROR AL ENVIAR: la dirección de respuesta ")
                                               + de.left(40)))
            << registro.last().toStdString();
        v.Descarga();
    }
}

namespace {

// A document's page as the page windows write it.
const QString kPagina = QStringLiteral(
    "<HTML><HEAD><LINK REL=stylesheet HREF=Style_DivaZERE.css></HEAD>"
    "<BODY><TABLE><TR><TD class=TableCABDetalle>FACTURA 303</TD><TD>ACEITE &amp; VINAGRE</TD></TR></TABLE>"
    "<P>Total: 1.500,50</P></BODY></HTML>");

class PaginaYTecleado : public CorreoTecleado {
protected:
    // The window as the page's mail command opens it: the page in the
    // message box and in the attachments.
    FrmEnviar& VentanaConPagina()
    {
        QString ruta = carpeta_.filePath("detalle.htm");
        Escribe(ruta, kPagina.toLatin1());
        FrmEnviar& v = FrmEnviarCompartida();
        QString cuenta;
        v.EnviarMail_Especial(cuenta, ruta);
        v.PonCampo("De", "ventas@example.com");
        v.PonCampo("Para", "c@example.com");
        v.PonCampo("Asunto", "Factura 303");
        v.txtAttach->clear();
        return v;
    }
    // Types at the start or at the end of the message box, as the operator
    // does with the cursor there.
    static void Teclea(FrmEnviar& v, const QString& texto, bool alFinal)
    {
        auto* caja = qobject_cast<QPlainTextEdit*>(v.Campo("Mensaje"));
        ASSERT_NE(caja, nullptr);
        QTextCursor cursor(caja->document());
        cursor.movePosition(alFinal ? QTextCursor::End : QTextCursor::Start);
        cursor.insertText(QString(texto).replace(kCrLf, QStringLiteral("\n")));
    }
};

} // namespace

// What the operator types above or below the page the window put in the
// box is text in both parts, every character kept, whatever it looks like;
// the page stays the page: its elements, and no other, are read as markup.
TEST_F(PaginaYTecleado, LoTecleadoJuntoALaPaginaEsTextoYLaPaginaSigueSiendoPagina)
{
    ServidorLocal& s = Servidor();
    const LecturaHtml sola = LeeHtml(kPagina);
    const struct {
        const char* nombre;
        QString antes;
        QString despues;
    } casos[] = {
        {"marcas arriba", QStringLiteral("Hola: precio < 100 & > 50, <b>importante</b> <img src=http://x.example/y.png>\r\n"),
         QString()},
        {"nombra html", QString::fromUtf8("Use la etiqueta <html> así\r\n\r\n"), QString()},
        {"comillas y tabulador", QString::fromUtf8("Dijo \"hola\" y l'agua\tMaÿa\r\n"), QString()},
        {"abajo", QString(), QStringLiteral("\r\n<script>alert(1)</script> Saludos </BODY>")},
        {"arriba y abajo", QStringLiteral("Estimado <cliente>:\r\n"), QStringLiteral("\r\nAtte. & gracias")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmEnviar& v = VentanaConPagina();
        Teclea(v, c.antes, false);
        Teclea(v, c.despues, true);
        EXPECT_TRUE(v.EnviarZuMail());
        const QJsonObject m = s.LeeJson();

        const LecturaHtml html = LeeHtml(m["html"].toString());
        const QString antes = QString(c.antes).replace(kCrLf, QStringLiteral("\n"));
        const QString despues = QString(c.despues).replace(kCrLf, QStringLiteral("\n"));
        EXPECT_EQ(html.texto, antes + sola.texto + despues) << m["html"].toString().toStdString();
        QStringList elementos = html.elementos;
        EXPECT_EQ(elementos.removeAll(QStringLiteral("br")), (c.antes + c.despues).count(kCrLf));
        EXPECT_EQ(elementos, sola.elementos) << m["html"].toString().toStdString();

        const QString texto = m["texto"].toString().remove(u'\r');
        EXPECT_TRUE(texto.startsWith(antes)) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(despues)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("FACTURA 303\tACEITE & VINAGRE"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("<TD"))) << texto.toStdString();
    }
}

// A box whose page was changed by hand holds no page the window put there:
// all of it is typed text, sent as it reads.
TEST_F(PaginaYTecleado, UnaPaginaCambiadaAManoEsTextoTecleado)
{
    ServidorLocal& s = Servidor();
    FrmEnviar& v = VentanaConPagina();
    const QString cambiada = QString(kPagina).replace(QStringLiteral("FACTURA 303"), QStringLiteral("<img src=http://x.example/y.png>"));
    v.PonCampo("Mensaje", cambiada);
    EXPECT_TRUE(v.EnviarZuMail());
    const QJsonObject m = s.LeeJson();
    const LecturaHtml html = LeeHtml(m["html"].toString());
    EXPECT_EQ(html.elementos, (QStringList{"html", "body"}));
    EXPECT_EQ(html.texto, cambiada);
    EXPECT_EQ(m["texto"].toString(), cambiada);
}

// The broken "a" of the suite's pages ("ï¿½") is mended in the page the
// window put in the box; the same letters typed by the operator arrive as
// typed, alone or around that page.
TEST_F(PaginaYTecleado, LaLetraRotaSeArreglaEnLaPaginaYNoEnLoTecleado)
{
    ServidorLocal& s = Servidor();
    const QString rota = QString::fromUtf8("ï¿½");
    const QString tecleado = QString::fromUtf8("Cotizaci") + rota + QStringLiteral("n: ") + rota + QStringLiteral(" < 5");

    FrmEnviar& v = Ventana("c@example.com");
    v.PonCampo("Mensaje", tecleado);
    v.txtAttach->clear();
    EXPECT_TRUE(v.EnviarZuMail());
    const QJsonObject solo = s.LeeJson();
    EXPECT_EQ(LeeHtml(solo["html"].toString()).texto, tecleado) << solo["html"].toString().toStdString();
    EXPECT_EQ(solo["texto"].toString(), tecleado);

    const QString pagina = QString(kPagina).replace(QStringLiteral("ACEITE"), QStringLiteral("ACEIT") + rota);
    QString ruta = carpeta_.filePath("detalle.htm");
    Escribe(ruta, pagina.toLatin1());
    FrmEnviar& w = FrmEnviarCompartida();
    QString cuenta;
    w.EnviarMail_Especial(cuenta, ruta);
    w.PonCampo("De", "ventas@example.com");
    w.PonCampo("Para", "c@example.com");
    w.PonCampo("Asunto", "Factura 303");
    w.txtAttach->clear();
    Teclea(w, tecleado + kCrLf, false);
    EXPECT_TRUE(w.EnviarZuMail());
    const QJsonObject m = s.LeeJson();
    const LecturaHtml html = LeeHtml(m["html"].toString());
    const QString leidaPagina = LeeHtml(QString(pagina).replace(rota, QStringLiteral("a"))).texto;
    EXPECT_EQ(html.texto, tecleado + QStringLiteral("\n") + leidaPagina) << m["html"].toString().toStdString();
    EXPECT_TRUE(leidaPagina.contains(QStringLiteral("ACEITa & VINAGRE"))) << leidaPagina.toStdString();
}
