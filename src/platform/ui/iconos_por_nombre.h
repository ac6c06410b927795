#pragma once
// Icons and kinds of the files a file dialog lists, told by their names
// alone, without reading the files (Qt's own provider reads each file's
// first bytes to tell its kind). The embedded database's locks do not
// depend on it: opening and closing its files anywhere in the process
// leaves them (ado/cerrojos_sqlite.h).

#include <QFileIconProvider>

namespace ui {

class IconosPorNombre : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace ui
