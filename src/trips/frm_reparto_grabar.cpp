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
#include "trips/filas_stock_directas.h"
#include "trips/lista_documentos.h"
#include "trips/sentencias_viaje.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <optional>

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
    GActualizarDatoScript(Sentencias, HuboError, nativo, SilenciaClaveDuplicada, false, script, descripcion, true);
    ClaveDuplicada = nativo == 2627;
}

void frmReparto::GrabarViaje(bool SinImprimir)
{
    HuboError = false;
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
    r.paso([&] { CampoRechazado = EncabezadoRechazado(); });
    if (!r.activa())
        return;
    if (CampoRechazado) {
        HuboError = true;
        return;
    }

    const QString clave = ClaveViaje();
    QStringList sentencias;
    r.paso([&] {
        QString letra = vb::Mid(clave, 13);
        QString contador;
        const QString siguiente = QString::number(vb::Variant(vb::Mid(clave, 5, 8)).toLong() + 1);
        ActualizaNumeroComprobante(QStringLiteral("VJ"), QStringLiteral("ventas"), vb::Left(clave, 4), siguiente,
                                   letra, true, contador, true, false);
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
    });
    if (!r.activa())
        return;
    // A number another workstation took first is no error to the operator:
    // the save takes the next one and says so.
    r.paso([&] { EjecutaLote(sentencias, true); });
    if (HuboError || !r.activa())
        return;

    // The trip is stored with nothing on it; each document now joins it, its
    // figures added to the trip's totals in its own transaction, or stays
    // waiting: the stored totals are those of the linked documents at every
    // commit, wherever the save stops.
    QStringList sinAsignar;
    long unidos = 0;
    long marcados = 0;
    QString detenido;
    auto filas = ListView1->ListItems();
    const long n = filas.Count();
    auto* barra = qobject_cast<QLabel*>(PicMsg);
    const QString leyenda = QStringLiteral("Actualizando Datos... Espere por favor... ");
    // The bar is drawn again only when the whole percentage it shows moves:
    // a pool of thousands of rows would otherwise paint it once per row.
    QString mostrado;
    long siguiente = 1;  // the first row not handed over yet
    for (long i = 1; i <= n && r.activa() && detenido.isEmpty(); ++i) {
        r.paso([&] {
            const vb::Variant porcentaje(double(i) * 100.0 / double(n));
            const QString texto = TextoPorcentaje(porcentaje, leyenda);
            if (texto == mostrado && i < n)
                return;
            mostrado = texto;
            DibujaPorcentaje(barra, porcentaje, 0xFF0000, leyenda);
        });
        QString enCurso;
        r.paso([&] {
            const ElementoLista fila = filas(i);
            siguiente = i + 1;
            if (!fila.Checked())
                return;
            ++marcados;
            enCurso = NombreFilaViaje(fila);
            const Asignacion asignacion = AsignaDocumento(fila, clave, fecha);
            enCurso.clear();
            if (asignacion.unido)
                ++unidos;
            else if (!asignacion.pendiente.isEmpty())
                sinAsignar << asignacion.pendiente;
            // A fault of the database, not of the document, would refuse
            // every document after it the same way: the save stops here.
            if (FalloDeLaBase(asignacion.nativo))
                detenido = asignacion.error;
        });
        // A row whose hand-over an error stopped stays waiting.
        if (!enCurso.isEmpty())
            sinAsignar << enCurso;
    }
    // The ticked rows the save did not reach stay waiting too.
    for (long i = siguiente; i <= n; ++i) {
        const ElementoLista fila = filas(i);
        if (!fila.Checked())
            continue;
        ++marcados;
        sinAsignar << NombreFilaViaje(fila);
    }
    if (!sinAsignar.isEmpty())
        AvisaPendientes(clave, unidos, marcados, detenido, sinAsignar);
}

QString frmReparto::NombreFilaViaje(const ElementoLista& fila)
{
    return vb::Trim(fila.SubItems(1)) + QStringLiteral(" ") + IdCpteFila(fila);
}

bool frmReparto::FalloDeLaBase(long Nativo)
{
    return Nativo == ado::nativos::ErrorDeRed || Nativo == ado::nativos::BloqueoAgotado
           || Nativo == ado::nativos::BaseLlena || Nativo == ado::nativos::BaseDanada;
}

