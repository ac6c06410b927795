#include "platform/serie/puerto_serie.h"

#include "platform/vb/error.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace serie {

namespace {

QString Motivo(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

} // namespace

QString DispositivoPuerto(int puerto)
{
    const QByteArray variable = "REPARTO_COM" + QByteArray::number(puerto);
    if (qEnvironmentVariableIsSet(variable.constData()))
        return qEnvironmentVariable(variable.constData());
    return QStringLiteral("/dev/ttyS") + QString::number(puerto - 1);
}

PuertoSerie::~PuertoSerie()
{
    if (PortOpen())
        Cierra();
}

void PuertoSerie::setCommPort(int puerto)
{
    if (PortOpen())
        vb::Raise(kErrorPuertoEnUso, QStringLiteral("Operation not valid while the port is opened"));
    if (puerto < 1)
        vb::Raise(kErrorPropiedadNoValida);
    puerto_ = puerto;
}

void PuertoSerie::setPortOpen(bool abrir)
{
    if (abrir) {
        if (PortOpen())
            vb::Raise(kErrorYaAbierto, QStringLiteral("Port already open"));
        Abre();
    } else if (PortOpen()) {
        Cierra();
    }
}

void PuertoSerie::Abre()
{
    const QString dispositivo = DispositivoPuerto(puerto_);
    auto falla = [&](int numero, int descriptor) {
        if (descriptor >= 0)
            ::close(descriptor);
        vb::Raise(kErrorPuertoNoValido,
                  QStringLiteral("Invalid port number (COM%1 is %2: %3)").arg(puerto_).arg(dispositivo, Motivo(numero)));
    };

    // Not blocking: the open does not wait for a carrier, and writes wait
    // only as long as the time limit allows.
    const int fd = ::open(dispositivo.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        falla(errno, -1);
    termios t {};
    if (::tcgetattr(fd, &t) != 0)
        falla(errno, fd);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        falla(errno, fd);
    descriptor_ = fd;
    dispositivo_ = dispositivo;
}

void PuertoSerie::Cierra()
{
    // A printer that holds the line would keep close() waiting for the
    // queue to drain: wait a bounded time, then drop what is left.
    QDeadlineTimer limite(esperaMs_);
    int pendientes = 0;
    while (::ioctl(descriptor_, TIOCOUTQ, &pendientes) == 0 && pendientes > 0 && !limite.hasExpired())
        QThread::msleep(10);
    if (pendientes > 0)
        ::tcflush(descriptor_, TCOFLUSH);
    ::close(descriptor_);
    descriptor_ = -1;
}

void PuertoSerie::Output(const QByteArray& bytes)
{
    if (!PortOpen())
        vb::Raise(kErrorPuertoCerrado, QStringLiteral("Operation valid only when the port is open"));
    QDeadlineTimer limite(esperaMs_);
    qsizetype enviados = 0;
    while (enviados < bytes.size()) {
        const ssize_t n = ::write(descriptor_, bytes.constData() + enviados, size_t(bytes.size() - enviados));
        if (n > 0) {
            enviados += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            vb::Raise(kErrorEscritura, QStringLiteral("Device I/O error (%1: %2)").arg(dispositivo_, Motivo(errno)));
        pollfd espera {descriptor_, POLLOUT, 0};
        const int listo = limite.hasExpired() ? 0 : ::poll(&espera, 1, int(limite.remainingTime()));
        if (listo < 0 && errno == EINTR)
            continue;
        if (listo <= 0)
            vb::Raise(kErrorEscritura, QStringLiteral("Device I/O error (%1 did not take the data within %2 ms)")
                                           .arg(dispositivo_)
                                           .arg(esperaMs_));
        if (espera.revents & (POLLERR | POLLHUP | POLLNVAL))
            vb::Raise(kErrorEscritura, QStringLiteral("Device I/O error (%1 is not connected)").arg(dispositivo_));
    }
}

} // namespace serie
