#include "app/idioma_qt.h"
#include "app/servicios_programa.h"
#include "platform/memoria/monticulo.h"
#include "platform/vb/forma_fija.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    memoria::PreparaMonticuloPrincipal();
    // The database's schema is read while Qt connects to the display.
    PreabreBaseDeLaLinea(argc, argv);
    QApplication app(argc, argv);
    forma_fija::FijaFormaDelProceso();
    PreparaAplicacion(app);
    InstalaServiciosPrograma();
    return EjecutaPrograma();
}
