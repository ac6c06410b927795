#pragma once
// Document numbering: the next number of a document type from its
// numbering books (V_TA_CPTE), the checks of a branch or a number against
// those books, the statements that confirm a used number, and the small
// references the numbering relies on (letter, numbering alias, accounting
// entry of a document).
//
// A proposal reserves nothing. The number is taken when the caller's save
// runs, in one transaction, the statements of ActualizaNumeroComprobante
// together with the row it numbers; the unique keys of the document tables
// refuse a number saved twice (2627), and the caller proposes again.

#include "platform/vb/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The book (TALONARIO) last chosen for a document type by
// Obtener_Nro_Comprobante_Contable or found by ValidaTalonario, which the
// confirmation updates. Kept per type, so that proposing a number of one
// type never redirects the confirmation of another; 0 when none yet.
class TalonarioPorTipo {
public:
    long operator[](const QString& TC) const;
    void Fija(const QString& TC, long Talonario);
    void Reinicia();

private:
    QHash<QString, long> talonarios_;
};
extern TalonarioPorTipo gTalonario;

// The executable names (without extension, any case) of the suite's stock
// module, in which the all-books-used message is not shown. This program is
// not among them.
QStringList& ProgramasModuloStock();
QStringList ProgramasModuloStockPorDefecto();

// The letters a document may carry, as the books name their columns.
inline constexpr const char* kLetrasComprobante = "A,B,C,E,R,X,M";
// Whether the text is exactly one of those letters (any case).
bool EsLetraComprobante(const QString& Letra);

// --- Letter, alias and accounting references ------------------------------

// The letter (A, B or C) of a document from the company's and the
// customer's VAT condition codes.
QString ObtieneLetraComprobante(const QString& CondIvaEmpresa, const QString& CondIVACliente);
// The type whose books number `TC`: the setting NUM_<TC> of group "DATOS",
// or TC itself when the setting is empty or missing.
QString ObtieneTCNumeracion(const QString& TC);
// Whether the document already has accounting-entry lines (of the account,
// when `Cuenta` is not empty); `Texto` receives its entry as "MM - NNNNNN".
// Always false for "OC". Errors reach the caller.
bool ObtieneAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                               const QString& Letra, QString& Texto, const QString& Cuenta = {},
                               const vb::Variant& SinBloqueo = {});
// The sub-journal of a document type; four blanks when it has none.
QString ObtieneTipoRegCont(const QString& TC);
// The next accounting-entry number of a month and period (and sub-journal).
long ObtieneProximoNroAsiento(const vb::Variant& MesOperativo, const vb::Variant& Periodo,
                              const vb::Variant& TipoReg = {});

// --- Numbering books --------------------------------------------------------

// Chooses the book of a new document of type `TC` (the alias already) and
// proposes its branch, number and letter. `Sucursal` and `Letra` may come
// as "*" followed by a branch or letters, which filters the books. With no
// book: "1", "1" and "X".
void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& ModificaNumeracion, const QString& FechaCpte,
                                      const QString& UnidadNegocio, QString& NroHasta);
// Checks a letter and a number against the books of a branch; remembers the
// book whose range holds the number. `Mensaje` says why when false.
bool ValidaTalonario(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                     QString& Mensaje, const QString& FechaCpte = {});
// Whether the branch (point of sale) may issue the type; `Numero` receives
// the letter's next number from the branch's book.
bool ValidaPuntoVentaCpte(const QString& TC, const QString& Sucursal, const QString& Letra, QString& Numero,
                          bool ConsultaAsientos = false, const QString& UnidadNegocio = {});
// Whether the number is one the books of the type (its numbering alias
// applied) issue for the branch and letter: a book whose letter's branch is
// `Sucursal` and whose range holds `Numero`, or one that numbers freely (an
// external type's, or one numbered by hand with no range). `Mensaje` says
// why not, in the operator's words. The books are read as they stand: a
// save asks it inside the transaction that stores the number, so that a
// number is taken from its book or nothing is stored. Errors reach the
// caller.
bool NumeroEnTalonario(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                       QString& Mensaje);
// Whether a book of the type (as NumeroEnTalonario reads them) issues the
// letter for the branch, whatever number it is at; `Mensaje` says why not
// in NumeroEnTalonario's words.
bool LetraEnTalonario(const QString& TC, const QString& Sucursal, const QString& Letra, QString& Mensaje);

