/*
 * Checks the HTML pages of the linked-document and stock windows, and what a click on their links
 * opens. The page tests generate a file from the fixture's rows and compare it with a stored page
 * or look for fragments in it. The link tests first check DecideEnlace alone, which turns an
 * address and the window it came from into a destination, and then real windows, where
 * AceptaNavegacion refuses the navigation and the opening runs later from the event queue. The
 * aperturasEnlace hooks and the signed-in user are global state: SetUp sets the user, and TearDown
 * clears the hooks.
 */
#include "entorno_paginas.h"

#include "data/estado_inicio.h"

#include "pages/detail/frm_cons_cpte_vtas_detalle.h"
#include "pages/linked/frm_control_diferencias_cbte_detalle.h"
#include "pages/linked/frm_control_diferencias_tcstock.h"
#include "pages/linked/rutas_enlace.h"

#include "platform/vexanor/cls_funciones.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A delivery note RM 0001 00000045 A of C001 with an invoice applying it;
// two suppliers' purchase invoices FCC 0001 00000077 A; an order NP with no
// preparation; a reception report IR 0001 00000050 A of two lines (the
// first annulled) in a deposit the deposits table lacks, with its
// applications and four logged actions.
class PaginasVinculadas : public PruebaPaginas {
protected:
    void SetUp() override
    {
        PruebaPaginas::SetUp();
        // A fatal failure here leaves SetUp at once, and the test body is then not run, so no page
        // is written to an invalid folder.
        ASSERT_TRUE(carpeta_.isValid());
        // The rows differ where the tests need a contrast. The VJ application has an empty CUENTA,
        // so a filter on C001 drops it. The payments of P001 and P002 apply to the same FCC
        // number, so the account alone separates them. NP and IR are described in TA_COMPROBANTES
        // but not in V_TA_CPTE.
        for (const char* sql : {
                 "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion) VALUES ('RM', 1, 'REMITO')",
                 "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion) VALUES ('FCC', 1, 'FACTURA DE COMPRA')",
                 "INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, Descripcion) VALUES ('NP', 'VEXA', 1, 'PEDIDO')",
                 "INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, Descripcion) VALUES ('IR', 'VEXA', 1, "
                 "'INFORME DE RECEPCION')",
                 "INSERT INTO V_MV_CPTE (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
                 "NOMBRE, ANULADA, IMPORTE) VALUES (1, 'RM', '000100000045A', 0, '0001', '00000045', 'A', "
                 "'2024-03-05 00:00:00', 'C001', 'PEREZ JUAN', 0, 150)",
                 "INSERT INTO V_MV_CPTE (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
                 "NOMBRE, ANULADA, IMPORTE) VALUES (2, 'NP', '000100000070A', 0, '0001', '00000070', 'A', "
                 "'2024-03-05 00:00:00', 'C001', 'PEREZ JUAN', 0, 10)",
                 "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, "
                 "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('C001', 'FC', "
                 "'0001', '00000012', 'A', '000100000012A', 'RM', '0001', '00000045', 'A', '000100000045A', 150)",
                 "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, "
                 "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('', 'VJ', "
                 "'0001', '00000001', 'X', '000100000001X', 'RM', '0001', '00000045', 'A', '000100000045A', 0)",
                 "INSERT INTO MV_PREPARACION (IDPREPARACION, USUARIO) VALUES (7, 'ANA')",
                 "INSERT INTO MV_PREPARACION_DETALLES (ID, IDPREPARACION, TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD, "
                 "Cantidadpreparada) VALUES (1, 7, 'NP', '000100000070A', 'A1', 5, 5)",
                 "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, "
                 "IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('P001', 'PG', '0001', '00000003', 'A', '000100000003A', 'FCC', "
                 "'000100000077A', 121)",
                 "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, "
                 "IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('P002', 'PG', '0001', '00000004', 'A', '000100000004A', 'FCC', "
                 "'000100000077A', 242)",
                 // The reception report.
                 "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, "
                 "Descripcion, IdUnidad, Cantidad, Costo, PrecioVenta, ANULADO) VALUES ('IR', '000100000050A', 0, 1, "
                 "'2024-03-02 00:00:00', '   1', ' A1 ', ' TORNILLO ', 'UN', 3, 7, 10.5, 1)",
                 "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, "
                 "Descripcion, IdUnidad, Cantidad, Costo, PrecioVenta, ANULADO) VALUES ('IR', '000100000050A', 0, 2, "
                 "'2024-03-02 00:00:00', '   1', 'A2', 'TUERCA <M6>', 'UN', 4, 1, 2.25, 0)",
                 "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                 "NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('IR', '0001', '00000050', 'A', "
                 "'000100000050A', 'OC', '0001', '00000060', 'A', '000100000060A', 31.5)",
                 "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                 "NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('FCC', '0001', '00000080', 'A', "
                 "'000100000080A', 'IR', '0001', '00000050', 'A', '000100000050A', 40)",
                 "INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, Usuario) VALUES "
                 "('IR', '000100000050A', 0, 'A', 'ANA')",
                 "INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, Usuario) VALUES "
                 "('IR', '000100000050A', 0, 'b', 'ANA')",
                 "INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, Usuario) VALUES "
                 "('IR', '000100000050A', 0, 'M', 'LUIS')",
                 "INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, Usuario) VALUES "
                 "('IR', '000100000050A', 0, 'ER', 'LUIS')",
             })
            base_->ejecuta(QString::fromUtf8(sql));
        ComprasDeDosProveedores();
        // The signed-in user whom every page window's load checks again.
        base_->ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES "
                                      "('PEPE', 'VEXA', '")
                       + gFunciones->Encripta(QStringLiteral("clave")) + QStringLiteral("', 0)"));
        // These globals must match the row just inserted: the table holds the password as Encripta
        // returns it, while the global holds it in plain form.
        gUsuarioLogeado = QStringLiteral("PEPE");
        gPasswordUsuario = QStringLiteral("clave");
    }
    void TearDown() override
    {
        // A test's hooks capture its local lists by reference, and those lists are already gone
        // when TearDown runs, so the hooks are cleared before anything else happens.
        aperturasEnlace() = AperturasEnlace();
        // This deletes windows opened by links, which live on the heap. Windows that a test
        // declares as locals were destroyed when its body ended, so they are no longer in the
        // list.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<VentanaPagina*>(w))
                delete w;
        // Deletions requested with deleteLater wait for an event loop; sending the DeferredDelete
        // events by hand carries them out before the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mensajes.verificaSinPendientes();
        PruebaPaginas::TearDown();
    }

