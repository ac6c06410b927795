#pragma once
// gDB open on a fresh empty database with the start-up state and settings
// as at program start, for the shared routines' tests.

#include "../data/entorno_datos.h"
#include "startup/configuracion_precargada.h"

#include <memory>

class PruebaComunes : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        RestableceConfiguracionPrecargada();
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("COMUNES"));
        ApuntaA(*gDB, base_->nombre());
        gDB->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
    }
    void TearDown() override
    {
        RestableceConfiguracionPrecargada();
        PruebaDatos::TearDown();
        base_.reset();
    }

    std::unique_ptr<BasePrueba> base_;
};
