// The stock posting's frame on a fresh demo database, with a row builder
// that records every portion it is handed (and writes a plain row for it, so
// that the batch text and the transaction can be checked).

#include "entorno_posteo.h"
#include "common/dll_display.h"
#include "data/campos_valores.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/posteo_stock.h"
#include "startup/configuracion_precargada.h"

#include "platform/ado/base_embebida.h"
#include "support/procesos_hijos.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Kept outside the unnamed namespace because googletest finds PrintTo by argument-dependent lookup
// and QString is a global type; inside it, a failed comparison could not use this overload to
// print the text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace posteo_prueba;

// One portion of a grid row as the posting hands it over. The quantity carries no sign: an exit of
// 3 is signo -1 with cantidad 3, and the two are multiplied when the row is written.
struct Pieza {
    int secuencia;
    int signo;
    QString lote;
    double cantidad;
    // 0 means the row is not compared, so a table entry that doesn't care about it can leave it
    // out.
    long fila = 0;
    // Unlike fila, this is compared even when left out, so an expected portion without a serial
    // asserts that none was handed over.
    QString serie = {};
};

// Row 0 on either side matches whatever row the other has, so this is not a true equivalence: {1,
// -1, "L1", 2} equals the same portion from row 1 and from row 2, though those two differ from
// each other. Quantities are compared exactly, which suits the whole numbers used here.
bool operator==(const Pieza& a, const Pieza& b)
{
    return a.secuencia == b.secuencia && a.signo == b.signo && a.lote == b.lote && a.cantidad == b.cantidad &&
           (a.fila == 0 || b.fila == 0 || a.fila == b.fila) && a.serie == b.serie;
}

void PrintTo(const Pieza& p, std::ostream* os)
{
    *os << "{sec " << p.secuencia << ", signo " << p.signo << ", lote '" << p.lote.toStdString() << "', cant "
        << p.cantidad << ", fila " << p.fila << ", serie '" << p.serie.toStdString() << "'}";
}

// The arguments of one request for the accounting entry, copied at the moment of the call because
// most of them arrive by reference and could change afterwards.
struct Asiento {
    QString motivo, tc, suc, nro, letra, fecha;
    bool esDebito;
    qint16 tipo;
    qint32 soloRegistro;
    qint16 secuencia;
};

// Records the portions, the inputs step and the accounting entry; writes one
// short V_MV_STOCK row per portion, appended in batch mode or run at once.
class CptesGrabador : public ClsCmnCptes {
public:
    // In the order received, which the tests compare too. A portion made to fail through
    // fallaEnPieza is in the list as well.
    std::vector<Pieza> piezas;
    std::vector<std::pair<int, int>> insumos;  // pass, sign
    std::vector<Asiento> asientos;
    // Taken from the posting when the inputs step runs; it stays 0 if the posting stops before
    // that step.
    long probadas = 0;
    // Counts from 1: with 3, two portions are written and the third is refused.
    int fallaEnPieza = 0;    // 0: never
    bool comodato = false;   // the rows are on loan

    // Returning false together with HayError is how a portion reports failure to the posting,
    // which must then stop and undo what it did.
    bool GrabaPiezaStock(PosteoStock& p) override
    {
        // Recorded before the failure check below, so the count already includes the current
        // portion and a failure at the third leaves three entries.
        piezas.push_back({int(p.Secuencia), p.Signo, p.LotePieza, p.CantidadPieza, p.Fila, p.SeriePieza});
        // Set from inside a portion, since the posting reads the flag later, when it chooses the
        // type of the accounting entry.
        if (comodato)
            p.AlgunoEnComodato = true;
        if (int(piezas.size()) == fallaEnPieza) {
            p.HayError = true;
            return false;
        }
        // The sign goes into the stored quantity and an empty lot becomes NULL: sign -1, quantity
        // 2 and no lot end in "NULL, -2". The two-argument arg calls fill their markers in one
        // step, so text put in for the first is not searched for the second.
        const QString sentencia =
            QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, NroLote, Cantidad) "
                           "VALUES ('%1', '%2', %3, '   1', '%4', %5, %6)")
                .arg(p.TC, p.SucNroLetra)
                .arg(int(p.Secuencia))
                .arg(p.IdArticulo, p.LotePieza.isEmpty() ? QStringLiteral("NULL") : "'" + p.LotePieza + "'")
                .arg(p.CantidadPieza * p.Signo);
        // Batch mode runs nothing. The separator goes before the statement, so splitting the text
        // on kCR gives one part per statement after whatever the caller had there.
        if (p.GeneraSentenciaSQL) {
            p.SQLTemp += kCR + sentencia;
            return true;
        }
        QString texto = sentencia;
        gDB->EjecutaConsultaSQL(texto);
        // Success is judged by the connection's error list after the statement has run.
        return gDB->gCnn.Errors().Count() == 0;
    }
    // Notes the pass and sign of each call, and takes the portion counter here because this step
    // comes after the portions.
    bool ActualizaStockInsumos(PosteoStock& p) override
    {
        insumos.emplace_back(p.Pasada, p.Signo);
        probadas = p.PiezasProbadas;
        return true;
    }
    // Returns a marker in place of real statements. It starts as an SQL comment and lets the tests
    // see where the posting puts the entry in the batch text.
    QString GeneraAsientoStock(GrillaTexto*, QString& eMotivoStock, QString& TC, QString& Suc, QString& Nro,
                               QString& Letra, const QString& fecha, bool& EsDebito, qint16 TipoMov,
                               qint32 SoloRegistro, qint16& Secuencia) override
    {
        asientos.push_back({eMotivoStock, TC, Suc, Nro, Letra, fecha, EsDebito, TipoMov, SoloRegistro, Secuencia});
        return QStringLiteral("--asiento");
    }
};

