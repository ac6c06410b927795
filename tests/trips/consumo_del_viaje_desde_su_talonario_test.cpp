// A trip saved with documents whose first line is a kit (5001): the
// consumption of its components ("PE") is numbered from its books whatever
// state they are in. A document whose consumption gets a number joins the
// trip with its stock, its PE rows, the book's counter moved and its control
// row; one whose consumption gets none stays off the trip with nothing of it
// stored, and the save's one box says why in the books' words. The oracle
// reads the tables with plain SQL.

#include "marca_pozo.h"
#include "prueba_ventana.h"

#include "support/claves_numeradas.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QRegularExpression>

#include <vector>

namespace {

const QString kAgotados = QStringLiteral(
    "Todos los talonarios del comprobante PE se encuentran utilizados, debe dar de alta un nuevo talonario para el "
    "comprobante PE");
const QString kSinTalonario =
    QStringLiteral("Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado");
const QStringList kKits = {QStringLiteral("000100000101A"), QStringLiteral("000100000102B")};

struct Estado {
    const char* nombre;
    const char* preparacion;  // statements run on the demo before the window opens
    int unidos;               // kit documents that join the trip, in list order
    bool sinTalonario;        // the reason told: no PE book (else: used up)
};
void PrintTo(const Estado& e, std::ostream* os) { *os << e.nombre; }

const Estado kEstados[] = {
    {"Agotado", "UPDATE V_TA_CPTE SET X_NRO_HASTA = 3, X_ULTIMO_NRO = 4 WHERE CODIGO = 'PE'", 0, false},
    {"ContadorNulo", "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = NULL WHERE CODIGO = 'PE'", 0, false},
    {"AgotadoAMitad", "UPDATE V_TA_CPTE SET X_NRO_HASTA = 3, X_ULTIMO_NRO = 3 WHERE CODIGO = 'PE'", 1, false},
    {"ElUltimoYaGuardado",
     "UPDATE V_TA_CPTE SET X_NRO_HASTA = 6, X_ULTIMO_NRO = 6 WHERE CODIGO = 'PE';"
     "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, Cantidad) "
     "VALUES ('PE', '000100000006X', 0, 1, '14/12/2026', '   1', '1002', -1);"
     "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('PE', '0001', '00000006', 'X')",
     0, false},
    {"Superpuestos",
     "UPDATE V_TA_CPTE SET X_NRO_HASTA = 6, X_ULTIMO_NRO = 6 WHERE CODIGO = 'PE';"
     "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, "
     "A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('PE', 2, 'CONSUMO 2', 'STOCK', 'S', "
     "'X', 0, 0, 1, 1, 1, 1, 6);"
     "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('PE', '0001', '00000006', 'X')",
     2, false},
    {"OtraSucursal", "UPDATE V_TA_CPTE SET A_SUC_DEFAULT = 2, X_SUC_DEFAULT = 2 WHERE CODIGO = 'PE'", 2, false},
    {"SinTalonario", "DELETE FROM V_TA_CPTE WHERE CODIGO = 'PE'", 0, true},
};

class ConsumoDelViaje : public PruebaGrabacion, public ::testing::WithParamInterface<Estado> {
protected:
    const QList<MensajesGuionados::Visto>& Vistos() { return MensajesGuionados::instancia().mensajes(); }
    std::string Dichos() { return MensajesGuionados::instancia().textos().join(QStringLiteral("\n---\n")).toStdString(); }

