/*
 * Prints delivery notes and invoices and checks the rows this leaves in AUX_MV_CPTE: the section
 * bands, the articles of an order still pending, the other concepts and the texts repeated on each
 * row. A test first puts settings and documents in the database with SQL, then calls Imprime and
 * reads the rows back. A new print replaces the rows of the previous one, so a test may change the
 * data and print again. Two parameterised suites run the same steps over tables of cases.
 */
#include "entorno_impresion.h"

#include "common/importe_letras.h"
#include "platform/vexanor/cls_funciones.h"

namespace {

const QString kRemitoDelPedido = QStringLiteral("000100000190R");

// Adds to the print fixture a way to set one setting and an Imprime that also accepts literals and
// an optional task. This Imprime hides any base method of the same name.
class CierreImpresion : public PruebaImpresion {
protected:
    // Deleting first leaves exactly one row for the key whether or not it existed. The texts are
    // pasted into the SQL as they are, so a caller must double any apostrophe.
    void Config(const QString& clave, const QString& valor, const QString& aux = {})
    {
        base_->ejecuta(QStringLiteral("DELETE TA_CONFIGURACION WHERE CLAVE = '") + clave + QStringLiteral("'"));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                      "VALUES ('")
                       + clave + QStringLiteral("', 'DATOS', '") + valor + QStringLiteral("', '") + aux
                       + QStringLiteral("', 0)"));
    }
    ResultadoImpresion Imprime(const QString& tcDoc, const QString& id, const QString& tarea = {})
    {
        // The copy keeps the caller's text out of reach of ImprimeTarea.
        QString tc = tcDoc;
        const ResultadoImpresion r = ImprimeTarea(tc, id, tarea);
        // A non-fatal check, because GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value. The test goes on and the message names the step that failed.
        EXPECT_TRUE(r.Hecho) << r.Paso.toStdString() << ": " << r.Descripcion.toStdString();
        return r;
    }
    // The demo note with a fixed amount and trip date, so that its image
    // does not follow the day the database was made.
    void RemitoFijo()
    {
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IMPORTE = 1234.5 WHERE TC = 'RM' AND IDCOMPROBANTE = '")
                       + kRemitoDelPedido + QStringLiteral("'"));
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE_Observ SET fechavj = '2026-01-05' WHERE TC = 'RM' AND "
                                      "IDCOMPROBANTE = '")
                       + kRemitoDelPedido + QStringLiteral("' AND NroViaje IS NOT NULL"));
    }
};

} // namespace

TEST_F(CierreImpresion, ElRemitoDeUnPedidoEnElViajeDaSuImagenCompleta)
{
    Config(QStringLiteral("RETAIL"), QStringLiteral("SI"));
    // Has to run before the print, because the expected file holds the fixed amount and date.
    RemitoFijo();
    Imprime(QStringLiteral("RM"), kRemitoDelPedido);
    EXPECT_EQ(FilasCompletas(), Dorado("remito_190.txt"));
}

namespace {

// One print of kRemitoDelPedido with the bands and pending rows it should leave. An empty tarea
// means a print without a task.
struct CasoPendientes {
    const char* nombre;
    const char* retail;  // nullptr: no key
    const char* tc;      // as the caller passes it
    const char* tarea;
    QStringList secciones;  // titles of the bands, in order
    int pendientes;         // 'IN' rows of the pending band
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would describe the case by its raw bytes.
void PrintTo(const CasoPendientes& c, std::ostream* os) { *os << c.nombre; }

class PendientesPedido : public CierreImpresion, public ::testing::WithParamInterface<CasoPendientes> {};

// This title is the next one plus a suffix. The checks compare whole list entries, so finding one
// never counts as finding the other.
const QString kSinPreparacion = QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparacion)");
const QString kArticulos = QStringLiteral("Insumos - Materiales Utilizados - Productos");
const QString kConceptos = QStringLiteral("Otros Conceptos - Observaciones - Comentarios");

} // namespace

