// A trip holding partial deliveries keeps the totals of what it carries, and
// annulling a trip with "DescargaStockxReparto" takes back only the stock its
// save moved: every trip invariant holds over all rows after each command.

#include "invariantes_viaje.h"
#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kClave = QStringLiteral("000100000050X");

class ParcialesYAnulacion : public PruebaGrabacion {
protected:
    void Teclea(const char* dataField, const QString& texto)
    {
        QLineEdit* campo = Campo(dataField);
        campo->setFocus();
        campo->setText(texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // A new trip 50 with its pool listed.
    frmReparto& Nuevo()
    {
        frmReparto& v = Carga();
        QTest::keyClick(&v, Qt::Key_F3);
        Teclea("NUMERO", QStringLiteral("50"));
        v.CmdCargarCptes->click();
        return v;
    }
    void Tilda(frmReparto& v, long fila)
    {
        v.ListView1->model()->setData(v.ListView1->model()->index(int(fila - 1), 0), Qt::Checked, Qt::CheckStateRole);
    }
    void Comprueba(frmReparto& v)
    {
        EXPECT_EQ(Infracciones(*base_), QStringList());
        EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
    }
    // Stock the sale posted for document `documento` (an invoice of the
    // pool), free of any trip: one row per line, in complement
    // `complemento`, each line's quantity (`porLinea` false) or one unit.
    void StockDeLaVenta(const QString& documento, int complemento, bool porLinea)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                                      "IdDeposito, IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD) SELECT TC, "
                                      "IDCOMPROBANTE, %2, Secuencia, GETDATE(), '   1', IdArticulo, '', 'UN', %3, %3 FROM "
                                      "V_MV_CPTEINSUMOS WHERE TC = 'FC' AND IDCOMPROBANTE = '%1' AND IDCOMPLEMENTO = 0")
                           .arg(documento)
                           .arg(complemento)
                           .arg(porLinea ? QStringLiteral("-Cantidad") : QStringLiteral("-1")));
    }
    // The pool's rows of document `documento`, by their document cell.
    QStringList FilasDe(frmReparto& v, const QString& documento)
    {
        QStringList filas;
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
            if (v.ListView1->ListItems(i).SubItems(2).contains(documento))
                filas << v.ListView1->ListItems(i).SubItems(2);
        return filas;
    }
    // Every stock row but its trip mark.
    QStringList Stock()
    {
        return base_->filas(QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, Cantidad, "
                                           "IdDeposito FROM V_MV_STOCK ORDER BY TC, IdComprobante, IdComplemento, "
                                           "Secuencia, IdArticulo"));
    }
};

TEST_F(ParcialesYAnulacion, UnViajeConEntregasParcialesMuestraLoQueSusDocumentosSuman)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    ASSERT_EQ(Infracciones(*base_), QStringList());
    frmReparto& v = Nuevo();
    // The whole pool ticked adds each document once.
    v.CmTodos->click();
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
    v.CmdBorrar->click();

    // So does trip 1 of the demo with a partial delivery of one of its own
    // documents beside it.
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', SUCURSAL, NUMERO, "
                                  "LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, 0, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, '7' FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                  "'000100000001X' AND TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN = '000100000090A'"));
    Teclea("NUMERO", QStringLiteral("1"));
    ASSERT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
    // Each link a row of its own, each counted once, the partial delivery by
    // what it carries.
    EXPECT_EQ(v.ListView1->ListItems().Count(), long(EnlacesDe(*base_, v.ClaveMostrada).size()));
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

