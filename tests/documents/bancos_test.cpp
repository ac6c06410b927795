// Banks, cheques and cheque books, the receipts' retention and discount
// accounts and the payment-method predicates, on the demo database with the
// banks' title 9 one level above two digits.

#include "entorno_grillas.h"

#include "documents/bancos.h"
#include "platform/ui/mensajes.h"

#include <gtest/gtest.h>

namespace {

// The cases call the bank, cheque and payment-account functions directly against a database and
// compare return values, by-reference outputs and recorded messages. The fixture first sets the
// account titles and clears the rows that would interfere, then each case inserts the rows it
// needs through the two helpers or plain SQL. Where a call is expected to show a message, its
// answer is queued with mensajes.responde beforehand. Messages accumulate within a case, so their
// count and order are part of what is checked. The last case swaps in another demo database and
// relies on that database's own rows.
const QString kCrLf = QStringLiteral("\r\n");

class Bancos : public PruebaGrillas {
protected:
    void SetUp() override
    {
        // Has to come first, because the statements below already use the connection and
        // configuration helpers inherited from the base fixture.
        PruebaGrillas::SetUp();
        // Levels 1, 2, ...: below the one-character title come two digits.
        Configura({{"Digitos_SubCapitulo", "2"}, {"TituloBancos", "9"}, {"TITULOBANCOSDIFERIDO", "8"}});
        // With no cheque books left, a case can first check the result computed from the title
        // alone and then add a book to see the stored data take over.
        base_->ejecuta(QStringLiteral("DELETE FROM V_TA_CTRL_CHEQUERAS"));
        // The cases bring their own payment accounts; the demo's quick-payment
        // ones share their optional codes and would answer first.
        base_->ejecuta(QStringLiteral("DELETE FROM MA_CUENTAS WHERE Codigo LIKE '1.1.9%'"));
    }
    // Adds one cheque book and derives its deferred account by replacing the first character of
    // cuenta with 8, so 907 is stored together with 807. The texts go into the SQL as they are, so
    // they must not contain apostrophes. Bank ids are stored exactly as given, which is why
    // callers pass them already padded to four characters.
    void Chequera(const char* banco, const char* cuenta, const char* serie, int desde, int hasta)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_CTRL_CHEQUERAS (IdBanco, CuentaBanco, CuentaBancoDiferido, "
                                      "Serie, Numero_Desde, Numero_Hasta) VALUES ('%1', '%2', '8%3', '%4', %5, %6)")
                           .arg(QLatin1String(banco), QLatin1String(cuenta), QLatin1String(cuenta).mid(1),
                                QLatin1String(serie))
                           .arg(desde)
                           .arg(hasta));
    }
    // Adds one account. An empty opcional is stored as NULL, while an empty medio or vista is
    // stored as an empty string, so the cases cover both kinds of missing value.
    void Cuenta(const char* codigo, const char* opcional, const char* descripcion, const char* medio,
                const char* vista = "")
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, "
                                      "TipoVista) VALUES ('%1', '%2', %3, '%4', '%5')")
                           .arg(QLatin1String(codigo), QLatin1String(descripcion),
                                *opcional ? QStringLiteral("'%1'").arg(QLatin1String(opcional))
                                          : QStringLiteral("NULL"),
                                QLatin1String(medio), QLatin1String(vista)));
    }
};

