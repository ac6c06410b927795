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
#include <sqlite3.h>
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

// One whole number SQLite answers to `sql`; -1 when it does not.
qint64 Numero(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 r = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        r = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return r;
}

// Writes this program's stamp into the file open in `db`.
bool Estampa(sqlite3* db)
{
    const QByteArray sql = QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2")
                               .arg(kAplicacionBaseEmbebida)
                               .arg(kFormatoBaseEmbebida)
                               .toUtf8();
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

namespace detalle {

QString RevisaFormato(sqlite3* db, const QString& ruta, int esperaMs)
{
    const qint64 aplicacion = Numero(db, "PRAGMA application_id");
    const qint64 formato = Numero(db, "PRAGMA user_version");
    if (aplicacion == kAplicacionBaseEmbebida && formato > kFormatoBaseEmbebida)
        return QStringLiteral("La base de datos %1 tiene un formato más nuevo (%2) que el que conoce esta versión del "
                              "programa (%3): ábrala con una versión del programa que lo conozca.")
            .arg(ruta)
            .arg(formato)
            .arg(kFormatoBaseEmbebida);
    if (aplicacion != kAplicacionBaseEmbebida && aplicacion != 0)
        return QStringLiteral("El archivo %1 no es una base de datos de este programa (su application_id es %2).")
            .arg(ruta)
            .arg(aplicacion);
    if (aplicacion == kAplicacionBaseEmbebida && formato == kFormatoBaseEmbebida)
        return {};
    // Of this program and an older format (there is none yet that needs
    // more than its stamp), or without a stamp: the latter only when the
    // translation made its tables (a file of another program is left as
    // it is). Stamped when the file can be written now; else next time.
    if (aplicacion == 0
        && Numero(db, "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE substr(name, 1, 7) = 'sqlsrv_' "
                      "OR (type = 'table' AND instr(sql, 'COLLATE SQLSRV') > 0))") != 1)
        return {};
    sqlite3_busy_timeout(db, 0);
    Estampa(db);
    sqlite3_busy_timeout(db, esperaMs);
    return {};
}

} // namespace detalle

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
        // The file says which program and format made it before it takes
        // its name.
        sqlite3* db = nullptr;
        const bool estampada = sqlite3_open_v2(QFile::encodeName(provisoria).constData(), &db, SQLITE_OPEN_READWRITE,
                                               nullptr)
                                   == SQLITE_OK
                               && Estampa(db);
        const QString error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("sin memoria");
        sqlite3_close(db);
        if (!estampada)
            vb::Raise(75, QStringLiteral("No se puede marcar %1: %2").arg(provisoria, error), QStringLiteral("reparto-bd"));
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
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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
