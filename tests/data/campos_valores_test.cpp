/*
 * Checks the helpers that collect column and value pairs in the global gCamposValores and turn
 * them into INSERT and UPDATE statements, and also those that write list conditions, search string
 * lists and read or mark a list widget. AgregaCampoValor adds a pair already written as an SQL
 * literal, and its last argument starts the list afresh. AgregaSentenciaGrabacion or
 * ArmaSentenciaInsert then joins the pairs into a statement. Their last flags work in opposite
 * senses: true keeps the pairs in the first and empties them in the second.
 */
#include "data/campos_valores.h"
#include "entorno_datos.h"
#include "support/base_prueba.h"
#include "platform/vexanor/cls_funciones.h"

#include <QListWidget>

namespace {

// The pairs live in a global list, so it is cleared before and after each test; a leftover pair
// would end up in the next test's statement.
class CamposValores : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        gCamposValores.clear();
    }
    void TearDown() override
    {
        gCamposValores.clear();
        PruebaDatos::TearDown();
    }
};

TEST_F(CamposValores, AgregaCampoValorEscribeLiterales)
{
    // The word null, in either letter case, is written as Null without quotes, even when the
    // delimiter is an apostrophe.
    AgregaCampoValor(QStringLiteral("A"), QStringLiteral("null"), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("B"), QStringLiteral("NULL"), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("C"), QStringLiteral("O'Higgins"), QStringLiteral("'"), false);
    // The decimal comma becomes a point. Left as it was, "12,5" would read as two values in a
    // VALUES list.
    AgregaCampoValor(QStringLiteral("D"), QStringLiteral("12,5"), QStringLiteral("@"), false);
    // Text that already went through TextoSQL is quoted once, without doubling its apostrophe
    // again.
    AgregaCampoValor(QStringLiteral("E"), gFunciones->TextoSQL(QStringLiteral("O'Higgins")), QStringLiteral("'"), false);
    // An empty delimiter lets the text through unchanged, which is how an SQL expression is
    // stored.
    AgregaCampoValor(QStringLiteral("F"), QStringLiteral("GETDATE()"), QString(), false);
    ASSERT_EQ(gCamposValores.size(), 6u);
    const char* esperados[] = {"Null", "Null", "'O''Higgins'", "12.5", "'O''Higgins'", "GETDATE()"};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(gCamposValores[i].Valor, QString::fromUtf8(esperados[i])) << i;
    // Passing true drops the six earlier pairs and leaves only this one.
    AgregaCampoValor(QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("@"), true);
    ASSERT_EQ(gCamposValores.size(), 1u);
    EXPECT_EQ(gCamposValores[0].Campo, QStringLiteral("X"));
}

TEST_F(CamposValores, UpdateConCondicion)
{
    AgregaCampoValor(QStringLiteral("NOMBRE"), QStringLiteral("ANA"), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("EDAD"), QStringLiteral("30"), QStringLiteral("@"), false);
    QStringList sentencias{QString()};
    QString condicion = QStringLiteral("ID = 5");
    // The statement is added after the entry already in the list, and an empty entry follows it.
    // The condition is changed in the caller's variable, which gains the missing WHERE.
    AgregaSentenciaGrabacion(gCamposValores, sentencias, QStringLiteral("T"), true, condicion, false);
    EXPECT_EQ(sentencias, (QStringList{QString(), QStringLiteral("UPDATE T SET NOMBRE = 'ANA',EDAD = 30  WHERE ID = 5"),
                                       QString()}));
    EXPECT_EQ(condicion, QStringLiteral(" WHERE ID = 5"));
    // After the reset the list holds one blank pair, not zero, so its size does not tell whether
    // there is anything to save. The next first pair has to pass true to replace it.
    ASSERT_EQ(gCamposValores.size(), 1u);
    EXPECT_TRUE(gCamposValores[0].Campo.isEmpty());

    AgregaCampoValor(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("@"), true);
    // A condition that already begins with where, in lower case too, is taken as it is.
    QString conWhere = QStringLiteral("where ID = 6");
    AgregaSentenciaGrabacion(gCamposValores, sentencias, QStringLiteral("T"), true, conWhere, true);
    // The second statement lands at index 3, behind the empty entry that the first call left at
    // index 2.
    EXPECT_EQ(sentencias.at(3), QStringLiteral("UPDATE T SET A = 1 where ID = 6"));
    EXPECT_EQ(gCamposValores.size(), 1u);
    EXPECT_EQ(gCamposValores[0].Campo, QStringLiteral("A"));
}

