#pragma once
// Rewrites of expressions and queries: table hints, functions, "+" and "-",
// comparisons (collation, date literals), SELECT with TOP and INTO.

#include "platform/sql/arbol.h"

#include <initializer_list>
#include <vector>

namespace sqlsrv::interno {

// A result column of a query: its name (its alias, or the column it reads;
// empty for an expression without one) and the SQL Server type the
// translation knows it by ("money", "decimal(20,4)", a column's declared
// type; empty where not known) and, when it is a number, the base of its
// type even where its scale is not known ("decimal").
struct ColumnaDeConsulta {
    QString nombre;
    QString tipo;
    QString base;
};
// A query's result columns in order; `completas` false when a "*" whose
// columns are not known stopped the list.
struct ColumnasDeConsulta {
    std::vector<ColumnaDeConsulta> lista;
    bool completas = true;
};

// Rewrites a list of nodes in place (every level below it too).
void Procesa(Nodos& v);
// The text of nodes after Procesa.
QString TextoProcesado(Nodos v);
// The same for the rest of an UPDATE or DELETE of `tabla` (SET ..., WHERE
// ...): its columns are known by their declared types, so that a text column
// compared with a number is read as a number, as SQL Server does.
QString TextoProcesadoEn(Nodos v, const QString& tabla);
// A query (WITH ..., SELECT ... [UNION SELECT ...]); an INTO table, where
// allowed, is taken out and handed back in destinoInto; the result columns
// (from 0) that SQL Server types money (a sum or an average of money, a money
// constant, a CAST to money, arithmetic with money) go to `dinero`.
// `destino`: the declared types of the columns an INSERT writes the result
// columns into, in order (empty where unknown); see TextoDeValores.
// `tipoUnico`: the type of the one result column of a query of one SELECT,
// where known (a scalar subquery takes it).
// `columnas`: the result columns, in order, up to a "*" whose columns are
// not known.
Nodos TraduceSelect(Nodos v, QString* destinoInto = nullptr, std::vector<int>* dinero = nullptr,
                    const QStringList* destino = nullptr, QString* tipoUnico = nullptr,
                    ColumnasDeConsulta* columnas = nullptr);
// VALUES (...), ... of an INSERT whose columns have the declared types
// `tipos`, in order (empty where unknown): a text bound for an integer or bit
// column is read as SQL Server converts it, before SQLite's affinity would
// take '2.5' for a number.
QString TextoDeValores(Nodos v, const QStringList& tipos);
// A rewritten expression SQL Server types as a Unicode text: an N'...'
// literal, or texts joined by "+" of which one is.
bool EsTextoUnicode(const Nodo& n);
// Removes WITH (NOLOCK, ...) and the old "T (NOLOCK)".
void QuitaSugerencias(Nodos& v);
// The arguments of a call or the items of a list, split at top-level commas.
std::vector<Nodos> Argumentos(const Nodo& g);
std::vector<Nodos> Lista(const Nodos& v, std::size_t desde, std::size_t hasta);
// A data type written as tokens (varchar(10), decimal(18, 4)) as one text.
QString TipoDe(const Nodos& v);
// First top-level position from `desde` of one of the words; v.size() if none.
std::size_t Busca(const Nodos& v, std::size_t desde, std::initializer_list<const char*> palabras);

}  // namespace sqlsrv::interno
