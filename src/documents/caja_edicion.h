#pragma once
// The floating edit box a host window places over a grid cell: its name
// tells which grid it serves, DataField and Tag tell the column it edits and
// where its lookups go. MaxLength 0 means no limit.

#include <QString>

class CajaEdicion {
public:
    virtual ~CajaEdicion() = default;
    virtual QString Name() const = 0;
    virtual QString DataField() const = 0;
    virtual void SetDataField(const QString& campo) = 0;
    virtual QString Tag() const = 0;
    virtual void SetTag(const QString& tag) = 0;
    virtual long MaxLength() const = 0;
    virtual void SetMaxLength(long largo) = 0;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& texto) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};
