/*
 * Drives the article entry window on a demo database and compares what its boxes, flags, labels
 * and pictures hold after one call with expected values. The fixture opens the database, fixes two
 * decimals, builds the window and replaces its catalogue lookup with a recorder, so a displayed
 * article leaves a trace instead of running a query. Tests seed boxes, settings or rows, call the
 * price calculation, the reset, the display or the picture loader, and read the result through the
 * public widgets or an accessor struct. Settings, the purchase module override, the decimals
 * source and the picture folder outlive a single window, so teardown or the test itself has to put
 * them back.
 */
#include "../data/entorno_datos.h"
#include "articles/frm_art_alta.h"
#include "articles/programa_compras.h"
#include "common/formatos.h"
#include "platform/files/archivos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <memory>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The accessors return references, so a test can seed a member before a call and read the same
// member afterwards. The struct stays outside the unnamed namespace below, because a type declared
// in there could not be named by a friend declaration in a class header.
struct AccesoFrmArtAltaDatos {
    static void CalculaPrecio(FrmArtAlta& v, const QString& campo, bool desdeUtilidad)
    {
        v.CalculaPrecio(campo, desdeUtilidad);
    }
    static ado::Recordset& RsArticulo(FrmArtAlta& v) { return v.RsArticulo; }
    static vb::Moneda& UltimoPrecio(FrmArtAlta& v) { return v.UltimoPrecio; }
    static vb::Moneda& UltimoCosto(FrmArtAlta& v) { return v.UltimoCosto; }
    static vb::Moneda& UltimaUtilidad(FrmArtAlta& v) { return v.UltimaUtilidad; }
    static vb::Moneda& TasaIVAVigente(FrmArtAlta& v) { return v.TasaIVAVigente; }
    static bool& PrecioConIVA(FrmArtAlta& v) { return v.PrecioConIVA; }
    static bool& EsExistente(FrmArtAlta& v) { return v.EsExistente; }
    static bool& Grabando(FrmArtAlta& v) { return v.Grabando; }
    static QString& CarpetaImagenes(FrmArtAlta& v) { return v.CarpetaImagenes; }
    static QString& ClasePrecio(FrmArtAlta& v) { return v.mClasePrecio; }
    static FrmArtAlta::ConsultaCatalogo& Catalogo(FrmArtAlta& v) { return v.consultaCatalogo_; }
};
using Acceso = AccesoFrmArtAltaDatos;

