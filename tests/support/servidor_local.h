#pragma once
// The loopback test servers: a python3 script of tests/support started by
// QProcess with its arguments, which prints "PUERTO n" once it listens and
// then one line per thing it saw; ended with the object. The throwaway
// certificate for 127.0.0.1 that the TLS servers use lives here too.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throwaway certificate for 127.0.0.1, made once for the whole program.
struct CertificadoPrueba {
    QTemporaryDir carpeta;
    QString certificado = carpeta.filePath(QStringLiteral("cert.pem"));
    QString clave = carpeta.filePath(QStringLiteral("clave.pem"));
    QString error;

    CertificadoPrueba();
    static const CertificadoPrueba& una();
};

class ServidorLocal {
public:
    // Starts tests/support/`script` with the arguments and waits for its port.
    ServidorLocal(const QString& script, const QStringList& argumentos);
    ~ServidorLocal();
    ServidorLocal(const ServidorLocal&) = delete;
    ServidorLocal& operator=(const ServidorLocal&) = delete;

    int puerto() const { return puerto_; }
    bool escucha() const { return puerto_ > 0; }
    // The server's next line (waits up to `esperaMs`); the standard error's
    // text when none comes.
    QString LeeLinea(int esperaMs = 60000);
    // The next line read as a JSON object; empty when none came in time.
    QJsonObject LeeJson(int esperaMs = 60000);
    // Whether a line arrives within `esperaMs`.
    bool HayLinea(int esperaMs);

private:
    QProcess proceso_;
    int puerto_ = 0;
};
