#pragma once
// The lookup-definition file CONSULTAS.QZV: which columns a lookup shows for
// a table or view, and under which condition. Fixed records of 1202 bytes,
// no header, single-byte Windows-1252 text; each text field is filled with
// blanks to its width and every record ends with CR LF, so the file also
// reads as text lines.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFile;

struct MascaraConsulta {
    static constexpr int kLargoTitulo = 100;
    static constexpr int kLargoTabla = 100;
    static constexpr int kLargoCampos = 500;
    static constexpr int kLargoCondicion = 500;
    static constexpr int kLargoFinDeLinea = 2;
    static constexpr int kLargo = 1202;

    // Caption of the definition; no lookup reads it.
    QString Titulo;
    // The table or view, as callers name it.
    QString Tabla;
    // Column names, each preceded by "|" and the last followed by one:
    // "|DESCRIPCION|IDARTICULO|". The first is the default search column.
    QString Campos;
    // An SQL condition without WHERE.
    QString Condicion;
    QString FinDeLinea = QStringLiteral("\r\n");

    // The record as stored: each field cut or filled with blanks to its width.
    QByteArray Bytes() const;
    // A stored record; a short block is read as if filled with NUL bytes.
    static MascaraConsulta DesdeBytes(const QByteArray& bytes);
};

// A field's text without NUL characters and characters 255, trimmed: the
// form in which readers compare and use it.
QString TextoLimpioMascara(const QString& campo);

// Record `numero` (from 1) of an open file; false when the file has no such
// whole record or cannot be read.
bool LeeMascaraConsulta(QFile& archivo, qint64 numero, MascaraConsulta& registro);
// Writes record `numero` (from 1); false when it cannot be written.
bool EscribeMascaraConsulta(QFile& archivo, qint64 numero, const MascaraConsulta& registro);
// Writes the record after the last whole record (a partial tail is
// overwritten) and returns its number; 0 when it cannot be written.
qint64 AgregaMascaraConsulta(QFile& archivo, const MascaraConsulta& registro);

// The first record of the file at `ruta` whose table is `tabla` (trimmed,
// letter case ignored). False when the file is missing or has none.
bool BuscaMascaraConsulta(const QString& ruta, const QString& tabla, MascaraConsulta& encontrada);

// Writes the eleven built-in definitions (articles, customers, suppliers,
// contacts, salesmen, technicians, maintenance, accounts, tasks, business
// units, deposits) after the records of the file named by gConsulta's
// gRutaMascaraConsultas, creating it. Raises vb::ErrorVB when the file cannot
// be opened or written.
void CreaArchivoConsultas();

// Appends the built-in definition of the tropa lots ("v_mv_tropa", title
// "TROPA") or of their stock ("V_MV_TROPA_STOCK", "TROPA_STOCK") to
// CONSULTAS.QZV in the program folder, whatever gRutaMascaraConsultas holds,
// then stores the view's column widths. Each call appends one more record;
// any other name writes nothing. A failure ends it without a word (and
// without the widths).
void AgregaConsultaTropa(const QString& Tabla);
