#pragma once
// VB's text functions. Positions are 1-based as in VB; a start or length out
// of VB's range raises error 5. `comparacion` is vbBinaryCompare (exact) or
// vbTextCompare (ignoring case).

#include <QString>
#include <QStringList>

namespace vb {

inline constexpr int vbBinaryCompare = 0;
inline constexpr int vbTextCompare = 1;

long Len(const QString& s);
QString Mid(const QString& s, long inicio);             // from `inicio` to the end
QString Mid(const QString& s, long inicio, long largo);
QString Left(const QString& s, long largo);
QString Right(const QString& s, long largo);

// Position of `buscado` in `s` from `inicio`, 0 when absent. An empty
// `buscado` gives `inicio`; a start beyond the text gives 0.
long InStr(const QString& s, const QString& buscado);
long InStr(long inicio, const QString& s, const QString& buscado, int comparacion = vbBinaryCompare);
// Last position of `buscado` that ends at or before `inicio` (-1: the end).
long InStrRev(const QString& s, const QString& buscado, long inicio = -1, int comparacion = vbBinaryCompare);

// Blanks (character 32) only, as VB trims.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);

// VB's Replace: the result starts at `inicio` (the text before it is dropped);
// `cuantos` -1 replaces every occurrence.
QString Replace(const QString& s, const QString& buscado, const QString& reemplazo, long inicio = 1,
                long cuantos = -1, int comparacion = vbBinaryCompare);

inline constexpr int vbUpperCase = 1;
inline constexpr int vbLowerCase = 2;
inline constexpr int vbProperCase = 3;
// vbProperCase: first letter of each word upper case, the rest lower case.
QString StrConv(const QString& s, int conversion);

QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(long n);
QString String_(long n, QChar caracter);
QString String_(long n, const QString& caracter);  // its first character; empty raises 5
QString String_(long n, int codigo);               // a Windows-1252 code

// An empty text gives no elements; an empty delimiter gives the whole text.
QStringList Split(const QString& s, const QString& delimitador = QStringLiteral(" "), long limite = -1,
                  int comparacion = vbBinaryCompare);
QString Join(const QStringList& partes, const QString& delimitador = QStringLiteral(" "));
// -1, 0 or 1.
int StrComp(const QString& a, const QString& b, int comparacion = vbBinaryCompare);

// Windows-1252 codes: Asc("€") = 128, Chr(160) is the no-break space.
int Asc(const QString& s);   // of the first character; empty raises 5
int AscW(const QString& s);
QString Chr(int codigo);     // 0..255, else error 5
QString ChrW(int codigo);

// VB's Like: "*" any run, "?" any character, "#" a digit, "[a-z]" and
// "[!a-z]" character lists.
bool Like(const QString& s, const QString& patron, int comparacion = vbBinaryCompare);

} // namespace vb