namespace {

// Turns a flag into one letter so that it fits in the recorded lookup text: false and true end up
// as F and V in "7790001000011|F||V".
QString Marca(bool b)
{
    return b ? QStringLiteral("V") : QStringLiteral("F");
}

// Takes money as text with a decimal comma, such as "157,3", so that an expected amount never
// passes through a binary floating point literal.
vb::Moneda M(const char* texto)
{
    return vb::Moneda::fromText(QString::fromLatin1(texto));
}

// The demo database on gDB, two configured decimals, a fresh window whose
// catalogue lookup is recorded instead of run.
class VentanaArticulo : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        // The database comes before the window, since the window's methods work on gDB.
        base_ = AbreDemoEnGDB(QStringLiteral("ARTALTA"));
        // Formatted prices depend on this source. Without a fixed answer of two decimals, texts
        // such as "157,30" would not be stable.
        fuentesFormatos().cantidadDecimales = [] { return QStringLiteral("2"); };
        ventana_ = std::make_unique<FrmArtAlta>();
        // The replacement notes its four arguments in call order and returns an empty string. It
        // captures the fixture, so the window must not outlive it; TearDown destroys the window
        // first for that reason.
        Acceso::Catalogo(*ventana_) = [this](const QString& codigo, bool pError, const QString& mensaje,
                                             bool llenarlist) {
            consultas_ << QStringLiteral("%1|%2|%3|%4")
                              .arg(codigo, Marca(pError), mensaje, Marca(llenarlist));
            return QString();
        };
        // Clears pictures that an interrupted run may have left on disk, because a leftover
        // 1001.bmp would change which file the picture search finds.
        QDir(CarpetaFotos()).removeRecursively();
    }
    void TearDown() override
    {
        // The window goes first, while the database behind its recordset still exists. The
        // database object itself is released last, after the base class has finished its own
        // teardown.
        ventana_.reset();
        // The override is not part of the window. Left set, it would carry over into the tests
        // that run next.
        FuerzaModuloCompras(std::nullopt);
        fuentesFormatos().cantidadDecimales = nullptr;
        QDir(CarpetaFotos()).removeRecursively();
        PruebaDatos::TearDown();
        base_.reset();
    }

    FrmArtAlta& v() { return *ventana_; }
    QLineEdit* Caja(const char* dataField)
    {
        // Boxes are found by their DataField property, compared with case, and the first match
        // wins. This keeps the tests independent of positions in txtFields.
        for (QLineEdit* c : v().txtFields)
            if (c && c->property("DataField").toString() == QLatin1String(dataField))
                return c;
        // An unknown field name is reported as a test failure and yields null. Callers use the
        // pointer directly, so pass only names that the window's boxes carry.
        ADD_FAILURE() << dataField;
        return nullptr;
    }
    void Pone(const QString& clave, const QString& valor)
    {
        // An UPDATE changes only a key that already has a row; a missing key stays missing without
        // an error. The value is pasted into the SQL literal, so an apostrophe has to be passed
        // doubled.
        base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + valor
                       + QStringLiteral("' WHERE CLAVE = '") + clave + QStringLiteral("'"));
    }
    // RsArticulo on the article, as the barcode check leaves it.
    void AbreArticulo(const QString& id)
    {
        QString sql = QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IdArticulo = '") + id + QStringLiteral("'");
        // Tests display articles several times on one window, so the recordset of the previous
        // round is closed before it is opened again.
        gDB->CierraRecordset(Acceso::RsArticulo(v()));
        gDB->AbrirRecordset(sql, Acceso::RsArticulo(v()));
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_FALSE(Acceso::RsArticulo(v()).EOF_());
    }
    void MuestraArticulo(const QString& id)
    {
        // AsignarDatos takes its values from the row on which RsArticulo stands, so the recordset
        // has to be opened before the call.
        AbreArticulo(id);
        v().AsignarDatos();
    }

    // The picture folder of the demo ("IMAGENES\" below the program folder).
    static QString CarpetaFotos() { return archivos::CarpetaPrograma() + QStringLiteral("/IMAGENES"); }
    // The same folder as the window spells it, with a trailing backslash. Files are written
    // through CarpetaFotos, while tooltips and path boxes are compared with this form.
    static QString CarpetaConfigurada() { return RutaAbsoluta(QStringLiteral("IMAGENES\\")); }
    static void EscribeImagen(const QString& relativa, const QColor& color)
    {
        const QString ruta = CarpetaFotos() + QLatin1Char('/') + relativa;
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        // The size is tied to ColorFoto, which samples pixel 20,10, the middle of 40 x 20. Change
        // both together.
        QImage imagen(40, 20, QImage::Format_RGB32);
        imagen.fill(color);
        // The format is taken from the file suffix, so "1001.jpg" is saved as JPG and "1001.bmp"
        // as BMP.
        ASSERT_TRUE(imagen.save(ruta, QFileInfo(ruta).suffix().toUpper().toLatin1().constData())) << ruta.toStdString();
    }
    // Writes plain text under a picture name, so the file is found by the search but cannot be
    // decoded.
    static void EscribeTexto(const QString& relativa)
    {
        const QString ruta = CarpetaFotos() + QLatin1Char('/') + relativa;
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una imagen\r\n");
    }
    // The colour at the middle of the picture held by imglogo.
    QColor ColorFoto() { return v().imglogo->Picture().pixelColor(20, 10); }

    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<FrmArtAlta> ventana_;
    // One entry per lookup in the form code|pError|message|llenarlist. The list is not emptied
    // between the displays of one test, so a test with several displays looks at the last entry.
    QStringList consultas_;
};

} // namespace

// --- The price rule ------------------------------------------------------------------

