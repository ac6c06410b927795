// The six trip reports run on the demo trip, the views the account
// statement reads, and the guide the toolbar leaves in "VIAJES".

#include "prueba_impresion_viaje.h"

#include "support/dialogo_impresion.h"

#include <sys/stat.h>

using namespace impresion_viaje;

namespace {

// The sheets of a workbook, in order, as its index names them.
QStringList HojasDelLibro(const QString& ruta)
{
    static const char* guion = R"PY(
import sys, zipfile, re
libro = zipfile.ZipFile(sys.argv[1]).read('xl/workbook.xml').decode()
for nombre in re.findall(r'<sheet [^>]*name="([^"]*)"', libro):
    print(nombre)
)PY";
    return EjecutaPrograma(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), ruta})
        .split(u'\n', Qt::SkipEmptyParts);
}

// A file's permission bits (owner, group, others).
unsigned Modo(const QString& ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

TEST_F(ReportesDelViaje, LaGuiaListaSusTresComprobantesYTotales)
{
    for (const QString& reporte : {QStringLiteral("V_MV_Viaje"), QStringLiteral("V_MV_Viaje_Mod1")}) {
        SCOPED_TRACE(reporte.toStdString());
        const QStringList r = APdf(reporte, kSeleccionViaje);
        EXPECT_EQ(r.value(0), QStringLiteral("DISTRIBUIDORA DEL SUR S.A. Guia de Carga"));
        EXPECT_EQ(r.value(1), QStringLiteral("AV. SAN MARTIN 1450"));
        EXPECT_EQ(r.value(2), QStringLiteral("BAHIA BLANCA"));
        EXPECT_EQ(r.value(3), QStringLiteral("(0291) 455-1200 ") + Hoy());
        EXPECT_EQ(Con(r, QStringLiteral("Viaje:")),
                  QStringList{QStringLiteral("Viaje: 000100000001X Fecha: ") + Hoy() + QStringLiteral(" Precinto: P-1001")});
        EXPECT_EQ(Con(r, QStringLiteral("Vehiculo:")), QStringList{QStringLiteral("Vehiculo: AB123CD Chofer: 1 GOMEZ")});
        EXPECT_EQ(Con(r, QStringLiteral("000100000")),
                  (QStringList{QStringLiteral("Viaje: 000100000001X Fecha: ") + Hoy() + QStringLiteral(" Precinto: P-1001"),
                               QStringLiteral("FC 000100000090A K001 KIOSCO LA ESTACION 3,00 60,00 0,20 22.000,00"),
                               QStringLiteral("FC 000100000091A M001 MINIMERCADO SAN JOSE 4,00 80,00 0,30 18.500,00"),
                               QStringLiteral("RM 000100000190R M001 MINIMERCADO SAN JOSE 12,00 210,00 0,90 0,00")}));
        EXPECT_EQ(Con(r, QStringLiteral("Totales")),
                  QStringList{QStringLiteral("Comprobantes: 3 Totales del viaje 19,00 350,00 1,40 40.500,00")});
        EXPECT_EQ(Con(r, QStringLiteral("Firma")), QStringList{QStringLiteral("Firma del chofer")});
    }
}

TEST_F(ReportesDelViaje, LaGuiaAlternativaMuestraLosArticulosDeCadaComprobante)
{
    const QStringList r = APdf(QStringLiteral("V_MV_Viaje_Mod1"), kSeleccionViaje);
    EXPECT_EQ(Despues(r, QStringLiteral("FC 000100000090A K001 KIOSCO LA ESTACION 3,00 60,00 0,20 22.000,00"), 4),
              (QStringList{QStringLiteral("MITRE 455 SAN MIGUEL"), QStringLiteral("1001 ACEITE GIRASOL 1.5 L UN 6,00"),
                           QStringLiteral("1002 YERBA MATE 1 KG UN 10,00"),
                           QStringLiteral("FC 000100000091A M001 MINIMERCADO SAN JOSE 4,00 80,00 0,30 18.500,00")}));
    EXPECT_EQ(Con(r, QStringLiteral("AGUA MINERAL")), QStringList{QStringLiteral("2001 AGUA MINERAL 2 L UN 24,00")});
}

TEST_F(ReportesDelViaje, ElConsolidadoSumaCadaArticuloDelViaje)
{
    const QStringList r = APdf(QStringLiteral("V_MV_Viaje_consolidado"), kSeleccionViaje, QStringLiteral("Consolidado "));
    EXPECT_EQ(r.value(0), QStringLiteral("DISTRIBUIDORA DEL SUR S.A. Consolidado de Articulos"));
    EXPECT_EQ(r.value(1), QStringLiteral("AV. SAN MARTIN 1450 Consolidado"));
    EXPECT_EQ(Despues(r, QStringLiteral("Articulo Descripcion Unidad Cantidad"), 5),
              (QStringList{QStringLiteral("1001 ACEITE GIRASOL 1.5 L UN 18,00"), QStringLiteral("1002 YERBA MATE 1 KG UN 10,00"),
                           QStringLiteral("2001 AGUA MINERAL 2 L UN 24,00"), QStringLiteral("3001 QUESO CREMOSO X KG KG 5,50"),
                           QStringLiteral("Articulos: 4")}));
}

TEST_F(ReportesDelViaje, ElConsolidadoPorFamiliaLlevaSubtotales)
{
    const QStringList r = APdf(QStringLiteral("V_MV_Viaje_consolidado_Mod1"), kSeleccionViaje);
    EXPECT_EQ(Despues(r, QStringLiteral("Articulo Descripcion Unidad Cantidad"), 10),
              (QStringList{QStringLiteral("Familia: 1 ALMACEN"), QStringLiteral("1001 ACEITE GIRASOL 1.5 L UN 18,00"),
                           QStringLiteral("1002 YERBA MATE 1 KG UN 10,00"), QStringLiteral("3001 QUESO CREMOSO X KG KG 5,50"),
                           QStringLiteral("Subtotal familia 33,50"), QStringLiteral("Familia: 2 BEBIDAS"),
                           QStringLiteral("2001 AGUA MINERAL 2 L UN 24,00"), QStringLiteral("Subtotal familia 24,00"),
                           QStringLiteral("Articulos: 4"), QStringLiteral("Pagina 1 de 1")}));
}

TEST_F(ReportesDelViaje, ElConsolidadoDePedidosSoloSumaLosPedidosDelViaje)
{
    // The demo trip carries no order: the list is empty; an order on it is summed.
    QStringList r = APdf(QStringLiteral("V_MV_Viaje_consolidadoNP"), kSeleccionViaje);
    EXPECT_TRUE(Con(r, QStringLiteral("UN ")).isEmpty()) << r.join(u'\n').toStdString();

    base_->ejecuta(QStringLiteral(
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, "
        "IDCOMPLEMENTO_ORIGEN) VALUES ('A001', 'VJ', '0001', '00000001', 'X', 'NP', '000100000001X', '000100000500A', '0')\n"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, DESCRIPCION, IDUNIDAD, "
        "CANTIDAD) VALUES ('NP', '000100000500A', 0, 1, '1002', 'YERBA MATE 1 KG', 'UN', 7)"));
    r = APdf(QStringLiteral("V_MV_Viaje_consolidadoNP"), kSeleccionViaje);
    EXPECT_EQ(Con(r, QStringLiteral("UN ")), QStringList{QStringLiteral("1002 YERBA MATE 1 KG UN 7,00")});
}

TEST_F(ReportesDelViaje, LaCuentaCorrienteDeLosClientesDelViaje)
{
    const QString antes30 = QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy"));
    const QString antes20 = QDate::currentDate().addDays(-20).toString(QStringLiteral("dd/MM/yyyy"));
    const QString venc15 = QDate::currentDate().addDays(-15).toString(QStringLiteral("dd/MM/yyyy"));
    const QString venc5 = QDate::currentDate().addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));
    const QString viejaK = QStringLiteral("FC 000100000080A ") + antes30 + u' ' + venc15 + QStringLiteral(" $ 15.000,00 15.000,00");
    const QString viejaM = QStringLiteral("FC 000100000180A ") + antes20 + u' ' + venc5 + QStringLiteral(" $ 42.000,00 30.000,00");

    QStringList r = APdf(QStringLiteral("V_MV_VIAJE_MODCTACTE"), kSeleccionCuenta, QString());
    EXPECT_EQ(r.value(0), QStringLiteral("DISTRIBUIDORA DEL SUR S.A. Cuenta Corriente de Clientes"));
    EXPECT_EQ(Con(r, QStringLiteral("Cliente:")),
              (QStringList{QStringLiteral("Cliente: K001 KIOSCO LA ESTACION"), QStringLiteral("Cliente: M001 MINIMERCADO SAN JOSE")}));
    EXPECT_EQ(Con(r, QStringLiteral("000100000080A")), QStringList{viejaK});
    EXPECT_EQ(Con(r, QStringLiteral("000100000180A")), QStringList{viejaM});
    // The invoices paid in full by their receipts are not open: the trip's
    // own one among them, which its list shows "PAGO".
    EXPECT_TRUE(Con(r, QStringLiteral("000100000070A")).isEmpty());
    EXPECT_TRUE(Con(r, QStringLiteral("000100000090A")).isEmpty());
    EXPECT_EQ(Con(r, QStringLiteral("000100000103A")).size(), 1);

    r = APdf(QStringLiteral("V_MV_VIAJE_MODCTACTE"),
             QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('") + Hoy()
                 + QStringLiteral("') AND  {VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'"),
             QString());
    EXPECT_EQ(Con(r, QStringLiteral("FC ")), (QStringList{viejaK, viejaM}));
    EXPECT_TRUE(Con(r, Hoy() + u' ').filter(QStringLiteral("FC ")).isEmpty());
    EXPECT_EQ(Con(r, QStringLiteral("Saldo del cliente")),
              (QStringList{QStringLiteral("Saldo del cliente 15.000,00"), QStringLiteral("Saldo del cliente 30.000,00")}));
    EXPECT_EQ(Con(r, QStringLiteral("Total general")), QStringList{QStringLiteral("Total general 45.000,00")});
}