// ------------------------------------------------------------ portions

struct CasoPiezas {
    // Also becomes the suffix of the generated test's name, so it must be unique in the table and
    // made of letters, digits and underscores.
    const char* nombre;
    Llamada llamada;
    std::vector<Fila> filas;
    std::vector<Pieza> esperadas;
    long probadas;  // -1: not checked
    // SQL run on the demo database before the posting, for a case that needs earlier movements;
    // null when there is none.
    const char* fixture = nullptr;
};

void PrintTo(const CasoPiezas& c, std::ostream* os) { *os << c.nombre; }

// A call whose sign is given by the caller: RM posts exits on its own, and with 1 here the same
// document posts entries.
Llamada ConSignoRemota(const char* tc, qint16 signo)
{
    Llamada l = De(tc);
    l.signoRemota = signo;
    return l;
}

// A row of an article that asks for a lot. The quantities travel in the serial column, as a list
// parallel to the lots: "L1", "L2" beside "2", "3" means 2 of L1 and 3 of L2. With cantidades left
// out, the posting counts one unit for each lot.
Fila ConLotes(const char* cantidad, const QString& lotes, const QString& cantidades = {})
{
    return {{Col::IdArticulo, QStringLiteral("3001")}, {Col::Cantidad, QString::fromUtf8(cantidad)},
            {Col::AuxPidelote, QStringLiteral("-1")}, {Col::AuxPideSerie, QStringLiteral("0")},
            {Col::AuxNroLote, lotes}, {Col::AuxNroSerie, cantidades}};
}

Fila Simple(const char* codigo, const char* cantidad, std::map<long, QString> otras = {})
{
    Fila f{{Col::IdArticulo, QString::fromUtf8(codigo)}, {Col::Cantidad, QString::fromUtf8(cantidad)}};
    // Inserting a range in a map keeps the keys already there, so otras can add columns but can't
    // replace the article or the quantity given above.
    f.insert(otras.begin(), otras.end());
    return f;
}

class Piezas : public PosteoStockPrueba, public ::testing::WithParamInterface<CasoPiezas> {};

// Runs one case of the table in batch mode and compares the portions with their order, numbering
// and signs.
TEST_P(Piezas, SeEntreganNumeradasYConSigno)
{
    const CasoPiezas& c = GetParam();
    if (c.fixture)
        base_->ejecuta(QString::fromUtf8(c.fixture));
    auto g = Grilla(c.filas);
    CptesGrabador cptes;
    // Copied because the parameter is const and the call writes its results back into the object.
    Llamada l = c.llamada;
    l.corre(cptes, *g);
    EXPECT_FALSE(l.hayError);
    EXPECT_EQ(cptes.piezas, c.esperadas);
    if (c.probadas >= 0) {
        EXPECT_EQ(cptes.probadas, c.probadas);
    }
}

const QString kL1L2 = Lista({"L1", "L2"});
const QString kTresLotes = Lista({"L1", "L2", "L3"});

