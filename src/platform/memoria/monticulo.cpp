#include "platform/memoria/monticulo.h"

#include <QBackingStore>
#include <QImage>
#include <QPixmapCache>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace memoria {

void AcotaCacheDeDibujos()
{
    QPixmapCache::setCacheLimit(kCacheDibujosKb);
}

#if defined(__linux__) && defined(__GLIBC__)

namespace {

// Heaps grow this much at a time (glibc's own step is 128 KB).
constexpr int kPaso = 8 * 1024 * 1024;

std::uintptr_t Pagina() { return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)); }

// Huge pages for [inicio, fin) where the system gives them on request;
// refused (an older kernel, huge pages off) the memory stays as it was.
void PaginasGrandes(std::uintptr_t inicio, std::uintptr_t fin)
{
    const std::uintptr_t pagina = Pagina();
    inicio = (inicio + pagina - 1) & ~(pagina - 1);
    fin &= ~(pagina - 1);
    if (fin > inicio)
        ::madvise(reinterpret_cast<void*>(inicio), fin - inicio, MADV_HUGEPAGE);
}

// The writable mapping that holds `direccion`, from the process's own map.
bool Mapeo(std::uintptr_t direccion, std::uintptr_t& inicio, std::uintptr_t& fin)
{
    std::FILE* mapas = std::fopen("/proc/self/maps", "re");
    if (!mapas)
        return false;
    bool hallado = false;
    char linea[512];
    while (!hallado && std::fgets(linea, sizeof linea, mapas)) {
        unsigned long desde = 0;
        unsigned long hasta = 0;
        char permisos[5] = {};
        if (std::sscanf(linea, "%lx-%lx %4s", &desde, &hasta, permisos) != 3)
            continue;
        if (direccion >= desde && direccion < hasta) {
            hallado = permisos[0] == 'r' && permisos[1] == 'w';
            inicio = desde;
            fin = hasta;
            break;
        }
    }
    std::fclose(mapas);
    return hallado;
}

} // namespace

void PreparaMonticuloPrincipal()
{
    // As glibc itself comes to once a large block has been freed (the report
    // painter sets the same): blocks under 32 MB come from the heap. The
    // trim threshold stays glibc's 128 KB: a thread's heap, at most 64 MB,
    // could never give memory back above a larger one.
    mallopt(M_MMAP_THRESHOLD, kBloqueGrande);
    // Also a new thread's arena starts this size, writable at once.
    mallopt(M_TOP_PAD, kPaso);
    // A block larger than the heap's free top makes it grow now, by the
    // step; huge pages from that free top on.
    void* const tope = ::sbrk(0);
    if (tope == reinterpret_cast<void*>(-1))
        return;
#if __GLIBC_PREREQ(2, 33)
    const std::size_t libre = mallinfo2().keepcost;
#else
    const std::size_t libre = static_cast<std::size_t>(mallinfo().keepcost);
#endif
    const auto antes = reinterpret_cast<std::uintptr_t>(tope) - libre;
    void* bloque = std::malloc(libre + 64 * 1024);
    if (bloque)
        static_cast<volatile char*>(bloque)[0] = 0;
    std::free(bloque);
    const auto despues = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (despues > antes)
        PaginasGrandes(antes, despues);
}

void PreparaArenaDelHilo()
{
    void* muestra = std::malloc(64);
    if (!muestra)
        return;
    static_cast<volatile char*>(muestra)[0] = 0;
    const auto direccion = reinterpret_cast<std::uintptr_t>(muestra);
    std::free(muestra);
    std::uintptr_t inicio = 0;
    std::uintptr_t fin = 0;
    // The arena's whole mapping: what it has touched so far is a few pages.
    if (Mapeo(direccion, inicio, fin))
        PaginasGrandes(inicio, fin);
}

void PreparaPrimeraPintura(QWidget& ventana)
{
    QBackingStore* almacen = ventana.backingStore();
    if (!almacen || !ventana.windowHandle())
        return;
    const QSize tamano = ventana.windowHandle()->size();
    if (tamano.isEmpty())
        return;
    // The same size the first paint asks for, so that it keeps this image.
    if (almacen->size() != tamano)
        almacen->resize(tamano);
    const QPaintDevice* dispositivo = almacen->paintDevice();
    if (!dispositivo || dispositivo->devType() != QInternal::Image)
        return;
    // Read only: a written QImage would copy shared memory away.
    const auto* imagen = static_cast<const QImage*>(dispositivo);
    const auto inicio = reinterpret_cast<std::uintptr_t>(imagen->constBits());
    const std::uintptr_t pagina = Pagina();
    const std::uintptr_t desde = inicio & ~(pagina - 1);
    const std::uintptr_t hasta = inicio + static_cast<std::uintptr_t>(imagen->sizeInBytes());
    if (hasta > desde)
        ::madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_POPULATE_WRITE);
}

#else

void PreparaMonticuloPrincipal() {}
void PreparaArenaDelHilo() {}
void PreparaPrimeraPintura(QWidget&) {}

#endif

} // namespace memoria
