#include "entorno_articulo.h"
#include "articles/programa_compras.h"
#include "platform/files/archivos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <sqlite3.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\n  " << l.join("\n  ").toStdString() << " }"; }

using Acceso = AccesoFrmArtAltaGrabar;

using namespace articulo;

namespace {

// The demo database on gDB with its point of sale DEMO_PDV (empty), and a
// fresh window set up as its load leaves it.
class GrabaArticulo : public PruebaVentanaArticulo {
protected:
    void SetUp() override
    {
        Prepara(QStringLiteral("GRABAR"));
        Acceso::CarpetaImagenes(v()) = QStringLiteral("IMAGENES\\");
        Acceso::DigitosCodigoBalanza(v()) = 5;
    }
    void TearDown() override
    {
        FuerzaModuloCompras(std::nullopt);
        PruebaVentanaArticulo::TearDown();
    }

    void Ajuste(const QString& clave, const QString& valor)
    {
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + "'");
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('") + clave
                       + "', 'DATOS', '" + valor + "', '')");
    }
    // The stored article shown as the window shows it.
    void Muestra(const QString& id)
    {
        v().Inicializa();
        QString sql = QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IdArticulo = '") + id + "'";
        gDB->AbrirRecordset(sql, Acceso::RsArticulo(v()), nullptr, ado::adOpenStatic);
        v().AsignarDatos();
        // The barcode the article was found by, as the barcode flow leaves it.
        const vb::Variant barras =
            base_->valor(QStringLiteral("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IdArticulo = '") + id + "'");
        Caja("Codigo")->setText(barras.isNull() ? QString() : barras.toString());
    }
    // A picture file to hand to the window.
    QString Imagen()
    {
        const QString ruta = archivos::CarpetaTemporal() + QStringLiteral("/origen.png");
        QImage imagen(60, 40, QImage::Format_RGB32);
        imagen.fill(Qt::green);
        imagen.save(ruta, "PNG");
        return ruta;
    }
    void ConImagen(const QString& ruta)
    {
        QImage imagen(60, 40, QImage::Format_RGB32);
        imagen.fill(Qt::green);
        v().imglogo->Picture(imagen);
        Caja("RutaImagen")->setText(ruta);
    }

};

TEST_F(GrabaArticulo, UnArticuloGuardadoGrabaSuFilaYSuPrecioDeLista)
{
    Muestra(QStringLiteral("1001"));
    Caja("Precio")->setText(QStringLiteral("2500"));
    Caja("Costo")->setText(QStringLiteral("1800"));
    Caja("Utl_P1")->setText(QStringLiteral("15"));
    v().ActualizarDatos();
    EXPECT_FALSE(v().HuboErrorGrabacion());
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRECIO1, Costo, PRECIO2, IdRubro, idTipo, IDUNIDAD, CODIGOBARRA, DESDETRIGGER "
                                   "FROM V_MA_ARTICULOS WHERE IdArticulo = '1001'")),
              QStringList{"2500\t1800\t1800\t\t   1\tUN\t7790001000011\t0"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRECIO1, Costo, PRECIO2, UTILIDAD, NOMBRE, IDMONEDA, TIPOLISTA, "
                                   "DESCRIPCIONARTICULO, RUBRO, idunidad FROM V_MA_PRECIOS "
                                   "WHERE IDARTICULO = '1001' AND IDLISTA = '   1' AND TIPOLISTA = 'V'")),
              QStringList{"2500\t1800\t1800\t15\tLISTA GENERAL\t   1\tV\tACEITE GIRASOL 1.5 L\t\tUN"});
    // Without a picture nothing is replicated.
    EXPECT_EQ(pdv_->filas(QStringLiteral("SELECT IdArticulo FROM V_MA_ARTICULOS")), QStringList());
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(GrabaArticulo, LosCodigosSalenDeSusDescripciones)
{
    const QStringList marcas = Filas(QStringLiteral("SELECT IdTipo, Descripcion FROM V_TA_TIPOARTICULO ORDER BY IdTipo"));
    const QString mayor = Filas(QStringLiteral("SELECT MAX(IDRubro) FROM V_TA_Rubros")).value(0);
    Muestra(QStringLiteral("1001"));
    Descripcion("IdRubro")->setText(QStringLiteral("LIMPIEZA"));
    Descripcion("idTipo")->setText(QStringLiteral("  "));
    Descripcion("IdUnidad")->setText(QStringLiteral("CAJA"));
    v().ActualizarDatos();
    EXPECT_FALSE(v().HuboErrorGrabacion());
    const QStringList rubro = Filas(QStringLiteral("SELECT IDRubro FROM V_TA_Rubros WHERE DESCRIPCION = 'LIMPIEZA'"));
    ASSERT_EQ(rubro.size(), 1);
    EXPECT_GT(rubro[0].trimmed().toInt(), mayor.trimmed().toInt());
    EXPECT_EQ(Caja("IdRubro")->text(), rubro[0]);
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdRubro, idTipo, IDUNIDAD FROM V_MA_ARTICULOS WHERE IdArticulo = '1001'")),
              QStringList{rubro[0] + "\t   1\tCJ"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdTipo, Descripcion FROM V_TA_TIPOARTICULO ORDER BY IdTipo")), marcas);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_Rubros WHERE IDRubro = ''")), QStringList{"0"});
}

