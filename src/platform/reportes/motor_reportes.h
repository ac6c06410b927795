#pragma once
// The report engine's automation objects: an application that opens a
// report file, and the report's export to a file, with no window and no
// dialog ever:
//
//   MotorReportes aplicacion;
//   auto reporte = aplicacion.OpenReport(ruta, 1);
//   reporte->ExportOptions().FormatType(31);
//   reporte->ExportOptions().DiskFileName(destino);
//   reporte->ExportOptions().DestinationType(1);
//   reporte->Export(false);
//
// A saved report lays out from its own rows (no database, no query); a
// definition runs with its default selection and formulas through the
// reports' data hook when it is exported. Each call that fails raises a VB
// error: 53 or kErrorDefinicion for the file, 5 (invalid argument) for a
// format code or destination the engine does not have, and for an export
// whose options are incomplete. The target is written under a temporary
// name, so a failed export leaves no file.

#include "platform/reportes/reporte_guardado.h"

#include <QString>
#include <memory>

class MotorReportes {
public:
    // Destination types: only a disk file.
    static constexpr int kDestinoArchivo = 1;

    class OpcionesExportacion {
    public:
        // 31 PDF, 25 spreadsheet, 22 HTML, 15 RTF, 7 saved report.
        void FormatType(int codigo);
        int FormatType() const { return formato_; }
        void DiskFileName(const QString& ruta) { archivo_ = ruta; }
        QString DiskFileName() const { return archivo_; }
        void DestinationType(int tipo);
        int DestinationType() const { return destino_; }

    private:
        int formato_ = 0;
        QString archivo_;
        int destino_ = 0;
    };

    class Reporte {
    public:
        explicit Reporte(reportes::CorridaReporte corrida) : corrida_(std::move(corrida)) {}
        OpcionesExportacion& ExportOptions() { return opciones_; }
        // Writes the export; `preguntar` is accepted and never shows anything.
        void Export(bool preguntar = false);

    private:
        reportes::CorridaReporte corrida_;
        OpcionesExportacion opciones_;
    };

    // Reads the report file (a saved report or a definition). `modo` is the
    // engine's open mode; every mode reads the file the same way.
    std::shared_ptr<Reporte> OpenReport(const QString& ruta, int modo = 0);
};
