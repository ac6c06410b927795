// The stock sign of a document type, the "spnl" rows of a document and the
// quantity still to deliver, on a fresh demo database.

#include "../data/entorno_datos.h"
#include "documents/clscmncptes.h"

#include <memory>
#include <optional>
#include <vector>

// Checks three answers ClsCmnCptes gets from the database: the sign a document type has for stock
// or the VAT book, whether a document originated SPNL rows, and how much of an ordered quantity is
// still to be delivered. Each test writes its own rows through base_, calls the class, and
// compares the result and the messages recorded by the fake message box. Answers for that box must
// be queued before the call that shows it. Several tests pass codes with apostrophes, which must
// be looked up as plain text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The exact text shown for an unknown type; the stock and VAT-book uses must both give it.
const QString kNoExiste = QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes");

class DocumentosStock : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        // The parent's set-up comes first; from here on gDB, used by the class under test, and
        // base_, used by the tests, see the same database.
        base_ = AbreDemoEnGDB(QStringLiteral("STK"));
    }
    void TearDown() override
    {
        // The database is let go before the parent takes down the environment it was opened in,
        // the reverse of SetUp.
        base_.reset();
        PruebaDatos::TearDown();
    }

    // A document type of its own for one case.
    void Tipo(const QString& codigo, const QString& sistema, const QString& es, const QString& signo = QStringLiteral("NULL"),
              const QString& debeHaber = QStringLiteral("NULL"))
    {
        // Removes a demo row with the same code, so that the row inserted next is the only one the
        // lookup can find.
        base_->ejecuta(QStringLiteral("DELETE V_TA_CPTE WHERE CODIGO = '%1'").arg(codigo));
        // The code and the system are quoted here, but ES, Signo and DebeHaber are pasted as they
        // come. Callers pass complete SQL literals, such as 'S' with its quotes, or NULL.
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, Signo, DebeHaber) "
                                      "VALUES ('%1', 1, 'PRUEBA', '%2', %3, %4, %5)")
                           .arg(codigo, sistema, es, signo, debeHaber));
    }

    // On gDB's own connection, so that its next read sees the change.
    void QuitaColumnaES()
    {
        QString sql = QStringLiteral("ALTER TABLE V_TA_CPTE DROP COLUMN ES");
        gDB->EjecutaConsultaSQL(sql);
        // The outcome is read from the connection's error list, as the call's own result is not
        // looked at.
        ASSERT_EQ(gDB->gCnn.Errors().Count(), 0);
    }

    std::unique_ptr<BasePrueba> base_;
    ClsCmnCptes cptes_;
};

// ------------------------------------------------------------ stock sign

struct CasoSigno {
    const char* nombre;
    // In the cases with a system, also the code of the row that is written.
    const char* tc;
    // The type's row for the case: system, ES, Signo, DebeHaber as SQL
    // literals; no system: the demo row as it stands (or none).
    const char* sistema;
    const char* es;
    const char* signo;
    const char* debeHaber;
    // Chooses between the two sets of rules: false for stock, true for the VAT book.
    bool libroIVA;
    // Copied to the object's DebitoProveedor before the call; it decides the sign of ND in the VAT
    // book.
    bool debitoProveedor;
    // 1 or -1; the 0 of an unknown type has tests of its own.
    qint16 esperado;
};

void PrintTo(const CasoSigno& c, std::ostream* os) { *os << c.nombre; }

class Signo : public DocumentosStock, public ::testing::WithParamInterface<CasoSigno> {};

