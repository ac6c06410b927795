// ClsCmnCptes: the stock posting of a document's articles grid (passes,
// rows, portions, sequence, reception stamp, accounting entry type) and the
// automatic lot number.

#include "documents/clscmncptes.h"
#include "documents/lecturas_retenidas.h"

#include "common/dll_display.h"
#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/transaccion_bd.h"
#include "documents/clscmncptes_interno.h"
#include "documents/columnas_grillas.h"
#include "documents/fila_stock.h"
#include "documents/grilla_texto.h"
#include "documents/posteo_stock.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/doevents.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using namespace filastock;
using cptes::EsSi;
using cptes::Igual;
namespace Col = ColArticulos;

const QString kDelGrid = QStringLiteral("ELDELGRID");
const QString kCR = QStringLiteral("\r");
const QChar kMarca(0xFF);

// One posting at a time in the whole program: the rows are built in the
// shared gCamposValores, and a posting lets window events run.
bool gPosteoEnCurso = false;

class ReservaPosteo {
public:
    ReservaPosteo() { gPosteoEnCurso = true; }
    ~ReservaPosteo() { gPosteoEnCurso = false; }
    ReservaPosteo(const ReservaPosteo&) = delete;
    ReservaPosteo& operator=(const ReservaPosteo&) = delete;
};

// A flag cell: blank and the texts that mean no read false.
bool Bandera(const GrillaTexto& grilla, long fila, long columna)
{
    return ValorBooleano(grilla.TextMatrix(fila, columna).trimmed(), true);
}

void Cede()
{
    vb::DoEvents();
}

// A row posts when it moves a quantity or packages and names an article (a
// code of blanks would post a movement without an article).
bool FilaPosta(const GrillaTexto& g, long fila)
{
    return (Importe(g.TextMatrix(fila, Col::Cantidad)) != 0 || Importe(g.TextMatrix(fila, Col::Cant_BL)) != 0) &&
           !EnBlanco(g.TextMatrix(fila, Col::IdArticulo));
}

// An entry of a lot list: the lot, and the serial that an exit entry joins
// to it after a character 255, both trimmed.
PiezaDeLote LoteYSerie(const QString& entrada)
{
    const qsizetype marca = entrada.indexOf(kMarca);
    if (marca < 0)
        return {entrada.trimmed(), QString(), 0};
    return {entrada.left(marca).trimmed(), entrada.mid(marca + 1).trimmed(), 0};
}

// The row's lot list as portions, one per lot, never a name holding "|".
// With quantities beside the lots (column 25), each lot takes its own and
// they must add up to the row's quantity (a return line's lots may give it
// without its minus sign). Without them the row's quantity goes to its single
// lot, or, when the list names one entry per unit as the lot dialog writes
// it, each lot takes one unit per entry. False when the quantities do not add
// up to the row's; no portions when the row names no lot.
bool PiezasDeLaLista(const ClsCmnCptes& cptes, const GrillaTexto& g, long fila, std::vector<PiezaDeLote>& piezas)
{
    piezas.clear();
    QStringList lotes;
    QStringList cantidades;
    cptes.DescomponeSerieLote(g.TextMatrix(fila, Col::AuxNroLote), lotes);
    cptes.DescomponeSerieLote(g.TextMatrix(fila, Col::AuxNroSerie), cantidades);
    // A decoded list ends in one empty element.
    lotes.removeLast();
    cantidades.removeLast();
    const auto nombra = [](const QString& entrada) {
        const PiezaDeLote pieza = LoteYSerie(entrada);
        return !pieza.Lote.isEmpty() || !pieza.Serie.isEmpty();
    };
    if (std::none_of(lotes.cbegin(), lotes.cend(), nombra))
        return true;

    const vb::Moneda cantidadFila = gFunciones->ValorMoneda(g.TextMatrix(fila, Col::Cantidad));
    const bool conCantidades =
        std::any_of(cantidades.cbegin(), cantidades.cend(), [](const QString& q) { return !q.trimmed().isEmpty(); });
    if (!conCantidades) {
        std::vector<PiezaDeLote> distintos;
        int entradas = 0;
        for (const QString& entrada : lotes) {
            if (!nombra(entrada))
                continue;
            ++entradas;
            const PiezaDeLote pieza = LoteYSerie(entrada);
            auto igual = std::find_if(distintos.begin(), distintos.end(), [&](const PiezaDeLote& d) {
                return d.Lote.compare(pieza.Lote, Qt::CaseInsensitive) == 0 &&
                       d.Serie.compare(pieza.Serie, Qt::CaseInsensitive) == 0;
            });
            if (igual == distintos.end())
                distintos.push_back({pieza.Lote, pieza.Serie, 1});
            else
                igual->Cantidad += 1;
        }
        if (distintos.size() == 1)
            distintos[0].Cantidad = cantidadFila.toDouble();
        else if (vb::Moneda(entradas) != cantidadFila)
            return false;
        piezas = std::move(distintos);
        return true;
    }

    vb::Moneda suma;
    for (qsizetype i = 0; i < std::max(lotes.size(), cantidades.size()); ++i) {
        const vb::Moneda q = i < cantidades.size() ? gFunciones->ValorMoneda(cantidades[i]) : vb::Moneda();
        if (q == vb::Moneda())
            continue;
        suma += q;
        PiezaDeLote pieza = i < lotes.size() ? LoteYSerie(lotes[i]) : PiezaDeLote{};
        pieza.Cantidad = q.toDouble();
        piezas.push_back(pieza);
    }
    if (suma == cantidadFila)
        return true;
    if (cantidadFila < vb::Moneda() && suma == -cantidadFila) {
        for (PiezaDeLote& pieza : piezas)
            pieza.Cantidad = -pieza.Cantidad;
        return true;
    }
    piezas.clear();
    return false;
}