    QStringList ClavesPE() { return ::ClavesPE(*base_); }
    QStringList Control()
    {
        return base_->filas(QStringLiteral("SELECT SUCURSAL + NUMERO + LETRA FROM V_MV_CTROL_CPTE WHERE TC = 'PE'"));
    }
    // Every PE key stored since `antes`: in a PE book of its branch, some
    // such book's counter past it, its control row written.
    QStringList Faltas(const QStringList& antes)
    {
        QStringList faltas = FaltasContraLosLibrosPE(*base_, antes);
        for (const QString& clave : ClavesPE()) {
            const std::optional<ClaveNumerada> c = LeeClave(clave);
            if (!antes.contains(clave) && c && c->letra == QLatin1String("X") && !Control().contains(clave))
                faltas << clave + QStringLiteral(": sin su fila de control");
        }
        return faltas;
    }
    // The trip a document is on ("" none), and how many stock rows of its
    // own and of its consumption there are.
    QString ViajeDe(const QString& id)
    {
        return base_
            ->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = 'FC' AND "
                                   "IDCOMPROBANTE_ORIGEN = '%1'")
                        .arg(id))
            .join(u' ');
    }
    int FilasStock(const QString& tc, const QString& columna, const QString& id)
    {
        return base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = '%1' AND %2 = '%3'")
                                .arg(tc, columna, id))
            .toInt();
    }
};

// The two kit documents ticked, GRABAR.
TEST_P(ConsumoDelViaje, CadaDocumentoVaConSuConsumoNumeradoOQuedaFueraSinNada)
{
    const Estado& e = GetParam();
    for (const QString& s : QString::fromLatin1(e.preparacion).split(u';', Qt::SkipEmptyParts))
        base_->ejecuta(s);
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IdArticulo = '5001', Descripcion = 'COMBO MATE' WHERE "
                                  "TC = 'FC' AND IDCOMPROBANTE IN ('000100000101A', '000100000102B') AND Secuencia = 1"));
    const QStringList antes = ClavesPE();
    const QStringList controlAntes = Control();
    MensajesGuionados::vetaTextosDeLaBase(true);

    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    v.CmdCargarCptes->click();
    const long marcadas = MarcaLasFilas(v, [](const ElementoLista& f) {
        return f.SubItems(1).trimmed() == QLatin1String("FC") && kKits.contains(f.SubItems(2).trimmed());
    });
    ASSERT_EQ(marcadas, 2);
    const QString viaje = Campo("SUCURSAL")->text() + Campo("NUMERO")->text() + Campo("LETRA")->text();
    MensajesGuionados::instancia().reinicia();
    const bool algunoFuera = e.unidos < 2;
    MensajesGuionados::instancia().esperaMensajes(algunoFuera ? 1 : 0);
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    // One box, when a document stayed off: it names the reason once.
    if (algunoFuera) {
        ASSERT_EQ(Vistos().size(), 1) << Dichos();
        const QString motivo = e.sinTalonario ? kSinTalonario : kAgotados;
        EXPECT_EQ(Vistos()[0].texto.count(motivo), 1) << Dichos();
    } else {
        EXPECT_EQ(Vistos().size(), 0) << Dichos();
    }
    MensajesGuionados::instancia().reinicia();
    MensajesGuionados::vetaTextosDeLaBase(false);

    // The documents that joined are the first `unidos` of the list, with
    // their stock and consumption; the others have nothing stored.
    int unidos = 0;
    for (const QString& id : kKits) {
        SCOPED_TRACE(id.toStdString());
        if (ViajeDe(id).isEmpty()) {
            EXPECT_EQ(FilasStock(QStringLiteral("FC"), QStringLiteral("IdComprobante"), id), 0);
            EXPECT_EQ(FilasStock(QStringLiteral("PE"), QStringLiteral("IdComprobante_Origen"), id), 0);
            continue;
        }
        ++unidos;
        EXPECT_EQ(ViajeDe(id), viaje);
        EXPECT_GT(FilasStock(QStringLiteral("FC"), QStringLiteral("IdComprobante"), id), 0);
        EXPECT_EQ(FilasStock(QStringLiteral("PE"), QStringLiteral("IdComprobante_Origen"), id), 2);
    }
    EXPECT_EQ(unidos, e.unidos);
    EXPECT_EQ(ClavesPE().size() - antes.size(), e.unidos);
    EXPECT_EQ(Faltas(antes), QStringList());
    const QStringList control = Control();
    for (const QString& fila : controlAntes)
        EXPECT_TRUE(control.contains(fila)) << fila.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Estados, ConsumoDelViaje, ::testing::ValuesIn(kEstados),
                         [](const auto& c) { return std::string(c.param.nombre); });

} // namespace
