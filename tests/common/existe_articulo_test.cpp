/*
 * Runs ExisteArticulo against a database made for the test and checks both whether an article is
 * found and what the search leaves in its parameters. The typed text may first lose a quantity or
 * lot prefix or be decoded as a scale label; what remains is looked up as an id, a barcode or a
 * supplier's code. Busqueda carries the full argument list with marker values, while the fixture
 * provides the connection and resets the globals. Tests set their globals, insert their articles
 * and queue dialog answers before they search, since the call reads all of these as it runs.
 */
#include "../data/entorno_datos.h"
#include "common/etiqueta_balanza.h"
#include "common/existe_articulo.h"
#include "startup/configuracion_precargada.h"
#include "support/base_prueba.h"

#include "platform/vb/conversion.h"

#include <initializer_list>
#include <memory>
#include <utility>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// What the caller had in each out parameter, so that an untouched one shows.
const QString kDescripcionPrevia = QStringLiteral("(sin leer)");
// A search that finds nothing empties udBase, so this text still in place after a failed call
// shows that no lookup was made.
const QString kUdBasePrevia = QStringLiteral("(previa)");
const QString kLotePrevio = QStringLiteral("(previo)");
constexpr double kCantidadPrevia = 7;
const vb::Moneda kImportePrevio = vb::Moneda(99);

// An amount given in hundredths.
vb::Moneda Centesimos(qint64 centesimos) { return vb::Moneda::fromRaw(centesimos * 100); }

// One call with every parameter the way the callers pass them, unless a test
// says otherwise.
struct Busqueda {
    QString codigo;
    ado::Recordset rs;
    bool soloLectura = true;
    // Goes in and comes out: a code of three characters switches it off, so the caller may get
    // back false after passing true.
    bool exactoPrimero = false;
    QString descripcion = kDescripcionPrevia;
    // Supplier account. While it is empty, supplier codes are not searched.
    QString cuenta;
    QString udBase = kUdBasePrevia;
    QString lista;
    double cantidad = kCantidadPrevia;
    vb::Moneda importe = kImportePrevio;
    QString lote = kLotePrevio;
    QString tipo;
    // Says what to do with an article of another business unit: 0 warns and refuses it, 1 lets it
    // through silently and comes back as 2. The test with 5 expects no check at all and the value
    // unchanged.
    qint16 aviso = 0;
    bool existe = false;

    // Returns the object itself so that a test can search and check in one expression. The members
    // passed as parameters are changed in place, so a second search on the same object would start
    // from the results of the first.
    Busqueda& busca()
    {
        existe = ExisteArticulo(codigo, rs, soloLectura, exactoPrimero, descripcion, cuenta, udBase, lista,
                                cantidad, importe, lote, tipo, aviso);
        return *this;
    }
    // The value of the result's last column (a further barcode's unit).
    QString ultimaColumna() const { return rs.Fields(rs.Fields().Count() - 1).Value().toString(); }
};

// Returns a copy of the finished search; its recordset can still be read through that copy.
Busqueda Busca(const QString& codigo, bool exactoPrimero = false)
{
    Busqueda b;
    b.codigo = codigo;
    b.exactoPrimero = exactoPrimero;
    return b.busca();
}

using Columnas = std::initializer_list<std::pair<const char*, const char*>>;

