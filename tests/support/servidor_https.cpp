#include "support/servidor_https.h"

#include "platform/http/http.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kRutaCierre = QStringLiteral("/__fin_de_lectura__");

} // namespace

CertificadoPrueba::CertificadoPrueba()
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", clave, "-out", certificado, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(120000) || openssl.exitCode() != 0)
        error = QString::fromLocal8Bit(openssl.readAllStandardError()) + openssl.errorString();
}

const CertificadoPrueba& CertificadoPrueba::una()
{
    static CertificadoPrueba certificado;
    return certificado;
}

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
    proceso_.start(QStringLiteral("python3"),
                   QStringList{QStringLiteral(REPARTO_SOURCE_DIR "/tests/support/servidor_https.py"),
                               cert.certificado, cert.clave}
                       + argumentos);
    const QString linea = LeeLinea();
    if (linea.startsWith(QLatin1String("PUERTO ")))
        puerto_ = linea.mid(7).toInt();
}

ServidorPrueba::~ServidorPrueba()
{
    proceso_.kill();
    proceso_.waitForFinished();
}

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
    while (!proceso_.canReadLine())
        if (!proceso_.waitForReadyRead(60000))
            return QString::fromLocal8Bit(proceso_.readAllStandardError());
    return QString::fromUtf8(proceso_.readLine()).trimmed();
}
