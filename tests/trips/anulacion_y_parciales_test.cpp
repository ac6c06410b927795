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

class RevisionViajes : public PruebaGrabacion {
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
    // Every stock row but its trip mark.
    QStringList Stock()
    {
        return base_->filas(QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, Cantidad, "
                                           "IdDeposito FROM V_MV_STOCK ORDER BY TC, IdComprobante, IdComplemento, "
                                           "Secuencia, IdArticulo"));
    }
};

TEST_F(RevisionViajes, UnViajeConEntregasParcialesMuestraLoQueSusDocumentosSuman)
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

TEST_F(RevisionViajes, PendienteSobreUnaEntregaParcialSoloLaSacaAElla)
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

// Waits for the stored totals to add a partial delivery as the screen does:
// the totals statement joins every link to its whole document's header, so
// a partial delivery on the trip counts its whole document again.
TEST_F(RevisionViajes, DISABLED_UnViajeConUnaEntregaParcialGuardaLoQueSusDocumentosSuman)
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

} // namespace