TEST_F(CamposValores, InsertGuardaElApostrofe)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
    ApuntaA(*gDB, base.nombre());
    gDB->OpenServerADODB(false, 3, {}, false, true);
    base.ejecuta(QStringLiteral("CREATE TABLE PRUEBA_CV (ID int, NOMBRE varchar(40), IMPORTE decimal(18,4))"));
    AgregaCampoValor(QStringLiteral("ID"), QStringLiteral("1"), QStringLiteral("@"), true);
    AgregaCampoValor(QStringLiteral("NOMBRE"), QStringLiteral("O'Higgins"), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("IMPORTE"), QStringLiteral("12,5"), QStringLiteral("@"), false);
    QStringList sentencias{QString()};
    QString sinCondicion;
    AgregaSentenciaGrabacion(gCamposValores, sentencias, QStringLiteral("PRUEBA_CV"), false, sinCondicion, false);
    EXPECT_EQ(sentencias.at(1),
              QStringLiteral("INSERT INTO PRUEBA_CV (ID,NOMBRE,IMPORTE) VALUES (1,'O''Higgins',12.5)"));
    gDB->EjecutaConsultaSQL(sentencias[1]);
    EXPECT_EQ(gDB->gCnn.Errors().Count(), 0);

    AgregaCampoValor(QStringLiteral("ID"), QStringLiteral("2"), QStringLiteral("@"), true);
    AgregaCampoValor(QStringLiteral("NOMBRE"), gFunciones->TextoSQL(QStringLiteral("D'Elía")), QStringLiteral("'"), false);
    QString insert = QStringLiteral("INSERT INTO PRUEBA_CV ");
    // The caller supplies the beginning of the statement, and the columns and values are appended
    // to it. Here the list really ends up with no elements.
    ArmaSentenciaInsert(insert, gCamposValores, true);
    EXPECT_TRUE(gCamposValores.empty());
    gDB->EjecutaConsultaSQL(insert);
    EXPECT_EQ(base.filas(QStringLiteral("SELECT ID, NOMBRE FROM PRUEBA_CV ORDER BY ID")),
              (QStringList{QStringLiteral("1\tO'Higgins"), QStringLiteral("2\tD'Elía")}));
}

TEST_F(CamposValores, SinParesFalla)
{
    QString sentencia = QStringLiteral("INSERT INTO T ");
    // With no pairs there is no column to write, so the helper raises an error instead of
    // producing an incomplete INSERT.
    EXPECT_THROW(ArmaSentenciaInsert(sentencia, gCamposValores, true), vb::ErrorVB);
}

TEST_F(CamposValores, CondicionLista)
{
    const QString campo = QStringLiteral(" CPTE.IDVENDEDOR ");
    const QString igual = QStringLiteral(" = ");
    const QString o = QStringLiteral(" OR ");
    const QString q = QStringLiteral("'");
    EXPECT_EQ(ArmaCondicionLista(campo, igual, {QStringLiteral("0001")}, o, q, false, false),
              QStringLiteral(" CPTE.IDVENDEDOR  = '0001'"));
    // The two blank entries come out as a single comparison with ''.
    EXPECT_EQ(ArmaCondicionLista(campo, igual, {QString(), QStringLiteral("0002"), QStringLiteral(" ")}, o, q, false, true),
              QStringLiteral(" CPTE.IDVENDEDOR  = '' OR  CPTE.IDVENDEDOR  = '0002'"));
    // An empty delimiter leaves the value unquoted, and the first flag adds the "is null"
    // alternative.
    EXPECT_EQ(ArmaCondicionLista(campo, igual, {QStringLiteral("1")}, o, QString(), true, false),
              QStringLiteral(" CPTE.IDVENDEDOR  = 1 OR  CPTE.IDVENDEDOR  is null "));
    EXPECT_EQ(ArmaCondicionLista(campo, igual, {QStringLiteral("O'H")}, o, q, false, false),
              QStringLiteral(" CPTE.IDVENDEDOR  = 'O''H'"));
    // An empty list gives 1=1, which keeps the surrounding statement valid but filters nothing.
    EXPECT_EQ(ArmaCondicionLista(campo, igual, {}, o, q, false, false), QStringLiteral("1=1"));
}