// Numbering runs on across rows and passes: a transfer of two lots gives exits 1 and 2, then
// entries 3 and 4. With a stored sequence of 7 the production order starts at 9. A lot with
// quantity 0 takes no number, and a row with quantity 0 is posted only when it has a Cant_BL. The
// fixed lot 77 fills in where a row has no lot of its own and never replaces one. The bytes C3 BF
// are the UTF-8 form of ÿ, which parts a lot from its serial: "LA" and "S1".
INSTANTIATE_TEST_SUITE_P(
    Posteo, Piezas,
    ::testing::Values(
        CasoPiezas{"transferencia_dos_lotes", Transferencia(), {ConLotes("5", kL1L2, Lista({"2", "3"}))},
                   {{1, -1, "L1", 2}, {2, -1, "L2", 3}, {3, 1, "L1", 2}, {4, 1, "L2", 3}}, 4},
        // Without quantities beside them, the lots name one unit each.
        CasoPiezas{"ingreso_tres_lotes_uno_por_unidad", De("IR"), {ConLotes("3", kTresLotes)},
                   {{1, 1, "L1", 1}, {2, 1, "L2", 1}, {3, 1, "L3", 1}}, 3},
        CasoPiezas{"ingreso_tres_lotes_con_un_lote_en_cero", De("IR"), {ConLotes("2", kTresLotes, Lista({"2", "0", "0"}))},
                   {{1, 1, "L1", 2}}, 1},
        CasoPiezas{"ingreso_tres_lotes_cantidades_iguales", De("IR"), {ConLotes("5", kTresLotes, Lista({"1", "1", "3"}))},
                   {{1, 1, "L1", 1}, {2, 1, "L2", 1}, {3, 1, "L3", 3}}, 3},
        CasoPiezas{"salida_tres_lotes", De("RM"), {ConLotes("6", kTresLotes, Lista({"1", "2", "3"}))},
                   {{1, -1, "L1", 1}, {2, -1, "L2", 2}, {3, -1, "L3", 3}}, 3},
        CasoPiezas{"orden_de_produccion_sigue_la_secuencia", De("OP"),
                   {Simple("1001", "1", {{Col::AuxCantidadInsumo, QStringLiteral("-1")}}), Simple("2001", "2")},
                   {{9, 1, "", 1, 1}, {10, -1, "", 2, 2}}, 2,
                   "INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia) VALUES ('OP', '000100000077X', 7)"},
        CasoPiezas{"codigo_en_blanco_no_posta", De("RM"), {Simple("   ", "4"), Simple("1001", "1")},
                   {{1, -1, "", 1, 2}}, 1},
        CasoPiezas{"cantidad_cero_con_bultos_posta", De("RM"),
                   {Simple("1001", "0", {{Col::Cant_BL, QStringLiteral("5")}}), Simple("2001", "0")},
                   {{1, -1, "", 0, 1}}, 1},
        CasoPiezas{"lote_fijo_no_multiplica_la_fila", De("IR", "77"), {ConLotes("5", kL1L2, Lista({"2", "3"}))},
                   {{1, 1, "L1", 2}, {2, 1, "L2", 3}}, 2},
        CasoPiezas{"fila_sin_lote_toma_el_lote_fijo", De("IR", "77"), {Simple("1001", "4")}, {{1, 1, "77", 4}}, 1},
        CasoPiezas{"salida_sin_lote_tras_lote_y_serie", De("RM"),
                   {Simple("4001", "1", {{Col::AuxNroLote, Lista({"LA\xC3\xBFS1"})}, {Col::AuxNroSerie, Lista({"1"})}}),
                    Simple("1001", "2")},
                   {{1, -1, "LA", 1, 1, "S1"}, {2, -1, "", 2, 2, ""}}, 2},
        CasoPiezas{"ingreso_por_talles", De("IR"),
                   {Simple("5001", "5", {{Col::AuxPideTalle, QStringLiteral("-1")}, {Col::AuxNroLote, Lista({"M", "L"})},
                                         {Col::AuxNroSerie, Lista({"2", "3"})}})},
                   {{1, 1, "M", 2}, {2, 1, "L", 3}}, 2},
        CasoPiezas{"salida_por_talles", De("RM"),
                   {Simple("5001", "5", {{Col::AuxPideTalle, QStringLiteral("-1")},
                                         {Col::AuxNroLote, Lista({"M\xC3\xBF", "L\xC3\xBF"})},
                                         {Col::AuxNroSerie, Lista({"2", "0"})}})},
                   {{1, -1, "M", 2}}, 2},
        CasoPiezas{"ingreso_con_series", De("IR"),
                   {Simple("4001", "3", {{Col::AuxPideSerie, QStringLiteral("-1")},
                                         {Col::AuxNroSerie, Lista({"S1", "S2", "S3"})}})},
                   {{1, 1, "", 1, 1, "S1"}, {2, 1, "", 1, 1, "S2"}, {3, 1, "", 1, 1, "S3"}}, 3},
        CasoPiezas{"perecedero_toma_su_lote_o_el_fijo", De("IR", "77"),
                   {Simple("6001", "4", {{Col::Auxesperecedero, QStringLiteral("-1")}, {Col::AuxNroLote, Lista({"V1"})}}),
                    Simple("6001", "2", {{Col::Auxesperecedero, QStringLiteral("-1")}})},
                   {{1, 1, "V1", 4}, {2, 1, "77", 2}}, 2},
        CasoPiezas{"signo_remoto_hace_entradas", ConSignoRemota("RM", 1), {Simple("1001", "2")}, {{1, 1, "", 2}}, 1}),
    [](const auto& i) { return std::string(i.param.nombre); });

