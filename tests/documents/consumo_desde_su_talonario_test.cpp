// The consumption of a kit's components ("PE") is numbered from its books
// whatever state they are in: every posting stores its rows under a number
// of a PE book of the key's branch and letter, moves the counter of the book
// the number came from and writes its control row in the same batch, or
// stores nothing and says why in the books' words. A posting never deletes
// a control row. The oracle reads the tables with plain SQL.

#include "entorno_grillas.h"
#include "common/guion_transaccion.h"
#include "data/db_dll.h"
#include "data/campos_valores.h"
#include "data/estado_inicio.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "startup/configuracion_precargada.h"
#include "support/claves_numeradas.h"

#include <QRegularExpression>

#include <functional>
#include <map>
#include <memory>
#include <vector>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

namespace Col = ColArticulos;

const QString kAgotados = QStringLiteral(
    "Todos los talonarios del comprobante PE se encuentran utilizados, debe dar de alta un nuevo talonario para el "
    "comprobante PE");
const QString kSinTalonario =
    QStringLiteral("Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado");

struct Estado {
    const char* nombre;
    const char* preparacion;  // statements run on the demo before the postings
    int postings;
    int grabados;             // how many of them store their rows
    const char* motivo;       // the reason told for the others
    const char* contadores;   // X_ULTIMO_NRO of the PE books afterwards, by TALONARIO
};
void PrintTo(const Estado& e, std::ostream* os) { *os << e.nombre; }

// A second PE book of letter X.
#define LIBRO2(suc, ultimo, desde, hasta)                                                                              \
    "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, "         \
    "A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('PE', 2, 'CONSUMO 2', 'STOCK', 'S', " \
    "'X', 0, 0, " #suc ", " #suc ", " #ultimo ", " #desde ", " #hasta ");"

// A stock row of PE stored by another program, with its control row.
#define AJENO(clave, numero)                                                                                           \
    "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, Cantidad) "    \
    "VALUES ('PE', '" clave "', 0, 1, '14/12/2026', '   1', '1002', -1);"                                                \
    "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('PE', '0001', '" numero "', 'X');"

const Estado kEstados[] = {
    {"Agotado", "UPDATE V_TA_CPTE SET X_NRO_HASTA = 3, X_ULTIMO_NRO = 4 WHERE CODIGO = 'PE';", 3, 0,
     "Todos", "1:4"},
    {"ContadorNulo", "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = NULL WHERE CODIGO = 'PE';", 3, 0, "Todos", "1:"},
    {"AgotadoAMitad", "UPDATE V_TA_CPTE SET X_NRO_HASTA = 3, X_ULTIMO_NRO = 2 WHERE CODIGO = 'PE';", 4, 2, "Todos",
     "1:4"},
    {"ElUltimoYaGuardado",
     "UPDATE V_TA_CPTE SET X_NRO_HASTA = 6, X_ULTIMO_NRO = 5 WHERE CODIGO = 'PE';" AJENO("000100000006X", "00000006"),
     3, 1, "Todos", "1:6"},
    // Books 1..6 (next 4) and 1..6 (next 1); number 4 recorded as used by
    // a document since deleted: it is passed over, and its row stays.
    {"Superpuestos",
     "UPDATE V_TA_CPTE SET X_NRO_HASTA = 6, X_ULTIMO_NRO = 4 WHERE CODIGO = 'PE';" LIBRO2(1, 1, 1, 6)
         "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('PE', '0001', '00000004', 'X');",
     7, 5, "Todos", "1:7 2:4"},
    {"OtraSucursal", "UPDATE V_TA_CPTE SET A_SUC_DEFAULT = 2, X_SUC_DEFAULT = 2, X_NRO_HASTA = 2 WHERE CODIGO = 'PE';",
     3, 2, "Todos", "1:3"},
    {"SinTalonario", "DELETE FROM V_TA_CPTE WHERE CODIGO = 'PE';", 2, 0, "Sin", ""},
};

// Postings of a kit line, as the trip save makes them or at once.
class PosteoDeKit : public PruebaStock {
protected:
    // One posting of a kit line of a delivery note, as the trip save makes
    // it (batch text run in one transaction) or at once.
    struct Resultado {
        bool hayError = false;
        QString motivo;
    };
    Resultado Posteo(ClsCmnCptes& c, int i, bool enLote)
    {
        auto g = GrillaArticulosCon({{{Col::IdArticulo, QStringLiteral("5001")},
                                      {Col::Descripcion, QStringLiteral("COMBO MATE: YERBA + 2 AGUAS")},
                                      {Col::IdUnidad, QStringLiteral("UN")},
                                      {Col::Cantidad, QStringLiteral("1")}}});
        QString deposito = QStringLiteral("1"), destino, motivo, tcOrigen, cpteOrigen, loteFijo, sqlTemp;
        Resultado r;
        c.ActualizaStock(g.get(), QStringLiteral("RM"), QStringLiteral("0001%1X").arg(500 + i, 8, 10, QLatin1Char('0')),
                         QStringLiteral("0"), QStringLiteral("14/12/2026"), deposito, destino, motivo, tcOrigen, cpteOrigen,
                         false, QStringLiteral("C0001"), enLote, sqlTemp, r.hayError, QStringLiteral("Null"), loteFijo, {},
                         {}, 0, false, QStringLiteral("   1"), 0, QStringLiteral("   1"), vb::Moneda(1));
        r.motivo = c.MotivoSinNumero;
        if (enLote && !r.hayError) {
            bool huboError = false;
            qint32 nativo = 0;
            QString script, texto;
            GActualizarDatoScript(QStringList{sqlTemp}, huboError, nativo, false, false, script, texto, false);
            EXPECT_FALSE(huboError) << texto.toStdString();
        }
        return r;
    }
};

