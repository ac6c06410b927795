// Code anywhere in the process that opens, reads and closes the open
// embedded database, its -wal and its -shm by name (plain C, POSIX, QFile,
// a type probe, a file-system model with its completer, the print dialog's
// output box typed with the database's folder) leaves the process's locks
// on them as they were: another client that then opens and closes the
// database does not take it for unused and delete the WAL, and what the
// program saves afterwards is read at once by the other client.

#include "platform/ui/mensajes.h"

#include "support/base_prueba.h"
#include "support/bloqueos_base.h"
#include "support/espera_eventos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// The model's list of `carpeta` loaded, and for each entry its icon and its
// kind asked for, as a view asks when it paints them (the model's thread
// then reads the files to tell their kind); true once every entry of the
// folder is listed with its kind.
bool ListaConTipos(QFileSystemModel& modelo, const QString& carpeta)
{
    const QModelIndex raiz = modelo.index(carpeta);
    if (!raiz.isValid())
        return false;
    modelo.fetchMore(raiz);
    // The entries the model's filters let through.
    const QStringList nombres = modelo.nameFilterDisables() ? QStringList() : modelo.nameFilters();
    const int esperadas = int(QDir(carpeta).entryList(nombres, modelo.filter() | QDir::NoDotAndDotDot).size());
    return Espera([&] {
        if (modelo.rowCount(raiz) < esperadas)
            return false;
        bool todos = true;
        for (int i = 0; i < modelo.rowCount(raiz); ++i) {
            modelo.data(modelo.index(i, 0, raiz), Qt::DecorationRole);
            todos = todos && !modelo.data(modelo.index(i, 2, raiz), Qt::DisplayRole).toString().isEmpty();
        }
        return todos;
    });
}

enum class Manera { C, Posix, QFile, TipoPorContenido, ModeloYCompletador, CajaDeSalidaDeImpresion };

struct Caso {
    const char* nombre;
    Manera manera;
};

void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nombre; }

