// The document loader's rows on the demo database: task rows, the item
// loop's rows, filters and line limit, other-concept rows with their
// account, and the repairs of an order of branch 9999.

#include "entorno_grillas.h"

#include "common/formatos.h"
#include "data/estado_inicio.h"
#include "documents/columnas_grillas.h"
#include "platform/ui/mensajes.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The key packs the branch in its first four characters, then an eight-digit number and a letter:
// 0001, 00000101, X. The other tests build their keys the same way, and Cabecera relies on it when
// it cuts the branch out of the key.
const QString kRemito = QStringLiteral("000100000101X");

// Base of the suites in this group. Tests write documents straight into the database with Cabecera
// and Linea, load them through Asigna and then read the grids, which the loader fills through
// pointers. The loader and the three grids live as long as one test, and Prepara renews them when
// a test loads twice.
class CargaFilas : public PruebaGrillas {
protected:
    // The base SetUp has to come first, because the lines after it already use gDB. Prepara comes
    // last, so the loader is built with the administrator flag already set.
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        gDB->gEsAdmin = true;
        // This copies the program lists, which are state shared by the whole process. Several
        // tests overwrite them to pass for another module, and TearDown puts this copy back so
        // that the change does not reach the next test.
        programas_ = ProgramasClsCmnCptes();
        Prepara();
    }
    // Undoes SetUp in reverse: the program lists are restored and the dialogs checked while the
    // environment is still up, and the base class closes last.
    void TearDown() override
    {
        ProgramasClsCmnCptes() = programas_;
        mensajes.verificaSinPendientes();
        PruebaGrillas::TearDown();
    }
    // A new instance and grids laid out for a sales document.
    void Prepara()
    {
        // Assigning the new loader destroys the previous one before the grids it points to are
        // replaced. The grids are then assigned in place, so their addresses stay the same from
        // one Prepara to the next.
        cptes_ = std::make_unique<ClsCmnCptes>();
        tareas_ = GrillaTexto(QStringLiteral("MSFlexGrid1"));
        articulos_ = GrillaTexto(QStringLiteral("MSFlexGrid2"));
        otros_ = GrillaTexto(QStringLiteral("MSFlexGrid3"));
        // The loader receives addresses, not copies. What Asigna loads is therefore read directly
        // from tareas_, articulos_ and otros_, and these members must outlive the loads.
        cptes_->InicializaGrids(&tareas_, &articulos_, &otros_, &txtEdit_, nullptr, &txtEdit3_, medidor_, {}, nullptr);
    }

    // Loads a sales document and returns the loader's own result. The purchase flag is fixed at
    // false and the account is empty, so a purchase has to call AsignarDatosComprobante directly.
    // An empty destino means that no destination document is named.
    bool Asigna(const QString& tc, const QString& clave, const QString& destino = {}, bool convertir = false,
                bool modificacion = false)
    {
        // The loader takes these two by name among its arguments, so they must be variables. The
        // tests drop whatever they hold after the call.
        qint16 reparto = -1;
        QString letra;
        return cptes_->AsignarDatosComprobante(tc, clave, QStringLiteral("0"), &tareas_, &articulos_, &otros_, false,
                                               nullptr, false, {}, reparto, convertir, {}, destino, letra,
                                               vb::Variant(modificacion), {});
    }

    // Writes a sales header. The branch comes from the first four characters of the key, but the
    // number column is fixed at 00000500 whatever the key says. The VAT condition goes in as
    // quoted text and the rate as a bare number, so cotizacion must be valid SQL with a decimal
    // point.
    void Cabecera(const QString& tc, const QString& clave, const QString& condicionIva = QStringLiteral("1"),
                  const QString& cotizacion = QStringLiteral("1"))
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, "
                                      "CUENTA, NOMBRE, IDREPARTO, CONDICIONIVA, COTIZACION) VALUES ('%1', '%2', '%3', "
                                      "'00000500', 'X', GETDATE(), 'K001', 'KIOSCO LA ESTACION', -1, '%4', %5)")
                           .arg(tc, clave, clave.left(4), condicionIva, cotizacion));
    }
    // An item line; `columnas` and `valores` add to the article and quantity.
    void Linea(const QString& tc, const QString& clave, const QString& articulo, const QString& columnas = {},
               const QString& valores = {})
    {
        // Both additions are spliced in right after the last fixed column and value, so each must
        // begin with a comma and name the same number of items. With ", Recepcion" and ", -999"
        // the statement ends its columns in CANTIDADAFACTURAR, Recepcion and its values in 1, 1,
        // -999.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Cantidad, "
                                      "CANTIDADAFACTURAR%4) VALUES ('%1', '%2', '%3', 1, 1%5)")
                           .arg(tc, clave, articulo, columnas, valores));
    }
    // Each row comes back as one string with its columns separated by tabs, which is the form the
    // expected values of the order tests are written in.
    QStringList Filas(const QString& sql) { return base_->filas(sql); }

    ProgramasCptes programas_;
    std::unique_ptr<ClsCmnCptes> cptes_;
    GrillaTexto tareas_, articulos_, otros_;
    CajaPrueba txtEdit_{QStringLiteral("TxtEdit")}, txtEdit3_{QStringLiteral("txtEdit3")};
};

