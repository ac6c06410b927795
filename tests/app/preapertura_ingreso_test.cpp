// The sign-in takes over the database opened while the window is built only
// while its name still names that file.

#include "../data/entorno_datos.h"
#include "app/servicios_programa.h"
#include "common/rutinas_comunes.h"
#include "startup/acceso_usuario.h"
#include "startup/verifica_conexion.h"
#include "support/lectura_directa.h"
#include "support/reemplazo_base.h"

namespace {

class PreaperturaEnElIngreso : public PruebaDatos {};

} // namespace

// The installation copies a fresh database over DEMO.db after the program
// opened it ahead and before the sign-in: the sign-in's access row goes into
// the new file, which stays whole with its own rows.
TEST_F(PreaperturaEnElIngreso, ElIngresoEscribeEnLaBaseQueReemplazoALaAbiertaDeAntemano)
{
    InstalaServiciosPrograma();
    gIdControlAcceso = 0;
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("DEMO"));
    BasePrueba copia(BasePrueba::Datos::Demo, QStringLiteral("COPIA"));
    ReemplazaTrasAbrirDeAntemano(base, copia);
    if (HasFatalFailure())
        return;

    QString cadena;
    VerificaConexion(false, QStringLiteral("@Server=SQLITE;@DbName=DEMO;@UsuarioLogeado=OPERADOR;@Password=operador;"),
                     cadena, 3);
    EXPECT_EQ(finesDePrograma, 0);
    FinalizaSistema();

    EXPECT_EQ(IntegridadDirecta(base.ruta()).toStdString(), "ok");
    EXPECT_EQ(FilasDirectas(base.ruta(), QStringLiteral("SELECT Usuario, COUNT(*) FROM CONTROL_ACCESO GROUP BY Usuario "
                                                        "ORDER BY Usuario"))
                  .join(u'|')
                  .toStdString(),
              "COPIA\t300|OPERADOR\t1");
}

// main() opens the database ahead from its own arguments, before Qt starts:
// the parameter string may come split into several arguments, as a shell
// splits it at its blanks.
TEST_F(PreaperturaEnElIngreso, LaLineaDeArgumentosAbreDeAntemanoLaBaseQueNombra)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("LINEA"));
    base.conexion().Close();
    ASSERT_FALSE(QFile::exists(base.ruta() + QStringLiteral("-wal")));
    QByteArray programa("reparto"), servidor("@Server=SQLITE;"), resto("@DbName=LINEA;@UsuarioLogeado=ADMIN;");
    char* argv[] = {programa.data(), servidor.data(), resto.data(), nullptr};
    PreabreBaseDeLaLinea(3, argv);
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(base.ruta() + QStringLiteral("-wal")) && espera.elapsed() < 20000)
        QThread::msleep(5);
    EXPECT_TRUE(QFile::exists(base.ruta() + QStringLiteral("-wal")));
    ado::DescartaPreapertura();
    EXPECT_FALSE(QFile::exists(base.ruta() + QStringLiteral("-wal")));
}
