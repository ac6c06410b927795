// bench_arranque: how long the program takes to come up, against a bare window.
//
// Starts a virtual display (Xvfb), makes the demo database once from db/ and
// then, in alternating runs, launches
//   - the real program `reparto` on its own program folder holding a copy of
//     that database, signing in the demo administrator, and
//   - this same benchmark as a bare QMainWindow shown maximised,
// timing each from launch to its window shown and idle (both print "listo"
// when the window is exposed and the event loop is about to wait: the
// program's start-up queries all run before that). A first launch of each is
// not counted: it fills the file caches and writes the program folder's files
// as an operator's first start does. Prints the median of each and their ratio.
//
//   bench_arranque [runs]

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

const char* const kMarca = "listo";
const char* const kVentanaVacia = "--ventana-vacia";

// The bare window: what any Qt program pays to show a maximised main window.
int VentanaVacia(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Ventana"));
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        ventana.setGeometry(pantalla->availableGeometry());
    ventana.showMaximized();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &ventana, [&ventana] {
        static bool avisado = false;
        if (!avisado && ventana.windowHandle() && ventana.windowHandle()->isExposed()) {
            avisado = true;
            std::printf("%s\n", kMarca);
            std::fflush(stdout);
        }
    });
    return app.exec();
}

// A private X display; stopped when the benchmark ends.
class Pantalla {
public:
    Pantalla()
    {
        for (int intento = 0; intento < 50 && nombre_.isEmpty(); ++intento) {
            const int n = 150 + (int(::getpid()) + intento * 7) % 100;
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp")});
            if (!xvfb_.waitForStarted(5000))
                qFatal("cannot start Xvfb");
            QElapsedTimer espera;
            espera.start();
            while (espera.elapsed() < 5000 && xvfb_.state() == QProcess::Running
                   && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                QThread::msleep(20);
            if (xvfb_.state() == QProcess::Running)
                nombre_ = QStringLiteral(":%1").arg(n);
        }
        if (nombre_.isEmpty())
            qFatal("no free X display for Xvfb");
    }
    ~Pantalla()
    {
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }
    QString nombre() const { return nombre_; }

private:
    QProcess xvfb_;
    QString nombre_;
};

// Makes a database from db/ with reparto-bd (this benchmark links nothing of
// the program, so that its bare window pays for Qt alone).
void CreaBase(const QString& ruta, bool vacia, const QProcessEnvironment& entorno)
{
    QStringList argumentos{QStringLiteral("crear"), ruta};
    if (vacia)
        argumentos << QStringLiteral("--vacia");
    QProcess herramienta;
    herramienta.setProcessEnvironment(entorno);
    herramienta.setProcessChannelMode(QProcess::ForwardedChannels);
    herramienta.start(QStringLiteral(REPARTO_BD), argumentos);
    if (!herramienta.waitForFinished(120000) || herramienta.exitStatus() != QProcess::NormalExit
        || herramienta.exitCode() != 0)
        qFatal("reparto-bd crear %s failed", qPrintable(ruta));
}

// Launches a program and waits for its "listo": the milliseconds taken.
qint64 Lanzamiento(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& entorno)
{
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer reloj;
    reloj.start();
    proceso.start(programa, argumentos);
    QByteArray salida;
    qint64 ms = -1;
    while (reloj.elapsed() < 60000) {
        if (!proceso.waitForReadyRead(int(qMax<qint64>(1, 60000 - reloj.elapsed()))))
            break;
        salida += proceso.readAllStandardOutput();
        if (salida.contains(kMarca)) {
            ms = reloj.elapsed();
            break;
        }
    }
    proceso.kill();
    proceso.waitForFinished(5000);
    if (ms < 0)
        qFatal("%s did not come up: %s", qPrintable(programa), proceso.readAllStandardError().constData());
    return ms;
}

// The machine's load: other programs' work on a shared machine shows in both
// medians.
QByteArray Carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArrayLiteral("?");
}

// The program may take at most twice the bare window.
constexpr double kRazonMaxima = 2.0;

qint64 Mediana(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], kVentanaVacia) == 0)
        return VentanaVacia(argc, argv);
    QCoreApplication app(argc, argv);
    const int corridas = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    {
        Pantalla pantalla;
        QTemporaryDir carpeta;
        const QString home = carpeta.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        QDir().mkpath(carpeta.filePath(QStringLiteral("config")));
        QDir().mkpath(carpeta.filePath(QStringLiteral("tmp")));
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), pantalla.nombre());
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        entorno.insert(QStringLiteral("REPARTO_HOME"), home);
        entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta.filePath(QStringLiteral("config")));
        entorno.insert(QStringLiteral("TMPDIR"), carpeta.filePath(QStringLiteral("tmp")));
        entorno.insert(QStringLiteral("REPARTO_AVISO_LISTO"), QStringLiteral("1"));
        // Made with the same per-user key folder as the program reads them.
        CreaBase(QDir(home).filePath(QStringLiteral("DEMO.db")), false, entorno);
        CreaBase(QDir(home).filePath(QStringLiteral("DEMO_PDV.db")), true, entorno);

        const QString programa = QStringLiteral(REPARTO_PROGRAMA);
        const QStringList parametros{QStringLiteral("@Server=SQLITE;@DbName=DEMO;@UsuarioLogeado=ADMIN;@Password=admin;")};
        const QString propio = QCoreApplication::applicationFilePath();
        // Not counted: caches, the program folder's files.
        Lanzamiento(programa, parametros, entorno);
        Lanzamiento(propio, {QLatin1String(kVentanaVacia)}, entorno);

        const QByteArray cargaAntes = Carga();
        std::vector<qint64> tiempos, vacias;
        for (int i = 0; i < corridas; ++i) {
            tiempos.push_back(Lanzamiento(programa, parametros, entorno));
            vacias.push_back(Lanzamiento(propio, {QLatin1String(kVentanaVacia)}, entorno));
        }
        const qint64 t = Mediana(tiempos);
        const qint64 v = Mediana(vacias);
        const double razon = v > 0 ? double(t) / double(v) : 0.0;
        std::printf("%d alternating runs, launch to window shown and idle (median)\n"
                    "reparto (load guide): %lld ms\n"
                    "bare QMainWindow:     %lld ms\n"
                    "ratio %.2f (target at most %.2f: %s)\n"
                    "load average before: %s, after: %s\n",
                    corridas, static_cast<long long>(t), static_cast<long long>(v), razon, kRazonMaxima,
                    razon <= kRazonMaxima ? "met" : "NOT met", cargaAntes.constData(), Carga().constData());
    }
    return 0;
}
