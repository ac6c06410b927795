/*
 * Checks how a FrmArtAlta window looks up an article by its barcode and downloads its picture,
 * using canned answers from a loopback ServidorPrueba. A test sets up the routes, points the
 * window at them through ApuntaA, the WSArticulos row or the picture server address, calls
 * ObtenerDescMaestra or DescargarImagen, and then compares boxes, labels, out parameters and
 * received paths. The addresses have to be in place before the call. ServidorImagenes extends
 * ServicioArticulos, and both save or clean up what outlives a window: the static picture server
 * address and the downloaded file.
 */
#include "entorno_maestra.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest finds PrintTo through the namespace of the argument's type, so both overloads stay in
// the global namespace beside Qt's types and not in the anonymous one below. One entry per line
// keeps long path lists comparable.
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\n  " << l.join("\n  ").toStdString() << " }"; }

struct AccesoFrmArtAltaServicio {
    static void CarpetaImagenes(FrmArtAlta& v, const QString& carpeta) { v.CarpetaImagenes = carpeta; }
};

using namespace maestra;

namespace {

// An array holding one article, with names but no codes. The first test looks the same names up in
// the tables, so both must change together.
const QByteArray kGalletitas =
    R"([{"descripcion": "GALLETITAS", "descRubro": "ALMACEN", "descMarca": "DULCOR", "descUnidad": "UNIDAD"}])";

// The articles service below "/articulos/" beside the product-information
// service, both on one loopback server.
class ServicioArticulos : public BaseMaestra {
protected:
    // The base SetUp goes first because the lines after it already use ventana_.
    void SetUp() override
    {
        BaseMaestra::SetUp();
        // The function hands back a reference to a static value, so an address set by one test
        // would still be there for the next one unless it is saved here.
        imagenesAnterior_ = FrmArtAlta::DireccionServidorImagenes();
        // With the box unticked ObtenerDescMaestra returns an empty description, as
        // SinBusquedaSinServicioOSinCodigo shows.
        ventana_->ChkBaseMaestra->setChecked(true);
    }
    void TearDown() override
    {
        FrmArtAlta::DireccionServidorImagenes() = imagenesAnterior_;
        BaseMaestra::TearDown();
    }
    // Configures the address of the articles service. The text goes into the SQL as it is, so
    // prefijo must hold no single quote.
    void Articulos(const QString& prefijo)
    {
        // Removing the old row first lets a test call this repeatedly, as the loop in
        // RespuestasSinDescripcion does for each new server.
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'WSArticulos'"));
        // The value is stored with a blank on each side, so the exact paths expected later also
        // show that the window trims it.
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES "
                                      "('WSArticulos', 'DATOS', ' ")
                       + prefijo + QStringLiteral(" ', '')"));
    }
    static ServidorPrueba::Ruta Servicio(int status, const QByteArray& cuerpo)
    {
        ServidorPrueba::Ruta r;
        r.prefijo = QStringLiteral("/articulos/");
        r.status = status;
        r.cuerpo = cuerpo;
        r.tipo = "application/json; charset=utf-8";
        return r;
    }
    // Reads back the code stored for a name, so the tests need not assume how codes are numbered.
    QString Codigo(const char* tabla, const char* columna, const char* descripcion)
    {
        return base_->valor(QStringLiteral("SELECT %1 FROM %2 WHERE descripcion = '%3'")
                                .arg(QLatin1String(columna), QLatin1String(tabla), QLatin1String(descripcion)))
            .toString();
    }
    QString Proceso() const { return ventana_->LblProceso->text(); }
    // The label's background is the Window role of its palette.
    QColor FondoProceso() const { return ventana_->LblProceso->palette().color(QPalette::Window); }

    QString imagenesAnterior_;
};

