#pragma once
// The settings store: rows of TA_CONFIGURACION (key, group, value,
// auxiliary value) in the main database, and the table of the same name in
// the statistics database. Group "DATOS" holds the company-wide settings and
// is looked up by key alone.

#include "platform/vb/variant.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The settings table's name; blank means "TA_CONFIGURACION".
extern QString gTablaConfiguracion;
// Per-process copy of the whole table, for the suite's sales programs only:
// entry key "TABLE|GROUP|KEY", value (VALOR, VALORAUX). Absent until needed.
extern std::optional<QHash<QString, QPair<QString, QString>>> gCfgCache;
// The whole table has been loaded into the cache.
extern bool gCfgCachePrecargada;

// The executable names (without extension, any case) of the sales programs
// that keep the cache. This program is not among them.
QStringList& ProgramasConCacheConfiguracion();
QStringList ProgramasConCacheConfiguracionPorDefecto();

// VALOR of the setting (" " when missing; "" with the connection closed or
// after a refused error) and its VALORAUX in `ValorAux`. Group "DATOS" (any
// case) adds no group condition.
QString Cfg(const QString& Clave, QString& ValorAux, const QString& Grupo = QStringLiteral("DATOS"));
QString Cfg(const QString& Clave, const QString& Grupo = QStringLiteral("DATOS"));
// VALORAUX of the row with that key (and that VALOR when `Valor` is not
// empty); " " when there is none.
QString CfgAux(const QString& Clave, const QString& Valor = {});
// Adds, updates or deletes one row; failures are passed over silently.
void GrabaDfg(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux = {},
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"),
              bool UsaTrim = true, bool Eliminar = false);

// Whether the settings table's VALORAUX takes `texto` as the writers store
// it (trimmed, within the column's declared width); true when the width
// cannot be read.
bool CabeEnValorAux(const QString& texto);

// The same pair on the statistics database (gDBQZ), always on
// TA_CONFIGURACION and looked up by key alone.
QString CfgQZ(const QString& Clave, QString& ValorAux);
void GrabaCfgQZ(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux = {},
                bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"),
                bool UsaTrim = true);

// Loads the whole table into the cache (sales programs only).
void CfgCachePrecargarConfiguracion(bool Forzar);

// Cache helpers.
bool CfgCacheHabilitado();
void CfgCacheCrear();
QString CfgCacheClave(const QString& Clave, const QString& Grupo);
bool CfgCacheObtener(const QString& Clave, QString& Valor, QString& ValorAux, const QString& Grupo);
void CfgCacheGuardar(const QString& Clave, const QString& Valor, const QString& ValorAux,
                     const QString& Grupo);
void CfgCacheQuitar(const QString& Clave, const QString& Grupo);

// Puts the store's module state back to its start values (tests).
void RestableceConfiguracion();
