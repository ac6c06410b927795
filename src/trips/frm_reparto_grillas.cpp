// The document grids of the load guide: the engine lays out and loads each
// document to be posted into them while a trip is saved. The operator never
// types into them here, so they stay hidden.

#include "trips/frm_reparto.h"

#include "documents/caja_edicion_qt.h"
#include "documents/vista_grilla.h"

#include <QLineEdit>

void frmReparto::CreaGrillas()
{
    auto grilla = [&](const char* nombre) {
        auto* g = new VistaGrilla(QLatin1String(nombre), this);
        g->setObjectName(QLatin1String(nombre));
        g->hide();
        return g;
    };
    auto caja = [&](const char* nombre) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nombre));
        c->hide();
        return c;
    };
    MSFlexGrid1 = grilla("MSFlexGrid1");
    MSFlexGrid2 = grilla("MSFlexGrid2");
    MSFlexGrid3 = grilla("MSFlexGrid3");
    TxtEdit = caja("TxtEdit");
    txtEdit2 = caja("txtEdit2");
    txtEdit3 = caja("txtEdit3");
    cajas_[0] = std::make_unique<CajaEdicionQt>(TxtEdit);
    cajas_[1] = std::make_unique<CajaEdicionQt>(txtEdit2);
    cajas_[2] = std::make_unique<CajaEdicionQt>(txtEdit3);
}