TEST_F(ServicioArticulos, UnArticuloEncontradoDaSusCodigosYPideLaImagenYLosPrecios)
{
    ServidorPrueba servidor({Servicio(200, kGalletitas), Ruta("/ProductInfo/", 200, Respuesta({})),
                             Ruta("/ProductImage/", 200, Png(), "image/png")});
    ApuntaA(servidor);
    Articulos(servidor.base() + QStringLiteral("/articulos/"));
    bool error = false;
    QString mensaje;
    // The blanks around the barcode must be gone in the request, which is compared exactly below.
    EXPECT_EQ(ventana_->ObtenerDescMaestra(QStringLiteral(" ") + kEan + QStringLiteral(" "), error, mensaje),
              QStringLiteral("GALLETITAS"));
    EXPECT_FALSE(error);
    EXPECT_EQ(mensaje, QString());

    const QString rubro = Codigo("v_ta_rubros", "idrubro", "ALMACEN");
    const QString marca = Codigo("V_TA_TipoArticulo", "idtipo", "DULCOR");
    const QString unidad = Codigo("v_ta_unidad", "idunidad", "UNIDAD");
    // Two empty strings would compare equal, so without these checks the box comparisons below
    // could pass with no code stored at all.
    EXPECT_FALSE(rubro.isEmpty());
    EXPECT_FALSE(marca.isEmpty());
    EXPECT_FALSE(unidad.isEmpty());
    EXPECT_EQ(Caja("IdRubro")->text(), rubro);
    EXPECT_EQ(Caja("IdTipo")->text(), marca);
    EXPECT_EQ(Caja("IdUnidad")->text(), unidad);
    // The three names fill the first labels in order, and the remaining two keep their "..." text.
    QStringList rotulos;
    for (QLabel* l : ventana_->lblDesc)
        rotulos << l->text();
    EXPECT_EQ(rotulos, (QStringList{"ALMACEN", "DULCOR", "UNIDAD", "...", "..."}));
    // The window's boxes stay: only the picture and the prices are asked for.
    EXPECT_EQ(Caja("Descripcion")->text(), QString());
    EXPECT_FALSE(ventana_->imglogo->Picture().isNull());
    const QStringList rutas = servidor.RutasRecibidas();
    // An ASSERT, since the indexing below needs three entries. Their order matters too: articles
    // service, product information, then picture.
    ASSERT_EQ(rutas.size(), 3);
    EXPECT_EQ(rutas[0], QStringLiteral("/articulos/") + kEan);
    EXPECT_TRUE(rutas[1].startsWith(kRutaApi + QStringLiteral("/ProductInfo/") + kEan));
    EXPECT_TRUE(rutas[2].startsWith(kRutaApi + QStringLiteral("/ProductImage/") + kEan));
}

TEST_F(ServicioArticulos, SinDescripcionONombresEnBlancoNoCreanCodigos)
{
    // A single object instead of an array must work as well. The three names are missing in
    // different ways: descRubro is blank, descMarca is absent and descUnidad is null.
    ServidorPrueba servidor({Servicio(200, R"({"descripcion": "YERBA", "descRubro": " ", "descUnidad": null})"),
                             Ruta("/ProductInfo/", 200, Respuesta({}))});
    ApuntaA(servidor);
    Articulos(servidor.base() + QStringLiteral("/articulos/"));
    ventana_->ChkBaseMaestra->setCheckState(Qt::PartiallyChecked);  // counts as ticked
    bool error = false;
    QString mensaje;
    // Counted before the lookup, so that rows already in the table do not matter.
    const int rubros = base_->valor(QStringLiteral("SELECT COUNT(*) FROM v_ta_rubros")).toInt();
    EXPECT_EQ(ventana_->ObtenerDescMaestra(kEan, error, mensaje), QStringLiteral("YERBA"));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM v_ta_rubros")).toInt(), rubros);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM v_ta_unidad WHERE descripcion = ''")).toInt(), 0);
    EXPECT_EQ(Caja("IdRubro")->text(), QString());
    EXPECT_EQ(Caja("IdUnidad")->text(), QString());
}