// The refusal of a document one of whose rows splits its quantity over lots
// that do not add up to it.
void AvisaLotesQueNoSuman(const PosteoStock& p, const GrillaTexto& g, long fila)
{
    vb::MsgBox(QStringLiteral("Comprobante ") + p.TC.trimmed() + QStringLiteral(" ") + p.SucNroLetra +
                   QStringLiteral(", linea ") + QString::number(fila) + QStringLiteral(" (") +
                   g.TextMatrix(fila, Col::IdArticulo).trimmed() + QStringLiteral(" ") +
                   g.TextMatrix(fila, Col::Descripcion).trimmed() +
                   QStringLiteral("): las cantidades de sus lotes no suman la cantidad de la linea (") +
                   vb::TextoDouble(Importe(g.TextMatrix(fila, Col::Cantidad))) + QStringLiteral(").") +
                   QStringLiteral("\r\n") +
                   QStringLiteral("No se registro ningun movimiento de stock del comprobante."),
               vb::vbCritical, QStringLiteral("Aviso al Operador"));
}

// The statement that stamps the reception date on the purchase order a
// purchase document receives, while the order has none.
QString SentenciaRecepcion(const PosteoStock& p)
{
    return QStringLiteral("if exists(select * from c_mv_cpte  with(nolock)  where TC=") + p.TcOrigen +
           QStringLiteral(" and IDCOMPROBANTE=") + p.ComprobanteOrigen +
           QStringLiteral(" and fecharecepcion is null) ") + QStringLiteral(" UPDATE c_mv_cpte set FechaRecepcion=") +
           gDB->SQLValue(p.fecha).toString() + QStringLiteral(" where TC=") + p.TcOrigen +
           QStringLiteral(" and IDCOMPROBANTE=") + p.ComprobanteOrigen;
}

// The accounting entry type of the document, the first rule that holds.
qint16 TipoAsiento(const PosteoStock& p)
{
    const QString origen = gFunciones->LimpiaCaracteres(p.TcOrigen);
    const bool ir = Igual(p.TC, "IR");
    const bool rm = Igual(p.TC, "RM");
    if (ir && Igual(origen, "OC"))
        return 5;
    if (Igual(p.TC, "RMC"))
        return 5;
    if (ir && Igual(origen, "RM"))
        return 4;
    if (rm && p.AlgunoEnComodato)
        return 2;
    if (rm && Cfg(QStringLiteral("CuentaCtroDist")).compare(p.ValorCuenta, Qt::CaseInsensitive) == 0)
        return 3;
    if (rm)
        return 1;
    return 0;
}

} // namespace

