// The databases crear makes from db/ (schema only, and schema with the demo
// data) are the ones a fingerprint kept beside this test describes: every
// table, index, view and trigger as SQLite keeps its text (the column checks
// included), and every table's rows with each value's storage class. Making
// them faster must not make them differ. The build's templates are made by
// the same routine as `reparto-bd crear` (without enciphering the demo
// users' passwords).
//
// Values taken from the clock (GETDATE() and dates counted from it) differ
// from run to run: a date with a time of day other than midnight counts as
// "fecha-hora", its text unread. A deliberate change of db/ or of the
// translation changes the fingerprint: the failure says where the new one
// was written, to be copied over the kept one once the change is checked.

#include "platform/sql/ext/funciones_sqlsrv.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>

namespace {

QString Huella(const QByteArray& datos)
{
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex().left(16));
}

class Base {
public:
    explicit Base(const QString& ruta)
    {
        if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || sqlsrv::RegistraFunciones(db_) != SQLITE_OK)
            error_ = QStringLiteral("no se abre %1: %2").arg(ruta, QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    ~Base() { sqlite3_close(db_); }
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    const QString& error() const { return error_; }

    // Each row of `sql`, its values as "storage class:text" (blobs in hex);
    // false when SQLite does not prepare it.
    bool filas(const QString& sql, const std::function<void(const QByteArrayList&)>& alaFila)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QByteArrayList valores;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL:
                    valores << "null:";
                    break;
                case SQLITE_INTEGER:
                    valores << "integer:" + QByteArray::number(sqlite3_column_int64(st, i));
                    break;
                case SQLITE_FLOAT:
                    valores << "real:" + QByteArray::number(sqlite3_column_double(st, i), 'g', 17);
                    break;
                case SQLITE_BLOB:
                    valores << "blob:"
                                   + QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                                sqlite3_column_bytes(st, i))
                                         .toHex();
                    break;
                default:
                    valores << "text:"
                                   + QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                sqlite3_column_bytes(st, i));
                }
            }
            alaFila(valores);
        }
        if (rc != SQLITE_DONE)
            error_ = QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db_)));
        sqlite3_finalize(st);
        return true;
    }

private:
    sqlite3* db_ = nullptr;
    QString error_;
};

QString Comillas(const QByteArray& nombre)
{
    return QLatin1Char('"') + QString::fromUtf8(nombre).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString Literal(const QByteArray& texto)
{
    return QLatin1Char('\'') + QString::fromUtf8(texto).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
}

// One line per object of the file `ruta`, named `cual`: its type, name and
// table, the fingerprint of its text, and for a table its row count, the
// fingerprint of its rows (in rowid order) and its columns in their order.
QStringList HuellaDeBase(const QString& cual, const QString& ruta)
{
    static const QRegularExpression delReloj(QStringLiteral("^text:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d(\\.\\d+)?$"));
    Base base(ruta);
    if (!base.error().isEmpty())
        return {base.error()};
    struct Objeto {
        QByteArray tipo, nombre, tabla, sql;
    };
    std::vector<Objeto> objetos;
    base.filas(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"), [&](const QByteArrayList& v) {
        objetos.push_back({v[0].mid(5), v[1].mid(5), v[2].mid(5), v[3]});
    });
    QStringList lineas;
    for (const Objeto& o : objetos) {
        QString linea = QStringLiteral("%1 %2 %3 (%4) sql=%5")
                            .arg(cual, QString::fromUtf8(o.tipo), QString::fromUtf8(o.nombre),
                                 QString::fromUtf8(o.tabla), Huella(o.sql));
        if (o.tipo == "table") {
            QByteArray datos;
            int cuantas = 0;
            const auto suma = [&](const QByteArrayList& valores) {
                ++cuantas;
                for (const QByteArray& v : valores) {
                    const bool delRelojEs = delReloj.match(QString::fromLatin1(v)).hasMatch()
                                            && !v.endsWith(" 00:00:00");
                    datos += (delRelojEs ? QByteArray("text:fecha-hora") : v) + '\x1f';
                }
                datos += '\x1e';
            };
            const QString tabla = Comillas(o.nombre);
            if (!base.filas(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(tabla), suma))
                base.filas(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabla), suma);
            linea += QStringLiteral(" filas=%1 datos=%2").arg(cuantas).arg(Huella(datos));
            // Its columns in their order: an INSERT without a column list
            // fills them in it.
            QStringList columnas;
            base.filas(QStringLiteral("SELECT name FROM pragma_table_info(%1) ORDER BY cid").arg(Literal(o.nombre)),
                       [&](const QByteArrayList& v) { columnas << QString::fromUtf8(v[0].mid(5)); });
            linea += QStringLiteral(" columnas=") + columnas.join(u',');
        }
        lineas << linea;
    }
    if (!base.error().isEmpty())
        lineas << base.error();
    return lineas;
}

QStringList Lineas(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList r = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return r;
}

} // namespace

TEST(BasesCreadas, EsquemaDisparadoresYFilasComoLosDeLaHuellaGuardada)
{
    QStringList hechas = HuellaDeBase(QStringLiteral("vacia"), QStringLiteral(REPARTO_PLANTILLAS_DIR "/vacia.db"))
                         + HuellaDeBase(QStringLiteral("demo"), QStringLiteral(REPARTO_PLANTILLAS_DIR "/demo.db"));
    hechas.sort();
    const QStringList guardadas = Lineas(QStringLiteral(REPARTO_TEST_DIR "/ado/huella_bases_creadas.txt"));
    if (hechas == guardadas)
        return;
    const QString nueva = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("huella_bases_creadas.txt"));
    QFile f(nueva);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        f.write(hechas.join(u'\n').toUtf8() + '\n');
    ASSERT_GT(guardadas.size(), 400) << "no se lee la huella guardada (la de estas bases quedo en "
                                     << nueva.toStdString() << ")";
    QStringList faltan, sobran;
    for (const QString& l : guardadas)
        if (!hechas.contains(l))
            faltan << l;
    for (const QString& l : hechas)
        if (!guardadas.contains(l))
            sobran << l;
    ADD_FAILURE() << "distintas de la huella guardada (la de estas bases quedo en " << nueva.toStdString()
                  << ")\nguardadas y no halladas:\n  " << faltan.join(QStringLiteral("\n  ")).toStdString()
                  << "\nhalladas y no guardadas:\n  " << sobran.join(QStringLiteral("\n  ")).toStdString();
}