TEST_F(VentanaArticulo, PrecioYUtilidadSegunLaDireccion)
{
    // The direction comes from two inputs. With desdeUtilidad true the price is computed from cost
    // and margin whatever the field; with false, "Costo" also computes the price, "Precio"
    // computes the margin back from the price, and another field changes nothing. Field names
    // match without regard to case.
    struct Caso {
        const char* nombre;
        const char* campo;
        bool desdeUtilidad;
        bool conIva;
        bool exento;
        const char* costo;
        const char* utilidad;
        const char* precio;
        const char* tasa;
        const char* precioEsperado;
        const char* utilidadEsperada;
        const char* ultimoPrecio;  // 999 stands for unchanged
    };
    // Forward: cost 100 plus 30 % is 130, times 1,21 is 157,30. Back: 157,30 / 1,21 is 130, which
    // is 30 % over 100. An exempt article, or a master that holds prices without tax, skips the
    // 1,21, so cost 3 and price 10 give 7 / 3, or 233,33 %. A margin of 0 or less leaves the price
    // alone. A cost of 0, or a net price not above the cost, gives margin 0: 110 / 1,21 is about
    // 90,91, below 100, and the result is not negative.
    const Caso casos[] = {
        {"precio desde la utilidad", "Utl_P1", true, true, false, "100", "30", "1", "21", "157,30", "30", "157,3"},
        {"el costo cambia", "Costo", false, true, false, "100", "30", "1", "21", "157,30", "30", "157,3"},
        {"costo en minusculas", "costo", false, true, false, "100", "30", "1", "21", "157,30", "30", "157,3"},
        {"desde la utilidad con cualquier campo", "TasaIVA", true, true, false, "100", "30", "1", "21", "157,30",
         "30", "157,3"},
        {"utilidad desde el precio", "Precio", false, true, false, "100", "1", "157,30", "21", "157,30", "30", "999"},
        {"PRECIO en mayusculas", "PRECIO", false, true, false, "100", "1", "157,30", "21", "157,30", "30", "999"},
        {"sin IVA en el maestro", "Precio", false, false, false, "3", "1", "10", "21", "10", "233,33", "999"},
        {"precio sin IVA en el maestro", "Costo", false, false, false, "100", "30", "1", "21", "130,00", "30",
         "130"},
        {"exento: sin IVA", "Costo", false, true, true, "100", "30", "1", "21", "130,00", "30", "130"},
        {"exento: utilidad sin sacar IVA", "Precio", false, true, true, "100", "1", "130", "21", "130", "30", "999"},
        {"utilidad 0: nada cambia", "Costo", false, true, false, "100", "0", "55", "21", "55", "0", "999"},
        {"utilidad negativa: nada cambia", "Utl_P1", true, true, false, "100", "-5", "55", "21", "55", "-5", "999"},
        {"costo 0", "Precio", false, true, false, "0", "40", "157,30", "21", "157,30", "0", "999"},
        {"neto igual al costo", "Precio", false, true, false, "100", "40", "121", "21", "121", "0", "999"},
        {"neto bajo el costo", "Precio", false, true, false, "100", "40", "110", "21", "110", "0", "999"},
        {"otro campo: nada", "TasaIVA", false, true, false, "100", "30", "55", "21", "55", "30", "999"},
        {"tasa vacia: la de PIVA", "Costo", false, true, false, "100", "30", "1", "", "157,30", "30", "157,3"},
        {"tasa 10,5", "Precio", false, true, false, "100", "1", "110,50", "10,5", "110,50", "0", "999"},
    };
    for (const Caso& c : casos) {
        // One window serves all the cases, so each input is written again on every pass; a value
        // left from the previous case would otherwise enter the calculation.
        Acceso::PrecioConIVA(v()) = c.conIva;
        v().ChkFields[0]->setChecked(c.exento);
        Caja("Costo")->setText(QString::fromLatin1(c.costo));
        Caja("Utl_P1")->setText(QString::fromLatin1(c.utilidad));
        Caja("Precio")->setText(QString::fromUtf8(c.precio));
        Caja("TasaIVA")->setText(QString::fromLatin1(c.tasa));
        // 999 matches none of the computed prices, so any write to the member shows. Computing the
        // margin from the price must leave it alone.
        Acceso::UltimoPrecio(v()) = vb::Moneda(999);

        Acceso::CalculaPrecio(v(), QString::fromLatin1(c.campo), c.desdeUtilidad);

        EXPECT_EQ(Caja("Precio")->text(), QString::fromUtf8(c.precioEsperado)) << c.nombre;
        EXPECT_EQ(Caja("Utl_P1")->text(), QString::fromUtf8(c.utilidadEsperada)) << c.nombre;
        EXPECT_EQ(Acceso::UltimoPrecio(v()), M(c.ultimoPrecio)) << c.nombre;
        // Rate and cost are inputs only. In the case with an empty rate the calculation uses 21,
        // yet the box has to stay empty.
        EXPECT_EQ(Caja("TasaIVA")->text(), QString::fromLatin1(c.tasa)) << c.nombre;
        EXPECT_EQ(Caja("Costo")->text(), QString::fromLatin1(c.costo)) << c.nombre;
    }
}

// Guards the agreement between the rounded text in the price box and the amount the window
// remembers as its last price.
TEST_F(VentanaArticulo, ElPrecioCalculadoEsElQueMuestraLaCaja)
{
    Acceso::PrecioConIVA(v()) = true;
    Caja("Costo")->setText(QStringLiteral("3,33"));
    Caja("Utl_P1")->setText(QStringLiteral("10"));
    Caja("TasaIVA")->setText(QStringLiteral("21"));
    Acceso::CalculaPrecio(v(), QStringLiteral("Utl_P1"), true);
    // 3,33 + 0,333 = 3,663; x 1,21 = 4,43223 -> 4,43 shown, and 4,43 is the
    // price the window holds: a later check of the price box finds it
    // unchanged and computes no margin back from the rounding.
    EXPECT_EQ(Caja("Precio")->text(), "4,43");
    EXPECT_EQ(Acceso::UltimoPrecio(v()), M("4,43"));
}

// --- The reset -------------------------------------------------------------------------

