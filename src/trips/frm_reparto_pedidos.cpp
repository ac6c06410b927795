// The order variant's commands on the trip on screen (an order put on it or
// taken off it), the trip's finalisation, and the trip list's menu.

#include "trips/frm_reparto.h"

#include "common/fecha_servidor.h"
#include "common/formatos.h"
#include "common/frm_menus.h"
#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "data/fechas_base.h"
#include "lookup/lib_clscons3.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "startup/lanzador.h"
#include "trips/cambio_viajes.h"
#include "trips/consulta_pendientes.h"
#include "trips/lista_documentos.h"
#include "trips/modulos_suite.h"
#include "trips/sentencias_viaje.h"
#include "trips/ventana_vb.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>
#include <utility>

using namespace sentencias_viaje;

namespace {

// Puts orders on the trip on screen, takes them off, finalises the trip and serves the list's
// menu. The commands start from ClaveMostrada and do their looking up and asking first; then a
// CambioDeViajes reads the trip's state again, runs the statements and confirms them together.
// Where a check inside that unit fails, it is undone before any message, so it is not held open
// while the operator reads. After a successful change to the orders CargarCptesViaje reloads the
// list, and after finalising Inicializa resets the window. Menu choices start other programs
// through a replaceable launcher.
const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");
const QString kAtencion = QStringLiteral("Atención");
const QString kAvisoUsuario = QStringLiteral("Aviso al Usuario");

frmReparto::Lanzador& lanzador()
{
    // Shared by all windows and built on first use; by default it passes its three arguments
    // straight to MenuExes. A replacement receives them by reference, so it can write to them as
    // MenuExes can.
    static frmReparto::Lanzador l = [](QString& Texto, QString& Parametro, qint32& Resultado) {
        MenuExes(Texto, Parametro, Resultado);
    };
    return l;
}

} // namespace

frmReparto::Lanzador frmReparto::fijaLanzador(Lanzador nuevo)
{
    // Returns the launcher it replaces, so a caller can restore it later.
    return std::exchange(lanzador(), std::move(nuevo));
}

// ---------------------------------------------------------------- orders

