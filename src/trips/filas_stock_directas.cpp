// The articles rows of a document for its stock posting, straight from its
// lines. Each cell is worked out as the grid engine's load works it out for
// a sale waiting for delivery, loaded with no destination; whatever would
// take one of the load's other branches sends the document back to it.

#include "trips/filas_stock_directas.h"

#include "common/existe_articulo.h"
#include "common/formatos.h"
#include "data/db_dll.h"
#include "documents/carga_articulo.h"
#include "documents/clscmncptes.h"
#include "documents/clscmncptes_interno.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/lecturas_retenidas.h"
#include "documents/stock_insumos.h"
#include "documents/stock_unidades.h"
#include "platform/ado/recordset.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace filas_stock {

namespace {

using cptes::Campo;
using cptes::EnLista;
using cptes::EsSi;
using cptes::Igual;
using cptes::TextoCampo;
using cptes::TextoNumero;
namespace Col = ColArticulos;

bool gSoloGrillas = false;

// An article code as the direct rows use it: whether it may be posted
// directly, and the master columns the rows read.
struct ArticuloLeido {
    bool apto = false;
    QString exento;
    QString procedencia;
};

// What a save keeps (LecturasDelViaje). Articles only for the document
// being posted: another workstation may change one between two documents,
// and the later document must see it, as the engine's own load would.
struct Retenido {
    QHash<QString, ArticuloLeido> articulos;
    QHash<QString, bool> compras;
    std::optional<bool> conLimite;
};
Retenido* gRetenido = nullptr;

Testigo& TestigoGlobal()
{
    static Testigo testigo;
    return testigo;
}

bool MismoTexto(const QString& a, const QString& b)
{
    return vb::Trim(a).compare(vb::Trim(b), Qt::CaseInsensitive) == 0;
}

// A loan document: its flag reads "1" (a yes/no column's true counts so).
bool EnComodato(const vb::Variant& valor)
{
    if (valor.tipo() == vb::Variant::Tipo::Boolean)
        return vb::CBool(valor);
    return vb::Trim(gFunciones->ValorCampo(valor).toString()) == QLatin1String("1");
}

// The packages, cubic metres or kilograms of a row in the configured unit,
// as the engine works them out once a row is loaded.
QString CantidadEnUnidad(const GrillaTexto& g, long fila, const QString& unidadConfigurada, bool comparaUnidades)
{
    if (unidadConfigurada.isEmpty())
        return vb::TextoDouble(0);
    const QString unidad = g.TextMatrix(fila, Col::IdUnidad);
    const QString equivalente = g.TextMatrix(fila, Col::IdUnidadEquiv);
    if (equivalente.compare(unidadConfigurada, Qt::CaseInsensitive) == 0) {
        if (comparaUnidades && unidad.compare(equivalente, Qt::CaseInsensitive) == 0)
            return g.TextMatrix(fila, Col::Cantidad);
        return g.TextMatrix(fila, Col::CantidadEquiv);
    }
    const double cantidad = gFunciones->ValorMoneda(g.TextMatrix(fila, Col::Cantidad)).toDouble();
    return vb::TextoDouble(
        ConvierteDesdeEquivalencia(g.TextMatrix(fila, Col::IdArticulo), unidad.trimmed(), cantidad, unidadConfigurada));
}

// The settings and the program under which the load takes only the branches
// worked out here.
bool SinReglasRaras(const ClsCmnCptes& cptes)
{
    if (cptes.AsientosXStock || gMaderera || gAsignacionAutomaticaDeLoteING || gAsignacionAutomaticaDeLoteINGOP)
        return false;
    for (const char* clave : {"OrdenaPorCodigo", "PreciosFinales", "ConfirmaUDEquiv", "AsignacionAutomaticaDeLoteING",
                              "AsignacionAutomaticaDeLoteINGOP", "PideDepositoEnCptes", "PideBultosAPP"})
        if (EsSi(QLatin1String(clave)))
            return false;
    const ProgramasCptes& programas = ProgramasClsCmnCptes();
    return !EsProgramaDe(programas.ingresoComprobantes) && !EsProgramaDe(programas.ventasSoloEntrega) &&
           !EsProgramaDe(programas.pedidosProforma);
}

// The article a line names, looked up as the engine's load looks it up: one
// not found, of another business unit (the load would drop its line), asking
// for serials, lots, sizes, equivalences or weighing, or made of components
// is not for the direct rows.
ArticuloLeido LeeArticulo(const QString& linea)
{
    ArticuloLeido leido;
    QString codigo = linea;
    ado::Recordset art;
    bool exacto = false;
    QString descripcion, unidadBase, lote;
    double cantidadEtiqueta = 0;
    vb::Moneda importeEtiqueta;
    qint16 modo = 1;
    const bool existe = ExisteArticulo(codigo, art, true, exacto, descripcion, {}, unidadBase, {}, cantidadEtiqueta,
                                       importeEtiqueta, lote, {}, modo);
    if (!existe || modo == 2 || !ado::HayFila(art)) {
        gDB->CierraRecordset(art);
        return leido;
    }
    const auto bandera = [&](const char* campo) { return cptes::Bandera(art.Fields(QLatin1String(campo)).Value()); };
    bool llano = true;
    for (const char* campo : {"UsaSerie", "UsaLote", "UsaTalle", "PIDEEQUIVALENCIA", "pesable"})
        llano = llano && bandera(campo) == QLatin1String("0");
    leido.exento = bandera("Exento");
    leido.procedencia = TextoCampo(art, QStringLiteral("procedencia"));
    gDB->CierraRecordset(art);
    std::vector<ItemCodigoCantidad> insumos;
    leido.apto = llano && !linea.isEmpty() && !IdArticuloTieneInsumos(linea, insumos, true);
    return leido;
}

ArticuloLeido Articulo(const QString& linea)
{
    if (!gRetenido)
        return LeeArticulo(linea);
    auto it = gRetenido->articulos.constFind(linea);
    if (it == gRetenido->articulos.constEnd())
        it = gRetenido->articulos.insert(linea, LeeArticulo(linea));
    return it.value();
}

bool DeCompras(const QString& tc)
{
    const auto lee = [&] {
        return Igual(cptes::DatosTablaRetenido(QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("SISTEMA"),
                                               QStringLiteral("Codigo"))
                         .toString(),
                     "COMPRAS");
    };
    if (!gRetenido)
        return lee();
    auto it = gRetenido->compras.constFind(tc);
    if (it == gRetenido->compras.constEnd())
        it = gRetenido->compras.insert(tc, lee());
    return it.value();
}

// A printed layout for a document with no destination would limit its lines.
bool ConLimiteDeLineas()
{
    if (gRetenido && gRetenido->conLimite)
        return *gRetenido->conLimite;
    ado::Recordset limite;
    const QString sinDestino = gDB->SQLValue(vb::Variant(QString()), QStringLiteral("'")).toString();
    QString consulta = QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") + sinDestino +
                       QStringLiteral(" AND LETRA=") + sinDestino + QStringLiteral(" ORDER BY ID");
    gDB->AbrirRecordset(consulta, limite);
    const bool hay = ado::HayFila(limite);
    gDB->CierraRecordset(limite);
    if (gRetenido)
        gRetenido->conLimite = hay;
    return hay;
}

// One line of the document into row `fila`; false when the line needs a
// rule of the engine's this path does not take.
class Carga {
public:
    Carga(ClsCmnCptes& cptes, const ado::Recordset& cabecera, GrillaTexto& g, const QString& tc, const QString& id)
        : cptes_(cptes), cabecera_(cabecera), g_(g), tc_(tc), id_(id)
    {
        entregaParcialRemito_ = ValorBooleano(Cfg(QStringLiteral("EntregaParcialRemito")), true);
        descargaStockRemitos_ = EsSi(QStringLiteral("DescargaStockRemitos"));
        condicionIva_ = TextoCampo(cabecera_, QStringLiteral("CondicionIva"));
        comodato_ = EnComodato(cabecera_.Fields(QStringLiteral("EnComodato")).Value()) ? QStringLiteral("1")
                                                                                         : QStringLiteral("0");
    }

