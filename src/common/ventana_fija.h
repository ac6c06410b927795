#pragma once
// The small fixed-border windows of the shared routines: design sizes in
// twips (15 to a pixel), no minimise or maximise button.

#include <QRect>
#include <QString>
#include <QWidget>

inline QRect RectTwips(int x, int y, int ancho, int alto)
{
    return QRect(x / 15, y / 15, ancho / 15, alto / 15);
}

// The flags of a fixed dialog (Qt::Dialog) or tool window (Qt::Tool) border.
inline Qt::WindowFlags BordeFijo(Qt::WindowType tipo)
{
    return tipo | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

// Name, caption and fixed size of a window.
inline void DisenoVentana(QWidget* ventana, const char* nombre, const QString& titulo, int ancho, int alto)
{
    ventana->setObjectName(QString::fromLatin1(nombre));
    ventana->setWindowTitle(titulo);
    ventana->setFixedSize(ancho / 15, alto / 15);
}
