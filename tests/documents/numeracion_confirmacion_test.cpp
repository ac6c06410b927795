/*
 * Checks what confirming a document number does to its counter and to the control table.
 * ActualizaNumeroComprobante is run in two modes, chosen by its sixth argument: with true it hands
 * back SQL text for the caller to run, which the tests compare literally, and with false it
 * updates the book's row at once. The number passed is the next one to use, so the control row
 * carries that number less one. The book in use is shared between calls through gTalonario, keyed
 * by document type, and some cases set or read it directly.
 */
#include "entorno_numeracion.h"

#include "common/guion_transaccion.h"
#include "platform/vb/fechas.h"

#include <gtest/gtest.h>

namespace {

using ConfirmaNumero = PruebaNumeracion;

// The control row expected when 42 is passed as the next number: 42 - 1 = 41, padded to eight
// digits.
const QString kControl41 =
    QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('VJ','0003','00000041','X')");

// The text a trip save asks for: type "VJ", "ventas", the control row always.
QString TextoDeViaje(const QString& sucursal, const QString& siguiente, QString letra = QStringLiteral("X"),
                     QString sql = {})
{
    // The call can rewrite both the letter and the text, so the helper works on its own copies. A
    // caller that passes "previo" and gets it back knows that nothing was built.
    ActualizaNumeroComprobante("VJ", "ventas", sucursal, siguiente, letra, true, sql, true, false);
    return sql;
}

// Leaves two trip books with counters far apart, 500 for branch 1 and 41 for branch 3, so an
// update that reached the wrong book would show in the values.
class ConfirmaViaje : public PruebaNumeracion {
protected:
    void SetUp() override
    {
        PruebaNumeracion::SetUp();
        Ejecuta("DELETE FROM V_TA_CPTE WHERE CODIGO = 'VJ'");
        Inserta({.codigo = "VJ", .talonario = 1, .sucursal = 1, .ultimo = "500"});
        Inserta({.codigo = "VJ", .talonario = 2, .sucursal = 3, .ultimo = "41", .desde = 1, .hasta = "999"});
    }
    QString Contador(int talonario = 2)
    {
        return Valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'VJ' AND TALONARIO = %1").arg(talonario));
    }
};

TEST_F(ConfirmaViaje, ElEjemploDeLaSucursal3Numero41)
{
    // With the counter at 41 the text has two statements, each closed by CRLF. The condition
    // inside the UPDATE repeats the comparison when the text is run, and a null counter counts as
    // lower.
    EXPECT_EQ(TextoDeViaje("0003", "42"),
              " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 42 WHERE CODIGO = 'VJ' AND TALONARIO=2"
              " AND (X_ULTIMO_NRO IS NULL OR X_ULTIMO_NRO < 42)\r\n" +
                  kControl41 + "\r\n");
    EXPECT_EQ(gTalonario["VJ"], 2);
}

TEST_F(ConfirmaViaje, ElContadorSoloSube)
{
    struct Caso {
        const char* nombre;
        // Spliced unquoted into the UPDATE below, so that NULL can be set as well as a number.
        QString contador;
        QString texto;
    };
    // A counter equal to or above 42 drops the UPDATE but keeps its CRLF, so the text starts with
    // an empty line before the control row.
    const Caso casos[] = {
        {"contador en 45: solo el control", "45", "\r\n" + kControl41 + "\r\n"},
        {"contador en 42: solo el control", "42", "\r\n" + kControl41 + "\r\n"},
        {"contador nulo: se actualiza", "NULL",
         " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 42 WHERE CODIGO = 'VJ' AND TALONARIO=2 AND (X_ULTIMO_NRO IS NULL OR "
         "X_ULTIMO_NRO < 42)\r\n" + kControl41 + "\r\n"},
    };
    for (const Caso& caso : casos) {
        Ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = " + caso.contador + " WHERE CODIGO = 'VJ' AND TALONARIO = 2");
        EXPECT_EQ(TextoDeViaje("0003", "42"), caso.texto) << caso.nombre;
    }
}

TEST_F(ConfirmaViaje, UnaActualizacionAtrasadaNoBajaElContador)
{
    // Built while the counter is still 41, so the text does include the UPDATE; only the condition
    // inside it can stop it later.
    const QString texto = TextoDeViaje("0003", "42");
    // Another workstation moved the counter to 44 in between.
    Ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 44 WHERE CODIGO = 'VJ' AND TALONARIO = 2");
    // Runs just the first statement, without the control row. Its test 44 < 42 is false, so no row
    // changes.
    Ejecuta(texto.section("\r\n", 0, 0));
    EXPECT_EQ(Contador(), "44");
}

// No trip book belongs to branch 5, so the text comes back as it went in, without even the control
// row.
TEST_F(ConfirmaViaje, OtraSucursalNoArmaNada)
{
    EXPECT_EQ(TextoDeViaje("0005", "42", "X", "previo"), "previo");
}

TEST_F(ConfirmaViaje, UnaLetraVaciaVuelveComoX)
{
    // The letter goes in empty and is changed in the caller's variable; the control row must carry
    // the same X.
    QString letra, sql;
    ActualizaNumeroComprobante("VJ", "ventas", "0003", "42", letra, true, sql, true, false);
    EXPECT_EQ(letra, "X");
    EXPECT_TRUE(sql.contains(kControl41));
}

TEST_F(ConfirmaViaje, UnaLetraQueNoEsDeComprobanteNoArmaNada)
{
    // "C,E" and "," both occur inside the list "A,B,C,E,R,X,M", so a plain substring search would
    // accept them. The letter has to match one whole element.
    for (const QString& letra : {QStringLiteral("C,E"), QStringLiteral(","), QStringLiteral("Z"),
                                 QStringLiteral("X_ULTIMO_NRO = 0 --")}) {
        EXPECT_EQ(TextoDeViaje("0003", "42", letra, "previo"), "previo") << letra.toStdString();
        QString mensaje;
        QString copia = letra;
        EXPECT_FALSE(ValidaTalonario("VJ", "0003", "42", copia, mensaje));
        EXPECT_EQ(mensaje, " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");
    }
    EXPECT_EQ(Contador(), "41");
}

// The last argument set to true leaves the counter out of the text, although 41 is below 42 and
// would otherwise be raised.
TEST_F(ConfirmaViaje, SinActualizarContadorSoloElControl)
{
    QString letra = "X", sql;
    ActualizaNumeroComprobante("VJ", "ventas", "0003", "42", letra, true, sql, true, true);
    EXPECT_EQ(sql, "\r\n" + kControl41 + "\r\n");
}

TEST_F(ConfirmaViaje, LaModificacionSeSellaConElAnioDelRelojEnCuatroCifras)
{
    // 2051 written with two digits would read as 1951.
    const vb::Reloj anterior = vb::EstableceReloj([] { return QDateTime(QDate(2051, 5, 6), QTime(10, 20)); });
    // Direct mode is used because it writes the stamp during the call, while the replaced clock is
    // still in place.
    QString letra = "X", sql;
    ActualizaNumeroComprobante("VJ", "ventas", "0003", "42", letra, false, sql, true, false);
    vb::EstableceReloj(anterior);
    EXPECT_EQ(Valor("SELECT FechaHora_Modificacion FROM V_TA_CPTE WHERE CODIGO = 'VJ' AND TALONARIO = 2"),
              "06/05/2051 10:20:00");
}

TEST_F(ConfirmaViaje, ModoDirectoActualizaElTalonario)
{
    // Direct mode raises 41 to 42 without touching the text or adding a control row. The later
    // call with 30 finds 42 already above it, and book 1 keeps its 500.
    QString letra = "X", sql = "previo";
    ActualizaNumeroComprobante("VJ", "ventas", "0003", "42", letra, false, sql, true, false);
    EXPECT_EQ(sql, "previo");
    EXPECT_EQ(Contador(), "42");
    EXPECT_FALSE(Valor("SELECT FechaHora_Modificacion FROM V_TA_CPTE WHERE CODIGO = 'VJ' AND TALONARIO = 2").isEmpty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM V_MV_CTROL_CPTE"), "0");
    // Already past: left alone.
    ActualizaNumeroComprobante("VJ", "ventas", "0003", "30", letra, false, sql, true, false);
    EXPECT_EQ(Contador(), "42");
    EXPECT_EQ(Contador(1), "500");
}

TEST_F(ConfirmaViaje, ElTalonarioSeGuardaPorTipo)
{
    // A trip book without range: the number check finds no book for it, so
    // the confirmation relies on the book of the trip's proposal.
    Ejecuta("UPDATE V_TA_CPTE SET X_NRO_DESDE = 0, X_NRO_HASTA = 0, Modificanumeracion = 1 "
            "WHERE CODIGO = 'VJ' AND TALONARIO = 2");
    Inserta({.codigo = "CMV", .talonario = 5, .sucursal = 3, .ultimo = "9"});
    QString s, n, l = "X";
    bool m = false;
    // Stands in for the trip's own proposal. If one value were kept for all types, the CMV
    // proposal below would leave 5 there and the trip would update the wrong book.
    gTalonario.Fija("VJ", 2);
    // Another type's proposal between the trip's and its confirmation.
    Obtener_Nro_Comprobante("CMV", s, n, l, m);
    EXPECT_EQ(gTalonario["CMV"], 5);
    EXPECT_TRUE(TextoDeViaje("0003", "42").startsWith(" UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 42 WHERE CODIGO = 'VJ' AND TALONARIO=2 "));
}

// With the eighth argument false, a "STOCK" movement gets no control row, and the lone UPDATE has
// no closing CRLF.
TEST_F(ConfirmaNumero, UnMovimientoDeStockDeUnTalonarioDeVentasSoloActualiza)
{
    Inserta({.codigo = "AJP", .ultimo = "8"});
    QString letra = "X", sql;
    ActualizaNumeroComprobante("AJP", "STOCK", "0001", "9", letra, true, sql, false, false);
    EXPECT_EQ(sql, " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 9 WHERE CODIGO = 'AJP' AND TALONARIO=1"
                   " AND (X_ULTIMO_NRO IS NULL OR X_ULTIMO_NRO < 9)");
}

// The eighth argument is false here too, yet "Contable" still adds the control row. Branch "1" is
// padded to "0001" in it, and 9 gives number 8.
TEST_F(ConfirmaNumero, UnTalonarioContableLlevaSiempreElControl)
{
    Inserta({.codigo = "RC", .ultimo = "8", .sistema = "Contable"});
    QString letra = "X", sql;
    ActualizaNumeroComprobante("RC", "Contable", "1", "9", letra, true, sql, false, false);
    EXPECT_EQ(sql, " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 9 WHERE CODIGO = 'RC' AND TALONARIO=1"
                   " AND (X_ULTIMO_NRO IS NULL OR X_ULTIMO_NRO < 9)\r\n"
                   " INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('RC','0001','00000008','X')\r\n");
}

TEST_F(ConfirmaNumero, UnTalonarioDeTAComprobantesActualizaEsaTabla)
{
    Ejecuta("INSERT INTO TA_Comprobantes (CODIGO, SISTEMA, TALONARIO, X_SUC_DEFAULT, X_ULTIMO_NRO) "
            "VALUES ('AS', 'Contable', 0, 2, 10)");
    // The type now has a row in both tables. The expected text names book 0 of TA_Comprobantes,
    // not book 7 of this one.
    Ejecuta("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Sistema, EXTERNO) VALUES ('AS', 7, 'Contable', 0)");
    QString letra = "X", sql;
    ActualizaNumeroComprobante("AS", "Contable", "0002", "11", letra, true, sql, false, false);
    EXPECT_EQ(sql, " UPDATE TA_Comprobantes SET X_ULTIMO_NRO = 11 WHERE CODIGO = 'AS' AND SISTEMA = 'Contable' AND "
                   "TALONARIO =0 AND (X_ULTIMO_NRO IS NULL OR X_ULTIMO_NRO < 11)\r\n"
                   " INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('AS','0002','00000010','X')\r\n");
    Ejecuta(sql);
    EXPECT_EQ(Valor("SELECT X_ULTIMO_NRO FROM TA_Comprobantes WHERE CODIGO = 'AS'"), "11");

    // Direct mode updates the same row.
    ActualizaNumeroComprobante("AS", "Contable", "0002", "15", letra, false, sql, false, false);
    EXPECT_EQ(Valor("SELECT X_ULTIMO_NRO FROM TA_Comprobantes WHERE CODIGO = 'AS'"), "15");
}

TEST_F(ConfirmaNumero, UnTipoExternoSinTalonarioVaciaElTexto)
{
    // Once this row is gone, the external book inserted next is the only one of its type. The text
    // then comes back empty instead of keeping "previo", unlike the case of an unknown branch.
    Ejecuta("DELETE FROM V_TA_CPTE WHERE CODIGO = 'FCC'");  // the type's only book
    Inserta({.codigo = "FCC", .talonario = 3, .externo = "1"});
    gTalonario.Fija("FCC", 9);
    QString letra = "X", sql = "previo";
    ActualizaNumeroComprobante("FCC", "COMPRAS", "0001", "5", letra, true, sql, false, false);
    EXPECT_EQ(sql, "");
}

TEST_F(ConfirmaNumero, UnTipoSinTalonarioAvisa)
{
    // The answer is queued before the call because the message is shown during it. The text stays
    // as it was.
    mensajes.responde(vb::vbOK);
    QString letra = "X", sql = "previo";
    ActualizaNumeroComprobante("ZZ", "ventas", "0001", "5", letra, true, sql, true, false);
    EXPECT_EQ(sql, "previo");
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto,
              "Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado");
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "ATENCION");
}

// The NUM_VJ setting sends type VJ to the books of VJA, and both the counter update and the
// control row are written under VJA.
TEST_F(ConfirmaNumero, ElAliasNumeraElTalonarioDelAlias)
{
    Ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NUM_VJ', 'DATOS', 'VJA')");
    Inserta({.codigo = "VJA", .sucursal = 2, .ultimo = "7"});
    QString letra = "X", sql;
    ActualizaNumeroComprobante("VJ", "ventas", "0002", "8", letra, true, sql, true, false);
    EXPECT_EQ(sql, " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 8 WHERE CODIGO = 'VJA' AND TALONARIO=1"
                   " AND (X_ULTIMO_NRO IS NULL OR X_ULTIMO_NRO < 8)\r\n"
                   " INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('VJA','0002','00000007','X')\r\n");
}

} // namespace