void ClsCmnCptes::ActualizaStock(GrillaTexto* MSFlexGrid2, const QString& TC, const QString& SucNroLetra,
                                 const QString& IdComplemento, const QString& fecha, QString& IdDeposito,
                                 QString& IdDepositoDestino, QString& IdMotivoStock, QString& TcOrigen,
                                 QString& ComprobanteOrigen, bool EsTransferencia, const QString& Cuenta,
                                 bool GeneraSentenciaSQL, QString& SQLTemp, bool& HayError,
                                 const QString& IdTecnico, QString& LoteFijo, const QString& Aduana,
                                 const QString& LoteOrigen, qint16 SignoRemota, bool MuestraCartel,
                                 const QString& IdVendedor, float SecuenciaFija, const QString& ArtMoneda,
                                 const vb::Moneda& ArtCotizacion)
{
    if (gPosteoEnCurso) {
        HayError = true;
        return;
    }
    ReservaPosteo reserva;
    // The article and document-type lookups each line repeats are read once
    // for the posting.
    const LecturasRetenidas lecturas;
    HayError = false;
    MotivoSinNumero.clear();

    if (gUnidadNegocio.trimmed().isEmpty()) {
        vb::MsgBox(QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO") + QStringLiteral("\r\n") +
                       QStringLiteral("Verifique si el usuario tiene asignado una unidad de negocio"),
                   vb::vbCritical, QStringLiteral("Atencion!"));
        HayError = true;
        return;
    }

    PosteoStock p;
    p.MSFlexGrid2 = MSFlexGrid2;
    p.TC = TC;
    p.SucNroLetra = SucNroLetra;
    p.IdComplemento = IdComplemento;
    p.fecha = fecha;
    p.IdDeposito = IdDeposito;
    p.IdDepositoDestino = IdDepositoDestino;
    p.IdMotivoStock = IdMotivoStock;
    p.TcOrigen = TcOrigen;
    p.ComprobanteOrigen = ComprobanteOrigen;
    p.EsTransferencia = EsTransferencia;
    p.Cuenta = Cuenta;
    p.GeneraSentenciaSQL = GeneraSentenciaSQL;
    p.SQLTemp = SQLTemp;
    p.IdTecnico = IdTecnico;
    p.LoteFijo = LoteFijo;
    p.Aduana = Aduana;
    p.LoteOrigen = LoteOrigen;
    p.SignoRemota = SignoRemota;
    p.MuestraCartel = MuestraCartel;
    p.IdVendedor = IdVendedor;
    p.SecuenciaFija = SecuenciaFija;
    p.ArtMoneda = ArtMoneda;
    p.ArtCotizacion = ArtCotizacion;

    // Immediate mode writes inside this transaction; it is committed only
    // after the last step, so a posting that stops leaves no row behind.
    std::optional<TransaccionBD> transaccion;
    bool fallo = false;  // a step that ran at once failed and was reported

    errores::Rutina r([](const vb::ErrorVB& e) {
        gDisplay->CartelCerrar();
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("ActualizaStock"));
    });
    auto sigue = [&] { return r.activa() && !fallo; };
    auto falla = [&] {
        fallo = true;
        p.HayError = true;
        if (p.MuestraCartel)
            gDisplay->CartelCerrar();
    };
    // A statement run at once: a database error ends the posting.
    auto ejecuta = [&](const QString& sentencia) {
        if (!EjecutaSentenciaPosteo(p, sentencia))
            falla();
    };

    // Start.
    r.paso([&] {
        p.CargaInsumosProduccion = EsSi(QStringLiteral("CargaInsumosProduccion"));
        p.AsignacionAutomaticaDeLoteING = EsSi(QStringLiteral("AsignacionAutomaticaDeLoteING"));
        p.AsignacionAutomaticaDeLoteINGOP = EsSi(QStringLiteral("AsignacionAutomaticaDeLoteINGOP"));
        p.ConfirmaUDEquiv = EsSi(QStringLiteral("ConfirmaUDEquiv"));
        const QString obligatorio = Cfg(QStringLiteral("IR_Oblig")).trimmed();
        p.IR_Oblig = !obligatorio.isEmpty() && !Igual(obligatorio, "NO");
    });
    r.paso([&] { p.TipoAsiento = 0; });
    r.paso([&] {
        if (!p.GeneraSentenciaSQL && !transaccion)
            transaccion.emplace(gDB->gCnn);
    });
    r.paso([&] {
        if (p.MuestraCartel)
            gDisplay->CartelInicio(QStringLiteral("Grabando Stock...."), false);
    });
    r.paso([&] { p.ValorCuenta = p.Cuenta.trimmed(); });

    // Origin arguments.
    r.paso([&] { p.TcOrigen = Listo(p.TcOrigen, 4); });
    r.paso([&] {
        p.EsOrdenProduccion = Igual(p.TC, "OP");
        if (p.EsOrdenProduccion)
            p.TieneSPNL = TieneSPNL(p.TC, p.SucNroLetra);
    });
    r.paso([&] {
        if (p.TcOrigen.trimmed() == kDelGrid)
            p.TcOrigenDelGrid = true;
        else if (p.TcOrigen.trimmed().isEmpty())
            p.TcOrigen = QStringLiteral("NULL");
        else
            p.TcOrigen = QStringLiteral("'") + p.TcOrigen + QStringLiteral("'");
    });
    r.paso([&] {
        if (p.ComprobanteOrigen.trimmed() == kDelGrid)
            p.ComprobanteOrigenDelGrid = true;
        else if (p.ComprobanteOrigen.trimmed().isEmpty())
            p.ComprobanteOrigen = QStringLiteral("NULL");
        else
            p.ComprobanteOrigen = gDB->SQLValue(p.ComprobanteOrigen).toString();
    });

    // Reception date of the purchase order received: part of the batch,
    // or of the transaction in immediate mode.
    r.paso([&] {
        const bool recibe = (Igual(p.TC, "FCC") || Igual(p.TC, "RMC")) && Igual(p.TcOrigen, "'OC'") && !p.IR_Oblig;
        if (!recibe)
            return;
        if (p.GeneraSentenciaSQL)
            p.SQLTemp += kCR + SentenciaRecepcion(p);
        else
            ejecuta(SentenciaRecepcion(p));
    });

    // Sign and automatic lot.
    r.paso([&] {
        if (!sigue())
            return;
        p.SignoComprobante = p.SignoRemota != 0 ? p.SignoRemota : ObtieneSignoComprobante(p.TC, false);
        if (p.SignoComprobante == 0)
            p.SignoComprobante = -1;
    });

    // The rows posted lot by lot, read before any lot is taken or any row
    // built: a row whose lot quantities do not add up refuses the whole
    // document, and the failure leaves nothing of it (see the end).
    r.paso([&] {
        if (!sigue() || !MSFlexGrid2)
            return;
        const GrillaTexto& grilla = *MSFlexGrid2;
        for (long fila = 1; fila < grilla.Rows(); ++fila) {
            if (!FilaPosta(grilla, fila) || Bandera(grilla, fila, Col::AuxPideTalle))
                continue;
            const bool insumo = grilla.TextMatrix(fila, Col::AuxCantidadInsumo).trimmed() == QLatin1String("-1");
            if (p.EsOrdenProduccion && p.TieneSPNL && !insumo)
                continue;
            // An entry row of serials keeps its serial list; an exit reads
            // lots and serials alike.
            const bool sale = p.EsTransferencia || (p.EsOrdenProduccion ? !insumo : p.SignoComprobante == -1);
            if (Bandera(grilla, fila, Col::AuxPideSerie) && !sale)
                continue;
            LotesDeFila lotes;
            if (!PiezasDeLaLista(*this, grilla, fila, lotes.Piezas)) {
                AvisaLotesQueNoSuman(p, grilla, fila);
                falla();
                return;
            }
            if (lotes.Piezas.empty())
                continue;
            lotes.CantidadUD = Importe(grilla.TextMatrix(fila, Col::CantidadUD));
            lotes.CantidadEquiv = Importe(grilla.TextMatrix(fila, Col::CantidadEquiv));
            p.LotesPorFila[fila] = std::move(lotes);
        }
    });
    r.paso([&] {
        if (!sigue())
            return;
        const bool automatico = p.AsignacionAutomaticaDeLoteING ||
                                (p.AsignacionAutomaticaDeLoteINGOP && p.EsOrdenProduccion);
        if (p.SignoComprobante == 1 && automatico)
            p.LoteFijo = ObtieneLoteAutomatico();
    });
    r.paso([&] {
        if (sigue())
            Cede();
    });
    r.paso([&] {
        if (sigue())
            p.EsCompra = Igual(cptes::DatosTablaRetenido(QStringLiteral("V_TA_CPTE"),
                                                         gFunciones->TextoSQL(p.TC.trimmed(), 4),
                                                         QStringLiteral("SISTEMA"), QStringLiteral("CODIGO"))
                                   .toString()
                                   .trimmed(),
                               "COMPRAS");
    });

    // Place and motive arguments, as literals.
    r.paso([&] {
        if (p.IdDeposito.trimmed() == kDelGrid)
            return;
        if (!p.IdDeposito.isEmpty())
            p.IdDeposito = gDB->SQLValue(gFunciones->TextoSQL(p.IdDeposito.trimmed(), 4)).toString();
        else
            p.IdDeposito = QStringLiteral("'") + Listo(Cfg(QStringLiteral("DepositoDefault")), 4) + QStringLiteral("'");
    });
    r.paso([&] {
        if (p.IdMotivoStock.trimmed() == kDelGrid) {
            p.MotivoDelGrid = true;
            return;
        }
        p.IdMotivoStock.remove(QLatin1Char('\''));
        if (!p.IdMotivoStock.isEmpty())
            p.IdMotivoStock = gDB->SQLValue(gFunciones->TextoSQL(p.IdMotivoStock, 4)).toString();
        else
            p.IdMotivoStock =
                QStringLiteral("'") + Listo(Cfg(QStringLiteral("MotivoStockDefault")), 4) + QStringLiteral("'");
    });
    r.paso([&] {
        if (!p.IdDepositoDestino.isEmpty())
            p.IdDepositoDestino = gDB->SQLValue(gFunciones->TextoSQL(p.IdDepositoDestino.trimmed(), 4)).toString();
        else
            p.IdDepositoDestino = QStringLiteral("NULL");
    });

    // Passes and the first sequence number.
    qint16 pasadas = 1;
    r.paso([&] {
        if (p.EsTransferencia)
            pasadas = 2;
        if (p.EsOrdenProduccion)
            pasadas = p.TieneSPNL ? 1 : 2;
        p.Secuencia = p.SecuenciaFija > 0 ? p.SecuenciaFija : 0;
    });
    r.paso([&] {
        if (!p.EsOrdenProduccion || !sigue())
            return;
        p.IdDepositoDestino = p.IdDeposito;
        QString sql = QStringLiteral("SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM V_MV_STOCK WHERE TC = '") +
                      gFunciones->TextoSQL(p.TC.trimmed(), 4) + QStringLiteral("' AND IDCOMPROBANTE = ") +
                      gDB->SQLValue(p.SucNroLetra).toString();
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        float maximo = 0;
        if (ado::HayFila(rs))
            maximo = float(Numero(gFunciones->ValorCampo(rs[QStringLiteral("MAX_SECUENCIA")].Value()).toString()));
        gDB->CierraRecordset(rs);
        // Every portion adds one more, so the first new row is the maximum + 2.
        p.Secuencia = maximo != 0 ? maximo + 1 : maximo;
    });

    GrillaTexto* g = MSFlexGrid2;
    auto celda = [&](long columna) { return g->TextMatrix(p.Fila, columna); };
    auto entrada = [&](long columna) { return ExtraeSerieLote(celda(columna), qint16(p.Pieza)); };

    for (p.Pasada = 1; p.Pasada <= pasadas && sigue(); ++p.Pasada) {
        r.paso([&] {
            if (p.EsOrdenProduccion)
                p.Signo = p.Pasada == 1 ? 1 : -1;
            else if (p.EsTransferencia)
                p.Signo = p.Pasada == 1 ? -1 : 1;
            else
                p.Signo = p.SignoComprobante;
        });
        if (!g) {
            r.paso([&] { vb::Raise(91); });
            break;
        }

        for (p.Fila = 1; sigue() && p.Fila < g->Rows(); ++p.Fila) {
            bool posta = false;
            r.paso([&] {
                posta = FilaPosta(*g, p.Fila);
                if (posta && p.EsOrdenProduccion) {
                    const bool entra = celda(Col::AuxCantidadInsumo).trimmed() == QLatin1String("-1");
                    posta = p.Pasada == 1 ? entra : !entra;
                }
            });
            if (!posta || !sigue())
                continue;
            r.paso([&] {
                p.LotePieza.clear();
                p.SeriePieza.clear();
                p.IdArticulo = celda(Col::IdArticulo).trimmed();
                p.PideTalle = Bandera(*g, p.Fila, Col::AuxPideTalle);
                p.PideSerie = Bandera(*g, p.Fila, Col::AuxPideSerie);
                p.PideLote = Bandera(*g, p.Fila, Col::AuxPidelote);
            });

            // A row neither of sizes nor of serials coming in posts one
            // portion per lot of its list, or, naming no lot, one portion.
            const std::vector<PiezaDeLote>* lista = nullptr;
            bool porLotes = false;
            r.paso([&] {
                porLotes = !p.PideTalle && (p.Signo == -1 || !p.PideSerie);
                const auto filaConLotes = p.LotesPorFila.find(p.Fila);
                if (porLotes && filaConLotes != p.LotesPorFila.end())
                    lista = &filaConLotes->second.Piezas;
            });

            // The portion count.
            r.paso([&] {
                const QString lotes = celda(Col::AuxNroLote);
                if (lista)
                    p.CantidadPiezas = long(lista->size());
                else if (porLotes)
                    p.CantidadPiezas = 1;
                else if (p.Signo == 1 && !p.PideTalle && !p.EsTransferencia)
                    p.CantidadPiezas = Cuenta_Series_Lotes(celda(Col::AuxNroSerie), lotes, p.PideSerie);
                else
                    p.CantidadPiezas = Cuenta_Series_Lotes(lotes, QString(), false);
            });

            // The portions.
            p.Pieza = 0;
            bool sigueFila = true;
            while (sigueFila && sigue()) {
                bool descarta = false;
                bool terminaFila = false;
                r.paso([&] {
                    p.Secuencia += 1;
                    p.Pieza += 1;
                    ++p.PiezasProbadas;
                    p.CantidadPieza = Numero(celda(Col::Cantidad));
                    p.PiezaDeLista = false;
                });
                r.paso(Cede);

                // The portion's lot, serial and quantity.
                r.paso([&] {
                    if (lista) {
                        // One entry of the row's lot list; an entry without a
                        // lot of its own takes the fixed or automatic lot.
                        const PiezaDeLote& pieza = (*lista)[std::size_t(p.Pieza - 1)];
                        if (p.Signo == -1 && celda(Col::AuxPideTalle).trimmed().isEmpty())
                            g->SetTextMatrix(p.Fila, Col::AuxPideTalle, QStringLiteral("0"));
                        p.LotePieza = Listo(pieza.Lote, 25);
                        p.SeriePieza = Listo(pieza.Serie, 25);
                        if (p.Signo == 1 && EnBlanco(p.LotePieza) && !EnBlanco(p.LoteFijo))
                            p.LotePieza = Listo(p.LoteFijo, 25);
                        p.CantidadPieza = pieza.Cantidad;
                        p.PiezaDeLista = true;
                    } else if (p.Signo == 1) {
                        // Column 25 holds serials only for an article that
                        // asks for them; for the others, quantities.
                        p.LotePieza = Listo(entrada(Col::AuxNroLote), 25);
                        p.SeriePieza = porLotes ? QString() : Listo(entrada(Col::AuxNroSerie), 25);
                        if (p.PideTalle) {
                            const QString talle = entrada(Col::AuxNroLote);
                            if (!EnBlanco(talle)) {
                                const qsizetype marca = talle.indexOf(kMarca);
                                p.LotePieza = Listo(marca < 0 ? talle : talle.left(marca), 25);
                                p.SeriePieza.clear();
                                p.CantidadPieza = Numero(entrada(Col::AuxNroSerie));
                                descarta = p.CantidadPieza == 0;
                            }
                        } else {
                            if (!EnBlanco(p.LotePieza) && p.LotePieza.contains(kMarca))
                                p.LotePieza = Listo(p.LotePieza.left(p.LotePieza.size() - 1), 25);
                            if (EnBlanco(p.LotePieza) && !EnBlanco(p.LoteFijo))
                                p.LotePieza = Listo(p.LoteFijo, 25);
                            if (p.PideSerie) {
                                const QString serie = entrada(p.EsTransferencia ? Col::AuxNroLote : Col::AuxNroSerie);
                                if (!EnBlanco(serie)) {
                                    const qsizetype marca = serie.indexOf(kMarca);
                                    if (marca >= 0) {
                                        p.LotePieza = serie.left(marca);
                                        p.SeriePieza = serie.mid(marca + 1);
                                    }
                                    p.LotePieza = Listo(p.LotePieza, 25);
                                    p.SeriePieza = Listo(p.SeriePieza, 25);
                                    p.CantidadPieza = p.EsTransferencia ? Numero(entrada(Col::AuxNroSerie)) : 1;
                                    descarta = p.CantidadPieza == 0;
                                }
                            } else if (p.CantidadPieza == 0) {
                                // The row names no lot: it is one portion of
                                // the row's quantity.
                                if (p.PideTalle || p.PideSerie || p.PideLote)
                                    descarta = true;
                                else
                                    p.CantidadPieza = Importe(celda(Col::Cantidad));
                            }
                        }
                    } else {
                        if (celda(Col::AuxPideTalle).trimmed().isEmpty())
                            g->SetTextMatrix(p.Fila, Col::AuxPideTalle, QStringLiteral("0"));
                        if (Bandera(*g, p.Fila, Col::AuxPideTalle)) {
                            p.LotePieza = Listo(entrada(Col::AuxNroLote), 25);
                            if (!EnBlanco(p.LotePieza))
                                p.LotePieza.chop(1);
                            p.SeriePieza.clear();
                            p.CantidadPieza = Numero(entrada(Col::AuxNroSerie));
                            descarta = p.CantidadPieza == 0;
                        } else {
                            const QString lote = entrada(Col::AuxNroLote);
                            if (!EnBlanco(lote)) {
                                const qsizetype marca = lote.indexOf(kMarca);
                                if (marca >= 0) {
                                    p.LotePieza = lote.left(marca);
                                    p.SeriePieza = lote.mid(marca + 1);
                                } else {
                                    p.LotePieza = lote;
                                }
                                p.LotePieza = Listo(p.LotePieza, 25);
                                p.SeriePieza = Listo(p.SeriePieza, 25);
                                p.CantidadPieza = Numero(entrada(Col::AuxNroSerie));
                                descarta = p.CantidadPieza == 0;
                            }
                        }
                    }
                });

                if (descarta) {
                    r.paso([&] { p.Secuencia -= 1; });
                } else {
                    r.paso(Cede);
                    r.paso([&] {
                        if (p.CantidadPieza < 0 && p.EsOrdenProduccion && p.TieneSPNL)
                            terminaFila = true;
                    });
                    if (terminaFila)
                        break;
                    r.paso([&] {
                        if (sigue() && !GrabaPiezaStock(p))
                            falla();
                    });
                }
                if (!sigue())
                    break;

                // Continuation test.
                r.paso([&] {
                    const long j = p.Pieza;
                    const long n = p.CantidadPiezas;
                    if (porLotes) {
                        sigueFila = j < n;
                    } else if (p.Signo == 1) {
                        if (Bandera(*g, p.Fila, Col::AuxPideTalle) || Bandera(*g, p.Fila, Col::AuxPideSerie))
                            sigueFila = j < n && n > 1;
                        else
                            sigueFila = j < Importe(celda(Col::Cantidad)) && n > 1 && j <= n;
                    } else {
                        sigueFila = j < n && n > 1;
                    }
                });
            }
        }
    }

    // After the last pass.
    r.paso([&] {
        if (!sigue())
            return;
        p.Pasada = qint16(pasadas + 1);
        Cede();
        if (!ActualizaStockInsumos(p))
            falla();
    });
    r.paso([&] {
        if (!sigue() || !p.EsTransferencia)
            return;
        p.Pasada = 3;
        p.Signo = qint16(-p.Signo);
        if (!ActualizaStockInsumos(p))
            falla();
    });
    r.paso([&] {
        if (sigue() && p.MuestraCartel)
            gDisplay->CartelCerrar();
    });
    r.paso([&] {
        if (!sigue() || !p.GeneraSentenciaSQL)
            return;
        p.TipoAsiento = TipoAsiento(p);
        p.SQLTemp += kCR + AsientoDelPosteo(p, 0);
        Cede();
    });
    r.paso([&] {
        if (sigue() && transaccion)
            transaccion->Confirmar();
    });

    // A trap answered with leave is a failure like the others.
    if (!r.activa())
        p.HayError = true;
    if (transaccion && p.HayError)
        transaccion->Deshacer();

    IdDeposito = p.IdDeposito;
    IdDepositoDestino = p.IdDepositoDestino;
    IdMotivoStock = p.IdMotivoStock;
    TcOrigen = p.TcOrigen;
    ComprobanteOrigen = p.ComprobanteOrigen;
    LoteFijo = p.LoteFijo;
    HayError = p.HayError;
    MotivoSinNumero = p.MotivoSinNumero;
    if (!p.HayError)
        SQLTemp = p.SQLTemp;
}

