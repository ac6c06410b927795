#pragma once
// The loopback HTTPS server of the tests (servidor_https.py beside this
// file), started by the test that needs it with a throwaway certificate for
// 127.0.0.1, and stopped when the object goes.

#include "support/servidor_local.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class ServidorPrueba {
public:
    // One route: the requests whose path begins with `prefijo`.
    struct Ruta {
        QString prefijo;
        int status = 200;
        QByteArray cuerpo;
        QByteArray tipo = "text/plain; charset=utf-8";
        bool calla = false;  // never answers
    };

    // Answers every request with one status and body.
    ServidorPrueba(int status, const QString& cuerpo);
    // Answers by the first route whose prefix the path has; 404 otherwise.
    explicit ServidorPrueba(const QList<Ruta>& rutas);
    ~ServidorPrueba();
    ServidorPrueba(const ServidorPrueba&) = delete;
    ServidorPrueba& operator=(const ServidorPrueba&) = delete;

    QString base() const { return QStringLiteral("https://127.0.0.1:") + QString::number(puerto_); }
    bool escucha() const { return puerto_ > 0; }
    // The next request the server got (waits for it).
    QJsonObject Solicitud();
    // The paths of every request received so far: a closing request is
    // sent and the paths before it are read, so none is missed.
    QStringList RutasRecibidas();

private:
    void Inicia(const QStringList& argumentos);
    QString LeeLinea();

    QTemporaryDir carpeta_;
    std::unique_ptr<ServidorLocal> servidor_;
    int puerto_ = 0;
};
