#include "platform/http/http.h"
#include "platform/vb/error.h"
#include "support/servidor_https.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace {

// The error a request raised; "" when it raised none.
QString ErrorDe(const http::Solicitud& solicitud)
{
    try {
        http::Envia(solicitud);
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, vb::errores::LlamadaNoValida);
        return e.Description;
    }
    return {};
}

class Http : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CertificadoPrueba::una().error.isEmpty()) << CertificadoPrueba::una().error.toStdString();
    }
    void TearDown() override
    {
        http::EstableceCertificados({});
        http::EstableceEsperas(0, 0);
    }
};

} // namespace

TEST_F(Http, GetDaEstadoYBytesDelCuerpo)
{
    ServidorPrueba::Ruta binaria;
    binaria.prefijo = QStringLiteral("/bytes");
    binaria.cuerpo = QByteArray("\x00\xff\x10 fin", 7);
    binaria.tipo = "application/octet-stream";
    ServidorPrueba::Ruta falta;
    falta.prefijo = QStringLiteral("/falta");
    falta.status = 404;
    falta.cuerpo = "no";
    ServidorPrueba servidor({binaria, falta});
    ASSERT_TRUE(servidor.escucha());
    http::EstableceCertificados(CertificadoPrueba::una().certificado);

    const http::Respuesta r = http::Get(servidor.base() + QStringLiteral("/bytes/1"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.cuerpo, QByteArray("\x00\xff\x10 fin", 7));
    EXPECT_EQ(r.tipoContenido, "application/octet-stream");
    const http::Respuesta no = http::Get(servidor.base() + QStringLiteral("/falta"));
    EXPECT_EQ(no.status, 404);
    EXPECT_EQ(no.cuerpo, "no");
    EXPECT_EQ(servidor.RutasRecibidas(), QStringList({"/bytes/1", "/falta"}));
}

TEST_F(Http, SinLaAutoridadDePruebaElCertificadoSeRechaza)
{
    ServidorPrueba servidor(200, QStringLiteral("hola"));
    ASSERT_TRUE(servidor.escucha());
    http::Solicitud s;
    s.url = servidor.base();
    EXPECT_FALSE(ErrorDe(s).isEmpty());
    // Trusted for one request, or for every request.
    s.certificados = CertificadoPrueba::una().certificado;
    EXPECT_EQ(ErrorDe(s), "");
    http::EstableceCertificados(CertificadoPrueba::una().certificado);
    EXPECT_EQ(http::Get(servidor.base()).cuerpo, "hola");
}

TEST_F(Http, SoloHttpYHttps)
{
    const struct {
        const char* nombre;
        QString url;
        bool soloHttps;
    } casos[] = {
        {"ftp", "ftp://127.0.0.1:1/x", false},
        {"archivo", "file:///etc/hostname", false},
        {"http cuando se pide https", "http://127.0.0.1:1/x", true},
    };
    for (const auto& c : casos) {
        http::Solicitud s;
        s.url = c.url;
        s.soloHttps = c.soloHttps;
        EXPECT_TRUE(ErrorDe(s).contains("Unsupported protocol", Qt::CaseInsensitive))
            << c.nombre << ": " << ErrorDe(s).toStdString();
    }
}

// A URL or a header that holds a control character (a CR LF with a header
// after it, a lone LF, NUL) is refused before anything is sent, naming it;
// the server's first request is the sound one that follows, with exactly
// its headers. A value with accents goes.
TEST_F(Http, UnaDireccionOUnEncabezadoConCaracterDeControlNoSeEnvia)
{
    ServidorPrueba servidor(200, QStringLiteral("ok"));
    ASSERT_TRUE(servidor.escucha());
    http::EstableceCertificados(CertificadoPrueba::una().certificado);
    const QString nul(1, QChar(0));
    const struct {
        const char* nombre;
        QString ruta;
        QByteArray encabezado;
        QString error;
    } casos[] = {
        {"CR LF en la ruta", "/a\r\nX-Intruso: 1", "X-Prueba: 1",
         QString::fromUtf8("la dirección lleva caracteres de control (CR, LF) y no se envía al servidor")},
        {"NUL en la ruta", "/a" + nul + "b", "X-Prueba: 1",
         QString::fromUtf8("la dirección lleva un carácter de control (NUL) y no se envía al servidor")},
        {"CR LF en un encabezado", "/a", "X-Prueba: 1\r\nX-Intruso: 1",
         QString::fromUtf8("el encabezado X-Prueba lleva caracteres de control (CR, LF) y no se envía al servidor")},
        {"LF en un encabezado", "/a", "X-Prueba: 1\nX-Intruso: 1",
         QString::fromUtf8("el encabezado X-Prueba lleva un carácter de control (LF) y no se envía al servidor")},
    };
    for (const auto& c : casos) {
        http::Solicitud s;
        s.url = servidor.base() + c.ruta;
        s.metodo = "POST";
        s.cuerpo = "a=1";
        s.encabezados = {c.encabezado};
        EXPECT_EQ(ErrorDe(s), c.error) << c.nombre;
    }
    http::Solicitud bien;
    bien.url = servidor.base() + QStringLiteral("/bien");
    bien.encabezados = {QString::fromUtf8("X-Prueba: ñandú").toUtf8(), "Accept: text/plain"};
    EXPECT_EQ(http::Envia(bien).status, 200);
    const QJsonObject recibida = servidor.Solicitud();
    EXPECT_EQ(recibida.value("ruta").toString(), "/bien");
    QStringList encabezados;
    for (const QJsonValue& e : recibida.value("encabezados").toArray())
        encabezados << e.toArray().at(0).toString() + ": " + e.toArray().at(1).toString();
    encabezados.sort();
    // The server reads header bytes as Latin-1.
    EXPECT_EQ(encabezados, QStringList({"Accept: text/plain", "Host: " + servidor.base().mid(8),
                                        "X-Prueba: " + QString::fromLatin1(QString::fromUtf8("ñandú").toUtf8())}));
    EXPECT_EQ(servidor.RutasRecibidas(), QStringList());
}

TEST(HttpTexto, SegunElJuegoDeCaracteresDeLaRespuesta)
{
    const QString texto = QStringLiteral("Ñandú €");
    const struct {
        QByteArray tipo;
        QByteArray cuerpo;
        QString esperado;
    } casos[] = {
        {"", texto.toUtf8(), texto},
        {"text/plain", texto.toUtf8(), texto},
        {"text/plain; charset=utf-8", texto.toUtf8(), texto},
        {"text/plain; Charset=\"windows-1252\"", QByteArray("\xd1\x61nd\xfa \x80"), texto},
        {"text/plain; charset=desconocido", texto.toUtf8(), texto},
    };
    for (const auto& c : casos) {
        http::Respuesta r;
        r.tipoContenido = c.tipo;
        r.cuerpo = c.cuerpo;
        EXPECT_EQ(r.texto(), c.esperado) << c.tipo.toStdString();
    }
}

TEST(HttpSegmento, EscapaTodoMenosLoNoReservado)
{
    EXPECT_EQ(http::CodificaSegmento(QStringLiteral("AZaz09-._~")), "AZaz09-._~");
    EXPECT_EQ(http::CodificaSegmento(QStringLiteral("a/b?c&d e+f%")), "a%2Fb%3Fc%26d%20e%2Bf%25");
    EXPECT_EQ(http::CodificaSegmento(QStringLiteral("ñ")), "%C3%B1");
}
