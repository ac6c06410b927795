/*
 * Checks the text line that carries the connection data between programs, by writing it with the
 * three writers and reading it back, or by feeding the reader hand-made lines. LeeLineaParametros
 * splits a line into a ParametrosLinea, LeeItemParametro takes out a single item, and
 * PasswordUsuarioDe then decides which password counts, given the parsed line and the previous
 * one. The cases fix the reader's tolerance: letter case, blanks, missing semicolons and absent
 * items each have a set outcome that callers can depend on. ObtieneIP, which cuts a server text
 * down to its host, is checked apart.
 */
#include "startup/parametros.h"

#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

TEST(LineaParametros, LaDelLanzadorSeLeeIgual)
{
    const QString linea = LineaParametrosLanzador("srv01", "EMPRESA", "juan", "clave",
                                                  "   2", "3");
    const ParametrosLinea p = LeeLineaParametros(linea);
    EXPECT_EQ(p.servidor, "srv01");
    EXPECT_EQ(p.dbName, "EMPRESA");
    EXPECT_EQ(p.usuario, "juan");
    EXPECT_EQ(p.usuarioLogeado, "juan");
    EXPECT_EQ(p.password, QString("clave"));
    // The password differs from the database name, so it is returned as it came and the previous
    // value "antes" is ignored.
    EXPECT_EQ(PasswordUsuarioDe(p, "antes"), "clave");
    EXPECT_EQ(p.parametroAdicional, "2");
    EXPECT_EQ(p.caja, "3");
    EXPECT_FALSE(p.faltaPuntoYComa);
}

TEST(LineaParametros, LaMarcaDeLaSuiteLaEscribenTodosYElLectorLaIgnora)
{
    const QString marca = QLatin1String(kMarcaParametros);
    for (const QString& linea :
         {LineaParametrosLanzador("s", "d", "u", "p", "", "1"), LineaParametrosAcceso("s", "d", "u"),
          LineaParametrosIni("s", "d", "u", "p")}) {
        // A bare item: no "=" beside it.
        EXPECT_TRUE(linea.contains("; " + marca + " ;") || linea.endsWith(";" + marca)) << linea.toStdString();
        const ParametrosLinea p = LeeLineaParametros(linea);
        EXPECT_EQ(p.servidor, "s");
        EXPECT_EQ(p.dbName, "d");
        EXPECT_EQ(p.usuario, "u");
        EXPECT_FALSE(p.faltaPuntoYComa);
    }
    // The mark may also come first: having no "@", it does not hide the item after it.
    EXPECT_EQ(LeeLineaParametros(marca + "; @Caja=4;").caja, "4");
}

TEST(LineaParametros, PasswordVaciaOIgualALaBase)
{
    const ParametrosLinea vacia = LeeLineaParametros(LineaParametrosLanzador("s", "EMP", "u", "", "", "1"));
    EXPECT_EQ(PasswordUsuarioDe(vacia, "antes"), "");
    const ParametrosLinea sinBase = LeeLineaParametros(LineaParametrosLanzador("s", "", "u", "", "", "1"));
    // Empty password and empty database name are equal, so this too gives the "* *" marker; with
    // "EMP" as the base, the same empty password stays empty.
    EXPECT_EQ(PasswordUsuarioDe(sinBase, "antes"), "* *");
    const ParametrosLinea comoLaBase = LeeLineaParametros("@DbName=Empresa; @Password=EMPRESA;");
    // The comparison ignores case: "EMPRESA" matches "Empresa".
    EXPECT_EQ(PasswordUsuarioDe(comoLaBase, ""), "* *");
    const ParametrosLinea sinItem = LeeLineaParametros("@DbName=Empresa;");
    EXPECT_FALSE(sinItem.password.has_value());
    // An absent item is not an empty one: only absence keeps the previous password.
    EXPECT_EQ(PasswordUsuarioDe(sinItem, "antes"), "antes");
}

TEST(LineaParametros, LaDelAccesoDirecto)
{
    const ParametrosLinea p = LeeLineaParametros(LineaParametrosAcceso("#ora/host:1521", "XE", "ana"));
    EXPECT_EQ(p.servidor, "#ora/host:1521");
    // password is optional, so this also proves that the item was present, though empty.
    EXPECT_EQ(p.password, QString(""));
    EXPECT_EQ(p.parametroAdicional, "");
    EXPECT_EQ(p.caja, "");
    EXPECT_EQ(p.usuarioLogeado, "ana");
}

