// The receipt and accounting-entry windows on the demo database: their
// folders, captions and pages, the shared entry window, Ctrl+Break and
// close, the routing of their links with recording openers, and the article
// program.

#include "entorno_paginas.h"

#include "pages/linked/frm_control_diferencias_cbtectable.h"
#include "pages/linked/frm_control_diferencias_recibo_detalle.h"
#include "pages/detail/frm_cons_cpte_vtas_detalle.h"
#include "pages/linked/frm_control_diferencias_cbte_detalle.h"
#include "pages/linked/rutas_enlace.h"
#include "common/pagina_html.h"
#include "pages/frm_rpw_pendiente_entrega.h"
#include "pages/kit/nombres_enlace.h"
#include "data/estado_inicio.h"
#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QToolBar>

namespace {

class VentanasVinculadas : public PruebaPaginas {
protected:
    void SetUp() override
    {
        datos_ = BasePrueba::Datos::Demo;
        PruebaPaginas::SetUp();
        base_->ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES "
                                      "('PEPE', 'VEXA', '")
                       + gFunciones->Encripta(QStringLiteral("clave")) + QStringLiteral("', 0)"));
        gUsuarioLogeado = QStringLiteral("PEPE");
        gPasswordUsuario = QStringLiteral("clave");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<VentanaVinculada*>(w))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aperturasEnlace() = AperturasEnlace();
        mensajes.verificaSinPendientes();
        PruebaPaginas::TearDown();
    }
    int FilasAcceso() { return base_->valor(QStringLiteral("SELECT COUNT(*) FROM CONTROL_ACCESO")).toInt(); }
    template <class V>
    static QList<V*> Ventanas()
    {
        QList<V*> lista;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<V*>(w))
                lista << v;
        return lista;
    }
};

// The openers of a test: each call noted as one text.
class RutasVinculadas : public VentanasVinculadas {
protected:
    void SetUp() override
    {
        VentanasVinculadas::SetUp();
        AperturasEnlace& a = aperturasEnlace();
        a.recibo = [this](const QString& tc, const QString& s, const QString& n, const QString& l, bool EsVenta) {
            abiertos << QStringLiteral("recibo %1 %2%3%4 %5")
                            .arg(tc, s, n, l, EsVenta ? QStringLiteral("True") : QStringLiteral("False"));
        };
        a.asiento = [this](const QString& tc, const QString& s, const QString& n, const QString& l,
                           const QString& cuenta) {
            abiertos << QStringLiteral("asiento %1 %2%3%4 [%5]").arg(tc, s, n, l, cuenta);
        };
        a.programa = [this](const QString& texto) { abiertos << QStringLiteral("programa ") + texto; };
    }
    // A navigation the page asks for, then the events that open its window.
    bool Navega(VentanaPagina& v, const QUrl& destino)
    {
        const bool acepta = v.AceptaNavegacion(destino);
        QCoreApplication::processEvents();
        // The linked document windows the link opened, noted and closed.
        for (FrmControlDiferenciasCBTEDetalle* d : Ventanas<FrmControlDiferenciasCBTEDetalle>()) {
            abiertos << QStringLiteral("documento ") + d->windowTitle();
            delete d;
        }
        return acepta;
    }
    static QUrl Enlace(const VentanaVinculada& v, const QString& nombre)
    {
        return QUrl::fromLocalFile(v.CarpetaTrabajo + nombre);
    }
    QStringList abiertos;
};

} // namespace

