#include "common/bases_txt.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/frm_acceso.h"
#include "support/base_prueba.h"
#include "support/mensajes_guionados.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The connection test answers as told, without a server.
class AccesoPrueba : public frmAcceso {
public:
    bool respuestaPrueba = true;
    QStringList pruebas;
    QList<QStringList> odbc;
    bool ExisteBaseDeDatos(const QString& servidor, const QString& baseDatos, const QString& usuario,
                           const QString& password, const QString& proveedor) override
    {
        pruebas << servidor + u'|' + baseDatos + u'|' + usuario + u'|' + password + u'|' + proveedor;
        return respuestaPrueba;
    }

protected:
    bool IniciaProgramaODBC(const QString& programa, const QStringList& argumentos) override
    {
        odbc << (QStringList{QFileInfo(programa).fileName()} + argumentos);
        return true;
    }
};

class Acceso : public ::testing::Test {
protected:
    void SetUp() override
    {
        ruta_ = archivos::CarpetaPrograma() + QStringLiteral("/BASES.TXT");
        QFile::remove(ruta_);
        anterior_ = EstableceEscritorConexiones(&AgregaConexionBases);
        RestableceEstadoInicio();
    }
    void TearDown() override
    {
        EstableceEscritorConexiones(anterior_);
        QFile::remove(ruta_);
        QFile::remove(archivos::CarpetaPrograma() + QStringLiteral("/RegistraODBC"));
    }
    void Escribe(const QByteArray& contenido)
    {
        QFile f(ruta_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray Contenido()
    {
        QFile f(ruta_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString ruta_;
    EscritorConexiones anterior_;
};

TEST_F(Acceso, RegistrarEscribeElNombreSinPuertoYRechazaElRepetido)
{
    Escribe("OTRA / SRV02,otra,otra,x,srv02\r\n");
    AccesoPrueba f;
    f.TxtDbName->setText(QStringLiteral(" empresa1 "));
    f.TxtServidor->setText(QStringLiteral("srv01:1433"));
    f.Registrar();

    const QList<QByteArray> lineas = Contenido().split('\n');
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0], "OTRA / SRV02,otra,otra,x,srv02\r");
    const QList<QByteArray> items = lineas[1].chopped(1).split(',');
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], "EMPRESA1 / SRV01");
    EXPECT_EQ(items[1], "empresa1");
    EXPECT_EQ(items[2], "empresa1");
    EXPECT_EQ(gFunciones->Desencripta(QString::fromLatin1(items[3])), QStringLiteral("empresa1"));
    EXPECT_EQ(items[4], "srv01:1433");
    EXPECT_EQ(f.pruebas, QStringList{QStringLiteral("srv01:1433|EMPRESA1|EMPRESA1|EMPRESA1|SQLOLEDB")});
    EXPECT_EQ(f.lstBases->count(), 2);

    const QByteArray antes = Contenido();
    MensajesGuionados::instancia().esperaMensajes(1);
    f.TxtDbName->setText(QStringLiteral("empresa1"));
    f.TxtServidor->setText(QStringLiteral("srv01:1433"));
    f.Registrar();
    ASSERT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
    const auto& visto = MensajesGuionados::instancia().mensajes().first();
    EXPECT_EQ(visto.texto, QStringLiteral("La conexion que intenta registrar ya existe "));
    EXPECT_EQ(visto.titulo, QStringLiteral("Atencion"));
    EXPECT_EQ(visto.estilo, 64);
    EXPECT_EQ(Contenido(), antes);
}

// The port box holds a count, read as every typed count is: only digits,
// blanks around them; anything else, like nothing or 0, is the usual 1433,
// never a number made by dropping the "." of "80.80". A count past 65535 is
// no port: refused with its message, nothing registered.
TEST_F(Acceso, ElPuertoTecleadoEsUnaCuentaOElHabitual)
{
    const char* const fueraDeRango = "El puerto debe ser un numero entre 1 y 65535";
    const struct {
        const char* tecleado;
        const char* puerto;
        const char* mensaje = nullptr;
    } casos[] = {
        {"8080", "8080"},  {" 1434 ", "1434"}, {"", "1433"},      {"0", "1433"},     {"80.80", "1433"},
        {"1.433", "1433"}, {"8080,5", "1433"}, {"8e3", "1433"},   {"-8080", "1433"}, {"8080abc", "1433"},
        {"1", "1"},        {"65535", "65535"}, {"65536", "", fueraDeRango},          {"70000", "", fueraDeRango},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        QFile::remove(ruta_);
        AccesoPrueba f;
        f.TxtDbName->setText(QStringLiteral("empresa1"));
        f.TxtServidor->setText(QStringLiteral("srv01"));
        f.TxtPuerto->setText(QString::fromLatin1(c.tecleado));
        if (c.mensaje)
            MensajesGuionados::instancia().esperaMensajes(1);
        f.Registrar();
        EXPECT_EQ(f.PuertoCalculado(), QString::fromLatin1(c.puerto));
        EXPECT_EQ(MensajesGuionados::instancia().textos(),
                  c.mensaje ? QStringList{QString::fromLatin1(c.mensaje)} : QStringList());
        EXPECT_EQ(f.pruebas.isEmpty(), c.mensaje != nullptr);
        EXPECT_FALSE(QFile::exists(ruta_) && c.mensaje);
        MensajesGuionados::instancia().reinicia();
    }
}

