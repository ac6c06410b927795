#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

long NumeroLanzado(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const vb::ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

} // namespace

// Every way a routine names a column finds the same one: by QString or by a
// literal, any letter case, blanks around; two columns of one name give the
// first; a name that only starts or ends like a column finds nothing.
TEST(AdoRecordsetNombres, CadaNombreDaSuColumnaPorCualquierCamino)
{
    BasePrueba base;
    base.conexion().setCursorLocation(adUseClient);
    Recordset rs;
    rs.Open(QStringLiteral("SELECT 'a' AS Id, 'b' AS IdCajas, 'c' AS Descripción, 'd' AS Id, 'e' AS CAJA, "
                           "'f' AS [Con Blanco]"),
            base.conexion());
    struct Caso {
        const char* nombre;
        const char* valor;  // nullptr: not found (3265)
    };
    const Caso casos[] = {
        {"Id", "a"},          {"ID", "a"},           {" id ", "a"},       {"IdCajas", "b"},
        {"IDCAJAS", "b"},     {"idcajas\t", "b"},    {"Descripción", "c"}, {"DESCRIPCIÓN", "c"},
        {"caja", "e"},        {"Con Blanco", "f"},   {"con blanco ", "f"}, {"IdCaja", nullptr},
        {"dCajas", nullptr},  {"Cajas", nullptr},    {"Descripcion", nullptr}, {"", nullptr},
        {"ConBlanco", nullptr}, {"Ids", nullptr},
    };
    for (const Caso& c : casos) {
        const QString nombre = QString::fromUtf8(c.nombre);
        const std::vector<std::function<QString()>> caminos = {
            [&] { return rs[c.nombre].Value().toString(); },
            [&] { return rs[nombre].Value().toString(); },
            [&] { return rs.Fields(nombre).Value().toString(); },
            [&] { return rs.Fields().Item(nombre).Value().toString(); },
            [&] { return rs.Fields()[c.nombre].Value().toString(); },
        };
        for (std::size_t camino = 0; camino < caminos.size(); ++camino) {
            if (c.valor) {
                QString leido;
                EXPECT_EQ(NumeroLanzado([&] { leido = caminos[camino](); }), 0) << c.nombre << " camino " << camino;
                EXPECT_EQ(leido, QString::fromUtf8(c.valor)) << c.nombre << " camino " << camino;
            } else {
                EXPECT_EQ(NumeroLanzado([&] { caminos[camino](); }), errores::ElementoNoEncontrado)
                    << c.nombre << " camino " << camino;
            }
        }
    }
    // The field found is the column: its name as the query gave it.
    EXPECT_EQ(rs["descripción"].Name(), QString::fromUtf8("Descripción"));
    EXPECT_EQ(rs[" id"].Name(), QStringLiteral("Id"));
}

// A closed recordset has no columns to look up.
TEST(AdoRecordsetNombres, UnRecordsetCerradoNoBuscaNombres)
{
    Recordset rs;
    EXPECT_EQ(NumeroLanzado([&] { rs["Id"]; }), errores::ObjetoCerrado);
    EXPECT_EQ(NumeroLanzado([&] { rs.Fields(QStringLiteral("Id")); }), errores::ObjetoCerrado);
}
