#include "entorno_datos.h"
#include "support/base_prueba.h"

using Busquedas = PruebaDatos;

TEST_F(Busquedas, ExisteTablaDBSinMayusculasNiBlancos)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    ApuntaA(*gDB, base.nombre());
    gDB->OpenServerADODB(false, 3, {}, false, true);
    struct Caso { const char* tabla; bool existe; };
    const Caso casos[] = {{"TA_USUARIOS", true}, {"  ta_usuarios ", true}, {"SS_MA_CUENTAS", true},
                          {"NO_EXISTE", false}, {"", false}};
    for (const auto& c : casos)
        EXPECT_EQ(gDB->ExisteTablaDB(QString::fromUtf8(c.tabla)), c.existe) << c.tabla;
}

TEST_F(Busquedas, DatosTablaLeeUnaColumna)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
    ApuntaA(*gDB, base.nombre());
    gDB->OpenServerADODB(false, 3, {}, false, true);
    const auto dato = [](const char* usuario) {
        return gDB->DatosTabla(QStringLiteral("ta_usuarios"), QString::fromUtf8(usuario),
                               QStringLiteral("Administrador"), QStringLiteral("nombre"));
    };
    EXPECT_EQ(dato(" ADMIN ").toString(), QStringLiteral("1"));
    EXPECT_EQ(dato("OPERADOR").toString(), QStringLiteral("0"));
    const vb::Variant nadie = dato("NADIE");
    EXPECT_EQ(nadie.tipo(), vb::Variant::Tipo::String);
    EXPECT_TRUE(nadie.toString().isEmpty());
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("ADMIN"), QStringLiteral("email_usuario"),
                              QStringLiteral("nombre")).toString(),
              QString()); // Null reads as an empty text
}
