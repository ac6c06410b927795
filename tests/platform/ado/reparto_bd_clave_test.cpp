// reparto-bd and the installation's key: `crear` makes a key only for a new
// database of an installation without one, and leaves either no file or a
// whole database with its passwords enciphered, whatever stops it; `clave`
// never makes a key and says which file it wrote; `clave-nueva` makes one
// only where there is none and says what that costs.

#include "herramienta_reparto_bd.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "support/lectura_directa.h"
#include "support/variable_entorno.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The demo users' passwords as db/demo writes them.
const QStringList kClavesDemo{QStringLiteral("admin"), QStringLiteral("operador")};

// The environment of a tool run whose program folder is `carpeta`.
QProcessEnvironment EntornoCon(const QString& carpeta)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("REPARTO_HOME"), carpeta);
    return entorno;
}

QStringList Entradas(const QString& carpeta)
{
    QStringList r = QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    r.sort();
    return r;
}

std::string Texto(const Salida& s)
{
    return (QStringLiteral("codigo %1\nsalida: %2\nerrores: %3").arg(s.codigo).arg(s.salida, s.errores)).toStdString();
}

// The tool copied into a folder of its own (bin/ under `carpeta`): its own
// folder is the program folder when REPARTO_HOME is not set.
QString HerramientaAparte(const QString& carpeta)
{
    const QString bin = QDir(carpeta).filePath(QStringLiteral("bin"));
    EXPECT_TRUE(QDir().mkpath(bin));
    const QString programa = QDir(bin).filePath(QStringLiteral("reparto-bd"));
    EXPECT_TRUE(QFile::copy(RutaRepartoBd(), programa));
    EXPECT_TRUE(QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return programa;
}

// Beside the tool copied, a db/ whose demo ends in a script that fails: the
// tool runs its schema and demo, then stops.
void DemoRotaJuntoA(const QString& programa)
{
    const QString db = QDir(QFileInfo(programa).absolutePath()).filePath(QStringLiteral("db"));
    for (const char* parte : {"esquema", "demo"}) {
        EXPECT_TRUE(QDir().mkpath(db + u'/' + QLatin1String(parte)));
        const QDir origen(QStringLiteral(REPARTO_SOURCE_DIR "/db/") + QLatin1String(parte));
        for (const QString& guion : origen.entryList({QStringLiteral("*.sql")}, QDir::Files))
            EXPECT_TRUE(QFile::copy(origen.filePath(guion), db + u'/' + QLatin1String(parte) + u'/' + guion));
    }
    QFile roto(db + QStringLiteral("/demo/zz_roto.sql"));
    EXPECT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("INSERT INTO NO_EXISTE (A) VALUES (1)\n");
}

class RepartoBdClave : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(carpeta_.isValid()); }

    QString Carpeta() const { return carpeta_.path(); }
    QString Base() const { return carpeta_.filePath(QStringLiteral("DEMO.db")); }
    QString Clave() const { return carpeta_.filePath(QStringLiteral("reparto.clave")); }
    Salida Corre(const QStringList& argumentos, const QString& entrada = {})
    {
        return CorreRepartoBd(argumentos, entrada, EntornoCon(Carpeta()));
    }

    // What the database holds of its users' passwords, checked against the
    // clear ones: none stored in clear, each deciphering with the
    // installation's key to its clear form.
    void VerificaClavesCifradas()
    {
        EXPECT_EQ(IntegridadDirecta(Base()).toStdString(), "ok");
        const QStringList guardadas =
            FilasDirectas(Base(), QStringLiteral("SELECT Password FROM TA_USUARIOS ORDER BY NOMBRE"));
        ASSERT_EQ(guardadas.size(), kClavesDemo.size()) << guardadas.join(u'|').toStdString();
        const VariableEntorno home("REPARTO_HOME", QFile::encodeName(Carpeta()));
        for (int i = 0; i < guardadas.size(); ++i) {
            EXPECT_FALSE(kClavesDemo.contains(guardadas[i], Qt::CaseInsensitive)) << guardadas[i].toStdString();
            EXPECT_EQ(gFunciones->Desencripta(guardadas[i]).toStdString(), kClavesDemo[i].toStdString());
        }
    }

    QTemporaryDir carpeta_;
};

} // namespace