// The columns of a grid row that hold text.
QList<long> ColumnasEscritas(const GrillaTexto& g, long fila)
{
    // An empty list means the row was left untouched. A cell holding "0" counts as written, so
    // comparing the whole list also catches a column that should have stayed blank.
    QList<long> r;
    for (long c = 0; c < g.Cols(); ++c)
        if (!g.TextMatrix(fila, c).isEmpty())
            r << c;
    return r;
}

// Loads the delivery note that ships with the demo data, with no rows inserted by the test. It
// covers the three grids at once, while the later tests take them one by one.
TEST_F(CargaFilas, ElRemitoDelDemoLlenaSusTresGrillas)
{
    EXPECT_TRUE(Asigna(QStringLiteral("RM"), kRemito));
    // Its task: header, the row and the empty one.
    ASSERT_EQ(tareas_.Rows(), 3);
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::IdTarea), "FLE");
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::CodigoOriginal), "FLE");
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::Descripcion), "FLETE");
    // The hours are stored as minutes and shown as hh:mm: 125 minutes are 2 hours and 5 minutes.
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::HorasEstimadas), "02:05");
    // The hour value carries VAT and ImporteSinIVA is the net one: 5000 plus 21% is 6050. Amounts
    // in this grid are text with two decimals and a decimal comma.
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::ValorHora), "6050,00");
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::ImporteSinIVA), "5000,00");
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::Total), "6050,00");
    EXPECT_EQ(ColumnasEscritas(tareas_, 2), QList<long>{});
    // Four article lines, then the empty row.
    EXPECT_EQ(articulos_.Rows(), 6);
    // The returnable containers with their account.
    ASSERT_EQ(otros_.Rows(), 3);
    // The description keeps the account code in front, and the Cuenta column repeats that code
    // alone. CuentaDelConcepto below goes through the rules for taking it out.
    EXPECT_EQ(otros_.TextMatrix(1, ColOtrosConceptos::OCDescripcion), "110501002 ENVASES RETORNABLES");
    EXPECT_EQ(otros_.TextMatrix(1, ColOtrosConceptos::OCImporteSinIva), "1000,00");
    EXPECT_EQ(otros_.TextMatrix(1, ColOtrosConceptos::OCImporte), "1210,00");
    EXPECT_EQ(otros_.TextMatrix(1, ColOtrosConceptos::Cuenta), "110501002");
    EXPECT_EQ(ColumnasEscritas(otros_, 2), QList<long>{});
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// ------------------------------------------------------------ task rows

