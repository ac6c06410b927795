// The trip save: the trip header with its numbering book in one transaction,
// then every ticked document handed over to the trip, each in a transaction
// of its own, and the print choice after it.

#include "trips/frm_reparto.h"

#include "common/accion_comprobante.h"
#include "common/dibuja_porcentaje.h"
#include "common/frm_impresion.h"
#include "common/guion_transaccion.h"
#include "data/db_dll.h"
#include "data/fechas_base.h"
#include "platform/ado/rechazos.h"
#include "data/transaccion_bd.h"
#include "documents/caja_edicion_qt.h"
#include "documents/clscmncptes.h"
#include "documents/numeracion.h"
#include "documents/vista_grilla.h"
#include "platform/ado/constantes.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/doevents.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "startup/configuracion.h"
#include "startup/configuracion_retenida.h"
#include "trips/cambio_viajes.h"
#include "trips/clave_viaje.h"
#include "trips/entrega_del_viaje.h"
#include "trips/filas_stock_directas.h"
#include "trips/lista_documentos.h"
#include "trips/sentencias_viaje.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <optional>
#include <utility>

using namespace sentencias_viaje;

namespace {

const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");
const QString kTituloAviso = QStringLiteral("Aviso al Operador");

} // namespace

void frmReparto::EjecutaLote(const QStringList& Sentencias, bool SilenciaClaveDuplicada)
{
    HuboError = false;
    qint32 nativo = 0;
    QString script;
    QString descripcion;
    GActualizarDatoScript(Sentencias, HuboError, nativo, SilenciaClaveDuplicada, false, script, descripcion, false);
    ClaveDuplicada = nativo == 2627;
    if (!HuboError || (SilenciaClaveDuplicada && ClaveDuplicada))
        return;
    AvisaLoteFallido(nativo, descripcion);
}

void frmReparto::AvisaLoteFallido(long nativo, const QString& descripcion)
{
    // The runner's text: the native number and description of each error,
    // one a line. A fault of the database itself is told as every trip
    // command tells it; anything else as the runner tells it.
    const QString prefijo = QString::number(nativo) + QStringLiteral(" : ");
    QString primera = descripcion.section(kCRLF, 0, 0);
    if (primera.startsWith(prefijo))
        primera = primera.mid(prefijo.size());
    if (FalloDeLaBase(nativo))
        vb::MsgBox(ado::TextoParaElOperador(nativo, primera) + kCRLF + QStringLiteral("El viaje ")
                       + (ClavePedida.isEmpty() ? ClaveViaje() : ClavePedida)
                       + QStringLiteral(" no se grabo: no se grabo nada."),
                   vb::vbExclamation, kTituloAviso);
    else
        vb::MsgBox(ado::AvisoDelError(nativo, primera, descripcion), vb::vbCritical,
                   QStringLiteral("Aviso al Operador!"));
}

void frmReparto::GrabarViaje(bool SinImprimir)
{
    HuboError = false;
    NumeroFueraDeTalonario = false;
    GrabacionDetenida = false;
    CampoRechazado = nullptr;
    errores::Rutina r([this](const vb::ErrorVB& error) {
        gFunciones->PunteroEspera(false);
        HuboError = true;
        return int(MensajeErrorGrabacion(error, QString()));
    });
    if (EsViajeNuevo) {
        GrabarViajeNuevo(r);
        if (!SinImprimir && r.activa())
            ImprimeTrasGrabar();
    } else if (EsViajeExistente) {
        if (!SinImprimir)
            ImprimeTrasGrabar();
    } else if (EsAnulacion) {
        AnulaViaje(r);
    }
}

