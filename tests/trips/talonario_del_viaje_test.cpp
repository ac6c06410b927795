// The trip's key and its numbering book: whatever the header's boxes hold,
// a stored trip has a key of 4 digits, 8 digits and a letter whose number
// lies in a book of its branch and letter; the book that holds the number
// is the one whose counter moves; a book that starts further on proposes
// its start; a letter no book has is told as such; and a save refused for
// a held lock leaves its line in the error log.

#include "invariantes_viaje.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "support/claves_numeradas.h"
#include "support/espera_bloqueo.h"
#include "support/mensajes_guionados.h"
#include "support/texto_de_los_logs.h"
#include "trips/lista_documentos.h"

#include <QRegularExpression>
#include <QTest>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

class TalonarioDelViaje : public PruebaGrabacion {
protected:
    QStringList Viajes() { return base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES ORDER BY ID")); }
    long Contador(int talonario)
    {
        return base_->valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'VJ' AND TALONARIO = %1")
                                .arg(talonario))
            .toLong();
    }
    // Every stored trip against the VJ books, read straight from the table
    // (FaltasContraLosTalonarios): its key is 4 digits, 8 digits and an
    // upper-case letter; a book of its branch whose letters include its
    // letter holds its number in that letter's range and has that letter's
    // counter past it; no counter of a letter a book lists is past its
    // range's end + 1.
    QStringList FaltasContraLosTalonarios(const QStringList& salvo = {})
    {
        QStringList claves;
        for (const QString& clave : base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE TC = 'VJ'")))
            if (!salvo.contains(clave))
                claves << clave;
        return ::FaltasContraLosTalonarios(*base_, QStringLiteral("VJ"), claves);
    }
    // A second VJ book, of letter `letra` only.
    void AgregaTalonario(int talonario, const QString& letra, int sucursal, long desde, long hasta, long ultimo)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, LETRAS, EXTERNO, "
                                      "Modificanumeracion, L_SUC_DEFAULT, L_ULTIMO_NRO, L_NRO_DESDE, L_NRO_HASTA) VALUES "
                                      "('VJ', %1, 'VIAJE %1', 'VENTAS', '%2', 0, 0, %3, %4, %5, %6)")
                           .replace(QStringLiteral("L_"), letra + QStringLiteral("_"))
                           .arg(talonario)
                           .arg(letra)
                           .arg(sucursal)
                           .arg(ultimo)
                           .arg(desde)
                           .arg(hasta));
    }
    QLineEdit* Teclea(const char* dato, const QString& texto)
    {
        QLineEdit* caja = Campo(dato);
        caja->setFocus();
        caja->clear();
        QTest::keyClicks(caja, texto);
        return caja;
    }
    // A new trip with only the first document of the pool ticked.
    void NuevoConElPrimero(frmReparto& v)
    {
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        v.CmdCargarCptes->click();
        auto filas = v.ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i)
            filas(i).setChecked(i == 1);
    }
    const QList<MensajesGuionados::Visto>& Vistos() { return MensajesGuionados::instancia().mensajes(); }
    std::string Dichos() { return MensajesGuionados::instancia().textos().join(QStringLiteral("\n---\n")).toStdString(); }
};

// ---------------------------------------------------------------- the key read from the boxes

struct Caja {
    const char* nombre;
    const char* dato;
    const char* texto;  // typed, the box then left by Tab (no check)
    const char* clave;  // the trip stored
};
void PrintTo(const Caja& c, std::ostream* os) { *os << c.nombre; }

class ClaveDeLasCajas : public TalonarioDelViaje, public ::testing::WithParamInterface<Caja> {};

