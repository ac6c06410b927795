// The payment grid's cheques: the check for a cheque entered twice, a
// cheque of the portfolio brought into the current row, and the F5 lookup
// of the box being edited (accounts, banks, the portfolio).
#include "totals/frm_mv_ventas_totales.h"

#include "common/cuentas_medio_pago.h"
#include "data/db_dll.h"
#include "documents/grilla_texto.h"
#include "lookup/lib_clscons3.h"
#include "platform/ado/recordset.h"
#include "platform/vb/conversion.h"
#include "platform/ui/mensajes.h"
#include "platform/vexanor/cls_funciones.h"
#include "totals/mod_medios_de_pago.h"

#include <QLineEdit>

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

void FrmMvVentasTotales::CmdConsultar()
{
    QLineEdit* caja = mCampoActual;
    if (!caja)
        return;
    const QString tag = caja->property("Tag").toString();
    if (tag.isEmpty()) {
        caja->setText(EligeCuentaMedioPago().trimmed());
    } else if (tag.compare(QLatin1String("V_TA_BANCOS"), Qt::CaseInsensitive) == 0) {
        gConsulta->CampoDevuelto = QStringLiteral("IDBANCO");
        gConsulta->ConsultaSearch(QStringLiteral("SELECT DESCRIPCION,IDBANCO FROM V_TA_BANCOS ORDER BY DESCRIPCION"));
        caja->setText(vb::CStr(gConsulta->ValorDevuelto).trimmed());
    } else if (tag.compare(QLatin1String("Serie"), Qt::CaseInsensitive) == 0) {
        if (!pEsProveedores)
            return;
        gConsulta->CampoDevuelto = QStringLiteral("NROCOMPROBANTEBANCARIO");
        if (!gConsulta->CmpsDevueltos)
            gConsulta->CmpsDevueltos = vb::NuevaColeccion();
        gConsulta->CmpsDevueltos->Add(QStringLiteral("Banco"));
        gConsulta->CmpsDevueltos->Add(QStringLiteral("ChPropio"));
        QString campoBusqueda;
        QString condicion;
        gConsulta->ConsultaSearch(
            QStringLiteral(" SELECT V_ChequesEnCartera.VENCIMIENTO,V_ChequesEnCartera.IMPORTE,"
                           "V_ChequesEnCartera.IdBanco AS Banco, ")
                + QStringLiteral(" ISNULL(V_ChequesEnCartera.CuentaOrigen,V_ChequesEnCartera.CUENTA) AS Cuenta,"
                                 "ISNULL(MA_CUENTAS1.DESCRIPCION, MA_CUENTAS.DESCRIPCION) AS cDescripcion, ")
                + QStringLiteral(" V_ChequesEnCartera.NroComprobanteBancario, V_ChequesEnCartera.ChPropio FROM "
                                 "V_ChequesEnCartera LEFT OUTER JOIN MA_CUENTAS MA_CUENTAS1 ON "
                                 "V_ChequesEnCartera.CuentaOrigen = MA_CUENTAS1.CODIGO LEFT ")
                + QStringLiteral(" Outer Join MA_CUENTAS ON V_ChequesEnCartera.Cuenta = MA_CUENTAS.Codigo ORDER BY "
                                 "V_ChequesEnCartera.VENCIMIENTO"),
            gConsulta->CmpsDevueltos, QString(), campoBusqueda, condicion, QString(), false, QString());
        QString numero = vb::CStr(gConsulta->ValorDevuelto);
        if (numero.isEmpty())
            return;
        QString banco = gConsulta->Valores ? vb::CStr(gConsulta->Valores->Item(1)) : QString();
        AgregaCheque(banco, numero);
        if (!numero.trimmed().isEmpty()) {
            // The box takes the text of the cell it stands over (the series
            // just filled), so that its later commit leaves the row as
            // filled; the account code there would overwrite the series.
            GrillaTexto& g = MSFlexGrid2();
            caja->setText(g.TextMatrix(g.Row(), g.Col()));
            txtEdit2_KeyDown(40, 0);
            txtEdit2_KeyDown(45, 0);
            return;
        }
    }
    if (caja->objectName().compare(QLatin1String("txtedit2"), Qt::CaseInsensitive) == 0) {
        caja->setVisible(true);
        caja->setFocus();
        txtEdit2_KeyDown(13, 0);
    }
}
