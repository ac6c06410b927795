#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

// The master tables of the article window and their demo rows.
TEST(EsquemaArticulo, TablasMaestrasConClaveYFilasDemo)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("ESQARTICULO"));
    EXPECT_EQ(base.filas("SELECT IdTipo, Descripcion FROM V_TA_TIPOARTICULO ORDER BY IdTipo"),
              QStringList({"   1\tDEL SUR", "   2\tLA SERENA"}));
    EXPECT_EQ(base.filas("SELECT IdUnidad FROM V_TA_UNIDAD ORDER BY IdUnidad"), QStringList({"CJ", "KG", "PK", "UN"}));
    EXPECT_EQ(base.filas("SELECT COUNT(*) FROM V_TA_Rubros WHERE pesable = 0"), QStringList({"3"}));
    // Every demo article's brand and unit exist.
    EXPECT_EQ(base.filas("SELECT COUNT(*) FROM V_MA_ARTICULOS a WHERE NOT EXISTS (SELECT 1 FROM V_TA_TIPOARTICULO t "
                         "WHERE t.IdTipo = a.idTipo) OR NOT EXISTS (SELECT 1 FROM V_TA_UNIDAD u WHERE u.IdUnidad = a.IDUNIDAD)"),
              QStringList({"0"}));
    EXPECT_EQ(base.filas("SELECT CLAVE, '[' + VALOR + ']' FROM TA_CONFIGURACION WHERE CLAVE LIKE '%PRODUCTINFO%' ORDER BY CLAVE"),
              QStringList({"PRODUCTINFO_CACHE_IMAGE_DIRECTORY\t[]", "WS_PRODUCTINFO_API_KEY\t[]", "WS_PRODUCTINFO_URL\t[]"}));

    // Each code column is the key: a second row with one code is refused.
    const struct {
        const char* tabla;
        const char* columnas;
        const char* valores;
    } claves[] = {{"V_TA_TIPOARTICULO", "IdTipo, Descripcion", "'   1', 'OTRA'"},
                  {"V_TA_UNIDAD", "IdUnidad, Descripcion", "'UN', 'OTRA'"},
                  {"V_TA_Rubros", "IDRubro, DESCRIPCION", "'   1', 'OTRO'"},
                  {"V_TA_FAMILIAS", "IdFamilia, Descripcion", "'01', 'OTRA'"}};
    base.ejecuta("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('01', 'PRIMERA')");
    for (const auto& c : claves) {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(c.tabla, c.columnas, c.valores);
        try {
            base.conexion().Execute(sql);
            ADD_FAILURE() << c.tabla << ": aceptada";
        } catch (const vb::ErrorVB&) {
            ASSERT_GT(base.conexion().Errors().Count(), 0);
            EXPECT_EQ(base.conexion().Errors().Item(0).NativeError, 2627) << c.tabla;
        }
    }
}
