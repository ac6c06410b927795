#include "arrancador_grabador.h"

#include "startup/acceso_web.h"
#include "support/servidor_https.h"

#include <QJsonArray>
#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

class SignOn : public ConLanzador {
protected:
    void SetUp() override
    {
        ConLanzador::SetUp();
        ASSERT_TRUE(CertificadoPrueba::una().error.isEmpty()) << CertificadoPrueba::una().error.toStdString();
        EstableceCertificadosVexaCore(CertificadoPrueba::una().certificado);
    }
    static QString Comando(const QString& base)
    {
        return QStringLiteral("msedge --app=") + base + QStringLiteral("/ventas/pedidos?directo=1");
    }
    // The body the back end must get for the fixture's connection and user.
    static QString CuerpoEsperado()
    {
        return QStringLiteral("servidor=srv01%5CSQLEXPRESS&baseDatos=EMPRESA&usuarioSql=EMPRESA"
                              "&passwordSql=clave-sql%20%C3%B1&usuarioSistema=juan"
                              "&passwordSistema=secreta%261&modulo=ventas%2Fpedidos&nombreSesion=")
               + CodificarURL(NombrePrograma() + QStringLiteral("|juan|PUESTO1"));
    }
    void ExpectSinClaves(const QString& texto)
    {
        EXPECT_FALSE(texto.contains(QLatin1String("secreta"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QLatin1String("clave-sql"))) << texto.toStdString();
    }
};

} // namespace