    // Generates the page for branch 0001 and letter A without showing the window. Every call
    // writes to the same file name, so the content is returned as bytes: an earlier result stays
    // usable after a later call overwrites the file.
    QByteArray Vinculada(const QString& tc, const QString& numero, bool EsVenta, const QString& Cuenta)
    {
        const QString ruta = carpeta_.filePath(FrmControlDiferenciasCBTEDetalle::NombrePagina());
        FrmControlDiferenciasCBTEDetalle ventana;
        ventana.Generar(ruta, tc, QStringLiteral("0001"), numero, QStringLiteral("A"), EsVenta, Cuenta);
        return Bytes(ruta);
    }
    // The same scheme for the stock page, with the type fixed to IR; the number is what selects
    // the report or an empty result.
    QByteArray Stock(const QString& numero)
    {
        const QString ruta = carpeta_.filePath(FrmControlDiferenciasTCSTOCK::NombrePagina());
        FrmControlDiferenciasTCSTOCK ventana;
        ventana.Generar(ruta, QStringLiteral("IR"), QStringLiteral("0001"), numero, QStringLiteral("A"), true);
        return Bytes(ruta);
    }

    // Finds windows by class, hidden ones and a test's own local windows included, so a count must
    // allow for those.
    template <class V> static QList<V*> Ventanas()
    {
        QList<V*> lista;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<V*>(w))
                lista << v;
        return lista;
    }
    // Feeds one navigation to the window and lets the queued opening run.
    static bool Navega(VentanaPagina& ventana, const QString& nombre)
    {
        // What identifies the link is the last part of the address; the folder in front is just a
        // plausible place for a page and is not read by the test.
        const bool sigue = ventana.AceptaNavegacion(QUrl(QStringLiteral("file:///tmp/pagina-x/") + nombre));
        QApplication::processEvents();
        // The second round gives a turn to events posted while the first one was opening a window.
        QApplication::processEvents();
        return sigue;
    }

    // Each test gets its own fixture object and so its own folder, which is removed with its pages
    // when the fixture is destroyed.
    QTemporaryDir carpeta_;
};

} // namespace

