// A document leaving a trip and joining one, each as a part of one unit of
// the trips (CambioDeViajes): the send back to the pool, the change of
// zone, the move to another trip and the scan all go through these two, so
// a document is on one trip or in the pool at every commit.

#include "trips/frm_reparto.h"

#include "data/db_dll.h"
#include "data/fechas_base.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "trips/cambio_viajes.h"
#include "trips/entrega_del_viaje.h"
#include "trips/sentencias_viaje.h"

using namespace sentencias_viaje;

namespace {

QString Valor(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorCampo(rs[campo].Value()).toString();
}

} // namespace

bool frmReparto::SacaDeViaje(CambioDeViajes& Cambio, const QString& Viaje, const QString& TC,
                             const QString& IdComprobante, const QString& Complemento, bool AlPozo, long& Quitados,
                             bool* FalloAlEsperar)
{
    Quitados = 0;
    if (FalloAlEsperar)
        *FalloAlEsperar = false;
    const QString tc = TC.trimmed();
    const QString id = IdComprobante.trimmed();
    const QString complemento = Complemento.trimmed().isEmpty() ? QStringLiteral("0") : Complemento.trimmed();
    const bool parcial = complemento != QLatin1String("0");
    const QString borra = QStringLiteral("DELETE MV_APLICACION WHERE TC = 'VJ' AND SUCURSAL = ") + Literal(vb::Mid(Viaje, 1, 4))
                          + QStringLiteral(" AND NUMERO = ") + Literal(vb::Mid(Viaje, 5, 8)) + QStringLiteral(" AND LETRA = ")
                          + Literal(vb::Mid(Viaje, 13, 1)) + QStringLiteral(" AND TCO_ORIGEN = ") + Literal(tc)
                          + QStringLiteral(" AND SUCURSAL_ORIGEN = ") + Literal(vb::Mid(id, 1, 4))
                          + QStringLiteral(" AND NUMERO_ORIGEN = ") + Literal(vb::Mid(id, 5, 8))
                          + QStringLiteral(" AND LETRA_ORIGEN = ") + Literal(vb::Mid(id, 13, 1))
                          + QStringLiteral(" AND ISNULL(IDCOMPLEMENTO_ORIGEN, '0') = ") + Literal(complemento);
    if (!Cambio.Ejecuta(borra, &Quitados))
        return false;
    // Not on that trip any more: where it is now is not this unit's to change.
    if (Quitados == 0)
        return true;
    Cambio.CambiaViaje(Viaje);
    const QString documento = QStringLiteral(" WHERE TC = ") + Literal(tc) + QStringLiteral(" AND IDCOMPROBANTE = ")
                              + Literal(id) + QStringLiteral(" AND IDCOMPLEMENTO = ") + Numero(complemento);
    // Waiting again only when no trip link of it is left (older data may
    // hold a second one); a partial delivery's own header only when it was
    // on the trip.
    const QString espera = QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -1") + documento
                           + (parcial ? QStringLiteral(" AND IDREPARTO = -2") : QString())
                           + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM MV_APLICACION A WHERE A.TC = 'VJ' AND "
                                            "A.TCO_ORIGEN = ")
                           + Literal(tc) + QStringLiteral(" AND A.IDCOMPROBANTE_ORIGEN = ") + Literal(id)
                           + QStringLiteral(" AND ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') = ") + Literal(complemento)
                           + QStringLiteral(")");
    if (!Cambio.Ejecuta(espera)) {
        if (FalloAlEsperar)
            *FalloAlEsperar = true;
        return false;
    }
    // Back in the pool, it gives back what delivering it took out, as an
    // annulment does, whichever command sends it there.
    if (AlPozo && !DevuelveEntrega(Cambio, DescargaPorViaje(), tc, id, complemento))
        return false;
    // Its stock rows leave the trip with it; a partial delivery of it that
    // stays on the trip keeps its rows.
    return Cambio.Ejecuta(SentenciaLiberaStock(Viaje, tc, id, complemento));
}

