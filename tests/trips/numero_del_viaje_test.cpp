// The trip number: the number box reads what was typed as one whole number
// of 1 to 99999999 or refuses it with its own message, at Enter and at the
// save alike, so the box and the stored trip always agree; and a trip is
// stored under a number of its numbering book or not at all, told once,
// its documents left in the pool (also when another workstation takes the
// book's last number between the proposal and the save).

#include "invariantes_viaje.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kTodosUtilizados = QStringLiteral("Todos los talonarios del comprobante VJ se encuentran utilizados, "
                                                "debe dar de alta un nuevo talonario para el comprobante VJ");

class NumeroDelViaje : public PruebaGrabacion {
protected:
    // What a save may change, and what the pool is: every trip, every link,
    // every document's delivery state and committed date, the book's
    // counter, the used-number rows, the stock rows.
    QStringList Estado()
    {
        QStringList estado;
        for (const char* sql :
             {"SELECT IDCOMPROBANTE, ANULADO FROM MV_VIAJES ORDER BY IDCOMPROBANTE",
              "SELECT IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN FROM MV_APLICACION ORDER BY 1, 2, 3",
              "SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDREPARTO, fechaentcpte, fechaEntrega FROM V_MV_CPTE "
              "ORDER BY TC, IDCOMPROBANTE, IDCOMPLEMENTO",
              "SELECT TALONARIO, X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'VJ' ORDER BY TALONARIO",
              "SELECT TC, SUCURSAL, NUMERO, LETRA FROM V_MV_CTROL_CPTE ORDER BY 1, 2, 3, 4",
              "SELECT COUNT(*), ISNULL(MAX(ControladoPor), '') FROM V_MV_STOCK"})
            estado << base_->filas(QLatin1String(sql)) << QStringLiteral("--");
        return estado;
    }
    // The stored trips whose key is not of the demo's book: branch 0001,
    // a number of 1 to 99999999, letter X.
    QStringList FueraDelTalonario()
    {
        QStringList fuera;
        for (const QString& clave : base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES"))) {
            const long numero = clave.mid(4, 8).toLong();
            if (clave.size() != 13 || !clave.startsWith(QStringLiteral("0001")) || numero < 1 || !clave.endsWith(u'X'))
                fuera << clave;
        }
        return fuera;
    }
    // The text typed into the number box, key by key, as the operator does.
    QLineEdit* TecleaNumero(const QString& texto)
    {
        QLineEdit* caja = Campo("NUMERO");
        caja->setFocus();
        caja->clear();
        QTest::keyClicks(caja, texto);
        return caja;
    }
    // The pool listed and every document of it ticked.
    void MarcaElPozo(frmReparto& v)
    {
        v.CmdCargarCptes->click();
        v.CmTodos->click();
        ASSERT_GT(Marcados(v).size(), 3u);
    }
    const QList<MensajesGuionados::Visto>& Vistos() { return MensajesGuionados::instancia().mensajes(); }
    std::string Dichos() { return MensajesGuionados::instancia().textos().join(QStringLiteral("\n---\n")).toStdString(); }
};

// ---------------------------------------------------------------- the box

struct Tecleado {
    const char* nombre;
    const char* texto;
    const char* numero;  // the trip it names, in eight digits; nullptr: refused
};
void PrintTo(const Tecleado& t, std::ostream* os) { *os << t.nombre; }

enum class Salida { Enter, Tab };

class NumeroTecleado : public NumeroDelViaje,
                       public ::testing::WithParamInterface<std::tuple<Tecleado, Salida>> {};