TEST_F(RepartoBdClave, CrearEnUnaInstalacionSinClaveLaHaceYLoDice)
{
    const Salida s = Corre({QStringLiteral("crear"), Base()});
    ASSERT_EQ(s.codigo, 0) << Texto(s);
    EXPECT_TRUE(s.salida.contains(QStringLiteral("Se creo una clave de cifrado nueva"))) << Texto(s);
    EXPECT_TRUE(s.salida.contains(Clave())) << Texto(s);
    EXPECT_TRUE(s.salida.contains(QStringLiteral("chgrp GRUPO"))) << Texto(s);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Clave()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Entradas(Carpeta()), (QStringList{QStringLiteral("DEMO.db"), QStringLiteral("reparto.clave")}));
    VerificaClavesCifradas();

    // A second database of the installation uses its key and says nothing of it.
    QFile clave(Clave());
    ASSERT_TRUE(clave.open(QIODevice::ReadOnly));
    const QByteArray antes = clave.readAll();
    clave.close();
    const Salida otra = Corre({QStringLiteral("crear"), carpeta_.filePath(QStringLiteral("OTRA.db"))});
    ASSERT_EQ(otra.codigo, 0) << Texto(otra);
    EXPECT_TRUE(otra.salida.isEmpty()) << Texto(otra);
    ASSERT_TRUE(clave.open(QIODevice::ReadOnly));
    EXPECT_EQ(clave.readAll(), antes);
}

