#include "support/servidor_local.h"

#include <QFileInfo>
#include <QJsonDocument>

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

namespace {

// The system's interpreter, which the Debian packages of the servers
// (aiosmtpd, pyftpdlib) serve; another python3 on the PATH may lack them.
QString Interprete()
{
    const QString sistema = QStringLiteral("/usr/bin/python3");
    return QFileInfo::exists(sistema) ? sistema : QStringLiteral("python3");
}

} // namespace

ServidorLocal::ServidorLocal(const QString& script, const QStringList& argumentos)
{
    proceso_.start(Interprete(),
                   QStringList{QStringLiteral(REPARTO_SOURCE_DIR "/tests/support/") + script} + argumentos);
    const QString linea = LeeLinea();
    if (linea.startsWith(QLatin1String("PUERTO ")))
        puerto_ = linea.mid(7).toInt();
}

ServidorLocal::~ServidorLocal()
{
    proceso_.kill();
    proceso_.waitForFinished();
}

bool ServidorLocal::HayLinea(int esperaMs)
{
    if (proceso_.canReadLine())
        return true;
    while (proceso_.waitForReadyRead(esperaMs))
        if (proceso_.canReadLine())
            return true;
    return proceso_.canReadLine();
}

QString ServidorLocal::LeeLinea(int esperaMs)
{
    if (!HayLinea(esperaMs))
        return QString::fromLocal8Bit(proceso_.readAllStandardError());
    return QString::fromUtf8(proceso_.readLine()).trimmed();
}

QJsonObject ServidorLocal::LeeJson(int esperaMs)
{
    if (!HayLinea(esperaMs))
        return {};
    return QJsonDocument::fromJson(proceso_.readLine()).object();
}