TEST_P(Signo, DelTipoDeComprobante)
{
    const CasoSigno& c = GetParam();
    // Without a system the other literals are null as well, so Tipo is not called and the demo
    // data decides.
    if (c.sistema)
        Tipo(QString::fromUtf8(c.tc), QString::fromUtf8(c.sistema), QString::fromUtf8(c.es),
             QString::fromUtf8(c.signo), QString::fromUtf8(c.debeHaber));
    cptes_.DebitoProveedor = c.debitoProveedor;
    const QString tc = QString::fromUtf8(c.tc);
    EXPECT_EQ(cptes_.ObtieneSignoComprobante(tc, c.libroIVA), c.esperado);
    // The code must come back as it was passed: "rm" is matched like RM but is not rewritten in
    // capitals.
    EXPECT_EQ(tc, QString::fromUtf8(c.tc));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// In the VAT book the type is looked at before the table: ND follows DebitoProveedor and FCC adds,
// both even with a Signo of -1, while ENC and NCP subtract. Other types take Signo, where -1
// subtracts and 0 adds. With Signo NULL the system and DebeHaber decide: sales on 'H' and
// purchases on 'D' subtract, sales on 'D' add. The system is compared without regard to case, as
// "Ventas" shows. In stock use a lower-case 'e' in ES counts as an entry and beats the list that
// would make RM -1.
INSTANTIATE_TEST_SUITE_P(
    Stock, Signo,
    ::testing::Values(
        // Stock use: ES first, then the two type lists, else +1.
        CasoSigno{"RM_que_sale", "RM", "VENTAS", "'S'", "NULL", "NULL", false, false, -1},
        CasoSigno{"RM_sin_ES_por_la_lista", "RM", "VENTAS", "''", "NULL", "NULL", false, false, -1},
        CasoSigno{"NC_sin_ES_entra", "NC", "VENTAS", "''", "NULL", "NULL", false, false, 1},
        CasoSigno{"tipo_en_ninguna_lista", "XX", "STOCK", "''", "NULL", "NULL", false, false, 1},
        CasoSigno{"ES_manda_sobre_la_lista", "RM", "VENTAS", "'e'", "NULL", "NULL", false, false, 1},
        CasoSigno{"tipo_en_minusculas", "rm", "VENTAS", "NULL", "NULL", "NULL", false, false, -1},
        CasoSigno{"demo_AJN", "AJN", nullptr, nullptr, nullptr, nullptr, false, false, -1},
        CasoSigno{"demo_IR", "IR", nullptr, nullptr, nullptr, nullptr, false, false, 1},
        // VAT-book use.
        CasoSigno{"ND_de_proveedor_resta", "ND", "VENTAS", "'S'", "NULL", "NULL", true, true, -1},
        CasoSigno{"ND_de_cliente_suma", "ND", "VENTAS", "'S'", "NULL", "NULL", true, false, 1},
        CasoSigno{"ND_con_signo_en_la_tabla", "ND", "VENTAS", "'S'", "-1", "NULL", true, false, 1},
        CasoSigno{"ENC_sin_leer_la_tabla", "ENC", nullptr, nullptr, nullptr, nullptr, true, false, -1},
        CasoSigno{"FCC_suma_pese_al_signo", "FCC", "COMPRAS", "'E'", "-1", "NULL", true, false, 1},
        CasoSigno{"NCP_resta", "NCP", "VENTAS", "NULL", "NULL", "NULL", true, false, -1},
        CasoSigno{"signo_de_la_tabla", "XX", "STOCK", "NULL", "-1", "NULL", true, false, -1},
        CasoSigno{"signo_cero_de_la_tabla_suma", "XX", "STOCK", "NULL", "0", "NULL", true, false, 1},
        CasoSigno{"ventas_al_haber_resta", "XX", "Ventas", "NULL", "NULL", "'H'", true, false, -1},
        CasoSigno{"compras_al_debe_resta", "XX", "COMPRAS", "NULL", "NULL", "'D'", true, false, -1},
        CasoSigno{"ventas_al_debe_suma", "XX", "VENTAS", "NULL", "NULL", "'D'", true, false, 1}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(DocumentosStock, TipoInexistenteAvisaYDaCero)
{
    mensajes.responde(vb::vbOK);
    // Zero is neither sign, so a caller can tell an unknown type from a real result.
    EXPECT_EQ(cptes_.ObtieneSignoComprobante(QStringLiteral("ZZ"), false), 0);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, kNoExiste);
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador!!!"));
}

TEST_F(DocumentosStock, TipoInexistenteEnElLibroIVATambienAvisa)
{
    mensajes.responde(vb::vbOK);
    // The VAT-book rules end in the same 0 and the same single message.
    EXPECT_EQ(cptes_.ObtieneSignoComprobante(QStringLiteral("ZZ"), true), 0);
    EXPECT_EQ(mensajes.textos(), QStringList{kNoExiste});
}

TEST_F(DocumentosStock, TipoConApostrofoNoRompeLaConsulta)
{
    mensajes.responde(vb::vbOK);
    // The apostrophe ends up inside the value looked for. The only message is the one for an
    // unknown type, with no database error before it.
    EXPECT_EQ(cptes_.ObtieneSignoComprobante(QStringLiteral("R'M"), false), 0);
    EXPECT_EQ(mensajes.textos(), QStringList{kNoExiste});
}

TEST_F(DocumentosStock, FallaDeLaTablaVaAlDialogoDeErrores)
{
    // The row must exist, or the call would stop at the unknown-type message before reaching the
    // missing column.
    Tipo(QStringLiteral("XX"), QStringLiteral("STOCK"), QStringLiteral("NULL"));
    QuitaColumnaES();
    // The missing column fails the step that reads it; "ignore" goes on, and
    // the last step turns the 0 into +1.
    mensajes.responde(vb::vbIgnore);
    EXPECT_EQ(cptes_.ObtieneSignoComprobante(QStringLiteral("XX"), false), 1);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    // Only the part of the title that names the routine is compared; whatever stands before it is
    // left open.
    EXPECT_TRUE(mensajes.mensajes()[0].titulo.contains(QStringLiteral(" - ObtieneSignoComprobante% Aviso al operador!!!")))
        << mensajes.mensajes()[0].titulo.toStdString();
}

TEST_F(DocumentosStock, AbandonarLaRutinaDejaElSignoAlcanzado)
{
    Tipo(QStringLiteral("XX"), QStringLiteral("STOCK"), QStringLiteral("NULL"));
    QuitaColumnaES();
    // Abort leaves the routine at the failed step, so the final step that would make +1 out of 0
    // never runs. The same failure answered with Ignore gives 1 in the test above.
    mensajes.responde(vb::vbAbort);
    EXPECT_EQ(cptes_.ObtieneSignoComprobante(QStringLiteral("XX"), false), 0);
    EXPECT_EQ(mensajes.mensajes().size(), 1);
}

// ------------------------------------------------------------ spnl rows

TEST_F(DocumentosStock, SpnlDelDocumentoDeOrigen)
{
    // Asked before the insert, to prove that the true answer further down comes from the new row.
    EXPECT_FALSE(cptes_.TieneSPNL(QStringLiteral("OP"), QStringLiteral("000100000005X")));
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, Cantidad, Tc_Origen, IdComprobante_Origen) "
        "VALUES ('SPNL', '000100000001X', 1, '1001', 1, 'OP', '000100000005X')"));
    EXPECT_TRUE(cptes_.TieneSPNL(QStringLiteral("OP"), QStringLiteral("000100000005X")));
    // This call and the next change one part of the origin each, the number and then the type.
    // Both must match; the SPNL row's own number, ending in 1X, plays no part.
    EXPECT_FALSE(cptes_.TieneSPNL(QStringLiteral("OP"), QStringLiteral("000100000006X")));
    EXPECT_FALSE(cptes_.TieneSPNL(QStringLiteral("NP"), QStringLiteral("000100000005X")));
}

