// Qt's own windows speak Spanish and measure in millimetres once the program
// starts: the print preview's and the page set-up's texts come translated.

#include "app/idioma_qt.h"
#include "platform/memoria/monticulo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QPixmapCache>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

TEST(IdiomaQt, LasVentanasDeQtHablanEspanolYMidenEnMilimetros)
{
    const QLocale anterior;
    QTranslator* traduccion = InstalaIdiomaQt(*QCoreApplication::instance());
    ASSERT_NE(traduccion, nullptr) << "faltan las traducciones de Qt (qt6-translations-l10n)";

    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
    EXPECT_EQ(QLocale().territory(), QLocale::Argentina);
    EXPECT_EQ(QLocale().measurementSystem(), QLocale::MetricSystem);
    struct Caso {
        const char* contexto;
        const char* ingles;
    };
    for (const Caso& c : {Caso{"QPrintPreviewDialog", "Page setup"}, Caso{"QPrintPreviewDialog", "Next page"},
                          Caso{"QPrintPreviewDialog", "Fit width"}, Caso{"QPageSetupWidget", "Paper"},
                          Caso{"QPrintDialog", "Print"}, Caso{"QFileDialog", "Look in:"},
                          Caso{"QFileDialog", "Save As"}, Caso{"QFileDialog", "Open"},
                          Caso{"QPlatformTheme", "Cancel"}}) {
        const QString texto = QCoreApplication::translate(c.contexto, c.ingles);
        EXPECT_NE(texto, QLatin1String(c.ingles)) << c.contexto << " " << c.ingles;
        EXPECT_FALSE(texto.isEmpty()) << c.contexto << " " << c.ingles;
    }
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Next page"), QStringLiteral("Página siguiente"));

    QCoreApplication::removeTranslator(traduccion);
    delete traduccion;
    QLocale::setDefault(anterior);
}

} // namespace

namespace {

// What PreparaAplicacion changes in the test program, put back at the end of
// a test.
class AplicacionRestaurada {
public:
    AplicacionRestaurada() = default;
    AplicacionRestaurada(const AplicacionRestaurada&) = delete;
    AplicacionRestaurada& operator=(const AplicacionRestaurada&) = delete;
    ~AplicacionRestaurada()
    {
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QPixmapCache::setCacheLimit(limite_);
        QLocale::setDefault(idioma_);
        QCoreApplication::setApplicationName(nombre_);
    }

private:
    const QString nombre_ = QCoreApplication::applicationName();
    const QLocale idioma_;
    const int limite_ = QPixmapCache::cacheLimit();
};

// Every entry point with windows (the program and the callers of its windows
// that walk them) prepares the application alike: its name, which titles the
// message boxes that give none, is the program's, and Qt's texts are Spanish.
TEST(IdiomaQt, CadaEntradaNombraLaAplicacionComoElPrograma)
{
    const AplicacionRestaurada restaurada;
    QCoreApplication::setApplicationName(QStringLiteral("lanza-ftp"));
    PreparaAplicacion(*qApp);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("reparto"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("reparto"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

// ... and bounds Qt's image cache as the program does: under Qt's own bound
// the images the style keeps of the lists' headers grew the memory with each
// trip shown.
TEST(IdiomaQt, CadaEntradaAcotaLaCacheDeDibujos)
{
    const AplicacionRestaurada restaurada;
    QPixmapCache::setCacheLimit(10240);
    PreparaAplicacion(*qApp);
    EXPECT_EQ(QPixmapCache::cacheLimit(), memoria::kCacheDibujosKb);
}

} // namespace
