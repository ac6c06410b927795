#pragma once
// A percentage bar with its caption, drawn on a picture box (a label that
// keeps the drawing as its picture).

#include "platform/vb/variant.h"

#include <QString>

class QLabel;

// Clears the box and draws the caption, a blank, the percentage rounded to a
// whole number (no digits under 0.5) and "%", centred; then a bar in Color
// (a Windows RGB value, 0x00BBGGRR) from the left edge to Porcentaje out of
// 100 of the width, mixed so that the text it covers shows in the
// complementary colour. Raises 91 without a box and 13 when Porcentaje is no
// number.
void DibujaPorcentaje(QLabel* Picture, const vb::Variant& Porcentaje, long Color, const QString& Leyenda);

// The caption as drawn: Leyenda + " " + the rounded percentage + "%".
QString TextoPorcentaje(const vb::Variant& Porcentaje, const QString& Leyenda);
