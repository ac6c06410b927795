// Taking documents out of the trip on screen: back to the pool, to the pool
// with another zone, or into another open trip.

#include "trips/frm_reparto.h"

#include "controls/utildex.h"
#include "data/db_dll.h"
#include "data/transaccion_bd.h"
#include "lookup/lib_clscons3.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "trips/aviso_espera.h"
#include "trips/lista_documentos.h"
#include "trips/sentencias_viaje.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <vector>

using namespace sentencias_viaje;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Sub-items 1 to 13 of the row emptied: the row stays, out of the searches.
void Blanquea(ElementoLista fila)
{
    for (int i = 1; i <= 13; ++i)
        fila.setSubItems(i, QString());
}

// The lookup list over `sql`; the chosen row's `columna`, empty when the
// operator cancelled. `Anchos` "@10" widens its columns by ten characters.
QString Elige(const QString& sql, const QString& columna, const QString& Anchos = QString())
{
    gConsulta->gUsarMascarasConsultas = true;
    gConsulta->gRutaMascaraConsultas =
        gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("CONSULTAS.QZV");
    gConsulta->CampoDevuelto = columna;
    gConsulta->ConsultaSearch(sql, nullptr, QString(), QString(), QString(), QString(), false, Anchos);
    return gFunciones->ValorCampo(gConsulta->ValorDevuelto).toString();
}

// Each selected row of the list, first to last, with its document key and
// type as the row holds them, until `detener` is set.
void CadaSeleccionada(ListaDocumentos* lista, const bool& detener,
                      const std::function<void(ElementoLista&, QString&, QString&)>& haz)
{
    auto filas = lista->ListItems();
    for (long i = 1; i <= filas.Count() && !detener; ++i) {
        ElementoLista fila = filas(i);
        if (!fila.Selected())
            continue;
        QString clave = fila.SubItems(2);
        QString tc = fila.SubItems(1);
        haz(fila, clave, tc);
    }
}

// The rows of the documents that left the stored trip on screen taken out
// of its list. No row is left selected, as when the trip is shown afresh: a
// second click does not take out the document that moved up.
void SacaDelViaje(ListaDocumentos* lista, const std::vector<ElementoLista>& filas)
{
    for (const ElementoLista& fila : filas)
        if (fila.valido())
            lista->ListItems().Remove(fila.Index());
    if (!filas.empty())
        lista->clearSelection();
}

} // namespace

QString frmReparto::ClaveComoSeEscribio() const
{
    return CampoPorDataField(QStringLiteral("SUCURSAL"))->text() + CampoPorDataField(QStringLiteral("NUMERO"))->text()
           + CampoPorDataField(QStringLiteral("LETRA"))->text();
}

void frmReparto::CierraViajeMostrado(EstadoViaje Estado)
{
    ViajeCerrado = true;
    vb::MsgBox(MensajeViajeCerrado(Estado), vb::vbInformation, QStringLiteral("Aviso al Usuario"));
    // Its commands off, as a closed trip is shown.
    for (QPushButton* b : {CmTodos, CmdBorrar, cmdFinalizar, CmdBuscar, CmdMover, CmdPendiente, CmdMoverZona})
        b->setEnabled(false);
    UtilDex1->SetBorrarEnabled(false);
}