class ConsumoDesdeSuTalonario : public PosteoDeKit, public ::testing::WithParamInterface<Estado> {
protected:
    // The oracle: what must hold of every PE key the postings stored.
    QStringList Faltas(const QStringList& antes)
    {
        QStringList faltas = FaltasContraLosLibrosPE(*base_, antes);
        for (const QString& clave : ClavesPE(*base_)) {
            const std::optional<ClaveNumerada> c = LeeClave(clave);
            if (antes.contains(clave) || !c || c->letra != QLatin1String("X"))
                continue;
            if (base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'PE' AND SUCURSAL = '%1' "
                                            "AND NUMERO = '%2' AND LETRA = 'X'")
                                 .arg(c->sucursal, c->numero))
                    .toInt() != 1)
                faltas << clave + QStringLiteral(": sin su fila de control");
            // One posting, one document: the rows of a key share their origin.
            if (base_->valor(QStringLiteral("SELECT COUNT(DISTINCT IdComprobante_Origen) FROM V_MV_STOCK WHERE TC = 'PE' "
                                            "AND IdComprobante = '%1'")
                                 .arg(clave))
                    .toInt() != 1)
                faltas << clave + QStringLiteral(": de mas de un documento");
        }
        return faltas;
    }
    QStringList Control()
    {
        return base_->filas(
            QStringLiteral("SELECT SUCURSAL + NUMERO + LETRA FROM V_MV_CTROL_CPTE WHERE TC = 'PE' ORDER BY 1"));
    }
    QString Contadores()
    {
        return base_
            ->filas(QStringLiteral("SELECT CAST(TALONARIO AS VARCHAR(10)) + ':' + ISNULL(CAST(X_ULTIMO_NRO AS "
                                   "VARCHAR(12)), '') FROM V_TA_CPTE WHERE CODIGO = 'PE' ORDER BY TALONARIO"))
            .join(u' ');
    }
};

TEST_P(ConsumoDesdeSuTalonario, CadaConsumoTomaUnNumeroDeSuTalonarioONoGuardaNada)
{
    const Estado& e = GetParam();
    for (const QString& s : QString::fromLatin1(e.preparacion).split(u';', Qt::SkipEmptyParts))
        base_->ejecuta(s);
    const QStringList antes =
        base_->filas(QStringLiteral("SELECT DISTINCT IdComprobante FROM V_MV_STOCK WHERE TC = 'PE'"));
    const QStringList controlAntes = Control();
    const QString motivo = *e.motivo == 'T' ? kAgotados : kSinTalonario;

    ClsCmnCptes c;
    int grabados = 0;
    for (int i = 1; i <= e.postings; ++i) {
        SCOPED_TRACE(i);
        // The trip save's way and the immediate way alternate.
        const bool enLote = i % 2 == 1;
        const int filas = base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")).toInt();
        mensajes.reinicia();
        if (i > e.grabados && !enLote)
            mensajes.esperaMensajes(1);
        const Resultado r = Posteo(c, i, enLote);
        if (i <= e.grabados) {
            EXPECT_FALSE(r.hayError) << mensajes.textos().join(" / ").toStdString();
            EXPECT_EQ(r.motivo, QString());
            EXPECT_EQ(mensajes.mensajes().size(), 0) << mensajes.textos().join(" / ").toStdString();
            ++grabados;
            continue;
        }
        // Nothing stored; the reason named once: by the posting itself at
        // once, by the batch's caller otherwise.
        EXPECT_TRUE(r.hayError);
        EXPECT_EQ(r.motivo, motivo);
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")).toInt(), filas);
        if (enLote) {
            EXPECT_EQ(mensajes.mensajes().size(), 0) << mensajes.textos().join(" / ").toStdString();
        } else {
            ASSERT_EQ(mensajes.mensajes().size(), 1);
            EXPECT_EQ(mensajes.mensajes()[0].texto,
                      motivo + QStringLiteral("\r\nNo se grabo el movimiento de stock de RM 0001%1X: no se grabo nada.")
                                   .arg(500 + i, 8, 10, QLatin1Char('0')));
        }
    }
    mensajes.reinicia();
    const QStringList despues =
        base_->filas(QStringLiteral("SELECT DISTINCT IdComprobante FROM V_MV_STOCK WHERE TC = 'PE'"));
    EXPECT_EQ(despues.size() - antes.size(), grabados) << despues.join(u' ').toStdString();
    EXPECT_EQ(Faltas(antes), QStringList());
    // Every control row there before is still there.
    const QStringList control = Control();
    for (const QString& fila : controlAntes)
        EXPECT_TRUE(control.contains(fila)) << fila.toStdString();
    EXPECT_EQ(Contadores(), QLatin1String(e.contadores));
}

