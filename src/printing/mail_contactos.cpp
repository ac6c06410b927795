#include "printing/mail_contactos.h"

#include "data/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/vexanor/cls_funciones.h"

#include <QStringList>

namespace {

// The flag a contact needs for the kind of document; empty: an address is enough.
QString MarcaDelTipo(const QString& TC)
{
    const QString tipo = TC.trimmed().toUpper();
    static const QStringList pagosYCobranzas{QStringLiteral("PG"), QStringLiteral("OPG"), QStringLiteral("PGFP"),
                                             QStringLiteral("CB"), QStringLiteral("CBFP"), QStringLiteral("CBCT")};
    if (pagosYCobranzas.contains(tipo))
        return QStringLiteral("MAILPGCB");
    if (tipo == QStringLiteral("OT"))
        return QStringLiteral("MAILOT");
    if (tipo == QStringLiteral("OC"))
        return QStringLiteral("MAILOC");
    return {};
}

} // namespace

QString ObtieneMailContactos(QString& TC, QString& Cuenta)
{
    // Every contact of the account with an address; the kind's flag is
    // looked at row by row, so that each kind finds its own contacts.
    QString sql = QStringLiteral("Select * from ma_contactos where CuentaRel = '") + gFunciones->TextoSQL(Cuenta)
                  + QStringLiteral("' and email <> ''");
    const QString marca = MarcaDelTipo(TC);
    QString resultado;
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    while (!rs.EOF_()) {
        const QString direccion = gFunciones->ValorCampo(rs.Fields(QStringLiteral("EMail")).Value()).toString();
        bool toma = false;
        if (marca.isEmpty()) {
            toma = !direccion.isEmpty();
        } else {
            const vb::Variant valor = rs.Fields(marca).Value();
            toma = !valor.isNull() && !valor.isEmpty() && valor.toBool();
        }
        if (toma)
            resultado += direccion + QLatin1Char(';');
        rs.MoveNext();
    }
    gDB->CierraRecordset(rs);

    if (resultado.trimmed().isEmpty())
        resultado = gDB->DatosTabla(QStringLiteral("ma_cuentasadic"), Cuenta, QStringLiteral("mail"),
                                    QStringLiteral("Codigo"), 8, {}, true, false)
                        .toString();
    const QString recortado = resultado.trimmed();
    if (!recortado.isEmpty() && recortado.endsWith(QLatin1Char(';')))
        return recortado.left(recortado.size() - 1);
    return resultado;
}
