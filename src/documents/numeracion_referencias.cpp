// The small references of the numbering: a document's letter, the type whose
// books number another, the accounting entry of a document, the sub-journal
// of a type and the next entry number.

#include "documents/numeracion.h"

#include "common/fecha_servidor.h"
#include "data/db_dll.h"
#include "documents/numeracion_interno.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/vb.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <cmath>

namespace {

using numeracion::RutinaConDialogo;

} // namespace

// Answers small questions for the numbering: the letter a document takes, the type whose books
// number it, its accounting entry, its sub-journal and the next entry number. Nothing here writes
// to a table; the answers come from settings, the server's date and queries through gDB. The
// number search in Obtener_Nro_Comprobante uses the alias and the entry lookup to choose a
// proposal. The blank sub-journal that means "none" is trimmed by the entry-number function, so it
// reads there as no type.
QString ObtieneLetraComprobante(const QString& CondIvaEmpresa, const QString& CondIVACliente)
{
    QString letra;
    auto rutina = errores::Rutina::silenciosa();
    rutina.paso([&] {
        // Only a company of condition 1 tells customers apart; with another value the letter is C
        // whatever the customer's condition.
        if (gFunciones->ValorDoble(CondIvaEmpresa) != 1) {
            letra = QStringLiteral("C");
            return;
        }
        const double cliente = gFunciones->ValorDoble(CondIVACliente);
        if (cliente == 1) {
            letra = QStringLiteral("A");
        } else if (cliente == 5) {
            // From 1 July 2021 on this customer condition takes letter A.
            letra = QStringLiteral("A");
            // Whole days are compared: on 30 June 2021 at 23:59 condition 5 still gives B, and
            // from 00:00 on 1 July it gives A.
            const double limite = vb::CDate(vb::Variant(QStringLiteral("01/07/2021")));
            if (std::floor(FechaServidor()) < limite)
                letra = QStringLiteral("B");
        } else {
            letra = QStringLiteral("B");
        }
    });
    return letra;
}

// The alias is looked up with the type trimmed, but without one TC comes back exactly as passed,
// blanks included, so callers that need a clean code trim the result.
QString ObtieneTCNumeracion(const QString& TC)
{
    const QString alias = Cfg(QStringLiteral("NUM_") + TC.trimmed(), QStringLiteral("DATOS")).trimmed();
    return alias.isEmpty() ? TC : alias;
}

// Texto is written only when a row is found, so on false it keeps the caller's value. There is no
// error routine here: a failing query raises into the caller's step. With several lines for the
// document, the first row returned supplies month and number, as in "03 - 000125" for month 3 and
// entry 125.
bool ObtieneAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                               const QString& Letra, QString& Texto, const QString& Cuenta,
                               const vb::Variant& SinBloqueo)
{
    // False for OC without a query sends Obtener_Nro_Comprobante on to its own OC branch, which
    // searches C_MV_CPTE instead of the entries.
    if (TC.trimmed().compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0)
        return false;
    QString condicion;
    if (!Cuenta.isEmpty())
        condicion = QStringLiteral(" AND CUENTA = '") + gFunciones->TextoSQL(Cuenta) + QStringLiteral("'");
    // With "nolock" the read does not wait for other transactions and also sees entries not yet
    // committed. The number search asks for this, so a number being saved elsewhere already counts
    // as taken.
    const QString cabeza = numeracion::Booleano(SinBloqueo) ? QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '")
                                                   : QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '");
    QString sql = cabeza + gFunciones->TextoSQL(TC, 4) + QStringLiteral("' AND SUCURSAL = '") +
                  gFunciones->TextoSQL(Sucursal) + QStringLiteral("' AND NUMERO = '") + gFunciones->TextoSQL(Numero) +
                  QStringLiteral("' AND LETRA = '") + gFunciones->TextoSQL(Letra) + QStringLiteral("'") + condicion;
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    const bool hay = ado::HayFila(rs);
    if (hay)
        Texto = vb::Format(rs["Mes_Operativo"].Value(), QStringLiteral("00")) + QStringLiteral(" - ") +
                vb::Format(rs["numero asiento"].Value(), QStringLiteral("000000"));
    gDB->CierraRecordset(rs);
    return hay;
}