// A new trip 50 with its pool ticked; one header box typed and left by Tab;
// GRABAR. The trip is stored under the key the boxes name, read as the
// book reads it, or nothing is stored and the box's message is told.
TEST_P(ClaveDeLasCajas, SeGuardaLaClaveDelTalonarioONada)
{
    const Caja& c = GetParam();
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    Teclea(c.dato, QLatin1String(c.texto));
    QTest::keyClick(Campo(c.dato), Qt::Key_Tab);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    const QStringList viajes = Viajes();
    if (c.clave) {
        EXPECT_TRUE(viajes.contains(QLatin1String(c.clave))) << viajes.join(u' ').toStdString() << "\n" << Dichos();
        EXPECT_EQ(Vistos().size(), 0) << Dichos();
    } else {
        EXPECT_EQ(viajes.size(), 3) << viajes.join(u' ').toStdString() << "\n" << Dichos();
        EXPECT_EQ(Vistos().size(), 1) << Dichos();
    }
    MensajesGuionados::instancia().reinicia();
    EXPECT_EQ(FaltasContraLosTalonarios(), QStringList());
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Casos, ClaveDeLasCajas,
                         ::testing::Values(Caja{"SucursalConBlancoAlFinal", "SUCURSAL", "1 ", "000100000050X"},
                                           Caja{"SucursalSinCeros", "SUCURSAL", "1", "000100000050X"},
                                           Caja{"SucursalConCeros", "SUCURSAL", "0001", "000100000050X"},
                                           Caja{"LetraVacia", "LETRA", "", nullptr},
                                           Caja{"LetraEnBlanco", "LETRA", " ", nullptr},
                                           Caja{"LetraMinuscula", "LETRA", "x", "000100000050X"}),
                         [](const auto& c) { return std::string(c.param.nombre); });

// The book used up (its last number stored); the branch typed "1 " and left
// by Tab on the number 1 the window proposes: nothing is stored. Each
// action says it once: opening the window and NUEVO that the books are used
// up, the Tab nothing, GRABAR why nothing was stored.
TEST_F(TalonarioDelViaje, ConElTalonarioAgotadoUnaSucursalConBlancoNoGuardaNada)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 100000000 WHERE CODIGO = 'VJ'"));
    const QString agotados = QStringLiteral("Todos los talonarios del comprobante VJ se encuentran utilizados");
    MensajesGuionados::instancia().esperaMensajes(10);
    frmReparto& v = Carga();
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_TRUE(Vistos()[0].texto.startsWith(agotados)) << Dichos();
    NuevoConElPrimero(v);
    ASSERT_EQ(Vistos().size(), 2) << Dichos();
    EXPECT_TRUE(Vistos()[1].texto.startsWith(agotados)) << Dichos();
    Teclea("SUCURSAL", QStringLiteral("1 "));
    QTest::keyClick(Campo("SUCURSAL"), Qt::Key_Tab);
    EXPECT_EQ(Vistos().size(), 2) << Dichos();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(Vistos().size(), 3) << Dichos();
    EXPECT_TRUE(Vistos()[2].texto.startsWith(agotados)) << Dichos();
    EXPECT_TRUE(Vistos()[2].texto.endsWith(QStringLiteral(" no se grabo: no se grabo nada."))) << Dichos();
    MensajesGuionados::instancia().reinicia();
    EXPECT_EQ(Viajes(), (QStringList{QStringLiteral("000100000001X"), QStringLiteral("000100000002X"),
                                     QStringLiteral("000100000003X")}));
    EXPECT_EQ(FaltasContraLosTalonarios(), QStringList());
}

// ---------------------------------------------------------------- two books, one counter

// Branch 1 has two books, 1..5 (next 5) and 6..10 (next 6). Each number
// stored moves the counter of the book that holds it, and only that one.
TEST_F(TalonarioDelViaje, ConDosTalonariosSoloSeMueveElContadorDelQueTieneElNumero)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_DESDE = 1, X_NRO_HASTA = 5, X_ULTIMO_NRO = 5 WHERE CODIGO = 'VJ'"));
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, LETRAS, EXTERNO, Modificanumeracion, X_SUC_DEFAULT, "
        "X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('VJ', 2, 'VIAJE 2', 'VENTAS', 'X', 0, 0, 1, 6, 6, 10)"));
    MensajesGuionados::instancia().esperaMensajes(20);
    frmReparto& v = Carga();
    struct Paso {
        const char* numero;
        long contador1, contador2;
    };
    for (const Paso& p : {Paso{"5", 6, 6}, Paso{"7", 6, 8}, Paso{"10", 6, 11}}) {
        SCOPED_TRACE(p.numero);
        NuevoConElPrimero(v);
        Teclea("NUMERO", QLatin1String(p.numero));
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        EXPECT_FALSE(v.HuboError) << Dichos();
        EXPECT_TRUE(Viajes().contains(QStringLiteral("0001%1X").arg(QLatin1String(p.numero).toLong(), 8, 10, QLatin1Char('0'))));
        EXPECT_EQ(Contador(1), p.contador1);
        EXPECT_EQ(Contador(2), p.contador2);
    }
    MensajesGuionados::instancia().reinicia();
    EXPECT_EQ(FaltasContraLosTalonarios(), QStringList());
}

