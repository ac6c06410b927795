#pragma once
// Painting laid-out pages on a paged device (printer, PDF, preview), and the
// two file outputs: PDF and spreadsheet. Files are written under a
// temporary name beside the target and renamed only when complete.

#include "platform/reportes/composicion_reporte.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace reportes {

// Paints every page, one device page each. `puntosPorMm`: the device's
// resolution in device units per millimetre.
void PintaReporte(QPainter& pintor, QPagedPaintDevice& dispositivo, const ReporteCompuesto& reporte,
                  double puntosPorMm);

void EscribePdf(const ReporteCompuesto& reporte, const QString& ruta);
// One row per band line, cells placed by their left edge, typed (numbers,
// dates and texts).
void EscribeHojaCalculo(const ReporteCompuesto& reporte, const QString& ruta);

// Runs `escribir` on a temporary path beside `ruta`, then puts the result
// in place of `ruta`. On an error the temporary file is removed and nothing
// at `ruta` changes.
void EscribeConNombreTemporal(const QString& ruta, const std::function<void(const QString& temporal)>& escribir);

} // namespace reportes
