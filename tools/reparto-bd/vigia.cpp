#include "vigia.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Orders on the pipe: 'V' + path + NUL watches a file, 'L' says the work is done.
constexpr char kVigila = 'V';
constexpr char kListo = 'L';
constexpr std::size_t kLargoRuta = 4096;

// The watcher, in the child of a process that may hold threads: only calls
// that are safe there (read, unlink, _exit).
[[noreturn]] void Vigia(int lectura, int aviso)
{
    struct sigaction ignorar {};
    ignorar.sa_handler = SIG_IGN;
    // Ctrl-C and a hang-up reach the whole group: the watcher stays to clean up.
    for (const int senal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        ::sigaction(senal, &ignorar, nullptr);
    // A session of its own: a kill of the whole process group (a stopped
    // job, a service, a closed session) does not take the watcher with it.
    ::setsid();
    // Only now may the work start: told before, a group kill could end the
    // watcher before it stood apart.
    const char aparte = kListo;
    while (::write(aviso, &aparte, 1) < 0 && errno == EINTR) {
    }
    ::close(aviso);
    // Holding the caller's terminal or pipes open would keep whoever reads
    // them waiting.
    for (int fd = 0; fd <= 2; ++fd)
        if (fd != lectura)
            ::close(fd);

    static char ruta[kLargoRuta + 16];
    std::size_t largo = 0;
    bool enRuta = false;
    bool hayRuta = false;
    bool listo = false;
    char bloque[512];
    for (;;) {
        const ssize_t n = ::read(lectura, bloque, sizeof bloque);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = bloque[i];
            if (enRuta) {
                if (c == '\0') {
                    enRuta = false;
                    hayRuta = largo > 0 && largo < kLargoRuta;
                } else if (largo < kLargoRuta) {
                    // A longer path is no path: never a cut one.
                    ruta[largo++] = c;
                }
            } else if (c == kVigila) {
                enRuta = true;
                hayRuta = false;
                largo = 0;
            } else if (c == kListo) {
                listo = true;
            }
        }
    }
    if (!listo && hayRuta) {
        ruta[largo] = '\0';
        ::unlink(ruta);
        for (const char* sufijo : {"-wal", "-shm", "-journal"}) {
            std::size_t j = 0;
            for (; sufijo[j]; ++j)
                ruta[largo + j] = sufijo[j];
            ruta[largo + j] = '\0';
            ::unlink(ruta);
        }
    }
    ::_exit(0);
}

} // namespace

VigiaProvisoria::VigiaProvisoria()
{
    // A watcher that is gone makes a write fail, not end this process.
    ::signal(SIGPIPE, SIG_IGN);
    int tubo[2];
    int aviso[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return;
    if (::pipe2(aviso, O_CLOEXEC) != 0) {
        ::close(tubo[0]);
        ::close(tubo[1]);
        return;
    }
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[1]);
        ::close(aviso[0]);
        Vigia(tubo[0], aviso[1]);
    }
    ::close(tubo[0]);
    ::close(aviso[1]);
    if (hijo < 0) {
        ::close(tubo[1]);
        ::close(aviso[0]);
        return;
    }
    // The watcher stands in its own session before anything is made.
    char c = 0;
    while (::read(aviso[0], &c, 1) < 0 && errno == EINTR) {
    }
    ::close(aviso[0]);
    vigia_ = hijo;
    escritura_ = tubo[1];
}

VigiaProvisoria::~VigiaProvisoria()
{
    if (escritura_ >= 0)
        ::close(escritura_);
    if (vigia_ > 0)
        while (::waitpid(vigia_, nullptr, 0) < 0 && errno == EINTR) {
        }
}

void VigiaProvisoria::Vigila(const QString& ruta)
{
    Envia(kVigila, QFile::encodeName(ruta) + '\0');
}

void VigiaProvisoria::Listo()
{
    Envia(kListo);
}

void VigiaProvisoria::Envia(char orden, const QByteArray& datos)
{
    if (escritura_ < 0)
        return;
    const QByteArray mensaje = orden + datos;
    const char* p = mensaje.constData();
    qsizetype falta = mensaje.size();
    while (falta > 0) {
        const ssize_t n = ::write(escritura_, p, std::size_t(falta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        falta -= n;
    }
}
