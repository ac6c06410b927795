#pragma once
// FrmMenus: the holder of the suite's popup menus. It is never shown; a
// window pops one of its menus up over itself, and the chosen item leaves
// its keyword in PRespuesta for the caller to read: the empty text when the
// menu was dismissed or cancelled. Every menu and item is reachable by name
// (the item's objectName), so callers enable, hide, tick or label items
// before the popup. An element of an item array carries the array's name and
// the property "Index"; its keyword is its property "Tag" (or, in the
// technicians' array, its caption).

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

class FrmMenus : public QWidget
{
    Q_OBJECT

public:
    // The holder, created and loaded at the first reference.
    static FrmMenus& instancia();
    ~FrmMenus() override;

    // The keyword of the last chosen item; "" after the load.
    QString PRespuesta;
    // Hides the holder (it is never shown).
    void Salir();

    // The top-level menus, in the holder's order.
    QStringList Menus() const;
    // A menu by name, or nullptr.
    QMenu* Menu(const QString& nombre) const;
    // An item by name (an array's element 0); nullptr when there is none.
    QAction* Item(const QString& nombre) const;
    // Element `Index` of an item array; nullptr when it was never loaded.
    QAction* Elemento(const QString& arreglo, int Index) const;
    // Loads a further element of an item array after its last one (VB's
    // Load); the caller sets its caption and its property "Tag".
    QAction* CargaElemento(const QString& arreglo, int Index);
    // The items of a menu, sub-menus walked in place, separators included.
    QList<QAction*> Items(const QString& menu) const;

    // Pops `menu` up; returns once the chosen item's click has run or the
    // menu was dismissed.
    void PopupMenu(QMenu* menu);
    // How a popup is shown: it runs the chosen item's click and returns the
    // item, or nullptr when the menu was dismissed. Tests put their own;
    // returns the one in force before.
    using Muestra = std::function<QAction*(QMenu*)>;
    static Muestra fijaMuestra(Muestra nueva);

    // The trip list's menu.
    QMenu* mnu_Reparto = nullptr;
    QAction* mnu_RepartoModificarNP = nullptr;
    QAction* mnu_RepartoAnularNP = nullptr;
    QAction* mnu_RepartoGenerarRM = nullptr;
    QAction* mnu_RepartoCancelar = nullptr;

private:
    FrmMenus();
    void Construye();

    QList<QMenu*> menus_;
};