void frmReparto::AvisaPendientes(const QString& clave, long unidos, long marcados, const QString& detenido,
                                 const QStringList& pendientes)
{
    // The whole list is the pool's to show; the message names the first ones.
    constexpr qsizetype kNombrados = 20;
    QStringList nombrados = pendientes.mid(0, kNombrados);
    if (pendientes.size() > kNombrados)
        nombrados << QStringLiteral("... y %1 mas").arg(pendientes.size() - kNombrados);
    QString texto =
        QStringLiteral("El viaje %1 quedo grabado con %2 de %3 comprobantes.").arg(clave).arg(unidos).arg(marcados) + kCRLF;
    if (!detenido.isEmpty())
        texto += QStringLiteral("La grabacion se detuvo: ") + detenido + kCRLF;
    texto += QStringLiteral("Los siguientes comprobantes no fueron asignados al viaje ") + clave
             + QStringLiteral(" y siguen pendientes:") + kCRLF + nombrados.join(kCRLF);
    vb::MsgBox(texto, vb::vbExclamation, kTituloAviso);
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
    // The rows this trip posted carry its key in IDVIAJE as well: an
    // annulment that takes the trip's stock back deletes these and only
    // these, and frees the stock the document had before the trip.
    return texto + kCRLF + QStringLiteral(" UPDATE v_mv_stock SET ControladoPor ='VJ ") + gFunciones->TextoSQL(clave)
           + QStringLiteral("', IDVIAJE = ") + Literal(clave) + QStringLiteral(" WHERE tc = ") + Literal(tc)
           + QStringLiteral(" AND idcomprobante = ") + Literal(id) + QStringLiteral(" AND idcomplemento = '0'");
}

frmReparto::Asignacion frmReparto::AsignaDocumento(const ElementoLista& fila, const QString& clave, const QString& fecha)
{
    const QString tc = vb::Trim(fila.SubItems(1));
    const QString celda = fila.SubItems(2);
    const QString idCpte = IdCpteFila(fila);
    QString sinMarcas = vb::Trim(vb::Replace(vb::Trim(celda), QStringLiteral(">"), QString(), 1, -1, vb::vbTextCompare));
    const qsizetype blanco = sinMarcas.indexOf(QLatin1Char(' '));
    const bool parcial = EsFilaParcial(fila, ListView1);
    const bool esPedido = tc.compare(QStringLiteral("NP"), Qt::CaseInsensitive) == 0;
    // A whole document's link names complement 0 whatever its cell holds.
    const QString complemento =
        parcial && blanco >= 0 ? vb::Trim(sinMarcas.mid(blanco)) : QStringLiteral("0");

    QString sql = QStringLiteral("Select * from v_mv_cpte where tc = ") + Literal(tc)
                  + QStringLiteral(" and idcomprobante = ") + Literal(idCpte);
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    if (rs.BOF()) {
        gDB->CierraRecordset(rs);
        return {};
    }
    const QString tcDoc = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("TC")].Value()).toString());
    const QString idDoc = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("IdComprobante")].Value()).toString());
    const QString importe = gFunciones->ValorCampo(rs[QStringLiteral("Importe")].Value()).toString();
    const QString nombre = tcDoc + QStringLiteral(" ") + idDoc;

    const QString textoAplicacion = QStringLiteral("Insertando Aplicacion. VJ") + clave;
    // The database's number and description of a failed statement, read
    // before anything else runs.
    long nativo = 0;
    QString error;
    auto fallida = [&](const QString& paso, const QString& motivo = QString()) {
        Registra(tc, idCpte, paso);
        Registra(tcDoc, idDoc, QStringLiteral("(HUBO ERROR)Asignado A ") + clave);
        Asignacion asignacion;
        asignacion.pendiente = motivo.isEmpty() ? nombre : nombre + QStringLiteral(" ") + motivo;
        asignacion.nativo = nativo;
        asignacion.error = error;
        return asignacion;
    };

    // The link row names the document itself and carries its amount, as
    // the insertion by search does; the complement of a partial delivery
    // goes in its own column.
    const QString linea = QStringLiteral(" insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, "
                                         "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                         "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN)")
                          + QStringLiteral("values(") + Literal(vb::Trim(fila.SubItems(4))) + QStringLiteral(", 'VJ' ")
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
    // state and reservations commit together. The stock text is built
    // inside the transaction, so the numbers it takes (stock entry) are
    // read with it; another workstation's save that took the same number
    // first makes it fail with a duplicate key, and it is built again.
    constexpr int kIntentos = 6;
    for (int intento = 1;; ++intento) {
        TransaccionBD transaccion(gDB->gCnn);
        const QString otro = ViajeDelDocumento(tc, idCpte, complemento, clave);
        if (!otro.isEmpty()) {
            transaccion.Deshacer();
            gDB->CierraRecordset(rs);
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:En el viaje ") + otro,
                           QStringLiteral("(en el viaje ") + otro + QStringLiteral(")"));
        }
        // Another workstation may have annulled it since the pool was read.
        if (DocumentoAnulado(tc, idCpte)) {
            transaccion.Deshacer();
            gDB->CierraRecordset(rs);
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:Anulado"),
                           QStringLiteral("(anulado)"));
        }
        QString textoStock;
        bool falloCarga = false;
        if (!esPedido && !parcial) {
            textoStock = TextoStock(rs, clave, fecha, falloCarga);
        } else {
            textoStock = kCRLF + QStringLiteral(" UPDATE v_mv_stock SET ControladoPor = 'VJ ") + gFunciones->TextoSQL(clave)
                         + QStringLiteral("' WHERE tc = ") + Literal(tcDoc) + QStringLiteral(" AND idcomprobante = ")
                         + Literal(idDoc) + QStringLiteral(" AND idcomplemento = ") + Literal(complemento);
        }
        if (falloCarga) {
            // A load or posting the database refused (a full disk) says why.
            nativo = NativoPrimerError();
            if (FalloDeLaBase(nativo))
                error = PrimerError();
            transaccion.Deshacer();
            gDB->CierraRecordset(rs);
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion
                           + QStringLiteral("-ERR:No se pudo generar el movimiento de stock"));
        }
        if (!textoStock.isEmpty() && !Ejecuta(textoStock, error)) {
            nativo = NativoPrimerError();
            const bool otraVez = nativo == 2627 && intento < kIntentos;
            transaccion.Deshacer();
            if (otraVez)
                continue;
            gDB->CierraRecordset(rs);
            // A fault of the database itself is told once, when the save stops.
            if (!FalloDeLaBase(nativo))
                vb::MsgBox(error, vb::vbCritical, QStringLiteral("Atención"));
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:") + error);
        }
        gDB->CierraRecordset(rs);
        if (!Ejecuta(linea, error)) {
            nativo = NativoPrimerError();
            transaccion.Deshacer();
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:") + error);
        }
        if (!Ejecuta(actualiza, error)) {
            nativo = NativoPrimerError();
            transaccion.Deshacer();
            return fallida(QStringLiteral("(HUBO ERROR) Updateando a -2-ERR:") + error);
        }
        // A partial delivery leaves its document waiting for the rest, its
        // reservations with it.
        if (!parcial) {
            if (!Ejecuta(reservas, error)) {
                nativo = NativoPrimerError();
                transaccion.Deshacer();
                return fallida(QStringLiteral("(HUBO ERROR) Borrando reservas-ERR:") + error);
            }
        }
        // Its figures go on the trip's totals with it.
        if (!Ejecuta(SentenciaSumaAlViaje(clave, tc, idCpte, complemento), error)) {
            nativo = NativoPrimerError();
            transaccion.Deshacer();
            return fallida(QStringLiteral("(HUBO ERROR) Sumando al viaje-ERR:") + error);
        }
        // A commit the database refuses (a full disk) leaves the document
        // waiting, as a refused statement does.
        try {
            transaccion.Confirmar();
        } catch (const vb::ErrorVB& e) {
            nativo = NativoPrimerError();
            error = e.Description;
            transaccion.Deshacer();
            return fallida(QStringLiteral("(HUBO ERROR) ") + textoAplicacion + QStringLiteral("-ERR:") + error);
        }
        break;
    }
    Registra(tc, idCpte, textoAplicacion);
    if (!parcial)
        Registra(tc, idCpte, QStringLiteral("Updateando a -2 "));
    vb::DoEvents();
    Registra(tcDoc, idDoc, QStringLiteral("Asignado A ") + clave);
    Asignacion unida;
    unida.unido = true;
    return unida;
}

