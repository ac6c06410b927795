#include "startup/acceso_web.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/curl/lineas_protocolo.h"
#include "platform/http/http.h"
#include "platform/vexanor/cls_ini.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/error.h"
#include "startup/ini_estacion.h"
#include "startup/navegador.h"

#include <QByteArray>
#include <QSysInfo>
#include <QUrl>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Shell-style codes of AbrirEdgeApp: above 32 is success.
constexpr int kCodigoIniciado = 42;
constexpr int kCodigoSinPrograma = 31;

// The back end waits up to 5 s for the name and 5 s for the connection, then
// 10 s to send and 30 s to receive: libcurl's connect phase covers the first
// two, its whole-transfer limit all four.
constexpr long kEsperaConexionMs = 5000 + 5000;
constexpr long kEsperaTotalMs = 5000 + 5000 + 10000 + 30000;

QString& certificadosVexaCore()
{
    static QString archivo;
    return archivo;
}

QString NombreEquipo()
{
    const QString nombre = qEnvironmentVariable("COMPUTERNAME");
    return nombre.isEmpty() ? QSysInfo::machineHostName() : nombre;
}

// Why `direccion` is not a bare https origin ("https://host[:port]": no
// user, path, query or fragment), in the operator's words; empty when it is.
QString MotivoNoOrigenHttps(const QString& direccion)
{
    const QString soloOrigen = QStringLiteral(" (solo se admite https://servidor[:puerto])");
    const QUrl url(direccion, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("no es una direccion valida");
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("no es https");
    if (!url.userInfo().isEmpty())
        return QStringLiteral("lleva usuario o clave") + soloOrigen;
    if (!(url.path().isEmpty() || url.path() == QLatin1String("/")))
        return QStringLiteral("lleva la ruta ") + url.path() + soloOrigen;
    if (url.hasQuery())
        return QStringLiteral("lleva una consulta (?") + url.query() + QLatin1Char(')') + soloOrigen;
    if (url.hasFragment())
        return QStringLiteral("lleva un fragmento (#") + url.fragment() + QLatin1Char(')') + soloOrigen;
    return {};
}

// "https://host:port" in one spelling, or empty when `direccion` is not a
// bare https origin.
QString OrigenHttps(const QString& direccion)
{
    if (!MotivoNoOrigenHttps(direccion).isEmpty())
        return {};
    const QUrl url(direccion, QUrl::StrictMode);
    return QStringLiteral("https://") + url.host().toLower() + QLatin1Char(':')
           + QString::number(url.port(443));
}

// Why the credentials may not go to `base`; empty when they may.
QString MotivoDestinoNoPermitido(const QString& base)
{
    const QString configurado = ServidorVexaCore();
    if (configurado.isEmpty())
        return QStringLiteral("no hay direccion de VexaCore configurada en este puesto "
                              "(tb417mw.ini, [VexaGestion] ServidorVexaCore).");
    if (const QString motivo = MotivoNoOrigenHttps(configurado); !motivo.isEmpty()) {
        // A user and password written into the address are not shown.
        const QUrl url(configurado);
        const QString mostrado = url.userInfo().isEmpty() ? configurado : url.toString(QUrl::RemoveUserInfo);
        return QStringLiteral("la direccion de VexaCore configurada ") + motivo + QStringLiteral(": ") + mostrado;
    }
    if (OrigenHttps(base) != OrigenHttps(configurado))
        return QStringLiteral("las claves solo se envian por https a la direccion de VexaCore "
                              "configurada: ") + configurado;
    return {};
}

// POSTs `cuerpo` to `direccion`; the status, with the answer in `respuesta`.
// An error that kept the answer from arriving raises a VB error with
// libcurl's description.
long EnviaPost(const QString& direccion, const QByteArray& cuerpo, QByteArray& respuesta)
{
    http::Solicitud solicitud;
    solicitud.url = direccion;
    solicitud.metodo = "POST";
    solicitud.cuerpo = cuerpo;
    solicitud.encabezados = {"Content-Type: application/x-www-form-urlencoded; charset=utf-8",
                             "Accept: text/plain", "Expect:"};
    solicitud.soloHttps = true;
    solicitud.esperaConexionMs = kEsperaConexionMs;
    solicitud.esperaTotalMs = kEsperaTotalMs;
    solicitud.certificados = certificadosVexaCore();
    const http::Respuesta r = http::Envia(solicitud);
    respuesta = r.cuerpo;
    return r.status;
}

QString DescripcionDe(const std::exception& e)
{
    if (const auto* vbError = dynamic_cast<const vb::ErrorVB*>(&e))
        return vbError->Description;
    return QString::fromLocal8Bit(e.what());
}

} // namespace

