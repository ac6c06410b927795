// The stock-document page: title, header, lines and applications of a stock
// document; an unknown type; a document without stock rows; and a document
// link of the page, which opens the other document in a window of its own.

#include "entorno_paginas.h"
#include "pages/frm_rpw_pendiente_entrega.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

class PaginaStock : public PruebaPaginas {
protected:
    void SetUp() override
    {
        PruebaPaginas::SetUp();
        base_->ejecuta(QStringLiteral("INSERT INTO TA_Comprobantes (CODIGO, SISTEMA, TALONARIO, Descripcion) "
                                      "VALUES ('TR', 'STOCK', 1, 'TRANSFERENCIA')"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   1', 'CENTRAL')"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_UnidadNegocio (codigo, razon_social, descripcion) "
                                      "VALUES ('   1', 'EMPRESA', 'CASA CENTRAL')"));
    }
    void Linea(const char* tc, int secuencia, const char* articulo, const char* descripcion, const char* cantidad,
               int anulado)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, Fecha, IdDeposito, IdArticulo, "
                                      "Descripcion, IdUnidad, Cantidad, PrecioVenta, UNEGOCIO, ANULADO) VALUES ('%1', "
                                      "'000100000077A', %2, '2026-11-25', '   1', '%3', '%4', 'UN', %5, 1200.5, '   1', %6)")
                           .arg(QLatin1String(tc)).arg(secuencia)
                           .arg(QLatin1String(articulo), QString::fromUtf8(descripcion), QLatin1String(cantidad))
                           .arg(anulado));
    }
    void Aplicacion(const char* tc, const char* numero, const char* tcOrigen, const char* numeroOrigen)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                                      "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES "
                                      "('%1', '0001', '%2', 'A', '%3', '0001', '%4', 'A', 12000, '0001%2A', '0001%4A')")
                           .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(tcOrigen),
                                QLatin1String(numeroOrigen)));
    }
    QByteArray Pagina(const char* tc)
    {
        ventana_ = std::make_unique<FrmRPW_PendienteEntrega>();
        ventana_->MostrarDetalleStock(QLatin1String(tc), QStringLiteral("0001"), QStringLiteral("00000077"),
                                      QStringLiteral("A"));
        return Bytes(ventana_->ArchivoHTML);
    }
    std::unique_ptr<FrmRPW_PendienteEntrega> ventana_;
};

TEST_F(PaginaStock, LineasYAplicacionesEnAmbosSentidos)
{
    Linea("TR", 1, " 7102 ", " ENDUIDO <i> ", "-10", 1);
    Linea("TR", 2, "7001", "CAÑO", "2.5", 0);
    Aplicacion("TR", "00000077", "OB", "00000500");
    Aplicacion("RM", "00000078", "TR", "00000077");
    const QByteArray pagina = Pagina("TR");
    EXPECT_EQ(pagina, Esperado("stock_aplicaciones.htm"));
    EXPECT_TRUE(pagina.contains("ENDUIDO &lt;i&gt;"));
    EXPECT_TRUE(QFileInfo::exists(ventana_->CarpetaPagina + QStringLiteral("Style_DivaZERE.css")));
}

TEST_F(PaginaStock, UnTipoDesconocidoYUnComprobanteSinStock)
{
    Linea("XX", 1, "7001", "CAÑO", "1", 0);
    EXPECT_EQ(Pagina("XX"), Esperado("stock_tipo_desconocido.htm"));
    EXPECT_EQ(Pagina("TR"), Esperado("stock_sin_lineas.htm"));
}

TEST_F(PaginaStock, UnVinculoAbreOtraVentana)
{
    Pagina("TR");
    const QUrl vinculo = QUrl::fromLocalFile(ventana_->CarpetaPagina
                                             + QStringLiteral("_TC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A"));
    const QString titulo = QStringLiteral("<U>FC 000100000010 A</U>");

    EXPECT_FALSE(ventana_->AceptaNavegacion(vinculo));
    FrmRPW_PendienteEntrega* otra = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<FrmRPW_PendienteEntrega*>(w); v && v != ventana_.get())
            otra = v;
    ASSERT_NE(otra, nullptr);
    EXPECT_NE(otra->ArchivoHTML, ventana_->ArchivoHTML);
    EXPECT_TRUE(Bytes(otra->ArchivoHTML).contains(titulo.toLatin1()));
    delete otra;

    QStringList recibido;
    const auto anterior = FrmRPW_PendienteEntrega::fijaAbreDocumento(
        [&](const QString& t, const QString& s, const QString& n, const QString& l) { recibido << t << s << n << l; });
    EXPECT_FALSE(ventana_->AceptaNavegacion(vinculo));
    FrmRPW_PendienteEntrega::fijaAbreDocumento(anterior);
    EXPECT_EQ(recibido, (QStringList{QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000010"),
                                     QStringLiteral("A")}));
    // The window's own page still loads.
    EXPECT_TRUE(ventana_->AceptaNavegacion(ventana_->PaginaPropia()));
}

} // namespace