TEST_F(PaginasVinculadas, ElRemitoSinCuentaYConCuenta)
{
    // The empty account also shows in the links, which end in "CUENTA_" with nothing after it.
    const QByteArray sinCuenta = Vinculada(QStringLiteral("RM"), QStringLiteral("00000045"), true, {});
    EXPECT_EQ(sinCuenta, Esperado("vinculada_rm.htm"));
    // No account given: no account condition, so both applications show.
    EXPECT_TRUE(sinCuenta.contains("<A HREF=_TC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_A_CUENTA_>FC</TD>"));
    EXPECT_TRUE(sinCuenta.contains("_TC_VJ_SUCURSAL_0001_NUMERO_00000001_LETRA_X_CUENTA_>"));
    EXPECT_FALSE(sinCuenta.contains("INFORMES DE RECEPCION"));
    const QByteArray conCuenta = Vinculada(QStringLiteral("RM"), QStringLiteral("00000045"), true, QStringLiteral("C001"));
    EXPECT_TRUE(conCuenta.contains("<A HREF=_TC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_A_CUENTA_C001>FC</TD>"));
    // The VJ application has an empty CUENTA, so the condition on C001 leaves it out.
    EXPECT_FALSE(conCuenta.contains("_TC_VJ_"));
    // The entry link carries the account as CABCUENTA, the links to applied documents as CUENTA.
    EXPECT_TRUE(conCuenta.contains("_VER_ASIENTOTC_RM_SUCURSAL_0001_NUMERO_00000045_LETRA_A_CABCUENTA_C001>"));
    EXPECT_TRUE(conCuenta.contains("<U>REMITO - 000100000045 A</U>"));
}

TEST_F(PaginasVinculadas, LaCompraSinCuentaTomaLaDelPrimerProveedor)
{
    // Both suppliers have an FCC 0001 00000077 A, so type and number do not identify the purchase;
    // the account decides which one is shown.
    const QByteArray p002 = Vinculada(QStringLiteral("FCC"), QStringLiteral("00000077"), false, QStringLiteral("P002"));
    EXPECT_EQ(p002, Esperado("vinculada_fcc_p002.htm"));
    // Without an account the page settles on P001, and every part has to follow that choice:
    // supplier name, articles, payments and the account in the links. A mix would show ART-P2 or
    // P002's payment 000100000004A.
    const QByteArray sinCuenta = Vinculada(QStringLiteral("FCC"), QStringLiteral("00000077"), false, {});
    EXPECT_TRUE(sinCuenta.contains("PROVEEDOR UNO"));
    EXPECT_TRUE(sinCuenta.contains("ART-P1"));
    EXPECT_FALSE(sinCuenta.contains("ART-P2"));
    EXPECT_TRUE(sinCuenta.contains("_TC_PG_SUCURSAL_0001_NUMERO_00000003_LETRA_A_CUENTA_P001>"));
    EXPECT_FALSE(sinCuenta.contains("000100000004A"));
    EXPECT_TRUE(sinCuenta.contains("_CABCUENTA_P001>"));
}

TEST_F(PaginasVinculadas, ElPedidoSinPreparacionYElTipoSinDescripcion)
{
    const QByteArray pedido = Vinculada(QStringLiteral("NP"), QStringLiteral("00000070"), true, {});
    // The fixture does hold a preparation detail for this order, with 5 of 5 units prepared, and
    // the page must still show no such heading.
    EXPECT_FALSE(pedido.contains("PREPARACION"));
    // The linked page reads the type's description from V_TA_CPTE only.
    EXPECT_TRUE(pedido.contains("<U>NP 000100000070 A</U></I></B></FONT></TD></TR><TR VALIGN=TOP></TR>"));
    // The heading table is followed directly by the next one, with nothing in between.
    EXPECT_TRUE(pedido.contains("</TR></TABLE>\r\n<TABLE><TR VALIGN=TOP>"));
}

