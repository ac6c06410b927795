#include "articles/miniaturas.h"

#include "articles/ajusta_proporcion.h"
#include "articles/imagen.h"
#include "common/archivos_comunes.h"
#include "common/formatos.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace {

struct Caja {
    const char* carpeta;
    int ancho;
    int alto;
};

constexpr Caja kMiniaturas[] = {
    {"thumbs0", 20, 24}, {"thumbs1", 60, 80}, {"thumbs2", 100, 120},
    {"thumbs3", 200, 240}, {"thumbs4", 300, 360},
};

QString CarpetaProgramaConBarra()
{
    return gFunciones->AgregaBarra(archivos::CarpetaPrograma());
}

// The picture to store, or an empty image when the file is not one.
QImage LeeImagen(const QString& ruta)
{
    QString sinComillas = ruta;
    sinComillas.remove(u'"');
    try {
        return CargaImagen(sinComillas);
    } catch (const vb::ErrorVB&) {
        return {};
    }
}

// Whether two paths name one file: written alike once the separators are
// made local, or the same file on disk. Copying a file onto itself would
// empty it.
bool MismoArchivoEnDisco(const QString& a, const QString& b)
{
    if (archivos::RutaLocal(a) == archivos::RutaLocal(b))
        return true;
    const QFileInfo ia(archivos::BuscaSinMayusculas(a));
    const QFileInfo ib(archivos::BuscaSinMayusculas(b));
    return ia.exists() && ib.exists() && ia.canonicalFilePath() == ib.canonicalFilePath();
}

void AsegurarCarpeta(const QString& ruta)
{
    if (!ExisteCarpeta(ruta))
        CreaCarpeta(ruta);
}

void AvisaFallo(const QString& origen, const QString& destino)
{
    vb::MsgBox(QStringLiteral("No se pudo cargar la imagen ") + origen + QStringLiteral("\r\nen ") + destino,
               vb::vbOKOnly);
}

// One thumbnail: the picture fitted into the box (halves to even), scaled
// smoothly and written as a BMP file, replacing any earlier one.
void EscribeMiniatura(const QImage& imagen, int ancho, int alto, const QString& ruta)
{
    float w = 0;
    float h = 0;
    AjustaProporcion(float(imagen.width()), float(imagen.height()), float(ancho), float(alto), w, h);
    // A sliver of a picture still gives a thumbnail of one pixel.
    const int anchoFinal = qMax(1, int(std::nearbyint(w)));
    const int altoFinal = qMax(1, int(std::nearbyint(h)));
    QImage miniatura(anchoFinal, altoFinal, QImage::Format_RGB32);
    miniatura.fill(Qt::white);
    {
        QPainter pintor(&miniatura);
        pintor.drawImage(QPoint(0, 0), imagen.scaled(anchoFinal, altoFinal, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation));
    }
    miniatura.save(archivos::BuscaSinMayusculas(ruta), "BMP");
}

QString Extension(const QString& ruta)
{
    QString carpeta, archivo, extension;
    gFunciones->DescomponeRuta(ruta, carpeta, archivo, extension);
    return extension;
}

} // namespace

QString SufijoImagen(qint16 Indice)
{
    if (Indice == 0)
        return {};
    return QStringLiteral("_") + (Indice >= 0 ? QStringLiteral(" ") : QString()) + QString::number(Indice);
}

QString NombreArchivoDeCodigo(const QString& Codigo)
{
    QString nombre = Codigo;
    nombre.replace(u'/', u'_');
    nombre.replace(u'\\', u'_');
    return nombre;
}

bool ExisteCarpeta(const QString& Ruta)
{
    return QFileInfo(archivos::BuscaSinMayusculas(Ruta)).isDir();
}

void CreaCarpeta(const QString& Ruta)
{
    QDir().mkdir(archivos::RutaLocal(Ruta));
}

