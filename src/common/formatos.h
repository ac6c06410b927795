#pragma once
// Value formats shared by every window: yes/no texts, date and time
// patterns, amounts, hours and minutes, and paths made absolute against the
// program folder. Display rounds a tie to the even digit; a text read as a
// number takes "." as its decimal point whatever the regional settings.

#include <QString>
#include <QtGlobal>
#include <functional>

class QLineEdit;

// Where the formats take the two settings they depend on. The start-up code
// points them at the preloaded "CantidadDecimales" and at the "SeparadorHora"
// setting of group "DATOS"; unset, both read empty.
struct FuentesFormatos {
    std::function<QString()> cantidadDecimales;
    std::function<QString()> separadorHora;
};
FuentesFormatos& fuentesFormatos();

// A yes/no text as a Boolean, compared in upper case without trimming:
// SI, S, TRUE, VERDADERO, 1, -1 are true; NO, N, FALSE, FALSO, 0 and the
// empty text false (the empty text becomes "0" in Texto); any other text
// gives PorDefecto.
bool ValorBooleano(QString& Texto, bool PorDefecto = false);
bool ValorBooleano(const QString& Texto, bool PorDefecto = false);

// Date and time patterns: "dd/mm/yy hh:mm", "dd/mm/yy", "hh:mm".
QString FmtFechaHora();
QString FmtFecha();
QString FmtHora();

// Decimal codes of FmtMoneda.
inline constexpr int kSinFormato = -3;       // the text comes back unchanged
inline constexpr int kSinDecimales = -2;     // whole amounts
inline constexpr int kDecimalesConfig = -1;  // "CantidadDecimales", else the locale's
inline constexpr int kDecimalesLocale = 0;   // the locale's currency digits

// An amount text shown with the regional separators, rounded (ties to even)
// to the decimals of the code (a positive code is the count itself), with
// thousands separators when asked. Largo > 0 right-aligns the result in that
// many characters (at most 25; a larger Largo is set to 25). Raises
// vb::ErrorVB 13 for a text that is not an amount and 5 for an unknown code.
QString FmtMoneda(const QString& Importe, int Decimales, bool ConSeparadores, qint16& Largo);
QString FmtMoneda(const QString& Importe, int Decimales = kDecimalesConfig,
                  bool ConSeparadores = false);

// Minutes of a time text: "h:mm" (or a lone number of hours, or a valid time
// unless SoloTexto), else the Horas and Minutos texts.
double HoraAMinutos(const QString& Hora, const QString& Horas, const QString& Minutos,
                    bool SoloTexto);

// Minutes as "hh:mm" with the configured separator (":" with DosPuntos, or
// when the setting is blank), setting Horas and MinutosResto; with the
// separator "." the hours as a decimal number ("1.50"), outs untouched.
QString MinutosAHora(double Minutos, qint32& Horas, qint32& MinutosResto, bool DosPuntos = false);
QString MinutosAHora(double Minutos, bool DosPuntos = false);

// The parts of a text box that TeclaHora works on (MaxLength 0: no limit).
struct CajaTexto {
    QString Text;
    int SelStart = 0;
    int SelLength = 0;
    int MaxLength = 0;
};

// A space typed into an hours box completes the text to "hh:00", or
// corrects minutes above 60 to ":00"; the space itself is swallowed
// (KeyAscii 0). Other keys pass untouched.
void TeclaHora(CajaTexto& Caja, qint16& KeyAscii);
void TeclaHora(QLineEdit* Caja, qint16& KeyAscii);

// A configured file or folder path made absolute against the program folder
// (a path already absolute: "\\server", "X:" or "/" first, stays). A folder
// gets one trailing separator; a text of 2 characters or fewer gives "".
QString RutaAbsoluta(const QString& Ruta);
