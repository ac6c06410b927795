#pragma once
// ZuQR: the suite's QR-image component for the tax authority's invoice QR.
// crearArchivo names the image file; GenerarImagen writes the code of the
// invoice data there as a PNG.

#include "platform/vb/variant.h"

#include <QString>
#include <array>
#include <functional>

class ZuQR {
public:
    // The thirteen values of the invoice QR data, in the authority's order.
    using DatosQR = std::array<vb::Variant, 13>;

    // A new file name in the private temporary folder (the file is not made yet).
    QString crearArchivo();
    // Writes the QR of the data to the file crearArchivo named; the file's
    // path, or a blank text when no image was made.
    QString GenerarImagen(const DatosQR& datos);

    // The text the code holds: the authority's address followed by the
    // Base64 of the data as compact JSON.
    static QString Contenido(const DatosQR& datos);
    static inline const QString kPrefijoContenido = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");

    // Tests make the image fail: the predicate sees each call's data.
    using Falla = std::function<bool(const DatosQR&)>;
    static Falla fijaFalla(Falla nueva);

private:
    QString archivo_;
};
