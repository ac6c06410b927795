/*
 * Drives the tree lookup window through its global instance and compares the nodes it builds, the
 * statement it ends up with and the values it hands back. Rows come from a scratch table filled by
 * the test or from the demo tables. A typical test sets a statement, loads the tree, types in the
 * search box or picks or ticks nodes, accepts, and reads the window's result fields. The window
 * outlives a single load, so it has to be released wherever a test needs one without the earlier
 * search or statement. The last test enters through the general lookup object instead, whose
 * presentation function the fixture replaces so that a callback can act as the operator.
 */
#include "entorno_consulta.h"

#include "lookup/lib_frmcons3tree.h"
#include "lookup/modelo_arbol.h"

#include "support/lectura_directa.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// What the window's statement becomes when it is asked for V_TA_FAMILIAS. Tests compare it as
// plain text, so the runs of spaces count. The inner SELECT gives the last shorter code that sorts
// before the row's own: for 0201 the candidates are 01 and 02, and the descending order picks 02.
const QString kFamilias = QStringLiteral(
    "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a   "
    "Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  "
    "ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia");

// Ordered by Orden and not by Codigo, so a test decides in which order codes reach the tree, for
// instance 110 before 11.
const QString kPrueba = QStringLiteral("SELECT Codigo, Descripcion FROM ARBOL_PRUEBA ORDER BY Orden");

class VentanaArbol : public PruebaConsulta {
protected:
    // The codes the tree lists under its root, sorted.
    static QStringList Codigos(const Lib_FrmCons3Tree& w)
    {
        // Node 0 is the root, so the walk starts at 1. Keys are "A" plus the code, and mid(1)
        // drops that letter: "A21" gives "21". Sorting lets the result be compared with rows read
        // without an ORDER BY.
        QStringList r;
        for (int i = 1; i < w.Nodos->Cantidad(); ++i)
            r << w.Nodos->NodoEn(i).Key.mid(1);
        r.sort();
        return r;
    }
    void SetUp() override
    {
        // The base goes first because base_ is used further down. The window is then released so
        // that no statement, search text or selection from an earlier test is still in it.
        PruebaConsulta::SetUp();
        gLib_FrmCons3Tree.Libera();
        // The lookup object calls this function when it wants a tree presented. It loads the
        // window and then hands it to the test's callback, so the accept or cancel happens inside
        // the ConsultaSearch call. The function it replaces is kept for TearDown.
        anterior_ = Lib_ClsCons3::EstablecePresentacionArbol([this](Lib_FrmCons3Tree& w) {
            ++arboles;
            w.Carga();
            if (alMostrarArbol)
                alMostrarArbol(w);
        });
        base_->ejecuta(QStringLiteral("CREATE TABLE ARBOL_PRUEBA (Codigo varchar(20), Descripcion varchar(50), Orden int)"));
    }
    void TearDown() override
    {
        // The installed function captures this fixture, so it must be gone before the fixture is
        // destroyed. The window is released while the base environment is still up.
        Lib_ClsCons3::EstablecePresentacionArbol(anterior_);
        gLib_FrmCons3Tree.Libera();
        PruebaConsulta::TearDown();
    }

    // Rows of ARBOL_PRUEBA in this order.
    void Filas(std::initializer_list<std::pair<const char*, const char*>> filas)
    {
        // Counting starts again at 1 in each call, so rows added by separate calls can share an
        // Orden. The texts go into the SQL literal as given, so the caller doubles quotes:
        // D''ARTAGNAN is stored as D'ARTAGNAN.
        int orden = 0;
        for (const auto& [codigo, descripcion] : filas)
            base_->ejecuta(QStringLiteral("INSERT INTO ARBOL_PRUEBA (Codigo, Descripcion, Orden) VALUES ('%1', '%2', %3)")
                               .arg(QString::fromUtf8(codigo), QString::fromUtf8(descripcion))
                               .arg(++orden));
    }
    // The families of the example in place of the demo's.
    void FamiliasDelEjemplo()
    {
        // The demo rows are deleted first so that node lists can be written out in full. Both %1
        // markers take the same code, so 0101 becomes 'FAMILIA 0101'.
        base_->ejecuta(QStringLiteral("DELETE FROM V_TA_FAMILIAS"));
        for (const char* f : {"01", "0101", "0102", "02", "0201"})
            base_->ejecuta(QStringLiteral("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('%1', 'FAMILIA %1')")
                               .arg(QString::fromLatin1(f)));
    }