TEST_F(ParcialesYAnulacion, PendienteSobreUnaEntregaParcialSoloLaSacaAElla)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    // Trip 1 of the demo carries, beside its whole documents, a partial
    // delivery of one of them.
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', SUCURSAL, NUMERO, "
                                  "LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, 0, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, '7' FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                  "'000100000001X' AND TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN = '000100000090A'"));
    const QStringList enlaces = EnlacesDe(*base_, QStringLiteral("000100000001X"));
    frmReparto& v = Carga();
    Teclea("NUMERO", QStringLiteral("1"));
    ASSERT_EQ(v.ListView1->ListItems().Count(), long(enlaces.size()));
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        ElementoLista fila = v.ListView1->ListItems(i);
        fila.setSelected(fila.SubItems(2).trimmed() == QLatin1String("000100000090A 7"));
    }
    v.CmdPendiente->click();

    // Only the partial delivery's link went; its whole document stays on
    // the trip, at -2, with its stock.
    QStringList quedan = enlaces;
    quedan.removeAll(QStringLiteral("FC\t000100000090A\t7"));
    EXPECT_EQ(quedan.size(), enlaces.size() - 1);
    EXPECT_EQ(EnlacesDe(*base_, QStringLiteral("000100000001X")), quedan);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = "
                                          "'000100000090A' AND IDCOMPLEMENTO = 0"))
                  .toInt(),
              -2);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT DISTINCT ControladoPor FROM V_MV_STOCK WHERE TC = 'FC' AND "
                                          "IdComprobante = '000100000090A' AND IdComplemento = 0")),
              QStringList{QStringLiteral("VJ 000100000001X")});
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
    EXPECT_EQ(v.ListView1->ListItems().Count(), long(quedan.size()));
}

// A partial delivery on the trip counts its own header (here none), never its
// whole document again.
TEST_F(ParcialesYAnulacion, UnViajeConUnaEntregaParcialGuardaLoQueSusDocumentosSuman)
{
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', SUCURSAL, NUMERO, "
                                  "LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, 0, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, '7' FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                  "'000100000001X' AND TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN = '000100000090A'"));
    frmReparto& v = Carga();
    Teclea("NUMERO", QStringLiteral("1"));
    ASSERT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
    // A document of the pool scanned in: the stored totals are worked out again.
    Teclea("BTC", QStringLiteral("FC000100000101A"));
    ASSERT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = "
                                          "'000100000101A'"))
                  .toInt(),
              -2);
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

// Purchase delivery notes and invoices on a trip count as documents only: the
// stored totals a take-off works out again leave their figures out.
TEST_F(ParcialesYAnulacion, LasComprasEnUnViajeSoloCuentanComoDocumentos)
{
    for (const char* tc : {"RMC", "FCC"}) {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, "
                                      "FECHA, CUENTA, NOMBRE, IDPALM, IDREPARTO, IMPORTE, KG, BL, M3) VALUES ('%1', "
                                      "'000100000777A', 0, '0001', '00000777', 'A', GETDATE(), 'K001', 'PROVEEDOR', '', "
                                      "-2, 1000, 125, 7, 0.75)")
                           .arg(QLatin1String(tc)));
        base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                      "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                      "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('K001', 'VJ', '0001', "
                                      "'00000001', 'X', '%1', '0001', '00000777', 'A', 1000, '000100000001X', "
                                      "'000100000777A', '0')")
                           .arg(QLatin1String(tc)));
    }
    frmReparto& v = Carga();
    Teclea("NUMERO", QStringLiteral("1"));
    ASSERT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        ElementoLista fila = v.ListView1->ListItems(i);
        fila.setSelected(fila.SubItems(2).trimmed() == QLatin1String("000100000091A"));
    }
    v.CmdPendiente->click();

    ASSERT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = "
                                          "'000100000091A'"))
                  .toInt(),
              -1);
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

