/*
 * Checks sign-in and the log of program starts and exits against the demo database opened behind
 * gDB. UsuarioValido is given a name and a password, and the tests look at its answer and at what
 * it leaves in gUsuarioLogeado and gDB->gEsAdmin. RegistraIngresoTarea and RegistraEgresoTarea run
 * as a pair, entry first, and their effect is read back from CONTROL_ACCESO. The globals outlive a
 * single test, so starting values are set explicitly wherever a check depends on them.
 */
#include "../data/entorno_datos.h"
#include "startup/acceso_usuario.h"
#include "support/base_prueba.h"

#include "data/ajustes_instalacion.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vb/fechas.h"
#include "support/variable_entorno.h"

#include <QTemporaryDir>

namespace {

class AccesoUsuario : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        base_ = AbreDemoEnGDB();
        ASSERT_TRUE(gDB->gOpenFlag);
        // Starts as true so that a refused sign-in has something to clear; starting from false,
        // the check after a wrong password would prove nothing.
        gDB->gEsAdmin = true;
        // With the id at zero, a positive value later can only come from the entry the test itself
        // registers.
        gIdControlAcceso = 0;
        // PEPE is not an administrator, and the password goes in enciphered because a stored clear
        // text matches nothing.
        base_->ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES "
                                      "('PEPE', 'VEXA', '")
                       + gFunciones->Encripta(QStringLiteral("clave")) + QStringLiteral("', 0)"));
    }
    void TearDown() override
    {
        // A message left unanswered or unexpected is checked for while the fixture is still whole;
        // base_ goes last, after the base class has finished with its own teardown.
        mensajes.verificaSinPendientes();
        PruebaDatos::TearDown();
        base_.reset();
    }
    std::unique_ptr<BasePrueba> base_;
};

} // namespace

TEST_F(AccesoUsuario, ElUsuarioSeValidaPorNombreYClave)
{
    struct Caso {
        const char* nombre;
        QString usuario, clave;
        bool valido;
    };
    // Name and password both match regardless of case: "pepe" with "CLAVE" opens the row stored as
    // PEPE with "clave". The apostrophe case would, if pasted raw into a WHERE clause, close the
    // literal and add a condition true for every row, so it must be refused like any unknown name.
    const Caso casos[] = {
        {"clave correcta en otra caja", QStringLiteral("pepe"), QStringLiteral("CLAVE"), true},
        {"clave equivocada", QStringLiteral("PEPE"), QStringLiteral("otra"), false},
        {"usuario inexistente", QStringLiteral("NADIE"), QStringLiteral("clave"), false},
        {"nombre con apostrofe", QStringLiteral("X' OR '1'='1"), QStringLiteral("clave"), false},
        {"clave vacia", QStringLiteral("PEPE"), QString(), false},
        // Its name is on the sign-in dialog for all to read.
        {"dueno de la base con su nombre de clave", QStringLiteral("emp"), QStringLiteral("EMP"), false},
        {"dueno de la base sin clave", QStringLiteral("EMP"), QString(), false},
        {"dueno de la base con otra clave", QStringLiteral("EMP"), QStringLiteral("cualquiera"), false},
    };
    for (const Caso& caso : casos) {
        QString usuario = caso.usuario;
        QString clave = caso.clave;
        EXPECT_EQ(UsuarioValido(usuario, clave), caso.valido) << caso.nombre;
    }
}

TEST_F(AccesoUsuario, LaMarcaDeAdministradorVieneDeLaFila)
{
    QString usuario = QStringLiteral("PEPE");
    QString clave = QStringLiteral("mal");
    // The refusal drops the administrator flag set in SetUp, yet the typed name still stays in
    // gUsuarioLogeado.
    EXPECT_FALSE(UsuarioValido(usuario, clave));
    EXPECT_FALSE(gDB->gEsAdmin);
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("PEPE"));
}