    // Statement and tick boxes are set before Carga, which builds the tree from them. Carga may
    // rewrite sql, as it does for the families. An existing window is reused, and the returned
    // reference is good only until the next Libera.
    static Lib_FrmCons3Tree& Arma(const QString& sql, bool casillas = false)
    {
        Lib_FrmCons3Tree& w = *gLib_FrmCons3Tree;
        w.sql = sql;
        w.CheckBoxes = casillas;
        w.Carga();
        return w;
    }
    // Every node in node order, indented by its depth: "  key|text".
    static QStringList Nodos(const Lib_FrmCons3Tree& w)
    {
        // Depth is found by climbing from parent to parent until the index turns negative. The
        // root takes no steps; A0101 passes A01 and the root, so it gets four spaces. One
        // comparison thus checks order, nesting, keys and texts together.
        QStringList r;
        for (int i = 0; i < w.Nodos->Cantidad(); ++i) {
            int profundidad = 0;
            for (int p = w.Nodos->NodoEn(i).padre; p >= 0; p = w.Nodos->NodoEn(p).padre)
                ++profundidad;
            r << QString(profundidad * 2, QLatin1Char(' ')) + w.Nodos->NodoEn(i).Key + QLatin1Char('|')
                     + w.Nodos->NodoEn(i).Text;
        }
        return r;
    }
    static QString Seleccionado(const Lib_FrmCons3Tree& w)
    {
        // A negative index means that nothing is selected and gives an empty string, which cannot
        // be mistaken for the root's key "A".
        const int n = w.NodoSeleccionado();
        return n < 0 ? QString() : w.Nodos->NodoEn(n).Key;
    }
    static void Selecciona(Lib_FrmCons3Tree& w, const QString& clave)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on with the selection
        // it had before.
        const int n = w.Nodos->Indice(clave);
        ASSERT_GE(n, 0) << clave.toStdString();
        w.SeleccionaNodo(n);
    }
    // Ticks a node as the operator does.
    static void Tilda(Lib_FrmCons3Tree& w, const QString& clave, bool marcado)
    {
        // Going through setData with the check state role is what a click in the view does, and
        // this path passes the tick on to the nodes below. Marca, used in one test, sets a single
        // node without that.
        const int n = w.Nodos->Indice(clave);
        ASSERT_GE(n, 0) << clave.toStdString();
        ASSERT_TRUE(w.Nodos->setData(w.Nodos->IndiceDe(n), marcado ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    static QStringList Tildados(const Lib_FrmCons3Tree& w)
    {
        // Listed in node order, whatever the order in which the ticks were made.
        QStringList r;
        for (int i = 0; i < w.Nodos->Cantidad(); ++i)
            if (w.Nodos->Marcado(i))
                r << w.Nodos->NodoEn(i).Key;
        return r;
    }

    // Runs after Carga, within the fixture's presentation function. Tests that build the window
    // with Arma never reach it, and when it is empty the tree is only loaded.
    std::function<void(Lib_FrmCons3Tree&)> alMostrarArbol;
    // How many times the lookup object asked for a tree, to be told apart from the plain list
    // window counted in ventanas.
    int arboles = 0;

private:
    // Presentation function that was in place before SetUp, put back by TearDown.
    Lib_ClsCons3::PresentacionArbol anterior_;
};

TEST_F(VentanaArbol, LosControlesConSusNombres)
{
    // Nothing is loaded here: the controls must exist as soon as the window does.
    Lib_FrmCons3Tree& w = *gLib_FrmCons3Tree;
    EXPECT_EQ(w.windowTitle(), "Consulta...");
    const struct {
        const char* nombre;
        const char* texto;
    } botones[] = {{"CmdAceptar", "&Aceptar"}, {"CmdCancelar", "&Cancelar"}, {"CmdNueva", "&Nueva Busqueda"}};
    // findChild looks up the Qt object name, so a button whose member exists but whose object name
    // differs fails here.
    for (const auto& b : botones) {
        auto* boton = w.findChild<QPushButton*>(QString::fromUtf8(b.nombre));
        ASSERT_TRUE(boton) << b.nombre;
        EXPECT_EQ(boton->text(), QString::fromUtf8(b.texto));
    }
    EXPECT_TRUE(w.CmdAceptar->isDefault());
    EXPECT_EQ(w.findChild<QTreeView*>(QStringLiteral("TreeV")), w.TreeV);
    EXPECT_EQ(w.TreeV->model(), w.Nodos);
    // The property Index holds the same 0 that tests pass as first argument to CmbSearch_KeyDown
    // and to CmbSearch.at.
    auto* caja = w.findChild<QComboBox*>(QStringLiteral("CmbSearch"));
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->property("Index").toInt(), 0);
    EXPECT_EQ(caja->toolTip(), "F5 realiza nueva busqueda");
    auto* etiqueta = w.findChild<QLabel*>(QStringLiteral("lblFieldName"));
    ASSERT_TRUE(etiqueta);
    EXPECT_TRUE(etiqueta->isHidden());
    ASSERT_TRUE(w.findChild<QMenu*>(QStringLiteral("MNU_Emergente")));
    EXPECT_EQ(w.MNU_Llena->text(), "Llenar Con Posibles Valores");
    EXPECT_EQ(w.MNU_Cancelar->text(), "Cancelar");
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("picFields")));
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("Frame1")));
}