TEST_F(CargaFilas, LasTareasDeUnaVentaLlenanSusColumnas)
{
    // Three tasks on one work order, loaded with conversion at a rate of 2. The texts are stored
    // with blanks around them to show which columns are trimmed, and each task varies the hours,
    // the priority and the user.
    const QString clave = QStringLiteral("000100000500X");
    Cabecera(QStringLiteral("OT"), clave, QStringLiteral("1"), QStringLiteral("2"));
    const auto tarea = [&](const QString& horas, const QString& prioridad, const QString& usuario) {
        // The hours are spliced in as a bare number, while the priority and the user are quoted
        // because the cases need texts that are not numbers.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, Descripcion, Horas, "
                                      "ValorHora, valorHora_S_Iva, Total, descripcionadicional, FechaEstInicio, "
                                      "IdTecnico, Prioridad, Usuario, NroExp) VALUES ('OT', '%1', ' MO ', ' MANO DE "
                                      "OBRA ', %2, 10, 8, 30, ' URGENTE ', '2026-12-01', ' T1 ', '%3', '%4', ' E-7 ')")
                           .arg(clave, horas, prioridad, usuario));
    };
    // Priority and user are read as leading numbers: "7 alta" gives 7, and "ana", which has no
    // digits in front, gives 0.
    tarea(QStringLiteral("125"), QStringLiteral("7 alta"), QStringLiteral("ana"));
    // 1440 minutes are exactly one day and must read 24:00, not start again at 00:00. The empty
    // priority becomes 0 and does not stay blank.
    tarea(QStringLiteral("1440"), QStringLiteral(""), QStringLiteral("12"));
    tarea(QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("1"));

    EXPECT_TRUE(Asigna(QStringLiteral("OT"), clave, {}, true));
    // Five rows: the header, three tasks and the empty row at the end.
    ASSERT_EQ(tareas_.Rows(), 5);
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::IdTarea), "MO");
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::Descripcion), "MANO DE OBRA");
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::AuxObservAdic), "URGENTE");
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::AuxIdTecnico), "T1");
    // The file number keeps its outer blanks, unlike the code, the description, the remark and the
    // technician, which are trimmed.
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::AuxNroExp), " E-7 ");
    // Amounts converted at the header's rate.
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::ValorHora), "20,00");
    // Net 8 times 2 is 16, and the total of 30 becomes 60. The stored total is converted as it
    // stands and not worked out again from hours and value.
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::ImporteSinIVA), "16,00");
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::Total), "60,00");
    const struct {
        long fila;
        const char* horas;
        const char* prioridad;
        const char* usuario;
    } casos[] = {{1, "02:05", "7", "0"}, {2, "24:00", "0", "12"}, {3, "00:00", "3", "1"}};
    // The row number is streamed into each check, so a failure says which of the three tasks it
    // belongs to.
    for (const auto& caso : casos) {
        EXPECT_EQ(tareas_.TextMatrix(caso.fila, ColTareas::HorasEstimadas), caso.horas) << caso.fila;
        EXPECT_EQ(tareas_.TextMatrix(caso.fila, ColTareas::Prioridad), caso.prioridad) << caso.fila;
        EXPECT_EQ(tareas_.TextMatrix(caso.fila, ColTareas::Usuario), caso.usuario) << caso.fila;
    }
}

// The purchase side reads the C_ tables, where the supplier's account goes with the type and the
// key. The header and its task must carry the same account, P01, that is handed to the loader.
TEST_F(CargaFilas, UnaCompraEscribeMenosColumnasDeTarea)
{
    base_->ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('FCC', '000100000077A', "
                                  "'P01')"));
    base_->ejecuta(QStringLiteral("INSERT INTO C_MV_CPTETAREAS (TC, IDCOMPROBANTE, CUENTA, IDTAREA, Descripcion, "
                                  "Horas, ValorHora, valorHora_S_Iva, Total) VALUES ('FCC', '000100000077A', 'P01', "
                                  "'FLE', 'FLETE', 90, 10, 8, 10)"));
    // Asigna always asks for the sales side, so this test calls the loader itself with the
    // purchase flag on and the account filled in.
    qint16 reparto = -1;
    QString letra;
    EXPECT_TRUE(cptes_->AsignarDatosComprobante(QStringLiteral("FCC"), QStringLiteral("000100000077A"),
                                                QStringLiteral("0"), &tareas_, &articulos_, &otros_, false, nullptr,
                                                true, QStringLiteral("P01"), reparto, false, {}, {}, letra, {}, {}));
    // The exact list of columns is checked, so an extra column written for a purchase fails the
    // test just like a missing one.
    EXPECT_EQ(ColumnasEscritas(tareas_, 1), (QList<long>{0, 1, 2, 3, 4, 6, 11}));
    EXPECT_EQ(tareas_.TextMatrix(1, ColTareas::HorasEstimadas), "01:30");
}

