#pragma once
// clsConsCptesVtas: the page-kit object of the document detail window. It
// writes the window's style sheet and gives the page head; the listing page
// and account-level operations join it later.

#include <QString>

class clsConsCptesVtas {
public:
    // "Style_DivaZERE.css" with every rule, into the folder.
    void writeStyleCSS(const QString& strDirectorio);
    // The page head with its style-sheet link written bare, "<BODY>" unless
    // blnWithFrames.
    QString getCabeceraHTML(const QString& title, bool blnWithFrames) const;
};