bool frmReparto::Quitar(QString& Cpte, QString& TC, bool& sinaviso)
{
    if (Cpte.isEmpty()) {
        vb::MsgBox(QStringLiteral("Debe seleccionar un comprobante"), vb::vbInformation, QStringLiteral("Aviso al operador"));
        return false;
    }
    const QString sucursal = vb::Mid(Cpte, 1, 4);
    const QString numero = vb::Mid(Cpte, 5, 8);
    const QString letra = vb::Mid(Cpte, 13, 1);
    // A partial delivery's row names its complement after the key: only that
    // complement leaves the trip, and its document keeps its own state.
    const QString complemento = vb::Trim(vb::Mid(Cpte, 14));
    const bool parcial = !complemento.isEmpty() && complemento != QLatin1String("0");
    if (!sinaviso
        && vb::MsgBox(QStringLiteral("Confirma quitar del reparto el comprobante ") + kCRLF + Cpte,
                      vb::vbQuestion + vb::vbYesNo, QStringLiteral("Aviso al operador"))
               != vb::vbYes)
        return false;
    // The trip on screen, whatever the header fields hold now.
    const QString viaje = ClaveMostrada;
    if (viaje.isEmpty())
        return false;
    Registra(TC, Cpte, QStringLiteral("Quitando de Aplicacion. VJ") + viaje);

    // The link goes and the document waits again, both or neither.
    TransaccionBD transaccion(gDB->gCnn);
    // Read with the change: a trip another workstation finalised or
    // annulled since it was shown keeps its documents.
    const EstadoViaje estado = EstadoDelViaje(viaje);
    if (estado != EstadoViaje::Abierto) {
        transaccion.Deshacer();
        Registra(TC, Cpte, QStringLiteral("Error al quitar de aplicacion."));
        CierraViajeMostrado(estado);
        return false;
    }
    QString borra = QStringLiteral("DELETE MV_APLICACION WHERE TC = 'VJ' AND SUCURSAL = ") + Literal(vb::Mid(viaje, 1, 4))
                    + QStringLiteral(" AND NUMERO = ") + Literal(vb::Mid(viaje, 5, 8)) + QStringLiteral(" AND LETRA = ")
                    + Literal(vb::Mid(viaje, 13, 1)) + QStringLiteral(" AND TCO_ORIGEN = ") + Literal(TC)
                    + QStringLiteral(" AND SUCURSAL_ORIGEN = ") + Literal(sucursal)
                    + QStringLiteral(" AND NUMERO_ORIGEN = ") + Literal(numero) + QStringLiteral(" AND LETRA_ORIGEN = ")
                    + Literal(letra) + QStringLiteral(" AND ISNULL(IDCOMPLEMENTO_ORIGEN, '0') = ")
                    + Literal(parcial ? complemento : QStringLiteral("0"));
    long borradas = 0;
    QString errorBorra;
    if (!Ejecuta(borra, errorBorra, borradas)) {
        transaccion.Deshacer();
        Registra(TC, Cpte, QStringLiteral("Error al quitar de aplicacion."));
        vb::MsgBox(errorBorra);
        return false;
    }
    if (borradas == 0)
        return false;  // not on this trip: its state is not this trip's to change
    // The trip's totals lose what this link added to them; links doubled by
    // older data are counted again over the trip.
    const QString totales = borradas == 1 ? SentenciaRestaDelViaje(viaje, TC, sucursal + numero + letra,
                                                                   parcial ? complemento : QStringLiteral("0"))
                                          : SentenciaTotalesViaje(viaje);
    QString error;
    if (parcial) {
        const bool libera = Ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = '' WHERE TC = ") + Literal(TC)
                                        + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(sucursal + numero + letra)
                                        + QStringLiteral(" AND IDCOMPLEMENTO = ") + Numero(complemento)
                                        + QStringLiteral(" AND ControladoPor = ") + Literal(QStringLiteral("VJ ") + viaje),
                                    error)
                            && Ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC = ") + Literal(TC)
                                           + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(sucursal + numero + letra)
                                           + QStringLiteral(" AND IDCOMPLEMENTO = ") + Numero(complemento)
                                           + QStringLiteral(" AND IDREPARTO = -2"),
                                       error)
                            && Ejecuta(totales, error);
        if (!libera) {
            transaccion.Deshacer();
            Registra(TC, Cpte, QStringLiteral("Error al quitar de aplicacion."));
            vb::MsgBox(error);
            return false;
        }
        transaccion.Confirmar();
        return true;
    }
    const bool espera = Ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC = ") + Literal(TC)
                                    + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(sucursal + numero + letra)
                                    + QStringLiteral(" AND IDCOMPLEMENTO = 0"),
                                error);
    if (!espera) {
        transaccion.Deshacer();
        Registra(TC, Cpte, QStringLiteral("Updateando a -1"));
        vb::MsgBox(error, vb::vbCritical, QStringLiteral("Al Poner -1"));
        return false;
    }
    // Its stock rows leave the trip with it, and the trip's stored totals
    // follow what stays on it.
    if (!Ejecuta(SentenciaLiberaStock(viaje, TC, sucursal + numero + letra), error)
        || !Ejecuta(totales, error)) {
        transaccion.Deshacer();
        Registra(TC, Cpte, QStringLiteral("Error al quitar de aplicacion."));
        vb::MsgBox(error);
        return false;
    }
    transaccion.Confirmar();
    Registra(TC, Cpte, QStringLiteral("Updateando a -1"));
    return true;
}

