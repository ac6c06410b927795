// ClsCmnCptes: the movement row of one portion of a stock posting: its key,
// place, article, lot, serial, unit and quantity columns, the statement, the
// banner line, and the statement appended to the batch or run at once.

#include "documents/clscmncptes.h"

#include "common/agentes_despacho.h"
#include "common/dll_display.h"
#include "common/formatos.h"
#include "data/estado_inicio.h"
#include "documents/clscmncptes_interno.h"
#include "documents/columnas_grillas.h"
#include "documents/fila_stock.h"
#include "documents/grilla_texto.h"
#include "documents/posteo_stock.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/doevents.h"
#include "startup/configuracion.h"

namespace {

using namespace filastock;
using cptes::Igual;
namespace Col = ColArticulos;

const QString kDelGrid = QStringLiteral("ELDELGRID");

// A portion's lot or serial (escaped, without apostrophes around it): NULL
// when blank, else at most its first 25 characters. The cut is made on the
// text as typed, so that it never splits a doubled apostrophe.
QString LiteralLoteSerie(const QString& escapado)
{
    QString tecleado = QString(escapado).replace(QStringLiteral("''"), QStringLiteral("'")).trimmed();
    if (tecleado.isEmpty())
        return QStringLiteral("NULL");
    return Literal(tecleado.left(25));
}

// The deposit literal of a row that names none of its own: the prepared
// argument, or, when the argument asked for each row's deposit, the
// company's default deposit (the marker itself is no deposit).
QString DepositoPreparado(const PosteoStock& p)
{
    if (p.IdDeposito.trimmed() != kDelGrid)
        return p.IdDeposito;
    return Literal(Listo(Cfg(QStringLiteral("DepositoDefault")), 4));
}

// The deposit of the row's first-pass movement: its own column 6, unless the
// sign is forced to entries.
QString DepositoDeLaFila(const PosteoStock& p)
{
    const QString propio = p.SignoRemota == 1 ? QString() : p.MSFlexGrid2->TextMatrix(p.Fila, Col::IdDepositoArt);
    if (EnBlanco(propio))
        return DepositoPreparado(p);
    return Literal(Listo(propio, 4));
}

// TC to IdUnidadBase. Rewrites cells 11, 77 and 79 of the row as it goes.
void ColumnasClaveStock(PosteoStock& p, qint16 largoDescripcion)
{
    GrillaTexto& g = *p.MSFlexGrid2;
    auto celda = [&](long columna) { return g.TextMatrix(p.Fila, columna); };
    const bool hayLote = !EnBlanco(p.LotePieza);
    const bool haySerie = !EnBlanco(p.SeriePieza);

    // Key, sequence, date and cash register.
    gCamposValores.assign(1, {QStringLiteral("TC"), Literal(gFunciones->TextoSQL(p.TC, 4))});
    Agrega(QStringLiteral("IdComprobante"), Literal(p.SucNroLetra));
    if (!p.EsCompra)
        Agrega(QStringLiteral("IdComplemento"), Numerico(vb::Variant(p.IdComplemento)));
    Agrega(QStringLiteral("Secuencia"), Numerico(vb::Variant(double(p.Secuencia))));
    Agrega(QStringLiteral("Fecha"), Literal(p.fecha));
    if (!EnBlanco(gCaja)) {
        gCaja.remove(QLatin1Char('\''));
        Agrega(QStringLiteral("IdCaja"), Literal(gFunciones->TextoSQL(gCaja, 4)));
    }

    // Deposits. The first pass keeps each row's deposit: a transfer's entry
    // row names it as where its goods came from.
    QString deposito;
    if (p.Pasada == 1) {
        deposito = DepositoDeLaFila(p);
        p.DepositoPrimeraPasada[p.Fila] = deposito;
    } else {
        deposito = p.IdDepositoDestino.trimmed() == kDelGrid ? DepositoDeLaFila(p) : p.IdDepositoDestino;
    }
    Agrega(QStringLiteral("IdDeposito"), deposito);
    if (p.EsTransferencia) {
        QString otro = p.Pasada == 1 ? p.IdDepositoDestino : p.DepositoPrimeraPasada[p.Fila];
        if (EnBlanco(otro))
            otro = QStringLiteral("null");
        Agrega(QStringLiteral("IDDEPOSITO_DESTINO"), otro);
    }

    // Position and article.
    Agrega(QStringLiteral("IdPosicion"), Literal(celda(Col::Ancho).trimmed().remove(QLatin1Char('\''))));
    Agrega(QStringLiteral("IdArticulo"), Literal(Listo(celda(Col::IdArticulo), 25)));
    Agrega(QStringLiteral("Descripcion"),
           Literal(celda(Col::Descripcion).trimmed().left(largoDescripcion).remove(QLatin1Char('\''))));
    vb::DoEvents();

    // Lot, controlling reference, origin and serial. The dispatch data belong
    // to the portion's own lot.
    Agrega(QStringLiteral("NroLote"), LiteralLoteSerie(p.LotePieza));
    QString controlDespacho;
    QString origenDespacho;
    if (hayLote) {
        const QString lote = QString(p.LotePieza).replace(QStringLiteral("''"), QStringLiteral("'"));
        DatosDespachoLote(lote, controlDespacho, origenDespacho);
    }
    // The row's own reference keeps its apostrophes (the literal escapes
    // them); the customs lots lose theirs.
    const QString sinApostrofes[] = {QString(celda(Col::Lote_Aduana)).remove(QLatin1Char('\'')),
                                     QString(p.Aduana).remove(QLatin1Char('\''))};
    QString controlado;
    for (const QString& fuente : {celda(Col::ControladoPor), sinApostrofes[0], sinApostrofes[1], controlDespacho}) {
        if (!EnBlanco(fuente)) {
            controlado = fuente.trimmed();
            break;
        }
    }
    Agrega(QStringLiteral("ControladoPor"), Literal(controlado));
    QString origen = QStringLiteral("NULL");
    for (const QString& fuente : {celda(Col::Lote_Origen), p.LoteOrigen, origenDespacho}) {
        if (!EnBlanco(fuente)) {
            origen = Literal(Listo(fuente, 4));
            break;
        }
    }
    Agrega(QStringLiteral("IdOrigen"), origen);
    const bool sinSerie = p.EsTransferencia && p.Signo == 1 && !p.PideSerie;
    Agrega(QStringLiteral("NroSerie"), sinSerie ? QStringLiteral("NULL") : LiteralLoteSerie(p.SeriePieza));

    // Unit and quantity.
    const QString unidad = celda(Col::IdUnidad);
    Agrega(QStringLiteral("IdUnidad"), EnBlanco(unidad) ? QStringLiteral("NULL") : Literal(Listo(unidad, 4)));
    const double cantidadFila = Importe(celda(Col::Cantidad));
    // A row without a coefficient is in the article's own unit.
    const QString coeficiente = celda(Col::AuxCoeficiente);
    const bool unitario = EnBlanco(coeficiente) || Numero(coeficiente) == 1 ||
                          celda(Col::IdUnidadBase).trimmed().compare(unidad.trimmed(), Qt::CaseInsensitive) == 0;
    double q = cantidadFila;
    if (p.PiezaDeLista) {
        // One lot of the row's list moves its own quantity, in any unit.
        q = p.CantidadPieza;
        if (p.Signo == -1 && unitario)
            g.SetTextMatrix(p.Fila, Col::CantidadUD, vb::TextoDouble(p.CantidadPieza));
    } else if (p.Signo == 1) {
        q = p.CantidadPieza;
        if (p.PideSerie && !p.PideTalle && hayLote)
            q = p.CantidadPiezas > 1 ? 1 : cantidadFila;
    } else if ((p.CantidadPieza > 0 || hayLote || haySerie) && unitario) {
        q = p.CantidadPieza;
        g.SetTextMatrix(p.Fila, Col::CantidadUD, vb::TextoDouble(p.CantidadPieza));
    }
    vb::DoEvents();
    const double escrita = q * p.Signo;
    vb::DoEvents();
    Agrega(QStringLiteral("Cantidad"), Numerico(vb::Variant(escrita)));

    // Base unit: the grid row already holds the base and equivalent
    // quantities; nothing is converted here.
    const TextoSQLSeguro unidadEquiv = Listo(celda(Col::IdUnidadEquiv), 4);
    g.SetTextMatrix(p.Fila, Col::IdUnidadEquiv, unidadEquiv);
    if (celda(Col::pesable).isEmpty())
        g.SetTextMatrix(p.Fila, Col::pesable, QStringLiteral("0"));
    auto conSigno = [&](long columna) {
        const vb::Moneda m = gFunciones->ValorMoneda(celda(columna));
        return Numerico(vb::Variant(p.Signo < 0 ? -m : m));
    };
    // A lot of the row's list takes its share of the row's base (or
    // equivalent) quantity as it was before the posting: the written quantity
    // in the article's own unit, else in proportion to the row's quantity.
    const LotesDeFila* lotes = nullptr;
    if (p.PiezaDeLista && p.LotesPorFila.count(p.Fila))
        lotes = &p.LotesPorFila.at(p.Fila);
    auto parte = [&](double deLaFila) {
        const double proporcion = cantidadFila == 0 ? 1 : q / cantidadFila;
        return Numerico(vb::Variant(deLaFila * proporcion * p.Signo));
    };
    auto parteBase = [&] { return unitario ? Numerico(vb::Variant(escrita)) : parte(lotes->CantidadUD); };
    const QString unidadBase = celda(Col::IdUnidadBase);
    QString cantidadUD;
    QString idUnidadBase;
    if (ValorBooleano(celda(Col::pesable).trimmed(), true)) {
        if (!EnBlanco(unidadBase)) {
            cantidadUD = lotes ? parteBase() : conSigno(Col::CantidadUD);
            idUnidadBase = Literal(Listo(unidadBase, 4));
        }
    } else if (p.ConfirmaUDEquiv) {
        cantidadUD = lotes ? parte(lotes->CantidadEquiv) : conSigno(Col::CantidadEquiv);
        idUnidadBase = Literal(unidadEquiv);
    } else if (!EnBlanco(unidadBase)) {
        if (lotes)
            cantidadUD = parteBase();
        else if (hayLote || haySerie)
            cantidadUD = Numerico(vb::Variant(escrita));
        else if (p.Signo == -1)
            cantidadUD = conSigno(Col::CantidadUD);
        else if (Importe(celda(Col::CantidadUD)) == 0 && q != 0)
            cantidadUD = Numerico(vb::Variant(escrita));
        else
            cantidadUD = conSigno(Col::CantidadUD);
        idUnidadBase = Literal(Listo(unidadBase, 4));
    } else {
        cantidadUD = hayLote || haySerie ? Numerico(vb::Variant(escrita)) : conSigno(Col::Cantidad);
        idUnidadBase = Literal(Listo(unidad, 4));
    }
    if (!idUnidadBase.isEmpty()) {
        Agrega(QStringLiteral("CantidadUD"), cantidadUD);
        Agrega(QStringLiteral("IdUnidadBase"), idUnidadBase);
    }
}

} // namespace