TEST_F(ReportesDelViaje, LaGuiaDesdeLaLineaDeOrdenes)
{
    const QString herramienta = QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../tools/reparto-bd/reparto-bd")));
    const QString pdf = salidas_.filePath(QStringLiteral("guia.pdf"));
    EjecutaPrograma(herramienta, {QStringLiteral("reporte"), base_->ruta(), kReportes + QStringLiteral("/V_MV_Viaje.rpt"), pdf,
                          QStringLiteral("--seleccion"), kSeleccionViaje, QStringLiteral("--formula"),
                          QStringLiteral("NombreEmpresa = 'DISTRIBUIDORA DEL SUR S.A.'")});
    const QStringList r = Renglones(TextoPdf(pdf));
    EXPECT_EQ(r.value(0), QStringLiteral("DISTRIBUIDORA DEL SUR S.A. Guia de Carga"));
    EXPECT_EQ(Con(r, QStringLiteral("Totales")),
              QStringList{QStringLiteral("Comprobantes: 3 Totales del viaje 19,00 350,00 1,40 40.500,00")});
}

TEST_F(ReportesDelViaje, ImprimirViajeEnPantallaYEnHojaDeCalculo)
{
    SalidaGrabada salida;
    frmReparto& v = Viaje();
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje");
    v.ImprimirViaje(QString(), gPrint->DestinoPantalla(), false);
    ASSERT_EQ(salida.trabajos.size(), 1u);
    EXPECT_EQ(salida.trabajos[0].destino, QStringLiteral("pantalla"));
    EXPECT_TRUE(salida.trabajos[0].volcado.contains(QStringLiteral("DISTRIBUIDORA DEL SUR S.A.")));
    EXPECT_TRUE(salida.trabajos[0].volcado.contains(QStringLiteral("000100000190R")));

    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje_consolidado");
    v.ImprimirViaje(QStringLiteral("Consolidado"), gPrint->DestinoArchivo(), false);
    const QString hoja = Carpeta() + QStringLiteral("/Consolidado_000100000001X.xlsx");
    const QStringList celdas = CeldasHoja(hoja).split(u'\n');
    for (const char* celda : {"B5 s 000100000001X", "A6 s Articulo", "H6 s Cantidad", "A7 s 1001",
                              "C7 s ACEITE GIRASOL 1.5 L", "H7 n 18", "A10 s 3001", "H10 n 5.5", "D11 n 4"})
        EXPECT_TRUE(celdas.contains(QString::fromUtf8(celda))) << celda;
    EXPECT_EQ(abiertos_, QStringList{QFileInfo(Carpeta()).absoluteFilePath()});
    EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files), QStringList{QStringLiteral("Consolidado_000100000001X.xlsx")});
    // A workbook named for what it is, its sheet for its report, and as
    // open to others as any file the program makes.
    EXPECT_EQ(HojasDelLibro(hoja), QStringList{QStringLiteral("Consolidado de Articulos")});
    EXPECT_EQ(Modo(hoja), archivos::ModoArchivoNuevo());
}

