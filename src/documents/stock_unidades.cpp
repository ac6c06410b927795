// The stock module's unit services: article unit, equivalences, conversions,
// balance by unit and the equivalent columns of an articles-grid row.

#include "documents/stock_unidades.h"

#include "data/db_dll.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vb/moneda.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

#include <optional>

namespace {

namespace Col = ColArticulos;

errores::Rutina RutinaConDialogo(const QString& nombre)
{
    return errores::Rutina(
        [nombre](const vb::ErrorVB& e) { return int(gDB->TratamientoErrores(e, std::nullopt, nombre)); });
}

// Trims before the width is applied, so leading blanks do not use up the characters of the code.
QString Texto(const QString& valor, int ancho)
{
    return gFunciones->TextoSQL(valor.trimmed(), ancho);
}

// Ignores case but not blanks; callers trim whichever side may be padded.
bool MismaUnidad(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The coefficient of the row "one `de` = c `a`" of the article; none when
// there is no row or its coefficient is 0 (which converts nothing).
std::optional<double> CoeficienteFila(const QString& IdArticulo, const QString& de, const QString& a)
{
    // The direction matters: only the row from `de` to `a` is read, and a caller that accepts the
    // opposite row asks again with the units exchanged.
    QString sql = QStringLiteral("SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = '") +
                  Texto(IdArticulo, 25) + QStringLiteral("' AND IDUNIDAD = '") + Texto(de, 4) +
                  QStringLiteral("' AND IDUNIDAD_EQUIV = '") + Texto(a, 4) + QStringLiteral("'");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    std::optional<double> coeficiente;
    if (ado::HayFila(rs)) {
        // Dropping a 0 here protects the divisions made later with the coefficient, in the
        // conversions and in the route through the article's own unit.
        const double c = gFunciones->ValorDoble(gFunciones->ValorCampo(rs[QStringLiteral("Coeficiente")].Value()));
        if (c != 0)
            coeficiente = c;
    }
    gDB->CierraRecordset(rs);
    return coeficiente;
}

// The package, cubic-metre or kilogram quantity of a row for the configured
// unit `unidadConfigurada`. An unconfigured unit is no unit: 0.
QString CantidadEnUnidad(const GrillaTexto& g, long fila, const QString& unidadConfigurada, bool comparaUnidades)
{
    if (unidadConfigurada.isEmpty())
        return vb::TextoDouble(0);
    const QString unidad = g.TextMatrix(fila, Col::IdUnidad);
    const QString equivalente = g.TextMatrix(fila, Col::IdUnidadEquiv);
    // The row already carries a quantity in the configured unit, so it is copied as text without
    // converting. With `comparaUnidades`, a row whose unit and equivalent unit are both that unit
    // gives its main quantity instead of the equivalent one.
    if (MismaUnidad(equivalente, unidadConfigurada)) {
        if (comparaUnidades && MismaUnidad(unidad, equivalente))
            return g.TextMatrix(fila, Col::Cantidad);
        return g.TextMatrix(fila, Col::CantidadEquiv);
    }
    // Reached when the row's equivalent unit is another one: the main quantity is converted from
    // the row's unit, which gives 0 when the article has no equivalence.
    const double cantidad = gFunciones->ValorMoneda(g.TextMatrix(fila, Col::Cantidad)).toDouble();
    return vb::TextoDouble(
        ConvierteDesdeEquivalencia(g.TextMatrix(fila, Col::IdArticulo), unidad.trimmed(), cantidad, unidadConfigurada));
}

} // namespace

// Raises error 3021 to the caller when the article does not exist, instead of returning an empty
// unit.
QString ObtieneUnidadArticulo(const QString& IdArticulo)
{
    QString sql = QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + Texto(IdArticulo, 25) +
                  QStringLiteral("'");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    if (!ado::HayFila(rs)) {
        // Closed before raising, because the raise leaves the function and the close below would
        // not run.
        gDB->CierraRecordset(rs);
        vb::Raise(3021);
    }
    const QString unidad = gFunciones->ValorCampo(rs[QStringLiteral("IdUnidad")].Value()).toString().trimmed();
    gDB->CierraRecordset(rs);
    return unidad;
}

// Tries three routes in order: the row from Unidad to UnidadEquiv (operator "/"), the opposite row
// (operator "*"), and for kilograms a route through the article's own unit. If one CJ is 12 UN,
// asking CJ to UN gives "/" and 12, and UN to CJ gives "*" and 12. When nothing is found, Operador
// keeps the caller's value.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& UnidadEquiv, QString& Operador,
                                  QString& Unidad, double& Coeficiente, bool& SinUnidad)
{
    bool encontrada = false;
    bool sigue = true;
    QString unidad;
    auto r = RutinaConDialogo(QStringLiteral("IdArticuloTieneEquivalencias"));
    r.paso([&] {
        Coeficiente = 0;
        SinUnidad = false;
    });
    r.paso([&] {
        unidad = Unidad;
        // A blank unit stands for the article's own one; the unit used is handed back through
        // Unidad further down.
        if (unidad.trimmed().isEmpty())
            unidad = ObtieneUnidadArticulo(IdArticulo);
    });
    r.paso([&] {
        if (unidad.trimmed().isEmpty()) {
            // Lets the caller tell an article without a unit from one that merely lacks the
            // equivalence, since both return false.
            SinUnidad = true;
            sigue = false;
        }
    });
    if (!sigue || !r.activa())
        return false;
    r.paso([&] { Unidad = unidad; });

    r.paso([&] {
        if (const auto c = CoeficienteFila(IdArticulo, unidad, UnidadEquiv)) {
            Coeficiente = *c;
            Operador = QStringLiteral("/");
            encontrada = true;
        }
    });
    // The same kind of row read the other way round, hence the opposite operator with the
    // coefficient unchanged.
    if (!encontrada)
        r.paso([&] {
            if (const auto c = CoeficienteFila(IdArticulo, UnidadEquiv, unidad)) {
                Coeficiente = *c;
                Operador = QStringLiteral("*");
                encontrada = true;
            }
        });

    // Through the article's own unit, towards a configured kilogram unit only.
    const bool esKilo = !gUnidadKG.isEmpty() && MismaUnidad(UnidadEquiv.trimmed(), gUnidadKG);
    if (!encontrada && esKilo) {
        QString propia;
        bool hayArticulo = false;
        r.paso([&] {
            QString sql = QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS  with(nolock)  WHERE IdArticulo = '") +
                          Texto(IdArticulo, 25) + QStringLiteral("'");
            ado::Recordset rs;
            gDB->AbrirRecordset(sql, rs);
            hayArticulo = ado::HayFila(rs);
            if (hayArticulo)
                propia = gFunciones->ValorCampo(rs[QStringLiteral("IDUNIDAD")].Value()).toString().trimmed();
            gDB->CierraRecordset(rs);
        });
        // When the unit is already the article's own, the row from kilograms to it was tried above
        // as the opposite row, so this route would add nothing.
        if (hayArticulo && !MismaUnidad(propia, unidad.trimmed()))
            r.paso([&] {
                // Both rows must lead to the article's own unit; rows stored the other way round
                // are not tried. With one bag of 50 UN and one kilogram of 2 UN the coefficient is
                // 50 / 2 = 25, so 3 bags convert to 75 kilograms.
                const auto c1 = CoeficienteFila(IdArticulo, unidad, propia);
                if (!c1)
                    return;
                const auto c2 = CoeficienteFila(IdArticulo, gUnidadKG, propia);
                if (!c2)
                    return;
                // One unit is c1 U and one kilogram c2 U: one unit is c1 / c2 kilograms.
                Coeficiente = *c1 / *c2;
                Operador = QStringLiteral("/");
                encontrada = true;
            });
    }
    return encontrada;
}

