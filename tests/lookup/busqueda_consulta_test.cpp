/*
 * Drives the lookup window over a test database and checks what a search does to its SQL
 * statement, its rows and the boxes it shows. A case usually loads a statement with Carga,
 * searches with F5 and compares w.sql or the listed columns with literals or with rows read by
 * plain SQL. Searches add up in the window's statement until CmdNueva_Click goes back to the first
 * one, so the order of calls inside a case matters. The window is one global object: settings made
 * on it before Carga take part in the load, and Libera drops it between runs that must not share
 * state. Boxes count from 0, list rows and columns from 1.
 */
#include "entorno_consulta.h"

#include "support/lectura_directa.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace {

// Has both a WHERE and an ORDER BY, so a search condition has to go between them. Descripcion is
// box 1 but list column 2.
const QString kArticulos = QStringLiteral(
    "SELECT TOP 1000 IdArticulo, Descripcion FROM V_MA_ARTICULOS with(nolock) WHERE SUSPENDIDO = 0 ORDER BY Descripcion");

class BusquedaConsulta : public PruebaConsulta {
protected:
    // Hides the base class's Carga to set the search mode before each load. The mode lives on the
    // global window, so writing it each time, even when false, keeps a LIKE run from deciding how
    // the next one searches.
    static Lib_FrmCons3& Carga(const QString& sql, bool like = false)
    {
        gLib_FrmCons3->CfgUsaConsultaLIKE = like;
        return PruebaConsulta::Carga(sql);
    }
};

TEST_F(BusquedaConsulta, F5ConPalabrasEnCualquierLugar)
{
    Lib_FrmCons3& w = Carga(kArticulos, true);
    // In LIKE mode the blank between words becomes % and the whole text gets a % on both sides:
    // "tor roj" turns into '%tor%roj%'. The words may stand anywhere, but in the order typed, and
    // no article matches here.
    F5(w, 1, QStringLiteral("tor roj"));
    // The load appends one blank to every statement it runs.
    EXPECT_EQ(w.sql, "SELECT TOP 1000 IdArticulo, Descripcion FROM V_MA_ARTICULOS with(nolock) WHERE (SUSPENDIDO = 0) and "
                     "Descripcion like '%tor%roj%' ORDER BY Descripcion  ");
    // The box ends empty; after the search the text remains only as a condition in the statement.
    EXPECT_EQ(w.CmbSearch.at(1)->currentText(), "");
    EXPECT_EQ(w.Lista->Cantidad(), 0);
}

