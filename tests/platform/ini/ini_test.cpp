#include "platform/ini/ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Ini : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ruta(const char* nombre = "prueba.ini") const { return dir.filePath(QString::fromLatin1(nombre)); }
    void escribeBytes(const QByteArray& bytes, const char* nombre = "prueba.ini")
    {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes(const char* nombre = "prueba.ini") const
    {
        QFile f(ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

const QByteArray kArchivo =
    "; comentario\r\n"
    "[PC1|JUAN BaseDeDatos]\r\n"
    "Servidor = srv01  \r\n"
    "DbName=EMPRESA\r\n"
    "Vacio=\r\n"
    "Comillas=\"  con blancos  \"\r\n"
    "Ansi=Se\xF1or\r\n"
    "\r\n"
    "[VexaGestion]\r\n"
    "PathSistema=C:\\Sistema\\\r\n"
    "[vexagestion]\r\n"
    "Otra=no se lee\r\n";

struct CasoLectura {
    const char* nombre;
    const char* seccion;
    const char* clave;
    const char* defecto;
    int maximo;
    QString esperado;
};

void PrintTo(const CasoLectura& c, std::ostream* os) { *os << c.nombre; }

class IniLectura : public Ini, public ::testing::WithParamInterface<CasoLectura> {};

TEST_P(IniLectura, Lee)
{
    escribeBytes(kArchivo);
    const CasoLectura& c = GetParam();
    EXPECT_EQ(ini::Lee(ruta(), QString::fromLatin1(c.seccion), QString::fromLatin1(c.clave),
                       QString::fromLatin1(c.defecto), c.maximo),
              c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Ini, IniLectura,
    ::testing::Values(
        CasoLectura{"valor_recortado", "PC1|JUAN BaseDeDatos", "Servidor", "x", -1, QStringLiteral("srv01")},
        CasoLectura{"seccion_y_clave_sin_mayusculas", "pc1|juan basededatos", "DBNAME", "x", -1, QStringLiteral("EMPRESA")},
        CasoLectura{"clave_que_falta_da_el_defecto", "PC1|JUAN BaseDeDatos", "Usuario", "def", -1, QStringLiteral("def")},
        CasoLectura{"seccion_que_falta_da_el_defecto", "OTRA", "Servidor", "def", -1, QStringLiteral("def")},
        CasoLectura{"valor_vacio_presente", "PC1|JUAN BaseDeDatos", "Vacio", "def", -1, QString()},
        CasoLectura{"comillas_quitadas", "PC1|JUAN BaseDeDatos", "Comillas", "", -1, QStringLiteral("  con blancos  ")},
        CasoLectura{"texto_1252", "PC1|JUAN BaseDeDatos", "Ansi", "", -1, QStringLiteral("Señor")},
        CasoLectura{"barra_invertida_final", "VEXAGESTION", "PathSistema", "", -1, QStringLiteral("C:\\Sistema\\")},
        CasoLectura{"solo_la_primera_seccion_del_nombre", "VexaGestion", "Otra", "def", -1, QStringLiteral("def")},
        CasoLectura{"limite_de_caracteres", "PC1|JUAN BaseDeDatos", "DbName", "", 3, QStringLiteral("EMP")},
        CasoLectura{"comentario_no_es_clave", "PC1|JUAN BaseDeDatos", "; comentario", "def", -1, QStringLiteral("def")}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(Ini, ArchivoQueNoEstaDaElDefecto)
{
    EXPECT_EQ(ini::Lee(ruta("no.ini"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(Ini, LimiteDe1023)
{
    escribeBytes("[S]\r\nK=" + QByteArray(2000, 'x') + "\r\n");
    EXPECT_EQ(ini::Lee(ruta(), QStringLiteral("S"), QStringLiteral("K"), {}, 1023).size(), 1023);
    EXPECT_EQ(ini::Lee(ruta(), QStringLiteral("S"), QStringLiteral("K")).size(), 2000);
}

TEST_F(Ini, NombreDesnudoVaEnLaCarpetaDelPrograma)
{
    const QString home = qEnvironmentVariable("REPARTO_HOME");
    {
        QFile f(home + QStringLiteral("/tb417mw.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[A]\r\nB=c\r\n");
    }
    EXPECT_EQ(ini::Lee(QStringLiteral("TB417mw.INI"), QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("c"));
    QFile::remove(home + QStringLiteral("/tb417mw.ini"));
}

struct CasoEscritura {
    const char* nombre;
    QByteArray antes;
    const char* seccion;
    const char* clave;
    QString valor;
    QByteArray despues;
};

void PrintTo(const CasoEscritura& c, std::ostream* os) { *os << c.nombre; }

class IniEscritura : public Ini, public ::testing::WithParamInterface<CasoEscritura> {};

TEST_P(IniEscritura, Escribe)
{
    const CasoEscritura& c = GetParam();
    if (!c.antes.isNull())
        escribeBytes(c.antes);
    ASSERT_TRUE(ini::Escribe(ruta(), QString::fromLatin1(c.seccion), QString::fromLatin1(c.clave), c.valor));
    EXPECT_EQ(bytes(), c.despues);
}

INSTANTIATE_TEST_SUITE_P(
    Ini, IniEscritura,
    ::testing::Values(
        CasoEscritura{"crea_el_archivo", QByteArray(), "PC|U LimpiarPantallaDeArticulos", "Valor", QStringLiteral("1"),
                      "[PC|U LimpiarPantallaDeArticulos]\r\nValor=1\r\n"},
        CasoEscritura{"cambia_la_clave_y_conserva_lo_demas",
                      "; nota\n[a]\r\nx = 1\r\nValor=0\r\ny=2\r\n[b]\r\nValor=9\r\n", "A", "VALOR", QStringLiteral("1"),
                      "; nota\n[a]\r\nx = 1\r\nValor=1\r\ny=2\r\n[b]\r\nValor=9\r\n"},
        CasoEscritura{"agrega_la_clave_al_final_de_su_seccion", "[a]\r\nx=1\r\n\r\n[b]\r\nz=3", "a", "Valor",
                      QStringLiteral("0"), "[a]\r\nx=1\r\nValor=0\r\n\r\n[b]\r\nz=3"},
        CasoEscritura{"agrega_la_seccion_al_final", "[a]\r\nx=1", "Nueva", "K", QStringLiteral("Año"),
                      "[a]\r\nx=1\r\n[Nueva]\r\nK=A\xF1o\r\n"},
        CasoEscritura{"valor_de_una_sola_linea", "", "S", "K", QStringLiteral("uno\r\n[otra]\r\nz=1"),
                      "[S]\r\nK=uno\r\n"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(Ini, LoEscritoSeLee)
{
    ASSERT_TRUE(ini::Escribe(ruta(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v1")));
    ASSERT_TRUE(ini::Escribe(ruta(), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v2")));
    EXPECT_EQ(ini::Lee(ruta(), QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("v2"));
    const auto seccion = ini::LeeSeccion(ruta(), QStringLiteral("S"));
    ASSERT_EQ(seccion.size(), 1);
    EXPECT_EQ(seccion[0].first, QStringLiteral("K"));
}

} // namespace
