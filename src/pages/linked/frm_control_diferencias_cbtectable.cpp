#include "pages/linked/frm_control_diferencias_cbtectable.h"

#include "pages/linked/frm_control_diferencias_recibo_detalle.h"
#include "pages/linked/pagina_asiento.h"

#include <QPointer>

namespace {

QPointer<FrmControlDiferenciasCBTECTABLE>& compartida()
{
    static QPointer<FrmControlDiferenciasCBTECTABLE> ventana;
    return ventana;
}

} // namespace

FrmControlDiferenciasCBTECTABLE::FrmControlDiferenciasCBTECTABLE(QWidget* parent)
    : VentanaContable(OrigenEnlace::Asiento, NombrePagina(), parent)
{
    setObjectName(QStringLiteral("FrmControlDiferenciasCBTECTABLE"));
    setWindowTitle(QStringLiteral("Detalle del Comprobante Contable"));
    // 8895 x 6750 twips.
    resize(593, 450);
}

FrmControlDiferenciasCBTECTABLE::~FrmControlDiferenciasCBTECTABLE()
{
    if (compartida() == this)
        compartida() = nullptr;
}

void FrmControlDiferenciasCBTECTABLE::Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                              const QString& iLetra, const QString& iCuenta)
{
    Construye(iTc, iSucursal, iNumero, iLetra, QStringLiteral("Detalle del Comprobante Contable ") + iTc + QStringLiteral(" ") + iSucursal + iNumero
                  + iLetra,
              [=, this](const QString& Ruta) { GenerarAsiento(Kit(), Ruta, iTc, iSucursal, iNumero, iLetra, iCuenta); });
}

FrmControlDiferenciasCBTECTABLE* FrmControlDiferenciasCBTECTABLE::Compartida()
{
    if (!compartida())
        compartida() = new FrmControlDiferenciasCBTECTABLE;
    return compartida();
}

FrmControlDiferenciasCBTECTABLE* FrmControlDiferenciasCBTECTABLE::CompartidaActual()
{
    return compartida();
}

void FrmControlDiferenciasCBTECTABLE::SueltaCompartida()
{
    if (compartida() == this)
        compartida() = nullptr;
}

void InstalaVentanasVinculadas()
{
    AperturasEnlace& a = aperturasEnlace();
    a.recibo = [](const QString& tc, const QString& s, const QString& n, const QString& l, bool EsVenta) {
        QPointer<FrmControlDiferenciasRECIBODetalle> ventana = new FrmControlDiferenciasRECIBODetalle;
        ventana->Mostrar(tc, s, n, l, EsVenta);
        if (ventana)
            ventana->show();
    };
    a.asiento = [](const QString& tc, const QString& s, const QString& n, const QString& l, const QString& cuenta) {
        QPointer<FrmControlDiferenciasCBTECTABLE> ventana = FrmControlDiferenciasCBTECTABLE::Compartida();
        ventana->Mostrar(tc, s, n, l, cuenta);
        if (ventana)
            ventana->show();
    };
}
