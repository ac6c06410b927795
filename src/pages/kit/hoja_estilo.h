#pragma once
// The style sheet "Style_DivaZERE.css" of the document pages, written by the
// detail window with all its rules and by the linked windows without the
// ".TableRow2" rule.

#include <QString>

enum class ReglasHoja { Completa, SinTableRow2 };

// Replaces the sheet in the folder (one trailing separator added). A failure
// raises the file statement's VB error to the caller.
void EscribeHojaEstilo(const QString& strDirectorio, ReglasHoja reglas);
