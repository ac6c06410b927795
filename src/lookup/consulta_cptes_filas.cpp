#include "lookup/consulta_cptes_filas.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"

namespace consulta_cptes {

namespace {

vb::Variant Valor(const ado::Recordset& rs, const QString& campo)
{
    return gFunciones->ValorCampo(rs.Fields(campo).Value());
}

QString Texto(const ado::Recordset& rs, const QString& campo)
{
    return Valor(rs, campo).toString();
}

QString FechaCorta(const ado::Recordset& rs, const QString& campo)
{
    static const QString patron = FmtFecha();
    return vb::Format(Valor(rs, campo), patron);
}

// Runs one cell's step; the cell keeps what the step gave it.
void Paso(errores::Rutina& rutina, Fila& fila, int columna, const std::function<QString()>& valor)
{
    rutina.paso([&] { fila.celdas[columna - 1].texto = valor(); });
}

} // namespace

Disposicion DisposicionDe(const QString& tc, bool transporte)
{
    if (transporte && EsTipo(tc, {"RM"}))
        return Disposicion::Transporte;
    if (EsTipo(tc, {"T3"}))
        return Disposicion::T3;
    if (EsTipo(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"}))
        return Disposicion::Compras;
    if (EsTipo(tc, {"NCPE", "NDPR"}))
        return Disposicion::Asientos;
    if (EsTipo(tc, {"PR"}))
        return Disposicion::Presupuestos;
    if (EsTipo(tc, {"OC"}))
        return Disposicion::OrdenesCompra;
    return Disposicion::General;
}

bool ArmaFila(const ado::Recordset& rs, const Modo& modo, errores::Rutina& rutina, Fila& fila)
{
    const Disposicion disposicion = DisposicionDe(modo.tc, modo.transporte);
    fila = {};
    fila.celdas.resize(disposicion == Disposicion::Transporte ? 5 : 6);
    const auto paso = [&](int columna, const std::function<QString()>& valor) {
        Paso(rutina, fila, columna, valor);
    };

    switch (disposicion) {
    case Disposicion::Transporte:
        paso(2, [&] { return Texto(rs, "IdComprobante"); });
        paso(3, [&] { return Texto(rs, "IdComplemento"); });
        paso(4, [&] { return FechaCorta(rs, "fecha"); });
        paso(5, [&] { return Texto(rs, "CuentaProveedor"); });
        break;
    case Disposicion::T3:
        paso(1, [&] { return Texto(rs, "id"); });
        paso(2, [&] { return FechaCorta(rs, "fecha"); });
        paso(3, [&] { return Texto(rs, "IdComprobante"); });
        paso(4, [&] { return Texto(rs, "IdComplemento"); });
        paso(5, [&] { return Texto(rs, "FECHAENVIADO"); });
        paso(6, [&] { return Texto(rs, "FECHARECIBIDO"); });
        break;
    case Disposicion::Compras:
        paso(1, [&] { return FechaCorta(rs, "fecha"); });
        paso(2, [&] { return Texto(rs, "IdComprobante"); });
        paso(3, [&] { return Texto(rs, "Cuenta"); });
        paso(4, [&] { return Texto(rs, "Nombre"); });
        paso(6, [&] { return Texto(rs, "Importe"); });
        break;
    case Disposicion::Asientos:
        paso(1, [&] { return FechaCorta(rs, "fecha"); });
        paso(2, [&] { return Texto(rs, "Sucursal") + Texto(rs, "Numero") + Texto(rs, "Letra"); });
        paso(3, [&] { return Texto(rs, "Cuenta"); });
        paso(4, [&] {
            return gDB->DatosTabla(QStringLiteral("VT_PROVEEDORES"), Texto(rs, "Cuenta"),
                                   QStringLiteral("RAZON_SOCIAL"), QStringLiteral("Codigo"), 8, {}, true, false)
                .toString();
        });
        paso(5, [&] { return Texto(rs, "Detalle"); });
        paso(6, [&] { return Texto(rs, "Importe"); });
        break;
    case Disposicion::Presupuestos:
        paso(1, [&] { return FechaCorta(rs, "fecha"); });
        paso(2, [&] { return Texto(rs, "IdComprobante"); });
        paso(3, [&] { return Texto(rs, "Nombre"); });
        paso(5, [&] { return Texto(rs, "comentarios"); });
        paso(6, [&] { return Texto(rs, "Importe"); });
        break;
    case Disposicion::OrdenesCompra:
        paso(1, [&] { return FechaCorta(rs, "fecha"); });
        paso(2, [&] { return Texto(rs, "Cuenta") + QStringLiteral(" ") + Texto(rs, "Nombre"); });
        paso(3, [&] { return Texto(rs, "IdComprobante"); });
        paso(4, [&] { return Texto(rs, "Importe"); });
        paso(5, [&] { return Texto(rs, "comentarios"); });
        paso(6, [&] {
            // The first reception report made from the order.
            const QString condicion = QStringLiteral(" TC = 'IR' AND TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN ='")
                                      + gFunciones->TextoSQL(Texto(rs, "IdComprobante")) + QStringLiteral("'");
            return gDB->DatosTabla(QStringLiteral("v_mv_stock"), QStringLiteral("OC"), QStringLiteral("idcomprobante"),
                                   QStringLiteral("TC_origen"), 8, condicion, true, false)
                .toString();
        });
        break;
    case Disposicion::General: {
        // Only prepared orders are pending delivery; a statement without the
        // preparation date lets the row through.
        if (modo.pendiente && EsTipo(modo.tc, {"NP"})) {
            bool saltar = false;
            rutina.paso([&] {
                saltar = Texto(rs, "TC").compare(QStringLiteral("NP"), Qt::CaseInsensitive) == 0
                         && Valor(rs, "FechaPreparacion").toString().trimmed().isEmpty();
            });
            if (saltar || !rutina.activa())
                return false;
        }
        paso(1, [&] {
            QString grabacion;
            try {
                grabacion = Texto(rs, "FechaHora_Grabacion");
            } catch (const vb::ErrorVB& e) {
                if (e.Number != 3265)
                    throw;
            }
            if (!grabacion.trimmed().isEmpty())
                return vb::Format(Valor(rs, "FechaHora_Grabacion"), QStringLiteral("dd/mm/yyyy hh:mm:ss"));
            return FechaCorta(rs, "fecha");
        });
        paso(2, [&] { return Texto(rs, "IdComprobante"); });
        if (EsTipo(modo.tc, {"OT", "FC", "NP"}))
            paso(3, [&] { return Texto(rs, "IdComplemento"); });
        paso(4, [&] { return Texto(rs, "Nombre"); });
        if (EsTipo(modo.tc, {"NP", "FC", "RM"})) {
            paso(5, [&] {
                QString comentario;
                try {
                    comentario = Texto(rs, "comentarios");
                } catch (const vb::ErrorVB& e) {
                    if (e.Number != 3265)
                        throw;
                }
                return comentario.isEmpty() ? Texto(rs, "Observaciones") : comentario;
            });
            if (EsTipo(modo.tc, {"NP", "FC"})) {
                fila.celdas[4].negrita = true;
                fila.celdas[4].color = kColorComentario;
            }
        }
        paso(6, [&] { return Texto(rs, "Importe"); });
        break;
    }
    }
    return rutina.activa();
}

} // namespace consulta_cptes
