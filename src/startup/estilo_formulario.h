#pragma once
// Window dressing: the colour theme and interface font of a window
// (AplicaEstiloFormulario), the program's icon (AsignaIconoYEstiloBarra) and
// the main window's status bar (ConfiguraBarraEstado). The three pass over
// every failure silently.

#include <QColor>
#include <QString>
#include <array>

class QStatusBar;
class QWidget;

// The nine colours of a theme.
struct PaletaTema {
    QColor ventana, banda, campo, texto, textoMarco, boton, textoBoton, lineasGrilla, lineasFijas;
};

// The palette of a theme number; theme 1 has a dark variant for the MDI main
// window. Numbers outside 0..4 take the last palette.
PaletaTema PaletaSegunTema(int tema, bool esVentanaMdi);

// The theme number of the last call (0 before the first).
int TemaActual();

// Colours and fonts of the window's controls from the user's theme on this
// database (tb417mw.ini keys Font, FontSize, Styles), and the theme handed
// to its toolbars. `temaForzado` of 0 or more replaces the INI theme.
void AplicaEstiloFormulario(QWidget* ventana, bool flat = true, int temaForzado = -1);

// The program's icon, and the flat-toolbar setting to the window's toolbars.
void AsignaIconoYEstiloBarra(QWidget* ventana);

// Panel widths for a bar of that width: 5, 15, 15, 15, 10, 10 and 30 %.
std::array<int, 7> AnchosPanelesBarra(int ancho);

// Fills the status bar: version, server, database, user, cash register, date
// and message panels (QLabels named VERSION, SERVER, BASEDEDATOS, USUARIO,
// CAJA, FECHA and MENSAJE, made on the first call). Later calls only change
// the message. A cash register missing from V_TA_Cajas is added.
void ConfiguraBarraEstado(QStatusBar* barra, const QString& mensaje);
