// ClsCmnCptes: the article row of one accepted item line, filled by the
// steps of carga_articulo.h in their order.

#include "documents/clscmncptes.h"

#include "common/existe_articulo.h"
#include "data/db_dll.h"
#include "documents/carga_articulo.h"
#include "documents/carga_comprobante.h"
#include "documents/grilla_texto.h"
#include "startup/configuracion_precargada.h"

namespace cptes {

// The row being filled is the grid's last one, so this answer changes as soon as a row is
// appended.
long FilaActual(const CargaComprobante& c)
{
    return c.GrillaArticulos->Rows() - 1;
}

// valor runs inside the step, so an error while reading the value is handled like one while
// writing the cell.
void EscribeCelda(CargaComprobante& c, long columna, const std::function<QString()>& valor)
{
    c.paso([&] { c.GrillaArticulos->SetTextMatrix(FilaActual(c), columna, valor()); });
}

// Only rs and modo reach the caller. The other results of ExisteArticulo land in locals and are
// dropped.
bool BuscaArticuloLinea(const CargaComprobante& c, ado::Recordset& rs, qint16& modo)
{
    QString codigo = TextoCampo(c.rsInsumos, QStringLiteral("IdArticulo"));
    bool exacto = false;
    QString descripcion, unidad, lote;
    double cantidad = 0;
    vb::Moneda importe;
    return ExisteArticulo(codigo, rs, true, exacto, descripcion, {}, unidad, {}, cantidad, importe, lote, {}, modo);
}

} // namespace cptes

void ClsCmnCptes::CargaFilaArticulo(CargaComprobante& carga)
{
    carga.ArticuloEncontrado = false;
    carga.ArticuloLeido = false;
    carga.FilaFusionada = false;
    cptes::CantidadesFila(*this, carga);
    // Taken after CantidadesFila, which may append a row when the last one already holds an
    // article.
    carga.FilaDestino = cptes::FilaActual(carga);
    if (!carga.activa())
        return;
    if (!cptes::ArticuloYCantidadesFila(*this, carga))
        return;
    // The steps return nothing and report failure through activa, so once the load stops the
    // remaining steps are skipped.
    const auto sigue = [&](const std::function<void()>& paso) {
        if (carga.activa())
            paso();
    };
    sigue([&] { cptes::PreciosFila(carga); });
    sigue([&] { cptes::MaestroFila(*this, carga); });
    sigue([&] { cptes::ImportesFila(carga); });
    // Converted amounts and purchase sources keep what the amounts gave.
    if (!carga.ConvertirMoneda && !carga.SistemaCompras)
        sigue([&] { cptes::ListaPreciosFila(carga); });
    sigue([&] { cptes::LotesFila(carga); });
    sigue([&] { cptes::TotalesFila(*this, carga); });
    sigue([&] { cptes::OrigenFila(carga); });
    if (gMaderera && !carga.SistemaCompras)
        sigue([&] { cptes::MadereraFila(carga); });
    sigue([&] { cptes::BultosFila(carga); });
    // BultosFila still reads the article's master row, so the set is closed only after it. Both
    // flags drop with it, so they do not describe a closed set.
    gDB->CierraRecordset(carga.rsArticulo);
    carga.ArticuloEncontrado = false;
    carga.ArticuloLeido = false;
}