void frmReparto::CmdPendiente_Click()
{
    Evento("CmdPendiente_Click", [this] {
        AvisoEspera aviso;
        const QString viaje = ClaveComoSeEscribio();
        std::vector<ElementoLista> salieron;
        bool desmarcadas = false;
        ViajeCerrado = false;
        CadaSeleccionada(ListView1, ViajeCerrado, [&](ElementoLista& fila, QString& clave, QString& tc) {
            bool sinAviso = true;
            // A document that stayed on the trip keeps its row and logs no move.
            if (!EsViajeNuevo && !Quitar(clave, tc, sinAviso))
                return;
            Registra(tc, clave, QStringLiteral("Movido de ") + viaje + QStringLiteral(" a Pendiente"));
            Blanquea(fila);
            // A blank row of the pool is no document to save or count.
            if (fila.Checked()) {
                fila.setChecked(false);
                desmarcadas = true;
            }
            salieron.push_back(fila);
        });
        if (desmarcadas)
            ObtenerSeleccionados(ListView1);
        // A stored trip's list and counters show what is left on it.
        SacaDelViaje(ListView1, EsViajeExistente && !ClaveMostrada.isEmpty() ? salieron : std::vector<ElementoLista>());
        ViajeSinDocumentos();
    });
}

void frmReparto::CmdMoverZona_Click()
{
    Evento("CmdMoverZona_Click", [this] {
        const QString zona =
            Elige(QStringLiteral("select zona from ma_cuentasadic group by zona"), QStringLiteral("zona"));
        if (zona.isEmpty())
            return;
        auto filas = ListView1->ListItems();
        auto cambiaZona = [&](const QString& clave, const QString& tc, QString& error) {
            return Ejecuta(QStringLiteral("update v_mv_cpte set idpalm=") + Literal(zona)
                               + QStringLiteral(" where idcomprobante=") + Literal(clave) + QStringLiteral(" and tc=")
                               + Literal(tc),
                           error);
        };
        if (ListView1->CheckBoxes()) {
            // The pool of a trip not saved yet: the ticked documents get the zone.
            for (long i = 1; i <= filas.Count(); ++i) {
                const ElementoLista fila = filas(i);
                QString error;
                if (fila.Checked())
                    cambiaZona(fila.SubItems(2), fila.SubItems(1), error);
            }
            CargarZonasPendientes();
            return;
        }
        const bool acepta =
            vb::MsgBox(QStringLiteral("Mover  los Comprobantes seleccionados a la Zona ") + zona + QStringLiteral(" ?"),
                       vb::vbQuestion + vb::vbYesNo, QStringLiteral("Aviso al Operador"))
            == vb::vbYes;
        AvisoEspera aviso;
        std::vector<ElementoLista> salieron;
        if (acepta) {
            const QString viaje = ClaveComoSeEscribio();
            ViajeCerrado = false;
            CadaSeleccionada(ListView1, ViajeCerrado, [&](ElementoLista& fila, QString& clave, QString& tc) {
                if (!clave.isEmpty() && !EsViajeNuevo) {
                    bool sinAviso = true;
                    if (!Quitar(clave, tc, sinAviso))
                        return;
                    QString error;
                    if (!cambiaZona(clave, tc, error))
                        vb::MsgBox(error);
                }
                Registra(tc, clave, QStringLiteral("Movido de ") + viaje + QStringLiteral(" a Pendiente zona ") + zona);
                Blanquea(fila);
                salieron.push_back(fila);
            });
        }
        // The trip shows what is left on it.
        SacaDelViaje(ListView1, salieron);
        ViajeSinDocumentos();
    });
}