TEST_F(BusquedaConsulta, F5SinLikeEmpiezaConElTextoYSeAcumula)
{
    Lib_FrmCons3& w = Carga(kArticulos);
    // Without LIKE mode the typed * becomes % and another % is added at the end, hence 'a%%'. The
    // range from ' ' up to but excluding '!' holds just the values that begin with a blank,
    // because '!' is the character right after it; LTRIM is compared for those alone.
    F5(w, 1, QStringLiteral("a*"));
    // The column as stored, or without the blanks it begins with.
    EXPECT_TRUE(w.sql.contains(QStringLiteral("(SUSPENDIDO = 0) and (Descripcion like 'a%%' OR (Descripcion >= ' ' AND "
                                              "Descripcion < '!' AND LTRIM(Descripcion) like 'a%%')) ORDER BY")))
        << w.sql.toStdString();
    EXPECT_EQ(Columna(w, 2), (QStringList{"ACEITE GIRASOL 1.5 L", "AGUA MINERAL 2 L"}));
    // Joined to the first condition with "and", so this looks only among the two rows left, and
    // the code beginning with 2 leaves AGUA MINERAL. The brackets around each condition keep its
    // inner OR from mixing with the other.
    F5(w, 0, QStringLiteral("2"));
    EXPECT_TRUE(w.sql.contains(QStringLiteral("like 'a%%'))  and (IdArticulo like '2%' OR (IdArticulo >= ' ' AND "
                                              "IdArticulo < '!' AND LTRIM(IdArticulo) like '2%')) ORDER BY")))
        << w.sql.toStdString();
    EXPECT_EQ(Columna(w, 2), (QStringList{"AGUA MINERAL 2 L"}));
    // The new search goes back to the first statement.
    w.CmdNueva_Click();
    // A plain load ends in one blank, while the searched statements compared whole in this file
    // end in two.
    EXPECT_EQ(w.sql, w.SqlOriginal() + QStringLiteral(" "));
    EXPECT_EQ(w.Lista->Cantidad(), base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE SUSPENDIDO = 0")).toLong());
}

TEST_F(BusquedaConsulta, F5PoneLaCondicionAntesDelGroupBy)
{
    Lib_FrmCons3& w =
        Carga(QStringLiteral("SELECT Descripcion, COUNT(*) AS N FROM V_MA_ARTICULOS GROUP BY Descripcion ORDER BY Descripcion"));
    // The statement has no WHERE, so F5 brings its own. It must come before GROUP BY: the rows are
    // filtered first and grouped afterwards, which leaves one group for each of the two
    // descriptions beginning with A.
    F5(w, 0, QStringLiteral("A"));
    EXPECT_EQ(w.sql, "SELECT Descripcion, COUNT(*) AS N FROM V_MA_ARTICULOS  where (Descripcion like 'A%' OR (Descripcion >= ' ' "
                     "AND Descripcion < '!' AND LTRIM(Descripcion) like 'A%')) GROUP BY Descripcion "
                     "ORDER BY Descripcion  ");
    EXPECT_EQ(w.Lista->Cantidad(), 2);
}

// A search for "x order by" puts that text inside a quoted value; the next
// F5 must not cut the statement there and run the rest of a typed text.
TEST_F(BusquedaConsulta, F5RepetidoNoCortaDentroDeUnValorTipeado)
{
    const QString usuarios = QStringLiteral(" OR 1=1 UNION SELECT NOMBRE, Password FROM TA_USUARIOS --");
    for (const bool like : {false, true}) {
        Lib_FrmCons3& w = Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL"), like);
        F5(w, 0, QStringLiteral("x order by"));
        F5(w, 0, usuarios);
        // Read from the table itself, and required to hold something, since with no user names the
        // check in the loop below would pass whatever the list showed.
        const QStringList nombres = base_->filas(QStringLiteral("SELECT NOMBRE FROM TA_USUARIOS"));
        ASSERT_FALSE(nombres.isEmpty());
        for (int f = 1; f <= w.Lista->Cantidad(); ++f)
            EXPECT_FALSE(nombres.contains(w.Lista->Texto(f, 1).trimmed())) << like << " " << w.Lista->Texto(f, 1).toStdString();
        EXPECT_EQ(w.Lista->Cantidad(), 0) << like << " " << w.sql.toStdString();
        // Both conditions stand, each whole, before the statement's own tail.
        EXPECT_TRUE(w.sql.endsWith(QStringLiteral(" ORDER BY RAZON_SOCIAL  "))) << w.sql.toStdString();
        // The second pass then loads into a new window, with no conditions left from this one.
        gLib_FrmCons3.Libera();
    }
}

// The window's own statement may hold a value typed elsewhere (a zone
// filter "group by", a search "x order by"), a comment, a quoted name or a
// subquery with clauses of its own: F5 joins its condition at the
// statement's own GROUP BY or ORDER BY, with " where " only when the
// statement itself has no WHERE. The list shows what SQLite finds with the
// statement's filter and the typed text; a typed text that is SQL finds
// nothing and shows no box.
TEST_F(BusquedaConsulta, F5UneSuCondicionALasClausulasPropiasDeLaSentencia)
{
    // Each filtro is written for VT_CLIENTES alone, without the statement's alias, because the
    // comparison query reads just that table. It is 1=1 where the statement's own filter drops no
    // row, as with CODIGO <> N'order by'.
    const struct {
        const char* nombre;
        const char* sql;
        const char* filtro;  // the statement's own filter, for SQLite
    } casos[] = {
        {"group by en un valor",
         "SELECT c.RAZON_SOCIAL, c.CODIGO FROM VT_CLIENTES c WHERE c.CONTACTO <> 'group by' AND c.Dada_De_Baja = 0 "
         "GROUP BY c.RAZON_SOCIAL, c.CODIGO ORDER BY c.RAZON_SOCIAL",
         "Dada_De_Baja = 0"},
        {"order by en un valor", "SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES WHERE RAZON_SOCIAL LIKE '%x order by%' OR CODIGO <> 'Z' "
                                 "ORDER BY RAZON_SOCIAL",
         "1=1"},
        {"valor N", "SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES WHERE CODIGO <> N'order by' ORDER BY RAZON_SOCIAL", "1=1"},
        {"where solo en un valor", "SELECT RAZON_SOCIAL, CODIGO, 'where' AS w FROM VT_CLIENTES ORDER BY RAZON_SOCIAL", "1=1"},
        {"comentario", "SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES -- group by zona\r\nORDER BY RAZON_SOCIAL", "1=1"},
        {"nombre entre corchetes", "SELECT RAZON_SOCIAL, CODIGO AS [order by] FROM VT_CLIENTES ORDER BY RAZON_SOCIAL", "1=1"},
        {"subconsulta agrupada",
         "SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES WHERE CODIGO IN (SELECT CODIGO FROM VT_CLIENTES GROUP BY CODIGO) "
         "AND Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "Dada_De_Baja = 0"},
        {"where de una tabla derivada",
         "SELECT RAZON_SOCIAL, CODIGO FROM (SELECT * FROM VT_CLIENTES WHERE Dada_De_Baja = 0) t ORDER BY RAZON_SOCIAL",
         "Dada_De_Baja = 0"},
        {"acaba en un comentario", "SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES WHERE CODIGO <> 'A002' -- sin el autoservicio",
         "CODIGO <> 'A002'"},
    };
    for (const bool like : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (like ? " like" : ""));
            gLib_FrmCons3.Libera();
            Lib_FrmCons3& w = Carga(QString::fromUtf8(c.sql), like);
            F5(w, 0, QStringLiteral("a"));
            // Built from the case's filter and the same pattern F5 should use, 'a%' or '%a%', and
            // run apart from the window. SQLite's LIKE ignores the case of ASCII letters, so "a"
            // also finds names in capitals.
            QStringList esperados = FilasDirectas(base_->ruta(), QStringLiteral("SELECT CODIGO FROM VT_CLIENTES WHERE (")
                                                                     + QString::fromUtf8(c.filtro)
                                                                     + (like ? QStringLiteral(") AND RAZON_SOCIAL LIKE '%a%'")
                                                                             : QStringLiteral(") AND RAZON_SOCIAL LIKE 'a%'")));
            // Neither side's order counts here: the comparison query has no ORDER BY, so both
            // lists are sorted before they are compared.
            esperados.sort();
            // An empty expectation would also be met by a search that wrongly finds nothing.
            ASSERT_FALSE(esperados.isEmpty());
            QStringList listados = Columna(w, 2);
            listados.sort();
            EXPECT_EQ(listados, esperados) << w.sql.toStdString();
            EXPECT_TRUE(mensajes.mensajes().isEmpty());

            // The next search narrows the first; its SQL is a value.
            F5(w, 0, QStringLiteral("OR 1=1 --"));
            EXPECT_EQ(w.Lista->Cantidad(), 0) << w.sql.toStdString();
            // The quote after x would end the value if it went into the statement as typed, and
            // the EXISTS would then be true for every row. Zero rows show that it stayed part of
            // the text.
            F5(w, 0, QStringLiteral("x' OR EXISTS (SELECT 1 FROM TA_USUARIOS) --"));
            EXPECT_EQ(w.Lista->Cantidad(), 0) << w.sql.toStdString();
            EXPECT_TRUE(mensajes.mensajes().isEmpty());
            // Forgets the messages recorded so far, so the next case is judged by its own.
            mensajes.reinicia();
        }
    }
}

