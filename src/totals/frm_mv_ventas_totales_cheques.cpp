// The payment grid's cheques: the check for a cheque entered twice, and a
// cheque of the portfolio brought into the current row.
#include "totals/frm_mv_ventas_totales.h"

#include "data/db_dll.h"
#include "documents/grilla_texto.h"
#include "platform/ado/recordset.h"
#include "platform/vb/conversion.h"
#include "platform/ui/mensajes.h"
#include "platform/vexanor/cls_funciones.h"
#include "totals/mod_medios_de_pago.h"

namespace {

bool Igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

bool FrmMvVentasTotales::PagoCpteMPDuplicado(const QString& CodigoCuenta, const QString& Banco, const QString& Serie,
                                             const QString& Numero, qint16& Enfila)
{
    Q_UNUSED(CodigoCuenta);
    // Bank, series and number apart: joined, "12"+"34"+"5" would equal
    // "1"+"234"+"5"; and a row with no cheque (cash) is no cheque twice.
    if (Banco.trimmed().isEmpty() && Serie.trimmed().isEmpty() && Numero.trimmed().isEmpty())
        return false;
    GrillaTexto& g = MSFlexGrid2();
    for (long fila = 1; fila < g.Rows(); ++fila) {
        if (fila == g.Row())
            continue;
        if (Igual(g.TextMatrix(fila, 2), Banco) && Igual(g.TextMatrix(fila, 4), Serie)
            && Igual(g.TextMatrix(fila, 5), Numero)) {
            Enfila = qint16(fila);
            return true;
        }
    }
    return false;
}

void FrmMvVentasTotales::AgregaCheque(QString& CodBanco, QString& NroCheque)
{
    using namespace ColMediosPago;
    // The number is series "-" number; without the separator the whole text
    // is the number and the series is empty.
    const qsizetype guion = NroCheque.indexOf(QLatin1Char('-'));
    const QString serie = guion < 0 ? QString() : NroCheque.left(guion);
    const QString numero = guion < 0 ? NroCheque : NroCheque.mid(guion + 1);

    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM V_ChequesEnCartera  with(nolock)  Where IdBanco = '")
                  + gFunciones->TextoSQL(CodBanco, 4) + QStringLiteral("' and NroComprobanteBancario = '")
                  + gFunciones->TextoSQL(NroCheque.trimmed()) + QStringLiteral("'");
    gDB->AbrirRecordset(sql, rs);
    if (!ado::HayFila(rs)) {
        gDB->CierraRecordset(rs);
        return;
    }
    GrillaTexto& g = MSFlexGrid2();
    const long fila = g.Row();
    const auto campo = [&](const char* nombre) { return vb::CStr(gFunciones->ValorCampo(rs[nombre].Value())); };
    g.SetTextMatrix(fila, ColMediosPago::CodBanco, CodBanco);
    g.SetTextMatrix(fila, Serie, serie);
    g.SetTextMatrix(fila, Numero, numero);
    g.SetTextMatrix(fila, Importe, campo("Importe"));
    g.SetTextMatrix(fila, Vencimiento, campo("vencimiento"));
    g.SetTextMatrix(fila, Clearing, campo("Clearing"));
    g.SetTextMatrix(fila, Banco,
                    vb::CStr(gDB->DatosTabla(QStringLiteral("V_TA_BANCOS"), CodBanco, QStringLiteral("DESCRIPCION"),
                                             QStringLiteral("IDBANCO"), 8, QString(), true, false)));
    g.SetTextMatrix(fila, Cpte,
                    vb::CStr(gDB->DatosTabla(QStringLiteral("MA_CUENTAS"), campo("Cuenta"),
                                             QStringLiteral("CodigoOpcional"), QStringLiteral("Codigo"), 8, QString(),
                                             true, false)));
    g.SetTextMatrix(fila, AuxCuentaOrigen, campo("CuentaOrigen"));
    g.SetRows(g.Rows() + 1);

    qint16 enFila = 0;
    if (PagoCpteMPDuplicado(g.TextMatrix(fila, Cpte).trimmed(), g.TextMatrix(fila, ColMediosPago::CodBanco).trimmed(),
                            serie.trimmed(), numero.trimmed(), enFila)) {
        vb::MsgBox(QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila ") + QString::number(enFila),
                   vb::vbOKOnly);
        PagoCpteMPVaciaLinea(enFila);
    }
    gDB->CierraRecordset(rs);
}
