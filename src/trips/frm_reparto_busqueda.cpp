// A document put into a trip by typing or scanning its type and number, or
// sent there by the move command: taken off an open trip it was on, linked,
// handed over and its stock tied to the trip in one transaction.

#include "trips/frm_reparto.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/transaccion_bd.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "trips/aviso_espera.h"
#include "trips/lista_documentos.h"
#include "trips/sentencias_viaje.h"

#include <QLineEdit>
#include <QPushButton>

using namespace sentencias_viaje;

namespace {

const QString kTituloAviso = QStringLiteral("Aviso al Operador");
const QString kAtencion = QStringLiteral("Atención");
const QString kAvisoUsuario = QStringLiteral("Aviso al Usuario");

QString Valor(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorCampo(rs[campo].Value()).toString();
}

} // namespace

// ---------------------------------------------------------------- search and scan

void frmReparto::CmdBuscar_Click()
{
    AvisoEspera aviso;
    QString id;
    QString tc;
    QString destino;
    BuscarCpte(id, tc, destino);
}

QString frmReparto::BuscarCpte(QString& bIdCpte, QString& Btc, QString& Cpte)
{
    errores::Rutina r([](const vb::ErrorVB& error) { return gFunciones->TrataError(error); });
    auto campo = [&](const char* dataField) { return CampoPorDataField(QLatin1String(dataField)); };
    auto conFoco = [&] { r.paso([&] { campo("BNUMERO")->setFocus(); }); };

    r.paso([&] {
        if (bIdCpte.isEmpty())
            bIdCpte = vb::Format(vb::Variant(campo("BSUCURSAL")->text()), QStringLiteral("0000"))
                      + vb::Format(vb::Variant(campo("BNUMERO")->text()), QStringLiteral("00000000"))
                      + campo("BLETRA")->text();
    });
    r.paso([&] {
        if (Btc.isEmpty())
            Btc = campo("BTC")->text();
    });
    // The trip on screen, whatever the number fields hold now; the header's
    // number for a trip not stored yet.
    const QString cabecera = EsViajeExistente && !ClaveMostrada.isEmpty() ? ClaveMostrada : ClaveViaje();
    // A finalised or annulled trip takes no document: nothing is marked,
    // taken off another trip or written.
    EstadoViaje estadoDestino = EstadoViaje::Abierto;
    r.paso([&] { estadoDestino = EstadoDelViaje(Cpte.isEmpty() ? cabecera : Cpte); });
    if (!r.activa())
        return QString();
    if (estadoDestino == EstadoViaje::Finalizado || estadoDestino == EstadoViaje::Anulado
        || (estadoDestino == EstadoViaje::Inexistente && !Cpte.isEmpty())) {
        vb::MsgBox(MensajeViajeCerrado(estadoDestino), vb::vbInformation, kAvisoUsuario);
        conFoco();
        return QString();
    }
    bool enLista = false;
    r.paso([&] {
        auto filas = ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i) {
            ElementoLista fila = filas(i);
            if (fila.SubItems(1).trimmed().compare(Btc.trimmed(), Qt::CaseInsensitive) == 0
                && fila.SubItems(2).trimmed().compare(bIdCpte.trimmed(), Qt::CaseInsensitive) == 0) {
                fila.setChecked(true);
                enLista = true;
            }
        }
    });
    if (!r.activa())
        return QString();

    ado::Recordset documento;
    bool existe = false;
    r.paso([&] {
        QString sql = QStringLiteral("Select * from v_mv_cpte where tc = ") + Literal(Btc)
                      + QStringLiteral(" and idcomprobante = ") + Literal(bIdCpte)
                      + QStringLiteral("   and tc in('RM','FC','ND','FP','TK','TKFC','NC','NCFP')");
        gDB->AbrirRecordset(sql, documento, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        existe = !documento.BOF();
    });
    if (!r.activa())
        return QString();
    if (!existe) {
        vb::MsgBox(QStringLiteral("El comprobante inexistente o no disponible para reparto!"));
        conFoco();
        return QString();
    }
    bool anulado = false;
    r.paso([&] { anulado = ValorBooleano(Valor(documento, "Anulada"), false); });
    if (anulado) {
        vb::MsgBox(QStringLiteral("El comprobante buscado  ") + Btc + QStringLiteral(" ") + bIdCpte
                   + QStringLiteral(" se encuentra anulado!"));
        conFoco();
        return QString();
    }
    const QString tcDoc = Valor(documento, "TC");
    const QString idDoc = Valor(documento, "IdComprobante");

    bool guardado = true;
    r.paso([&] { guardado = gDB->ExisteEnTabla(QStringLiteral("MV_VIAJES"), cabecera, QStringLiteral("IDCOMPROBANTE")); });
    if (!guardado) {
        r.paso([&] { GrabarViaje(true); });
        if (HuboError || !r.activa())
            return QString();
        // The window now shows the trip it stored, as a stored trip typed in
        // is shown (header locked, its documents listed, nothing left to
        // save), so the save command cannot store the same documents again.
        r.paso([&] { MuestraViajeGrabado(); });
        // A document of the pool went with that save: the scan did its work.
        QString suViaje;
        r.paso([&] { suViaje = ViajeDelDocumento(tcDoc, idDoc, QStringLiteral("0"), QString()); });
        if (!r.activa())
            return QString();
        if (suViaje == cabecera) {
            conFoco();
            return QString();
        }
        // Otherwise the saved trip does not hold it and it goes on below.
        enLista = false;
    }
    auto yaEsta = [] {
        vb::MsgBox(QStringLiteral("El comprobante esta en este mismo reparto "), vb::vbCritical, kTituloAviso);
        return QString();
    };
    if (enLista)
        return yaEsta();

    // On another trip: a finalised one keeps it; an open one gives it up
    // when the operator agrees.
    QString otro;
    QString finalizacion;
    r.paso([&] {
        // The trip type as the trip links' unique index names it, so that the
        // document's own link is found through it.
        QString sql = QStringLiteral("select * from mv_aplicacion where tc = 'VJ' and tco_origen = ") + Literal(Btc)
                      + QStringLiteral(" and sucursal_origen = ") + Literal(vb::Mid(bIdCpte, 1, 4))
                      + QStringLiteral(" and numero_origen = ") + Literal(vb::Mid(bIdCpte, 5, 8))
                      + QStringLiteral(" and letra_origen = ") + Literal(vb::Mid(bIdCpte, 13, 1))
                      // The whole document's link: a partial delivery of it
                      // on a trip is that trip's and stays there.
                      + QStringLiteral(" and isnull(idcomplemento_origen, '0') = '0'");
        ado::Recordset aplicacion;
        gDB->AbrirRecordset(sql, aplicacion, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (!aplicacion.BOF()) {
            const QString viaje = Valor(aplicacion, "IdComprobante");
            QString sqlViaje = QStringLiteral("select * from mv_viajes where idcomprobante = ") + Literal(viaje);
            ado::Recordset rsViaje;
            gDB->AbrirRecordset(sqlViaje, rsViaje, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            if (!rsViaje.BOF()) {
                otro = viaje;
                const vb::Variant fin = rsViaje["fecha_finalizacion"].Value();
                if (!fin.isNull())
                    finalizacion = fin.toString();
            }
            gDB->CierraRecordset(rsViaje);
        }
        gDB->CierraRecordset(aplicacion);
    });
    if (!r.activa())
        return QString();
    // Already on the trip it is to join.
    if (!otro.isEmpty() && otro == (Cpte.isEmpty() ? cabecera : Cpte))
        return yaEsta();
    if (!otro.isEmpty()) {
        const QString nombre = QStringLiteral("El comprobante '") + Btc + QStringLiteral(" ") + bIdCpte
                               + QStringLiteral(" '  se encuentra en el reparto '") + otro;
        if (!finalizacion.isEmpty()) {
            vb::MsgBox(nombre + QStringLiteral("' que esta  finalizado el ") + finalizacion
                           + QStringLiteral(", no se puede modificar!"),
                       vb::vbCritical, kTituloAviso);
            return QString();
        }
        if (vb::MsgBox(nombre + QStringLiteral("' Esta seguro de moverlo al reparto actual?"),
                       vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2, kTituloAviso)
            != vb::vbYes)
            return QString();
        Registra(Btc, bIdCpte, QStringLiteral("(MANUAL) Quitando de Aplicacion. VJ") + otro);
        QString error;
        const QString borra = QStringLiteral("DELETE MV_APLICACION WHERE TC = 'VJ' AND SUCURSAL = ")
                        + Literal(vb::Mid(otro, 1, 4)) + QStringLiteral(" AND NUMERO = ")
                        + Literal(vb::Mid(otro, 5, 8)) + QStringLiteral(" AND LETRA = ")
                        + Literal(vb::Mid(otro, 13, 1)) + QStringLiteral(" AND TCO_ORIGEN = ") + Literal(Btc)
                        + QStringLiteral(" AND SUCURSAL_ORIGEN = ") + Literal(vb::Mid(bIdCpte, 1, 4))
                        + QStringLiteral(" AND NUMERO_ORIGEN = ") + Literal(vb::Mid(bIdCpte, 5, 8))
                        + QStringLiteral(" AND LETRA_ORIGEN = ") + Literal(vb::Mid(bIdCpte, 13, 1))
                        + QStringLiteral(" AND ISNULL(IDCOMPLEMENTO_ORIGEN, '0') = '0'");
        // It leaves the other trip whole (link, state, stock rows, that
        // trip's totals) or stays on it: never on two trips.
        TransaccionBD transaccion(gDB->gCnn);
        // Read with the change: the other trip may have been finalised on
        // another workstation while the question was on screen.
        QString finalizadoYa;
        bool otroAnulado = false;
        {
            ado::Recordset rsOtro;
            QString sqlOtro = QStringLiteral("select fecha_finalizacion, isnull(anulado, 0) as anulado from mv_viajes "
                                             "where tc = 'VJ' and idcomprobante = ")
                              + Literal(otro);
            gDB->AbrirRecordset(sqlOtro, rsOtro, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            if (ado::HayFila(rsOtro)) {
                const vb::Variant fin = rsOtro["fecha_finalizacion"].Value();
                if (!fin.isNull())
                    finalizadoYa = fin.toString();
                otroAnulado = rsOtro["anulado"].Value().toLong() != 0;
            }
            gDB->CierraRecordset(rsOtro);
        }
        if (!finalizadoYa.isEmpty()) {
            transaccion.Deshacer();
            vb::MsgBox(nombre + QStringLiteral("' que esta  finalizado el ") + finalizadoYa
                           + QStringLiteral(", no se puede modificar!"),
                       vb::vbCritical, kTituloAviso);
            return QString();
        }
        long borradas = 0;
        if (!Ejecuta(borra, error, borradas)) {
            transaccion.Deshacer();
            vb::MsgBox(error);
            return QString();
        }
        // Another workstation took it off that trip meanwhile: where it is
        // now, its state, stock and trips' totals are not this scan's to
        // change (the link below is refused while it is on another trip).
        if (borradas == 0) {
            transaccion.Deshacer();
        } else {
            Registra(Btc, bIdCpte, QStringLiteral("(MANUAL) Updateando a -1"));
            const QString espera = QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC = ") + Literal(Btc)
                                   + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(bIdCpte)
                                   + QStringLiteral(" AND IDCOMPLEMENTO = 0");
            if (!Ejecuta(espera, error)) {
                transaccion.Deshacer();
                Registra(Btc, bIdCpte, QStringLiteral("(MANUAL HUBO ERROR) Updateando a -1"));
                vb::MsgBox(error, vb::vbCritical, QStringLiteral("Al poner -1"));
                return QString();
            }
            // That trip's totals lose what its link added, and only when the
            // link was there to go; links doubled by older data, or left on
            // an annulled trip (which carries nothing), are counted again
            // over the trip.
            const QString totales = borradas == 1 && !otroAnulado
                                        ? SentenciaRestaDelViaje(otro, Btc, bIdCpte, QStringLiteral("0"))
                                        : SentenciaTotalesViaje(otro);
            if (!Ejecuta(SentenciaLiberaStock(otro, Btc, bIdCpte), error) || !Ejecuta(totales, error)) {
                transaccion.Deshacer();
                vb::MsgBox(error);
                return QString();
            }
            transaccion.Confirmar();
        }
    }

    bool enViajeMostrado = false;
    bool movido = false;
    if (EsViajeExistente || EsViajeNuevo) {
        const QString destino = Cpte.isEmpty() ? cabecera : Cpte;
        const QString sucursal = vb::Left(destino, 4);
        const QString numero = vb::Mid(destino, 5, 8);
        const QString letra = vb::Right(destino, 1);
        const QString idTrim = vb::Trim(idDoc);
        Registra(tcDoc, idDoc, QStringLiteral("(MANUAL) Insertando Aplicacion. VJ") + sucursal + numero + letra);
        // The link, the document's state, its stock rows and the trip's
        // totals go together; a document already on another trip (another
        // workstation may have taken it meanwhile) is refused.
        const QString destinoClave = sucursal + numero + letra;
        const QString linea =
            QStringLiteral(" insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, "
                           "IDCOMPLEMENTO_ORIGEN)")
            + QStringLiteral("values(") + Literal(Valor(documento, "Cuenta")) + QStringLiteral(", 'VJ' ")
            + QStringLiteral(" , ") + Literal(sucursal) + QStringLiteral(" , ") + Literal(numero) + QStringLiteral(" , ")
            + Literal(letra) + QStringLiteral(" , ") + Literal(tcDoc) + QStringLiteral(" , ")
            + Literal(vb::Mid(idTrim, 1, 4)) + QStringLiteral(" , ") + Literal(vb::Mid(idTrim, 5, 8))
            + QStringLiteral(" , ") + Literal(vb::Mid(idTrim, 13, 1)) + QStringLiteral(" , ")
            + Numero(Valor(documento, "Importe")) + QStringLiteral(" , ") + Literal(destinoClave)
            + QStringLiteral(" , ") + Literal(idDoc) + QStringLiteral(" , ") + Literal(QStringLiteral("0"))
            + QStringLiteral(") ");
        // The document is handed over as the save hands over a ticked one:
        // delivered on the trip's date, its stock posted (or the stock it
        // already has tied to the trip), its reservations gone.
        QString fechaViaje;
        {
            ado::Recordset viaje;
            QString sql = QStringLiteral("SELECT fecha FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = ")
                          + Literal(destinoClave);
            gDB->AbrirRecordset(sql, viaje, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            const vb::Variant fecha = ado::HayFila(viaje) ? viaje[QStringLiteral("fecha")].Value() : vb::Variant();
            fechaViaje = vb::Format(fecha.isNull() || fecha.isEmpty() ? vb::Variant::Fecha(vb::Now()) : fecha,
                                    QStringLiteral("DD/MM/YYYY"));
            gDB->CierraRecordset(viaje);
        }
        // Its own header only: its partial deliveries keep their state.
        const QString asigna = QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -2, fechaEntrega = ") + Literal(fechaViaje)
                               + QStringLiteral(" WHERE TC = ") + Literal(Btc)
                               + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(bIdCpte)
                               + QStringLiteral(" AND IDCOMPLEMENTO = 0");
        const QString reservas = QStringLiteral("DELETE FROM V_MV_RESERVAS WHERE TC = ") + Literal(Btc)
                                 + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(bIdCpte);
        QString error;
        QString ocupado;
        EstadoViaje estado = EstadoViaje::Abierto;
        bool hecho = false;
        // A stock entry number another workstation took meanwhile fails with
        // a duplicate key: the stock text is built again, as the save does.
        constexpr int kIntentos = 6;
        for (int intento = 1; intento <= kIntentos; ++intento) {
            TransaccionBD transaccion(gDB->gCnn);
            // Read with the insert: a trip finalised or annulled meanwhile
            // on another workstation takes nothing either.
            estado = EstadoDelViaje(destinoClave);
            if (estado != EstadoViaje::Abierto)
                break;
            ocupado = ViajeDelDocumento(tcDoc, idTrim, QStringLiteral("0"), destinoClave);
            if (!ocupado.isEmpty())
                break;
            bool falloCarga = false;
            const QString textoStock = TextoStock(documento, destinoClave, fechaViaje, falloCarga);
            if (falloCarga) {
                error = QStringLiteral("No se pudo generar el movimiento de stock de ") + tcDoc + QStringLiteral(" ") + idTrim;
                break;
            }
            if (!textoStock.isEmpty() && !Ejecuta(textoStock, error)) {
                if (NativoPrimerError() == 2627)
                    continue;
                break;
            }
            if (Ejecuta(linea, error) && Ejecuta(asigna, error) && Ejecuta(reservas, error)
                && Ejecuta(SentenciaSumaAlViaje(destinoClave, tcDoc, idTrim, QStringLiteral("0")), error)) {
                transaccion.Confirmar();
                hecho = true;
            }
            break;
        }
        if (estado != EstadoViaje::Abierto) {
            Registra(tcDoc, idDoc, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + destinoClave);
            vb::MsgBox(MensajeViajeCerrado(estado), vb::vbInformation, kAvisoUsuario);
        } else if (!ocupado.isEmpty()) {
            Registra(tcDoc, idDoc, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + destinoClave);
            vb::MsgBox(QStringLiteral("El comprobante '") + Btc + QStringLiteral(" ") + bIdCpte
                           + QStringLiteral(" '  se encuentra en el reparto '") + ocupado + QStringLiteral("'"),
                       vb::vbCritical, kTituloAviso);
        } else if (!hecho) {
            Registra(tcDoc, idDoc, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + destinoClave);
            vb::MsgBox(error, vb::vbCritical, kAtencion);
        } else {
            Registra(Btc, bIdCpte, QStringLiteral("(MANUAL) Updateando a -2"));
            Registra(tcDoc, idDoc, QStringLiteral("(MANUAL) Movido A ") + destinoClave);
            enViajeMostrado = destinoClave == ClaveMostrada;
            movido = true;
        }
    }
    r.paso([&] { gDB->CierraRecordset(documento); });
    // The stored trip on screen that took the document lists it, its
    // counters follow, and so do the pool's zones.
    if (enViajeMostrado)
        r.paso([&] { ViajeConDocumento(tcDoc, vb::Trim(idDoc)); });
    else if (movido)
        r.paso([&] { CargarZonasPendientes(); });
    conFoco();
    return QString();
}

void frmReparto::ConectaViaje()
{
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { Evento("CmdBuscar_Click", [this] { CmdBuscar_Click(); }); });
}
