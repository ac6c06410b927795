#pragma once
// The column-width file CONSULTASLEN.QZV in the program folder: one line per
// lookup, remembering the widths of the list window's columns. Each line is
// two double-quoted fields separated by a comma, Windows-1252, CR LF:
//
//   "V_MA_ARTICULOS","1440|2880|"
//
// the lookup's table or view (letter case ignored) and one width per column,
// in twips, each followed by "|". Twips are the file's unit for every program
// of the workstation: 1440 to the inch at the screen's logical resolution.

#include <QByteArray>
#include <QList>
#include <QString>

struct AnchosConsulta {
    QString Tabla;
    QString Anchos;
};

// The file's place: the program folder plus "CONSULTASLEN.QZV" (an existing
// file of that name in another letter case is the one).
QString RutaAnchosConsulta();
// The work file beside it, "CONSULTASLEN.AUX".
QString RutaAnchosConsultaAux();

// The records of the file in order; empty when it is missing. Lines that
// hold no field are left out.
QList<AnchosConsulta> LeeAnchosConsulta(const QString& ruta);

// One width as the reader takes it: the leading number of the text, with
// "." or "," as its decimal point, as a single-precision number.
float AnchoLeido(const QString& texto);
// One width as the list window writes it: the text of a single-precision
// number with the workstation's decimal sign ("1523,5").
QString TextoAncho(float twips);

// Gives `tabla` the widths text `anchos`: every other lookup's line stays as
// it was, in order, and this lookup's line goes last. The new content is
// written whole to CONSULTASLEN.AUX, which then replaces CONSULTASLEN.QZV in
// one step; on any failure the file stays as it was, the work file is
// removed and vb::ErrorVB is raised.
void ReemplazaAnchosConsulta(const QString& tabla, const QString& anchos);

// The same for callers that go on whatever happens: a failure leaves the
// file as it was and is not reported.
void GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos);

// Twips <-> pixels at the logical resolution of the primary screen (96 dots
// to the inch when there is no screen).
double PixelesDeTwips(double twips);
double TwipsDePixeles(double pixeles);