TEST_F(GrabaArticulo, CodigoDeBalanzaYCodigoAutomatico)
{
    base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, Pesable) VALUES "
                                  "('12', 'QUESO DE BALANZA', 'KG', 1), ('13', 'SIN BARRAS', 'UN', 0)"));
    Muestra(QStringLiteral("12"));
    v().ChkFields[1]->setChecked(true);
    v().ActualizarDatos();
    EXPECT_EQ(Caja("Codigo")->text(), QStringLiteral("00012"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IdArticulo = '12'")),
              QStringList{"00012"});

    Ajuste(QStringLiteral("CodigoBarraAutomatico"), QStringLiteral("SI"));
    Muestra(QStringLiteral("1001"));
    v().ActualizarDatos();
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IdArticulo = '1001'")),
              QStringList{"7790001000011"});
    Muestra(QStringLiteral("13"));
    v().ActualizarDatos();
    EXPECT_EQ(Filas(QStringLiteral("SELECT CASE WHEN CODIGOBARRA = CAST(id AS varchar(25)) THEN 'si' ELSE CODIGOBARRA END FROM V_MA_ARTICULOS "
                                   "WHERE IdArticulo = '13'")),
              QStringList{"si"});
}

TEST_F(GrabaArticulo, ConLasDosClasesIgualesElPrecioSeGrabaUnaVez)
{
    Ajuste(QStringLiteral("ClasePrecioListaProv"), QStringLiteral(" "));
    Ajuste(QStringLiteral("ClasePrecioVenta"), QStringLiteral(""));
    Muestra(QStringLiteral("1001"));
    Caja("Precio")->setText(QStringLiteral("2600"));
    Caja("Costo")->setText(QStringLiteral("1900"));
    v().ActualizarDatos();
    EXPECT_FALSE(v().HuboErrorGrabacion());
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRECIO1, Costo FROM V_MA_ARTICULOS WHERE IdArticulo = '1001'")),
              QStringList{"2600\t1900"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRECIO1, Costo FROM V_MA_PRECIOS WHERE IDARTICULO = '1001' AND TIPOLISTA = 'V'")),
              QStringList{"2600\t1900"});
}

