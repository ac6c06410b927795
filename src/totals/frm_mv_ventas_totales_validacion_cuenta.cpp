// CampoValida's branch for the account cell of a payment row: the typed
// optional code must name a payment account the operator may use; the row
// then takes the account's description and kind, a bank account's bank, a
// card's instalment plan and card data, and a foreign currency's rate.
#include "totals/frm_mv_ventas_totales.h"

#include "common/cuentas_medio_pago.h"
#include "common/fecha_servidor.h"
#include "common/rutinas_comunes.h"
#include "data/db_dll.h"
#include "documents/bancos.h"
#include "documents/grilla_texto.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "totals/importe_pago.h"
#include "totals/mod_medios_de_pago.h"

#include <QLineEdit>

namespace {

const QString kCr = QStringLiteral("\r");

// A column compared trimmed and ignoring case; Null matches nothing.
bool Es(const vb::Variant& valor, const char* texto)
{
    return !valor.isNull() && vb::CStr(valor).trimmed().compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

} // namespace

QString FrmMvVentasTotales::ValidaCuentaPago(QLineEdit* texto, errores::Rutina& r)
{
    using namespace ColMediosPago;
    GrillaTexto& g = MSFlexGrid2();
    const long fila = g.Row();
    const QString codigo = texto->text().trimmed();
    const auto celda = [&](long columna) { return g.TextMatrix(fila, columna); };
    QString mensaje;

    if (codigo.isEmpty()) {
        r.paso([&] {
            QString lista;
            QString codigos;
            ListaCuentasMediosDePago(lista, codigos);
            mensaje = QStringLiteral("Debe informar el Medio de Pago") + kCr + lista;
        });
        return mensaje;
    }

    ado::Recordset rs;
    bool existe = false;
    r.paso([&] {
        existe = ExisteValorEnTabla(QStringLiteral("ma_cuentas"), gFunciones->TextoSQL(codigo),
                                    QStringLiteral("CodigoOpcional"), &rs, 8, QString(), true);
    });
    if (!r.activa())
        return {};
    if (!existe) {
        r.paso([&] {
            QString lista;
            QString codigos;
            if (!ListaCuentasMediosDePago(lista, codigos).isEmpty())
                mensaje = QStringLiteral("Tipo de Movimiento Incorrecto!!!") + kCr + kCr
                          + QStringLiteral("Posibles Valores:") + kCr + lista;
            else
                mensaje = QStringLiteral("No se ha definido las cuentas a utilizar para medios de Pago");
        });
        return mensaje;
    }
    r.paso([&] {
        QString habilitada = codigo;
        if (!CuentaMedioPagoHabilitada(habilitada))
            mensaje = QStringLiteral("No esta Autorizado para utilizar este Medio de Pago");
    });
    if (!mensaje.isEmpty() || !r.activa())
        return mensaje;

    vb::Variant tipoVista, medio, llave, moneda, cuenta, descripcion;
    r.paso([&] {
        tipoVista = rs["TipoVista"].Value();
        medio = rs["MedioDePago"].Value();
        llave = rs["NoPideDatosTarjeta"].Value();
        moneda = rs["Moneda"].Value();
        cuenta = rs["Codigo"].Value();
        descripcion = rs["Descripcion"].Value();
    });
    const bool tarjeta = Es(tipoVista, "") && Es(medio, "TJ");

    if (mAceptando) {
        r.paso([&] {
            if (tarjeta && celda(SocioNro).trimmed().isEmpty())
                for (const long columna : {SocioNro, CuponNro, Autorizacion, Observaciones})
                    g.SetTextMatrix(fila, columna, QStringLiteral("1"));
        });
        return {};
    }

    r.paso([&] { g.SetTextMatrix(fila, Descripcion, vb::CStr(descripcion)); });
    r.paso([&] { g.SetTextMatrix(fila, AuxMedioDePago, vb::CStr(medio)); });
    r.paso([&] {
        esSolicitudCredito = Es(medio, "TJ")
                             && vb::CStr(gFunciones->ValorCampo(cuenta)).trimmed().compare(
                                    Cfg(QStringLiteral("CtaSolicitudCredito")), Qt::CaseInsensitive)
                                    == 0;
    });

    if (Es(tipoVista, "BC")) {
        r.paso([&] {
            g.SetTextMatrix(fila, CodBanco,
                            ObtieneIdBanco(gFunciones->ValorCampo(cuenta), QStringLiteral("NOENVIADA"), 0));
        });
    } else if (tarjeta && !llave.isNull()) {
        QString socio, cupon, autorizacion;
        vb::Moneda importe;
        r.paso([&] {
            socio = celda(SocioNro);
            cupon = celda(CuponNro);
            autorizacion = celda(Autorizacion);
            importe = totales_pago::ImporteCobrado(celda(Importe));
        });
        r.paso([&] {
            QString codigoCuenta = vb::CStr(gFunciones->ValorCampo(cuenta));
            VerCuotas(codigoCuenta, mCuotasTjt, mImporteTjt, mRecargoConIVA, importe, socio, cupon, autorizacion);
        });
        r.paso([&] {
            if (mCuotasTjt == 0)
                mCuotasTjt = 1;
            for (QString* valor : {&socio, &cupon, &autorizacion})
                if (valor->trimmed().isEmpty())
                    *valor = QStringLiteral("1");
        });
        r.paso([&] {
            if (!vb::CBool(llave))
                return;
            g.SetTextMatrix(fila, SocioNro, socio);
            g.SetTextMatrix(fila, CuponNro, cupon);
            g.SetTextMatrix(fila, Autorizacion, autorizacion);
            g.SetTextMatrix(fila, Observaciones, QStringLiteral("1"));
        });
        r.paso([&] {
            if (mRecargoConIVA > vb::Moneda()) {
                g.SetTextMatrix(fila, Observaciones, QStringLiteral("@") + mRecargoConIVA.toString());
                g.SetTextMatrix(fila, Cuotas, QString::number(mCuotasTjt));
                g.SetTextMatrix(fila, Importe, mImporteTjt.toString());
                g.SetTextMatrix(fila, Autorizacion, autorizacion);
                g.SetTextMatrix(fila, SocioNro, socio);
                g.SetTextMatrix(fila, CuponNro, cupon);
            } else if (totales_pago::SinImporte(celda(Importe))) {
                // An empty cell (a new row) reads 0: the pending amount,
                // the one the shortfall caption shows. A text that is no
                // amount stays, for the amount check to refuse.
                g.SetTextMatrix(fila, Importe, ImportePendiente().toString());
            }
            Controles().TxtAux2->setText(celda(Importe));
        });
    }

    r.paso([&] {
        g.SetTextMatrix(fila, Cotizacion, QStringLiteral("1"));
        g.SetTextMatrix(fila, Moneda, vb::CStr(gFunciones->ValorCampo(moneda)));
    });
    r.paso([&] {
        if (moneda.isNull() || vb::Val(vb::CStr(moneda)) <= 1)
            return;
        QString codigoMoneda = vb::CStr(moneda);
        QString cotizacion;
        QString cantidad;
        QString importe;
        QString fecha = vb::Format(vb::Variant::Fecha(FechaServidor()), QStringLiteral("DD/MM/YYYY"));
        PideDatosMoneda(codigoMoneda, cotizacion, cantidad, importe, fecha);
        g.SetTextMatrix(fila, Moneda, codigoMoneda);
        g.SetTextMatrix(fila, Cotizacion, cotizacion);
        g.SetTextMatrix(fila, Importe, importe);
        Controles().TxtAux2->setText(importe);
    });
    gDB->CierraRecordset(rs);
    return {};
}
