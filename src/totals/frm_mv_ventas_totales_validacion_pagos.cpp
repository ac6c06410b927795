// CampoValida's branches for the cells of a payment row: the account (in
// its own file), amount, clearing, series, number, bank code and due date,
// on the grid's current row. The number of a supplier's cheque is checked
// against the cheque books, the signed cheques and the other rows (own
// cheques) or the portfolio.
#include "totals/frm_mv_ventas_totales.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include "common/rutinas_comunes.h"
#include "data/db_dll.h"
#include "documents/bancos.h"
#include "documents/grilla_texto.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vexanor/cls_funciones.h"
#include "totals/importe_pago.h"
#include "totals/mod_medios_de_pago.h"
#include "totals/numero_campo.h"

#include <QLineEdit>
#include <optional>

namespace {

bool Es(const QString& texto, const char* valor)
{
    return texto.trimmed().compare(QLatin1String(valor), Qt::CaseInsensitive) == 0;
}

QString CampoRs(const ado::Recordset& rs, const char* nombre)
{
    return vb::CStr(gFunciones->ValorCampo(rs[nombre].Value()));
}

} // namespace

bool totales_ventana::CuentaCheque(const QString& columna0)
{
    QString codigo = columna0.trimmed();
    QString descripcion;
    QString cuenta;
    return EsCuentaCheque(codigo, descripcion, cuenta);
}

