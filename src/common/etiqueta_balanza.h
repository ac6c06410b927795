#pragma once
// Weighing-scale and price-scale labels: barcodes of 12 or 13 digits that
// carry an article number with a weight, a quantity or an amount. The
// article lookup recognises them, strips their minus sign and, under a label
// layout, decodes them; once the article is known it adjusts the quantity by
// the article's base unit.

#include "platform/vb/moneda.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// The label layout in force: one of the eighteen layout names ("2CCCCCTTTTTT0",
// "0CCCCCPPPPPP", ...), compared without regard to case. Empty or any other
// text: recognised labels keep their digits.
extern QString gMascaraBalanza;
// Decimals of label amounts and quantities, 0 to 4 (empty reads 0). Any
// other value reads as 0, so that the divisor is never zero.
extern QString gDecimalesBalanza;

// Where the adjustment takes the kilogram unit code. The start-up code
// points it at the preloaded "gUnidadKG"; unset, it reads empty.
struct FuentesEtiquetaBalanza {
    std::function<QString()> unidadKG;
};
FuentesEtiquetaBalanza& fuentesEtiquetaBalanza();

// Puts both label texts and the unit source back to their start values.
void RestableceEtiquetaBalanza();

// The divisor of label amounts and quantities: 1, 10, 100, 1000 or 10000.
qint32 DivisorEtiquetaBalanza();

// The label step of the article lookup. With EsEtiqueta false on entry
// (after a quantity prefix) nothing changes. Otherwise it decides whether
// Codigo is a label (EsEtiqueta false when not), takes off a leading minus
// (Signo -1), and under the layout in force cuts Codigo down to the article
// number and fills Cantidad or Importe. Layout "CCCCCCQQQQQ" raises
// vb::ErrorVB 13 when its article digits are not a number.
void DecodificaEtiquetaBalanza(QString& Codigo, bool& EsEtiqueta, qint16& Signo, double& Cantidad,
                               vb::Moneda& Importe);

// The last step of the article lookup while EsEtiqueta is true: when the
// article's base unit is not the kilogram unit, three layouts turn the
// quantity read from the label into units.
void AjustaCantidadEtiqueta(qint16 Signo, const QString& UdBase, double& Cantidad);