bool EjecutaSentenciaPosteo(PosteoStock& p, QString sentencia)
{
    gDB->gCnn.Errors().Clear();
    long afectados = 0;
    gDB->EjecutaConsultaSQL(sentencia, afectados);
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

bool ClsCmnCptes::GrabaPiezaStock(PosteoStock& p)
{
    GrillaTexto& g = *p.MSFlexGrid2;
    ColumnasClaveStock(p, gLenDesc);
    filastock::ColumnasValorStock(p, PIVA);

    QString sentencia = QStringLiteral("INSERT INTO V_MV_STOCK");
    ArmaSentenciaInsert(sentencia, gCamposValores, true);
    vb::DoEvents();

    if (p.MuestraCartel) {
        bool cancelado = false;
        gDisplay->CartelMostrar(cancelado, vb::Variant(QStringLiteral("Grabando Stock...")),
                                vb::Variant(g.TextMatrix(p.Fila, Col::IdArticulo).trimmed() + QStringLiteral("  ") +
                                            g.TextMatrix(p.Fila, Col::Descripcion)),
                                vb::Variant(QString::number(p.Fila) + QStringLiteral(" de ") +
                                            QString::number(g.Rows() - 1)));
    }

    if (p.GeneraSentenciaSQL) {
        p.SQLTemp += QStringLiteral("\r") + sentencia;
        return true;
    }

    // At once, with the row's own accounting entry.
    return EjecutaSentenciaPosteo(p, sentencia + QStringLiteral("\r\n ") + AsientoDelPosteo(p, qint32(p.Fila)));
}

QString ClsCmnCptes::AsientoDelPosteo(PosteoStock& p, qint32 SoloRegistro)
{
    QString tc = p.TC;
    QString suc = p.SucNroLetra.mid(0, 4);
    QString nro = p.SucNroLetra.mid(4, 8);
    QString letra = p.SucNroLetra.mid(12, 1);
    bool esDebito = true;
    qint16 secuencia = 1;
    return GeneraAsientoStock(p.MSFlexGrid2, p.IdMotivoStock, tc, suc, nro, letra, p.fecha, esDebito, p.TipoAsiento,
                              SoloRegistro, secuencia);
}
