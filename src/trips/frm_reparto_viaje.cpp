// A stored trip on screen: its header, vehicle, documents and the annulled
// mark; and its annulment, which sends its documents back to the pool.

#include "trips/frm_reparto.h"

#include "common/dibuja_porcentaje.h"
#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/fechas_base.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "trips/aviso_espera.h"
#include "trips/cambio_viajes.h"
#include "trips/entrega_del_viaje.h"
#include "trips/sentencias_viaje.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

using namespace sentencias_viaje;

namespace {

const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");
const QString kTituloAviso = QStringLiteral("Aviso al Operador");
const QString kAtencion = QStringLiteral("Atención");

bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString Valor(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorCampo(rs[campo].Value()).toString();
}

} // namespace

// ---------------------------------------------------------------- the trip

void frmReparto::MostrarViaje()
{
    AvisoEspera aviso;
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        EsViajeExistente = true;
        CmdMover->setVisible(true);
    });
    for (QWidget* elemento : ElementosTxtfields()) {
        auto* campo = qobject_cast<QLineEdit*>(elemento);
        const QString dato = campo->property("DataField").toString();
        static const char* const columnas[] = {"NUMERO", "Vehiculo", "Chofer", "Fecha", "Precinto",
                                               "SUCURSAL", "LETRA", "OBSERVACIONES", "NOMBRE_CHOFER"};
        for (const char* columna : columnas) {
            if (!Igual(dato, columna))
                continue;
            // A column the recordset does not have leaves the field as it was.
            r.paso([&] {
                QString texto = Valor(RsGeneral, columna).trimmed();
                // The trip date reads as a new trip's does.
                if (Igual(dato, "Fecha") && vb::IsDate(vb::Variant(texto)))
                    texto = TextoFechaCampo(vb::CDate(vb::Variant(texto)), FmtFecha());
                campo->setText(texto);
            });
        }
    }
    r.paso([&] { CampoValida(CampoPorDataField(QStringLiteral("vehiculo"))); });
    r.paso([&] { CargarCptesViaje(); });
    QString clave;
    r.paso([&] {
        clave = ClaveViaje();
        QString sql = QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE anulado='1' and TC='VJ' AND IDCOMPROBANTE=")
                      + Literal(clave);
        gDB->AbrirRecordset(sql, RsGeneral, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    });
    r.paso([&] {
        const bool anulado = !RsGeneral.BOF();
        LblAnulado->setText(anulado ? QStringLiteral("Anulado") : QString());
        LblAnulado->setVisible(anulado);
    });
    r.paso([&] {
        if (UsaPedidos) {
            CmTodos->setText(QStringLiteral("Insertar"));
            CmdBorrar->setText(QStringLiteral("Quitar"));
        }
    });
    // The annulment and the trip commands work on this key, not on what the
    // header fields hold when they run.
    ClaveMostrada = clave;
}

void frmReparto::MuestraViajeGrabado()
{
    // The number check shows a stored trip only once no save runs.
    GrabandoViaje = false;
    CampoValida(CampoPorDataField(QStringLiteral("NUMERO")));
    CargarZonasPendientes();
}

void frmReparto::TrasGrabar(errores::Rutina& r)
{
    if (ImpresionFallida) {
        // The documents are on the stored trip: shown as such, nothing of it
        // is left to save a second time, and its papers can be asked again.
        r.paso([&] { MuestraViajeGrabado(); });
        return;
    }
    r.paso([&] { CargarZonasPendientes(); });
    r.paso([&] { Inicializa(); });
    r.paso([&] { InicializaDetalle(); });
    r.paso([&] { AsignarNumeroComprobante(); });
}

// The number fields back to the trip on screen, whatever they were edited
// to.
static void VuelveAlViajeMostrado(frmReparto& v)
{
    v.CampoPorDataField(QStringLiteral("SUCURSAL"))->setText(vb::Mid(v.ClaveMostrada, 1, 4));
    v.CampoPorDataField(QStringLiteral("NUMERO"))->setText(vb::Mid(v.ClaveMostrada, 5, 8));
    v.CampoPorDataField(QStringLiteral("LETRA"))->setText(vb::Mid(v.ClaveMostrada, 13));
}