void frmReparto::GrabarViajeNuevo(errores::Rutina& r)
{
    // Every document reads the same settings: once for the whole save; so
    // are the types and line limit its stock rows read when made directly.
    const ConfiguracionRetenida configuracion;
    const filas_stock::LecturasDelViaje lecturasStock;
    // The trip's day, read once: the header, its documents and their stock
    // take it in one form, with its four-digit year.
    QString fecha;
    bool fechaValida = false;
    r.paso([&] {
        const std::optional<double> leida = LeeFechaAlmacenable(CampoPorDataField(QStringLiteral("Fecha"))->text());
        fechaValida = leida.has_value();
        if (fechaValida)
            fecha = vb::TextoFecha(std::trunc(*leida));
    });
    if (!r.activa())
        return;
    if (!fechaValida) {
        vb::MsgBox(QStringLiteral("Debe informar una Fecha de Reparto Valida"), vb::vbInformation, kTituloAviso);
        HuboError = true;
        return;
    }
    // The key read from the three header boxes by the one reading of a trip
    // key, whether or not Enter was pressed in them: the book is checked and
    // the trip stored under that key, and the boxes show it.
    QLineEdit* cajas[] = {CampoPorDataField(QStringLiteral("SUCURSAL")), CampoPorDataField(QStringLiteral("NUMERO")),
                          CampoPorDataField(QStringLiteral("LETRA"))};
    // No number, for the books have none: their reason, nothing stored.
    bool sinNumero = false;
    r.paso([&] { sinNumero = AvisaSinNumeroDelViaje(); });
    if (sinNumero || !r.activa()) {
        NumeroFueraDeTalonario = sinNumero;
        HuboError = true;
        return;
    }
    QString rechazoClave;
    clave_viaje::Caja rechazada = clave_viaje::Caja::Numero;
    std::optional<clave_viaje::ClaveViaje> leida;
    r.paso([&] { leida = clave_viaje::Lee(cajas[0]->text(), cajas[1]->text(), cajas[2]->text(), rechazoClave, &rechazada); });
    if (!r.activa())
        return;
    if (!leida) {
        QLineEdit* caja = cajas[int(rechazada)];
        vb::MsgBox(rechazoClave, vb::vbInformation, QStringLiteral("Aviso al operador..."));
        caja->setFocus();
        CampoRechazado = caja;
        HuboError = true;
        return;
    }
    cajas[0]->setText(leida->sucursal);
    cajas[1]->setText(leida->numero);
    cajas[2]->setText(leida->letra);
    r.paso([&] { CampoRechazado = EncabezadoRechazado(); });
    if (!r.activa())
        return;
    if (CampoRechazado) {
        HuboError = true;
        return;
    }

    const QString clave = leida->Texto();
    QStringList sentencias;
    // The toolbar's committed-date stamp: tab 0's goes with each document
    // it stores, tab 1's clears with the trip; none on the other tabs.
    bool sellaMarcadas = false;
    const ListaDocumentos* listaSello = SellaEntregas ? ListaDelSello(sellaMarcadas) : nullptr;
    // The number is taken from its book or nothing is stored: the book is
    // read, its counter moved and the trip written in one transaction, so
    // no other workstation changes the book in between.
    auto fallaLaBase = [&](const vb::ErrorVB& e) {
        HuboError = true;
        ClaveDuplicada = false;
        const long nativo = NativoPrimerError();
        const QString descripcion = PrimerError().isEmpty() ? e.Description : PrimerError();
        AvisaLoteFallido(nativo, QString::number(nativo) + QStringLiteral(" : ") + descripcion + kCRLF);
    };
    std::optional<TransaccionBD> unidad;
    r.paso([&] {
        // A connection lost meanwhile is got back as for any statement
        // (the data layer asks and tells), before the transaction begins on it.
        if (!gDB->AsegurarConexion())
            return;
        try {
            unidad.emplace(gDB->gCnn);
        } catch (const vb::ErrorVB& e) {
            fallaLaBase(e);
        }
    });
    if (!unidad || !r.activa()) {
        HuboError = true;
        return;
    }
    bool delTalonario = false;
    QString fueraDeTalonario;
    r.paso([&] {
        delTalonario = NumeroEnTalonario(QStringLiteral("VJ"), leida->sucursal, leida->numero, leida->letra,
                                         fueraDeTalonario);
    });
    if (!delTalonario) {
        unidad->Deshacer();
        HuboError = true;
        ClaveDuplicada = false;
        if (!fueraDeTalonario.isEmpty()) {
            NumeroFueraDeTalonario = true;
            // The trip the operator asked to save is the one named: a number
            // proposed again after its own was found taken was never seen.
            const bool renumerado = !ClavePedida.isEmpty() && ClavePedida != clave;
            vb::MsgBox(fueraDeTalonario + kCRLF + (renumerado ? MotivoNumeroTomado(ClavePedida) + kCRLF : QString())
                           + QStringLiteral("El viaje ") + (renumerado ? ClavePedida : clave)
                           + QStringLiteral(" no se grabo: no se grabo nada."),
                       vb::vbExclamation, kTituloAviso);
        }
        return;
    }
    r.paso([&] {
        QString letra = leida->letra;
        QString contador;
        const QString siguiente = QString::number(leida->numero.toLong() + 1);
        ActualizaNumeroComprobante(QStringLiteral("VJ"), QStringLiteral("ventas"), leida->sucursal, siguiente, letra,
                                   true, contador, true, false);
        auto campo = [&](const char* dataField) {
            return CampoPorDataField(QLatin1String(dataField))->text();
        };
        const QString cabecera =
            contador + kCR
            + QStringLiteral(" insert into mv_VIAJES (TC,IDCOMPROBANTE, fecha,vehiculo, chofer,Nombre_chofer, "
                             "Precinto,Observaciones, Total_kilos, Total_bultos, Total_m3)")
            + QStringLiteral("values('VJ', ") + Literal(clave) + QStringLiteral(",  ") + LiteralFecha(fecha)
            + QStringLiteral(" ,  ") + Literal(campo("vehiculo")) + QStringLiteral(" , ")
            + gDB->SQLValue(gFunciones->TextoSQL(campo("Chofer"), 4), QStringLiteral("'")).toString()
            + QStringLiteral(" , ") + Literal(campo("Nombre_chofer")) + QStringLiteral(" , ")
            + Literal(campo("Precinto")) + QStringLiteral(" , ") + Literal(campo("Observaciones"))
            + QStringLiteral(" , 0 , 0 , 0) ");
        sentencias << cabecera;
        if (listaSello == ListView2)
            sentencias << SellosFechaEntCpte();
    });
    if (!r.activa())
        return;
    // A number another workstation took first is no error to the operator:
    // the save takes the next one and says so.
    r.paso([&] { EjecutaLote(sentencias, true); });
    if (HuboError || !r.activa()) {
        // The batch's own rollback undid the whole transaction: nothing is
        // left to undo, and nothing more to tell.
        unidad->Deshacer();
        gDB->gCnn.Errors().Clear();
        HuboError = true;
        return;
    }
    r.paso([&] {
        try {
            unidad->Confirmar();
        } catch (const vb::ErrorVB& e) {
            unidad->Deshacer();
            fallaLaBase(e);
        }
    });
    if (HuboError || !r.activa())
        return;

    // The trip is stored with nothing on it; each document now joins it in
    // a transaction of its own, with the trip's totals counted again over
    // what is on it, or stays off it: the stored totals are those of the
    // linked documents at every commit, wherever the save stops. The rows
    // are the ticked ones as the save begins.
    std::vector<FilaMarcada> marcadas;
    long n = 0;
    r.paso([&] {
        auto filas = ListView1->ListItems();
        n = filas.Count();
        for (long i = 1; i <= n; ++i) {
            const ElementoLista fila = filas(i);
            if (!fila.Checked())
                continue;
            FilaMarcada m;
            m.indice = i;
            m.tc = vb::Trim(fila.SubItems(1));
            m.celda = fila.SubItems(2);
            m.id = IdCpteFila(fila);
            m.cuenta = vb::Trim(fila.SubItems(4));
            m.parcial = EsFilaParcial(fila, ListView1);
            if (listaSello == ListView1)
                m.sello = SelloFechaEntCpte(fila, true);
            marcadas.push_back(m);
        }
    });
    if (!r.activa())
        return;
    std::vector<FilaMarcada> fuera;
    long unidos = 0;
    QString detenido;
    auto* barra = qobject_cast<QLabel*>(PicMsg);
    const QString leyenda = QStringLiteral("Actualizando Datos... Espere por favor... ");
    // The bar is drawn again only when the whole percentage it shows moves:
    // a pool of thousands of rows would otherwise paint it once per row.
    QString mostrado;
    auto dibuja = [&](long i) {
        const vb::Variant porcentaje(double(i) * 100.0 / double(qMax(n, 1L)));
        const QString texto = TextoPorcentaje(porcentaje, leyenda);
        if (texto == mostrado)
            return;
        mostrado = texto;
        DibujaPorcentaje(barra, porcentaje, 0xFF0000, leyenda);
    };
    std::size_t siguiente = 0;  // the first ticked row not handed over yet
    for (; siguiente < marcadas.size() && r.activa() && detenido.isEmpty(); ++siguiente) {
        const FilaMarcada& fila = marcadas[siguiente];
        r.paso([&] { dibuja(fila.indice); });
        bool hecho = false;
        r.paso([&] {
            const Asignacion asignacion = AsignaDocumento(fila, clave, fecha);
            hecho = true;
            if (asignacion.unido)
                ++unidos;
            else if (asignacion.fuera) {
                fuera.push_back(fila);
                fuera.back().motivo = asignacion.motivo;
            }
            // The trip closed on another workstation, or a fault of the
            // database, not of the document, which would refuse every
            // document after it the same way: the save stops here.
            if (asignacion.cerrado)
                detenido = MensajeViajeCerrado(asignacion.estado);
            else if (FalloDeLaBase(asignacion.nativo))
                detenido = asignacion.error;
        });
        // A row whose hand-over an error stopped stays off the trip.
        if (!hecho)
            fuera.push_back(fila);
    }
    if (r.activa())
        r.paso([&] { dibuja(n); });
    // The ticked rows the save did not reach stay off it too.
    for (; siguiente < marcadas.size(); ++siguiente)
        fuera.push_back(marcadas[siguiente]);
    // The trip is stored with what went on it; a save the database (or the
    // trip's closing elsewhere) stopped prints nothing: the window shows the
    // trip as it stands instead.
    GrabacionDetenida = !detenido.isEmpty();
    // Every ticked document went elsewhere (another workstation saved them
    // first): a trip with nothing on it is no trip the operator asked for.
    // A save the database stopped writes nothing more.
    if (unidos == 0 && !marcadas.empty() && detenido.isEmpty() && QuitaViajeVacio(clave, long(marcadas.size()), fuera)) {
        HuboError = true;
        return;
    }
    if (!fuera.empty())
        AvisaPendientes(clave, unidos, long(marcadas.size()), detenido, fuera);
}