QString ServidorVexaCore()
{
    QString direccion = gIni->LeerIni(QLatin1String(kArchivoIniEstacion),
                                      QStringLiteral("VexaGestion"),
                                      QStringLiteral("ServidorVexaCore"))
                            .trimmed();
    if (direccion.endsWith(QLatin1Char('/')))
        direccion.chop(1);
    return direccion;
}

void EstableceCertificadosVexaCore(const QString& archivoPem)
{
    certificadosVexaCore() = archivoPem;
}

bool AbrirModuloWeb(const QString& Texto, bool MostrarMensajes)
{
    try {
        const QString url = ExtraerUrlApp(Texto);
        if (url.isEmpty() || !url.contains(QLatin1String("directo=1"), Qt::CaseInsensitive))
            return false;
        const QString base = ObtenerBaseUrl(url);
        const QString modulo = ObtenerModulo(url);
        if (base.isEmpty() || modulo.isEmpty())
            return false;

        const QString sesion = NombrePrograma() + QLatin1Char('|') + gUsuarioLogeado
                               + QLatin1Char('|') + NombreEquipo();
        QString mensaje;
        if (!AbrirConTicket(base, modulo, gDB->gServidor, gDB->gDBName, gDB->gUsuario,
                            gDB->gUserPassWord, gUsuarioLogeado, gPasswordUsuario, sesion, mensaje)
            && MostrarMensajes)
            vb::MsgBox(mensaje, vb::vbCritical, QStringLiteral("VexaCore"));
        return true;
    } catch (const std::exception& e) {
        if (MostrarMensajes)
            vb::MsgBox(QStringLiteral("No se pudo abrir VexaCore.") + kCrLf + DescripcionDe(e),
                       vb::vbCritical, QStringLiteral("VexaCore"));
        return true;
    }
}

bool AbrirConTicket(const QString& serverBaseUrl, const QString& modulo,
                    const QString& servidor, const QString& baseDatos,
                    const QString& usuarioSql, const QString& passwordSql,
                    const QString& usuarioSistema, const QString& passwordSistema,
                    const QString& nombreSesion, QString& Mensaje)
{
    Mensaje.clear();
    try {
        QString base = serverBaseUrl.trimmed();
        const QString mod = modulo.trimmed();
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);

        const std::pair<const QString*, const char*> requeridos[] = {
            {&base, "Falta serverBaseUrl."},
            {&mod, "Falta modulo."},
            {&servidor, "Falta servidor SQL."},
            {&baseDatos, "Falta base de datos."},
            {&usuarioSql, "Falta usuario SQL."},
            {&passwordSql, "Falta clave SQL."},
            {&usuarioSistema, "Falta usuario del sistema."},
            {&passwordSistema, "Falta clave del sistema."},
        };
        for (const auto& [valor, falta] : requeridos) {
            if (valor->trimmed().isEmpty()) {
                Mensaje = QString::fromLatin1(falta);
                return false;
            }
        }

        const QString ticket = SolicitarTicket(base, mod, servidor, baseDatos, usuarioSql,
                                               passwordSql, usuarioSistema, passwordSistema,
                                               nombreSesion, Mensaje);
        if (ticket.isEmpty()) {
            if (Mensaje.isEmpty())
                Mensaje = QStringLiteral("VexaCore no devolvio ticket.");
            return false;
        }

        const QString pagina = base + QStringLiteral("/kt5/consume?t=") + CodificarURL(ticket);
        const int codigo = AbrirEdgeApp(pagina);
        if (codigo > 32)
            return true;
        Mensaje = QStringLiteral("No se pudo abrir VexaCore en modo app de Edge.") + kCrLf
                  + QStringLiteral("URL: ") + pagina + kCrLf
                  + QStringLiteral("Comando: msedge --app=") + pagina + kCrLf
                  + QStringLiteral("Codigo ShellExecute: ") + QString::number(codigo);
        return false;
    } catch (const std::exception& e) {
        Mensaje = QStringLiteral("No se pudo abrir VexaCore.") + kCrLf + DescripcionDe(e);
        return false;
    }
}