TEST_F(GrabaArticulo, UnGuionRechazadoNoDejaNadaNiSigue)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(base_->ruta().toUtf8().constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db,
                                "CREATE TRIGGER TR_RECHAZA BEFORE UPDATE OF PRECIO1 ON V_MA_PRECIOS "
                                "BEGIN SELECT RAISE(ABORT, 'precio rechazado'); END",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
    Ajuste(QStringLiteral("CodigoBarraAutomatico"), QStringLiteral("SI"));
    Muestra(QStringLiteral("1001"));
    Caja("Precio")->setText(QStringLiteral("2500"));
    Caja("Codigo")->clear();
    ConImagen(Imagen());
    mensajes.responde(vb::vbOK);
    v().ActualizarDatos();
    EXPECT_TRUE(v().HuboErrorGrabacion());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al Operador!"));
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QStringLiteral("precio rechazado")));
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRECIO1, CODIGOBARRA, RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = '1001'")),
              QStringList{"2350\t7790001000011\tNULL"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")), QStringList{"1"});
    EXPECT_FALSE(QDir(CarpetaFotos()).exists());
    EXPECT_EQ(pdv_->filas(QStringLiteral("SELECT IdArticulo FROM V_MA_ARTICULOS")), QStringList());
}

TEST_F(GrabaArticulo, LaImagenSeGuardaConSusMiniaturasYSeReplica)
{
    Muestra(QStringLiteral("1001"));
    ConImagen(Imagen());
    v().ActualizarDatos();
    EXPECT_FALSE(v().HuboErrorGrabacion());
    EXPECT_EQ(Filas(QStringLiteral("SELECT RutaImagen, Imagen, DESDETRIGGER FROM V_MA_ARTICULOS WHERE IdArticulo = '1001'")),
              QStringList{"IMAGENES\\1001.jpg\tNULL\t1"});
    EXPECT_TRUE(QFile::exists(CarpetaFotos() + QStringLiteral("/1001.jpg")));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(QFile::exists(CarpetaFotos() + QStringLiteral("/thumbs%1/1001.bmp").arg(i))) << i;
    EXPECT_EQ(pdv_->filas(QStringLiteral("SELECT IdArticulo, RutaImagen FROM V_MA_ARTICULOS")),
              QStringList{"1001\tIMAGENES\\1001.jpg"});
}

TEST_F(GrabaArticulo, UnArticuloNuevoConYSinLista)
{
    const struct {
        const char* caso;
        const char* lista;
        QStringList precios;
    } casos[] = {
        {"sin lista", " ", {}},
        {"lista general", "   1", {"   1\tLISTA GENERAL\t150\t100\t   1\tV\tALFAJOR O'SUR\tUN"}},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString id = QStringLiteral("900%1").arg(++n);
        v().Inicializa();
        Acceso::EsExistente(v()) = false;
        Acceso::EsNuevo(v()) = vb::Variant(true);
        v().pIdLista = QString::fromLatin1(c.lista);
        Caja("IdArticulo")->setText(id);
        Caja("Codigo")->setText(QStringLiteral("779000") + id);
        Caja("Descripcion")->setText(QStringLiteral("ALFAJOR O'SUR"));
        Caja("IdUnidad")->setText(QStringLiteral("UN"));
        Caja("Precio")->setText(QStringLiteral("150"));
        Caja("Costo")->setText(QStringLiteral("100"));
        v().ActualizarDatos();
        EXPECT_FALSE(v().HuboErrorGrabacion());
        EXPECT_EQ(Filas(QStringLiteral("SELECT Descripcion, PRECIO1, PRECIO2, IDUNIDAD FROM V_MA_ARTICULOS "
                                       "WHERE IdArticulo = '%1'").arg(id)),
                  QStringList{"ALFAJOR O'SUR\t150\t100\tUN"});
        EXPECT_EQ(Filas(QStringLiteral("SELECT IDLISTA, NOMBRE, PRECIO1, COSTO, IDMONEDA, TIPOLISTA, DESCRIPCIONARTICULO, "
                                       "idunidad FROM V_MA_PRECIOS WHERE IDARTICULO = '%1'").arg(id)),
                  c.precios);
        // The box of twelve units that holds for every article.
        EXPECT_EQ(Filas(QStringLiteral("SELECT IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente, PARATODOS FROM S_TA_EQUIV "
                                       "WHERE IdArticulo = '%1'").arg(id)),
                  QStringList{"CJ\tUN\t12\t1"});
    }
}