TEST_F(PaginasVinculadas, LaPaginaDeStock)
{
    const QByteArray pagina = Stock(QStringLiteral("00000050"));
    EXPECT_EQ(pagina, Esperado("stock_ir.htm"));
    // The fragments pin down the formatting. The deposit keeps its padding and has no name after
    // the dash. " A1 " and " TORNILLO " lose their outer blanks, "<M6>" is escaped, and 10.5 is
    // printed as 10,5. The links carry no account. Action codes A, b and M become words whatever
    // their case, while a code without a word, ER, is printed as it is.
    const char* partes[] = {
        "NOWRAP>   1 - </TD>",
        "<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>\r\n",
        "<font color=BLACK>A1</TD><TD CLASS=TableROWDetalle> <font color=BLACK>TORNILLO </TD>",
        "TUERCA &lt;M6&gt; </TD>",
        "NOWRAP>10,5</TD>",
        "<A HREF=_TC_OC_SUCURSAL_0001_NUMERO_00000060_LETRA_A>OC</TD>",
        "<A HREF=_TC_FCC_SUCURSAL_0001_NUMERO_00000080_LETRA_A>FCC</TD>",
        ">ALTA</TD>", ">BAJA/MODIF</TD>", ">MODIFICACION</TD>", ">ER</TD>",
        "<A HREF=_VER_ASIENTOTC_IR_SUCURSAL_0001_NUMERO_00000050_LETRA_A> [VER ASIENTO]",
    };
    for (const char* p : partes)
        EXPECT_TRUE(pagina.contains(p)) << p;
    // One of the two lines is annulled, and the banner must appear once, not once per line.
    EXPECT_EQ(pagina.count("ANULADO"), 1);
    // 7 is the cost of the first line, which the page must not reveal; the price 10,5 is what it
    // shows.
    EXPECT_FALSE(pagina.contains(">7</TD>"));
    // A number without any rows still produces a complete page, not an empty file.
    EXPECT_EQ(Stock(QStringLiteral("00000099")), Esperado("stock_ir_vacio.htm"));
}

