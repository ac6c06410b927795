/*
 * Checks the lookups of gDB against small embedded databases: whether a table or a value exists,
 * one column of a matching row, and the largest, smallest and last value of a column. Each test
 * creates its own BasePrueba, points gDB at it with ApuntaA and only then opens the connection.
 * Rows are written through the BasePrueba and read back through gDB, so the two have to name the
 * same database. The test of a failing lookup queues the operator's answer in mensajes before
 * making the call, because the question is asked inside it.
 */
#include "entorno_datos.h"
#include "support/base_prueba.h"
#include "platform/vexanor/cls_funciones.h"

using Busquedas = PruebaDatos;

TEST_F(Busquedas, ExisteTablaDBSinMayusculasNiBlancos)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    ApuntaA(*gDB, base.nombre());
    gDB->OpenServerADODB(false, 3, {}, false, true);
    struct Caso { const char* tabla; bool existe; };
    // The second name differs from the first in letter case and outer blanks and is still found.
    // An empty name answers false like an unknown one.
    const Caso casos[] = {{"TA_USUARIOS", true}, {"  ta_usuarios ", true}, {"SS_MA_CUENTAS", true},
                          {"NO_EXISTE", false}, {"", false}};
    for (const auto& c : casos)
        EXPECT_EQ(gDB->ExisteTablaDB(QString::fromUtf8(c.tabla)), c.existe) << c.tabla;
}

TEST_F(Busquedas, DatosTablaLeeUnaColumna)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
    ApuntaA(*gDB, base.nombre());
    gDB->OpenServerADODB(false, 3, {}, false, true);
    const auto dato = [](const char* usuario) {
        return gDB->DatosTabla(QStringLiteral("ta_usuarios"), QString::fromUtf8(usuario),
                               QStringLiteral("Administrador"), QStringLiteral("nombre"));
    };
    // The blanks around the key are dropped before comparing, so " ADMIN " reaches the ADMIN row.
    EXPECT_EQ(dato(" ADMIN ").toString(), QStringLiteral("1"));
    EXPECT_EQ(dato("OPERADOR").toString(), QStringLiteral("0"));
    // A key without a row gives an empty text of type String, not a Null, so a caller cannot tell
    // it from a column that is Null or empty.
    const vb::Variant nadie = dato("NADIE");
    EXPECT_EQ(nadie.tipo(), vb::Variant::Tipo::String);
    EXPECT_TRUE(nadie.toString().isEmpty());
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("OPERADOR"), QStringLiteral("email_usuario"),
                              QStringLiteral("nombre")).toString(),
              QString()); // Null reads as an empty text
}

namespace {

class Busquedas2 : public PruebaDatos {
protected:
    // Opens gDB on the given database and adds two rows to look for. The first code is stored as "
    // A1", with two leading blanks, so that trimmed and exact comparisons give different answers;
    // its name is stored with a single apostrophe, O'Higgins.
    void AbreBase(BasePrueba& base)
    {
        ApuntaA(*gDB, base.nombre());
        gDB->OpenServerADODB(false, 3, {}, false, true);
        base.ejecuta(QStringLiteral("CREATE TABLE PRUEBA_B (CODIGO varchar(10), NOMBRE varchar(40), NUMERO int, "
                                    "FECHA datetime)"));
        base.ejecuta(QStringLiteral("INSERT INTO PRUEBA_B VALUES ('  A1', 'O''Higgins', 12, '20260315')"));
        base.ejecuta(QStringLiteral("INSERT INTO PRUEBA_B VALUES ('B2', 'Perez', 7, '20260401')"));
    }
};

} // namespace

