#include "platform/qr/zu_qr.h"

#include "platform/files/archivos.h"

#include <QDir>
#include <QImage>
#include <QTemporaryFile>

#include <qrencode.h>

namespace {

ZuQR::Falla& falla()
{
    static ZuQR::Falla f;
    return f;
}

// A value of the data as the JSON number or text it stands for: digit texts
// as numbers (an empty one as 0), decimals as the text already gives them.
QString ValorJson(const vb::Variant& v, int decimales)
{
    if (v.tipo() == vb::Variant::Tipo::String) {
        QString t = v.toString().trimmed();
        if (decimales < 0) {
            bool soloDigitos = true;
            for (const QChar c : t)
                soloDigitos = soloDigitos && c.isDigit();
            if (!soloDigitos)
                return QLatin1Char('"') + t.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""))
                       + QLatin1Char('"');
            while (t.size() > 1 && t.startsWith(u'0'))
                t.remove(0, 1);
            return t.isEmpty() ? QStringLiteral("0") : t;
        }
        // A fixed-width number text whose last `decimales` digits are the
        // decimals ("000000001500" + "50" is 1500.50).
        QString digitos = t;
        const bool negativo = digitos.startsWith(u'-');
        if (negativo)
            digitos.remove(0, 1);
        digitos = digitos.rightJustified(decimales + 1, u'0');
        QString entero = digitos.left(digitos.size() - decimales);
        while (entero.size() > 1 && entero.startsWith(u'0'))
            entero.remove(0, 1);
        return (negativo ? QStringLiteral("-") : QString()) + entero + QLatin1Char('.') + digitos.right(decimales);
    }
    return QString::number(v.toLong());
}

} // namespace

ZuQR::Falla ZuQR::fijaFalla(Falla nueva)
{
    Falla antes = falla();
    falla() = std::move(nueva);
    return antes;
}

QString ZuQR::crearArchivo()
{
    QTemporaryFile t(QDir(archivos::CarpetaTemporal()).filePath(QStringLiteral("qr_XXXXXX.png")));
    t.setAutoRemove(false);
    if (t.open()) {
        archivo_ = t.fileName();
        t.close();
        QFile::remove(archivo_);
    }
    return archivo_;
}

QString ZuQR::Contenido(const DatosQR& d)
{
    static const char* const claves[13] = {"ver",     "fecha",      "cuit",      "ptoVta",     "tipoCmp",
                                           "nroCmp",  "importe",    "moneda",    "ctz",        "tipoDocRec",
                                           "nroDocRec", "tipoCodAut", "codAut"};
    QString json = QStringLiteral("{");
    for (int i = 0; i < 13; ++i) {
        QString valor;
        if (i == 1 || i == 7 || i == 11)
            valor = QLatin1Char('"') + d[i].toString().trimmed() + QLatin1Char('"');
        else if (i == 6)
            valor = ValorJson(d[i], 2);
        else if (i == 8)
            valor = d[i].tipo() == vb::Variant::Tipo::String ? ValorJson(d[i], 6) : QString::number(d[i].toLong());
        else
            valor = ValorJson(d[i], -1);
        json += (i ? QStringLiteral(",\"") : QStringLiteral("\"")) + QLatin1String(claves[i])
                + QStringLiteral("\":") + valor;
    }
    json += QLatin1Char('}');
    return kPrefijoContenido + QString::fromLatin1(json.toUtf8().toBase64());
}

QString ZuQR::GenerarImagen(const DatosQR& datos)
{
    if (archivo_.isEmpty() || (falla() && falla()(datos)))
        return {};
    const QByteArray texto = Contenido(datos).toUtf8();
    QRcode* codigo = QRcode_encodeString8bit(texto.constData(), 0, QR_ECLEVEL_M);
    if (!codigo)
        return {};
    // Four modules of white border and four pixels a module.
    constexpr int borde = 4, escala = 4;
    const int lado = (codigo->width + 2 * borde) * escala;
    QImage imagen(lado, lado, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    for (int y = 0; y < codigo->width; ++y)
        for (int x = 0; x < codigo->width; ++x)
            if (codigo->data[y * codigo->width + x] & 1)
                for (int dy = 0; dy < escala; ++dy)
                    for (int dx = 0; dx < escala; ++dx)
                        imagen.setPixel((x + borde) * escala + dx, (y + borde) * escala + dy, qRgb(0, 0, 0));
    QRcode_free(codigo);
    return imagen.save(archivo_, "PNG") ? archivo_ : QString();
}
