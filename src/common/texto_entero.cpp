#include "common/texto_entero.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QVariant>

#include <cmath>

namespace {

const char* const kFuenteDeDiseno = "FuenteDeDiseno";

// The room a button's text has, as its style lays it out: the control less
// its frame and margins, or less the box or circle of a check or option box.
// (The style's least width of a push button, its size hint, is no text's.)
int LugarDelTexto(QAbstractButton* boton)
{
    QStyleOptionButton opcion;
    opcion.initFrom(boton);
    opcion.text = boton->text();
    const QStyle::SubElement contenido = qobject_cast<QCheckBox*>(boton)      ? QStyle::SE_CheckBoxContents
                                         : qobject_cast<QRadioButton*>(boton) ? QStyle::SE_RadioButtonContents
                                                                              : QStyle::SE_PushButtonContents;
    int lugar = boton->style()->subElementRect(contenido, &opcion, boton).width();
    if (!boton->icon().isNull())
        lugar -= boton->iconSize().width() + 4;
    return lugar;
}

// Whether the control's whole text fits it in `fuente`.
bool Cabe(QWidget* control, const QFont& fuente)
{
    if (auto* boton = qobject_cast<QAbstractButton*>(control)) {
        const QString visible = QString(boton->text()).remove(u'&');
        return QFontMetricsF(fuente, boton).horizontalAdvance(visible) <= LugarDelTexto(boton);
    }
    auto* etiqueta = qobject_cast<QLabel*>(control);
    const int m = etiqueta->margin();
    QRectF lugar = QRectF(etiqueta->contentsRect()).adjusted(m, m, -m, -m);
    const QFontMetricsF medida(fuente, etiqueta);
    // A framed label without an indent of its own keeps half an "x" from its
    // frame on the side its text is aligned to.
    double sangria = etiqueta->indent();
    if (sangria < 0)
        sangria = etiqueta->frameWidth() > 0 ? QFontMetrics(fuente, etiqueta).horizontalAdvance(QLatin1Char('x')) / 2 - m
                                             : 0;
    if (etiqueta->alignment() & Qt::AlignLeft)
        lugar.setLeft(lugar.left() + sangria);
    if (etiqueta->alignment() & Qt::AlignRight)
        lugar.setRight(lugar.right() - sangria);
    if (etiqueta->wordWrap())
        return medida.boundingRect(lugar, Qt::TextWordWrap | int(etiqueta->alignment()), etiqueta->text()).height()
               <= lugar.height();
    return medida.horizontalAdvance(etiqueta->text()) <= lugar.width();
}

QString Texto(QWidget* control)
{
    if (auto* boton = qobject_cast<QAbstractButton*>(control))
        return boton->text();
    if (auto* etiqueta = qobject_cast<QLabel*>(control))
        return etiqueta->textFormat() == Qt::RichText || (etiqueta->textFormat() == Qt::AutoText
                                                          && Qt::mightBeRichText(etiqueta->text()))
                   ? QString()
                   : etiqueta->text();
    return {};
}

} // namespace

void MuestraTextoEntero(QWidget* control)
{
    if (!control || Texto(control).trimmed().isEmpty() || control->width() <= 0)
        return;
    if (!control->property(kFuenteDeDiseno).isValid())
        control->setProperty(kFuenteDeDiseno, QVariant::fromValue(control->font()));
    QFont fuente = control->property(kFuenteDeDiseno).value<QFont>();
    if (fuente.pointSizeF() <= 0)
        return;
    while (!Cabe(control, fuente) && fuente.pointSizeF() - 0.5 >= kPuntosMinimosTexto)
        fuente.setPointSizeF(fuente.pointSizeF() - 0.5);
    if (control->font() != fuente)
        control->setFont(fuente);
}

QFont LetraQueCabe(const QFont& diseno, const QString& texto, double ancho, const QWidget* dispositivo)
{
    QFont fuente = diseno;
    if (fuente.pointSizeF() <= 0)
        return fuente;
    while (QFontMetricsF(fuente, dispositivo).horizontalAdvance(texto) > ancho
           && fuente.pointSizeF() - 0.5 >= kPuntosMinimosTexto)
        fuente.setPointSizeF(fuente.pointSizeF() - 0.5);
    return fuente;
}

