#pragma once
// One T-SQL expression read by each way the program reads a result: a
// recordset, a view that computes it, a stored procedure called by EXEC and
// by a command with its parameter, and `reparto-bd sql`; each over FUENTE's
// row as the table itself, a derived table, a common table expression, a
// UNION or a view gives it, their columns computed (CAST), so that SQLite
// gives them no type of its own. What a connection makes (the views and
// procedures) is read by another one, which learns the database afresh, and
// by another process.

#include "caminos_prueba.h"

#include "platform/ado/base_embebida.h"
#include "platform/ado/command.h"
#include "platform/ado/herramienta_reparto_bd.h"

#include <functional>
#include <optional>

namespace prueba {

enum class Lectura { Recordset, Vista, Procedimiento, Comando, RepartoBd };
enum class Origen { Tabla, Derivada, Comun, Union, Vista };

inline const char* NombreLectura(Lectura l)
{
    switch (l) {
    case Lectura::Recordset: return "recordset";
    case Lectura::Vista: return "vista que lo calcula";
    case Lectura::Procedimiento: return "EXEC de un procedimiento";
    case Lectura::Comando: return "comando con su parametro";
    case Lectura::RepartoBd: return "reparto-bd sql";
    }
    return "";
}

inline const char* NombreOrigen(Origen o)
{
    switch (o) {
    case Origen::Tabla: return "FUENTE";
    case Origen::Derivada: return "tabla derivada";
    case Origen::Comun: return "expresion de tabla comun";
    case Origen::Union: return "UNION";
    case Origen::Vista: return "vista";
    }
    return "";
}

// FUENTE's columns computed, each of its own type.
inline constexpr const char* kColumnasCalculadas =
    "id, CAST(c AS varchar(10)) AS c, CAST(i AS int) AS i, CAST(m AS money) AS m, CAST(d AS decimal(10,4)) AS d, "
    "CAST(ch AS char(4)) AS ch, v4, n4";

// The text before the query (its common table expressions) and what its
// FROM reads, for the origin.
inline std::pair<QString, QString> DesdeOrigen(Origen o)
{
    const QString columnas = QString::fromUtf8(kColumnasCalculadas);
    switch (o) {
    case Origen::Tabla: return {QString(), QStringLiteral("FUENTE")};
    case Origen::Derivada: return {QString(), QStringLiteral("(SELECT %1 FROM FUENTE) AS F").arg(columnas)};
    case Origen::Comun: return {QStringLiteral("WITH F AS (SELECT %1 FROM FUENTE) ").arg(columnas), QStringLiteral("F")};
    case Origen::Union:
        return {QString(), QStringLiteral("(SELECT %1 FROM FUENTE WHERE id <= 2 UNION ALL SELECT %1 FROM FUENTE WHERE id > 2) AS F")
                               .arg(columnas)};
    case Origen::Vista: return {QString(), QStringLiteral("FV")};
    }
    return {};
}

// What one reading gave: the value as the data layer hands it, its text as
// reparto-bd prints it, or the error's native number and description.
struct Leido {
    vb::Variant valor;
    QString texto;
    long numero = 0;
    QString error;
};

// A query of one value, read by each way: `select` (SELECT ... AS v ...)
// names its row's key as "{fila}", which is `fila` there and, in the
// procedure a command calls, its parameter @fila of type `tipoFila`;
// `prefijo` is what comes before it (its common table expressions).
struct ConsultaDeUnValor {
    QString prefijo;
    QString select;
    vb::Variant fila;
    QString tipoFila = QStringLiteral("int");
};

// The query by each way of reading, on `base` (its views and procedures V,
// P and PC made there; the connection closed after).
inline std::vector<std::pair<Lectura, Leido>> LeeDeCadaManera(BasePrueba& base, const ConsultaDeUnValor& q)
{
    const QString literal = q.fila.tipo() == vb::Variant::Tipo::String
                                ? QLatin1Char('\'') + q.fila.toString().replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'')
                                : q.fila.toString();
    const QString consulta = q.prefijo + QString(q.select).replace(QStringLiteral("{fila}"), literal);
    std::vector<std::pair<Lectura, Leido>> r;
    // What may fail is SQL Server's answer, to be read: made or not, each by its own.
    auto intenta = [&](const QString& sql) {
        try {
            base.conexion().Execute(sql);
        } catch (const vb::ErrorVB&) {
        }
    };
    intenta(QStringLiteral("CREATE VIEW V AS ") + consulta);
    // A procedure's body is one SELECT: a common table expression's is not.
    const bool procedimientos = q.prefijo.isEmpty();
    if (procedimientos) {
        intenta(QStringLiteral("CREATE PROCEDURE P AS ") + consulta);
        intenta(QStringLiteral("CREATE PROCEDURE PC @fila %1 AS %2")
                    .arg(q.tipoFila, QString(q.select).replace(QStringLiteral("{fila}"), QStringLiteral("@fila"))));
    }
    base.conexion().Close();