// A book of 500 to 502 whose counter was never moved: the window proposes
// its start, and the trip saved under it moves the counter to 501.
TEST_F(TalonarioDelViaje, UnTalonarioQueEmpiezaMasAdelanteProponeSuPrimerNumero)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_DESDE = 500, X_NRO_HASTA = 502, X_ULTIMO_NRO = 0 WHERE CODIGO = 'VJ'"));
    MensajesGuionados::instancia().esperaMensajes(5);
    const QStringList deLaDemo = Viajes();
    frmReparto& v = Carga();
    NuevoConElPrimero(v);
    EXPECT_EQ(Campo("SUCURSAL")->text() + u' ' + Campo("NUMERO")->text() + Campo("LETRA")->text(),
              QStringLiteral("0001 00000500X"));
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_FALSE(v.HuboError) << Dichos();
    EXPECT_TRUE(Viajes().contains(QStringLiteral("000100000500X"))) << Viajes().join(u' ').toStdString();
    EXPECT_EQ(Contador(1), 501);
    MensajesGuionados::instancia().reinicia();
    EXPECT_EQ(FaltasContraLosTalonarios(deLaDemo), QStringList());
}

// ---------------------------------------------------------------- what is told

// A letter no VJ book has, typed and left by Tab: one box, that says the
// letter has no book (the book of X has numbers left).
TEST_F(TalonarioDelViaje, UnaLetraSinTalonarioSeDiceQueNoTieneTalonario)
{
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    Teclea("LETRA", QStringLiteral("A"));
    QTest::keyClick(Campo("LETRA"), Qt::Key_Tab);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_TRUE(Vistos()[0].texto.startsWith(
        QStringLiteral("Ningun talonario del comprobante VJ tiene la letra A (sus talonarios tienen la letra X).\r\n")))
        << Dichos();
    EXPECT_TRUE(Vistos()[0].texto.endsWith(QStringLiteral("El viaje 000100000050A no se grabo: no se grabo nada.")))
        << Dichos();
    MensajesGuionados::instancia().reinicia();
    EXPECT_EQ(Viajes().size(), 3);
}

// The book's last number proposed; another workstation stores its trip
// under it before this one saves, and the renumbering finds the book used
// up. The one box names the trip the operator asked for, never the number
// the renumbering fell back on (0000 00000001).
TEST_F(TalonarioDelViaje, ElNumeroTomadoPorOtraEstacionSeNombraComoSePidio)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 99999999 WHERE CODIGO = 'VJ'"));
    frmReparto& v = Carga();
    NuevoConElPrimero(v);
    ASSERT_EQ(Campo("SUCURSAL")->text() + Campo("NUMERO")->text(), QStringLiteral("000199999999"));
    otra_estacion::GrabaConNumero(*base_, QStringLiteral("000199999999X"));
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_TRUE(Vistos()[0].texto.contains(QStringLiteral("Ya hay un viaje grabado con el numero 000199999999X.")))
        << Dichos();
    EXPECT_TRUE(Vistos()[0].texto.endsWith(QStringLiteral("El viaje 000199999999X no se grabo: no se grabo nada.")))
        << Dichos();
    EXPECT_FALSE(Vistos()[0].texto.contains(QStringLiteral("000000000001X"))) << Dichos();
    MensajesGuionados::instancia().reinicia();
    EXPECT_EQ(FaltasContraLosTalonarios(), QStringList());
}