QString frmReparto::FilaMarcada::Nombre() const
{
    return tc + QStringLiteral(" ") + id;
}

QString frmReparto::NombreFilaViaje(const ElementoLista& fila)
{
    return vb::Trim(fila.SubItems(1)) + QStringLiteral(" ") + IdCpteFila(fila);
}

bool frmReparto::FalloDeLaBase(long Nativo)
{
    return sentencias_viaje::FalloDeLaBase(Nativo);
}

void frmReparto::AvisaPendientes(const QString& clave, long unidos, long marcados, const QString& detenido,
                                 const std::vector<FilaMarcada>& fuera)
{
    // Never raises: the save is over, and the operator is told what it did.
    errores::Rutina::silenciosa().paso([&] {
        const QStringList nombrados = NombraFuera(fuera, {});
        // A renumbered save names the number it took here, in its one box.
        QString texto = NumeroAsignado.isEmpty()
                            ? QString()
                            : QStringLiteral("El numero asignado es: ") + std::exchange(NumeroAsignado, QString()) + kCRLF;
        texto += QStringLiteral("El viaje %1 quedo grabado con %2 de %3 comprobantes.").arg(clave).arg(unidos).arg(marcados)
                 + kCRLF;
        if (!detenido.isEmpty())
            texto += QStringLiteral("La grabacion se detuvo: ") + detenido + kCRLF;
        texto += MotivosDelStock(fuera);
        texto += QStringLiteral("Los siguientes comprobantes no fueron asignados al viaje ") + clave + QStringLiteral(":")
                 + kCRLF + nombrados.join(kCRLF);
        vb::MsgBox(texto, vb::vbExclamation, kTituloAviso);
    });
}