// A new article typed into the window as the operator leaves it before F2.
class AltaArticulo : public GrabaArticulo {
protected:
    void SetUp() override
    {
        GrabaArticulo::SetUp();
        // Above every automatic code of the demo.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('8999', 'TOPE')"));
        v().Inicializa();
    }
    void Completa()
    {
        Caja("Codigo")->setText(QStringLiteral("7790009000017"));
        Caja("Descripcion")->setText(QStringLiteral("ALFAJOR O'SUR"));
        Descripcion("IdRubro")->setText(QStringLiteral("GOLOSINAS"));
        Caja("Costo")->setText(QStringLiteral("100"));
        Caja("Precio")->setText(QStringLiteral("150"));
    }
    QStringList Articulo(const QString& id)
    {
        return Filas(QStringLiteral("SELECT Descripcion, IDUNIDAD, PRECIO1, PRECIO2, RutaImagen, CODIGOBARRA "
                                    "FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(id));
    }
};

TEST_F(AltaArticulo, UnArticuloNuevoConSusFilasImagenYReplica)
{
    Completa();
    ConImagen(Imagen());
    v().AltaArticulos();
    EXPECT_FALSE(v().HuboErrorGrabacion());
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(v().CodArtNuevo, QStringLiteral("9000"));
    EXPECT_EQ(Caja("IdArticulo")->text(), QStringLiteral("9000"));
    EXPECT_EQ(Articulo("9000"), QStringList{"ALFAJOR O'SUR\tUD\t150\t100\tIMAGENES\\9000.jpg\t7790009000017"});
    const QString rubro = Filas(QStringLiteral("SELECT IDRubro FROM V_TA_Rubros WHERE DESCRIPCION = 'GOLOSINAS'")).value(0);
    EXPECT_FALSE(rubro.trimmed().isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdRubro FROM V_MA_ARTICULOS WHERE IdArticulo = '9000'")), QStringList{rubro});
    EXPECT_EQ(Filas(QStringLiteral("SELECT Descripcion FROM V_TA_UNIDAD WHERE IdUnidad = 'UD'")), QStringList{"UNIDAD"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT IDLISTA, TIPOLISTA, PRECIO1, PRECIO2, NOMBRE, DESCRIPCIONARTICULO "
                                   "FROM V_MA_PRECIOS WHERE IDARTICULO = '9000'")),
              QStringList{"   1\tV\t150\t100\tLISTA GENERAL\tALFAJOR O'SUR"});
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(QFile::exists(CarpetaFotos() + QStringLiteral("/thumbs%1/9000.bmp").arg(i))) << i;
    EXPECT_EQ(pdv_->filas(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS")),
              QStringList{"9000\tALFAJOR O'SUR"});
}

TEST_F(AltaArticulo, UnaDescripcionDeCientoCincuentaSeGuardaEntera)
{
    Completa();
    const QString larga = QStringLiteral("GALLETITAS DULCES ") + QString(150 - 18, u'X');
    Caja("Descripcion")->setText(larga + QStringLiteral("SOBRA"));
    v().AltaArticulos();
    EXPECT_FALSE(v().HuboErrorGrabacion());
    EXPECT_EQ(Filas(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo = '9000'")), QStringList{larga});
    EXPECT_EQ(Filas(QStringLiteral("SELECT DESCRIPCIONARTICULO FROM V_MA_PRECIOS WHERE IDARTICULO = '9000'")),
              QStringList{larga});
}

TEST_F(AltaArticulo, UnCodigoDeBarrasConocidoActualizaElArticulo)
{
    Caja("Codigo")->setText(QStringLiteral("7790001000011"));
    Caja("Descripcion")->setText(QStringLiteral("ACEITE DE GIRASOL"));
    Caja("Precio")->setText(QStringLiteral("2400"));
    v().AltaArticulos();
    EXPECT_FALSE(v().HuboErrorGrabacion());
    EXPECT_EQ(Caja("IdArticulo")->text(), QStringLiteral("1001"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT Descripcion, PRECIO1 FROM V_MA_ARTICULOS WHERE IdArticulo = '1001'")),
              QStringList{"ACEITE DE GIRASOL\t2400"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IdArticulo = '9000'")), QStringList{"0"});
}

TEST_F(AltaArticulo, UnPrecioRechazadoNoDejaNada)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(base_->ruta().toUtf8().constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db,
                                "CREATE TRIGGER TR_RECHAZA BEFORE INSERT ON V_MA_PRECIOS "
                                "BEGIN SELECT RAISE(ABORT, 'lista cerrada'); END",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
    Completa();
    ConImagen(Imagen());
    mensajes.responde(vb::vbOK);
    v().AltaArticulos();
    EXPECT_TRUE(v().HuboErrorGrabacion());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QStringLiteral("lista cerrada")));
    EXPECT_EQ(Articulo("9000"), QStringList());
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_Rubros WHERE DESCRIPCION = 'GOLOSINAS'")), QStringList{"0"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = '9000'")), QStringList{"0"});
    EXPECT_FALSE(QFile::exists(CarpetaFotos() + QStringLiteral("/9000.jpg")));
    EXPECT_EQ(v().CodArtNuevo, QString());
    EXPECT_EQ(pdv_->filas(QStringLiteral("SELECT IdArticulo FROM V_MA_ARTICULOS")), QStringList());
}

TEST_F(AltaArticulo, OtroPuestoTomaElCodigoYSeEligeElSiguiente)
{
    Completa();
    int llamadas = 0;
    Acceso::AntesDeGrabar(v()) = [&](const QString& codigo) {
        if (llamadas++ == 0)
            base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('%1', 'OTRO PUESTO')")
                               .arg(codigo));
    };
    v().AltaArticulos();
    EXPECT_FALSE(v().HuboErrorGrabacion());
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(v().CodArtNuevo, QStringLiteral("9001"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo IN ('9000', '9001') "
                                   "ORDER BY IdArticulo")),
              (QStringList{"9000\tOTRO PUESTO", "9001\tALFAJOR O'SUR"}));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// The automatic code from the articles present, by case.
TEST_F(AltaArticulo, ElCodigoAutomatico)
{
    const struct {
        const char* caso;
        QStringList codigos;     // the articles present
        const char* barras;      // a further article's barcode ("" none)
        const char* esperado;
    } casos[] = {
        {"ninguno", {}, "", "1"},
        {"ceros a la izquierda", {"7", "00041"}, "", "00042"},
        {"crece el largo", {"999", "12"}, "", "1000"},
        {"letras no cuentan", {"12", "A99", "1E5"}, "", "13"},
        {"ocupado como barras: el primer hueco", {"1", "2", "4"}, "5", "3"},
        {"ocupado sin hueco: el siguiente", {"1", "2", "3"}, "4", "5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        base_->ejecuta(QStringLiteral("DELETE FROM V_MA_ARTICULOS"));
        base_->ejecuta(QStringLiteral("DELETE FROM V_MA_PRECIOS"));
        for (const QString& codigo : c.codigos)
            base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('%1', 'X')").arg(codigo));
        if (*c.barras)
            base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CODIGOBARRA) VALUES "
                                          "('BARRAS', 'B', '%1')").arg(QLatin1String(c.barras)));
        v().Inicializa();
        Caja("Descripcion")->setText(QStringLiteral("NUEVO ") + QLatin1String(c.caso));
        Caja("Codigo")->clear();
        v().AltaArticulos();
        EXPECT_FALSE(v().HuboErrorGrabacion());
        EXPECT_EQ(v().CodArtNuevo, QLatin1String(c.esperado));
    }
}

} // namespace
