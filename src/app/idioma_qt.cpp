#include "app/idioma_qt.h"

#include "platform/memoria/monticulo.h"
#include "platform/vb/locale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstalaIdiomaQt(QCoreApplication& app)
{
    const QLocale idioma(vb::locale().nombreIdioma);
    QLocale::setDefault(idioma);
    auto* traduccion = new QTranslator(&app);
    if (!traduccion->load(idioma, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduccion;
        return nullptr;
    }
    app.installTranslator(traduccion);
    return traduccion;
}

void PreparaAplicacion(QApplication& app)
{
    QApplication::setApplicationName(QString::fromLatin1(kNombrePrograma));
    InstalaIdiomaQt(app);
    memoria::AcotaCacheDeDibujos();
}
