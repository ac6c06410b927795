// The code-search box in date mode: the month calendar below the box.

#include "controls/busquedacodigo.h"

#include "platform/errors/rutina.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>

void BusquedaCodigo::CreaCalendario() {}

void BusquedaCodigo::CargarCalendario()
{
    auto r = errores::Rutina::silenciosa();
    r.paso([&] {
        calendar_->setVisible(true);
        lst_->setVisible(false);
        txt_->setMaxLength(10);
        txt_->setText(Buscar);
    });
    r.paso([&] {
        const int largo = int(txt_->text().size());
        txt_->setCursorPosition(SelStartInicial_ > largo ? largo : int(SelStartInicial_));
    });
    r.paso([&] { txt_->setFocus(); });
}

bool BusquedaCodigo::OptDia_KeyPress(QObject*, int) { return false; }
