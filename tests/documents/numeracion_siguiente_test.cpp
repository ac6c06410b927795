/*
 * Pins how the next number of a document is proposed. Obtener_Nro_Comprobante starts from the
 * number held by the type's book; for the types with a search it then looks that number up among
 * stored documents and, when taken, moves to the largest stored number plus one. The tests set up
 * books with Inserta and stored rows with Viaje or Ejecuta, call mostly through Propone, and check
 * the fields and often the statements in db_->vistas. The last test covers
 * NumeroLibreDelTalonario, which instead looks for the first unused number inside a book's range.
 */
#include "entorno_numeracion.h"

#include <gtest/gtest.h>

namespace {

using SiguienteNumero = PruebaNumeracion;

struct Propuesta {
    QString sucursal;
    QString numero;
    QString letra;
    bool modifica = false;
};

// Gathers the routine's output parameters in one value. Branch and number go in empty, while the
// letter goes in as given and is read back after the call. With sinAlias the type uses its own
// book even when a NUM_ setting points elsewhere.
Propuesta Propone(const QString& tc, bool verifica = true, const QString& letra = QStringLiteral("X"), bool sinAlias = false)
{
    Propuesta p{{}, {}, letra};
    Obtener_Nro_Comprobante(tc, p.sucursal, p.numero, p.letra, p.modifica, verifica, {}, {}, sinAlias);
    return p;
}

// The in-use tables that a type without search must not read.
const QStringList kTablasDeUso = {"MV_VIAJES", "V_MV_STOCK", "C_MV_CPTE", "V_MV_CPTE", "V_MV_CTROL_CPTE"};

TEST_F(SiguienteNumero, UnViajeTomadoPasaAlMayorGuardado)
{
    // The book already there for VJ goes first, so that the one inserted next decides the
    // proposal.
    Ejecuta("DELETE FROM V_TA_CPTE WHERE CODIGO = 'VJ'");
    Inserta({.codigo = "VJ", .sucursal = 3, .ultimo = "12"});
    struct Caso {
        const char* nombre;
        QStringList guardados;
        bool verifica;
        QString numero;
    };
    // Keys are four digits of branch, eight of number and the letter. In the second case 12 is
    // taken; 90 is of branch 4 and 95 of letter A, so the largest that counts is 20 and the
    // proposal is 21. In the first, 12 is free and stands although 20 exists.
    const Caso casos[] = {
        {"libre aunque haya mayores", {"000300000020X"}, true, "00000012"},
        {"tomado, el mayor es 20", {"000300000012X", "000300000020X", "000400000090X", "000300000095A"}, true, "00000021"},
        {"tomado y es el mayor", {"000300000012X"}, true, "00000013"},
        {"sin verificar", {"000300000012X"}, false, "00000012"},
    };
    for (const Caso& caso : casos) {
        // Trips of the previous case would change the largest number, so each case starts empty.
        Ejecuta("DELETE FROM MV_VIAJES");
        for (const QString& clave : caso.guardados)
            Viaje(clave);
        const Propuesta p = Propone("VJ", caso.verifica);
        EXPECT_EQ(p.sucursal, "0003") << caso.nombre;
        EXPECT_EQ(p.numero, caso.numero) << caso.nombre;
        EXPECT_EQ(p.letra, "X") << caso.nombre;
    }
    EXPECT_TRUE(db_->vistas.contains("SELECT * From MV_VIAJES  with(nolock)  WHERE TC = 'VJ' AND IDCOMPROBANTE = '000300000012X'"));
    EXPECT_TRUE(db_->vistas.contains("SELECT MAX(idcomprobante) AS ULTIMO From MV_VIAJES WHERE TC = 'VJ' AND "
                                     "SUBSTRING(IDCOMPROBANTE,1,4)= '0003' AND SUBSTRING(IDCOMPROBANTE,13,1) = 'X'"));
}

TEST_F(SiguienteNumero, UnMovimientoDeStockTomadoPasaAlMayorGuardado)
{
    Inserta({.codigo = "AJP", .ultimo = "5"});
    Ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, Secuencia) VALUES ('AJP', '000100000005X', 1)");
    Ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, Secuencia) VALUES ('AJP', '000100000008X', 1)");
    Ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, Secuencia) VALUES ('AJN', '000100000030X', 1)");
    // 5 is taken and 8 is the largest AJP, hence 9; the 30 belongs to AJN.
    EXPECT_EQ(Propone("AJP").numero, "00000009");
    // Same answer in lower case, and on a second call: the first proposal used nothing up.
    EXPECT_EQ(Propone("ajp").numero, "00000009");
}