// A new trip 50 with its pool ticked; the number box then takes the text and
// is left by Enter (its check) or by Tab (no check), and "GRABAR" follows.
// Either the box shows the number and that trip is stored, or the box's
// message is shown (once at Enter, once at the save) and nothing is stored.
TEST_P(NumeroTecleado, LaCajaYElViajeGuardadoCoincidenOSeRechazaConSuMensaje)
{
    const auto& [t, salida] = GetParam();
    const QString texto = QString::fromUtf8(t.texto);
    const bool aceptado = t.numero != nullptr;
    const QString numero = aceptado ? QLatin1String(t.numero) : QString();
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    const QStringList antes = Estado();

    QLineEdit* caja = TecleaNumero(texto);
    // The box keeps every character typed: none is dropped or cut.
    ASSERT_EQ(caja->text(), texto);
    auto esMensajeDeLaCaja = [&](const MensajesGuionados::Visto& m) {
        EXPECT_EQ(m.texto, QStringLiteral("El Numero informado (") + texto.trimmed()
                               + QStringLiteral(") no es valido: debe ser un numero entero de 1 a 99999999, escrito "
                                                "solo con digitos."));
        EXPECT_EQ(m.titulo, QStringLiteral("Aviso al operador..."));
        EXPECT_EQ(m.estilo, vb::vbInformation);
    };
    if (salida == Salida::Enter) {
        MensajesGuionados::instancia().esperaMensajes(aceptado ? 0 : 1);
        QTest::keyClick(caja, Qt::Key_Return);
        if (aceptado) {
            ASSERT_EQ(Vistos().size(), 0) << Dichos();
            // The box shows the number it took: a new trip on it, its pool listed.
            EXPECT_EQ(caja->text(), numero);
            EXPECT_TRUE(v.EsViajeNuevo);
            v.CmTodos->click();
        } else {
            ASSERT_EQ(Vistos().size(), 1) << Dichos();
            esMensajeDeLaCaja(Vistos()[0]);
            EXPECT_EQ(caja->text(), texto);
        }
    } else {
        QTest::keyClick(caja, Qt::Key_Tab);
        EXPECT_EQ(Vistos().size(), 0) << Dichos();
        EXPECT_EQ(caja->text(), texto);
    }
    const int vistosAntes = int(Vistos().size());
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_FALSE(marcados.empty());

    // The book's last number leaves the book used up: the next proposal says so.
    const bool ultimo = numero == QLatin1String("99999999");
    MensajesGuionados::instancia().esperaMensajes(aceptado ? (ultimo ? 1 : 0) : 1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    const QList<MensajesGuionados::Visto> grabando = Vistos().mid(vistosAntes);
    if (aceptado) {
        const QString clave = QStringLiteral("0001") + numero + QStringLiteral("X");
        EXPECT_FALSE(v.HuboError);
        EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE IDCOMPROBANTE NOT IN "
                                              "('000100000001X', '000100000002X', '000100000003X')")),
                  QStringList{clave});
        CompruebaEntregados(*base_, marcados, clave);
        ASSERT_EQ(grabando.size(), ultimo ? 1 : 0) << Dichos();
        if (ultimo) {
            EXPECT_EQ(grabando[0].texto, kTodosUtilizados);
        }
    } else {
        EXPECT_TRUE(v.HuboError);
        EXPECT_EQ(Estado(), antes);
        ASSERT_EQ(grabando.size(), 1) << Dichos();
        esMensajeDeLaCaja(grabando[0]);
        // The box keeps the text for the operator to mend.
        EXPECT_EQ(caja->text(), texto);
        EXPECT_EQ(Marcados(v).size(), marcados.size());
    }
    EXPECT_EQ(FueraDelTalonario(), QStringList());
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

const Tecleado kTecleados[] = {
    {"ConPuntoDecimal", "1210.50", nullptr},
    {"ConPuntosDeMilesYComa", "1.210,50", nullptr},
    {"ConComaDeMilesYPunto", "1,210.50", nullptr},
    {"ConComaDecimal", "1210,5", nullptr},
    {"ConBlancosAlrededor", " 12 ", "00000012"},
    {"MenosCero", "-0", nullptr},
    {"Negativo", "-5", nullptr},
    {"ConExponente", "1e5", nullptr},
    {"ConLetras", "12abc", nullptr},
    {"VeinticincoDigitos", "1234567890123456789012345", nullptr},
    {"UnoComaCinco", "1.5", nullptr},
    {"CeroComaCinco", "0,5", nullptr},
    {"EntreParentesis", "(12)", nullptr},
    {"ConSignoPeso", "$12", nullptr},
    {"ConMas", "+12", nullptr},
    {"MenosAlFinal", "12-", nullptr},
    {"ConBlancoEnMedio", "1 210", nullptr},
    {"Cero", "0", nullptr},
    {"MasAllaDelTalonario", "100000000", nullptr},
    {"ElUltimoDelTalonario", "99999999", "99999999"},
};

INSTANTIATE_TEST_SUITE_P(Textos, NumeroTecleado,
                         ::testing::Combine(::testing::ValuesIn(kTecleados), ::testing::Values(Salida::Enter, Salida::Tab)),
                         [](const auto& caso) {
                             return std::string(std::get<0>(caso.param).nombre)
                                    + (std::get<1>(caso.param) == Salida::Enter ? "_Enter" : "_Tab");
                         });

// Pasted with Ctrl+V, a text goes into the number box whole, as typed ones
// do (nothing cut at eight characters, no character dropped), and its check
// refuses it with its message.
TEST_F(NumeroDelViaje, UnTextoPegadoEntraEnteroYLaCajaLoRechaza)
{
    frmReparto& v = Carga();
    v.show();
    QApplication::setActiveWindow(&v);
    QLineEdit* caja = Campo("NUMERO");
    const QString pegados[] = {QStringLiteral("12AB"), QStringLiteral("1234567890123456789012345")};
    for (const QString& pegado : pegados) {
        SCOPED_TRACE(pegado.toStdString());
        caja->setFocus();
        caja->selectAll();
        QApplication::clipboard()->setText(pegado);
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(caja->text(), pegado);
        const qsizetype vistos = Vistos().size();
        MensajesGuionados::instancia().esperaMensajes(1);
        QTest::keyClick(caja, Qt::Key_Return);
        ASSERT_EQ(Vistos().size(), vistos + 1) << Dichos();
        EXPECT_EQ(Vistos().last().texto, QStringLiteral("El Numero informado (") + pegado
                                             + QStringLiteral(") no es valido: debe ser un numero entero de 1 a "
                                                              "99999999, escrito solo con digitos."));
        EXPECT_EQ(caja->text(), pegado);
    }
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")).toInt(), 3);
}