// When a whole document leaves a trip that keeps a partial delivery of it,
// the partial delivery's stock rows stay the trip's.
TEST_F(ParcialesYAnulacion, PendienteSobreElDocumentoEnteroDejaElStockDeSuEntregaParcial)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', SUCURSAL, NUMERO, "
                                  "LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, 0, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, '7' FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                  "'000100000001X' AND TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN = '000100000090A'"));
    // The partial delivery's goods, tied to the trip that carries them.
    for (int secuencia : {1, 2})
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                                      "IdDeposito, IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD) VALUES "
                                      "('FC', '000100000090A', 7, %1, GETDATE(), '   1', '7002', 'VJ 000100000001X', "
                                      "'UN', -1, -1)")
                           .arg(secuencia));
    ASSERT_EQ(Infracciones(*base_), QStringList());
    frmReparto& v = Carga();
    Teclea("NUMERO", QStringLiteral("1"));
    ASSERT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        ElementoLista fila = v.ListView1->ListItems(i);
        fila.setSelected(fila.SubItems(2).trimmed() == QLatin1String("000100000090A"));
    }
    v.CmdPendiente->click();

    ASSERT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = "
                                          "'000100000090A' AND IDCOMPLEMENTO = 0"))
                  .toInt(),
              -1);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IdComplemento, ISNULL(ControladoPor, '') FROM V_MV_STOCK WHERE TC = "
                                          "'FC' AND IdComprobante = '000100000090A' ORDER BY IdComplemento, Secuencia")),
              (QStringList{QStringLiteral("0\t"), QStringLiteral("0\t"), QStringLiteral("7\tVJ 000100000001X"),
                           QStringLiteral("7\tVJ 000100000001X")}));
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

// The pool's counters count every ticked document once from its own header:
// also one whose customer has lost its zone row since the pool was listed,
// and one with a partial delivery's header beside its own.
struct CasoContadores {
    const char* nombre;
    const char* cambio;
};

void PrintTo(const CasoContadores& c, std::ostream* os) { *os << c.nombre; }

class ContadoresDelPozo : public ParcialesYAnulacion, public ::testing::WithParamInterface<CasoContadores> {};

TEST_P(ContadoresDelPozo, CuentanCadaDocumentoMarcadoUnaVez)
{
    frmReparto& v = Nuevo();
    long fila = 0;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
        if (v.ListView1->ListItems(i).SubItems(2).trimmed() == QLatin1String("000100000101A"))
            fila = i;
    ASSERT_GT(fila, 0);
    base_->ejecuta(QString::fromUtf8(GetParam().cambio));
    Tilda(v, fila);

    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("1"));
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
    v.CmTodos->click();
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ContadoresDelPozo,
    ::testing::Values(
        CasoContadores{"cliente_sin_zona", "DELETE FROM MA_CUENTASADIC WHERE Codigo = 'A001'"},
        CasoContadores{"con_cabecera_de_entrega_parcial",
                       "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
                       "NOMBRE, IDPALM, IDREPARTO, IMPORTE, KG, BL, M3) SELECT TC, IDCOMPROBANTE, 1, SUCURSAL, NUMERO, "
                       "LETRA, FECHA, CUENTA, NOMBRE, '', 0, 10, 3, 1, 0.05 FROM V_MV_CPTE WHERE TC = 'FC' AND "
                       "IDCOMPROBANTE = '000100000101A' AND IDCOMPLEMENTO = 0"}),
    [](const ::testing::TestParamInfo<CasoContadores>& i) { return std::string(i.param.nombre); });