// Gives each test an empty database of its own, so a row inserted by one test cannot make another
// one find it. Most tests run as a program that is neither sales nor article maintenance and
// switch kind only where the rule depends on it.
class ExisteArticuloPrueba : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        RestableceConfiguracionPrecargada();
        RestableceEtiquetaBalanza();
        // The load guide's road: neither an article-maintenance nor a sales program.
        ProgramasExisteArticulo() = {};
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("ART"));
        // gDB must point at the new database before it is opened, or the articles inserted through
        // base_ would not be the ones searched.
        ApuntaA(*gDB, base_->nombre());
        gDB->OpenServerADODB(false, 3, {}, false, true);
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // the globals are restored even when the connection fails.
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
    }
    void TearDown() override
    {
        ProgramasExisteArticulo() = ProgramasExisteArticuloPorDefecto();
        RestableceEtiquetaBalanza();
        RestableceConfiguracionPrecargada();
        PruebaDatos::TearDown();
        // Released last, after the base fixture has finished, because gDB was pointed at this
        // database.
        base_.reset();
    }

    // One article row; `otras` gives further columns (a null pointer: NULL).
    void Articulo(const char* id, const char* descripcion, const char* unidad, Columnas otras = {})
    {
        QString columnas = QStringLiteral("IdArticulo, Descripcion, IDUNIDAD");
        QString valores = Literal(id) + QStringLiteral(", ") + Literal(descripcion) + QStringLiteral(", ")
            + Literal(unidad);
        for (const auto& [columna, valor] : otras) {
            columnas += QStringLiteral(", ") + QString::fromLatin1(columna);
            valores += QStringLiteral(", ") + Literal(valor);
        }
        base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (") + columnas + QStringLiteral(") VALUES (")
                       + valores + QStringLiteral(")"));
    }
    // The text goes between quotes unchanged, so values given to Articulo must not contain an
    // apostrophe. A null pointer becomes the word NULL without quotes, which is how a test stores
    // a missing description or unit.
    static QString Literal(const char* valor)
    {
        return valor ? QStringLiteral("'") + QString::fromUtf8(valor) + QStringLiteral("'")
                     : QStringLiteral("NULL");
    }
    static void EnProgramasDeVentas() { ProgramasExisteArticulo().ventas = {NombrePrograma()}; }
    // Puts the running program itself on the maintenance list. The upper case makes the tests
    // depend on program names being compared without regard to case.
    static void EnMantenimientoDeArticulos()
    {
        ProgramasExisteArticulo().mantenimientoArticulos = {NombrePrograma().toUpper()};
    }

    std::unique_ptr<BasePrueba> base_;
};

} // namespace

// The three blanks are also short enough to switch the exact search off, so exactoPrimero still
// being true shows that the blank check comes first. The recordset is never opened.
TEST_F(ExisteArticuloPrueba, UnCodigoEnBlancoNoBuscaNiTocaNada)
{
    Busqueda b;
    b.codigo = QStringLiteral("   ");
    b.exactoPrimero = true;
    EXPECT_FALSE(b.busca().existe);
    EXPECT_EQ(b.codigo, QStringLiteral("   "));
    EXPECT_TRUE(b.exactoPrimero);
    EXPECT_EQ(b.udBase, kUdBasePrevia);
    EXPECT_EQ(b.rs.State(), ado::adStateClosed);
    EXPECT_DOUBLE_EQ(b.cantidad, kCantidadPrevia);
}