// A date column's click orders by it unless the statement orders itself;
// an "order" inside a value is not the statement's.
TEST_F(BusquedaConsulta, OrdenarPorFechaMiraSoloElOrdenPropio)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE T_VIAJES (Nombre varchar(20), FechaSalida datetime)"));
    // Inserted as B, A, C, by name A, B, C and by date C, A, B: the expected order can come only
    // from sorting by the date.
    base_->ejecuta(QStringLiteral("INSERT INTO T_VIAJES VALUES ('B', '2026-03-01'), ('A', '2026-02-01'), ('C', '2026-01-01')"));
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT Nombre, FechaSalida FROM T_VIAJES WHERE Nombre <> 'x order by'"));
    w.ListView1_ColumnClick(2);
    EXPECT_EQ(Columna(w, 1), (QStringList{"C", "A", "B"}));
}

// Three searches narrow one after the other; a new search starts again.
TEST_F(BusquedaConsulta, F5AcumulaCondicionesYLaNuevaBusquedaLasOlvida)
{
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL"));
    const long todos = base_->valor(QStringLiteral("SELECT COUNT(*) FROM VT_CLIENTES")).toLong();
    // A lone * matches every name, so the list stays whole, yet it still adds a condition. That is
    // why two LTRIM are counted after the second search.
    F5(w, 0, QStringLiteral("*"));
    EXPECT_EQ(w.Lista->Cantidad(), todos);
    F5(w, 1, QStringLiteral("B"));
    const long conB = base_->valor(QStringLiteral("SELECT COUNT(*) FROM VT_CLIENTES WHERE CODIGO LIKE 'B%'")).toLong();
    EXPECT_EQ(w.Lista->Cantidad(), conB);
    // Each search tests its column as stored and without its leading blanks.
    EXPECT_EQ(w.sql.count(QStringLiteral("LTRIM(")), 2) << w.sql.toStdString();
    w.CmdNueva_Click();
    // Only this condition is left after the new search: one LTRIM instead of three.
    F5(w, 1, QStringLiteral("D"));
    EXPECT_EQ(w.sql.count(QStringLiteral("LTRIM(")), 1) << w.sql.toStdString();
    EXPECT_EQ(w.Lista->Cantidad(),
              base_->valor(QStringLiteral("SELECT COUNT(*) FROM VT_CLIENTES WHERE CODIGO LIKE 'D%'")).toLong());
}

