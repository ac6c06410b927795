#pragma once
// The articles rows a trip save posts a document's stock from, built
// straight from the document's own lines, header, articles and settings
// instead of loading the document through the grid engine. Only for a
// document whose lines need none of the engine's rarer rules; every cell
// the stock posting reads holds the text the engine's load would leave in
// it, so the posting writes the same statements either way.

#include <QString>
#include <functional>

class ClsCmnCptes;
class GrillaTexto;
namespace ado {
class Recordset;
}

namespace filas_stock {

// Fills `articulos` (emptied first) with the rows of the document whose
// header row is current in `cabecera`, as the articles grid holds them after
// the engine loads it. False, with `articulos` to be ignored, when the
// document needs a rule this path does not take (another unit, lots,
// serials, sizes, components, timber, prices with VAT, a line limit, a
// negative line, a header not waiting for delivery, ...) or a read failed:
// the caller then loads it through the engine.
bool CargaDirecta(ClsCmnCptes& cptes, const ado::Recordset& cabecera, GrillaTexto& articulos);

// While one lives (a trip save), what the direct rows read that a save does
// not change is read once: each document type's system, the printed line
// limit; each article code's lookup and checks once per document. Outside
// one, every document reads them afresh.
class LecturasDelViaje {
public:
    LecturasDelViaje();
    ~LecturasDelViaje();
    LecturasDelViaje(const LecturasDelViaje&) = delete;
    LecturasDelViaje& operator=(const LecturasDelViaje&) = delete;

private:
    // The outermost one keeps the reads; one made inside it shares them.
    bool propias_ = false;
};

// Which way a document's stock text was built.
enum class Via { Directa, Grillas };

// Tests and benchmarks: every document's stock text goes through the grid
// engine while set. Returns the previous value.
bool fijaSoloGrillas(bool soloGrillas);
bool SoloGrillas();

// Tests: told of each document whose stock a save builds, with the way it
// took and its text; for a document built directly, `porGrillas` builds the
// text the engine's load gives, to compare (empty when that load fails).
using Testigo = std::function<void(const QString& tc, const QString& id, Via via, const QString& texto,
                                   const std::function<QString()>& porGrillas)>;
Testigo fijaTestigo(Testigo testigo);
const Testigo& TestigoActual();

} // namespace filas_stock