// Annulling a trip with "DescargaStockxReparto" takes back the stock its save
// posted and frees, whole, the stock a document had before the trip.
TEST_F(ParcialesYAnulacion, AnularConDescargaConservaElStockAnteriorAlViaje)
{
    Configura(QStringLiteral("DescargaStockxReparto"), QStringLiteral("SI"));
    // FC 102B's goods left the deposit before any trip; FC 101A has none yet.
    for (int secuencia : {1, 2})
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                                      "IdDeposito, IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD) VALUES "
                                      "('FC', '000100000102B', 0, %1, GETDATE(), '   1', '7002', '', 'UN', -%1, -%1)")
                           .arg(secuencia));
    ASSERT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE IdComprobante = '000100000101A'")).toInt(), 0);
    const QStringList antes = Stock();
    frmReparto& v = Nuevo();
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        const QString id = v.ListView1->ListItems(i).SubItems(2).trimmed();
        if (id == QLatin1String("000100000101A") || id == QLatin1String("000100000102B"))
            Tilda(v, i);
    }
    ASSERT_EQ(Marcados(v).size(), 2u);
    const QString clave = v.ClaveViaje();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(EnlacesDe(*base_, clave).size(), 2);
    ASSERT_GT(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE IdComprobante = '000100000101A'")).toInt(), 0);
    EXPECT_EQ(Infracciones(*base_), QStringList());

    Teclea("NUMERO", QString::number(clave.mid(4, 8).toLong()));
    ASSERT_EQ(v.ClaveMostrada, clave);
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.UtilDex1_click(QStringLiteral("BORRAR"));

    ASSERT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(clave)).toInt(), 1);
    // What the save posted is gone; everything else is as it was, untied.
    EXPECT_EQ(Stock(), antes);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT DISTINCT ISNULL(ControladoPor, '') FROM V_MV_STOCK WHERE "
                                          "IdComprobante = '000100000102B'")),
              QStringList{QString()});
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

// A ticked partial delivery puts its own header (when it has one) on the trip;
// a whole document leaves its partial deliveries' headers as they were.
struct CasoEncabezado {
    const char* nombre;
    const char* documento;
    int complemento;  // the partial delivery that has a header of its own
    const char* cuenta;
    const char* celda;
    const char* estado;
    int estadoEsperado;  // that header's state after the save
    bool leido = false;  // scanned into the stored trip 1 instead of ticked
};

void PrintTo(const CasoEncabezado& c, std::ostream* os) { *os << c.nombre; }

class EncabezadoDeLaEntrega : public ParcialesYAnulacion, public ::testing::WithParamInterface<CasoEncabezado> {};

TEST_P(EncabezadoDeLaEntrega, SigueALoQueElViajeLleva)
{
    const CasoEncabezado& c = GetParam();
    const QString documento = QString::fromUtf8(c.documento);
    // The partial delivery's header, handed over at the counter so far.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, "
                                  "FECHA, CUENTA, NOMBRE, IDPALM, IDREPARTO, IMPORTE, KG, BL, M3) SELECT TC, "
                                  "IDCOMPROBANTE, %2, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, '', 0, 10, 12.5, 2, "
                                  "0.125 FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%1' AND IDCOMPLEMENTO = 0")
                       .arg(documento)
                       .arg(c.complemento));
    ASSERT_EQ(Infracciones(*base_), QStringList());
    frmReparto& v = Carga();
    if (c.leido) {
        Teclea("NUMERO", QStringLiteral("1"));
        ASSERT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
        Teclea("BTC", QStringLiteral("FC") + documento);
    } else {
        QTest::keyClick(&v, Qt::Key_F3);
        Teclea("NUMERO", QStringLiteral("50"));
        ElementoLista fila = v.ListView1->ListItems().Add();
        fila.setSubItems(1, QStringLiteral("FC"));
        fila.setSubItems(2, QString::fromUtf8(c.celda));
        fila.setSubItems(4, QString::fromUtf8(c.cuenta));
        fila.setSubItems(6, QStringLiteral("0"));
        fila.setSubItems(16, QString::fromUtf8(c.estado));
        fila.setChecked(true);
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        ASSERT_EQ(EnlacesDe(*base_, kClave).size(), 1);
    }
    ASSERT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = "
                                          "'%1' AND IDCOMPLEMENTO_ORIGEN = '%2'")
                               .arg(documento, QString::fromUtf8(c.celda).contains(QLatin1Char('>'))
                                                   ? QString::number(c.complemento)
                                                   : QStringLiteral("0")))
                  .toInt(),
              1);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%1' AND "
                                          "IDCOMPLEMENTO = %2")
                               .arg(documento)
                               .arg(c.complemento))
                  .toInt(),
              c.estadoEsperado);
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EncabezadoDeLaEntrega,
    ::testing::Values(CasoEncabezado{"entrega_parcial", "000100000410A", 2, "K001", "  > 000100000410A 2",
                                     "IMPAGO | Parcial 2", -2},
                      CasoEncabezado{"documento_entero", "000100000101A", 1, "A001", "000100000101A", "IMPAGO", 0},
                      CasoEncabezado{"documento_leido", "000100000101A", 1, "A001", "", "", 0, true}),
    [](const ::testing::TestParamInfo<CasoEncabezado>& i) { return std::string(i.param.nombre); });

