/*
 * Works out the style number the toolbar takes from its INI file. SavedToolbarStyle drives the
 * path: it settles the user and the database, from its arguments or else from the command line and
 * the environment, lets FindStylesSection choose a section, reads the number there and passes it
 * through MapSavedStyle. The readers resolve the file name with ResolveIniPath first, so a bare
 * name means the program folder. Nothing here keeps state between calls.
 */
#include "controls/modutildexbar.h"

#include "platform/files/archivos.h"
#include "platform/ini/ini.h"
#include "platform/vb/numero_ajuste.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <cmath>

namespace ModUtilDexBar {

namespace {

const QString kArchivoIni = QStringLiteral("tb417mw.ini");

}  // namespace

// A variable that is unset and one that holds only blanks count the same for the user and host
// names, so either one moves on to the second source.
QString Entorno(const QString& nombreWindows)
{
    const QString nombre = nombreWindows.trimmed().toUpper();
    auto variable = [](const char* n) { return qEnvironmentVariable(n).trimmed(); };
    if (nombre == QLatin1String("USERNAME")) {
        QString v = variable("USER");
        return v.isEmpty() ? variable("LOGNAME") : v;
    }
    if (nombre == QLatin1String("COMPUTERNAME")) {
        QString v = variable("HOSTNAME");
        return v.isEmpty() ? QSysInfo::machineHostName().trimmed() : v;
    }
    // Other names are looked up in upper case, and their value is returned untrimmed;
    // CurrentDbName trims it itself.
    return qEnvironmentVariable(nombre.toLocal8Bit().constData());
}

QString CarpetaPrograma()
{
    return archivos::CarpetaPrograma();
}

QString EnsureTrailingSlash(const QString& path)
{
    // Folders written the Windows way ("\\") are made local.
    QString s = archivos::RutaLocal(path.trimmed());
    // Without this test an empty path would turn into "/", the root folder.
    if (s.isEmpty())
        return s;
    if (!s.endsWith(QLatin1Char('/')) && !s.endsWith(QLatin1Char('\\')))
        s += QLatin1Char('/');
    return s;
}

QString CurrentUserName()
{
    const QString v = Entorno(QStringLiteral("USERNAME")).trimmed();
    return v.isEmpty() ? QStringLiteral("DEFAULT") : v;
}

QString CurrentDbName()
{
    QString v = CommandLineValue(QStringLiteral("@dbname"));
    for (const char* nombre : {"DLX_DBNAME", "GDBNAME", "DBNAME"}) {
        // The test comes before each lookup, so the command line wins over the environment, and an
        // earlier name in the list over a later one.
        if (!v.isEmpty())
            break;
        v = Entorno(QLatin1String(nombre)).trimmed();
    }
    return v.isEmpty() ? QStringLiteral("DEFAULT") : v;
}

QString CommandLineValue(const QString& key)
{
    // The first argument is the program itself. Joining the rest with spaces lets "@dbname = X" be
    // found even when it arrived as three arguments.
    QStringList argumentos = QCoreApplication::arguments();
    if (!argumentos.isEmpty())
        argumentos.removeFirst();
    return CommandLineValue(key, argumentos.join(QLatin1Char(' ')));
}

// Key "@dbname" in the line /x @DBNAME = "Ventas 1"; otra gives Ventas 1: the case is ignored, the
// value is cut at ";" and then loses its quotes. Without a ";" the value runs to the end of the
// line, later arguments included.
QString CommandLineValue(const QString& key, const QString& lineaDada)
{
    const QString linea = lineaDada.trimmed();
    const QString k = key.trimmed().toUpper();
    if (linea.isEmpty() || k.isEmpty())
        return {};
    const int p = linea.toUpper().indexOf(k);
    if (p < 0)
        return {};
    const QString resto = linea.mid(p + k.size()).trimmed();
    // Only the first place where the key occurs is looked at; if no "=" follows it, the answer is
    // empty.
    if (!resto.startsWith(QLatin1Char('=')))
        return {};
    QString valor = resto.mid(1).trimmed();
    const int pc = valor.indexOf(QLatin1Char(';'));
    if (pc >= 0)
        valor = valor.left(pc).trimmed();
    if (valor.size() >= 2 && valor.front() == QLatin1Char('"') && valor.back() == QLatin1Char('"'))
        valor = valor.mid(1, valor.size() - 2);
    return valor.trimmed();
}

QString ResolveIniPath(const QString& file)
{
    const QString f = file.trimmed();
    if (f.isEmpty())
        return f;
    // A name with a separator is taken as a path and used as given.
    if (f.contains(QLatin1Char('/')) || f.contains(QLatin1Char('\\')))
        return f;
    return EnsureTrailingSlash(CarpetaPrograma()) + f;
}

QString ReadIniValue(const QString& file, const QString& section, const QString& key,
                     const QString& defecto)
{
    const QString path = ResolveIniPath(file);
    if (path.isEmpty())
        return defecto;
    // The Windows reader fills a 1024-character buffer: at most 1023 come back,
    // and an empty value counts as none.
    const QString valor = ini::Lee(path, section, key, defecto, 1023);
    return valor.isEmpty() ? defecto : valor;
}

bool NumeroInicial(const QString& texto, int& numero)
{
    // Outside 16 bits the key reads this, which no 16-bit number is.
    constexpr double kFuera = 32768;
    const qint64 n = vb::EnteroDeAjuste(texto, {-32768, 32767, kFuera});
    // numero keeps its old value on this way out: 40000, for one, reads as kFuera and returns
    // false.
    if (n == qint64(kFuera))
        return false;
    numero = int(n);
    return true;
}

// Returns 0 to 99, or -1 when the section gives no usable style; FindStylesSection relies on that
// sign to pass over a candidate. A text with no leading number, such as "abc", counts as 0 and is
// accepted.
int SectionStyle(const QString& file, const QString& section)
{
    if (section.trimmed().isEmpty())
        return -1;
    const QString v = ReadIniValue(file, section, QStringLiteral("Styles"), QString()).trimmed();
    if (v.isEmpty())
        return -1;
    int n = 0;
    if (!NumeroInicial(v, n) || n < 0 || n >= 100)
        return -1;
    return n;
}

QString FirstStylesSection(const QString& file)
{
    const QString path = ResolveIniPath(file);
    if (path.isEmpty())
        return {};
    bool ok = false;
    const QStringList lineas = archivos::LeeLineas(ini::RutaArchivo(path), &ok);
    if (!ok)
        return {};
    for (const QString& leida : lineas) {
        const QString linea = leida.trimmed();
        // The shortest header with a name has three characters, as in "[x]".
        if (linea.size() < 3)
            continue;
        if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
            const QString nombre = linea.mid(1, linea.size() - 2);
            // Only the end of the name is compared: "[PC1|ANAStyles]" matches through its last six
            // letters. Its stored value is not checked here.
            if (nombre.right(6).toUpper() == QLatin1String("STYLES"))
                return nombre;
        }
    }
    return {};
}