void frmReparto::MuestraViajeAnulado()
{
    if (!EsViajeExistente || ClaveMostrada.isEmpty())
        return;
    VuelveAlViajeMostrado(*this);
    CampoValida(CampoPorDataField(QStringLiteral("NUMERO")));
    // Its documents went back to the pool.
    CargarZonasPendientes();
}

void frmReparto::ViajeSinDocumentos()
{
    if (EsViajeExistente && !ClaveMostrada.isEmpty()) {
        VuelveAlViajeMostrado(*this);
        RecuentaViaje();
    }
    CargarZonasPendientes();
}

void frmReparto::ViajeConDocumento(const QString& TC, const QString& IdComprobante)
{
    if (EsViajeExistente && !ClaveMostrada.isEmpty()) {
        VuelveAlViajeMostrado(*this);
        LeeCptesViaje(TC, IdComprobante);
    }
    CargarZonasPendientes();
}

void frmReparto::ViajeComoEsta()
{
    if (EsViajeExistente && !ClaveMostrada.isEmpty()) {
        VuelveAlViajeMostrado(*this);
        CargarCptesViaje();
    }
    CargarZonasPendientes();
}

// ---------------------------------------------------------------- annulment

void frmReparto::BorrarComando(errores::Rutina& r)
{
    // Only the stored trip on screen can be annulled, and never once it is
    // finalised or annulled.
    if (ClaveMostrada.isEmpty())
        return;
    EstadoViaje estado = EstadoViaje::Inexistente;
    r.paso([&] { estado = EstadoDelViaje(ClaveMostrada); });
    if (estado != EstadoViaje::Abierto || !r.activa())
        return;
    if (vb::MsgBox(QStringLiteral("Confirma la baja de este Viaje?"), vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2,
                   kAtencion + QStringLiteral("!"))
        != vb::vbYes)
        return;
    // Another workstation may have finalised or annulled it while the
    // question was on screen: a closed trip keeps its documents.
    r.paso([&] { estado = EstadoDelViaje(ClaveMostrada); });
    if (!r.activa())
        return;
    if (estado != EstadoViaje::Abierto) {
        vb::MsgBox(MensajeViajeCerrado(estado), vb::vbInformation, QStringLiteral("Aviso al Usuario"));
        return;
    }
    r.paso([&] {
        EsViajeNuevo = false;
        EsAnulacion = true;
        EsViajeExistente = false;
    });
    r.paso([&] {
        PicMsg->show();
        GrabarViaje(false);
        PicMsg->hide();
    });
    if (HuboError || !r.activa())
        return;
    // Its documents are back in the pool.
    r.paso([&] { CargarZonasPendientes(); });
    r.paso([&] { Inicializa(); });
    r.paso([&] {
        QLineEdit* numero = txtfields(0);
        numero->setFocus();
        numero->setSelection(0, int(numero->text().size()));
    });
}

namespace {

// One link of the trip being annulled.
struct Enlace {
    long id = 0;
    QString tc;
    QString documento;
    QString complemento;
    QString Nombre() const { return tc + QStringLiteral(" ") + documento; }
};

// Links released per transaction: each transaction ends with the recount of
// the trip over what is left on it, so a few large ones keep the whole
// annulment's cost in line with its documents.
constexpr long kEnlacesPorTramo = 100;

} // namespace