// A key the installation cannot use stops `crear` before anything is made:
// no database, no temporary file, and the key left as it is.
TEST_F(RepartoBdClave, CrearConUnaClaveRechazadaNoDejaNingunArchivo)
{
    {
        const VariableEntorno home("REPARTO_HOME", QFile::encodeName(Carpeta()));
        ASSERT_TRUE(clsFunciones::CreaClave());
    }
    ASSERT_EQ(::chmod(QFile::encodeName(Clave()).constData(), 0644), 0);
    const Salida s = Corre({QStringLiteral("crear"), Base()});
    EXPECT_EQ(s.codigo, 1) << Texto(s);
    EXPECT_TRUE(s.errores.startsWith(QStringLiteral("error 75: "))) << Texto(s);
    EXPECT_TRUE(s.errores.contains(Clave())) << Texto(s);
    EXPECT_EQ(Entradas(Carpeta()), QStringList{QStringLiteral("reparto.clave")});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Clave()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A script that fails half-way leaves nothing of the database being made.
TEST_F(RepartoBdClave, CrearQueFallaEnUnGuionNoDejaArchivosProvisorios)
{
    const QString programa = HerramientaAparte(Carpeta());
    DemoRotaJuntoA(programa);
    const QString datos = carpeta_.filePath(QStringLiteral("datos"));
    ASSERT_TRUE(QDir().mkpath(datos));
    const Salida s = CorreRepartoBd({QStringLiteral("crear"), QDir(datos).filePath(QStringLiteral("DEMO.db"))}, {},
                                    EntornoCon(datos), programa);
    EXPECT_EQ(s.codigo, 1) << Texto(s);
    EXPECT_TRUE(s.errores.contains(QStringLiteral("zz_roto.sql"))) << Texto(s);
    EXPECT_EQ(Entradas(datos), QStringList{QStringLiteral("reparto.clave")});
}

// Killed at any moment, `crear` leaves either nothing of the database or the
// whole of it with its passwords enciphered, never a temporary file; a key,
// when there is one, is whole. Five at a time, each in a folder of its own,
// ten rounds: most killed at a random moment of their run, one of each round
// the moment its database shows under its name.
TEST_F(RepartoBdClave, CrearInterrumpidoEnCualquierMomentoNoDejaClavesEnClaroNiProvisorios)
{
    constexpr int kALaVez = 5;
    constexpr int kRondas = 10;
    // How long the quickest of as many whole runs at once takes here.
    qint64 duracion = 0;
    {
        std::vector<std::unique_ptr<QProcess>> corridas;
        for (int i = 0; i < kALaVez; ++i) {
            const QString carpeta = carpeta_.filePath(QStringLiteral("medida%1").arg(i));
            ASSERT_TRUE(QDir().mkpath(carpeta));
            auto& p = *corridas.emplace_back(std::make_unique<QProcess>());
            p.setProcessEnvironment(EntornoCon(carpeta));
            p.start(RutaRepartoBd(), {QStringLiteral("crear"), QDir(carpeta).filePath(QStringLiteral("DEMO.db"))});
        }
        QElapsedTimer reloj;
        reloj.start();
        ASSERT_TRUE(corridas.front()->waitForStarted(10000));
        for (bool todas = false; !todas && reloj.elapsed() < 60000;) {
            todas = true;
            for (auto& p : corridas)
                if (p->state() != QProcess::NotRunning && !p->waitForFinished(1))
                    todas = false;
                else if (!duracion)
                    duracion = reloj.elapsed();
        }
        for (auto& p : corridas) {
            ASSERT_TRUE(p->state() == QProcess::NotRunning || p->waitForFinished(60000));
            ASSERT_EQ(p->exitCode(), 0);
        }
    }

    const quint32 semilla = QRandomGenerator::global()->generate();
    QRandomGenerator azar(semilla);
    SCOPED_TRACE(::testing::Message() << "semilla " << semilla << ", corrida entera " << duracion << " ms");
    int interrumpidas = 0;
    int conBase = 0;
    // A loaded machine (a small CI runner, the whole suite at once) gets
    // fewer rounds rather than a test cut off by its time limit.
    QElapsedTimer total;
    total.start();
    int rondas = 0;
    for (int ronda = 0; ronda < kRondas && (ronda < 3 || total.elapsed() < 45000); ++ronda, ++rondas) {
        std::vector<std::unique_ptr<QProcess>> corridas;
        QStringList carpetas;
        for (int i = 0; i < kALaVez; ++i) {
            const QString carpeta = carpeta_.filePath(QStringLiteral("r%1_%2").arg(ronda).arg(i));
            ASSERT_TRUE(QDir().mkpath(carpeta));
            // Half of them in an installation that has its key already.
            if (azar.bounded(2)) {
                const VariableEntorno home("REPARTO_HOME", QFile::encodeName(carpeta));
                ASSERT_TRUE(clsFunciones::CreaClave());
            }
            carpetas << carpeta;
            auto& p = *corridas.emplace_back(std::make_unique<QProcess>());
            p.setProcessEnvironment(EntornoCon(carpeta));
            p.start(RutaRepartoBd(), {QStringLiteral("crear"), QDir(carpeta).filePath(QStringLiteral("DEMO.db"))});
            ASSERT_TRUE(p.waitForStarted(10000));
        }
        // The moment each is killed: the first when its database appears,
        // the others anywhere in a run.
        std::vector<qint64> momentos{-1};
        while (int(momentos.size()) < kALaVez)
            momentos.push_back(azar.bounded(duracion + 1));
        QElapsedTimer reloj;
        reloj.start();
        for (int hechas = 0; hechas < kALaVez && reloj.elapsed() < 60000;) {
            hechas = 0;
            for (int i = 0; i < kALaVez; ++i) {
                QProcess& p = *corridas[std::size_t(i)];
                const qint64 momento = momentos[std::size_t(i)];
                const bool llego = momento < 0
                    ? QFileInfo::exists(QDir(carpetas[i]).filePath(QStringLiteral("DEMO.db")))
                    : reloj.elapsed() >= momento;
                if (llego && momento != -2) {
                    p.kill();
                    momentos[std::size_t(i)] = -2;
                }
                hechas += momentos[std::size_t(i)] == -2 || p.state() == QProcess::NotRunning || p.waitForFinished(0);
            }
        }
        for (int i = 0; i < kALaVez; ++i) {
            QProcess& p = *corridas[std::size_t(i)];
            ASSERT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(60000));
            interrumpidas += p.exitStatus() == QProcess::CrashExit;
            const QString carpeta = carpetas[i];
            SCOPED_TRACE(carpeta.toStdString());
            // What removes the temporary files of a killed run works apart
            // from it: given a moment, nothing of them remains.
            const auto ajenas = [](const QStringList& entradas) {
                return std::any_of(entradas.begin(), entradas.end(), [](const QString& e) {
                    return e != QLatin1String("DEMO.db") && e != QLatin1String("reparto.clave");
                });
            };
            QStringList entradas = Entradas(carpeta);
            QElapsedTimer espera;
            espera.start();
            while (ajenas(entradas) && espera.elapsed() < 10000) {
                QThread::msleep(10);
                entradas = Entradas(carpeta);
            }
            const bool hayBase = entradas.contains(QStringLiteral("DEMO.db"));
            const bool hayClave = entradas.contains(QStringLiteral("reparto.clave"));
            EXPECT_EQ(entradas.size(), int(hayBase) + int(hayClave)) << entradas.join(u' ').toStdString();
            if (hayClave) {
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(QDir(carpeta).filePath(QStringLiteral("reparto.clave"))).constData(), &st), 0);
                EXPECT_EQ(st.st_size, 32);
                EXPECT_EQ(st.st_mode & 07777, 0600u);
            }
            if (hayBase) {
                ++conBase;
                EXPECT_TRUE(hayClave);
                EXPECT_EQ(IntegridadDirecta(QDir(carpeta).filePath(QStringLiteral("DEMO.db"))).toStdString(), "ok");
                const QStringList guardadas = FilasDirectas(QDir(carpeta).filePath(QStringLiteral("DEMO.db")),
                                                            QStringLiteral("SELECT Password FROM TA_USUARIOS ORDER BY NOMBRE"));
                ASSERT_EQ(guardadas.size(), kClavesDemo.size()) << guardadas.join(u'|').toStdString();
                const VariableEntorno home("REPARTO_HOME", QFile::encodeName(carpeta));
                for (int u = 0; u < guardadas.size(); ++u) {
                    EXPECT_FALSE(kClavesDemo.contains(guardadas[u], Qt::CaseInsensitive)) << guardadas[u].toStdString();
                    EXPECT_EQ(gFunciones->Desencripta(guardadas[u]).toStdString(), kClavesDemo[u].toStdString());
                }
            }
        }
    }
    // Most were stopped before they were done: the moments fell inside the runs.
    EXPECT_GE(interrumpidas, kALaVez * rondas / 2) << "interrumpidas " << interrumpidas << ", bases hechas " << conBase
                                                   << ", rondas " << rondas;
}

