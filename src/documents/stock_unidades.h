#pragma once
// The unit services of the stock module: the unit of an article, the
// equivalence between two units of one article, conversions of a quantity
// between them, the balance of an article in a unit and deposit, and the
// cubic-metre, package and kilogram columns of an articles-grid row.
//
// A row (X, Y, c) of S_TA_EQUIV reads "one X equals c Y". A coefficient of 0
// is no equivalence. Units and codes compare without regard to case.

#include <QString>

class GrillaTexto;

// The article's IdUnidad, trimmed. Errors (an article that does not exist)
// reach the caller.
QString ObtieneUnidadArticulo(const QString& IdArticulo);

// Whether the article has an equivalence between `Unidad` (empty: the
// article's own unit, written back) and `UnidadEquiv`. `Operador` receives
// "/" for a row Unidad -> UnidadEquiv, "*" for the reverse row; `Coeficiente`
// its coefficient (0 when none). An article without a unit sets `SinUnidad`.
// When `UnidadEquiv` is the kilogram unit and no row joins the two, the
// article's own unit U bridges them: one Unidad = c1 U and one KG = c2 U
// give one Unidad = c1 / c2 KG.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& UnidadEquiv, QString& Operador,
                                  QString& Unidad, double& Coeficiente, bool& SinUnidad);

// The quantity in `UnidadA` expressed in `UnidadB`, rounded to four decimals
// (ties to even); 0 when the article has no equivalence between them.
double ConvierteDesdeEquivalencia(const QString& IdArticulo, const QString& UnidadA, double Cantidad,
                                  const QString& UnidadB);
// A quantity in `UnidadB` expressed in `UnidadA`, not rounded; the quantity
// unchanged when the article has no equivalence between them.
double ConvierteAEquivalencia(const QString& IdArticulo, const QString& UnidadA, double Cantidad,
                              const QString& UnidadB);

// The balance of the article in the unit and deposit (every deposit when the
// deposit is blank) into `Stock`; 0 when there is none. A blank article code
// leaves `Stock` as it was. With "USA_STK_STOCK_UDKG" the balance in base
// units is read and the unit takes no part.
void ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad, double& Stock);

// Rewrites the cubic metres (65), packages (66) and kilograms (67) of the
// grid's current row from its unit, quantity and equivalent unit. The
// package column stays as it is when the row asks for an equivalence (97 is
// "-1"). A unit that is not configured gives 0.
void CalculaEquivalenciasFila(GrillaTexto& Grid);
