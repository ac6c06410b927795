// ClsCmnCptes: the small services a document window asks of its grids: line
// limits, item counts, the current row in the status bar, painting, finding
// a code and testing for a fractional number.

#include "documents/clscmncptes.h"

#include "data/db_dll.h"
#include "documents/barra_estado.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_funciones.h"

#include <initializer_list>

namespace {

// Counting and repeated-code search rest on one convention: a row belongs to the document when
// column 0 holds text, and row 0 is left out. The private helpers do the row work and the class
// methods combine them, so FilasLlenas feeds both the line limit and the item count, and
// CodigoRepetido answers for the three grids alike. Further results go back through reference
// parameters. The two painting methods colour through the grid's current cell, so they have to
// move it, and each restores one of its two coordinates.
constexpr long kDesbordamiento = 6;

// A row counts as filled when its code, trimmed, is not empty.
bool Llena(const GrillaTexto& grilla, long fila)
{
    return !grilla.TextMatrix(fila, 0).trimmed().isEmpty();
}

long FilasLlenas(const GrillaTexto& grilla)
{
    long cantidad = 0;
    for (long fila = 1; fila < grilla.Rows(); ++fila) {
        if (Llena(grilla, fila))
            ++cantidad;
    }
    return cantidad;
}

// Case and outer blanks do not count, so " a10" matches "A10". Two empty codes match as well: a
// search for an empty code stops at the first blank row it reaches.
bool MismoCodigo(const GrillaTexto& grilla, long fila, const QString& codigo)
{
    return grilla.TextMatrix(fila, 0).trimmed().compare(codigo.trimmed(), Qt::CaseInsensitive) == 0;
}

// The repeated-code test the three grids share.
bool CodigoRepetido(const GrillaTexto& grilla, const QString& codigo, qint32 FilaIgnorar, qint32& FilaEncontrada)
{
    // FilaIgnorar is for the row being edited, which would otherwise match itself; since the
    // search starts at 1, passing 0 or a negative number excludes no row. FilaEncontrada is
    // written only on a match and keeps the caller's value otherwise, so read it only after a true
    // result.
    for (long fila = 1; fila < grilla.Rows(); ++fila) {
        if (fila != FilaIgnorar && MismoCodigo(grilla, fila, codigo)) {
            FilaEncontrada = qint32(fila);
            return true;
        }
    }
    return false;
}

// A whole number held in 16 bits, as the VB code keeps these counts.
qint16 Entero16(long valor)
{
    // Both limits are allowed: 32767 passes, while 32768 raises VB's overflow error, number 6,
    // instead of wrapping round to a negative count.
    if (valor < -32768 || valor > 32767)
        vb::Raise(kDesbordamiento);
    return qint16(valor);
}

} // namespace

bool ClsCmnCptes::ValidaCantidadLineasCpte(const QString& TC, const QString& Letra, const GrillaTexto* MSFlexGrid1,
                                           const GrillaTexto* MSFlexGrid2, const GrillaTexto* MSFlexGrid3,
                                           qint16& CantLineas, qint16& CantLineasUsadas, qint32 Agragarle,
                                           bool LineasAnteriores)
{
    bool cabe = false;
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("ValidaCantidadLineasCpte"));
    });
    // An electronic document has no line limit: CantLineas goes back as 0, and the grids are not
    // counted, so CantLineasUsadas keeps whatever the caller had in it.
    if (esElectronica) {
        CantLineas = 0;
        return true;
    }
    ado::Recordset rs;
    // With LineasAnteriores the limit already in CantLineas is used again and the table is not
    // queried.
    if (!LineasAnteriores) {
        r.paso([&] {
            QString sql = QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") +
                          gDB->SQLValue(TC).toString() + QStringLiteral(" AND LETRA=") +
                          gDB->SQLValue(Letra).toString() + QStringLiteral(" ORDER BY ID");
            gDB->AbrirRecordset(sql, rs);
        });
        r.paso([&] {
            // Cleared before reading, so that a type and letter without a configured row end up
            // with no limit rather than with an earlier document's.
            CantLineas = 0;
            if (ado::HayFila(rs))
                CantLineas = vb::CInt(vb::Variant(gFunciones->ValorMoneda(rs[QStringLiteral("CantLineas")].Value())));
            gDB->CierraRecordset(rs);
        });
    }
    r.paso([&] {
        // Zero means unlimited, and this exit leaves CantLineasUsadas untouched.
        if (CantLineas == 0) {
            cabe = true;
            return;
        }
        long usadas = 0;
        for (const GrillaTexto* grilla : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3}) {
            if (grilla)
                usadas += FilasLlenas(*grilla);
        }
        CantLineasUsadas = Entero16(usadas);
        // Agragarle is the number of lines about to be added. With a limit of 20 and 18 lines
        // used, adding 2 gives 20 and fits, while adding 3 gives 21 and does not. The sum is made
        // in long, so it is not held to 16 bits.
        cabe = long(CantLineasUsadas) + Agragarle <= CantLineas;
    });
    return cabe;
}