TEST_F(SiguienteNumero, UnTipoSinBusquedaDevuelveLaPropuestaDelTalonario)
{
    Ejecuta("DELETE FROM V_TA_CPTE WHERE CODIGO = 'FC'");
    Inserta({.codigo = "FC", .ultimo = "7"});
    const Propuesta p = Propone("FC");
    EXPECT_EQ(p.sucursal, "0001");
    EXPECT_EQ(p.numero, "00000007");
    for (const QString& tabla : kTablasDeUso)
        EXPECT_TRUE(db_->Nombran(tabla).isEmpty()) << tabla.toStdString();
}

// A proposal writes nothing: the control row of the number it proposes
// again is what keeps two workstations from saving that number.
TEST_F(SiguienteNumero, UnaPropuestaNoBorraNingunaFilaDeControl)
{
    Inserta({.codigo = "FCC", .ultimo = "5"});
    Ejecuta("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('FCC', '0001', '00000005', 'X')");
    Ejecuta("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('FCC', '0001', '00000004', 'X')");
    const Propuesta p = Propone("FCC");
    // The proposal equals a number already in the control table, and is neither skipped nor
    // cleared there.
    EXPECT_EQ(p.numero, "00000005");
    EXPECT_EQ(Filas("SELECT NUMERO FROM V_MV_CTROL_CPTE ORDER BY NUMERO"), QStringList({"00000004", "00000005"}));
}

TEST_F(SiguienteNumero, UnaOrdenDeCompraTomadaIgnoraLosNumerosDesde99999999)
{
    Inserta({.codigo = "OC", .ultimo = "5"});
    for (const char* numero : {"00000005", "00000030", "99999999"})
        Ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, SUCURSAL, NUMERO, LETRA) "
                               "VALUES ('OC', '0001%1X', '2.1.01', '0001', '%1', 'X')")
                    .arg(numero));
    // 5 is taken and 30 is the largest below the limit. Counting 99999999 would lead to 100000000,
    // nine digits where the key has room for eight.
    EXPECT_EQ(Propone("OC").numero, "00000031");
    EXPECT_TRUE(db_->vistas.contains("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = 'OC' AND "
                                     "SUCURSAL = '0001' AND NUMERO < '99999999' AND LETRA = 'X' "));
    // A free proposal stands.
    Ejecuta("DELETE FROM C_MV_CPTE WHERE NUMERO = '00000005'");
    EXPECT_EQ(Propone("OC").numero, "00000005");
}

TEST_F(SiguienteNumero, UnNumeroConAsientoPasaAlMayorAsiento)
{
    Inserta({.codigo = "CMV", .ultimo = "5"});
    Inserta({.codigo = "CBFP", .ultimo = "5"});
    for (const char* tc : {"CMV", "CBFP"})
        for (const char* numero : {"00000005", "00000011"})
            Ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES ('%1', '0001', '%2', 'X')")
                        .arg(tc, numero));
    // 5 has an entry and 11 is the largest one, so 12.
    EXPECT_EQ(Propone("CMV").numero, "00000012");
    // "CBFP" passes the sales documents too.
    Ejecuta("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('CBFP', '000100000015X')");
    // The higher of the two tables wins: 15 among the sales documents against 11 among the entries
    // gives 16. With 10 in place of 15, the entries lead again and the answer is 12.
    EXPECT_EQ(Propone("CBFP").numero, "00000016");
    Ejecuta("UPDATE V_MV_CPTE SET IDCOMPROBANTE = '000100000010X' WHERE TC = 'CBFP'");
    EXPECT_EQ(Propone("CBFP").numero, "00000012");
}

