// F5 finds a row by the text its list shows, in every column and in both
// forms of the search, as the search as the operator types finds it: a code
// stored right-aligned ("   1", " 902") is found by the digits the operator
// reads. Over the demo's drivers, states and deposits, the lookups the trip
// window opens for its driver, state and deposit fields. The typed text stays
// a value, and the statement reaches its rows through the indexes it used
// before.

#include "entorno_consulta.h"

#include "lookup/def_qconsulta.h"
#include "support/lectura_directa.h"
#include "support/traza_de_sentencias.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace {

using traza_de_sentencias::capturadas;
using traza_de_sentencias::capturando;

const bool registrado = traza_de_sentencias::TrazaCadaConexion<traza_de_sentencias::Captura>();

// The cells of every row of the list.
std::vector<QStringList> FilasDeLaLista(const Lib_FrmCons3& w)
{
    std::vector<QStringList> r;
    for (int f = 1; f <= w.Lista->Cantidad(); ++f)
        r.push_back(w.Lista->FilaEn(f).textos);
    return r;
}

QString SinBlancosAlInicio(const QString& texto)
{
    qsizetype k = 0;
    while (k < texto.size() && texto.at(k) == QLatin1Char(' '))
        ++k;
    return texto.mid(k);
}

// Whether a cell answers the typed text as the operator reads the list: its
// text without the blanks it begins with begins with the typed text without
// its own; with the words form, each typed word appears, in their order.
bool Responde(const QString& celda, const QString& tecleado, bool palabras)
{
    if (!palabras)
        return SinBlancosAlInicio(celda).startsWith(SinBlancosAlInicio(tecleado), Qt::CaseInsensitive);
    qsizetype desde = 0;
    for (const QString& palabra : tecleado.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype en = celda.indexOf(palabra, desde, Qt::CaseInsensitive);
        if (en < 0)
            return false;
        desde = en + palabra.size();
    }
    return true;
}

QStringList Unidas(const std::vector<QStringList>& filas)
{
    QStringList r;
    for (const QStringList& f : filas)
        r << f.join(QLatin1Char('|'));
    r.sort();
    return r;
}

struct CasoConsulta {
    const char* nombre;
    const char* tabla;      // the field's table, looked up by its name
    const char* sentencia;  // or the statement the window gives
    const char* codigo;     // the code column, stored right-aligned
    const char* deLaTabla;  // the table that holds it
};

const CasoConsulta kConsultas[] = {
    {"chofer", nullptr, "SELECT CODIGO, APELLIDO,NOMBRES, VEHICULO FROM MA_CHOFERES ORDER BY APELLIDO, NOMBRES", "CODIGO",
     "MA_CHOFERES"},
    {"estado", "TA_ESTADOS", nullptr, "CODIGO", "TA_ESTADOS"},
    {"deposito", "V_TA_DEPOSITO", nullptr, "IdDeposito", "V_TA_DEPOSITO"},
};

class BusquedaPorElTextoMostrado : public PruebaConsulta {};

