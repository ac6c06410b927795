#pragma once
// VB's per-user settings store (GetSetting / SaveSetting): application,
// section and key, text values. Kept in one file of the user's own,
// "registro.ini" beside the cipher key (mode 0600), one INI section per
// application and section ("App\Section").

#include <QString>

namespace vb {

QString GetSetting(const QString& AppName, const QString& Section, const QString& Key,
                   const QString& Default = {});
void SaveSetting(const QString& AppName, const QString& Section, const QString& Key, const QString& Setting);
// The store's file.
QString ArchivoRegistro();

} // namespace vb
