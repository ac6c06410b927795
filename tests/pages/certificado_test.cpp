// The work-progress certificate: certificates numbered by the complements the
// document has, lines numbered within their group, lines without a quantity,
// one certificate alone, a document without deliveries.

#include "entorno_paginas.h"
#include "pages/frm_rpw_pendiente_entrega.h"

#include <QFileInfo>

namespace {

class PaginaCertificado : public PruebaPaginas {
protected:
    void SetUp() override
    {
        PruebaPaginas::SetUp();
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('   1', 'CAÑERIAS')"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('   2', 'PINTURA <interior>')"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('UN', 'UNIDAD')"));
    }
    // A material line of OB 000100000500A and its article in the group.
    void Linea(int secuencia, const QString& articulo, const char* rubro, const char* cantidad, const char* precio,
               const char* total)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, IdRubro) "
                                      "VALUES ('%1', 'ART %1', 'UN', '%2')")
                           .arg(articulo, QLatin1String(rubro)));
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IdArticulo, Descripcion, "
                                      "IdUnidad, Cantidad, Importe, Total) VALUES ('OB', '000100000500A', %1, '%2', "
                                      "'MATERIAL %2', 'UN', %3, %4, %5)")
                           .arg(secuencia)
                           .arg(articulo, QLatin1String(cantidad), QLatin1String(precio), QLatin1String(total)));
    }
    // A delivery of the article under a complement (stock rows carry the
    // movement's sign: an output is negative).
    void Entrega(int complemento, int secuencia, const QString& articulo, const char* cantidad, const char* precio)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, "
                                      "Cantidad, PrecioVenta) VALUES ('OB', '000100000500A', %1, %2, '%3', %4, %5)")
                           .arg(complemento).arg(secuencia)
                           .arg(articulo, QLatin1String(cantidad), QLatin1String(precio)));
    }
    void DosGrupos()
    {
        Linea(1, QStringLiteral("A1"), "   1", "10", "100", "1000");
        Linea(2, QStringLiteral("A2"), "   1", "4", "25.5", "102");
        Linea(3, QStringLiteral("A3"), "   1", "3", "1000", "3000");
        Linea(4, QStringLiteral("B1"), "   2", "8", "1500", "12000");
        Linea(5, QStringLiteral("B2"), "   2", "2", "10", "20");
        Linea(6, QStringLiteral("B3"), "   2", "3", "7", "21");
        Entrega(1, 1, QStringLiteral("A1"), "-5", "100");
        Entrega(1, 2, QStringLiteral("B1"), "-2", "1500");
        Entrega(2, 1, QStringLiteral("A1"), "-5", "100");
        Entrega(2, 2, QStringLiteral("A3"), "-1", "1000");
        Entrega(2, 3, QStringLiteral("B3"), "-3", "7");
    }
    QByteArray Pagina(const QString& complemento, bool individual)
    {
        ventana_ = std::make_unique<FrmRPW_PendienteEntrega>();
        ventana_->Certificado(QStringLiteral("OB"), QStringLiteral("0001"), QStringLiteral("00000500"),
                              QStringLiteral("A"), false, complemento, individual);
        return Bytes(ventana_->ArchivoHTML);
    }
    std::unique_ptr<FrmRPW_PendienteEntrega> ventana_;
};

TEST_F(PaginaCertificado, CertificadosPorLosComplementosDelComprobante)
{
    DosGrupos();
    EXPECT_EQ(Pagina(QStringLiteral("0"), false), Esperado("certificado_dos_grupos.htm"));
    EXPECT_EQ(ventana_->windowTitle(), QStringLiteral("CERTIFICADO POR AVANCE DE OBRA - OB 000100000500A"));
    EXPECT_TRUE(ventana_->ArchivoHTML.endsWith(QStringLiteral("/FrmRPW_CertificadoAvance.htm")));
    EXPECT_TRUE(QFileInfo::exists(ventana_->CarpetaPagina + QStringLiteral("Style_DivaZERE.css")));
}

TEST_F(PaginaCertificado, UnSoloCertificado)
{
    DosGrupos();
    EXPECT_EQ(Pagina(QStringLiteral("2"), true), Esperado("certificado_individual.htm"));
}

TEST_F(PaginaCertificado, OnceLineasYUnaSinCantidad)
{
    for (int i = 1; i <= 11; ++i)
        Linea(i, QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), "   1", i == 5 ? "0" : "2", "10", "20");
    Entrega(1, 1, QStringLiteral("C05"), "-3", "10");
    Entrega(1, 2, QStringLiteral("C11"), "-1", "10");
    EXPECT_EQ(Pagina(QStringLiteral("0"), false), Esperado("certificado_once_lineas.htm"));
}

TEST_F(PaginaCertificado, SinEntregasYSinLineas)
{
    Linea(1, QStringLiteral("A1"), "   1", "10", "100", "1000");
    EXPECT_EQ(Pagina(QStringLiteral("0"), false), Esperado("certificado_sin_entregas.htm"));
    base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTEINSUMOS"));
    EXPECT_EQ(Pagina(QStringLiteral("0"), false), Esperado("certificado_sin_datos.htm"));
}

} // namespace

namespace {

class DemoCertificado : public PruebaPaginas {
protected:
    DemoCertificado() { datos_ = BasePrueba::Datos::Demo; }
};

// The demo work budget: two groups, deliveries under complements 1 and 2;
// its transfer links the budget and the delivery note made from it.
TEST_F(DemoCertificado, ElPresupuestoDeObraYSuTransferencia)
{
    FrmRPW_PendienteEntrega ventana;
    ventana.Certificado(QStringLiteral("OB"), QStringLiteral("0001"), QStringLiteral("00000500"), QStringLiteral("A"),
                        false, QStringLiteral("0"), false);
    const QByteArray certificado = Bytes(ventana.ArchivoHTML);
    EXPECT_TRUE(certificado.contains("Certificado N\xba 2"));
    EXPECT_TRUE(certificado.contains("<td class='text-center'>2,2</td>"));
    // Complement 2 delivered 20 x 3.500 and 30 x 800.
    EXPECT_TRUE(certificado.contains("$ 94.000,00"));

    FrmRPW_PendienteEntrega stock;
    stock.MostrarDetalleStock(QStringLiteral("TR"), QStringLiteral("0001"), QStringLiteral("00000077"),
                              QStringLiteral("A"));
    const QByteArray pagina = Bytes(stock.ArchivoHTML);
    EXPECT_TRUE(pagina.contains("_TC_OB_SUCURSAL_0001_NUMERO_00000500_LETRA_A"));
    EXPECT_TRUE(pagina.contains("_TC_RM_SUCURSAL_0001_NUMERO_00000078_LETRA_A"));
    EXPECT_TRUE(pagina.contains("CASA CENTRAL"));
}

} // namespace