// ------------------------------------------------------------ item loop

struct CasoItems {
    // It also ends the generated test's name, so it must be unique within its table and hold just
    // letters, digits and underscores.
    const char* nombre;
    QString tc;
    int lineas;
    int marcadas;       // the first ones, Recepcion -999
    // The document type being created from the loaded one. It selects the print row that gives the
    // line limit, and it separates an order that is split from one loaded whole.
    QString destino;
    int lineasPorHoja;  // -1: no print row for the destination
    // Counts the header and the empty row too, so a load of n lines gives n + 2.
    long filas;         // GrillaArticulos.Rows afterwards
    // Serves twice: a reply is queued beforehand when it is true, and the number of dialogs is
    // compared with it afterwards.
    bool mensaje;
};

// GoogleTest finds this by the argument's type and prints the case by name. Without it a failure
// would show the raw bytes of the struct.
void PrintTo(const CasoItems& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class FilasDeItems : public CargaFilas, public ::testing::WithParamInterface<CasoItems> {};

// Rows are the header, the loaded lines and an empty row. With 2 per page, 5 lines give 1 + 3 + 1
// = 5 rows; with 0 the five all load, 7 rows. Of an order with 12 lines going to FC, 3 marked, the
// other 9 load: 11 rows. Going to RM the marked ones load as well: 14. With none marked and a
// limit of 10, 11 lines load: 13 rows.
const CasoItems kCasosItems[] = {
    {"sin_lineas", "RM", 0, 0, "", -1, 2, false},
    {"tres_lineas", "RM", 3, 0, "", -1, 5, false},
    {"dos_por_hoja_cinco_lineas", "RM", 5, 0, "RM", 2, 5, false},
    {"cero_por_hoja_no_limita", "RM", 5, 0, "RM", 0, 7, false},
    {"pedido_partido_salta_las_marcadas", "NP", 12, 3, "FC", 10, 11, true},
    {"pedido_entero_carga_las_marcadas", "NP", 12, 3, "RM", -1, 14, false},
    {"pedido_partido_hasta_el_limite", "NP", 12, 0, "FC", 10, 13, true},
};

// Builds the document and the print settings from the case, loads it once and checks two results:
// the number of rows and whether a dialog appeared.
TEST_P(FilasDeItems, CadaLineaAceptadaTieneSuFilaYUnaVaciaAlFinal)
{
    const CasoItems& caso = GetParam();
    const QString clave = QStringLiteral("000100000500X");
    Cabecera(caso.tc, clave);
    // The lines share article 1001, so the row counts also depend on repeated articles being
    // loaded. That holds while the running program is not listed in ingresoComprobantes. The
    // marked lines come first, which puts the skipped ones ahead of the accepted ones.
    for (int i = 1; i <= caso.lineas; ++i)
        Linea(caso.tc, clave, QStringLiteral("1001"), QStringLiteral(", Recepcion"),
              i <= caso.marcadas ? QStringLiteral(", -999") : QStringLiteral(", 0"));
    // A case with -1 writes no print row at all, which is not the same as a row with 0: both end
    // without a limit, but by different paths through the settings.
    if (caso.lineasPorHoja >= 0)
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('%1', '', %2)")
                           .arg(caso.destino)
                           .arg(caso.lineasPorHoja));
    // The reply has to be queued before the load, because the dialog opens inside the call and
    // takes its answer there.
    if (caso.mensaje)
        mensajes.responde(vb::vbOK);
    EXPECT_TRUE(Asigna(caso.tc, clave, caso.destino));
    EXPECT_EQ(articulos_.Rows(), caso.filas);
    EXPECT_EQ(mensajes.mensajes().size(), caso.mensaje ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(CargaFilas, FilasDeItems, ::testing::ValuesIn(kCasosItems),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

// The same three lines are loaded twice, once as the document entry module and once as another
// program. Two of them name article 1001, the second with blanks around the code, and the grid
// already holds 1001.
TEST_F(CargaFilas, SoloElIngresoDeComprobantesSaltaUnArticuloRepetido)
{
    const QString clave = QStringLiteral("000100000500X");
    Cabecera(QStringLiteral("RM"), clave);
    Linea(QStringLiteral("RM"), clave, QStringLiteral("1001"));
    Linea(QStringLiteral("RM"), clave, QStringLiteral(" 1001 "));
    Linea(QStringLiteral("RM"), clave, QStringLiteral("1002"));
    const auto carga = [&](bool ingreso) {
        // Each run needs fresh grids, otherwise the second count would include the rows of the
        // first.
        Prepara();
        // The loader's behaviour depends on whether the running program's name is in the list.
        // Adding the test's own program name makes it pass for that module, and the empty list
        // takes it out again.
        ProgramasClsCmnCptes().ingresoComprobantes = ingreso ? QStringList{NombrePrograma()} : QStringList{};
        // The article already in the grid's first row.
        articulos_.SetTextMatrix(1, ColArticulos::IdArticulo, QStringLiteral("1001"));
        EXPECT_TRUE(Asigna(QStringLiteral("RM"), clave));
        return articulos_.Rows();
    };
    // The filled first row is kept: the first line's row block adds its own.
    EXPECT_EQ(carga(true), 5);
    // The load guide loads every line.
    EXPECT_EQ(carga(false), 6);
}

// ------------------------------------------------------------ other concepts

struct CasoConcepto {
    const char* nombre;
    // Stored exactly as written, outer blanks included, so the loader is the one that has to trim
    // it.
    QString observacion;
    // The expected account, empty when the first word does not lead to one.
    QString cuenta;
};

void PrintTo(const CasoConcepto& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class CuentaDelConcepto : public CargaFilas, public ::testing::WithParamInterface<CasoConcepto> {};

// The first word may be an account's code or its optional code: ENV leads to 110501002. The
// account must accept entries, so the title 1105 gives none, and neither does the unknown 999. A
// text of one single word gives none either, although 110501002 is found when a description
// follows it. The last case puts an apostrophe inside the first word.
const CasoConcepto kCasosConcepto[] = {
    {"cuenta_imputable", "110501002 ENVASES", "110501002"},
    {"blancos_alrededor", "  110501001   MERCADERIA  ", "110501001"},
    {"codigo_opcional", "ENV RETORNABLES", "110501002"},
    {"cuenta_titulo", "1105 BIENES DE CAMBIO", ""},
    {"no_es_cuenta", "999 VARIOS", ""},
    {"una_sola_palabra", "110501002", ""},
    {"con_apostrofe", "D'ONOFRIO HELADOS", ""},
};

TEST_P(CuentaDelConcepto, LaPrimeraPalabraSiEsCuentaImputable)
{
    const CasoConcepto& caso = GetParam();
    const QString clave = QStringLiteral("000100000500X");
    Cabecera(QStringLiteral("RM"), clave);
    // %2 has no quotes around it because SQLValue delivers the text as a finished SQL literal. The
    // case with an apostrophe needs this to be inserted at all.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, TIPO_OBS, Observacion, Importe, "
                                  "Importe_S_IVA) VALUES ('RM', '%1', 'OC', %2, 12.5, 10)")
                       .arg(clave, gDB->SQLValue(vb::Variant(caso.observacion)).toString()));
    EXPECT_TRUE(Asigna(QStringLiteral("RM"), clave));
    ASSERT_EQ(otros_.Rows(), 3);
    // Only the outer blanks go: "  110501001   MERCADERIA  " keeps the three blanks in the middle.
    EXPECT_EQ(otros_.TextMatrix(1, ColOtrosConceptos::OCDescripcion), caso.observacion.trimmed());
    EXPECT_EQ(otros_.TextMatrix(1, ColOtrosConceptos::Cuenta), caso.cuenta);
    EXPECT_EQ(otros_.TextMatrix(1, ColOtrosConceptos::OCImporte), "12,50");
    // A word that is no account is simply left without one. The apostrophe must not turn the
    // account search into an error dialog either.
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(CargaFilas, CuentaDelConcepto, ::testing::ValuesIn(kCasosConcepto),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

// Two concepts differ in their trip number, a troop word with blanks around it and a plain 12. The
// same document is loaded as the delivery-only sale and then as another program.
TEST_F(CargaFilas, LaTropaSoloQuedaVaciaEnLaVentaSoloEntrega)
{
    const QString clave = QStringLiteral("000100000500X");
    Cabecera(QStringLiteral("RM"), clave);
    for (const char* viaje : {" TROPA ", "12"})
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, TIPO_OBS, Observacion, "
                                      "NroViaje) VALUES ('RM', '%1', 'OC', 'VIAJE %2', '%2')")
                           .arg(clave, QString::fromLatin1(viaje)));
    // Makes the running program count as the delivery-only sale for the first load.
    ProgramasClsCmnCptes().ventasSoloEntrega = QStringList{NombrePrograma()};
    EXPECT_TRUE(Asigna(QStringLiteral("RM"), clave));
    // The troop concept still takes its row, which stays blank: header, blank row, trip 12 and the
    // empty row make four.
    ASSERT_EQ(otros_.Rows(), 4);
    EXPECT_EQ(ColumnasEscritas(otros_, 1), QList<long>{});
    EXPECT_EQ(otros_.TextMatrix(2, ColOtrosConceptos::OCDescripcion), "VIAJE 12");

    // Takes the program out of the list again. Prepara then clears the grids, so the second load
    // does not add to the rows of the first.
    ProgramasClsCmnCptes().ventasSoloEntrega = {};
    Prepara();
    EXPECT_TRUE(Asigna(QStringLiteral("RM"), clave));
    // The two blanks are right: one comes from the text VIAJE and one from the stored value "
    // TROPA ". The trailing blank is trimmed.
    EXPECT_EQ(otros_.TextMatrix(1, ColOtrosConceptos::OCDescripcion), "VIAJE  TROPA");
}

// ------------------------------------------------------------ 9999 orders

class Pedido9999 : public CargaFilas {
protected:
    // Sets up the state in which the repairs apply: a company with condition 1, final prices on
    // and invoicing of prepared quantities on. A test that needs one of them different changes it
    // after this.
    void SetUp() override
    {
        CargaFilas::SetUp();
        Configura({{"CONDIVA", "1"}, {"PreciosFinales", "SI"}, {"FacturaNPPreparadas", "SI"}});
        // The line repairs read these from the article master. A tax of 5 on 1001 and 1002 differs
        // from the 0 and 3 that the lines store, so a copied tax can be told from a kept one.
        base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Impuestos = 5 WHERE IdArticulo IN ('1001', '1002')"));
        base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Exento = 1 WHERE IdArticulo = '2001'"));
    }
    // An order line of 3 at net 100 and VAT 21%: its amount, internal tax
    // and quantity to invoice.
    void LineaPedido(const QString& tc, const QString& clave, const QString& articulo, const QString& importe,
                     const QString& impuestos = QStringLiteral("0"), const QString& aFacturar = QStringLiteral("10"))
    {
        // The total is fixed at 300, three units at net 100, whatever amount is passed. A line
        // with an amount of 100 therefore looks like one saved without VAT, while 110 is an amount
        // that already differs from the net one.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Cantidad, "
                                      "CANTIDADAFACTURAR, Importe_S_IVA, Importe, Total, AlicIVA, Impuestos) VALUES "
                                      "('%1', '%2', '%3', 3, %6, 100, %4, 300, 21, %5)")
                           .arg(tc, clave, articulo, importe, impuestos, aFacturar));
    }
    // Records how much of an article has been prepared for an order. The type is always NP, even
    // when a test calls it for the key of another type.
    void Preparado(const QString& clave, const QString& articulo, const QString& cantidad)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MV_PREPARACION_DETALLES (IDPREPARACION, tc, idcomprobante, "
                                      "idarticulo, Cantidadpreparada) VALUES (1, 'NP', '%1', '%2', %3)")
                           .arg(clave, articulo, cantidad));
    }
    // Sorted by ID, so the rows come in the order they were inserted. Each string holds article,
    // amount, total, internal tax and quantity to invoice.
    QStringList Lineas(const QString& clave)
    {
        return Filas(QStringLiteral("SELECT IdArticulo, IMPORTE, TOTAL, Impuestos, CANTIDADAFACTURAR FROM "
                                    "V_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '%1' ORDER BY ID")
                         .arg(clave));
    }
};

