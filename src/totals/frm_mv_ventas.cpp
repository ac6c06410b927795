#include "totals/frm_mv_ventas.h"

#include "platform/vb/error.h"

#include <utility>

namespace {

// VB's "Index out of bounds" of a control's collection.
constexpr long kErrorIndiceFueraDeLimites = 35600;

// Stays alive until the program ends, as a loaded VB form does.
FormaMvVentas* gForma = nullptr;

FrmMvVentas::RutinaAgregoRegargo gAgregoRegargo;

} // namespace

int BarraTbarimp::Value(int boton) const
{
    if (boton < 1 || boton > kBotones)
        vb::Raise(kErrorIndiceFueraDeLimites, QStringLiteral("Index out of bounds"));
    return valores_[size_t(boton - 1)];
}

void BarraTbarimp::SetValue(int boton, int valor)
{
    if (boton < 1 || boton > kBotones)
        vb::Raise(kErrorIndiceFueraDeLimites, QStringLiteral("Index out of bounds"));
    valores_[size_t(boton - 1)] = valor;
}

FormaMvVentas::FormaMvVentas()
{
    setObjectName(QStringLiteral("FrmMvVentas"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(5955 / 15, 3030 / 15);
    for (GrillaTexto* g : {&MSFlexGrid1, &MSFlexGrid2, &MSFlexGrid3}) {
        g->SetFixedRows(1);
        g->SetFixedCols(1);
    }
}

namespace FrmMvVentas {

FormaMvVentas& Forma()
{
    if (!gForma)
        gForma = new FormaMvVentas();
    return *gForma;
}

bool Cargada() { return gForma != nullptr; }

GrillaTexto& MSFlexGrid1() { return Forma().MSFlexGrid1; }
GrillaTexto& MSFlexGrid2() { return Forma().MSFlexGrid2; }
GrillaTexto& MSFlexGrid3() { return Forma().MSFlexGrid3; }
BarraTbarimp& tbarimp() { return Forma().tbarimp; }
serie::PuertoSerie& MSComm1() { return Forma().MSComm1; }

void AgregoRegargo(vb::Moneda& cualquierimporte)
{
    if (gAgregoRegargo)
        gAgregoRegargo(cualquierimporte);
}

RutinaAgregoRegargo EstableceAgregoRegargo(RutinaAgregoRegargo rutina)
{
    std::swap(gAgregoRegargo, rutina);
    return rutina;
}

void AnulacionCompleta(const QString&, const QString&, const QString&, const QString&) {}
void ObtieneBorrador() {}

} // namespace FrmMvVentas