qint32 ClsCmnCptes::CuentaItems(const GrillaTexto* MSFlexGrid1, const GrillaTexto* MSFlexGrid2,
                                const GrillaTexto* MSFlexGrid3, qint32& CantTareas, qint32& CantArticulos,
                                qint32& CantOtrosConceptos, double& TotUnidades)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("CuentaItems&"));
    });
    CantTareas = 0;
    CantArticulos = 0;
    CantOtrosConceptos = 0;
    TotUnidades = 0;
    vb::Moneda unidades;
    r.paso([&] {
        if (MSFlexGrid1)
            CantTareas = qint32(FilasLlenas(*MSFlexGrid1));
    });
    r.paso([&] {
        if (!MSFlexGrid2)
            return;
        for (long fila = 1; fila < MSFlexGrid2->Rows(); ++fila) {
            // A quantity on a row without a code is left out of both the count and the units.
            if (!Llena(*MSFlexGrid2, fila))
                continue;
            ++CantArticulos;
            unidades = unidades + gFunciones->ValorMoneda(MSFlexGrid2->TextMatrix(fila, ColArticulos::Cantidad));
        }
        // Assigned only after the whole loop, so an error halfway leaves TotUnidades at 0 while
        // CantArticulos keeps the rows counted so far.
        TotUnidades = unidades.toDouble();
    });
    r.paso([&] {
        if (MSFlexGrid3)
            CantOtrosConceptos = qint32(FilasLlenas(*MSFlexGrid3));
    });
    return CantTareas + CantArticulos + CantOtrosConceptos;
}

void ClsCmnCptes::MuestraDetalle(const QString& Detalle, BarraEstado& StatB, long Columna)
{
    StatB.SetTextoPanel(Columna, Detalle);
}

void ClsCmnCptes::MuestraDetalleTareas(const GrillaTexto& MSFlexGrid1, BarraEstado& StatB)
{
    const long fila = MSFlexGrid1.Row();
    MuestraDetalle(MSFlexGrid1.TextMatrix(fila, 0).trimmed() + QStringLiteral(" - ") +
                       MSFlexGrid1.TextMatrix(fila, 1).trimmed(),
                   StatB, 4);
}

void ClsCmnCptes::MuestraDetalleArticulos(const GrillaTexto& MSFlexGrid2, BarraEstado& StatB, long Columna)
{
    // Two separate steps under a silent routine: the description and the stock figure are written
    // independently, and no error handler is given here.
    errores::Rutina r = errores::Rutina::silenciosa();
    const long fila = MSFlexGrid2.Row();
    r.paso([&] {
        MuestraDetalle(MSFlexGrid2.TextMatrix(fila, 0).trimmed() + QStringLiteral(" - ") +
                           MSFlexGrid2.TextMatrix(fila, 1).trimmed(),
                       StatB, Columna);
    });
    r.paso([&] {
        // Panels are numbered from 1 and the stock panel is found by its key, not its position.
        // Only the first match is written; a bar without that key is left as it is.
        for (long panel = 1; panel <= StatB.CantidadPaneles(); ++panel) {
            if (StatB.ClavePanel(panel).compare(QStringLiteral("Stock"), Qt::CaseInsensitive) != 0)
                continue;
            const double stock = gFunciones->ValorDoble(MSFlexGrid2.TextMatrix(fila, ColArticulos::AuxStockDisponible));
            StatB.SetTextoPanel(panel, QStringLiteral("Stock: ") + vb::TextoDouble(stock));
            return;
        }
    });
}

