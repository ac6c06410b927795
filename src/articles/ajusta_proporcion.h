#pragma once
// The proportional fit every picture of the article windows and thumbnails
// goes through: a width and height brought inside a box without changing
// their proportion, never enlarged.

// Single-precision steps, as the sizes are kept: a side too large is cut to
// its limit and the other side follows its proportion. At most two cuts are
// made, so rounding can never make it go round for ever.
void AjustaProporcion(float Ancho, float Alto, float AnchoMax, float AltoMax, float& AnchoFinal,
                      float& AltoFinal);