// For ANA, VENTAS and host PC1 the order is ANAStyles, PC1|ANAStyles, ANA_VENTASStyles,
// PC1|ANA_VENTASStyles, VENTAS_VENTASStyles. The first with a usable number wins, so the user's
// general section goes before those of a host or database. With none, the first styles section in
// the file is taken, whoever it belongs to.
QString FindStylesSection(const QString& file, const QString& userDado, const QString& dbDado)
{
    const QString user = userDado.trimmed().toUpper();
    const QString db = dbDado.trimmed().toUpper();
    const QString pc = Entorno(QStringLiteral("COMPUTERNAME")).trimmed().toUpper();
    QStringList candidatos;
    if (!user.isEmpty()) {
        candidatos << user + QLatin1String("Styles");
        if (!pc.isEmpty())
            candidatos << pc + QLatin1Char('|') + user + QLatin1String("Styles");
    }
    if (!user.isEmpty() && !db.isEmpty()) {
        candidatos << user + QLatin1Char('_') + db + QLatin1String("Styles");
        if (!pc.isEmpty())
            candidatos << pc + QLatin1Char('|') + user + QLatin1Char('_') + db + QLatin1String("Styles");
    }
    if (!db.isEmpty())
        candidatos << db + QLatin1Char('_') + db + QLatin1String("Styles");
    for (const QString& seccion : candidatos)
        if (SectionStyle(file, seccion) >= 0)
            return seccion;
    return FirstStylesSection(file);
}

// style is changed only when a number within 16 bits is found; otherwise the caller's value stays.
void SavedToolbarStyle(int& style, const QString& user, const QString& db)
{
    QString u = user.trimmed().toUpper();
    if (u.isEmpty())
        u = CurrentUserName().toUpper();
    QString d = db.trimmed().toUpper();
    if (d.isEmpty())
        d = CurrentDbName().toUpper();
    const QString seccion = FindStylesSection(kArchivoIni, u, d);
    QString v;
    if (!seccion.isEmpty())
        v = ReadIniValue(kArchivoIni, seccion, QStringLiteral("Styles"), QString()).trimmed();
    if (v.isEmpty()) {
        // A missing key answers "0" here, which ends up as style 1. The UtilDexBar_ section and
        // the final "4" are reached only when this read comes back blank.
        v = LeerIni(kArchivoIni, UsuarioWindows().toUpper() + QLatin1String("Styles"),
                    QStringLiteral("Styles"), QStringLiteral("0"));
        if (v.isEmpty())
            v = ReadIniValue(kArchivoIni, QLatin1String("UtilDexBar_") + d, QStringLiteral("Estilo"),
                             QString()).trimmed();
    }
    if (v.isEmpty())
        v = QStringLiteral("4");
    int n = 0;
    if (NumeroInicial(v, n))
        style = MapSavedStyle(n);
}

// Saved numbers 0, 2, 3 and 4 move up by one. Everything else gives 2: the saved 1, but also 7 or
// -1.
int MapSavedStyle(int n)
{
    switch (n) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return 2;
    }
}

// Unlike ReadIniValue, the result is trimmed, and a key that is present but blank comes back empty
// instead of as porDefecto.
QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& porDefecto)
{
    const QString path = ResolveIniPath(archivo);
    if (path.isEmpty())
        return porDefecto;
    return ini::Lee(path, seccion, clave, porDefecto, 1023).trimmed();
}

QString UsuarioWindows()
{
    return Entorno(QStringLiteral("USERNAME"));
}

}  // namespace ModUtilDexBar
