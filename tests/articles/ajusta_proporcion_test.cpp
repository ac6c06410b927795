#include "articles/ajusta_proporcion.h"

#include <gtest/gtest.h>

TEST(AjustaProporcion, CasosConNombre)
{
    struct Caso {
        const char* nombre;
        float ancho, alto, anchoMax, altoMax;
        float anchoEsperado, altoEsperado;
    };
    const Caso casos[] = {
        {"wide picture into a tall box", 400, 300, 300, 360, 300, 225},
        {"tall picture into the smallest thumbnail", 300, 400, 20, 24, 18, 24},
        {"tall picture, only its height too large", 300, 400, 300, 360, 270, 360},
        {"square too large both ways is cut by its width", 500, 500, 300, 200, 200, 200},
        {"small picture is never enlarged", 10, 10, 20, 24, 10, 10},
        {"picture exactly as large as the box", 300, 360, 300, 360, 300, 360},
        {"wide picture needing two cuts", 1000, 100, 300, 20, 200, 20},
        {"wide picture into the sending window's box", 2200, 1000, 1100, 950, 1100, 500},
        {"a side of zero", 0, 500, 100, 100, 0, 100},
    };
    for (const Caso& c : casos) {
        float w = -1;
        float h = -1;
        AjustaProporcion(c.ancho, c.alto, c.anchoMax, c.altoMax, w, h);
        EXPECT_NEAR(w, c.anchoEsperado, 0.01) << c.nombre;
        EXPECT_NEAR(h, c.altoEsperado, 0.01) << c.nombre;
    }
}

TEST(AjustaProporcion, TerminaAunqueElRedondeoNoLlegueAlLimite)
{
    // Sides whose proportions do not come out exact in single precision:
    // whatever the rounding, the call returns within the box's order.
    for (float ancho : {3.0f, 7.0f, 1e7f, 123456.7f, 1e30f})
        for (float alto : {11.0f, 13.0f, 3e6f, 0.001f, 1e-30f}) {
            float w = 0;
            float h = 0;
            AjustaProporcion(ancho, alto, 2.9f, 1.3f, w, h);
            EXPECT_LE(w, 2.9f * 1.001f) << ancho << " x " << alto;
            EXPECT_LE(h, 1.3f * 1.001f) << ancho << " x " << alto;
        }
}