namespace {

// The equivalence of A towards B of the article: found, with its operator
// and coefficient.
bool EquivalenciaEntre(const QString& IdArticulo, const QString& UnidadA, const QString& UnidadB, QString& operador,
                       double& coeficiente)
{
    // A copy, because the search may replace a blank unit with the article's own and UnidadA must
    // stay as it is.
    QString unidad = UnidadA;
    bool sinUnidad = false;
    return IdArticuloTieneEquivalencias(IdArticulo, UnidadB, operador, unidad, coeficiente, sinUnidad);
}

} // namespace

// Turns a quantity in UnidadA into UnidadB. With one CJ of 12 UN, 2 CJ give 2 * 12 = 24 UN, and 24
// UN give 24 / 12 = 2 CJ. Without an equivalence the result is 0, so 0 may mean either no quantity
// or no conversion.
double ConvierteDesdeEquivalencia(const QString& IdArticulo, const QString& UnidadA, double Cantidad,
                                  const QString& UnidadB)
{
    if (Cantidad == 0)
        return 0;
    // Returns before the lookup and before the passage through vb::Moneda, so the quantity comes
    // back exactly as given.
    if (MismaUnidad(UnidadA.trimmed(), UnidadB.trimmed()))
        return Cantidad;
    QString operador;
    double coeficiente = 0;
    if (!EquivalenciaEntre(IdArticulo, UnidadA, UnidadB, operador, coeficiente))
        return 0;
    double resultado = Cantidad;
    if (operador == QLatin1String("/"))
        resultado = Cantidad * coeficiente;
    else if (operador == QLatin1String("*"))
        resultado = Cantidad / coeficiente;
    // Passing through vb::Moneda limits a converted result to the precision of that type.
    return vb::Moneda::fromDouble(resultado).toDouble();
}