QString frmReparto::FiltroPedidos()
{
    auto campo = [&](const char* dataField) { return CampoPorDataField(QLatin1String(dataField)); };
    QString filtro;
    // The first condition is led by a blank and later ones by " AND ", which lets the optional
    // filters below be left out in any combination.
    auto agrega = [&](const QString& condicion) {
        filtro += (filtro.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND ")) + condicion;
    };
    const double hoy = vb::Date_();
    // A blank start date is filled on screen with the first of the current month: on 17 May it
    // becomes 1 May. That also puts a condition ahead of the salesmen's clause, which is joined
    // with AND without looking whether something precedes it.
    if (campo("FECHA_DESDE")->text().trimmed().isEmpty())
        campo("FECHA_DESDE")->setText(TextoFechaCampo(vb::DateSerial(vb::Year(hoy), vb::Month(hoy), 1), FmtFecha()));
    const QString desde = campo("FECHA_DESDE")->text().trimmed();
    const QString hasta = campo("FECHA_HASTA")->text().trimmed();
    // The header's date becomes today's on each call, whatever day the stored trip has. Callers
    // must not take the trip's day from this field afterwards; InsertarPedido asks FechaDelViaje
    // instead.
    campo("Fecha")->setText(TextoFechaCampo(hoy, FmtFecha()));
    if (!desde.isEmpty())
        agrega(QStringLiteral(" CPTE.FechaEstInicio >=  ") + LiteralFechaPendientes(desde) + QStringLiteral(" "));
    if (!hasta.isEmpty())
        agrega(QStringLiteral(" CPTE.FechaEstInicio <=  ") + LiteralFechaPendientes(hasta) + QStringLiteral(" "));
    const QString tipos = FComprobantes(false);
    if (!tipos.trimmed().isEmpty())
        agrega(QStringLiteral(" TC in  ") + tipos + QStringLiteral(" "));
    const QString chofer = campo("Chofer_Desde")->text();
    if (!chofer.trimmed().isEmpty())
        agrega(QStringLiteral(" Chofer =  ")
               + gDB->SQLValue(vb::Variant(QString(gFunciones->TextoSQL(chofer, 4))), QStringLiteral("'")).toString()
               + QStringLiteral(" "));
    const QString zona = campo("Zona_Desde")->text().trimmed();
    if (!zona.isEmpty()) {
        // Either wildcard turns the comparison into a LIKE, with "*" rewritten to "%": "A*"
        // searches for "A%", while plain "A" must match exactly.
        if (zona.contains(QLatin1Char('*')) || zona.contains(QLatin1Char('%')))
            agrega(QStringLiteral(" CPTE.IDPALM like ")
                   + Literal(vb::Replace(zona, QStringLiteral("*"), QStringLiteral("%"), 1, -1, vb::vbTextCompare))
                   + QStringLiteral(" "));
        else
            agrega(QStringLiteral(" CPTE.IDPALM =  ") + Literal(zona) + QStringLiteral(" "));
    }
    const QString unegocio = campo("UNegocio")->text();
    if (!unegocio.trimmed().isEmpty())
        agrega(QStringLiteral(" UNegocio =  ")
               + gDB->SQLValue(vb::Variant(QString(gFunciones->TextoSQL(unegocio, 4))), QStringLiteral("'")).toString()
               + QStringLiteral(" "));
    QStringList vendedores;
    SeleccionadosLista(*lstVendedores, vendedores, 4, false);
    // The OR list needs its brackets: without them AND would bind tighter and a second salesman
    // would escape the date and zone filters.
    filtro += QStringLiteral(" AND( ")
              + ArmaCondicionLista(QStringLiteral(" CPTE.IDVENDEDOR "), QStringLiteral(" = "), vendedores,
                                   QStringLiteral(" OR "), QStringLiteral("'"), false, false)
              + QStringLiteral(")");
    // The WHERE is supplied here, and InsertarPedido goes on with " and ..." right after the
    // returned text, so the result must stay a complete, open-ended WHERE clause.
    if (!filtro.trimmed().isEmpty())
        filtro = QStringLiteral(" WHERE ") + filtro;
    return filtro;
}

// Answers true just when the unit is open and the trip still is too. On false the operator has
// been dealt with, through AvisaFallo or CierraViajeMostrado, and the unit is of no further use,
// so the caller simply returns. QueQueda is the sentence on how things stand, used when the unit
// could not be opened.
bool frmReparto::AbreSobreElViajeMostrado(CambioDeViajes& Cambio, const QString& Viaje, const QString& QueQueda)
{
    if (!Cambio.Abierto()) {
        AvisaFallo(Cambio, QueQueda);
        return false;
    }
    const EstadoViaje estado = Cambio.Estado(Viaje);
    if (estado == EstadoViaje::Abierto)
        return true;
    // Undone first, so that the closing of the shown trip does not run inside the unit.
    Cambio.Deshacer();
    CierraViajeMostrado(estado);
    return false;
}

void frmReparto::InsertarPedido()
{
    // An order joins the stored trip on screen; with none shown there is
    // nothing to put it on.
    const QString viaje = ClaveMostrada;
    if (viaje.isEmpty())
        return;
    // The committed-date filters are judged as "Cargar Comprobantes" judges
    // them: one typed without Enter never reaches the lookup unread.
    if (!FechasFiltroValidas())
        return;
    errores::Rutina r([](const vb::ErrorVB& error) { return gFunciones->TrataError(error); });
    // The filter is built in a step of its own because it also writes to the screen's date fields;
    // the lookup then runs on the finished text.
    QString filtro;
    r.paso([&] { filtro = FiltroPedidos(); });
    QString pedido;
    r.paso([&] {
        // The value -2 in idreparto is what this method writes when an order joins a trip, so
        // orders already on one are not offered. The grouping folds repeated rows the joins may
        // give; a column added to the SELECT must be added to the GROUP BY too, unless it is a
        // constant such as Pendiente.
        const QString sql =
            QStringLiteral("SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,"
                           "CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio")
            + QStringLiteral(", 0 as Pendiente, CPTE.IDDeposito, CPTE.Unegocio_Destino, CPTE.IDPALM ")
            + QStringLiteral(" FROM  v_mv_cpte CPTE inner join V_NP_Pendientes")
            + QStringLiteral(" on cpte.tc = V_NP_Pendientes.tc and cpte.idcomprobante = V_NP_Pendientes.idcomprobante ")
            + QStringLiteral(" inner join MA_CUENTASADIC on ") + QStringLiteral("CPTE.Cuenta = MA_CUENTASADIC.Codigo ")
            + filtro + QStringLiteral(" and cpte.idreparto <> -2 and CPTE.tc ='NP' AND CPTE.ANULADA = 0")
            + QStringLiteral(" group by CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,"
                             "CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,"
                             "CPTE.IDDeposito, CPTE.Unegocio_Destino,CPTE.IDPALM ORDER BY  CPTE.IDPALM");
        // The field to hand back is named before the search, and the answer is collected from the
        // same shared object right after it. An empty answer means no order was chosen, and the
        // method ends below without a change.
        gConsulta->CampoDevuelto = QStringLiteral("IdComprobante");
        gConsulta->ConsultaSearch(sql, nullptr, QString(), QString(), QString(), QString(), false, QString());
        pedido = gFunciones->ValorCampo(gConsulta->ValorDevuelto).toString();
    });
    if (!r.activa() || pedido.trimmed().isEmpty())
        return;
    ado::Recordset rs;
    r.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC='NP' AND IDCOMPROBANTE=") + Literal(pedido);
        gDB->AbrirRecordset(sql, rs);
    });
    bool hay = false;
    // BOF on a recordset just opened means it has no rows. If the read itself failed, hay also
    // stays false, which is why the message below asks r.activa() as well before speaking of a
    // deleted order.
    r.paso([&] { hay = !rs.BOF(); });
    // Deleted by another program since the lookup handed it over: told as
    // when it goes while the change is made.
    if (!hay && r.activa())
        r.paso([&] { vb::MsgBox(MensajeDocumentoBorrado(QStringLiteral("NP"), pedido), vb::vbInformation, kAvisoUsuario); });
    if (hay) {
        r.paso([&] {
            const QString id = pedido.trimmed();
            // Both keys are cut into branch, number and letter: "000100000123X" gives "0001" from
            // position 1, "00000123" from position 5 and "X" from position 13. The trip fills the
            // plain columns under 'VJ' and the order the _ORIGEN ones under 'NP'. The values
            // follow the column list by position, so the two must be changed together.
            const QString enlace =
                QStringLiteral(" insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, "
                               "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                               "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN)")
                + QStringLiteral("values(") + Literal(gFunciones->ValorCampo(rs[QStringLiteral("Cuenta")].Value()).toString())
                + QStringLiteral(", 'VJ' ") + QStringLiteral(" , ") + Literal(vb::Mid(viaje, 1, 4)) + QStringLiteral(" , ")
                + Literal(vb::Mid(viaje, 5, 8)) + QStringLiteral(" , ") + Literal(vb::Mid(viaje, 13)) + QStringLiteral(" , ")
                + QStringLiteral("'NP'") + QStringLiteral(" , ") + Literal(vb::Mid(id, 1, 4)) + QStringLiteral(" , ")
                + Literal(vb::Mid(id, 5, 8)) + QStringLiteral(" , ") + Literal(vb::Mid(id, 13, 1)) + QStringLiteral(" , ")
                + gDB->SQLValue(rs[QStringLiteral("Importe")].Value(), QStringLiteral("@")).toString()
                + QStringLiteral(" , ") + Literal(viaje) + QStringLiteral(" , ") + Literal(pedido) + QStringLiteral(" , ")
                + Literal(QStringLiteral("0")) + QStringLiteral(") ");
            // The order joins the trip with the trip's totals, in one unit
            // that reads with it the trip's state and where the order is:
            // a trip another workstation finalised or annulled since it was
            // shown takes nothing, and an order another workstation put on
            // a trip (or annulled) since the lookup stays where it is.
            CambioDeViajes cambio;
            // The returns in this block leave just the lambda; the recordset is still closed by
            // the last step of the method.
            if (!AbreSobreElViajeMostrado(cambio, viaje,
                                          QStringLiteral("La NP ") + id + QStringLiteral(" no se inserto: no se grabo nada.")))
                return;
            // Deleted by another program since the lookup: nothing to link.
            if (!DocumentoExiste(QStringLiteral("NP"), id)) {
                cambio.Deshacer();
                vb::MsgBox(MensajeDocumentoBorrado(QStringLiteral("NP"), id), vb::vbInformation, kAvisoUsuario);
                return;
            }
            // A non-empty answer is the trip that holds the order. It also picks the wording
            // below, so an order both on a trip and annulled is reported as being on the trip.
            const QString otro = ViajeDelDocumento(QStringLiteral("NP"), id, QStringLiteral("0"), QString());
            if (!otro.isEmpty() || DocumentoAnulado(QStringLiteral("NP"), id)) {
                cambio.Deshacer();
                vb::MsgBox(QStringLiteral("La NP ") + id
                               + (otro.isEmpty() ? QStringLiteral(" se encuentra anulada!!!")
                                                 : QStringLiteral(" se encuentra en el reparto ") + otro + QStringLiteral("!!!")),
                           vb::vbInformation, kAvisoUsuario);
                return;
            }
            // Delivered on the trip's day, read with the change, as every
            // document that joins a trip (the lookup has just shown today's
            // date in the header's field).
            const QString asigna = QStringLiteral(" Update v_mv_cpte set fechaEntrega = ")
                                   + LiteralFecha(FechaDelViaje(viaje)) + QStringLiteral(", IdReparto=-2 ")
                                   + QStringLiteral(" where tc = 'NP' and idcomprobante = ") + Literal(pedido);
            // The trip is named as changed before Confirmar, so that its totals belong to the same
            // unit. The statements below are chained: the first failure skips the others and
            // Confirmar, so a link without its mark on the order, or the reverse, is not
            // confirmed. FalloLaBase then tells a database failure from a refusal, whose text is
            // in Error().
            cambio.CambiaViaje(viaje);
            // Its stock rows go with it, as a save marks an order's.
            if (cambio.Ejecuta(asigna) && cambio.Ejecuta(enlace)
                && cambio.Ejecuta(SentenciaControlaStock(viaje, QStringLiteral("NP"), id, QStringLiteral("0")))
                && cambio.Confirmar())
                CargarCptesViaje();
            else if (cambio.FalloLaBase())
                AvisaFallo(cambio, QStringLiteral("La NP ") + id + QStringLiteral(" no se inserto: no se grabo nada."));
            else
                vb::MsgBox(cambio.Error(), vb::vbCritical, kAtencion);
        });
    }
    r.paso([&] { gDB->CierraRecordset(rs); });
}