TEST_F(DocumentosStock, SpnlConApostrofosNoCambiaLaConsulta)
{
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, Cantidad, Tc_Origen, IdComprobante_Origen) "
        "VALUES ('SPNL', '000100000001X', 1, '1001', 1, 'OP', '000100000005X')"));
    // The row is there on purpose: if this text were read as part of the condition, '1'='1' would
    // match it and give true. False shows that it is compared as a value.
    EXPECT_FALSE(cptes_.TieneSPNL(QStringLiteral("OP"), QStringLiteral("' OR '1'='1")));
    EXPECT_FALSE(cptes_.TieneSPNL(QStringLiteral("O'P"), QStringLiteral("000100000005X")));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// ------------------------------------------------------------ quantity still to deliver

class RepartoPendiente : public DocumentosStock {
protected:
    // One item line of the document; the view the query reads sums them.
    void Linea(const QString& articulo, const QString& cantidad)
    {
        // SQLValue supplies the article as a complete literal, so %1 has no quotes around it. The
        // quantity is pasted as SQL text and needs a decimal point, as in 7.5.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Cantidad) "
                                      "VALUES ('RM', '000100000201R', %1, %2)")
                           .arg(gDB->SQLValue(articulo).toString(), cantidad));
    }
    // Deliveries are stock going out, so the tests pass negative quantities. Each row of the
    // document needs its own secuencia.
    void Entrega(const QString& articulo, int secuencia, const QString& cantidad, int anulado = 0)
    {
        // Each arg call fills the lowest markers still open: secuencia takes %1, the next call %2
        // and %3, and anulado %4. Reordering the calls would swap the columns.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, Cantidad, ANULADO) "
                                      "VALUES ('RM', '000100000201R', %1, %2, %3, %4)")
                           .arg(secuencia)
                           .arg(gDB->SQLValue(articulo).toString(), cantidad)
                           .arg(anulado));
    }
    double Calcula(const QString& articulo, double& aplicado)
    {
        // The blanks around the document number are deliberate: the rows are stored without them,
        // so the method has to trim.
        return cptes_.CantRepartoPend(QStringLiteral("RM"), QStringLiteral(" 000100000201R "), articulo, aplicado);
    }
};

