#pragma once
// DelegadoLista: draws the cells of a document list as the style does, but
// keeps each text laid out once. Laying a text out (shaping it) is most of
// what a cell costs; a list repaints every visible row after a row is taken
// out above them or appended below, and those rows' texts have not changed.
// So a repaint costs the drawing of the visible rows and the layout of the
// texts it has not seen yet, not the layout of every visible text again.
//
// A cell the style would draw otherwise than one plain line fitting its
// room (a text cut short with an ellipsis, several lines, a tab, an icon,
// right-to-left) is drawn by the style itself.

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

class DelegadoLista : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The most texts kept laid out; past it they are dropped and laid out
    // again as they are drawn (a list shows a few hundred at a time).
    static constexpr qsizetype kTextosGuardados = 2048;

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;

    qsizetype TextosGuardados() const { return textos_.size(); }

private:
    const QStaticText& Texto(const QString& texto, const QFont& letra) const;

    mutable QHash<QString, QStaticText> textos_;
    mutable QFont letra_;
};
