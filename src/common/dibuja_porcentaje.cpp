/*
 * Paints caption and bar into an off-screen image and hands the finished picture to the label, so
 * no half-drawn state shows. The caption must be drawn before the bar, whose raster mode combines
 * with the pixels already there.
 */
#include "common/dibuja_porcentaje.h"

#include "platform/vb/error.h"
#include "platform/vb/format.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr long kObjetoNoEstablecido = 91;

// The low byte is red: 0x00FF0000 gives (0, 0, 255), blue.
QColor ColorWindows(long color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace

QString TextoPorcentaje(const vb::Variant& Porcentaje, const QString& Leyenda)
{
    return Leyenda + u' ' + vb::Format(Porcentaje, QStringLiteral("###")) + u'%';
}

void DibujaPorcentaje(QLabel* Picture, const vb::Variant& Porcentaje, long Color, const QString& Leyenda)
{
    if (!Picture)
        vb::Raise(kObjetoNoEstablecido, {}, QStringLiteral("DibujaPorcentaje"));
    const double porcentaje = Porcentaje.toDouble();
    const QString texto = TextoPorcentaje(Porcentaje, Leyenda);

    // At least 1x1, since a painter cannot work on an empty image.
    const QSize tamano = Picture->contentsRect().size().expandedTo(QSize(1, 1));
    QImage lienzo(tamano, QImage::Format_RGB32);
    lienzo.fill(Picture->palette().color(Picture->backgroundRole()));
    {
        QPainter p(&lienzo);
        p.setFont(Picture->font());
        p.setPen(Picture->palette().color(Picture->foregroundRole()));
        const QFontMetrics medidas(Picture->font());
        const int x = tamano.width() / 2 - medidas.horizontalAdvance(texto) / 2;
        const int y = (tamano.height() - medidas.height()) / 2;
        // drawText places the baseline, hence the ascent added to this top edge.
        p.drawText(x, y + medidas.ascent(), texto);

        // Not-XOR: over the background the bar shows in its colour, and the
        // text it covers stays readable in the complementary one.
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        // On white (FF) a colour byte 00 stays 00; on black text it turns FF. At 25 percent of 200
        // pixels the bar is 50 wide.
        p.fillRect(QRectF(0, 0, porcentaje * tamano.width() / 100.0, tamano.height()), ColorWindows(Color));
    }
    Picture->setPixmap(QPixmap::fromImage(lienzo));
    // Paints at once, even while a long loop keeps events waiting.
    Picture->repaint();
}