QString FrmMvVentasTotales::ValidaCeldaPago(const QString& DataField, QLineEdit* texto, errores::Rutina& r)
{
    using namespace ColMediosPago;
    GrillaTexto& g = MSFlexGrid2();
    const long fila = g.Row();
    const QString t = texto->text().trimmed();
    const auto celda = [&](long columna) { return g.TextMatrix(fila, columna); };
    QString mensaje;
    // An empty number, bank or due date is refused only on a cheque account.
    const auto vacioEnCheque = [&](const QString& rechazo) {
        bool cheque = false;
        r.paso([&] { cheque = totales_ventana::CuentaCheque(celda(Cpte)); });
        return cheque ? rechazo : QString();
    };

    if (Es(DataField, "MP_CUENTA"))
        return ValidaCuentaPago(texto, r);

    if (Es(DataField, "MP_IMPORTE")) {
        if (t.isEmpty())
            return QStringLiteral("Debe informar el Importe");
        // Read as the totals and the acceptance read it. A sale may give
        // back (one leading minus); a purchase may not.
        const std::optional<vb::Moneda> importe = totales_pago::LeeImporte(t);
        if (!importe || (pEsProveedores && t.startsWith(QLatin1Char('-'))))
            return QStringLiteral("Campo Importe: Se requiere un valor numerico");
        // An amount that is 0 as the row keeps it ("0", "-0", "0,004") pays
        // nothing: no row is booked for it, as for no amount at all.
        if (*importe == vb::Moneda())
            return QStringLiteral("Debe informar el Importe");
        // The row shows the amount it keeps, which is what it collects.
        r.paso([&] {
            g.SetTextMatrix(fila, Importe,
                            totales_numero::Texto(t, *importe, totales_numero::Decimales::Configurados));
        });
        bool tarjeta = false;
        r.paso([&] {
            QString codigo = celda(Cpte);
            QString descripcion;
            QString cuenta;
            tarjeta = EsCuentaTarjeta(codigo, descripcion, cuenta) && !mAceptando;
        });
        if (tarjeta) {
            QString codigo;
            QString descripcion;
            QString socio, cupon, cuotas, autorizacion, observaciones;
            bool arroba = false;
            QString llave;
            r.paso([&] {
                QString sql = QStringLiteral("SELECT CODIGO,Descripcion FROM MA_CUENTAS WHERE CODIGOOPCIONAL = ")
                              + gDB->SQLValue(vb::Variant(celda(Cpte).trimmed())).toString();
                ado::Recordset rs;
                gDB->AbrirRecordset(sql, rs);
                codigo = CampoRs(rs, "CODIGO");
                descripcion = CampoRs(rs, "Descripcion");
                gDB->CierraRecordset(rs);
            });
            r.paso([&] {
                socio = celda(SocioNro).trimmed();
                cupon = celda(CuponNro).trimmed();
                cuotas = celda(Cuotas).trimmed();
                autorizacion = celda(Autorizacion).trimmed();
                observaciones = celda(Observaciones).trimmed();
                arroba = celda(Observaciones).startsWith(QLatin1Char('@'));
            });
            r.paso([&] {
                llave = vb::CStr(gDB->DatosTabla(QStringLiteral("MA_CUENTAS"), celda(Cpte),
                                                 QStringLiteral("NoPideDatosTarjeta"),
                                                 QStringLiteral("CodigoOpcional"), 8, QString(), true, false));
            });
            r.paso([&] {
                if (gFunciones->EstaEnLista(llave.trimmed(), {QStringLiteral("Falso"), QStringLiteral("False"),
                                                              QStringLiteral("0")})) {
                    if (!arroba)
                        PideDatosTarjetaCredito(codigo, descripcion, socio, cupon, cuotas, autorizacion,
                                                observaciones);
                    return;
                }
                for (QString* valor : {&socio, &cupon, &autorizacion})
                    if (valor->trimmed().isEmpty())
                        *valor = QStringLiteral("1");
                if (!arroba) {
                    cuotas = QStringLiteral("1");
                    if (observaciones.trimmed().isEmpty())
                        observaciones = QStringLiteral("1");
                }
            });
            r.paso([&] {
                g.SetTextMatrix(fila, SocioNro, socio.trimmed());
                g.SetTextMatrix(fila, CuponNro, cupon.trimmed());
                g.SetTextMatrix(fila, Cuotas, cuotas.trimmed());
                g.SetTextMatrix(fila, Autorizacion, autorizacion.trimmed());
                g.SetTextMatrix(fila, Observaciones, observaciones.trimmed());
            });
        }
        // The colouring walks the rows; the cell being edited stays current,
        // so that the editor's own commit lands in it and not in the last row.
        r.paso([&] {
            const long columna = g.Col();
            PintarImportes();
            g.SetRow(fila);
            g.SetCol(columna);
        });
        return {};
    }

    if (Es(DataField, "MP_CLEARING")) {
        if (!t.isEmpty()) {
            // Hours: a whole count, read as every box reads a typed number.
            if (!vb::LeeNumeroTecleado(t))
                return QStringLiteral("Campo Clearing: Se requiere un valor numerico");
            const std::optional<qint64> horas = vb::LeeCuentaTecleada(t);
            for (const int valido : {24, 48, 72, 96, 120, 144, 168})
                if (horas == valido)
                    return {};
            return QStringLiteral("Campo Clearing: Valor incorrecto");
        }
        // The default goes into the box as well, so that the editor's own
        // commit of the box keeps it in the cell.
        r.paso([&] {
            if (!celda(CodBanco).trimmed().isEmpty()) {
                g.SetTextMatrix(fila, Clearing, QStringLiteral("48"));
                texto->setText(QStringLiteral("48"));
            }
        });
        return {};
    }

    if (Es(DataField, "MP_SERIE"))
        return {};

    if (Es(DataField, "MP_COMPROBANTE")) {
        if (t.isEmpty())
            return vacioEnCheque(QStringLiteral("Numero Comprobante: Se requiere un valor"));
        // A cheque's number: digits only, as the cheque books count them.
        const std::optional<qint64> numeroCheque = vb::LeeCuentaTecleada(t);
        if (!numeroCheque)
            return QStringLiteral("Numero Comprobante: Se requiere un valor numerico");
        if (!pEsProveedores)
            return {};
        const QString clave = celda(Serie).trimmed() + QLatin1Char('-') + t;
        ado::Recordset rs;
        bool existe = false;
        QString medio;
        QString vista;
        r.paso([&] {
            existe = ExisteValorEnTabla(QStringLiteral("ma_cuentas"), gFunciones->TextoSQL(celda(Cpte).trimmed()),
                                        QStringLiteral("CodigoOpcional"), &rs, 8, QString(), true);
        });
        if (!existe || !r.activa())
            return {};
        r.paso([&] {
            medio = CampoRs(rs, "MedioDePago");
            vista = CampoRs(rs, "TipoVista");
            gDB->CierraRecordset(rs);
        });
        if (!Es(medio, "CH") && !Es(medio, "DB"))
            return {};
        if (Es(vista, "BC")) {
            r.paso([&] {
                if (!ValidaNumeroChequera(celda(CodBanco), celda(Serie), double(*numeroCheque), true))
                    mensaje = QStringLiteral("El Numero informado no es valido, verifique el control de Chequeras");
            });
            if (!mensaje.isEmpty() || !r.activa())
                return mensaje;
            r.paso([&] {
                const QString cuenta = ObtieneCuentaBanco(celda(CodBanco), true, false);
                if (ExisteChequeFirmado(cuenta, vb::Variant(clave)))
                    mensaje = QStringLiteral("El Numero de Cheque ya se encuentra registrado");
            });
            if (!mensaje.isEmpty() || !r.activa())
                return mensaje;
            r.paso([&] {
                qint16 enFila = 0;
                if (PagoCpteMPDuplicado(celda(Cpte).trimmed(), celda(CodBanco).trimmed(), celda(Serie).trimmed(),
                                        t, enFila))
                    mensaje = QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila ") + QString::number(enFila);
            });
            return mensaje;
        }
        r.paso([&] {
            ado::Recordset cartera;
            if (!ExisteChequeEnCartera(celda(CodBanco).trimmed(), vb::Variant(clave), cartera, vb::Moneda()))
                mensaje = QStringLiteral("El Cheque Informado es Inexistente!!");
            gDB->CierraRecordset(cartera);
        });
        if (!mensaje.isEmpty() || !r.activa())
            return mensaje;
        r.paso([&] {
            QString banco = celda(CodBanco).trimmed();
            QString numero = clave;
            AgregaCheque(banco, numero);
        });
        return {};
    }

    if (Es(DataField, "MP_BANCO")) {
        if (t.isEmpty())
            return vacioEnCheque(QStringLiteral("Codigo de Banco: Se requiere un valor"));
        r.paso([&] {
            g.SetTextMatrix(fila, Banco,
                            vb::CStr(gDB->DatosTabla(QStringLiteral("V_TA_BANCOS"), t, QStringLiteral("DESCRIPCION"),
                                                     QStringLiteral("IDBANCO"), 8, QString(), true, false)));
        });
        if (!r.activa())
            return {};
        if (celda(Banco).trimmed().isEmpty())
            return QStringLiteral("Codigo de Banco Inexistente!!1");
        if (!pEsProveedores)
            return {};
        r.paso([&] {
            QString codigo = celda(Cpte).trimmed();
            QString cuenta, ignorado, descripcion;
            if (!EsCuentaChequePropio(codigo, cuenta, ignorado, descripcion))
                return;
            const QString delBanco = ObtieneCuentaBanco(t, false, false);
            if (!ExisteValorEnTabla(QStringLiteral("MA_CUENTAS"), gFunciones->TextoSQL(delBanco),
                                    QStringLiteral("Codigo"), nullptr, 8, QString(), true))
                mensaje = QStringLiteral("El Banco Informado no es correcto!!");
        });
        return mensaje;
    }

    if (Es(DataField, "MP_VENCIMIENTO")) {
        if (t.isEmpty())
            return vacioEnCheque(QStringLiteral("Campo Vencimiento: Se requiere una Fecha"));
        if (!vb::IsDate(vb::Variant(t)))
            return QStringLiteral("Campo Vencimiento: Se requiere una Fecha");
        const QString documento = pFechaCpte.trimmed();
        if (!documento.isEmpty() && vb::IsDate(vb::Variant(documento))
            && vb::CDate(vb::Variant(documento)) > vb::CDate(vb::Variant(t)))
            return QStringLiteral("Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (")
                   + pFechaCpte + QStringLiteral(")");
        return {};
    }
    return {};
}