TEST_F(Acceso, ElegirUnaConexionSeparaElPuertoYVaciaUsuarioYClave)
{
    Escribe("EMPRESA1 / SRV01,empresa1,empresa1,x,srv01:1433\r\n\"B, C\",db2,db2,y,srv9\r\n");
    AccesoPrueba f;
    ASSERT_EQ(f.lstBases->count(), 2);
    EXPECT_EQ(f.lstBases->item(1)->text(), QStringLiteral("B, C"));
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("SRV01"));
    EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1433"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("empresa1"));
    EXPECT_EQ(f.TxtUserPassword->text(), QString());
    // The load step puts the hints back after the first record is chosen.
    EXPECT_EQ(f.TxtUserId->text(), QStringLiteral("Ingrese el usuario"));

    f.lstBases->setCurrentRow(1);
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("srv9"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("db2"));
}

TEST_F(Acceso, UnRegistroCortadoSeInformaAlCargar)
{
    Escribe("A,b,c\r\n");
    MensajesGuionados::instancia().esperaMensajes(1, vb::vbCancel);
    AccesoPrueba f;
    EXPECT_EQ(f.lstBases->count(), 0);
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().first().titulo.contains(QStringLiteral("FormLoad")));
}

TEST_F(Acceso, LasCajasVaciasMuestranSuAyuda)
{
    AccesoPrueba f;
    struct Caso { QLineEdit* caja; QString ayuda; };
    const Caso casos[] = {{f.TxtUserId, QStringLiteral("Ingrese el usuario")},
                          {f.TxtDbName, QStringLiteral("ingrese el nombre de la base de datos")},
                          {f.TxtServidor, QStringLiteral("ingrese el nombre del servidor e instancia")},
                          {f.TxtUserPassword, QString()}};
    for (const Caso& c : casos) {
        c.caja->setText(QStringLiteral("   "));
        f.MensajeInicial(c.caja);
        EXPECT_EQ(c.caja->text(), c.ayuda) << c.caja->objectName().toStdString();
        EXPECT_EQ(c.caja->selectedText(), c.ayuda);
        c.caja->setText(QStringLiteral("algo"));
        f.MensajeInicial(c.caja);
        EXPECT_EQ(c.caja->text(), QStringLiteral("algo"));
    }
}

TEST_F(Acceso, ConectarSinBasesRegistraYDevuelveUsuarioYClave)
{
    QFile odbc(archivos::CarpetaPrograma() + QStringLiteral("/RegistraODBC"));
    ASSERT_TRUE(odbc.open(QIODevice::WriteOnly));
    odbc.close();
    gDB->gDBName = QStringLiteral("empresa1");
    AccesoPrueba f;
    f.TxtDbName->setText(QStringLiteral("empresa1"));
    f.TxtServidor->setText(QStringLiteral("srv01"));
    f.TxtUserId->setText(QStringLiteral("juan"));
    f.TxtUserPassword->setText(QStringLiteral("clave"));
    f.Conectar();
    EXPECT_TRUE(f.Aceptar);
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("juan"));
    EXPECT_EQ(gPasswordUsuario, QStringLiteral("clave"));
    EXPECT_TRUE(Contenido().startsWith("EMPRESA1 / SRV01,empresa1,empresa1,"));
    ASSERT_EQ(f.odbc.size(), 1);
    EXPECT_EQ(f.odbc[0], (QStringList{QStringLiteral("RegistraODBC"), QStringLiteral("Server=srv01;DB=empresa1;")}));

    // With the file there, "Conectar" registers nothing more.
    f.pruebas.clear();
    f.Conectar();
    EXPECT_TRUE(f.pruebas.isEmpty());
}

