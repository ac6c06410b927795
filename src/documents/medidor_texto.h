#pragma once
// The measuring object the grid layout sizes its columns with: the width of
// a text in the host window's font, in twips.

#include <QString>

class MedidorTexto {
public:
    virtual ~MedidorTexto() = default;
    virtual long TextWidth(const QString& texto) const = 0;
};
