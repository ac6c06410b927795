// A workstation saves trips and shows them all day: the program's memory
// levels off over save-and-show cycles instead of growing with each.

#include "prueba_ventana.h"

#include "crece_demo.h"
#include "marca_pozo.h"
#include "platform/memoria/monticulo.h"
#include "trips/lista_documentos.h"

#include <QCoreApplication>
#include <QFile>
#include <QPixmapCache>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// The resident size of the process, in bytes, once the heap has given back
// what it holds free.
qint64 Residente()
{
    ::malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> campos = statm.readAll().simplified().split(' ');
    return campos.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// Bytes the heap has handed out and not had back.
qint64 EnUso()
{
    return qint64(::mallinfo2().uordblks);
}

// What a cycle may still leave while the caches fill up to their bounds.
constexpr qint64 kBanda = 512 * 1024;

std::string Kb(const std::vector<qint64>& v)
{
    std::string r;
    for (qint64 x : v)
        r += std::to_string(x / 1024) + ' ';
    return r;
}

class MemoriaDeLaVentana : public PruebaGrabacion {};

TEST_F(MemoriaDeLaVentana, VeinteCiclosDeGrabarYMostrarNoHacenCrecerLaMemoria)
{
#if defined(__SANITIZE_ADDRESS__)
    // Its allocator keeps freed blocks aside and counts the heap its own way:
    // the size of the process says nothing of what the program keeps. Its own
    // leak check covers this build.
    GTEST_SKIP() << "medida de memoria sin sentido bajo AddressSanitizer";
#endif
    crece_demo::CreceArchivo(base_->ruta(), 4000);
    frmReparto& v = Carga();
    std::vector<qint64> residentes;
    std::vector<qint64> enUso;
    for (int ciclo = 0; ciclo < 20; ++ciclo) {
        // A new trip from the whole pool, forty of its documents ticked and saved.
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        const QString numero = QString::number(100 + ciclo);
        Valida("NUMERO", numero);
        ASSERT_GT(v.ListView1->ListItems().Count(), 2000);
        ASSERT_EQ(MarcaDelPozo(v, 40), 40);
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        ASSERT_FALSE(v.HuboError);
        // The saved trip shown.
        Valida("NUMERO", numero);
        ASSERT_TRUE(v.EsViajeExistente);
        QCoreApplication::processEvents();
        residentes.push_back(Residente());
        enUso.push_back(EnUso());
    }
    // The last ten cycles: the resident size stays within a small band, and
    // the heap keeps no more than the database's page cache may still take.
    const auto [menor, mayor] = std::minmax_element(residentes.begin() + 10, residentes.end());
    EXPECT_LE(*mayor - *menor, kBanda) << "residente (KB): " << Kb(residentes);
    EXPECT_LE(enUso.back() - enUso[10], kBanda) << "en uso (KB): " << Kb(enUso);
}

// The same with the window on the screen, as the program starts it: the
// images the style keeps of what it painted (each section of the lists'
// headers at its width, which each trip's texts set) stay within the
// program's bound of them, once that has filled.
TEST_F(MemoriaDeLaVentana, VeinticincoCiclosConLaVentanaALaVistaNoHacenCrecerLaMemoria)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "medida de memoria sin sentido bajo AddressSanitizer";
#endif
    const int limiteAnterior = QPixmapCache::cacheLimit();
    memoria::AcotaCacheDeDibujos();
    crece_demo::CreceArchivo(base_->ruta(), 1000);
    frmReparto& v = Carga();
    v.show();
    std::vector<qint64> enUso;
    for (int ciclo = 0; ciclo < 25; ++ciclo) {
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        const QString numero = QString::number(100 + ciclo);
        Valida("NUMERO", numero);
        const long enLista = v.ListView1->ListItems().Count();
        ASSERT_GT(enLista, 500);
        ASSERT_EQ(MarcaDelPozo(v, 10, enLista / 10), 10);
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        ASSERT_FALSE(v.HuboError);
        Valida("NUMERO", numero);
        ASSERT_TRUE(v.EsViajeExistente);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        enUso.push_back(EnUso());
    }
    QPixmapCache::setCacheLimit(limiteAnterior);
    EXPECT_LE(enUso.back() - enUso[14], kBanda) << "en uso (KB): " << Kb(enUso);
}

} // namespace
