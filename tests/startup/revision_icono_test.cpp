// The program's icon: the compiled-in picture ":/ICONSORVANI" when there is
// one, else "sorvani.ico" in the current folder, else none.
#include "startup/estilo_formulario.h"

#include <QColor>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageWriter>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The colour of the middle of the window's icon; invalid when it has none.
QColor ColorDelIcono(const QWidget& ventana)
{
    const QIcon icono = ventana.windowIcon();
    // Returning early keeps first() from being called on an empty list, and the invalid colour
    // equals the QColor() expected by the case with no icon.
    if (icono.isNull() || icono.availableSizes().isEmpty())
        return {};
    const QImage img = icono.pixmap(icono.availableSizes().first()).toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

QImage Liso(int lado, QColor color)
{
    QImage img(lado, lado, QImage::Format_ARGB32);
    img.fill(color);
    return img;
}

// A resource file holding `imagen` as ":/ICONSORVANI", made by Qt's own
// resource compiler; empty when it cannot be made.
QString RecursoCompilado(const QTemporaryDir& dir, const QImage& imagen)
{
    const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
    if (!QFile::exists(rcc) || !imagen.save(dir.filePath(QStringLiteral("icono.png"))))
        return {};
    QFile qrc(dir.filePath(QStringLiteral("icono.qrc")));
    if (!qrc.open(QIODevice::WriteOnly))
        return {};
    qrc.write("<RCC><qresource prefix=\"/\"><file alias=\"ICONSORVANI\">icono.png</file></qresource></RCC>");
    // Closing flushes the text to disk before the separate rcc process reads it.
    qrc.close();
    const QString salida = dir.filePath(QStringLiteral("icono.rcc"));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // -binary produces a stand-alone file that can be registered and unregistered while the test
    // runs, instead of C++ source to be linked in.
    p.start(rcc, {QStringLiteral("-binary"), qrc.fileName(), QStringLiteral("-o"), salida});
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    return salida;
}

struct Caso {
    bool recurso;
    bool archivo;
    QColor esperado;  // invalid: no icon
};

} // namespace

TEST(RevisionIcono, ElIconoSaleDelRecursoODelArchivoDeLaCarpetaActual)
{
    if (!QImageWriter::supportedImageFormats().contains("ico"))
        GTEST_SKIP() << "no ICO writer to make sorvani.ico";
    // Holds the compiled resource file, so it has to outlive all the laps of the loop below.
    QTemporaryDir fuentes;
    ASSERT_TRUE(fuentes.isValid());
    const QString recurso = RecursoCompilado(fuentes, Liso(32, Qt::red));
    if (recurso.isEmpty())
        GTEST_SKIP() << "no resource compiler";
    // A picture already linked into the test program would make the two cases without a resource
    // meaningless.
    ASSERT_FALSE(QFile::exists(QStringLiteral(":/ICONSORVANI")));

    // Red marks the resource and blue the file, so the colour found tells the source; red in the
    // last case shows that the resource wins when both exist.
    const Caso casos[] = {
        {false, false, QColor()},
        {false, true, QColor(Qt::blue)},
        {true, false, QColor(Qt::red)},
        {true, true, QColor(Qt::red)},
    };
    const QString antes = QDir::currentPath();
    for (const Caso& c : casos) {
        // A new folder for each case, so that no sorvani.ico is left over from the case before.
        QTemporaryDir carpeta;
        ASSERT_TRUE(carpeta.isValid());
        if (c.archivo) {
            ASSERT_TRUE(Liso(16, Qt::blue).save(carpeta.filePath(QStringLiteral("sorvani.ico")), "ICO"));
        }
        if (c.recurso) {
            ASSERT_TRUE(QResource::registerResource(recurso));
        }
        ASSERT_TRUE(QDir::setCurrent(carpeta.path()));
        QWidget ventana;
        AsignaIconoYEstiloBarra(&ventana);
        // The current folder is put back before `carpeta` goes out of scope and deletes the
        // directory the process would be standing in.
        QDir::setCurrent(antes);
        // Unregistered on each lap, or the picture would still be there for a later case that
        // expects none.
        if (c.recurso)
            QResource::unregisterResource(recurso);
        EXPECT_EQ(ColorDelIcono(ventana), c.esperado) << "recurso " << c.recurso << " archivo " << c.archivo;
    }
}