bool frmReparto::PoneEnViaje(CambioDeViajes& Cambio, const QString& Viaje, ado::Recordset& Documento,
                             const QString& Complemento, bool& FalloCarga)
{
    FalloCarga = false;
    const QString tc = Valor(Documento, "TC").trimmed();
    const QString id = Valor(Documento, "IdComprobante").trimmed();
    const QString complemento = Complemento.trimmed().isEmpty() ? QStringLiteral("0") : Complemento.trimmed();
    const bool parcial = complemento != QLatin1String("0");
    const QString linea =
        QStringLiteral(" insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, "
                       "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, "
                       "IDCOMPLEMENTO_ORIGEN)")
        + QStringLiteral("values(") + Literal(Valor(Documento, "Cuenta")) + QStringLiteral(", 'VJ' ")
        + QStringLiteral(" , ") + Literal(vb::Left(Viaje, 4)) + QStringLiteral(" , ") + Literal(vb::Mid(Viaje, 5, 8))
        + QStringLiteral(" , ") + Literal(vb::Right(Viaje, 1)) + QStringLiteral(" , ") + Literal(tc)
        + QStringLiteral(" , ") + Literal(vb::Mid(id, 1, 4)) + QStringLiteral(" , ") + Literal(vb::Mid(id, 5, 8))
        + QStringLiteral(" , ") + Literal(vb::Mid(id, 13, 1)) + QStringLiteral(" , ")
        + Numero(Valor(Documento, "Importe")) + QStringLiteral(" , ") + Literal(Viaje) + QStringLiteral(" , ")
        + Literal(id) + QStringLiteral(" , ") + Literal(complemento) + QStringLiteral(") ");
    // A document another program deleted or annulled since it was read
    // (the pool, the scan's lookup) joins no trip, as the save refuses it.
    if (!DocumentoExiste(tc, id)) {
        Cambio.Rechaza(MensajeDocumentoBorrado(tc, id));
        return false;
    }
    if (DocumentoAnulado(tc, id)) {
        Cambio.Rechaza(QStringLiteral("El comprobante ") + tc + QStringLiteral(" ") + id
                       + QStringLiteral(" se encuentra anulado!"));
        return false;
    }
    // Delivered on the trip's date, read with the change.
    const QString fechaViaje = FechaDelViaje(Viaje);
    // Its own header only: its partial deliveries keep their state; a
    // partial delivery's complement its own.
    const QString asigna = QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -2, fechaEntrega = ") + LiteralFecha(fechaViaje)
                           + QStringLiteral(" WHERE TC = ") + Literal(tc) + QStringLiteral(" AND IDCOMPROBANTE = ")
                           + Literal(id) + QStringLiteral(" AND IDCOMPLEMENTO = ") + Numero(complemento);
    // The stock it has (or posts now) goes with it; a partial delivery's
    // complement ties its own rows.
    QString textoStock;
    if (parcial) {
        textoStock = QStringLiteral(" UPDATE V_MV_STOCK SET ControladoPor = ") + Literal(QStringLiteral("VJ ") + Viaje)
                     + QStringLiteral(" WHERE TC = ") + Literal(tc) + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(id)
                     + QStringLiteral(" AND IDCOMPLEMENTO = ") + Numero(complemento)
                     + QStringLiteral(" AND (ControladoPor IS NULL OR ControladoPor = '')");
    } else {
        textoStock = TextoStock(Documento, Viaje, fechaViaje, FalloCarga);
        if (FalloCarga)
            return false;
    }
    if (!textoStock.isEmpty() && !Cambio.Ejecuta(textoStock))
        return false;
    if (!Cambio.Ejecuta(linea) || !Cambio.Ejecuta(asigna))
        return false;
    Cambio.CambiaViaje(Viaje);
    // A partial delivery leaves its document's reservations for the rest.
    return parcial
           || Cambio.Ejecuta(QStringLiteral("DELETE FROM V_MV_RESERVAS WHERE TC = ") + Literal(tc)
                             + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(id));
}

