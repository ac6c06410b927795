#pragma once
// The mail tests of the sending window: the local mail server with the
// demo account, the window filled as an operator would, and small helpers.

#include "entorno_envio.h"

#include "common/frm_msgbox.h"
#include "platform/correo/zu_email.h"
#include "support/servidor_local.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kClave = QStringLiteral("secreto");

// What the Python program `guion` prints (one JSON object) when it reads
// `entrada` on its standard input.
inline QJsonObject JsonDePython(const char* guion, const QString& entrada)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion)});
    p.write(entrada.toUtf8());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

inline QString EnPrograma(const QString& nombre)
{
    return archivos::CarpetaPrograma() + QLatin1Char('/') + nombre;
}

inline void Escribe(const QString& ruta, const QByteArray& datos, bool ejecutable = false)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
    f.close();
    if (ejecutable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// A text cut to fit a column, read back: the pieces it names and how many it
// says were left out ("a;b ... y 3 más"; 0 when it names them all).
struct ListaCortada {
    QStringList nombradas;
    int faltan = 0;
};

inline ListaCortada LeeListaCortada(const QString& texto)
{
    static const QRegularExpression marca(QString::fromUtf8(" \\.\\.\\. y (\\d+) más$"));
    ListaCortada r;
    QString lista = texto;
    const QRegularExpressionMatch m = marca.match(texto);
    if (m.hasMatch()) {
        r.faltan = m.captured(1).toInt();
        lista = texto.left(m.capturedStart());
    }
    r.nombradas = lista.split(u';', Qt::SkipEmptyParts);
    return r;
}

class CorreoPrueba : public PruebaEnvio {
protected:
    void SetUp() override
    {
        PruebaEnvio::SetUp();
        ASSERT_TRUE(CertificadoPrueba::una().error.isEmpty()) << CertificadoPrueba::una().error.toStdString();
        ZuEmail::EstableceCertificados(CertificadoPrueba::una().certificado);
        // The success box closes at once.
        relojAnterior_ = FrmMsgBox::EstableceReloj([this] { return ahora_ += 1000; });
        Ajuste("eMail_OtroServer", "127.0.0.1");
        Ajuste("email_password", "secreto");
        f1_ = carpeta_.filePath("f1.pdf");
        f2_ = carpeta_.filePath("f2.pdf");
        Escribe(f1_, "uno");
        Escribe(f2_, "dos");
    }
    void TearDown() override
    {
        ZuEmail::EstableceCertificados(QString());
        ZuEmail::EstablecePuertoTlsImplicito(0);
        FrmMsgBox::EstableceReloj(relojAnterior_);
        FrmEnviar::fijaEsperaCompanion(60000);
        servidor_.reset();
        PruebaEnvio::TearDown();
    }
    // The mail server with the demo account; `implicito`: TLS from the start.
    ServidorLocal& Servidor(bool implicito = false) { return Arranca(implicito ? "--implicito" : nullptr); }
    // A relay that offers no TLS and asks for no login.
    ServidorLocal& ServidorSinTls() { return Arranca("--sin-tls"); }
    ServidorLocal& Arranca(const char* modo)
    {
        const auto& cert = CertificadoPrueba::una();
        QStringList argumentos{cert.certificado, cert.clave, "admin@example.com", kClave};
        if (modo)
            argumentos << QLatin1String(modo);
        if (conComandos_)
            argumentos << QStringLiteral("--comandos");
        servidor_ = std::make_unique<ServidorLocal>("servidor_smtp.py", argumentos);
        EXPECT_TRUE(servidor_->escucha());
        Ajuste("email_puerto", QByteArray::number(servidor_->puerto()).constData());
        return *servidor_;
    }
    FrmEnviar& Ventana(const QString& para = "a@example.com;b@example.com;")
    {
        FrmEnviar& v = FrmEnviarCompartida();
        v.MostrarAntes = true;
        v.AseguraCarga();
        v.show();
        v.PonCampo("De", "ventas@example.com");
        v.PonCampo("Para", para);
        v.PonCampo("Asunto", "FACTURA 12");
        v.PonCampo("Mensaje", "Hola\r\nchau");
        v.txtAttach->setText(f1_ + ";" + f2_);
        return v;
    }
    static QStringList Textos(const QJsonArray& a, const char* clave = nullptr)
    {
        QStringList r;
        for (const QJsonValue& v : a)
            r << (clave ? v.toObject()[clave].toString() : v.toString());
        return r;
    }
    static QString AutenticacionFallida()
    {
        return "No se ha podido autenticar en el server SMTP con los parametros indicados\r\n"
               "Verifique los puertos habituales son: 587 465 25 "
               + QString::fromUtf8("verifique tambien usuario y contraseña") + "\r\ny vuelva a intentarlo";
    }

    std::unique_ptr<ServidorLocal> servidor_;
    bool conComandos_ = false;  // the server also prints each command it reads
    QString f1_;
    QString f2_;

private:
    qint64 ahora_ = 0;
    FrmMsgBox::Reloj relojAnterior_;
};

} // namespace