TEST_F(VentanaArticulo, ReinicioSinMantenerValoresVaciaLaVentana)
{
    // Unticked means a full clear; the next test covers the ticked state, in which most entries
    // survive the reset.
    v().ChkLimpiar->setChecked(false);
    // Ticked beforehand to show that the reset leaves this box alone, unlike those in ChkFields.
    v().ChkBaseMaestra->setChecked(true);
    // Each box gets a filler first, so one that the reset skipped would still show it.
    for (QLineEdit* c : v().txtFields)
        c->setText(QStringLiteral("x"));
    for (QLineEdit* c : v().TxtDesc)
        c->setText(QStringLiteral("d"));
    for (QCheckBox* m : v().ChkFields)
        m->setChecked(true);
    v().LblProceso->setText(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
    Acceso::Grabando(v()) = true;
    Acceso::UltimoPrecio(v()) = vb::Moneda(5);
    Acceso::UltimoCosto(v()) = vb::Moneda(6);
    Acceso::UltimaUtilidad(v()) = vb::Moneda(7);

    v().Inicializa();

    for (QLineEdit* c : v().txtFields) {
        const QString campo = c->property("DataField").toString();
        // The rate is the one box that does not end up empty: it goes back to 21, and
        // TasaIVAVigente with it.
        EXPECT_EQ(c->text(), campo == QLatin1String("TasaIVA") ? QStringLiteral("21") : QString()) << campo.toStdString();
    }
    EXPECT_EQ(Caja("TasaIVA")->text(), "21");
    EXPECT_EQ(Acceso::TasaIVAVigente(v()), vb::Moneda(21));
    for (QLineEdit* c : v().TxtDesc)
        EXPECT_EQ(c->text(), "");
    for (QCheckBox* m : v().ChkFields)
        EXPECT_FALSE(m->isChecked());
    EXPECT_TRUE(v().ChkBaseMaestra->isChecked());
    EXPECT_FALSE(v().ChkLimpiar->isChecked());
    EXPECT_EQ(v().LblProceso->text(), "");
    EXPECT_EQ(v().LblProceso->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(Acceso::Grabando(v()));
    EXPECT_EQ(Acceso::UltimoPrecio(v()), vb::Moneda());
    EXPECT_EQ(Acceso::UltimoCosto(v()), vb::Moneda());
    EXPECT_EQ(Acceso::UltimaUtilidad(v()), vb::Moneda());
    // The list code is right-aligned in four characters. The label therefore has four blanks after
    // the colon: one from its own text and three from the code.
    EXPECT_EQ(v().pIdLista, "   1");
    EXPECT_EQ(v().LblLista->text(), "Lista:    1 LISTA GENERAL");
    EXPECT_FALSE(v().PicLogo->UltimaPintura().has_value());
}

// In this mode the reset empties the article code, the first three description boxes and the
// marks, and keeps the other texts. The rate box is the exception: it is rewritten from
// TasaIVAVigente.
TEST_F(VentanaArticulo, ReinicioManteniendoValoresSoloVaciaElCodigo)
{
    ASSERT_TRUE(v().ChkLimpiar->isChecked());
    // Each text carries the box's own Index, so a kept value also proves that it stayed in its
    // box: the box with Index 8 must still read "t8".
    for (QLineEdit* c : v().txtFields)
        c->setText(QStringLiteral("t") + c->property("Index").toString());
    for (QLineEdit* c : v().TxtDesc)
        c->setText(QStringLiteral("d"));
    v().ChkFields[1]->setChecked(true);
    // Differs from the configured 21, so the expected 10,5 can only come from the rate the window
    // remembers.
    Acceso::TasaIVAVigente(v()) = M("10,5");

    v().Inicializa();

    for (QLineEdit* c : v().txtFields) {
        const QString campo = c->property("DataField").toString();
        const QString esperado = campo == QLatin1String("IdArticulo") ? QString()
                                 : campo == QLatin1String("TasaIVA") ? QStringLiteral("10,5")
                                                                      : QStringLiteral("t") + c->property("Index").toString();
        EXPECT_EQ(c->text(), esperado) << campo.toStdString();
    }
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(v().TxtDesc[i]->text(), "") << i;
    EXPECT_EQ(v().TxtDesc[3]->text(), "d");
    EXPECT_FALSE(v().ChkFields[1]->isChecked());
    // The whole text of this box is selected, so typing replaces what was kept from the previous
    // article.
    EXPECT_EQ(v().txtFields[8]->selectedText(), "t8");
}

// The legend about prices with tax depends on how many resets the window has gone through, and the
// retail setting, accepted in lower case too, brings it forward to the first one.
TEST_F(VentanaArticulo, LeyendaDePreciosConIvaYCajasDeVentaAlPorMenor)
{
    struct Caso {
        const char* nombre;
        const char* retail;
        bool primera, segunda;  // lblPreciosIva after the first and the second reset
    };
    const Caso casos[] = {
        {"mayorista: la leyenda llega con el segundo reinicio", "NO", false, true},
        {"al por menor: desde el primero", "si", true, true},
    };
    for (const Caso& c : casos) {
        // The first reset of a window differs from the second, so each case needs a new window.
        // This one has no lookup recorder, which is enough because no article is displayed here.
        ventana_ = std::make_unique<FrmArtAlta>();
        Pone(QStringLiteral("RETAIL"), QString::fromLatin1(c.retail));
        // The controls are disabled or hidden by hand, so seeing them again proves that the reset
        // did it. With "NO" they must stay as they were put.
        Caja("Precio")->setEnabled(false);
        Caja("Precio")->setVisible(false);
        Caja("Utl_P1")->setVisible(false);
        v().lbRubro[4]->setVisible(false);
        v().Inicializa();
        // The test never shows the window, and in Qt isVisible() is false for a child of a hidden
        // parent. isHidden() tells whether the widget itself was hidden.
        EXPECT_EQ(!v().lblPreciosIva->isHidden(), c.primera) << c.nombre;
        v().Inicializa();
        EXPECT_EQ(!v().lblPreciosIva->isHidden(), c.segunda) << c.nombre;
        // Wrapping one side in std::string compares the text; two char pointers would be compared
        // by address.
        const bool retail = c.retail != std::string("NO");
        EXPECT_EQ(Caja("Precio")->isEnabled(), retail) << c.nombre;
        EXPECT_EQ(!Caja("Precio")->isHidden(), retail) << c.nombre;
        EXPECT_EQ(!Caja("Utl_P1")->isHidden(), retail) << c.nombre;
        EXPECT_EQ(!v().lbRubro[4]->isHidden(), retail) << c.nombre;
    }
    EXPECT_EQ(v().lbRubro[4]->text(), "Utilidad");
    EXPECT_EQ(v().lbRubro[4]->objectName(), "lbRubro");
    EXPECT_EQ(v().lbRubro[4]->property("Index").toInt(), 4);
}

// The reset takes the sales list from the settings and builds the label from its code and name.
// The purchase module overrides this: the code becomes empty and the label reads COMPRA, even with
// a list configured.
TEST_F(VentanaArticulo, ListaDePreciosDelReinicio)
{
    struct Caso {
        const char* nombre;
        bool compras;
        std::optional<QString> lista;  // nullopt: no setting
        QString pIdLista;
        QString leyenda;
    };
    // The name lookup tolerates a code without padding: "1" still finds LISTA GENERAL. A list
    // without a header keeps its code and gets an empty name, hence the trailing blank. With no
    // setting the code is a single blank, so the label ends in three blanks.
    const Caso casos[] = {
        {"lista de venta", false, QStringLiteral("   1"), QStringLiteral("   1"),
         QStringLiteral("Lista:    1 LISTA GENERAL")},
        {"codigo sin alinear", false, QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("Lista: 1 LISTA GENERAL")},
        {"lista sin cabecera", false, QStringLiteral("   7"), QStringLiteral("   7"), QStringLiteral("Lista:    7 ")},
        {"sin configurar: un blanco", false, std::nullopt, QStringLiteral(" "), QStringLiteral("Lista:   ")},
        {"modulo de compras", true, QStringLiteral("   1"), QString(), QStringLiteral("Lista: COMPRA")},
    };
    for (const Caso& c : casos) {
        // The row is deleted and inserted again rather than updated, because one case needs the
        // setting to be absent, which is not the same as an empty value.
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'Velm_ListaPR'"));
        if (c.lista)
            base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, "
                                          "PoliticaNegocio) VALUES ('Velm_ListaPR', 'DATOS', '")
                           + *c.lista + QStringLiteral("', '', 0)"));
        FuerzaModuloCompras(c.compras);
        // A value that no case expects, so the reset has to overwrite it even when the result is
        // an empty code.
        v().pIdLista = QStringLiteral("previa");
        v().Inicializa();
        EXPECT_EQ(v().pIdLista, c.pIdLista) << c.nombre;
        EXPECT_EQ(v().LblLista->text(), c.leyenda) << c.nombre;
    }
}

