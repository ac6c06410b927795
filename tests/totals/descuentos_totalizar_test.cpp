// Totalizar on its way to the window: a supplier's discounts by purchase
// condition, the operator's right to change discounts and VAT rates, and a
// purchase's VAT rate, on the demo database.
#include "prueba_ventana_totales.h"

#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"

namespace {

errores::Rutina SinErrores()
{
    return errores::Rutina([](const vb::ErrorVB& e) {
        ADD_FAILURE() << "error " << e.Number << " " << e.Description.toStdString();
        return 0;
    });
}

const char* const kCamposDerecho[] = {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"};

} // namespace

class DescuentosTotalizar : public PruebaVentanaTotales {
protected:
    void SetUp() override
    {
        PruebaVentanaTotales::SetUp();
        usuarioAnterior_ = gUsuarioLogeado;
        base_->ejecuta(QStringLiteral("INSERT INTO C_PROVEEDORES_CCOMPRA (IDPROVEEDOR, IDCOND_CPRA_VTA, PorDto1, "
                                      "PorDto2, PorDto3, PorDto4, PorDto5) VALUES ('O''Brien', '   1', 10, 5, 0, 0, 0)"));
    }
    void TearDown() override
    {
        gUsuarioLogeado = usuarioAnterior_;
        PruebaVentanaTotales::TearDown();
    }

private:
    QString usuarioAnterior_;
};

TEST_F(DescuentosTotalizar, ASupplierConditionReachesTheWindow)
{
    Pone(QStringLiteral("UsaMultiplesDescuentosCompras"), QStringLiteral("SI"));
    clsTotales t;
    t.mEsProveedores = true;
    t.MPorcMDescuento3 = 7;
    errores::Rutina r = SinErrores();
    t.DescuentosCondicionCompra(r, QStringLiteral("O'Brien"), QStringLiteral("1"));
    EXPECT_EQ(t.MPorcMDescuento1, 10.0);
    EXPECT_EQ(t.MPorcMDescuento2, 5.0);
    EXPECT_EQ(t.MPorcMDescuento3, 0.0);
    EXPECT_EQ(t.FrmMvVTotales->PorcMDescuento1, 10.0);
    EXPECT_EQ(t.FrmMvVTotales->PorcMDescuento2, 5.0);
    EXPECT_FALSE(t.FrmMvVTotales->Cargada());

    // Without a row the class's own five go to the window.
    t.MPorcMDescuento1 = 3;
    t.DescuentosCondicionCompra(r, QStringLiteral("OTRO"), QStringLiteral("1"));
    EXPECT_EQ(t.FrmMvVTotales->PorcMDescuento1, 3.0);
}

TEST_F(DescuentosTotalizar, NoLookupWithoutSupplierConditionOrSetting)
{
    const struct {
        const char* nombre;
        bool ajuste;
        bool compra;
        const char* proveedor;
        const char* condicion;
    } casos[] = {
        {"sin proveedor", true, true, "noEnviado", "1"},
        {"condicion en blanco", true, true, "O'Brien", "   "},
        {"ajuste apagado", false, true, "O'Brien", "1"},
        {"venta", true, false, "O'Brien", "1"},
    };
    for (const auto& c : casos) {
        if (c.ajuste)
            Pone(QStringLiteral("UsaMultiplesDescuentosCompras"), QStringLiteral("SI"));
        else
            Quita(QStringLiteral("UsaMultiplesDescuentosCompras"));
        clsTotales t;
        t.mEsProveedores = c.compra;
        t.FrmMvVTotales->PorcMDescuento1 = 99;
        errores::Rutina r = SinErrores();
        t.DescuentosCondicionCompra(r, QString::fromLatin1(c.proveedor), QString::fromLatin1(c.condicion));
        EXPECT_EQ(t.MPorcMDescuento1, 0.0) << c.nombre;
        EXPECT_EQ(t.FrmMvVTotales->PorcMDescuento1, 99.0) << c.nombre;
    }
}

TEST_F(DescuentosTotalizar, OnlyAUserWithTheRightKeepsTheFieldsOpen)
{
    base_->ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES "
                                  "('SINDATO', 'tb417mw', 'x', 0)"));
    const struct {
        const char* usuario;
        bool habilitado;
    } casos[] = {{"ADMIN", true}, {"OPERADOR", false}, {"SINDATO", false}, {"NADIE", false}, {"", false}};
    for (const auto& c : casos) {
        gUsuarioLogeado = QString::fromLatin1(c.usuario);
        clsTotales t;
        errores::Rutina r = SinErrores();
        t.DerechosDescuentos(r, true);
        for (const char* campo : kCamposDerecho)
            EXPECT_EQ(t.FrmMvVTotales->Campo(QString::fromLatin1(campo))->isEnabled(), c.habilitado)
                << c.usuario << " " << campo;
        EXPECT_TRUE(t.FrmMvVTotales->Campo(QStringLiteral("AlicIVA3"))->isEnabled()) << c.usuario;
        EXPECT_TRUE(t.FrmMvVTotales->Campo(QStringLiteral("PorcMDescuento1"))->isEnabled()) << c.usuario;
    }
    // A purchase, or a window not shown, is left alone.
    gUsuarioLogeado = QStringLiteral("OPERADOR");
    clsTotales compra;
    compra.mEsProveedores = true;
    errores::Rutina r = SinErrores();
    compra.DerechosDescuentos(r, true);
    clsTotales oculta;
    oculta.DerechosDescuentos(r, false);
    EXPECT_FALSE(compra.FrmMvVTotales->Cargada());
    EXPECT_FALSE(oculta.FrmMvVTotales->Cargada());
}

TEST_F(DescuentosTotalizar, APurchaseShownGetsItsFirstRate)
{
    const struct {
        float alicuota;
        const char* texto;
    } casos[] = {{21.0f, "21"}, {10.5f, "10,5"}, {0.0f, "0"}};
    for (const auto& c : casos) {
        clsTotales t;
        t.mEsProveedores = true;
        t.mAcumTotalizar.pAlicIVA = c.alicuota;
        errores::Rutina r = SinErrores();
        t.AlicuotaCompra(r, true);
        EXPECT_EQ(t.FrmMvVTotales->pAlicIVA, QString::fromLatin1(c.texto));
        EXPECT_EQ(t.FrmMvVTotales->Campo(QStringLiteral("AlicIVA"))->text(), QString::fromLatin1(c.texto));
    }
    clsTotales venta;
    errores::Rutina r = SinErrores();
    venta.AlicuotaCompra(r, true);
    EXPECT_FALSE(venta.FrmMvVTotales->Cargada());
}