bool GeneraThumbs(QString& Carpeta, const QString& RutaOrigen, const QString& Nombre, qint16 Indice,
                  QString& RutaDestino, bool ForzarJpg)
{
    const QString extension = ForzarJpg ? QStringLiteral("jpg") : Extension(RutaOrigen);
    Carpeta = gFunciones->AgregaBarra(Carpeta);
    RutaDestino = Carpeta + NombreArchivoDeCodigo(vb::Trim(Nombre)) + SufijoImagen(Indice) + u'.' + extension;
    const QString destino = RutaAbsoluta(RutaDestino);

    const bool mismo =
        MismoArchivoEnDisco(RutaDestino, RutaOrigen)
        || archivos::RutaLocal(vb::UCase(vb::Trim(RutaOrigen)))
               == archivos::RutaLocal(vb::UCase(CarpetaProgramaConBarra() + RutaDestino))
        || MismoArchivoEnDisco(destino, RutaOrigen);

    // A file that is no picture is not stored: the article keeps its earlier
    // picture and thumbnails.
    const QImage imagen = LeeImagen(mismo ? destino : RutaOrigen);
    if (imagen.isNull()) {
        AvisaFallo(RutaOrigen, RutaDestino);
        return false;
    }

    const QString base = RutaAbsoluta(Carpeta);
    AsegurarCarpeta(base);
    for (const Caja& caja : kMiniaturas)
        AsegurarCarpeta(base + QLatin1String(caja.carpeta));

    if (!mismo && !CopiaArchivo(RutaOrigen, destino)) {
        AvisaFallo(RutaOrigen, RutaDestino);
        return false;
    }

    const QString nombreMiniatura = NombreArchivoDeCodigo(Nombre) + QStringLiteral(".bmp");
    for (const Caja& caja : kMiniaturas)
        EscribeMiniatura(imagen, caja.ancho, caja.alto,
                         RutaAbsoluta(Carpeta + QLatin1String(caja.carpeta) + u'\\' + nombreMiniatura));
    return true;
}

bool GeneraThumbMedida(const QString& Carpeta, const QString& RutaOrigen, const QString& Nombre,
                       qint16 Indice, QString& RutaDestino, qint16 Ancho, qint16 Alto)
{
    const QString programa = CarpetaProgramaConBarra();
    RutaDestino = Carpeta + NombreArchivoDeCodigo(vb::Trim(Nombre)) + SufijoImagen(Indice) + u'.'
                  + Extension(RutaOrigen);
    const QString destino = programa + RutaDestino;

    const bool mismo = MismoArchivoEnDisco(RutaDestino, RutaOrigen) || MismoArchivoEnDisco(destino, RutaOrigen);

    const QImage imagen = LeeImagen(mismo ? destino : RutaOrigen);
    if (imagen.isNull()) {
        AvisaFallo(RutaOrigen, RutaDestino);
        return false;
    }

    AsegurarCarpeta(programa + Carpeta);
    AsegurarCarpeta(programa + Carpeta + QStringLiteral("thumbs5"));

    if (!mismo && !CopiaArchivo(RutaOrigen, destino)) {
        AvisaFallo(RutaOrigen, RutaDestino);
        return false;
    }

    EscribeMiniatura(imagen, Ancho, Alto,
                     programa + Carpeta + QStringLiteral("thumbs5\\") + NombreArchivoDeCodigo(Nombre)
                         + QStringLiteral(".bmp"));
    return true;
}

void BorraImagenArticulo(const QString& Carpeta, const QString& Nombre, qint16 Indice)
{
    auto borra = [](const QString& ruta) {
        if (PuedeLeerArchivo(ruta))
            QFile::remove(archivos::BuscaSinMayusculas(ruta));
    };
    const QString nombre = NombreArchivoDeCodigo(vb::Trim(Nombre));
    const QString base = RutaAbsoluta(Carpeta) + nombre + SufijoImagen(Indice) + u'.';
    for (const char* extension : {"jpg", "jpeg", "bmp", "gif", "png"})
        borra(base + QLatin1String(extension));
    // The thumbnails' folders hang below the image folder whether or not the
    // caller ended it with a backslash, as GeneraThumbs makes them.
    const QString carpeta = gFunciones->AgregaBarra(Carpeta);
    for (const char* sub : {"thumbs4", "thumbs3", "thumbs2", "thumbs1", "thumbs0"})
        borra(RutaAbsoluta(carpeta + QLatin1String(sub) + u'\\' + nombre + QStringLiteral(".bmp")));
}

QString NormalizaNombreImagen(const QString& Texto)
{
    QString base = Texto;
    QString final;
    if (vb::Trim(vb::Right(Texto, 5)) == QLatin1String(".jpeg")) {
        base = Texto.left(qMax<qsizetype>(0, Texto.size() - 5));
    } else {
        const QString cuatro = vb::Trim(vb::Right(Texto, 4));
        for (const char* e : {".bmp", ".jpg", ".png", "jpeg", ".gif"}) {
            if (cuatro == QLatin1String(e)) {
                base = Texto.left(qMax<qsizetype>(0, Texto.size() - 4));
                final = cuatro;
                break;
            }
        }
    }
    base.replace(u'.', u'_');
    return NombreArchivoDeCodigo(base) + final;
}