// `clave` enciphers with the installation's key and never makes one: without
// it, it names the file and writes nothing. It says which file it wrote.
TEST_F(RepartoBdClave, ClaveSinClaveDeInstalacionNoCreaNadaYConEllaDiceDondeEscribio)
{
    const Salida sin = Corre({QStringLiteral("clave"), QStringLiteral("ClaveDueno")}, QStringLiteral("s3creta\n"));
    EXPECT_EQ(sin.codigo, 1) << Texto(sin);
    EXPECT_TRUE(sin.errores.startsWith(QStringLiteral("error 53: "))) << Texto(sin);
    EXPECT_TRUE(sin.errores.contains(Clave())) << Texto(sin);
    EXPECT_TRUE(sin.errores.contains(QStringLiteral("reparto-bd clave-nueva"))) << Texto(sin);
    EXPECT_TRUE(Entradas(Carpeta()).isEmpty()) << Entradas(Carpeta()).join(u' ').toStdString();

    {
        const VariableEntorno home("REPARTO_HOME", QFile::encodeName(Carpeta()));
        ASSERT_TRUE(clsFunciones::CreaClave());
    }
    const Salida con = Corre({QStringLiteral("clave"), QStringLiteral("ClaveDueno")}, QStringLiteral("s3creta\n"));
    ASSERT_EQ(con.codigo, 0) << Texto(con);
    const QString ini = carpeta_.filePath(QStringLiteral("tb417mw.ini"));
    EXPECT_EQ(con.salida, QStringLiteral("ClaveDueno grabada en %1 (seccion Instalacion).\n").arg(ini));
    const VariableEntorno home("REPARTO_HOME", QFile::encodeName(Carpeta()));
    EXPECT_EQ(gFunciones->Desencripta(clsIni().LeerIni(QStringLiteral("tb417mw.ini"), QStringLiteral("Instalacion"),
                                                       QStringLiteral("ClaveDueno"))),
              QStringLiteral("s3creta"));
}