void frmReparto::QuitarPedido()
{
    // Works on the selected row, not on the ticked ones. A row that is no order goes through
    // Quitar; an order is checked, asked about, checked again inside the unit and then unlinked.
    const ElementoLista fila = ListView1->SelectedItem();
    const QString viaje = ClaveMostrada;
    if (!fila.valido() || viaje.isEmpty())
        return;
    if (fila.SubItems(1).trimmed().compare(QLatin1String("NP"), Qt::CaseInsensitive) != 0) {
        // Cells 14 and 15 hold the type and id of the document the shown one was made from. When
        // cell 14 is filled, that source document is what is on the trip and what must be taken
        // off, not the one displayed in cells 1 and 2.
        const bool derivada = !fila.SubItems(14).trimmed().isEmpty();
        // A row standing for an order is refused here with its own explanation, before Quitar is
        // reached.
        if (derivada && FilaDeUnPedido(fila)) {
            vb::MsgBox(RechazoFilaDeUnPedido(fila), vb::vbInformation, kAvisoUsuario);
            return;
        }
        // A document of the trip that is no order (a delivery note, or
        // the one an invoice shown in its place was made from) leaves it
        // as the list's other commands take it off.
        QString clave = derivada ? fila.SubItems(15) : fila.SubItems(2);
        QString tc = derivada ? fila.SubItems(14) : fila.SubItems(1);
        bool sinAviso = false;
        // Cleared first, so that the value tested after Quitar tells of this call and not of an
        // earlier one. When the trip was closed meanwhile there is nothing on screen to refresh.
        ViajeCerrado = false;
        Quitar(clave, tc, sinAviso);
        // The list and its counters as the trip stands now.
        if (!ViajeCerrado)
            ViajeComoEsta();
        return;
    }
    const QString pedido = fila.SubItems(2);
    // Looks for documents made from the order. The trip's own link is a row of this table too, so
    // without TC<>'VJ' an order on a trip would always seem to have been used.
    QString sql = QStringLiteral("SELECT * FROM MV_APLICACION WHERE TCO_ORIGEN='NP' AND IDCOMPROBANTE_ORIGEN=")
                  + Literal(pedido) + QStringLiteral(" AND TC<>'VJ'");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // This first look spares the operator a question whose answer could not be carried out; the
    // look that decides is the one repeated within the unit.
    if (!rs.BOF()) {
        vb::MsgBox(QStringLiteral("La NP ") + pedido
                       + QStringLiteral(" no se puede quitar del reparto porque tiene comprobantes aplicados!!!") + kCRLF
                       + QStringLiteral("Para quitar la NP debe anular previamente los comprobantes aplicados a la misma.")
                       + kCRLF + gFunciones->ValorCampo(rs[QStringLiteral("TC")].Value()).toString() + QStringLiteral(" ")
                       + gFunciones->ValorCampo(rs[QStringLiteral("IdComprobante")].Value()).toString(),
                   vb::vbInformation, kAvisoUsuario);
    } else if (vb::MsgBox(QStringLiteral("¿Está seguro de quitar la NP ") + pedido
                              + QStringLiteral(" del reparto actual?"),
                          vb::vbYesNo + vb::vbQuestion, kAtencion)
               == vb::vbYes) {
        // Closed before the unit begins, and before the returns that follow. The refusal above and
        // a "no" to the question reach the close at the end of the method instead.
        gDB->CierraRecordset(rs);
        // The order leaves the trip with the trip's totals, in one unit that
        // reads with it the trip's state, whether it is still on the trip
        // and whether a document was made from it meanwhile.
        CambioDeViajes cambio;
        if (!AbreSobreElViajeMostrado(cambio, viaje,
                                      QStringLiteral("La NP ") + pedido + QStringLiteral(" sigue en el reparto ") + viaje
                                          + QStringLiteral(": no se grabo nada.")))
            return;
        QString aplicado;
        {
            // The same query again: the question box may have stood open for a long time, and a
            // document made from the order meanwhile must stop the removal.
            QString sqlAplicados = sql;
            ado::Recordset aplicados;
            gDB->AbrirRecordset(sqlAplicados, aplicados);
            if (ado::HayFila(aplicados))
                aplicado = gFunciones->ValorCampo(aplicados[QStringLiteral("TC")].Value()).toString() + QStringLiteral(" ")
                           + gFunciones->ValorCampo(aplicados[QStringLiteral("IdComprobante")].Value()).toString();
            gDB->CierraRecordset(aplicados);
        }
        if (!aplicado.isEmpty()) {
            cambio.Deshacer();
            vb::MsgBox(QStringLiteral("La NP ") + pedido
                           + QStringLiteral(" no se puede quitar del reparto porque tiene comprobantes aplicados!!!") + kCRLF
                           + QStringLiteral("Para quitar la NP debe anular previamente los comprobantes aplicados a la misma.")
                           + kCRLF + aplicado,
                       vb::vbInformation, kAvisoUsuario);
            return;
        }
        // Stays 0 both when no row matched and when the DELETE failed. Hence hecho is tested along
        // with it: a failed statement must fall through to the error messages, not be told as an
        // order already taken off.
        long quitados = 0;
        const bool hecho =
            cambio.Ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE TC='VJ' AND IDCOMPROBANTE=") + Literal(viaje)
                               + QStringLiteral(" AND TCO_ORIGEN='NP' AND IDCOMPROBANTE_ORIGEN=") + Literal(pedido),
                           &quitados);
        if (hecho && quitados == 0) {
            // Another workstation took it off the trip meanwhile.
            cambio.Deshacer();
            AvisaQueNoEstaban({QStringLiteral("NP ") + pedido.trimmed()});
            CargarCptesViaje();
            return;
        }
        // Reached with hecho false as well; the chain below then stops at its first term and goes
        // on to the messages. On success the order's idreparto returns to 0, so the lookup of
        // InsertarPedido no longer leaves it out as being on a trip.
        cambio.CambiaViaje(viaje);
        // Its stock rows leave the trip with it.
        if (hecho
            && cambio.Ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO=0 WHERE TC='NP' AND IDCOMPROBANTE=")
                              + Literal(pedido))
            && cambio.Ejecuta(SentenciaLiberaStock(viaje, QStringLiteral("NP"), pedido))
            && cambio.Confirmar())
            CargarCptesViaje();
        else if (cambio.FalloLaBase())
            AvisaFallo(cambio, QStringLiteral("La NP ") + pedido + QStringLiteral(" sigue en el reparto ") + viaje
                                   + QStringLiteral(": no se grabo nada."));
        else
            vb::MsgBox(cambio.Error(), vb::vbCritical, kAtencion);
        return;
    }
    gDB->CierraRecordset(rs);
}

