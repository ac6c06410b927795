#include "platform/ado/base_embebida.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ado {

namespace {

QStringList Guiones(const QString& carpeta)
{
    QStringList r;
    const QDir dir(carpeta);
    for (const QString& nombre : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        r << dir.filePath(nombre);
    return r;
}

constexpr char kLetrasProvisoria[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

void BorraBase(const QString& ruta)
{
    QFile::remove(ruta);
    QFile::remove(ruta + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
    QFile::remove(ruta + QStringLiteral("-journal"));
}

} // namespace

QString CadenaBaseEmbebida(const QString& ruta)
{
    QString r = QFileInfo(ruta).absoluteFilePath();
    r.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QStringLiteral("Provider=SQLITE;Data Source={%1};").arg(r);
}

void CreaBaseEmbebida(const QString& ruta, const QString& carpetaDb, bool vacia, const OpcionesCreacion& opciones)
{
    const QString destino = QFileInfo(ruta).absoluteFilePath();
    if (QFileInfo::exists(destino))
        vb::Raise(58, QStringLiteral("El archivo %1 ya existe.").arg(destino), QStringLiteral("reparto-bd"));
    const QStringList esquema = Guiones(QDir(carpetaDb).filePath(QStringLiteral("esquema")));
    if (esquema.isEmpty())
        vb::Raise(53, QStringLiteral("No hay esquema en %1.").arg(QDir(carpetaDb).filePath(QStringLiteral("esquema"))),
                  QStringLiteral("reparto-bd"));
    const QStringList demo = vacia ? QStringList() : Guiones(QDir(carpetaDb).filePath(QStringLiteral("demo")));

    // Built under a temporary name beside the destination, renamed when
    // complete. Whoever is to remove it is told the name before the file is
    // made.
    QString provisoria;
    for (int intento = 0; provisoria.isEmpty(); ++intento) {
        QString sufijo;
        for (int i = 0; i < 6; ++i)
            sufijo += QLatin1Char(kLetrasProvisoria[QRandomGenerator::global()->bounded(int(sizeof kLetrasProvisoria) - 1)]);
        const QString nombre = destino + QLatin1Char('.') + sufijo;
        if (opciones.alNombrarProvisoria)
            opciones.alNombrarProvisoria(nombre);
        // Only its owner may read it until the installation says otherwise.
        const int fd = ::open(QFile::encodeName(nombre).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
            provisoria = nombre;
        } else if (error != EEXIST || intento == 20) {
            vb::Raise(75, QStringLiteral("No se puede crear %1: %2").arg(destino, QString::fromLocal8Bit(std::strerror(error))),
                      QStringLiteral("reparto-bd"));
        }
    }
    try {
        Connection cnn;
        cnn.Open(CadenaBaseEmbebida(provisoria));
        // One transaction for the schema's scripts and one for the demo's:
        // a write of the file each instead of a commit per statement, and the
        // schema's column triggers made once its tables are whole and before
        // the first demo row (made table by table as rows arrive, each change
        // of the schema would have SQLite prepare the rows' statements
        // again). A half-made file is removed anyway.
        cnn.BeginTrans();
        for (const QString& guion : esquema + demo) {
            if (guion == demo.value(0)) {
                cnn.CommitTrans();
                cnn.BeginTrans();
            }
            QFile f(guion);
            if (!f.open(QIODevice::ReadOnly))
                vb::Raise(53, QStringLiteral("No se puede leer %1").arg(guion), QStringLiteral("reparto-bd"));
            const QString texto = QString::fromUtf8(f.readAll());
            try {
                cnn.Execute(texto);
            } catch (const vb::ErrorVB& e) {
                const long nativo = cnn.Errors().Count() ? cnn.Errors().Item(0).NativeError : e.Number;
                vb::Raise(e.Number, QStringLiteral("%1: error %2: %3").arg(QFileInfo(guion).fileName()).arg(nativo).arg(e.Description),
                          QStringLiteral("reparto-bd"));
            }
        }
        if (opciones.completa)
            opciones.completa(cnn);
        cnn.CommitTrans();
        cnn.Close();
    } catch (...) {
        BorraBase(provisoria);
        throw;
    }
    if (!QFile::rename(provisoria, destino)) {
        BorraBase(provisoria);
        vb::Raise(75, QStringLiteral("No se puede crear %1").arg(destino), QStringLiteral("reparto-bd"));
    }
}

QString TextoPlano(const vb::Variant& valor)
{
    using T = vb::Variant::Tipo;
    switch (valor.tipo()) {
    case T::Empty:
        return {};
    case T::Null:
        return QStringLiteral("NULL");
    case T::Boolean:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case T::Integer:
    case T::Long:
        return QString::number(valor.toLong());
    case T::Decimal:
        return valor.toString();
    case T::Double: {
        const double d = valor.toDouble();
        QString t = QString::number(d, 'g', 15);
        if (t.contains(QLatin1Char('e'))) {
            t = QString::number(d, 'f', 15);
            if (t.contains(QLatin1Char('.'))) {
                while (t.endsWith(QLatin1Char('0')))
                    t.chop(1);
                if (t.endsWith(QLatin1Char('.')))
                    t.chop(1);
            }
        }
        return t;
    }
    case T::Currency: {
        const qint64 raw = valor.toMoneda().raw();
        const quint64 absoluto = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
        QString t = QString::number(absoluto / 10000);
        QString decimales = QStringLiteral("%1").arg(absoluto % 10000, 4, 10, QLatin1Char('0'));
        while (decimales.endsWith(QLatin1Char('0')))
            decimales.chop(1);
        if (!decimales.isEmpty())
            t += QLatin1Char('.') + decimales;
        return raw < 0 ? QLatin1Char('-') + t : t;
    }
    case T::Date: {
        const QDateTime dt = valor.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case T::String:
        return valor.toString();
    case T::Bytes:
        // As SQL Server writes a binary value.
        return QStringLiteral("0x") + QString::fromLatin1(valor.toBytes().toHex().toUpper());
    }
    return valor.toString();
}

} // namespace ado
