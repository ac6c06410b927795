#include "controls/alta_directa.h"

#include "platform/ado/recordset.h"
#include "platform/vexanor/cls_funciones.h"

#include <QStringList>

namespace altadirecta {

namespace {

// The text helpers are local instances, not the shared one made on first
// use: registrations may run on several threads at once.

// How many times a number taken meanwhile by another workstation is taken again.
constexpr int kIntentos = 5;

// The columns copied from the template row into a new motive's posting rows.
const QStringList& ColumnasComunes()
{
    static const QStringList c = {
        QStringLiteral("Repuestos"),       QStringLiteral("Servicios"),       QStringLiteral("Otros"),
        QStringLiteral("V_DFI_CTAVTA"),    QStringLiteral("V_DFI_IMPINT"),    QStringLiteral("V_DFI_PERCIB"),
        QStringLiteral("V_DFI_PERCIVA"),   QStringLiteral("V_DFI_PERCGAN"),   QStringLiteral("V_DFI_DESCUENTO"),
        QStringLiteral("C_CFI_CTACPRA"),   QStringLiteral("C_CFI_IMPINT"),    QStringLiteral("C_CFI_PERCIB"),
        QStringLiteral("C_CFI_PERCIVA"),   QStringLiteral("C_CFI_PERCGAN"),   QStringLiteral("C_CFI_DESCUENTO"),
        QStringLiteral("PG_DESCUENTO"),    QStringLiteral("PG_RETGAN"),       QStringLiteral("PG_RETIB"),
        QStringLiteral("PG_RETIVA"),       QStringLiteral("PG_ANTICIPOS"),    QStringLiteral("CB_DESCUENTO"),
        QStringLiteral("CB_RETGAN"),       QStringLiteral("CB_RETIB"),        QStringLiteral("CB_RETIVA"),
        QStringLiteral("CB_ANTICIPOS")};
    return c;
}

// The eight posting rows of a new motive, copied in SQL from the template
// row (the lowest motive code), so that every value keeps its type and Null.
QString FilasDeImputacion(const QString& tabla, const QString& codigo)
{
    QString destino, motivo;
    QStringList columnas = ColumnasComunes();
    if (tabla.compare(QLatin1String("V_TA_MotivoVta"), Qt::CaseInsensitive) == 0) {
        destino = QStringLiteral("V_TA_Input_Ventas");
        motivo = QStringLiteral("IdMotivoVta");
        columnas << QStringLiteral("DFI_IVARI") << QStringLiteral("DFI_IVARNI") << QStringLiteral("COSTO_MERCADERIA")
                 << QStringLiteral("V_DFI_IMPITC");
    } else if (tabla.compare(QLatin1String("V_TA_MotivoCpra"), Qt::CaseInsensitive) == 0) {
        destino = QStringLiteral("V_TA_Input_Compras");
        motivo = QStringLiteral("IdMotivoCpra");
        columnas << QStringLiteral("CFI_IVARI") << QStringLiteral("CFI_IVARNI") << QStringLiteral("C_CFI_IMPITC")
                 << QStringLiteral("CFI_IVARI1") << QStringLiteral("CFI_IVARI2");
    } else {
        return {};
    }
    QStringList entre;
    for (const QString& c : std::as_const(columnas))
        entre << QLatin1Char('[') + c + QLatin1Char(']');
    const QString lista = entre.join(QStringLiteral(", "));
    const TextoSQLSeguro nuevo = clsFunciones().TextoSQL(codigo);
    QString lote;
    for (int condicion = 1; condicion <= 8; ++condicion)
        lote += QStringLiteral("\r\nINSERT INTO %1 ([%2], [CondIva], %3) SELECT TOP 1 '%4', '%5', %3 FROM %1 "
                               "WHERE [%2] <> '%4' ORDER BY [%2], [CondIva]")
                    .arg(destino, motivo, lista, nuevo, CodigoDeNumero(condicion, 4));
    return lote;
}

// The insert of the new row, by table.
QString Insercion(const Pedido& p, const QString& codigo, const QString& descripcion)
{
    const clsFunciones f;
    const QString cabeza = QStringLiteral("INSERT INTO ") + p.tabla + QLatin1Char('(') + p.campoCodigo + QLatin1Char(',') +
                           p.campoDescripcion;
    const QString valores = QStringLiteral("('") + f.TextoSQL(codigo) + QStringLiteral("','") + f.TextoSQL(descripcion) +
                            QLatin1Char('\'');
    if (p.tabla.compare(QLatin1String("V_TA_Cpra_Vta"), Qt::CaseInsensitive) == 0)
        // An ISO date-time reads the same on every server language and date format.
        return cabeza + QStringLiteral(",CantidadDias,HabilitadoPara,DtoMaximo,FechaHora_Grabacion) VALUES ") + valores +
               QStringLiteral(",1,'VC',100,'") + p.momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
               QStringLiteral("')");
    if (p.tabla.compare(QLatin1String("V_MA_MANTENIMIENTOS"), Qt::CaseInsensitive) == 0)
        return cabeza + QStringLiteral(", CUENTA) VALUES ") + valores + QStringLiteral(",'") +
               f.TextoSQL(p.cuenta.trimmed()) + QStringLiteral("')");
    return cabeza + QStringLiteral(") VALUES ") + valores + QLatin1Char(')');
}

// The highest whole number the codes of the table read as once trimmed.
qint64 NumeroMaximo(ado::Connection& cnn, const Pedido& p)
{
    // The update lock keeps a second workstation from reading the same
    // maximum before this one writes (SQLite's transaction already holds
    // the write lock).
    ado::Recordset rs = cnn.Execute(QStringLiteral("SELECT ") + p.campoCodigo + QStringLiteral(" FROM ") + p.tabla +
                                    QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"));
    qint64 maximo = 0;
    if (rs.State() != ado::adStateOpen)
        return maximo;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const vb::Variant v = rs.Fields(0).Value();
        if (v.isNull())
            continue;
        const QString t = v.toString().trimmed();
        bool numero = !t.isEmpty();
        for (const QChar c : t)
            numero = numero && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        const qint64 n = numero ? t.toLongLong(&ok) : 0;
        if (ok && n > maximo)
            maximo = n;
    }
    return maximo;
}

bool EsClaveDuplicada(const ado::Connection& cnn)
{
    if (cnn.Errors().Count() == 0)
        return false;
    const long nativo = cnn.Errors().Item(0).NativeError;
    return nativo == 2627 || nativo == 2601;
}

} // namespace

QString DescripcionGuardada(const QString& texto)
{
    // Cut to the column's 50 characters, not filled: no trailing blanks are stored.
    const clsFunciones f;
    return f.QuitaCaracteres(texto.trimmed().left(50), {QStringLiteral(","), QStringLiteral("'")});
}

QString CodigoDeNumero(qint64 n, int largo)
{
    return QString::number(n).rightJustified(largo, QLatin1Char(' '));
}

Resultado Registra(ado::Connection& cnn, const Pedido& pedido)
{
    Resultado r;
    const QString descripcion = DescripcionGuardada(pedido.texto);
    for (int intento = 1;; ++intento) {
        bool enTransaccion = false;
        r.codigo.clear();
        r.sentencia.clear();
        try {
            cnn.BeginTrans();
            enTransaccion = true;
            // The description is looked for as it will be stored.
            ado::Recordset existe = cnn.Execute(QStringLiteral("SELECT ") + pedido.campoDescripcion +
                                                QStringLiteral(" FROM ") + pedido.tabla + QStringLiteral(" where ltrim(rtrim(") +
                                                pedido.campoDescripcion + QStringLiteral(")) = '") +
                                                clsFunciones().TextoSQL(descripcion.trimmed()) + QStringLiteral("' "));
            if (ado::HayFila(existe)) {
                cnn.RollbackTrans();
                r.estado = Resultado::Estado::YaExiste;
                return r;
            }
            r.codigo = CodigoDeNumero(NumeroMaximo(cnn, pedido) + 1, pedido.largoCodigo);
            r.sentencia = Insercion(pedido, r.codigo, descripcion);
            long afectados = 0;
            cnn.Execute(r.sentencia, &afectados);
            if (afectados < 1) {
                cnn.RollbackTrans();
                r.estado = Resultado::Estado::SinEfecto;
                return r;
            }
            const QString imputacion = FilasDeImputacion(pedido.tabla, r.codigo);
            if (!imputacion.isEmpty())
                cnn.Execute(imputacion);
            cnn.CommitTrans();
            r.estado = Resultado::Estado::Alta;
            return r;
        } catch (const vb::ErrorVB& e) {
            const bool duplicada = EsClaveDuplicada(cnn);
            if (enTransaccion) {
                try {
                    cnn.RollbackTrans();
                } catch (const vb::ErrorVB&) {
                    // the database already ended the transaction
                }
            }
            if (duplicada && intento < kIntentos)
                continue;
            r.estado = Resultado::Estado::Error;
            r.error = e;
            return r;
        }
    }
}

} // namespace altadirecta
