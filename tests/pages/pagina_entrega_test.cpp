#include "entorno_paginas.h"
#include "pages/frm_rpw_pendiente_entrega.h"

#include <QFileInfo>
#include <QImage>

namespace {

class PaginaEntrega : public PruebaPaginas {
protected:
    // A stock line of RM 000100001234R.
    void Linea(int secuencia, const char* tc, int complemento, const char* deposito, const char* articulo,
               const char* descripcion, const char* lote, const char* serie, const char* cantidad,
               const char* controlado = "")
    {
        base_->ejecuta(QStringLiteral(
            "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, "
            "Descripcion, NroLote, NroSerie, Cantidad, CuentaProveedor, IdMotivoStock, ControladoPor) VALUES "
            "('%1', '000100001234R', %2, %3, '2024-03-04', '%4', '%5', '%6', '%7', '%8', %9, 'A001', '   1', '%10')")
                           .arg(QLatin1String(tc)).arg(complemento).arg(secuencia)
                           .arg(QLatin1String(deposito), QLatin1String(articulo), QLatin1String(descripcion),
                                QLatin1String(lote), QLatin1String(serie), QLatin1String(cantidad),
                                QLatin1String(controlado)));
    }
    void Cliente()
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('A001', 'ALMACEN <LA> ESQUINA')"));
        base_->ejecuta(QStringLiteral("INSERT INTO MA_CUENTASADIC (Codigo, zona, CALLE, Numero, Localidad) "
                                      "VALUES ('A001', 'NORTE', 'BELGRANO', '120', 'SAN MIGUEL')"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion) VALUES ('   1', 'ENTREGA')"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   1', 'CENTRAL')"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   2', 'NORTE')"));
    }
    QByteArray Pagina(bool pendientes, const QString& complemento)
    {
        ventana_ = std::make_unique<FrmRPW_PendienteEntrega>();
        ventana_->Mostrar(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("00001234"), QStringLiteral("R"),
                          pendientes, complemento);
        return Bytes(ventana_->ArchivoHTML);
    }
    std::unique_ptr<FrmRPW_PendienteEntrega> ventana_;
};

} // namespace

TEST_F(PaginaEntrega, OrdenDeEntregaConSusLineas)
{
    Cliente();
    Linea(1, "RM", 1, "   1", "1001", "ACEITE", "", "", "2");
    Linea(2, "RM", 1, "   1", "3001", "<b>A&B</b>", "L-7", "S-9", "3", "VJ 000100000001X");
    Linea(3, "RM", 1, "   2", "2001", "AGUA", "", "", "-3", "ENTREGADO <parcial>");
    Linea(4, "RM", 1, "   2", "2002", "SIN CANTIDAD", "", "", "0");
    Linea(5, "RM", 2, "   1", "2003", "OTRO COMPLEMENTO", "", "", "7");
    Linea(6, "FC", 1, "   1", "2004", "OTRO TIPO", "", "", "7");

    const QByteArray pagina = Pagina(false, QStringLiteral("1"));
    EXPECT_EQ(pagina, Esperado("orden_entrega.htm"));
    EXPECT_EQ(ventana_->windowTitle(), QStringLiteral("DETALLE ORDEN DE ENTREGA - RM 000100001234R / 1"));

    // The bar code is a picture beside the page, wider than tall.
    const QImage codigo(QFileInfo(ventana_->ArchivoHTML).absolutePath() + QStringLiteral("/CodigoBarras.png"));
    ASSERT_FALSE(codigo.isNull());
    EXPECT_GT(codigo.width(), codigo.height());
    // The style sheet lies beside the page.
    EXPECT_TRUE(QFileInfo::exists(ventana_->CarpetaPagina + QStringLiteral("Style_DivaZERE.css")));
}

TEST_F(PaginaEntrega, OrdenSinLineasDiceSinDatos)
{
    const QByteArray pagina = Pagina(false, QStringLiteral("12"));
    EXPECT_EQ(pagina, Esperado("orden_sin_datos.htm"));
}

TEST_F(PaginaEntrega, PendientesSoloDeEstaEstacion)
{
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, TELEFONO) "
        "VALUES ('RM', '000100001234R', 0, 'A001', 'O''HIGGINS & CIA', 'BELGRANO 120', 'SAN MIGUEL', '4451')"));
    const QString estacion = ClaveEstacionPaginas();
    auto fila = [&](const QString& usuario, const char* articulo, const char* cantidad) {
        base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, IDCOMPROBANTE, COLUMNA1, COLUMNA2, COLUMNA3, USUARIO, "
                                      "IDCOMPLEMENTO) VALUES ('RM', '000100001234R', '%1', 'DESC %1', '%2', '%3', '1')")
                           .arg(QLatin1String(articulo), QLatin1String(cantidad), usuario));
    };
    fila(estacion, "1001", "4");
    fila(QStringLiteral("OTRA PC|otro"), "9999", "8");
    fila(estacion, "1002", "2,5");

    EXPECT_EQ(Pagina(true, QStringLiteral("1")), Esperado("pendientes.htm"));
    EXPECT_EQ(ventana_->windowTitle(), QStringLiteral("DETALLE PENDIENTES DE ENTREGA RM 000100001234R"));
}

TEST_F(PaginaEntrega, CadaVentanaEscribeEnSuPropiaCarpeta)
{
    const QByteArray primera = Pagina(false, QStringLiteral("1"));
    const QString rutaPrimera = ventana_->ArchivoHTML;
    auto segunda = std::make_unique<FrmRPW_PendienteEntrega>();
    segunda->Mostrar(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("00009999"), QStringLiteral("R"),
                     false, QStringLiteral("2"));
    EXPECT_NE(segunda->ArchivoHTML, rutaPrimera);
    EXPECT_TRUE(segunda->ArchivoHTML.endsWith(QStringLiteral("/FrmRPW_PendEntrega.htm")));
    EXPECT_EQ(Bytes(rutaPrimera), primera);
    // The window takes its folder with it; the other window's page stays.
    segunda->close();
    const QString rutaSegunda = segunda->ArchivoHTML;
    segunda.reset();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(rutaSegunda).absolutePath()));
    EXPECT_EQ(Bytes(rutaPrimera), primera);
}
