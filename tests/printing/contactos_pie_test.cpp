// The recipients of an account by kind of document, the mail footer page
// and the amounts in words of large documents.

#include "entorno_impresion.h"

#include "common/importe_letras.h"
#include "printing/archivo_pie.h"
#include "printing/mail_contactos.h"
#include "startup/configuracion.h"

namespace {

// Starts each test without contacts and with the settings reset. The reset in TearDown keeps a
// company name changed here from reaching later tests.
class ContactosYPie : public PruebaImpresion {
protected:
    void SetUp() override
    {
        // The base class goes first because the DELETE below needs its database.
        PruebaImpresion::SetUp();
        RestableceConfiguracion();
        base_->ejecuta(QStringLiteral("DELETE FROM MA_CONTACTOS"));
    }
    void TearDown() override
    {
        RestableceConfiguracion();
        PruebaImpresion::TearDown();
    }
    // A null email is stored as NULL and "" as an empty text, which are two separate cases. The
    // flags go into the SQL unquoted, so "NULL" can be passed as well as "0" and "1".
    void Contacto(const char* email, const char* cuenta, const char* pgcb, const char* ot, const char* oc)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, email, CuentaRel, MAILPGCB, MAILOT, MAILOC) "
                                      "VALUES ('X', %1, '%2', %3, %4, %5)")
                           .arg(email ? QStringLiteral("'%1'").arg(QLatin1String(email)) : QStringLiteral("NULL"),
                                QLatin1String(cuenta), QLatin1String(pgcb), QLatin1String(ot), QLatin1String(oc)));
    }
    QString Para(const char* tc, const char* cuenta)
    {
        QString t = QLatin1String(tc);
        QString c = QLatin1String(cuenta);
        return ObtieneMailContactos(t, c);
    }
};

} // namespace

TEST_F(ContactosYPie, CadaTipoBuscaSusContactos)
{
    Contacto("a@example.com", "C001", "0", "1", "0");
    Contacto("b@example.com", "C001", "NULL", "NULL", "NULL");
    Contacto("p@example.com", "C001", "1", "0", "1");
    Contacto("", "C001", "1", "1", "1");
    Contacto(nullptr, "C001", "1", "1", "1");
    Contacto("otra@example.com", "C002", "1", "1", "1");
    struct Caso {
        const char* tc;
        const char* esperado;
    };
    // OT, in either case, follows MAILOT and OC follows MAILOC. CB, OPG, PGFP and CBCT follow
    // MAILPGCB. FC ignores the flags and joins a, b and p with semicolons. Contacts with an empty
    // or Null address add nothing, not even a separator, and the contact of C002 stays out.
    for (const Caso& c : {Caso{"OT", "a@example.com"}, Caso{"ot", "a@example.com"}, Caso{"OC", "p@example.com"},
                          Caso{"FC", "a@example.com;b@example.com;p@example.com"}, Caso{"CB", "p@example.com"},
                          Caso{"OPG", "p@example.com"}, Caso{"PGFP", "p@example.com"}, Caso{"CBCT", "p@example.com"}})
        EXPECT_EQ(Para(c.tc, "C001"), QLatin1String(c.esperado)) << c.tc;
}

TEST_F(ContactosYPie, SinContactosVaLaDireccionDeLaCuenta)
{
    Contacto("b@example.com", "C001", "0", "0", "0");
    base_->ejecuta(QStringLiteral("UPDATE MA_CUENTASADIC SET Mail = 'cuenta@example.com' WHERE Codigo = 'C001'"));
    // The one contact has its MAILOT flag at 0, so OT falls back to the Mail of the account. FC
    // takes that contact whatever its flags, so the account address is not used.
    EXPECT_EQ(Para("OT", "C001"), "cuenta@example.com");
    EXPECT_EQ(Para("FC", "C001"), "b@example.com");
    EXPECT_EQ(Para("FC", "C002"), "");
    // An apostrophe in the account is a value, not SQL.
    EXPECT_EQ(Para("FC", "C0' OR '1'='1"), "");
}

TEST_F(ContactosYPie, ElPieLlevaElNombreEscapado)
{
    base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'A&B <SA>' WHERE CLAVE = 'NOMBRE'"));
    // Needed after the UPDATE, so that the footer is built with the new name and not one read
    // earlier.
    RestableceConfiguracion();
    // A starting value that must be overwritten: the argument is where the path of the written
    // page comes back.
    QString archivo = QStringLiteral("antes");
    GeneraArchivoPie(archivo);
    EXPECT_EQ(archivo, QDir(archivos::CarpetaTemporal()).filePath(QStringLiteral("PiePag.htm")));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<BR>\r\n<B>A&amp;B &lt;SA&gt;</B><BR>\r\n"
                                      "<BR>\r\n<BR>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST_F(ContactosYPie, ElPieEnLaPaginaDeCodigosDelSistema)
{
    base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'ESPA\u00d1A' WHERE CLAVE = 'NOMBRE'"));
    RestableceConfiguracion();
    QString archivo;
    GeneraArchivoPie(archivo);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The letter is the single byte D1, not the two bytes of UTF-8. The literal is split because
    // the A would otherwise be read as another digit of the hex escape.
    EXPECT_TRUE(f.readAll().contains(QByteArray("<B>ESPA\xd1" "A</B><BR>\r\n")));
}

TEST(ImporteGrande, BillonesEnElTextoDelComprobante)
{
    // Long scale, where a billon is 10^12: 2500000000000 is two billones plus 500000 millones. The
    // lone decimal 5 is read as 50 cents, and without a currency name the words run straight into
    // "con".
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1000000000000")), "un billon con 00/100");
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("2500000000000,5"), 0, QStringLiteral("Pesos")),
              "dos billones quinientos mil millones Pesos con 50/100");
}
