// ClsCmnCptes: the consumption of components after a stock posting's passes.
// Every posted row whose article is made of components consumes them as
// rows of one "PE" movement that names the posted document as its origin;
// an article given by percentage also charges its own row back.

#include "documents/clscmncptes.h"
#include "documents/lecturas_retenidas.h"

#include "common/dll_display.h"
#include "common/existe_articulo.h"
#include "common/formatos.h"
#include "common/rutinas_comunes.h"
#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "documents/clscmncptes_interno.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/numeracion.h"
#include "documents/numeracion_interno.h"
#include "documents/posteo_stock.h"
#include "documents/stock_insumos.h"
#include "documents/stock_unidades.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/doevents.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

#include <optional>
#include <vector>

namespace {

using cptes::EsSi;
using cptes::Igual;
namespace Col = ColArticulos;

const QString kCR = QStringLiteral("\r");
const QString kTipoConsumo = QStringLiteral("PE");
const QString kSucursalConsumo = QStringLiteral("0001");
const QString kLetraConsumo = QStringLiteral("X");

TextoSQLSeguro Listo(const QString& texto, int ancho)
{
    return gFunciones->TextoSQL(texto.trimmed(), ancho);
}

QString Literal(const QString& texto)
{
    return gDB->SQLValue(vb::Variant(texto)).toString();
}

QString Literal(const TextoSQLSeguro& texto)
{
    return gDB->SQLValue(texto).toString();
}

QString Numerico(double valor)
{
    return gDB->SQLValue(vb::Variant(valor), QStringLiteral("@")).toString();
}

double Importe(const QString& texto)
{
    return gFunciones->ValorMoneda(texto).toDouble();
}

QString Articulo(const QString& codigo, const char* columna)
{
    return gFunciones
        ->ValorCampo(cptes::DatosTablaRetenido(QStringLiteral("V_MA_ARTICULOS"), Listo(codigo, 25),
                                               QString::fromLatin1(columna), QStringLiteral("IDARTICULO")))
        .toString()
        .trimmed();
}

// A statement run at once: a database error is told and ends the posting.
bool Ejecuta(PosteoStock& p, QString sentencia)
{
    gDB->gCnn.Errors().Clear();
    gDB->EjecutaConsultaSQL(sentencia);
    vb::DoEvents();
    const ado::Errors& errores = gDB->gCnn.Errors();
    if (errores.Count() == 0)
        return true;
    const QString descripcion = errores.Item(0).Description;
    gDB->gCnn.Errors().Clear();
    vb::MsgBox(descripcion, vb::vbCritical, QStringLiteral("Aviso al operador"));
    p.HayError = true;
    if (p.MuestraCartel)
        gDisplay->CartelCerrar();
    return false;
}

// One run over the articles grid.
class CorridaInsumos {
public:
    explicit CorridaInsumos(PosteoStock& p)
        : p_(p), g_(*p.MSFlexGrid2), r_([&p](const vb::ErrorVB& e) {
              gDisplay->CartelCerrar();
              return int(gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("ActualizaStock")));
          })
    {
    }

    // False when the posting must end: a failure told, or a trap left.
    bool Corre();

private:
    // The current component (empty while the article's own row is written).
    struct Insumo {
        QString codigo;    // the article column and the equivalence lookup
        QString guardado;  // as the component list stores it
        QString descripcion;
        bool libre = false;
        QString unidad;
        double cantidad = 0;
    };

    bool FilaConsume(std::vector<ItemCodigoCantidad>& insumos);
    bool Componente(const ItemCodigoCantidad& item);
    bool GrabaMovimientoInsumo(bool padre, const ItemCodigoCantidad* lote);
    QString Deposito() const;
    QString Celda(long columna) const { return g_.TextMatrix(fila_, columna); }
    bool Bandera(long columna) const { return ValorBooleano(Celda(columna).trimmed(), true); }
    bool Confirma();
    bool SinNumero();

