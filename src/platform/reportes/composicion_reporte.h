#pragma once
// A report laid out: the definition's bands filled with the query's rows
// (groups, sums, formulas, sub-reports) and cut into pages. The pages are
// what the preview, the printer and the PDF paint; the bands in order are
// what the spreadsheet writes, a row per band line.

#include "platform/reportes/definicion_reporte.h"
#include "platform/vb/decimal.h"
#include "platform/vb/variant.h"

#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace reportes {

struct ElementoPagina {
    enum class Tipo { Texto, Linea, Imagen };
    Tipo tipo = Tipo::Texto;
    double x = 0, y = 0, ancho = 0, alto = 0;  // millimetres on the page (or band)
    // Without `ancho`: the room up to the next element of its line (0: up
    // to the page's edge).
    double anchoDisponible = 0;
    QString texto;         // what is printed
    vb::Variant valor;     // the typed value behind a field, sum or count
    QString formato;       // the pattern `texto` was written with, if any
    QString campo;         // the query's column or the formula it shows; empty for a fixed text
    Alineacion alineacion = Alineacion::Izquierda;
    bool negrita = false;
    double tamano = 9;
    QImage imagen;
    // Page number or page count, filled in once the pages are cut.
    bool numeroPagina = false;
    bool totalPaginas = false;
};

struct BandaColocada {
    double alto = 0;
    std::vector<ElementoPagina> elementos;  // y from the band's top
};

struct PaginaReporte {
    std::vector<ElementoPagina> elementos;  // y from the page's top
};

struct ReporteCompuesto {
    QString titulo;
    double anchoPagina = 210, altoPagina = 297;
    std::vector<PaginaReporte> paginas;
    // The page header once, then every band of the body in order.
    std::vector<BandaColocada> bandas;

    // A text dump of the pages: one line a printed element, in page order.
    QString Volcado() const;
};

// The decimal a number stands for in every output: a double as its 15
// significant digits show it (a decimal column's value, without the tail
// of its binary form), an amount with its four decimals, a whole number as
// it is. Sums add these exactly; the spreadsheet holds the double nearest.
// Raises as CDbl does for a value that is no number.
vb::Decimal DecimalDelValor(const vb::Variant& v);

// The rows of one query, read whole.
struct DatosConsulta {
    QStringList columnas;
    std::vector<std::vector<vb::Variant>> filas;
    int columna(const QString& nombre) const;  // -1 when missing (case ignored)
};
// Runs one SELECT (already complete) and returns its rows.
using LectorConsulta = std::function<DatosConsulta(const QString& sql)>;

struct ParametrosComposicion {
    QString seleccion;                         // selection formula (empty: the definition's)
    QStringList orden;                         // sort entries (all empty: the definition's)
    QMap<QString, QString> formulas;           // name (lower case) -> value, over the defaults
    QMap<QString, QString> seleccionSubreportes;  // sub-report name (lower case) -> formula
    QDateTime ahora;                           // the print date
    QString carpetaImagenes;                   // where bare image file names are looked for
    // Pictures named by file: when set, asked instead of reading the file
    // (a saved report carries its own copies).
    std::function<QImage(const QString& archivo)> imagenArchivo;
};

// The picture an image element names by `archivo`: a bare name is looked
// for in `carpeta`; a null image when it cannot be read.
QImage CargaImagenArchivo(const QString& archivo, const QString& carpeta);

// The main query as it will run: the selection in place of the marker, then
// ORDER BY the groups and the sort entries. Raises on a formula that does
// not read or a selection the definition has no place for.
QString ConsultaPrincipal(const DefinicionReporte& d, const ParametrosComposicion& p);

// Checks every formula of a run (main and sub-report selections, sort)
// before anything runs, then runs the queries through `leer` and lays the
// report out.
ReporteCompuesto ComponeReporte(const DefinicionReporte& d, const ParametrosComposicion& p,
                                const LectorConsulta& leer);

} // namespace reportes