void ClsCmnCptes::MuestraDetalleOtrosConceptos(const GrillaTexto& MSFlexGrid3, BarraEstado& StatB)
{
    MuestraDetalle(MSFlexGrid3.TextMatrix(MSFlexGrid3.Row(), 0).trimmed(), StatB, 4);
}

void ClsCmnCptes::PintarFila(qint32 Fila, GrillaTexto& MSFlexGrid, qint32 Color)
{
    // The colour applies to the current cell, so each cell has to be made current first. The
    // column is put back at the end; the current row stays on Fila.
    const long columna = MSFlexGrid.Col();
    for (long col = 0; col < MSFlexGrid.Cols(); ++col) {
        MSFlexGrid.SetCol(col);
        MSFlexGrid.SetRow(Fila);
        MSFlexGrid.SetCellBackColor(Color);
    }
    MSFlexGrid.SetCol(columna);
}

void ClsCmnCptes::PintarColuma(qint32 Columna, GrillaTexto& MSFlexGrid, qint32 FilaDesde, qint32 FilaHasta,
                               qint32 Color)
{
    const long filaActual = MSFlexGrid.Row();
    // A -1 opens that end of the range on its own: in a grid of 10 rows, -1 and -1 paint rows 0 to
    // 9, row 0 included, and 3 and -1 paint 3 to 9. FilaHasta is itself painted.
    const long desde = FilaDesde == -1 ? 0 : FilaDesde;
    const long hasta = FilaHasta == -1 ? MSFlexGrid.Rows() - 1 : FilaHasta;
    for (long fila = desde; fila <= hasta; ++fila) {
        MSFlexGrid.SetCol(Columna);
        MSFlexGrid.SetRow(fila);
        MSFlexGrid.SetCellBackColor(Color);
    }
    MSFlexGrid.SetRow(filaActual);
}

bool ClsCmnCptes::ExisteEnGrid(const GrillaTexto& MSFlexGrid, const QString& idArt)
{
    // Unlike the repeated-code search, this one starts at row 0, so text in the top row can match
    // too.
    for (long fila = 0; fila < MSFlexGrid.Rows(); ++fila) {
        // Called only for its range check: a row index past 32767 raises overflow.
        Entero16(fila);
        if (MismoCodigo(MSFlexGrid, fila, idArt))
            return true;
    }
    return false;
}

bool ClsCmnCptes::TareaRepetida(const GrillaTexto& MSFlexGrid1, const QString& Tarea, qint32 FilaIgnorar,
                                qint32& FilaEncontrada)
{
    return CodigoRepetido(MSFlexGrid1, Tarea, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::ArticuloRepetido(const GrillaTexto& MSFlexGrid2, const QString& Articulo, qint32 FilaIgnorar,
                                   qint32& FilaEncontrada)
{
    return CodigoRepetido(MSFlexGrid2, Articulo, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::OtrosConceptosRepetidos(const GrillaTexto& MSFlexGrid3, const QString& OtroConcepto,
                                          qint32 FilaIgnorar, qint32& FilaEncontrada)
{
    return CodigoRepetido(MSFlexGrid3, OtroConcepto, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::NumeroEsFraccion(const vb::Variant& Numero)
{
    const double numero = gFunciones->ValorDoble(vb::Variant(Numero.toString()));
    // A number is fractional when rounding to a whole one changes it: 2.5 becomes 2 and answers
    // true, 3 stays 3 and answers false. The value must fit VB's Integer range, -32768 to 32767.
    return numero != double(vb::CInt(vb::Variant(numero)));
}
