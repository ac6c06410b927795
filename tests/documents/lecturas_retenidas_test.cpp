// Lookups kept for one routine (LecturasRetenidas): inside it a lookup is
// read once and answered the same however often it is asked, even when the
// row changes meanwhile; when the last scope ends, the next read sees the
// database as it is.

#include "entorno_grillas.h"
#include "documents/lecturas_retenidas.h"

namespace {

using LecturasRetenidasPrueba = PruebaGrillas;

QString Descripcion(const char* articulo)
{
    return cptes::DatosTablaRetenido(QStringLiteral("V_MA_ARTICULOS"), QString::fromLatin1(articulo),
                                     QStringLiteral("Descripcion"), QStringLiteral("IdArticulo"), 8, {}, true)
        .toString();
}

QString Sistema(const char* tc)
{
    return cptes::DatosTablaRetenido(QStringLiteral("V_TA_CPTE"), QString::fromLatin1(tc), QStringLiteral("SISTEMA"),
                                     QStringLiteral("CODIGO"))
        .toString();
}

TEST_F(LecturasRetenidasPrueba, DentroSeLeeUnaVezYAlTerminarSeLeeDeNuevo)
{
    const QString aceite = QStringLiteral("ACEITE GIRASOL 1.5 L");
    // Outside a scope every call reads the table.
    EXPECT_EQ(Descripcion("1001"), aceite);
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'SIN RETENER' WHERE IdArticulo = '1001'"));
    EXPECT_EQ(Descripcion("1001"), QStringLiteral("SIN RETENER"));
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'ACEITE GIRASOL 1.5 L' WHERE IdArticulo = '1001'"));
    {
        const LecturasRetenidas lecturas;
        EXPECT_EQ(Descripcion("1001"), aceite);
        EXPECT_EQ(Sistema("FC"), QStringLiteral("VENTAS"));
        base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'CAMBIADO' WHERE IdArticulo IN ('1001', '1002')"));
        base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET Sistema = 'COMPRAS' WHERE CODIGO = 'FC'"));
        {
            const LecturasRetenidas anidada;
            EXPECT_EQ(Descripcion("1001"), aceite);
        }
        // The inner scope's end keeps what the outer one holds.
        EXPECT_EQ(Descripcion("1001"), aceite);
        EXPECT_EQ(Sistema("FC"), QStringLiteral("VENTAS"));
        // A lookup not made before is read now.
        EXPECT_EQ(Descripcion("1002"), QStringLiteral("CAMBIADO"));
    }
    // After the routine, the values changed meanwhile.
    EXPECT_EQ(Descripcion("1001"), QStringLiteral("CAMBIADO"));
    EXPECT_EQ(Sistema("FC"), QStringLiteral("COMPRAS"));
    EXPECT_TRUE(mensajes.mensajes().empty());
}

// Lookups that differ in any argument are kept apart.
TEST_F(LecturasRetenidasPrueba, CadaConsultaDistintaTieneSuRespuesta)
{
    const LecturasRetenidas lecturas;
    struct Caso {
        const char* valor;
        const char* devuelto;
        const char* campo;
        bool recorta;
        const char* esperado;
    };
    const Caso casos[] = {
        {"1001", "Descripcion", "IdArticulo", true, "ACEITE GIRASOL 1.5 L"},
        {"1001", "IDUNIDAD", "IdArticulo", true, "UN"},
        {"1001", "UD_TTE", "IdArticulo", true, "CJ"},
        {"2001", "UD_TTE", "IdArticulo", true, "PK"},
        {" 2001", "UD_TTE", "IdArticulo", true, "PK"},
        {" 2001", "UD_TTE", "IdArticulo", false, ""},
        {"7790002000010", "IdArticulo", "CODIGOBARRA", true, "2001"},
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const Caso& c : casos)
            EXPECT_EQ(cptes::DatosTablaRetenido(QStringLiteral("V_MA_ARTICULOS"), QString::fromLatin1(c.valor),
                                                QString::fromLatin1(c.devuelto), QString::fromLatin1(c.campo), 8, {},
                                                c.recorta)
                          .toString(),
                      QString::fromLatin1(c.esperado))
                << c.valor << " " << c.devuelto << " " << vuelta;
}

} // namespace
