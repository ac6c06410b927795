// A document put into a trip by typing or scanning its type and number, or
// sent there by the move command: taken off an open trip it was on, linked,
// handed over and its stock tied to the trip in one transaction.

#include "trips/frm_reparto.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "trips/aviso_espera.h"
#include "trips/cambio_viajes.h"
#include "trips/clave_viaje.h"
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
    // A code scanned while a save (or any command) runs is dropped before
    // it gets here: see Evento.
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

    if (bIdCpte.isEmpty() && !campo("BSUCURSAL")->text().trimmed().isEmpty()) {
        // The branch typed is read as its check reads it: a text that is no
        // branch searches nothing.
        QString mensaje;
        if (!LeeSucursalViaje(campo("BSUCURSAL")->text(), mensaje)) {
            vb::MsgBox(mensaje, vb::vbInformation, kTituloAviso);
            r.paso([&] { campo("BSUCURSAL")->setFocus(); });
            return QString();
        }
    }
    // The number typed is read as every typed number, as a count: a text
    // that is none searches nothing.
    std::optional<QString> numero;
    if (bIdCpte.isEmpty()) {
        QString mensaje;
        numero = clave_viaje::LeeNumero(campo("BNUMERO")->text(), mensaje);
        if (!numero) {
            vb::MsgBox(mensaje, vb::vbInformation, kTituloAviso);
            conFoco();
            return QString();
        }
    }
    r.paso([&] {
        if (bIdCpte.isEmpty()) {
            const QString sucursal = campo("BSUCURSAL")->text();
            QString mensaje;
            const std::optional<QString> leida = LeeSucursalViaje(sucursal, mensaje);
            bIdCpte = (leida ? *leida : vb::Format(vb::Variant(sucursal), QStringLiteral("0000"))) + *numero
                      + campo("BLETRA")->text();
        }
    });
    r.paso([&] {
        if (Btc.isEmpty())
            Btc = campo("BTC")->text();
    });
    // Whether the trip on screen is stored is what the window knows of it
    // (new-trip mode: not yet, whatever another workstation stored under
    // the same number meanwhile); its key, the one shown, or the header's
    // number for a trip not stored yet.
    const bool guardado = !EsViajeNuevo;
    QString cabecera = EsViajeExistente && !ClaveMostrada.isEmpty() ? ClaveMostrada : ClaveViaje();
    // A closed trip is told of; the stored trip on screen is shown closed.
    // A destination other than the header's trip is named.
    auto avisaCerrado = [&](EstadoViaje estado, const QString& viaje) {
        if (EsViajeExistente && !ClaveMostrada.isEmpty() && viaje == ClaveMostrada && estado != EstadoViaje::Inexistente)
            CierraViajeMostrado(estado);
        else
            vb::MsgBox(MensajeViajeCerrado(estado, viaje == cabecera ? QString() : viaje), vb::vbInformation,
                       kAvisoUsuario);
    };
    // A finalised or annulled trip takes no document: nothing is marked,
    // taken off another trip or written.
    if (!Cpte.isEmpty() || guardado) {
        EstadoViaje estadoDestino = EstadoViaje::Abierto;
        r.paso([&] { estadoDestino = EstadoDelViaje(Cpte.isEmpty() ? cabecera : Cpte); });
        if (!r.activa())
            return QString();
        if (estadoDestino == EstadoViaje::Finalizado || estadoDestino == EstadoViaje::Anulado
            || (estadoDestino == EstadoViaje::Inexistente && !Cpte.isEmpty())) {
            avisaCerrado(estadoDestino, Cpte.isEmpty() ? cabecera : Cpte);
            conFoco();
            return QString();
        }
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

    if (!guardado) {
        // Saved first, under the next free number when another workstation
        // stored this one meanwhile, as the save command does.
        GrabacionNueva grabacion = GrabacionNueva::NoGrabada;
        r.paso([&] { grabacion = GrabaConNumeroLibre(r, true); });
        if (grabacion != GrabacionNueva::Grabada || HuboError || !r.activa())
            return QString();
        if (!NumeroAsignado.isEmpty()) {
            vb::MsgBox(QStringLiteral("El numero asignado es: ") + NumeroAsignado, vb::vbInformation, kTituloAviso);
            NumeroAsignado.clear();
        }
        // The window now shows the trip it stored, as a stored trip typed in
        // is shown (header locked, its documents listed, nothing left to
        // save), so the save command cannot store the same documents again.
        r.paso([&] { MuestraViajeGrabado(); });
        if (!r.activa())
            return QString();
        cabecera = ClaveMostrada.isEmpty() ? ClaveViaje() : ClaveMostrada;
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
    const QString destino = Cpte.isEmpty() ? cabecera : Cpte;
    // On the trip on screen though its list did not show it: another
    // workstation put it there since the trip was shown, which is shown
    // again as it stands.
    auto yaEstaSinMostrarse = [&] {
        yaEsta();
        if (EsViajeExistente && !ClaveMostrada.isEmpty() && destino == ClaveMostrada)
            r.paso([&] { ViajeComoEsta(); });
        return QString();
    };
    // Already on the trip it is to join.
    if (!otro.isEmpty() && otro == destino)
        return yaEstaSinMostrarse();
    const QString nombre = QStringLiteral("El comprobante '") + Btc + QStringLiteral(" ") + bIdCpte
                           + QStringLiteral(" '  se encuentra en el reparto '");
    if (!otro.isEmpty()) {
        if (!finalizacion.isEmpty()) {
            vb::MsgBox(nombre + otro + QStringLiteral("' que esta  finalizado el ") + finalizacion
                           + QStringLiteral(", no se puede modificar!"),
                       vb::vbCritical, kTituloAviso);
            return QString();
        }
        if (vb::MsgBox(nombre + otro + QStringLiteral("' Esta seguro de moverlo al reparto actual?"),
                       vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2, kTituloAviso)
            != vb::vbYes)
            return QString();
    }

    // The document leaves the trip it was on (when the operator agreed) and
    // joins the destination in one unit, with both trips' totals and every
    // log row: never on two trips, never on neither. Only a window on a
    // trip (stored or new) puts it on one; in annulment mode it only leaves.
    const bool inserta = EsViajeExistente || EsViajeNuevo;
    const QString idTrim = vb::Trim(idDoc);
    bool enViajeMostrado = false;
    bool movido = false;
    constexpr int kIntentos = 6;
    for (int intento = 1; intento <= kIntentos; ++intento) {
        CambioDeViajes cambio;
        if (!cambio.Abierto()) {
            AvisaFallo(cambio, QStringLiteral("El comprobante ") + Btc + QStringLiteral(" ") + bIdCpte
                                   + QStringLiteral(" no se movio: no se grabo nada."));
            break;
        }
        // The destination read with the change: a trip finalised or
        // annulled meanwhile on another workstation takes nothing.
        if (inserta) {
            const EstadoViaje estado = cambio.Estado(destino);
            if (estado != EstadoViaje::Abierto) {
                cambio.Deshacer();
                Registra(tcDoc, idDoc, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + destino);
                avisaCerrado(estado, destino);
                break;
            }
        }
        // Where the document is now, read with the change: the trip the
        // operator agreed to take it from may have let it go meanwhile (to
        // the pool: it is taken; to a third trip: it stays there), or
        // another workstation may have put it on a trip.
        const QString ahora = ViajeDelDocumento(Btc, bIdCpte, QStringLiteral("0"), QString());
        if (inserta && !ahora.isEmpty() && ahora == destino) {
            cambio.Deshacer();
            yaEstaSinMostrarse();
            break;
        }
        if (!ahora.isEmpty() && ahora != otro) {
            cambio.Deshacer();
            Registra(tcDoc, idDoc, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + destino);
            vb::MsgBox(nombre + ahora + QStringLiteral("'"), vb::vbCritical, kTituloAviso);
            break;
        }
        bool hecho = true;
        if (!ahora.isEmpty()) {
            // The trip it leaves, finalised meanwhile, keeps it.
            QString finalizadoYa;
            {
                ado::Recordset rsOtro;
                QString sqlOtro = QStringLiteral("select fecha_finalizacion from mv_viajes where tc = 'VJ' and "
                                                 "idcomprobante = ")
                                  + Literal(ahora);
                gDB->AbrirRecordset(sqlOtro, rsOtro, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
                if (ado::HayFila(rsOtro) && !rsOtro["fecha_finalizacion"].Value().isNull())
                    finalizadoYa = rsOtro["fecha_finalizacion"].Value().toString();
                gDB->CierraRecordset(rsOtro);
            }
            if (!finalizadoYa.isEmpty()) {
                cambio.Deshacer();
                vb::MsgBox(nombre + ahora + QStringLiteral("' que esta  finalizado el ") + finalizadoYa
                               + QStringLiteral(", no se puede modificar!"),
                           vb::vbCritical, kTituloAviso);
                break;
            }
            long quitados = 0;
            bool alEsperar = false;
            hecho = cambio.Registra(Btc, bIdCpte, QStringLiteral("(MANUAL) Quitando de Aplicacion. VJ") + ahora)
                    && SacaDeViaje(cambio, ahora, Btc, bIdCpte, QStringLiteral("0"), !inserta, quitados, &alEsperar)
                    && cambio.Registra(Btc, bIdCpte, QStringLiteral("(MANUAL) Updateando a -1"));
            if (!hecho && alEsperar && !cambio.FalloLaBase()) {
                Registra(Btc, bIdCpte, QStringLiteral("(MANUAL HUBO ERROR) Updateando a -1"));
                vb::MsgBox(cambio.Error(), vb::vbCritical, QStringLiteral("Al poner -1"));
                break;
            }
        }
        bool falloCarga = false;
        if (hecho && inserta)
            hecho = cambio.Registra(tcDoc, idDoc, QStringLiteral("(MANUAL) Insertando Aplicacion. VJ") + destino)
                    && PoneEnViaje(cambio, destino, documento, QStringLiteral("0"), falloCarga)
                    && cambio.Registra(Btc, bIdCpte, QStringLiteral("(MANUAL) Updateando a -2"))
                    && cambio.Registra(tcDoc, idDoc, QStringLiteral("(MANUAL) Movido A ") + destino);
        if (hecho && cambio.Confirmar()) {
            enViajeMostrado = inserta && destino == ClaveMostrada;
            movido = inserta;
            break;
        }
        cambio.Deshacer();
        if (!falloCarga && cambio.Nativo() == 2627 && intento < kIntentos)
            continue;
        if (cambio.FalloLaBase()) {
            AvisaFallo(cambio, QStringLiteral("El comprobante ") + Btc + QStringLiteral(" ") + bIdCpte
                                   + QStringLiteral(" no se movio: no se grabo nada."));
            break;
        }
        Registra(tcDoc, idDoc, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + destino);
        vb::MsgBox(falloCarga ? QStringLiteral("No se pudo generar el movimiento de stock de ") + tcDoc
                                    + QStringLiteral(" ") + idTrim + MotivoDelStock()
                              : cambio.Error(),
                   vb::vbCritical, kAtencion);
        break;
    }
    r.paso([&] { gDB->CierraRecordset(documento); });
    // The stored trip on screen that took the document lists it, its
    // counters follow, and so do the pool's zones.
    if (enViajeMostrado)
        r.paso([&] { ViajeConDocumento(tcDoc, idTrim); });
    else if (movido)
        r.paso([&] { CargarZonasPendientes(); });
    conFoco();
    return QString();
}

void frmReparto::ConectaViaje()
{
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { Evento("CmdBuscar_Click", [this] { CmdBuscar_Click(); }); });
}