    bool Fila(const ado::Recordset& rs, long fila);

private:
    double PendienteLinea(const QString& articulo, double cantidad);

    ClsCmnCptes& cptes_;
    const ado::Recordset& cabecera_;
    GrillaTexto& g_;
    QString tc_;
    QString id_;
    bool entregaParcialRemito_ = true;
    bool descargaStockRemitos_ = false;
    QString condicionIva_;
    QString comodato_;
    // What is still to deliver of each article, shared out over its lines
    // in order (key: the trimmed code in upper case).
    QHash<QString, double> pendiente_;
};

double Carga::PendienteLinea(const QString& articulo, double cantidad)
{
    const QString clave = vb::Trim(articulo).toUpper();
    auto it = pendiente_.find(clave);
    if (it == pendiente_.end()) {
        double posteado = 0;
        it = pendiente_.insert(clave, cptes_.CantRepartoPend(tc_, id_, articulo, posteado));
    }
    const double linea = std::max(0.0, std::min(it.value(), cantidad));
    it.value() -= linea;
    return linea;
}

bool Carga::Fila(const ado::Recordset& rs, long fila)
{
    const auto texto = [&](const char* campo) { return TextoCampo(rs, QLatin1String(campo)); };
    const auto nulo = [&](const char* campo) { return rs.Fields(QLatin1String(campo)).Value().isNull(); };
    const auto celda = [&](long columna, const QString& valor) { g_.SetTextMatrix(fila, columna, valor); };
    const auto leeCelda = [&](long columna) { return g_.TextMatrix(fila, columna); };

    // Lots and serials of the line, and a unit of its own with a
    // coefficient, are the engine's.
    if (!texto("Nro_Lote").isEmpty() || !texto("Nro_Serie").isEmpty())
        return false;
    const vb::Variant base = rs.Fields(QStringLiteral("IdUnidadBase")).Value();
    const vb::Variant unidad = rs.Fields(QStringLiteral("IdUnidad")).Value();
    if (!base.isNull() && (unidad.isNull() || base.toString().compare(unidad.toString(), Qt::CaseInsensitive) != 0))
        return false;
    // A negative line takes the engine's rules of returns.
    const double q = gFunciones->ValorDoble(Campo(rs, QStringLiteral("Cantidad")));
    if (q < 0)
        return false;

    // The article, found as the engine finds it, with nothing that needs
    // the engine's rules.
    const ArticuloLeido articuloLeido = Articulo(texto("IdArticulo"));
    if (!articuloLeido.apto)
        return false;
    const QString cero = QStringLiteral("0");

    // What is already applied of the line: a header waiting for delivery
    // shares each article's pending over its lines. An invoice or a ticket
    // takes the line's own quantity whatever is applied of it.
    double aplicada = 0;
    const bool cantidadPropia = EnLista(tc_, {"FC", "FP", "TK", "TKFC"});
    const QString articulo = Campo(rs, QStringLiteral("IdArticulo")).toString();
    const bool remitoParcial = EnLista(tc_, {"RM", "NP"}) && entregaParcialRemito_ && !descargaStockRemitos_;
    if (!cantidadPropia && (remitoParcial || !descargaStockRemitos_)) {
        aplicada = q - PendienteLinea(articulo, q);
    } else if (!cantidadPropia && Igual(tc_, "PR")) {
        const vb::Variant preparada = rs.Fields(QStringLiteral("Cantidadpreparada")).Value();
        aplicada = preparada.isNull() ? 0.0 : gFunciones->ValorDoble(preparada);
    }

    // Code, description, unit and quantity.
    celda(Col::IdArticulo, texto("IdArticulo"));
    celda(Col::Descripcion, texto("Descripcion"));
    celda(Col::IdUnidad, texto("IdUnidad"));
    if (cantidadPropia)
        celda(Col::Cantidad, texto("Cantidad"));
    else
        celda(Col::Cantidad, TextoNumero(q - aplicada));
    if (gFunciones->ValorMoneda(leeCelda(Col::Cantidad)).toDouble() < 0)
        celda(Col::Cantidad, QStringLiteral("0"));
    celda(Col::IdUnidadEquiv, texto("IdUnidadBase"));
    celda(Col::CantidadEquiv,
          MismoTexto(leeCelda(Col::IdUnidad), leeCelda(Col::IdUnidadEquiv)) ? texto("Cantidad") : texto("CantidadUd"));

    // Prices: a customer of condition 1 gets the net price when the stored
    // amount includes VAT.
    {
        const vb::Variant importe = rs.Fields(QStringLiteral("Importe")).Value();
        const vb::Variant neto = rs.Fields(QStringLiteral("Importe_S_IVA")).Value();
        const bool netoPorIva = condicionIva_ == QLatin1String("1") && !importe.isNull() && !neto.isNull() &&
                                gFunciones->ValorMoneda(importe) > gFunciones->ValorMoneda(neto);
        celda(Col::ArtImporte, netoPorIva ? texto("Importe_S_IVA") : texto("Importe"));
    }
    celda(Col::PorcDtoArticulo, texto("PorcDto"));

    // The document's loan flag and the article's master flags.
    celda(Col::EnComodato, comodato_);
    celda(Col::AuxEsExento, articuloLeido.exento);
    celda(Col::AuxPideSerie, cero);
    celda(Col::AuxPidelote, cero);
    celda(Col::AuxCoeficiente, QStringLiteral("1"));
    celda(Col::AuxPideTalle, cero);
    celda(Col::AuxPideEquivalencia, cero);
    celda(Col::pesable, cero);

    // VAT rate: the line's, else the configured rate.
    celda(Col::TasaIVA, texto("AlicIVA"));
    if (gFunciones->ValorDoble(leeCelda(Col::TasaIVA)) == 0)
        celda(Col::TasaIVA, TextoNumero(cptes_.PIVA));

    // Base unit, cost and amounts.
    celda(Col::IdUnidadBase, nulo("IdUnidadBase") ? leeCelda(Col::IdUnidad) : texto("IdUnidadBase"));
    celda(Col::Costo, texto("Costo"));
    celda(Col::AuxPrecioSinIVA, texto("Importe_S_IVA"));
    celda(Col::Impuestos, texto("Impuestos"));
    celda(Col::ITC, texto("iTc"));

    // Customs and origin references.
    celda(Col::Lote_Aduana, texto("ControladoPor"));
    celda(Col::Lote_Origen, texto("IdOrigen"));

    // The line says whether it is exempt, whatever the master says; its
    // rate above zero stands.
    {
        const vb::Variant exento = rs.Fields(QStringLiteral("Exento")).Value();
        celda(Col::AuxEsExento, !exento.isNull() && vb::CBool(exento) ? QStringLiteral("-1") : QStringLiteral("0"));
        const QString alicuota = texto("AlicIVA");
        if (gFunciones->ValorMoneda(alicuota) > vb::Moneda())
            celda(Col::TasaIVA, alicuota);
    }

    // Packages, kilograms and cubic metres, then in the configured units.
    celda(Col::Cant_BL, Campo(rs, QStringLiteral("Cant_BL")).toString());
    celda(Col::CANT_KG, Campo(rs, QStringLiteral("CANT_KG")).toString());
    celda(Col::CANT_M3, Campo(rs, QStringLiteral("CANT_M3")).toString());
    if (condicionIva_ == QLatin1String("3") && Igual(articuloLeido.procedencia, "EXENTO LEY"))
        celda(Col::AuxEsExento, QStringLiteral("1"));
    if (leeCelda(Col::AuxPideEquivalencia) != QLatin1String("-1"))
        celda(Col::Cant_BL, CantidadEnUnidad(g_, fila, gUnidadBL, false));
    celda(Col::CANT_M3, CantidadEnUnidad(g_, fila, gUnidadM3, true));
    celda(Col::CANT_KG, CantidadEnUnidad(g_, fila, gUnidadKG, true));
    return true;
}

} // namespace

