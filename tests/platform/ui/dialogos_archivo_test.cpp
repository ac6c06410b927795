// The file dialogs of the message service (and the one of its printer dialog
// that chooses the output file) on the folder of an open embedded database:
// whatever they list, the process keeps its locks on the database, so
// another process that opens and closes it leaves the WAL where it is.

#include "platform/ui/mensajes.h"

#include "support/base_prueba.h"
#include "support/bloqueos_base.h"
#include "support/espera_eventos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The dialog's list of `carpeta` loaded whole, each entry with its icon and
// kind asked for, as the dialog's view asks when it paints them; true once
// the dialog shows the folder with every entry and its kind. Each step waits
// for what it needs, never for a fixed time.
bool ListaCargada(QFileDialog& d, const QString& carpeta)
{
    QFileSystemModel* modelo = nullptr;
    if (!Espera([&] {
            modelo = d.findChild<QFileSystemModel*>();
            return modelo && QDir(modelo->rootPath()) == QDir(carpeta);
        }))
        return false;
    const QModelIndex raiz = modelo->index(carpeta);
    modelo->fetchMore(raiz);
    // The entries the dialog's filters let through (those its name filters
    // only disable are listed too).
    const QStringList nombres = modelo->nameFilterDisables() ? QStringList() : modelo->nameFilters();
    const int esperadas = int(QDir(carpeta).entryList(nombres, modelo->filter() | QDir::NoDotAndDotDot).size());
    return Espera([&] {
        if (modelo->rowCount(raiz) < esperadas)
            return false;
        bool todos = true;
        for (int i = 0; i < modelo->rowCount(raiz); ++i) {
            modelo->data(modelo->index(i, 0, raiz), Qt::DecorationRole);
            todos = todos && !modelo->data(modelo->index(i, 2, raiz), Qt::DisplayRole).toString().isEmpty();
        }
        return todos;
    });
}

// ArchivoDeImpresion: the printer dialog's button that chooses its output file.
enum class Clase { Abrir, Guardar, Carpeta, ArchivoDeImpresion };

struct Caso {
    const char* nombre;
    Clase clase;
    bool desdeOtraCarpeta;  // opened elsewhere, then browsed to the database's folder
};

class DialogoSobreLaBase : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        // A row the WAL holds: the database file alone does not have it yet.
        base_.ejecuta(QStringLiteral("CREATE TABLE marca (n int)"));
        base_.ejecuta(QStringLiteral("INSERT INTO marca (n) VALUES (7)"));
        ASSERT_TRUE(QFileInfo::exists(Wal()));
        ASSERT_FALSE(BloqueosDeLaBase(base_.ruta()).isEmpty());
        // A folder beside the database, for the folder dialog to list.
        ASSERT_TRUE(QDir(Carpeta()).mkpath(QStringLiteral("subcarpeta")));
        ui::instalaServicio(&qt_);
    }
    void TearDown() override
    {
        ui::instalaServicio(nullptr);
        QDir(Carpeta()).rmdir(QStringLiteral("subcarpeta"));
    }

    QString Carpeta() const { return QFileInfo(base_.ruta()).absolutePath(); }
    QString Wal() const { return base_.ruta() + QStringLiteral("-wal"); }
    QString CarpetaInicial(const Caso& caso) const { return caso.desdeOtraCarpeta ? otra_.path() : Carpeta(); }

    // Shows the dialog of the case and cancels it once it has listed the
    // database's folder.
    void MuestraYCancela(const Caso& caso)
    {
        const QString inicial = CarpetaInicial(caso);
        bool listada = false;
        const auto listaYCancela = [&] {
            QFileDialog* d = nullptr;
            if (!Espera([&] { return (d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr; }))
                return;
            if (caso.desdeOtraCarpeta) {
                ListaCargada(*d, otra_.path());
                d->setDirectory(Carpeta());
            }
            listada = ListaCargada(*d, Carpeta());
            d->reject();
        };
        if (caso.clase == Clase::ArchivoDeImpresion) {
            QTimer::singleShot(0, [&] {
                QPrintDialog* d = nullptr;
                if (!Espera([&] { return (d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) != nullptr; }))
                    return;
                auto* examinar = d->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
                if (examinar && examinar->isEnabled()) {
                    QTimer::singleShot(0, listaYCancela);
                    examinar->click();
                }
                d->reject();
            });
            ui::DialogoImpresora eleccion;
            eleccion.archivo = QDir(inicial).filePath(QStringLiteral("salida.pdf"));
            EXPECT_FALSE(ui::servicio().EligeImpresora(eleccion).has_value());
            EXPECT_TRUE(listada) << "el dialogo no llego a listar " << Carpeta().toStdString();
            return;
        }
        QTimer::singleShot(0, listaYCancela);
        ui::DialogoArchivo dialogo;
        dialogo.titulo = QStringLiteral("Elegir");
        dialogo.filtro = QStringLiteral("Todos los archivos (*.*)|*.*");
        dialogo.carpetaInicial = inicial;
        std::optional<QString> elegido;
        switch (caso.clase) {
        case Clase::Abrir: elegido = ui::servicio().AbrirArchivo(dialogo); break;
        case Clase::Guardar: elegido = ui::servicio().GuardarArchivo(dialogo); break;
        case Clase::Carpeta: elegido = ui::servicio().EligeCarpeta(dialogo.titulo, inicial); break;
        case Clase::ArchivoDeImpresion: break;  // shown above
        }
        EXPECT_FALSE(elegido.has_value());
        EXPECT_TRUE(listada) << "el dialogo no llego a listar " << Carpeta().toStdString();
    }

    BasePrueba base_;
    QTemporaryDir otra_;
    ui::MensajesQt qt_;
};

TEST_P(DialogoSobreLaBase, ConservaLosBloqueosYOtroProcesoNoBorraElWal)
{
    const QStringList antes = BloqueosDeLaBase(base_.ruta());
    MuestraYCancela(GetParam());
    EXPECT_EQ(BloqueosDeLaBase(base_.ruta()), antes);
    // Another client comes and goes: the WAL, still this process's, stays,
    // and what it holds is read by both.
    EXPECT_EQ(OtroProcesoLee(base_.ruta(), QStringLiteral("SELECT n FROM marca")), QStringLiteral("[(7,)]"));
    EXPECT_TRUE(QFileInfo::exists(Wal()));
    EXPECT_EQ(base_.valor(QStringLiteral("SELECT n FROM marca")).toString(), QStringLiteral("7"));
    base_.ejecuta(QStringLiteral("INSERT INTO marca (n) VALUES (8)"));
    EXPECT_EQ(OtroProcesoLee(base_.ruta(), QStringLiteral("SELECT n FROM marca ORDER BY n")),
              QStringLiteral("[(7,), (8,)]"));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogos, DialogoSobreLaBase,
    ::testing::Values(Caso{"Abrir", Clase::Abrir, false}, Caso{"Guardar", Clase::Guardar, false},
                      Caso{"Carpeta", Clase::Carpeta, false}, Caso{"AbrirDesdeOtraCarpeta", Clase::Abrir, true},
                      Caso{"GuardarDesdeOtraCarpeta", Clase::Guardar, true},
                      Caso{"CarpetaDesdeOtraCarpeta", Clase::Carpeta, true},
                      Caso{"ArchivoDeImpresion", Clase::ArchivoDeImpresion, false},
                      Caso{"ArchivoDeImpresionDesdeOtraCarpeta", Clase::ArchivoDeImpresion, true}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

} // namespace