// The unknown type is a warning, not a failure: once the message is answered the posting goes on,
// with sign -1.
TEST_F(PosteoStockPrueba, TipoDesconocidoAvisaYHaceSalidas)
{
    mensajes.responde(vb::vbOK);
    auto g = Grilla({Simple("1001", "2")});
    CptesGrabador cptes;
    Llamada l = De("ZZ");
    l.corre(cptes, *g);
    EXPECT_EQ(mensajes.textos(),
              QStringList({QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes")}));
    EXPECT_EQ(cptes.piezas, (std::vector<Pieza>{{1, -1, "", 2}}));
}

// The posting writes to the caller's grid: the row is built without this column and comes back
// with a 0 in it.
TEST_F(PosteoStockPrueba, SalidaSinTalleDejaCeroEnLaColumna64)
{
    auto g = Grilla({Simple("1001", "1")});
    CptesGrabador cptes;
    Llamada l;
    l.corre(cptes, *g);
    EXPECT_EQ(g->TextMatrix(1, Col::AuxPideTalle), QStringLiteral("0"));
}

// Both calls come with pass 3, after the exit and entry passes; only the sign tells them apart,
// first 1 and then -1.
TEST_F(PosteoStockPrueba, TransferenciaCorreLosInsumosDosVeces)
{
    auto g = Grilla({Simple("1001", "1")});
    CptesGrabador cptes;
    Llamada l = Transferencia();
    l.corre(cptes, *g);
    EXPECT_EQ(cptes.insumos, (std::vector<std::pair<int, int>>{{3, 1}, {3, -1}}));
}

// ------------------------------------------------------------ batch text

TEST_F(PosteoStockPrueba, LoteCadaSentenciaTrasUnRetornoYElSelloDeRecepcionEnElLote)
{
    // Gives the stamp an order to act on, one whose reception date is still null.
    OrdenDeCompra();
    auto g = Grilla({Simple("1001", "2")});
    CptesGrabador cptes;
    Llamada l = De("FCC");
    l.tcOrigen = QStringLiteral("OC");
    l.cpteOrigen = QStringLiteral("000100000005X");
    // Text the caller had already gathered; it must stay first in the batch.
    l.sqlTemp = QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = IDREPARTO");
    l.corre(cptes, *g);
    ASSERT_FALSE(l.hayError);
    const QStringList partes = l.sqlTemp.split(kCR);
    // Four parts: the caller's text, the reception stamp, the single portion and the entry. The
    // check is an ASSERT because the lines below index into the list.
    ASSERT_EQ(partes.size(), 4);
    EXPECT_EQ(partes[0], QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = IDREPARTO"));
    EXPECT_EQ(partes[1], QStringLiteral("if exists(select * from c_mv_cpte  with(nolock)  where TC='OC' and "
                                        "IDCOMPROBANTE='000100000005X' and fecharecepcion is null)  UPDATE c_mv_cpte "
                                        "set FechaRecepcion='14/12/2026' where TC='OC' and IDCOMPROBANTE='000100000005X'"));
    EXPECT_TRUE(partes[2].startsWith(QStringLiteral("INSERT INTO V_MV_STOCK")));
    EXPECT_EQ(partes[3], QStringLiteral("--asiento"));
    // Statements are separated by kCR alone; a line feed would mean another separator had slipped
    // in.
    EXPECT_FALSE(l.sqlTemp.contains(QStringLiteral("\n")));
    // In batch mode the transaction belongs to whoever runs the text, so the posting must not open
    // or close one in it.
    EXPECT_FALSE(l.sqlTemp.contains(QStringLiteral("TRANSACTION"), Qt::CaseInsensitive));
    EXPECT_TRUE(FechaRecepcion().isNull()) << "nothing runs before the caller runs the batch";
    // The call's arguments come back rewritten as SQL literals: quoted, the deposit padded to four
    // characters, and an empty destination turned into NULL. A caller can't use them as plain
    // codes afterwards.
    EXPECT_EQ(l.tcOrigen, QStringLiteral("'OC'"));
    EXPECT_EQ(l.cpteOrigen, QStringLiteral("'000100000005X'"));
    EXPECT_EQ(l.deposito, QStringLiteral("'   1'"));
    EXPECT_EQ(l.motivo, QStringLiteral("'   1'"));
    EXPECT_EQ(l.destino, QStringLiteral("NULL"));

    // The stamp keeps the first date.
    base_->ejecuta(partes[1]);
    // The same stamp with a later date must change nothing, thanks to its "fecharecepcion is null"
    // condition.
    base_->ejecuta(QString(partes[1]).replace(QStringLiteral("14/12/2026"), QStringLiteral("20/12/2026")));
    EXPECT_EQ(FechaRecepcion().toString().left(10), QStringLiteral("14/12/2026"));
}

// Same document and origin as in the batch test above, where the stamp does appear; the setting
// alone suppresses it.
TEST_F(PosteoStockPrueba, ConIROblig_NoSeSellaLaRecepcion)
{
    Configura(QStringLiteral("IR_Oblig"), QStringLiteral("SI"));
    auto g = Grilla({Simple("1001", "2")});
    CptesGrabador cptes;
    Llamada l = De("FCC");
    l.tcOrigen = QStringLiteral("OC");
    l.cpteOrigen = QStringLiteral("000100000005X");
    l.corre(cptes, *g);
    EXPECT_FALSE(l.sqlTemp.contains(QStringLiteral("FechaRecepcion")));
}

// A quantity of 0 yields no portion, yet the entry is still asked for, once. The arguments are
// checked as received: the reason already quoted, the type of document not, and the number split
// into branch, number and letter.
TEST_F(PosteoStockPrueba, ElAsientoRecibeDebitoRegistroCeroYSecuenciaUno)
{
    auto g = Grilla({Simple("1001", "0")});
    CptesGrabador cptes;
    Llamada l;
    l.corre(cptes, *g);
    EXPECT_TRUE(cptes.piezas.empty());
    ASSERT_EQ(cptes.asientos.size(), 1u);
    const Asiento& a = cptes.asientos[0];
    EXPECT_TRUE(a.esDebito);
    EXPECT_EQ(a.soloRegistro, 0);
    EXPECT_EQ(a.secuencia, 1);
    EXPECT_EQ(a.tipo, 1);
    EXPECT_EQ(a.motivo, QStringLiteral("'   1'"));
    EXPECT_EQ(a.tc, QStringLiteral("RM"));
    EXPECT_EQ(a.suc + "|" + a.nro + "|" + a.letra, QStringLiteral("0001|00000077|X"));
    // The separator is written even when the text came in empty, so the batch starts with kCR.
    EXPECT_EQ(l.sqlTemp, kCR + QStringLiteral("--asiento"));
}

// ------------------------------------------------------------ entry type

struct CasoTipo {
    const char* nombre;
    const char* tc;
    const char* origen;
    bool comodato;
    // Null leaves the setting as the demo database has it.
    const char* cuentaCtroDist;
    qint16 tipo;
};

void PrintTo(const CasoTipo& c, std::ostream* os) { *os << c.nombre; }

class TipoAsiento : public PosteoStockPrueba, public ::testing::WithParamInterface<CasoTipo> {};

// The entry type depends on the document, its origin, the loan flag and the distribution centre's
// account. One portion of quantity 1 is enough, and it is also what raises the loan flag.
TEST_P(TipoAsiento, SegunLaTabla)
{
    const CasoTipo& c = GetParam();
    if (c.cuentaCtroDist)
        Configura(QStringLiteral("CuentaCtroDist"), QString::fromUtf8(c.cuentaCtroDist));
    auto g = Grilla({Simple("1001", "1")});
    CptesGrabador cptes;
    cptes.comodato = c.comodato;
    Llamada l = De(c.tc);
    l.tcOrigen = QString::fromUtf8(c.origen);
    l.corre(cptes, *g);
    ASSERT_EQ(cptes.asientos.size(), 1u);
    EXPECT_EQ(cptes.asientos[0].tipo, c.tipo);
}

// The origin "rm" and the account "c0001" are in lower case on purpose of the comparison: both
// still match. The loan comes before the distribution centre: with the account C0001 set, a loaned
// RM gives 2, and without the loan it gives 3. Another account, C0002, falls back to the plain 1.
INSTANTIATE_TEST_SUITE_P(
    Posteo, TipoAsiento,
    ::testing::Values(CasoTipo{"IR_de_OC", "IR", "OC", false, nullptr, 5},
                      CasoTipo{"RMC", "RMC", "", false, nullptr, 5},
                      CasoTipo{"IR_de_RM", "IR", "rm", false, nullptr, 4},
                      CasoTipo{"RM_en_comodato", "RM", "", true, "C0001", 2},
                      CasoTipo{"RM_del_centro_de_distribucion", "RM", "", false, "c0001", 3},
                      CasoTipo{"RM", "RM", "", false, "C0002", 1},
                      CasoTipo{"FC", "FC", "", false, nullptr, 0}),
    [](const auto& i) { return std::string(i.param.nombre); });

// ------------------------------------------------------------ failures

TEST_F(PosteoStockPrueba, SinUnidadDeNegocioAvisaYNoPosta)
{
    // A unit made only of blanks counts as none.
    gUnidadNegocio = QStringLiteral("    ");
    mensajes.responde(vb::vbOK);
    auto g = Grilla({Simple("1001", "1")});
    CptesGrabador cptes;
    Llamada l;
    l.sqlTemp = QStringLiteral("previo");
    l.corre(cptes, *g);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto,
              QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\nVerifique si el usuario tiene asignado una "
                             "unidad de negocio"));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Atencion!"));
    EXPECT_TRUE(l.hayError);
    // The refusal comes before anything is added, so the caller's batch text is intact.
    EXPECT_EQ(l.sqlTemp, QStringLiteral("previo"));
    EXPECT_TRUE(cptes.piezas.empty());
    EXPECT_TRUE(cptes.asientos.empty());
}

// Two portions are already in the text when the third fails. The posting must drop them and return
// the text as it came in, skip the fourth row, and run neither the inputs step nor the entry.
TEST_F(PosteoStockPrueba, LoteQueFallaEnLaTerceraPiezaDevuelveElTextoComoEntro)
{
    auto g = Grilla({Simple("1001", "1"), Simple("2001", "1"), Simple("3001", "1"), Simple("4001", "1")});
    CptesGrabador cptes;
    cptes.fallaEnPieza = 3;
    Llamada l;
    l.sqlTemp = QStringLiteral("previo");
    l.corre(cptes, *g);
    EXPECT_TRUE(l.hayError);
    EXPECT_EQ(l.sqlTemp, QStringLiteral("previo"));
    EXPECT_EQ(cptes.piezas.size(), 3u);
    EXPECT_TRUE(cptes.insumos.empty());
    EXPECT_TRUE(cptes.asientos.empty());
}

// In immediate mode the stamp and two rows have already run when the third portion fails, so this
// checks that the transaction is rolled back as a whole.
TEST_F(PosteoStockPrueba, InmediatoQueFallaEnLaTerceraPiezaNoDejaNada)
{
    OrdenDeCompra();
    // Counted after the order is created, so that whatever the fixture writes doesn't enter the
    // comparison.
    const long antes = Movimientos();
    auto g = Grilla({Simple("1001", "1"), Simple("2001", "1"), Simple("3001", "1")});
    CptesGrabador cptes;
    cptes.fallaEnPieza = 3;
    Llamada l = De("FCC");
    l.lote = false;
    l.tcOrigen = QStringLiteral("OC");
    l.cpteOrigen = QStringLiteral("000100000005X");
    l.corre(cptes, *g);
    EXPECT_TRUE(l.hayError);
    EXPECT_EQ(cptes.piezas.size(), 3u);
    EXPECT_EQ(Movimientos(), antes);
    EXPECT_TRUE(FechaRecepcion().isNull());
}

// The counterpart of the failing case above: the same mode and origin, where both rows and the
// stamp must remain once the call ends.
TEST_F(PosteoStockPrueba, InmediatoCompletoGrabaFilasYSello)
{
    OrdenDeCompra();
    const long antes = Movimientos();
    auto g = Grilla({Simple("1001", "1"), Simple("2001", "1")});
    CptesGrabador cptes;
    Llamada l = De("FCC");
    l.lote = false;
    l.tcOrigen = QStringLiteral("OC");
    l.cpteOrigen = QStringLiteral("000100000005X");
    l.corre(cptes, *g);
    EXPECT_FALSE(l.hayError);
    EXPECT_TRUE(l.sqlTemp.isEmpty());
    EXPECT_TRUE(cptes.asientos.empty()) << "immediate mode asks for the entry per row";
    EXPECT_EQ(Movimientos(), antes + 2);
    EXPECT_EQ(FechaRecepcion().toString().left(10), QStringLiteral("14/12/2026"));
}

TEST_F(PosteoStockPrueba, ErrorAtrapadoYAbandonadoMarcaElError)
{
    auto g = Grilla({Simple("1001", "1"), Simple("2001", "1")});
    class Lanza : public CptesGrabador {
        // Raises a Visual Basic runtime error (13, type mismatch) in place of returning false, so
        // it is the posting's error handler that answers, with a message box.
        bool GrabaPiezaStock(PosteoStock&) override { vb::Raise(13); }
    } cptes;
    // Abort ends the posting; the outcome must match that of a refused portion, with the error
    // flag set and the text restored.
    mensajes.responde(vb::vbAbort);
    Llamada l;
    l.sqlTemp = QStringLiteral("previo");
    l.corre(cptes, *g);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].titulo.contains(QStringLiteral("ActualizaStock")));
    EXPECT_TRUE(l.hayError);
    EXPECT_EQ(l.sqlTemp, QStringLiteral("previo"));
}

