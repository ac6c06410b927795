// The document loader's entry on the demo database: what it reads, the
// destination's line limit, what it hands back and when it says the load
// is not whole.

#include "entorno_grillas.h"
#include "entorno_numeracion.h"

#include "platform/ui/mensajes.h"

#include <gtest/gtest.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kRemito = QStringLiteral("000100000101X");
// The condition the loader is expected to build from type, key and complement. Its leading blank
// follows the two blanks after the table name, which is why the full statements spelled out
// further down have three blanks before WHERE.
const QString kClaveRemito =
    QStringLiteral(" WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000101X' AND IdComplemento = 0");

class Carga : public PruebaGrillas {
protected:
    // Starts from PruebaDatos::SetUp by name, so a SetUp that PruebaGrillas defined itself would
    // not run here.
    void SetUp() override
    {
        PruebaDatos::SetUp();
        auto db = std::make_unique<DBNumeracion>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr
        // empty. db_ owns nothing and is valid only while the installed object lives.
        db_ = db.get();
        gDB.Instala(std::move(db));
        base_ = AbreDemoEnGDB(QStringLiteral("CARGA"));
        gDB->gEsAdmin = true;
        cptes_ = std::make_unique<ClsCmnCptes>();
        cptes_->InicializaGrids(&tareas_, &articulos_, &otros_, &txtEdit_, nullptr, &txtEdit3_, medidor_, {}, nullptr);
        // Drops whatever was recorded while the fixture was being built, so that each test sees
        // only the statements of its own load.
        db_->vistas.clear();
    }

    // The load as the trip save asks for it, with the given key and destination.
    bool Asigna(const QString& tc, const QString& clave, const QString& destino = {}, qint16 reparto = -1,
                ado::Recordset* cabecera = nullptr, const QString& complemento = QStringLiteral("0"))
    {
        // The member, not the parameter, goes to the loader by reference: it carries the requested
        // value in and holds the loader's answer afterwards. letra works the same way but is not
        // reset here, so a test can set it before the call.
        idReparto = reparto;
        return cptes_->AsignarDatosComprobante(tc, clave, complemento, &tareas_, &articulos_, &otros_, false, cabecera,
                                               false, {}, idReparto, false, {}, destino, letra, false, {});
    }

    // A document (an order unless told) of `lineas` item lines.
    void Pedido(const QString& clave, int lineas, const QString& tc = QStringLiteral("NP"))
    {
        // Both values go in through one arg call, which substitutes them in a single pass; text
        // inside the key is not searched again for place markers.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
                                      "NOMBRE, IDREPARTO) VALUES ('%2', '%1', '0001', '00000500', 'X', GETDATE(), "
                                      "'K001', 'KIOSCO LA ESTACION', 0)")
                           .arg(clave, tc));
        // Chained arg calls fill the lowest marker left, whatever its position in the text: the
        // key takes %1, the counter %2 and the type %3. Every line has quantity and quantity to
        // invoice 1, so it also passes the loader's condition that asks for a positive
        // CANTIDADAFACTURAR.
        for (int i = 1; i <= lineas; ++i)
            base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IdArticulo, "
                                          "Cantidad, CANTIDADAFACTURAR) VALUES ('%3', '%1', %2, '1001', 1, 1)")
                               .arg(clave)
                               .arg(i)
                               .arg(tc));
    }
    void LineasPorHoja(const QString& tc, const QString& letraConfig, int lineas)
    {
        // This is the table the loader reads CANTLINEAS from, by destination type and letter. An
        // empty letterConfig makes the row that a load starting with an empty letra finds.
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('%1', '%2', %3)")
                           .arg(tc, letraConfig)
                           .arg(lineas));
    }
    // The recorded statements that open the source's `tabla`.
    QStringList Abiertas(const QString& tabla) const
    {
        QStringList r;
        // The two blanks after the name are part of the match. V_MV_CPTE is also the start of
        // V_MV_CPTETAREAS, V_MV_CPTEINSUMOS and V_MV_CPTE_Observ, and without the blanks their
        // statements would be returned too. Order and repeats are kept, so callers can check how
        // many times a table was opened.
        for (const QString& sql : db_->vistas)
            if (sql.startsWith(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral("  ")))
                r << sql;
        return r;
    }

    DBNumeracion* db_ = nullptr;
    std::unique_ptr<ClsCmnCptes> cptes_;
    GrillaTexto tareas_{QStringLiteral("MSFlexGrid1")}, articulos_{QStringLiteral("MSFlexGrid2")};
    GrillaTexto otros_{QStringLiteral("MSFlexGrid3")};
    CajaPrueba txtEdit_{QStringLiteral("TxtEdit")}, txtEdit3_{QStringLiteral("txtEdit3")};
    // In and out arguments of the loader, kept as members so that tests can read them after Asigna
    // returns.
    qint16 idReparto = 0;
    QString letra;
};

