#pragma once
// clsFunciones: the outside library's general helpers (conversions, SQL
// text, fixed widths, the error dialog, the reversible cipher). Shared
// instance gFunciones.

#include "platform/vb/error.h"
#include "platform/vb/moneda.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/compartida.h"
#include "platform/vexanor/texto_sql.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;
#include <functional>
#include <initializer_list>
#include <optional>

class QWidget;

class clsFunciones {
public:
    // A field's value with Null (and Empty) read as an empty text.
    vb::Variant ValorCampo(const vb::Variant& valor) const;

    // A text (or value) as a number; empty, Null or not a number reads 0.
    // Texts are read with the workstation's separators ("1.234,5").
    vb::Moneda ValorMoneda(const vb::Variant& valor) const;
    double ValorDoble(const vb::Variant& valor) const;
    long ValorEntero(const vb::Variant& valor) const;

    // The text made fit to stand between apostrophes: every apostrophe
    // doubled. With a width of up to 4 (the short key columns), a code of
    // digits is right-aligned with leading blanks to it ("1" at 4 is "   1");
    // other texts (type codes, markers) and wider widths (article codes,
    // barcodes) are neither padded nor cut. A text already made so is
    // returned as it is.
    static constexpr int kAnchoCodigoAlineado = 4;
    TextoSQLSeguro TextoSQL(const QString& texto, int largo = 0) const;
    TextoSQLSeguro TextoSQL(const TextoSQLSeguro& texto, int largo = 0) const;

    // A folder with exactly one trailing separator ("\" when it had none).
    QString AgregaBarra(const QString& ruta) const;
    // Splits a path at its last separator ("\\" or "/") and the name at its
    // last ".": the folder keeps its trailing separator, the file is the name
    // without its extension, the extension comes without its dot (empty when
    // the name has none).
    void DescomponeRuta(const QString& ruta, QString& carpeta, QString& archivo,
                        QString& extension) const;
    // The text cut or filled with blanks to `largo` characters.
    QString LargoFijo(const QString& texto, int largo) const;
    // The text right-aligned with leading blanks in `largo` characters; a
    // longer text is returned whole, so that no digit of an amount is lost.
    QString AlinearDerecha(const QString& texto, int largo) const;
    // The text without any of the given characters (or texts).
    QString QuitaCaracteres(const QString& texto, std::initializer_list<QString> quitar) const;
    QString QuitaCaracteres(const QString& texto, const QString& quitar) const;
    // Every occurrence of `buscado` replaced by `nuevo`.
    QString Reemplaza(const QString& texto, const QString& buscado, const QString& nuevo) const;
    // Every occurrence of the name `buscado` as a whole word (not inside a
    // longer name of letters, digits and "_"), letter case ignored, replaced
    // by `nuevo`: a table name inside a statement.
    QString ReemplazaPalabra(const QString& texto, const QString& buscado, const QString& nuevo) const;
    // The text without the characters that cannot stand in a printed field
    // or between apostrophes: control characters (line ends and tabs
    // included), character 255 (a list's entry mark), apostrophes and double
    // quotes. Letters, digits, accents and other signs stay.
    QString LimpiaCaracteres(const QString& texto) const;
    // The text trimmed, tabs and line ends made blanks and every run of
    // blanks made one.
    QString NormalizaTexto(const QString& texto) const;
    // A fixed-length field's text without its filling (NUL characters and
    // trailing blanks).
    QString SinNulos(const QString& texto) const;
    // Whether the value does not read as a number (IsNumeric's rule).
    bool EsNoNumerico(const vb::Variant& valor) const;
    // Whether the text is an unsigned number: digits with at most one
    // decimal separator of the workstation, blanks around allowed. No sign,
    // no thousands separator: "-150" and "1.500" are not numbers here.
    bool EsNumerico(const QString& texto) const;
    // Whether the value is one of the listed ones, ignoring case.
    bool EstaEnLista(const QString& valor, std::initializer_list<QString> lista) const;
    // The number of blank-separated words.
    int CantidadPalabras(const QString& texto) const;
    // Whether a control is an element of a control array: in this program,
    // a widget that carries the dynamic property "Index".
    bool EsArregloControles(const QObject* control) const;

    // The library's error dialog: shows the error with the given buttons
    // (default 18: Abort, Retry, Ignore, critical), logs the answer in the
    // temporary folder's QZERR.LOG and returns it; 0 for error number 0.
    int TrataError(const vb::ErrorVB& error, std::optional<int> botones = std::nullopt,
                   const QString& rutina = {}) const;
    int TrataError(const vb::ErrObject& error, std::optional<int> botones = std::nullopt,
                   const QString& rutina = {}) const;

    // Reversible cipher of stored user names and passwords (libsodium
    // secret box). The key belongs to the installation, as the passwords
    // it enciphers live in the shared database and the shared settings:
    // one key file in the program folder, read by every workstation.
    // Nothing here makes it when it is missing: a new key would leave every
    // password stored with the old one undecipherable. Encripta raises
    // (53 missing, 75 refused, with ProblemaClave's words); Desencripta
    // gives an empty text for anything it did not make, and when the key
    // is missing or refused.
    QString Encripta(const QString& texto) const;
    QString Desencripta(const QString& cifrado) const;
    // The key file: "reparto.clave" in the program folder. It is taken only
    // as a plain file of the key's length that nobody but its owner may
    // change and nobody outside its group may read: by its mode, and with no
    // access list naming another account or group.
    static QString ArchivoClave();
    // Why the key cannot be used, naming the file and what to do; empty
    // when it can.
    static QString ProblemaClave();
    // Raises as Encripta does when the key cannot be used.
    static void VerificaClave();
    // Makes a new key when nothing is there under the key file's name:
    // true when made, false when a file (a key or not) is already there.
    // Only what starts an installation's enciphered values calls it.
    // Raises when it cannot be written.
    static bool CreaClave();

    // Window set-up before a window first shows: a window that is neither
    // maximised nor on screen yet is centred on its screen. `modo` is
    // accepted for the callers.
    void InicializaFormulario(QWidget* ventana, int modo = 0) const;
    // The busy pointer over the whole program, or back to the normal one.
    void PunteroEspera(bool espera) const;
    // A small modal calendar; the chosen date as "dd/mm/yyyy", empty when
    // cancelled. `inicial` (a date text) is the day shown first.
    QString SeleccionaFecha(const QString& inicial = {}) const;
    // Who shows the calendar (tests put their own); returns the one before.
    using SelectorFecha = std::function<QString(const QString& inicial)>;
    static SelectorFecha fijaSelectorFecha(SelectorFecha nuevo);
};

extern vexanor::Compartida<clsFunciones> gFunciones;