// Four lines each meet the repairs in a different state, and the stored rows are read back after
// the load, because the repairs change the database and not just the grid.
TEST_F(Pedido9999, SusLineasSeReparanAntesDeCargarse)
{
    const QString clave = QStringLiteral("999900000001X");
    Cabecera(QStringLiteral("NP"), clave);
    LineaPedido(QStringLiteral("NP"), clave, QStringLiteral("1001"), QStringLiteral("100"));
    LineaPedido(QStringLiteral("NP"), clave, QStringLiteral("1002"), QStringLiteral("110"), QStringLiteral("3"));
    LineaPedido(QStringLiteral("NP"), clave, QStringLiteral("2001"), QStringLiteral("100"));
    // An article that is not there keeps its price.
    LineaPedido(QStringLiteral("NP"), clave, QStringLiteral("ZZZ"), QStringLiteral("100"));
    // 7 prepared is below the 10 to invoice and lowers it. The 12 prepared of 1002 is above and
    // must not raise it.
    Preparado(clave, QStringLiteral("1001"), QStringLiteral("7"));
    Preparado(clave, QStringLiteral("1002"), QStringLiteral("12"));

    EXPECT_TRUE(Asigna(QStringLiteral("NP"), clave));
    // 1001 had the net amount: 100 plus 21% is 121, times 3 is 363, its tax goes from 0 to 5 and
    // its quantity from 10 to 7. 1002 keeps 110 because it already differs from the net amount,
    // and keeps its tax of 3. 2001 is exempt, so its price stays.
    EXPECT_EQ(Lineas(clave), (QStringList{QStringLiteral("1001\t121\t363\t5\t7"),
                                          QStringLiteral("1002\t110\t300\t3\t10"),
                                          QStringLiteral("2001\t100\t300\t0\t10"),
                                          QStringLiteral("ZZZ\t100\t300\t0\t10")}));
    EXPECT_EQ(articulos_.Rows(), 6);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// The repairs are separate updates. Here the price update is made to fail, and the test checks
// that the tax and the quantity are still repaired and that the load itself returns true.
TEST_F(Pedido9999, UnaReparacionQueFallaSeMuestraYSigueConLaSiguiente)
{
    const QString clave = QStringLiteral("999900000001X");
    Cabecera(QStringLiteral("NP"), clave);
    LineaPedido(QStringLiteral("NP"), clave, QStringLiteral("1001"), QStringLiteral("100"));
    Preparado(clave, QStringLiteral("1001"), QStringLiteral("7"));
    {
        // The database refuses every change of the lines' amounts.
        QSqlDatabase directa = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("disparador"));
        // Opens the same database file under a connection name of its own, so the connection the
        // loader uses is left alone.
        directa.setDatabaseName(base_->ruta());
        ASSERT_TRUE(directa.open());
        QSqlQuery q(directa);
        // The trigger names just the IMPORTE column, so updates of the tax or of the quantity pass
        // and only the one that writes the amount is aborted.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER TR_BLOQUEA BEFORE UPDATE OF IMPORTE ON V_MV_CPTEINSUMOS "
                                          "BEGIN SELECT RAISE(ABORT, 'linea bloqueada'); END")))
            << q.lastError().text().toStdString();
        directa.close();
    }
    // The connection and its query had to go out of scope first, which is why they sit in a block.
    // Qt warns when a connection is removed while objects still use it.
    QSqlDatabase::removeDatabase(QStringLiteral("disparador"));
    mensajes.responde(vb::vbOK);
    EXPECT_TRUE(Asigna(QStringLiteral("NP"), clave));
    // One failed update gives one dialog, and the database's own error text must be in it.
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes().front().texto.contains(QStringLiteral("linea bloqueada")))
        << mensajes.mensajes().front().texto.toStdString();
    EXPECT_EQ(mensajes.mensajes().front().estilo, vb::vbOKOnly);
    // The updates before and after it stay.
    EXPECT_EQ(Lineas(clave), QStringList{QStringLiteral("1001\t100\t300\t5\t7")});
}