// Ignore resumes after the portion that raised. That portion is lost but its number is spent, so
// the one recorded is number 2, from row 2, and the call ends without error.
TEST_F(PosteoStockPrueba, ErrorAtrapadoEIgnoradoSigueConLaPiezaSiguiente)
{
    auto g = Grilla({Simple("1001", "1"), Simple("2001", "1")});
    class LanzaUnaVez : public CptesGrabador {
        bool GrabaPiezaStock(PosteoStock& p) override
        {
            // Raises before the base method is reached, so the first portion is neither recorded
            // nor written; from the second on it behaves normally.
            if (!lanzo) {
                lanzo = true;
                vb::Raise(13);
            }
            return CptesGrabador::GrabaPiezaStock(p);
        }
        bool lanzo = false;
    } cptes;
    mensajes.responde(vb::vbIgnore);
    Llamada l;
    l.corre(cptes, *g);
    EXPECT_FALSE(l.hayError);
    EXPECT_EQ(cptes.piezas, (std::vector<Pieza>{{2, -1, "", 1, 2}}));
}

// The posting lets events run while it works, so a second one can start inside it. The inner call
// must be refused at once, leaving its arguments and text alone, and the outer one must finish
// normally.
TEST_F(PosteoStockPrueba, UnaSegundaLlamadaDuranteLaPrimeraSeRechaza)
{
    auto g = Grilla({Simple("1001", "1"), Simple("2001", "1")});
    auto otra = Grilla({Simple("3001", "1")});
    CptesGrabador cptes;
    CptesGrabador segundo;
    Llamada dentro;
    dentro.sqlTemp = QStringLiteral("del otro");
    bool llamada = false;
    // A zero timer fires when events are next processed, which here happens inside the call to
    // l.corre below; the check on llamada proves that it did.
    QTimer::singleShot(0, [&] {
        llamada = true;
        dentro.corre(segundo, *otra);
    });
    Llamada l;
    l.lote = false;
    const long antes = Movimientos();
    l.corre(cptes, *g);
    ASSERT_TRUE(llamada);
    EXPECT_TRUE(dentro.hayError);
    EXPECT_EQ(dentro.sqlTemp, QStringLiteral("del otro"));
    EXPECT_TRUE(segundo.piezas.empty());
    EXPECT_EQ(dentro.deposito, QStringLiteral("1")) << "a refused call rewrites nothing";
    EXPECT_FALSE(l.hayError);
    EXPECT_EQ(cptes.piezas.size(), 2u);
    // Just the two rows of the outer call; the refused one wrote none.
    EXPECT_EQ(Movimientos(), antes + 2);
}