TEST_F(VentanasVinculadas, CadaReciboAbreSuVentanaEnSuCarpeta)
{
    InstalaVentanasVinculadas();
    const auto& recibo = aperturasEnlace().recibo;
    recibo(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);
    ASSERT_EQ(Ventanas<FrmControlDiferenciasRECIBODetalle>().size(), 1);
    FrmControlDiferenciasRECIBODetalle* primera = Ventanas<FrmControlDiferenciasRECIBODetalle>().at(0);
    EXPECT_EQ(primera->windowTitle(), QStringLiteral("Detalle de CB 000100000010A"));
    EXPECT_TRUE(primera->isVisible());
    EXPECT_FALSE(primera->isModal());
    EXPECT_EQ(primera->RutaPagina, primera->CarpetaTrabajo + QStringLiteral("FrmControlDiferenciasRECIBODetalle.htm"));
    EXPECT_TRUE(primera->CarpetaTrabajo.startsWith(QDir(archivos::CarpetaTemporal()).absolutePath() + QLatin1Char('/')));
    EXPECT_TRUE(Bytes(primera->RutaPagina).contains("DETALLES DEL PAGO"));
    EXPECT_EQ(Bytes(primera->CarpetaTrabajo + QStringLiteral("Style_DivaZERE.css")), Esperado("estilo_vinculadas.css"));
    EXPECT_EQ(FilasAcceso(), 0);
    const QByteArray paginaPrimera = Bytes(primera->RutaPagina);

    recibo(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000011"), QStringLiteral("A"), true);
    const QList<FrmControlDiferenciasRECIBODetalle*> ventanas = Ventanas<FrmControlDiferenciasRECIBODetalle>();
    ASSERT_EQ(ventanas.size(), 2);
    FrmControlDiferenciasRECIBODetalle* segunda = ventanas.at(0) == primera ? ventanas.at(1) : ventanas.at(0);
    EXPECT_EQ(segunda->windowTitle(), QStringLiteral("Detalle de CB 000100000011A"));
    EXPECT_NE(segunda->CarpetaTrabajo, primera->CarpetaTrabajo);
    EXPECT_EQ(Bytes(primera->RutaPagina), paginaPrimera);
    EXPECT_FALSE(Bytes(segunda->RutaPagina).contains("DETALLES DEL PAGO"));
    EXPECT_EQ(FilasAcceso(), 0);
}

TEST_F(VentanasVinculadas, LosEnlacesDeAsientoUsanUnaVentanaCompartida)
{
    InstalaVentanasVinculadas();
    const auto& asiento = aperturasEnlace().asiento;
    asiento(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), {});
    QPointer<FrmControlDiferenciasCBTECTABLE> primera = FrmControlDiferenciasCBTECTABLE::CompartidaActual();
    ASSERT_TRUE(primera);
    EXPECT_TRUE(primera->isVisible());
    EXPECT_EQ(primera->windowTitle(), QStringLiteral("Detalle del Comprobante Contable CB 000100000010A"));
    EXPECT_TRUE(Bytes(primera->RutaPagina).contains("03-00000057"));

    asiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000001"), QStringLiteral("A"), {});
    EXPECT_EQ(FrmControlDiferenciasCBTECTABLE::CompartidaActual(), primera.data());
    EXPECT_EQ(primera->windowTitle(), QStringLiteral("Detalle del Comprobante Contable NCPE 000100000001A"));
    EXPECT_TRUE(Bytes(primera->RutaPagina).contains("03-00000058"));
    EXPECT_EQ(FilasAcceso(), 0);
    EXPECT_EQ(Ventanas<FrmControlDiferenciasCBTECTABLE>().size(), 1);

    // "salir" closes it; the next link makes a new one.
    primera->Toolbar1_ButtonClick(QStringLiteral("salir"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(primera);
    EXPECT_EQ(FrmControlDiferenciasCBTECTABLE::CompartidaActual(), nullptr);
    asiento(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), {});
    QPointer<FrmControlDiferenciasCBTECTABLE> segunda = FrmControlDiferenciasCBTECTABLE::CompartidaActual();
    ASSERT_TRUE(segunda);
    EXPECT_EQ(FilasAcceso(), 0);

    // Ctrl+Break hides it and lets it go; it stays alive.
    segunda->Form_KeyDown(3, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(segunda);
    EXPECT_TRUE(segunda->isHidden());
    EXPECT_EQ(FrmControlDiferenciasCBTECTABLE::CompartidaActual(), nullptr);
}

TEST_F(VentanasVinculadas, MailYConsultarNoHacenNada)
{
    FrmControlDiferenciasRECIBODetalle v;
    v.Mostrar(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);
    v.show();
    v.Toolbar1_ButtonClick(QStringLiteral("MAIL"));
    v.Toolbar1_ButtonClick(QStringLiteral("consultar"));
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.Toolbar1->actions().size(), 7);
}

TEST_F(RutasVinculadas, CadaEnlaceAbreLoQueSuTablaDice)
{
    FrmControlDiferenciasRECIBODetalle recibo;
    recibo.Mostrar(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);
    FrmControlDiferenciasCBTECTABLE asiento;
    asiento.Mostrar(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"));
    struct Caso {
        const char* nombre;
        VentanaVinculada& ventana;
        const char* enlace;
        const char* abre;  // nullptr: nothing opens
    };
    const Caso casos[] = {
        {"recibo FC", recibo, "_TC_FC_SUCURSAL_0001_NUMERO_00000055_LETRA_A", "documento Detalle del Comprobante FC 000100000055A"},
        {"recibo fc", recibo, "_TC_fc_SUCURSAL_0001_NUMERO_00000055_LETRA_A", "documento Detalle del Comprobante fc 000100000055A"},
        {"recibo FCC", recibo, "_TC_FCC_SUCURSAL_0001_NUMERO_00000777_LETRA_A", "documento Detalle del Comprobante FCC 000100000777A"},
        {"recibo CB", recibo, "_TC_CB_SUCURSAL_0001_NUMERO_00000011_LETRA_A", "recibo CB 000100000011A True"},
        {"recibo IR", recibo, "_TC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_X", nullptr},
        {"recibo NCPE", recibo, "_TC_NCPE_SUCURSAL_0001_NUMERO_00000001_LETRA_A", nullptr},
        {"recibo PR", recibo, "_TC_PR_SUCURSAL_0001_NUMERO_00000001_LETRA_A", nullptr},
        {"recibo ver asiento", recibo, "_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000010_LETRA_A",
         "asiento CB 000100000010A []"},
        {"asiento FC", asiento, "_TC_FC_SUCURSAL_0001_NUMERO_00000055_LETRA_A", "documento Detalle del Comprobante FC 000100000055A"},
        {"asiento CB", asiento, "_TC_CB_SUCURSAL_0001_NUMERO_00000010_LETRA_A", "recibo CB 000100000010A True"},
        {"asiento IR", asiento, "_TC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_X", nullptr},
        {"asiento ver asiento", asiento, "_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000010_LETRA_A", nullptr},
    };
    for (const Caso& c : casos) {
        abiertos.clear();
        EXPECT_FALSE(Navega(c.ventana, Enlace(c.ventana, QLatin1String(c.enlace)))) << c.nombre;
        EXPECT_EQ(abiertos, c.abre ? QStringList{QLatin1String(c.abre)} : QStringList()) << c.nombre;
    }
    abiertos.clear();
    for (VentanaVinculada* v : {static_cast<VentanaVinculada*>(&recibo), static_cast<VentanaVinculada*>(&asiento)}) {
        EXPECT_TRUE(Navega(*v, QUrl::fromLocalFile(v->RutaPagina)));
        EXPECT_FALSE(Navega(*v, QUrl(QStringLiteral("https://example.org/"))));
    }
    EXPECT_TRUE(abiertos.isEmpty());
}

TEST_F(RutasVinculadas, LosEnlacesDeUnaCuentaConBarraAbrenSusVentanas)
{
    // The linked document page of account "P/01", and its links as the page
    // writes them and the browser resolves them against its folder.
    auto* pagina = new FrmControlDiferenciasCBTEDetalle;
    pagina->Mostrar(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000055"), QStringLiteral("A"), true,
                    QStringLiteral("P/01"));
    const QUrl carpeta = QUrl::fromLocalFile(pagina->CarpetaTrabajo);
    const QString cuenta = QStringLiteral("P/01");
    EXPECT_FALSE(pagina->AceptaNavegacion(carpeta.resolved(QUrl(EnlaceDocumentoCuenta(
        QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("00000045"), QStringLiteral("A"), cuenta)))));
    EXPECT_FALSE(pagina->AceptaNavegacion(carpeta.resolved(QUrl(EnlaceAsientoCuenta(
        QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), cuenta)))));
    QCoreApplication::processEvents();
    QStringList documentos;
    for (FrmControlDiferenciasCBTEDetalle* d : Ventanas<FrmControlDiferenciasCBTEDetalle>())
        if (d != pagina)
            documentos << d->windowTitle();
    EXPECT_EQ(documentos, QStringList{QStringLiteral("Detalle del Comprobante RM 000100000045A")});
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("asiento CB 000100000010A [P/01]")});
}

