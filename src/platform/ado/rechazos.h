#pragma once
// What the operator reads when the database refuses a change. The database's
// own text of a broken rule (a duplicate key, a missing or too long value, a
// value not of its column's type, a value no row answers to) names keys, tables and columns, and is no text for
// a message box: it is told in a plain sentence with its number instead. Any
// other failure keeps its description, which the data layer already words
// for the operator (a held lock, a full disk, a lost connection); the
// database's or the system's own words it adds in parentheses to a held
// lock or a full disk are for the log, and left out of what the operator
// reads.

#include <QString>
#include <functional>

namespace ado {

// Whether the failure is a rule of the database's tables that refused the
// change: by its native number, or by its words when the number at hand is
// not the database's own (an error raised to the program carries ADO's).
bool EsReglaDeLaBase(long Numero, const QString& Descripcion);
// The text for the operator of a failure with that number and description.
QString TextoParaElOperador(long Numero, const QString& Descripcion);
// The text of a box that would show `Mensaje` (the failure's description
// framed by the caller): the plain sentence when the failure is a rule of the
// database's tables, `Mensaje` with the description as TextoParaElOperador
// gives it otherwise.
QString AvisoDelError(long Numero, const QString& Descripcion, const QString& Mensaje);

// The descriptions of a lock held past the wait (`Segundos` waited), of
// no room left to write the database at `Ruta` and of a database at `Ruta`
// this user may only read, each followed by the database's or the system's
// own words (`Palabras`).
QString DescripcionBaseOcupada(long Segundos, const QString& Palabras);
QString DescripcionBaseLlena(const QString& Ruta, const QString& Palabras);
QString DescripcionBaseSoloLectura(const QString& Ruta, const QString& Palabras);

// The words left out are kept: each time TextoParaElOperador or
// AvisoDelError frames a description without the database's or the system's
// own words, `Registro` is told the failure's number and its whole
// description (the data layer writes it to its error log, QZERR.LOG). Every
// box that tells such a failure takes its text from them, so every one
// leaves its line. Returns the one in force before.
using RegistroDePalabras = std::function<void(long Numero, const QString& Descripcion)>;
RegistroDePalabras fijaRegistroDePalabras(RegistroDePalabras nuevo);

// While one lives, the descriptions framed are not told to the registry: its
// owner writes the whole description to the log itself (the error dialogs,
// whose line keeps it with the operator's answer).
class PalabrasRegistradasAparte {
public:
    PalabrasRegistradasAparte();
    ~PalabrasRegistradasAparte();
    PalabrasRegistradasAparte(const PalabrasRegistradasAparte&) = delete;
    PalabrasRegistradasAparte& operator=(const PalabrasRegistradasAparte&) = delete;
};

} // namespace ado