// Goes the opposite way: Cantidad is in UnidadB and the result in UnidadA. With one CJ of 12 UN,
// UnidadA CJ and UnidadB UN, 24 gives 24 / 12 = 2. It also differs from ConvierteDesdeEquivalencia
// in that a missing equivalence returns Cantidad unchanged instead of 0, and the result does not
// pass through vb::Moneda.
double ConvierteAEquivalencia(const QString& IdArticulo, const QString& UnidadA, double Cantidad,
                              const QString& UnidadB)
{
    QString operador;
    double coeficiente = 0;
    if (Cantidad == 0)
        return 0;
    if (MismaUnidad(UnidadA.trimmed(), UnidadB.trimmed()) ||
        !EquivalenciaEntre(IdArticulo, UnidadA, UnidadB, operador, coeficiente))
        return Cantidad;
    if (operador == QLatin1String("*"))
        return coeficiente * Cantidad;
    if (operador == QLatin1String("/"))
        return Cantidad / coeficiente;
    return Cantidad;
}

// Reads the balance from one of two tables. Under gUsaStockUDKG the figure is CantidadUd and
// IdUnidad is not used; otherwise the unit selects the row through EQUIVALENCIA. A blank deposit
// turns either query into a sum over deposits.
void ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad, double& Stock)
{
    // Leaves Stock untouched, so a caller that needs 0 for a blank article must set it beforehand.
    if (IdArticulo.trimmed().isEmpty())
        return;
    auto r = RutinaConDialogo(QStringLiteral("ControlStock"));
    QString sql;
    r.paso([&] {
        const QString articulo = Texto(IdArticulo, 25);
        const QString unidad = Texto(IdUnidad, 4);
        const bool conDeposito = !IdDeposito.trimmed().isEmpty();
        if (gUsaStockUDKG) {
            // Without a deposit, the balance of every deposit, as in units.
            sql = (conDeposito ? QStringLiteral("SELECT CantidadUd AS STOCK") : QStringLiteral("SELECT SUM(CantidadUd) AS STOCK")) +
                  QStringLiteral(" FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = '") + articulo +
                  QStringLiteral("'");
            if (conDeposito)
                sql += QStringLiteral(" AND IDDEPOSITO = '") + Texto(IdDeposito, 4) + QStringLiteral("'");
        } else if (conDeposito) {
            sql = QStringLiteral("SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = '") +
                  articulo + QStringLiteral("' AND EQUIVALENCIA = '") + unidad + QStringLiteral("' AND IDDEPOSITO = '") +
                  Texto(IdDeposito, 4) + QStringLiteral("'");
        } else {
            sql = QStringLiteral("SELECT SUM(STOCK) AS STOCK  FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = '") +
                  articulo + QStringLiteral("' AND EQUIVALENCIA = '") + unidad + QStringLiteral("' ");
        }
    });
    ado::Recordset rs;
    r.paso([&] { gDB->AbrirRecordset(sql, rs); });
    // One read serves all the queries because each names its result STOCK, and ADO finds fields
    // without regard to case. No row means a balance of 0.
    r.paso([&] {
        Stock = ado::HayFila(rs)
                    ? gFunciones->ValorDoble(gFunciones->ValorCampo(rs[QStringLiteral("Stock")].Value()))
                    : 0;
    });
    gDB->CierraRecordset(rs);
}

// Works on the grid's current row, so the caller must place the grid there first. The results are
// written as text into the package, cubic-metre and kilogram columns; a unit that is not
// configured writes 0.
void CalculaEquivalenciasFila(GrillaTexto& Grid)
{
    const long fila = Grid.Row();
    // A "-1" in this column keeps the package quantity already in the row, while the cubic metres
    // and kilograms are recalculated regardless.
    if (Grid.TextMatrix(fila, Col::AuxPideEquivalencia) != QLatin1String("-1"))
        Grid.SetTextMatrix(fila, Col::Cant_BL, CantidadEnUnidad(Grid, fila, gUnidadBL, false));
    Grid.SetTextMatrix(fila, Col::CANT_M3, CantidadEnUnidad(Grid, fila, gUnidadM3, true));
    Grid.SetTextMatrix(fila, Col::CANT_KG, CantidadEnUnidad(Grid, fila, gUnidadKG, true));
}