TEST_F(Carga, ElRemitoDelDemoSeCargaEnteroConSuCabeceraAbierta)
{
    ado::Recordset cabecera;
    EXPECT_TRUE(Asigna(QStringLiteral("RM"), kRemito, {}, 7, &cabecera));
    // The 7 that went in has been replaced by the value that belongs to the document.
    EXPECT_EQ(idReparto, -1);
    ASSERT_TRUE(ado::HayFila(cabecera));
    EXPECT_EQ(cabecera.Fields(QStringLiteral("CUENTA")).Value().toString(), "A001");
    EXPECT_EQ(cabecera.Fields(QStringLiteral("IDPALM")).Value().toString(), "NORTE");
    EXPECT_EQ(letra, QString());
    EXPECT_TRUE(mensajes.mensajes().isEmpty());

    // The statements as they are written.
    EXPECT_TRUE(db_->vistas.contains(
        QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC='' AND LETRA='' ORDER BY ID")));
    // Comparing with a list of one element also proves that the table was opened exactly once.
    EXPECT_EQ(Abiertas(QStringLiteral("V_MV_CPTE")),
              QStringList{QStringLiteral("SELECT * FROM V_MV_CPTE  ") + kClaveRemito + QStringLiteral(" ORDER BY ID ")});
    EXPECT_EQ(Abiertas(QStringLiteral("V_MV_CPTETAREAS")),
              QStringList{QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + kClaveRemito +
                          QStringLiteral(" ORDER BY ID ")});
    EXPECT_EQ(Abiertas(QStringLiteral("V_MV_CPTEINSUMOS")),
              QStringList{QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS  ") + kClaveRemito +
                          QStringLiteral(" ORDER BY ID ")});
    // The observations use the same key as the other tables plus a condition on their type.
    EXPECT_EQ(Abiertas(QStringLiteral("V_MV_CPTE_Observ")),
              QStringList{QStringLiteral("SELECT * FROM V_MV_CPTE_Observ  ") + kClaveRemito +
                          QStringLiteral(" AND TIPO_OBS ='OC'  ORDER BY ID ")});
}

// Different requests for one document give the same -1, while another document turns a request of
// -1 into -2, so the answer depends on the document and not on what was asked.
TEST_F(Carga, ElRepartoVuelveDeLaCabeceraSeaCualSeaElPedido)
{
    EXPECT_TRUE(Asigna(QStringLiteral("RM"), kRemito, {}, -99));
    EXPECT_EQ(idReparto, -1);
    EXPECT_TRUE(Asigna(QStringLiteral("RM"), kRemito, {}, -98));
    EXPECT_EQ(idReparto, -1);
    // A document already on a trip gives its own state back.
    EXPECT_TRUE(Asigna(QStringLiteral("FC"), QStringLiteral("000100000090A"), {}, -1));
    EXPECT_EQ(idReparto, -2);
}

// A missing header raises no dialog and leaves the trip as it was passed in, so the return value
// is what tells the caller that nothing was found.
TEST_F(Carga, UnaCabeceraQueNoEstaNoEsUnaCargaEntera)
{
    ado::Recordset cabecera;
    EXPECT_FALSE(Asigna(QStringLiteral("RM"), QStringLiteral("000199999999X"), {}, 7, &cabecera));
    EXPECT_EQ(idReparto, 7);
    EXPECT_FALSE(ado::HayFila(cabecera));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Carga, LosValoresDelLlamadorVanComoLiterales)
{
    // The incoming letter takes part in the print row lookup, so a lone quote must appear there
    // doubled inside its own quotes, as ''''.
    letra = QStringLiteral("'");
    EXPECT_FALSE(Asigna(QStringLiteral("RM"), QStringLiteral("0001' OR '1'='1"), QStringLiteral("F'C"), -1, nullptr,
                        QStringLiteral("0 OR 1=1")));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_TRUE(db_->vistas.contains(
        QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC='F''C' AND LETRA='''' ORDER BY ID")));
    // The key keeps its quotes, each one doubled, and stays a single literal. The complement is
    // written without quotes and only as a number: "0 OR 1=1" becomes 0.
    EXPECT_EQ(Abiertas(QStringLiteral("V_MV_CPTE")),
              QStringList{QStringLiteral("SELECT * FROM V_MV_CPTE   WHERE TC = 'RM' AND IDCOMPROBANTE = "
                                         "'0001'' OR ''1''=''1' AND IdComplemento = 0 ORDER BY ID ")});
}

// Purchases are read from C_MV_CPTE, with the supplier account in the key where the other
// documents have IdComplemento.
TEST_F(Carga, UnaCompraSeBuscaPorProveedorYNoDevuelveReparto)
{
    base_->ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, IDREPARTO) "
                                  "VALUES ('FCC', '000100000077A', 'P''01', 4)"));
    // Differs from the 4 stored in the row, so a loader that copied the trip from the header would
    // be noticed.
    idReparto = 5;
    ado::Recordset cabecera;
    EXPECT_TRUE(cptes_->AsignarDatosComprobante(QStringLiteral("FCC"), QStringLiteral("000100000077A"),
                                                QStringLiteral("0"), &tareas_, &articulos_, &otros_, true, &cabecera,
                                                true, QStringLiteral("P'01"), idReparto, false, {}, {}, letra, {}, {}));
    EXPECT_EQ(idReparto, 5);
    ASSERT_TRUE(ado::HayFila(cabecera));
    EXPECT_EQ(Abiertas(QStringLiteral("C_MV_CPTE")),
              QStringList{QStringLiteral("SELECT * FROM C_MV_CPTE   WHERE TC = 'FCC' AND IDCOMPROBANTE = "
                                         "'000100000077A' AND CUENTA = 'P''01' ORDER BY ID ")});
}

// ------------------------------------------------------------ item queries

struct CasoInsumos {
    const char* nombre;
    QString tc;
    QString destino;
    QString facturaPreparadas;
    QString ordenaPorCodigo;
    QStringList consultas;  // the item queries after the key
    QString letra;          // LetraDestino afterwards
};

class ConsultasInsumos : public Carga, public ::testing::WithParamInterface<CasoInsumos> {};

// Must stay above kCasosInsumos: these constants are initialised at run time in the order they are
// written, and the table concatenates this one.
const QString kFiltro = QStringLiteral(" AND IdArticulo <> 'Z'");

// The first query takes the caller's filter and the configured order, except for an NP with
// FacturaNPPreparadas on, which drops the filter and sorts by ID even when OrdenaPorCodigo is SI.
// An NP bound for FC or FP, in either letter case, opens the items a second time without the
// filter: by positive quantities if prepared orders are invoiced, otherwise whole and in the
// configured order. Only those cases set the letter. Uneven blanks such as "ORDER BY  ID" are part
// of the expected text.
const CasoInsumos kCasosInsumos[] = {
    {"por_id_con_filtro", "RM", "", "NO", "NO", {kFiltro + " ORDER BY ID "}, ""},
    {"por_codigo_con_filtro", "RM", "", "NO", "SI", {kFiltro + " ORDER BY IDARTICULO "}, ""},
    {"pedido_preparado_sin_filtro", "NP", "", "SI", "SI", {" ORDER BY  ID"}, ""},
    {"pedido_preparado_a_factura", "NP", "FC", "SI", "NO",
     {" ORDER BY  ID", " AND ((Cantidad >= 0 AND CANTIDADAFACTURAR  > 0 )) ORDER BY ID "}, "A"},
    {"pedido_a_proforma_por_codigo", "NP", "FP", "NO", "SI",
     {kFiltro + " ORDER BY IDARTICULO ", " ORDER BY IDARTICULO"}, "A"},
    {"pedido_a_factura_por_id", "np", "fc", "NO", "NO", {kFiltro + " ORDER BY ID ", " ORDER BY ID"}, "A"},
    {"pedido_a_remito", "NP", "RM", "NO", "NO", {kFiltro + " ORDER BY ID "}, ""},
};

TEST_P(ConsultasInsumos, SegunElDestinoYLaConfiguracion)
{
    const CasoInsumos& caso = GetParam();
    // The settings have to be in place before the load, since they decide which item queries it
    // issues.
    Configura({{"FacturaNPPreparadas", caso.facturaPreparadas}, {"OrdenaPorCodigo", caso.ordenaPorCodigo}});
    Pedido(QStringLiteral("000100000500X"), 2, caso.tc);
    idReparto = -1;
    EXPECT_TRUE(cptes_->AsignarDatosComprobante(caso.tc, QStringLiteral("000100000500X"), QStringLiteral("0"), &tareas_,
                                                &articulos_, &otros_, false, nullptr, false, {}, idReparto, false,
                                                QStringLiteral(" AND IDTAREA <> 'Z'"), caso.destino, letra, {},
                                                kFiltro));
    // The type appears as the caller wrote it, so the "np" case expects lower case in the
    // statement.
    const QString clave = QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS   WHERE TC = '") + caso.tc +
                          QStringLiteral("' AND IDCOMPROBANTE = '000100000500X' AND IdComplemento = 0");
    QStringList esperadas;
    for (const QString& resto : caso.consultas)
        esperadas << clave + resto;
    EXPECT_EQ(Abiertas(QStringLiteral("V_MV_CPTEINSUMOS")), esperadas);
    // Tasks have their own filter argument, and they stay ordered by ID even in the cases that
    // sort items by code.
    EXPECT_EQ(Abiertas(QStringLiteral("V_MV_CPTETAREAS")),
              QStringList{QStringLiteral("SELECT * FROM V_MV_CPTETAREAS   WHERE TC = '") + caso.tc +
                          QStringLiteral("' AND IDCOMPROBANTE = '000100000500X' AND IdComplemento = 0 AND IDTAREA "
                                         "<> 'Z' ORDER BY ID ")});
    EXPECT_EQ(letra, caso.letra);
}

// The generator's result becomes part of the test name, so each nombre must be unique in its table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Carga, ConsultasInsumos, ::testing::ValuesIn(kCasosInsumos),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

// ------------------------------------------------------------ line limit

struct CasoLineas {
    const char* nombre;
    QString destino;
    int lineasPorHoja;  // -1: no print row for the destination
    QString mensaje;    // empty: none
};

class LineasDestino : public Carga, public ::testing::WithParamInterface<CasoLineas> {};

// Each case loads 25 lines and the sheets are rounded up: 10 per sheet gives 3, and 7 per sheet
// gives 4, because three sheets hold only 21. Exactly 25 per sheet fits on one and stays silent,
// as do a limit of 0, a missing row and a destination of RM.
const CasoLineas kCasosLineas[] = {
    {"diez_por_hoja_tres_hojas", "FC", 10,
     "Recuerde que para facturar este pedido completo necesita 3 Hojas (El sistema tiene configurado 10 por hoja)"},
    {"siete_por_hoja_cuatro_hojas", "FP", 7,
     "Recuerde que para facturar este pedido completo necesita 4 Hojas (El sistema tiene configurado 7 por hoja)"},
    {"entra_en_una_hoja", "FC", 25, ""},
    {"cero_es_sin_limite", "FC", 0, ""},
    {"sin_configuracion", "FC", -1, ""},
    {"otro_destino", "RM", 10, ""},
};

TEST_P(LineasDestino, AvisaCuantasHojasNecesitaElPedido)
{
    const CasoLineas& caso = GetParam();
    Pedido(QStringLiteral("000100000500X"), 25);
    // With -1 the only row left is the one for letter A below. Were it used, its 5 lines per sheet
    // would announce 5 sheets and break the silent cases.
    if (caso.lineasPorHoja >= 0)
        LineasPorHoja(caso.destino, QString(), caso.lineasPorHoja);
    // A row of the letter the order gets is not the one looked up.
    LineasPorHoja(caso.destino, QStringLiteral("A"), 5);
    // Old text is planted so that the empty strings expected in the silent cases prove that the
    // load clears both fields.
    cptes_->NPP_Cliente = QStringLiteral("de antes");
    cptes_->NPP_IDCpte = QStringLiteral("de antes");
    if (!caso.mensaje.isEmpty())
        mensajes.responde(vb::vbOK);

    EXPECT_TRUE(Asigna(QStringLiteral("NP"), QStringLiteral("000100000500X"), caso.destino));

    if (caso.mensaje.isEmpty()) {
        EXPECT_TRUE(mensajes.mensajes().isEmpty());
        EXPECT_EQ(cptes_->NPP_Cliente, QString());
        EXPECT_EQ(cptes_->NPP_IDCpte, QString());
        return;
    }
    // Stops the test here if there is no dialog, since the next lines index the first one.
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, caso.mensaje);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Aviso al operador");
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbInformation);
    // Along with the notice, the loader leaves the order's customer and key in these fields.
    EXPECT_EQ(cptes_->NPP_Cliente, "K001");
    EXPECT_EQ(cptes_->NPP_IDCpte, "000100000500X");
    EXPECT_EQ(letra, "A");
}

INSTANTIATE_TEST_SUITE_P(Carga, LineasDestino, ::testing::ValuesIn(kCasosLineas),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

// ------------------------------------------------------------ failures

class SinTablaDeInsumos : public Carga {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the drops act on the database it opens.
        Carga::SetUp();
        QString sql = QStringLiteral("DROP VIEW VT_V_MV_CPTEINSUMOS_CONS2");
        gDB->EjecutaConsultaSQL(sql);
        sql = QStringLiteral("DROP TABLE V_MV_CPTEINSUMOS");
        gDB->EjecutaConsultaSQL(sql);
        // A fatal failure in SetUp keeps the test body from running, so no test goes ahead as if
        // the table were gone after a drop that reported an error.
        ASSERT_EQ(gDB->gCnn.Errors().Count(), 0);
    }
    // The titles of the error dialogs shown, in order.
    QStringList Titulos() const
    {
        QStringList r;
        for (const auto& m : mensajes.mensajes())
            r << m.titulo;
        return r;
    }
};

TEST_F(SinTablaDeInsumos, CortarLaCargaDevuelveFalso)
{
    // Answers are used in the order they are queued, and one failed query raises two dialogs: the
    // first from opening the recordset, the second from the loader.
    mensajes.responde(vb::vbAbort);  // the query's own dialog
    mensajes.responde(vb::vbAbort);  // the loader's
    EXPECT_FALSE(Asigna(QStringLiteral("RM"), kRemito));
    const QStringList titulos = Titulos();
    ASSERT_EQ(titulos.size(), 2);
    EXPECT_TRUE(titulos[0].contains(QStringLiteral("AbrirRecordset"))) << titulos[0].toStdString();
    EXPECT_TRUE(titulos[1].contains(QStringLiteral(" - AsignarDatosPresupuesto Aviso al operador!!! - 2")))
        << titulos[1].toStdString();
    EXPECT_EQ(idReparto, -1);  // read before the lines
}

// Ignoring the error lets the remaining steps run but does not turn the result into true, so a
// caller can receive a filled header together with false.
TEST_F(SinTablaDeInsumos, SeguirConElErrorTampocoEsUnaCargaEntera)
{
    mensajes.responde(vb::vbAbort);
    mensajes.responde(vb::vbIgnore);
    ado::Recordset cabecera;
    EXPECT_FALSE(Asigna(QStringLiteral("RM"), kRemito, {}, -1, &cabecera));
    EXPECT_EQ(mensajes.mensajes().size(), 2);
    // The load went on to its end: the header is handed back.
    EXPECT_TRUE(ado::HayFila(cabecera));
}

} // namespace

namespace {

TEST_F(SinTablaDeInsumos, ReintentarVuelveAlPasoQueFallo)
{
    mensajes.responde(vb::vbAbort);
    // Retry answers the loader's dialog, and the last Abort is needed because the table is still
    // absent and the failure comes back.
    mensajes.responde(vb::vbRetry);
    mensajes.responde(vb::vbAbort);
    EXPECT_FALSE(Asigna(QStringLiteral("RM"), kRemito));
    const QStringList titulos = Titulos();
    ASSERT_EQ(titulos.size(), 3);
    EXPECT_TRUE(titulos[1].contains(QStringLiteral("AsignarDatosPresupuesto")));
    // The loader's dialog returns with the same title and no second AbrirRecordset dialog comes
    // between, which shows where the retry resumes.
    EXPECT_EQ(titulos[2], titulos[1]);
}

} // namespace
