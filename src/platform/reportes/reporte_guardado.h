#pragma once
// A run of a report kept whole: the definition as it was loaded, the values
// it ran with and the rows each of its queries gave. Such a run lays out
// again without a database, and is what a saved report file (export type 7)
// holds; reportes/README.md describes that file.

#include "platform/reportes/composicion_reporte.h"
#include "platform/reportes/definicion_reporte.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <vector>

namespace reportes {

// One query of a run and the rows it gave.
struct ConsultaGrabada {
    QString sql;
    DatosConsulta datos;
};

struct CorridaReporte {
    QByteArray textoDefinicion;   // the definition's text as read (JSON)
    DefinicionReporte definicion;
    ParametrosComposicion parametros;
    // Main query first, then every sub-report instance, in the order they ran.
    std::vector<ConsultaGrabada> consultas;
    QMap<QString, QByteArray> imagenes;  // "archivo" of a picture element -> PNG bytes
    bool guardada = false;               // read from a saved report: lays out from its own rows
};

// The kind marker and version of a saved report file.
inline constexpr const char* kClaseGuardado = "reparto.reporte-guardado";
inline constexpr int kVersionGuardado = 1;

// Whether the text is a saved report (ours, of any version).
bool EsReporteGuardado(const QByteArray& texto);

// A definition file ready to run: raises 53 when it cannot be read,
// kErrorDefinicion when it does not read as a definition.
CorridaReporte CorridaDefinicion(const QString& ruta);
// Any report file: a saved report (of this version) or a definition. A
// saved report names no file and runs no query when it is read.
CorridaReporte AbreArchivoReporte(const QString& ruta);
// A saved report's text; `archivo` names it in errors (kErrorDefinicion).
CorridaReporte LeeReporteGuardado(const QByteArray& texto, const QString& archivo);

// Lays the run out. A saved run takes its own rows and pictures; any other
// runs its queries through `leer` and keeps what they gave.
ReporteCompuesto CorreReporte(CorridaReporte& corrida, const LectorConsulta& leer);

// The saved report's text of a run that has been laid out.
QByteArray TextoReporteGuardado(const CorridaReporte& corrida);

// Export types a file run writes.
inline constexpr int kTipoHtml = 22;
inline constexpr int kTipoRtf = 15;
inline constexpr int kTipoGuardado = 7;
bool EsTipoExportacion(int tipo);
// "Formato de exportacion no disponible: " + the code, as every output says it.
QString TextoFormatoNoDisponible(const QString& codigo);

// Writes a laid-out run at `ruta` in one of the export types (31, 25, 22,
// 15, 7), under a temporary name renamed when complete. Raises
// kErrorNoDisponible, writing nothing, for any other type.
void EscribeExportacion(const CorridaReporte& corrida, const ReporteCompuesto& reporte, int tipo,
                        const QString& ruta);

} // namespace reportes