// A held lock through a new trip's save: the box keeps SQLite's words out,
// the error log keeps them.
TEST_F(TalonarioDelViaje, LaBaseOcupadaEnLaGrabacionDejaSuLineaEnElLog)
{
    auto lineas = [] { return TextoDeLosLogs().count(QLatin1String("database is locked")); };
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    gDB->gCnn.setCommandTimeout(1);
    const int antes = lineas();
    MensajesGuionados::instancia().esperaMensajes(1);
    {
        CerrojoAjeno cerrojo(base_->ruta());
        v.UtilDex1_click(QStringLiteral("GRABAR"));
    }
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_FALSE(Vistos()[0].texto.contains(QLatin1String("database is locked"))) << Dichos();
    EXPECT_GE(lineas(), antes + 1);
    MensajesGuionados::instancia().reinicia();
}

// ---------------------------------------------------------------- the letter box and the books of its branch

struct LetraTecleada {
    const char* nombre;
    const char* texto;
    int sucursalDelLibroR;  // branch of the book of R
    const char* mensaje;    // how the box's message starts ("" none)
};
void PrintTo(const LetraTecleada& c, std::ostream* os) { *os << c.nombre; }

class LetraConEnter : public TalonarioDelViaje, public ::testing::WithParamInterface<LetraTecleada> {};

