// lanza-ftp: opens the FTP browser window the way a program of the suite
// does, so that it can be walked on a display. It signs in with the
// parameter string of its command line (as `reparto` does) and shows the
// window; the window connects to port 21 unless a second argument names
// another.
//
//   lanza-ftp "@Server=SQLITE;@DbName=DEMO;@UsuarioLogeado=ADMIN;@Password=admin;" [puerto]

#include "app/idioma_qt.h"
#include "app/servicios_programa.h"
#include "common/rutinas_comunes.h"
#include "data/db_dll.h"
#include "platform/vb/forma_fija.h"
#include "sending/frm_main_ftp.h"
#include "startup/verifica_conexion.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    forma_fija::FijaFormaDelProceso();
    PreparaAplicacion(app);
    InstalaServiciosPrograma();
    QString cadena;
    VerificaConexion(false, QString(), cadena, 3);
    if (!gDB->gOpenFlag)
        return 1;
    frmMainFTP ventana;
    if (argc > 2)
        ventana.Puerto = QString::fromLocal8Bit(argv[2]).toInt();
    ventana.show();
    const int fin = QApplication::exec();
    FinalizaSistema();
    return fin;
}