// Answers that give no description take the product-information service's
// full lookup and end in the not-found message; a blank one asks nothing more.
TEST_F(ServicioArticulos, RespuestasSinDescripcion)
{
    const struct {
        const char* caso;
        int status;
        QByteArray cuerpo;
        // Whether a second request, to /ProductInfo/, is expected after the articles service has
        // answered.
        bool consultaProductos;
    } casos[] = {
        {"vacia", 200, " [ ] ", false},
        {"sin descripcion", 200, R"([{"descripcion": "  "}])", true},
        {"no es JSON", 200, "servicio en mantenimiento", true},
        {"no es un objeto", 200, "[\"GALLETITAS\"]", true},
        {"no encontrado", 404, R"({"descripcion": "NO"})", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case gets its own server, so the list of received paths starts empty and the count
        // at the end of the pass belongs to that case alone.
        ServidorPrueba servidor({Servicio(c.status, c.cuerpo), Ruta("/ProductInfo/", 404, "{}")});
        ApuntaA(servidor);
        Articulos(servidor.base() + QStringLiteral("/articulos/"));
        bool error = false;
        QString mensaje;
        EXPECT_EQ(ventana_->ObtenerDescMaestra(kEan, error, mensaje), QString());
        EXPECT_TRUE(error);
        EXPECT_EQ(mensaje, QStringLiteral("Actualmente el codigo informado no existe en la base maestra"));
        // The same text must reach both the out parameter and the label.
        EXPECT_EQ(Proceso(), mensaje);
        EXPECT_EQ(FondoProceso(), QColor(Qt::white));
        EXPECT_EQ(servidor.RutasRecibidas().size(), c.consultaProductos ? 2 : 1);
    }
}

TEST_F(ServicioArticulos, SinConexionConsultaElServicioDeProductos)
{
    // The 404 for the picture must not turn a found product into an error.
    ServidorPrueba servidor({Ruta("/ProductInfo/", 200, Respuesta({})), Ruta("/ProductImage/", 404, "")});
    ApuntaA(servidor);
    // Nothing is expected to listen on port 1, so the connection fails and no status or body comes
    // back.
    Articulos(QStringLiteral("https://127.0.0.1:1/articulos/"));
    bool error = false;
    QString mensaje;
    EXPECT_EQ(ventana_->ObtenerDescMaestra(kEan, error, mensaje), QStringLiteral("GALLETITAS DULCES 300 G"));
    EXPECT_FALSE(error);
    // Here the product-information lookup fills the boxes, whereas Descripcion stays empty when
    // the articles service has given the description.
    EXPECT_EQ(Caja("Descripcion")->text(), QStringLiteral("GALLETITAS DULCES 300 G"));
    EXPECT_EQ(Caja("Codigo")->text(), kEan);
}

TEST_F(ServicioArticulos, ElCodigoVaEscapadoEnElCamino)
{
    ServidorPrueba servidor({Servicio(404, "")});
    ApuntaA(servidor);
    Articulos(servidor.base() + QStringLiteral("/articulos/"));
    bool error = false;
    QString mensaje;
    // The outer blanks are trimmed and the inner characters escaped: blank to %20, "/" to %2F, "?"
    // to %3F. Unescaped, the slash would add a path segment and the question mark would start a
    // query.
    ventana_->ObtenerDescMaestra(QStringLiteral(" 77 90/1?x "), error, mensaje);
    EXPECT_EQ(servidor.RutasRecibidas().value(0), QStringLiteral("/articulos/77%2090%2F1%3Fx"));
}

TEST_F(ServicioArticulos, SinBusquedaSinServicioOSinCodigo)
{
    bool error = false;
    QString mensaje;
    ventana_->ChkBaseMaestra->setChecked(false);
    EXPECT_EQ(ventana_->ObtenerDescMaestra(kEan, error, mensaje), QString());
    EXPECT_EQ(Proceso(), QStringLiteral("Consultando Base Maestra DESACTIVADA..."));
    EXPECT_EQ(FondoProceso(), QColor(255, 255, 0));
    EXPECT_FALSE(error);

    ventana_->ChkBaseMaestra->setChecked(true);
    // No WSArticulos row has been written yet in this test, so the ticked box now leads to the
    // configuration notice, which does not count as an error.
    EXPECT_EQ(ventana_->ObtenerDescMaestra(kEan, error, mensaje), QString());
    EXPECT_EQ(Proceso(), QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, "
                                        "Configuracion del Sistema, Solapa Articulos"));
    EXPECT_FALSE(error);

    Articulos(QStringLiteral("https://127.0.0.1:1/articulos/"));
    // The answer is queued before the call because the message box opens inside
    // ObtenerDescMaestra.
    mensajes.responde(vb::vbOK);
    EXPECT_EQ(ventana_->ObtenerDescMaestra(QStringLiteral("  "), error, mensaje), QString());
    EXPECT_TRUE(error);
    // The out parameter and the message box carry different texts for the same blank code.
    EXPECT_EQ(mensaje, QStringLiteral("Debe informar el codigo."));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("Debe informar el numero de Codigo de Barras"));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al Operador"));
}