QString SolicitarTicket(const QString& serverBaseUrl, const QString& modulo,
                        const QString& servidor, const QString& baseDatos,
                        const QString& usuarioSql, const QString& passwordSql,
                        const QString& usuarioSistema, const QString& passwordSistema,
                        const QString& nombreSesion, QString& Mensaje)
{
    const QString direccion = serverBaseUrl + QStringLiteral("/api/kt5/auth-ticket");
    const auto falla = [&](const QString& detalle) {
        Mensaje = QStringLiteral("No se pudo solicitar el ticket a VexaCore.") + kCrLf
                  + QStringLiteral("URL: ") + direccion + kCrLf + QStringLiteral("Modulo: ")
                  + modulo + kCrLf + QStringLiteral("Base: ") + servidor + QStringLiteral(" / ")
                  + baseDatos + kCrLf + QStringLiteral("Detalle: ") + detalle;
        return QString();
    };

    const QString noPermitido = MotivoDestinoNoPermitido(serverBaseUrl);
    if (!noPermitido.isEmpty())
        return falla(noPermitido);

    std::vector<std::pair<const char*, const QString*>> campos = {
        {"servidor", &servidor},
        {"baseDatos", &baseDatos},
        {"usuarioSql", &usuarioSql},
        {"passwordSql", &passwordSql},
        {"usuarioSistema", &usuarioSistema},
        {"passwordSistema", &passwordSistema},
        {"modulo", &modulo},
    };
    if (!nombreSesion.trimmed().isEmpty())
        campos.emplace_back("nombreSesion", &nombreSesion);
    // No field holds a control character: each goes whole or the request
    // does not go (the message names the field, never its value).
    QString cuerpo;
    for (const auto& [nombre, valor] : campos) {
        const QString rechazo = protocolo::Rechazo(QStringLiteral("el campo ") + QLatin1String(nombre), *valor);
        if (!rechazo.isEmpty())
            return falla(rechazo);
        if (!cuerpo.isEmpty())
            cuerpo += QLatin1Char('&');
        cuerpo += QLatin1String(nombre) + QLatin1Char('=') + CodificarURL(*valor);
    }

    QByteArray respuesta;
    long status = 0;
    try {
        status = EnviaPost(direccion, cuerpo.toLatin1(), respuesta);
    } catch (const std::exception& e) {
        return falla(DescripcionDe(e));
    }

    const QString texto = QString::fromUtf8(respuesta).trimmed();
    if (status < 200 || status > 299) {
        Mensaje = MensajeErrorTicket(static_cast<int>(status), direccion, serverBaseUrl, modulo,
                                     servidor, baseDatos, usuarioSistema, texto.left(500));
        return {};
    }
    return texto;
}

QString MensajeErrorTicket(int status, const QString& urlLlamada, const QString& serverBaseUrl,
                           const QString& modulo, const QString& servidor,
                           const QString& baseDatos, const QString& usuarioSistema,
                           const QString& respuesta)
{
    QString pista;
    if (status == 400)
        pista = QStringLiteral("La solicitud llego a VexaCore, pero algun dato enviado no es "
                               "valido. Revisar nombres de campos y modulo.");
    else if (status == 401 || status == 403)
        pista = QStringLiteral("VexaCore rechazo las credenciales o permisos. Revisar "
                               "usuario/clave del sistema y credenciales SQL.");
    else if (status == 404)
        pista = QStringLiteral("No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y "
                               "que VexaCore tenga publicado POST /api/kt5/auth-ticket.");
    else if (status == 405)
        pista = QStringLiteral("El endpoint existe, pero no acepta POST. Revisar la ruta "
                               "/api/kt5/auth-ticket en VexaCore.");
    else if (status >= 500 && status <= 599)
        pista = QStringLiteral("VexaCore recibio la solicitud pero fallo del lado servidor. "
                               "Revisar logs de VexaCore.");
    else
        pista = QStringLiteral("Revisar respuesta HTTP y logs de VexaCore.");

    QString mensaje = QStringLiteral("No se pudo obtener el ticket de VexaCore.") + kCrLf + kCrLf
                      + QStringLiteral("HTTP: ") + QString::number(status) + kCrLf
                      + QStringLiteral("URL llamada: ") + urlLlamada + kCrLf
                      + QStringLiteral("URL base: ") + serverBaseUrl + kCrLf
                      + QStringLiteral("Modulo: ") + modulo + kCrLf
                      + QStringLiteral("Servidor/Base SQL: ") + servidor + QStringLiteral(" / ")
                      + baseDatos + kCrLf + QStringLiteral("Usuario sistema: ") + usuarioSistema
                      + kCrLf + kCrLf + QStringLiteral("Pista: ") + pista;
    if (!respuesta.trimmed().isEmpty())
        mensaje += kCrLf + kCrLf + QStringLiteral("Respuesta VexaCore:") + kCrLf + respuesta;
    return mensaje;
}