// Without REPARTO_HOME the program folder is the tool's own: the tool says so.
TEST_F(RepartoBdClave, ClaveSinCarpetaDelProgramaDiceQueUsoLaDeLaHerramienta)
{
    const QString programa = HerramientaAparte(Carpeta());
    const QString bin = QFileInfo(programa).absolutePath();
    {
        const VariableEntorno home("REPARTO_HOME", QFile::encodeName(bin));
        ASSERT_TRUE(clsFunciones::CreaClave());
    }
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("REPARTO_HOME"));
    const Salida s = CorreRepartoBd({QStringLiteral("clave"), QStringLiteral("ClaveBD")}, QStringLiteral("otra\n"),
                                    entorno, programa);
    ASSERT_EQ(s.codigo, 0) << Texto(s);
    EXPECT_EQ(s.salida, QStringLiteral("ClaveBD grabada en %1/tb417mw.ini (seccion Instalacion), la carpeta de "
                                       "reparto-bd porque REPARTO_HOME no esta fijada.\n")
                            .arg(bin));
    EXPECT_TRUE(QFileInfo::exists(QDir(bin).filePath(QStringLiteral("tb417mw.ini"))));
}

// The one command that makes a key where the old one is lost says what it
// costs, and never replaces a file that is there.
TEST_F(RepartoBdClave, ClaveNuevaSoloDondeNoHayNingunaYAvisaLoQueSePierde)
{
    const Salida nueva = Corre({QStringLiteral("clave-nueva")});
    ASSERT_EQ(nueva.codigo, 0) << Texto(nueva);
    EXPECT_TRUE(nueva.salida.contains(Clave())) << Texto(nueva);
    EXPECT_TRUE(nueva.salida.contains(QStringLiteral("no se descifran con esta"))) << Texto(nueva);
    QFile clave(Clave());
    ASSERT_TRUE(clave.open(QIODevice::ReadOnly));
    const QByteArray hecha = clave.readAll();
    clave.close();
    EXPECT_EQ(hecha.size(), 32);

    for (const mode_t modo : {mode_t(0600), mode_t(0644)}) {
        ASSERT_EQ(::chmod(QFile::encodeName(Clave()).constData(), modo), 0);
        const Salida otra = Corre({QStringLiteral("clave-nueva")});
        EXPECT_EQ(otra.codigo, 1) << Texto(otra);
        EXPECT_TRUE(otra.errores.contains(Clave())) << Texto(otra);
        ASSERT_TRUE(clave.open(QIODevice::ReadOnly));
        EXPECT_EQ(clave.readAll(), hecha);
        clave.close();
    }
}