// The last argument marks the load as a change to an existing order. The price and tax repairs
// still run, 121, 363 and 5, but the quantity to invoice stays at 10 although 7 are prepared.
TEST_F(Pedido9999, UnaModificacionNoBajaLoAFacturar)
{
    const QString clave = QStringLiteral("999900000001X");
    Cabecera(QStringLiteral("NP"), clave);
    LineaPedido(QStringLiteral("NP"), clave, QStringLiteral("1001"), QStringLiteral("100"));
    Preparado(clave, QStringLiteral("1001"), QStringLiteral("7"));
    EXPECT_TRUE(Asigna(QStringLiteral("NP"), clave, {}, false, true));
    EXPECT_EQ(Lineas(clave), QStringList{QStringLiteral("1001\t121\t363\t5\t10")});
}

// The customer has condition 5 and the company 6, which replaces the 1 from SetUp. The amount
// stays at 100 and the total at 300 even with final prices on, while the tax is still repaired to
// 5.
TEST_F(Pedido9999, SinLetraANoHayPrecioFinal)
{
    const QString clave = QStringLiteral("999900000001X");
    Cabecera(QStringLiteral("NP"), clave, QStringLiteral("5"));
    LineaPedido(QStringLiteral("NP"), clave, QStringLiteral("1001"), QStringLiteral("100"));
    Configura(QStringLiteral("CONDIVA"), QStringLiteral("6"));
    EXPECT_TRUE(Asigna(QStringLiteral("NP"), clave));
    EXPECT_EQ(Lineas(clave), QStringList{QStringLiteral("1001\t100\t300\t5\t10")});
}

