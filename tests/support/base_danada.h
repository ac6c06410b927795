#pragma once
// A damaged database file, as a failing disk or a torn copy leaves it: the
// first page of one table overwritten. Every connection of this process to
// the file must be closed before (none may hold a page of it in memory); the
// write-ahead log is emptied into the file first, so that the damaged page
// is the one every connection reads.
//
// The program ends after telling the operator of the damage; a test that
// plays it ends the program with FinDelPrograma, which no routine of the
// program catches, so nothing runs after the end.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

struct FinDelPrograma {
    int estado = 0;  // the exit status the program ended with
};

// Overwrites page `numero` (from 1) of the file; the file's connections
// in this process closed.
inline void DanaPagina(const QString& ruta, qint64 numero, qint64 tamano)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
    ASSERT_TRUE(archivo.seek((numero - 1) * tamano));
    ASSERT_EQ(archivo.write(QByteArray(int(tamano), '\x5a')), tamano);
}

// Overwrites the first page of `tabla` (page 1, SQLite's own list of
// tables, for an empty name).
inline void DanaTabla(const QString& ruta, const QString& tabla)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK);
    auto entero = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        qint64 valor = 0;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray nombre = tabla.toUtf8();
            if (sqlite3_bind_parameter_count(st) > 0)
                sqlite3_bind_text(st, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                valor = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
        return valor;
    };
    const qint64 raiz =
        tabla.isEmpty() ? 1 : entero("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    const qint64 tamano = entero("PRAGMA page_size");
    sqlite3_close(db);
    ASSERT_GT(raiz, 0);
    ASSERT_GT(tamano, 0);
    DanaPagina(ruta, raiz, tamano);
}