// Server and database end up in the connection string: a ";" there would
// add keys of its own (DRIVER= loads any library), a brace quote past it.
// A port past 65535 is refused as well, with its own message.
TEST_F(Acceso, ConectarRechazaServidorOBaseQueSalenDeSuValor)
{
    // A record of BASES.TXT fills the boxes as typing would.
    Escribe("MALA,empresa1,empresa1,x,srv01;DRIVER=/tmp/x.so\r\n");
    struct Caso {
        const char* servidor;
        const char* base;
        const char* mensaje;
        const char* puerto = nullptr;
    };
    const Caso casos[] = {{nullptr, "empresa1", "El servidor no puede contener los caracteres ; { }"},
                          {"srv01", "empresa1;Driver=/tmp/x.so", "La base de datos no puede contener los caracteres ; { }"},
                          {"{srv01}", "empresa1", "El servidor no puede contener los caracteres ; { }"},
                          {"srv01", "emp}resa1", "La base de datos no puede contener los caracteres ; { }"},
                          {"srv01", "empresa1", "El puerto debe ser un numero entre 1 y 65535", "70000"}};
    for (const Caso& c : casos) {
        AccesoPrueba f;
        if (c.servidor)
            f.TxtServidor->setText(QString::fromLatin1(c.servidor));
        else
            EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("srv01;DRIVER=/tmp/x.so"));
        if (c.puerto)
            f.TxtPuerto->setText(QString::fromLatin1(c.puerto));
        f.TxtDbName->setText(QString::fromLatin1(c.base));
        f.TxtUserId->setText(QStringLiteral("juan"));
        MensajesGuionados::instancia().esperaMensajes(1);
        f.Conectar();
        EXPECT_FALSE(f.Aceptar) << c.mensaje;
        EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList{QString::fromLatin1(c.mensaje)});
        EXPECT_TRUE(f.pruebas.isEmpty());
        EXPECT_EQ(gUsuarioLogeado, QString());
        MensajesGuionados::instancia().reinicia();
    }
}

TEST_F(Acceso, CancelarNoCambiaNada)
{
    AccesoPrueba f;
    f.TxtUserId->setText(QStringLiteral("juan"));
    f.Cancelar();
    EXPECT_FALSE(f.Aceptar);
    EXPECT_EQ(gUsuarioLogeado, QString());
    EXPECT_FALSE(QFile::exists(ruta_));
}

TEST_F(Acceso, LaPruebaDeConexionAbreYCierraLaBase)
{
    BasePrueba base;
    frmAcceso f;
    EXPECT_TRUE(f.ExisteBaseDeDatos(QStringLiteral("SQLITE"), base.nombre(), base.nombre(), base.nombre(),
                                    QStringLiteral("SQLOLEDB")));
    EXPECT_NE(gDB->gCnn.State(), ado::adStateOpen);
}

TEST_F(Acceso, ElAccesoDirectoEsUnaEntradaDeEscritorio)
{
    QTemporaryDir config;
    const QString escritorio = config.path() + QStringLiteral("/Escritorio");
    QFile dirs(config.path() + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"" + escritorio.toUtf8() + "\"\n");
    dirs.close();
    const QByteArray anterior = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    AccesoPrueba f;
    f.TxtServidor->setText(QStringLiteral("srv01"));
    f.TxtDbName->setText(QStringLiteral("empresa1"));
    f.TxtUserId->setText(QStringLiteral("juan"));
    MensajesGuionados::instancia().esperaMensajes(2);
    f.CreaAccesoDirecto();
    f.CreaAccesoDirecto();
    qputenv("XDG_CONFIG_HOME", anterior);

    const QStringList textos = MensajesGuionados::instancia().textos();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Acceso directo creado correctamente en el escritorio."),
                                   QStringLiteral("El acceso directo ya existe.")}));
    const QStringList entradas = QDir(escritorio).entryList({QStringLiteral("*.desktop")});
    ASSERT_EQ(entradas.size(), 1);
    QFile entrada(escritorio + u'/' + entradas.first());
    ASSERT_TRUE(entrada.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(entrada.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("@server=srv01; @dbname=empresa1; @usuario=juan; @Password=;")));
}

TEST_F(Acceso, LaVentanaTieneSusControlesYSeDibuja)
{
    AccesoPrueba f;
    for (const char* nombre : {"TxtUserId", "TxtUserPassword", "TxtDbName", "TxtServidor", "CboPlataformaDB",
                               "TxtPuerto", "lstBases", "bcAceptar", "bcCancelar", "CmdRegistrar",
                               "CmdLineaComando", "Label8"})
        EXPECT_NE(f.findChild<QWidget*>(QString::fromLatin1(nombre)), nullptr) << nombre;
    EXPECT_EQ(f.bcAceptar->text(), QStringLiteral("Conectar"));
    EXPECT_EQ(f.CboPlataformaDB->count(), 2);
    EXPECT_EQ(f.TxtUserPassword->echoMode(), QLineEdit::Password);
    const QImage imagen = f.grab().toImage();
    EXPECT_FALSE(imagen.isNull());
    const QByteArray destino = qgetenv("REPARTO_CAPTURA_ACCESO");
    if (!destino.isEmpty())
        imagen.save(QString::fromLocal8Bit(destino));
}

} // namespace
