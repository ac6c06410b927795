#pragma once
// The locks this process holds on an embedded database (the file, its -wal
// and -shm), as the kernel shows them for each of the process's descriptors
// (/proc/self/fdinfo: POSIX locks and open-file-description locks alike,
// which /proc/locks cannot tell by process), and another process's visit to
// it: a visitor that opens and closes the file deletes the WAL when it finds
// nobody else holding the database, which is what happens once this process
// has lost its locks.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

// One line per lock: which file ("base", "-wal", "-shm"), kind (POSIX or
// OFDLCK), read or write and range; sorted, so that two lists compare as sets.
inline QStringList BloqueosDeLaBase(const QString& ruta)
{
    QMap<quint64, QString> sufijos;
    for (const QString& sufijo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        struct stat st {};
        if (::stat(QFile::encodeName(ruta + sufijo).constData(), &st) == 0)
            sufijos.insert(quint64(st.st_ino), sufijo.isEmpty() ? QStringLiteral("base") : sufijo);
    }
    QStringList r;
    const QDir descriptores(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptores.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::stat(QFile::encodeName(descriptores.filePath(fd)).constData(), &st) != 0
            || !sufijos.contains(quint64(st.st_ino)))
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        // "lock:\t1: OFDLCK ADVISORY  READ -1 08:01:5678 128 128"
        for (const QByteArray& linea : info.readAll().split('\n')) {
            if (!linea.startsWith("lock:"))
                continue;
            const QStringList c = QString::fromLatin1(linea.mid(5)).simplified().split(u' ');
            if (c.size() < 8 || c.contains(QStringLiteral("->")))
                continue;
            r << QStringLiteral("%1 %2 %3 %4-%5").arg(sufijos.value(quint64(st.st_ino)), c[1], c[3], c[6], c[7]);
        }
    }
    std::sort(r.begin(), r.end());
    r.removeDuplicates();
    return r;
}

// Another process (SQLite through python3) opens the database, reads the
// rows of `consulta` and closes it; its output, or its error.
inline QString OtroProcesoLee(const QString& ruta, const QString& consulta)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sqlite3, sys\n"
                            "c = sqlite3.connect(sys.argv[1])\n"
                            "print(c.execute(sys.argv[2]).fetchall())\n"
                            "c.close()\n"),
             ruta, consulta});
    if (!p.waitForFinished(30000))
        return QStringLiteral("(python3 no termino)");
    return QString::fromUtf8(p.readAll()).trimmed();
}
