#pragma once
// The SQL texts of the pending-document pool: the search's condition and its
// three statements, the free stock rows of the listed documents, and the
// ticked documents' figures. Plain text builders, no window: the load guide
// reads its filters and hands them here.

#include "platform/vb/moneda.h"

#include <QString>
#include <QStringList>
#include <vector>

// The search's filters as the operator typed them (trimmed).
struct FiltrosPendientes {
    QString fechaDesde;
    QString fechaHasta;
    QString tipos;       // an SQL list of document types in parentheses, or empty
    QString chofer;
    QString zona;
    QString unegocio;
    QStringList vendedores;  // salesman codes, 4 characters each as stored
};

enum class VariantePendientes { Pedidos, OtrosComprobantes, EntregasParciales };

// The first day of the month two months before the server's date, as the
// search's start date when none is typed ("dd/mm/yy").
QString DesdePorDefecto(double fechaServidor);

// A date filter as an SQL literal: a text that reads as a date, as the trip's
// date is read (LeeFechaAlmacenable), becomes LiteralFecha's 'yyyymmdd' (with
// the time when it has one), its four-digit year and day order fixed; any
// other text goes in escaped, for the server to refuse.
QString LiteralFechaPendientes(const QString& texto);

// The search's condition, " WHERE " included when it holds anything.
QString CondicionPendientes(const FiltrosPendientes& filtros);

// The document types of a trip, with or without the credit notes.
QString TiposDelViaje(bool conNotasDeCredito);

// The whole search statement of a variant for the condition.
QString SentenciaPendientes(VariantePendientes variante, const QString& condicion, bool conNotasDeCredito);

// Document keys (type, id) in groups of at most `tamanio`, without repeats
// (compared as the server compares texts: case and trailing blanks ignored),
// in their first order. One condition of thousands of groups is deeper than
// an embedded database parses; groups of a few hundred are not.
std::vector<std::vector<QStringList>> TramosDeDocumentos(const std::vector<QStringList>& documentos,
                                                         std::size_t tamanio = 250);

// The key under which two document keys compare equal in the database.
QString ClaveDocumento(const QString& tc, const QString& idComprobante);

// The stock rows that no trip controls yet of a group of documents, in the
// order of their document's own rows.
QString SentenciaStockLibre(const std::vector<QStringList>& documentos);

// The stored figures of a group of ticked documents.
QString SentenciaSeleccionados(const std::vector<QStringList>& documentos);

// An amount as text exactly as the runtime writes it (vb::Moneda::toString:
// no grouping, the locale's decimal separator, no trailing zeros), without
// its decimal arithmetic: the pool writes one per listed row.
QString TextoMonedaLista(const vb::Moneda& importe);
