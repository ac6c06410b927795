// The recipients of a mail as they go and as they are told: many at once
// fit the log's row and the message's header lines, each one gets the mail
// once, and the log row and the operator's message say which were refused,
// none cut. The local mail server and Python's email package are the judges.

#include "entorno_correo.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSet>

namespace {

class CorreoDestinatarios : public CorreoPrueba {
protected:
    QStringList Registro(const char* columnas)
    {
        return base_->filas(QStringLiteral("SELECT %1 FROM v_ma_emailmov ORDER BY ID").arg(QLatin1String(columnas)));
    }
};

} // namespace

// Many addresses ticked in the lookup and many attachments: the mail goes
// and its log row is written, each list cut to its column at the end of an
// address or a file, naming the first ones in order and counting the rest.
TEST_F(CorreoDestinatarios, MuchasDireccionesYArchivosCabenEnLaFilaDelRegistro)
{
    ServidorLocal& s = Servidor();
    QStringList direcciones;
    for (int i = 0; i < 30; ++i)
        direcciones << QStringLiteral("cliente%1@example.com").arg(i, 2, 10, QLatin1Char('0'));
    QStringList archivos;
    for (int i = 0; i < 40; ++i) {
        archivos << carpeta_.filePath(QStringLiteral("comprobante_numero_%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
        Escribe(archivos.last(), "x");
    }
    FrmEnviar& v = Ventana(QStringLiteral("Seleccion Multiple"));
    v.txtAttach->setText(archivos.join(u';'));
    gDestinatarios = QStringList{QString()} + direcciones;
    EXPECT_TRUE(v.EnviarZuMail());
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(u'|').toStdString();
    EXPECT_EQ(s.LeeJson()["para"].toArray().size(), 30);

    const QStringList filas = Registro("Para, Adjunto, status");
    ASSERT_EQ(filas.size(), 1);
    const QStringList columnas = filas[0].split(u'\t');
    const struct {
        const char* columna;
        QString escrito;
        QStringList lista;
        int ancho;
    } casos[] = {{"Para", columnas[0], direcciones, 500}, {"Adjunto", columnas[1], archivos, 1000}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        EXPECT_LE(c.escrito.size(), c.ancho) << c.escrito.toStdString();
        const ListaCortada leida = LeeListaCortada(c.escrito);
        ASSERT_GT(leida.faltan, 0) << c.escrito.toStdString();
        EXPECT_EQ(leida.nombradas, c.lista.mid(0, leida.nombradas.size())) << c.escrito.toStdString();
        EXPECT_EQ(leida.nombradas.size() + leida.faltan, c.lista.size()) << c.escrito.toStdString();
    }
    EXPECT_EQ(columnas[2], "OK");
}

// The status of a mail that some recipients did not get names the refused
// ones whole, as many as the column takes, and counts the rest.
TEST_F(CorreoDestinatarios, ElEstadoParcialNombraDireccionesEnterasYCuentaLasDemas)
{
    Servidor();
    QStringList rechazados;
    for (const char* d : {"a.ex.com", "b.ex.com", "c.ex.com", "d.ex.com", "e.ex.com"})
        rechazados << QStringLiteral("rechazado@") + QLatin1String(d);
    FrmEnviar& v = Ventana(rechazados.join(u';') + QStringLiteral(";ok@example.com"));
    v.txtAttach->clear();
    mensajes.esperaMensajes(1);
    EXPECT_TRUE(v.EnviarZuMail());
    const QString prefijo = QStringLiteral("ENVIO PARCIAL, NO ACEPTADOS: ");
    const QStringList filas = Registro("status, CodigoActivador");
    ASSERT_EQ(filas.size(), 1);
    const QString status = filas[0].section(u'\t', 0, 0);
    EXPECT_EQ(filas[0].section(u'\t', 1), status);
    EXPECT_LE(status.size(), 100);
    ASSERT_TRUE(status.startsWith(prefijo)) << status.toStdString();
    const ListaCortada leida = LeeListaCortada(status.mid(prefijo.size()));
    EXPECT_EQ(leida.nombradas, rechazados.mid(0, leida.nombradas.size())) << status.toStdString();
    EXPECT_EQ(leida.nombradas.size() + leida.faltan, rechazados.size()) << status.toStdString();
    EXPECT_GT(leida.faltan, 0) << status.toStdString();
}

// Whatever the server refuses is told as it is: every recipient it refused
// is named, the user and password are blamed only when the login was
// refused (never here: the login went through), and the log row says what
// happened. The window stays open and usable; nothing was sent.
TEST_F(CorreoDestinatarios, CadaRechazoDelServidorSeDiceComoEs)
{
    const struct {
        const char* nombre;
        const char* modo;  // the server's refusal; nullptr: it refuses "rechazado@" only
        QString para;
        QStringList enElAviso;
        QString estado;
    } casos[] = {
        {"todos los destinatarios", "--rechaza-todos", "a@example.com;b@example.com",
         {"a@example.com (550 5.1.1 <a@example.com>: Recipient address rejected",
          "b@example.com (550 5.1.1 <b@example.com>: Recipient address rejected"},
         "ERROR AL ENVIAR, NO ACEPTADOS: a@example.com;b@example.com"},
        {"el unico destinatario", nullptr, "rechazado@example.com",
         {"rechazado@example.com (550 5.1.1 <rechazado@example.com>: Recipient address rejected"},
         "ERROR AL ENVIAR, NO ACEPTADOS: rechazado@example.com"},
        {"el comando DATA", "--rechaza-data", "a@example.com",
         {QString::fromUtf8("el servidor no aceptó el mensaje: 554 5.7.1 Message refused by policy")},
         "ERROR AL ENVIAR: 554 5.7.1 Message refused by policy"},
        {"el mensaje entero", "--rechaza-fin", "a@example.com",
         {QString::fromUtf8("el servidor no aceptó el mensaje: 451 4.3.0 Temporary failure, try again later")},
         "ERROR AL ENVIAR: 451 4.3.0 Temporary failure, try again later"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        mensajes.reinicia();
        Arranca(c.modo);
        FrmEnviar& v = Ventana(c.para);
        v.txtAttach->clear();
        mensajes.esperaMensajes(1);
        EXPECT_FALSE(v.EnviarZuMail());
        ASSERT_EQ(mensajes.textos().size(), 1);
        const QString aviso = mensajes.textos()[0];
        for (const QString& parte : c.enElAviso)
            EXPECT_TRUE(aviso.contains(parte)) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QString::fromUtf8("contraseña"))) << aviso.toStdString();
        EXPECT_EQ(mensajes.mensajes()[0].titulo, QString::fromUtf8(" No se envió el correo. "));
        EXPECT_EQ(Registro("status, CodigoActivador").last(), c.estado + u'\t' + c.estado);
        EXPECT_TRUE(v.Cargada());
        EXPECT_TRUE(v.cmdSend->isEnabled());
        v.Descarga();
    }
}

// One address typed twice (letter case aside) is one recipient: the
// server is asked once for it, and it gets the mail once.
TEST_F(CorreoDestinatarios, UnaDireccionRepetidaRecibeElCorreoUnaVez)
{
    ServidorLocal& s = Servidor();
    FrmEnviar& v = Ventana("a@example.com;b@example.com;A@Example.COM;b@example.com");
    v.txtAttach->clear();
    EXPECT_TRUE(v.EnviarZuMail());
    const QJsonObject m = s.LeeJson();
    EXPECT_EQ(Textos(m["para"].toArray()), (QStringList{"a@example.com", "b@example.com"}));
    EXPECT_EQ(m["to"].toString(), "a@example.com, b@example.com");
    EXPECT_EQ(Registro("Para, status").last(), "a@example.com;b@example.com;A@Example.COM;b@example.com\tOK");
}

// An internationalised domain goes in its ASCII form (IDNA) in the envelope
// and in the headers alike: no SMTPUTF8 was asked for, so no header line
// carries anything but ASCII.
TEST_F(CorreoDestinatarios, UnDominioInternacionalVaEnAsciiEnElSobreYEnLasCabeceras)
{
    ServidorLocal& s = Servidor();
    FrmEnviar& v = Ventana(QString::fromUtf8("juan@ñandú.com.ar;otro@example.com;JUAN@ÑANDÚ.com.ar"));
    v.PonCampo("De", QString::fromUtf8("Ventas <ventas@ñandú.com.ar>"));
    v.txtAttach->clear();
    EXPECT_TRUE(v.EnviarZuMail());
    const QJsonObject m = s.LeeJson();
    // Python's own IDNA codec: "ñandú.com.ar".encode("idna").
    EXPECT_EQ(Textos(m["para"].toArray()), (QStringList{"juan@xn--and-6ma2c.com.ar", "otro@example.com"}));
    EXPECT_EQ(m["to"].toString(), "juan@xn--and-6ma2c.com.ar, otro@example.com");
    EXPECT_EQ(m["reply_to"].toString(), "Ventas <ventas@xn--and-6ma2c.com.ar>");
    const QString cabecera = m["cabecera"].toString();
    for (const QChar ch : cabecera)
        ASSERT_LT(ch.unicode(), 0x80) << cabecera.toStdString();
}

// However many addresses are ticked, the To header goes in short folded
// lines (a mail line holds 998 characters at most): every one of them gets
// the mail, and the header names them all.
TEST_F(CorreoDestinatarios, MuchasDireccionesVanEnLineasCortasYTodasRecibenElCorreo)
{
    ServidorLocal& s = Servidor();
    QStringList direcciones;
    for (int i = 0; i < 60; ++i)
        direcciones << QStringLiteral("cliente.numero%1@sucursal.example.com").arg(i);
    FrmEnviar& v = Ventana(QStringLiteral("Seleccion Multiple"));
    v.txtAttach->clear();
    gDestinatarios = QStringList{QString()} + direcciones;
    EXPECT_TRUE(v.EnviarZuMail()) << mensajes.textos().join(u'|').toStdString();
    const QJsonObject m = s.LeeJson();
    EXPECT_EQ(Textos(m["para"].toArray()), direcciones);
    EXPECT_EQ(m["to"].toString().split(QStringLiteral(", ")), direcciones);
    bool enTo = false;
    for (const QString& linea : m["cabecera"].toString().split(kCrLf)) {
        EXPECT_LE(linea.size(), 998) << linea.toStdString();
        enTo = linea.startsWith(QLatin1String("To: ")) || (enTo && linea.startsWith(u' '));
        if (enTo) {
            EXPECT_LE(linea.size(), 78) << linea.toStdString();
        }
    }
    EXPECT_EQ(Registro("status").last(), "OK");
}
