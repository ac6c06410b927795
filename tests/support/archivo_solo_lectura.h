#pragma once
// A file its user may only read, as a database whose file the operator's
// account may not write (chmod 444) is to a program that does not run as
// root: the file is bound onto itself read-only in a mount namespace of the
// calling thread's own, so that even root gets "read-only file system"
// when it opens it to write, and nobody outside the test sees it. Its
// folder stays writable. It needs root (CAP_SYS_ADMIN); where it cannot be
// made, `motivo` says why, for GTEST_SKIP.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace montaje_de_prueba {

inline QString Porque(const char* que)
{
    return QString::fromLatin1(que) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// The calling thread in a mount namespace of its own that shares nothing
// back; empty, or why it could not be.
inline QString EspacioPropio()
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Porque("no se puede montar (hace falta root)");
    return {};
}

// `ruta` bound onto itself (`montado` set once it is) and left read-only
// or writable; empty, or why it could not be.
inline QString EnlazaSobreSi(const QByteArray& ruta, bool soloLectura, bool& montado)
{
    if (::mount(ruta.constData(), ruta.constData(), nullptr, MS_BIND, nullptr) != 0)
        return Porque("no se pudo enlazar");
    montado = true;
    if (::mount(nullptr, ruta.constData(), nullptr, MS_REMOUNT | MS_BIND | (soloLectura ? MS_RDONLY : 0), nullptr) != 0)
        return Porque(soloLectura ? "no se pudo dejar de solo lectura" : "no se pudo dejar grabable");
    return {};
}

} // namespace montaje_de_prueba

class ArchivoSoloLectura {
public:
    explicit ArchivoSoloLectura(const QString& ruta)
        : ruta_(QFile::encodeName(ruta))
    {
        motivo_ = montaje_de_prueba::EspacioPropio();
        if (motivo_.isEmpty())
            motivo_ = montaje_de_prueba::EnlazaSobreSi(ruta_, true, montado_);
    }
    ~ArchivoSoloLectura()
    {
        if (montado_)
            ::umount2(ruta_.constData(), MNT_DETACH);
    }
    ArchivoSoloLectura(const ArchivoSoloLectura&) = delete;
    ArchivoSoloLectura& operator=(const ArchivoSoloLectura&) = delete;

    bool listo() const { return montado_ && motivo_.isEmpty(); }
    QString motivo() const { return motivo_; }

private:
    QByteArray ruta_;
    QString motivo_;
    bool montado_ = false;
};

// A database file its user may write in a folder it may only read, as a
// folder whose account lacks the write right (chmod 555) is to a program
// that does not run as root: nothing can be made beside the file (its -wal,
// its -shm). The folder is bound onto itself read-only, and the file onto
// itself writable again, in a mount namespace of the calling thread's own.
class CarpetaSoloLectura {
public:
    explicit CarpetaSoloLectura(const QString& archivo)
        : carpeta_(QFile::encodeName(QFileInfo(archivo).absolutePath()))
        , archivo_(QFile::encodeName(QFileInfo(archivo).absoluteFilePath()))
    {
        motivo_ = montaje_de_prueba::EspacioPropio();
        if (motivo_.isEmpty())
            motivo_ = montaje_de_prueba::EnlazaSobreSi(carpeta_, true, carpetaMontada_);
        if (motivo_.isEmpty())
            motivo_ = montaje_de_prueba::EnlazaSobreSi(archivo_, false, archivoMontado_);
    }
    ~CarpetaSoloLectura()
    {
        if (archivoMontado_)
            ::umount2(archivo_.constData(), MNT_DETACH);
        if (carpetaMontada_)
            ::umount2(carpeta_.constData(), MNT_DETACH);
    }
    CarpetaSoloLectura(const CarpetaSoloLectura&) = delete;
    CarpetaSoloLectura& operator=(const CarpetaSoloLectura&) = delete;

    bool listo() const { return carpetaMontada_ && archivoMontado_ && motivo_.isEmpty(); }
    QString motivo() const { return motivo_; }

private:
    QByteArray carpeta_;
    QByteArray archivo_;
    QString motivo_;
    bool carpetaMontada_ = false;
    bool archivoMontado_ = false;
};
