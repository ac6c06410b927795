#pragma once
// Inside of the translator: what its parts share (statement forms, SELECT
// ... INTO, result types, batches, texts that differ in their values). Not
// for use outside src/platform/sql.

#include "platform/sql/arbol.h"
#include "platform/sql/traductor.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sqlsrv::interno {

// ---- result types (tipos_resultado.cpp)

// A name that may be a column's: a dotted or quoted name, or a plain word
// that is not a keyword.
bool EsNombreDeColumna(const Nodo& n);

// The Unicode result columns TiposDeResultado met on this thread, each with
// the text of its query, for Traduce to give them to their steps.
std::vector<std::pair<QString, std::vector<int>>>& UnicodeVistas();

// The result columns of a translated query that are money, int or texts
// (and, through UnicodeVistas, Unicode texts).
void TiposDeResultado(const Nodos& s, std::vector<int>& dinero, std::vector<int>& enteras, std::vector<int>& textos);

// ---- statement forms (sentencias.cpp, select_into.cpp)

// A source of a FROM: a table (or a derived table, a function) and its alias.
struct Fuente {
    QString tabla;  // empty: no table of the database
    QString alias;
};

// The sources of the FROM at v[from].
std::vector<Fuente> FuentesDelFrom(const Nodos& v, std::size_t from);

// One statement as the SQLite statements that do what it does; the result
// columns that are money, int or texts go to `dinero`, `enteras` and `textos`
// when all three are given.
std::vector<QString> TraduceSentencia(Nodos v, std::vector<int>* dinero = nullptr, std::vector<int>* enteras = nullptr,
                                      std::vector<int>* textos = nullptr, std::vector<QString>* tipos = nullptr);

// The columns (name, type) of the table a SELECT ... INTO makes, and in
// `tabla` that table; nothing when the text does not tell every column's
// name (the table is then made by SQLite from the query, without types).
std::optional<std::vector<std::pair<QString, QString>>> ColumnasDeSelectInto(const Nodos& v, std::optional<QString>& tabla);

// ---- batches (lote.cpp)

// The steps of a whole batch.
std::vector<Paso> AnalizaLote(const std::vector<Token>& t);

// ---- texts that differ in their values (plantillas.cpp)

// A step's text cut at the literals left out: text, literal, text...
struct Trozo {
    QString texto;
    int hueco = -1;  // the literal that follows the text; -1 at the end
};

using Trozos = std::vector<Trozo>;

struct Plantilla {
    bool intentada = false;     // false: one text of the form seen, no plantilla made yet
    bool valida = false;
    Lote forma;                 // the form's translation
    std::vector<Trozos> pasos;  // each step's text, in the order of Recorre
};

template <class Paso_, class F>
void Recorre(std::vector<Paso_>& pasos, F&& f)
{
    for (auto& p : pasos) {
        f(p);
        Recorre(p.entonces, f);
        Recorre(p.sino, f);
    }
}

// The form of a text and the tokens left out of it, in order.
QString Forma(const std::vector<Token>& t, std::vector<std::size_t>& huecos, std::vector<QString>& siluetas);

// The steps of a plantilla with the text's own literals put in.
Lote Instancia(const Plantilla& p, const std::vector<Token>& t, const std::vector<std::size_t>& huecos);

// How many texts were made from their form's plantilla instead of being
// translated whole, since the program started.
std::atomic<std::uint64_t>& TextosHechosDePlantilla();

// The plantilla of a form, checked against the translation of one text of it.
std::shared_ptr<const Plantilla> HazPlantilla(const std::vector<Token>& t, const std::vector<std::size_t>& huecos,
                                              const std::vector<QString>& siluetas, const Lote& traducido);

}  // namespace sqlsrv::interno