QString frmReparto::TextoStock(ado::Recordset& rs, const QString& clave, const QString& fecha, bool& Fallo)
{
    Fallo = false;
    const QString tc = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("TC")].Value()).toString());
    const QString id = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("IdComprobante")].Value()).toString());
    QString deposito = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("IdDeposito")].Value()).toString());
    if (deposito.isEmpty())
        deposito = Cfg(QStringLiteral("DEPOSITODEFAULT"));

    QString sql = QStringLiteral("Select max(idcomplemento) as Ultimo from v_mv_stock where tc = ") + Literal(tc)
                  + QStringLiteral(" and idcomprobante = ") + Literal(id);
    ado::Recordset ultimo;
    gDB->AbrirRecordset(sql, ultimo);
    const bool sinStock = ultimo.BOF() || ultimo[QStringLiteral("Ultimo")].Value().isNull();
    gDB->CierraRecordset(ultimo);
    // Stock posted before the trip (a delivery note's, or one freed by a
    // trip the document left) goes with the document unless another trip
    // holds it.
    if (!sinStock)
        return kCRLF + SentenciaAtaStock(clave, tc, id);

    AsignaDatosEncabezadoCpte(rs);
    Cmn();
    CmnCptes->MotivoSinNumero.clear();
    const QString cuenta = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("Cuenta")].Value()).toString());
    const QString vendedor = gFunciones->ValorCampo(rs[QStringLiteral("IdVendedor")].Value()).toString();
    // The document's stock rows posted from its articles rows.
    auto posteo = [&](GrillaTexto& articulos, bool& fallo) {
        QString depositoPosteo = deposito;
        QString destino;
        QString motivo = Cfg(QStringLiteral("MOTIVOSTOCKDEFAULT"));
        QString tcOrigen;
        QString cpteOrigen;
        QString loteFijo;
        QString texto = kCR;
        bool hayError = false;
        CmnCptes->ActualizaStock(&articulos, tc, id, QStringLiteral("0"), fecha, depositoPosteo, destino, motivo,
                                 tcOrigen, cpteOrigen, false, cuenta, true, texto, hayError, QStringLiteral("Null"),
                                 loteFijo, QString(), QString(), 0, false, vendedor, 0, QStringLiteral("   1"),
                                 vb::Moneda(1));
        fallo = hayError;
        return hayError ? QString() : texto;
    };
    // The document laid out and loaded through the grid engine, in grids of
    // its own, off screen: the same rows the window's hidden grids would
    // hold, without a view told of every cell the load writes.
    auto porGrillas = [&](bool& fallo) {
        GrillaTexto tareas(MSFlexGrid1->grilla().Name());
        GrillaTexto articulos(MSFlexGrid2->grilla().Name());
        GrillaTexto otros(MSFlexGrid3->grilla().Name());
        const MedidorFuente medidor(this);
        CmnCptes->InicializaGrids(&tareas, &articulos, &otros, cajas_[0].get(), cajas_[1].get(), cajas_[2].get(),
                                  medidor, QString(), nullptr);
        qint16 idReparto = -1;
        QString letraDestino;
        ado::Recordset cabecera;
        const bool completo = CmnCptes->AsignarDatosComprobante(
            tc, id, QStringLiteral("0"), &tareas, &articulos, &otros, false, &cabecera, false, QString(), idReparto,
            false, QString(), QString(), letraDestino, vb::Variant(false), QString());
        // A document loaded in part would post part of its goods.
        fallo = !completo;
        return completo ? posteo(articulos, fallo) : QString();
    };
    // A document of plain lines has its rows made straight from them; the
    // engine's load is for the others.
    GrillaTexto directas(MSFlexGrid2->grilla().Name());
    const bool directa = !filas_stock::SoloGrillas() && filas_stock::CargaDirecta(*CmnCptes, rs, directas);
    QString texto = directa ? posteo(directas, Fallo) : porGrillas(Fallo);
    if (const auto& testigo = filas_stock::TestigoActual())
        testigo(tc, id, directa ? filas_stock::Via::Directa : filas_stock::Via::Grillas, Fallo ? QString() : texto,
                [&] {
                    bool fallo = false;
                    const QString otro = porGrillas(fallo);
                    return fallo ? QString() : otro;
                });
    if (Fallo)
        return QString();
    // The rows this trip posted carry its key in IDVIAJE: what a return to
    // the pool takes back (with the consumption and entry posted with them),
    // and only that.
    return texto + kCRLF + SentenciaMarcaPosteo(clave, tc, id);
}

