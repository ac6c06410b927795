// ClsCmnCptes: the loader's task rows. Every task line of the source fills
// a row of the tasks grid; a purchase source has fewer columns.

#include "documents/clscmncptes.h"

#include "common/formatos.h"
#include "documents/carga_comprobante.h"
#include "documents/carga_filas.h"
#include "documents/clscmncptes_interno.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "platform/vb/conversion.h"
#include "platform/vb/texto.h"

// Walks the task recordset with RecorreFilas, whose callback fills one grid row from the current
// record through small helpers that differ only in how they turn a field into text. Each helper
// writes to the grid's last row, so that row must exist before the callback runs. Without a tasks
// grid nothing is read or written.
void ClsCmnCptes::CargaFilasTareas(CargaComprobante& c)
{
    if (!c.GrillaTareas)
        return;
    GrillaTexto& g = *c.GrillaTareas;
    ado::Recordset& rs = c.rsTareas;
    using cptes::Campo;
    using cptes::TextoCampo;
    cptes::RecorreFilas(c, rs, g, [&] {
        // The value is computed inside the step, so reading the field and writing its cell belong
        // to the same paso.
        const auto celda = [&](long columna, const std::function<QString()>& valor) {
            c.paso([&] { g.SetTextMatrix(g.Rows() - 1, columna, valor()); });
        };
        const auto texto = [&](long columna, const char* campo) {
            celda(columna, [&] { return TextoCampo(rs, QString::fromLatin1(campo)); });
        };
        const auto importe = [&](long columna, const char* campo) {
            // Amounts go through ImporteFila, which also receives the load state c, rather than
            // being copied as plain text.
            celda(columna, [&] { return cptes::ImporteFila(c, rs, QString::fromLatin1(campo)); });
        };
        // A text's leading number, written as a number.
        const auto numero = [&](long columna, const char* campo) {
            // Val stops at the first character that is not part of a number: "12 abc" gives "12",
            // and text without a leading number gives "0".
            celda(columna, [&] {
                return vb::CStr(vb::Variant(vb::Val(Campo(rs, QString::fromLatin1(campo)).toString())));
            });
        };
        const auto tal_cual = [&](long columna, const char* campo) {
            celda(columna, [&] { return Campo(rs, QString::fromLatin1(campo)).toString(); });
        };

        texto(ColTareas::IdTarea, "IDTAREA");
        // Both code columns start out equal, filled from the same field.
        texto(ColTareas::CodigoOriginal, "IDTAREA");
        texto(ColTareas::Descripcion, "Descripcion");
        // The source keeps minutes.
        celda(ColTareas::HorasEstimadas,
              [&] { return MinutosAHora(gFunciones->ValorDoble(TextoCampo(rs, QStringLiteral("Horas")))); });
        importe(ColTareas::ValorHora, "ValorHora");
        importe(ColTareas::ImporteSinIVA, "valorHora_S_Iva");
        importe(ColTareas::Total, "Total");
        // This leaves only the current row's callback, so the columns below stay unwritten for a
        // purchase.
        if (c.Compras)
            return;
        texto(ColTareas::AuxObservAdic, "descripcionadicional");
        texto(ColTareas::AuxFechaInicio, "FechaEstInicio");
        texto(ColTareas::AuxFechaFin, "FechaEstFin");
        texto(ColTareas::AuxIdTecnico, "IdTecnico");
        texto(ColTareas::AuxFechaREALInicio, "FechaREALInicio");
        texto(ColTareas::AuxFechaREALFin, "FechaREALFin");
        numero(ColTareas::Prioridad, "Prioridad");
        numero(ColTareas::Usuario, "Usuario");
        tal_cual(ColTareas::AuxFhPresentacion, "FHPRESENTACION");
        tal_cual(ColTareas::AuxFhEmision, "FhEmision");
        tal_cual(ColTareas::AuxNroExp, "NroExp");
        tal_cual(ColTareas::AuxFhEntrega, "FhEntrega");
    });
}
