// The trip save posts a credit note of the lot-tracked cheese 3001 lot by
// lot, from the lot lists its stored line keeps; a credit note whose lot
// quantities do not add up stays out of the trip with none of its stock.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "support/mensajes_guionados.h"
#include "startup/configuracion_precargada.h"
#include "trips/lista_documentos.h"

#include <map>

// Each test stores one credit note, saves a new trip with that note alone ticked, and then reads
// the database back: the stock movements posted for the note, the balance of each lot, and the
// note's IDREPARTO. The cases differ only in the line quantity and the two lot lists given to the
// note. A test that compares balances must read them before the save, since the save changes them.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// Must agree with the branch 0001, number 00000451 and letter A that NotaDeCredito writes as
// separate columns.
const QString kNota = QStringLiteral("000100000451A");

class GrabarLotes : public PruebaGrabacion {
protected:

    // A credit note of the cheese, stored as the document window keeps it:
    // the lots in Nro_Lote and the quantity of each in Nro_Serie.
    void NotaDeCredito(double kilos, const QString& lotes, const QString& cantidades)
    {
        // IDREPARTO starts at -1, the value the note must still have if the trip leaves it out.
        base_->ejecuta(QStringLiteral(
                           "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, "
                           "IDDEPOSITO, UNEGOCIO, IDVENDEDOR, IDREPARTO, ANULADA, IMPORTE) VALUES ('NC', '%1', '0001', "
                           "'00000451', 'A', GETDATE(), 'C001', 'ALMACEN CENTRAL', '   1', '   1', '   1', -1, 0, 100)")
                           .arg(kNota));
        // %2 fills both Cantidad and CantidadUd, which can be equal because Equiv_UDBase is 1. The
        // lot and quantity lists pair up by position: |L001|L002| with |1|3| means 1 of L001 and 3
        // of L002.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, "
                                      "IdArticulo, Descripcion, IdDeposito, IdUnidad, IdUnidadBase, Equiv_UDBase, "
                                      "Cantidad, CantidadUd, Importe, Nro_Lote, Nro_Serie) VALUES ('NC', '%1', 0, 1, "
                                      "'3001', 'QUESO CREMOSO X KG', '   1', 'KG', 'KG', 1, %2, %2, 8900, '%3', '%4')")
                           .arg(kNota)
                           .arg(kilos)
                           .arg(lotes, cantidades));
    }

    // Saves a new trip with the credit note alone ticked.
    void GrabaConLaNota(int mensajesEsperados = 0)
    {
        frmReparto& v = Carga();
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida("NUMERO", QStringLiteral("50"));
        // Rows count from 1. The rows already listed are unticked so that no other document adds
        // messages or stock to the result.
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
            v.ListView1->ListItems(i).setChecked(false);
        // The row is built by hand, so its account C001 and amount 100 repeat what NotaDeCredito
        // stored.
        ElementoLista fila = v.ListView1->ListItems().Add();
        fila.setSubItems(1, QStringLiteral("NC"));
        fila.setSubItems(2, kNota);
        fila.setSubItems(4, QStringLiteral("C001"));
        fila.setSubItems(6, QStringLiteral("100"));
        fila.setChecked(true);
        // Announced before the click, because the messages appear while GRABAR is still running.
        if (mensajesEsperados > 0)
            MensajesGuionados::instancia().esperaMensajes(mensajesEsperados);
        v.UtilDex1_click(QStringLiteral("GRABAR"));
    }

    // Kilograms of the cheese by lot in deposit 1.
    std::map<QString, double> Saldos()
    {
        std::map<QString, double> saldos;
        for (const QString& fila : base_->filas(QStringLiteral("SELECT NroLote, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE "
                                                               "IdArticulo = '3001' AND IdDeposito = '   1'"))) {
            const QStringList c = fila.split(u'\t');
            // Adds rather than assigns, so several rows of one lot give a single balance.
            saldos[c[0]] += c[1].toDouble();
        }
        return saldos;
    }
    QStringList Movimientos()
    {
        // Ordered by Secuencia because the tests compare the rows as an ordered list.
        return base_->filas(QStringLiteral("SELECT NroLote, Cantidad, CantidadUD, ControladoPor FROM V_MV_STOCK "
                                           "WHERE TC = 'NC' AND IdComprobante = '%1' ORDER BY Secuencia")
                                .arg(kNota));
    }
};

TEST_F(GrabarLotes, LaNotaDeCreditoDevuelveCadaLoteConSuCantidad)
{
    NotaDeCredito(4, QStringLiteral("|L001|L002|"), QStringLiteral("|1|3|"));
    const auto antes = Saldos();
    GrabaConLaNota();

    // 1 + 3 matches the line's 4, so one movement per lot is expected, each tied to trip 50
    // through ControladoPor.
    EXPECT_EQ(Movimientos(), (QStringList{QStringLiteral("L001\t1\t1\tVJ 000100000050X"),
                                          QStringLiteral("L002\t3\t3\tVJ 000100000050X")}));
    // The whole map is compared, so a change to any other lot of the cheese in this deposit also
    // fails the test.
    auto esperados = antes;
    esperados[QStringLiteral("L001")] += 1;
    esperados[QStringLiteral("L002")] += 3;
    EXPECT_EQ(Saldos(), esperados);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'NC' AND IDCOMPROBANTE = '%1'")
                               .arg(kNota))
                  .toString(),
              QStringLiteral("-2"));
}

TEST_F(GrabarLotes, UnSoloLoteSinCantidadesRecibeLaLineaEntera)
{
    // With one lot and no quantity list, the full 2 of the line go to L001.
    NotaDeCredito(2, QStringLiteral("|L001|"), QString());
    GrabaConLaNota();
    EXPECT_EQ(Movimientos(), QStringList{QStringLiteral("L001\t2\t2\tVJ 000100000050X")});
}

TEST_F(GrabarLotes, LotesQueNoSumanDejanLaNotaFueraDelViajeSinStock)
{
    // The lots add up to 1 + 1 = 2 against a line of 4.
    NotaDeCredito(4, QStringLiteral("|L001|L002|"), QStringLiteral("|1|1|"));
    const auto antes = Saldos();
    // Two messages: the lot mismatch first, then the save's report naming the note it left out.
    GrabaConLaNota(2);

    const auto& vistos = MensajesGuionados::instancia().mensajes();
    // Stops the test here on a wrong count, before the entries are indexed.
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0].texto, QStringLiteral("Comprobante NC 000100000451A, linea 1 (3001 QUESO CREMOSO X KG): las "
                                              "cantidades de sus lotes no suman la cantidad de la linea (4).\r\nNo se "
                                              "registro ningun movimiento de stock del comprobante."));
    EXPECT_TRUE(vistos[1].texto.endsWith(QStringLiteral("NC ") + kNota + QStringLiteral(" (pendiente)")))
        << vistos[1].texto.toStdString();
    EXPECT_TRUE(Movimientos().isEmpty());
    EXPECT_EQ(Saldos(), antes);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'NC' AND IDCOMPROBANTE = '%1'")
                               .arg(kNota))
                  .toString(),
              QStringLiteral("-1"));
}

} // namespace
