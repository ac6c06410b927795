// Build-time maker of the test databases' templates: runs the scripts of db/
// once into CARPETA/vacia.db (schema only) and CARPETA/demo.db (schema and
// demo data), so that each test copies a file instead of running the scripts.
#include "platform/ado/base_embebida.h"
#include "platform/vb/error.h"
#include "platform/vb/forma_fija.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    forma_fija::FijaFormaDelProceso();
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: crea_plantilla CARPETA_DB CARPETA_SALIDA\n");
        return 2;
    }
    const QDir salida(args[2]);
    if (!salida.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "no se puede crear %s\n", qPrintable(args[2]));
        return 1;
    }
    try {
        for (const bool vacia : {true, false}) {
            const QString ruta = salida.filePath(vacia ? QStringLiteral("vacia.db") : QStringLiteral("demo.db"));
            for (const char* sufijo : {"", "-wal", "-shm"})
                QFile::remove(ruta + QLatin1String(sufijo));
            ado::CreaBaseEmbebida(ruta, args[1], vacia);
        }
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", long(e.Number), qPrintable(e.Description));
        return 1;
    }
    return 0;
}