// The picture server, below the picture folder "IMAGENES\".
class ServidorImagenes : public ServicioArticulos {
protected:
    void SetUp() override
    {
        ServicioArticulos::SetUp();
        AccesoFrmArtAltaServicio::CarpetaImagenes(*ventana_, QStringLiteral("IMAGENES\\"));
        // The blanks must not reach the file name: " 3002 " gives TMP_3002.jpg.
        Caja("IdArticulo")->setText(QStringLiteral(" 3002 "));
        archivo_ = archivos::CarpetaPrograma() + QStringLiteral("\\IMAGENES\\TMP_3002.jpg");
        // A file left by an interrupted run would make the existence checks meaningless.
        QFile::remove(archivos::RutaLocal(archivo_));
    }
    void TearDown() override
    {
        QFile::remove(archivos::RutaLocal(archivo_));
        ServicioArticulos::TearDown();
    }
    static ServidorPrueba::Ruta Imagen(int status, const QByteArray& cuerpo, const QByteArray& tipo)
    {
        ServidorPrueba::Ruta r;
        r.prefijo = QStringLiteral("/UPC/");
        r.status = status;
        r.cuerpo = cuerpo;
        r.tipo = tipo;
        return r;
    }
    // Kept with backslashes, the form expected in RutaImagen; it goes through RutaLocal before any
    // access to the disk.
    QString archivo_;
};

TEST_F(ServidorImagenes, LaImagenBajadaSeMuestraYQuedaParaGrabar)
{
    ServidorPrueba servidor({Imagen(200, Png(Qt::blue), "image/png")});
    FrmArtAlta::DireccionServidorImagenes() = servidor.base();
    Caja("Codigo")->setText(QStringLiteral(" 779/1 "));
    ventana_->DescargarImagen();
    // " 779/1 " is trimmed in the box to "779/1", and only the request escapes the slash, giving
    // 779%2F1 before ".png".
    EXPECT_EQ(servidor.RutasRecibidas(), QStringList{"/UPC/779%2F1.png"});
    EXPECT_EQ(Caja("Codigo")->text(), QStringLiteral("779/1"));
    EXPECT_EQ(ventana_->lblMensaje->text(), QStringLiteral("Imagen descargada con exito..."));
    EXPECT_EQ(ventana_->imglogo->Picture().size(), QSize(40, 20));
    // The name comes from the article's id and ends in .jpg, even though the server sent a PNG.
    EXPECT_EQ(Caja("RutaImagen")->text(), archivo_);
    EXPECT_TRUE(QFile::exists(archivos::RutaLocal(archivo_)));
    EXPECT_TRUE(ventana_->PicLogo->UltimaPintura().has_value());
}

TEST_F(ServidorImagenes, SinImagenNoQuedaArchivo)
{
    const struct {
        const char* caso;
        int status;
        // The first case sends a valid picture with status 404, so the status alone must reject
        // it. The second sends status 200 and an image type with HTML inside, so the content must
        // be checked too.
        QByteArray cuerpo;
    } casos[] = {{"no encontrada", 404, Png()}, {"no es imagen", 200, "<html>no</html>"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorPrueba servidor({Imagen(c.status, c.cuerpo, "image/png")});
        FrmArtAlta::DireccionServidorImagenes() = servidor.base();
        Caja("Codigo")->setText(kEan);
        ventana_->DescargarImagen();
        EXPECT_EQ(ventana_->lblMensaje->text(), QStringLiteral("No se encontro la imagen para el Codigo ") + kEan);
        EXPECT_FALSE(QFile::exists(archivos::RutaLocal(archivo_)));
        EXPECT_EQ(Caja("RutaImagen")->text(), QString());
        EXPECT_TRUE(ventana_->imglogo->Picture().isNull());
    }
}

TEST_F(ServidorImagenes, SinCodigoLoPide)
{
    ServidorPrueba servidor({Imagen(200, Png(), "image/png")});
    FrmArtAlta::DireccionServidorImagenes() = servidor.base();
    // An empty optional stands for a cancelled prompt: the window shows the notice and sends no
    // request.
    mensajes.respondeEntrada(std::nullopt);
    ventana_->DescargarImagen();
    EXPECT_EQ(ventana_->lblMensaje->text(),
              QStringLiteral("para descargar la imagen debe informar el codigo de barras..."));
    mensajes.respondeEntrada(QStringLiteral(" 7790 "));
    ventana_->DescargarImagen();
    EXPECT_EQ(Caja("Codigo")->text(), QStringLiteral("7790"));
    // Cancelling leaves the code empty, so the second call prompts again. The single path below
    // comes from that call, with " 7790 " trimmed.
    EXPECT_EQ(mensajes.dialogos(), (QStringList{"Entrada: Ingrese el codigo de barras",
                                                "Entrada: Ingrese el codigo de barras"}));
    EXPECT_EQ(servidor.RutasRecibidas(), QStringList{"/UPC/7790.png"});
}

} // namespace