int AbrirEdgeApp(const QString& pagina)
{
    const QString ruta = RutaEdge();
    const bool iniciado = ruta.isEmpty()
                              ? arrancador().AbreURL(pagina)
                              : arrancador().Inicia(ruta, {QStringLiteral("--app=") + pagina}, nullptr);
    return iniciado ? kCodigoIniciado : kCodigoSinPrograma;
}

QString CodificarURL(const QString& texto)
{
    QString resultado;
    const auto agregaByte = [&](unsigned byte) {
        resultado += QLatin1Char('%')
                     + QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t unidad = texto.at(i).unicode();
        char32_t codigo = unidad;
        // A whole surrogate pair is one character: its four UTF-8 bytes.
        if (QChar::isHighSurrogate(unidad) && i + 1 < texto.size()
            && QChar::isLowSurrogate(texto.at(i + 1).unicode())) {
            codigo = QChar::surrogateToUcs4(unidad, texto.at(i + 1).unicode());
            ++i;
        }
        if ((codigo >= '0' && codigo <= '9') || (codigo >= 'A' && codigo <= 'Z')
            || (codigo >= 'a' && codigo <= 'z') || codigo == '-' || codigo == '.'
            || codigo == '_' || codigo == '~') {
            resultado += QChar(static_cast<char16_t>(codigo));
        } else if (codigo == ' ') {
            resultado += QStringLiteral("%20");
        } else if (codigo < 0x80) {
            agregaByte(codigo);
        } else if (codigo < 0x800) {
            agregaByte(0xC0 | (codigo >> 6));
            agregaByte(0x80 | (codigo & 0x3F));
        } else if (codigo < 0x10000) {
            // A lone surrogate half is written as its own three bytes.
            agregaByte(0xE0 | (codigo >> 12));
            agregaByte(0x80 | ((codigo >> 6) & 0x3F));
            agregaByte(0x80 | (codigo & 0x3F));
        } else {
            agregaByte(0xF0 | (codigo >> 18));
            agregaByte(0x80 | ((codigo >> 12) & 0x3F));
            agregaByte(0x80 | ((codigo >> 6) & 0x3F));
            agregaByte(0x80 | (codigo & 0x3F));
        }
    }
    return resultado;
}

QString ExtraerUrlApp(const QString& texto)
{
    const qsizetype p = texto.indexOf(QLatin1String("--app="), 0, Qt::CaseInsensitive);
    if (p < 0)
        return {};
    QString resto = texto.mid(p + 6).trimmed();
    if (resto.isEmpty())
        return {};
    const QChar primero = resto.at(0);
    qsizetype fin;
    if (primero == QLatin1Char('"') || primero == QLatin1Char('\'')) {
        resto = resto.mid(1);
        fin = resto.indexOf(primero);
    } else {
        fin = resto.indexOf(QLatin1Char(' '));
    }
    return (fin < 0 ? resto : resto.left(fin)).trimmed();
}

QString ObtenerBaseUrl(const QString& url)
{
    const qsizetype esquema = url.indexOf(QLatin1String("://"));
    if (esquema < 0)
        return {};
    const qsizetype barra = url.indexOf(QLatin1Char('/'), esquema + 3);
    return barra < 0 ? url : url.left(barra);
}

QString ObtenerModulo(const QString& url)
{
    const QString base = ObtenerBaseUrl(url);
    if (base.isEmpty())
        return {};
    QString modulo = url.mid(base.size());
    if (modulo.startsWith(QLatin1Char('/')))
        modulo.remove(0, 1);
    for (const QChar corte : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype p = modulo.indexOf(corte);
        if (p >= 0)
            modulo.truncate(p);
    }
    return modulo.trimmed();
}