// A book of R (1..1000) beside the demo's book of X, on the branch given; a
// new trip 50 of branch 1, the letter typed and Enter; then GRABAR. Enter
// takes a letter a book of the branch has, and the save stores the trip
// under it; a letter none has is refused at the box with the save's own
// message, and then the save stores nothing.
TEST_P(LetraConEnter, AceptaSoloUnaLetraConTalonarioDeLaSucursal)
{
    const LetraTecleada& c = GetParam();
    AgregaTalonario(2, QStringLiteral("R"), c.sucursalDelLibroR, 1, 1000, 0);
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    const bool rechaza = *c.mensaje != 0;
    MensajesGuionados::instancia().esperaMensajes(rechaza ? 2 : 0);
    Valida("LETRA", QLatin1String(c.texto));
    EXPECT_EQ(v.HuboError, rechaza) << Dichos();
    if (rechaza) {
        ASSERT_EQ(Vistos().size(), 1) << Dichos();
        EXPECT_TRUE(Vistos()[0].texto.startsWith(QLatin1String(c.mensaje))) << Dichos();
    } else {
        EXPECT_EQ(Vistos().size(), 0) << Dichos();
        EXPECT_EQ(Campo("LETRA")->text(), QStringLiteral("R"));
    }
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    if (rechaza) {
        EXPECT_EQ(Viajes().size(), 3) << Viajes().join(u' ').toStdString();
        ASSERT_EQ(Vistos().size(), 2) << Dichos();
        EXPECT_TRUE(Vistos()[1].texto.startsWith(QLatin1String(c.mensaje))) << Dichos();
    } else {
        EXPECT_TRUE(Viajes().contains(QStringLiteral("000100000050R"))) << Viajes().join(u' ').toStdString() << Dichos();
        EXPECT_EQ(Vistos().size(), 0) << Dichos();
    }
    MensajesGuionados::instancia().reinicia();
    EXPECT_EQ(FaltasContraLosTalonarios(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LetraConEnter,
    ::testing::Values(LetraTecleada{"ConTalonarioDeLaSucursal", "R", 1, ""},
                      LetraTecleada{"MinusculaConTalonarioDeLaSucursal", "r", 1, ""},
                      LetraTecleada{"ConTalonarioDeOtraSucursal", "R", 2,
                                    "La sucursal 0001 no tiene talonario del comprobante VJ para la letra R."},
                      LetraTecleada{"SinTalonario", "A", 1, "Ningun talonario del comprobante VJ tiene la letra A"},
                      LetraTecleada{"QueNoEsLetraDeComprobante", "Y", 1,
                                    " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M"}),
    [](const auto& c) { return std::string(c.param.nombre); });

// The trip typed with letter r on the number the window proposes; another
// workstation stores that number of R (its book's counter left where it
// was) before GRABAR. The save proposes again from the book of R of the
// same branch, past the stored number, and says the number it took.
TEST_F(TalonarioDelViaje, ElViajeRenumeradoConservaSuLetraYSuTalonario)
{
    AgregaTalonario(2, QStringLiteral("R"), 1, 1, 1000, 4);
    frmReparto& v = Carga();
    NuevoConElPrimero(v);
    ASSERT_EQ(Campo("SUCURSAL")->text() + Campo("NUMERO")->text(), QStringLiteral("000100000004"));
    Valida("LETRA", QStringLiteral("r"));
    ASSERT_FALSE(v.HuboError) << Dichos();
    otra_estacion::Graba(*base_, QStringLiteral("000100000004R"));
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_FALSE(v.HuboError) << Dichos();
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_TRUE(Vistos()[0].texto.contains(QStringLiteral("0001 00000005R"))) << Dichos();
    MensajesGuionados::instancia().reinicia();
    const QStringList viajes = Viajes();
    EXPECT_TRUE(viajes.contains(QStringLiteral("000100000005R"))) << viajes.join(u' ').toStdString();
    EXPECT_FALSE(viajes.contains(QStringLiteral("000100000004X"))) << viajes.join(u' ').toStdString();
    EXPECT_EQ(viajes.size(), 5) << viajes.join(u' ').toStdString();
    EXPECT_EQ(FaltasContraLosTalonarios(), QStringList());
}

// Branch 1 has a used-up book 1..5 and a fresh one 100..200: NUEVO and the
// branch typed with Enter both propose 100, and the save stores it.
TEST_F(TalonarioDelViaje, LaSucursalConEnterProponeComoNuevoElTalonarioConNumeros)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_DESDE = 1, X_NRO_HASTA = 5, X_ULTIMO_NRO = 6 WHERE CODIGO = 'VJ'"));
    AgregaTalonario(2, QStringLiteral("X"), 1, 100, 200, 0);
    frmReparto& v = Carga();
    NuevoConElPrimero(v);
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000100"));
    for (const char* sucursal : {"1", " 1 ", "0001"}) {
        SCOPED_TRACE(sucursal);
        Campo("NUMERO")->setText(QStringLiteral("00000006"));
        Valida("SUCURSAL", QLatin1String(sucursal));
        EXPECT_FALSE(v.HuboError) << Dichos();
        EXPECT_EQ(Campo("SUCURSAL")->text() + Campo("NUMERO")->text(), QStringLiteral("000100000100"));
    }
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_FALSE(v.HuboError) << Dichos();
    EXPECT_EQ(Vistos().size(), 0) << Dichos();
    MensajesGuionados::instancia().reinicia();
    EXPECT_TRUE(Viajes().contains(QStringLiteral("000100000100X"))) << Viajes().join(u' ').toStdString();
    EXPECT_EQ(Contador(2), 101);
    EXPECT_EQ(FaltasContraLosTalonarios(), QStringList());
}

// ---------------------------------------------------------------- the first free number of a book

// Books of letters X (1..10, next 3, a number the demo's trip 3 bears) and
// A; trips 11X (past the book) and 4A stored too. NUEVO proposes 4: a trip
// of another letter does not take the X book's number.
TEST_F(TalonarioDelViaje, UnViajeDeOtraLetraNoTomaElNumeroDelTalonario)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_DESDE = 1, X_NRO_HASTA = 10, X_ULTIMO_NRO = 3 WHERE CODIGO = 'VJ'"));
    AgregaTalonario(2, QStringLiteral("A"), 1, 1, 10, 1);
    otra_estacion::Graba(*base_, QStringLiteral("000100000011X"));
    otra_estacion::Graba(*base_, QStringLiteral("000100000004A"));
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    EXPECT_EQ(Campo("SUCURSAL")->text() + u' ' + Campo("NUMERO")->text() + Campo("LETRA")->text(),
              QStringLiteral("0001 00000004X"));
}

// Branch 2's book 1..3 (next 2) with trips 1 and 2 stored: a trip saved as
// 2 is renumbered to the book's last number, 3.
TEST_F(TalonarioDelViaje, ElUltimoNumeroDelTalonarioSePropone)
{
    AgregaTalonario(2, QStringLiteral("X"), 2, 1, 3, 2);
    otra_estacion::Graba(*base_, QStringLiteral("000200000001X"));
    otra_estacion::Graba(*base_, QStringLiteral("000200000002X"));
    frmReparto& v = Carga();
    NuevoConElPrimero(v);
    Campo("SUCURSAL")->setText(QStringLiteral("0002"));
    Campo("NUMERO")->setText(QStringLiteral("00000002"));
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_EQ(Vistos()[0].texto, QStringLiteral("El numero asignado es: 0002 00000003X")) << Dichos();
    MensajesGuionados::instancia().reinicia();
    EXPECT_TRUE(Viajes().contains(QStringLiteral("000200000003X"))) << Viajes().join(u' ').toStdString();
    EXPECT_EQ(Contador(2), 4);
    EXPECT_EQ(FaltasContraLosTalonarios({QStringLiteral("000200000001X"), QStringLiteral("000200000002X")}), QStringList());
}

