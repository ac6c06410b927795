#pragma once
// A small disk that really fills up: a tmpfs of a few hundred kilobytes
// mounted on a folder of its own, in a mount namespace of the calling
// thread's own (nobody outside the test sees it, and it goes with the
// thread). A filler file leaves as many bytes free as the test asks. It
// needs root (CAP_SYS_ADMIN); where it cannot be made, `motivo` says why,
// for GTEST_SKIP.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class DiscoChico {
public:
    explicit DiscoChico(int kilobytes)
    {
        if (!punto_.isValid()) {
            motivo_ = QStringLiteral("no hay carpeta temporal");
            return;
        }
        const QByteArray punto = QFile::encodeName(punto_.path());
        // The thread's own view of the mounts, none of them shared with the
        // system's: the tmpfs is seen here only.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            motivo_ = QStringLiteral("no se puede montar un disco (hace falta root): %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        const QByteArray opciones = QByteArray("size=") + QByteArray::number(kilobytes) + "k,mode=0700";
        if (::mount("tmpfs", punto.constData(), "tmpfs", 0, opciones.constData()) != 0) {
            motivo_ = QStringLiteral("no se pudo montar el disco: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        montado_ = true;
    }
    ~DiscoChico()
    {
        if (montado_)
            ::umount2(QFile::encodeName(punto_.path()).constData(), MNT_DETACH);
    }
    DiscoChico(const DiscoChico&) = delete;
    DiscoChico& operator=(const DiscoChico&) = delete;

    bool listo() const { return montado_; }
    QString motivo() const { return motivo_; }
    QString carpeta() const { return punto_.path(); }

    // Bytes the disk still takes.
    qint64 libres() const
    {
        struct statvfs disco {};
        if (::statvfs(QFile::encodeName(carpeta()).constData(), &disco) != 0)
            return -1;
        return qint64(disco.f_bavail) * qint64(disco.f_frsize);
    }

    // Grows the filler file until `bytes` are left free (in whole pages of
    // the disk). False when the disk had less.
    bool DejaLibres(qint64 bytes)
    {
        const int fd = ::open(QFile::encodeName(QDir(carpeta()).filePath(QStringLiteral(".relleno"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray bloque(4096, 'x');
        bool ok = true;
        while (ok && libres() > bytes) {
            const qint64 falta = libres() - bytes;
            ok = ::write(fd, bloque.constData(), size_t(qMin<qint64>(falta, bloque.size()))) > 0;
        }
        ::close(fd);
        return libres() == bytes;
    }

private:
    QTemporaryDir punto_;
    QString motivo_;
    bool montado_ = false;
};