TEST_F(SiguienteNumero, ElAliasNumeraYLaBusquedaLeeElTipoPropio)
{
    Ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NUM_VJ', 'DATOS', 'VJA')");
    Inserta({.codigo = "VJA", .sucursal = 2, .ultimo = "7"});
    Viaje("000200000007X");
    // Stored under the alias, so it must not count: 7 is taken under VJ and the answer is 7 + 1.
    Viaje("000200000040X", "VJA");
    const Propuesta p = Propone("VJ");
    EXPECT_EQ(p.sucursal, "0002");
    EXPECT_EQ(p.numero, "00000008");
    // The entry in gTalonario is kept under the alias, not under VJ.
    EXPECT_EQ(gTalonario["VJA"], 1);
    for (const QString& sql : db_->Nombran("MV_VIAJES"))
        EXPECT_TRUE(sql.contains("TC = 'VJ'")) << sql.toStdString();
    // Without the alias, the type's own book.
    EXPECT_EQ(Propone("VJ", true, "X", true).numero, "00000004");
}

TEST_F(SiguienteNumero, SinTalonarioLaClaveCortaSeCompletaConCeros)
{
    Viaje("000100000001X", "ZZ");
    // The test inserts no book for ZZ, yet the fields come back at full width: four digits of
    // branch and eight of number.
    const Propuesta p = Propone("ZZ");
    EXPECT_EQ(p.sucursal, "0001");
    EXPECT_EQ(p.numero, "00000001");
    EXPECT_EQ(p.letra, "X");
}

