// The F5 search on a column the window's statement defines itself: a
// qualified column of joined tables, an alias, a column of a UNION. A search
// the database refuses is told once in plain words and changes nothing.

#include "entorno_consulta.h"

#include "data/log_errores.h"
#include "support/lectura_directa.h"

#include <QComboBox>
#include <QFile>

namespace {

// The database refuses every statement that searches the column `columna`
// (as if it could not compare it); any other runs as the class runs it.
class BaseQueRechaza : public DB_Dll {
public:
    QString columna;
    QString SS_TSinonimos(const QString& sql) override
    {
        if (!columna.isEmpty() && sql.contains(columna + QStringLiteral(" like"), Qt::CaseInsensitive))
            return sql + QStringLiteral(" )(");
        return DB_Dll::SS_TSinonimos(sql);
    }
};

class BusquedaEnColumnas : public PruebaConsulta {
protected:
    // Column k of the list without its padding.
    static QStringList Columna(const Lib_FrmCons3& w, int k)
    {
        QStringList r = PruebaConsulta::Columna(w, k);
        for (QString& t : r)
            t = t.trimmed();
        return r;
    }
    QStringList Directas(const QString& sql) const
    {
        QStringList r = FilasDirectas(base_->ruta(), sql);
        for (QString& t : r)
            t = t.trimmed();
        return r;
    }
};

// The same column name in two joined tables and a computed one: the search
// goes on the statement's own column; the rows are SQLite's for the same test.
TEST_F(BusquedaEnColumnas, UnaColumnaDeTablasUnidasSeBuscaComoLaSentenciaLaDefine)
{
    const QString sql = QStringLiteral(
        "SELECT C.CODIGO, C.RAZON_SOCIAL, D.CODIGO AS Otro, C.CODIGO + '-' + D.CODIGO AS Par FROM VT_CLIENTES C "
        "INNER JOIN VT_CLIENTES D ON D.CODIGO = C.CODIGO WHERE C.Dada_De_Baja = 0 ORDER BY C.RAZON_SOCIAL");
    const struct {
        int columna;
        const char* texto;
        const char* oraculo;
    } casos[] = {
        {0, "A", "CODIGO LIKE 'A%'"},
        {1, "a", "RAZON_SOCIAL LIKE 'a%'"},
        {2, "B", "CODIGO LIKE 'B%'"},
        {3, "A", "CODIGO || '-' || CODIGO LIKE 'A%'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        gLib_FrmCons3.Libera();
        Lib_FrmCons3& w = Carga(sql);
        F5(w, c.columna, QLatin1String(c.texto));
        QStringList esperados = Directas(QStringLiteral("SELECT CODIGO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 AND ")
                                         + QLatin1String(c.oraculo));
        QStringList listados = Columna(w, 1);
        esperados.sort();
        listados.sort();
        ASSERT_FALSE(esperados.isEmpty());
        EXPECT_EQ(listados, esperados) << w.sql.toStdString();
        EXPECT_TRUE(mensajes.mensajes().isEmpty());
    }
}

// A UNION ordered by an alias's column, an aggregate and a paged statement:
// each loads, and each column's search lists what SQLite lists.
TEST_F(BusquedaEnColumnas, UnionAgregadoYPaginaSeBuscanComoTablaDerivada)
{
    const struct {
        const char* nombre;
        const char* sql;
        int columna;
        const char* texto;
        const char* oraculo;  // the codes expected, for SQLite
    } casos[] = {
        {"union ordenada por alias",
         "SELECT A.CODIGO, A.RAZON_SOCIAL AS Descripcion FROM VT_CLIENTES A WHERE A.CODIGO LIKE 'A%' UNION "
         "SELECT B.CODIGO, B.RAZON_SOCIAL FROM VT_CLIENTES B WHERE B.CODIGO LIKE 'B%' ORDER BY A.RAZON_SOCIAL",
         1, "a", "SELECT CODIGO FROM VT_CLIENTES WHERE (CODIGO LIKE 'A%' OR CODIGO LIKE 'B%') AND RAZON_SOCIAL LIKE 'a%'"},
        {"union ordenada por alias, por codigo",
         "SELECT A.CODIGO, A.RAZON_SOCIAL FROM VT_CLIENTES A UNION SELECT B.CODIGO, B.RAZON_SOCIAL FROM VT_CLIENTES B "
         "ORDER BY A.CODIGO DESC",
         0, "B", "SELECT CODIGO FROM VT_CLIENTES WHERE CODIGO LIKE 'B%'"},
        {"agregado",
         "SELECT CODIGO, COUNT(*) AS Veces FROM VT_CLIENTES GROUP BY CODIGO ORDER BY CODIGO", 1, "1",
         "SELECT CODIGO FROM VT_CLIENTES"},
        {"pagina", "SELECT CODIGO, RAZON_SOCIAL FROM VT_CLIENTES ORDER BY Codigo OFFSET 0 ROWS", 0, "A",
         "SELECT CODIGO FROM VT_CLIENTES WHERE CODIGO LIKE 'A%'"},
        // TOP takes the first rows by the statement's order; the search
        // looks among those.
        {"primeras de un agregado",
         "SELECT TOP 3 CODIGO, COUNT(*) AS Veces FROM VT_CLIENTES GROUP BY CODIGO ORDER BY CODIGO DESC", 1, "1",
         "SELECT CODIGO FROM VT_CLIENTES ORDER BY CODIGO DESC LIMIT 3"},
        {"with", "WITH C AS (SELECT CODIGO, RAZON_SOCIAL FROM VT_CLIENTES) SELECT X.CODIGO, Y.RAZON_SOCIAL FROM C X "
                 "INNER JOIN C Y ON X.CODIGO = Y.CODIGO ORDER BY X.CODIGO",
         0, "A", "SELECT CODIGO FROM VT_CLIENTES WHERE CODIGO LIKE 'A%'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        gLib_FrmCons3.Libera();
        Lib_FrmCons3& w = Carga(QString::fromUtf8(c.sql));
        ASSERT_GT(w.Lista->Cantidad(), 0);
        F5(w, c.columna, QLatin1String(c.texto));
        QStringList esperados = Directas(QString::fromUtf8(c.oraculo));
        QStringList listados = Columna(w, 1);
        esperados.sort();
        listados.sort();
        ASSERT_FALSE(esperados.isEmpty());
        EXPECT_EQ(listados, esperados) << w.sql.toStdString();
        EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.textos().join(QStringLiteral("\n")).toStdString();
    }
}

// The statement's own order stays: a UNION ordered by its alias's column
// lists its rows in that order after a search.
TEST_F(BusquedaEnColumnas, LaUnionBuscadaQuedaEnSuOrden)
{
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT A.CODIGO, A.RAZON_SOCIAL FROM VT_CLIENTES A UNION "
                                           "SELECT B.CODIGO, B.RAZON_SOCIAL FROM VT_CLIENTES B ORDER BY A.RAZON_SOCIAL DESC"));
    F5(w, 0, QStringLiteral("*"));
    const QStringList esperados = Directas(QStringLiteral("SELECT CODIGO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL DESC, CODIGO"));
    QStringList listados = Columna(w, 1);
    ASSERT_EQ(listados.size(), esperados.size());
    EXPECT_EQ(Columna(w, 2), Directas(QStringLiteral("SELECT RAZON_SOCIAL FROM VT_CLIENTES ORDER BY RAZON_SOCIAL DESC")));
}

// A typed NUL is a character of the value, in a statement of any form.
TEST_F(BusquedaEnColumnas, UnNulTecleadoEsParteDelValor)
{
    for (const char* sql : {"WITH C AS (SELECT CODIGO, RAZON_SOCIAL FROM VT_CLIENTES) SELECT CODIGO, RAZON_SOCIAL FROM C",
                            "SELECT CODIGO, RAZON_SOCIAL FROM VT_CLIENTES"}) {
        SCOPED_TRACE(sql);
        gLib_FrmCons3.Libera();
        Lib_FrmCons3& w = Carga(QString::fromUtf8(sql));
        const long todas = w.Lista->Cantidad();
        F5(w, 1, QStringLiteral("A") + QChar(0) + QStringLiteral("B"));
        EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.textos().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(w.Lista->Cantidad(), 0);
        w.CmdNueva_Click();
        EXPECT_EQ(w.Lista->Cantidad(), todas);
    }
}

// A refused search: one box in plain words, the database's own words in the
// log, the list and the conditions kept as they were; the next F5 in another
// column narrows the list it was given, with no "Nueva Busqueda".
TEST_F(BusquedaEnColumnas, UnaBusquedaRechazadaNoCambiaNadaYLaSiguienteLista)
{
    base_.reset();
    LiberaInstanciasDB();
    RestableceConfiguracion();
    auto doble = std::make_unique<BaseQueRechaza>();
    BaseQueRechaza* rechaza = doble.get();
    gDB.Instala(std::move(doble));
    base_ = AbreDemoEnGDB(QStringLiteral("CONS"));
    gDB->gEsAdmin = true;
    const QString log = QDir(QDir::tempPath()).filePath(QStringLiteral("rechazo_busqueda.log"));
    QFile::remove(log);
    gDB->gLogErr = log;
    rechaza->columna = QStringLiteral("CONTACTO");

    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO, CONTACTO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL"));
    F5(w, 1, QStringLiteral("A"));
    const QStringList antes = Filas(w);
    const QString sqlAntes = w.sql;
    ASSERT_FALSE(antes.isEmpty());

    mensajes.esperaMensajes(1);
    F5(w, 2, QStringLiteral("x"));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    const QString aviso = mensajes.mensajes().first().texto;
    EXPECT_TRUE(aviso.contains(QStringLiteral("CONTACTO"))) << aviso.toStdString();
    EXPECT_FALSE(MensajesGuionados::TextoDeLaBase(aviso)) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("syntax"), Qt::CaseInsensitive)) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("Siguiente Error"))) << aviso.toStdString();
    EXPECT_EQ(Filas(w), antes);
    EXPECT_EQ(w.sql, sqlAntes);
    // The log keeps what the database said.
    EXPECT_TRUE(QString::fromLatin1(LeeArchivo(log)).contains(QStringLiteral("Sintaxis SQL no traducible"))) << LeeArchivo(log).toStdString();

    // The next search narrows the list the first search left.
    F5(w, 0, QStringLiteral("a"));
    EXPECT_EQ(mensajes.mensajes().size(), 1);
    QStringList esperados = Directas(QStringLiteral("SELECT CODIGO FROM VT_CLIENTES WHERE CODIGO LIKE 'A%' AND RAZON_SOCIAL LIKE 'a%'"));
    QStringList listados = Columna(w, 2);
    esperados.sort();
    listados.sort();
    ASSERT_FALSE(esperados.isEmpty());
    EXPECT_EQ(listados, esperados) << w.sql.toStdString();
    QFile::remove(log);
}

