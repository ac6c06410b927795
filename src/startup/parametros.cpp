/*
 * Builds and reads the text of "@Name=value;" items that carries connection, user and cash
 * register from one program to another. The three writers (launcher, shortcut, stored connection)
 * join their values into one line. LeeLineaParametros takes such a line apart by calling
 * LeeItemParametro once per item, and PasswordUsuarioDe then turns the result into the password to
 * keep. ObtieneIP separately cuts the host out of a server value. Nothing is shared between calls,
 * but writers and reader must agree on item names and on the closing ";".
 */
#include "startup/parametros.h"

namespace {

constexpr Qt::CaseSensitivity ci = Qt::CaseInsensitive;

QString Limpia(QString valor)
{
    // Drops inner equals signs as well as the leading one: " = a=b " gives "ab".
    return valor.remove(QLatin1Char('=')).trimmed();
}

} // namespace

std::optional<QString> LeeItemParametro(const QString& linea, const QString& item,
                                        bool* sinPuntoYComa)
{
    const qsizetype p = linea.indexOf(item, 0, ci);
    // An empty item would be found at position 0, so it is turned away as absent.
    if (p < 0 || item.isEmpty())
        return std::nullopt;
    const qsizetype desde = p + item.size();
    const qsizetype fin = linea.indexOf(QLatin1Char(';'), p);
    if (fin < 0) {
        // Only ever set, not cleared, so one flag can collect the result of several reads.
        if (sinPuntoYComa)
            *sinPuntoYComa = true;
        // The extra parameter may close the string: its next 19 characters.
        if (item.compare(QLatin1String("@ParametroAdicional"), ci) == 0)
            return Limpia(linea.mid(desde, 19));
        // Present but unclosed is not the same as absent: callers' value_or defaults do not apply,
        // so an unclosed "@Caja" reads empty, not "1".
        return QString();
    }
    return Limpia(linea.mid(desde, fin - desde));
}

ParametrosLinea LeeLineaParametros(const QString& linea)
{
    ParametrosLinea p;
    bool falta = false;
    auto lee = [&](const char* item) {
        return LeeItemParametro(linea, QLatin1String(item), &falta);
    };
    p.parametroAdicional = lee("@ParametroAdicional").value_or(QString());
    p.menu = lee("@Menu").value_or(QString());
    p.servidor = lee("@Server").value_or(QString());
    p.dbName = lee("@DbName").value_or(QString());
    p.usuario = lee("@Usuario").value_or(QString());
    p.usuarioLogeado = lee("@UsuarioLogeado").value_or(QString());
    // Also covers an item that is present but blank, as LineaParametrosAcceso writes it.
    if (p.usuarioLogeado.isEmpty())
        p.usuarioLogeado = p.usuario;
    // Stays optional because PasswordUsuarioDe treats a missing item and an empty password
    // differently.
    p.password = lee("@Password");
    p.caja = lee("@Caja").value_or(QStringLiteral("1"));
    p.faltaPuntoYComa = falta;
    return p;
}

QString PasswordUsuarioDe(const ParametrosLinea& p, const QString& anterior)
{
    if (!p.password)
        return anterior;
    // Database "VENTAS" with password "ventas" gives "* *"; two empty values match as well.
    if (p.password->compare(p.dbName, ci) == 0)
        return QStringLiteral("* *");
    return *p.password;
}

QString LineaParametrosLanzador(const QString& servidor, const QString& dbName,
                                const QString& usuarioLogeado, const QString& passwordUsuario,
                                const QString& parametroAdicional, const QString& caja)
{
    // "@usuario" must stay ahead of "@UsuarioLogeado": the reader takes the first match, and the
    // short name is also the start of the long one. Values go in as they are, so none may contain
    // ";".
    return QStringLiteral(" ; @server=") + servidor + QStringLiteral("; @dbname=") + dbName
           + QStringLiteral("; @usuario=") + usuarioLogeado + QStringLiteral("; @Password=")
           + passwordUsuario + QStringLiteral("; @ParametroAdicional=") + parametroAdicional
           + QStringLiteral("; ") + QLatin1String(kMarcaParametros)
           + QStringLiteral(" ; @UsuarioLogeado = ") + usuarioLogeado
           + QStringLiteral("; @Caja=") + caja + QStringLiteral(";");
}

QString LineaParametrosAcceso(const QString& servidor, const QString& dbName,
                              const QString& usuario)
{
    return QStringLiteral(" ; @server=") + servidor + QStringLiteral("; @dbname=") + dbName
           + QStringLiteral("; @usuario=") + usuario
           + QStringLiteral("; @Password=; @ParametroAdicional=; ")
           + QLatin1String(kMarcaParametros)
           + QStringLiteral(" ; @UsuarioLogeado = ; @Caja=;");
}

QString LineaParametrosIni(const QString& servidor, const QString& dbName,
                           const QString& usuario, const QString& password)
{
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + dbName
           + QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ")
           + password + QStringLiteral("; @ParametroAdicional=; @Caja=1;")
           + QLatin1String(kMarcaParametros);
}

QString ObtieneIP(const QString& Servidor)
{
    QString resultado = Servidor;
    // The prefix goes first, so a ":" inside it is not mistaken for the port: "a:b/central:1500"
    // becomes "central:1500", then "central".
    if (const qsizetype barra = resultado.indexOf(QLatin1Char('/')); barra >= 0)
        resultado = resultado.mid(barra + 1);
    if (const qsizetype dosPuntos = resultado.indexOf(QLatin1Char(':')); dosPuntos >= 0)
        resultado = resultado.left(dosPuntos);
    return resultado;
}
