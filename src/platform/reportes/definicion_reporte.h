#pragma once
// A report definition: the JSON text of a ".rpt" file (reportes/README.md
// describes it). Read once per run; a text that does not read raises with
// the file and the line.

#include "platform/reportes/formula_seleccion.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace reportes {

// Error number of a definition that does not read.
inline constexpr long kErrorDefinicion = 20525;

enum class Alineacion { Izquierda, Centro, Derecha };

struct ElementoDefinido {
    enum class Tipo { Texto, Campo, Formula, Pagina, Paginas, Fecha, Suma, Cuenta, Linea, Imagen, Subreporte };
    Tipo tipo = Tipo::Texto;
    double x = 0, y = 0, ancho = 0, alto = 0;  // millimetres, from the band's top left
    QString texto;      // Texto: the text; Formula: the formula's name; Subreporte: its name
    QString campo;      // Campo, Suma, Imagen: the column of the query
    QString formato;    // vb::Format pattern (Campo, Suma, Fecha)
    QString archivo;    // Imagen: a file (a bare name is looked for beside the report)
    Alineacion alineacion = Alineacion::Izquierda;
    bool negrita = false;
    double tamano = 9;  // points
    // A text without `ancho`: the room up to the next element of its line
    // (0: up to the page's edge). A text never prints over its neighbour:
    // a box that reaches into the next element's is cut where that begins.
    double anchoDisponible = 0;
};

struct BandaDefinida {
    double alto = 0;  // millimetres; a band of height 0 prints nothing
    std::vector<ElementoDefinido> elementos;
    bool vacia() const { return alto <= 0 && elementos.empty(); }
};

struct GrupoDefinido {
    QString campo;  // the query's column the rows are grouped by
    BandaDefinida encabezado;
    BandaDefinida pie;
};

struct SubreporteDefinido {
    QString nombre;
    // Its query: {SELECCION} takes its own selection; {PADRE.COLUMNA} the
    // parent row's value, through the literal helper.
    QString sql;
    MapaTablas tablas;
    QStringList orden;
    BandaDefinida encabezado, detalle, pie;
};

struct DefinicionReporte {
    QString archivo;
    QString titulo;
    double anchoPagina = 210, altoPagina = 297, margen = 10;  // millimetres
    QString sql;                 // with the marker {SELECCION}, no ORDER BY
    MapaTablas tablas;           // table (upper case) -> alias
    QString seleccion;           // default selection formula
    QStringList orden;           // default sort entries
    QMap<QString, QString> formulas;  // name (as written) -> default value
    std::vector<GrupoDefinido> grupos;
    BandaDefinida encabezadoReporte, encabezadoPagina, detalle, piePagina, pieReporte;
    std::vector<SubreporteDefinido> subreportes;

    const SubreporteDefinido* subreporte(const QString& nombre) const;
};

// The marker of the query where the selection goes.
inline constexpr const char* kMarcaSeleccion = "{SELECCION}";

// Reads a definition from its text; `archivo` names it in errors.
DefinicionReporte LeeDefinicion(const QByteArray& texto, const QString& archivo);
// Reads the file (raises 53 when it cannot be read).
DefinicionReporte LeeDefinicionArchivo(const QString& ruta);

} // namespace reportes
