#include "pages/linked/frm_control_diferencias_recibo_detalle.h"

#include "pages/linked/pagina_recibo.h"

FrmControlDiferenciasRECIBODetalle::FrmControlDiferenciasRECIBODetalle(QWidget* parent)
    : VentanaContable(OrigenEnlace::Recibo, NombrePagina(), parent)
{
    setObjectName(QStringLiteral("FrmControlDiferenciasRECIBODetalle"));
    setWindowTitle(QStringLiteral("Detalle del Recibo"));
    // 8790 x 6660 twips; the layout keeps the page filling the window below
    // the toolbar.
    resize(586, 444);
}

void FrmControlDiferenciasRECIBODetalle::Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                                 const QString& iLetra, bool EsVenta)
{
    Construye(iTc, iSucursal, iNumero, iLetra, QStringLiteral("Detalle de ") + iTc + QStringLiteral(" ") + iSucursal + iNumero + iLetra,
              [=, this](const QString& Ruta) { GenerarRecibo(Kit(), Ruta, iTc, iSucursal, iNumero, iLetra, EsVenta); });
}