// ---------------------------------------------------------------- the book

// The book's last number stored, then a new trip: the proposal says the book
// is used up (0000 00000001 in the header, as the numbering gives nothing);
// "GRABAR" with every document ticked stores nothing and says so once. A
// number typed past the book, or on a branch without a book, is refused by
// the box, and at the save when typed without Enter.
TEST_F(NumeroDelViaje, ConElTalonarioAgotadoNoSeGuardaNadaYSeDiceUnaVez)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    TecleaNumero(QStringLiteral("99999999"));
    QTest::keyClick(Campo("NUMERO"), Qt::Key_Return);
    ASSERT_TRUE(v.EsViajeNuevo);
    auto filas = v.ListView1->ListItems();
    ASSERT_GT(filas.Count(), 1);
    filas(1).setChecked(true);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_FALSE(v.HuboError);
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_EQ(Vistos()[0].texto, kTodosUtilizados);
    ASSERT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000199999999X'")).toInt(), 1);

    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    ASSERT_EQ(Vistos().size(), 2) << Dichos();
    EXPECT_EQ(Vistos()[1].texto, kTodosUtilizados);
    // No number is proposed: none of a stored trip, nor one of no book.
    EXPECT_EQ(Campo("SUCURSAL")->text() + u'|' + Campo("NUMERO")->text(), QStringLiteral("0000|"));
    // Listing the pool proposes the number again; NUEVO has said why.
    MarcaElPozo(v);
    ASSERT_EQ(Vistos().size(), 2) << Dichos();
    EXPECT_EQ(Campo("SUCURSAL")->text() + u'|' + Campo("NUMERO")->text(), QStringLiteral("0000|"));
    const QStringList antes = Estado();

    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(Vistos().size(), 3) << Dichos();
    EXPECT_EQ(Vistos()[2].texto, kTodosUtilizados + QStringLiteral("\r\nEl viaje no se grabo: no se grabo nada."));
    EXPECT_EQ(Vistos()[2].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(FueraDelTalonario(), QStringList());

    // Past the book's last, and on the branch of no book: refused at Enter.
    struct Caso {
        const char* texto;
        QString mensaje;
    };
    const Caso casos[] = {
        {"100000000", QStringLiteral("El Numero informado (100000000) no es valido: debe ser un numero entero de 1 a "
                                     "99999999, escrito solo con digitos.")},
        {"7", kTodosUtilizados},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const qsizetype vistos = Vistos().size();
        MensajesGuionados::instancia().esperaMensajes(1);
        QTest::keyClick(TecleaNumero(QLatin1String(c.texto)), Qt::Key_Return);
        ASSERT_EQ(Vistos().size(), vistos + 1) << Dichos();
        EXPECT_EQ(Vistos().last().texto, c.mensaje);
        EXPECT_EQ(Estado(), antes);
        // Typed without Enter, the save refuses it the same way.
        TecleaNumero(QLatin1String(c.texto));
        MensajesGuionados::instancia().esperaMensajes(1);
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        ASSERT_EQ(Vistos().size(), vistos + 2) << Dichos();
        EXPECT_TRUE(Vistos().last().texto.startsWith(c.mensaje)) << Vistos().last().texto.toStdString();
        EXPECT_EQ(Estado(), antes);
    }
    EXPECT_EQ(FueraDelTalonario(), QStringList());
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

// The book's last number proposed, the pool ticked; another workstation
// stores its trip under that number before this one saves. The save finds
// the number taken and proposes again from a used-up book: it stores
// nothing, under no number, and says so once (no word of a number
// assigned).
TEST_F(NumeroDelViaje, OtraEstacionTomaElUltimoNumeroEntreLaPropuestaYLaGrabacion)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 99999999 WHERE CODIGO = 'VJ'"));
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    ASSERT_EQ(Campo("SUCURSAL")->text() + Campo("NUMERO")->text(), QStringLiteral("000199999999"));
    MarcaElPozo(v);
    const std::vector<Marcado> marcados = Marcados(v);

    otra_estacion::GrabaConNumero(*base_, QStringLiteral("000199999999X"));
    ASSERT_EQ(base_->valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'VJ'")).toLong(), 100000000);
    const QStringList antes = Estado();

    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_TRUE(v.HuboError);
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_TRUE(Vistos()[0].texto.startsWith(kTodosUtilizados + QStringLiteral("\r\n"))) << Dichos();
    EXPECT_TRUE(Vistos()[0].texto.endsWith(QStringLiteral(" no se grabo: no se grabo nada."))) << Dichos();
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(FueraDelTalonario(), QStringList());
    EXPECT_TRUE(v.NumeroAsignado.isEmpty());
    // The documents stay ticked in the pool, none on any trip.
    EXPECT_EQ(Marcados(v).size(), marcados.size());
    for (const Marcado& m : marcados)
        EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%1' "
                                                "AND IDCOMPROBANTE_ORIGEN = '%2'")
                                     .arg(m.tc, m.id)),
                  0)
            << m.tc.toStdString() << ' ' << m.id.toStdString();
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

} // namespace