    PosteoStock& p_;
    GrillaTexto& g_;
    errores::Rutina r_;
    long fila_ = 0;
    bool porcentaje_ = false;
    double base_ = 0;
    Insumo insumo_;
};

bool CorridaInsumos::Corre()
{
    // The production-orders module loads its own inputs; this program is
    // never that module, so its check never holds here.
    if ((Igual(p_.TC, "OP") && p_.TieneSPNL) || Igual(p_.TC, "SPL") || Igual(p_.TC, "AJP") || Igual(p_.TC, "AJN"))
        return true;
    if (EsSi(QStringLiteral("DescargaInsumosProduccion")) || Igual(p_.TC, "OP"))
        return true;

    r_.paso([&] {
        if (p_.Pasada != 3)
            p_.Secuencia = 0;
    });
    for (fila_ = 1; r_.activa() && fila_ < g_.Rows(); ++fila_) {
        std::vector<ItemCodigoCantidad> insumos;
        bool consume = false;
        r_.paso([&] { consume = FilaConsume(insumos); });
        if (!consume || !r_.activa())
            continue;
        r_.paso([&] {
            porcentaje_ = Bandera(Col::Aux_InsumosPorPorcentaje);
            base_ = Importe(Celda(Col::Cantidad));
            if (porcentaje_ && Importe(Celda(Col::CantidadUD)) > 0)
                base_ = Importe(Celda(Col::CantidadUD));
        });
        bool numerado = true;
        r_.paso([&] {
            if (p_.NumeroConsumo.isEmpty()) {
                QString sucursal = kSucursalConsumo;
                p_.NumeroConsumo = AsignarNumeroComprobante(kTipoConsumo, sucursal, kLetraConsumo, &p_.MotivoSinNumero);
                // Rows without a key would be rows of no movement.
                numerado = !p_.NumeroConsumo.trimmed().isEmpty();
            }
        });
        if (!numerado)
            return SinNumero();
        if (porcentaje_ && r_.activa()) {
            insumo_ = Insumo();
            if (!GrabaMovimientoInsumo(true, nullptr))
                return false;
        }
        for (const ItemCodigoCantidad& item : insumos) {
            if (!r_.activa())
                break;
            if (!Componente(item))
                return false;
        }
    }
    if (!r_.activa())
        return false;
    return Confirma();
}

bool CorridaInsumos::FilaConsume(std::vector<ItemCodigoCantidad>& insumos)
{
    const QString codigo = Celda(Col::IdArticulo).trimmed();
    if (Importe(Celda(Col::Cantidad)) == 0 || codigo.isEmpty())
        return false;
    if (Igual(Articulo(codigo, "PROCEDENCIA"), "PRODUCCION"))
        return false;
    return IdArticuloTieneInsumos(codigo, insumos, false);
}

// One element of the component list: its rows, by lot when it has lots.
bool CorridaInsumos::Componente(const ItemCodigoCantidad& item)
{
    Insumo insumo;
    bool sigue = true;
    r_.paso([&] {
        insumo.guardado = LimpiaTextoFijo(vb::Variant(gFunciones->SinNulos(item.Codigo)));
        insumo.codigo = insumo.guardado;
        insumo.unidad = LimpiaTextoFijo(vb::Variant(gFunciones->SinNulos(item.Unidad)));
        if (insumo.codigo.isEmpty()) {
            sigue = false;
            return;
        }
        if (insumo.codigo.size() > 1 && insumo.codigo.startsWith(u'*')) {
            insumo.libre = true;
            insumo.descripcion = insumo.codigo.mid(1);
            insumo.codigo = QStringLiteral("*");
        }
        insumo.cantidad = porcentaje_ ? base_ * item.Cantidad / 100 : base_ * item.Cantidad;
    });
    if (!sigue || !r_.activa())
        return r_.activa();
    if (insumo.codigo != QLatin1String("*")) {
        r_.paso([&] {
            ado::Recordset rs;
            bool exacto = false;
            QString descripcion, udBase, lote;
            double cantidad = 0;
            vb::Moneda importe;
            qint16 aviso = 0;
            sigue = ExisteArticulo(insumo.codigo, rs, true, exacto, descripcion, QString(), udBase, QString(), cantidad,
                                   importe, lote, QString(), aviso);
            gDB->CierraRecordset(rs);
        });
        if (!sigue || !r_.activa())
            return r_.activa();
        r_.paso([&] { insumo.descripcion = Articulo(insumo.guardado, "DESCRIPCION").remove(QLatin1Char('\'')); });
    }
    insumo_ = insumo;

    std::vector<ItemCodigoCantidad> lotes;
    bool conLotes = false;
    r_.paso([&] { conLotes = ArticuloTieneLotes(insumo_.codigo, p_.IdDeposito, lotes, insumo_.cantidad); });
    if (!r_.activa())
        return false;
    if (!conLotes)
        return GrabaMovimientoInsumo(false, nullptr);
    for (const ItemCodigoCantidad& lote : lotes)
        if (!GrabaMovimientoInsumo(false, &lote))
            return false;
    return true;
}