// Runs without the fixture, so it removes the override itself before and after. With nullopt the
// program's own answer counts, and that is false.
TEST(ModuloCompras, ElProgramaDeRepartoNoLoEs)
{
    FuerzaModuloCompras(std::nullopt);
    EXPECT_FALSE(EsModuloCompras());
    FuerzaModuloCompras(true);
    EXPECT_TRUE(EsModuloCompras());
    FuerzaModuloCompras(std::nullopt);
}

// --- A stored article ------------------------------------------------------------------

TEST_F(VentanaArticulo, ArticuloGuardadoConSuPrecioDeListaYUtilidad)
{
    v().Inicializa();  // as the window's load does
    MuestraArticulo(QStringLiteral("1001"));

    EXPECT_EQ(Caja("Precio")->text(), "2350");
    EXPECT_EQ(Caja("Costo")->text(), "1700");
    // The margin is computed back from the list price without tax: 2350 / 1,21 is about 1942,15,
    // which is 242,15 over the cost of 1700, or 14,24 %.
    EXPECT_EQ(Caja("Utl_P1")->text(), "14,24");
    EXPECT_EQ(Caja("TasaIVA")->text(), "21");
    EXPECT_EQ(Caja("IdArticulo")->text(), "1001");
    EXPECT_EQ(v().txtFields[1]->text(), "ACEITE GIRASOL 1.5 L");
    EXPECT_EQ(v().LblProceso->text(), "EL PRODUCTO YA EXISTE EN LA BASE DE DATOS");
    EXPECT_EQ(v().CodArtNuevo, "1001");
    EXPECT_EQ(v().pIdLista, "   1");
    EXPECT_TRUE(Acceso::EsExistente(v()));
    EXPECT_EQ(Acceso::ClasePrecio(v()), "1");
    EXPECT_EQ(Acceso::UltimoPrecio(v()), vb::Moneda(2350));
    EXPECT_EQ(Acceso::UltimoCosto(v()), vb::Moneda(1700));
    EXPECT_EQ(Acceso::TasaIVAVigente(v()), vb::Moneda(21));
    // The display looks up the catalogue once, by barcode and not by article code, with the error
    // flag off and the fill flag on.
    EXPECT_EQ(consultas_, QStringList{QStringLiteral("7790001000011|F||V")});

    // The next entry keeps every box but the article code.
    Caja("Codigo")->setText(QStringLiteral("7790001000011"));
    v().Inicializa();
    EXPECT_EQ(v().LblLista->text(), "Lista:    1 LISTA GENERAL");
    EXPECT_EQ(Caja("IdArticulo")->text(), "");
    EXPECT_EQ(Caja("Precio")->text(), "2350");
    EXPECT_EQ(Caja("Costo")->text(), "1700");
    EXPECT_EQ(Caja("Utl_P1")->text(), "14,24");
    EXPECT_EQ(Caja("Codigo")->text(), "7790001000011");
    EXPECT_EQ(v().txtFields[1]->text(), "ACEITE GIRASOL 1.5 L");
    EXPECT_EQ(v().LblProceso->text(), "");
    // The notice is cleared by the reset, but the flag for an existing article stays set until
    // something else changes it.
    EXPECT_TRUE(Acceso::EsExistente(v()));
}

