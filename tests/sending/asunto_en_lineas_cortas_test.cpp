// The subject of a mail, whatever its length, arrives exactly as written and
// goes in lines the mail standards allow: a long or accented one as several
// RFC 2047 encoded words of whole characters (each at most 75 characters),
// one a line, no header line over 78 characters; a short plain one as it
// is. Sent through the local mail server, read by Python's email
// package.

#include "platform/correo/zu_email.h"
#include "support/servidor_local.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kClave = QStringLiteral("secreto");

// `cantidad` characters (code points) taken in turn from `muestra`.
QString Repite(const QString& muestra, int cantidad)
{
    const QList<uint> puntos = muestra.toUcs4();
    QList<uint> r;
    for (int i = 0; i < cantidad; ++i)
        r << puntos[i % puntos.size()];
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(r.constData()), r.size());
}

// The Subject field's lines as they came: its first line and the folded
// ones that follow it.
QStringList LineasDelAsunto(const QString& cabecera)
{
    QStringList lineas;
    for (const QString& linea : cabecera.split(QStringLiteral("\r\n"))) {
        if (lineas.isEmpty()) {
            if (linea.startsWith(QLatin1String("Subject:"), Qt::CaseInsensitive))
                lineas << linea;
        } else if (linea.startsWith(u' ') || linea.startsWith(u'\t')) {
            lineas << linea;
        } else {
            break;
        }
    }
    return lineas;
}

class AsuntoDelCorreo : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& cert = CertificadoPrueba::una();
        ASSERT_TRUE(cert.error.isEmpty()) << cert.error.toStdString();
        ZuEmail::EstableceCertificados(cert.certificado);
        servidor_ = std::make_unique<ServidorLocal>(
            "servidor_smtp.py", QStringList{cert.certificado, cert.clave, "admin@example.com", kClave});
        ASSERT_TRUE(servidor_->escucha());
    }
    void TearDown() override
    {
        servidor_.reset();
        ZuEmail::EstableceCertificados(QString());
    }

    // The message as the server read it.
    QJsonObject Envia(const QString& asunto)
    {
        ZuEmail correo;
        EXPECT_TRUE(correo.Conectar("127.0.0.1", "admin@example.com", kClave, servidor_->puerto()))
            << correo.Causa().toStdString();
        correo.Crear();
        correo.Remitente = "ventas@example.com";
        correo.AgregarDestinatario("a@example.com");
        correo.Motivo = asunto;
        correo.MensajeTexto = "Hola";
        correo.MensajeHTML = "<HTML><BODY>Hola</BODY></HTML>";
        EXPECT_TRUE(correo.Enviar()) << correo.Causa().toStdString();
        return servidor_->LeeJson();
    }

    std::unique_ptr<ServidorLocal> servidor_;
};

TEST_F(AsuntoDelCorreo, LlegaEnteroEnPalabrasDeCaracteresEnterosYLineasCortas)
{
    struct Caso {
        const char* nombre;
        QString asunto;
        bool llano;  // goes as it is, on one line
    };
    // Characters of one, two, three and four bytes in UTF-8, so that the
    // words end at every kind of boundary.
    const QString acentos = QString::fromUtf8("Facturación Nº 12 – año 2026 € ñandú 😀 pingüino ");
    const Caso casos[] = {
        {"largo con acentos", Repite(acentos, 2000), false},
        {"largo sin acentos ni blancos", Repite(QStringLiteral("ABCDEFGHIJ"), 2000), false},
        {"corto", QStringLiteral("Factura 12"), true},
        {"llena su linea", Repite(QStringLiteral("x"), 69), true},
        {"pasa su linea por uno", Repite(QStringLiteral("x"), 70), false},
        {"corto con acento", QString::fromUtf8("Remito nº 7"), false},
        {"parece una palabra codificada", QStringLiteral("=?UTF-8?B?YWJj?="), false},
    };
    const QRegularExpression palabra(QStringLiteral("^=\\?UTF-8\\?B\\?([A-Za-z0-9+/]+=*)\\?=$"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QJsonObject m = Envia(c.asunto);
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m["asunto"].toString(), c.asunto);

        const QString cabecera = m["cabecera"].toString();
        // Every header line within 78 characters; libcurl's own multipart
        // line, with its boundary, within the hard limit of 998.
        for (const QString& linea : cabecera.split(QStringLiteral("\r\n")))
            EXPECT_LE(linea.size(), linea.startsWith(QLatin1String("Content-Type: multipart/")) ? 998 : 78)
                << linea.toStdString();
        const QStringList lineas = LineasDelAsunto(cabecera);
        ASSERT_FALSE(lineas.isEmpty()) << cabecera.toStdString();
        for (const QString& linea : lineas) {
            for (const QChar ch : linea)
                EXPECT_TRUE(ch.unicode() >= 0x20 && ch.unicode() <= 0x7E) << linea.toStdString();
        }
        if (c.llano) {
            EXPECT_EQ(lineas, QStringList{QStringLiteral("Subject: ") + c.asunto});
            continue;
        }
        // Each line one encoded word that decodes alone into whole characters.
        QString unido;
        for (int i = 0; i < lineas.size(); ++i) {
            const QString texto = i == 0 ? lineas[i].mid(QStringLiteral("Subject: ").size()) : lineas[i].mid(1);
            const QRegularExpressionMatch encontrada = palabra.match(texto);
            ASSERT_TRUE(encontrada.hasMatch()) << lineas[i].toStdString();
            EXPECT_LE(texto.size(), 75) << texto.toStdString();
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString trozo = utf8(QByteArray::fromBase64(encontrada.captured(1).toLatin1()));
            EXPECT_FALSE(utf8.hasError()) << texto.toStdString();
            unido += trozo;
        }
        EXPECT_EQ(unido, c.asunto);
    }
}

} // namespace