void frmReparto::ImprimeTrasGrabar()
{
    ImpresionFallida = false;
    if (HuboError)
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
    // Marked before the committed-date stamp: its reads already let the
    // window take other keys.
    GrabandoViaje = true;
    r.paso([&] { GrabarFechaEntCpte(); });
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
    if (marcadas == 0) {
        vb::MsgBox(QStringLiteral("Debe seleccionar al menos un Comprobante!"), vb::vbInformation);
        GrabandoViaje = false;
        txtfields(0)->setFocus();
        return;
    }
    NumeroAsignado.clear();
    int intentos = 0;
    while (r.activa()) {
        if (++intentos > 6) {
            vb::MsgBox(QStringLiteral("Comprobante ya cargado"), vb::vbInformation, QStringLiteral("Atencion"));
            GrabandoViaje = false;
            return;
        }
        r.paso([&] {
            PicMsg->show();
            GrabarViaje(false);
            PicMsg->hide();
        });
        if (!HuboError) {
            TrasGrabar(r);
            break;
        }
        if (!ClaveDuplicada)
            break;
        r.paso([&] { AsignarNumeroComprobante(); });
        HuboError = false;
        ClaveDuplicada = false;
        NumeroAsignado = CampoPorDataField(QStringLiteral("SUCURSAL"))->text() + QStringLiteral(" ")
                         + CampoPorDataField(QStringLiteral("NUMERO"))->text()
                         + CampoPorDataField(QStringLiteral("LETRA"))->text();
    }
    if (!NumeroAsignado.isEmpty()) {
        vb::MsgBox(QStringLiteral("El numero asignado es: ") + NumeroAsignado, vb::vbInformation, kTituloAviso);
        NumeroAsignado.clear();
    }
    GrabandoViaje = false;
    // A refused header field keeps the focus its message gave it.
    (CampoRechazado ? CampoRechazado : txtfields(0))->setFocus();
}
