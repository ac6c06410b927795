// The budget link the window adds to a budget's message arrives as a link:
// one anchor in the HTML part, to the address the window made, and its
// legend and address in the plain part. What the operator typed, markup or
// not, stays text. The local mail server and Python's HTML parser judge.

#include "entorno_correo.h"

#include <QJsonArray>

namespace {

// The anchors of an HTML text as a browser's parser reads them (address and
// text), and all its text.
struct Anclas {
    QStringList direcciones;
    QStringList textos;
    QString texto;
};

Anclas LeeAnclas(const QString& html)
{
    static const char* guion = R"PY(
import sys, json, html.parser
class Lector(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.direcciones, self.textos, self.texto, self.dentro = [], [], '', False
    def handle_starttag(self, etiqueta, atributos):
        if etiqueta == 'a':
            self.direcciones.append(dict(atributos).get('href'))
            self.textos.append('')
            self.dentro = True
    def handle_endtag(self, etiqueta):
        if etiqueta == 'a':
            self.dentro = False
    def handle_data(self, datos):
        self.texto += datos
        if self.dentro:
            self.textos[-1] += datos
l = Lector()
l.feed(sys.stdin.read())
l.close()
print(json.dumps({'direcciones': l.direcciones, 'textos': l.textos, 'texto': l.texto}))
)PY";
    const QJsonObject o = JsonDePython(guion, html);
    Anclas r;
    for (const QJsonValue& d : o["direcciones"].toArray())
        r.direcciones << d.toString();
    for (const QJsonValue& t : o["textos"].toArray())
        r.textos << t.toString();
    r.texto = o["texto"].toString();
    return r;
}

class EnlacePresupuesto : public CorreoPrueba {};

const QString kLeyenda = QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI");

} // namespace

TEST_F(EnlacePresupuesto, ElEnlaceDeLaVentanaLlegaComoUnEnlaceYLoTecleadoComoTexto)
{
    ServidorLocal& s = Servidor();
    modHelpDeskWeb::fijaAzar([] { return 0.0; });
    envios::GrabaEnvios("ServidorWeb", "sitio.example.com");
    Ajuste("GeneralinkPrespuesto", "SI");
    const QString tecleado = QStringLiteral("Estimado: <b>oferta</b> & <a href=\"https://otro.example.com/x\">aqui</a>.");
    FrmEnviar& v = Ventana(QStringLiteral("juan.perez@example.com"));
    v.txtAttach->clear();
    v.TC = "PR";
    v.Cuenta = "A1";
    v.PonCampo("Mensaje", tecleado);
    v.txtfields_LostFocus(1);
    const QString direccion = QStringLiteral("https://sitio.example.com/ac/budget_file?id=A11111&ib=106&idc=1");
    ASSERT_TRUE(v.TextoCampo("Mensaje").endsWith(QStringLiteral("<a href='") + direccion + QStringLiteral("'> '") + kLeyenda
                                                 + QStringLiteral("' </a>.")))
        << v.TextoCampo("Mensaje").toStdString();
    EXPECT_TRUE(v.EnviarZuMail()) << mensajes.textos().join(u'|').toStdString();
    const QJsonObject m = s.LeeJson();

    const Anclas html = LeeAnclas(m["html"].toString());
    EXPECT_EQ(html.direcciones, QStringList{direccion}) << m["html"].toString().toStdString();
    EXPECT_EQ(html.textos, QStringList{kLeyenda});
    EXPECT_TRUE(html.texto.startsWith(tecleado)) << html.texto.toStdString();

    const QString texto = m["texto"].toString();
    EXPECT_TRUE(texto.startsWith(tecleado)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(kLeyenda + QStringLiteral(": ") + direccion)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("<a href='") + direccion)) << texto.toStdString();
}

// The same text typed by hand, without the window putting it there, is
// typed text: no anchor.
TEST_F(EnlacePresupuesto, UnEnlaceTecleadoSigueSiendoTexto)
{
    ServidorLocal& s = Servidor();
    const QString tecleado = QStringLiteral("<a href='https://sitio.example.com/ac/budget_file?id=A11111&ib=106&idc=1'> '")
                             + kLeyenda + QStringLiteral("' </a>.");
    FrmEnviar& v = Ventana(QStringLiteral("juan.perez@example.com"));
    v.txtAttach->clear();
    v.PonCampo("Mensaje", tecleado);
    EXPECT_TRUE(v.EnviarZuMail());
    const Anclas html = LeeAnclas(s.LeeJson()["html"].toString());
    EXPECT_TRUE(html.direcciones.isEmpty());
    EXPECT_EQ(html.texto, tecleado);
}