frmReparto::Salida frmReparto::MueveAViaje(const QString& Cpte, const QString& TC, const QString& Destino,
                                           const QString& Escrito)
{
    const QString id = vb::Trim(vb::Mid(Cpte, 1, 13));
    const QString complemento = vb::Trim(vb::Mid(Cpte, 14)).isEmpty() ? QStringLiteral("0") : vb::Trim(vb::Mid(Cpte, 14));
    const bool parcial = complemento != QLatin1String("0");
    const QString tc = TC.trimmed();
    // The trip it leaves: the stored trip on screen; none from the pool of a
    // new trip.
    const QString origen = EsViajeNuevo ? QString() : ClaveMostrada;
    ado::Recordset documento;
    {
        QString sql = QStringLiteral("Select * from v_mv_cpte where tc = ") + Literal(tc)
                      + QStringLiteral(" and idcomprobante = ") + Literal(id)
                      + QStringLiteral("   and tc in('RM','FC','ND','FP','TK','TKFC','NC','NCFP') and idcomplemento = 0");
        gDB->AbrirRecordset(sql, documento, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    }
    if (!ado::HayFila(documento)) {
        gDB->CierraRecordset(documento);
        vb::MsgBox(QStringLiteral("El comprobante inexistente o no disponible para reparto!"));
        return DocumentoExiste(tc, id) ? Salida::Quedo : Salida::Borrado;
    }
    const QString nombre = tc + QStringLiteral(" ") + Cpte.trimmed();
    const QString donde = origen.isEmpty() ? QStringLiteral(" sigue pendiente") : QStringLiteral(" sigue en el viaje ") + origen;
    // Off the trip on screen and onto the destination together: never on
    // neither, never on both. A stock entry number another workstation
    // took meanwhile fails with a duplicate key: the stock text is built
    // again, as the save does.
    constexpr int kIntentos = 6;
    Salida salida = Salida::Quedo;
    for (int intento = 1; intento <= kIntentos; ++intento) {
        CambioDeViajes cambio;
        if (!cambio.Abierto()) {
            ViajeCerrado = true;
            AvisaFallo(cambio, QStringLiteral("El comprobante ") + nombre + donde + QStringLiteral(": no se grabo nada."));
            salida = Salida::Detenida;
            break;
        }
        // Both trips read with the change: one another workstation
        // finalised or annulled meanwhile takes or gives nothing.
        if (!origen.isEmpty()) {
            const EstadoViaje estado = cambio.Estado(origen);
            if (estado != EstadoViaje::Abierto) {
                cambio.Deshacer();
                CierraViajeMostrado(estado);
                salida = Salida::Detenida;
                break;
            }
        }
        const EstadoViaje estadoDestino = cambio.Estado(Destino);
        if (estadoDestino != EstadoViaje::Abierto) {
            cambio.Deshacer();
            ViajeCerrado = true;
            vb::MsgBox(MensajeViajeCerrado(estadoDestino, Destino), vb::vbInformation, QStringLiteral("Aviso al Usuario"));
            salida = Salida::Detenida;
            break;
        }
        long quitados = 1;
        bool hecho = true;
        if (!origen.isEmpty()) {
            hecho = cambio.Registra(TC, Cpte, QStringLiteral("Quitando de Aplicacion. VJ") + origen)
                    && SacaDeViaje(cambio, origen, tc, id, complemento, false, quitados)
                    && (quitados == 0 || parcial || cambio.Registra(TC, Cpte, QStringLiteral("Updateando a -1")));
            // Another workstation took it off the trip on screen meanwhile.
            if (hecho && quitados == 0) {
                cambio.Deshacer();
                salida = Salida::NoEstaba;
                break;
            }
        }
        if (hecho) {
            // Still on a trip (older data, or another workstation put it
            // there from the pool, the destination itself included): it
            // stays there, told as the scan tells it.
            const QString ocupado = ViajeDelDocumento(tc, id, complemento, QString());
            if (!ocupado.isEmpty()) {
                cambio.Deshacer();
                vb::MsgBox(QStringLiteral("El comprobante '") + tc + QStringLiteral(" ") + id
                               + QStringLiteral(" '  se encuentra en el reparto '") + ocupado + QStringLiteral("'"),
                           vb::vbCritical, QStringLiteral("Aviso al Operador"));
                salida = Salida::EnOtroViaje;
                break;
            }
        }
        bool falloCarga = false;
        hecho = hecho && cambio.Registra(tc, id, QStringLiteral("(MANUAL) Insertando Aplicacion. VJ") + Destino)
                && PoneEnViaje(cambio, Destino, documento, complemento, falloCarga)
                && cambio.Registra(tc, id, QStringLiteral("(MANUAL) Updateando a -2"))
                && cambio.Registra(tc, id, QStringLiteral("(MANUAL) Movido A ") + Destino)
                && cambio.Registra(TC, Cpte,
                                   origen.isEmpty() ? QStringLiteral("Movido de PENDIENTE A ") + Destino
                                                    : QStringLiteral("Movido de ") + Escrito + QStringLiteral(" a ") + Destino)
                && cambio.Confirmar();
        if (hecho) {
            salida = Salida::Salio;
            break;
        }
        cambio.Deshacer();
        if (!falloCarga && cambio.Nativo() == 2627 && intento < kIntentos)
            continue;
        if (cambio.FalloLaBase()) {
            ViajeCerrado = true;
            AvisaFallo(cambio, QStringLiteral("El comprobante ") + nombre + donde + QStringLiteral(": no se grabo nada."));
            salida = Salida::Detenida;
            break;
        }
        Registra(tc, id, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + Destino);
        vb::MsgBox(falloCarga ? QStringLiteral("No se pudo generar el movimiento de stock de ") + tc + QStringLiteral(" ") + id
                                    + MotivoDelStock()
                              : cambio.Error(),
                   vb::vbCritical, QStringLiteral("Atención"));
        // Deleted by another program meanwhile: told above, and gone.
        if (!falloCarga && !DocumentoExiste(tc, id))
            salida = Salida::Borrado;
        break;
    }
    gDB->CierraRecordset(documento);
    return salida;
}