INSTANTIATE_TEST_SUITE_P(Estados, ConsumoDesdeSuTalonario, ::testing::ValuesIn(kEstados),
                         [](const auto& c) { return std::string(c.param.nombre); });

// ---------------------------------------------------------------- a number its books no longer issue

// The data layer of the workstation under test: once the consumption's
// number has been read (the statement that reads the used-number rows), the
// next statement it is asked to run, whatever it is, first lets `cambio`
// change the books on another connection, once.
class CambiaLosLibros : public DB_Dll {
public:
    std::function<void()> cambio;
    bool cambiado = false;

protected:
    QString SS_TSinonimos(const QString& sql) override
    {
        Mira(sql);
        return DB_Dll::SS_TSinonimos(sql);
    }
    void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS) override
    {
        Mira(texto);
        DB_Dll::EjecutaEnConexion(texto, registros, LRCS);
    }

private:
    void Mira(const QString& sql)
    {
        if (numerado_ && !cambiado && cambio) {
            cambiado = true;
            cambio();
        }
        if (sql.contains(QLatin1String("V_MV_CTROL_CPTE"), Qt::CaseInsensitive))
            numerado_ = true;
    }
    bool numerado_ = false;
};

struct LibrosCambiados {
    const char* nombre;
    const char* cambio;  // run on another connection once the number is read
    const char* motivo;  // the books' reason the posting gives
};
void PrintTo(const LibrosCambiados& c, std::ostream* os) { *os << c.nombre; }

class ConsumoFueraDeSusLibros : public PosteoDeKit, public ::testing::WithParamInterface<LibrosCambiados> {};

// The PE book's next number is 5; between the consumption's number and its
// confirmation another workstation changes the books so that no PE book
// issues it any more. Nothing of the posting is stored (no stock row, no
// used-number row, no counter moved), nothing is shown, and the posting
// gives the books' reason.
TEST_P(ConsumoFueraDeSusLibros, NoSeGuardaNadaYSeDaElMotivoDeLosLibros)
{
    const LibrosCambiados& c = GetParam();
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 5 WHERE CODIGO = 'PE'"));
    auto propia = std::make_unique<CambiaLosLibros>();
    CambiaLosLibros& db = *propia;
    gDB.Instala(std::move(propia));
    ApuntaA(*gDB, base_->nombre());
    gDB->OpenServerADODB(false, 3, {}, false, true);
    ASSERT_TRUE(gDB->gOpenFlag);
    db.cambio = [&] { base_->ejecuta(QString::fromLatin1(c.cambio)); };

    auto cuenta = [&](const char* sql) { return base_->valor(QLatin1String(sql)).toInt(); };
    const int stock = cuenta("SELECT COUNT(*) FROM V_MV_STOCK");
    const int control = cuenta("SELECT COUNT(*) FROM V_MV_CTROL_CPTE");
    ClsCmnCptes cmn;
    mensajes.reinicia();
    const Resultado r = Posteo(cmn, 1, true);
    ASSERT_TRUE(db.cambiado);
    EXPECT_TRUE(r.hayError);
    EXPECT_EQ(r.motivo, QString::fromLatin1(c.motivo));
    EXPECT_EQ(mensajes.textos(), QStringList());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_STOCK"), stock);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CTROL_CPTE"), control);
    // Whatever book is left keeps its counter.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_CPTE WHERE CODIGO = 'PE' AND ISNULL(X_ULTIMO_NRO, 0) <> 5"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cambios, ConsumoFueraDeSusLibros,
    ::testing::Values(
        // The range ended below the counter: the book is used up.
        LibrosCambiados{"RangoAchicado", "UPDATE V_TA_CPTE SET X_NRO_HASTA = 4 WHERE CODIGO = 'PE'",
                        "Todos los talonarios del comprobante PE se encuentran utilizados, debe dar de alta un nuevo "
                        "talonario para el comprobante PE"},
        LibrosCambiados{"DeOtraSucursal", "UPDATE V_TA_CPTE SET A_SUC_DEFAULT = 2, X_SUC_DEFAULT = 2 WHERE CODIGO = 'PE'",
                        "La sucursal 0001 no tiene talonario del comprobante PE para la letra X."},
        LibrosCambiados{"SinTalonario", "DELETE FROM V_TA_CPTE WHERE CODIGO = 'PE'",
                        "Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado"}),
    [](const auto& c) { return std::string(c.param.nombre); });

} // namespace