QString frmReparto::MotivoDelStock() const
{
    if (!CmnCptes || CmnCptes->MotivoSinNumero.isEmpty())
        return {};
    return kCRLF + CmnCptes->MotivoSinNumero;
}

frmReparto::Asignacion frmReparto::AsignaDocumento(const FilaMarcada& fila, const QString& clave, const QString& fecha)
{
    const QString tc = fila.tc;
    const QString idCpte = fila.id;
    QString sinMarcas = vb::Trim(vb::Replace(vb::Trim(fila.celda), QStringLiteral(">"), QString(), 1, -1, vb::vbTextCompare));
    const qsizetype blanco = sinMarcas.indexOf(QLatin1Char(' '));
    const bool parcial = fila.parcial;
    const bool esPedido = tc.compare(QStringLiteral("NP"), Qt::CaseInsensitive) == 0;
    // A whole document's link names complement 0 whatever its cell holds.
    const QString complemento =
        parcial && blanco >= 0 ? vb::Trim(sinMarcas.mid(blanco)) : QStringLiteral("0");

    QString sql = QStringLiteral("Select * from v_mv_cpte where tc = ") + Literal(tc)
                  + QStringLiteral(" and idcomprobante = ") + Literal(idCpte);
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // Deleted by another program since the pool was read: nothing of it is
    // written, and it is named with the others left off the trip.
    if (rs.BOF()) {
        gDB->CierraRecordset(rs);
        Asignacion borrado;
        borrado.fuera = true;
        return borrado;
    }
    const QString tcDoc = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("TC")].Value()).toString());
    const QString idDoc = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("IdComprobante")].Value()).toString());
    const QString importe = gFunciones->ValorCampo(rs[QStringLiteral("Importe")].Value()).toString();

    const QString textoAplicacion = QStringLiteral("Insertando Aplicacion. VJ") + clave;
    // How the document stayed off the trip: the database's number and
    // description of a failed statement, read before anything else runs.
    // Its failure rows go to the log after the rollback, unless the
    // database itself failed: they would meet the same fault (a second wait
    // for a lock), and the operator is told instead when the save stops.
    Asignacion asignacion;
    asignacion.fuera = true;
    auto fallida = [&](const QString& paso) {
        gDB->CierraRecordset(rs);
        if (!FalloDeLaBase(asignacion.nativo)) {
            Registra(tc, idCpte, paso);
            Registra(tcDoc, idDoc, QStringLiteral("(HUBO ERROR)Asignado A ") + clave);
        }
        return asignacion;
    };
    auto refusada = [&](CambioDeViajes& cambio, const QString& paso) {
        asignacion.nativo = cambio.Nativo();
        asignacion.error = cambio.Error();
        return fallida(paso + cambio.Descripcion());
    };

    // The link row names the document itself and carries its amount, as
    // the insertion by search does; the complement of a partial delivery
    // goes in its own column.
    const QString linea = QStringLiteral(" insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, "
                                         "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                         "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN)")
                          + QStringLiteral("values(") + Literal(fila.cuenta) + QStringLiteral(", 'VJ' ")
                          + QStringLiteral(" , ") + Literal(vb::Left(clave, 4)) + QStringLiteral(" , ")
                          + Literal(vb::Mid(clave, 5, 8)) + QStringLiteral(" , ") + Literal(vb::Mid(clave, 13))
                          + QStringLiteral(" , ") + Literal(tc) + QStringLiteral(" , ") + Literal(vb::Left(idCpte, 4))
                          + QStringLiteral(" , ") + Literal(vb::Mid(idCpte, 5, 8)) + QStringLiteral(" , ")
                          + Literal(vb::Mid(idCpte, 13, 1)) + QStringLiteral(" , ") + Numero(importe)
                          + QStringLiteral(" , ") + Literal(clave) + QStringLiteral(" , ") + Literal(idCpte)
                          + QStringLiteral(" , ") + Literal(complemento) + QStringLiteral(") ");
    // The header of what the link carries goes on the trip: the document's
    // own for a whole document, the complement's (when it has one) for a
    // partial delivery; the other complements keep their state.
    const QString actualiza = QStringLiteral(" Update v_mv_cpte set fechaEntrega = ") + LiteralFecha(fecha)
                              + QStringLiteral(", IdReparto=-2 ") + QStringLiteral(" where tc = ") + Literal(tc)
                              + QStringLiteral(" and idcomprobante = ") + Literal(idCpte)
                              + QStringLiteral(" and idcomplemento = ") + Numero(complemento);
    const QString reservas = kCRLF + QStringLiteral("DELETE FROM V_MV_RESERVAS where tc=") + Literal(tc)
                             + QStringLiteral(" and idcomprobante=") + Literal(idCpte);

    // The document joins the trip whole or not at all: its stock, link,
    // state, reservations, log rows and the trip's totals commit together.
    // The stock text is built inside the unit, so the numbers it takes
    // (stock entry) are read with it; another workstation's save that took
    // the same number first makes it fail with a duplicate key, and it is
    // built again.
    constexpr int kIntentos = 6;
    for (int intento = 1;; ++intento) {
        CambioDeViajes cambio;
        if (!cambio.Abierto())
            return refusada(cambio, QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:"));
        // The trip itself, finalised or annulled on another workstation
        // since it was stored, takes nothing more.
        const EstadoViaje estado = cambio.Estado(clave);
        if (estado != EstadoViaje::Abierto) {
            cambio.Deshacer();
            asignacion.cerrado = true;
            asignacion.estado = estado;
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:")
                           + MensajeViajeCerrado(estado));
        }
        const QString otro = ViajeDelDocumento(tc, idCpte, complemento, clave);
        if (!otro.isEmpty()) {
            cambio.Deshacer();
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:En el viaje ") + otro);
        }
        // Another workstation may have annulled it since the pool was read.
        if (DocumentoAnulado(tc, idCpte)) {
            cambio.Deshacer();
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:Anulado"));
        }
        QString textoStock;
        bool falloCarga = false;
        if (!esPedido && !parcial) {
            textoStock = TextoStock(rs, clave, fecha, falloCarga);
        } else {
            textoStock = kCRLF + SentenciaControlaStock(clave, tcDoc, idDoc, complemento);
        }
        if (falloCarga) {
            // A load or posting the database refused (a full disk) says why.
            asignacion.nativo = NativoPrimerError();
            if (FalloDeLaBase(asignacion.nativo))
                asignacion.error = ado::TextoParaElOperador(asignacion.nativo, PrimerError());
            asignacion.motivo = CmnCptes ? CmnCptes->MotivoSinNumero : QString();
            cambio.Deshacer();
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion
                           + QStringLiteral("-ERR:No se pudo generar el movimiento de stock"));
        }
        if (!textoStock.isEmpty() && !cambio.Ejecuta(textoStock)) {
            if (cambio.Nativo() == 2627 && intento < kIntentos)
                continue;
            // A fault of the database itself is told once, when the save stops.
            if (!cambio.FalloLaBase())
                vb::MsgBox(cambio.Error(), vb::vbCritical, QStringLiteral("Atención"));
            return refusada(cambio, QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:"));
        }
        if (!cambio.Registra(tc, idCpte, textoAplicacion) || !cambio.Ejecuta(linea))
            return refusada(cambio, QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:"));
        cambio.SumaAlViaje(clave, tc, idCpte, complemento);
        if ((!parcial && !cambio.Registra(tc, idCpte, QStringLiteral("Updateando a -2 "))) || !cambio.Ejecuta(actualiza))
            return refusada(cambio, QStringLiteral("(HUBO ERROR) Updateando a -2-ERR:"));
        // A partial delivery leaves its document waiting for the rest, its
        // reservations with it.
        if (!parcial && !cambio.Ejecuta(reservas))
            return refusada(cambio, QStringLiteral("(HUBO ERROR) Borrando reservas-ERR:"));
        if (!fila.sello.isEmpty() && !cambio.Ejecuta(fila.sello))
            return refusada(cambio, QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:"));
        // A commit the database refuses (a full disk) leaves the document
        // off the trip, as a refused statement does.
        if (!cambio.Registra(tcDoc, idDoc, QStringLiteral("Asignado A ") + clave) || !cambio.Confirmar())
            return refusada(cambio, QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:"));
        break;
    }
    gDB->CierraRecordset(rs);
    vb::DoEvents();
    Asignacion unida;
    unida.unido = true;
    return unida;
}

void frmReparto::ImprimeTrasGrabar()
{
    ImpresionFallida = false;
    if (HuboError || GrabacionDetenida)
        return;
    // The trip is stored whatever its papers do: a paper that fails is told
    // through the save's error dialog (retry, skip it, or leave the rest)
    // and leaves the save standing.
    errores::Rutina r([this](const vb::ErrorVB& error) {
        gFunciones->PunteroEspera(false);
        ImpresionFallida = true;
        return int(MensajeErrorGrabacion(error, QString()));
    });
    std::unique_ptr<FrmImpresion> opciones;
    r.paso([&] { opciones = std::make_unique<FrmImpresion>(this); });
    if (!opciones)
        return;
    r.paso([&] { MuestraImpresion()(*opciones); });
    if (r.activa() && opciones->Aceptar)
        ImprimirPapeles(*opciones, r);
    errores::Rutina::silenciosa().paso([&] { opciones->Form_Unload(); });
}

void frmReparto::GrabarComando(errores::Rutina& r)
{
    // Marked before anything is read: the reads let the window take other
    // keys. The operator's ticks wait for the save too.
    GrabandoViaje = true;
    const ListaDocumentos::MarcasRetenidas retenidas(ListView1);
    long marcadas = 0;
    r.paso([&] {
        auto filas = ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i)
            if (filas(i).Checked())
                ++marcadas;
    });
    if (!r.activa()) {
        GrabandoViaje = false;
        return;
    }
    // A new trip the books give no number: their reason, once.
    bool sinNumero = false;
    if (EsViajeNuevo)
        r.paso([&] { sinNumero = AvisaSinNumeroDelViaje(); });
    if (sinNumero || !r.activa()) {
        GrabandoViaje = false;
        return;
    }
    if (marcadas == 0) {
        // No save: the committed-date stamp alone (tab 1's clears).
        bool sellado = true;
        r.paso([&] { sellado = GrabarFechaEntCpte(); });
        if (r.activa() && sellado) {
            vb::MsgBox(QStringLiteral("Debe seleccionar al menos un Comprobante!"), vb::vbInformation);
            txtfields(0)->setFocus();
        }
        GrabandoViaje = false;
        return;
    }
    // The stamp goes in the save's own units.
    const bool sellaba = std::exchange(SellaEntregas, true);
    const GrabacionNueva grabacion = GrabaConNumeroLibre(r, false);
    SellaEntregas = sellaba;
    if (grabacion == GrabacionNueva::Agotada) {
        GrabandoViaje = false;
        return;
    }
    if (grabacion == GrabacionNueva::Grabada)
        TrasGrabar(r);
    if (!NumeroAsignado.isEmpty()) {
        vb::MsgBox(QStringLiteral("El numero asignado es: ") + NumeroAsignado, vb::vbInformation, kTituloAviso);
        NumeroAsignado.clear();
    }
    GrabandoViaje = false;
    // A refused header field keeps the focus its message gave it.
    (CampoRechazado ? CampoRechazado : txtfields(0))->setFocus();
}

frmReparto::GrabacionNueva frmReparto::GrabaConNumeroLibre(errores::Rutina& r, bool SinImprimir)
{
    // Held as the toolbar's save holds it: the save lets the window take
    // events between its documents, and no command may change the list it
    // hands over meanwhile.
    const bool antes = std::exchange(GrabandoViaje, true);
    const ListaDocumentos::MarcasRetenidas retenidas(ListView1);
    NumeroAsignado.clear();
    // The trip as the operator asked for it, named by what the save tells
    // whatever number it proposes again.
    const QString pedidaAntes = std::exchange(ClavePedida, ClaveViaje());
    GrabacionNueva resultado = GrabacionNueva::NoGrabada;
    int intentos = 0;
    // The key of the last save another workstation's number refused: what
    // the box names when no number is left for another try.
    QString refusada;
    while (r.activa()) {
        if (++intentos > 6) {
            vb::MsgBox(QStringLiteral("Comprobante ya cargado"), vb::vbInformation, QStringLiteral("Atencion"));
            resultado = GrabacionNueva::Agotada;
            break;
        }
        r.paso([&] {
            PicMsg->show();
            GrabarViaje(SinImprimir);
            PicMsg->hide();
        });
        if (!HuboError) {
            if (r.activa())
                resultado = GrabacionNueva::Grabada;
            // A save the database (or the trip's closing elsewhere) stopped
            // has told the operator so: the command that started it ends
            // with that one message, and no step of it waits again.
            if (r.activa() && GrabacionDetenida)
                resultado = GrabacionNueva::Detenida;
            break;
        }
        if (!ClaveDuplicada)
            break;
        refusada = ClaveViaje();
        // The next free number of the same branch and letter's books (no
        // stored trip's, none recorded as used), or nothing stored: the trip
        // keeps the letter the operator gave it.
        bool propuesto = false;
        QString motivo;
        r.paso([&] { propuesto = ProponeNumeroDelTalonario(motivo); });
        if (!r.activa())
            break;
        if (!propuesto) {
            NumeroFueraDeTalonario = true;
            QString tomado;
            r.paso([&] { tomado = MotivoNumeroTomado(refusada); });
            vb::MsgBox(motivo + kCRLF + (tomado.isEmpty() ? QString() : tomado + kCRLF) + QStringLiteral("El viaje ")
                           + ClavePedida + QStringLiteral(" no se grabo: no se grabo nada."),
                       vb::vbExclamation, kTituloAviso);
            break;
        }
        HuboError = false;
        ClaveDuplicada = false;
        NumeroAsignado = CampoPorDataField(QStringLiteral("SUCURSAL"))->text() + QStringLiteral(" ")
                         + CampoPorDataField(QStringLiteral("NUMERO"))->text()
                         + CampoPorDataField(QStringLiteral("LETRA"))->text();
    }
    GrabandoViaje = antes;
    ClavePedida = pedidaAntes;
    // A number its book refused was never assigned: the refusal said all.
    if (NumeroFueraDeTalonario)
        NumeroAsignado.clear();
    // A number is assigned only when a trip was stored under it: a retry
    // stopped (a held lock, a full disk, a lost connection) or one that
    // stored nothing has said why, and that is all.
    if (resultado != GrabacionNueva::Grabada && resultado != GrabacionNueva::Detenida)
        NumeroAsignado.clear();
    // The documents that went are on the stored trip: the window shows it as
    // it stands, with nothing of it left to save a second time. Why the save
    // stopped has been told: a trip finalised meanwhile is not told again.
    if (resultado == GrabacionNueva::Detenida) {
        const bool avisado = std::exchange(cierreAvisado_, true);
        r.paso([&] { MuestraViajeGrabado(); });
        cierreAvisado_ = avisado;
    }
    return resultado;
}
