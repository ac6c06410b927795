#include "data/estado_inicio.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

TEST(EstadoInicio, ValoresDeArranque)
{
    gUsuarioLogeado = QStringLiteral("PEPE");
    gTimeOut = 45;
    gColorFondo = 0;
    RestableceEstadoInicio();
    EXPECT_TRUE(gUsuarioLogeado.isEmpty());
    EXPECT_TRUE(gCaja.isEmpty());
    EXPECT_EQ(gTimeOut, 0);
    EXPECT_EQ(gColorLetra, 0);
    EXPECT_EQ(gColorFondo, 0xFFFFFF);
}

TEST(EstadoInicio, TiempoTranscurrido)
{
    struct Caso { const char* nombre; float inicio, ahora, esperado; };
    const Caso casos[] = {
        {"pasando medianoche", 86399.5f, 0.5f, 1.0f},
        {"diferencia minima", 100.0f, 100.005f, 0.0f},
        {"diez segundos", 3600.0f, 3610.0f, 10.0f},
    };
    for (const auto& c : casos)
        EXPECT_FLOAT_EQ(TiempoTranscurrido(c.inicio, c.ahora), c.esperado) << c.nombre;
}

TEST(EstadoInicio, EstiloBarraSegunTema)
{
    const std::pair<qint16, qint16> casos[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 2}, {-1, 2}};
    for (auto [tema, estilo] : casos)
        EXPECT_EQ(EstiloBarraSegunTema(tema), estilo) << tema;
}

TEST(EstadoInicio, LeyendaEnVentanasDeLaSuite)
{
    QWidget splash;
    splash.setObjectName(QStringLiteral("FrmSplash"));
    auto* version = new QLabel(&splash);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setVisible(false);
    QWidget mdi;
    mdi.setObjectName(QStringLiteral("frmMDI"));
    auto* botonera = new QLabel(&mdi);
    botonera->setObjectName(QStringLiteral("LblDescBotonera"));

    MuestraLeyendaEstado(QStringLiteral("   "), true);
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("VEXA GESTION - ..."));
    EXPECT_EQ(version->text(), QStringLiteral("..."));
    EXPECT_FALSE(version->isHidden());
    EXPECT_EQ(botonera->text(), QStringLiteral("..."));

    MuestraLeyendaEstado(QStringLiteral(" Aplicando estilo liviano... "), false);
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("VEXA GESTION - Aplicando estilo liviano..."));
    EXPECT_EQ(botonera->text(), QStringLiteral("Aplicando estilo liviano..."));
}

TEST(EstadoInicio, ElProgramaSeReconoceEnUnaListaSinDistinguirMayusculas)
{
    EXPECT_EQ(NombrePrograma(), QStringLiteral("test_data"));
    EXPECT_TRUE(CorreEnPrograma({QStringLiteral("OTRO"), QStringLiteral("TEST_DATA")}));
    EXPECT_FALSE(CorreEnPrograma({QStringLiteral("OTRO"), QStringLiteral("TEST_DAT")}));
    EXPECT_FALSE(CorreEnPrograma({}));
}
