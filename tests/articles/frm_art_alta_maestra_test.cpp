#include "entorno_maestra.h"
#include "articles/frm_art_alta.h"
#include "platform/files/archivos.h"
#include "platform/http/http.h"
#include "support/servidor_https.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\n  " << l.join("\n  ").toStdString() << " }"; }

struct AccesoFrmArtAlta {
    static QString NombreArchivoCache(const FrmArtAlta& v, const QString& codigo) { return v.NombreArchivoCache(codigo); }
    static QString URLEncode(FrmArtAlta& v, const QString& texto, bool plus) { return v.URLEncode(texto, plus); }
    static QString URLDecode(FrmArtAlta& v, const QString& texto, bool plus) { return v.URLDecode(texto, plus); }
};

using namespace maestra;

TEST_F(BaseMaestra, PreciosDeReferenciaConLaMejorOfertaVigente)
{
    ServidorPrueba servidor({Ruta("/ProductInfo/", 200,
                                  Respuesta({Precio("Coto", Hoy(), "1500", 3, true),
                                             Precio("Dia", Hoy(), "1200.0", 5, true),
                                             Precio("Jumbo", "2024-03-07T10:00:00", "1234.5", 0, false)}))});
    ApuntaA(servidor);
    EXPECT_EQ(ventana_->ObtenerDescMaestra2025(kEan, false, QString(), true), "");
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(Filas(), QStringList({"Coto|" + hoy + "|$ 1500,00|3|SI|https://oferta.example/Coto normal",
                                    "Dia|" + hoy + "|$ 1200,00|5|SI|https://oferta.example/Dia verde negrita",
                                    "Jumbo|07/03/24|$ 1234,50|0|NO|https://oferta.example/Jumbo rojo"}));
    ASSERT_EQ(ventana_->PreciosReferencia().size(), 3);
    EXPECT_EQ(ventana_->PreciosReferencia()[2].priceDate, QDate(2024, 3, 7));
    EXPECT_EQ(ventana_->PreciosReferencia()[2].currentPrice, vb::Moneda::fromRaw(12345000));
    EXPECT_EQ(servidor.RutasRecibidas(), QStringList({kRutaApi + "/ProductInfo/" + kEan + "?ApiKey=Q2xhdmUrZGUvcHJ1ZWJh"}));
    EXPECT_EQ(ventana_->LblProceso->text(), "Consultando Base Maestra...");
    EXPECT_EQ(ventana_->LblProceso->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(ventana_->Label9->property("Tag").toString(), kEan);
    EXPECT_EQ(ventana_->URL_SERVICE, servidor.base() + kRutaApi);
    EXPECT_EQ(ventana_->API_KEY, kClave);
    // llenarlist True: no box and no output touched.
    EXPECT_EQ(Caja("Descripcion")->text(), "");
    EXPECT_EQ(ventana_->pDescription, "");
    EXPECT_EQ(ventana_->ImageName, "galletitas.png");
}

TEST_F(BaseMaestra, QueFilaEsLaMejorYCualesEstanVencidas)
{
    const struct {
        const char* nombre;
        QStringList precios;
        QStringList colores;
    } casos[] = {
        {"empate: queda la primera",
         {Precio("A", Hoy(), "900", 1, true), Precio("B", Hoy(), "900", 1, true)},
         {"verde negrita", "normal"}},
        {"ayer no es mejor ni vencida; hace cinco dias, vencida",
         {Precio("A", Hoy(-1), "100", 1, true), Precio("B", Hoy(-5), "50", 1, true), Precio("C", Hoy(-4), "60", 1, true)},
         {"normal", "rojo", "normal"}},
        {"precio cero no impide a la siguiente",
         {Precio("A", Hoy(), "0", 1, true), Precio("B", Hoy(1), "80", 2, true)},
         {"normal", "verde negrita"}},
        {"sin disponibilidad ni cantidad",
         {Precio("A", Hoy(), "10", 1, false), Precio("B", Hoy(), "20", 0, true), Precio("C", Hoy(), "30", 4, true)},
         {"rojo", "rojo", "verde negrita"}},
        {"sin precios", {}, {}},
    };
    for (const auto& c : casos) {
        ServidorPrueba servidor({Ruta("/ProductInfo/", 200, Respuesta(c.precios))});
        ApuntaA(servidor);
        ventana_->ObtenerDescMaestra2025(kEan, false, QString(), true);
        // What follows each row's offer address: its colour and weight.
        QStringList obtenidos;
        for (const QString& fila : Filas())
            obtenidos << fila.mid(fila.lastIndexOf(QLatin1String("https://"))).section(QLatin1Char(' '), 1);
        EXPECT_EQ(obtenidos, c.colores) << c.nombre;
    }
}

TEST_F(BaseMaestra, BusquedaCompletaLlenaLaVentanaYTraeLaImagen)
{
    ServidorPrueba servidor({Ruta("/ProductInfo/", 200, Respuesta({})), Ruta("/ProductImage/", 200, Png(), "image/png")});
    ApuntaA(servidor);
    ventana_->ChkBaseMaestra->setChecked(true);
    EXPECT_EQ(ventana_->ObtenerDescMaestra2025(kEan, false, QString(), false), "GALLETITAS DULCES 300 G");
    EXPECT_EQ(Caja("Codigo")->text(), kEan);
    EXPECT_EQ(Caja("Descripcion")->text(), "GALLETITAS DULCES 300 G");
    EXPECT_EQ(Descripcion("idTipo")->text(), "ARCOR");
    EXPECT_EQ(Descripcion("IdUnidad")->text(), "UNIDAD");
    EXPECT_EQ(ventana_->pDescriptionBrand, "ARCOR");
    EXPECT_EQ(ventana_->pDescriptionUnitOfMeasurement, "UNIDAD");
    EXPECT_EQ(ventana_->pImageLinkToDownload, "https://img.example/g.png");
    EXPECT_EQ(ventana_->pImageName, "galletitas.png");
    EXPECT_EQ(ventana_->ImageName, "galletitas.jpg");
    // No cache folder: the user's private temporary folder.
    const QString archivo = QDir(archivos::CarpetaTemporal()).filePath(QStringLiteral("galletitas.jpg"));
    EXPECT_EQ(Caja("RutaImagen")->text(), archivo);
    EXPECT_EQ(ventana_->imglogo->Picture().size(), QSize(40, 20));
    EXPECT_TRUE(ventana_->PicLogo->UltimaPintura().has_value());
    EXPECT_EQ(servidor.RutasRecibidas(), QStringList({kRutaApi + "/ProductInfo/" + kEan + "?ApiKey=" + kClave,
                                                      kRutaApi + "/ProductImage/" + kEan + "?ApiKey=" + kClave
                                                          + "&format=JPG"}));

    // The saved picture answers the next lookup without a request.
    ventana_->ObtenerDescMaestra2025(kEan, false, QString(), false);
    EXPECT_EQ(servidor.RutasRecibidas(), QStringList({kRutaApi + "/ProductInfo/" + kEan + "?ApiKey=" + kClave}));
}

TEST_F(BaseMaestra, LaCarpetaDeCacheGuardaUnArchivoPorProducto)
{
    QTemporaryDir cache;
    Pone(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY"), QStringLiteral(" ") + cache.path() + QStringLiteral(" "));
    ServidorPrueba servidor({Ruta("/ProductInfo/", 200, Respuesta({}, QStringLiteral("null"))),
                             Ruta("/ProductImage/111", 200, Png(Qt::red), "image/png"),
                             Ruta("/ProductImage/222", 200, Png(Qt::blue), "image/png")});
    ApuntaA(servidor);
    ventana_->ChkBaseMaestra->setChecked(true);
    ventana_->ObtenerDescMaestra2025(QStringLiteral("111"), false, QString(), false);
    ventana_->ObtenerDescMaestra2025(QStringLiteral("222"), false, QString(), false);
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files, QDir::Name), QStringList({"111.jpg", "222.jpg"}));
    EXPECT_EQ(Caja("RutaImagen")->text(), QDir(cache.path()).filePath(QStringLiteral("222.jpg")));
    EXPECT_EQ(ventana_->imglogo->Picture().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(BaseMaestra, NombreDelArchivoDeCacheSinCarpetas)
{
    const struct {
        QString imageName;
        QString codigo;
        QString archivo;
    } casos[] = {
        {"ABC.12.png", kEan, "ABC.jpg"},
        {"foto-1_a.png", kEan, "foto-1_a.jpg"},
        {"../../etc/clave.png", kEan, kEan + ".jpg"},
        {"/tmp/x/y", "77-90 1", "tmpxy.jpg"},
        {"", "77/90?1", "77901.jpg"},
        {".jpg", "sin digitos", "producto.jpg"},
    };
    for (const auto& c : casos) {
        ventana_->ImageName = c.imageName;
        EXPECT_EQ(AccesoFrmArtAlta::NombreArchivoCache(*ventana_, c.codigo), c.archivo) << c.imageName.toStdString();
    }
}

TEST_F(BaseMaestra, LoQueNoEsImagenSeBorraYLaVentanaQuedaComoEstaba)
{
    ServidorPrueba servidor({Ruta("/ProductInfo/", 200, Respuesta({})),
                             Ruta("/ProductImage/", 200, "<html>no es una imagen</html>", "text/html")});
    ApuntaA(servidor);
    ventana_->ChkBaseMaestra->setChecked(true);
    Caja("RutaImagen")->setText(QStringLiteral("previa.jpg"));
    ventana_->ObtenerDescMaestra2025(kEan, false, QString(), true);
    EXPECT_EQ(Caja("RutaImagen")->text(), "previa.jpg");
    EXPECT_TRUE(ventana_->imglogo->Picture().isNull());
    EXPECT_FALSE(QFile::exists(QDir(archivos::CarpetaTemporal()).filePath(QStringLiteral("galletitas.jpg"))));
}

TEST_F(BaseMaestra, RespuestasQueNoTraenDatos)
{
    const QString cuerpoError = QStringLiteral(R"({"error":{"message":"  "}})");
    const struct {
        const char* nombre;
        int status;
        QString cuerpo;
        QString error;
    } casos[] = {
        {"no encontrado", 404, "{}", "HTTP Status = 404"},
        {"codigo desconocido", 200, R"({"error":{"message":"barcode not found"}})",
         "No se ha encontrado el CODIGO de BARRAS en nuestro web service"},
        {"otro mensaje", 200, R"({"error": {"message":"Servicio suspendido"}})", "Servicio suspendido"},
        {"marca en mayusculas, miembro con otro nombre", 200, R"({"ERROR":{"message":"x"}})", "Object required"},
        {"mensaje en blanco", 200, cuerpoError, cuerpoError},
        {"blanco antes del nombre", 200, R"({ "data":{"description":"x"}})", R"({ "data":{"description":"x"}})"},
        {"dato nulo", 200, R"({"data":{"description":null,"prices":[]}})", "Invalid use of Null"},
        {"json roto", 200, R"(x{"data": 1)", "Error parsing JSON"},
    };
    for (const auto& c : casos) {
        ServidorPrueba servidor(c.status, c.cuerpo);
        ApuntaA(servidor);
        EXPECT_FALSE(ventana_->GetProductInfo(kEan)) << c.nombre;
        EXPECT_EQ(ventana_->ErrMessage, c.error) << c.nombre;
    }

    ServidorPrueba servidor(404, QStringLiteral("{}"));
    ApuntaA(servidor);
    ventana_->ObtenerDescMaestra2025(kEan, false, QString(), true);
    EXPECT_EQ(ventana_->LblProceso->text(),
              "No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: \r\n\r\n"
              "HTTP Status = 404");
    EXPECT_TRUE(ventana_->ListView1->topLevelItemCount() == 0);
    QString error;
    const QString destino = QDir(archivos::CarpetaTemporal()).filePath(QStringLiteral("icono.ico"));
    EXPECT_FALSE(ventana_->DownloadProductImage(kEan, destino, error, QStringLiteral("JPG")));
    EXPECT_EQ(error, "HTTP Status: 404");
    EXPECT_FALSE(ventana_->DownloadCommerceFavIcon(QStringLiteral("Coto"), destino, error));
    EXPECT_EQ(error, "HTTP Status: 404");
    EXPECT_FALSE(QFile::exists(destino));
}

TEST_F(BaseMaestra, SinClaveOSinHttpsNoSeEnviaNada)
{
    ServidorPrueba servidor(200, QString::fromUtf8(Respuesta({})));
    ApuntaA(servidor, QStringLiteral("   "));
    EXPECT_EQ(ventana_->ObtenerDescMaestra2025(kEan, false, QString(), false), "");
    EXPECT_TRUE(ventana_->ErrMessage.contains("WS_PRODUCTINFO_API_KEY")) << ventana_->ErrMessage.toStdString();
    EXPECT_TRUE(ventana_->LblProceso->text().endsWith(ventana_->ErrMessage));

    Pone(QStringLiteral("WS_PRODUCTINFO_URL"), QStringLiteral("http://127.0.0.1:1") + kRutaApi);
    Pone(QStringLiteral("WS_PRODUCTINFO_API_KEY"), kClave);
    EXPECT_EQ(ventana_->ObtenerDescMaestra2025(kEan, false, QString(), false), "");
    EXPECT_TRUE(ventana_->ErrMessage.contains("no es https")) << ventana_->ErrMessage.toStdString();
    EXPECT_FALSE(ventana_->ErrMessage.contains(kClave));
    EXPECT_TRUE(servidor.RutasRecibidas().isEmpty());

    // A blank address takes the built-in https one.
    Pone(QStringLiteral("WS_PRODUCTINFO_URL"), QStringLiteral(" "));
    Pone(QStringLiteral("WS_PRODUCTINFO_API_KEY"), QStringLiteral(""));
    ventana_->ObtenerDescMaestra2025(kEan, false, QString(), true);
    EXPECT_EQ(ventana_->URL_SERVICE, FrmArtAlta::DireccionServicioPorDefecto());
    EXPECT_TRUE(ventana_->URL_SERVICE.startsWith("https://"));
    EXPECT_TRUE(ventana_->URL_SERVICE.endsWith(":5712/api/v1"));
}

TEST_F(BaseMaestra, UnServidorQueNoContestaTerminaAlVencerLaEspera)
{
    ServidorPrueba::Ruta calla;
    calla.calla = true;
    ServidorPrueba servidor({calla});
    ApuntaA(servidor);
    http::EstableceEsperas(2000, 2000);
    EXPECT_FALSE(ventana_->GetProductInfo(kEan));
    EXPECT_TRUE(ventana_->ErrMessage.contains("Timeout", Qt::CaseInsensitive)) << ventana_->ErrMessage.toStdString();
}

TEST_F(BaseMaestra, ElCodigoYElComercioVanEscapadosEnElCamino)
{
    ServidorPrueba servidor(404, QStringLiteral("{}"));
    ApuntaA(servidor);
    ventana_->GetProductInfo(QStringLiteral("77/90?a&b"));
    QString error;
    ventana_->DownloadCommerceFavIcon(QStringLiteral("Día & Cía/1"), QStringLiteral("/dev/null"), error,
                                      QStringLiteral("ICO"));
    EXPECT_EQ(servidor.RutasRecibidas(),
              QStringList({kRutaApi + "/ProductInfo/77%2F90%3Fa%26b?ApiKey=" + kClave,
                           kRutaApi + "/CommerceFavIcon/D%C3%ADa%20%26%20C%C3%ADa%2F1?ApiKey=" + kClave
                               + "&format=ICO"}));
}

TEST_F(BaseMaestra, LaRespuestaSeLeeEnSuJuegoDeCaracteres)
{
    const QString texto = QStringLiteral(R"({"data":{"description":"Té Ñandú","prices":[]}})");
    const struct {
        QByteArray tipo;
        QByteArray cuerpo;
    } casos[] = {
        {"application/json", texto.toUtf8()},
        {"application/json; charset=ISO-8859-1", texto.toLatin1()},
        {"text/plain; charset=\"windows-1252\"", archivos::A1252(texto)},
    };
    for (const auto& c : casos) {
        ServidorPrueba servidor({Ruta("/ProductInfo/", 200, c.cuerpo, c.tipo)});
        ApuntaA(servidor);
        EXPECT_TRUE(ventana_->GetProductInfo(kEan)) << ventana_->ErrMessage.toStdString();
        EXPECT_EQ(ventana_->Description, "Té Ñandú") << c.tipo.toStdString();
    }
}

TEST_F(BaseMaestra, IconoDeComercioSoloCuandoFalta)
{
    ServidorPrueba servidor({Ruta("/CommerceFavIcon/", 200, Png(), "image/x-icon")});
    ApuntaA(servidor);
    ventana_->ObtenerDescMaestra2025(kEan, false, QString(), true);  // reads the settings
    servidor.RutasRecibidas();
    const QString icono = QDir(archivos::CarpetaTemporal()).filePath(QStringLiteral("coto.ico"));
    EXPECT_TRUE(ventana_->TryGetFavIconCommerce(QStringLiteral("Coto"), icono).toBool());
    EXPECT_TRUE(ventana_->TryGetFavIconCommerce(QStringLiteral("Coto"), icono).toBool());
    EXPECT_EQ(servidor.RutasRecibidas(), QStringList({kRutaApi + "/CommerceFavIcon/Coto?ApiKey=" + kClave + "&format=ICO"}));
    QFile f(icono);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Png());
}

TEST(FrmArtAltaURL, EscapeDeDirecciones)
{
    FrmArtAlta ventana;
    EXPECT_EQ(AccesoFrmArtAlta::URLEncode(ventana, QStringLiteral("a+b c"), true), "a%2Bb%20c");
    EXPECT_EQ(AccesoFrmArtAlta::URLEncode(ventana, QStringLiteral("https://h/a b?x=1%"), false),
              "https://h/a%20b?x=1%25");
    EXPECT_EQ(AccesoFrmArtAlta::URLEncode(ventana, QStringLiteral("ñ"), false), "%F1");
    EXPECT_EQ(AccesoFrmArtAlta::URLEncode(ventana, QString(2048, u'a'), false), QString(2048, u'a'));
    try {
        AccesoFrmArtAlta::URLEncode(ventana, QString(2049, u'a'), false);
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, static_cast<long>(static_cast<qint32>(0x8004D700)));
        EXPECT_EQ(e.Description, "URL parameter too long");
        EXPECT_EQ(e.Source, "URLUtility.URLEncode");
    }
    EXPECT_EQ(AccesoFrmArtAlta::URLDecode(ventana, QStringLiteral("a%2Bb+c%F1"), true), "a+b cñ");
}