TEST_F(VentanaArticulo, PrecioSegunListaYClase)
{
    // Every source and class gets its own amount: 2400 and 2600 on the article, 2350 and 2500 on
    // the list. The number in the box thus tells which column was read.
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET PRECIO1 = 2400, PRECIO2 = 2600 WHERE IdArticulo = '1001'"));
    base_->ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO2 = 2500 WHERE IdArticulo = '1001' AND TIPOLISTA = 'V'"));
    struct Caso {
        const char* nombre;
        QString clase;
        QString lista;
        QString precio;
    };
    // An empty list setting falls back to the article's own prices and a blank class counts as 1.
    // Here the list code must match exactly: "1" finds no row for "   1", and without a row the
    // box keeps its text instead of becoming 0.
    const Caso casos[] = {
        {"clase 2 de la lista", QStringLiteral("2"), QStringLiteral("   1"), QStringLiteral("2500")},
        {"clase en blanco: la 1", QStringLiteral(" "), QStringLiteral("   1"), QStringLiteral("2350")},
        {"sin lista: la del articulo", QStringLiteral("1"), QString(), QStringLiteral("2400")},
        {"sin lista, clase 2", QStringLiteral("2"), QString(), QStringLiteral("2600")},
        {"lista sin fila: el precio queda", QStringLiteral("1"), QStringLiteral("   9"), QStringLiteral("previo")},
        {"lista sin alinear: no la encuentra", QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("previo")},
        {"apostrofo en la lista", QStringLiteral("1"), QStringLiteral("1''"), QStringLiteral("previo")},
    };
    for (const Caso& c : casos) {
        Pone(QStringLiteral("ClasePrecioVenta"), c.clase);
        // No reset follows, so the display has to read class and list from the settings itself.
        Pone(QStringLiteral("Velm_ListaPR"), c.lista);
        Caja("Precio")->setText(QStringLiteral("previo"));
        MuestraArticulo(QStringLiteral("1001"));
        EXPECT_EQ(Caja("Precio")->text(), c.precio) << c.nombre;
        // The doubled apostrophe is only SQL quoting: the setting holds 1' and the window must
        // take it over in that form without the display failing.
        EXPECT_EQ(v().pIdLista, c.lista == QLatin1String("1''") ? QStringLiteral("1'") : c.lista) << c.nombre;
    }
}