class CerrojosDeLaBase : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        // A row the WAL holds: the database file alone does not have it yet.
        base_.ejecuta(QStringLiteral("CREATE TABLE marca (n int)"));
        base_.ejecuta(QStringLiteral("INSERT INTO marca (n) VALUES (7)"));
        for (const QString& r : Archivos())
            ASSERT_TRUE(QFileInfo::exists(r)) << r.toStdString();
        ASSERT_FALSE(BloqueosDeLaBase(base_.ruta()).isEmpty());
        ui::instalaServicio(&qt_);
    }
    void TearDown() override { ui::instalaServicio(nullptr); }

    QString Carpeta() const { return QFileInfo(base_.ruta()).absolutePath(); }
    QStringList Archivos() const
    {
        return {base_.ruta(), base_.ruta() + QStringLiteral("-wal"), base_.ruta() + QStringLiteral("-shm")};
    }

    // Opens, reads and closes the database's files in the case's way.
    void Visita(Manera manera)
    {
        switch (manera) {
        case Manera::C:
            for (const QString& r : Archivos()) {
                FILE* f = std::fopen(QFile::encodeName(r).constData(), "rb");
                ASSERT_NE(f, nullptr);
                char bloque[512];
                EXPECT_GT(std::fread(bloque, 1, sizeof bloque, f), 0u);
                std::fclose(f);
            }
            break;
        case Manera::Posix:
            for (const QString& r : Archivos()) {
                const int fd = ::open(QFile::encodeName(r).constData(), O_RDWR);
                ASSERT_GE(fd, 0);
                char bloque[512];
                EXPECT_GT(::read(fd, bloque, sizeof bloque), 0);
                ::close(fd);
            }
            break;
        case Manera::QFile:
            for (const QString& r : Archivos()) {
                QFile f(r);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_FALSE(f.read(512).isEmpty());
                f.close();
            }
            break;
        case Manera::TipoPorContenido:
            for (const QString& r : Archivos())
                EXPECT_TRUE(QMimeDatabase().mimeTypeForFile(r, QMimeDatabase::MatchContent).isValid());
            break;
        case Manera::ModeloYCompletador: {
            // Qt's own icons and kinds, which read each file's first bytes.
            QFileSystemModel modelo;
            QCompleter completador(&modelo);
            QLineEdit caja;
            caja.setCompleter(&completador);
            caja.show();
            modelo.setRootPath(Carpeta());
            Escribe(caja, Carpeta() + QLatin1Char('/'));
            EXPECT_TRUE(ListaConTipos(modelo, Carpeta()));
            break;
        }
        case Manera::CajaDeSalidaDeImpresion: {
            bool listada = false;
            QTimer::singleShot(0, [&] {
                QPrintDialog* d = nullptr;
                if (!Espera([&] { return (d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) != nullptr; }))
                    return;
                // "Print to file" is chosen (the output file given), its box enabled.
                auto* caja = d->findChild<QLineEdit*>(QStringLiteral("filename"));
                if (caja && caja->isEnabled() && caja->completer()) {
                    caja->clear();
                    caja->setFocus();
                    Escribe(*caja, Carpeta() + QLatin1Char('/'));
                    if (auto* modelo = qobject_cast<QFileSystemModel*>(caja->completer()->model()))
                        listada = ListaConTipos(*modelo, Carpeta());
                }
                d->reject();
            });
            ui::DialogoImpresora eleccion;
            eleccion.archivo = QDir(Carpeta()).filePath(QStringLiteral("salida.pdf"));
            EXPECT_FALSE(ui::servicio().EligeImpresora(eleccion).has_value());
            EXPECT_TRUE(listada) << "el dialogo no llego a listar " << Carpeta().toStdString();
            break;
        }
        }
    }

    // Types `texto` into the box as the operator does, key by key.
    static void Escribe(QLineEdit& caja, const QString& texto)
    {
        for (const QChar c : texto) {
            QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&caja, &pulsa);
            QKeyEvent suelta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&caja, &suelta);
        }
        QCoreApplication::processEvents();
    }

    // The files this process has open whose name is gone.
    static QStringList AbiertosBorrados()
    {
        QStringList borrados;
        const QDir fd(QStringLiteral("/proc/self/fd"));
        for (const QString& n : fd.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            const QString destino = QFileInfo(fd.filePath(n)).symLinkTarget();
            if (destino.endsWith(QStringLiteral(" (deleted)")))
                borrados << destino;
        }
        return borrados;
    }

    BasePrueba base_;
    ui::MensajesQt qt_;
};

} // namespace

TEST_P(CerrojosDeLaBase, QuedanYOtroClienteNoBorraElWal)
{
    const QStringList antes = BloqueosDeLaBase(base_.ruta());
    Visita(GetParam().manera);
    EXPECT_EQ(BloqueosDeLaBase(base_.ruta()), antes);

    // Another client comes and goes: the WAL, still this process's, stays,
    // and what it holds is read by both.
    EXPECT_EQ(OtroProcesoLee(base_.ruta(), QStringLiteral("SELECT n FROM marca")), QStringLiteral("[(7,)]"));
    EXPECT_TRUE(QFileInfo::exists(base_.ruta() + QStringLiteral("-wal")));
    EXPECT_EQ(AbiertosBorrados(), QStringList());
    EXPECT_EQ(BloqueosDeLaBase(base_.ruta()), antes);
    // A save afterwards is seen at once by the other client.
    base_.ejecuta(QStringLiteral("INSERT INTO marca (n) VALUES (8)"));
    EXPECT_EQ(OtroProcesoLee(base_.ruta(), QStringLiteral("SELECT n FROM marca ORDER BY n")),
              QStringLiteral("[(7,), (8,)]"));
}

INSTANTIATE_TEST_SUITE_P(
    Maneras, CerrojosDeLaBase,
    ::testing::Values(Caso{"FopenYFclose", Manera::C}, Caso{"OpenYClose", Manera::Posix}, Caso{"QFile", Manera::QFile},
                      Caso{"TipoPorContenido", Manera::TipoPorContenido},
                      Caso{"ModeloYCompletadorDeLaCarpeta", Manera::ModeloYCompletador},
                      Caso{"CajaDeSalidaDeImpresionConLaCarpeta", Manera::CajaDeSalidaDeImpresion}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });
