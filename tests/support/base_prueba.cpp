#include "support/base_prueba.h"

#include "platform/ado/base_embebida.h"
#include "platform/ado/recordset.h"
#include "platform/files/archivos.h"
#include "platform/vb/error.h"
#include "platform/vexanor/claves_usuarios.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

BasePrueba::BasePrueba(Datos datos, const QString& nombre)
    : nombre_(nombre), ruta_(QDir(archivos::CarpetaPrograma()).filePath(nombre + QStringLiteral(".db")))
{
    QFile::remove(ruta_);
    QFile::remove(ruta_ + QStringLiteral("-wal"));
    QFile::remove(ruta_ + QStringLiteral("-shm"));
    // A copy of the closed database the build made from db/: the same content
    // as running the scripts, without paying for them in every test.
    const QString plantilla = QStringLiteral(REPARTO_PLANTILLAS_DIR "/%1.db")
                                  .arg(datos == Datos::Vacia ? QStringLiteral("vacia") : QStringLiteral("demo"));
    // The demo's dates are those of the day it was made, and tests compare
    // them with today: a template made before midnight is made again here.
    if (QFileInfo(plantilla).lastModified().date() != QDate::currentDate())
        ado::CreaBaseEmbebida(ruta_, QStringLiteral(REPARTO_SOURCE_DIR "/db"), datos == Datos::Vacia);
    else if (!QFile::copy(plantilla, ruta_))
        vb::Raise(75, QStringLiteral("No se puede copiar %1 a %2").arg(plantilla, ruta_), QStringLiteral("BasePrueba"));
    cnn_.Open(cadenaConexion());
    // As `reparto-bd crear` leaves it: the demo users' passwords enciphered
    // with this test process's installation key.
    if (datos == Datos::Demo)
        CifraClavesUsuarios(cnn_);
}

BasePrueba::~BasePrueba()
{
    if (cnn_.State() == ado::adStateOpen)
        cnn_.Close();
    QFile::remove(ruta_);
    QFile::remove(ruta_ + QStringLiteral("-wal"));
    QFile::remove(ruta_ + QStringLiteral("-shm"));
}

QString BasePrueba::cadenaConexion() const
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =%1;UId=%1;Pwd=%1;Connect Timeout=5;").arg(nombre_);
}

void BasePrueba::agregaUsuario(const QString& nombre, const QString& clave)
{
    ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES ('%1', 'VEXA', '%2', 0)")
                .arg(nombre, gFunciones->Encripta(clave)));
}

void BasePrueba::ejecuta(const QString& sql)
{
    try {
        cnn_.Execute(sql);
    } catch (const vb::ErrorVB& e) {
        ADD_FAILURE() << "fixture SQL failed (" << e.Number << "): " << e.Description.toStdString() << "\n"
                      << sql.toStdString();
        throw;
    }
}

QStringList BasePrueba::filas(const QString& consulta)
{
    QStringList r;
    cnn_.EjecutaCadaResultado(consulta, [&](ado::Recordset& rs) {
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList columnas;
            for (long i = 0; i < rs.Fields().Count(); ++i)
                columnas << ado::TextoPlano(rs.Fields(i).Value());
            r << columnas.join(QLatin1Char('\t'));
        }
    });
    return r;
}

vb::Variant BasePrueba::valor(const QString& consulta)
{
    ado::Recordset rs = cnn_.Execute(consulta);
    if (rs.State() != ado::adStateOpen || rs.EOF_())
        return {};
    return rs.Fields(0).Value();
}

long Nativo(ado::Connection& cnn, const QString& sql, long* filas)
{
    try {
        cnn.Execute(sql, filas);
    } catch (const vb::ErrorVB&) {
        return cnn.Errors().Count() > 0 ? cnn.Errors().Item(0).NativeError : -1;
    }
    return 0;
}

QStringList FilasCrudas(const QString& ruta, const QString& consulta)
{
    QStringList r;
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, consulta.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fila;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                static const char* const tipos[] = {"", "integer", "real", "text", "blob", "null"};
                const int t = sqlite3_column_type(st, i);
                QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                if (t == SQLITE_FLOAT)
                    v = QString::number(sqlite3_column_double(st, i), 'f', 4);
                fila << QLatin1String(tipos[t]) + QLatin1Char(':') + v;
            }
            r << fila.join(QLatin1Char('|'));
        }
    } else {
        r << QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}
