// The document class's services: the action-log row, the customer's real
// charges and the documents derived from one.

#include "entorno_grillas.h"

#include "data/campos_valores.h"
#include "data/estado_inicio.h"
#include "documents/clscmncptes.h"
#include "documents/selector_comprobantes.h"
#include "platform/vb/fechas.h"

#include <QDialog>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// Runs the services of the document class against the fixture's database and reads back what they
// wrote or answered: rows of the action log, the sum of a customer's charges, documents derived
// from another one, the document picker and the charges dialog. The calls go through cptes_, and
// results come back as return values, as reference arguments or as table rows. The signed-in user
// is a global, so SetUp keeps the old one and TearDown puts it back; the name has an apostrophe so
// that the statements built from it must quote it. Tests that replace the clock or the picker
// factory restore the previous one themselves.
class Buchon : public PruebaGrillas {
protected:
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        usuario_ = gUsuarioLogeado;
        gUsuarioLogeado = QStringLiteral("O'Neil");
    }
    void TearDown() override
    {
        gUsuarioLogeado = usuario_;
        // This list is global as well, so a pair left over by a failed check must not reach the
        // next test.
        gCamposValores.clear();
        PruebaGrillas::TearDown();
    }
    ClsCmnCptes cptes_;
    QString usuario_;
};

TEST_F(Buchon, UnaFilaDeAccionPorLlamada)
{
    base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
    struct Caso {
        bool alta, modificacion;
        const char* tipo;
    };
    // The insertion flag wins over the modification flag: both set gives A, modification alone
    // gives M, neither gives B.
    const Caso casos[] = {{true, true, "A"}, {false, true, "M"}, {false, false, "B"}};
    for (const Caso& c : casos) {
        // The pair is put in again on each turn because the call is expected to leave the list
        // empty.
        gCamposValores = {{QStringLiteral("PENDIENTE"), QStringLiteral("1")}};
        QString sentencia;
        // The flag before sentencia is false, so the row is inserted and sentencia stays empty.
        // The account goes in as " 1120 " and is expected in the table without its blanks.
        cptes_.ActualizaBuchon(QStringLiteral("RM"), QStringLiteral("000100000001X"), QStringLiteral("3"), c.alta,
                               c.modificacion, false, sentencia, QStringLiteral("77"), QStringLiteral(" 1120 "),
                               QStringLiteral("LOTE"));
        EXPECT_TRUE(gCamposValores.empty()) << c.tipo;
        EXPECT_TRUE(sentencia.isEmpty());
    }
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, Usuario, "
                                          "ProcesoLote, Cuenta FROM V_MV_CPTEACCIONES ORDER BY ID")),
              (QStringList{"RM\t000100000001X\t3\tA\tO'Neil\tLOTE\t1120", "RM\t000100000001X\t3\tM\tO'Neil\tLOTE\t1120",
                           "RM\t000100000001X\t3\tB\tO'Neil\tLOTE\t1120"}));
}

TEST_F(Buchon, LaFilaLlevaElAnioDelRelojEnCuatroCifras)
{
    // 2051 written with two digits would read as 1951.
    base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
    // EstableceReloj hands back the clock it replaces; that one must be set again, or later tests
    // would run in 2051.
    const vb::Reloj anterior = vb::EstableceReloj([] { return QDateTime(QDate(2051, 5, 6), QTime(10, 20)); });
    QString sentencia;
    cptes_.ActualizaBuchon(QStringLiteral("RM"), QStringLiteral("000100000001X"), QStringLiteral("0"), true, false,
                           false, sentencia, QString(), QString(), QString());
    vb::EstableceReloj(anterior);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT FECHAHORA FROM V_MV_CPTEACCIONES")),
              QStringList{QStringLiteral("2051-05-06 10:20:00")});
}

