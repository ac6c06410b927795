#include "trips/delegado_lista.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// A text the style lays out as something else than one plain line.
bool VariasPartes(const QString& texto)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x2028 || u == 0x2029 || c.isHighSurrogate()
            || c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return true;
    }
    return false;
}

} // namespace

const QStaticText& DelegadoLista::Texto(const QString& texto, const QFont& letra) const
{
    if (letra != letra_ || textos_.size() >= kTextosGuardados) {
        textos_.clear();
        letra_ = letra;
    }
    auto it = textos_.find(texto);
    if (it == textos_.end()) {
        QStaticText nuevo(texto);
        nuevo.setTextFormat(Qt::PlainText);
        nuevo.prepare(QTransform(), letra);
        it = textos_.insert(texto, nuevo);
    }
    return *it;
}

void DelegadoLista::paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    QStyleOptionViewItem opt = opcion;
    initStyleOption(&opt, indice);
    // Only the plain case, where the text's room is the whole cell but the
    // tick box whatever the text is: any other goes to the style whole.
    const bool simple = !opt.text.isEmpty() && opt.showDecorationSelected && opt.direction == Qt::LeftToRight
                        && !(opt.features & (QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDecoration))
                        && !(opt.state & QStyle::State_Editing) && !VariasPartes(opt.text);
    if (!simple) {
        QStyledItemDelegate::paint(pintor, opcion, indice);
        return;
    }
    const QWidget* vista = opt.widget;
    const QStyle* estilo = vista ? vista->style() : QApplication::style();
    const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    const QString texto = opt.text;
    // The cell without its text: background, selection, tick box and focus
    // as the style draws them, and the room it gives the text.
    opt.text.clear();
    const QRect sitio = estilo->subElementRect(QStyle::SE_ItemViewItemText, &opt, vista)
                            .adjusted(margen, 0, -margen, 0);
    const QStaticText& linea = Texto(texto, opt.font);
    const QSizeF tamano = linea.size();
    // A text that does not fit is cut short with an ellipsis by the style.
    if (tamano.width() > sitio.width()) {
        QStyledItemDelegate::paint(pintor, opcion, indice);
        return;
    }
    estilo->drawControl(QStyle::CE_ItemViewItem, &opt, pintor, vista);

    QPalette::ColorGroup grupo = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (grupo == QPalette::Normal && !(opt.state & QStyle::State_Active))
        grupo = QPalette::Inactive;
    const Qt::Alignment alineacion = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    // Placed as the style places one line: across by the alignment, down
    // centred (or at the top or bottom) over the line's whole pixels.
    qreal x = sitio.left();
    if (alineacion & Qt::AlignRight)
        x = sitio.left() + (sitio.width() - tamano.width());
    else if (alineacion & Qt::AlignHCenter)
        x = sitio.left() + (sitio.width() - tamano.width()) / 2;
    const QRect renglon = QStyle::alignedRect(opt.direction, alineacion & Qt::AlignVertical_Mask,
                                              QSize(sitio.width(), int(tamano.height())), sitio);
    pintor->save();
    pintor->setClipRect(opt.rect, Qt::IntersectClip);
    pintor->setFont(opt.font);
    pintor->setPen(opt.palette.color(grupo, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
    pintor->drawStaticText(QPointF(x, renglon.top()), linea);
    pintor->restore();
}
