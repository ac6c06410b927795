#pragma once
// Window design sizes are in twips: 15 twips to a pixel.

#include <QRect>

inline QRect RectTwips(int x, int y, int ancho, int alto)
{
    return QRect(x / 15, y / 15, ancho / 15, alto / 15);
}

inline QSize TamTwips(int ancho, int alto)
{
    return QSize(ancho / 15, alto / 15);
}
