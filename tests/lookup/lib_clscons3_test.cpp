/*
 * Exercises gConsulta in two ways: by asking ArmaSentencia for the statement it builds from a
 * table name or a SELECT, and by running whole lookups through ConsultaSearch. ArmaSentencia
 * rewrites its search column and condition in place, so the cases compare those two strings as
 * well as the statement. In the ConsultaSearch tests the alMostrar callback stands in for the
 * operator: it reads what the Lib_FrmCons3 window was given, loads it and may leave results in it.
 * Settings must be written before gConsulta is first used, because its creation reads them once.
 * gConsulta and gLib_FrmCons3 are globals that keep state, so a test that runs several lookups in
 * a loop releases both after each pass.
 */
#include "entorno_consulta.h"

#include "support/lectura_directa.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

namespace {

// The values are given by position, so the order of the fields is part of every case. The first
// six are inputs; esperada, campoBusquedaFinal and whereFinal are what ArmaSentencia must leave,
// the last two in the same variables that carried campoBusqueda and where in.
struct CasoSentencia {
    // Also becomes the suffix of the test's name, so GoogleTest needs it unique and made only of
    // letters, digits and underscores.
    const char* nombre;
    QString sql;
    // When true, the test loads the definitions and adds one for V_TA_PRUEBA; when false, the
    // cases that name V_TA_PRUEBA depend on the columns of the table itself.
    bool definiciones;
    QString campoBusqueda;
    QString where;
    QString sentenciaOpcional;
    QString esperada;
    QString campoBusquedaFinal;
    QString whereFinal;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoSentencia. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasoSentencia& c, std::ostream* os) { *os << c.nombre; }

class Sentencia : public PruebaConsulta, public ::testing::WithParamInterface<CasoSentencia> {};

TEST_P(Sentencia, SeArmaComoSeEspera)
{
    const CasoSentencia& c = GetParam();
    // The cases without definitions take their column list from this table. They expect
    // ACTIVO,DESCRIPCION,CODIGO, which is the declared order reversed and without ID, so adding or
    // moving a column here changes their expected statements.
    base_->ejecuta(QStringLiteral("CREATE TABLE V_TA_PRUEBA (ID int, CODIGO varchar(4), DESCRIPCION varchar(40), ACTIVO bit)"));
    if (c.definiciones) {
        UsaDefiniciones();
        // condicion_propia_gana depends on this condition: the statement keeps (ACTIVO = 1), while
        // the caller's CODIGO = 'A' only comes back, wrapped, in where.
        AgregaDefinicion(QStringLiteral("V_TA_PRUEBA"), QStringLiteral("|DESCRIPCION|CODIGO|"), QStringLiteral("ACTIVO = 1"));
    }
    // Copies, because ArmaSentencia writes to both strings and the case is const.
    QString campo = c.campoBusqueda;
    QString where = c.where;
    QString sentencia;
    ASSERT_TRUE(gConsulta->ArmaSentencia(c.sql, campo, where, c.sentenciaOpcional, sentencia));
    EXPECT_EQ(sentencia, c.esperada);
    EXPECT_EQ(campo, c.campoBusquedaFinal);
    EXPECT_EQ(where, c.whereFinal);
}

// The blanks in the expected texts count, doubled ones included. With a table name, X = 1 comes
// back as " (X = 1) "; with a SELECT the keyword is added too, so B = 1 becomes " WHERE  (B = 1)
// ". The word inside the value 'SOMEWHERE' does not count as a WHERE, a closing ";" is dropped,
// and a one-character condition gets no parentheses. For VT_CLIENTES the caller's condition
// replaces Dada_De_Baja = 0. V_MA_ARTICULOS is read through VT_MA_ARTICULOS, both as a bare name
// and inside a SELECT.
INSTANTIATE_TEST_SUITE_P(
    Consultas, Sentencia,
    ::testing::Values(
        CasoSentencia{"clientes_por_definicion", "vt_clientes", true, "", "", "",
                      "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 "
                      "ORDER BY RAZON_SOCIAL",
                      "RAZON_SOCIAL", ""},
        CasoSentencia{"clientes_con_condicion", "vt_clientes", true, "", "CODIGO LIKE 'A%'", "",
                      "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE  (CODIGO LIKE "
                      "'A%')  ORDER BY RAZON_SOCIAL",
                      "RAZON_SOCIAL", " (CODIGO LIKE 'A%') "},
        CasoSentencia{"campo_del_llamador_ordena", "VT_CLIENTES", true, "CODIGO", "", "",
                      "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 "
                      "ORDER BY CODIGO",
                      "CODIGO", ""},
        CasoSentencia{"articulos_por_definicion", "V_MA_ARTICULOS", true, "", "", "",
                      "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
                      "ORDER BY DESCRIPCION",
                      "DESCRIPCION", ""},
        CasoSentencia{"condicion_propia_gana", "V_TA_PRUEBA", true, "", "CODIGO = 'A'", "",
                      "SELECT TOP 1000 DESCRIPCION,CODIGO FROM V_TA_PRUEBA  with(nolock)  WHERE (ACTIVO = 1) ORDER BY "
                      "DESCRIPCION",
                      "DESCRIPCION", " (CODIGO = 'A') "},
        CasoSentencia{"deposito_sin_definiciones", "V_TA_DEPOSITO", false, "Otro", "", "",
                      "SELECT TOP 1000 Descripcion,Unidad,IdDeposito FROM V_TA_DEPOSITO  ORDER BY IdDeposito", "IdDeposito",
                      ""},
        CasoSentencia{"columnas_de_la_tabla", "V_TA_PRUEBA", false, "", "", "",
                      "SELECT TOP 1000 ACTIVO,DESCRIPCION,CODIGO FROM V_TA_PRUEBA  ORDER BY DESCRIPCION", "DESCRIPCION", ""},
        CasoSentencia{"columnas_de_la_tabla_con_condicion", "V_TA_PRUEBA", false, "", "X = 1", "",
                      "SELECT TOP 1000 ACTIVO,DESCRIPCION,CODIGO FROM V_TA_PRUEBA WHERE   (X = 1)  ORDER BY DESCRIPCION",
                      "DESCRIPCION", " (X = 1) "},
        CasoSentencia{"sentencia_opcional_tal_cual", "V_TA_NINGUNA", false, "", "", "SELECT 1 AS UNO",
                      "SELECT 1 AS UNO", "", ""},
        CasoSentencia{"select_del_llamador_con_articulos", "select a.IdArticulo, a.Descripcion from v_ma_articulos a", true,
                      "", "B = 1", "",
                      "select a.IdArticulo, a.Descripcion from VT_MA_ARTICULOS a WHERE  (B = 1) ", "", " WHERE  (B = 1) "},
        CasoSentencia{"select_con_where_propio", "SELECT A FROM T", false, "", "WHERE A = 2", "",
                      "SELECT A FROM T (WHERE A = 2) ", "", " (WHERE A = 2) "},
        CasoSentencia{"where_solo_en_un_valor", "SELECT Codigo, Descripcion FROM T", false, "", "Descripcion = 'SOMEWHERE'",
                      "", "SELECT Codigo, Descripcion FROM T WHERE  (Descripcion = 'SOMEWHERE') ", "",
                      " WHERE  (Descripcion = 'SOMEWHERE') "},
        CasoSentencia{"where_entre_parentesis_se_encierra_entero", "SELECT A FROM T", false, "", "(A = 2)", "",
                      "SELECT A FROM T WHERE  ((A = 2)) ", "", " WHERE  ((A = 2)) "},
        CasoSentencia{"where_con_or_tras_un_parentesis", "SELECT A FROM T", false, "", "(A = 2) OR B = 1;", "",
                      "SELECT A FROM T WHERE  ((A = 2) OR B = 1) ", "", " WHERE  ((A = 2) OR B = 1) "},
        CasoSentencia{"where_de_un_caracter_no_cambia", "SELECT A FROM T", false, "", "X", "", "SELECT A FROM T WHERE X",
                      "", " WHERE X"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

class ConsultaServicio : public PruebaConsulta {};

TEST_F(ConsultaServicio, ElLimiteDeFilasSaleDeTopConsArt)
{
    // The text is read up to where its number ends, so "  120 filas" gives 120, and halves round
    // to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A result below 1 falls back to 1000,
    // which covers 0.4 because it rounds to 0. So does one past the 32-bit range: 2147483648 is
    // one more than the largest long in VB.
    const struct {
        const char* valor;
        long limite;
    } casos[] = {{"250", 250}, {nullptr, 1000}, {"0", 1000}, {"abc", 1000}, {"2.5", 2}, {"3.5", 4}, {"  120 filas", 120},
                 // No TOP takes a negative count, and TOP 0 lists nothing.
                 {"-1", 1000}, {"-250", 1000}, {"0.4", 1000}, {"1e30", 1000}, {"2147483648", 1000}};
    for (const auto& c : casos) {
        // Each pass overwrites the same key and the next call must see the new value, so the limit
        // is not one of the settings held since gConsulta was created.
        Ajuste(QStringLiteral("TopConsArt"), c.valor);
        EXPECT_EQ(LimiteFilasConsulta(), c.limite) << (c.valor ? c.valor : "(sin clave)");
    }
    // Follows the limit into the statement. Search column and condition are blank as in
    // clientes_por_definicion, so the TOP count is what differs from that case.
    Ajuste(QStringLiteral("TopConsArt"), "250");
    UsaDefiniciones();
    QString campo;
    QString where;
    QString sentencia;
    ASSERT_TRUE(gConsulta->ArmaSentencia(QStringLiteral("VT_CLIENTES"), campo, where, {}, sentencia));
    EXPECT_TRUE(sentencia.startsWith(QStringLiteral("SELECT TOP 250 RAZON_SOCIAL,"))) << sentencia.toStdString();
}

TEST_F(ConsultaServicio, LaCreacionLeeLosAjustesUnaVez)
{
    // These four come before the first use of gConsulta, which creates it and reads them; written
    // later they would go unnoticed, as the end of the test shows.
    Ajuste(QStringLiteral("Stk_Nivel1"), "");
    Ajuste(QStringLiteral("Stk_Nivel2"), nullptr);
    Ajuste(QStringLiteral("UsaConsultaLike"), "si");
    Ajuste(QStringLiteral("MostrarStockenConsultas"), "Si");
    // A blank key and a missing one differ: the blank Stk_Nivel1 becomes the Integer 0, while the
    // missing Stk_Nivel2 becomes a text of one blank.
    EXPECT_EQ(gConsulta->StkNivel1.tipo(), vb::Variant::Tipo::Integer);
    EXPECT_EQ(gConsulta->StkNivel1.toLong(), 0);
    EXPECT_EQ(gConsulta->StkNivel2.toString(), " ");
    EXPECT_EQ(gConsulta->StkNivel3.toString(), "33023");
    // The text is kept as written, whereas UsaConsultaLike turns its own into a yes or no and
    // takes the lower-case "si" as yes.
    EXPECT_EQ(gConsulta->MuestraStock, "Si");
    EXPECT_TRUE(gConsulta->UsaConsultaLike());
    ASSERT_TRUE(gConsulta->CmpsDevueltos);
    ASSERT_TRUE(gConsulta->Valores);
    // Unlike the two collections above, this one does not exist until a lookup provides it.
    EXPECT_FALSE(gConsulta->Cantidades);
    // Read once: a later change is not seen.
    Ajuste(QStringLiteral("UsaConsultaLike"), "NO");
    EXPECT_TRUE(gConsulta->UsaConsultaLike());
}

TEST_F(ConsultaServicio, UnaSolaColumnaSinCampoDeBusquedaAvisaYNoMuestra)
{
    // One column only, and campo stays blank below: that pair is what makes ConsultaSearch refuse.
    AgregaDefinicion(QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("|DESCRIPCION|"));
    // What the lookup before left.
    gConsulta->ValorDevuelto = QStringLiteral("X");
    gConsulta->Valores->Add(QStringLiteral("X"));
    gConsulta->CampoDevuelto = QStringLiteral("IdFamilia");
    gConsulta->Checks = true;
    mensajes.esperaMensajes(1);
    QString campo;
    QString where = QStringLiteral("A = 1");
    vb::RefColeccion devueltos = vb::NuevaColeccion();
    devueltos->Add(QStringLiteral("Descripcion"));
    gConsulta->ConsultaSearch(QStringLiteral("V_TA_FAMILIAS"), devueltos, {}, campo, where);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().at(0).texto, "Debe configurar la consulta para esta tabla");
    EXPECT_EQ(mensajes.mensajes().at(0).estilo, 64);
    EXPECT_EQ(mensajes.mensajes().at(0).titulo, "Aviso al operador");
    EXPECT_EQ(ventanas, 0);
    // A refused lookup still clears the earlier results, so the caller cannot take the old X for
    // an answer. The options are another matter: Checks and CampoDevuelto survive here, while a
    // lookup that opens its window resets both.
    EXPECT_EQ(gConsulta->ValorDevuelto.toString(), "");
    EXPECT_FALSE(gConsulta->Valores);
    // Left as they were.
    EXPECT_TRUE(gConsulta->Checks);
    EXPECT_EQ(gConsulta->CampoDevuelto, "IdFamilia");
    ASSERT_TRUE(devueltos);
    EXPECT_EQ(devueltos->Count(), 1);
    // The condition was already wrapped, from A = 1 to " (A = 1) ", so the caller's variable
    // changes even though no window opened.
    EXPECT_EQ(where, " (A = 1) ");

    // With a search column the one column is shown.
    campo = QStringLiteral("DESCRIPCION");
    where.clear();
    // The condition was emptied first because the refused call had rewritten it. The count goes
    // from 0 to 1, so this call is the one that opened a window.
    gConsulta->ConsultaSearch(QStringLiteral("V_TA_FAMILIAS"), devueltos, {}, campo, where);
    EXPECT_EQ(ventanas, 1);
}

TEST_F(ConsultaServicio, LosClientesDeLaDemoEnOrdenDeNombre)
{
    UsaDefiniciones();
    // Blanked so that the checks on gConnString, in the window and afterwards, prove that the
    // lookup takes the string from gDB.
    gConsulta->gConnString.clear();
    gConsulta->CampoDevuelto = QStringLiteral("CODIGO");
    gConsulta->UsaCantidades = true;
    gConsulta->CmpsDevueltos->Add(QStringLiteral("CONTACTO"));
    // A second reference to the same collection. It lets the end of the test tell a collection
    // that was emptied in place from one that was replaced.
    const vb::RefColeccion publica = gConsulta->CmpsDevueltos;
    QStringList filas;
    QStringList encabezados;
    // The checks before w.Carga() cover what ConsultaSearch handed over, and those after it cover
    // what the load produced. An ASSERT in here leaves only the lambda; the lookup and the rest of
    // the test go on.
    alMostrar = [&](Lib_FrmCons3& w) {
        EXPECT_EQ(w.windowTitle(), "Consulta...");
        EXPECT_EQ(w.CampoDevuelto, "CODIGO");
        EXPECT_TRUE(w.UsaCantidades);
        EXPECT_FALSE(w.OrdenarPorLwv);
        EXPECT_EQ(w.CampoBusqueda, "RAZON_SOCIAL");
        EXPECT_EQ(w.gConnString, gDB->gConnString);
        ASSERT_TRUE(w.CmpsDevueltos);
        EXPECT_EQ(w.CmpsDevueltos->Count(), 1);
        w.Carga();
        EXPECT_EQ(w.TablaConsulta(), "VT_CLIENTES");
        filas = Filas(w);
        encabezados = Encabezados(w);
        // Plays the operator's choice. ConsultaSearch has to carry both values to gConsulta before
        // it releases the window.
        w.ValorDevuelto = QStringLiteral("D001");
        w.Valores->Add(QStringLiteral("ANA O'HIGGINS"));
    };
    gConsulta->ConsultaSearch(QStringLiteral("VT_CLIENTES"), gConsulta->CmpsDevueltos);
    EXPECT_EQ(ventanas, 1);
    EXPECT_EQ(encabezados, (QStringList{"RAZON_SOCIAL", "CODIGO", "CONTACTO"}));
    EXPECT_EQ(filas, (QStringList{"ALMACEN LA ESQUINA|A001|JUAN PEREZ", "AUTOSERVICIO DON PEPE|A002|JOSE GOMEZ",
                                  "BAR EL MOLINO|B001|MARIA LOPEZ", "DESPENSA O'HIGGINS|D001|ANA O'HIGGINS",
                                  "KIOSCO LA ESTACION|K001|PEDRO RUIZ", "MINIMERCADO SAN JOSE|M001|LAURA DIAZ",
                                  "RESTAURANTE EL PUERTO|R001|CARLOS SOSA"}));
    // The results, and what every lookup leaves.
    EXPECT_EQ(gConsulta->ValorDevuelto.toString(), "D001");
    ASSERT_TRUE(gConsulta->Valores);
    EXPECT_EQ(gConsulta->Valores->Item(1).toString(), "ANA O'HIGGINS");
    // Present because UsaCantidades was set, and empty because the callback added no quantity.
    ASSERT_TRUE(gConsulta->Cantidades);
    EXPECT_EQ(gConsulta->Cantidades->Count(), 0);
    EXPECT_FALSE(gConsulta->Checks);
    // CampoDevuelto serves a single lookup and is blanked after it, but UsaCantidades stays on
    // until someone changes it.
    EXPECT_EQ(gConsulta->CampoDevuelto, "");
    EXPECT_TRUE(gConsulta->UsaCantidades);
    EXPECT_EQ(gConsulta->gConnString, gDB->gConnString);
    // Emptied but still the same object, so code holding a reference to the public collection goes
    // on seeing the live one.
    EXPECT_EQ(publica->Count(), 0);
    EXPECT_EQ(gConsulta->CmpsDevueltos, publica);
    // The window is gone once the lookup returns, so the next one starts without its rows or
    // options.
    EXPECT_FALSE(gLib_FrmCons3.Creada());

    // A collection of the caller's own: emptied, and the caller's variable holds none.
    vb::RefColeccion propia = vb::NuevaColeccion();
    propia->Add(QStringLiteral("CODIGO"));
    // Keeps the collection alive after propia is reset; otherwise nothing would be left to show
    // that it was emptied.
    const vb::RefColeccion copia = propia;
    // With no callback nothing is chosen, so the last check shows that the former D001 does not
    // survive into this lookup.
    alMostrar = nullptr;
    QString campo;
    QString where;
    gConsulta->ConsultaSearch(QStringLiteral("VT_CLIENTES"), propia, {}, campo, where);
    EXPECT_FALSE(propia);
    EXPECT_EQ(copia->Count(), 0);
    EXPECT_EQ(gConsulta->ValorDevuelto.toString(), "");
}

TEST_F(ConsultaServicio, EnModoDeMarcasCadaFilaEmpiezaSinMarca)
{
    // This row matches the 2 in the "|1|2|" passed below. Such a list set directly on the window
    // marks the equal rows, so zero marks here means that ConsultaSearch did not let it take
    // effect.
    base_->ejecuta(QStringLiteral("INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('2', 'DEPOSITO NORTE')"));
    gConsulta->Checks = true;
    gConsulta->CampoDevuelto = QStringLiteral("IdDeposito");
    // Starts at -1 so that a callback that never ran cannot pass for a list without marks.
    int marcadas = -1;
    alMostrar = [&](Lib_FrmCons3& w) {
        EXPECT_TRUE(w.Cargada());
        EXPECT_TRUE(w.CheckBoxes);
        marcadas = 0;
        for (int f = 1; f <= w.Lista->Cantidad(); ++f)
            marcadas += w.Lista->Marcada(f) ? 1 : 0;
    };
    QString campo;
    QString where;
    vb::RefColeccion ninguna;
    gConsulta->ConsultaSearch(QStringLiteral("SELECT Descripcion, IdDeposito FROM V_TA_DEPOSITO"), ninguna, {}, campo,
                              where, {}, false, QStringLiteral("|1|2|"));
    EXPECT_EQ(marcadas, 0);
    EXPECT_FALSE(gConsulta->Checks);
}

// A defined condition or a caller's, with an OR, a "(" first, a closing ";"
// or a line comment: F5 in the lookup it opens narrows what that condition
// lists, and nothing else, without a box.
TEST_F(ConsultaServicio, LaCondicionDefinidaODelLlamadorQuedaEnteraAnteLaBusqueda)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE V_TA_PRUEBA (ID int, CODIGO varchar(4), DESCRIPCION varchar(40), ACTIVO bit)"));
    // TRES and TRES MAS share the searched prefix but differ in ACTIVO. If F5 lost the condition
    // both would be listed, where each case expects just one of them.
    base_->ejecuta(QStringLiteral("INSERT INTO V_TA_PRUEBA VALUES (1, '1', 'UNO', 1), (2, '2', 'DOS', 0), (3, '3', 'TRES', 1), "
                                  "(4, '4', 'TRES MAS', 0), (5, '5', 'CINCO', 1)"));
    // Each case fills one of the two conditions and leaves the other blank. AND binds tighter than
    // OR, so without parentheses ACTIVO = 1 OR CODIGO = '2' followed by AND DESCRIPCION LIKE
    // 'TRES%' would list 1, 3 and 5 instead of 3. A line comment left in place would swallow
    // whatever is appended after it.
    const struct {
        const char* definida;
        const char* delLlamador;
        const char* filtro;  // the same condition, for SQLite
    } casos[] = {
        {"ACTIVO = 1 OR CODIGO = '2'", "", "ACTIVO = 1 OR CODIGO = '2'"},
        {"", "(ACTIVO = 1) OR CODIGO = '2'", "ACTIVO = 1 OR CODIGO = '2'"},
        {"ACTIVO = 1 -- solo los activos", "", "ACTIVO = 1"},
        {"ACTIVO = 1;", "", "ACTIVO = 1"},
        {"", "CODIGO = '4' OR CODIGO = '1' ; ", "CODIGO IN ('1', '4')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.definida) + " / " + c.delLlamador);
        // Drops the definition of the previous pass, so that V_TA_PRUEBA has only the one added
        // next.
        QFile::remove(archivos::BuscaSinMayusculas(RutaDefiniciones()));
        AgregaDefinicion(QStringLiteral("V_TA_PRUEBA"), QStringLiteral("|DESCRIPCION|CODIGO|"), QString::fromUtf8(c.definida));
        QStringList antes;
        QStringList despues;
        alMostrar = [&](Lib_FrmCons3& w) {
            w.Carga();
            // Column 2 is CODIGO, since the definition lists DESCRIPCION first and Texto counts
            // from 1.
            for (int f = 1; f <= w.Lista->Cantidad(); ++f)
                antes << w.Lista->Texto(f, 2);
            int caja = -1;
            for (int i = 0; i < w.CmbSearch.size(); ++i)
                if (w.CmbSearch.at(i)->property("DataField").toString().compare("DESCRIPCION", Qt::CaseInsensitive) == 0)
                    caja = i;
            // Leaves the callback before -1 is used as an index. despues then stays empty and the
            // comparison with conTres fails.
            ASSERT_GE(caja, 0);
            w.CmbSearch.at(caja)->setEditText(QStringLiteral("TRES"));
            // 116 is the VB key code of F5, and 0 means no Shift, Ctrl or Alt.
            w.CmbSearch_KeyDown(caja, 116, 0);
            for (int f = 1; f <= w.Lista->Cantidad(); ++f)
                despues << w.Lista->Texto(f, 2);
        };
        QString campo;
        QString where = QString::fromUtf8(c.delLlamador);
        vb::RefColeccion devueltos = vb::NuevaColeccion();
        gConsulta->ConsultaSearch(QStringLiteral("V_TA_PRUEBA"), devueltos, {}, campo, where);
        const QString filtro = QString::fromUtf8(c.filtro);
        // The expected rows are read straight from the database file, without the lookup code, so
        // both sides cannot share one mistake.
        QStringList todos = FilasDirectas(base_->ruta(), QStringLiteral("SELECT CODIGO FROM V_TA_PRUEBA WHERE ") + filtro);
        QStringList conTres = FilasDirectas(base_->ruta(), QStringLiteral("SELECT CODIGO FROM V_TA_PRUEBA WHERE (") + filtro
                                                               + QStringLiteral(") AND DESCRIPCION LIKE 'TRES%'"));
        // The lookup orders by DESCRIPCION and the direct queries have no order, so the lists are
        // compared as sets.
        for (QStringList* l : {&antes, &despues, &todos, &conTres})
            l->sort();
        EXPECT_EQ(antes, todos);
        // Guards against two empty lists agreeing.
        ASSERT_FALSE(conTres.isEmpty());
        EXPECT_EQ(despues, conTres);
        EXPECT_TRUE(mensajes.mensajes().isEmpty());
        mensajes.reinicia();
        // Without these two releases the next case would inherit this one's window and service
        // state.
        gLib_FrmCons3.Libera();
        gConsulta.Libera();
    }
}

} // namespace