void MuestraCabecerasEnteras(QHeaderView* cabecera)
{
    if (!cabecera)
        return;
    for (int seccion = 0; seccion < cabecera->count(); ++seccion)
        MuestraCabeceraEntera(cabecera, seccion);
}

double LugarDeCabecera(const QHeaderView* cabecera, int seccion, int tamano, const QString& texto)
{
    const Qt::Orientation orientacion = cabecera->orientation();
    QStyleOptionHeader opcion;
    opcion.initFrom(cabecera);
    opcion.orientation = orientacion;
    if (orientacion == Qt::Horizontal)
        opcion.state |= QStyle::State_Horizontal;
    opcion.section = seccion;
    opcion.text = texto;
    opcion.rect = orientacion == Qt::Horizontal ? QRect(0, 0, tamano, cabecera->height())
                                                : QRect(0, 0, cabecera->width(), tamano);
    // The header draws an ascending order's arrow pointing down.
    if (cabecera->isSortIndicatorShown() && cabecera->sortIndicatorSection() == seccion)
        opcion.sortIndicator = cabecera->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                    : QStyleOptionHeader::SortUp;
    return cabecera->style()->subElementRect(QStyle::SE_HeaderLabel, &opcion, cabecera).width();
}

int TamanoParaCabecera(const QHeaderView* cabecera, int seccion, const QString& texto, int tamano)
{
    QFont minima = cabecera->font();
    if (minima.pointSizeF() > kPuntosMinimosTexto)
        minima.setPointSizeF(kPuntosMinimosTexto);
    const double falta = QFontMetricsF(minima, cabecera).horizontalAdvance(texto)
                         - LugarDeCabecera(cabecera, seccion, tamano, texto);
    return falta > 0 ? tamano + int(std::ceil(falta)) : tamano;
}

void MuestraCabeceraEntera(QHeaderView* cabecera, int seccion)
{
    QAbstractItemModel* modelo = cabecera ? cabecera->model() : nullptr;
    if (!modelo || seccion < 0 || seccion >= cabecera->count())
        return;
    const int tamano = cabecera->sectionSize(seccion);
    if (cabecera->isSectionHidden(seccion) || tamano <= 0)
        return;
    const Qt::Orientation orientacion = cabecera->orientation();
    const QString texto = modelo->headerData(seccion, orientacion, Qt::DisplayRole).toString();
    const QFont propia = cabecera->font();
    // A heading that the smallest letter does not show whole widens its
    // section by what it lacks.
    if (cabecera->sectionResizeMode(seccion) == QHeaderView::Interactive) {
        const int necesario = TamanoParaCabecera(cabecera, seccion, texto, tamano);
        if (necesario > tamano)
            cabecera->resizeSection(seccion, necesario);
    }
    const QFont fuente =
        LetraQueCabe(propia, texto, LugarDeCabecera(cabecera, seccion, cabecera->sectionSize(seccion), texto), cabecera);
    // The header's own letter is no letter of the section's.
    const QVariant nueva = fuente == propia ? QVariant() : QVariant(fuente);
    if (modelo->headerData(seccion, orientacion, Qt::FontRole) != nueva)
        modelo->setHeaderData(seccion, orientacion, nueva, Qt::FontRole);
}

void MuestraTextosEnteros(QWidget* ventana, TextosDe cuales)
{
    if (!ventana)
        return;
    for (QWidget* w : ventana->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(w) || (cuales == TextosDe::BotonesYEtiquetas && qobject_cast<QLabel*>(w)))
            MuestraTextoEntero(w);
}

void EtiquetaEntera::paintEvent(QPaintEvent* evento)
{
    // Only a change of letter asks for another paint, so this settles at once.
    MuestraTextoEntero(this);
    QLabel::paintEvent(evento);
}