TEST_F(PosteoStockPrueba, ElCartelSeCierraTambienAlFallar)
{
    auto g = Grilla({Simple("1001", "1")});
    CptesGrabador cptes;
    cptes.fallaEnPieza = 1;
    Llamada l;
    l.cartel = true;
    l.corre(cptes, *g);
    EXPECT_TRUE(l.hayError);
    // Either no window was ever made or it is hidden again; both mean the notice is not left on
    // screen after a failure.
    EXPECT_TRUE(gDisplay->Ventana() == nullptr || !gDisplay->Ventana()->isVisible());
}

// ------------------------------------------------------------ automatic lot

TEST_F(PosteoStockPrueba, LoteAutomatico)
{
    // With no lots in the movements the first automatic lot is 1.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET NroLote = NULL"));
    ClsCmnCptes cptes;
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("1"));

    base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET NroLote = '   41' WHERE Secuencia = 1"));
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("42"));
    // Nothing was posted with 42, so the movements still end at 41; the lot handed out must be
    // remembered in STK_LOTE_AUTOMATICO.
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("43")) << "a lot taken is not given again";

    // Sets the counter back so that the next lot can come only from the movements, here from a 43
    // stored without padding.
    base_->ejecuta(QStringLiteral("UPDATE STK_LOTE_AUTOMATICO SET UltimoLote = 0"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET NroLote = '43' WHERE Secuencia = 2"));
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("44")) << "the trimmed form counts too";

    // Another workstation took 50 and has not posted it yet.
    base_->ejecuta(QStringLiteral("UPDATE STK_LOTE_AUTOMATICO SET UltimoLote = 50"));
    // The higher of the two sources wins: the counter's 50 against the movements' 43 gives 51.
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("51"));
}