// The quantity is taken first and the lot from what is left: 3*12A345 gives 3, lot 12 and code
// 345. A zero or unreadable quantity sets cantidad to 0 but keeps the typed text whole, asterisk
// included. A lot is split off only if digits follow the A; with nothing before the A the lot is
// emptied rather than left alone. The table has no articles, so existe is false throughout and
// only the parsing is seen.
TEST_F(ExisteArticuloPrueba, LosPrefijosDeCantidadYDeLote)
{
    enum Lotes { SinLotes, LotesING, LotesINGOP };
    struct Caso {
        const char* nombre;
        const char* tipeado;
        Lotes lotes;
        bool mantenimiento;
        const char* codigo;
        double cantidad;
        QString lote;
    };
    const Caso casos[] = {
        {"cantidad y codigo de barras", "5*7790001000011", SinLotes, false, "7790001000011", 5, kLotePrevio},
        {"cantidad con coma decimal y blancos", "1,5* CAJ-9 ", SinLotes, false, "CAJ-9", 1.5, kLotePrevio},
        {"cantidad cero queda como se tipeo", "0*123", SinLotes, false, "0*123", 0, kLotePrevio},
        {"texto antes del asterisco", "x*123", SinLotes, false, "x*123", 0, kLotePrevio},
        // The quantity is read as every typed quantity is: no grouping sign,
        // no exponent; four decimals kept.
        {"punto en la cantidad no es numero", "1.5*CAJ-9", SinLotes, false, "1.5*CAJ-9", 0, kLotePrevio},
        {"miles con punto no es numero", "1.000*123", SinLotes, false, "1.000*123", 0, kLotePrevio},
        {"exponente no es numero", "1e2*123", SinLotes, false, "1e2*123", 0, kLotePrevio},
        {"cantidad con cuatro decimales", "1,23456*123", SinLotes, false, "123", 1.2346, kLotePrevio},
        {"asterisco en un codigo de dos caracteres", "5*", SinLotes, false, "5*", kCantidadPrevia, kLotePrevio},
        {"lote y codigo", "12A345", LotesING, false, "345", kCantidadPrevia, QStringLiteral("12")},
        {"lote por la otra bandera", "12A345", LotesINGOP, false, "345", kCantidadPrevia, QStringLiteral("12")},
        {"lote en minuscula", "12a345", LotesING, false, "345", kCantidadPrevia, QStringLiteral("12")},
        {"codigo sin lote", "A345", LotesING, false, "345", kCantidadPrevia, QString()},
        {"lo que sigue a la A no es numero", "12AB45", LotesING, false, "12AB45", kCantidadPrevia, kLotePrevio},
        {"sin lotes automaticos", "12A345", SinLotes, false, "12A345", kCantidadPrevia, kLotePrevio},
        {"cantidad y lote", "3*12A345", LotesING, false, "345", 3, QStringLiteral("12")},
        {"mantenimiento no lee la cantidad", "5*123", SinLotes, true, "5*123", kCantidadPrevia, kLotePrevio},
        {"mantenimiento no lee el lote", "12A345", LotesING, true, "12A345", kCantidadPrevia, kLotePrevio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both flags and the program list are set again for each case, since a lot or maintenance
        // case would otherwise change the ones after it.
        gAsignacionAutomaticaDeLoteING = c.lotes == LotesING;
        gAsignacionAutomaticaDeLoteINGOP = c.lotes == LotesINGOP;
        ProgramasExisteArticulo() = {};
        if (c.mantenimiento)
            EnMantenimientoDeArticulos();

        const Busqueda b = Busca(QString::fromUtf8(c.tipeado));
        EXPECT_FALSE(b.existe);
        EXPECT_EQ(b.codigo, QString::fromUtf8(c.codigo));
        EXPECT_DOUBLE_EQ(b.cantidad, c.cantidad);
        EXPECT_EQ(b.lote, c.lote);
        EXPECT_EQ(b.importe, kImportePrevio);
    }
}

// No article exists here, so code, amount and quantity must come from the label even when the
// lookup fails. 2123450012349 gives code 12345, amount 12.34 and one unit. After 5* the same
// digits are an ordinary code with quantity 5, and 77 at the start keeps a 13-digit barcode from
// being read as a label.
TEST_F(ExisteArticuloPrueba, UnaEtiquetaDePrecioDaCodigoImporteYCantidad)
{
    gMascaraBalanza = QStringLiteral("2CCCCCTTTTTT0");
    gDecimalesBalanza = QStringLiteral("2");
    struct Caso {
        const char* nombre;
        const char* tipeado;
        const char* codigo;
        vb::Moneda importe;
        double cantidad;
    };
    const Caso casos[] = {
        {"etiqueta de 13 digitos", "2123450012349", "12345", Centesimos(1234), 1},
        {"etiqueta con signo menos", "-2123450012349", "12345", Centesimos(-1234), -1},
        {"etiqueta de 12 digitos", "123450012349", "12345", Centesimos(1234), 1},
        {"con cantidad no es etiqueta", "5*2123450012349", "2123450012349", kImportePrevio, 5},
        {"empieza con 77", "7723450012349", "7723450012349", kImportePrevio, kCantidadPrevia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Busqueda b = Busca(QString::fromUtf8(c.tipeado));
        EXPECT_FALSE(b.existe);
        EXPECT_EQ(b.codigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(b.importe, c.importe);
        EXPECT_DOUBLE_EQ(b.cantidad, c.cantidad);
    }
}

// QUESO0015009 has twelve characters, so it passes as a label: code QUESO and weight 001500, or
// 1.5 kilograms. The adjustment needs the unit of the article found, so it can only follow the
// lookup: SALAM is kept by unit and gets 1500. The third article has the whole label as its id,
// which shows the order: with exactoPrimero it is found before any decoding and the quantity is
// left alone, and without it the label wins.
TEST_F(ExisteArticuloPrueba, ElPesoDeUnaEtiquetaSeAjustaALaUnidadDelArticulo)
{
    gMascaraBalanza = QStringLiteral("0CCCCCPPPPPP");
    fuentesEtiquetaBalanza().unidadKG = [] { return QStringLiteral("KG"); };
    Articulo("QUESO", "QUESO CREMOSO", "KG");
    Articulo("SALAM", "SALAME EN FETAS", "UN");
    Articulo("QUESO0015009", "CODIGO QUE PARECE ETIQUETA", "UN");

    struct Caso {
        const char* nombre;
        const char* tipeado;
        bool exactoPrimero;
        const char* codigo;
        const char* udBase;
        double cantidad;
    };
    const Caso casos[] = {
        {"articulo en kilos", "QUESO0015009", false, "QUESO", "KG", 1.5},
        {"articulo por unidad", "SALAM0015009", false, "SALAM", "UN", 1500},
        {"la busqueda exacta no lee etiquetas", "QUESO0015009", true, "QUESO0015009", "UN", kCantidadPrevia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Busqueda b = Busca(QString::fromUtf8(c.tipeado), c.exactoPrimero);
        EXPECT_TRUE(b.existe);
        EXPECT_EQ(b.codigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(b.udBase, QString::fromUtf8(c.udBase));
        EXPECT_DOUBLE_EQ(b.cantidad, c.cantidad);
    }
}

// Two articles share a text, one as its id and the other as its barcode, and the id must win with
// and without the exact search. K-1 has three characters, so the flag comes back false although
// the ordinary search still finds the article.
TEST_F(ExisteArticuloPrueba, ElIdGanaAlCodigoDeBarraDeOtroArticulo)
{
    Articulo("K-1", "POR ID CORTO", "UN");
    Articulo("K-2", "BARRA CORTA", "UN", {{"CODIGOBARRA", "K-1"}});
    Articulo("KK-1", "POR ID", "UN");
    Articulo("KK-2", "POR BARRA", "UN", {{"CODIGOBARRA", "KK-1"}});
    struct Caso {
        const char* nombre;
        const char* tipeado;
        bool exactoPrimero;
        const char* descripcion;
        bool exactoDespues;
    };
    const Caso casos[] = {
        {"busqueda exacta", "KK-1", true, "POR ID", true},
        {"sin busqueda exacta", "KK-1", false, "POR ID", false},
        {"codigo de tres caracteres apaga la busqueda exacta", "K-1", true, "POR ID CORTO", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Busqueda b = Busca(QString::fromUtf8(c.tipeado), c.exactoPrimero);
        EXPECT_TRUE(b.existe);
        EXPECT_EQ(b.codigo, QString::fromUtf8(c.tipeado));
        EXPECT_EQ(b.descripcion, QString::fromUtf8(c.descripcion));
        EXPECT_EQ(b.exactoPrimero, c.exactoDespues);
    }
}

// Whichever barcode was typed, codigo becomes the article's id and udBase stays the base unit. The
// unit belonging to the box code or to a further barcode travels only in the last column of the
// recordset. CB2-L has no unit stored, so that column falls back to the base unit, UN.
TEST_F(ExisteArticuloPrueba, CadaCodigoDeBarraDevuelveElArticuloYSuUnidad)
{
    Articulo("LECHE", "LECHE ENTERA", "UN",
             {{"CODIGOBARRA", "CB-L"},
              {"CODIGOBARRADUN", "DUN-L"},
              {"UD_TTE", "CJ"},
              {"CODIGOBARRA1", "CB1-L"},
              {"UMCB1", "PK"},
              {"CODIGOBARRA2", "CB2-L"},
              {"UMCB2", nullptr},
              {"CODIGOBARRA3", "CB3-L"},
              {"UMCB3", "BL"},
              {"CODIGOBARRA4", "CB4-L"},
              {"UMCB4", "DP"}});
    struct Caso {
        const char* nombre;
        const char* tipeado;
        const char* unidadDelCodigo; // the last column; null when the query has none
    };
    const Caso casos[] = {
        {"id", "LECHE", nullptr},
        {"codigo de barra", "CB-L", nullptr},
        {"codigo de caja", "DUN-L", "CJ"},
        {"primer codigo adicional", "CB1-L", "PK"},
        {"adicional sin unidad", "CB2-L", "UN"},
        {"tercer codigo adicional", "CB3-L", "BL"},
        {"cuarto codigo adicional", "CB4-L", "DP"},
        {"sin distinguir mayusculas", "cb4-l", "DP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Busqueda b = Busca(QString::fromUtf8(c.tipeado));
        EXPECT_TRUE(b.existe);
        EXPECT_EQ(b.codigo, QStringLiteral("LECHE"));
        EXPECT_EQ(b.udBase, QStringLiteral("UN"));
        EXPECT_EQ(b.descripcion, QStringLiteral("LECHE ENTERA"));
        EXPECT_EQ(b.rs[QStringLiteral("IdArticulo")].Value().toString(), QStringLiteral("LECHE"));
        // Ids and the main barcode have no unit of their own, so the last column means something
        // else there and is not checked.
        if (c.unidadDelCodigo) {
            EXPECT_EQ(b.ultimaColumna(), QString::fromUtf8(c.unidadDelCodigo));
        }
    }
}

// A failed search does not undo the parsing: the caller gets NADA-1 and quantity 4, not the typed
// text. udBase is emptied while descripcion keeps its old value, and not finding an article is no
// error, so no dialog appears.
TEST_F(ExisteArticuloPrueba, NoEncontradoDejaLoQueHizoConElCodigo)
{
    Articulo("LECHE", "LECHE ENTERA", "UN");
    const Busqueda b = Busca(QStringLiteral("4*NADA-1"));
    EXPECT_FALSE(b.existe);
    EXPECT_EQ(b.codigo, QStringLiteral("NADA-1"));
    EXPECT_DOUBLE_EQ(b.cantidad, 4);
    EXPECT_EQ(b.udBase, QString());
    EXPECT_EQ(b.descripcion, kDescripcionPrevia);
    // Stops the test here if the recordset is closed, because ADO raises an error when EOF is read
    // on a closed one.
    ASSERT_EQ(b.rs.State(), ado::adStateOpen);
    EXPECT_TRUE(b.rs.EOF_());
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(ExisteArticuloPrueba, SoloLecturaEligeElBloqueo)
{
    Articulo("LECHE", "LECHE ENTERA", "UN");
    for (const bool soloLectura : {true, false}) {
        Busqueda b;
        b.codigo = QStringLiteral("LECHE");
        b.soloLectura = soloLectura;
        EXPECT_TRUE(b.busca().existe);
        EXPECT_EQ(b.rs.LockType(), soloLectura ? ado::adLockReadOnly : ado::adLockOptimistic);
    }
}

// Supplier codes are tried only with an account, and they match only for that supplier. With a
// list given, the list's codes are searched and then the article's own, so AG-15 is found under LC
// although the list lacks it. A code with a period is tried again without its outer blanks; that
// road finds the article but leaves codigo as typed. Text with apostrophes must be compared as
// plain text, so it matches nothing.
TEST_F(ExisteArticuloPrueba, LosCodigosDelProveedor)
{
    Articulo("ACEITE", "ACEITE GIRASOL", "UN",
             {{"CodigoArtProveedor", "AG-15"}, {"CuentaProveedor", "2.1.01.0001"}});
    Articulo("YERBA", "YERBA MATE", "UN", {{"CodigoArtProveedor", "YM.1"}, {"CuentaProveedor", "2.1.01.0001"}});
    // The list row has unit CJ on purpose: udBase is expected to be UN, so it must come from the
    // article and not from the price list.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDARTICULO, IDLISTA, TIPOLISTA, IDARTICULOPROVEEDOR, "
                                  "idunidad, PRECIO) VALUES ('ACEITE', 'LC', 'C', 'PL-ACE', 'CJ', 1700)"));
    const QString cuenta = QStringLiteral("2.1.01.0001");
    struct Caso {
        const char* nombre;
        const char* tipeado;
        QString cuenta;
        const char* lista;
        bool existe;
        const char* codigo;
    };
    const Caso casos[] = {
        {"codigo en el articulo", "AG-15", cuenta, "", true, "ACEITE"},
        {"codigo en la lista de compra", "PL-ACE", cuenta, " LC ", true, "ACEITE"},
        {"la lista no lo tiene y el articulo si", "AG-15", cuenta, "LC", true, "ACEITE"},
        {"otra lista", "PL-ACE", cuenta, "XX", false, "PL-ACE"},
        {"sin cuenta no se buscan", "AG-15", QString(), "", false, "AG-15"},
        {"otro proveedor", "AG-15", QStringLiteral("2.1.01.0002"), "", false, "AG-15"},
        {"con punto se reintenta recortado", " YM.1", cuenta, "", true, " YM.1"},
        {"apostrofes en el codigo", "x.' OR '1'='1", cuenta, "", false, "x.' OR '1'='1"},
        {"apostrofes en la cuenta", "AG-15", QStringLiteral("x' OR '1'='1"), "", false, "AG-15"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Busqueda b;
        b.codigo = QString::fromUtf8(c.tipeado);
        b.cuenta = c.cuenta;
        b.lista = QString::fromUtf8(c.lista);
        EXPECT_EQ(b.busca().existe, c.existe);
        EXPECT_EQ(b.codigo, QString::fromUtf8(c.codigo));
        if (c.existe) {
            EXPECT_EQ(b.udBase, QStringLiteral("UN"));
        }
    }
    // The messages are not cleared between cases, so this covers the whole table: a query broken
    // by an apostrophe would have left an error dialog here.
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// The check applies only when the program is a sales one, gRazonSocialPorUneg is on and the
// document type is not exempt; NP, FP and NCFP are exempt in either case. The article's idTipo is
// then compared with gUnidadNegocio, ignoring case, so "  ab" matches "  AB". A refusal changes
// the return value only: code, unit and recordset are filled in as for an accepted article.
TEST_F(ExisteArticuloPrueba, LaUnidadDeNegocioEnLosProgramasDeVentas)
{
    Articulo("OTRA", "DE OTRA UNIDAD", "UN", {{"idTipo", "   2"}});
    Articulo("PROPIA", "DE ESTA UNIDAD", "UN", {{"idTipo", "  ab"}});
    const QString aviso = QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada");
    struct Caso {
        const char* nombre;
        const char* tipeado;
        bool ventas;
        bool razonSocialPorUneg;
        const char* tipo;
        qint16 modo;
        bool existe;
        qint16 modoDespues;
        bool avisa;
    };
    const Caso casos[] = {
        {"otra unidad se rechaza con aviso", "OTRA", true, true, "FC", 0, false, 0, true},
        {"modo silencioso la devuelve", "OTRA", true, true, "FC", 1, true, 2, false},
        {"otro modo no hace nada", "OTRA", true, true, "FC", 5, true, 5, false},
        {"pedido exento en minuscula", "OTRA", true, true, "np", 0, true, 0, false},
        {"factura proforma exenta", "OTRA", true, true, "FP", 0, true, 0, false},
        {"nota de credito proforma exenta", "OTRA", true, true, "ncfp", 0, true, 0, false},
        {"misma unidad sin distinguir mayusculas", "PROPIA", true, true, "FC", 0, true, 0, false},
        {"unidades que no son empresas", "OTRA", true, false, "FC", 0, true, 0, false},
        {"fuera de los programas de ventas", "OTRA", false, true, "FC", 0, true, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ProgramasExisteArticulo() = {};
        if (c.ventas)
            EnProgramasDeVentas();
        gRazonSocialPorUneg = c.razonSocialPorUneg;
        gUnidadNegocio = QStringLiteral("  AB");
        mensajes.reinicia();
        // An answer is queued only for the case that should ask, and the number of messages is
        // checked below, so an unexpected warning fails the case.
        if (c.avisa)
            mensajes.responde(vb::vbOK);

        Busqueda b;
        b.codigo = QString::fromUtf8(c.tipeado);
        b.tipo = QString::fromUtf8(c.tipo);
        b.aviso = c.modo;
        EXPECT_EQ(b.busca().existe, c.existe);
        EXPECT_EQ(b.aviso, c.modoDespues);
        // A refused article is still handed back.
        EXPECT_EQ(b.codigo, QString::fromUtf8(c.tipeado));
        EXPECT_EQ(b.udBase, QStringLiteral("UN"));
        EXPECT_EQ(b.rs[QStringLiteral("IdArticulo")].Value().toString(), QString::fromUtf8(c.tipeado));
        ASSERT_EQ(mensajes.mensajes().size(), c.avisa ? 1 : 0);
        if (c.avisa) {
            EXPECT_EQ(mensajes.mensajes().first().texto, aviso);
            EXPECT_EQ(mensajes.mensajes().first().estilo, vb::vbOKOnly);
        }
    }
}

// Two steps fail here: storing a null description, and turning the article part ABCDEF of a label
// into a number. Ignore carries on after the failed step, so the first article counts as found
// with descripcion unchanged, and the second is looked up by its full twelve letters. Abort ends
// the search with false. Either way exactly one dialog is shown.
TEST_F(ExisteArticuloPrueba, UnErrorVaAlDialogoYLaRespuestaDecide)
{
    Articulo("NULO", nullptr, "UN");
    Articulo("ABCDEFGHIJKL", "CODIGO DE LETRAS", "UN");
    struct Caso {
        const char* nombre;
        const char* tipeado;
        const char* mascara;
        int respuesta;
        bool existe;
        const char* descripcion;
    };
    const Caso casos[] = {
        {"descripcion nula y seguir", "NULO", "", vb::vbIgnore, true, "(sin leer)"},
        {"descripcion nula y abandonar", "NULO", "", vb::vbAbort, false, "(sin leer)"},
        {"etiqueta ilegible y seguir", "ABCDEFGHIJKL", "CCCCCCQQQQQ", vb::vbIgnore, true, "CODIGO DE LETRAS"},
        {"etiqueta ilegible y abandonar", "ABCDEFGHIJKL", "CCCCCCQQQQQ", vb::vbAbort, false, "(sin leer)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gMascaraBalanza = QString::fromUtf8(c.mascara);
        mensajes.reinicia();
        mensajes.responde(c.respuesta);
        Busqueda b;
        b.codigo = QString::fromUtf8(c.tipeado);
        EXPECT_EQ(b.busca().existe, c.existe);
        EXPECT_EQ(b.descripcion, QString::fromUtf8(c.descripcion));
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_TRUE(mensajes.mensajes().first().titulo.contains(QStringLiteral("ExisteArticulo")))
            << mensajes.mensajes().first().titulo.toStdString();
    }
}

// Runs the parsing and the lookup together on digit codes. 12A345 loses its lot and finds 345, the
// label finds 12345, and 5*7790001000011 finds article 1001 through its barcode. Lots and labels
// are both switched on for all four codes, so the plain 1001 also shows that neither disturbs an
// ordinary id.
TEST_F(ExisteArticuloPrueba, LosCodigosNumericosSeEncuentranComoSeGuardaron)
{
    // Article ids and barcodes are stored as typed: a digit code is not padded.
    Articulo("345", "CON LOTE", "UN");
    Articulo("12345", "POR ETIQUETA", "UN");
    Articulo("1001", "ACEITE", "UN", {{"CODIGOBARRA", "7790001000011"}});
    gAsignacionAutomaticaDeLoteING = true;
    gMascaraBalanza = QStringLiteral("2CCCCCTTTTTT0");
    gDecimalesBalanza = QStringLiteral("2");
    struct Caso {
        const char* tipeado;
        const char* codigo;
        const char* descripcion;
    };
    for (const Caso& c : {Caso{"12A345", "345", "CON LOTE"}, Caso{"2123450012349", "12345", "POR ETIQUETA"},
                          Caso{"5*7790001000011", "1001", "ACEITE"}, Caso{"1001", "1001", "ACEITE"}}) {
        SCOPED_TRACE(c.tipeado);
        const Busqueda b = Busca(QString::fromUtf8(c.tipeado));
        EXPECT_TRUE(b.existe);
        EXPECT_EQ(b.codigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(b.descripcion, QString::fromUtf8(c.descripcion));
    }
}