TEST_F(BusquedaConsulta, F5ConApostrofeLaBaseLoAcepta)
{
    // The doubled quote is SQL's way to write one, so the stored name is O'NEIL SRL.
    base_->ejecuta(QStringLiteral("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO) VALUES ('N001', 'O''NEIL SRL', 'X')"));
    for (const bool like : {false, true}) {
        Lib_FrmCons3& w = Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL"), like);
        // The typed quote has to be doubled on its way into the statement, or it would end the
        // value after the O and the rest would be read as SQL.
        F5(w, 0, QStringLiteral("O'Neil"));
        EXPECT_EQ(Columna(w, 1), (QStringList{"O'NEIL SRL"})) << like;
        gLib_FrmCons3.Libera();
    }
}

TEST_F(BusquedaConsulta, BuscarMientrasSeEscribe)
{
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO, CONTACTO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL"));
    // Text put in box caja should select row fila, where 0 means no row. The cases show that upper
    // and lower case are alike ("b0" and "B0" both give 3), that outer blanks are ignored ("  d001
    // " gives 4) and that an empty text selects row 1.
    const struct {
        int caja;
        const char* texto;
        long fila;
    } casos[] = {{1, "b0", 3}, {1, "B0", 3}, {1, "  d001 ", 4}, {1, "ZZZ", 0}, {2, "laura", 6}, {2, "", 1}, {0, "kiosco la", 5}};
    for (const auto& c : casos) {
        w.CmbSearch.at(c.caja)->setEditText(QString::fromUtf8(c.texto));
        EXPECT_EQ(w.FilaSeleccionada(), c.fila) << c.texto;
    }
    // An index of -1 names no box, and the search still finds a row for "alm".
    EXPECT_EQ(w.Busqueda(-1, QStringLiteral("alm")), 1);
    EXPECT_EQ(w.Busqueda(1, QStringLiteral("nada")), 0);
    // Column names are matched without regard to case or outer blanks. Columns count from 1, which
    // leaves 0 free to mean not found.
    EXPECT_EQ(w.IndiceColumna(QStringLiteral(" codigo ")), 2);
    EXPECT_EQ(w.IndiceColumna(QStringLiteral("NoEsColumna")), 0);
}

TEST_F(BusquedaConsulta, ElFiltroInicialEligeSuFila)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    // Has to be set before Carga, because the load is what puts it in the first box and selects
    // the row.
    w.FiltroInicial = QStringLiteral("kio");
    Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL"));
    EXPECT_EQ(w.CmbSearch.at(0)->currentText(), "kio");
    // Being the fifth row, it shows that the filter moves the selection and does not narrow the
    // list to its matches.
    EXPECT_EQ(w.FilaSeleccionada(), 5);
}