TEST_F(Buchon, LaSentenciaSinCorrerla)
{
    base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
    QString sentencia;
    // Here the flag is true: the statement comes back as text and the table stays empty. The
    // complement is written as an unquoted number, so "3 OR 1=1", which is not a number, becomes
    // 0.
    cptes_.ActualizaBuchon(QStringLiteral("RM"), QStringLiteral("000100000001X"), QStringLiteral("3 OR 1=1"), true,
                           false, true, sentencia, QString(), QString(), QString());
    EXPECT_TRUE(sentencia.startsWith(QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,"
                                                    "Tipo_accion,FECHAHORA,Usuario,PC,SYSTEMUSER,Proceso,"
                                                    "ProcesoLote,Cuenta) VALUES ('RM','000100000001X',0,'A','")))
        << qPrintable(sentencia);
    // The apostrophe is doubled inside the SQL literal; when such a statement runs, the table
    // holds O'Neil again, as the first test reads it.
    EXPECT_TRUE(sentencia.contains(QStringLiteral("'O''Neil'"))) << qPrintable(sentencia);
    EXPECT_TRUE(gCamposValores.empty());
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES")).toInt(), 0);
}

TEST_F(Buchon, LosCargosRealesDeUnCliente)
{
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CargosAplicados (CUENTA, SALDO) VALUES ('C1', 10.5), ('C1', 4), "
                                  "('C2', 100)"));
    // 10.5 + 4 = 14.5, written as 29 / 2 to build the expected amount from whole numbers. The
    // blanks around C1 are ignored and C2's 100 stays out.
    EXPECT_EQ(cptes_.ImporteCargosReales(QStringLiteral(" C1 ")), vb::Moneda(29) / vb::Moneda(2));
    EXPECT_EQ(cptes_.ImporteCargosReales(QStringLiteral("C3")), vb::Moneda(0));
    // An apostrophe in the account must give a customer without charges, not a broken statement.
    EXPECT_EQ(cptes_.ImporteCargosReales(QStringLiteral("C'1")), vb::Moneda(0));
}

TEST_F(Buchon, LosComprobantesDerivados)
{
    // Order 900X has one derived invoice, annulled, of 70; order 901X has two live ones, 30 under
    // complement 0 and 12 under complement 1.
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, ANULADA, IMPORTE, TCORIGEN, COMPROBANTEORIGEN, COMPLEMENTOORIGEN) "
        "VALUES ('FC', '000100000901A', 1, 70, 'NP', '000100000900X', '0'), "
        "('FC', '000100000902A', 0, 30, 'NP', '000100000901X', '0'), "
        "('FC', '000100000903A', 0, 12, 'NP', '000100000901X', '1')"));
    // The last argument says whether annulled documents count: 900X has only an annulled one, so
    // false finds nothing and true finds it.
    EXPECT_FALSE(cptes_.EstaRelacionadoAOtroComprobante("NP", "000100000900X", "0", false));
    EXPECT_TRUE(cptes_.EstaRelacionadoAOtroComprobante("NP", " 000100000900X ", "0", true));
    EXPECT_TRUE(cptes_.EstaRelacionadoAOtroComprobante("NP", "000100000901X", "1", false));
    // The complement must match too: 901X has derived documents for 0 and 1, none for 2.
    EXPECT_FALSE(cptes_.EstaRelacionadoAOtroComprobante("NP", "000100000901X", "2", true));
    // The annulled 70 is left out of the sum.
    EXPECT_EQ(cptes_.ObtieneImporteCptesAsociados("NP", "000100000900X"), vb::Moneda(0));
    // No complement is passed, so both are added: 30 + 12 = 42.
    EXPECT_EQ(cptes_.ObtieneImporteCptesAsociados("NP", "000100000901X"), vb::Moneda(42));
    EXPECT_EQ(cptes_.ObtieneImporteCptesAsociados("NP", "000100000999X"), vb::Moneda(0));
}

// A picker that records what it was given and answers as told.
struct PickerGrabado {
    // Kept apart from the picker because each call makes its own picker, and the record must
    // outlive them.
    int creados = 0;
    QStringList tcs, filtros, nrosAlMostrar;
    QString nro, complemento, proveedor;
};

