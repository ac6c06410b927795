#include "printing/archivos_campo.h"

#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"

#include <QFile>

namespace {

constexpr qint64 kBloque = 1024;

} // namespace

void CargaArchivoEnCampo(ado::Field Campo, const QString& Ruta)
{
    QByteArray bytes;
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        QFile archivo(archivos::BuscaSinMayusculas(archivos::RutaLocal(Ruta)));
        if (!Ruta.isEmpty() && archivo.open(QIODevice::ReadOnly))
            bytes = archivo.readAll();
    });
    r.paso([&] { Campo.setValue(vb::Variant(bytes)); });
}

void BloquesDeArchivo(const QString& Ruta, const std::function<void(const QByteArray&)>& bloque)
{
    QFile archivo(archivos::BuscaSinMayusculas(archivos::RutaLocal(Ruta)));
    if (Ruta.isEmpty() || !archivo.open(QIODevice::ReadOnly))
        return;
    const qint64 resto = archivo.size() % kBloque;
    qint64 bloques = archivo.size() / kBloque;
    if (resto != 0)
        bloque(archivo.read(resto));
    for (; bloques > 0; --bloques)
        bloque(archivo.read(kBloque));
}

void CargaArchivoEnCampoPorBloques(ado::Field Campo, const QString& Ruta)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { BloquesDeArchivo(Ruta, [&](const QByteArray& datos) { Campo.AppendChunk(datos); }); });
}