TEST_F(BusquedaPorElTextoMostrado, F5EncuentraCadaFilaPorElTextoQueMuestraEnCadaColumna)
{
    for (const CasoConsulta& c : kConsultas) {
        // The demo stores these codes right-aligned: the case is there.
        const QStringList alineados = FilasDirectas(
            base_->ruta(), QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ' %'").arg(QLatin1String(c.codigo), QLatin1String(c.deLaTabla)));
        ASSERT_FALSE(alineados.isEmpty()) << c.nombre;
        for (const char* ajuste : {"NO", "SI"}) {
            SCOPED_TRACE(std::string(c.nombre) + " UsaConsultaLike=" + ajuste);
            const bool palabras = QLatin1String(ajuste) == QLatin1String("SI");
            Ajuste(QStringLiteral("UsaConsultaLike"), ajuste);
            gConsulta.Libera();
            gLib_FrmCons3.Libera();
            int buscadas = 0;
            QStringList codigosHallados;
            alMostrar = [&](Lib_FrmCons3& w) {
                w.Carga();
                EXPECT_EQ(w.CfgUsaConsultaLIKE, palabras);
                const std::vector<QStringList> todas = FilasDeLaLista(w);
                ASSERT_FALSE(todas.empty());
                const int columnaCodigo = w.IndiceColumna(QLatin1String(c.codigo)) - 1;
                ASSERT_GE(columnaCodigo, 0);
                for (const QStringList& fila : todas) {
                    for (int k = 0; k < fila.size(); ++k) {
                        QString mostrado = fila.at(k);
                        while (!mostrado.isEmpty() && mostrado.back().isSpace())
                            mostrado.chop(1);
                        if (mostrado.trimmed().isEmpty())
                            continue;
                        ASSERT_TRUE(w.CmbSearch.at(k)->property("BuscableConF5").toBool()) << k;
                        QStringList tecleados{mostrado};
                        if (mostrado.trimmed() != mostrado)
                            tecleados << mostrado.trimmed();
                        for (const QString& tecleado : tecleados) {
                            F5(w, k, tecleado);
                            ++buscadas;
                            std::vector<QStringList> esperadas;
                            for (const QStringList& otra : todas)
                                if (Responde(otra.at(k), tecleado, palabras))
                                    esperadas.push_back(otra);
                            const QStringList listadas = Unidas(FilasDeLaLista(w));
                            EXPECT_EQ(listadas, Unidas(esperadas))
                                << "column " << k << " [" << tecleado.toStdString() << "] " << w.sql.toStdString();
                            if (k == columnaCodigo && listadas.contains(fila.join(QLatin1Char('|'))))
                                codigosHallados << tecleado.trimmed();
                            w.CmdNueva_Click();
                        }
                    }
                }
                EXPECT_EQ(Filas(w).size(), qsizetype(todas.size()));
            };
            if (c.tabla) {
                QString descripcion, clave, extra;
                ConsultaTabla(QLatin1String(c.tabla), descripcion, clave, extra, true);
            } else {
                gConsulta->ConsultaSearch(QLatin1String(c.sentencia));
            }
            EXPECT_GT(buscadas, 0);
            // Every code stored with blanks before it was found by its digits.
            for (const QString& guardado : alineados)
                EXPECT_TRUE(codigosHallados.contains(guardado.trimmed())) << "[" << guardado.toStdString() << "]";
            EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.textos().join(QStringLiteral("\n")).toStdString();
        }
    }
    EXPECT_EQ(ventanas, 6);
}

// Typed apostrophes, comment marks and wildcards are the value searched for,
// in both forms: no box, and only the rows whose code holds that text.
TEST_F(BusquedaPorElTextoMostrado, ElTextoTecleadoEsUnValor)
{
    const struct {
        const char* tecleado;
        QStringList desdeElInicio;  // the drivers' codes listed, trimmed
        QStringList palabras;
    } casos[] = {
        {"1' OR '1'='1", {}, {}},
        {"   1' --", {}, {}},
        {"1')) OR ((1=1", {}, {}},
        // "*" stands for any run of characters at the start only.
        {"1*", {QStringLiteral("1")}, {}},
        {"  3", {QStringLiteral("3")}, {QStringLiteral("3")}},
    };
    for (const bool palabras : {false, true}) {
        gLib_FrmCons3.Libera();
        gLib_FrmCons3->CfgUsaConsultaLIKE = palabras;
        Lib_FrmCons3& w = Carga(QLatin1String(kConsultas[0].sentencia));
        const long todas = w.Lista->Cantidad();
        ASSERT_GT(todas, 1);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.tecleado) + (palabras ? " words" : " start"));
            F5(w, 0, QLatin1String(c.tecleado));
            QStringList listados = Columna(w, 1);
            listados.sort();
            EXPECT_EQ(listados, palabras ? c.palabras : c.desdeElInicio) << w.sql.toStdString();
            EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.textos().join(QStringLiteral("\n")).toStdString();
            w.CmdNueva_Click();
            EXPECT_EQ(w.Lista->Cantidad(), todas);
        }
    }
}

