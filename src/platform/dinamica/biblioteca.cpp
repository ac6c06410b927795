#include "platform/dinamica/biblioteca.h"

#include <QFile>
#include <dlfcn.h>
#include <cstring>
#include <elf.h>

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

bool ArchivoEntero(const QString& ruta, QString& motivo)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        motivo = ruta + QStringLiteral(": ") + archivo.errorString();
        return false;
    }
    const qint64 tamano = archivo.size();
    const auto incompleto = [&] {
        motivo = ruta + QStringLiteral(": el archivo está incompleto o no es una biblioteca");
        return false;
    };
    Elf64_Ehdr cabecera{};
    if (archivo.read(reinterpret_cast<char*>(&cabecera), sizeof cabecera) != qint64(sizeof cabecera)
        || std::memcmp(cabecera.e_ident, ELFMAG, SELFMAG) != 0 || cabecera.e_ident[EI_CLASS] != ELFCLASS64
        || cabecera.e_phentsize != sizeof(Elf64_Phdr))
        return incompleto();
    const auto cabe = [&](quint64 desde, quint64 largo) {
        return desde <= quint64(tamano) && largo <= quint64(tamano) - desde;
    };
    if (!cabe(cabecera.e_phoff, quint64(cabecera.e_phnum) * sizeof(Elf64_Phdr))
        || !cabe(cabecera.e_shoff, quint64(cabecera.e_shnum) * cabecera.e_shentsize))
        return incompleto();
    archivo.seek(qint64(cabecera.e_phoff));
    for (int i = 0; i < cabecera.e_phnum; ++i) {
        Elf64_Phdr segmento{};
        if (archivo.read(reinterpret_cast<char*>(&segmento), sizeof segmento) != qint64(sizeof segmento)
            || !cabe(segmento.p_offset, segmento.p_filesz))
            return incompleto();
    }
    return true;
}

void* Simbolo(void* biblioteca, const char* nombre, const QString& quien, QString& motivo)
{
    void* simbolo = dlsym(biblioteca, nombre);
    if (!simbolo)
        motivo = quien + QStringLiteral(" no tiene ") + QString::fromLatin1(nombre);
    return simbolo;
}

} // namespace dinamica