TEST_F(CamposValores, CondicionGrupos)
{
    const QStringList campos{QStringLiteral("A"), QStringLiteral("B"), QString()};
    const QStringList operadores{QStringLiteral("="), QStringLiteral("="), QString()};
    const std::vector<QStringList> valores{{QStringLiteral("1"), QStringLiteral("2")},
                                           {QStringLiteral("3"), QStringLiteral("4")}};
    // Each inner list holds one value per field. Fields are joined with AND inside a group and
    // groups with OR; the third field, being blank, is left out.
    EXPECT_EQ(ArmaCondicionGrupos(campos, operadores, valores, QStringLiteral(" AND "), QStringLiteral(" OR "),
                                  QStringLiteral("'")),
              QStringLiteral(" ( A='1' AND B='2' ) OR  ( A='3' AND B='4' )"));
    // One value for two fields does not make a group, so only the neutral 1=1 remains.
    EXPECT_EQ(ArmaCondicionGrupos(campos, operadores, {{QStringLiteral("1")}}, QStringLiteral(" AND "),
                                  QStringLiteral(" OR "), QStringLiteral("'")),
              QStringLiteral("1=1"));
}

TEST_F(CamposValores, BuscaEnArreglo)
{
    const QStringList lista{QStringLiteral("uno"), QStringLiteral("Dos"), QStringLiteral("tres")};
    // The comparison ignores letter case and starts at the given index: "uno" is at 0, so starting
    // at 1 misses it, and a start past the end also gives -1.
    EXPECT_EQ(BuscaEnArreglo(lista, QStringLiteral("DOS"), 0), 1);
    EXPECT_EQ(BuscaEnArreglo(lista, QStringLiteral("uno"), 1), -1);
    EXPECT_EQ(BuscaEnArreglo(lista, QStringLiteral("uno"), 5), -1);
    EXPECT_TRUE(TieneApostrofe(QStringLiteral("O'Higgins")));
    EXPECT_FALSE(TieneApostrofe(QString()));
}

TEST_F(CamposValores, ListasSeleccionadas)
{
    QListWidget lista;
    lista.setSelectionMode(QAbstractItemView::MultiSelection);
    lista.addItems({QStringLiteral("PEREZ JUAN   0001"), QStringLiteral("GOMEZ ANA    0002"),
                    QStringLiteral("RUIZ LUIS    0003")});
    QStringList elegidos{QStringLiteral("viejo")};
    // With nothing selected the result is 0 and the output list keeps its old contents, so the
    // caller must look at the count first.
    EXPECT_EQ(SeleccionadosLista(lista, elegidos, 4, true), 0);
    EXPECT_EQ(elegidos, QStringList{QStringLiteral("viejo")});
    lista.item(0)->setSelected(true);
    lista.item(2)->setSelected(true);
    // The last four characters of each selected text are taken, so "PEREZ JUAN   0001" gives
    // "0001". The old entry is replaced.
    EXPECT_EQ(SeleccionadosLista(lista, elegidos, 4, true), 2);
    EXPECT_EQ(elegidos, (QStringList{QStringLiteral("0001"), QStringLiteral("0003")}));
    // A length of -1 takes the whole text.
    EXPECT_EQ(SeleccionadosLista(lista, elegidos, -1, false), 2);
    EXPECT_EQ(elegidos.at(1), QStringLiteral("RUIZ LUIS    0003"));

    // NoUpdate moves the current row without touching the selection. Marking with -1 then leaves
    // that row current, while passing 0 moves it to the first one.
    lista.setCurrentRow(1, QItemSelectionModel::NoUpdate);
    MarcaTodosLista(lista, true, -1);
    EXPECT_EQ(lista.selectedItems().size(), 3);
    EXPECT_EQ(lista.currentRow(), 1);
    MarcaTodosLista(lista, false, 0);
    EXPECT_TRUE(lista.selectedItems().isEmpty());
    EXPECT_EQ(lista.currentRow(), 0);
}

} // namespace
