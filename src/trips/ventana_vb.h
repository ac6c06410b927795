#pragma once
// Small helpers of the windows laid out in twips (15 to the pixel) and
// coloured with VB colour numbers (&HBBGGRR).

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace ventana_vb {

inline constexpr int kTwipsPorPixel = 15;

inline int Px(int twips) { return twips / kTwipsPorPixel; }
inline int Tw(int pixeles) { return pixeles * kTwipsPorPixel; }

inline int AnchoTwips(const QWidget* w) { return Tw(w->width()); }
inline int AltoTwips(const QWidget* w) { return Tw(w->height()); }
inline void PonAncho(QWidget* w, int twips) { w->resize(Px(twips), w->height()); }
inline void PonAlto(QWidget* w, int twips) { w->resize(w->width(), Px(twips)); }
inline void PonArriba(QWidget* w, int twips) { w->move(w->x(), Px(twips)); }
// Place and size in twips.
inline void Coloca(QWidget* w, int izquierda, int arriba, int ancho, int alto)
{
    w->setGeometry(Px(izquierda), Px(arriba), Px(ancho), Px(alto));
}

inline QColor ColorVB(int color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
inline int ColorDeQt(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// BackColor: the base of an input or list, the window colour of the rest.
inline void PintaFondo(QWidget* w, int color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ColorVB(color));
    p.setColor(QPalette::Window, ColorVB(color));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
inline int Fondo(const QWidget* w)
{
    return ColorDeQt(w->palette().color(QPalette::Base));
}
inline void PintaTexto(QWidget* w, int color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ColorVB(color));
    p.setColor(QPalette::Text, ColorVB(color));
    w->setPalette(p);
}

// VB's Shift argument: 1 Shift, 2 Ctrl, 4 Alt.
inline int MascaraShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace ventana_vb