// F5 is offered on a column the database can test by the text the list
// shows: not on a date, a time, a yes/no or an amount, whose shown text is a
// form of its own; a search asked there is told once, the list as it was.
TEST_F(BusquedaEnColumnas, F5NoSeOfreceDondeLoMostradoNoEsElTextoDeLaBase)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE PRUEBA_TIPOS (CODIGO varchar(10) NULL, DIA date NULL, MOMENTO datetime NULL, "
                                  "ACTIVO bit NULL, IMPORTE money NULL, PRECIO decimal(10, 2) NULL, PESO float NULL, "
                                  "CANTIDAD int NULL)"));
    base_->ejecuta(QStringLiteral("INSERT INTO PRUEBA_TIPOS VALUES ('A1', '2026-12-14', '2026-12-14 10:30', 1, 12.5, 3.25, "
                                  "0.5, 7)"));
    Lib_FrmCons3& w =
        Carga(QStringLiteral("SELECT CODIGO, DIA, MOMENTO, ACTIVO, IMPORTE, PRECIO, PESO, CANTIDAD FROM PRUEBA_TIPOS"));
    ASSERT_EQ(w.Lista->Cantidad(), 1);
    const QStringList ofrecidas{"CODIGO", "CANTIDAD"};
    const QStringList antes = Filas(w);
    const QString sqlAntes = w.sql;
    qsizetype avisos = 0;
    for (int k = 0; k < 8; ++k) {
        const QString campo = w.CmbSearch.at(k)->property("DataField").toString();
        SCOPED_TRACE(campo.toStdString());
        const bool ofrecida = ofrecidas.contains(campo);
        EXPECT_EQ(w.CmbSearch.at(k)->property("BuscableConF5").toBool(), ofrecida);
        if (ofrecida)
            continue;
        mensajes.esperaMensajes(1);
        F5(w, k, w.Lista->Texto(1, k + 1));
        ASSERT_EQ(mensajes.mensajes().size(), ++avisos);
        EXPECT_TRUE(mensajes.mensajes().last().texto.contains(campo)) << mensajes.mensajes().last().texto.toStdString();
        EXPECT_EQ(Filas(w), antes);
        EXPECT_EQ(w.sql, sqlAntes);
    }
    EXPECT_EQ(avisos, 6);
}

// A column no statement text can name (an aggregate without a name of its
// own) is not searched: a plain message, the list as it was.
TEST_F(BusquedaEnColumnas, UnaColumnaSinNombreNoSeBusca)
{
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT CODIGO, COUNT(*) FROM VT_CLIENTES GROUP BY CODIGO"));
    const QStringList antes = Filas(w);
    mensajes.esperaMensajes(1);
    F5(w, 1, QStringLiteral("a"));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_FALSE(MensajesGuionados::TextoDeLaBase(mensajes.mensajes().first().texto));
    EXPECT_EQ(Filas(w), antes);
    // The other column still searches.
    F5(w, 0, QStringLiteral("B"));
    EXPECT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_GT(w.Lista->Cantidad(), 0);
    for (const QString& codigo : Columna(w, 1))
        EXPECT_TRUE(codigo.startsWith(QLatin1Char('B'))) << codigo.toStdString();
}

} // namespace
