#pragma once
// What a window shows cut: each caption (label, button, check or option box,
// frame title) and each list or grid heading, among the controls that show
// with the window, whose text is wider than the room its control gives it,
// measured in the letter it is drawn with. One line per text: the control's
// class and name, the text, its width and the room, in pixels.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QToolButton>

namespace textos_cortados {

inline QString Linea(const QWidget* w, const QString& texto, double ancho, double lugar)
{
    return QStringLiteral("%1 %2 \"%3\": %4 en %5")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName(), texto)
        .arg(ancho, 0, 'f', 1)
        .arg(lugar, 0, 'f', 1);
}

// A label's room for its text: its contents less margin and the indent Qt
// gives a framed label.
inline void Etiqueta(const QLabel* l, QStringList& cortados)
{
    const QString texto = l->text();
    if (texto.trimmed().isEmpty() || l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto)))
        return;
    // A caption led by its dots to its box ("Costo..........") is meant to
    // end where its width does.
    if (texto.trimmed().endsWith(QLatin1String(".....")))
        return;
    const QFontMetricsF medida(l->font(), l);
    QRectF lugar = QRectF(l->contentsRect()).adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    double sangria = l->indent();
    if (sangria < 0)
        sangria = l->frameWidth() > 0 ? QFontMetrics(l->font(), l).horizontalAdvance(QLatin1Char('x')) / 2 - l->margin()
                                      : 0;
    if (l->alignment() & Qt::AlignLeft)
        lugar.setLeft(lugar.left() + sangria);
    if (l->alignment() & Qt::AlignRight)
        lugar.setRight(lugar.right() - sangria);
    if (l->wordWrap()) {
        const QRectF ocupa = medida.boundingRect(lugar, Qt::TextWordWrap | int(l->alignment()), texto);
        if (ocupa.height() > lugar.height() + 0.5 || ocupa.width() > lugar.width() + 0.5)
            cortados << Linea(l, texto, ocupa.height(), lugar.height()) + QStringLiteral(" de alto");
        return;
    }
    const double ancho = medida.horizontalAdvance(texto);
    if (ancho > lugar.width() + 0.5)
        cortados << Linea(l, texto, ancho, lugar.width());
}

inline void Boton(const QAbstractButton* b, QStringList& cortados)
{
    if (qobject_cast<const QToolButton*>(b))
        return;
    const QString visible = QString(b->text()).remove(u'&');
    if (visible.trimmed().isEmpty())
        return;
    QStyleOptionButton opcion;
    opcion.initFrom(b);
    opcion.text = b->text();
    const QStyle::SubElement contenido = qobject_cast<const QCheckBox*>(b)      ? QStyle::SE_CheckBoxContents
                                         : qobject_cast<const QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                                                                : QStyle::SE_PushButtonContents;
    double lugar = b->style()->subElementRect(contenido, &opcion, b).width();
    if (!b->icon().isNull())
        lugar -= b->iconSize().width() + 4;
    const double ancho = QFontMetricsF(b->font(), b).horizontalAdvance(visible);
    if (ancho > lugar + 0.5)
        cortados << Linea(b, visible, ancho, lugar);
}

inline void Marco(const QGroupBox* g, QStringList& cortados)
{
    const QString titulo = QString(g->title()).remove(u'&');
    if (titulo.trimmed().isEmpty())
        return;
    const double ancho = QFontMetricsF(g->font(), g).horizontalAdvance(titulo);
    // The title stands inside the frame's width, past its left indent.
    QStyleOptionGroupBox opcion;
    opcion.initFrom(g);
    opcion.text = g->title();
    opcion.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect rotulo = g->style()->subControlRect(QStyle::CC_GroupBox, &opcion, QStyle::SC_GroupBoxLabel, g);
    const double lugar = g->width() - qMax(0, rotulo.left());
    if (ancho > lugar + 0.5)
        cortados << Linea(g, titulo, ancho, lugar);
}

// Each heading against the room the style gives its section's text.
inline void Cabecera(const QHeaderView* h, QStringList& cortados)
{
    const QAbstractItemModel* modelo = h->model();
    if (!modelo || h->isHidden())
        return;
    for (int s = 0; s < h->count(); ++s) {
        if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
            continue;
        const QString texto = modelo->headerData(s, h->orientation(), Qt::DisplayRole).toString();
        if (texto.trimmed().isEmpty())
            continue;
        const QVariant propia = modelo->headerData(s, h->orientation(), Qt::FontRole);
        const QFont letra = propia.isValid() ? propia.value<QFont>() : h->font();
        QStyleOptionHeader opcion;
        opcion.initFrom(h);
        opcion.orientation = h->orientation();
        opcion.state |= QStyle::State_Horizontal;
        opcion.text = texto;
        opcion.rect = QRect(0, 0, h->sectionSize(s), h->height());
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == s)
            opcion.sortIndicator = QStyleOptionHeader::SortDown;
        const double lugar = h->style()->subElementRect(QStyle::SE_HeaderLabel, &opcion, h).width();
        const double ancho = QFontMetricsF(letra, h).horizontalAdvance(texto);
        if (ancho > lugar + 0.5)
            cortados << Linea(h, texto, ancho, lugar)
                            + QStringLiteral(" (columna %1 de %2)").arg(s).arg(h->parentWidget() ? h->parentWidget()->objectName() : QString());
    }
}

} // namespace textos_cortados

inline QStringList TextosCortados(const QWidget* ventana)
{
    QStringList cortados;
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ventana))
            continue;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            textos_cortados::Etiqueta(l, cortados);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            textos_cortados::Boton(b, cortados);
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            textos_cortados::Marco(g, cortados);
        else if (const auto* h = qobject_cast<const QHeaderView*>(w); h && h->orientation() == Qt::Horizontal)
            textos_cortados::Cabecera(h, cortados);
    }
    return cortados;
}
