#include "platform/dinamica/biblioteca.h"

#include <QFile>
#include <dlfcn.h>

namespace dinamica {

void* Abre(const QString& archivo, QString& motivo)
{
    void* biblioteca = dlopen(QFile::encodeName(archivo).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        const char* error = dlerror();
        motivo = error ? QString::fromLocal8Bit(error) : QStringLiteral("no se pudo cargar ") + archivo;
    }
    return biblioteca;
}

void* Simbolo(void* biblioteca, const char* nombre, const QString& quien, QString& motivo)
{
    void* simbolo = dlsym(biblioteca, nombre);
    if (!simbolo)
        motivo = quien + QStringLiteral(" no tiene ") + QString::fromLatin1(nombre);
    return simbolo;
}

} // namespace dinamica
