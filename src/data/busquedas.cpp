// DB_Dll: one-line lookups (existence, one column, highest and lowest value).
#include "data/db_dll.h"

#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vexanor/cls_funciones.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Escapado(const QString& texto)
{
    return gFunciones->TextoSQL(texto);
}

// The number read from the start of the value, written with a decimal point.
QString TextoNumero(const QString& valor)
{
    return vb::TextoDouble(vb::Val(valor)).trimmed().replace(u',', u'.');
}

// The connection is the embedded database (server or provider SQLITE).
bool Embebida(const ado::Connection& conexion)
{
    static const QRegularExpression sqlite(QStringLiteral("(^|;)\\s*(server|provider)\\s*=\\s*sqlite\\s*(;|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return sqlite.match(conexion.ConnectionString()).hasMatch();
}

// `Campo` names a text column of the table or view `Tabla` (both plain
// names); kept per connection, table and column.
bool ColumnaDeTexto(ado::Connection& conexion, const QString& Tabla, const QString& Campo)
{
    static QHash<QString, bool> conocidas;
    const QString clave = QString::number(quintptr(conexion.impl().get()), 16) + QLatin1Char('|')
                          + conexion.ConnectionString() + QLatin1Char('|') + Tabla.trimmed().toUpper()
                          + QLatin1Char('|') + Campo.trimmed().toUpper();
    const auto it = conocidas.constFind(clave);
    if (it != conocidas.cend())
        return *it;
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    bool texto = false;
    if (nombre.match(Tabla.trimmed()).hasMatch() && nombre.match(Campo.trimmed()).hasMatch()) {
        try {
            ado::Recordset rs = conexion.OpenSchema(ado::adSchemaColumns,
                                                    {QString(), QString(), Tabla.trimmed(), Campo.trimmed()});
            texto = !rs.EOF_() && !rs.Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().isNull();
            rs.Close();
        } catch (const vb::ErrorVB&) {
            texto = false;
        }
    }
    conocidas.insert(clave, texto);
    return texto;
}

// "LTRIM(RTRIM(Campo)) ='valor'" for a trimmed `valor`, already escaped. The
// embedded database cannot reach a trimmed column through its index, and
// these lookups run once per document line: for a text column of a table or
// view there the same rows are asked for as the key itself, or, among the
// keys that start with a blank (the collation ignores trailing blanks, and
// every text that starts with one sorts from ' ' up to '!'), those whose
// trimmed text is the value. Both parts are read through the column's index.
// A number column, an expression or another server keeps the text as it is.
QString CampoRecortadoIgual(ado::Connection& conexion, const QString& Tabla, const QString& Campo,
                            const QString& valor)
{
    const QString recortado = QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='") + valor + QStringLiteral("'");
    if (!Embebida(conexion) || !ColumnaDeTexto(conexion, Tabla, Campo))
        return recortado;
    return QStringLiteral("(") + Campo + QStringLiteral(" ='") + valor + QStringLiteral("' OR (") + Campo
           + QStringLiteral(" >= ' ' AND ") + Campo + QStringLiteral(" < '!' AND ") + recortado + QStringLiteral("))");
}

long CodigoTipo(const vb::Variant& Tipodato)
{
    return Tipodato.esNumerico() ? Tipodato.toLong() : -1;
}

bool PreguntaConexionPerdida()
{
    const QString texto = kCrLf + kCrLf + kCrLf + QStringLiteral("Se perdio la conexion con la base de datos ")
                          + gDB->gDBName + kCrLf + QStringLiteral(" Servidor ") + gDB->gServidor + kCrLf + kCrLf
                          + QStringLiteral("Elija SI para reintentar conectarse") + kCrLf
                          + QStringLiteral("Elija NO para cerrar la aplicacion") + kCrLf + kCrLf + kCrLf;
    return vb::MsgBox(texto, vb::vbYesNo + vb::vbCritical, QStringLiteral("AVISO AL OPERADOR")) == vb::vbYes;
}

bool ErrorDeRed()
{
    const ado::Errors& errores = gDB->gCnn.Errors();
    return errores.Count() > 0 && errores.Item(0).NativeError == 11;
}

int MensajeGeneral(const vb::ErrorVB& error)
{
    const int respuesta = vb::MsgBox(error.Description, vb::vbAbortRetryIgnore + vb::vbCritical,
                                     QStringLiteral("Aviso al Operador"));
    return respuesta == vb::vbRetry || respuesta == vb::vbIgnore ? respuesta : 0;
}

// The error handling of the existence tests: a network error reconnects
// and runs the step again (twice at most), anything else asks the operator.
int TrataErrorBusqueda(DB_Dll& db, const vb::ErrorVB& error, qint16& reintentos)
{
    if (ErrorDeRed()) {
        for (;;) {
            if (db.ReintentaConectar()) {
                if (++reintentos < 3)
                    return vb::vbRetry;
                break;
            }
            if (!PreguntaConexionPerdida()) {
                TerminaPrograma();
                return 0;
            }
        }
    }
    return MensajeGeneral(error);
}

QString ConWhere(const QString& Condicion)
{
    return (Condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                              : QStringLiteral(" WHERE "))
           + Condicion;
}

// The existence lookups hand their rows to the caller's recordset when one is
// given: read-only forward, or with the recordset's own cursor and lock.
bool AbreEnRecordsetDelLlamador(errores::Rutina& rutina, ado::Recordset& LRCS, const QString& sql,
                                ado::Connection& conexion, bool SoloLectura)
{
    bool existe = false;
    rutina.paso([&] {
        if (LRCS.State() != ado::adStateClosed)
            LRCS.Close();
    });
    rutina.paso([&] {
        if (SoloLectura)
            LRCS.Open(sql, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly);
        else
            LRCS.Open(sql, conexion, LRCS.CursorType(), LRCS.LockType());
    });
    rutina.paso([&] { existe = !LRCS.BOF(); });
    return existe;
}

} // namespace

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                           bool SoloLectura)
{
    bool existe = false;
    qint16 reintentos = 0;
    errores::Rutina rutina([&](const vb::ErrorVB& error) { return TrataErrorBusqueda(*this, error, reintentos); });
    QString sql;
    rutina.paso([&] {
        const QString cabeza = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
        if (!Condicion.isEmpty()) {
            sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ") + ConWhere(Condicion);
            return;
        }
        switch (CodigoTipo(Tipodato)) {
        case 8:
            sql = QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ")
                  + CampoRecortadoIgual(gCnn, Tabla, Campo, Escapado(ValorBuscado.trimmed()));
            break;
        case 7:
            sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado.trimmed() + QStringLiteral(" ");
            break;
        case 3: case 4: case 5:
            sql = cabeza + Campo + QStringLiteral(" = ") + TextoNumero(ValorBuscado);
            break;
        default:
            sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado;
        }
    });
    rutina.paso([&] { sql = SS_TSinonimos(sql); });
    if (LRCS)
        return AbreEnRecordsetDelLlamador(rutina, *LRCS, sql, gCnn, SoloLectura);
    ado::Recordset rs;
    rutina.paso([&] { sql = ORACLE_Dicc(sql); });
    rutina.paso([&] { rs.Open(sql, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1); });
    rutina.paso([&] { existe = !rs.BOF(); });
    rutina.paso([&] { rs.Close(); });
    return existe;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const TextoSQLSeguro& ValorBuscado, const QString& Campo,
                           ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                           bool SoloLectura)
{
    return ExisteEnTabla(Tabla, ValorBuscado.tecleado(), Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                             bool SoloLectura)
{
    bool existe = false;
    qint16 reintentos = 0;
    errores::Rutina rutina([&](const vb::ErrorVB& error) { return TrataErrorBusqueda(*this, error, reintentos); });
    QString sql;
    if (!Condicion.isEmpty()) {
        sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") + ConWhere(Condicion);
    } else {
        sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") + Campo;
        switch (CodigoTipo(Tipodato)) {
        case 8: sql += QStringLiteral(" ='") + Escapado(ValorBuscado) + QStringLiteral("'"); break;
        case 7: sql += QStringLiteral(" = ") + ValorBuscado.trimmed() + QStringLiteral(" "); break;
        case 3: case 4: case 5: sql += QStringLiteral(" = ") + TextoNumero(ValorBuscado); break;
        default: sql += QStringLiteral(" = ") + ValorBuscado;
        }
    }
    ado::Connection& conexion = gDB->gCnn;
    if (LRCS)
        return AbreEnRecordsetDelLlamador(rutina, *LRCS, sql, conexion, SoloLectura);
    ado::Recordset rs;
    rutina.paso([&] { rs.Open(sql, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly, -1); });
    rutina.paso([&] { existe = !rs.BOF(); });
    rutina.paso([&] { rs.Close(); });
    return existe;
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const TextoSQLSeguro& ValorBuscado, const QString& Campo,
                             ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                             bool SoloLectura)
{
    return ExisteEnTablaST(Tabla, ValorBuscado.tecleado(), Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

vb::Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                               const QString& CampoDevuelto, const QString& Campo,
                               vb::Variant Tipodato, const QString& Condicion, bool UsaTrim,
                               bool IgnoraError)
{
    vb::Variant resultado;
    if (Tipodato.tipo() == vb::Variant::Tipo::String && Tipodato.toString() == QStringLiteral("'"))
        Tipodato = 8;
    const QString union_ = Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ");
    const QString cabeza = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
    QString sql;
    switch (CodigoTipo(Tipodato)) {
    case 8:
        sql = UsaTrim ? cabeza + CampoRecortadoIgual(gCnn, Tabla, Campo, Escapado(ValorBuscado.trimmed())) + QStringLiteral(" ")
                      : cabeza + Campo + QStringLiteral(" ='") + Escapado(ValorBuscado) + QStringLiteral("' ");
        break;
    case 7:
        // A quoted date text: what SQL Server and the embedded database both read.
        sql = cabeza + Campo + QStringLiteral(" = '") + Escapado(ValorBuscado.trimmed()) + QStringLiteral("' ");
        break;
    case 3: case 4: case 5:
        sql = cabeza + Campo + QStringLiteral(" = ") + TextoNumero(ValorBuscado);
        break;
    default:
        sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado;
    }
    sql += union_ + Condicion;

    qint16 reintentos = 0;
    errores::Rutina rutina([&](const vb::ErrorVB& error) -> int {
        if (IgnoraError) {
            resultado = QString();
            return 0;
        }
        if (ErrorDeRed()) {
            for (;;) {
                if (ReintentaConectar())
                    return vb::vbRetry;
                if (++reintentos >= 3 && !PreguntaConexionPerdida()) {
                    TerminaPrograma();
                    return 0;
                }
            }
        }
        return MensajeGeneral(error);
    });
    ado::Recordset rs;
    rutina.paso([&] { AbrirRecordset(sql, rs, &gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); });
    if (!rutina.activa() || !gOpenFlag)
        return resultado;
    rutina.paso([&] {
        if (rs.BOF())
            resultado = QString();
        else
            resultado = gFunciones->ValorCampo(rs.Fields(CampoDevuelto).Value()).toString();
    });
    rutina.paso([&] { CierraRecordset(rs); });
    return resultado;
}

vb::Variant DB_Dll::DatosTabla(const QString& Tabla, const TextoSQLSeguro& ValorBuscado,
                               const QString& CampoDevuelto, const QString& Campo, vb::Variant Tipodato,
                               const QString& Condicion, bool UsaTrim, bool IgnoraError)
{
    return DatosTabla(Tabla, ValorBuscado.tecleado(), CampoDevuelto, Campo, Tipodato, Condicion, UsaTrim,
                      IgnoraError);
}

vb::Variant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const vb::Variant& Tipo,
                                vb::Variant* Condicion)
{
    vb::Variant sinCondicion;
    if (!Condicion)
        Condicion = &sinCondicion;
    for (;;) {
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (!Condicion->isEmpty() && !Condicion->isNull())
            sql += QStringLiteral(" WHERE ") + Condicion->toString().trimmed();
        ado::Recordset rs;
        rs.Open(sql, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
        if (rs.BOF())
            return {};
        rs.MoveFirst();
        const vb::Variant mayor = gFunciones->ValorCampo(rs.Fields(QStringLiteral("MAYOR")).Value());
        if (QueTabla.compare(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0
            && mayor.toString().trimmed().startsWith(u'0')) {
            const QString extra = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
            const QString actual = Condicion->isNull() ? QString() : Condicion->toString();
            const QString nueva = actual.isEmpty() ? QStringLiteral(" ") + extra
                                                   : actual + QStringLiteral(" and ") + extra;
            rs.Close();
            *Condicion = nueva;
            continue;
        }
        if (Tipo.esNumerico() && Tipo.toLong() == 7)
            return mayor;
        return vb::Val(mayor.toString());
    }
}

vb::Variant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const vb::Variant&,
                                const vb::Variant& Condicion)
{
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla
                  + QStringLiteral("  with(nolock) ");
    if (!Condicion.isEmpty() && !Condicion.isNull())
        sql += QStringLiteral(" WHERE ") + Condicion.toString().trimmed();
    ado::Recordset rs;
    rs.Open(sql, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    vb::Variant resultado;
    if (!rs.BOF()) {
        rs.MoveFirst();
        resultado = vb::Val(gFunciones->ValorCampo(rs.Fields(QStringLiteral("MENOR")).Value()).toString());
    }
    rs.Close();
    return resultado;
}

vb::Variant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const vb::Variant&,
                                      const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Condicion;
    ado::Recordset rs;
    rs.Open(sql, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    vb::Variant resultado;
    if (!rs.BOF()) {
        rs.MoveFirst();
        resultado = vb::Val(gFunciones->ValorCampo(rs.Fields(QStringLiteral("MAYOR")).Value()).toString());
    }
    rs.Close();
    return resultado;
}

void DB_Dll::QConsulta(const vb::Variant&, const vb::Variant&, const vb::Variant&, const vb::Variant&,
                       const vb::Variant&, const vb::Variant&)
{
}

void DB_Dll::QGridConsulta(const vb::Variant&, const vb::Variant&, const vb::Variant&, const vb::Variant&,
                           const vb::Variant&)
{
}