TEST_P(PendientesPedido, SoloRemitosDeUnPedidoEnUnComercioMinorista)
{
    const CasoPendientes& c = GetParam();
    // A missing key and the value "NO" are separate cases, so a null pointer deletes the row
    // instead of writing an empty value.
    if (c.retail)
        Config(QStringLiteral("RETAIL"), QLatin1String(c.retail));
    else
        base_->ejecuta(QStringLiteral("DELETE TA_CONFIGURACION WHERE CLAVE = 'RETAIL'"));
    Imprime(QLatin1String(c.tc), kRemitoDelPedido, QLatin1String(c.tarea));
    EXPECT_EQ(Columna("SECCION", "M"), c.secciones);
    // COLUMNA4 = '0' picks out the pending articles among the 'IN' rows.
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TIPO = 'IN' AND COLUMNA4 = '0'")).toLong(),
              c.pendientes);
    // With a task there are no other concepts, and page header and footer are Null on all rows,
    // while the amount in words and the payment terms are still filled in on all of them.
    if (!QString::fromLatin1(c.tarea).isEmpty()) {
        EXPECT_EQ(Columna("COUNT(*)", "OC"), QStringList{QStringLiteral("0")});
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE PieDePagina IS NOT NULL OR "
                                              "Encabezado IS NOT NULL"))
                      .toLong(),
                  0);
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE IMPORTEENLETRAS IS NULL OR "
                                              "FormaDePago IS NULL"))
                      .toLong(),
                  0);
    }
}

// The first two cases give no pending band; "si" and "rm" in lower case give it with 2 rows, so
// neither the setting nor the kind depends on case. With a task, its own band replaces the
// articles and concepts, but the pending band stays. The case names become part of the test names,
// so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, PendientesPedido,
    ::testing::Values(
        CasoPendientes{"sin_clave_retail", nullptr, "RM", "", {kArticulos, kConceptos}, 0},
        CasoPendientes{"retail_no", "NO", "RM", "", {kArticulos, kConceptos}, 0},
        CasoPendientes{"retail_en_minusculas", "si", "rm", "", {kArticulos, kSinPreparacion, kConceptos}, 2},
        CasoPendientes{"una_tarea_conserva_los_pendientes", "SI", "RM", "XYZ",
                       {QStringLiteral("Detalles de Tareas Realizadas"), kSinPreparacion}, 2}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(CierreImpresion, PendientesPorArticuloDelPedido)
{
    Config(QStringLiteral("RETAIL"), QStringLiteral("SI"));
    // Two lines of one pending article both print.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                  "Descripcion, Cantidad) VALUES ('NP', '000100000503X', 0, '1002', 'YERBA', NULL)"));
    Imprime(QStringLiteral("RM"), kRemitoDelPedido);
    // ORDER BY ID gives the order in which the rows were written. The line added above has a Null
    // quantity, which prints as 0, and it comes last.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT COLUMNA1, CANTIDAD_ORIGEN FROM AUX_MV_CPTE WHERE TIPO = 'IN' AND "
                                          "COLUMNA4 = '0' ORDER BY ID")),
              (QStringList{QStringLiteral("1002\t12.5"), QStringLiteral("1001\t12.5"), QStringLiteral("1002\t0")}));

    // Delivered in full: the band alone.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                                  "IdDeposito, IdArticulo, Cantidad, Tc_Origen, IdComprobante_Origen, ANULADO) VALUES "
                                  "('RM', '000100000190R', 0, 9, '2026-01-06', '   1', '1002', -20, 'NP', "
                                  "'000100000503X', 0)"));
    // Together with the movement before it, this takes 20 units of each article out of stock
    // against the order, more than the 12.5 listed above. The order is tied in by Tc_Origen and
    // IdComprobante_Origen, and article 1002 loses both of its rows.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                                  "IdDeposito, IdArticulo, Cantidad, Tc_Origen, IdComprobante_Origen, ANULADO) VALUES "
                                  "('RM', '000100000190R', 0, 10, '2026-01-06', '   1', '1001', -20, 'NP', "
                                  "'000100000503X', 0)"));
    Imprime(QStringLiteral("RM"), kRemitoDelPedido);
    // The title stays even though no pending row is left under it.
    EXPECT_TRUE(Columna("SECCION", "M").contains(kSinPreparacion));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TIPO = 'IN' AND COLUMNA4 = '0'")).toLong(),
              0);

    // An invoice made from an order gets no such section.
    Documento(QStringLiteral("FC"), QStringLiteral("000900000001A"), QStringLiteral(", TCORIGEN, COMPROBANTEORIGEN"),
              QStringLiteral(", 'NP', '000100000502X'"));
    // RETAIL is still "SI" here and the invoice does come from an order, so it is the kind of
    // document that keeps the section out.
    Imprime(QStringLiteral("FC"), QStringLiteral("000900000001A"));
    EXPECT_FALSE(Columna("SECCION", "M").contains(kSinPreparacion));
}

