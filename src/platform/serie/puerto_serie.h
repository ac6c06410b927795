#pragma once
// Numbered serial ports over termios, as the order-ticket printers are
// driven: 9600 baud, 8 data bits, no parity, 1 stop bit, no handshaking and
// raw output (the bytes go out as given; 0A is never turned into 0D 0A).
// Port n is the device named by the environment variable REPARTO_COM<n>
// when it is set, else /dev/ttyS<n-1>. A write that the device does not take
// within the time limit fails instead of hanging.
//
//   serie::PuertoSerie puerto;
//   puerto.setCommPort(2);
//   puerto.setPortOpen(true);   // raises 8002 when the device cannot be opened
//   puerto.Output("texto\n");
//   puerto.setPortOpen(false);
//
// Failures raise vb::ErrorVB with the numbers below; the description names
// the device and the system's reason.

#include <QByteArray>
#include <QString>

namespace serie {

inline constexpr long kErrorPropiedadNoValida = 380; // a port number below 1
inline constexpr long kErrorPuertoEnUso = 8000;      // port changed while open
inline constexpr long kErrorPuertoNoValido = 8002;   // the device cannot be opened as a serial port
inline constexpr long kErrorYaAbierto = 8005;        // opened twice
inline constexpr long kErrorPuertoCerrado = 8018;    // output on a closed port
inline constexpr long kErrorEscritura = 57;          // write failed or timed out

// How long a write may wait for the device to take its bytes.
inline constexpr int kEsperaEscrituraMs = 5000;

// The device of port `puerto` (1 is the first).
QString DispositivoPuerto(int puerto);

class PuertoSerie {
public:
    PuertoSerie() = default;
    ~PuertoSerie();
    PuertoSerie(const PuertoSerie&) = delete;
    PuertoSerie& operator=(const PuertoSerie&) = delete;

    // The port number; kept after closing. 1 until set.
    int CommPort() const { return puerto_; }
    void setCommPort(int puerto);

    bool PortOpen() const { return descriptor_ >= 0; }
    // Opening sets the line up (speed, framing, raw mode); closing waits
    // for the bytes still queued, at most the write time limit.
    void setPortOpen(bool abrir);

    // Sends the bytes, all of them or an error.
    void Output(const QByteArray& bytes);

    // The write time limit in milliseconds.
    int EsperaEscritura() const { return esperaMs_; }
    void setEsperaEscritura(int ms) { esperaMs_ = ms; }

private:
    void Abre();
    void Cierra();

    int puerto_ = 1;
    int descriptor_ = -1;
    QString dispositivo_;
    int esperaMs_ = kEsperaEscrituraMs;
};

} // namespace serie
