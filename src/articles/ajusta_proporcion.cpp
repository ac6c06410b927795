#include "articles/ajusta_proporcion.h"

namespace {

// Cuts the side `lado` by `exceso`; `otro` keeps the proportion it had.
void Reduce(float& lado, float exceso, float& otro)
{
    const float proporcion = lado > 0 ? otro * 100.0f / lado : 0.0f;
    lado = lado - exceso;
    otro = lado * proporcion / 100.0f;
}

} // namespace

void AjustaProporcion(float Ancho, float Alto, float AnchoMax, float AltoMax, float& AnchoFinal,
                      float& AltoFinal)
{
    float w = Ancho;
    float h = Alto;
    // In exact arithmetic two cuts always reach the box.
    for (int cortes = 0; cortes < 2; ++cortes) {
        const bool anchoExcede = w > AnchoMax;
        const bool altoExcede = h > AltoMax;
        if (!anchoExcede && !altoExcede)
            break;
        if (altoExcede && (!anchoExcede || w < h))
            Reduce(h, h - AltoMax, w);
        else
            Reduce(w, w - AnchoMax, h);
    }
    AnchoFinal = w;
    AltoFinal = h;
}
