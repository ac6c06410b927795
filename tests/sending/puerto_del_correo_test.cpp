// The SMTP port of the setting "email_puerto": its number where a port has
// one; any other number reads as no setting (0), so the mail goes to the
// service's own port, and the operator never reads of a port nobody wrote.

#include "entorno_correo.h"

namespace {

class PuertoDelCorreo : public CorreoPrueba {};

} // namespace

TEST_F(PuertoDelCorreo, UnPuertoQueNingunPuertoTieneEsElDelServicio)
{
    ServidorLocal& s = Servidor();
    const QByteArray propio = QByteArray::number(s.puerto());
    const struct {
        const char* nombre;
        QByteArray valor;
        bool llega;  // else the service's port (25), where nobody listens
    } casos[] = {
        {"el del servidor", propio, true},
        {"con blancos y texto detras", " " + propio + " (smtp)", true},
        {"uno mas que el mayor puerto", "65536", false},
        {"enorme", "1e30", false},
        {"enorme negativo", "-1e30", false},
        {"mas que 64 bits", "99999999999999999999", false},
        {"mas alla de todo double", "1e400", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ajuste("email_puerto", c.valor.constData());
        FrmEnviar& v = Ventana(QStringLiteral("c@example.com"));
        if (c.llega) {
            EXPECT_TRUE(v.EnviarZuMail());
            EXPECT_EQ(s.LeeJson()["asunto"].toString(), QStringLiteral("Factura 12"));
            EXPECT_TRUE(mensajes.textos().isEmpty());
            continue;
        }
        mensajes.esperaMensajes(1);
        EXPECT_FALSE(v.EnviarZuMail());
        ASSERT_EQ(mensajes.textos().size(), 1);
        const QString aviso = mensajes.textos()[0];
        EXPECT_TRUE(aviso.contains(QString::fromUtf8("el servidor no acepta la conexión"))) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QString::fromUtf8("no es válido"))) << aviso.toStdString();
        const QString estado = base_->filas(QStringLiteral("SELECT status FROM v_ma_emailmov ORDER BY ID")).last();
        EXPECT_FALSE(estado.contains(QString::fromUtf8("no es válido"))) << estado.toStdString();
        mensajes.reinicia();
        v.Descarga();
    }
}