// The plan of each statement the search runs, read with SQLite's own calls:
// the lines that reach a table through an index.
QStringList PorIndice(const QString& ruta, const QString& sql)
{
    QStringList r;
    for (const QString& fila : FilasDirectas(ruta, QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
        EXPECT_FALSE(fila.startsWith(QLatin1String("ERROR"))) << fila.toStdString() << " <- " << sql.toStdString();
        const QString detalle = fila.section(QLatin1Char('\t'), 3);
        if (detalle.contains(QLatin1String(" INDEX ")))
            r << detalle;
    }
    r.sort();
    return r;
}

// The statement the database ran for what `accion` opened over PRUEBA_CODIGOS.
QString Ejecutada(const std::function<void()>& accion)
{
    capturadas.clear();
    capturando = true;
    accion();
    capturando = false;
    QString r;
    for (const QString& s : capturadas)
        if (s.contains(QLatin1String("PRUEBA_CODIGOS"), Qt::CaseInsensitive) && s.contains(QLatin1String("like"), Qt::CaseInsensitive))
            r = s;
    return r;
}

// On a large table, the search for a right-aligned code by its digits
// reaches its rows through the same indexes as the search of the code as
// stored did, and lists what SQLite lists for the trimmed code.
TEST_F(BusquedaPorElTextoMostrado, LlegaALasFilasPorLosMismosIndicesQueAntes)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE PRUEBA_ZONAS (ZONA varchar(4) NOT NULL PRIMARY KEY, NOMBRE varchar(40) NULL)"));
    base_->ejecuta(QStringLiteral(
        "CREATE TABLE PRUEBA_CODIGOS (CODIGO varchar(10) NOT NULL PRIMARY KEY, NOMBRE varchar(40) NULL, ZONA varchar(4) NULL)"));
    base_->ejecuta(QStringLiteral("CREATE INDEX IX_PRUEBA_CODIGOS_ZONA ON PRUEBA_CODIGOS (ZONA)"));
    ASSERT_EQ(FilasDirectas(base_->ruta(),
                            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                                           "INSERT INTO PRUEBA_ZONAS SELECT substr('    ' || i, -4), 'ZONA ' || i FROM n")),
              QStringList());
    ASSERT_EQ(FilasDirectas(base_->ruta(),
                            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                                           "INSERT INTO PRUEBA_CODIGOS SELECT substr('      ' || i, -6), 'CLIENTE ' || i, "
                                           "substr('    ' || (i % 50 + 1), -4) FROM n")),
              QStringList());
    const struct {
        const char* nombre;
        const char* sql;
    } casos[] = {
        {"por su zona", "SELECT CODIGO, NOMBRE FROM PRUEBA_CODIGOS WHERE ZONA = '   7' ORDER BY NOMBRE"},
        {"unidas", "SELECT C.CODIGO, C.NOMBRE, Z.NOMBRE AS Zona FROM PRUEBA_ZONAS Z INNER JOIN PRUEBA_CODIGOS C ON C.ZONA = Z.ZONA "
                   "WHERE Z.ZONA = '   7'"},
        {"leida entera", "SELECT CODIGO, NOMBRE FROM PRUEBA_CODIGOS WHERE ZONA = '   7' UNION "
                         "SELECT CODIGO, NOMBRE FROM PRUEBA_CODIGOS WHERE ZONA = '   9' ORDER BY CODIGO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        gLib_FrmCons3.Libera();
        Lib_FrmCons3& w = Carga(QLatin1String(c.sql));
        ASSERT_GT(w.Lista->Cantidad(), 0);
        const QString ahora = Ejecutada([&] { F5(w, 0, QStringLiteral("12")); });
        ASSERT_FALSE(ahora.isEmpty());
        // The rows: the codes whose digits begin with 12, read by SQLite.
        QStringList esperados = FilasDirectas(
            base_->ruta(), QStringLiteral("SELECT CODIGO FROM PRUEBA_CODIGOS WHERE ZONA IN ('   7', '%1') AND ltrim(CODIGO) LIKE '12%'")
                               .arg(QLatin1String(c.nombre) == QLatin1String("leida entera") ? QStringLiteral("   9")
                                                                                             : QStringLiteral("   7")));
        QStringList listados = Columna(w, 1);
        for (QString& t : esperados)
            t = t.trimmed();
        for (QString& t : listados)
            t = t.trimmed();
        esperados.sort();
        listados.sort();
        ASSERT_GT(esperados.size(), 1);
        EXPECT_EQ(listados, esperados);
        // The search of the code as stored, as the window wrote it before.
        const QString antes = Ejecutada([&] {
            ado::Recordset rs;
            QString comoAntes =
                sqlsrv::ConBusquedas(w.SqlOriginal(), {{QStringLiteral("CODIGO"), QStringLiteral("like '12%' ")}});
            gDB->AbrirRecordset(comoAntes, rs);
            gDB->CierraRecordset(rs);
        });
        ASSERT_FALSE(antes.isEmpty());
        const QStringList indicesAntes = PorIndice(base_->ruta(), antes);
        ASSERT_FALSE(indicesAntes.isEmpty()) << antes.toStdString();
        EXPECT_EQ(PorIndice(base_->ruta(), ahora), indicesAntes) << ahora.toStdString();
        EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.textos().join(QStringLiteral("\n")).toStdString();
    }
}

} // namespace
