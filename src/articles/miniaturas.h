#pragma once
// Article pictures on disk: the stored copy of an article's picture in the
// image folder with its five thumbnails ("thumbs0" to "thumbs4"), one
// thumbnail of a given box in "thumbs5" for the sending window, and the
// removal of an article's picture files. Paths are written with "\" and reach
// the disk through the files layer.

#include <QString>
#include <QtGlobal>

// Stores the picture RutaOrigen as the article Nombre's picture in Carpeta
// (absolute, or below the program folder) and makes its five thumbnails.
// Carpeta comes back ending in one "\"; RutaDestino = Carpeta + Trim(Nombre)
// + suffix + "." + extension ("jpg" with ForzarJpg, the bytes unchanged).
// False, after telling the operator, when the source is no picture or cannot
// be copied; nothing is written then.
bool GeneraThumbs(QString& Carpeta, const QString& RutaOrigen, const QString& Nombre, qint16 Indice,
                  QString& RutaDestino, bool ForzarJpg);

// As GeneraThumbs with Carpeta relative to the program folder and one
// thumbnail fitted into Ancho x Alto pixels, in Carpeta + "thumbs5".
bool GeneraThumbMedida(const QString& Carpeta, const QString& RutaOrigen, const QString& Nombre,
                       qint16 Indice, QString& RutaDestino, qint16 Ancho, qint16 Alto);

// Deletes the article's picture (jpg, jpeg, bmp, gif, png) and its five
// thumbnails where present; reports nothing.
void BorraImagenArticulo(const QString& Carpeta, const QString& Nombre, qint16 Indice);

// A text made into a file name: the points of its base become "_"; a
// ".bmp", ".jpg", ".png" or ".gif" ending is kept, ".jpeg" dropped.
QString NormalizaNombreImagen(const QString& Texto);

bool ExisteCarpeta(const QString& Ruta);
void CreaCarpeta(const QString& Ruta);

// The suffix of the picture's index: none for 0, else "_" and the number,
// with a blank before a number that is not negative ("_ 2", "_-2").
QString SufijoImagen(qint16 Indice);

// An article code as a file name that stays in its folder: "/" and "\"
// become "_".
QString NombreArchivoDeCodigo(const QString& Codigo);