TEST(LineaParametros, LaDelIni)
{
    EXPECT_EQ(LineaParametrosIni("srv", "BD", "Sorvani", "pelmazo"),
              QString("@server=srv; @dbname= BD; @usuario= Sorvani; @Password= pelmazo; "
                      "@ParametroAdicional=; @Caja=1;") + QLatin1String(kMarcaParametros));
    const ParametrosLinea p = LeeLineaParametros(LineaParametrosIni("srv", "BD", "Sorvani", "pelmazo"));
    EXPECT_EQ(p.dbName, "BD");
    EXPECT_EQ(p.usuario, "Sorvani");
    EXPECT_EQ(p.password, QString("pelmazo"));
    EXPECT_EQ(p.caja, "1");
}

TEST(LineaParametros, CajaAlFinalSinPuntoYComaQuedaVacia)
{
    const ParametrosLinea p = LeeLineaParametros("@Server=s; @DbName=d; @Usuario=u; @Caja=5");
    // Without its closing semicolon the 5 is dropped, and the default "1" is not used either,
    // because the item is there.
    EXPECT_EQ(p.caja, "");
    EXPECT_TRUE(p.faltaPuntoYComa);
    EXPECT_EQ(p.usuario, "u");
}

TEST(LineaParametros, ParametroAdicionalAlFinalTomaDiecinueveCaracteres)
{
    const ParametrosLinea p =
        LeeLineaParametros("@Caja=2; @ParametroAdicional = 12=34 5678901234567890XYZ");
    // Nineteen characters are taken after the name, " = 12=34 5678901234"; removing each "=" and
    // trimming leaves "1234 5678901234".
    EXPECT_EQ(p.parametroAdicional, "1234 5678901234");
    EXPECT_TRUE(p.faltaPuntoYComa);
    EXPECT_EQ(p.caja, "2");
}

TEST(LineaParametros, ValoresYNombres)
{
    struct Caso {
        const char* nombre;
        const char* linea;
        const char* item;
        std::optional<QString> esperado;
    };
    // In the last case the search for "@Usuario" stops at the start of "@UsuarioLogeado", so the
    // value is "Logeado=pepe" less its "=". A line with both items must therefore put @Usuario
    // first.
    const Caso casos[] = {
        {"mayusculas", "@SERVER=A; @CAJA=7;", "@Caja", QString("7")},
        {"minusculas", "@server=A; @caja=7;", "@Caja", QString("7")},
        {"sin_igual", "@Caja 5;", "@Caja", QString("5")},
        {"blancos_alrededor", "@UsuarioLogeado = pepe ;", "@UsuarioLogeado", QString("pepe")},
        {"pierde_cada_igual", "@Password==a=b=;", "@Password", QString("ab")},
        {"primera_aparicion", "@Caja=1; @Caja=2;", "@Caja", QString("1")},
        {"ausente", "@Server=A;", "@Caja", std::nullopt},
        {"usuario_tras_logeado", "@UsuarioLogeado=pepe; @Usuario=juan;", "@Usuario",
         QString("Logeadopepe")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LeeItemParametro(QString::fromUtf8(c.linea), QString::fromUtf8(c.item)), c.esperado)
            << c.nombre;
}

TEST(LineaParametros, CajaAusenteEsUnoYVaciaQuedaVacia)
{
    EXPECT_EQ(LeeLineaParametros("@Server=A;").caja, "1");
    EXPECT_EQ(LeeLineaParametros("@Server=A; @Caja=;").caja, "");
    EXPECT_EQ(LeeLineaParametros("").usuarioLogeado, "");
}

TEST(ObtieneIP, DejaSoloElEquipo)
{
    // The cut is made after the first slash only, so "a/b/c" keeps "b/c"; a colon and what follows
    // it are dropped.
    const std::pair<const char*, const char*> casos[] = {
        {"tcp/10.0.0.5:1433", "10.0.0.5"}, {"servidor:1433", "servidor"},
        {"servidor", "servidor"},          {"a/b/c", "b/c"},
        {"", ""},
    };
    for (const auto& [servidor, esperado] : casos) {
        const QString s = QString::fromUtf8(servidor);
        EXPECT_EQ(ObtieneIP(s), esperado) << servidor;
        EXPECT_EQ(s, servidor);
    }
}
