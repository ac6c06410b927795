// The toolbar's standard pictures, as a new bar holds them, must be the very
// pictures of their files as Qt reads them by itself, whatever the pixmap
// cache holds: several bars, a cache too small to keep them, a cache emptied.
#include "controls/utildex.h"

#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The files of the bar's pictures 0 to 18, in order.
const char* const kArchivos[19] = {"NUEVO",    "BORRAR",    "REPORTE",       "CONSULTAR", "PLANILLA",
                                   "CANCELAR", "GRABAR",    "CERRAR",        "CLIENTE",   "PEDIDO",
                                   "REMITO",   "CAJERO",    "UNIDADNEGOCIO", "IMPORTAR",  "PROCESARIA",
                                   "PANTALLA", "IMPRESORA", "COMPARTIR",     "AJUSTES"};

QImage DelArchivo(int k)
{
    // As a pixmap made from the file holds it, the format guessed. A pixmap
    // keeps premultiplied colours: a transparent pixel is transparent black.
    return QPixmap(QStringLiteral(":/utildex/") + QLatin1String(kArchivos[k]) + QLatin1String(".png"))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Every picture of a new bar against its file; the pictures that differ.
QStringList Diferentes()
{
    const auto bar = std::make_unique<UtilDex>();
    QStringList malas;
    for (int k = 0; k < 19; ++k) {
        const QImage archivo = DelArchivo(k);
        const QImage enBarra = bar->VistaItem(k).dibujo.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (archivo.isNull() || enBarra != archivo) {
            QString detalle;
            if (enBarra.size() != archivo.size())
                detalle = QStringLiteral(" %1x%2 en la barra, %3x%4 el archivo")
                              .arg(enBarra.width()).arg(enBarra.height()).arg(archivo.width()).arg(archivo.height());
            else
                for (int y = 0; y < archivo.height() && detalle.isEmpty(); ++y)
                    for (int x = 0; x < archivo.width() && detalle.isEmpty(); ++x)
                        if (enBarra.pixel(x, y) != archivo.pixel(x, y))
                            detalle = QStringLiteral(" (%1,%2) %3 en la barra, %4 el archivo")
                                          .arg(x).arg(y).arg(enBarra.pixel(x, y), 8, 16).arg(archivo.pixel(x, y), 8, 16);
            malas << QString::number(k) + QLatin1Char(' ') + QLatin1String(kArchivos[k]) + detalle;
        }
        // The oracle must see a picture, or the comparison says nothing.
        if (archivo.isNull())
            malas << QStringLiteral("sin archivo ") + QLatin1String(kArchivos[k]);
    }
    return malas;
}

struct Escenario {
    const char* nombre;
    void (*prepara)();
};

const Escenario kEscenarios[] = {
    {"cache por defecto", [] {}},
    {"otra barra con la cache llena", [] {}},
    {"cache vaciada", [] { QPixmapCache::clear(); }},
    {"cache de 1 KB", [] { QPixmapCache::setCacheLimit(1); }},
    {"cache de 1 KB vaciada", [] { QPixmapCache::clear(); }},
    {"cache de 64 KB", [] { QPixmapCache::setCacheLimit(64); }},
};

} // namespace

TEST(RevisionDibujos, CadaDibujoEsElDeSuArchivoSeaComoSeaLaCache)
{
    const int limite = QPixmapCache::cacheLimit();
    for (const Escenario& e : kEscenarios) {
        e.prepara();
        EXPECT_EQ(Diferentes().join(QLatin1Char(',')).toStdString(), "") << e.nombre;
        // Another picture inserted meanwhile evicts some of the bar's.
        QPixmap relleno(64, 64);
        relleno.fill(Qt::red);
        QPixmapCache::insert(QStringLiteral("relleno de la prueba"), relleno);
        EXPECT_EQ(Diferentes().join(QLatin1Char(',')).toStdString(), "") << e.nombre << " (tras otro dibujo)";
    }
    QPixmapCache::setCacheLimit(limite);
    QPixmapCache::clear();
}

// Several bars at once hold equal pictures.
TEST(RevisionDibujos, VariasBarrasALaVezTienenLosMismosDibujos)
{
    UtilDex a;
    UtilDex b;
    QPixmapCache::clear();
    UtilDex c;
    for (int k = 0; k < 19; ++k) {
        const QImage archivo = DelArchivo(k);
        ASSERT_FALSE(archivo.isNull()) << kArchivos[k];
        for (const UtilDex* bar : {&a, &b, &c})
            EXPECT_EQ(bar->VistaItem(k).dibujo.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), archivo)
                << kArchivos[k];
    }
}
