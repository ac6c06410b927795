#include "app/servicios_programa.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The embedded browser of the page windows shares its GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("reparto"));
    InstalaServiciosPrograma();
    return EjecutaPrograma();
}
