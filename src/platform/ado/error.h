#pragma once
// The Error object and the Errors collection of a connection: the provider's
// own report of a failure (native number, SQL state, description).

#include <QString>
#include <vector>

namespace ado {

struct Error {
    long Number = 0;        // the ADO number raised with it (0x80040E14, E_FAIL, ...)
    long NativeError = 0;   // the server's own number (2627, 547, 11, ...)
    QString SQLState;
    QString Description;
    QString Source;
};

// A connection's errors. A failing operation replaces the entries with its
// own; a successful one leaves them, so they stay until a caller clears them.
class Errors {
public:
    long Count() const { return long(entradas_.size()); }
    // Raises 3265 when the index is out of range.
    const Error& Item(long indice) const;
    const Error& operator[](long indice) const { return Item(indice); }
    void Clear() { entradas_.clear(); }

    // Used by the provider: replaces the entries with a new failure's.
    void Reemplaza(std::vector<Error> nuevas) { entradas_ = std::move(nuevas); }

private:
    std::vector<Error> entradas_;
};

} // namespace ado