TEST_F(VentanaArticulo, MarcasTasaYUnaFilaIncompleta)
{
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Pesable = 1, Exento = NULL, TasaIVA = NULL WHERE IdArticulo = '3001'"));
    // Ticked in advance, so the unticked result shows that a NULL in the row clears the mark
    // rather than leaving it.
    v().ChkFields[0]->setChecked(true);
    MuestraArticulo(QStringLiteral("3001"));
    EXPECT_FALSE(v().ChkFields[0]->isChecked());
    EXPECT_TRUE(v().ChkFields[1]->isChecked());
    EXPECT_EQ(Caja("TasaIVA")->text(), "21");  // PIVA for a rate of 0
    EXPECT_EQ(Acceso::TasaIVAVigente(v()), vb::Moneda(21));
    EXPECT_EQ(Caja("Precio")->text(), "8900");
    EXPECT_EQ(v().CodArtNuevo, "3001");

    // A row without the class columns: each failing step is passed over.
    QString sql = QStringLiteral("SELECT IdArticulo, Descripcion, CODIGOBARRA FROM V_MA_ARTICULOS WHERE IdArticulo = '2001'");
    gDB->CierraRecordset(Acceso::RsArticulo(v()));
    gDB->AbrirRecordset(sql, Acceso::RsArticulo(v()));
    // With no list configured the price would come from the article row, but this query selects no
    // price columns, so the 77 typed below must survive.
    Pone(QStringLiteral("Velm_ListaPR"), QString());
    Caja("Precio")->setText(QStringLiteral("77"));
    Caja("Costo")->setText(QStringLiteral("50"));
    v().AsignarDatos();
    EXPECT_EQ(Caja("IdArticulo")->text(), "2001");
    EXPECT_EQ(v().txtFields[1]->text(), "AGUA MINERAL 2 L");
    EXPECT_EQ(Caja("Precio")->text(), "77");
    EXPECT_EQ(v().ChkFields[1]->isChecked(), true);  // no Pesable column: as it was
    EXPECT_EQ(v().LblProceso->text(), "EL PRODUCTO YA EXISTE EN LA BASE DE DATOS");
    EXPECT_EQ(consultas_.last(), "7790002000010|F||V");
}

// The pending code is trimmed, moved to the barcode box and then cleared, so it cannot be applied
// a second time. The empty return value means that nothing is reported.
TEST_F(VentanaArticulo, PonerCodigoPasaElCodigoPendienteALaCajaDeBarras)
{
    v().CodArtNuevo = QStringLiteral("  7790001000011 ");
    EXPECT_TRUE(v().PonerCodigo().isEmpty());
    EXPECT_EQ(Caja("Codigo")->text(), "7790001000011");
    EXPECT_EQ(v().CodArtNuevo, "");
}

// --- Pictures --------------------------------------------------------------------------