// The trip report to "Impresora" with "print to file" chosen in Qt's print
// dialog: the PDF at the chosen name.
TEST_F(ReportesDelViaje, LaGuiaALaImpresoraConImprimirAArchivoEscribeElPdf)
{
    ui::MensajesQt qt;
    ui::instalaServicio(&qt);
    frmReparto& v = Viaje();
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje");
    const QString pdf = salidas_.filePath(QStringLiteral("guia elegida.pdf"));
    bool respondido = false;
    RespondeDialogoImpresion({pdf}, respondido);
    v.ImprimirViaje(QString(), gPrint->DestinoImpresora(), false);
    ui::instalaServicio(&mensajes_);
    EXPECT_TRUE(respondido);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(FallaQpdf(pdf), QString());
    EXPECT_EQ(Renglones(TextoPdf(pdf)).value(0), QStringLiteral("DISTRIBUIDORA DEL SUR S.A. Guia de Carga"));
}

// The views the account statement reads, on an empty database: each
// document's balance is what its balance rows add up to, as the trip lists
// read it, whatever links name the document.
TEST(VistasCuentaViaje, SaldosAbiertosDeLosComprobantes)
{
    BasePrueba base;
    const auto documento = [&](const char* tc, const char* id, int complemento, const char* fecha, const char* cuenta,
                               const char* nombre, const char* importe, int anulada, const char* vencimiento = nullptr) {
        const QString i = QLatin1String(id);
        base.ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, IDCOMPLEMENTO, FECHA, "
                                    "FechaVencimiento, CUENTA, NOMBRE, IMPORTE, ANULADA, Moneda) VALUES ('%1', '%2', '%3', "
                                    "'%4', '%5', %6, '%7', %8, '%9', '%10', %11, %12, '$')")
                         .arg(QLatin1String(tc), i, i.left(4), i.mid(4, 8), i.mid(12, 1)).arg(complemento)
                         .arg(QLatin1String(fecha),
                              vencimiento ? QStringLiteral("'%1'").arg(QLatin1String(vencimiento)) : QStringLiteral("NULL"),
                              QLatin1String(cuenta), QLatin1String(nombre), QLatin1String(importe))
                         .arg(anulada));
    };
    const auto saldo = [&](const char* tc, const char* id, int cuota, const char* importe, const char* resto) {
        const QString i = QLatin1String(id);
        base.ejecuta(QStringLiteral("INSERT INTO VE_CPTES_SALDOS_TODOS (tc, sucursal, numero, letra, cuota, importe, saldo) "
                                    "VALUES ('%1', '%2', '%3', '%4', %5, %6, %7)")
                         .arg(QLatin1String(tc), i.left(4), i.mid(4, 8), i.mid(12, 1)).arg(cuota)
                         .arg(QLatin1String(importe), QLatin1String(resto)));
    };
    // Two instalments, 30 of each still owed.
    documento("FC", "000100000001A", 0, "2026-12-01", "C1", "UNO", "100", 0, "2026-12-20");
    saldo("FC", "000100000001A", 1, "50", "30");
    saldo("FC", "000100000001A", 2, "50", "30");
    // Owed in full; its complement is no document of its own.
    documento("FC", "000100000002A", 0, "2026-12-02", "C1", "UNO", "200", 0);
    documento("FC", "000100000002A", 1, "2026-12-02", "C1", "UNO", "50", 0);
    saldo("FC", "000100000002A", 1, "200", "200");
    // A credit note counts against the customer.
    documento("NC", "000100000003A", 0, "2026-12-03", "C1", "UNO", "30", 0);
    saldo("NC", "000100000003A", 1, "30", "30");
    // Annulled: owes nothing.
    documento("FC", "000100000004A", 0, "2026-12-04", "C1", "UNO", "40", 1);
    saldo("FC", "000100000004A", 1, "40", "40");
    documento("RM", "000100000005R", 0, "2026-12-05", "C1", "UNO", "0", 0);
    // Paid (balance 0), and without a balance row: the trip lists show both paid.
    documento("FC", "000100000006A", 0, "2026-12-06", "C2", "DOS", "75", 0);
    saldo("FC", "000100000006A", 1, "75", "0");
    documento("FC", "000100000008A", 0, "2026-12-08", "C2", "DOS", "150", 0);
    // A pro-forma invoice half owed.
    documento("FP", "000100000007A", 0, "2026-12-07", "C2", "DOS", "90", 0);
    saldo("FP", "000100000007A", 1, "90", "45");
    base.ejecuta(QStringLiteral(
        // A receipt's link and the trip's links change no balance row.
        "INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES "
        "('C1', 'CB', 'FC', '000100000001X', '000100000002A', 40)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE) VALUES "
        "('C1', 'VJ', 'FC', '000100000009X', '000100000002A', '0', 200)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE) VALUES "
        "('C2', 'VJ', 'FC', '000100000009X', '000100000006A', '0', 75)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE) VALUES "
        "('C1', 'VJ', 'RM', '000100000009X', '000100000005R', '0', 0)"));

    EXPECT_EQ(base.filas(QStringLiteral("SELECT CUENTA, TC, IDCOMPROBANTE, VENCIMIENTO, TOTAL, SALDO, MONEDA "
                                         "FROM VE_CPTES_SALDOS_TODOS_MONEDA ORDER BY IDCOMPROBANTE")),
              (QStringList{QStringLiteral("C1\tFC\t000100000001A\t2026-12-20\t100\t60\t$"),
                           QStringLiteral("C1\tFC\t000100000002A\t2026-12-02\t200\t200\t$"),
                           QStringLiteral("C1\tNC\t000100000003A\t2026-12-03\t-30\t-30\t$"),
                           QStringLiteral("C2\tFP\t000100000007A\t2026-12-07\t90\t45\t$")}));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT NRO_VIAJE, CUENTA, NOMBRE FROM VT_VIAJESCTA ORDER BY CUENTA")),
              (QStringList{QStringLiteral("000100000009X\tC1\tUNO"), QStringLiteral("000100000009X\tC2\tDOS")}));
}

} // namespace

TEST_F(ReportesDelViaje, ReporteDejaLaGuiaEnLaCarpetaViajes)
{
    SalidaGrabada salida;
    frmReparto& v = Carga();
    Campo("SUCURSAL")->setText(QStringLiteral("1"));
    Campo("LETRA")->setText(QStringLiteral("X"));
    Valida("NUMERO", QStringLiteral("1"));
    const auto anterior = frmReparto::fijaMuestraImpresion([](FrmImpresion& f) {
        f.ChkTipo(0)->setCheckState(Qt::Checked);
        f.OptDestino(2)->setChecked(true);
        f.ChkTipo(1)->setCheckState(Qt::Checked);
        f.OptDestinoCons(0)->setChecked(true);
        f.CmdAceptar->click();
    });
    v.UtilDex1_click(QStringLiteral("REPORTE"));
    frmReparto::fijaMuestraImpresion(anterior);
    EXPECT_TRUE(QFileInfo::exists(Carpeta() + QStringLiteral("/_000100000001X.xlsx")));
    ASSERT_EQ(salida.trabajos.size(), 1u);
    EXPECT_EQ(salida.trabajos[0].destino, QStringLiteral("pantalla"));
}
