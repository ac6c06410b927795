#pragma once
// Texts shown whole. The windows keep the places and sizes of their design,
// drawn for narrower letters than the ones this system has: a caption a
// little wider than its control is shown in a smaller letter rather than
// cut.

#include <QLabel>

class QHeaderView;
class QWidget;

// The fewest points a letter is made down to.
inline constexpr double kPuntosMinimosTexto = 6.0;

// Makes the control's letter smaller, half a point at a time and not below
// kPuntosMinimosTexto, until its whole text fits: on one line for a button,
// a check or option box and a label, within the label's height for one that
// wraps. It starts each time from the letter the control had the first time,
// so a shorter text later gets its letter back.
void MuestraTextoEntero(QWidget* control);

// What MuestraTextosEnteros goes over.
enum class TextosDe { Botones, BotonesYEtiquetas };

// The same for every button, check or option box inside `ventana`, and its
// labels too when asked (not where a label's dots are meant to be cut by
// its width, as in "Costo.............").
void MuestraTextosEnteros(QWidget* ventana, TextosDe cuales = TextosDe::BotonesYEtiquetas);

// The largest letter, from `diseno` down half a point at a time and not
// below kPuntosMinimosTexto, in which `texto` takes no more than `ancho`
// pixels on one line (as it measures on `dispositivo`, a widget).
QFont LetraQueCabe(const QFont& diseno, const QString& texto, double ancho, const QWidget* dispositivo);

// The headings of a list or grid: each section's heading gets the largest
// letter, down from the header's own, that shows it whole in its section (the
// model's FontRole of that section, which the header draws it in); one that
// the smallest letter does not show whole widens its section as much as it
// needs (where the operator may resize it). Sections hidden or of no width
// are left as they are. Run again when widths or texts change.
void MuestraCabecerasEnteras(QHeaderView* cabecera);
// The same for one section.
void MuestraCabeceraEntera(QHeaderView* cabecera, int seccion);
// The width the header's style gives the text of a section `tamano` pixels
// wide (its margins and sort arrow left out).
double LugarDeCabecera(const QHeaderView* cabecera, int seccion, int tamano, const QString& texto);
// The size, `tamano` or more, of a section that shows `texto` whole in the
// smallest letter.
int TamanoParaCabecera(const QHeaderView* cabecera, int seccion, const QString& texto, int tamano);

// A label whose text changes as the work goes on (a progress or status
// line): each time it paints, its letter is the largest that shows the whole
// text (MuestraTextoEntero).
class EtiquetaEntera : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* evento) override;
};