TEST_F(AccesoUsuario, UnInicioEscribeSuFilaYLaSalidaLaCierra)
{
    gUsuarioLogeado = QStringLiteral("pepe");
    RegistraIngresoTarea(QStringLiteral("reparto"));
    ASSERT_GT(gIdControlAcceso, 0);
    // Usuario and Formulario are stored in capitals while NombreUsuario keeps the name as typed.
    // Columns come back joined by tabs, and a still open entry shows NULL as its EGRESO.
    EXPECT_EQ(base_->filas("SELECT Usuario, Formulario, NombreUsuario, EGRESO FROM CONTROL_ACCESO"),
              QStringList({"PEPE\tREPARTO\tpepe\tNULL"}));
    EXPECT_FALSE(base_->valor("SELECT Ingreso FROM CONTROL_ACCESO").toString().isEmpty());
    RegistraEgresoTarea();
    EXPECT_EQ(base_->valor("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NULL").toString(), "0");
}

TEST_F(AccesoUsuario, ElIngresoYLaSalidaLlevanElAnioDelRelojEnCuatroCifras)
{
    // 2051 written with two digits would read as 1951.
    const vb::Reloj anterior = vb::EstableceReloj([] { return QDateTime(QDate(2051, 5, 6), QTime(10, 20)); });
    gUsuarioLogeado = QStringLiteral("pepe");
    RegistraIngresoTarea(QStringLiteral("reparto"));
    RegistraEgresoTarea();
    // The previous clock goes back before the rows are read; left in place, the 2051 clock would
    // reach later tests in the same process.
    vb::EstableceReloj(anterior);
    EXPECT_EQ(base_->filas("SELECT Ingreso, EGRESO FROM CONTROL_ACCESO"),
              QStringList({"2051-05-06 10:20:00\t2051-05-06 10:20:00"}));
}

