#include "support/mensajes_guionados.h"

#include "platform/vb/forma_fija.h"
#include "platform/vexanor/cls_funciones.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts with the scripted message service empty and ends checking
// that every answer it queued was used.
class ServicioGuionadoPorPrueba : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        MensajesGuionados::instancia().reinicia();
        ui::instalaServicio(&MensajesGuionados::instancia());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        MensajesGuionados::instancia().verificaSinPendientes();
        MensajesGuionados::instancia().reinicia();
    }
};

} // namespace

// Every test program starts here: an offscreen application, the Spanish
// (Argentina) locale the operators use, and fresh program (with its
// installation key), temporary and per-user settings folders.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    QTemporaryDir home;
    qputenv("REPARTO_HOME", home.path().toLocal8Bit());
    QTemporaryDir temporal;
    qputenv("TMPDIR", temporal.path().toLocal8Bit());
    QTemporaryDir configuracion;
    qputenv("XDG_CONFIG_HOME", configuracion.path().toLocal8Bit());
    // Tests run as root, where the browser engine's sandbox cannot start.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    forma_fija::FijaFormaDelProceso();
    // The test program's installation has its key, as `reparto-bd crear`
    // leaves one: nothing else makes it.
    clsFunciones::CreaClave();
    ::testing::InitGoogleTest(&argc, argv);
    // End events run in reverse order: appended after the printer, the check
    // reports before the printer writes the test's outcome.
    ::testing::UnitTest::GetInstance()->listeners().Append(new ServicioGuionadoPorPrueba);
    return RUN_ALL_TESTS();
}
