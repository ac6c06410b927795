// The purchase-request page: golden pages of a finalised request with its
// lines, one without lines, a missing request and an unknown type; the same
// bytes whatever EsVenta; escaped comment; the detail window showing it.

#include "entorno_paginas.h"

#include "pages/detail/frm_cons_cpte_vtas_detalle.h"
#include "pages/detail/secciones_detalle.h"
#include "pages/detail/solicitud_pnl.h"
#include "pages/kit/cls_cons_cptes_vtas.h"
#include "data/estado_inicio.h"
#include "platform/vexanor/cls_funciones.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

class SolicitudPNL : public PruebaPaginas {
protected:
    void SetUp() override
    {
        PruebaPaginas::SetUp();
        base_->ejecuta(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, Descripcion) "
                                      "VALUES ('SP', 'VEXA', 1, 'SOLICITUD DE COMPRA')"));
        base_->ejecuta(QStringLiteral(
            "INSERT INTO SOLICITUDPNL (NroSolicitud, FechaCarga, FechaComprometido, Usuario, Comentario, "
            "FechaOrdenCpra, ProveedorSug, UNegocio, Transmision, Finalizada, Modo) VALUES "
            "('000100000010A', '20240301', '20240308 10:30', 'ADMIN', 'Urgente', NULL, 'MOLINOS DEL SUR', '1', 0, 1, "
            "'N')"));
        base_->ejecuta(QStringLiteral(
            "INSERT INTO SOLICITUDPNLDET (NroSolicitud, IDARTICULO, DESCRIPCION, UNIMED, CANTIDAD, PRECIO) VALUES "
            "('000100000010A', ' 1001 ', ' HARINA 000 X 25 ', 'KG', 10, 1500.5)"));
        base_->ejecuta(QStringLiteral(
            "INSERT INTO SOLICITUDPNLDET (NroSolicitud, IDARTICULO, DESCRIPCION, UNIMED, CANTIDAD, PRECIO) VALUES "
            "('000100000010A', NULL, 'AZUCAR', 'KG', 2.5, 800)"));
        // Not finalised, no lines, no supplier.
        base_->ejecuta(QStringLiteral(
            "INSERT INTO SOLICITUDPNL (NroSolicitud, FechaCarga, Usuario, Comentario, Finalizada) VALUES "
            "('000100000011A', '20240302', 'OPERADOR', '<script>', NULL)"));
        ASSERT_TRUE(carpeta_.isValid());
    }
    void TearDown() override
    {
        seccionesDetalle() = SeccionesDetalle();
        mensajes.verificaSinPendientes();
        PruebaPaginas::TearDown();
    }
    QString Ruta() const { return carpeta_.filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm")); }
    QByteArray Pagina(const char* tc, const char* numero, bool EsVenta = true)
    {
        const clsConsCptesVtas kit;
        GenerarSolicitud(kit, Ruta(), QLatin1String(tc), QStringLiteral("0001"), QLatin1String(numero),
                         QStringLiteral("A"), EsVenta);
        return Bytes(Ruta());
    }

    QTemporaryDir carpeta_;
};

} // namespace

TEST_F(SolicitudPNL, CadaSolicitudDaSuPagina)
{
    struct Caso {
        const char* nombre;
        const char* tc;
        const char* numero;
        const char* esperado;
    };
    const Caso casos[] = {
        {"finalizada con dos lineas", "SP", "00000010", "solicitud_finalizada.htm"},
        {"sin lineas", "SP", "00000011", "solicitud_sin_lineas.htm"},
        {"inexistente", "SP", "00000099", "solicitud_inexistente.htm"},
        {"tipo desconocido", "ZZ", "00000010", "solicitud_tipo_desconocido.htm"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Pagina(c.tc, c.numero), Esperado(c.esperado)) << c.nombre;
}

TEST_F(SolicitudPNL, EsVentaNoCambiaLaPagina)
{
    const QByteArray venta = Pagina("SP", "00000010", true);
    EXPECT_EQ(Pagina("SP", "00000010", false), venta);
}

TEST_F(SolicitudPNL, ElComentarioSeEscapa)
{
    const QByteArray pagina = Pagina("SP", "00000011");
    EXPECT_TRUE(pagina.contains("<B>&lt;script&gt;</B>"));
    EXPECT_FALSE(pagina.contains("<script>"));
}

TEST_F(SolicitudPNL, UnNumeroConApostrofeNoRompeLaConsulta)
{
    base_->ejecuta(QStringLiteral("INSERT INTO SOLICITUDPNL (NroSolicitud, Usuario) VALUES ('0001O''HARAA', 'X')"));
    const clsConsCptesVtas kit;
    GenerarSolicitud(kit, Ruta(), QStringLiteral("SP"), QStringLiteral("0001"), QStringLiteral("O'HARA"),
                     QStringLiteral("A"), true);
    EXPECT_TRUE(Bytes(Ruta()).contains("<B>SP 0001O&#39;HARAA</B>"));
}

TEST_F(SolicitudPNL, LaVentanaDeDetalleConEsSPNLLaMuestra)
{
    base_->ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES ('PEPE', "
                                  "'VEXA', '")
                   + gFunciones->Encripta(QStringLiteral("clave")) + QStringLiteral("', 0)"));
    gUsuarioLogeado = QStringLiteral("PEPE");
    gPasswordUsuario = QStringLiteral("clave");
    InstalaDetalleComprobante();
    {
        FrmConsCpteVtasDetalle v;
        v.EsSPNL = true;
        v.Mostrar(QStringLiteral("SP"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), false);
        EXPECT_EQ(Bytes(v.RutaPagina), Esperado("solicitud_finalizada.htm"));
        EXPECT_EQ(v.PaginaPropia(), QUrl::fromLocalFile(v.RutaPagina));
    }
}
