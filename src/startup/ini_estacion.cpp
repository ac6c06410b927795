#include "startup/ini_estacion.h"

#include "data/ajustes_instalacion.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "platform/vexanor/cls_sistema.h"
#include "startup/parametros.h"

#include <limits>

namespace {

QString Lee(const QString& seccion, const char* clave, const QString& defecto)
{
    return gIni->LeerIni(QLatin1String(kArchivoIniEstacion), seccion, QLatin1String(clave), defecto);
}

QString SeccionTema(const QString& usuarioWindows, const QString& nombreBD, const char* sufijo)
{
    return usuarioWindows.toUpper() + QLatin1Char('_') + nombreBD.toUpper() + QLatin1String(sufijo);
}

// A numeric key of the window style and the values it can take (read by
// vb::NumeroDeAjuste): text that does not start with a number reads 0; a
// value outside them is ignored as a missing key is (the default is used),
// unless the key takes the nearest end instead.
struct ClaveNumerica {
    const char* clave;
    vb::RangoAjuste rango;
};

// Interface font size in points. The font rule restyles only controls of
// 12 points or less (larger ones are headings, kept as designed); a larger
// size outgrows them and overlaps the captions of the windows' fixed
// layout, so an operator who asks for more gets the largest there is. Below
// 6 points letters cannot be read.
constexpr ClaveNumerica kTamanioFuente{"FontSize", {6, 12, 9, true}};
// Toolbar style handed to the windows' toolbars: a whole number of its type.
constexpr ClaveNumerica kBarrasPlanas{"FlatToolbars", {-32768, 32767, 1}};
// Colour theme: any whole number (0 to 4 pick a palette, the rest the
// default one).
constexpr ClaveNumerica kEstilos{"Styles", {-32768, 32767, 4}};

double LeeNumero(const QString& seccion, const ClaveNumerica& c)
{
    return vb::NumeroDeAjuste(Lee(seccion, c.clave, QString::number(c.rango.reserva)), c.rango);
}

QString Entorno(const char* nombre, const QString& defecto)
{
    const QString valor = qEnvironmentVariable(nombre);
    return valor.isEmpty() ? defecto : valor;
}

} // namespace

QString ClaveEstacion(const QString& nombrePC, const QString& usuarioWindows)
{
    const QString clave = nombrePC.toUpper() + QLatin1Char('|') + usuarioWindows.toUpper();
    return clave.trimmed().size() > 50 ? clave.left(50) : clave;
}

QString ClaveEstacion()
{
    return ClaveEstacion(gSistema->NombrePC(), gSistema->UsuarioWindows());
}

QString SeccionBaseDeDatos(const QString& nombrePC, const QString& usuarioWindows)
{
    return nombrePC.toUpper() + QLatin1Char('|') + usuarioWindows.toUpper()
           + QLatin1String("BaseDeDatos");
}

QString UsuarioBDPorDefecto()
{
    return Entorno("REPARTO_USUARIO_BD",
                   AjusteInstalacion(QStringLiteral("UsuarioBDPorDefecto"), QStringLiteral("Sorvani")));
}

QString ClaveBDPorDefecto()
{
    return Entorno("REPARTO_CLAVE_BD",
                   ClaveInstalacion(QStringLiteral("ClaveBDPorDefecto"), QStringLiteral("pelmazo")));
}

ConexionEstacion LeeConexionEstacion(const QString& nombrePC, const QString& usuarioWindows)
{
    const QString seccion = SeccionBaseDeDatos(nombrePC, usuarioWindows);
    const clsFunciones& f = *gFunciones;
    auto limpia = [&f](const QString& valor) { return f.QuitaCaracteres(valor, QStringLiteral("|")); };
    ConexionEstacion c;
    c.servidor = limpia(Lee(seccion, "Servidor", QString()));
    c.dbName = limpia(Lee(seccion, "DbName", QString()));
    // A stored value is enciphered; a missing one is the default as it
    // stands (enciphering it only to decipher it needs no key).
    auto descifrado = [&](const char* clave, const QString& defecto) {
        const QString guardado = Lee(seccion, clave, QString());
        return guardado.isEmpty() ? defecto : f.Desencripta(guardado);
    };
    c.usuario = limpia(descifrado("Usuario", UsuarioBDPorDefecto()));
    c.password = limpia(descifrado("UserPassWord", ClaveBDPorDefecto()));
    return c;
}

ConexionEstacion LeeConexionEstacion()
{
    return LeeConexionEstacion(gSistema->NombrePC(), gSistema->UsuarioWindows());
}

QString LineaParametrosEstacion(const QString& nombrePC, const QString& usuarioWindows)
{
    const ConexionEstacion c = LeeConexionEstacion(nombrePC, usuarioWindows);
    return LineaParametrosIni(c.servidor, c.dbName, c.usuario, c.password);
}

QString LineaParametrosEstacion()
{
    return LineaParametrosEstacion(gSistema->NombrePC(), gSistema->UsuarioWindows());
}

double LeeFlatToolbars(const QString& claveEstacion)
{
    return LeeNumero(claveEstacion, kBarrasPlanas);
}

QString LeeFuenteTema(const QString& usuarioWindows, const QString& nombreBD)
{
    return Lee(SeccionTema(usuarioWindows, nombreBD, "Font"), "Font", QStringLiteral("Segoe UI"))
        .trimmed();
}

double LeeTamanioFuenteTema(const QString& usuarioWindows, const QString& nombreBD)
{
    return LeeNumero(SeccionTema(usuarioWindows, nombreBD, "FontSize"), kTamanioFuente);
}

qint16 LeeEstilosTema(const QString& usuarioWindows, const QString& nombreBD)
{
    return vb::CInt(vb::Variant(LeeNumero(SeccionTema(usuarioWindows, nombreBD, "Styles"), kEstilos)));
}

bool LeeAplicarSkinMDI()
{
    return Lee(QStringLiteral("VexaGestion"), "AplicarSkinMDI", QStringLiteral("NO"))
               .trimmed()
               .compare(QLatin1String("SI"), Qt::CaseInsensitive)
           == 0;
}

bool LeeMantenerValoresArticulos(const QString& claveEstacion)
{
    // Any number but 0 ticks it; one beyond any number is no setting.
    constexpr vb::RangoAjuste kCualquiera{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), 0};
    return vb::NumeroDeAjuste(Lee(claveEstacion + QLatin1String("LimpiarPantallaDeArticulos"), "Valor",
                                  QStringLiteral("0")),
                              kCualquiera)
           != 0;
}

void GrabaMantenerValoresArticulos(const QString& claveEstacion, bool mantener)
{
    gIni->GrabarIni(QLatin1String(kArchivoIniEstacion),
                    claveEstacion + QLatin1String("LimpiarPantallaDeArticulos"),
                    QStringLiteral("Valor"), mantener ? QStringLiteral("1") : QStringLiteral("0"));
}
