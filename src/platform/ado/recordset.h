#pragma once
// ado::Recordset, ado::Field and ado::Fields: ADO's Recordset over Qt SQL.
//
// Rows are read whole into memory (a client-side cursor), so every move is
// allowed and RecordCount is known. A recordset opened on one table with a
// lock type other than read-only takes AddNew, Update, Delete and
// CancelUpdate and writes each change to that table at once.
//
// Recordset is a handle: copies share one object, as VB object references
// do; a variable can be closed and opened again on another query.

#include "platform/ado/constantes.h"
#include "platform/vb/variant.h"

#include <QString>
#include <memory>

namespace ado {

class Connection;
namespace detalle { struct RecordsetImpl; }

class Field {
public:
    QString Name() const;
    DataTypeEnum Type() const;
    long DefinedSize() const;
    // The value in the current row; raises 3021 without a current row.
    vb::Variant Value() const;
    vb::Variant OriginalValue() const;
    // Changes the value in the current row (starts an edit); raises 3251 on a
    // read-only recordset.
    void setValue(const vb::Variant& valor);
    Field& operator=(const vb::Variant& valor) { setValue(valor); return *this; }
    // Appends bytes to the value of a binary field (a Null or Empty value
    // starts empty).
    void AppendChunk(const QByteArray& datos);
    operator vb::Variant() const { return Value(); }

private:
    friend class Fields;
    Field(std::shared_ptr<detalle::RecordsetImpl> rs, int indice) : rs_(std::move(rs)), indice_(indice) {}
    std::shared_ptr<detalle::RecordsetImpl> rs_;
    int indice_;
};

class Fields {
public:
    long Count() const;
    // By ordinal (from 0) or by name ignoring case; raises 3265 when missing.
    Field Item(long indice) const;
    Field Item(const QString& nombre) const;
    Field operator[](long indice) const { return Item(indice); }
    Field operator[](const QString& nombre) const { return Item(nombre); }
    Field operator[](const char* nombre) const { return Item(QString::fromUtf8(nombre)); }

private:
    friend class Recordset;
    explicit Fields(std::shared_ptr<detalle::RecordsetImpl> rs) : rs_(std::move(rs)) {}
    std::shared_ptr<detalle::RecordsetImpl> rs_;
};

class Recordset {
public:
    Recordset();  // a new, closed recordset

    // Raises 3705 when open, 3709 when the connection is not open; a failing
    // query raises its ADO number and fills the connection's Errors.
    void Open(const QString& source, const Connection& activeConnection,
              long cursorType = adOpenUnspecified, long lockType = adLockUnspecified,
              long options = -1);
    // Raises 3704 when closed, 3219 while an edit is pending.
    void Close();
    ObjectStateEnum State() const;

    // Before Open they choose; after it they tell what the open gave.
    long CursorType() const;
    void setCursorType(long tipo);
    long LockType() const;
    void setLockType(long tipo);
    QString Source() const;

    bool BOF() const;
    bool EOF_() const;  // ADO's EOF (the name is the C library's macro)
    long RecordCount() const;
    long AbsolutePosition() const;
    void setAbsolutePosition(long posicion);
    EditModeEnum EditMode() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    ado::Fields Fields() const;
    Field Fields(long indice) const { return Fields().Item(indice); }
    Field Fields(const QString& nombre) const { return Fields().Item(nombre); }
    Field operator[](const QString& nombre) const { return Fields().Item(nombre); }
    Field operator[](const char* nombre) const { return Fields().Item(QString::fromUtf8(nombre)); }

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();

    // The next result of the batch that made this recordset, closed when
    // there is none.
    Recordset NextRecordset();

    bool operator==(const Recordset& otro) const { return impl_ == otro.impl_; }

    // Inside of the layer.
    const std::shared_ptr<detalle::RecordsetImpl>& impl() const { return impl_; }

private:
    void PreparaMovimientoExtremo();

    std::shared_ptr<detalle::RecordsetImpl> impl_;
};

// Open and on a row: what callers mean by "the query found something".
bool HayFila(const Recordset& rs);

} // namespace ado