TEST_F(VentanaArticulo, FotoDelArticuloGuardado)
{
    // With a stored path the thumbnail is tried first, bmp before jpg, and the path box keeps the
    // stored text. If there is no thumbnail, or no stored path at all, the picture folder itself
    // is searched, again bmp before jpg, and the box gets the path of the file found. The stored
    // file is never opened, even when it exists.
    struct Caso {
        const char* nombre;
        QString rutaGuardada;
        QStringList imagenes;  // files below the picture folder, each its own colour
        QString mostrada;      // relative to the configured folder; empty: none
        QString cajaRuta;
    };
    const QString otra = CarpetaFotos() + QStringLiteral("/otra/guardada.jpg");
    const Caso casos[] = {
        {"miniatura bmp antes que jpg", otra, {"thumbs4/1001.bmp", "thumbs4/1001.jpg", "1001.bmp"},
         "thumbs4\\1001.bmp", otra},
        {"miniatura jpg", otra, {"thumbs4/1001.jpg", "1001.bmp"}, "thumbs4\\1001.jpg", otra},
        {"sin miniatura: la de la carpeta", otra, {"1001.jpg"}, "1001.jpg", "CARPETA1001.jpg"},
        {"sin ruta: bmp de la carpeta", QString(), {"thumbs4/1001.bmp", "1001.bmp", "1001.jpg"}, "1001.bmp",
         "CARPETA1001.bmp"},
        {"sin ruta: jpg de la carpeta", QString(), {"1001.jpg"}, "1001.jpg", "CARPETA1001.jpg"},
        {"la ruta guardada nunca se carga", otra, {"otra/guardada.jpg"}, QString(), otra},
        {"ninguna", QString(), {}, QString(), QString()},
    };
    // File number i of a case is painted with colour i, so the colour on screen identifies the
    // file that was loaded. A case may list at most three files.
    const QColor colores[] = {Qt::red, Qt::green, Qt::blue};
    for (const Caso& c : casos) {
        QDir(CarpetaFotos()).removeRecursively();
        for (int i = 0; i < c.imagenes.size(); ++i)
            EscribeImagen(c.imagenes[i], colores[i]);
        base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET RutaImagen = ")
                       + (c.rutaGuardada.isEmpty() ? QStringLiteral("NULL") : "'" + c.rutaGuardada + "'")
                       + QStringLiteral(" WHERE IdArticulo = '1001'"));
        Acceso::CarpetaImagenes(v()) = QStringLiteral("IMAGENES\\");
        // Picture and painting of the previous case are dropped first; otherwise the cases that
        // expect none would still see them.
        v().PicLogo->Cls();
        v().imglogo->Picture(QImage());
        MuestraArticulo(QStringLiteral("1001"));

        QString cajaRuta = c.cajaRuta;
        // CARPETA in the table stands for the configured folder, whose absolute path is known only
        // at run time.
        cajaRuta.replace(QStringLiteral("CARPETA"), CarpetaConfigurada());
        EXPECT_EQ(Caja("RutaImagen")->text(), cajaRuta) << c.nombre;
        if (c.mostrada.isEmpty()) {
            EXPECT_TRUE(v().imglogo->Picture().isNull()) << c.nombre;
            EXPECT_FALSE(v().PicLogo->UltimaPintura().has_value()) << c.nombre;
            continue;
        }
        const QString esperada = CarpetaConfigurada() + c.mostrada;
        EXPECT_EQ(v().imglogo->ToolTipText(), esperada) << c.nombre;
        // The table lists files with slashes and the expected path with backslashes, so the
        // separator is changed before the position, and with it the colour, is looked up.
        const int i = c.imagenes.indexOf(QString(c.mostrada).replace(u'\\', u'/'));
        ASSERT_GE(i, 0) << c.nombre;
        // A saved JPEG is close to its colour, not equal.
        const QColor visto = ColorFoto();
        // The distance is summed over the three channels. Two of the pure colours lie 510 apart,
        // so a limit of 30 absorbs JPEG loss without confusing one file with another.
        EXPECT_LT(std::abs(visto.red() - colores[i].red()) + std::abs(visto.green() - colores[i].green())
                      + std::abs(visto.blue() - colores[i].blue()),
                  30)
            << c.nombre;
        EXPECT_TRUE(v().PicLogo->UltimaPintura().has_value()) << c.nombre;
    }
    EXPECT_TRUE(CarpetaConfigurada().endsWith(QStringLiteral("IMAGENES\\")));
}

// A file that is found but cannot be decoded produces one message and an empty picture, and the
// display still reaches its catalogue lookup.
TEST_F(VentanaArticulo, ArchivoQueNoEsImagen)
{
    EscribeTexto(QStringLiteral("1001.jpg"));
    Acceso::CarpetaImagenes(v()) = QStringLiteral("IMAGENES\\");
    // Starts with a picture in place, so the null picture at the end shows that the failed load
    // removed it.
    v().imglogo->Picture(QImage(4, 4, QImage::Format_RGB32));
    mensajes.esperaMensajes(1);
    MuestraArticulo(QStringLiteral("1001"));
    // Has to stop the test on a mismatch, since the next lines index the first message.
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, "Invalid picture");
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Aviso al operador!!!");
    EXPECT_TRUE(v().imglogo->Picture().isNull());
    // The rest of the display goes on.
    EXPECT_EQ(consultas_.size(), 1);
}

TEST_F(VentanaArticulo, AsignarFotoConYSinArchivo)
{
    EscribeImagen(QStringLiteral("foto.bmp"), Qt::red);
    const QString ruta = CarpetaFotos() + QStringLiteral("/foto.bmp");
    v().AsignarFoto(ruta);
    EXPECT_EQ(v().imglogo->ToolTipText(), ruta);
    // BMP stores the pixels without loss, so the colour can be compared exactly here.
    EXPECT_EQ(ColorFoto(), QColor(Qt::red));
    EXPECT_TRUE(v().PicLogo->UltimaPintura().has_value());

    // Called right after a successful load: a missing file must also discard the earlier picture
    // and its painting, and the tooltip carries a notice instead of a path.
    v().AsignarFoto(CarpetaFotos() + QStringLiteral("/no_esta.bmp"));
    EXPECT_EQ(v().imglogo->ToolTipText(), "No existe el archivo...");
    EXPECT_TRUE(v().imglogo->Picture().isNull());
    EXPECT_FALSE(v().PicLogo->UltimaPintura().has_value());
}