// ---------------------------------------------------------------- finalising

void frmReparto::cmdFinalizar_Click()
{
    // The shown list is asked first because it needs no database: an NP row still in it means an
    // order without a document made from it. The count inside the unit repeats the rule on the
    // stored links, for orders the list does not show yet.
    auto filas = ListView1->ListItems();
    for (long i = 1; i <= filas.Count(); ++i) {
        if (filas(i).SubItems(1).compare(QLatin1String("NP"), Qt::CaseInsensitive) == 0) {
            vb::MsgBox(QStringLiteral("El reparto no puede ser finalizado ya que hay NP sin aplicación "
                                      "(RM/FC)")
                           + kCRLF
                           + QStringLiteral("Para finalizar un reparto deben estar todas las NP aplicadas a comprobantes "
                                            "tales como RM/FC, en cualquier caso quite o anule las NPs sin "
                                            "aplicación para poder finalizar el reparto"),
                       vb::vbInformation, kAvisoUsuario);
            return;
        }
    }
    // Only the stored trip on screen is finalised.
    const QString viaje = ClaveMostrada;
    if (viaje.isEmpty())
        return;
    // Asked before the unit is opened, so the wait for an answer does not hold it.
    if (vb::MsgBox(QStringLiteral("¿Está seguro de querer finalizar el reparto actual?")
                       + kCRLF
                       + QStringLiteral("Después de su finalización no podrá "
                                        "realizar ningún cambio sobre él")
                       + kCRLF + QStringLiteral("¿Confirma?"),
                   vb::vbYesNo + vb::vbQuestion, kAtencion)
        != vb::vbYes)
        return;
    // Finalised in one unit that reads with it the trip's state and its
    // orders: a trip another workstation finalised or annulled meanwhile
    // stays as it is, and an order another workstation put on it since the
    // list was read, with no document made from it, keeps it open. Its
    // stored totals are set from its documents as it closes.
    CambioDeViajes cambio;
    // The unit is opened here and not through AbreSobreElViajeMostrado because a trip that no
    // longer exists gets its own message and leaves the window as it is.
    if (!cambio.Abierto()) {
        AvisaFallo(cambio, QStringLiteral("El reparto ") + viaje + QStringLiteral(" no fue finalizado: no se grabo nada."));
        return;
    }
    const EstadoViaje estado = cambio.Estado(viaje);
    if (estado == EstadoViaje::Finalizado || estado == EstadoViaje::Anulado) {
        cambio.Deshacer();
        CierraViajeMostrado(estado);
        return;
    }
    if (estado == EstadoViaje::Inexistente) {
        cambio.Deshacer();
        vb::MsgBox(QStringLiteral("El reparto ") + viaje + QStringLiteral(" no se encontro: no fue finalizado."),
                   vb::vbExclamation, kAvisoUsuario);
        return;
    }
    bool conPedidos = false;
    {
        // Counts the trip's orders that have no link other than to a trip. An order with rows
        // under VJ and RM is not counted; one with its VJ row alone gives N = 1 and keeps the trip
        // open.
        QString sqlPedidos = QStringLiteral("SELECT COUNT(*) AS N FROM MV_APLICACION A WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = ")
                             + Literal(viaje)
                             + QStringLiteral(" AND A.TCO_ORIGEN = 'NP' AND NOT EXISTS (SELECT 1 FROM MV_APLICACION D "
                                              "WHERE D.TCO_ORIGEN = 'NP' AND D.IDCOMPROBANTE_ORIGEN = "
                                              "A.IDCOMPROBANTE_ORIGEN AND D.TC <> 'VJ')");
        ado::Recordset pedidos;
        gDB->AbrirRecordset(sqlPedidos, pedidos, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        conPedidos = ado::HayFila(pedidos) && pedidos[QStringLiteral("N")].Value().toLong() > 0;
        gDB->CierraRecordset(pedidos);
    }
    if (conPedidos) {
        cambio.Deshacer();
        vb::MsgBox(QStringLiteral("El reparto no puede ser finalizado ya que hay NP sin aplicación (RM/FC)") + kCRLF
                       + QStringLiteral("Para finalizar un reparto deben estar todas las NP aplicadas a comprobantes "
                                        "tales como RM/FC, en cualquier caso quite o anule las NPs sin aplicación para "
                                        "poder finalizar el reparto"),
                   vb::vbInformation, kAvisoUsuario);
        // Reloaded so that the order which stopped the finalising, perhaps added from another
        // workstation, appears in the list.
        CargarCptesViaje();
        return;
    }
    // Dates are numbers of days with the time as the fraction, so trunc keeps the server's day
    // alone: 45000.75 becomes 45000. The WHERE repeats the state already read, and an annulled or
    // finalised trip cannot have its date overwritten; ISNULL counts a null ANULADO as not
    // annulled.
    const QString sql = QStringLiteral("UPDATE MV_VIAJES SET FECHA_FINALIZACION=")
                        + LiteralFecha(std::trunc(FechaServidor()))
                        + QStringLiteral(" WHERE TC='VJ' AND IDCOMPROBANTE=") + Literal(viaje)
                        + QStringLiteral(" AND ISNULL(ANULADO, 0) = 0 AND FECHA_FINALIZACION IS NULL");
    cambio.CambiaViaje(viaje);
    // Confirmar runs just when the UPDATE went through. On either failure the window keeps showing
    // the trip, since Inicializa comes after this return.
    if (!cambio.Ejecuta(sql) || !cambio.Confirmar()) {
        if (cambio.FalloLaBase())
            AvisaFallo(cambio, QStringLiteral("El reparto ") + viaje + QStringLiteral(" no fue finalizado: no se grabo nada."));
        else
            vb::MsgBox(cambio.Error());
        return;
    }
    vb::MsgBox(QStringLiteral("Reparto finalizado con éxito!!!"), vb::vbInformation, kAvisoUsuario);
    Inicializa();
}

// ---------------------------------------------------------------- the list's menu

void frmReparto::ListView1_MouseUp(int Button, int Shift, float x, float y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    errores::Rutina r([](const vb::ErrorVB& error) { return gFunciones->TrataError(error); });
    // The menu needs a selected order or delivery note, the right button, which is 2 here, and
    // CmTodos enabled; any other case leaves without showing it.
    if (ListView1->ListItems().Count() == 0)
        return;
    const ElementoLista fila = ListView1->SelectedItem();
    if (!fila.valido())
        return;
    const QString tc = fila.SubItems(1).trimmed();
    const QString id = fila.SubItems(2);
    if (tc.compare(QLatin1String("NP"), Qt::CaseInsensitive) != 0 && tc.compare(QLatin1String("RM"), Qt::CaseInsensitive) != 0)
        return;
    if (Button != 2 || !CmTodos->isEnabled())
        return;
    FrmMenus& menus = FrmMenus::instancia();
    // The menu form is one shared instance. If the menu is dismissed without a choice, an answer
    // left from an earlier use would otherwise be carried out on this row.
    r.paso([&] { menus.PRespuesta.clear(); });
    r.paso([&] {
        // An RM row can be neither modified as an order nor turned into another RM, so both
        // entries are greyed. They are set on each opening, because the shared menu keeps the
        // state of the last one.
        const bool remito = fila.SubItems(1).compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0;
        menus.mnu_RepartoGenerarRM->setEnabled(!remito);
        menus.mnu_RepartoModificarNP->setEnabled(!remito);
    });
    r.paso([&] { menus.PopupMenu(menus.mnu_Reparto); });
    r.paso([&] {
        // The answer is turned into a program and a parameter joined with "|". Annulling the RM
        // 000100000123X sends "V_RM|000100000123X"; generating an RM sends "RM|NP" followed by the
        // order's id and the trip's key without a separator. No answer, or an unknown one, returns
        // before the launcher.
        const QString respuesta = menus.PRespuesta;
        QString programa;
        QString parametro;
        if (respuesta.compare(QLatin1String("Modificar"), Qt::CaseInsensitive) == 0) {
            programa = QStringLiteral("shell:") + kProgramaVentas;
            parametro = QStringLiteral("ModificacionPedidos|") + id;
        } else if (respuesta.compare(QLatin1String("Anular"), Qt::CaseInsensitive) == 0) {
            programa = QStringLiteral("shell:") + kProgramaAnulaciones;
            parametro = QStringLiteral("V_") + fila.SubItems(1) + QStringLiteral("|") + id;
        } else if (respuesta.compare(QLatin1String("GenerarRM"), Qt::CaseInsensitive) == 0) {
            programa = QStringLiteral("shell:") + kProgramaVentas;
            parametro = QStringLiteral("RM|NP") + id + ClaveViaje();
        } else {
            return;
        }
        // The launcher takes its arguments by reference, so it needs a variable here although the
        // result is not read afterwards.
        qint32 resultado = 0;
        lanzador()(programa, parametro, resultado);
    });
}

void frmReparto::ConectaQuitar()
{
    // To be called once, since a repeated connect would run each command twice per click. These
    // four handlers are called directly, while cmdFinalizar_Click runs through Evento: an error
    // leaving one of the four does not pass through it.
    connect(CmdPendiente, &QPushButton::clicked, this, [this] { CmdPendiente_Click(); });
    connect(CmdMoverZona, &QPushButton::clicked, this, [this] { CmdMoverZona_Click(); });
    connect(CmdMover, &QPushButton::clicked, this, [this] { CmdMover_Click(); });
    connect(CmdQuitar, &QPushButton::clicked, this, [this] { CmdQuitar_Click(); });
    connect(cmdFinalizar, &QPushButton::clicked, this,
            [this] { Evento("cmdFinalizar_Click", [this] { cmdFinalizar_Click(); }); });
}
