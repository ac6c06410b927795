// The spreadsheet output (libxlsxwriter): each line of each band is a row,
// each printed element a cell in the column of its left edge.

#include "platform/reportes/dll_print.h"
#include "platform/reportes/pintura_reporte.h"
#include "platform/vb/error.h"

#include <QDateTime>
#include <cmath>
#include <map>
#include <set>
#include <xlsxwriter.h>

namespace reportes {

namespace {

long Decimas(double mm)
{
    return std::lround(mm * 10);
}

void Verifica(lxw_error error, const QString& ruta)
{
    if (error != LXW_NO_ERROR)
        vb::Raise(kErrorReporte,
                  QStringLiteral("No se pudo escribir %1: %2").arg(ruta, QString::fromUtf8(lxw_strerror(error))),
                  QStringLiteral("DLL_Print"));
}

void EscribeCelda(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, const ElementoPagina& e,
                  lxw_format* moneda, lxw_format* fecha, lxw_format* fechaHora)
{
    const vb::Variant& v = e.valor;
    switch (v.tipo()) {
    case vb::Variant::Tipo::Integer:
    case vb::Variant::Tipo::Long:
    case vb::Variant::Tipo::Double:
        worksheet_write_number(hoja, fila, col, v.toDouble(), nullptr);
        return;
    case vb::Variant::Tipo::Currency:
        worksheet_write_number(hoja, fila, col, v.toDouble(), moneda);
        return;
    case vb::Variant::Tipo::Boolean:
        worksheet_write_boolean(hoja, fila, col, v.toBool() ? 1 : 0, nullptr);
        return;
    case vb::Variant::Tipo::Date: {
        const QDateTime t = v.toDateTime();
        lxw_datetime dt{t.date().year(), t.date().month(), t.date().day(),
                        t.time().hour(), t.time().minute(), double(t.time().second())};
        worksheet_write_datetime(hoja, fila, col, &dt, t.time() == QTime(0, 0) ? fecha : fechaHora);
        return;
    }
    case vb::Variant::Tipo::Null:
        return;
    case vb::Variant::Tipo::Empty:
    case vb::Variant::Tipo::String:
    case vb::Variant::Tipo::Bytes:
        break;
    }
    if (!e.texto.isEmpty())
        worksheet_write_string(hoja, fila, col, e.texto.toUtf8().constData(), nullptr);
}

} // namespace

void EscribeHojaCalculo(const ReporteCompuesto& reporte, const QString& ruta)
{
    // Columns: every left edge a text takes, in order.
    std::set<long> bordes;
    for (const BandaColocada& b : reporte.bandas)
        for (const ElementoPagina& e : b.elementos)
            if (e.tipo == ElementoPagina::Tipo::Texto)
                bordes.insert(Decimas(e.x));
    std::map<long, lxw_col_t> columnas;
    for (long borde : bordes)
        columnas.emplace(borde, lxw_col_t(columnas.size()));

    EscribeConNombreTemporal(ruta, [&](const QString& temporal) {
        const QByteArray nombre = temporal.toUtf8();
        lxw_workbook* libro = workbook_new(nombre.constData());
        if (!libro)
            Verifica(LXW_ERROR_CREATING_XLSX_FILE, ruta);
        lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
        lxw_format* moneda = workbook_add_format(libro);
        format_set_num_format(moneda, "#,##0.00");
        lxw_format* fecha = workbook_add_format(libro);
        format_set_num_format(fecha, "dd/mm/yyyy");
        lxw_format* fechaHora = workbook_add_format(libro);
        format_set_num_format(fechaHora, "dd/mm/yyyy hh:mm");
        lxw_row_t fila = 0;
        for (const BandaColocada& b : reporte.bandas) {
            std::map<long, std::vector<const ElementoPagina*>> lineas;
            for (const ElementoPagina& e : b.elementos)
                if (e.tipo == ElementoPagina::Tipo::Texto)
                    lineas[Decimas(e.y)].push_back(&e);
            for (const auto& [y, elementos] : lineas) {
                for (const ElementoPagina* e : elementos)
                    EscribeCelda(hoja, fila, columnas.at(Decimas(e->x)), *e, moneda, fecha, fechaHora);
                ++fila;
            }
        }
        Verifica(workbook_close(libro), ruta);
    });
}

} // namespace reportes
