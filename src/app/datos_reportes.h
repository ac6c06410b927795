#pragma once
// The report output's data: its queries open through the main data-access
// instance, so a report is rewritten as the windows' queries are (the
// restricted views of a user without full rights, the Oracle conversion).

#include "platform/reportes/servicios_reportes.h"

class DatosReportesPrograma : public reportes::FuenteDatosReportes {
public:
    // The connection text must name gDB's open database ("DSN=" + name; an
    // empty text means that one too).
    ado::Recordset Abre(const QString& conexion, const QString& sql) override;
};