// Two lookups in a row: the type gives a sub-journal code, and the code is returned only if
// MA_SUBDIARIOS has it too.
QString ObtieneTipoRegCont(const QString& TC)
{
    // Four blanks, not an empty text, is the answer when either lookup finds nothing; test it
    // trimmed.
    QString tipo = QStringLiteral("    ");
    auto rutina = RutinaConDialogo(QStringLiteral("ObtieneTipoRegCont$"));
    ado::Recordset rs;
    ado::Recordset rsSubdiario;
    QString subdiario;
    bool hayTipo = false;
    rutina.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = '") +
                      gFunciones->TextoSQL(TC.trimmed()) + QStringLiteral("'");
        gDB->AbrirRecordset(sql, rs);
    });
    rutina.paso([&] {
        hayTipo = ado::HayFila(rs);
        if (hayTipo)
            subdiario = gFunciones->ValorCampo(rs["Subdiario"].Value()).toString();
    });
    if (hayTipo) {
        rutina.paso([&] {
            QString sql = QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = '") +
                          gFunciones->TextoSQL(subdiario) + QStringLiteral("'");
            gDB->AbrirRecordset(sql, rsSubdiario);
        });
        rutina.paso([&] {
            if (ado::HayFila(rsSubdiario))
                tipo = subdiario;
        });
    }
    gDB->CierraRecordset(rsSubdiario);
    gDB->CierraRecordset(rs);
    return tipo;
}

// Takes the highest entry number of the month, period and type plus 1, then checks that candidate
// against the cost-centre entries. If the main table ends at 41, the candidate is 42; if 42 exists
// among the cost-centre entries and those end at 45, the result is 46. It reserves nothing, and
// returns 0 when a step failed.
long ObtieneProximoNroAsiento(const vb::Variant& MesOperativo, const vb::Variant& Periodo, const vb::Variant& TipoReg)
{
    long numero = 0;
    auto rutina = RutinaConDialogo(QStringLiteral("ValidaTCRegistraciones"));
    const QString mes = gDB->SQLValue(MesOperativo, QStringLiteral("@")).toString();
    const QString periodo = gDB->SQLValue(vb::Variant(vb::Val(Periodo.toString())), QStringLiteral("@")).toString();
    const QString tipo = TipoReg.tipo() == vb::Variant::Tipo::Empty || TipoReg.isNull() ? QString()
                                                                                       : TipoReg.toString().trimmed();
    // Without a type, rows marked with character 0xFF plus "RS" and rows with an empty type share
    // one sequence. The parentheses matter: AND binds tighter than OR, so without them empty-type
    // rows of other months would match.
    const QString condicion =
        tipo.isEmpty()
            ? QStringLiteral(" AND (TIPO_REG = '") + QChar(0xFF) + QStringLiteral("RS' OR TIPO_REG = '') AND PERIODO = ") + periodo
            : QStringLiteral(" AND TIPO_REG = '") + gFunciones->TextoSQL(tipo) + QStringLiteral("' AND PERIODO = ") + periodo;
    // MAX without GROUP BY returns one row even when nothing matches, holding Null. The Null tests
    // below, not the row tests, are what recognise a month without entries, whose first number is
    // 1.
    auto maximo = [&](const QString& tabla) {
        return QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM ") + tabla +
               QStringLiteral(" WITH(NOLOCK) WHERE MES_OPERATIVO = ") + mes + condicion;
    };
    ado::Recordset rs;
    ado::Recordset rsCosto;
    long siguiente = 1;
    bool usado = false;
    rutina.paso([&] {
        QString sql = maximo(QStringLiteral("@ADMIN_MV_ASIENTOS"));
        gDB->AbrirRecordset(sql, rs);
    });
    rutina.paso([&] {
        siguiente = 1;
        if (ado::HayFila(rs) && !rs["Nro_Asiento"].Value().isNull())
            siguiente = rs["Nro_Asiento"].Value().toLong() + 1;
    });
    // Only the exact candidate is looked for: higher numbers in the cost-centre table do not move
    // it while the candidate itself is absent there.
    rutina.paso([&] {
        QString sql = QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO WITH(NOLOCK) WHERE MES_OPERATIVO = ") +
                      mes + condicion + QStringLiteral(" AND [NUMERO ASIENTO] = ") + QString::number(siguiente);
        gDB->AbrirRecordset(sql, rsCosto);
    });
    rutina.paso([&] { usado = ado::HayFila(rsCosto); });
    if (usado) {
        rutina.paso([&] {
            gDB->CierraRecordset(rsCosto);
            QString sql = maximo(QStringLiteral("@ADMIN_MV_ASIENTOSCCOSTO"));
            gDB->AbrirRecordset(sql, rsCosto);
        });
        // The candidate was found in this table, so its maximum is at least the candidate, and
        // that plus 1 lies above the highest number of both tables.
        rutina.paso([&] {
            if (ado::HayFila(rsCosto) && !rsCosto["Nro_Asiento"].Value().isNull())
                siguiente = rsCosto["Nro_Asiento"].Value().toLong() + 1;
        });
    }
    rutina.paso([&] {
        gDB->CierraRecordset(rsCosto);
        gDB->CierraRecordset(rs);
        numero = siguiente;
    });
    // Covers a failure in any step above: 0 tells the caller no number was obtained, since a
    // number computed from stored ones starts at 1.
    if (!rutina.activa()) {
        gDB->CierraRecordset(rsCosto);
        gDB->CierraRecordset(rs);
        return 0;
    }
    return numero;
}
