// Every mail the window could not send leaves a log row that says what
// failed, and each refusal gives its own reason: a file that cannot be
// attached, a recipient list that is empty, a "De" that is no address with
// no default reply-to, a reply-to with letters beyond ASCII before its "@".

#include "entorno_correo.h"

#include <QPushButton>

namespace {

class RegistroDeFallas : public CorreoPrueba {};

} // namespace

TEST_F(RegistroDeFallas, LaFilaDeCadaEnvioFallidoDiceQueFallo)
{
    Servidor();
    Ajuste("email_de", nullptr);
    const QString falta = carpeta_.filePath(QStringLiteral("remito 12.pdf"));
    const struct {
        const char* nombre;
        QString para;
        QString de;
        QString adjuntos;  // null: the two files of the fixture
        QString estado;
        QString enElAviso;
    } casos[] = {
        {"un adjunto que falta", QStringLiteral("c@example.com"), QStringLiteral("ventas@example.com"), falta,
         QStringLiteral("ERROR AL ENVIAR, NO SE PUEDE ADJUNTAR: remito 12.pdf"), falta},
        {"un adjunto que falta en una lista", QStringLiteral("c@example.com"), QStringLiteral("ventas@example.com"),
         QStringLiteral("%1;%2").arg(falta, QStringLiteral("/no/existe/otro.pdf")),
         QStringLiteral("ERROR AL ENVIAR, NO SE PUEDE ADJUNTAR: remito 12.pdf"), falta},
        {"un Para de punto y coma", QStringLiteral(";"), QStringLiteral("ventas@example.com"), QString(),
         QStringLiteral("ERROR AL ENVIAR, SIN DESTINATARIOS"), QString::fromUtf8("La lista de destinatarios está vacía")},
        {"un Para de blancos", QStringLiteral("   "), QStringLiteral("ventas@example.com"), QString(),
         QStringLiteral("ERROR AL ENVIAR, SIN DESTINATARIOS"), QString::fromUtf8("La lista de destinatarios está vacía")},
        {"un Para de blancos y puntos y comas", QStringLiteral(" ; ;"), QStringLiteral("ventas@example.com"), QString(),
         QStringLiteral("ERROR AL ENVIAR, SIN DESTINATARIOS"), QString::fromUtf8("La lista de destinatarios está vacía")},
        {"un De sin arroba", QStringLiteral("c@example.com"), QStringLiteral("ventas"), QString(),
         QStringLiteral("ERROR AL ENVIAR, EMAIL DE SIN @: ventas"), QStringLiteral("Por favor escriba el Email De")},
        {"un De vacio", QStringLiteral("c@example.com"), QString(), QString(),
         QStringLiteral("ERROR AL ENVIAR, FALTA EL EMAIL DE"), QStringLiteral("Por favor escriba el Email De")},
        {"una respuesta con letras fuera de ASCII", QStringLiteral("c@example.com"), QString::fromUtf8("josé@example.com"),
         QString(),
         QString::fromUtf8("ERROR AL ENVIAR: la dirección de respuesta josé@example.com lleva letras fuera de ASCII"),
         QString::fromUtf8("la dirección de respuesta josé@example.com lleva letras fuera de ASCII antes de la \"@\" y no se "
                           "envía al servidor")},
        {"una respuesta con nombre y letras fuera de ASCII", QStringLiteral("c@example.com"),
         QString::fromUtf8("Ventas <josé@example.com>"), QString(),
         QString::fromUtf8("ERROR AL ENVIAR: la dirección de respuesta Ventas <josé@example.com> lleva letras fuera de ASCII"),
         QString::fromUtf8("lleva letras fuera de ASCII antes de la \"@\"")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A send that ends keeps its "De" as the default: none here.
        Ajuste("email_de", nullptr);
        mensajes.reinicia();
        FrmEnviar& v = Ventana(c.para);
        v.PonCampo("De", c.de);
        if (!c.adjuntos.isNull())
            v.txtAttach->setText(c.adjuntos);
        mensajes.esperaMensajes(1);
        EXPECT_FALSE(v.EnviarZuMail());
        ASSERT_EQ(mensajes.textos().size(), 1);
        const QString aviso = mensajes.textos()[0];
        EXPECT_TRUE(aviso.contains(c.enElAviso)) << aviso.toStdString();
        // The reason about display names is not this one's.
        EXPECT_FALSE(aviso.contains(QStringLiteral("con un nombre"))) << aviso.toStdString();
        const QStringList filas = base_->filas(QStringLiteral("SELECT status, CodigoActivador FROM v_ma_emailmov ORDER BY ID"));
        ASSERT_FALSE(filas.isEmpty());
        const QString status = filas.last().section(u'\t', 0, 0);
        EXPECT_TRUE(status.startsWith(c.estado)) << status.toStdString();
        EXPECT_NE(status.trimmed(), QStringLiteral("ERROR AL ENVIAR:"));
        EXPECT_EQ(filas.last().section(u'\t', 1), status);
        EXPECT_TRUE(v.cmdSend->isEnabled());
        v.Descarga();
    }
}
