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

class ArchivoSoloLectura {
public:
    explicit ArchivoSoloLectura(const QString& ruta)
        : ruta_(QFile::encodeName(ruta))
    {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            motivo_ = QStringLiteral("no se puede montar (hace falta root): %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (::mount(ruta_.constData(), ruta_.constData(), nullptr, MS_BIND, nullptr) != 0) {
            motivo_ = QStringLiteral("no se pudo enlazar el archivo: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        montado_ = true;
        if (::mount(nullptr, ruta_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            motivo_ = QStringLiteral("no se pudo dejar de solo lectura: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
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
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            motivo_ = QStringLiteral("no se puede montar (hace falta root): %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (::mount(carpeta_.constData(), carpeta_.constData(), nullptr, MS_BIND, nullptr) != 0) {
            motivo_ = QStringLiteral("no se pudo enlazar la carpeta: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        carpetaMontada_ = true;
        if (::mount(nullptr, carpeta_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            motivo_ = QStringLiteral("no se pudo dejar de solo lectura: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (::mount(archivo_.constData(), archivo_.constData(), nullptr, MS_BIND, nullptr) != 0) {
            motivo_ = QStringLiteral("no se pudo enlazar el archivo: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        archivoMontado_ = true;
        if (::mount(nullptr, archivo_.constData(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0)
            motivo_ = QStringLiteral("no se pudo dejar el archivo grabable: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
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