void frmReparto::CmdMover_Click()
{
    Evento("CmdMover_Click", [this] {
        // Open trips other than the one on screen, each by its whole key.
        QString sql = QStringLiteral("select IDCOMPROBANTE + '    ' as NroViaje,Observaciones,nombre_Chofer from "
                                     "MV_VIAJES where anulado=0 and fecha_finalizacion is null");
        if (!EsViajeNuevo && !ClaveMostrada.isEmpty())
            sql += QStringLiteral(" and IDCOMPROBANTE <> ") + Literal(ClaveMostrada);
        // The trip number is a computed column, which the embedded database
        // gives no width: widened, two trips of one driver do not look alike.
        const QString destino = Elige(sql, QStringLiteral("NroViaje"), QStringLiteral("@10")).trimmed();
        if (destino.isEmpty())
            return;
        // Nothing leaves the trip on screen for a trip closed meanwhile.
        const EstadoViaje estado = EstadoDelViaje(destino);
        if (estado != EstadoViaje::Abierto) {
            vb::MsgBox(MensajeViajeCerrado(estado), vb::vbInformation, QStringLiteral("Aviso al Usuario"));
            return;
        }
        AvisoEspera aviso;
        auto campo = [&](const char* dataField) { return CampoPorDataField(QLatin1String(dataField)); };
        bool movido = false;
        ViajeCerrado = false;
        auto filas = ListView1->ListItems();
        // From the last row: the rows the search appends lie beyond the start.
        for (long i = filas.Count(); i >= 1 && !ViajeCerrado; --i) {
            ElementoLista fila = filas(i);
            if (!fila.Selected())
                continue;
            QString clave = fila.SubItems(2);
            QString tc = fila.SubItems(1);
            // A document the operator keeps (or that cannot leave) stays
            // where it is, row and all.
            if (!EsViajeNuevo) {
                if (!clave.isEmpty()
                    && vb::MsgBox(QStringLiteral("Confirma quitar del reparto el comprobante ") + kCRLF + clave,
                                  vb::vbQuestion + vb::vbYesNo, QStringLiteral("Aviso al operador"))
                           != vb::vbYes)
                    continue;
                // The destination may have been closed on another workstation
                // while the question was on screen: the document stays.
                const EstadoViaje ahora = EstadoDelViaje(destino);
                if (ahora != EstadoViaje::Abierto) {
                    vb::MsgBox(MensajeViajeCerrado(ahora), vb::vbInformation, QStringLiteral("Aviso al Usuario"));
                    break;
                }
                bool sinAviso = true;
                if (!Quitar(clave, tc, sinAviso))
                    continue;
            }
            Blanquea(fila);
            QString hacia = destino;
            if (EsViajeNuevo) {
                campo("SUCURSAL")->setText(vb::Mid(destino, 1, 4));
                campo("NUMERO")->setText(vb::Mid(destino, 5, 8));
                campo("LETRA")->setText(vb::Mid(destino, 13, 1));
                BuscarCpte(clave, tc, hacia);
                Registra(tc, clave, QStringLiteral("Movido de PENDIENTE A ") + ClaveComoSeEscribio());
            } else {
                const QString desde = ClaveComoSeEscribio();
                BuscarCpte(clave, tc, hacia);
                Registra(tc, clave, QStringLiteral("Movido de ") + desde + QStringLiteral(" a ") + destino);
            }
            movido = true;
        }
        // Nothing left the trip on screen: it stays shown.
        if (!movido)
            return;
        // The whole key of the destination, so that a trip of another branch or
        // letter is the one shown.
        campo("SUCURSAL")->setText(vb::Mid(destino, 1, 4));
        campo("NUMERO")->setText(vb::Mid(destino, 5, 8));
        campo("LETRA")->setText(vb::Mid(destino, 13, 1));
        CampoValida(campo("NUMERO"));
    });
}

void frmReparto::CmdQuitar_Click()
{
    // The button is hidden and does nothing.
}
