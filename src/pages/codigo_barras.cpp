/*
 * Has the zint library encode the text and draw it into a bitmap in memory, then saves a copy as
 * PNG.
 */
#include "pages/codigo_barras.h"

#include <QImage>
#include <memory>
#include <zint.h>

bool EscribeCodigo39(const QString& texto, const QString& ruta)
{
    // The deleter frees the symbol and its bitmap on every return path.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> simbolo(ZBarcode_Create(), &ZBarcode_Delete);
    if (!simbolo)
        return false;
    simbolo->symbology = BARCODE_CODE39;
    simbolo->show_hrt = 0;   // the page writes the key under the picture
    simbolo->height = 40;
    simbolo->scale = 1;
    simbolo->whitespace_width = 10;
    // Characters outside Latin-1 become "?", which Code 39 lacks, so the encoding below fails.
    const QByteArray datos = texto.toLatin1();
    // Results below ZINT_ERROR are warnings and are accepted.
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char*>(datos.constData()),
                        static_cast<int>(datos.size())) >= ZINT_ERROR)
        return false;
    if (ZBarcode_Buffer(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->bitmap)
        return false;
    const int ancho = simbolo->bitmap_width, alto = simbolo->bitmap_height;
    QImage imagen(ancho, alto, QImage::Format_RGB888);
    // Copied line by line because QImage pads lines to four bytes: at width 101 zint uses 303
    // bytes and QImage 304.
    for (int y = 0; y < alto; ++y)
        memcpy(imagen.scanLine(y), simbolo->bitmap + static_cast<size_t>(y) * ancho * 3,
               static_cast<size_t>(ancho) * 3);
    return imagen.save(ruta, "PNG");
}
