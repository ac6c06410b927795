#pragma once
// Saved state of a window, per user, in TA_CONFIG_FORM: the values of its
// controls and its placement, so that it opens again as the user left it.
//
// Controls are recognised by their widget class, under the type names the
// rows carry (the suite's other programs read the same rows):
//   QLineEdit    -> "TextBox"       (Text; dynamic property "DataField")
//   QCheckBox    -> "CheckBox"      (Value 0 clear, 1 ticked, 2 grey)
//   QRadioButton -> "OptionButton"  (Value as "True"/"False")
//   QComboBox    -> "ComboBox"      (ListIndex, -1 when nothing is chosen)
//   QListWidget  -> "ListBox"       (List and Selected per item; saved only)
//   QTreeView    -> "ListView"      (ColWidth and ColPosition per column)
// A widget with the dynamic property "Index" is an element of a control
// array. Placement and sizes are kept in twips, 15 to the pixel.
//
// Both routines are silent: nothing is shown or returned. A failure of the
// restore skips what it touches; the save replaces the rows in one
// transaction, so a failure (another program's lock held past the wait, a
// full disk) leaves the rows that were there, whole.

#include <QString>

class QWidget;

// Replaces the user's rows of the window (or, with OnlyObjectName, only the
// rows of that control). OtrosParametros is appended to the window's name;
// when it holds "@" the state is shared by every user, and when it is not
// empty the window's placement is not saved. List boxes are saved only with
// GrabaListas.
void GrabaUltimosValoresDB(QWidget& Form, const QString& OtrosParametros = {},
                           const QString& OnlyObjectName = {}, bool GrabaListas = false);

// Applies the saved rows to the window's controls (only to the control named
// OnlyObjectName when given) and, when OtrosParametros is empty, restores the
// window's placement and keeps it on the screen and at least 3500 twips wide
// and high.
void RecuperaUltimosValoresDB(QWidget& Form, const QString& OtrosParametros = {},
                              const QString& OnlyObjectName = {});
