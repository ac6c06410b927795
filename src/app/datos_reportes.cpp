#include "app/datos_reportes.h"

#include "data/db_dll.h"
#include "platform/reportes/dll_print.h"
#include "platform/vb/error.h"

namespace {

// The data source of "DSN=base; UID=...; PWD=...".
QString BaseDeConexion(const QString& conexion)
{
    const qsizetype dsn = conexion.indexOf(QLatin1String("DSN="), 0, Qt::CaseInsensitive);
    if (dsn < 0)
        return {};
    const qsizetype inicio = dsn + 4;
    const qsizetype fin = conexion.indexOf(u';', inicio);
    return conexion.mid(inicio, fin < 0 ? -1 : fin - inicio).trimmed();
}

[[noreturn]] void Falla(const QString& texto)
{
    vb::Raise(reportes::kErrorReporte, texto, QStringLiteral("DLL_Print"));
}

} // namespace

ado::Recordset DatosReportesPrograma::Abre(const QString& conexion, const QString& sql)
{
    DB_Dll& db = *gDB;
    if (!db.gOpenFlag)
        Falla(QStringLiteral("No hay una base de datos abierta para el reporte."));
    if (!conexion.trimmed().isEmpty()) {
        const QString base = BaseDeConexion(conexion);
        if (base.compare(db.gDBName.trimmed(), Qt::CaseInsensitive) != 0)
            Falla(QStringLiteral("El reporte pide la base de datos \"%1\", que no es la abierta (%2).")
                      .arg(base, db.gDBName));
    }
    QString texto = sql;
    ado::Recordset rs;
    db.AbrirRecordset(texto, rs);
    if (rs.State() == ado::adStateClosed)
        Falla(QStringLiteral("No se pudo leer la consulta del reporte."));
    return rs;
}
