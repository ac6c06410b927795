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
#include "trips/cambio_viajes.h"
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

// A row out of a new trip's pool: blanked, and unticked (a blank row is no
// document to save or count); true when it was ticked.
bool SacaDelPozo(ElementoLista fila)
{
    Blanquea(fila);
    if (!fila.Checked())
        return false;
    fila.setChecked(false);
    return true;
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

// A row of a stored trip's list in the order variant that stands for a
// document made from the trip's order (the order's type and key in
// sub-items 14 and 15): the document is not itself linked to the trip, its
// order is.
bool FilaDerivada(const frmReparto& v, const ElementoLista& fila)
{
    return v.UsaPedidos && v.EsViajeExistente && v.ListView1->ColumnHeaders().Count() > 16
           && !fila.SubItems(14).trimmed().isEmpty();
}

void AvisaFilaDerivada(const QString& rechazo)
{
    if (!rechazo.isEmpty())
        vb::MsgBox(rechazo, vb::vbInformation, QStringLiteral("Aviso al Usuario"));
}

// A derived row of the selection: refused (its refusal kept, the first
// one) when it stands for an order, else the document it stands for put in
// `clave` and `tc`. False when refused.
bool TomaFilaDerivada(const ElementoLista& fila, QString& clave, QString& tc, QString& rechazo)
{
    if (frmReparto::FilaDeUnPedido(fila)) {
        if (rechazo.isEmpty())
            rechazo = frmReparto::RechazoFilaDeUnPedido(fila);
        return false;
    }
    clave = fila.SubItems(15);
    tc = fila.SubItems(14);
    return true;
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

bool frmReparto::FilaDeUnPedido(const ElementoLista& fila)
{
    return fila.SubItems(14).trimmed().compare(QLatin1String("NP"), Qt::CaseInsensitive) == 0;
}

QString frmReparto::RechazoFilaDeUnPedido(const ElementoLista& fila)
{
    // A delivery note made from the order: the system's own words fit it.
    if (fila.SubItems(1).trimmed().compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("El comprobante seleccionado es un remito aplicado a una NP para quitarlo del reparto "
                              "debe anularlo y posteriormente quitar la NP del reparto!!!");
    return QStringLiteral("El comprobante ") + fila.SubItems(1).trimmed() + QStringLiteral(" ") + fila.SubItems(2).trimmed()
           + QStringLiteral(" esta aplicado a la NP ") + fila.SubItems(15).trimmed()
           + QStringLiteral(" del reparto: para quitarlo del reparto debe anularlo y posteriormente quitar la NP del "
                            "reparto!!!");
}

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
    // An annulled trip carries nothing any more: a list that still shows
    // its documents is shown again when the command is over. A finalised
    // one keeps them.
    if (Estado == EstadoViaje::Anulado && ListView1->ListItems().Count() > 0)
        mostrarAnulado_ = true;
}

void frmReparto::AvisaFallo(const CambioDeViajes& Cambio, const QString& QueQueda)
{
    // A fault of the database itself (a lock held past the wait, a full
    // disk) is told once, with what stays as it was; the command stops.
    if (Cambio.FalloLaBase())
        vb::MsgBox(Cambio.Error() + kCRLF + QueQueda, vb::vbExclamation, QStringLiteral("Aviso al Operador"));
    else
        vb::MsgBox(Cambio.Error());
}

void frmReparto::AvisaQueNoEstaban(const QStringList& Documentos)
{
    if (Documentos.isEmpty())
        return;
    QStringList lineas;
    for (const QString& d : Documentos) {
        const QString tc = d.section(QLatin1Char(' '), 0, 0);
        const QString id = d.section(QLatin1Char(' '), 1, 1);
        const QString complemento = d.section(QLatin1Char(' '), 2, 2);
        const QString donde = DondeEstaDocumento(tc, id, complemento.isEmpty() ? QStringLiteral("0") : complemento);
        lineas << (donde.isEmpty() ? tc + QLatin1Char(' ') + id : tc + QLatin1Char(' ') + id + QLatin1Char(' ') + donde);
    }
    vb::MsgBox(QStringLiteral("Los siguientes comprobantes ya no estaban en el viaje ") + ClaveMostrada
                   + QStringLiteral(": otro puesto los quito.") + kCRLF + lineas.join(kCRLF),
               vb::vbInformation, QStringLiteral("Aviso al Operador"));
}

frmReparto::Salida frmReparto::SacaDelViajeMostrado(const QString& Cpte, const QString& TC, const QString& Zona,
                                                    const QString& Registro)
{
    const QString sucursal = vb::Mid(Cpte, 1, 4);
    const QString numero = vb::Mid(Cpte, 5, 8);
    const QString letra = vb::Mid(Cpte, 13, 1);
    // A partial delivery's row names its complement after the key: only that
    // complement leaves the trip, and its document keeps its own state.
    const QString complemento = vb::Trim(vb::Mid(Cpte, 14));
    const bool parcial = !complemento.isEmpty() && complemento != QLatin1String("0");
    // The trip on screen, whatever the header fields hold now.
    const QString viaje = ClaveMostrada;
    if (viaje.isEmpty())
        return Salida::Quedo;
    const QString nombre = TC.trimmed() + QStringLiteral(" ") + Cpte.trimmed();

    // The link goes, the document waits again, its stock is freed, the
    // trip's totals follow and the log rows are written, all or nothing.
    CambioDeViajes cambio;
    if (!cambio.Abierto()) {
        ViajeCerrado = true;
        AvisaFallo(cambio, QStringLiteral("El comprobante ") + nombre + QStringLiteral(" sigue en el viaje ") + viaje
                               + QStringLiteral(": no se grabo nada."));
        return Salida::Detenida;
    }
    // Read with the change: a trip another workstation finalised or
    // annulled since it was shown keeps its documents.
    const EstadoViaje estado = cambio.Estado(viaje);
    if (estado != EstadoViaje::Abierto) {
        cambio.Deshacer();
        Registra(TC, Cpte, QStringLiteral("Error al quitar de aplicacion."));
        CierraViajeMostrado(estado);
        return Salida::Detenida;
    }
    long quitados = 0;
    bool alEsperar = false;
    if (cambio.Registra(TC, Cpte, QStringLiteral("Quitando de Aplicacion. VJ") + viaje)
        && SacaDeViaje(cambio, viaje, TC, sucursal + numero + letra, parcial ? complemento : QStringLiteral("0"), true,
                       quitados, &alEsperar)) {
        // Not on this trip any more: another workstation took it off.
        if (quitados == 0) {
            cambio.Deshacer();
            return Salida::NoEstaba;
        }
        const QString zona = QStringLiteral("update v_mv_cpte set idpalm=") + Literal(Zona)
                             + QStringLiteral(" where idcomprobante=") + Literal(Cpte) + QStringLiteral(" and tc=")
                             + Literal(TC);
        if ((parcial || cambio.Registra(TC, Cpte, QStringLiteral("Updateando a -1")))
            && (Zona.isEmpty() || cambio.Ejecuta(zona))
            && (Registro.isEmpty() || cambio.Registra(TC, Cpte, Registro)) && cambio.Confirmar())
            return Salida::Salio;
    }
    if (cambio.FalloLaBase()) {
        ViajeCerrado = true;
        AvisaFallo(cambio, QStringLiteral("El comprobante ") + nombre + QStringLiteral(" sigue en el viaje ") + viaje
                               + QStringLiteral(": no se grabo nada."));
        return Salida::Detenida;
    }
    if (alEsperar) {
        Registra(TC, Cpte, QStringLiteral("Updateando a -1"));
        vb::MsgBox(cambio.Error(), vb::vbCritical, QStringLiteral("Al Poner -1"));
    } else {
        Registra(TC, Cpte, QStringLiteral("Error al quitar de aplicacion."));
        vb::MsgBox(cambio.Error());
    }
    return Salida::Quedo;
}

bool frmReparto::Quitar(QString& Cpte, QString& TC, bool& sinaviso)
{
    if (Cpte.isEmpty()) {
        vb::MsgBox(QStringLiteral("Debe seleccionar un comprobante"), vb::vbInformation, QStringLiteral("Aviso al operador"));
        return false;
    }
    if (!sinaviso
        && vb::MsgBox(QStringLiteral("Confirma quitar del reparto el comprobante ") + kCRLF + Cpte,
                      vb::vbQuestion + vb::vbYesNo, QStringLiteral("Aviso al operador"))
               != vb::vbYes)
        return false;
    const Salida salida = SacaDelViajeMostrado(Cpte, TC, QString(), QString());
    if (salida == Salida::NoEstaba)
        AvisaQueNoEstaban({TC.trimmed() + QLatin1Char(' ') + Cpte.trimmed()});
    return salida == Salida::Salio;
}

void frmReparto::CmdPendiente_Click()
{
    Evento("CmdPendiente_Click", [this] {
        AvisoEspera aviso;
        const QString viaje = ClaveComoSeEscribio();
        std::vector<ElementoLista> salieron;
        QStringList noEstaban;
        bool desmarcadas = false;
        ViajeCerrado = false;
        if (EsViajeNuevo) {
            // The pool of a trip not saved yet: nothing leaves a trip, each
            // row is logged, all in one unit.
            CambioDeViajes cambio;
            bool escrito = cambio.Abierto();
            CadaSeleccionada(ListView1, ViajeCerrado, [&](ElementoLista& fila, QString& clave, QString& tc) {
                escrito = escrito && cambio.Registra(tc, clave, QStringLiteral("Movido de ") + viaje + QStringLiteral(" a Pendiente"));
                salieron.push_back(fila);
            });
            if (!escrito || !cambio.Confirmar()) {
                AvisaFallo(cambio, QStringLiteral("No se grabo nada."));
                return;
            }
            for (ElementoLista& fila : salieron)
                desmarcadas = SacaDelPozo(fila) || desmarcadas;
            if (desmarcadas)
                ObtenerSeleccionados(ListView1);
            ViajeSinDocumentos();
            return;
        }
        QString derivada;
        CadaSeleccionada(ListView1, ViajeCerrado, [&](ElementoLista& fila, QString& clave, QString& tc) {
            if (clave.isEmpty()) {
                vb::MsgBox(QStringLiteral("Debe seleccionar un comprobante"), vb::vbInformation,
                           QStringLiteral("Aviso al operador"));
                return;
            }
            if (FilaDerivada(*this, fila) && !TomaFilaDerivada(fila, clave, tc, derivada))
                return;
            const Salida salida =
                SacaDelViajeMostrado(clave, tc, QString(), QStringLiteral("Movido de ") + viaje + QStringLiteral(" a Pendiente"));
            // A document that stayed on the trip keeps its row; one another
            // workstation took off leaves the list too, and the operator is
            // told where it is.
            if (salida == Salida::NoEstaba)
                noEstaban << tc.trimmed() + QLatin1Char(' ') + clave.trimmed();
            else if (salida != Salida::Salio)
                return;
            Blanquea(fila);
            salieron.push_back(fila);
        });
        AvisaFilaDerivada(derivada);
        AvisaQueNoEstaban(noEstaban);
        // A stored trip's list and counters show what is left on it; one
        // another workstation changed meanwhile is read again as it stands.
        if (!noEstaban.isEmpty()) {
            ViajeComoEsta();
            return;
        }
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
        auto cambiaZona = [&](const QString& clave, const QString& tc) {
            return QStringLiteral("update v_mv_cpte set idpalm=") + Literal(zona) + QStringLiteral(" where idcomprobante=")
                   + Literal(clave) + QStringLiteral(" and tc=") + Literal(tc);
        };
        if (ListView1->CheckBoxes()) {
            // The pool of a trip not saved yet: the ticked documents get the
            // zone, together.
            CambioDeViajes cambio;
            for (long i = 1; i <= filas.Count() && cambio.Abierto(); ++i) {
                const ElementoLista fila = filas(i);
                if (fila.Checked())
                    cambio.Ejecuta(cambiaZona(fila.SubItems(2), fila.SubItems(1)));
            }
            if (!cambio.Confirmar())
                AvisaFallo(cambio, QStringLiteral("Los comprobantes conservan su zona: no se grabo nada."));
            CargarZonasPendientes();
            return;
        }
        // A row that cannot leave is told before anything is asked: one
        // box, nothing moved.
        QString derivada;
        if (!EsViajeNuevo)
            CadaSeleccionada(ListView1, ViajeCerrado, [&](ElementoLista& fila, QString& clave, QString& tc) {
                QString c = clave, t = tc;
                if (!clave.isEmpty() && FilaDerivada(*this, fila))
                    TomaFilaDerivada(fila, c, t, derivada);
            });
        if (!derivada.isEmpty()) {
            AvisaFilaDerivada(derivada);
            return;
        }
        const bool acepta =
            vb::MsgBox(QStringLiteral("Mover  los Comprobantes seleccionados a la Zona ") + zona + QStringLiteral(" ?"),
                       vb::vbQuestion + vb::vbYesNo, QStringLiteral("Aviso al Operador"))
            == vb::vbYes;
        AvisoEspera aviso;
        std::vector<ElementoLista> salieron;
        QStringList noEstaban;
        if (acepta) {
            const QString viaje = ClaveComoSeEscribio();
            ViajeCerrado = false;
            CadaSeleccionada(ListView1, ViajeCerrado, [&](ElementoLista& fila, QString& clave, QString& tc) {
                const QString registro = QStringLiteral("Movido de ") + viaje + QStringLiteral(" a Pendiente zona ") + zona;
                if (clave.isEmpty() || EsViajeNuevo) {
                    Registra(tc, clave, registro);
                } else if (FilaDerivada(*this, fila) && !TomaFilaDerivada(fila, clave, tc, derivada)) {
                    return;
                } else {
                    const Salida salida = SacaDelViajeMostrado(clave, tc, zona, registro);
                    if (salida == Salida::NoEstaba)
                        noEstaban << tc.trimmed() + QLatin1Char(' ') + clave.trimmed();
                    else if (salida != Salida::Salio)
                        return;
                }
                Blanquea(fila);
                salieron.push_back(fila);
            });
        }
        AvisaQueNoEstaban(noEstaban);
        // The trip shows what is left on it; one another workstation changed
        // meanwhile is read again as it stands.
        if (!noEstaban.isEmpty()) {
            ViajeComoEsta();
            return;
        }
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
        // Nothing leaves the trip on screen for a trip closed meanwhile,
        // which is named: it is not the one on screen.
        const EstadoViaje estado = EstadoDelViaje(destino);
        if (estado != EstadoViaje::Abierto) {
            vb::MsgBox(MensajeViajeCerrado(estado, destino), vb::vbInformation, QStringLiteral("Aviso al Usuario"));
            return;
        }
        AvisoEspera aviso;
        auto campo = [&](const char* dataField) { return CampoPorDataField(QLatin1String(dataField)); };
        bool movido = false;
        bool fueraDelPozo = false;
        bool desmarcadas = false;
        QString derivada;
        ViajeCerrado = false;
        QStringList noEstaban;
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
                if (clave.isEmpty()) {
                    vb::MsgBox(QStringLiteral("Debe seleccionar un comprobante"), vb::vbInformation,
                               QStringLiteral("Aviso al operador"));
                    continue;
                }
                if (FilaDerivada(*this, fila) && !TomaFilaDerivada(fila, clave, tc, derivada))
                    continue;
                if (vb::MsgBox(QStringLiteral("Confirma quitar del reparto el comprobante ") + kCRLF + clave,
                               vb::vbQuestion + vb::vbYesNo, QStringLiteral("Aviso al operador"))
                    != vb::vbYes)
                    continue;
            }
            const QString desde = EsViajeNuevo ? QString() : ClaveComoSeEscribio();
            const Salida salida = MueveAViaje(clave, tc, destino, desde);
            if (salida == Salida::NoEstaba) {
                noEstaban << tc.trimmed() + QLatin1Char(' ') + clave.trimmed();
                Blanquea(fila);
                continue;
            }
            // A pool document another workstation put on a trip, or another
            // program deleted, is no longer waiting: its row leaves the pool.
            if ((salida == Salida::EnOtroViaje || salida == Salida::Borrado) && EsViajeNuevo) {
                desmarcadas = SacaDelPozo(fila) || desmarcadas;
                fueraDelPozo = true;
            }
            if (salida != Salida::Salio)
                continue;
            Blanquea(fila);
            if (EsViajeNuevo) {
                campo("SUCURSAL")->setText(vb::Mid(destino, 1, 4));
                campo("NUMERO")->setText(vb::Mid(destino, 5, 8));
                campo("LETRA")->setText(vb::Mid(destino, 13, 1));
            }
            movido = true;
        }
        AvisaFilaDerivada(derivada);
        AvisaQueNoEstaban(noEstaban);
        if (desmarcadas)
            ObtenerSeleccionados(ListView1);
        // Nothing left the trip on screen: it stays shown, read again as it
        // stands when another workstation changed it meanwhile.
        if (!movido) {
            if (!noEstaban.isEmpty())
                ViajeComoEsta();
            else if (fueraDelPozo)
                ViajeSinDocumentos();
            return;
        }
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