TEST_F(Busquedas2, ExisteEnTablaPorTipo)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    const QString t = QStringLiteral("PRUEBA_B");
    // No column is named here, and the value is found in CODIGO. Blanks are trimmed on both sides:
    // " A1 " matches the stored "  A1".
    EXPECT_TRUE(gDB->ExisteEnTabla(t, QStringLiteral(" A1 ")));
    EXPECT_FALSE(gDB->ExisteEnTabla(t, QStringLiteral("C3")));
    EXPECT_TRUE(gDB->ExisteEnTabla(t, QStringLiteral("O'Higgins"), QStringLiteral("NOMBRE")));
    // Text that already went through TextoSQL finds the same row as the plain text: its apostrophe
    // must not be doubled a second time.
    EXPECT_TRUE(gDB->ExisteEnTabla(t, gFunciones->TextoSQL(QStringLiteral("O'Higgins")), QStringLiteral("NOMBRE")));
    // With type 3 the value is compared as a number, so "0012" equals the stored 12, and a text
    // that is no number simply finds nothing.
    EXPECT_TRUE(gDB->ExisteEnTabla(t, QStringLiteral("0012"), QStringLiteral("NUMERO"), nullptr, 3));
    EXPECT_FALSE(gDB->ExisteEnTabla(t, QStringLiteral("abc"), QStringLiteral("NUMERO"), nullptr, 3));
    // With value and column empty the condition alone decides, and it may come with or without its
    // own "where".
    EXPECT_TRUE(gDB->ExisteEnTabla(t, QString(), QString(), nullptr, 8, QStringLiteral("NUMERO = 7")));
    EXPECT_TRUE(gDB->ExisteEnTabla(t, QString(), QString(), nullptr, 8, QStringLiteral(" where NUMERO = 7")));
    // The apostrophes stay inside the literal. If they closed it, the OR would be true for both
    // rows.
    EXPECT_FALSE(gDB->ExisteEnTabla(t, QStringLiteral("x' OR '1'='1"), QStringLiteral("NOMBRE")));
    // Untrimmed comparison on gDB's connection.
    EXPECT_FALSE(gDB->ExisteEnTablaST(t, QStringLiteral("A1")));
    // B2 is stored without blanks, so the exact comparison finds it; "A1" above lacks the two
    // blanks of the stored code.
    EXPECT_TRUE(gDB->ExisteEnTablaST(t, QStringLiteral("B2")));
    EXPECT_TRUE(gDB->ExisteEnTablaST(t, gFunciones->TextoSQL(QStringLiteral("O'Higgins")), QStringLiteral("NOMBRE")));
}

TEST_F(Busquedas2, ExisteEnTablaDejaElRegistroAbierto)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM PRUEBA_B"), gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // The recordset arrives open on another query. The lookup reuses it and leaves it on the row
    // it found, so the caller can read more columns and has to close it.
    EXPECT_TRUE(gDB->ExisteEnTabla(QStringLiteral("PRUEBA_B"), QStringLiteral("B2"), QStringLiteral("Codigo"), &rs));
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")).Value().toString(), QStringLiteral("Perez"));
    // Without a match the recordset is still usable but stands on no row.
    EXPECT_FALSE(gDB->ExisteEnTabla(QStringLiteral("PRUEBA_B"), QStringLiteral("Z9"), QStringLiteral("Codigo"), &rs));
    EXPECT_TRUE(rs.BOF());
    gDB->CierraRecordset(rs);
}

