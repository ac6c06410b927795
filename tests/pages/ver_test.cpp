/*
 * Checks what viewing the selected row of the trip window's ListView1 does. A number followed by a
 * complement, such as "000100001234R 1", copies the matching V_MV_STOCK lines into AUX_MV_CPTE and
 * opens a FrmRPW_PendienteEntrega. A number on its own goes to the detalleComprobante hook, which
 * the fixture replaces with a recorder. Each test adds a row, clicks, and then compares the print
 * rows, the open windows and the recorded calls.
 */
#include "../trips/prueba_ventana.h"
#include "common/pagina_html.h"
#include "pages/frm_rpw_pendiente_entrega.h"
#include "trips/lista_documentos.h"

#include <QApplication>
#include <QPushButton>

namespace {

// The trip window on the demo database, with the delivery windows of the
// page library installed and the detail page hook recording its calls.
class Ver : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        gDB->gEsAdmin = true;
        InstalaVentanasPagina();
        // Each call is kept as one space-separated text, such as "FC 0001 00000101 A venta". The
        // lambda holds this, so it must not outlive the fixture; TearDown replaces the whole
        // service object.
        serviciosPaginas().detalleComprobante = [this](const QString& tc, const QString& suc, const QString& num,
                                                       const QString& letra, bool esVenta) {
            detalles << QStringList{tc, suc, num, letra, esVenta ? QStringLiteral("venta") : QStringLiteral("compra")}
                            .join(QLatin1Char(' '));
        };
        estacion = ClaveEstacionPaginas();
        // Beside the demo's three open lines: a controlled line, a line of
        // another complement, an invoice line with the same id, the station's
        // earlier print row and another station's.
        auto linea = [&](const char* tc, int comp, int sec, const char* articulo, const char* desc, const char* cant,
                         const char* controlado) {
            // The values are pasted into the statement as text, so a quote inside one has to
            // arrive already doubled, as in "D''ORO 2 L" below.
            base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, "
                                          "IdArticulo, Descripcion, Cantidad, ControladoPor) VALUES "
                                          "('%1', '000100001234R', %2, %3, '%4', '%5', %6, '%7')")
                               .arg(QLatin1String(tc)).arg(comp).arg(sec)
                               .arg(QLatin1String(articulo), QLatin1String(desc), QLatin1String(cant),
                                    QLatin1String(controlado)));
        };
        // Of these four lines this is the one complement 1 of the RM should copy. Its -2.5 is
        // expected as "-2,5" in the print row.
        linea("RM", 1, 4, "2101", "D''ORO 2 L", "-2.5", "");
        linea("RM", 1, 5, "2002", "CONTROLADA", "-1", "VJ 000100000001X");
        linea("RM", 2, 1, "2003", "OTRO COMPLEMENTO", "-1", "");
        linea("FC", 1, 1, "2004", "FACTURA", "-1", "");
        // Article 9999 marks this station's old print row: it must go when lines are copied and
        // stay when there are none. Article 8888 belongs to another station and must survive both
        // cases.
        Fila(QStringLiteral("RM"), QStringLiteral("000100001234R"), QStringLiteral("9999"), estacion);
        Fila(QStringLiteral("RM"), QStringLiteral("000100001234R"), QStringLiteral("8888"), QStringLiteral("OTRA PC|otro"));
        Carga();
    }
    void TearDown() override
    {
        // Ventanas() builds its own list first, so deleting the windows does not disturb the loop.
        for (FrmRPW_PendienteEntrega* v : Ventanas())
            delete v;
        serviciosPaginas() = ServiciosPaginas();
        PruebaVentana::TearDown();
    }

    void Fila(const QString& tc, const QString& id, const QString& articulo, const QString& usuario)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, IDCOMPROBANTE, COLUMNA1, USUARIO) VALUES "
                                      "('%1', '%2', '%3', '%4')")
                           .arg(tc, id, articulo, usuario));
    }
    // A row of ListView1, selected.
    ElementoLista Renglon(const QString& tc, const QString& numero, bool seleccionado = true)
    {
        ElementoLista item = ventana_->ListView1->ListItems().Add();
        item.setSubItems(1, tc);
        item.setSubItems(2, numero);
        item.setSelected(seleccionado);
        return item;
    }
    static QList<FrmRPW_PendienteEntrega*> Ventanas()
    {
        QList<FrmRPW_PendienteEntrega*> ventanas;
        // Hidden windows are top-level widgets too, so a window counts here until it is destroyed,
        // not just until it is closed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<FrmRPW_PendienteEntrega*>(w))
                ventanas << v;
        return ventanas;
    }
    QStringList FilasImpresion()
    {
        // Sorting by station and article gives a fixed order within a station. Where the other
        // station's row falls depends on the station key, which is why the copy test removes that
        // row before comparing.
        return base_->filas(QStringLiteral("SELECT TC, IDCOMPROBANTE, COLUMNA1, COLUMNA2, COLUMNA3, USUARIO, IDCOMPLEMENTO "
                                           "FROM AUX_MV_CPTE ORDER BY USUARIO, COLUMNA1"));
    }

    QStringList detalles;
    QString estacion;
};

} // namespace