TEST(CodificarURL, EscapaSegunElCaracter)
{
    struct Caso { const char* nombre; QString texto; QString codificado; };
    const Caso casos[] = {
        {"sin escape", "AZaz09-._~", "AZaz09-._~"},
        {"blanco", "a b", "a%20b"},
        {"ampersand, mas, igual, barras", "&+=/\\", "%26%2B%3D%2F%5C"},
        {"control", QString(QChar(9)), "%09"},
        {"enie", QStringLiteral("ñ"), "%C3%B1"},
        {"euro", QStringLiteral("€"), "%E2%82%AC"},
        {"fuera del plano basico, entero", QStringLiteral("😀"), "%F0%9F%98%80"},
        {"mitad de par suelta", QString(QChar(0xD83D)), "%ED%A0%BD"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CodificarURL(c.texto), c.codificado) << c.nombre;
}

TEST(DireccionDirecta, DireccionBaseYModulo)
{
    struct Caso { const char* nombre; QString comando; QString url; QString base; QString modulo; };
    const Caso casos[] = {
        {"sin comillas, corta en el blanco", "msedge --app=https://h:8443/a/b?directo=1 --x",
         "https://h:8443/a/b?directo=1", "https://h:8443", "a/b"},
        {"comillas dobles con blancos", "msedge --APP=\"https://h/a b?x=1&directo=1\" --x",
         "https://h/a b?x=1&directo=1", "https://h", "a b"},
        {"comillas simples", "msedge --app='https://h/m#f?directo=1'", "https://h/m#f?directo=1",
         "https://h", "m"},
        {"sin --app=", "msedge https://h/m?directo=1", "", "", ""},
        {"--app= vacio", "msedge --app=   ", "", "", ""},
        {"sin ://", "msedge --app=h/m?directo=1", "h/m?directo=1", "", ""},
        {"sin camino", "msedge --app=https://h?directo=1", "https://h?directo=1",
         "https://h?directo=1", ""},
    };
    for (const auto& c : casos) {
        const QString url = ExtraerUrlApp(c.comando);
        EXPECT_EQ(url, c.url) << c.nombre;
        EXPECT_EQ(ObtenerBaseUrl(url), c.base) << c.nombre;
        EXPECT_EQ(ObtenerModulo(url), c.modulo) << c.nombre;
    }
}

TEST_F(SignOn, DireccionesQueNoSonDeAccesoDirectoSeDeclinan)
{
    for (const char* comando : {"msedge", "msedge https://h/m?directo=1", "msedge --app=https://h/m",
                                "msedge --app=h/m?directo=1", "msedge --app=https://h?directo=1"})
        EXPECT_FALSE(AbrirModuloWeb(QString::fromLatin1(comando), true)) << comando;
    EXPECT_TRUE(mensajes_.mensajes().isEmpty());
    EXPECT_TRUE(grabador_.inicios.isEmpty());
}

TEST_F(SignOn, UnDatoFaltanteSeDiceAntesDePedirNada)
{
    const QString v = QStringLiteral("x");
    struct Caso { int vacio; const char* mensaje; };
    const Caso casos[] = {{0, "Falta serverBaseUrl."}, {1, "Falta modulo."},
                          {2, "Falta servidor SQL."}, {3, "Falta base de datos."},
                          {4, "Falta usuario SQL."}, {5, "Falta clave SQL."},
                          {6, "Falta usuario del sistema."}, {7, "Falta clave del sistema."}};
    for (const auto& c : casos) {
        QString valores[8] = {"https://h", "m", v, v, v, v, v, v};
        valores[c.vacio] = QStringLiteral("  ");
        QString mensaje = QStringLiteral("antes");
        EXPECT_FALSE(AbrirConTicket(valores[0], valores[1], valores[2], valores[3], valores[4],
                                    valores[5], valores[6], valores[7], "s", mensaje));
        EXPECT_EQ(mensaje, QString::fromLatin1(c.mensaje));
    }
    EXPECT_TRUE(grabador_.inicios.isEmpty());
}

TEST(MensajeErrorTicket, PistaSegunElEstado)
{
    struct Caso { int status; const char* pista; };
    const Caso casos[] = {
        {400, "La solicitud llego a VexaCore, pero algun dato enviado no es valido. Revisar nombres de campos y modulo."},
        {401, "VexaCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y credenciales SQL."},
        {403, "VexaCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y credenciales SQL."},
        {404, "No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que VexaCore tenga publicado POST /api/kt5/auth-ticket."},
        {405, "El endpoint existe, pero no acepta POST. Revisar la ruta /api/kt5/auth-ticket en VexaCore."},
        {500, "VexaCore recibio la solicitud pero fallo del lado servidor. Revisar logs de VexaCore."},
        {599, "VexaCore recibio la solicitud pero fallo del lado servidor. Revisar logs de VexaCore."},
        {409, "Revisar respuesta HTTP y logs de VexaCore."},
    };
    for (const auto& c : casos) {
        const QString mensaje = MensajeErrorTicket(c.status, "u", "b", "m", "s", "d", "juan", "  ");
        EXPECT_TRUE(mensaje.endsWith(QStringLiteral("\r\nPista: ") + QString::fromLatin1(c.pista)))
            << c.status << " " << mensaje.toStdString();
    }
}

TEST_F(SignOn, Respuesta404MuestraElEstadoYLaPista)
{
    ServidorPrueba servidor(404, QStringLiteral("Not Found"));
    ASSERT_TRUE(servidor.escucha());
    PonIni(QStringLiteral("ServidorVexaCore"), servidor.base() + QStringLiteral("/"));
    mensajes_.responde(vb::vbOK);

    EXPECT_TRUE(AbrirModuloWeb(Comando(servidor.base()), true));

    const QString url = servidor.base() + QStringLiteral("/api/kt5/auth-ticket");
    ASSERT_EQ(mensajes_.mensajes().size(), 1);
    const auto& visto = mensajes_.mensajes().first();
    EXPECT_EQ(visto.texto,
              QStringLiteral("No se pudo obtener el ticket de VexaCore.") + kCrLf + kCrLf
                  + QStringLiteral("HTTP: 404") + kCrLf + QStringLiteral("URL llamada: ") + url
                  + kCrLf + QStringLiteral("URL base: ") + servidor.base() + kCrLf
                  + QStringLiteral("Modulo: ventas/pedidos") + kCrLf
                  + QStringLiteral("Servidor/Base SQL: srv01\\SQLEXPRESS / EMPRESA") + kCrLf
                  + QStringLiteral("Usuario sistema: juan") + kCrLf + kCrLf
                  + QStringLiteral("Pista: No existe el endpoint en esa URL. Revisar serverBaseUrl, "
                                   "puerto y que VexaCore tenga publicado POST /api/kt5/auth-ticket.")
                  + kCrLf + kCrLf + QStringLiteral("Respuesta VexaCore:") + kCrLf
                  + QStringLiteral("Not Found"));
    EXPECT_EQ(visto.estilo, vb::vbCritical);
    EXPECT_EQ(visto.titulo, QStringLiteral("VexaCore"));
    ExpectSinClaves(visto.texto);
    EXPECT_TRUE(grabador_.inicios.isEmpty());

    // What the back end got: the credentials only in the POST body.
    const QJsonObject solicitud = servidor.Solicitud();
    EXPECT_EQ(solicitud.value("metodo").toString(), QStringLiteral("POST"));
    EXPECT_EQ(solicitud.value("ruta").toString(), QStringLiteral("/api/kt5/auth-ticket"));
    EXPECT_EQ(solicitud.value("tipo").toString(),
              QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    EXPECT_EQ(solicitud.value("acepta").toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(solicitud.value("cuerpo").toString(), CuerpoEsperado());
}

TEST_F(SignOn, ConTicketAbreElNavegadorEnModoApp)
{
    struct Caso { const char* nombre; QString respuesta; QString ticket; };
    const Caso casos[] = {{"simple", "abc\n", "abc"},
                          {"con signos, recortado", QStringLiteral(" a+b/ñ \r\n"), "a%2Bb%2F%C3%B1"}};
    for (const auto& c : casos) {
        ServidorPrueba servidor(200, c.respuesta);
        ASSERT_TRUE(servidor.escucha());
        PonIni(QStringLiteral("ServidorVexaCore"), servidor.base());
        grabador_.inicios.clear();

        EXPECT_TRUE(AbrirModuloWeb(Comando(servidor.base()), true)) << c.nombre;

        ASSERT_EQ(grabador_.inicios.size(), 1) << c.nombre;
        EXPECT_EQ(grabador_.inicios[0].programa, navegador_);
        EXPECT_EQ(grabador_.inicios[0].argumentos,
                  QStringList{QStringLiteral("--app=") + servidor.base()
                              + QStringLiteral("/kt5/consume?t=") + c.ticket})
            << c.nombre;
        EXPECT_EQ(servidor.Solicitud().value("cuerpo").toString(), CuerpoEsperado()) << c.nombre;
    }
    EXPECT_TRUE(mensajes_.mensajes().isEmpty());
}

TEST_F(SignOn, UnaBaseConBarraFinalLaPierdeYSinNavegadorAbreElPredeterminado)
{
    ServidorPrueba servidor(200, QStringLiteral("t1"));
    ASSERT_TRUE(servidor.escucha());
    PonIni(QStringLiteral("ServidorVexaCore"), servidor.base());
    PonIni(QStringLiteral("Navegador"), QStringLiteral("no-existe-en-el-path"));

    QString mensaje;
    EXPECT_TRUE(AbrirConTicket(servidor.base() + QStringLiteral("/ "), "m", "s", "d", "u", "p",
                               "juan", "c", "", mensaje));
    EXPECT_EQ(mensaje, QString());
    EXPECT_EQ(grabador_.urls, QStringList{servidor.base() + QStringLiteral("/kt5/consume?t=t1")});
    const QJsonObject solicitud = servidor.Solicitud();
    EXPECT_EQ(solicitud.value("ruta").toString(), QStringLiteral("/api/kt5/auth-ticket"));
    // A blank session name leaves its field out.
    EXPECT_EQ(solicitud.value("cuerpo").toString(),
              QStringLiteral("servidor=s&baseDatos=d&usuarioSql=u&passwordSql=p"
                             "&usuarioSistema=juan&passwordSistema=c&modulo=m"));
}

TEST_F(SignOn, UnaRespuestaLargaSeMuestraCortadaA500)
{
    ServidorPrueba servidor(409, QString(800, QLatin1Char('x')));
    ASSERT_TRUE(servidor.escucha());
    PonIni(QStringLiteral("ServidorVexaCore"), servidor.base());
    mensajes_.responde(vb::vbOK);

    EXPECT_TRUE(AbrirModuloWeb(Comando(servidor.base()), true));

    ASSERT_EQ(mensajes_.mensajes().size(), 1);
    EXPECT_TRUE(mensajes_.mensajes()[0].texto.endsWith(
        QStringLiteral("Pista: Revisar respuesta HTTP y logs de VexaCore.\r\n\r\n"
                       "Respuesta VexaCore:\r\n")
        + QString(500, QLatin1Char('x'))));
}

TEST_F(SignOn, LasClavesSoloVanPorHttpsALaDireccionConfigurada)
{
    ServidorPrueba servidor(200, QStringLiteral("ok"));
    ASSERT_TRUE(servidor.escucha());
    const QString puerto = servidor.base().mid(servidor.base().lastIndexOf(QLatin1Char(':')));
    struct Caso { const char* nombre; QString configurado; QString baseMenu; QString detalle; };
    const Caso casos[] = {
        {"sin direccion configurada", "", servidor.base(),
         "no hay direccion de VexaCore configurada en este puesto (tb417mw.ini, [VexaGestion] "
         "ServidorVexaCore)."},
        {"configurada por http", "http://127.0.0.1" + puerto, "http://127.0.0.1" + puerto,
         "la direccion de VexaCore configurada no es https: http://127.0.0.1" + puerto},
        // An https address refused for what it carries says what that is.
        {"configurada con una ruta", servidor.base() + "/vexacore", servidor.base(),
         "la direccion de VexaCore configurada lleva la ruta /vexacore (solo se admite "
         "https://servidor[:puerto]): " + servidor.base() + "/vexacore"},
        {"configurada con una consulta", servidor.base() + "/?t=1", servidor.base(),
         "la direccion de VexaCore configurada lleva una consulta (?t=1) (solo se admite "
         "https://servidor[:puerto]): " + servidor.base() + "/?t=1"},
        {"configurada con usuario y clave", "https://juan:escondida@127.0.0.1" + puerto, servidor.base(),
         "la direccion de VexaCore configurada lleva usuario o clave (solo se admite "
         "https://servidor[:puerto]): https://127.0.0.1" + puerto},
        {"el menu pide http", servidor.base(), "http://127.0.0.1" + puerto,
         "las claves solo se envian por https a la direccion de VexaCore configurada: "
             + servidor.base()},
        {"el menu nombra otro servidor", servidor.base(), "https://localhost" + puerto,
         "las claves solo se envian por https a la direccion de VexaCore configurada: "
             + servidor.base()},
        {"el menu nombra otro puerto", servidor.base(), "https://127.0.0.1:1",
         "las claves solo se envian por https a la direccion de VexaCore configurada: "
             + servidor.base()},
    };
    for (const auto& c : casos) {
        PonIni(QStringLiteral("ServidorVexaCore"), c.configurado);
        mensajes_.reinicia();
        mensajes_.responde(vb::vbOK);

        EXPECT_TRUE(AbrirModuloWeb(Comando(c.baseMenu), true)) << c.nombre;

        ASSERT_EQ(mensajes_.mensajes().size(), 1) << c.nombre;
        EXPECT_EQ(mensajes_.mensajes()[0].texto,
                  QStringLiteral("No se pudo solicitar el ticket a VexaCore.") + kCrLf
                      + QStringLiteral("URL: ") + c.baseMenu + QStringLiteral("/api/kt5/auth-ticket")
                      + kCrLf + QStringLiteral("Modulo: ventas/pedidos") + kCrLf
                      + QStringLiteral("Base: srv01\\SQLEXPRESS / EMPRESA") + kCrLf
                      + QStringLiteral("Detalle: ") + c.detalle)
            << c.nombre;
        ExpectSinClaves(mensajes_.mensajes()[0].texto);
        EXPECT_FALSE(mensajes_.mensajes()[0].texto.contains(QLatin1String("escondida"))) << c.nombre;
    }
    EXPECT_TRUE(grabador_.inicios.isEmpty());

    // None of them reached the server: the first request it gets is this one.
    PonIni(QStringLiteral("ServidorVexaCore"), servidor.base());
    QString mensaje;
    EXPECT_TRUE(AbrirConTicket(servidor.base(), "ultimo", "s", "d", "u", "p", "juan", "c", "",
                               mensaje));
    EXPECT_TRUE(servidor.Solicitud().value("cuerpo").toString().endsWith(QLatin1String("&modulo=ultimo")));
}

TEST_F(SignOn, UnCertificadoNoConfiableNoRecibeNada)
{
    ServidorPrueba servidor(200, QStringLiteral("ok"));
    ASSERT_TRUE(servidor.escucha());
    PonIni(QStringLiteral("ServidorVexaCore"), servidor.base());
    EstableceCertificadosVexaCore({}); // the system's store does not know the test certificate
    mensajes_.responde(vb::vbOK);

    EXPECT_TRUE(AbrirModuloWeb(Comando(servidor.base()), true));

    ASSERT_EQ(mensajes_.mensajes().size(), 1);
    const QString texto = mensajes_.mensajes()[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudo solicitar el ticket a VexaCore.\r\nURL: ")
                                 + servidor.base() + QStringLiteral("/api/kt5/auth-ticket\r\n")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("\r\nDetalle: "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("certificate"))) << texto.toStdString();
    ExpectSinClaves(texto);
    EXPECT_TRUE(grabador_.inicios.isEmpty());
}

// A field with a control character (a CR LF with a header after it, a lone
// LF, NUL) is refused before any request goes: the message names the
// field, never a password; the first request the back end gets is the sound
// one after, with exactly its fields and headers.
TEST_F(SignOn, UnCampoConCaracterDeControlNoSeEnvia)
{
    ServidorPrueba servidor(200, QStringLiteral("t1"));
    ASSERT_TRUE(servidor.escucha());
    PonIni(QStringLiteral("ServidorVexaCore"), servidor.base());
    const char* nombres[] = {"modulo", "servidor", "baseDatos", "usuarioSql", "passwordSql",
                             "usuarioSistema", "passwordSistema", "nombreSesion"};
    const QString buenos[] = {"ventas/pedidos", "srv01\\SQLEXPRESS", "EMPRESA", "EMPRESA",
                              QStringLiteral("clave-sql ñ"), "juan", "secreta&1", "reparto|juan|PUESTO1"};
    const struct { const char* nombre; QString texto; QString aviso; } hostiles[] = {
        {"CR LF", QStringLiteral("\r\nX-Intruso: 1"),
         QString::fromUtf8("lleva caracteres de control (CR, LF) y no se envía al servidor")},
        {"LF", QStringLiteral("\nX-Intruso: 1"),
         QString::fromUtf8("lleva un carácter de control (LF) y no se envía al servidor")},
        {"NUL", QString(1, QChar(0)) + QStringLiteral("x"),
         QString::fromUtf8("lleva un carácter de control (NUL) y no se envía al servidor")},
    };
    const auto pide = [&](const QString (&v)[8], QString& mensaje) {
        return AbrirConTicket(servidor.base(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], mensaje);
    };
    for (const auto& h : hostiles) {
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(std::string(nombres[i]) + " con " + h.nombre);
            QString valores[8];
            std::copy(std::begin(buenos), std::end(buenos), valores);
            valores[i] += h.texto;
            QString mensaje;
            EXPECT_FALSE(pide(valores, mensaje));
            EXPECT_TRUE(mensaje.startsWith(QStringLiteral("No se pudo solicitar el ticket a VexaCore.\r\nURL: ")
                                           + servidor.base() + QStringLiteral("/api/kt5/auth-ticket\r\n")))
                << mensaje.toStdString();
            EXPECT_TRUE(mensaje.endsWith(QStringLiteral("\r\nDetalle: el campo ") + QLatin1String(nombres[i])
                                         + QLatin1Char(' ') + h.aviso))
                << mensaje.toStdString();
            ExpectSinClaves(mensaje);
        }
    }
    EXPECT_TRUE(grabador_.inicios.isEmpty());

    QString mensaje;
    EXPECT_TRUE(pide(buenos, mensaje)) << mensaje.toStdString();
    const QJsonObject solicitud = servidor.Solicitud();
    EXPECT_EQ(solicitud.value("cuerpo").toString(),
              QStringLiteral("servidor=srv01%5CSQLEXPRESS&baseDatos=EMPRESA&usuarioSql=EMPRESA"
                             "&passwordSql=clave-sql%20%C3%B1&usuarioSistema=juan&passwordSistema=secreta%261"
                             "&modulo=ventas%2Fpedidos&nombreSesion=reparto%7Cjuan%7CPUESTO1"));
    QStringList encabezados;
    for (const QJsonValue& e : solicitud.value("encabezados").toArray())
        encabezados << e.toArray().at(0).toString() + QStringLiteral(": ") + e.toArray().at(1).toString();
    encabezados.sort();
    EXPECT_EQ(encabezados,
              QStringList({"Accept: text/plain", "Content-Length: " + QString::number(solicitud.value("cuerpo").toString().size()),
                           "Content-Type: application/x-www-form-urlencoded; charset=utf-8",
                           "Host: " + servidor.base().mid(8)}));
    EXPECT_EQ(servidor.RutasRecibidas(), QStringList());
}