TEST_F(AccesoUsuario, LaTareaEsElNombreDelDerechoQueNombraAlPrograma)
{
    // The C++ escape leaves a single backslash, so Proceso holds x\REPARTO.EXE. The program
    // "reparto" has to be matched to it despite the folder, the extension and the case, and Nombre
    // then reaches Tarea in capitals.
    base_->ejecuta(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T1', 'x\\REPARTO.EXE', 'Armado de viajes')"));
    base_->ejecuta(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('PEPE', 'T1')"));
    gUsuarioLogeado = QStringLiteral("PEPE");
    RegistraIngresoTarea(QStringLiteral("reparto"));
    EXPECT_EQ(base_->valor("SELECT Tarea FROM CONTROL_ACCESO").toString(), QStringLiteral("ARMADO DE VIAJES"));
}

TEST_F(AccesoUsuario, UnProgramaSinRegistroNoEscribeFila)
{
    ProgramasHermanos() = {{QStringLiteral("RESPALDO"), ProgramaHermano::Efecto::SinRegistro, {}}};
    RegistraIngresoTarea(QStringLiteral("respaldo"));
    // The list is shared by the whole process, so the entry is taken out again before another test
    // can find it.
    ProgramasHermanos().clear();
    EXPECT_EQ(base_->valor("SELECT COUNT(*) FROM CONTROL_ACCESO").toString(), "0");
}

// Another workstation, or another account on this one: its own per-user
// folders, the installation's program folder. The demo users' passwords
// were enciphered there as `reparto-bd crear` does.
TEST_F(AccesoUsuario, OtraEstacionEntraConLaClaveDeCadaUsuarioYNoSinElla)
{
    // Declared before the two variables, the folder is destroyed after them and so exists for as
    // long as they point to it.
    QTemporaryDir otraCuenta;
    const VariableEntorno configuracion("XDG_CONFIG_HOME", otraCuenta.path().toLocal8Bit());
    const VariableEntorno inicio("HOME", otraCuenta.path().toLocal8Bit());
    struct Caso {
        const char* usuario;
        const char* clave;
        bool valido;
    };
    const Caso casos[] = {{"ADMIN", "admin", true},     {"ADMIN", "ADMIN", true}, {"ADMIN", "", false},
                          {"ADMIN", "otra", false},     {"OPERADOR", "operador", true},
                          {"OPERADOR", "", false},      {"OPERADOR", "admin", false}};
    for (const Caso& c : casos) {
        QString usuario = QString::fromLatin1(c.usuario);
        QString clave = QString::fromLatin1(c.clave);
        EXPECT_EQ(UsuarioValido(usuario, clave), c.valido) << c.usuario << " / " << c.clave;
    }
}

// A password stored in clear, empty, or enciphered by another installation
// opens nothing, not even with the empty text Desencripta gives for it.
TEST_F(AccesoUsuario, UnaClaveQueNoSeDescifraNoCoincideConNada)
{
    QString ajena;
    {
        QTemporaryDir otraInstalacion;
        const VariableEntorno programa("REPARTO_HOME", otraInstalacion.path().toLocal8Bit());
        // Creates a key under the temporary REPARTO_HOME, so the text enciphered next belongs to a
        // different key from the one in use outside this block.
        ASSERT_TRUE(clsFunciones::CreaClave());
        ajena = gFunciones->Encripta(QStringLiteral("clave"));
    }
    // An empty result would silently turn the foreign password case into a repeat of the empty
    // one.
    ASSERT_FALSE(ajena.isEmpty());
    // Three stored values against three typed ones give nine refusals, including typing exactly
    // the text that is stored. The null QString joins as nothing, so the column receives '' and
    // not NULL.
    for (const QString& guardada : {ajena, QStringLiteral("clave"), QString()}) {
        base_->ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET Password = '") + guardada
                       + QStringLiteral("' WHERE NOMBRE = 'PEPE'"));
        for (const QString& tipeada : {QStringLiteral("clave"), QString(), ajena}) {
            QString usuario = QStringLiteral("PEPE");
            QString clave = tipeada;
            EXPECT_FALSE(UsuarioValido(usuario, clave)) << guardada.toStdString() << " / " << tipeada.toStdString();
        }
    }
}

TEST_F(AccesoUsuario, ElDuenoDeLaBaseEntraSoloConLaClaveDeLaInstalacion)
{
    QString usuario = QStringLiteral("emp");
    QString clave = QString();
    // With no owner password set for the installation, an empty one typed must not count as equal
    // to it.
    EXPECT_TRUE(ClaveDuenoInstalacion().isEmpty());
    EXPECT_FALSE(UsuarioValido(usuario, clave));

    ASSERT_TRUE(GrabaClaveInstalacion(QStringLiteral("ClaveDueno"), QStringLiteral("Secreta de la casa")));
    // Kept enciphered in the program folder's settings.
    EXPECT_NE(AjusteInstalacion(QStringLiteral("ClaveDueno")), QStringLiteral("Secreta de la casa"));
    for (const char* tipeada : {"EMP", "", "otra"}) {
        clave = QString::fromLatin1(tipeada);
        EXPECT_FALSE(UsuarioValido(usuario, clave)) << tipeada;
    }
    // Cleared so that the name found after the sign-in must have been put there by that call and
    // not by the earlier refusals.
    gUsuarioLogeado.clear();
    clave = QStringLiteral("Secreta de la casa");
    EXPECT_TRUE(UsuarioValido(usuario, clave));
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("emp"));
    EXPECT_FALSE(gDB->gEsAdmin);
    // Saving an empty password closes the owner's way in again: the same name and password that
    // just passed are now refused.
    GrabaClaveInstalacion(QStringLiteral("ClaveDueno"), QString());
    EXPECT_FALSE(UsuarioValido(usuario, clave));
}

TEST_F(AccesoUsuario, NadieEsAdministradorHastaQueSuClavePasa)
{
    struct Paso {
        const char* usuario;
        const char* clave;
        bool valido;
        bool admin;
    };
    // The order matters, since each step inherits the flag from the one before. ADMIN's success
    // raises it, and the unknown NADIE, even with ADMIN's password, must bring it down; the same
    // is repeated with EMP. OPERADOR passes at the end without gaining it.
    const Paso pasos[] = {{"ADMIN", "mal", false, false}, {"ADMIN", "admin", true, true},
                          {"NADIE", "admin", false, false}, {"ADMIN", "admin", true, true},
                          {"EMP", "EMP", false, false},     {"OPERADOR", "operador", true, false}};
    gDB->gEsAdmin = true;
    for (const Paso& p : pasos) {
        QString usuario = QString::fromLatin1(p.usuario);
        QString clave = QString::fromLatin1(p.clave);
        EXPECT_EQ(UsuarioValido(usuario, clave), p.valido) << p.usuario << " / " << p.clave;
        EXPECT_EQ(gDB->gEsAdmin, p.admin) << p.usuario << " / " << p.clave;
    }
}