TEST_F(Ver, EntregaParcialCopiaSusLineasYAbreLaOrden)
{
    // The second spelling carries an indent and a "> " mark in front; both must yield the same
    // number and complement 1.
    const char* celdas[] = {"000100001234R 1", "  > 000100001234R 1"};
    for (const char* celda : celdas) {
        SCOPED_TRACE(celda);
        ventana_->ListView1->ListItems().Clear();
        Renglon(QStringLiteral("RM"), QLatin1String(celda));
        ventana_->CmdVer->click();

        const QString otra = QStringLiteral("RM\t000100001234R\t8888\tNULL\tNULL\tOTRA PC|otro\tNULL");
        // Articles 2002 (controlled), 2003 (complement 2) and 2004 (an FC) are absent, and so is
        // the old 9999. On the second pass the four rows of the first must have been replaced, or
        // eight would be found.
        const QStringList esperadas = {
            QStringLiteral("RM\t000100001234R\t1002\tYERBA MATE 1 KG\t-4\t%1\t1").arg(estacion),
            QStringLiteral("RM\t000100001234R\t2001\tAGUA MINERAL 2 L\t-6\t%1\t1").arg(estacion),
            QStringLiteral("RM\t000100001234R\t2101\tD'ORO 2 L\t-2,5\t%1\t1").arg(estacion),
            QStringLiteral("RM\t000100001234R\t5001\tCOMBO MATE: YERBA + 2 AGUAS\t-2\t%1\t1").arg(estacion),
        };
        QStringList filas = FilasImpresion();
        EXPECT_TRUE(filas.removeOne(otra));
        EXPECT_EQ(filas, esperadas);

        const auto ventanas = Ventanas();
        ASSERT_EQ(ventanas.size(), 1);
        EXPECT_EQ(ventanas[0]->windowTitle(), QStringLiteral("DETALLE ORDEN DE ENTREGA - RM 000100001234R / 1"));
        EXPECT_TRUE(ventanas[0]->isVisible());
        EXPECT_TRUE(ventanas[0]->testAttribute(Qt::WA_DeleteOnClose));
        // Deleted here so that the next pass again finds exactly one window.
        delete ventanas[0];
    }
    EXPECT_TRUE(detalles.isEmpty());
}

TEST_F(Ver, DosVerDejanDosVentanasConPaginasDistintas)
{
    Renglon(QStringLiteral("RM"), QStringLiteral("000100001234R 1"));
    ventana_->ListView1_DblClick();
    ventana_->ListView1_DblClick();
    const auto ventanas = Ventanas();
    ASSERT_EQ(ventanas.size(), 2);
    // With a shared page file, the second window would overwrite the page the first one shows.
    EXPECT_NE(ventanas[0]->ArchivoHTML, ventanas[1]->ArchivoHTML);
}