// A document scanned into a trip joins it whole beside a partial delivery of
// it that a trip carries, this one or another: the partial delivery stays
// where it is, with its stock.
class DocumentoConParcialEnViaje : public ParcialesYAnulacion, public ::testing::WithParamInterface<const char*> {};

TEST_P(DocumentoConParcialEnViaje, EntraEnteroYLaParcialSigueEnSuViaje)
{
    const QString suViaje = QString::fromUtf8(GetParam());
    // An open trip of its own, empty, when the partial delivery is not on trip 1.
    if (suViaje != QLatin1String("000100000001X"))
        base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, Total_kilos, Total_bultos, "
                                      "Total_m3) VALUES ('VJ', '%1', GETDATE(), 0, 0, 0)")
                           .arg(suViaje));
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('A001', 'VJ', '%1', '%2', '%3', "
                                  "'FC', '0001', '00000101', 'A', 0, '%4', '000100000101A', '7')")
                       .arg(suViaje.mid(0, 4), suViaje.mid(4, 8), suViaje.mid(12, 1), suViaje));
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
                                  "IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD) VALUES ('FC', "
                                  "'000100000101A', 7, 1, GETDATE(), '   1', '1001', 'VJ %1', 'UN', -4, -4)")
                       .arg(suViaje));
    // The rest of its goods left the deposit before any trip.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
                                  "IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD) VALUES ('FC', "
                                  "'000100000101A', 0, 1, GETDATE(), '   1', '1001', '', 'UN', -6, -6)"));
    ASSERT_EQ(Infracciones(*base_), QStringList());
    frmReparto& v = Carga();
    Teclea("NUMERO", QStringLiteral("1"));
    ASSERT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
    Teclea("BTC", QStringLiteral("FC000100000101A"));

    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE, IDCOMPLEMENTO_ORIGEN FROM MV_APLICACION WHERE TC = 'VJ' "
                                          "AND IDCOMPROBANTE_ORIGEN = '000100000101A' ORDER BY IDCOMPLEMENTO_ORIGEN")),
              (QStringList{QStringLiteral("000100000001X\t0"), suViaje + QStringLiteral("\t7")}));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT ControladoPor FROM V_MV_STOCK WHERE TC = 'FC' AND IdComprobante = "
                                          "'000100000101A' AND IdComplemento = 7"))
                  .toString(),
              QStringLiteral("VJ ") + suViaje);
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Casos, DocumentoConParcialEnViaje,
                         ::testing::Values("000100000001X", "000100000060X"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param[11] == '1' ? "en_el_mismo_viaje" : "en_otro_viaje");
                         });

} // namespace