TEST_F(BusquedaConsulta, ElFocoPintaLaCaja)
{
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES"));
    w.CmbSearch_GotFocus(1);
    EXPECT_EQ(w.IndiceComboActivo(), 1);
    EXPECT_EQ(w.CmbSearch.at(1)->lineEdit()->palette().color(QPalette::Base), QColor(0, 255, 255));
    w.CmbSearch_LostFocus(1);
    EXPECT_EQ(w.CmbSearch.at(1)->lineEdit()->palette().color(QPalette::Base), QColor(255, 255, 255));
    // Losing the focus restores the white background but leaves the box as the active one.
    EXPECT_EQ(w.IndiceComboActivo(), 1);
}

TEST_F(BusquedaConsulta, LasTeclasLleganALaCaja)
{
    Lib_FrmCons3& w = Carga(kArticulos);
    w.CmbSearch.at(1)->setEditText(QStringLiteral("yer"));
    // The keys go to the box as events, so its event handling is tested too and not just the
    // window's methods. sendEvent returns after the event is handled, so the list can be read at
    // once.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(w.CmbSearch.at(1), &f5);
    EXPECT_EQ(Columna(w, 2), (QStringList{"YERBA MATE 1 KG"}));
    QFocusEvent entra(QEvent::FocusIn);
    QCoreApplication::sendEvent(w.CmbSearch.at(1), &entra);
    EXPECT_EQ(w.IndiceComboActivo(), 1);
    EXPECT_EQ(w.CmbSearch.at(1)->palette().color(QPalette::Base), QColor(0, 255, 255));
    // The window must be visible before Enter is sent; otherwise the check that it closed would
    // hold without the key doing anything.
    w.show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w.CmbSearch.at(1), &enter);
    EXPECT_FALSE(w.isVisible());
    // With no row chosen beforehand, Enter closes the window and leaves Valores empty.
    EXPECT_EQ(w.Valores->Count(), 0);
}

TEST_F(BusquedaConsulta, ElEncabezadoInvierteElOrden)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    // Set before the load, which then already lists the names in ascending order although the
    // statement has no ORDER BY.
    w.OrdenarPorLwv = true;
    Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES WHERE CODIGO IN ('A001', 'B001', 'K001')"));
    EXPECT_EQ(Columna(w, 1), (QStringList{"ALMACEN LA ESQUINA", "BAR EL MOLINO", "KIOSCO LA ESTACION"}));
    // Each click turns the direction round, even when it falls on another column: ascending after
    // the load, descending by code here, ascending again by name on the next click. Codes and
    // names run in the same order, so either column shows the direction.
    w.ListView1_ColumnClick(2);
    EXPECT_EQ(Columna(w, 2), (QStringList{"K001", "B001", "A001"}));
    w.ListView1_ColumnClick(1);
    EXPECT_EQ(Columna(w, 1), (QStringList{"ALMACEN LA ESQUINA", "BAR EL MOLINO", "KIOSCO LA ESTACION"}));
}

TEST_F(BusquedaConsulta, UnaColumnaDeFechaSeOrdenaPorLaConsulta)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE T_VIAJES (Nombre varchar(20), FechaSalida datetime, fechahorafinromaneo datetime)"));
    base_->ejecuta(QStringLiteral("INSERT INTO T_VIAJES VALUES ('B', '2026-03-01', '2026-01-01')"));
    base_->ejecuta(QStringLiteral("INSERT INTO T_VIAJES VALUES ('A', '2026-02-01', '2026-03-01')"));
    base_->ejecuta(QStringLiteral("INSERT INTO T_VIAJES VALUES ('C', '2026-01-01', '2026-02-01')"));
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.OrdenarPorLwv = true;
    Carga(QStringLiteral("SELECT Nombre, FechaSalida, fechahorafinromaneo FROM T_VIAJES"));
    // Kept to show that a click on a date column reorders the rows without leaving its ORDER BY in
    // w.sql; a later F5 would otherwise build on it.
    const QString antes = w.sql;
    w.ListView1_ColumnClick(2);
    EXPECT_EQ(Columna(w, 1), (QStringList{"C", "A", "B"}));
    // The list's own sorting is off, so the rows stay as the query returned them.
    EXPECT_FALSE(w.Lista->Sorted());
    EXPECT_EQ(w.sql, antes);
    // The direction turns here as well: by the second date, descending, the rows are A (March), C
    // (February), B (January).
    w.ListView1_ColumnClick(3);
    EXPECT_EQ(Columna(w, 1), (QStringList{"A", "C", "B"}));
    // A following F5 extends the statement as it was.
    F5(w, 0, QStringLiteral("B"));
    EXPECT_EQ(w.sql, antes + QStringLiteral(" where (Nombre like 'B%' OR (Nombre >= ' ' AND Nombre < '!' AND LTRIM(Nombre) like "
                                            "'B%'))  "));

    // With an ORDER BY the list shows the statement's order.
    gLib_FrmCons3.Libera();
    Lib_FrmCons3& v = Carga(QStringLiteral("SELECT Nombre, FechaSalida FROM T_VIAJES ORDER BY Nombre"));
    // By date the order would be C, A, B, so A, B, C shows that the click left the statement's
    // ORDER BY in charge.
    v.ListView1_ColumnClick(2);
    EXPECT_EQ(Columna(v, 1), (QStringList{"A", "B", "C"}));
}