namespace {

// One concept line on an invoice. importes is pasted into the INSERT as two SQL numbers, and
// columnas is the expected text of the two columns joined by a tab.
struct CasoConcepto {
    const char* nombre;
    const char* id;
    const char* ignora;
    const char* importes;  // Importe, Importe_S_IVA
    const char* columnas;  // Columna6, Columna7
};

void PrintTo(const CasoConcepto& c, std::ostream* os) { *os << c.nombre; }

class OtrosConceptos : public CierreImpresion, public ::testing::WithParamInterface<CasoConcepto> {};

} // namespace

// The letter ending the document number decides the first amount. With 121 and 100, an A invoice
// prints 100,00 in COLUMNA6 and a B invoice prints 121,00; COLUMNA7 is 100,00 in both.
TEST_P(OtrosConceptos, ImporteSegunLaLetra)
{
    const CasoConcepto& c = GetParam();
    // Matters for zero amounts: with "SI" both columns stay blank, with "NO" they print 0,00.
    Config(QStringLiteral("IgnoraImportesCeroEnOC"), QLatin1String(c.ignora));
    const QString id = QLatin1String(c.id);
    Documento(QStringLiteral("FC"), id);
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, "
                                  "Observacion, Importe, Importe_S_IVA) VALUES ('FC', '")
                   + id + QStringLiteral("', 0, 'OC', ' Envio ', ") + QLatin1String(c.importes) + QStringLiteral(")"));
    Imprime(QStringLiteral("FC"), id);
    // The blanks around " Envio " are gone. COLUMNA1 is an empty text, while COLUMNA12 and
    // COLUMNA13 are Null, which the joined row shows as the word NULL.
    EXPECT_EQ(Columna("COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA12, COLUMNA13",
                      "OC"),
              QStringList{QStringLiteral("\tEnvio\t0\t0\t0\t") + QLatin1String(c.columnas) + QStringLiteral("\t0\tNULL\tNULL")});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, OtrosConceptos,
    ::testing::Values(CasoConcepto{"letra_a", "000900000001A", "NO", "121, 100", "100,00\t100,00"},
                      CasoConcepto{"letra_a_minuscula", "000900000001a", "NO", "121, 100", "100,00\t100,00"},
                      CasoConcepto{"letra_b", "000900000001B", "NO", "121, 100", "121,00\t100,00"},
                      CasoConcepto{"cero_ignorado", "000900000002B", "SI", "0, 0", "\t"},
                      CasoConcepto{"cero_mostrado", "000900000003B", "NO", "0, 0", "0,00\t0,00"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(CierreImpresion, TextosDeTodasLasFilasDelComprobante)
{
    const QString id = QStringLiteral("000900000001A");
    // The unit is stored padded with blanks, "   7", yet it has to match the setting
    // FormaDePago_UN_7, whose name has no padding.
    Documento(QStringLiteral("FC"), id, QStringLiteral(", UNEGOCIO"), QStringLiteral(", '   7'"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IMPORTE = 150 WHERE IDCOMPROBANTE = '") + id + QStringLiteral("'"));
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, Observacion) "
                                  "VALUES ('FC', '")
                   + id + QStringLiteral("', 0, 'OC', 'Envio')"));
    // 36 characters plus 264 make 300, and the print keeps the first 250 of them. The apostrophe
    // is doubled just for the INSERT, so the comparison uses the plain text.
    const QString largo = QStringLiteral("Pago a 30 dias, cheque de O'Higgins ") + QString(264, QLatin1Char('x'));
    Config(QStringLiteral("FormaDePago_UN_7"), {}, QString(largo).replace(QStringLiteral("'"), QStringLiteral("''")));

    Imprime(QStringLiteral("FC"), id);
    const QStringList filas =
        base_->filas(QStringLiteral("SELECT DISTINCT Encabezado, IMPORTEENLETRAS, FormaDePago FROM AUX_MV_CPTE"));
    // DISTINCT folds equal rows, so a single result means that all the rows carry the same three
    // texts. The amount in words begins with a blank.
    EXPECT_EQ(filas, QStringList{QStringLiteral(".\t ciento cincuenta Pesos con 00/100\t") + largo.left(250)});
    // An amount written with its decimals says no cents.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("150,00"), 0, QStringLiteral("Pesos"), QStringLiteral("Centavos")),
              QStringLiteral("ciento cincuenta Pesos"));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE")).toLong(), 5);

    // A unit without the setting leaves the payment terms empty.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET UNEGOCIO = '   8' WHERE IDCOMPROBANTE = '") + id + QStringLiteral("'"));
    Imprime(QStringLiteral("FC"), id);
    // All 5 rows are Null, with nothing left over from the terms of unit 7.
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE FormaDePago IS NULL")).toLong(), 5);
}
