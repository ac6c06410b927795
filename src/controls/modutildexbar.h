#pragma once
// Helpers of the toolbar: where its settings file lies, who the user and the
// database are, and the style the user saved for the toolbar in tb417mw.ini.

#include <QString>

namespace ModUtilDexBar {

// The Windows environment names the toolbar reads, looked up under their
// Linux counterparts (USERNAME is the login name, COMPUTERNAME the host name;
// the database names keep their own). The one place that maps them.
QString Entorno(const QString& nombreWindows);

// The program folder: REPARTO_HOME, else the folder of the executable.
QString CarpetaPrograma();

// The path trimmed; empty stays empty; a separator appended unless it ends
// with "/" or "\".
QString EnsureTrailingSlash(const QString& path);
QString CurrentUserName();
QString CurrentDbName();
// The value the program's command line gives for key ("@dbname=..."), or empty.
QString CommandLineValue(const QString& key);
QString CommandLineValue(const QString& key, const QString& linea);
QString ResolveIniPath(const QString& file);
QString ReadIniValue(const QString& file, const QString& section, const QString& key,
                     const QString& defecto);
int SectionStyle(const QString& file, const QString& section);
QString FirstStylesSection(const QString& file);
QString FindStylesSection(const QString& file, const QString& user, const QString& db);
void SavedToolbarStyle(int& style, const QString& user, const QString& db);
int MapSavedStyle(int n);

// The leading number of a text ("12abc" is 12, "abc" is 0), rounded to a
// whole number with halves to even; false when it does not fit 16 bits.
bool NumeroInicial(const QString& texto, int& numero);

// Stand-ins of the shared library: the INI reader (default when the key is
// missing) and the user's login name.
QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& porDefecto);
QString UsuarioWindows();

}  // namespace ModUtilDexBar