TEST_F(RutasVinculadas, UnArticuloSoloArrancaSiSuProgramaEsta)
{
    FrmControlDiferenciasRECIBODetalle recibo;
    recibo.Mostrar(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);
    const QString programa = archivos::CarpetaPrograma() + QStringLiteral("/") + QLatin1String(kProgramaArticulos);
    QFile::remove(programa);
    EXPECT_FALSE(Navega(recibo, Enlace(recibo, QStringLiteral("ARTICULO_7"))));
    EXPECT_TRUE(abiertos.isEmpty());

    QFile archivo(programa);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    FrmControlDiferenciasCBTECTABLE asiento;
    asiento.Mostrar(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"));
    EXPECT_FALSE(Navega(recibo, Enlace(recibo, QStringLiteral("ARTICULO_7"))));
    EXPECT_FALSE(Navega(asiento, Enlace(asiento, QStringLiteral("articulo_7"))));
    QFile::remove(programa);
    EXPECT_EQ(abiertos, (QStringList{QStringLiteral("programa shell:ARTICULOS @idarticulo=7"),
                                     QStringLiteral("programa shell:ARTICULOS @idarticulo=7")}));
}

TEST_F(RutasVinculadas, LaPaginaDelDocumentoVinculadoLlevaAsientosYNoArticulos)
{
    const QString carpeta = QStringLiteral("/tmp/pagina/");
    struct Caso {
        const char* nombre;
        const char* enlace;
        bool esEnlace;
        VentanaEnlace ventana;
        const char* abre;
    };
    const Caso casos[] = {
        {"IR", "_TC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_X_CUENTA_", true, VentanaEnlace::Stock, nullptr},
        {"NCPE", "_TC_NCPE_SUCURSAL_0001_NUMERO_00000001_LETRA_A_CUENTA_", true, VentanaEnlace::Asiento,
         "asiento NCPE 000100000001A []"},
        {"entry link with account", "_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000010_LETRA_A_CABCUENTA_1105", true,
         VentanaEnlace::Asiento, "asiento CB 000100000010A [1105]"},
        {"article", "ARTICULO_7", false, VentanaEnlace::Ninguna, nullptr},
    };
    for (const Caso& c : casos) {
        abiertos.clear();
        const DestinoEnlace d =
            DecideEnlace(QUrl::fromLocalFile(carpeta + QLatin1String(c.enlace)), OrigenEnlace::Vinculada);
        EXPECT_EQ(d.esEnlace, c.esEnlace) << c.nombre;
        EXPECT_EQ(d.ventana, c.ventana) << c.nombre;
        if (d.ventana == VentanaEnlace::Asiento)
            AbreDestino(d);
        EXPECT_EQ(abiertos, c.abre ? QStringList{QLatin1String(c.abre)} : QStringList()) << c.nombre;
    }
}

namespace {

// Waits for the view to finish loading its page (a real browser load).
bool EsperaCarga(QWebEngineView* vista)
{
    QSignalSpy carga(vista, &QWebEngineView::loadFinished);
    return carga.count() > 0 || carga.wait(15000);
}

// The first link name of the page file that starts with `inicio`.
QString PrimerEnlace(const QByteArray& pagina, const QByteArray& inicio)
{
    const qsizetype desde = pagina.indexOf("HREF=" + inicio);
    if (desde < 0)
        return {};
    const qsizetype fin = pagina.indexOf('>', desde);
    return QString::fromLatin1(pagina.mid(desde + 5, fin - desde - 5));
}

} // namespace

TEST_F(VentanasVinculadas, TresPaginasCerradasNoDejanSusCarpetas)
{
    const QDir temporal(archivos::CarpetaTemporal());
    const auto carpetasDePagina = [&] {
        return temporal.entryList({QStringLiteral("pagina-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const QStringList antes = carpetasDePagina();
    // Three windows opened as the program opens them: a delivery page, a
    // document's detail and a receipt.
    InstalaVentanasPagina();
    InstalaDetalleComprobante();
    InstalaVentanasVinculadas();
    serviciosPaginas().ordenEntrega(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("00001234"),
                                    QStringLiteral("R"), false, QStringLiteral("1"));
    serviciosPaginas().detalleComprobante(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000055"),
                                          QStringLiteral("A"), true, {});
    aperturasEnlace().recibo(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000010"),
                             QStringLiteral("A"), true);
    QList<VentanaPagina*> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<VentanaPagina*>(w); v && v->isVisible())
            ventanas << v;
    ASSERT_EQ(ventanas.size(), 3);
    QStringList carpetas;
    for (VentanaPagina* v : ventanas) {
        carpetas << v->CarpetaPropia();
        EXPECT_FALSE(QDir(carpetas.last()).isEmpty()) << carpetas.last().toStdString();
    }
    EXPECT_EQ(carpetasDePagina().size(), antes.size() + 3);

    for (VentanaPagina* v : ventanas)
        v->Toolbar1_ButtonClick(QStringLiteral("SALIR"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& c : carpetas)
        EXPECT_FALSE(QFileInfo::exists(c)) << c.toStdString();
    EXPECT_EQ(carpetasDePagina(), antes);
}

TEST_F(VentanasVinculadas, DelDetalleDeLaFacturaAlReciboYSuAsiento)
{
    InstalaDetalleComprobante();
    InstalaVentanasVinculadas();
    serviciosPaginas().detalleComprobante(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000055"),
                                          QStringLiteral("A"), true, {});
    FrmConsCpteVtasDetalle* detalle = FrmConsCpteVtasDetalle::CompartidaActual();
    ASSERT_TRUE(detalle);
    EXPECT_TRUE(EsperaCarga(detalle->wbExplorer));
    const QByteArray paginaDetalle = Bytes(detalle->RutaPagina);
    ASSERT_TRUE(paginaDetalle.contains("COMPROBANTES QUE APLICAN A"));
    const QString enlaceRecibo = PrimerEnlace(paginaDetalle, "_TC_CB_");
    EXPECT_EQ(enlaceRecibo, QStringLiteral("_TC_CB_SUCURSAL_0001_NUMERO_00000010_LETRA_A"));

    // The click on the receipt's link, as the browser asks for it.
    EXPECT_FALSE(detalle->AceptaNavegacion(QUrl::fromLocalFile(detalle->CarpetaTrabajo + enlaceRecibo)));
    QCoreApplication::processEvents();
    const QList<FrmControlDiferenciasRECIBODetalle*> recibos = Ventanas<FrmControlDiferenciasRECIBODetalle>();
    ASSERT_EQ(recibos.size(), 1);
    FrmControlDiferenciasRECIBODetalle* recibo = recibos.at(0);
    EXPECT_EQ(recibo->windowTitle(), QStringLiteral("Detalle de CB 000100000010A"));
    EXPECT_TRUE(recibo->isVisible());
    EXPECT_TRUE(EsperaCarga(recibo->wbExplorer));
    const QByteArray paginaRecibo = Bytes(recibo->RutaPagina);
    EXPECT_TRUE(paginaRecibo.contains("DETALLES DEL PAGO"));

    const QString enlaceAsiento = PrimerEnlace(paginaRecibo, "_VER_ASIENTOTC_");
    EXPECT_FALSE(recibo->AceptaNavegacion(QUrl::fromLocalFile(recibo->CarpetaTrabajo + enlaceAsiento)));
    QCoreApplication::processEvents();
    FrmControlDiferenciasCBTECTABLE* asiento = FrmControlDiferenciasCBTECTABLE::CompartidaActual();
    ASSERT_TRUE(asiento);
    EXPECT_EQ(asiento->windowTitle(), QStringLiteral("Detalle del Comprobante Contable CB 000100000010A"));
    EXPECT_TRUE(asiento->isVisible());
    EXPECT_TRUE(EsperaCarga(asiento->wbExplorer));
    EXPECT_TRUE(Bytes(asiento->RutaPagina).contains("03-00000057"));
    delete detalle;
}
