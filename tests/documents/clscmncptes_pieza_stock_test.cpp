// The movement rows of a stock posting on a fresh demo database: the INSERT
// of each portion (its columns and literals), the batch text run by the
// caller, the immediate mode and its failure, and two workstations at once.

#include "entorno_posteo.h"
#include "common/dll_display.h"
#include "data/transaccion_bd.h"
#include "platform/ado/base_embebida.h"
#include "support/archivos_esperados.h"
#include "support/procesos_hijos.h"

#include <QCoreApplication>
#include <QLabel>
#include <functional>
#include <sqlite3.h>

// GoogleTest finds this overload by argument-dependent lookup, so it must sit in the global
// namespace beside QString. Without it a failed comparison would not show the string as quoted
// text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace posteo_prueba;

// A column the row must not carry.
const QString kFalta = QStringLiteral("(falta)");
// Inside one lot or serial entry this character separates the lot from the serial: "L9", character
// 255, "S1" must come out as NroLote 'L9' and NroSerie 'S1'. With nothing before it the lot is
// NULL.
const QString kSerial = QString(QChar(0xFF));

using Columnas = std::map<QString, QString>;

// The columns of an "INSERT INTO V_MV_STOCK(...) VALUES (...)" statement with
// their literals.
Columnas Desarma(const QString& sentencia)
{
    // The column list is taken between the first opening and the first closing parenthesis, which
    // works because column names carry no parentheses themselves. The literals may contain them,
    // so the values are located by the marker text instead.
    const qsizetype abre = sentencia.indexOf(u'(');
    const qsizetype cierra = sentencia.indexOf(u')');
    const QStringList nombres = sentencia.mid(abre + 1, cierra - abre - 1).split(u',');
    const QString marca = QStringLiteral(" VALUES (");
    // Searching from the closing parenthesis of the column list and adding the marker's length
    // leaves the index on the first character of the first literal.
    const qsizetype valores = sentencia.indexOf(marca, cierra) + marca.size();
    QStringList literales;
    QString actual;
    bool entreComillas = false;
    // The loop stops one short of the end so that the parenthesis closing VALUES does not become
    // part of the last literal. The statement must therefore end exactly there, with no trailing
    // semicolon or blank.
    for (qsizetype i = valores; i < sentencia.size() - 1; ++i) {
        const QChar c = sentencia[i];
        // Each apostrophe flips the state and is also kept in the literal, so expected values are
        // written with their quotes. A doubled apostrophe flips twice and cancels out: 'REMITO
        // O''HIGGINS' stays one literal.
        if (c == u'\'')
            entreComillas = !entreComillas;
        // Only a comma outside quotes ends a literal; one inside a description is ordinary text.
        if (c == u',' && !entreComillas) {
            literales << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    // No comma follows the last literal, so it is added here; otherwise the two lists would differ
    // by one.
    literales << actual;
    Columnas columnas;
    EXPECT_EQ(nombres.size(), literales.size()) << sentencia.toStdString();
    // A difference in size has only been recorded as a failure, not stopped the function, so the
    // loop is bounded by both lists to avoid reading past the shorter one.
    for (qsizetype i = 0; i < nombres.size() && i < literales.size(); ++i)
        columnas[nombres[i]] = literales[i];
    return columnas;
}

// The movement statements of a batch text, in order.
QStringList Sentencias(const QString& lote)
{
    // Splitting at kCR yields empty pieces for the breaks around the text, and possibly other
    // statements. The prefix test drops both and keeps the movements in the order written, which
    // the callers match by position.
    QStringList sentencias;
    for (const QString& parte : lote.split(kCR))
        if (parte.startsWith(QStringLiteral("INSERT INTO V_MV_STOCK")))
            sentencias << parte;
    return sentencias;
}

// A delivery-note line of 1001 in units, as the document loader fills it.
Fila Aceite(const char* cantidad, std::map<long, QString> otras = {})
{
    // The same text goes into Cantidad and CantidadUD, which is right for a coefficient of 1. A
    // case in another unit must override CantidadUD itself, as two boxes of 12 do with "24".
    const QString q = QString::fromUtf8(cantidad);
    Fila f{{Col::IdArticulo, QStringLiteral("1001")},   {Col::Descripcion, QStringLiteral("ACEITE GIRASOL 1.5 L")},
           {Col::IdUnidad, QStringLiteral("UN")},       {Col::IdDepositoArt, QStringLiteral("   1")},
           {Col::Cantidad, q},                          {Col::AuxCoeficiente, QStringLiteral("1")},
           {Col::PorcDtoArticulo, QStringLiteral("0")}, {Col::Ud_Pr, QStringLiteral("UN")},
           {Col::Importe_Ud, QStringLiteral("2350")},   {Col::ArtImporte, QStringLiteral("2350")},
           {Col::AuxEsExento, QStringLiteral("0")},     {Col::AuxPrecioSinIVA, QStringLiteral("1942,1488")},
           {Col::TasaIVA, QStringLiteral("21")},        {Col::Costo, QStringLiteral("1500")},
           {Col::IdUnidadBase, QStringLiteral("UN")},   {Col::Cant_BL, QStringLiteral("1")},
           {Col::CANT_KG, QStringLiteral("18")},        {Col::CantidadUD, q},
           {Col::pesable, QStringLiteral("0")}};
    // The given cells replace the defaults. An empty text here means a cell that is present but
    // blank, which is how the cases reach the posting's fallback values.
    for (const auto& [columna, texto] : otras)
        f[columna] = texto;
    return f;
}

// A line of another article in units, with the given cells.
Fila Articulo(const char* codigo, const char* cantidad, std::map<long, QString> otras = {})
{
    // Cells are layered in three steps: the defaults of 1001, then this code and description, then
    // the caller's cells, which win even over the description. Whatever is not overridden, such as
    // the price 2350 or the cost 1500, is still that of 1001.
    Fila propias{{Col::IdArticulo, QString::fromUtf8(codigo)},
                 {Col::Descripcion, QStringLiteral("ARTICULO ") + QString::fromUtf8(codigo)}};
    for (const auto& [columna, texto] : otras)
        propias[columna] = texto;
    return Aceite(cantidad, std::move(propias));
}

Llamada Con(std::function<void(Llamada&)> cambio, const char* tc = "RM")
{
    // The change is applied to a fresh call built for the document type, so a case states only the
    // arguments in which it differs and shares nothing with the others.
    Llamada l = De(tc);
    cambio(l);
    return l;
}

class FilaStock : public PosteoStockPrueba {
protected:
    double Saldo(const char* articulo, const char* deposito)
    {
        // The deposit is compared as stored text, padded on the left to four characters: callers
        // must pass "   1", not "1".
        return base_
            ->valor(QStringLiteral("SELECT CantidadUd FROM STK_STOCK_UDKG WHERE IDARTICULO = '%1' AND IDDEPOSITO = '%2'")
                        .arg(QString::fromUtf8(articulo), QString::fromUtf8(deposito)))
            .toDouble();
    }
    long Filas(const QString& condicion = QStringLiteral("1 = 1"))
    {
        return base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE ") + condicion).toInt();
    }
};

// ------------------------------------------------------------ golden text

TEST_F(FilaStock, RemitoDeAceiteEnLoteEsElInsertEsperado)
{
    // One row of 12 units with no lots gives a single statement, so the whole batch text can be
    // compared with the stored file, line breaks included, rather than column by column.
    auto g = Grilla({Aceite("12")});
    ClsCmnCptes cptes;
    Llamada l;
    l.corre(cptes, *g);
    ASSERT_FALSE(l.hayError);
    const QString esperado =
        QString::fromUtf8(BytesEsperados(QStringLiteral(REPARTO_TEST_DIR "/movimientos"), "remito_aceite.sql"));
    // The stock accounting entry is off in the demo: its empty text follows.
    EXPECT_EQ(l.sqlTemp, kCR + esperado + kCR);
}

// ------------------------------------------------------------ the columns

struct Caso {
    // Also used as the suffix of the test name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* nombre;
    Llamada llamada;
    std::vector<Fila> filas;
    // The outer vector must have one entry for each statement, since its size is checked too. A
    // column left out of an entry is not checked, while kFalta demands that it be absent.
    std::vector<Columnas> esperadas;  // per statement, the columns named
    const char* ajuste = nullptr;     // a setting "CLAVE=VALOR"
    const char* caja = nullptr;
    const char* consulta = nullptr;   // after the batch ran
    // Rows expected from the query, compared only when a query is given; a value here without one
    // has no effect.
    QStringList resultado = {};
};

// Being in the namespace of Caso, this is the overload GoogleTest picks, and a failing parameter
// shows as its case name instead of a dump of its bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class Columna : public FilaStock, public ::testing::WithParamInterface<Caso> {};

TEST_P(Columna, SegunLaFilaYLosArgumentos)
{
    const Caso& c = GetParam();
    if (c.ajuste) {
        // The setting is cut at the equals sign: "ConfirmaUDEquiv=SI" gives the key and the value
        // SI. It has to be in place before the posting runs.
        const QStringList ajuste = QString::fromUtf8(c.ajuste).split(u'=');
        Configura(ajuste[0], ajuste[1]);
    }
    if (c.caja)
        gCaja = QString::fromUtf8(c.caja);
    auto g = Grilla(c.filas);
    ClsCmnCptes cptes;
    // The parameter is const and the run writes its results, such as the error flag and the batch
    // text, into the call, so a copy is used.
    Llamada l = c.llamada;
    l.corre(cptes, *g);
    ASSERT_FALSE(l.hayError);
    const QStringList sentencias = Sentencias(l.sqlTemp);
    // This has to stop the test on a mismatch, because the loop below indexes the statements by
    // the number of expected entries.
    ASSERT_EQ(sentencias.size(), qsizetype(c.esperadas.size())) << l.sqlTemp.toStdString();
    for (std::size_t i = 0; i < c.esperadas.size(); ++i) {
        const Columnas fila = Desarma(sentencias[qsizetype(i)]);
        for (const auto& [columna, literal] : c.esperadas[i]) {
            // Absence is tested first, and a missing column is reported in the next branch,
            // because at() would throw on a column that is not in the map.
            if (literal == kFalta)
                EXPECT_EQ(fila.count(columna), 0u) << "fila " << i << ": " << columna.toStdString();
            else if (fila.count(columna) == 0)
                ADD_FAILURE() << "fila " << i << " sin " << columna.toStdString();
            else
                EXPECT_EQ(fila.at(columna), literal) << "fila " << i << ": " << columna.toStdString();
        }
    }
    // Every text the posting writes runs.
    CorreLote(l.sqlTemp);
    if (c.consulta) {
        // The query reads the row after the batch has run, so it proves what was stored and not
        // just what the SQL says: the doubled apostrophe of O''HIGGINS comes back as a single one.
        EXPECT_EQ(base_->filas(QString::fromUtf8(c.consulta)), c.resultado);
    }
}

QString Lotes(std::initializer_list<const char*> entradas) { return Lista(entradas); }

// Serial entries of an exit: no lot, a character 255, the serial.
QString Series(std::initializer_list<const char*> series)
{
    // Each entry is closed by a bar and the text also opens with one. Two serials A and B give
    // bar, character 255, A, bar, character 255, B, bar.
    QString texto = QStringLiteral("|");
    for (const char* s : series)
        texto += kSerial + QString::fromUtf8(s) + QStringLiteral("|");
    return texto;
}

// These 29 characters exceed what the row keeps: the case expects the first 25,
// LOTE-0123456789-012345678.
const QString k30 = QStringLiteral("LOTE-0123456789-0123456789-XY");
// 59 letters A, an apostrophe and 60 letters B make 120 characters. The expected description is 59
// A and 40 B, that is, the first 100 characters without the apostrophe, so the case covers the cut
// and the apostrophe together.
const QString k120 = QString(59, u'A') + QStringLiteral("'") + QString(60, u'B');

// Exits such as RM expect negative quantities, entries such as FCC and IR positive ones. Grid
// cells use a decimal comma and the literals a point. Package counts round halves to the even
// number: 2,5 gives -2 and 3,5 gives -4 on an exit, and 0,2 cubic metres gives 0. Prices keep four
// decimals, so 1,23456 becomes 1.2346.
INSTANTIATE_TEST_SUITE_P(
    Movimiento, Columna,
    ::testing::Values(
        Caso{"venta_con_complemento_sin_origen_ni_tecnico",
             De("RM"),
             {Aceite("2")},
             {{{"TC", "'RM'"},
               {"IdComprobante", "'000100000077X'"},
               {"IdComplemento", "0"},
               {"IdCaja", kFalta},
               {"IDDEPOSITO_DESTINO", kFalta},
               {"Cantidad", "-2"},
               {"Tc_Origen", "NULL"},
               {"IdComprobante_Origen", "NULL"},
               {"IdTecnico", kFalta},
               {"CuentaProveedor", "'C0001'"}}}},
        Caso{"compra_sin_complemento", Con([](Llamada& l) { l.cuenta = QStringLiteral("P0001"); }, "FCC"),
             {Aceite("2")},
             {{{"IdComplemento", kFalta}, {"CuentaProveedor", "'P0001'"}, {"Cantidad", "2"}}}},
        Caso{"transferencia_deposito_de_cada_fila",
             Con([](Llamada& l) {
                 // A transfer writes every exit before the entries, so two rows give four
                 // statements. The first row's blank deposit falls back to 1; its exit of -3 goes
                 // from 1 to 2, and the matching entry of 3 is recorded in 2 with 1 as the other
                 // deposit.
                 l.transferencia = true;
                 // Passed unpadded on purpose: the statements must carry it as '   2', the form in
                 // which deposits are stored.
                 l.destino = QStringLiteral("2");
             }, "TR"),
             {Aceite("3", {{Col::IdDepositoArt, QString()}}), Articulo("2001", "1", {{Col::IdDepositoArt, "3"}})},
             {{{"IdDeposito", "'   1'"}, {"IDDEPOSITO_DESTINO", "'   2'"}, {"Cantidad", "-3"}},
              {{"IdDeposito", "'   3'"}, {"IDDEPOSITO_DESTINO", "'   2'"}, {"Cantidad", "-1"}},
              {{"IdDeposito", "'   2'"}, {"IDDEPOSITO_DESTINO", "'   1'"}, {"Cantidad", "3"}},
              {{"IdDeposito", "'   2'"}, {"IDDEPOSITO_DESTINO", "'   3'"}, {"Cantidad", "1"}}}},
        Caso{"transferencia_con_lotes_entra_sin_serie",
             Con([](Llamada& l) {
                 // On an exit the lot cell lists the lots and the serial cell their quantities, so
                 // L1 takes 2 and L2 takes 3 of the 5 units. Those quantities must not leak into
                 // NroSerie, which stays NULL in the entries too.
                 l.transferencia = true;
                 l.destino = QStringLiteral("2");
             }, "TR"),
             {Articulo("3001", "5", {{Col::AuxPidelote, "-1"}, {Col::AuxNroLote, Lotes({"L1", "L2"})},
                                     {Col::AuxNroSerie, Lotes({"2", "3"})}})},
             {{{"NroLote", "'L1'"}, {"NroSerie", "NULL"}, {"Cantidad", "-2"}},
              {{"NroLote", "'L2'"}, {"NroSerie", "NULL"}, {"Cantidad", "-3"}},
              {{"NroLote", "'L1'"}, {"NroSerie", "NULL"}, {"Cantidad", "2"}, {"IDDEPOSITO_DESTINO", "'   1'"}},
              {{"NroLote", "'L2'"}, {"NroSerie", "NULL"}, {"Cantidad", "3"}}}},
        Caso{"series_una_fila_por_serie",
             De("RM"),
             {Articulo("4001", "3", {{Col::AuxPideSerie, "-1"}, {Col::AuxNroLote, Series({"HN-0001", "HN-0002", "HN-0003"})},
                                     {Col::AuxNroSerie, Lotes({"1", "1", "1"})}})},
             {{{"Cantidad", "-1"}, {"CantidadUD", "-1"}, {"NroSerie", "'HN-0001'"}, {"NroLote", "NULL"}},
              {{"Cantidad", "-1"}, {"NroSerie", "'HN-0002'"}, {"NroLote", "NULL"}},
              {{"Cantidad", "-1"}, {"NroSerie", "'HN-0003'"}, {"NroLote", "NULL"}}}},
        Caso{"entrada_de_series_con_lote", De("IR"),
             {Articulo("4001", "2", {{Col::AuxPideSerie, "-1"},
                                     {Col::AuxNroSerie, "|L9" + kSerial + "S1|L9" + kSerial + "S2|"}})},
             {{{"Cantidad", "1"}, {"NroLote", "'L9'"}, {"NroSerie", "'S1'"}},
              {{"Cantidad", "1"}, {"NroLote", "'L9'"}, {"NroSerie", "'S2'"}}}},
        Caso{"bultos_2_5", De("RM"), {Aceite("2", {{Col::Cant_BL, "2,5"}})}, {{{"CANT_BL", "-2"}}}},
        Caso{"bultos_3_5", De("RM"), {Aceite("2", {{Col::Cant_BL, "3,5"}})}, {{{"CANT_BL", "-4"}}}},
        Caso{"metros_cubicos_0_2", De("RM"), {Aceite("2", {{Col::CANT_M3, "0,2"}})},
             {{{"CANT_M3", "0"}, {"CANT_KG", "-18"}}}},
        Caso{"bultos_de_una_entrada", De("IR"), {Aceite("2", {{Col::Cant_BL, "2,5"}})}, {{{"CANT_BL", "2"}}}},
        Caso{"despacho_del_lote_y_fila_siguiente_sin_lote",
             De("RM"),
             {Articulo("3001", "1", {{Col::IdUnidad, "KG"}, {Col::IdUnidadBase, "KG"}, {Col::AuxPidelote, "-1"},
                                     {Col::AuxNroLote, Lotes({"L002"})}, {Col::AuxNroSerie, Lotes({"1"})}}),
              Aceite("1")},
             {{{"NroLote", "'L002'"}, {"ControladoPor", "'D-77'"}, {"IdOrigen", "'   2'"}},
              {{"NroLote", "NULL"}, {"ControladoPor", "''"}, {"IdOrigen", "NULL"}}}},
        Caso{"control_y_origen_de_la_fila_antes_que_el_despacho", De("RM"),
             {Articulo("3001", "1", {{Col::AuxNroLote, Lotes({"L002"})}, {Col::AuxNroSerie, Lotes({"1"})},
                                     {Col::Lote_Aduana, "AD'01"}, {Col::Lote_Origen, "3"}})},
             {{{"ControladoPor", "'AD01'"}, {"IdOrigen", "'   3'"}}}},
        Caso{"control_y_origen_de_los_argumentos", Con([](Llamada& l) {
                 // The blanks around the text are there to be trimmed: the literal expected is
                 // 'ADUANA'.
                 l.aduana = QStringLiteral(" ADUANA ");
                 // With no lot and no origin cell in the row, the argument supplies the origin,
                 // padded to '   4'. The case before shows that a cell of the row outranks the
                 // data of the lot.
                 l.loteOrigen = QStringLiteral("4");
             }),
             {Aceite("1")},
             {{{"ControladoPor", "'ADUANA'"}, {"IdOrigen", "'   4'"}}}},
        Caso{"apostrofe_del_control_intacto",
             De("RM"),
             {Aceite("1", {{Col::ControladoPor, "REMITO O'HIGGINS"}})},
             {{{"ControladoPor", "'REMITO O''HIGGINS'"}}},
             nullptr,
             nullptr,
             "SELECT ControladoPor FROM V_MV_STOCK WHERE IdComprobante = '000100000077X'",
             {"REMITO O'HIGGINS"}},
        Caso{"caja_sin_apostrofes", De("RM"), {Aceite("1")}, {{{"IdCaja", "'   1'"}}}, nullptr, "1'"},
        Caso{"por_defecto_la_cuenta_del_articulo", Con([](Llamada& l) { l.cuenta = QStringLiteral("pordefault"); }),
             {Aceite("1")},
             {{{"CuentaProveedor", "'2.1.01.0001'"}}}},
        Caso{"por_defecto_sin_cuenta_del_articulo",
             Con([](Llamada& l) { l.cuenta = QStringLiteral("PorDefault"); }),
             {Articulo("3001", "1")},
             {{{"CuentaProveedor", kFalta}}}},
        Caso{"cuenta_vacia", Con([](Llamada& l) { l.cuenta.clear(); }), {Aceite("1")}, {{{"CuentaProveedor", "''"}}}},
        Caso{"costo_del_maestro", De("RM"), {Aceite("1", {{Col::Costo, "0"}})}, {{{"Costo", "1700"}}}},
        Caso{"costo_de_la_fila", De("RM"), {Aceite("1", {{Col::Costo, "3"}})}, {{{"Costo", "3"}}}},
        Caso{"iva_principal", De("RM"), {Aceite("1", {{Col::TasaIVA, ""}})}, {{{"IVARI", "21"}}}},
        Caso{"iva_de_un_exento", De("RM"), {Aceite("1", {{Col::TasaIVA, ""}, {Col::AuxEsExento, "-1"}})},
             {{{"IVARI", "0"}}}},
        Caso{"iva_de_la_fila", De("RM"), {Aceite("1", {{Col::TasaIVA, "10,5"}, {Col::AuxEsExento, "-1"}})},
             {{{"IVARI", "10.5"}}}},
        Caso{"impuestos_internos_y_combustible", De("RM"), {Aceite("1", {{Col::Impuestos, "1,25"}, {Col::ITC, "0,5"}})},
             {{{"Impuestos", "1.75"}}}},
        Caso{"cuatro_decimales", De("RM"), {Aceite("1", {{Col::ArtImporte, "1,23456"}})}, {{{"PrecioVenta", "1.2346"}}}},
        Caso{"origen_de_la_grilla",
             Con([](Llamada& l) {
                 // This marker makes the posting read the origin from the row. The cell "FC
                 // 000100000101A" holds the type in its first four characters, trimmed to 'FC',
                 // and the number in the rest; the separate id cell supplies Id_Origen, 7.
                 l.tcOrigen = QStringLiteral("ELDELGRID");
                 l.cpteOrigen = QStringLiteral("ELDELGRID");
             }),
             {Aceite("1", {{Col::AuxCpteOrigen, "FC  000100000101A"}, {Col::AuxIdCpteOrigen, "7"}})},
             {{{"Tc_Origen", "'FC'"}, {"IdComprobante_Origen", "'000100000101A'"}, {"Id_Origen", "7"}}}},
        Caso{"motivo_de_la_grilla", Con([](Llamada& l) { l.motivo = QStringLiteral("ELDELGRID"); }),
             {Aceite("1", {{Col::MotivoStock, "2"}})},
             {{{"IdMotivoStock", "'   2'"}}}},
        Caso{"tecnico", Con([](Llamada& l) { l.tecnico = QStringLiteral("5"); }), {Aceite("1")},
             {{{"IdTecnico", "'   5'"}}}},
        Caso{"coeficiente_vacio", De("RM"), {Aceite("1", {{Col::AuxCoeficiente, ""}})},
             {{{"EQUIV_UDBASE", "1"}, {"Cantidad", "-1"}}}},
        Caso{"lote_largo_y_descripcion_larga", De("RM"),
             {Articulo("3001", "1", {{Col::Descripcion, k120}, {Col::AuxNroLote, "|" + k30 + "|"},
                                     {Col::AuxNroSerie, Lotes({"1"})}})},
             {{{"NroLote", "'" + k30.left(25) + "'"}, {"Descripcion", "'" + QString(59, u'A') + QString(40, u'B') + "'"}}}},
        Caso{"caja_de_12_en_unidades", De("RM"),
             {Aceite("2", {{Col::IdUnidad, "CJ"}, {Col::AuxCoeficiente, "12"}, {Col::CantidadUD, "24"}})},
             {{{"Cantidad", "-2"}, {"IdUnidad", "'CJ'"}, {"CantidadUD", "-24"}, {"IdUnidadBase", "'UN'"},
               {"EQUIV_UDBASE", "12"}}}},
        Caso{"pesable_sin_unidad_base", De("RM"), {Aceite("1", {{Col::pesable, "-1"}, {Col::IdUnidadBase, ""}})},
             {{{"CantidadUD", kFalta}, {"IdUnidadBase", kFalta}}}},
        Caso{"pesable_con_unidad_base", De("IR"),
             {Aceite("1", {{Col::pesable, "-1"}, {Col::IdUnidadBase, "KG"}, {Col::CantidadUD, "1,5"}})},
             {{{"Cantidad", "1"}, {"CantidadUD", "1.5"}, {"IdUnidadBase", "'KG'"}}}},
        Caso{"unidad_equivalente_confirmada", De("RM"),
             {Aceite("1", {{Col::IdUnidadEquiv, "KG"}, {Col::CantidadEquiv, "1,5"}})},
             {{{"CantidadUD", "-1.5"}, {"IdUnidadBase", "'KG'"}}},
             "ConfirmaUDEquiv=SI"},
        Caso{"sin_unidad_base_la_cantidad_de_la_fila", De("IR"),
             {Aceite("4", {{Col::IdUnidadBase, ""}})},
             {{{"Cantidad", "4"}, {"CantidadUD", "4"}, {"IdUnidadBase", "'UN'"}}}},
        Caso{"deposito_de_la_grilla_o_el_de_la_empresa", Con([](Llamada& l) { l.deposito = QStringLiteral("ELDELGRID"); }),
             {Aceite("1", {{Col::IdDepositoArt, ""}}), Aceite("1", {{Col::IdDepositoArt, "2"}})},
             {{{"IdDeposito", "'   1'"}}, {{"IdDeposito", "'   2'"}}}},
        Caso{"deposito_de_la_grilla_con_signo_forzado",
             Con([](Llamada& l) {
                 // Without a forced sign the marker takes the deposit from the row, as the case
                 // above shows. Here the row says 2 and deposit 1 is expected instead.
                 l.deposito = QStringLiteral("ELDELGRID");
                 // The forced sign also overrides the direction of the document: an RM would write
                 // -1, and here the quantity is 1.
                 l.signoRemota = 1;
             }),
             {Aceite("1", {{Col::IdDepositoArt, "2"}})},
             {{{"IdDeposito", "'   1'"}, {"Cantidad", "1"}}}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// ------------------------------------------------------------ grid and shared state

TEST_F(FilaStock, LasCeldasReescritasQuedanEnLaGrilla)
{
    // The two lots carry 1,5 and 0,5, which add up to the row's 2. CantidadUD starts at 9, a value
    // no portion has, so that a rewrite of the cell is noticeable.
    auto g = Grilla({Aceite("2", {{Col::AuxCoeficiente, ""}, {Col::IdUnidadEquiv, " 1 "}, {Col::pesable, ""},
                                  {Col::CantidadUD, "9"}, {Col::AuxNroLote, Lotes({"A", "B"})},
                                  {Col::AuxNroSerie, Lotes({"1,5", "0,5"})}})});
    gCaja = QStringLiteral("'2'");
    ClsCmnCptes cptes;
    Llamada l;
    l.corre(cptes, *g);
    ASSERT_FALSE(l.hayError);
    // The posting changes the caller's grid, not a copy: a blank coefficient becomes 1 and a blank
    // weighable mark 0, and " 1 " is trimmed and padded again. Code that reads the grid after a
    // posting sees these values.
    EXPECT_EQ(g->TextMatrix(1, Col::AuxCoeficiente), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(1, Col::IdUnidadEquiv), QStringLiteral("   1"));
    EXPECT_EQ(g->TextMatrix(1, Col::pesable), QStringLiteral("0"));
    EXPECT_EQ(g->TextMatrix(1, Col::CantidadUD), QStringLiteral("0,5")) << "the last exit portion's quantity";
    // The global itself is rewritten without its apostrophes, not only the literal that goes into
    // the statement.
    EXPECT_EQ(gCaja, QStringLiteral("2"));
    EXPECT_EQ(l.motivo, QStringLiteral("   1")) << "the motive comes back without its apostrophes";
}

// ------------------------------------------------------------ the batch runs

TEST_F(FilaStock, ElLoteCorreEnUnaTransaccionYElSaldoBaja)
{
    // The later figure of 228 is this balance less 12, so the test stops here if the demo data
    // differ.
    ASSERT_EQ(Saldo("1001", "   1"), 240);
    const long antes = Filas();
    auto g = Grilla({Aceite("12")});
    ClsCmnCptes cptes;
    Llamada l;
    l.corre(cptes, *g);
    ASSERT_FALSE(l.hayError);
    EXPECT_EQ(Filas(), antes) << "batch mode writes nothing";
    CorreLote(l.sqlTemp);
    EXPECT_EQ(Filas(), antes + 1);
    // The stored row has the exit sign in both quantities, and the tabs separate the columns as
    // filas() returns them. The padded deposit and motive keep their leading blanks.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, Cantidad, "
                                          "CantidadUD, IdUnidadBase, CuentaProveedor, IdMotivoStock, PrecioVenta "
                                          "FROM V_MV_STOCK WHERE IdComprobante = '000100000077X'")),
              QStringList{QStringLiteral("RM\t000100000077X\t1\t   1\t1001\t-12\t-12\tUN\tC0001\t   1\t2350")});
    EXPECT_EQ(Saldo("1001", "   1"), 228);
}

// ------------------------------------------------------------ immediate mode

// Records the accounting entry asked for each row, and the banner then.
class CptesAsientos : public ClsCmnCptes {
public:
    QStringList pedidos;
    QStringList carteles;
    QString GeneraAsientoStock(GrillaTexto*, QString& eMotivoStock, QString& TC, QString& Suc, QString& Nro,
                               QString& Letra, const QString&, bool& EsDebito, qint16 TipoMov, qint32 SoloRegistro,
                               qint16& Secuencia) override
    {
        // The five texts are replaced in a single call, so a percent sign inside one of them
        // cannot be taken for a marker. Each later call fills the lowest marker left: debit flag,
        // movement type, record number, sequence. The flag prints as 1 or 0.
        pedidos << QStringLiteral("%1|%2|%3%4%5|%6|%7|%8|%9")
                       .arg(eMotivoStock, TC, Suc, Nro, Letra)
                       .arg(EsDebito)
                       .arg(TipoMov)
                       .arg(SoloRegistro)
                       .arg(Secuencia);
        // The labels are read during the call because the banner shows the row being posted at
        // that moment. With no window open nothing is recorded, so postings without a banner can
        // use this class as well.
        if (gDisplay->Ventana()) {
            auto* v = gDisplay->Ventana();
            carteles << v->LblCtrol[0]->text() + "/" + v->LblCtrol[1]->text() + "/" + v->LblCtrol[2]->text();
        }
        // A valid statement that matches no row: it can be run along with the movement without
        // altering the data.
        return QStringLiteral("UPDATE V_TA_MOTIVOSTOCK SET Descripcion = Descripcion WHERE 1 = 0");
    }
};

TEST_F(FilaStock, InmediatoGrabaCadaFilaConSuAsiento)
{
    const long antes = Filas();
    auto g = Grilla({Aceite("1"), Articulo("2001", "2")});
    CptesAsientos cptes;
    Llamada l;
    // In immediate mode the posting writes to the database itself, which is why the batch text
    // must come back empty and the row count rises without any call to CorreLote.
    l.lote = false;
    l.cartel = true;
    l.corre(cptes, *g);
    ASSERT_FALSE(l.hayError);
    EXPECT_TRUE(l.sqlTemp.isEmpty());
    EXPECT_EQ(Filas(), antes + 2);
    // The two requests differ only in the record number, 1 and then 2, which shows one entry asked
    // for per row and in grid order.
    EXPECT_EQ(cptes.pedidos, (QStringList{QStringLiteral("   1|RM|000100000077X|1|0|1|1"),
                                          QStringLiteral("   1|RM|000100000077X|1|0|2|1")}));
    EXPECT_EQ(cptes.carteles,
              (QStringList{QStringLiteral("Grabando Stock.../1001  ACEITE GIRASOL 1.5 L/1 de 2"),
                           QStringLiteral("Grabando Stock.../2001  ARTICULO 2001/2 de 2")}));
}

TEST_F(FilaStock, InmediatoRechazadoEnLaTerceraPiezaNoDejaNada)
{
    // The server rejects the third movement of the document.
    sqlite3* db = nullptr;
    // The trigger is created through a separate connection to the same database file, so it is
    // part of the database when the posting runs on its own connection.
    ASSERT_EQ(sqlite3_open(base_->ruta().toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    // The condition lets sequences 1 and 2 go in before the third fails, so there is something to
    // undo. It also names the document, leaving other movements unaffected.
    const int rc = sqlite3_exec(db,
                                "CREATE TRIGGER TR_RECHAZA BEFORE INSERT ON V_MV_STOCK "
                                "WHEN NEW.IdComprobante = '000100000077X' AND NEW.Secuencia = 3 "
                                "BEGIN SELECT RAISE(ABORT, 'Movimiento rechazado por el servidor'); END",
                                nullptr, nullptr, &error);
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked only after the message is freed and the handle closed, so a failure here does not
    // leave the second connection open.
    ASSERT_EQ(rc, SQLITE_OK);

    const long antes = Filas();
    // The answer to the error box must be queued before the posting, which raises the box while it
    // runs.
    mensajes.responde(vb::vbOK);
    // Four rows, so that the rejected one has rows on both sides: the two earlier must be undone
    // and the later one not written.
    auto g = Grilla({Aceite("1"), Articulo("2001", "1"), Articulo("1002", "1"), Articulo("2001", "1")});
    ClsCmnCptes cptes;
    Llamada l;
    l.lote = false;
    l.corre(cptes, *g);
    EXPECT_TRUE(l.hayError);
    // The size is asserted before the first message is read by index. A single box is expected,
    // not one for each row left.
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QStringLiteral("Movimiento rechazado por el servidor")))
        << mensajes.mensajes()[0].texto.toStdString();
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador"));
    // An unchanged count shows that the movements accepted before the rejection were rolled back
    // with it.
    EXPECT_EQ(Filas(), antes);
}

// ------------------------------------------------------------ two workstations

// Run as a child process (the variable holds the database file and the mode),
// the test posts 20 delivery notes of one unit of 1001 from deposit 1, in
// batch mode with the text run in a transaction, or at once. Run as the
// test, it starts one child of each mode on one file at the same time.
TEST_F(FilaStock, DosEstacionesPostanALaVez)
{
    const char* const variable = "REPARTO_MOVIMIENTOS_HIJO";
    const QString valor = qEnvironmentVariable(variable);
    // The variable decides the role: empty in the test proper, "file|mode" in a child, where the
    // mode is lote or inmediato.
    if (!valor.isEmpty()) {
        const QStringList partes = valor.split(u'|');
        const bool enLote = partes[1] == QLatin1String("lote");
        LiberaInstanciasDB();
        ApuntaA(*gDB, QStringLiteral("HIJO"));
        // The child connects to the file named by the parent, so that both children compete for
        // the same rows.
        gDB->OpenServerADODB(false, 3, ado::CadenaBaseEmbebida(partes[0]), false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gUnidadNegocio = QStringLiteral("   1");
        ClsCmnCptes cptes;
        for (int i = 1; i <= 20; ++i) {
            auto g = Grilla({Aceite("1")});
            Llamada l;
            // Each mode has its own number range: batch runs from 000150000001X to 000150000020X
            // and immediate from 000160000001X to 000160000020X. No number repeats, and the parent
            // can find them all by the prefixes 00015 and 00016.
            l.sucNroLetra = QStringLiteral("0001%1X").arg((enLote ? 50000000 : 60000000) + i, 8, 10, QLatin1Char('0'));
            l.lote = enLote;
            l.corre(cptes, *g);
            ASSERT_FALSE(l.hayError) << i;
            if (enLote)
                CorreLote(l.sqlTemp);
        }
        // The child ends here; going on would make it start children of its own.
        return;
    }

    const QString ruta = base_->ruta();
    CorreHijosDeLaPrueba(variable, QStringList{ruta + QStringLiteral("|lote"), ruta + QStringLiteral("|inmediato")});
    // Forty rows with forty distinct numbers show that no posting was lost or doubled when the two
    // processes overlapped.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT IdComprobante) FROM V_MV_STOCK "
                                          "WHERE TC = 'RM' AND (IdComprobante LIKE '00015%' OR IdComprobante LIKE '00016%')")),
              QStringList{QStringLiteral("40\t40")});
    // The opening 240 less 20 units from each child. If one process overwrote the other's balance,
    // the figure would stay above 200 even with all forty rows present.
    EXPECT_EQ(Saldo("1001", "   1"), 200);
}

} // namespace