// With "DescargaStockxReparto", partial deliveries on a trip keep the stock
// the sale posted for them whichever way they go back to the pool (Pendiente
// of one, the annulment of the other), while the whole documents give back
// what the save posted: the whole ledger is as before any trip.
TEST_F(ParcialesYAnulacion, ConDescargaLasEntregasParcialesConservanSuStockHastaElPozo)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    Configura(QStringLiteral("DescargaStockxReparto"), QStringLiteral("SI"));
    // Two documents of the pool handed over in part at the counter: the
    // part's goods left the deposit, in a partial delivery of their own.
    const QStringList conParcial{QStringLiteral("000100000303A"), QStringLiteral("000100000310A")};
    for (const QString& documento : conParcial)
        StockDeLaVenta(documento, 1, false);
    const QStringList antes = Stock();
    frmReparto& v = Nuevo();
    // Each partial delivery ticked once, and every whole document that has
    // none.
    QStringList parciales;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        const ElementoLista fila = v.ListView1->ListItems(i);
        const bool parcial = frmReparto::EsFilaParcial(fila, v.ListView1);
        const bool fuera = parcial ? parciales.contains(fila.SubItems(2)) : conParcial.contains(fila.SubItems(2).trimmed());
        if (parcial && !fuera)
            parciales << fila.SubItems(2);
        v.ListView1->model()->setData(v.ListView1->model()->index(int(i - 1), 0), fuera ? Qt::Unchecked : Qt::Checked,
                                      Qt::CheckStateRole);
    }
    ASSERT_EQ(parciales.size(), 2);
    const QString clave = v.ClaveViaje();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    const long enlazados = long(EnlacesDe(*base_, clave).size());
    ASSERT_GT(enlazados, 2);
    EXPECT_NE(Stock(), antes);
    Comprueba(v);

    // One partial delivery back to the pool: its stock stays.
    Teclea("NUMERO", QString::number(clave.mid(4, 8).toLong()));
    ASSERT_EQ(v.ClaveMostrada, clave);
    const QStringList conTodas = Stock();
    for (const QString& parcial : {parciales.first()}) {
        bool hallada = false;
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
            ElementoLista fila = v.ListView1->ListItems(i);
            const bool esta = fila.SubItems(2).remove(QLatin1Char('>')).simplified() == parcial.simplified().remove(QLatin1Char('>')).simplified();
            fila.setSelected(esta);
            hallada = hallada || esta;
        }
        ASSERT_TRUE(hallada) << parcial.toStdString();
        v.CmdPendiente->click();
    }
    EXPECT_EQ(long(EnlacesDe(*base_, clave).size()), enlazados - 1);
    EXPECT_EQ(Stock(), conTodas);
    Comprueba(v);

    MensajesGuionados::instancia().responde(vb::vbYes);
    v.UtilDex1_click(QStringLiteral("BORRAR"));
    ASSERT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(clave)).toInt(), 1);
    EXPECT_EQ(Stock(), antes);
    Comprueba(v);
}

// A partial delivery of several lines (a stock row each) is one row of the
// pool, ticked once and put on the trip once: no copy of it is refused as
// already on the trip it has just joined.
TEST_F(ParcialesYAnulacion, UnaEntregaParcialDeVariosRenglonesEsUnaFilaDelPozo)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    StockDeLaVenta(QStringLiteral("000100000303A"), 1, false);
    ASSERT_GE(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE IdComprobante = '000100000303A' AND "
                                          "IdComplemento = 1"))
                  .toInt(),
              2);
    frmReparto& v = Nuevo();
    EXPECT_EQ(FilasDe(v, QStringLiteral("000100000303A")),
              (QStringList{QStringLiteral("000100000303A"), QStringLiteral("  > 000100000303A 1")}));

    // Only the partial delivery ticked, and saved.
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
        v.ListView1->model()->setData(v.ListView1->model()->index(int(i - 1), 0),
                                      frmReparto::EsFilaParcial(v.ListView1->ListItems(i), v.ListView1) ? Qt::Checked
                                                                                                        : Qt::Unchecked,
                                      Qt::CheckStateRole);
    const QString clave = v.ClaveViaje();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(EnlacesDe(*base_, clave), QStringList{QStringLiteral("FC\t000100000303A\t1")});
    Comprueba(v);
}

// Stock a whole document of the pool already moved (the sale posted it) is
// that document's, not a partial delivery: the pool lists the document only.
TEST_F(ParcialesYAnulacion, ElStockPropioDeUnDocumentoNoSeListaComoEntregaParcial)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    StockDeLaVenta(QStringLiteral("000100000303A"), 0, true);
    frmReparto& v = Nuevo();
    EXPECT_EQ(FilasDe(v, QStringLiteral("000100000303A")), QStringList{QStringLiteral("000100000303A")});
}