// Run as a child process (the variable names the database file), the test
// takes 30 automatic lots and posts each one at once, trimmed. Run as the
// test, it starts two such processes on one file at the same time.
TEST_F(PosteoStockPrueba, DosEstacionesNuncaCompartenUnLote)
{
    const char* const variable = "REPARTO_LOTES_HIJO";
    const QString ruta = qEnvironmentVariable(variable);
    if (!ruta.isEmpty()) {
        // The child drops the connections made by the fixture and opens the file shared with the
        // other process.
        LiberaInstanciasDB();
        ApuntaA(*gDB, QStringLiteral("HIJO"));
        gDB->OpenServerADODB(false, 3, ado::CadenaBaseEmbebida(ruta), false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        // "P" and the process id padded to twelve digits make thirteen characters: process 4321
        // gives P000000004321. Each child thus posts under its own document number and their rows
        // don't collide.
        const QString cpte = QStringLiteral("P%1").arg(QCoreApplication::applicationPid(), 12, 10, QLatin1Char('0')).left(13);
        ClsCmnCptes cptes;
        for (int i = 1; i <= 30; ++i) {
            const QString lote = cptes.ObtieneLoteAutomatico();
            QString sql = QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, NroLote) VALUES ('AJP', '%1', %2, '%3')")
                              .arg(cpte)
                              .arg(i)
                              .arg(lote);
            gDB->EjecutaConsultaSQL(sql);
            ASSERT_EQ(gDB->gCnn.Errors().Count(), 0) << lote.toStdString();
        }
        // The child stops here; going on, it would start children of its own.
        return;
    }

    base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET NroLote = NULL"));
    CorreHijosDeLaPrueba(variable, base_->ruta());
    // Two children with 30 lots each: 60 rows, 60 distinct lots, lowest 1 and highest 60, so no
    // lot was shared and none was skipped.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT NroLote), MIN(CAST(NroLote AS int)), "
                                          "MAX(CAST(NroLote AS int)) FROM V_MV_STOCK WHERE NroLote IS NOT NULL")),
              QStringList({QStringLiteral("60\t60\t1\t60")}));
}