class SelectorPrueba : public SelectorComprobantes {
public:
    explicit SelectorPrueba(PickerGrabado& g) : g_(g) { ++g_.creados; }
    void setTC(const QString& TC) override { g_.tcs << TC; }
    void setFiltro(const QString& Filtro) override { g_.filtros << Filtro; }
    void setNroComprobante(const QString& Nro) override { nro_ = Nro; }
    void Mostrar() override
    {
        // The number is recorded before the answer replaces it, which shows what the caller had
        // set by the time the picker opened.
        g_.nrosAlMostrar << nro_;
        nro_ = g_.nro;
    }
    QString NroComprobante() const override { return nro_; }
    QString IdComplemento() const override { return g_.complemento; }
    QString Proveedor() const override { return g_.proveedor; }

private:
    PickerGrabado& g_;
    // Starts with a leftover number, so an empty entry in nrosAlMostrar proves that the caller
    // cleared it before showing the picker.
    QString nro_ = QStringLiteral("VIEJO");
};

TEST_F(Buchon, ElSelectorDeComprobantesNuevoEnCadaLlamada)
{
    PickerGrabado g;
    // The factory holds a reference to the local g, so the previous factory has to be back in
    // place before this test returns.
    const CreaSelectorComprobantes antes = EstableceSelectorComprobantes(
        [&g]() -> std::unique_ptr<SelectorComprobantes> { return std::make_unique<SelectorPrueba>(g); });
    QString respuesta = QStringLiteral("x"), complemento, proveedor;

    g.nro = QStringLiteral("000100000010X");
    g.complemento = QStringLiteral("2");
    g.proveedor = QStringLiteral("P1");
    cptes_.ConsultaComprobante(QStringLiteral("FC"), respuesta, QStringLiteral("IMPORTE > 0"), complemento, proveedor);
    EXPECT_EQ(respuesta, QStringLiteral("000100000010X"));
    EXPECT_EQ(complemento, QStringLiteral("2"));
    EXPECT_EQ(proveedor, QStringLiteral("P1"));

    // Cancelled, and no filter given.
    g.nro.clear();
    // An empty number from the picker means cancelled, and it must overwrite the number chosen in
    // the first call.
    cptes_.ConsultaComprobante(QStringLiteral("OC"), respuesta, QString(), complemento, proveedor);
    EXPECT_TRUE(respuesta.isEmpty());

    EXPECT_EQ(g.creados, 2);
    EXPECT_EQ(g.tcs, (QStringList{"FC", "OC"}));
    // The filter is handed over even when it is empty, hence two entries.
    EXPECT_EQ(g.filtros, (QStringList{"IMPORTE > 0", ""}));
    EXPECT_EQ(g.nrosAlMostrar, (QStringList{"", ""}));
    EstableceSelectorComprobantes(antes);
}

class VentanaCargos : public QDialog {
public:
    // Replaces the modal loop, so the test does not block, and copies the properties at this
    // moment: they have to be set before exec is called.
    int exec() override
    {
        ++mostrada;
        cliente = property("Cliente").toString();
        matricula = property("Matricula").toString();
        return 0;
    }
    int mostrada = 0;
    QString cliente, matricula;
};

TEST_F(Buchon, ElControlDeCargosRealesRecibeClienteYMatricula)
{
    VentanaCargos ventana;
    cptes_.ControlDeCargosReales(&ventana, QStringLiteral("C1"), QStringLiteral("AB 123"));
    EXPECT_EQ(ventana.mostrada, 1);
    EXPECT_EQ(ventana.cliente, QStringLiteral("C1"));
    EXPECT_EQ(ventana.matricula, QStringLiteral("AB 123"));
    // Without a window the call raises the VB error instead of returning quietly.
    EXPECT_THROW(cptes_.ControlDeCargosReales(nullptr, QString(), QString()), vb::ErrorVB);
}

} // namespace