TEST_F(SiguienteNumero, UnaBusquedaDeUsoQueFallaMuestraElDialogoDeLaRutina)
{
    Ejecuta("DELETE FROM V_TA_CPTE WHERE CODIGO = 'VJ'");
    Inserta({.codigo = "VJ", .sucursal = 3, .ultimo = "12"});
    Viaje("000300000012X");
    Viaje("000300000020X");
    // Makes the check for a taken number fail; the search for the largest would come after it.
    db_->fallaSi = QStringLiteral("SELECT * From MV_VIAJES");
    // The read's own dialog, then the routine's, each answered "leave".
    mensajes.esperaMensajes(2, vb::vbCancel);
    const Propuesta p = Propone("VJ");

    const auto& vistos = mensajes.mensajes();
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_TRUE(vistos[0].titulo.contains(QStringLiteral("AbrirRecordset"))) << vistos[0].titulo.toStdString();
    EXPECT_TRUE(vistos[1].titulo.contains(QStringLiteral("Obtener_Nro_Comprobante"))) << vistos[1].titulo.toStdString();
    EXPECT_TRUE(vistos[1].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (3704)")))
        << vistos[1].texto.toStdString();
    // Left where the failure stood: the book's proposal, unchecked.
    EXPECT_EQ(p.numero, "00000012");
    // The largest number was never searched; had it been, 20 + 1 would have been proposed.
    EXPECT_TRUE(db_->Nombran(QStringLiteral("MAX(idcomprobante)")).isEmpty());
}

TEST_F(SiguienteNumero, UnTipoVacioNoCambiaNada)
{
    // Recognisable values, so that a write to branch, number or letter would show.
    Propuesta p{"s", "n", "l", true};
    Obtener_Nro_Comprobante({}, p.sucursal, p.numero, p.letra, p.modifica);
    EXPECT_EQ(p.sucursal, "s");
    EXPECT_EQ(p.numero, "n");
    EXPECT_EQ(p.letra, "l");
    EXPECT_TRUE(db_->vistas.isEmpty());
}

// The first free number of a book (PE, branch 1, letter X, 1 to 10, next 3)
// whatever of it is stored (V_MV_STOCK) or recorded as used
// (V_MV_CTROL_CPTE): against the plain first number of 3..10 in neither;
// none when every one is used. Rows of another letter or branch take
// nothing. The book is read in one statement over the used numbers.
TEST_F(SiguienteNumero, ElPrimerNumeroLibreDeUnTalonarioSegunLoUsado)
{
    Ejecuta("DELETE FROM V_TA_CPTE WHERE CODIGO = 'PE'");
    Inserta({.codigo = "PE", .ultimo = "3", .hasta = "10", .sistema = "STOCK"});
    struct Caso {
        const char* nombre;
        QList<int> guardados;    // PE keys 0001 n X stored
        QList<int> registrados;  // PE 0001 n X recorded as used
    };
    QList<int> todos;
    for (int n = 3; n <= 10; ++n)
        todos << n;
    // Paired with a stored 7, this uses up the range between the two tables while neither covers
    // it alone.
    QList<int> todosMenos7 = todos;
    todosMenos7.removeOne(7);
    // A number counts as used when it is in either list. HuecoSoloEnLosRegistrados has 3, 4 and 5
    // stored but just 3 and 5 recorded, so 4 is no gap and the answer is 6. UnoLibreAlFinal
    // records the first seven numbers, 3 to 9, which leaves 10, the inclusive end.
    const Caso casos[] = {
        {"SuSiguienteLibre", {}, {}},
        {"UsadosSeguidosYRegistrados", {3, 4, 5}, {3, 4, 5}},
        {"SoloRegistrados", {}, {3, 4}},
        {"RegistradoYElSiguienteGuardadoSinRegistrar", {3, 4}, {3}},
        {"GuardadoSinRegistrar", {3}, {}},
        {"UnHueco", {3, 5}, {3, 5}},
        {"HuecoSoloEnLosRegistrados", {3, 4, 5}, {3, 5}},
        {"UnoLibreAlFinal", {}, todos.mid(0, 7)},
        {"TodoRegistrado", {}, todos},
        {"TodoUsadoUnoSinRegistrar", {7}, todosMenos7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecuta("DELETE FROM V_MV_STOCK WHERE TC = 'PE'");
        Ejecuta("DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'PE'");
        // Of another letter and another branch: none of this book's.
        Ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, Secuencia) VALUES ('PE', '000100000003A', 1)");
        Ejecuta("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('PE', '0002', '00000003', 'X')");
        // Two rows per key, as a document with two lines has; they must count as one used number.
        for (int n : c.guardados)
            for (int secuencia = 1; secuencia <= 2; ++secuencia)
                Ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, Secuencia) VALUES ('PE', "
                                       "'0001%1X', %2)")
                            .arg(n, 8, 10, QLatin1Char('0'))
                            .arg(secuencia));
        for (int n : c.registrados)
            Ejecuta(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('PE', '0001', "
                                   "'%1', 'X')")
                        .arg(n, 8, 10, QLatin1Char('0')));
        // The oracle stays empty when 3 to 10 are used up, and the routine must then return an
        // empty text too.
        QString esperado;
        for (int n = 3; n <= 10 && esperado.isEmpty(); ++n)
            if (!c.guardados.contains(n) && !c.registrados.contains(n))
                esperado = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
        // Drops the statements of the setup and earlier cases, so the count of one below belongs
        // to this call.
        db_->vistas.clear();
        EXPECT_EQ(NumeroLibreDelTalonario("PE", "0001", "X", "V_MV_STOCK"), esperado);
        EXPECT_EQ(db_->Nombran("V_MV_CTROL_CPTE").size(), 1) << db_->vistas.join("\n").toStdString();
    }
}

} // namespace
