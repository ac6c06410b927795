// SQLite's Unix layer locking through descriptors of our own: its "open",
// "close" and "fcntl" calls (the layer lets a program replace them) are
// wrapped; a lock call on any of SQLite's descriptors of a file becomes an
// open-file-description lock on the one descriptor kept for that file.

#include "platform/ado/cerrojos_sqlite.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace ado {

namespace {

using Abrir = int (*)(const char*, int, int);
using Cerrar = int (*)(int);
using Controlar = int (*)(int, int, ...);

using Archivo = std::pair<dev_t, ino_t>;

struct Cerrojo {
    int descriptor = -1;  // ours, holding the locks; -1 until the first lock
    int abiertos = 0;     // SQLite's descriptors of the file
};

struct Estado {
    std::mutex mutex;
    Abrir abrir = nullptr;
    Cerrar cerrar = nullptr;
    Controlar controlar = nullptr;
    // SQLite's descriptors of regular files, and the file of each.
    std::unordered_map<int, Archivo> suyos;
    std::map<Archivo, Cerrojo> archivos;
    // The kernel refused such locks: SQLite's own calls go through.
    std::atomic<bool> sinDescripcion{false};
};

// Made at the first lock and never destroyed: a connection still open when
// the process returns from main (a static instance of the data layer, made
// before it and so destroyed after it) closes SQLite's files through it on
// its way out. What it holds goes with the process.
Estado& estado()
{
    static Estado* const e = new Estado;
    return *e;
}

// Counts `fd` as one of SQLite's descriptors of its file (mutex held).
// False when it is not a regular file.
bool Cuenta(Estado& e, int fd, Archivo* archivo = nullptr)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const Archivo suyo{st.st_dev, st.st_ino};
    const auto it = e.suyos.find(fd);
    if (it == e.suyos.end() || it->second != suyo) {
        // A number seen before for another file was closed past SQLite.
        if (it != e.suyos.end()) {
            auto anterior = e.archivos.find(it->second);
            if (anterior != e.archivos.end() && --anterior->second.abiertos <= 0) {
                if (anterior->second.descriptor >= 0)
                    e.cerrar(anterior->second.descriptor);
                e.archivos.erase(anterior);
            }
        }
        e.suyos[fd] = suyo;
        ++e.archivos[suyo].abiertos;
    }
    if (archivo)
        *archivo = suyo;
    return true;
}

// A descriptor of the same file as `fd` with a file description of its
// own: opened again through /proc (read and write when it can be), else a
// duplicate of `fd`, which keeps `fd`'s description alive after SQLite
// closes it.
int DescriptorPropio(int fd)
{
    char ruta[40];
    std::snprintf(ruta, sizeof ruta, "/proc/self/fd/%d", fd);
    int propio = ::open(ruta, O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (propio < 0)
        propio = ::open(ruta, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (propio < 0)
        propio = estado().controlar(fd, F_DUPFD_CLOEXEC, 3);
    return propio;
}

// The descriptor that holds the locks of `fd`'s file, opened now when
// needed; -1 when `fd` is no regular file or none can be opened.
int DescriptorDeCerrojo(int fd)
{
    Estado& e = estado();
    const std::lock_guard<std::mutex> bloqueo(e.mutex);
    Archivo archivo;
    if (!Cuenta(e, fd, &archivo))
        return -1;
    Cerrojo& c = e.archivos[archivo];
    if (c.descriptor < 0)
        c.descriptor = DescriptorPropio(fd);
    return c.descriptor;
}

int Abre(const char* ruta, int banderas, int modo)
{
    Estado& e = estado();
    const int fd = e.abrir(ruta, banderas, modo);
    if (fd >= 0) {
        const std::lock_guard<std::mutex> bloqueo(e.mutex);
        Cuenta(e, fd);
    }
    return fd;
}

// SQLite closes its descriptor of a file; with its last one the locks go
// too, as they would with the process's.
int Cierra(int fd)
{
    Estado& e = estado();
    int propio = -1;
    {
        const std::lock_guard<std::mutex> bloqueo(e.mutex);
        if (const auto it = e.suyos.find(fd); it != e.suyos.end()) {
            const auto archivo = e.archivos.find(it->second);
            if (archivo != e.archivos.end() && --archivo->second.abiertos <= 0) {
                propio = archivo->second.descriptor;
                e.archivos.erase(archivo);
            }
            e.suyos.erase(it);
        }
    }
    const int resultado = e.cerrar(fd);
    const int error = errno;
    if (propio >= 0)
        e.cerrar(propio);
    errno = error;
    return resultado;
}

int Controla(int fd, int operacion, ...)
{
    Estado& e = estado();
    va_list argumentos;
    va_start(argumentos, operacion);
    if (operacion != F_GETLK && operacion != F_SETLK && operacion != F_SETLKW) {
        // SQLite's other calls (F_GETFD, F_SETFD) take a whole number.
        const int valor = va_arg(argumentos, int);
        va_end(argumentos);
        return e.controlar(fd, operacion, valor);
    }
    auto* pedido = va_arg(argumentos, struct flock*);
    va_end(argumentos);
    if (!e.sinDescripcion.load(std::memory_order_relaxed)) {
        if (const int propio = DescriptorDeCerrojo(fd); propio >= 0) {
            struct flock f = *pedido;
            f.l_pid = 0;
            const int suya = operacion == F_GETLK ? F_OFD_GETLK : operacion == F_SETLK ? F_OFD_SETLK : F_OFD_SETLKW;
            const int resultado = e.controlar(propio, suya, &f);
            if (resultado == 0 || errno != EINVAL) {
                if (resultado == 0 && operacion == F_GETLK)
                    *pedido = f;
                return resultado;
            }
            // A kernel without such locks (before Linux 3.15).
            e.sinDescripcion.store(true, std::memory_order_relaxed);
        }
    }
    return e.controlar(fd, operacion, pedido);
}

void Instala()
{
    sqlite3_vfs* capa = sqlite3_vfs_find("unix");
    if (!capa || capa->iVersion < 3 || !capa->xSetSystemCall || !capa->xGetSystemCall)
        return;
    Estado& e = estado();
    e.abrir = reinterpret_cast<Abrir>(capa->xGetSystemCall(capa, "open"));
    e.cerrar = reinterpret_cast<Cerrar>(capa->xGetSystemCall(capa, "close"));
    e.controlar = reinterpret_cast<Controlar>(capa->xGetSystemCall(capa, "fcntl"));
    if (!e.abrir || !e.cerrar || !e.controlar)
        return;
    // The close first: a descriptor SQLite opens from now on is counted,
    // and one it opened before is counted at its first lock.
    capa->xSetSystemCall(capa, "close", reinterpret_cast<sqlite3_syscall_ptr>(&Cierra));
    capa->xSetSystemCall(capa, "open", reinterpret_cast<sqlite3_syscall_ptr>(&Abre));
    capa->xSetSystemCall(capa, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&Controla));
}

// Before main: no database is open yet, and no other thread runs.
const struct AlIniciar {
    AlIniciar() { CerrojosSqliteDelProceso(); }
} alIniciar;

} // namespace

void CerrojosSqliteDelProceso()
{
    static std::once_flag una;
    std::call_once(una, Instala);
}

} // namespace ado