struct Entregado {
    // SQL text with the sign as stored, negative for goods handed over.
    const char* cantidad;
    bool anulado;
};

struct CasoPendiente {
    const char* nombre;
    const char* pedido;  // nullptr: the document has no such line
    std::vector<Entregado> entregas;
    double pendiente;
    // Total delivered as a positive number, without the cancelled rows.
    double aplicado;
};

void PrintTo(const CasoPendiente& c, std::ostream* os) { *os << c.nombre; }

class Pendiente : public RepartoPendiente, public ::testing::WithParamInterface<CasoPendiente> {};

TEST_P(Pendiente, PedidoMenosEntregadoNuncaNegativo)
{
    const CasoPendiente& c = GetParam();
    if (c.pedido)
        Linea(QStringLiteral("1001"), QString::fromUtf8(c.pedido));
    int secuencia = 0;
    for (const Entregado& e : c.entregas)
        Entrega(QStringLiteral("1001"), ++secuencia, QString::fromUtf8(e.cantidad), e.anulado ? 1 : 0);
    // A value no case expects, so a result of 0 proves that the output was written even when
    // nothing was delivered.
    double aplicado = -99;
    // The call stays in a statement of its own, before aplicado is read; within a single
    // expression the order of the two would not be certain.
    EXPECT_DOUBLE_EQ(Calcula(QStringLiteral(" 1001 "), aplicado), c.pendiente);
    EXPECT_DOUBLE_EQ(aplicado, c.aplicado);
}

// 10 ordered less 3 + 1 delivered leaves 6 pending and 4 applied. With 12 delivered of 10 the
// pending quantity stops at 0 instead of -2, while the applied one keeps the full 12. A cancelled
// delivery changes neither figure.
INSTANTIATE_TEST_SUITE_P(
    Stock, Pendiente,
    ::testing::Values(CasoPendiente{"parte_entregada", "10", {{"-3", false}, {"-1", false}}, 6, 4},
                      CasoPendiente{"entregado_de_mas_da_cero", "10", {{"-12", false}}, 0, 12},
                      CasoPendiente{"sin_entregas_da_lo_pedido", "7.5", {}, 7.5, 0},
                      CasoPendiente{"entrega_anulada_no_cuenta", "7.5", {{"-7.5", true}}, 7.5, 0},
                      CasoPendiente{"sin_linea_ni_entregas", nullptr, {}, 0, 0}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(RepartoPendiente, CodigoConApostrofoSeBuscaTalCual)
{
    Linea(QStringLiteral("AB'1"), QStringLiteral("5"));
    Entrega(QStringLiteral("AB'1"), 1, QStringLiteral("-2"));
    double aplicado = 0;
    // 5 - 2 = 3: both the order line and the delivery are found under the code with its
    // apostrophe.
    EXPECT_DOUBLE_EQ(Calcula(QStringLiteral("AB'1"), aplicado), 3);
    EXPECT_DOUBLE_EQ(aplicado, 2);
    // No document has this type, so the same article gives 0, and no database error is shown.
    EXPECT_DOUBLE_EQ(cptes_.CantRepartoPend(QStringLiteral("R'M"), QStringLiteral("000100000201R"),
                                            QStringLiteral("AB'1"), aplicado),
                     0);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

} // namespace
