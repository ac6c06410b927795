#pragma once
// TransaccionBD: a transaction that our own code owns, as a scope object. It
// begins on the connection when it is made and rolls back when it goes out
// of scope, unless Confirmar() was called: every way out of a save that is
// not its one success leaves the database as it was.

#include "platform/ado/connection.h"

class TransaccionBD {
public:
    // Begins a transaction on `cnn`; raises what BeginTrans raises.
    explicit TransaccionBD(ado::Connection& cnn);
    // Rolls back unless confirmed; never raises.
    ~TransaccionBD();
    TransaccionBD(const TransaccionBD&) = delete;
    TransaccionBD& operator=(const TransaccionBD&) = delete;

    // Commits; raises what CommitTrans raises, and the transaction is then
    // rolled back on destruction as if never confirmed.
    void Confirmar();
    // Rolls back now; later calls and the destructor do nothing.
    void Deshacer();
    bool Abierta() const { return abierta_; }

private:
    ado::Connection cnn_;
    bool abierta_ = false;
};