// This needs neither database nor windows, since DecideEnlace works from the address and the
// origin alone; hence a plain TEST without the fixture.
TEST(RutasEnlace, CadaVentanaEligeSuDestino)
{
    struct Caso {
        const char* nombre;
        OrigenEnlace origen;
        const char* enlace;
        VentanaEnlace ventana;
        bool EsVenta;
        const char* letra;
        const char* cuenta;
        bool modal;
    };
    const OrigenEnlace D = OrigenEnlace::Detalle, S = OrigenEnlace::Stock, V = OrigenEnlace::Vinculada;
    // The same link can lead elsewhere depending on its origin. IR opens the stock window from the
    // detail and linked pages but nothing from the stock page. FC is modal from the detail page
    // only. The detail page takes everything after LETRA_ as the letter, giving "A_CUENTA_C001",
    // while the linked page splits it into letter A and account C001. There "P%2F01" becomes
    // "P/01"; a bare slash would have cut the file name in two.
    const Caso casos[] = {
        {"detalle IR", D, "_TC_IR_SUCURSAL_0001_NUMERO_00000050_LETRA_A", VentanaEnlace::Stock, true, "A", "", false},
        {"detalle fc modal", D, "_TC_fc_SUCURSAL_0001_NUMERO_00000010_LETRA_A", VentanaEnlace::Documento, true, "A", "", true},
        {"detalle OT modal", D, "_TC_OT_SUCURSAL_0002_NUMERO_00000007_LETRA_B", VentanaEnlace::Documento, true, "B", "", true},
        {"detalle FCC de compra", D, "_TC_FCC_SUCURSAL_0001_NUMERO_00000077_LETRA_A", VentanaEnlace::Documento, false, "A", "", false},
        {"detalle VJ nada", D, "_TC_VJ_SUCURSAL_0001_NUMERO_00000001_LETRA_X", VentanaEnlace::Ninguna, true, "X", "", false},
        {"detalle CB recibo", D, "_TC_CB_SUCURSAL_0001_NUMERO_00000020_LETRA_A", VentanaEnlace::Recibo, true, "A", "", false},
        {"detalle NCPE asiento", D, "_TC_NCPE_SUCURSAL_0001_NUMERO_00000002_LETRA_A", VentanaEnlace::Asiento, true, "A", "", false},
        {"detalle asiento", D, "_VER_ASIENTOTC_RM_SUCURSAL_0001_NUMERO_00000045_LETRA_A", VentanaEnlace::Asiento, true, "A", "", false},
        {"detalle cuenta en la letra", D, "_TC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A_CUENTA_C001", VentanaEnlace::Documento, true, "A_CUENTA_C001", "", true},
        {"stock IR nada", S, "_TC_IR_SUCURSAL_0001_NUMERO_00000050_LETRA_A", VentanaEnlace::Ninguna, true, "A", "", false},
        {"stock OT nada", S, "_TC_OT_SUCURSAL_0002_NUMERO_00000007_LETRA_B", VentanaEnlace::Ninguna, true, "B", "", false},
        {"stock oc de compra", S, "_TC_oc_SUCURSAL_0001_NUMERO_00000060_LETRA_A", VentanaEnlace::Documento, false, "A", "", false},
        {"stock FC sin modal", S, "_TC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A", VentanaEnlace::Documento, true, "A", "", false},
        {"vinculada con cuenta", V, "_TC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A_CUENTA_C001", VentanaEnlace::Documento, true, "A", "C001", false},
        {"vinculada IR", V, "_TC_IR_SUCURSAL_0001_NUMERO_00000050_LETRA_A_CUENTA_", VentanaEnlace::Stock, true, "A", "", false},
        {"vinculada asiento con cuenta", V, "_VER_ASIENTOTC_FCC_SUCURSAL_0001_NUMERO_00000077_LETRA_A_CABCUENTA_P002", VentanaEnlace::Asiento, true, "A", "P002", false},
        {"vinculada cuenta con barra", V, "_TC_RM_SUCURSAL_0001_NUMERO_00000045_LETRA_A_CUENTA_P%2F01", VentanaEnlace::Documento, true, "A", "P/01", false},
        {"vinculada asiento cuenta con barra", V, "_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000010_LETRA_A_CABCUENTA_P%2F01", VentanaEnlace::Asiento, true, "A", "P/01", false},
    };
    for (const Caso& c : casos) {
        const DestinoEnlace d = DecideEnlace(QUrl(QStringLiteral("file:///tmp/pagina-x/") + QLatin1String(c.enlace)), c.origen);
        // Links that open nothing are still recognised as links; being a link and having a
        // destination are separate answers.
        EXPECT_TRUE(d.esEnlace) << c.nombre;
        EXPECT_EQ(d.ventana, c.ventana) << c.nombre;
        // Without a destination window the sale or purchase flag decides nothing, so it is not
        // checked for those rows.
        if (c.ventana != VentanaEnlace::Ninguna) {
            EXPECT_EQ(d.EsVenta, c.EsVenta) << c.nombre;
        }
        EXPECT_EQ(d.clave.letra, QLatin1String(c.letra)) << c.nombre;
        EXPECT_EQ(d.Cuenta, QLatin1String(c.cuenta)) << c.nombre;
        EXPECT_EQ(d.modal, c.modal) << c.nombre;
    }
    // The "_tc_" mark is in the folder name here, not in the file name, so an ordinary page stored
    // in such a folder must not be taken for a link.
    EXPECT_FALSE(DecideEnlace(QUrl(QStringLiteral("file:///tmp/_tc_x/FrmConsCpteVtasDetalle.htm")), OrigenEnlace::Detalle).esEnlace);
}

