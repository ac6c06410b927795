#pragma once
// What the document-totals tests start from: the totals tests' base, two
// configured decimals, and no units of volume, packages or weight (so that
// the lines add no load totals).

#include "prueba_totales.h"

#include "common/formatos.h"
#include "startup/configuracion_precargada.h"

#include <functional>
#include <vector>

class PruebaTotalizar : public PruebaTotales {
protected:
    void SetUp() override
    {
        PruebaTotales::SetUp();
        decimalesAnteriores_ = fuentesFormatos().cantidadDecimales;
        fuentesFormatos().cantidadDecimales = [] { return QStringLiteral("2"); };
        unidades_ = {gUnidadM3, gUnidadBL, gUnidadKG};
        gUnidadM3.clear();
        gUnidadBL.clear();
        gUnidadKG.clear();
    }
    void TearDown() override
    {
        fuentesFormatos().cantidadDecimales = decimalesAnteriores_;
        gUnidadM3 = unidades_[0];
        gUnidadBL = unidades_[1];
        gUnidadKG = unidades_[2];
        PruebaTotales::TearDown();
    }

    std::function<QString()> decimalesAnteriores_;
    std::vector<QString> unidades_;
};
