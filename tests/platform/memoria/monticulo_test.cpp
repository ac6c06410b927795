#include "platform/memoria/monticulo.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The flags of the mapping that holds `direccion`, as /proc/self/smaps
// gives them ("rd wr mr ... hg"): empty when no mapping holds it.
QStringList BanderasDelMapeo(const void* direccion)
{
    // A /proc file tells no size: read to its end, not by atEnd().
    std::ifstream smaps("/proc/self/smaps");
    const auto buscada = reinterpret_cast<std::uintptr_t>(direccion);
    bool dentro = false;
    std::string texto;
    while (std::getline(smaps, texto)) {
        const QString linea = QString::fromStdString(texto).trimmed();
        const int guion = linea.indexOf(QLatin1Char('-'));
        const int espacio = linea.indexOf(QLatin1Char(' '));
        if (guion > 0 && espacio > guion) {
            bool ok1 = false;
            bool ok2 = false;
            const std::uintptr_t desde = linea.left(guion).toULongLong(&ok1, 16);
            const std::uintptr_t hasta = linea.mid(guion + 1, espacio - guion - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2) {
                dentro = buscada >= desde && buscada < hasta;
                continue;
            }
        }
        if (dentro && linea.startsWith(QLatin1String("VmFlags:")))
            return linea.mid(8).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return {};
}

bool HayPaginasGrandes()
{
    return QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
}

} // namespace

// Start-up asks for huge pages over the main heap's fresh top and over the
// schema thread's arena, and nowhere else: a build where the request is
// compiled out, or lands on another mapping, fails here.
TEST(Monticulo, ElMonticuloYLaArenaDelHiloPidenPaginasGrandes)
{
    if (!HayPaginasGrandes())
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    memoria::PreparaMonticuloPrincipal();
    const char* tope = static_cast<const char*>(::sbrk(0));
    EXPECT_TRUE(BanderasDelMapeo(tope - 1).contains(QStringLiteral("hg")));
    // Blocks of any size still come and go.
    for (std::size_t tamano : {16u, 4096u, 200u * 1024u, 40u * 1024u * 1024u}) {
        void* bloque = std::malloc(tamano);
        ASSERT_NE(bloque, nullptr);
        static_cast<volatile char*>(bloque)[tamano - 1] = 1;
        std::free(bloque);
    }

    QStringList delHilo;
    QStringList deLaPila;
    std::thread hilo([&] {
        memoria::PreparaArenaDelHilo();
        void* bloque = std::malloc(1000);
        delHilo = BanderasDelMapeo(bloque);
        const int local = 0;
        deLaPila = BanderasDelMapeo(&local);
        std::free(bloque);
    });
    hilo.join();
    EXPECT_TRUE(delHilo.contains(QStringLiteral("hg"))) << delHilo.join(u' ').toStdString();
    EXPECT_FALSE(deLaPila.contains(QStringLiteral("hg"))) << deLaPila.join(u' ').toStdString();
}

// The window's image made and faulted in ahead is the one its first paint
// uses, and the window paints as one left alone.
TEST(Monticulo, LaPrimeraPinturaUsaLaImagenPreparada)
{
    auto ventana = [](const QString& texto) {
        auto etiqueta = std::make_unique<QLabel>(texto);
        etiqueta->resize(320, 200);
        etiqueta->setAutoFillBackground(true);
        etiqueta->show();
        return etiqueta;
    };
    const auto preparada = ventana(QStringLiteral("Guia de Carga"));
    const auto sola = ventana(QStringLiteral("Guia de Carga"));
    memoria::PreparaPrimeraPintura(*preparada);
    QBackingStore* almacen = preparada->backingStore();
    ASSERT_NE(almacen, nullptr);
    EXPECT_EQ(almacen->size(), preparada->windowHandle()->size());
    const QPaintDevice* antes = almacen->paintDevice();
    QCoreApplication::processEvents();
    EXPECT_EQ(almacen->paintDevice(), antes);
    EXPECT_EQ(preparada->grab().toImage(), sola->grab().toImage());
}
