#pragma once
// A code-search box hosted offscreen on a fresh demo database, with every
// CodigoObtenido counted and the code it carried recorded.

#include "controls/busquedacodigo.h"
#include "support/base_prueba.h"

#include <QStringList>
#include <gtest/gtest.h>

class BusquedaEnBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        control.setgConnString(base.cadenaConexion());
        QObject::connect(&control, &BusquedaCodigo::CodigoObtenido, [this] {
            ++eventos;
            codigos << control.codigo;
        });
    }

    bool Disponible(QString tabla) { return control.BusquedaDisponible(tabla); }

    BasePrueba base{BasePrueba::Datos::Demo};
    BusquedaCodigo control;
    int eventos = 0;
    QStringList codigos;
};