QString ClsCmnCptes::ObtieneLoteAutomatico()
{
    // The highest automatic lot written with leading blanks...
    double mayor = 0;
    ado::Recordset rs;
    QString sql = QStringLiteral(
        "SELECT MAX(NroLote) AS Maximo From v_mv_stock WHERE (SUBSTRING(NroLote, 1, 1) = ' ') ");
    gDB->AbrirRecordset(sql, rs);
    if (ado::HayFila(rs)) {
        const vb::Variant maximo = rs[QStringLiteral("Maximo")].Value();
        if (!maximo.isNull())
            mayor = gFunciones->ValorMoneda(maximo).toDouble();
    }
    gDB->CierraRecordset(rs);

    // ...or trimmed, as this program writes it: the longest, then highest,
    // text of digits.
    sql = QStringLiteral(
        "SELECT TOP 1 LTRIM(RTRIM(NroLote)) AS Lote FROM V_MV_STOCK with(nolock) "
        "WHERE LTRIM(RTRIM(NroLote)) <> '' AND LTRIM(RTRIM(NroLote)) NOT LIKE '%[^0-9]%' "
        "AND LEN(LTRIM(RTRIM(NroLote))) <= 15 "
        "ORDER BY LEN(LTRIM(RTRIM(NroLote))) DESC, LTRIM(RTRIM(NroLote)) DESC");
    gDB->AbrirRecordset(sql, rs);
    if (ado::HayFila(rs))
        mayor = qMax(mayor, gFunciones->ValorDoble(rs[QStringLiteral("Lote")].Value()));
    gDB->CierraRecordset(rs);

    // The number is reserved in a counter that only rises, so a lot taken
    // and not yet posted (a batch not run, another workstation) is never
    // given again.
    for (int intento = 0; intento < 100; ++intento) {
        sql = QStringLiteral("SELECT UltimoLote FROM STK_LOTE_AUTOMATICO WHERE Id = 1");
        gDB->AbrirRecordset(sql, rs);
        const bool hayContador = ado::HayFila(rs);
        double ultimo = 0;
        if (hayContador)
            ultimo = gFunciones->ValorDoble(gFunciones->ValorCampo(rs[QStringLiteral("UltimoLote")].Value()));
        gDB->CierraRecordset(rs);

        const double nuevo = std::floor(qMax(mayor, ultimo)) + 1;
        const QString literal = QString::number(qint64(nuevo));
        QString reserva = hayContador
            ? QStringLiteral("UPDATE STK_LOTE_AUTOMATICO SET UltimoLote = ") + literal +
                  QStringLiteral(" WHERE Id = 1 AND (UltimoLote IS NULL OR UltimoLote < ") + literal +
                  QStringLiteral(")")
            : QStringLiteral("INSERT INTO STK_LOTE_AUTOMATICO (Id, UltimoLote) VALUES (1, ") + literal +
                  QStringLiteral(")");
        long afectados = 0;
        gDB->gCnn.Errors().Clear();
        gDB->EjecutaConsultaSQL(reserva, afectados);
        const bool rechazada = gDB->gCnn.Errors().Count() > 0;
        gDB->gCnn.Errors().Clear();
        if (!rechazada && afectados == 1)
            return literal;
    }
    vb::Raise(errores::kErrorNoVB, QStringLiteral("No se pudo reservar el numero de lote automatico"));
}