void frmReparto::AnulaViaje(errores::Rutina& r)
{
    bool descarga = false;
    const QString clave = ClaveMostrada;
    auto* barra = qobject_cast<QLabel*>(PicMsg);
    r.paso([&] { descarga = DescargaPorViaje(); });
    const QString controlado = QStringLiteral("VJ ") + clave;
    const QString delViaje = QStringLiteral(" FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = ") + Literal(clave);
    long total = 0;
    r.paso([&] {
        ado::Recordset rs;
        QString sql = QStringLiteral("SELECT COUNT(*) AS N") + delViaje;
        gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        total = ado::HayFila(rs) ? rs[QStringLiteral("N")].Value().toLong() : 0;
        gDB->CierraRecordset(rs);
    });
    if (!r.activa())
        return;

    // One document back to the pool in the unit: its link, the trip's mark
    // on its stock and, when configured, what the load guide posted for it
    // whichever trip posted it (DevuelveEntrega), and its state. A link
    // another workstation took away meanwhile leaves the document where it
    // is now.
    auto libera = [&](CambioDeViajes& cambio, const Enlace& e) {
        long borradas = 0;
        if (!cambio.Ejecuta(QStringLiteral(" DELETE MV_APLICACION WHERE ID = ") + QString::number(e.id)
                                + QStringLiteral(" AND TC = 'VJ' AND IDCOMPROBANTE = ") + Literal(clave),
                            &borradas))
            return false;
        if (borradas == 0)
            return true;
        cambio.CambiaViaje(clave);
        const QString documento = QStringLiteral(" WHERE TC = ") + Literal(e.tc) + QStringLiteral(" AND IDCOMPROBANTE = ")
                                  + Literal(e.documento) + QStringLiteral(" AND IDCOMPLEMENTO = ") + Literal(e.complemento);
        if (!DevuelveEntrega(cambio, descarga, e.tc, e.documento, e.complemento))
            return false;
        // Waiting again only when no other trip link of it is left (older
        // data may hold a second one), whose trip then takes its stock.
        return cambio.Ejecuta(SentenciaLiberaStock(clave, e.tc, e.documento, e.complemento))
               && cambio.Ejecuta(QStringLiteral(" UPDATE V_MV_CPTE SET IDREPARTO = -1") + documento
                                 + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM MV_APLICACION A WHERE A.TC = 'VJ' AND "
                                                  "A.TCO_ORIGEN = ")
                                 + Literal(e.tc) + QStringLiteral(" AND A.IDCOMPROBANTE_ORIGEN = ") + Literal(e.documento)
                                 + QStringLiteral(" AND ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') = ") + Literal(e.complemento)
                                 + QStringLiteral(")"));
    };

    // The trip's links still there after `desde`, read in the unit: what
    // another workstation put on the trip while it was being annulled is
    // released as well.
    auto siguientes = [&](long desde) {
        std::vector<Enlace> tramo;
        ado::Recordset rs;
        QString sql = QStringLiteral("SELECT TOP ") + QString::number(kEnlacesPorTramo)
                      + QStringLiteral(" ID, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN") + delViaje
                      + QStringLiteral(" AND ID > ") + QString::number(desde) + QStringLiteral(" ORDER BY ID");
        gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        for (; ado::HayFila(rs) && !rs.EOF_(); rs.MoveNext()) {
            Enlace e;
            e.id = rs[QStringLiteral("ID")].Value().toLong();
            e.tc = Valor(rs, "TCO_ORIGEN").trimmed();
            e.documento = Valor(rs, "IDCOMPROBANTE_ORIGEN").trimmed();
            e.complemento = Valor(rs, "IDCOMPLEMENTO_ORIGEN").trimmed();
            if (e.complemento.isEmpty())
                e.complemento = QStringLiteral("0");
            tramo.push_back(e);
        }
        gDB->CierraRecordset(rs);
        return tramo;
    };

    long liberados = 0;
    long vistos = 0;
    long ultimo = 0;
    QStringList retenidos;
    QString detenido;
    EstadoViaje cerrado = EstadoViaje::Abierto;
    bool anulado = false;
    // The bar is drawn again only when the whole percentage it shows moves.
    const QString leyenda = QStringLiteral("Actualizando Datos... Espere por favor... ");
    QString mostrado;
    auto avanza = [&] {
        ++vistos;
        const vb::Variant porcentaje(double(qMin(vistos, total)) * 100.0 / double(qMax(total, 1L)));
        const QString texto = TextoPorcentaje(porcentaje, leyenda);
        if (texto == mostrado)
            return;
        mostrado = texto;
        DibujaPorcentaje(barra, porcentaje, 255, leyenda);
    };
    // Each unit reads the trip's state with its change: a trip another
    // workstation finalised or annulled meanwhile keeps what it has.
    auto abre = [&](CambioDeViajes& cambio) {
        if (!cambio.Abierto()) {
            detenido = cambio.Error();
            return false;
        }
        const EstadoViaje estado = cambio.Estado(clave);
        if (estado == EstadoViaje::Abierto)
            return true;
        cambio.Deshacer();
        cerrado = estado;
        return false;
    };
    while (r.activa() && !anulado && detenido.isEmpty() && cerrado == EstadoViaje::Abierto) {
        CambioDeViajes cambio;
        if (!abre(cambio))
            break;
        std::vector<Enlace> tramo;
        r.paso([&] { tramo = siguientes(ultimo); });
        if (!r.activa())
            break;
        if (tramo.empty()) {
            // Every link released (those a refusal kept stay, and so does
            // the trip): its stock marks go, it is annulled with nothing on
            // it, and its totals are counted over nothing.
            long quedan = 0;
            r.paso([&] {
                ado::Recordset rs;
                QString sql = QStringLiteral("SELECT COUNT(*) AS N") + delViaje;
                gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
                quedan = ado::HayFila(rs) ? rs[QStringLiteral("N")].Value().toLong() : 0;
                gDB->CierraRecordset(rs);
            });
            if (!r.activa() || quedan > 0)
                break;
            cambio.CambiaViaje(clave);
            // One statement frees every stock row the trip still marks.
            r.paso([&] {
                DibujaPorcentaje(barra, vb::Variant(100.0), 255, QStringLiteral("Borrando Datos... Espere por favor... "));
            });
            if (cambio.Ejecuta(QStringLiteral(" UPDATE V_MV_STOCK SET ControladoPor = '' WHERE ControladoPor = ")
                               + Literal(controlado))
                && cambio.Ejecuta(QStringLiteral(" UPDATE mv_VIAJES SET ANULADO=1 WHERE TC='VJ' AND IDCOMPROBANTE=")
                                  + Literal(clave))
                && cambio.Confirmar())
                anulado = true;
            else
                detenido = cambio.Error();
            break;
        }
        bool todos = true;
        for (const Enlace& e : tramo) {
            r.paso(avanza);
            if (!libera(cambio, e)) {
                todos = false;
                break;
            }
        }
        if (todos && cambio.Confirmar()) {
            liberados += long(tramo.size());
            ultimo = tramo.back().id;
            continue;
        }
        if (cambio.FalloLaBase()) {
            detenido = cambio.Error();
            break;
        }
        // A document the database refused: the others of the stretch go one
        // by one, each in a unit of its own, and it stays on the trip.
        cambio.Deshacer();
        vistos -= long(tramo.size());
        for (const Enlace& e : tramo) {
            r.paso(avanza);
            CambioDeViajes uno;
            if (!abre(uno))
                break;
            if (libera(uno, e) && uno.Confirmar())
                ++liberados;
            else if (uno.FalloLaBase())
                detenido = uno.Error();
            else
                retenidos << e.Nombre() + QStringLiteral(" (") + uno.Error() + QStringLiteral(")");
            if (!detenido.isEmpty())
                break;
            ultimo = e.id;
        }
    }
    ClaveDuplicada = false;
    HuboError = !anulado;
    if (anulado || !r.activa())
        return;
    // What stops the annulment is told once, with how far it got.
    const QString hechos = QStringLiteral("Se liberaron %1 de %2 comprobantes del viaje %3")
                               .arg(liberados)
                               .arg(qMax(total, liberados + long(retenidos.size())))
                               .arg(clave);
    if (cerrado != EstadoViaje::Abierto) {
        vb::MsgBox(MensajeViajeCerrado(cerrado) + (liberados > 0 ? kCRLF + hechos + QStringLiteral(".") : QString()),
                   vb::vbInformation, QStringLiteral("Aviso al Usuario"));
        return;
    }
    QString texto;
    if (!detenido.isEmpty())
        texto = QStringLiteral("La anulacion del viaje ") + clave + QStringLiteral(" se detuvo: ") + detenido + kCRLF
                + hechos + QStringLiteral(", que no fue anulado. Anule el viaje nuevamente para terminar.");
    if (!retenidos.isEmpty())
        texto += (texto.isEmpty() ? QString() : kCRLF) + QStringLiteral("Los siguientes comprobantes no fueron liberados del viaje ")
                 + clave + QStringLiteral(", que no fue anulado:") + kCRLF + retenidos.join(kCRLF);
    if (texto.isEmpty())
        texto = hechos + QStringLiteral(", que no fue anulado.");
    vb::MsgBox(texto, vb::vbExclamation, kTituloAviso);
    // The trip on screen shows what is left on it, ready to be annulled again.
    r.paso([&] {
        VuelveAlViajeMostrado(*this);
        CampoValida(CampoPorDataField(QStringLiteral("NUMERO")));
    });
    HuboError = true;
}
