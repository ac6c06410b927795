#pragma once
// Qt's own windows (print preview, page set-up, printer choice, calendar)
// in the operators' language and measures, like the rest of the program.

class QApplication;
class QCoreApplication;
class QTranslator;

// The program's name as it names its application: the title of the message
// boxes that give none.
inline constexpr const char* kNombrePrograma = "reparto";

// Makes the workstation's regional settings Qt's default locale and installs
// Qt's translations of that language in `app`, when the system has them.
// Returns the installed translator (owned by `app`), or nullptr.
QTranslator* InstalaIdiomaQt(QCoreApplication& app);

// What every entry point with windows does first: names the application as
// the program does, installs Qt's translations (InstalaIdiomaQt) and bounds
// Qt's image cache (memoria::AcotaCacheDeDibujos).
void PreparaAplicacion(QApplication& app);
