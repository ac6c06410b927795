#pragma once
// clsDivaZere_HTM: the page-kit object of the linked page windows (stock
// movement, document, receipt, accounting entry). The same head as the
// detail window's kit; its style sheet leaves out the ".TableRow2" rule.

#include <QString>

class clsDivaZere_HTM {
public:
    // "Style_DivaZERE.css" without ".TableRow2" (29 lines), into the folder.
    // A failure raises the file statement's VB error to the caller.
    void writeStyleCSS(const QString& strDirectorio);
    // The page head with its style-sheet link written bare, "<BODY>" unless
    // blnWithFrames.
    QString getCabeceraHTML(const QString& title, bool blnWithFrames) const;
};