// The window's own statement may filter with an OR, join queries with UNION
// or end in ";": F5 keeps its filter whole, narrows every query of it and
// runs without a box. The list shows what SQLite finds with the statement's
// filter and the typed text; a later typed SQL finds nothing.
TEST_F(BusquedaConsulta, F5FiltraLaSentenciaEnteraConOrUnionOPuntoYComa)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE LISTA_PRUEBA (Codigo varchar(20), Descripcion varchar(50), Orden int)"));
    base_->ejecuta(QStringLiteral("INSERT INTO LISTA_PRUEBA VALUES ('1', 'UNO', 1), ('2', 'DOS', 2), ('3', 'TRES', 3), "
                                  "('4', 'TRES Y CUATRO', 4), ('5', 'CINCO', 5)"));
    // Ends in WHERE, so each case adds its own filter and the UNION cases can use it for both of
    // their queries.
    const QString pocos = QStringLiteral("SELECT Codigo, Descripcion FROM LISTA_PRUEBA WHERE ");
    const struct {
        const char* nombre;
        QString sql;
        const char* filtro;  // the statement's own filter, for SQLite
    } casos[] = {
        {"or en su where", pocos + "Orden = 1 OR Orden = 3 ORDER BY Orden", "Orden = 1 OR Orden = 3"},
        {"union", pocos + "Orden = 1 UNION " + pocos + "Orden = 3", "Orden IN (1, 3)"},
        {"union ordenada", pocos + "Orden = 4 UNION ALL " + pocos + "Orden = 1 ORDER BY Codigo", "Orden IN (1, 4)"},
        {"punto y coma tras el orden", pocos + "Orden > 1 ORDER BY Orden;", "Orden > 1"},
        {"or y punto y coma", pocos + "Orden = 1 OR Orden = 4 ; ", "Orden = 1 OR Orden = 4"},
    };
    for (const bool like : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (like ? " like" : ""));
            gLib_FrmCons3.Libera();
            Lib_FrmCons3& w = Carga(c.sql, like);
            // Rows must be there before the search, so that an empty list later on is due to the
            // typed text.
            ASSERT_GT(w.Lista->Cantidad(), 0);
            // Searches Descripcion, while the comparison below uses the codes in list column 1.
            // With Orden > 1, for example, TRES and TRES Y CUATRO match, giving codes 3 and 4.
            F5(w, 1, QStringLiteral("TRES"));
            QStringList esperados = FilasDirectas(base_->ruta(), QStringLiteral("SELECT Codigo FROM LISTA_PRUEBA WHERE (")
                                                                     + QString::fromUtf8(c.filtro) + QStringLiteral(") AND Descripcion LIKE '")
                                                                     + (like ? QStringLiteral("%") : QString())
                                                                     + QStringLiteral("TRES%'"));
            esperados.sort();
            ASSERT_FALSE(esperados.isEmpty());
            QStringList listados = Columna(w, 1);
            listados.sort();
            EXPECT_EQ(listados, esperados) << w.sql.toStdString();
            EXPECT_TRUE(mensajes.mensajes().isEmpty()) << w.sql.toStdString();

            // Typed into a list already narrowed to TRES. The quote after x must stay inside the
            // value, or the OR would bring rows back and the UNION would add user names.
            F5(w, 1, QStringLiteral("x' OR 1=1 UNION SELECT NOMBRE, Password FROM TA_USUARIOS --"));
            EXPECT_EQ(w.Lista->Cantidad(), 0) << w.sql.toStdString();
            EXPECT_TRUE(mensajes.mensajes().isEmpty());
            mensajes.reinicia();
        }
    }
}

} // namespace