TEST_F(Busquedas2, DatosTablaPorTipo)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    const QString t = QStringLiteral("PRUEBA_B");
    EXPECT_EQ(gDB->DatosTabla(t, QStringLiteral("O'Higgins"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"))
                  .toString().trimmed(),
              QStringLiteral("A1"));
    EXPECT_EQ(gDB->DatosTabla(t, gFunciones->TextoSQL(QStringLiteral("O'Higgins")), QStringLiteral("CODIGO"),
                              QStringLiteral("NOMBRE"), QStringLiteral("'"))
                  .toString().trimmed(),
              QStringLiteral("A1"));
    // Type 7 reads the value as a date written day first: 15/03/2026 matches the row stored as
    // 20260315.
    EXPECT_EQ(gDB->DatosTabla(t, QStringLiteral("15/03/2026"), QStringLiteral("NOMBRE"), QStringLiteral("FECHA"), 7)
                  .toString(),
              QStringLiteral("O'Higgins"));
    // A condition made only of blanks counts as none.
    EXPECT_EQ(gDB->DatosTabla(t, QStringLiteral("7"), QStringLiteral("NOMBRE"), QStringLiteral("NUMERO"), 3,
                              QStringLiteral(" "))
                  .toString(),
              QStringLiteral("Perez"));
    // The condition is added to the key: NUMERO 7 belongs to code B2, so asking also for CODIGO =
    // 'X' leaves no row.
    EXPECT_EQ(gDB->DatosTabla(t, QStringLiteral("7"), QStringLiteral("NOMBRE"), QStringLiteral("NUMERO"), 3,
                              QStringLiteral("CODIGO = 'X'"))
                  .toString(),
              QString());
}

TEST_F(Busquedas2, DatosTablaIgnoraError)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    // The last argument makes the failure on the unknown column come back as an empty text.
    const vb::Variant dato = gDB->DatosTabla(QStringLiteral("PRUEBA_B"), QStringLiteral("B2"),
                                             QStringLiteral("NO_EXISTE"), QStringLiteral("Codigo"), 8, {}, true, true);
    EXPECT_EQ(dato.tipo(), vb::Variant::Tipo::String);
    EXPECT_TRUE(dato.toString().isEmpty());
}

TEST_F(Busquedas2, MaximosYMinimos)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    const QString t = QStringLiteral("PRUEBA_B");
    EXPECT_EQ(gDB->BuscaMaximo(t, QStringLiteral("NUMERO")).toDouble(), 12.0);
    EXPECT_EQ(gDB->BuscaMinimo(t, QStringLiteral("NUMERO")).toDouble(), 7.0);
    // The condition leaves out the 12, so the last code is 7.
    EXPECT_EQ(gDB->BuscaUltimoCodigo(t, QStringLiteral("NUMERO"), 8, QStringLiteral("NUMERO < 10")).toDouble(), 7.0);
    base.ejecuta(QStringLiteral("CREATE TABLE VACIA_B (N int)"));
    // The maximum or minimum of no rows is Null in SQL; the three searches give a value that reads
    // as 0.
    EXPECT_EQ(gDB->BuscaMinimo(QStringLiteral("VACIA_B"), QStringLiteral("N")).toDouble(), 0.0);
    EXPECT_EQ(gDB->BuscaUltimoCodigo(QStringLiteral("VACIA_B"), QStringLiteral("N")).toDouble(), 0.0);
    EXPECT_EQ(gDB->BuscaMaximo(QStringLiteral("VACIA_B"), QStringLiteral("N")).toDouble(), 0.0);
}

TEST_F(Busquedas2, BuscaMaximoDeArticulosSinCerosIniciales)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    ApuntaA(*gDB, base.nombre());
    gDB->OpenServerADODB(false, 3, {}, false, true);
    base.ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES ('0999')"));
    base.ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES (' 45')"));
    vb::Variant condicion;
    // The condition goes in empty and comes back filled with the filter that was used. It drops
    // codes whose first character after the blanks is 0: '0999' is left out and ' 45' gives 45,
    // where 999 would have won otherwise.
    EXPECT_EQ(gDB->BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO"), 8, &condicion)
                  .toDouble(),
              45.0);
    EXPECT_EQ(condicion.toString(), QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));
}

TEST_F(Busquedas2, UnErrorSePreguntaAlOperador)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    mensajes.responde(vb::vbAbort);
    // The failed statement asks the operator once, and after Abort the lookup answers false.
    EXPECT_FALSE(gDB->ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("A1")));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbAbortRetryIgnore + vb::vbCritical);
}
