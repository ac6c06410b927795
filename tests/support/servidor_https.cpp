#include "support/servidor_https.h"

#include "platform/http/http.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kRutaCierre = QStringLiteral("/__fin_de_lectura__");

} // namespace

ServidorPrueba::ServidorPrueba(int status, const QString& cuerpo)
{
    Inicia({QString::number(status), cuerpo});
}

ServidorPrueba::ServidorPrueba(const QList<Ruta>& rutas)
{
    QJsonArray lista;
    for (const Ruta& r : rutas)
        lista.append(QJsonObject{{"prefijo", r.prefijo},
                                 {"status", r.status},
                                 {"cuerpo_hex", QString::fromLatin1(r.cuerpo.toHex())},
                                 {"tipo", QString::fromUtf8(r.tipo)},
                                 {"calla", r.calla}});
    const QString archivo = carpeta_.filePath(QStringLiteral("rutas.json"));
    QFile f(archivo);
    if (f.open(QIODevice::WriteOnly))
        f.write(QJsonDocument(lista).toJson());
    f.close();
    Inicia({QStringLiteral("--rutas"), archivo});
}

void ServidorPrueba::Inicia(const QStringList& argumentos)
{
    const auto& cert = CertificadoPrueba::una();
    servidor_ = std::make_unique<ServidorLocal>(QStringLiteral("servidor_https.py"),
                                                QStringList{cert.certificado, cert.clave} + argumentos);
    puerto_ = servidor_->puerto();
}

ServidorPrueba::~ServidorPrueba() = default;

QJsonObject ServidorPrueba::Solicitud()
{
    return QJsonDocument::fromJson(LeeLinea().toUtf8()).object();
}

QStringList ServidorPrueba::RutasRecibidas()
{
    http::Solicitud cierre;
    cierre.url = base() + kRutaCierre;
    cierre.certificados = CertificadoPrueba::una().certificado;
    try {
        http::Envia(cierre);
    } catch (...) {
        return {QStringLiteral("(la solicitud de cierre fallo)")};
    }
    QStringList rutas;
    for (;;) {
        const QJsonObject s = Solicitud();
        const QString ruta = s.value(QStringLiteral("ruta")).toString();
        if (s.isEmpty() || ruta == kRutaCierre)
            return rutas;
        rutas << ruta;
    }
}

QString ServidorPrueba::LeeLinea()
{
    return servidor_->LeeLinea();
}