// Pass 3 writes on the destination, except the run that takes a transfer's
// components out: they leave the origin with the goods.
QString CorridaInsumos::Deposito() const
{
    const bool destino = p_.Pasada == 3 && !(p_.EsTransferencia && p_.Signo < 0);
    if (destino)
        return LiteralDeposito(p_.IdDepositoDestino);
    const QString propio = Celda(Col::IdDepositoArt).trimmed();
    if (!propio.isEmpty())
        return Literal(Listo(propio, 4));
    // Each row was to name its deposit and this one names none.
    if (Igual(p_.IdDeposito.trimmed(), "ELDELGRID"))
        return Literal(Listo(Cfg(QStringLiteral("DepositoDefault")), 4));
    return LiteralDeposito(p_.IdDeposito);
}

bool CorridaInsumos::GrabaMovimientoInsumo(bool padre, const ItemCodigoCantidad* lote)
{
    QString sentencia = QStringLiteral("INSERT INTO V_MV_STOCK");
    r_.paso([&] {
        p_.Secuencia += 1;
        gCamposValores.clear();
        auto agrega = [](const QString& campo, const QString& literal) { gCamposValores.push_back({campo, literal}); };
        const double S = p_.Signo;
        const QString unidadFila = Celda(Col::IdUnidad).trimmed();

        agrega(QStringLiteral("TC"), Literal(gFunciones->TextoSQL(kTipoConsumo, 4)));
        agrega(QStringLiteral("IdComprobante"), Literal(p_.NumeroConsumo));
        if (!p_.EsCompra)
            agrega(QStringLiteral("IdComplemento"), Numerico(Importe(p_.IdComplemento)));
        agrega(QStringLiteral("Secuencia"), Numerico(double(p_.Secuencia)));
        agrega(QStringLiteral("Fecha"), Literal(p_.fecha));
        agrega(QStringLiteral("IdDeposito"), Deposito());
        agrega(QStringLiteral("IdArticulo"), Literal(Listo(padre ? Celda(Col::IdArticulo) : insumo_.codigo, 25)));
        // The literal helper doubles an apostrophe of a typed description.
        agrega(QStringLiteral("Descripcion"), Literal(padre ? Celda(Col::Descripcion).trimmed() : insumo_.descripcion));
        if (!padre && lote)
            agrega(QStringLiteral("NroLote"), Literal(Listo(gFunciones->SinNulos(lote->Codigo), 25)));

        // Units and quantities. Without an equivalence the quantity stands
        // in its own unit: coefficient 1.
        double cantidad = 0;
        double cantidadUd = 0;
        double coeficiente = 1;
        QString campoUd = QStringLiteral("CantidadUd");
        QString unidadBase;
        if (padre) {
            agrega(QStringLiteral("IdUnidad"), Literal(Listo(Celda(Col::IdUnidad), 4)));
            cantidad = -S * base_;
            if (Bandera(Col::pesable)) {
                cantidadUd = -S * Importe(Celda(Col::CantidadUD));
                unidadBase = Celda(Col::IdUnidadBase);
                campoUd = QStringLiteral("CantidadUD");
            } else if (p_.ConfirmaUDEquiv) {
                cantidadUd = -S * Importe(Celda(Col::CantidadEquiv));
                unidadBase = Celda(Col::IdUnidadEquiv);
                campoUd = QStringLiteral("CantidadUD");
            } else {
                cantidadUd = -S * Importe(Celda(Col::Cantidad));
                unidadBase = Celda(Col::IdUnidadBase);
            }
        } else {
            agrega(QStringLiteral("IdUnidad"), insumo_.unidad.trimmed().isEmpty()
                                                   ? QStringLiteral("NULL")
                                                   : Literal(Listo(insumo_.unidad, 4)));
            const double Q = lote ? lote->Cantidad : insumo_.cantidad;
            cantidad = S * Q;
            cantidadUd = S * Q;
            // A free text is no article: it has no equivalences.
            if (!insumo_.libre && insumo_.unidad.trimmed().compare(unidadFila, Qt::CaseInsensitive) != 0) {
                QString operador;
                QString unidad = insumo_.unidad.trimmed();
                double c = 0;
                bool sinUnidad = false;
                if (IdArticuloTieneEquivalencias(insumo_.codigo, unidadFila, operador, unidad, c, sinUnidad)) {
                    if (operador == QLatin1String("*"))
                        cantidadUd /= c;
                    else if (operador == QLatin1String("/"))
                        cantidadUd *= c;
                    coeficiente = c;
                }
            }
            unidadBase = unidadFila;
        }
        agrega(campoUd, Numerico(cantidadUd));
        agrega(QStringLiteral("IdUnidadBase"), Literal(Listo(unidadBase, 4)));
        agrega(QStringLiteral("equiv_udbase"), Numerico(coeficiente));
        agrega(QStringLiteral("Cantidad"), Numerico(cantidad));

        if (!gCaja.trimmed().isEmpty())
            agrega(QStringLiteral("IdCaja"), Literal(Listo(QString(gCaja).remove(QLatin1Char('\'')), 4)));

        QString cuenta = p_.Cuenta.trimmed();
        if (Igual(cuenta, "PorDefault")) {
            const QString codigo = (padre || porcentaje_) ? Celda(Col::IdArticulo).trimmed() : insumo_.guardado;
            cuenta = Articulo(codigo, "CUENTAPROVEEDOR");
            if (cuenta.isEmpty())
                cuenta = QStringLiteral("NULL");
        }
        if (!Igual(cuenta, "NULL"))
            agrega(QStringLiteral("CuentaProveedor"), Literal(cuenta));

        QString motivo = p_.MotivoDelGrid ? Celda(Col::MotivoStock) : p_.IdMotivoStock;
        agrega(QStringLiteral("IdMotivoStock"), Literal(Listo(motivo.remove(QLatin1Char('\'')), 4)));
        agrega(QStringLiteral("PrecioVenta"), Numerico(0));
        agrega(QStringLiteral("Importe_S_iva"), Numerico(0));
        double costo = 0;
        if (padre)
            costo = Importe(Celda(Col::Costo));
        else if (!insumo_.libre)
            costo = Importe(Articulo(insumo_.guardado, "Costo"));
        agrega(QStringLiteral("Costo"), Numerico(costo));
        agrega(QStringLiteral("Tc_Origen"), Literal(Listo(p_.TC, 4)));
        agrega(QStringLiteral("IdComprobante_Origen"), Literal(p_.SucNroLetra));
        agrega(QStringLiteral("ControladoPor"), Literal(Celda(Col::IdArticulo).trimmed()));
        agrega(QStringLiteral("Unegocio"),
               Igual(gUnidadNegocio, "Null") ? QStringLiteral("Null") : Literal(gUnidadNegocio));
        agrega(QStringLiteral("ARTMONEDA"), Literal(gFunciones->TextoSQL(p_.ArtMoneda, 4)));
        agrega(QStringLiteral("ARTCOTIZACION"), Numerico(p_.ArtCotizacion.toDouble()));
        ArmaSentenciaInsert(sentencia, gCamposValores, true);
    });
    if (!r_.activa())
        return false;
    if (p_.GeneraSentenciaSQL) {
        p_.SQLTemp += kCR + sentencia;
        return true;
    }
    return Ejecuta(p_, sentencia);
}