// While one lives, a proposal that finds every book of its type used up does
// not show the all-books-used message: a save that proposes again after
// another workstation took its number tells the operator itself, once,
// what became of the document.
class SinAvisoDeTalonariosAgotados {
public:
    SinAvisoDeTalonariosAgotados();
    ~SinAvisoDeTalonariosAgotados();
    SinAvisoDeTalonariosAgotados(const SinAvisoDeTalonariosAgotados&) = delete;
    SinAvisoDeTalonariosAgotados& operator=(const SinAvisoDeTalonariosAgotados&) = delete;

private:
    bool antes_;
};

// Tells why the books give no number (the reason ClaveDelTalonario or a
// check gave), unless a SinAvisoDeTalonariosAgotados lives.
void AvisaSinNumeroDelTalonario(const QString& Mensaje);

// --- Next number and its confirmation ---------------------------------------

// Proposes branch (4 digits), number (8 digits) and letter of a new document
// of type `TC`. With `VerificaExistencia`, a number already stored in the
// type's table moves past the highest one stored. `Reservado` is ignored.
void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool VerificaExistencia = true,
                             const QString& Reservado = {}, const QString& UnidadNegocio = {},
                             bool SinAlias = false);

// The next number the books of the type (its numbering alias applied) give
// a branch and letter: in the order the book choice walks them (with
// `UnidadNegocio`, that unit's books first, then the shared ones), the
// first book whose letter's branch is `Sucursal`, that issues the letter
// and has a number left, from its next number to the end of its range.
// With `Tabla`, the first number whose key (branch, number, letter) is
// neither stored there under `TC` nor recorded as used (V_MV_CTROL_CPTE,
// under the name the confirmation writes it: the alias); the next book is
// tried when none of a book's is free. Each book is one statement, a few
// index seeks and counts unless the book has a gap or numbers stored and
// not recorded as used; the book the number comes from then becomes the
// type's gTalonario, whose counter the confirmation moves. Empty when no
// book has one. Errors reach the caller.
QString NumeroLibreDelTalonario(const QString& TC, const QString& Sucursal, const QString& Letra,
                                const QString& Tabla = {}, const QString& UnidadNegocio = {});

// Whether the number is recorded as used: a row of V_MV_CTROL_CPTE under
// the name the confirmation writes it (the type's numbering alias). Errors
// reach the caller.
bool NumeroRegistradoComoUsado(const QString& TC, const QString& Sucursal, const QString& Numero,
                               const QString& Letra);

// The key (branch, 8-digit number, letter) of a new document of type `TC`
// stored in `Tabla` (TC, IDCOMPROBANTE): the branch and letter of the book
// the choice takes (its alias applied), and the first number of the books
// of that branch and letter neither stored there nor recorded as used
// (NumeroLibreDelTalonario). `Sucursal` and `Letra` are the caller's wish;
// the book chosen may change them. Every document the program numbers
// takes its number here: the trip's proposal and its renumbered save, the
// stock consumption. The books are read as they stand; the caller's save
// confirms the number (ActualizaNumeroComprobante) in the transaction that
// stores the document, so the number is taken from its book or nothing is
// stored. Empty, with `Mensaje` in the operator's words naming the books,
// when none has a number; nothing is shown. Errors reach the caller.
QString ClaveDelTalonario(const QString& TC, QString& Sucursal, QString& Letra, const QString& Tabla,
                          QString& Mensaje, const QString& UnidadNegocio = {});

// Confirms a used number: `NumeroSiguiente` is the used number plus 1. With
// `SoloSQL` it puts in `SQL` the book's counter update and, when due, the
// used-number control row, for the caller to run in its own save
// transaction; otherwise it updates the book at once. The counter only
// rises: a save that finds it already past its number leaves it alone.
void ActualizaNumeroComprobante(const QString& TC, const QString& Sistema, const QString& Sucursal,
                                const QString& NumeroSiguiente, QString& Letra, bool SoloSQL, QString& SQL,
                                bool ControlSiempre = false, bool SinActualizarContador = false);