    ado::Connection cnn;
    cnn.Open(base.cadenaConexion());
    auto lee = [&](Lectura lectura, const std::function<ado::Recordset()>& abre) {
        Leido l;
        try {
            ado::Recordset rs = abre();
            l.valor = rs.Fields(0L).Value();
            l.texto = ado::TextoPlano(l.valor);
            rs.Close();
        } catch (const vb::ErrorVB& e) {
            l.numero = cnn.Errors().Count() ? cnn.Errors().Item(0).NativeError : e.Number;
            l.error = e.Description;
        }
        r.emplace_back(lectura, l);
    };
    auto abre = [&cnn](const QString& sql) {
        return [&cnn, sql] {
            ado::Recordset rs;
            rs.Open(sql, cnn);
            return rs;
        };
    };
    lee(Lectura::Recordset, abre(consulta));
    lee(Lectura::Vista, abre(QStringLiteral("SELECT v FROM V")));
    if (procedimientos) {
        lee(Lectura::Procedimiento, abre(QStringLiteral("EXEC P")));
        lee(Lectura::Comando, [&] {
            ado::Command cmd;
            cmd.setActiveConnection(cnn);
            cmd.setCommandText(QStringLiteral("PC"));
            cmd.setCommandType(ado::adCmdStoredProc);
            const long tipo = q.fila.tipo() == vb::Variant::Tipo::String ? ado::adVarChar : ado::adInteger;
            cmd.Parameters().push_back(cmd.CreateParameter(QStringLiteral("@fila"), tipo, ado::adParamInput, 0, q.fila));
            return cmd.Execute();
        });
    }
    cnn.Close();

    const Salida s = CorreRepartoBd({QStringLiteral("sql"), base.ruta()}, consulta);
    Leido l;
    l.texto = s.salida.trimmed();
    if (s.codigo != 0) {
        // "error 220: Arithmetic overflow error ..."
        const QString linea = s.errores.trimmed();
        l.numero = linea.section(u' ', 1, 1).chopped(1).toLong();
        l.error = linea.section(QStringLiteral(": "), 1);
    }
    r.emplace_back(Lectura::RepartoBd, l);
    return r;
}

// `expr` (T-SQL; may read FUENTE's columns of row `fila`) over `origen` by
// each way of reading.
inline std::vector<std::pair<Lectura, Leido>> LeePorCadaCamino(const QString& expr, int fila, Origen origen)
{
    const auto [prefijo, desde] = DesdeOrigen(origen);
    BasePrueba base;
    base.ejecuta(TablasCaminos(fila));
    base.ejecuta(QStringLiteral("CREATE VIEW FV AS SELECT %1 FROM FUENTE").arg(QString::fromUtf8(kColumnasCalculadas)));
    return LeeDeCadaManera(base, {prefijo, QStringLiteral("SELECT %1 AS v FROM %2 WHERE id = {fila}").arg(expr, desde), fila});
}

// The case's answer by each way of reading over `origen`: its value (a
// double the very one nearest to SQL Server's decimal answer), or SQL
// Server's error.
inline void CompruebaLecturas(const CasoValor& c, Origen origen)
{
    for (const auto& [lectura, l] : LeePorCadaCamino(QString::fromUtf8(c.expresion), c.fila, origen)) {
        SCOPED_TRACE(std::string(NombreOrigen(origen)) + ", " + NombreLectura(lectura) + ": " +
                     (l.error.isEmpty() ? l.texto : QStringLiteral("error %1: %2").arg(l.numero).arg(l.error)).toStdString());
        if (!c.valor) {
            EXPECT_EQ(l.numero, c.numero);
            EXPECT_TRUE(l.error.contains(QString::fromUtf8(c.error)));
            continue;
        }
        ASSERT_TRUE(l.error.isEmpty());
        const QString clase = QString::fromUtf8(c.clase);
        EXPECT_TRUE(MismoValor(l.texto, QString::fromUtf8(c.valor), clase)) << "esperado " << c.valor;
        if (l.valor.tipo() == vb::Variant::Tipo::Double) {
            Resultado r;
            r.digitos = QString::asprintf("%.17g", l.valor.toDouble());
            EXPECT_TRUE(MismoDoble(r, QString::fromUtf8(c.valor))) << "esperado " << c.valor << ", leido " << r.digitos.toStdString();
        }
    }
}

// The case by each way of reading over FUENTE as the table and, for a case
// that reads its columns, as a derived table, a common table expression, a
// UNION and a view of computed columns.
inline void CompruebaLecturasPorCadaOrigen(const CasoValor& c)
{
    for (const Origen o : {Origen::Tabla, Origen::Derivada, Origen::Comun, Origen::Union, Origen::Vista}) {
        CompruebaLecturas(c, o);
        if (c.valores != CasoValor::Ninguno)
            break;  // no column: every origin is the same
    }
}

}  // namespace prueba