// No book gave the consumption a number: nothing of the document is stored.
// A batch's caller tells why with what became of its document; at once, the
// posting does.
bool CorridaInsumos::SinNumero()
{
    if (!p_.MotivoSinNumero.isEmpty() && !p_.GeneraSentenciaSQL) {
        if (p_.MuestraCartel)
            gDisplay->CartelCerrar();
        vb::MsgBox(p_.MotivoSinNumero + QStringLiteral("\r\n") + QStringLiteral("No se grabo el movimiento de stock de ") +
                       p_.TC.trimmed() + QStringLiteral(" ") + p_.SucNroLetra.trimmed() + QStringLiteral(": no se grabo nada."),
                   vb::vbExclamation, QStringLiteral("Aviso al operador"));
    }
    p_.HayError = true;
    return false;
}

// The consumption number is recorded as used once per posting: at the end of
// its only run, or of a transfer's second run.
bool CorridaInsumos::Confirma()
{
    const bool ultimaCorrida = !p_.EsTransferencia || p_.Signo < 0;
    if (!ultimaCorrida || p_.Secuencia <= 0 || p_.NumeroConsumo.trimmed().isEmpty())
        return true;
    const QString sucursal = p_.NumeroConsumo.mid(0, 4);
    // A number its books do not issue (they changed since it was taken) is
    // stored under no book: nothing of the posting is, and the books say why.
    QString fuera;
    bool delLibro = false;
    r_.paso([&] {
        QString letra = p_.NumeroConsumo.mid(12, 1);
        delLibro = NumeroEnTalonario(kTipoConsumo, sucursal, p_.NumeroConsumo.mid(4, 8), letra, fuera);
    });
    if (!r_.activa())
        return false;
    if (!delLibro) {
        p_.MotivoSinNumero =
            fuera.isEmpty() ? numeracion::MotivoSinNumeroLibre(kTipoConsumo, sucursal, p_.NumeroConsumo.mid(12, 1)) : fuera;
        return SinNumero();
    }
    QString sql;
    r_.paso([&] {
        QString letra = p_.NumeroConsumo.mid(12, 1);
        const double numero = gFunciones->ValorDoble(p_.NumeroConsumo.mid(4, 8));
        // The control row is always written: its unique key keeps two
        // workstations from saving one number.
        ActualizaNumeroComprobante(kTipoConsumo, QStringLiteral("STOCK"), sucursal,
                                   QStringLiteral(" ") + QString::number(qint64(numero) + 1), letra, true, sql, true,
                                   false);
    });
    if (!r_.activa())
        return false;
    // A number its book does not confirm is stored under no book: nothing
    // of the posting is.
    if (!sql.contains(QLatin1String("INSERT INTO V_MV_CTROL_CPTE"))) {
        p_.MotivoSinNumero = numeracion::MotivoSinNumeroLibre(kTipoConsumo, sucursal, p_.NumeroConsumo.mid(12, 1));
        return SinNumero();
    }
    if (p_.GeneraSentenciaSQL) {
        p_.SQLTemp += kCR + sql;
        return true;
    }
    // At once, inside the posting's transaction.
    if (sql.trimmed().isEmpty())
        return true;
    return Ejecuta(p_, sql);
}

} // namespace

bool ClsCmnCptes::ActualizaStockInsumos(PosteoStock& posteo)
{
    if (!posteo.MSFlexGrid2)
        return true;
    CorridaInsumos corrida(posteo);
    if (corrida.Corre())
        return true;
    posteo.HayError = true;
    return false;
}