LecturasDelViaje::LecturasDelViaje()
{
    if (gRetenido)
        return;
    gRetenido = new Retenido;
    propias_ = true;
}

LecturasDelViaje::~LecturasDelViaje()
{
    if (!propias_)
        return;
    delete gRetenido;
    gRetenido = nullptr;
}

bool fijaSoloGrillas(bool soloGrillas)
{
    return std::exchange(gSoloGrillas, soloGrillas);
}

bool SoloGrillas()
{
    return gSoloGrillas;
}

Testigo fijaTestigo(Testigo testigo)
{
    return std::exchange(TestigoGlobal(), std::move(testigo));
}

const Testigo& TestigoActual()
{
    return TestigoGlobal();
}

bool CargaDirecta(ClsCmnCptes& cptes, const ado::Recordset& cabecera, GrillaTexto& articulos)
{
    // A read that fails leaves the document to the engine, which tells it.
    try {
        if (!ado::HayFila(cabecera) || !SinReglasRaras(cptes))
            return false;
        const QString tc = TextoCampo(cabecera, QStringLiteral("TC"));
        const QString id = TextoCampo(cabecera, QStringLiteral("IdComprobante"));
        // The whole document's header, waiting for delivery, of a sale that
        // is neither an order nor a production order.
        if (gFunciones->ValorDoble(Campo(cabecera, QStringLiteral("IdComplemento"))) != 0 ||
            gFunciones->ValorDoble(Campo(cabecera, QStringLiteral("IdReparto"))) != -1 || tc.isEmpty() ||
            EnLista(tc, {"NP", "OP"}))
            return false;
        const LecturasRetenidas lecturas;
        if (gRetenido)
            gRetenido->articulos.clear();
        if (DeCompras(tc) || ConLimiteDeLineas())
            return false;

        // The lines, in the engine's order.
        QString sql = QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS   WHERE TC = '") + gFunciones->TextoSQL(tc, 4) +
                      QStringLiteral("' AND IDCOMPROBANTE = ") +
                      gDB->SQLValue(vb::Variant(id), QStringLiteral("'")).toString() +
                      QStringLiteral(" AND IdComplemento = 0 ORDER BY ID ");
        ado::Recordset lineas;
        gDB->AbrirRecordset(sql, lineas);
        articulos.Clear();
        articulos.SetCols(Col::NumeroColumnas);
        articulos.SetRows(2);
        Carga carga(cptes, cabecera, articulos, tc, id);
        bool directa = true;
        long fila = 0;
        while (directa && !lineas.EOF_()) {
            ++fila;
            if (fila > 1)
                articulos.SetRows(articulos.Rows() + 1);
            directa = carga.Fila(lineas, fila);
            lineas.MoveNext();
        }
        gDB->CierraRecordset(lineas);
        if (directa && fila > 0) {
            articulos.SetRows(articulos.Rows() + 1);
            // The engine's load of a document with lines forgets an order
            // being split over pages.
            cptes.NPP_Cliente.clear();
            cptes.NPP_IDCpte.clear();
        }
        return directa;
    } catch (const vb::ErrorVB&) {
        return false;
    }
}

} // namespace filas_stock