TEST_F(Ver, SinFilaElegidaNoHaceNada)
{
    Renglon(QStringLiteral("RM"), QStringLiteral("000100001234R 1"), false);
    ventana_->CmdVer_Click();
    EXPECT_TRUE(Ventanas().isEmpty());
    EXPECT_TRUE(detalles.isEmpty());
    // The two rows are the fixture's own 9999 and 8888, so nothing was copied or removed.
    EXPECT_EQ(FilasImpresion().size(), 2);
}

TEST_F(Ver, ComprobanteEnteroAbreElDetalle)
{
    struct Caso {
        const char* tc;
        const char* esperado;
    };
    const Caso casos[] = {
        {"fcc", "fcc 0001 00000101 A compra"}, {"FPC", "FPC 0001 00000101 A compra"},
        {"NCC", "NCC 0001 00000101 A compra"}, {"NDC", "NDC 0001 00000101 A compra"},
        {"OC", "OC 0001 00000101 A compra"},   {"rmc", "rmc 0001 00000101 A compra"},
        {"RM", "RM 0001 00000101 A venta"},    {"FC", "FC 0001 00000101 A venta"},
    };
    for (const Caso& c : casos) {
        ventana_->ListView1->ListItems().Clear();
        detalles.clear();
        // The blanks around the number must be trimmed before it is split 4 + 8 + 1:
        // "000100000101A" gives 0001, 00000101 and A. The type is passed on as written, yet "fcc"
        // and "rmc" still count as purchases.
        Renglon(QLatin1String(c.tc), QStringLiteral(" 000100000101A "));
        ventana_->CmdVer_Click();
        EXPECT_EQ(detalles, QStringList{QLatin1String(c.esperado)}) << c.tc;
    }
    EXPECT_TRUE(Ventanas().isEmpty());
    EXPECT_EQ(FilasImpresion().size(), 2);
}

TEST_F(Ver, SinLineasPendientesDejaLasFilasYAbreLaVentana)
{
    Renglon(QStringLiteral("RM"), QStringLiteral("000100001234R 7"));
    ventana_->CmdVer_Click();
    // Complement 7 has no lines, so even this station's old row stays.
    EXPECT_EQ(FilasImpresion().size(), 2);
    ASSERT_EQ(Ventanas().size(), 1);
    EXPECT_EQ(Ventanas()[0]->windowTitle(), QStringLiteral("DETALLE ORDEN DE ENTREGA - RM 000100001234R / 7"));
}

TEST_F(Ver, ElErrorDelLoteSeMuestraYLaVentanaAbreIgual)
{
    base_->ejecuta(QStringLiteral("DROP TABLE AUX_MV_CPTE"));
    // The expected message is announced before the click that raises it.
    mensajes.esperaMensajes(1);
    Renglon(QStringLiteral("RM"), QStringLiteral("000100001234R 1"));
    ventana_->CmdVer_Click();
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QStringLiteral("AUX_MV_CPTE"), Qt::CaseInsensitive))
        << mensajes.mensajes()[0].texto.toStdString();
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 0);
    EXPECT_EQ(Ventanas().size(), 1);
}

TEST_F(Ver, SinServiciosDePaginaNoAbreNada)
{
    serviciosPaginas() = ServiciosPaginas();
    Renglon(QStringLiteral("RM"), QStringLiteral("000100001234R 1"));
    ventana_->CmdVer_Click();
    EXPECT_TRUE(Ventanas().isEmpty());
    // Four copied lines plus the other station's row: the copy takes place even though no window
    // can be opened afterwards.
    EXPECT_EQ(FilasImpresion().size(), 5);
}

TEST_F(Ver, ElComplementoSonSusDosUltimosCaracteres)
{
    Renglon(QStringLiteral("RM"), QStringLiteral("000100001234R 123"));
    // The last two characters of "000100001234R 123" are "23"; for "000100001234R 1" they are "
    // 1", which gives complement 1.
    ventana_->CmdVer_Click();
    ASSERT_EQ(Ventanas().size(), 1);
    EXPECT_EQ(Ventanas()[0]->windowTitle(), QStringLiteral("DETALLE ORDEN DE ENTREGA - RM 000100001234R / 23"));
}