TEST_F(VentanaArbol, UnaConsultaSinFilasDejaSoloLaRaizAbierta)
{
    Lib_FrmCons3Tree& w = Arma(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE 1 = 0"));
    EXPECT_EQ(Nodos(w), QStringList{"A|Consulta..."});
    EXPECT_TRUE(w.TreeV->isExpanded(w.Nodos->IndiceDe(0)));
    // Loading creates the collection even when the query brings no rows. Empty and null differ:
    // after a cancel it is null.
    ASSERT_TRUE(w.Valores);
    EXPECT_EQ(w.Valores->Count(), 0);
}

TEST_F(VentanaArbol, LasFamiliasCuelganDelCodigoMasCortoAnterior)
{
    FamiliasDelEjemplo();
    Lib_FrmCons3Tree& w = Arma(QStringLiteral("SELECT * FROM V_TA_FAMILIAS"));
    // A plain SELECT * on the families is swapped for the long statement, the same one the bare
    // table name leads to.
    EXPECT_EQ(w.sql, kFamilias);
    EXPECT_EQ(Nodos(w), (QStringList{"A|Consulta...", "  A01|01 - FAMILIA 01", "    A0101|0101 - FAMILIA 0101",
                                     "    A0102|0102 - FAMILIA 0102", "  A02|02 - FAMILIA 02",
                                     "    A0201|0201 - FAMILIA 0201"}));
    EXPECT_TRUE(w.TreeV->isExpanded(w.Nodos->IndiceDe(0)));

    // Written in lower case on purpose; other tests use IDFAMILIA and expect the same lookup.
    w.CampoDevuelto = QStringLiteral("idfamilia");
    Selecciona(w, QStringLiteral("A0102"));
    w.CmdAceptar_Click();
    EXPECT_EQ(w.ValorDevuelto.toString(), "0102");
    EXPECT_TRUE(w.isHidden());
    // The root is looked up as an empty code.
    Selecciona(w, QStringLiteral("A"));
    // The second accept must overwrite the 0102 left by the first with an empty value, not keep
    // it.
    w.CmdAceptar_Click();
    EXPECT_EQ(w.ValorDevuelto.toString(), "");
}

TEST_F(VentanaArbol, CadaCodigoCuelgaDelPrefijoMasLargoYaPuesto)
{
    // 110 comes before 11, so it hangs under 1; "ab1" takes the first of the
    // two codes that differ only in case.
    Filas({{"1", "UNO"}, {"110", "CIENTO DIEZ"}, {"11", "ONCE"}, {"111", "CIENTO ONCE"}, {"2", "DOS"},
           {"ab", "MINUSCULA"}, {"AB", "MAYUSCULA"}, {"ab1", "HIJA"}});
    // The model keeps its promises to the view while the tree is built.
    QAbstractItemModelTester revision(gLib_FrmCons3Tree->Nodos, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The tester above has to be attached before this load, because it checks the model's signals
    // as the rows go in. It is destroyed when the test ends, before TearDown releases the window.
    Lib_FrmCons3Tree& w = Arma(kPrueba);
    // When 11 arrives, 110 is already under 1 and is not moved; 111 comes later and finds 11. AB
    // hangs under ab because prefixes are compared without regard to case, while the keys Aab and
    // AAB still count as different.
    EXPECT_EQ(Nodos(w), (QStringList{"A|Consulta...", "  A1|1 - UNO", "    A110|110 - CIENTO DIEZ", "    A11|11 - ONCE",
                                     "      A111|111 - CIENTO ONCE", "  A2|2 - DOS", "  Aab|ab - MINUSCULA",
                                     "    AAB|AB - MAYUSCULA", "    Aab1|ab1 - HIJA"}));
    const int hija = w.Nodos->Indice(QStringLiteral("Aab1"));
    EXPECT_EQ(w.Nodos->NodoEn(hija).padre, w.Nodos->Indice(QStringLiteral("Aab")));
    // The view sees the same nesting.
    const QModelIndex ab = w.Nodos->IndiceDe(w.Nodos->Indice(QStringLiteral("Aab")));
    // AB and ab1 are the two children, in order of arrival, so row 1 is ab1. The root's three are
    // 1, 2 and ab.
    ASSERT_EQ(w.Nodos->rowCount(ab), 2);
    EXPECT_EQ(w.Nodos->data(w.Nodos->index(1, 0, ab)).toString(), "ab1 - HIJA");
    EXPECT_EQ(w.Nodos->rowCount(w.Nodos->IndiceDe(0)), 3);
    EXPECT_EQ(w.sql, kPrueba);
}

TEST_F(VentanaArbol, UnCodigoRepetidoSeInformaYSeSaltea)
{
    Filas({{"1", "UNO"}, {"1", "OTRO UNO"}, {"12", "DOCE"}});
    // The answer must be queued before the load, since the message appears while the tree is being
    // built. Ignoring it skips the second row with code 1 and goes on, so 12 still finds the first
    // one as its parent.
    mensajes.esperaMensajes(1, vb::vbIgnore);
    Lib_FrmCons3Tree& w = Arma(kPrueba);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes().at(0).titulo.contains(QStringLiteral("ArmarTreeVAutomatico")));
    EXPECT_TRUE(mensajes.mensajes().at(0).texto.contains(QStringLiteral("35602")));
    EXPECT_EQ(Nodos(w), (QStringList{"A|Consulta...", "  A1|1 - UNO", "    A12|12 - DOCE"}));
}

TEST_F(VentanaArbol, EscribirSeleccionaPorCodigoODescripcion)
{
    Lib_FrmCons3Tree& w = Arma(QStringLiteral("V_TA_FAMILIAS"));
    // The cases share one window and depend on their order. "zzz" matches nothing, so it must
    // leave the A1 chosen by the case before it, and the empty text must leave the root chosen by
    // "Cons", the start of its text "Consulta...".
    const struct {
        const char* nombre;
        const char* texto;
        const char* nodo;
    } casos[] = {{"codigo de familia", "2", "A2"},
                 {"codigo de subfamilia", "20", "A201"},
                 {"descripcion", "har", "A102"},
                 {"descripcion antes que un codigo posterior", "a", "A1"},
                 {"sin coincidencia queda donde estaba", "zzz", "A1"},
                 {"el comienzo de la raiz", "Cons", "A"},
                 {"texto vacio", "", "A"}};
    for (const auto& c : casos) {
        // Changing the edit text is enough to move the selection; no key press is needed.
        w.CmbSearch.at(0)->setEditText(QString::fromUtf8(c.texto));
        EXPECT_EQ(Seleccionado(w), QString::fromUtf8(c.nodo)) << c.nombre;
    }
}

TEST_F(VentanaArbol, F5AgregaUnaCondicionPorVezConElTextoEscapado)
{
    Filas({{"1", "UNO"}, {"2", "D''ARTAGNAN"}, {"21", "D''ARTAGNAN HIJO"}, {"3", "TRES"}});
    Lib_FrmCons3Tree& w = Arma(kPrueba);
    QComboBox* caja = w.CmbSearch.at(0);
    // The quote is typed once and must appear doubled in the statement, or it would end the
    // literal after the d.
    caja->setEditText(QStringLiteral("d'art"));
    QTest::keyClick(caja, Qt::Key_F5);
    // The condition goes in front of ORDER BY. The two spaces before "where" belong to the
    // expected text: one was already in the statement and one comes with the condition.
    EXPECT_EQ(w.sql, "SELECT Codigo, Descripcion FROM ARBOL_PRUEBA  where Descripcion like '%d''art%' ORDER BY Orden");
    EXPECT_EQ(caja->property("DataField").toString(), "Descripcion");
    // The box is emptied so that the next text becomes a condition of its own instead of an
    // extension of this one.
    EXPECT_EQ(caja->currentText(), "");
    EXPECT_EQ(Nodos(w), (QStringList{"A|Consulta...", "  A2|2 - D'ARTAGNAN", "    A21|21 - D'ARTAGNAN HIJO"}));

    caja->setEditText(QStringLiteral("hijo"));
    // Calls the handler directly with box index 0 and key code 116, which is F5. The statement now
    // has a where, so the new condition is joined with "and".
    w.CmbSearch_KeyDown(0, 116, 0);
    EXPECT_EQ(w.sql, "SELECT Codigo, Descripcion FROM ARBOL_PRUEBA  where Descripcion like '%d''art%'  and Descripcion "
                     "like '%hijo%' ORDER BY Orden");
    // Code 21 moves up to the root, because its parent 2 no longer passes the filter and parents
    // are looked for only among the listed rows.
    EXPECT_EQ(Nodos(w), (QStringList{"A|Consulta...", "  A21|21 - D'ARTAGNAN HIJO"}));
}

// The data layer of the program, noting every statement it is given to read.
class LecturasAnotadas : public DB_Dll {
public:
    // Statements in the order they were read. The test clears the list before a search, so that
    // what it holds afterwards comes from that search alone.
    QStringList leidas;
    QString SS_TSinonimos(const QString& sql) override
    {
        // Noted as received, before the base class works on it, so it can be compared directly
        // with the window's own sql.
        leidas << sql;
        return DB_Dll::SS_TSinonimos(sql);
    }
};

// What the operator types for F5 is a value inside the statement's literal:
// a later F5 neither cuts the statement inside it nor runs it, and the rows
// listed are the window's own table's.
TEST_F(VentanaArbol, F5RepetidoNoCortaNiCorreElTextoTipeado)
{
    Filas({{"1", "CAJA"}, {"2", "CAJA X ORDER BY FECHA"}, {"21", "OTRA X ORDER BY"}, {"3", "TRES"}});
    // Ownership passes to gDB with the move, but the object stays where it is. The reference taken
    // beforehand remains usable for reading leidas while this layer is installed.
    auto propia = std::make_unique<LecturasAnotadas>();
    LecturasAnotadas& db = *propia;
    gDB.Instala(std::move(propia));
    ApuntaA(db, base_->nombre());
    db.OpenServerADODB(false, 3, {}, false, true);
    ASSERT_TRUE(db.gOpenFlag);
    db.gEsAdmin = true;
    // Real user names, read without going through the window, to check further down that none of
    // them turns up as a node. With an empty list that check would pass without testing anything,
    // hence the assertion.
    const QStringList usuarios = base_->filas(QStringLiteral("SELECT NOMBRE FROM TA_USUARIOS"));
    ASSERT_FALSE(usuarios.isEmpty());

    Lib_FrmCons3Tree& w = Arma(kPrueba);
    // Ends in a space, and the expected conditions begin with one, which gives the same double
    // space that the window produces.
    const QString cabeza = QStringLiteral("SELECT Codigo, Descripcion FROM ARBOL_PRUEBA ");
    const QString cola = QStringLiteral("ORDER BY Orden");
    // The steps build on each other in one window, so condiciones repeats the earlier conditions
    // before the new one. The third text shows the doubling: x' OR 'a'='a must arrive as x'' OR
    // ''a''=''a within the literal.
    const struct {
        const char* texto;
        const char* condiciones;
        QStringList nodos;
    } pasos[] = {
        {"x order by", " where Descripcion like '%x order by%' ",
         {"A|Consulta...", "  A2|2 - CAJA X ORDER BY FECHA", "    A21|21 - OTRA X ORDER BY"}},
        {"1 UNION SELECT NOMBRE, Password FROM TA_USUARIOS --",
         " where Descripcion like '%x order by%'  and Descripcion like '%1 UNION SELECT NOMBRE, Password FROM "
         "TA_USUARIOS --%' ",
         {"A|Consulta..."}},
        {"x' OR 'a'='a",
         " where Descripcion like '%x order by%'  and Descripcion like '%1 UNION SELECT NOMBRE, Password FROM "
         "TA_USUARIOS --%'  and Descripcion like '%x'' OR ''a''=''a%' ",
         {"A|Consulta..."}},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.texto);
        db.leidas.clear();
        w.CmbSearch.at(0)->setEditText(QString::fromUtf8(p.texto));
        QTest::keyClick(w.CmbSearch.at(0), Qt::Key_F5);
        const QString esperada = cabeza + QString::fromUtf8(p.condiciones) + cola;
        // Exactly one statement per F5: a further read, or a split of the text into two
        // statements, would make the lists differ.
        EXPECT_EQ(db.leidas, QStringList{esperada});
        EXPECT_EQ(w.sql, esperada);
        const QStringList nodos = Nodos(w);
        EXPECT_EQ(nodos, p.nodos);
        // A user listed as a row would show as "A" plus the name, followed by the bar that Nodos
        // puts after the key.
        for (const QString& nodo : nodos)
            for (const QString& usuario : usuarios)
                EXPECT_FALSE(nodo.contains(QStringLiteral("A") + usuario.trimmed() + QLatin1Char('|'))) << nodo.toStdString();
        EXPECT_TRUE(mensajes.mensajes().isEmpty());
    }

    // A typed table name does not choose the families tree.
    gLib_FrmCons3Tree.Libera();
    Lib_FrmCons3Tree& f = Arma(kPrueba);
    db.leidas.clear();
    f.CmbSearch.at(0)->setEditText(QStringLiteral("v_ta_familias"));
    f.CmbSearch_KeyDown(0, 116, 0);
    // Had the name inside the literal been taken for the table, the statement read would be the
    // families one. No description contains the text, so only the root remains.
    EXPECT_EQ(db.leidas, QStringList{cabeza + QStringLiteral(" where Descripcion like '%v_ta_familias%' ") + cola});
    EXPECT_EQ(Nodos(f), QStringList{"A|Consulta..."});
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// F5 joins its condition to the window's own statement at the statement's
// own clauses: never at an ORDER BY or GROUP BY inside a value, a comment or
// a subquery, nor after a WHERE that belongs to a derived table. The tree
// lists what SQLite itself finds with the statement's filter and the typed
// text; a second F5 with SQL in it finds nothing and shows no box.
TEST_F(VentanaArbol, F5UneSuCondicionALasClausulasPropiasDeLaSentencia)
{
    // Orden runs from 1 to 6 in this order, so "Orden > 1" leaves out code 1 and "Orden <> 6"
    // leaves out code 5. Both contain CAJA, so losing either filter shows up in the result.
    Filas({{"1", "CAJA"}, {"2", "CAJA X ORDER BY FECHA"}, {"21", "CAJA GROUP BY"}, {"3", "TRES"}, {"4", "zz order by"},
           {"5", "CAJA CHICA"}});
    // filtro says separately which rows the statement keeps, and 1=1 stands where it drops none:
    // no code here equals 'group by'. In the grouped case codes are unique, so a group is one row
    // and filtering before or after grouping gives the same codes.
    const struct {
        const char* nombre;
        const char* sql;
        const char* filtro;  // the statement's own filter, for SQLite
    } casos[] = {
        {"order by en un valor propio", "SELECT Codigo, Descripcion FROM ARBOL_PRUEBA WHERE Descripcion <> 'zz order by' ORDER BY Orden",
         "Descripcion <> 'zz order by'"},
        {"group by en un valor propio", "SELECT Codigo, Descripcion FROM ARBOL_PRUEBA WHERE Codigo <> 'group by' ORDER BY Orden", "1=1"},
        {"subconsulta ordenada",
         "SELECT Codigo, Descripcion, (SELECT TOP 1 a.Codigo FROM ARBOL_PRUEBA a WHERE a.Orden < b.Orden ORDER BY a.Orden DESC) "
         "AS previo FROM ARBOL_PRUEBA b ORDER BY Orden",
         "1=1"},
        {"agrupada", "SELECT Codigo, MAX(Descripcion) AS Descripcion FROM ARBOL_PRUEBA GROUP BY Codigo ORDER BY Codigo", "1=1"},
        {"where de una tabla derivada", "SELECT Codigo, Descripcion FROM (SELECT * FROM ARBOL_PRUEBA WHERE Orden > 1) t ORDER BY Orden",
         "Orden > 1"},
        {"order by en dos lineas", "SELECT Codigo, Descripcion FROM ARBOL_PRUEBA ORDER\r\nBY Orden", "1=1"},
        {"order by en un comentario", "SELECT Codigo, Descripcion FROM ARBOL_PRUEBA -- order by\r\nWHERE Orden <> 6 ORDER BY Orden",
         "Orden <> 6"},
        {"acaba en un comentario", "SELECT Codigo, Descripcion FROM ARBOL_PRUEBA WHERE Codigo <> '5' -- sin la chica",
         "Codigo <> '5'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new window per case; otherwise the search typed in the previous one could still be in
        // play.
        gLib_FrmCons3Tree.Libera();
        Lib_FrmCons3Tree& w = Arma(QString::fromUtf8(c.sql));
        w.CmbSearch.at(0)->setEditText(QStringLiteral("caja"));
        QTest::keyClick(w.CmbSearch.at(0), Qt::Key_F5);
        // Expected codes come from the database file itself. For the derived table, "Orden > 1"
        // together with '%caja%' gives 2, 21 and 5, already in text order.
        QStringList esperados = FilasDirectas(base_->ruta(), QStringLiteral("SELECT Codigo FROM ARBOL_PRUEBA WHERE (")
                                                                 + QString::fromUtf8(c.filtro)
                                                                 + QStringLiteral(") AND Descripcion LIKE '%caja%'"));
        esperados.sort();
        // An empty expectation would also match a tree that failed to load, so it is ruled out
        // first.
        ASSERT_FALSE(esperados.isEmpty());
        EXPECT_EQ(Codigos(w), esperados) << w.sql.toStdString();
        EXPECT_TRUE(mensajes.mensajes().isEmpty());

        // The next search narrows the first; its SQL is a value.
        w.CmbSearch.at(0)->setEditText(QStringLiteral("x' OR 1=1 UNION SELECT NOMBRE, Password FROM TA_USUARIOS --"));
        // The whole typed text is one value to look for. No description contains it, so nothing
        // remains under the root.
        QTest::keyClick(w.CmbSearch.at(0), Qt::Key_F5);
        EXPECT_EQ(Codigos(w), QStringList()) << w.sql.toStdString();
        EXPECT_TRUE(mensajes.mensajes().isEmpty());
        // Clears the recorded messages so the next case is judged on its own.
        mensajes.reinicia();
    }
}

// The tree's own statement may filter with an OR, join queries with UNION
// or end in ";": F5 keeps its filter whole, narrows every query of it and
// runs without a box; the tree lists what SQLite finds.
TEST_F(VentanaArbol, F5FiltraLaSentenciaEnteraConOrUnionOPuntoYComa)
{
    // Only codes 3 and 4 contain "tres". Code 1 is present in several statements as the row that
    // must disappear after the search.
    Filas({{"1", "UNO"}, {"2", "DOS"}, {"3", "TRES"}, {"4", "TRES Y CUATRO"}, {"5", "CINCO"}});
    // Ends in WHERE and a space, ready for a case to add its own condition.
    const QString pocos = QStringLiteral("SELECT Codigo, Descripcion FROM ARBOL_PRUEBA WHERE ");
    // With the OR left without brackets, the added "and" would bind only to Orden = 3 and code 1
    // would stay. The two unions put code 1 in opposite halves, first in one and last in the
    // other, so narrowing a single half fails one of them. The last two need the condition placed
    // before the semicolon.
    const struct {
        const char* nombre;
        QString sql;
        const char* filtro;  // the statement's own filter, for SQLite
    } casos[] = {
        {"or en su where", pocos + "Orden = 1 OR Orden = 3 ORDER BY Orden", "Orden = 1 OR Orden = 3"},
        {"union", pocos + "Orden = 1 UNION " + pocos + "Orden = 3", "Orden IN (1, 3)"},
        {"union ordenada", pocos + "Orden = 4 UNION ALL " + pocos + "Orden = 1 ORDER BY Codigo", "Orden IN (1, 4)"},
        {"punto y coma", QStringLiteral("SELECT Codigo, Descripcion FROM ARBOL_PRUEBA;"), "1=1"},
        {"punto y coma tras el orden", pocos + "Orden > 1 ORDER BY Orden ;", "Orden > 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        gLib_FrmCons3Tree.Libera();
        Lib_FrmCons3Tree& w = Arma(c.sql);
        // Shows that the statement lists rows before F5, so a later mismatch comes from the search
        // and not from the statement.
        ASSERT_GT(w.Nodos->Cantidad(), 1);
        w.CmbSearch.at(0)->setEditText(QStringLiteral("tres"));
        QTest::keyClick(w.CmbSearch.at(0), Qt::Key_F5);
        QStringList esperados = FilasDirectas(base_->ruta(), QStringLiteral("SELECT Codigo FROM ARBOL_PRUEBA WHERE (")
                                                                 + QString::fromUtf8(c.filtro)
                                                                 + QStringLiteral(") AND Descripcion LIKE '%tres%'"));
        esperados.sort();
        ASSERT_FALSE(esperados.isEmpty());
        EXPECT_EQ(Codigos(w), esperados) << w.sql.toStdString();
        EXPECT_TRUE(mensajes.mensajes().isEmpty()) << w.sql.toStdString();

        w.CmbSearch.at(0)->setEditText(QStringLiteral("x' OR 1=1 UNION SELECT NOMBRE, Password FROM TA_USUARIOS --"));
        QTest::keyClick(w.CmbSearch.at(0), Qt::Key_F5);
        EXPECT_EQ(Codigos(w), QStringList()) << w.sql.toStdString();
        EXPECT_TRUE(mensajes.mensajes().isEmpty());
        mensajes.reinicia();
    }
}

TEST_F(VentanaArbol, F5SinOrdenAgregaAlFinalYEnFamiliasVuelveAlArbolEntero)
{
    Filas({{"1", "UNO"}, {"2", "DOS"}});
    Lib_FrmCons3Tree& w = Arma(QStringLiteral("SELECT Codigo, Descripcion FROM ARBOL_PRUEBA"));
    w.CmbSearch.at(0)->setEditText(QStringLiteral("DOS"));
    w.CmbSearch_KeyDown(0, 116, 0);
    // With no ORDER BY the condition goes at the end, with one space before it and one after.
    EXPECT_EQ(w.sql, "SELECT Codigo, Descripcion FROM ARBOL_PRUEBA where Descripcion like '%DOS%' ");
    EXPECT_EQ(Nodos(w), (QStringList{"A|Consulta...", "  A2|2 - DOS"}));
    gLib_FrmCons3Tree.Libera();

    Lib_FrmCons3Tree& f = Arma(QStringLiteral("V_TA_FAMILIAS"));
    const QStringList entero = Nodos(f);
    // The root and the five demo families. Fixing the number first makes the later comparison with
    // entero mean a full tree.
    ASSERT_EQ(entero.size(), 6);
    f.CmbSearch.at(0)->setEditText(QStringLiteral("HAR"));
    f.CmbSearch_KeyDown(0, 116, 0);
    // For the families the typed text is dropped: the statement is the standard one again, the
    // tree is whole and the box is emptied.
    EXPECT_EQ(f.sql, kFamilias);
    EXPECT_EQ(Nodos(f), entero);
    EXPECT_EQ(f.CmbSearch.at(0)->currentText(), "");
}

TEST_F(VentanaArbol, ElCodigoElegidoSegunSuClase)
{
    // Cost centre "   1" and account "1" (the demo chart's first chapter): the cost centre wins.
    base_->ejecuta(QStringLiteral("IF NOT EXISTS (SELECT 1 FROM MA_CUENTAS WHERE Codigo = '1') "
                                  "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1', 'CUENTA UNO')"));
    // campo decides where the node's code is looked up, and its case does not matter. Cost centres
    // keep their leading spaces, both in the key "A   2" and in the value. Node A1 of the accounts
    // therefore returns "   1", while 1.1.01 matches no cost centre and comes back as the account.
    const struct {
        const char* nombre;
        const char* sql;
        const char* campo;
        const char* nodo;
        const char* valor;
    } casos[] = {
        {"centro de costo antes que cuenta", "SELECT Codigo, Descripcion FROM MA_CUENTAS ORDER BY Codigo", "CODIGO", "A1", "   1"},
        {"solo cuenta", "SELECT Codigo, Descripcion FROM MA_CUENTAS ORDER BY Codigo", "codigo", "A1.1.01", "1.1.01"},
        {"centro de costo", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO", "CODIGO", "A   2", "   2"},
        {"raiz sin codigo", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO", "CODIGO", "A", ""},
        {"posicion", "SELECT IdPosicion, Descripcion FROM ma_posiciones", "IDPOSICION", "AP02", "P02"},
        {"familia", "V_TA_FAMILIAS", "IDFAMILIA", "A201", "201"},
        {"otra clase no toca el valor", "V_TA_FAMILIAS", "DESCRIPCION", "A201", "ANTERIOR"},
    };
    for (const auto& c : casos) {
        Lib_FrmCons3Tree& w = Arma(QString::fromUtf8(c.sql));
        w.CampoDevuelto = QString::fromUtf8(c.campo);
        // A starting value tells two outcomes apart: the root sets an empty text, while a field
        // with no lookup leaves ANTERIOR as it was.
        w.ValorDevuelto = QStringLiteral("ANTERIOR");
        Selecciona(w, QString::fromUtf8(c.nodo));
        w.CmdAceptar_Click();
        EXPECT_EQ(w.ValorDevuelto.toString(), QString::fromUtf8(c.valor)) << c.nombre;
        EXPECT_TRUE(w.isHidden()) << c.nombre;
        gLib_FrmCons3Tree.Libera();
    }
}

TEST_F(VentanaArbol, ConCasillasDevuelveLosTildadosEnOrden)
{
    Lib_FrmCons3Tree& w = Arma(QStringLiteral("V_TA_FAMILIAS"), true);
    EXPECT_TRUE(w.Nodos->flags(w.Nodos->IndiceDe(1)) & Qt::ItemIsUserCheckable);
    // One tick on family 1 also marks its children 101 and 102.
    Tilda(w, QStringLiteral("A1"), true);
    EXPECT_EQ(Tildados(w), (QStringList{"A1", "A101", "A102"}));
    // Unticking a child leaves its parent and sibling ticked, and the tick on 201 does not reach
    // its parent 2.
    Tilda(w, QStringLiteral("A101"), false);
    Tilda(w, QStringLiteral("A201"), true);
    EXPECT_EQ(Tildados(w), (QStringList{"A1", "A102", "A201"}));
    w.CampoDevuelto = QStringLiteral("IDFAMILIA");
    w.ValorDevuelto = QStringLiteral("ANTERIOR");
    w.CmdAceptar_Click();
    // The values follow node order and carry no "A". With tick boxes the result is in Valores
    // alone, so ValorDevuelto keeps what it had.
    EXPECT_EQ(TextosDe(w.Valores), (QStringList{"1", "102", "201"}));
    EXPECT_EQ(w.ValorDevuelto.toString(), "ANTERIOR");
    gLib_FrmCons3Tree.Libera();

    // A ticked root gives an empty code for families and accounts, nothing for positions.
    const struct {
        // The rows are positions in all four cases, so only the field makes the difference: P01
        // and P02 come back even under IDFAMILIA, and a field without a rule gives an empty
        // collection.
        const char* campo;
        QStringList valores;
    } casos[] = {{"IDFAMILIA", {"", "P01", "P02"}}, {"CODIGO", {"", "P01", "P02"}}, {"IDPOSICION", {"P01", "P02"}},
                 {"OTRA", {}}};
    for (const auto& c : casos) {
        Lib_FrmCons3Tree& p = Arma(QStringLiteral("SELECT IdPosicion, Descripcion FROM ma_posiciones"), true);
        Tilda(p, QStringLiteral("A"), true);
        p.CampoDevuelto = QString::fromUtf8(c.campo);
        p.CmdAceptar_Click();
        EXPECT_EQ(TextosDe(p.Valores), c.valores) << c.campo;
        gLib_FrmCons3Tree.Libera();
    }
}

TEST_F(VentanaArbol, UnTildeBajaSeisNivelesYNoSube)
{
    // Each code is the previous one plus a digit, which makes a single chain eight levels deep.
    // Two spaces per level explain the sixteen checked below.
    Filas({{"1", "N1"}, {"12", "N2"}, {"123", "N3"}, {"1234", "N4"}, {"12345", "N5"}, {"123456", "N6"},
           {"1234567", "N7"}, {"12345678", "N8"}});
    Lib_FrmCons3Tree& w = Arma(kPrueba, true);
    ASSERT_EQ(Nodos(w).last(), QString(16, QLatin1Char(' ')) + QStringLiteral("A12345678|12345678 - N8"));
    Tilda(w, QStringLiteral("A"), true);
    // From the root the tick reaches six levels, 1 to 123456; the seventh and eighth stay
    // unticked.
    EXPECT_EQ(Tildados(w), (QStringList{"A", "A1", "A12", "A123", "A1234", "A12345", "A123456"}));
    // Unticking a node below leaves its parents ticked.
    Tilda(w, QStringLiteral("A12"), false);
    EXPECT_EQ(Tildados(w), (QStringList{"A", "A1"}));
    // A tick set by code is not passed down.
    w.Nodos->Marca(w.Nodos->Indice(QStringLiteral("A12")), true);
    EXPECT_EQ(Tildados(w), (QStringList{"A", "A1", "A12"}));
}

TEST_F(VentanaArbol, CancelarNoDevuelveNada)
{
    Lib_FrmCons3Tree& w = Arma(QStringLiteral("V_TA_FAMILIAS"));
    w.ValorDevuelto = QStringLiteral("ANTERIOR");
    // Filled in beforehand so that the clearing can be seen. Valores needs no preparation, since
    // the load has already created it.
    w.CmpsDevueltos = vb::NuevaColeccion();
    // Escape in the search box acts as a cancel. It leaves Valores null, unlike an accept with
    // nothing ticked, which leaves an empty collection.
    QTest::keyClick(w.CmbSearch.at(0), Qt::Key_Escape);
    EXPECT_EQ(w.ValorDevuelto.toString(), "");
    EXPECT_FALSE(w.Valores);
    EXPECT_FALSE(w.CmpsDevueltos);
    EXPECT_TRUE(w.isHidden());
}

TEST_F(VentanaArbol, NuevaBusquedaRearmaSinRenovarLosValores)
{
    Filas({{"1", "UNO"}});
    Lib_FrmCons3Tree& w = Arma(kPrueba, true);
    // Kept to compare after the rebuild: a new search reads the rows again but must leave the
    // collection from the first load in place.
    const vb::RefColeccion valores = w.Valores;
    // Added after the load, so its node can only come from a fresh reading of the table.
    Filas({{"2", "DOS"}});
    w.CmdNueva->click();
    EXPECT_EQ(Nodos(w), (QStringList{"A|Consulta...", "  A1|1 - UNO", "  A2|2 - DOS"}));
    EXPECT_EQ(w.Valores, valores);
}

TEST_F(VentanaArbol, LaConsultaEnArbolPasaSoloLaSentenciaLaClaseYLasCasillas)
{
    // Checks and CampoDevuelto should reach the tree. The quantities are set to show that the tree
    // lookup leaves them alone.
    gConsulta->CampoDevuelto = QStringLiteral("IDFAMILIA");
    gConsulta->Checks = true;
    gConsulta->UsaCantidades = true;
    const vb::RefColeccion cantidades = vb::NuevaColeccion();
    gConsulta->Cantidades = cantidades;
    // These checks run in the middle of ConsultaSearch, while the window exists. The collection of
    // fields and the "clave" argument passed below must not have reached it, and gConsulta has no
    // Valores until the window is done.
    alMostrarArbol = [&](Lib_FrmCons3Tree& w) {
        EXPECT_EQ(w.sql, kFamilias);
        EXPECT_EQ(w.CampoDevuelto, "IDFAMILIA");
        EXPECT_TRUE(w.CheckBoxes);
        EXPECT_EQ(w.FiltroInicial, "");
        EXPECT_EQ(w.gConnString, "");
        EXPECT_FALSE(w.CmpsDevueltos);
        EXPECT_FALSE(gConsulta->Valores);
        Tilda(w, QStringLiteral("A2"), true);
        w.CmdAceptar_Click();
    };
    QString campo;
    QString where;
    vb::RefColeccion devueltos = vb::NuevaColeccion();
    devueltos->Add(QStringLiteral("Descripcion"));
    // The last argument asks for the tree instead of the plain list.
    gConsulta->ConsultaSearch(QStringLiteral("V_TA_FAMILIAS"), devueltos, QStringLiteral("clave"), campo, where, {}, true);
    EXPECT_EQ(arboles, 1);
    EXPECT_EQ(ventanas, 0);
    EXPECT_EQ(TextosDe(gConsulta->Valores), (QStringList{"2", "201"}));
    // Checks and CampoDevuelto serve one lookup and are then cleared, so a caller sets them again
    // each time. Cantidades and UsaCantidades persist. The caller's own collection reference comes
    // back null, and neither window is left alive.
    EXPECT_FALSE(gConsulta->Checks);
    EXPECT_EQ(gConsulta->CampoDevuelto, "");
    EXPECT_EQ(gConsulta->Cantidades, cantidades);
    EXPECT_TRUE(gConsulta->UsaCantidades);
    EXPECT_FALSE(devueltos);
    EXPECT_FALSE(gLib_FrmCons3Tree.Creada());
    EXPECT_FALSE(gLib_FrmCons3.Creada());

    // One chosen node, from a caller's statement.
    gConsulta->CampoDevuelto = QStringLiteral("idfamilia");
    // CheckBoxes is false here because the first lookup cleared Checks.
    alMostrarArbol = [&](Lib_FrmCons3Tree& w) {
        EXPECT_FALSE(w.CheckBoxes);
        Selecciona(w, QStringLiteral("A102"));
        w.CmdAceptar_Click();
    };
    gConsulta->ConsultaSearch(QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS ORDER BY IdFamilia"),
                              nullptr, {}, {}, {}, {}, true);
    // Without tick boxes the chosen code arrives in ValorDevuelto, and Valores exists but is
    // empty.
    EXPECT_EQ(gConsulta->ValorDevuelto.toString(), "102");
    ASSERT_TRUE(gConsulta->Valores);
    EXPECT_EQ(gConsulta->Valores->Count(), 0);

    // Cancelled: nothing chosen.
    alMostrarArbol = [&](Lib_FrmCons3Tree& w) { w.CmdCancelar->click(); };
    // The 102 from the previous lookup must not survive a cancel, and Valores goes back to null.
    gConsulta->ConsultaSearch(QStringLiteral("V_TA_FAMILIAS"), nullptr, {}, {}, {}, {}, true);
    EXPECT_EQ(gConsulta->ValorDevuelto.toString(), "");
    EXPECT_FALSE(gConsulta->Valores);
}

} // namespace
