#pragma once
// What the totals window's files share: the routine names its error
// dialogs carry, colours and the small text helpers of its fields.

#include "documents/vista_grilla.h"

#include <QPalette>
#include <functional>
#include <QString>
#include <QWidget>

class QEvent;
class QKeyEvent;
class QLineEdit;

namespace totales_ventana {

// VB colours (&HBBGGRR) the window paints with.
inline constexpr long kBlanco = 0xFFFFFF;
inline constexpr long kNegro = 0x000000;
inline constexpr long kRojo = 0x0000FF;
inline constexpr long kCian = 0xFFFF00;
inline constexpr long kCelesteClaro = 0xFFC0C0;
inline constexpr long kAzulOscuro = 0x400000;
inline constexpr long kAmarilloClaro = 0xC0FFFF;
inline constexpr long kGrisSistema = 0xC8D0D4;

// Back colour of a label or box (the window colour of the rest).
inline void PintaFondo(QWidget* w, long color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, VistaGrilla::ColorVB(color));
    p.setColor(QPalette::Window, VistaGrilla::ColorVB(color));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
inline void PintaTexto(QWidget* w, long color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, VistaGrilla::ColorVB(color));
    p.setColor(QPalette::Text, VistaGrilla::ColorVB(color));
    w->setPalette(p);
}
inline long ColorDe(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
inline long Fondo(const QWidget* w) { return ColorDe(w->palette().color(QPalette::Window)); }
inline long Letra(const QWidget* w) { return ColorDe(w->palette().color(QPalette::WindowText)); }

// A setting of group "DATOS" that reads "SI", case ignored.
bool CfgSi(const QString& clave);

// The payment account of a row's column 0 takes cheques.
bool CuentaCheque(const QString& columna0);

// "Total :   " and an amount shown.
QString TextoTotal(const QString& importe);

// Qt's events as the totals window and its prompts take them. Focus that
// comes back from a message box or another window is no entry into a box,
// and losing it that way is no leave.
bool CambioDeVentana(QEvent* evento);
// A typed character handed to the box's KeyPress (which may change it, or
// cancel it with 0); true when the key was used up here.
bool TeclaFiltrada(QLineEdit* caja, QKeyEvent* tecla, const std::function<void(int& KeyAscii)>& KeyPress);

} // namespace totales_ventana