TEST_F(PaginasVinculadas, ElDetalleAbreSusVentanasYCancelaCadaEnlace)
{
    QStringList recibos, asientos;
    aperturasEnlace().recibo = [&](const QString& tc, const QString&, const QString& n, const QString&, bool) {
        recibos << tc + n;
    };
    // The bar separates the account, so "RM00000045|" shows that the hook was called with an empty
    // one.
    aperturasEnlace().asiento = [&](const QString& tc, const QString&, const QString& n, const QString&,
                                    const QString& cuenta) { asientos << tc + n + QStringLiteral("|") + cuenta; };
    FrmConsCpteVtasDetalle detalle;
    const QString ir = QStringLiteral("_TC_IR_SUCURSAL_0001_NUMERO_00000050_LETRA_A");
    EXPECT_FALSE(Navega(detalle, ir));
    // The same link is followed twice on purpose: each click must open a window of its own with
    // its own page file, so that neither overwrites the other's.
    EXPECT_FALSE(Navega(detalle, ir));
    const auto stock = Ventanas<FrmControlDiferenciasTCSTOCK>();
    ASSERT_EQ(stock.size(), 2);
    EXPECT_NE(stock[0]->RutaPagina, stock[1]->RutaPagina);
    EXPECT_TRUE(stock[0]->isVisible());
    EXPECT_FALSE(stock[0]->isModal());
    EXPECT_EQ(stock[0]->windowTitle(), QStringLiteral("Detalle del Comprobante IR 000100000050A"));

    // A sales document's window is modal: the click waits until it closes.
    bool modal = false;
    QTimer cierra;
    // The modal window blocks inside Navega, so the test cannot close it from the next line. This
    // timer fires while the window is waiting, notes whether it is modal before closing it, and so
    // lets Navega return; without it the test would hang.
    QObject::connect(&cierra, &QTimer::timeout, [&] {
        for (auto* v : Ventanas<FrmControlDiferenciasCBTEDetalle>())
            if (v->isVisible()) {
                modal = v->isModal();
                v->close();
            }
    });
    cierra.start(50);
    EXPECT_FALSE(Navega(detalle, QStringLiteral("_TC_fc_SUCURSAL_0001_NUMERO_00000010_LETRA_A")));
    // Stopped before the purchase link is followed; otherwise the timer would close that window
    // too before it could be examined.
    cierra.stop();
    EXPECT_TRUE(modal);

    EXPECT_FALSE(Navega(detalle, QStringLiteral("_TC_FCC_SUCURSAL_0001_NUMERO_00000077_LETRA_A")));
    bool compraSinModal = false;
    for (auto* v : Ventanas<FrmControlDiferenciasCBTEDetalle>())
        if (v->isVisible() && v->windowTitle().contains(QLatin1String("FCC")))
            compraSinModal = !v->isModal();
    EXPECT_TRUE(compraSinModal);

    // Counting every top-level widget, not one class, catches a window of any kind opened by the
    // VJ link.
    const int antes = QApplication::topLevelWidgets().size();
    EXPECT_FALSE(Navega(detalle, QStringLiteral("_TC_VJ_SUCURSAL_0001_NUMERO_00000001_LETRA_X")));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), antes);
    EXPECT_FALSE(Navega(detalle, QStringLiteral("_TC_CB_SUCURSAL_0001_NUMERO_00000020_LETRA_A")));
    EXPECT_FALSE(Navega(detalle, QStringLiteral("_VER_ASIENTOTC_RM_SUCURSAL_0001_NUMERO_00000045_LETRA_A")));
    EXPECT_EQ(recibos, QStringList{QStringLiteral("CB00000020")});
    EXPECT_EQ(asientos, QStringList{QStringLiteral("RM00000045|")});
    // Any other address is refused.
    EXPECT_FALSE(detalle.AceptaNavegacion(QUrl(QStringLiteral("https://example.com/"))));
}

TEST_F(PaginasVinculadas, SinAperturasElReciboYElAsientoNoAbrenNada)
{
    FrmControlDiferenciasTCSTOCK stock;
    // Counted after the local window is built, so that window is part of both totals.
    const int antes = QApplication::topLevelWidgets().size();
    // With no hooks installed the receipt and entry links open nothing, yet they still return
    // false: the click is consumed and the page stays where it is. The IR link has no destination
    // from the stock page in any case.
    EXPECT_FALSE(Navega(stock, QStringLiteral("_TC_PG_SUCURSAL_0001_NUMERO_00000003_LETRA_A")));
    EXPECT_FALSE(Navega(stock, QStringLiteral("_VER_ASIENTOTC_IR_SUCURSAL_0001_NUMERO_00000050_LETRA_A")));
    EXPECT_FALSE(Navega(stock, QStringLiteral("_TC_IR_SUCURSAL_0001_NUMERO_00000050_LETRA_A")));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), antes);
    // A purchase order needs no hook, so it shows that links from this window do work. The window
    // counted is of another class than the local one, which therefore does not add to the total.
    EXPECT_FALSE(Navega(stock, QStringLiteral("_TC_oc_SUCURSAL_0001_NUMERO_00000060_LETRA_A")));
    const auto documentos = Ventanas<FrmControlDiferenciasCBTEDetalle>();
    ASSERT_EQ(documentos.size(), 1);
    EXPECT_FALSE(documentos[0]->isModal());
}
