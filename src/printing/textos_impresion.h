#pragma once
// Small text helpers of the print data: accented vowels left over in a
// stored rich text, and the printable lots of a document line.

#include <QString>
#include <QStringList>

// Every "\e1", "\e9", "\ed", "\f3" and "\fa" (letter case ignored) made the
// plain vowel; the result is also left in `Texto`.
QString ReemplazaAcentosRTF(QString& Texto);

// Splits a "|"-separated list: one trimmed element per entry, in order, and
// one spare empty element at the end.
void Cuenta_Series_Y_Lotes(const QString& Texto, QStringList& Arreglo);

// The lots of `Lotes` whose entry at the same position of `Series` reads as
// a number above 0, each followed by one blank. Character 255 is removed
// from `Lotes` (the caller's text too).
QString Cuenta_Series_Lotes(QString& Lotes, const QString& Series);

// The entries of a "|"-separated list joined by one blank ("|L1|L2|" gives
// "L1 L2"), so that two entries never run into one word.
QString EntradasSeparadas(const QString& lista);