TEST_F(Pedido9999, OtraSucursalUOtroTipoNoSeReparan)
{
    // Each pair misses one of the two conditions: an order from branch 0001, and a delivery note
    // whose key starts with 9999. Both must be needed for a repair to run.
    for (const auto& [tc, clave] : {std::pair{QStringLiteral("NP"), QStringLiteral("000100000001X")},
                                    std::pair{QStringLiteral("RM"), QStringLiteral("999900000001X")}}) {
        Cabecera(tc, clave);
        LineaPedido(tc, clave, QStringLiteral("1001"), QStringLiteral("100"));
        Preparado(clave, QStringLiteral("1001"), QStringLiteral("7"));
        Prepara();
        EXPECT_TRUE(Asigna(tc, clave));
        // The amount, the tax and the quantity keep their inserted values of 100, 0 and 10. The
        // type is part of the filter here because the second document is not an order.
        EXPECT_EQ(Filas(QStringLiteral("SELECT IMPORTE, Impuestos, CANTIDADAFACTURAR FROM V_MV_CPTEINSUMOS WHERE "
                                       "TC = '%1' AND IDCOMPROBANTE = '%2'")
                            .arg(tc, clave)),
                  QStringList{QStringLiteral("100\t0\t10")})
            << tc.toStdString();
    }
}

} // namespace