// The stored lot is padded with blanks, but the new one is handed to the portion and back to the
// caller as a bare "42". The next request gives 43, so the posting's lot counts as taken.
TEST_F(PosteoStockPrueba, IngresoConLoteAutomaticoLoEscribeSinBlancos)
{
    Configura(QStringLiteral("AsignacionAutomaticaDeLoteING"), QStringLiteral("SI"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET NroLote = '   41' WHERE Secuencia = 1"));
    auto g = Grilla({Simple("1001", "3")});
    CptesGrabador cptes;
    Llamada l = De("IR");
    l.lote = false;
    l.corre(cptes, *g);
    EXPECT_FALSE(l.hayError);
    EXPECT_EQ(l.loteFijo, QStringLiteral("42"));
    EXPECT_EQ(cptes.piezas, (std::vector<Pieza>{{1, 1, "42", 3}}));
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("43"));
}

// The same setting as for the entry above, but an exit must not use up a lot number: the fixed lot
// comes back empty.
TEST_F(PosteoStockPrueba, SalidaNoTomaLoteAutomatico)
{
    Configura(QStringLiteral("AsignacionAutomaticaDeLoteING"), QStringLiteral("SI"));
    auto g = Grilla({Simple("1001", "3")});
    CptesGrabador cptes;
    Llamada l;
    l.corre(cptes, *g);
    EXPECT_TRUE(l.loteFijo.isEmpty());
}

} // namespace