// ---------------------------------------------------------------- overlapping books and stored trips

struct Guardados {
    const char* nombre;
    int hasta;               // trips 4..hasta stored by another program, no counter moved
    int suelto;              // and this one too (0 none)
    const char* propuesto;   // the number NUEVO proposes ("" the books are used up)
};
void PrintTo(const Guardados& c, std::ostream* os) { *os << c.nombre; }

class LibrosSuperpuestos : public TalonarioDelViaje, public ::testing::WithParamInterface<Guardados> {};

// Branch 1 has the books 1..10 (next 4) and 8..20 (next 8), and trips up to
// some number stored (and perhaps one past every book). NUEVO proposes the first free number of a book, never
// one past every book; with none free it says once that the books are used
// up, and GRABAR then stores nothing, in one box.
TEST_P(LibrosSuperpuestos, NuevoProponeDentroDeUnTalonarioONada)
{
    const Guardados& c = GetParam();
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_DESDE = 1, X_NRO_HASTA = 10, X_ULTIMO_NRO = 4 WHERE CODIGO = 'VJ'"));
    AgregaTalonario(2, QStringLiteral("X"), 1, 8, 20, 0);
    QStringList ajenos;
    for (int n = 4; n <= c.hasta; ++n) {
        ajenos << QStringLiteral("0001%1X").arg(n, 8, 10, QLatin1Char('0'));
        otra_estacion::Graba(*base_, ajenos.last());
    }
    if (c.suelto) {
        ajenos << QStringLiteral("0001%1X").arg(c.suelto, 8, 10, QLatin1Char('0'));
        otra_estacion::Graba(*base_, ajenos.last());
    }
    const bool agotados = *c.propuesto == 0;
    MensajesGuionados::instancia().esperaMensajes(agotados ? 3 : 0);
    frmReparto& v = Carga();
    const qsizetype alAbrir = Vistos().size();
    NuevoConElPrimero(v);
    const QString numero = Campo("NUMERO")->text();
    if (agotados) {
        ASSERT_EQ(Vistos().size(), alAbrir + 1) << Dichos();
        EXPECT_TRUE(Vistos().last().texto.startsWith(
            QStringLiteral("Todos los talonarios del comprobante VJ se encuentran utilizados")))
            << Dichos();
        EXPECT_LE(numero.toLong(), 20) << numero.toStdString();
    } else {
        EXPECT_EQ(numero, QLatin1String(c.propuesto)) << Dichos();
    }
    const qsizetype antesDeGrabar = Vistos().size();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    const QStringList viajes = Viajes();
    if (agotados) {
        EXPECT_EQ(viajes.size(), 3 + ajenos.size()) << viajes.join(u' ').toStdString();
        ASSERT_EQ(Vistos().size(), antesDeGrabar + 1) << Dichos();
        EXPECT_TRUE(Vistos().last().texto.endsWith(QStringLiteral(" no se grabo: no se grabo nada."))) << Dichos();
    } else {
        EXPECT_FALSE(v.HuboError) << Dichos();
        EXPECT_TRUE(viajes.contains(QStringLiteral("0001") + QLatin1String(c.propuesto) + u'X'))
            << viajes.join(u' ').toStdString();
    }
    MensajesGuionados::instancia().reinicia();
    EXPECT_EQ(FaltasContraLosTalonarios(ajenos), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Casos, LibrosSuperpuestos,
                         ::testing::Values(Guardados{"LibreEnElPrimero", 8, 0, "00000009"},
                                           Guardados{"LibreSoloEnElSegundo", 15, 0, "00000016"},
                                           Guardados{"OtroGuardadoFueraDeLosTalonarios", 10, 30, "00000011"},
                                           Guardados{"TodosTomados", 150, 0, ""}),
                         [](const auto& c) { return std::string(c.param.nombre); });

} // namespace