TEST_F(Bancos, ElIdDeUnaCuentaBancaria)
{
    // No cheque book exists yet, so the id comes from the account itself: without the title 9, 907
    // leaves 07, which gives 7. An argument that is not such an account, like 5, comes back
    // unchanged.
    EXPECT_EQ(ObtieneIdBanco(vb::Variant(QStringLiteral("907"))), QStringLiteral("7"));
    EXPECT_EQ(ObtieneIdBanco(vb::Variant(QStringLiteral("5"))), QStringLiteral("5"));
    // Once a book exists its stored id wins, padding included, and both the normal account 907 and
    // its deferred pair 807 lead to it.
    Chequera("  12", "907", "A", 1, 10);
    EXPECT_EQ(ObtieneIdBanco(vb::Variant(QStringLiteral("907"))), QStringLiteral("  12"));
    EXPECT_EQ(ObtieneIdBanco(vb::Variant(QStringLiteral("807"))), QStringLiteral("  12"));
    // An apostrophe in the account must not break the query: no book matches, and the computed id
    // is returned without any message.
    EXPECT_EQ(ObtieneIdBanco(vb::Variant(QStringLiteral("9'07"))), QStringLiteral("7"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Bancos, LaCuentaDeUnBanco)
{
    struct Caso {
        const char* argumento;
        bool diferido;
        bool esCuenta;
        const char* cuenta;
    };
    // Without books the account is built as title plus the number padded to two digits: 7 gives
    // 907, or 807 when deferred, and X gives 90X. A full account such as 907, or any argument here
    // flagged as an account, yields an empty string because no book confirms it.
    const Caso sinChequera[] = {
        {"7", false, false, "907"}, {"7", true, false, "807"},  {"907", false, false, ""},
        {"07", false, true, ""},    {"X", false, false, "90X"}, {"123", false, true, ""},
    };
    for (const Caso& c : sinChequera)
        EXPECT_EQ(ObtieneCuentaBanco(QLatin1String(c.argumento), c.diferido, c.esCuenta), QLatin1String(c.cuenta))
            << c.argumento;
    Chequera("   7", "907", "A", 1, 10);
    // With the book present, a full account is recognised even though esCuenta is false. 807 stays
    // 807 with diferido false, so a recognised account is not converted to its normal pair.
    const Caso conChequera[] = {
        {"7", false, false, "907"}, {"7", true, false, "807"}, {"907", false, false, "907"}, {"807", false, false, "807"},
    };
    for (const Caso& c : conChequera)
        EXPECT_EQ(ObtieneCuentaBanco(QLatin1String(c.argumento), c.diferido, c.esCuenta), QLatin1String(c.cuenta))
            << c.argumento;
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Bancos, UnTituloIncoherenteSeAvisaUnaVezPorLlamada)
{
    // A four-character title does not fit the configured levels. Both functions report it, but
    // ObtieneIdBanco then returns nothing while ObtieneCuentaBanco still joins title and number,
    // 9999 and 7, into 99997.
    Configura(QStringLiteral("TituloBancos"), QStringLiteral("9999"));
    mensajes.responde(vb::vbOK);
    EXPECT_EQ(ObtieneIdBanco(vb::Variant(QStringLiteral("99997"))), QString());
    mensajes.responde(vb::vbOK);
    EXPECT_EQ(ObtieneCuentaBanco(QStringLiteral("7"), false, false), QStringLiteral("99997"));
    EXPECT_EQ(mensajes.mensajes().size(), 2);
}

TEST_F(Bancos, ChequesEnCarteraYFirmados)
{
    // Two cheques share the number 100 and differ only in amount, so the amount argument has
    // something to choose between.
    base_->ejecuta(QStringLiteral("INSERT INTO V_ChequesEnCartera (IdBanco, NroComprobanteBancario, Importe) VALUES "
                                  "('   7', '100', 50), ('   7', '100', 80), ('   7', '200', 10)"));
    base_->ejecuta(QStringLiteral("INSERT INTO V_ChequesFirmados (CUENTA, NroComprobanteBancario) VALUES ('907', '55')"));
    struct Caso {
        const char* numero;
        int importe;
        bool existe;
        int importeFila;
    };
    // An amount of 0 does not filter, so 100 yields the first row, 50. With 80 the matching row is
    // chosen, and with 99, which matches none, the search falls back to the 50 row instead of
    // failing. A number with an apostrophe is simply not found.
    const Caso casos[] = {{" 100 ", 0, true, 50}, {"100", 80, true, 80}, {"100", 99, true, 50},
                          {"200", 10, true, 10},  {"300", 0, false, 0},  {"1'0", 0, false, 0}};
    for (const Caso& c : casos) {
        ado::Recordset rs;
        ASSERT_EQ(ExisteChequeEnCartera(QStringLiteral("7"), vb::Variant(QLatin1String(c.numero)), rs,
                                        vb::Moneda(c.importe)),
                  c.existe)
            << c.numero << " " << c.importe;
        // The recordset is read only after a hit, when it is positioned on the chosen cheque.
        if (c.existe) {
            EXPECT_EQ(rs["Importe"].Value().toDouble(), c.importeFila) << c.numero << " " << c.importe;
        }
    }
    // Signed cheques are looked up by account rather than by bank id, and blanks around either
    // argument are ignored.
    EXPECT_TRUE(ExisteChequeFirmado(QStringLiteral(" 907 "), vb::Variant(QStringLiteral("55 "))));
    EXPECT_FALSE(ExisteChequeFirmado(QStringLiteral("907"), vb::Variant(QStringLiteral("56"))));
    EXPECT_FALSE(ExisteChequeFirmado(QStringLiteral("9'07"), vb::Variant(QStringLiteral("55"))));
}

TEST_F(Bancos, ElNumeroDentroDeUnaChequeraDeLaSerie)
{
    // Series A has two ranges with a gap from 11 to 19, so 15 falls between valid numbers.
    Chequera("   7", "907", "A", 1, 10);
    Chequera("   7", "907", "A", 20, 30);
    Chequera("   7", "907", "B", 40, 50);
    // Both ends of a range count as valid, and 25 shows that the second range is searched too.
    // Bank and series are passed with stray blanks on purpose.
    for (double numero : {1.0, 10.0, 25.0})
        EXPECT_TRUE(ValidaNumeroChequera(QStringLiteral(" 7"), QStringLiteral("A "), numero, true)) << numero;
    EXPECT_FALSE(ValidaNumeroChequera(QStringLiteral("7"), QStringLiteral("A"), 15, false));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());

    mensajes.responde(vb::vbOK);
    EXPECT_FALSE(ValidaNumeroChequera(QStringLiteral("7"), QStringLiteral("A"), 15, true));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    // The message names one range of the series, 20 to 30, and has no line break after it.
    EXPECT_EQ(mensajes.mensajes().back().texto,
              QStringLiteral("Rangos Habilitados: ") + kCrLf + QStringLiteral("Serie: A Desde: 20 Hasta: 30"));
    EXPECT_EQ(mensajes.mensajes().back().titulo, QStringLiteral("Atencion!"));
    EXPECT_EQ(mensajes.mensajes().back().estilo, vb::vbInformation);
}

// The last argument silences only a number outside the ranges of an existing series. When the
// series has no book at all, the message appears even with false, so an answer must be queued
// before each call.
TEST_F(Bancos, UnaSerieSinChequerasListaLasDelBancoAunSinAviso)
{
    Chequera("   7", "907", "A", 1, 10);
    Chequera("   7", "907", "B", 40, 50);
    mensajes.responde(vb::vbOK);
    EXPECT_FALSE(ValidaNumeroChequera(QStringLiteral("7"), QStringLiteral("C"), 5, false));
    mensajes.responde(vb::vbOK);
    EXPECT_FALSE(ValidaNumeroChequera(QStringLiteral("8"), QStringLiteral("A"), 5, false));
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    // The bank's books are listed with B before A, and every entry ends in a line break, the last
    // one included. A bank without books gets a different text.
    EXPECT_EQ(mensajes.mensajes().front().texto, QStringLiteral("Chequeras Habilitadas:") + kCrLf +
                                                     QStringLiteral("Serie: B Desde: 40 Hasta: 50") + kCrLf +
                                                     QStringLiteral("Serie: A Desde: 1 Hasta: 10") + kCrLf);
    EXPECT_EQ(mensajes.mensajes().back().texto, QStringLiteral("No hay Chequeras Habilitadas "));
    EXPECT_EQ(mensajes.mensajes().back().titulo, QStringLiteral("Atencion!"));
}

TEST_F(Bancos, LasCuentasDeRetencionYDescuento)
{
    Configura({{"CuentaDesCuentosOtorgados", "4100"}, {"CuentaDesCuentosObtenidos", "5100"}});
    QString iva, ib, ganancias, descuento;
    base_->ejecuta(QStringLiteral("DELETE FROM TA_CUENTASIVA"));
    for (bool cobranza : {true, false}) {
        // The marker values reveal an output that the function left untouched; with an empty table
        // the three retention accounts must be overwritten with empty strings.
        iva = ib = ganancias = QStringLiteral("x");
        CuentaIVADF(iva, ib, ganancias, descuento, cobranza);
        EXPECT_EQ((QStringList{iva, ib, ganancias, descuento}),
                  (QStringList{"", "", "", cobranza ? "4100" : "5100"}))
            << cobranza;
    }
    // The row mixes blank, NULL, empty and padded values to exercise the fallback. For
    // collections, the blank CB_RETIVA gives way to CFI_RETPERC, trimmed to 2150, and the NULL
    // CB_RETIB to CFI_RETIBTOS, 2152. CB_RETGAN is used itself as 2161, and the empty discount
    // falls back to the configured 4100. Payments do the same with the PG_ columns, so only the
    // earnings account falls back, to 2151.
    base_->ejecuta(QStringLiteral("INSERT INTO TA_CUENTASIVA (CB_RETIVA, CB_RETGAN, CB_RETIB, CB_DESCUENTO, "
                                  "PG_RETIVA, PG_RETGAN, PG_RETIB, PG_DESCUENTO, CFI_RETPERC, CFI_RETIGAN, "
                                  "CFI_RETIBTOS) VALUES (' ', ' 2161 ', NULL, '', '2210', '', '2212', ' 5200 ', "
                                  "' 2150 ', '2151', '2152')"));
    CuentaIVADF(iva, ib, ganancias, descuento, true);
    EXPECT_EQ((QStringList{iva, ib, ganancias, descuento}), (QStringList{"2150", "2152", "2161", "4100"}));
    CuentaIVADF(iva, ib, ganancias, descuento, false);
    EXPECT_EQ((QStringList{iva, ib, ganancias, descuento}), (QStringList{"2210", "2212", "2151", "5200"}));
    base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CuentaDesCuentosOtorgados'"));
    CuentaIVADF(iva, ib, ganancias, descuento, true);
    // With neither a column value nor a configuration entry, the discount account is a single
    // space, not an empty string.
    EXPECT_EQ(descuento, QStringLiteral(" "));
}

TEST_F(Bancos, LaListaDeCuentasMediosDePago)
{
    // Clears the demo accounts out of the result, so that just the ones added below can appear.
    base_->ejecuta(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = NULL"));
    Cuenta("1110", "EF", "Efectivo", "EF");
    Cuenta("1120", "CH", "Cheques", "CH");
    Cuenta("1130", "", "Sin opcional", "TJ");
    Cuenta("1140", "ZZ", "Sin medio", "");
    QString lista = QStringLiteral("x"), codigos = QStringLiteral("x");
    // Each code is preceded by the separator, so the list starts with one, and the account codes
    // follow the same order. 1130 is left out for lacking an optional code and 1140 for its empty
    // payment method.
    EXPECT_EQ(ListaCuentasMediosDePago(lista, codigos), QStringLiteral(" , CH , EF"));
    EXPECT_EQ(codigos, QStringLiteral(" , 1120 , 1110"));
    EXPECT_EQ(lista, QStringLiteral("CH: Cheques") + kCrLf + QStringLiteral("EF: Efectivo") + kCrLf);
    // An empty payment method excludes an account just as NULL does. The outputs still hold the
    // previous lists here, so this also proves that they are cleared.
    base_->ejecuta(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = ''"));
    EXPECT_EQ(ListaCuentasMediosDePago(lista, codigos), QString());
    EXPECT_EQ(lista + codigos, QString());
}

TEST_F(Bancos, LosPredicadosDeMedioDePago)
{
    // The lower-case method, the padded description and the trailing blank in "DC " further down
    // check that comparisons ignore case and blanks and that descriptions come back trimmed.
    Cuenta("1110", "EF", "  Efectivo  ", "ef");
    // 1120 and 1121 share the method CH and differ in TipoVista; only the BC one counts as an own
    // cheque account.
    Cuenta("1120", "CH", "Cheques", "CH", "BC");
    Cuenta("1121", "CX", "Cheques terceros", "CH", "XX");
    Cuenta("1130", "DC", "Debito", "DC ");
    Cuenta("1140", "DB", "Debito bancario", "DB");
    Cuenta("1150", "TJ", "Tarjetas", "TJ");
    Cuenta("1160", "RI", "Retencion IVA", "RI");
    using Miembro = bool (*)(QString&, QString&, QString&, QString&);
    struct Caso {
        const char* nombre;
        Miembro miembro;
        const char* opcional;
        const char* codigo;
        bool resultado;
        const char* descripcion;
        const char* codigoDevuelto;
    };
    // A non-blank optional code decides the search: CH finds 1120 and replaces the code zz, while
    // the unknown QQ fails without trying the valid 1120. If no account is found, description and
    // code stay as they were. A false result can still fill both, as CX does, so callers must not
    // take a filled description as success.
    const Caso casos[] = {
        {"propio por opcional", EsCuentaChequePropio, "CH", "zz", true, "Cheques", "1120"},
        {"propio por codigo", EsCuentaChequePropio, "", " 1120 ", true, "Cheques", "1120"},
        {"propio de otra vista", EsCuentaChequePropio, "CX", "", false, "Cheques terceros", "1121"},
        {"propio en blanco", EsCuentaChequePropio, "", " ", false, "sin tocar", " "},
        {"propio inexistente", EsCuentaChequePropio, "QQ", "1120", false, "sin tocar", "1120"},
        {"DC por codigo", EsCuentaMedioPagoDC, "", "1130", true, "Debito", "1130"},
        {"DC por opcional", EsCuentaMedioPagoDC, "DC", "", false, "Debito", "1130"},
        {"DC en blanco", EsCuentaMedioPagoDC, "", "", false, "sin tocar", ""},
        {"DB", EsCuentaMedioPagoDB, "DB", "", true, "Debito bancario", "1140"},
        {"DB de otro medio", EsCuentaMedioPagoDB, "", "1150", false, "Tarjetas", "1150"},
    };
    for (const Caso& c : casos) {
        QString opcional = QLatin1String(c.opcional), codigo = QLatin1String(c.codigo), ignorado,
                descripcion = QStringLiteral("sin tocar");
        EXPECT_EQ(c.miembro(opcional, codigo, ignorado, descripcion), c.resultado) << c.nombre;
        EXPECT_EQ(descripcion, QLatin1String(c.descripcion)) << c.nombre;
        EXPECT_EQ(codigo, QLatin1String(c.codigoDevuelto)) << c.nombre;
    }

    using Miembro3 = bool (*)(QString&, QString&, QString&);
    // These predicates take the description as second argument, between the two codes, so they
    // need their own pointer type and loop.
    struct Caso3 {
        const char* nombre;
        Miembro3 miembro;
        const char* primero;
        const char* tercero;
        bool resultado;
        const char* descripcion;
    };
    // A third argument that names an account wins over the first, as zz with 1110 shows.
    // EsCuentaEfectivo also accepts an account code in first place, counts the RI account as
    // valid, and empties the description when both codes are empty. EsCuentaCheque treats a single
    // blank as a supplied code, so it does not fall back to CH and leaves the description alone.
    // It accepts 1121, which the own-cheque predicate rejects.
    const Caso3 casos3[] = {
        {"efectivo por codigo B", EsCuentaEfectivo, "zz", "1110", true, "Efectivo"},
        {"efectivo por opcional", EsCuentaEfectivo, " EF ", "", true, "Efectivo"},
        {"efectivo por codigo A", EsCuentaEfectivo, "1160", "", true, "Retencion IVA"},
        {"efectivo de otro medio", EsCuentaEfectivo, "", "1150", false, "Tarjetas"},
        {"efectivo sin codigos", EsCuentaEfectivo, "", "", false, ""},
        {"cheque por codigo", EsCuentaCheque, "zz", "1121", true, "Cheques terceros"},
        {"cheque por opcional", EsCuentaCheque, "CH", "", true, "Cheques"},
        {"cheque con codigo en blanco", EsCuentaCheque, "CH", " ", false, "sin tocar"},
        {"tarjeta", EsCuentaTarjeta, "", "1150", true, "Tarjetas"},
        {"tarjeta de otro medio", EsCuentaTarjeta, "EF", "", false, "Efectivo"},
    };
    for (const Caso3& c : casos3) {
        QString primero = QLatin1String(c.primero), tercero = QLatin1String(c.tercero),
                descripcion = QStringLiteral("sin tocar");
        EXPECT_EQ(c.miembro(primero, descripcion, tercero), c.resultado) << c.nombre;
        EXPECT_EQ(descripcion, QLatin1String(c.descripcion)) << c.nombre;
    }
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Bancos, LaDemoTieneUnBancoConChequera)
{
    // The old connection is released first; a plain assignment would open the new database while
    // the old one was still held.
    base_.reset();
    base_ = AbreDemoEnGDB(QStringLiteral("BANCOSDEMO"));
    // The demo's own book links bank 1 to 110201, an account that the title 9 could not produce,
    // so both directions depend on stored data.
    EXPECT_EQ(ObtieneCuentaBanco(QStringLiteral("1"), false, false), QStringLiteral("110201"));
    EXPECT_EQ(ObtieneIdBanco(vb::Variant(QStringLiteral("110201"))), QStringLiteral("   1"));
    EXPECT_TRUE(ValidaNumeroChequera(QStringLiteral("1"), QStringLiteral("A"), 1200, true));
    QString iva, ib, ganancias, descuento;
    CuentaIVADF(iva, ib, ganancias, descuento, true);
    EXPECT_EQ((QStringList{iva, ib, ganancias}), (QStringList{"2150", "2152", "2151"}));
}

} // namespace
