/*
 * Holds one transaction through a flag set only after BeginTrans succeeds; commit and rollback
 * both test it, so the transaction ends once.
 */
#include "data/transaccion_bd.h"

#include "platform/vb/error.h"

TransaccionBD::TransaccionBD(ado::Connection& cnn) : cnn_(cnn)
{
    cnn_.BeginTrans();
    abierta_ = true;
}

TransaccionBD::~TransaccionBD()
{
    Deshacer();
}

void TransaccionBD::Confirmar()
{
    if (!abierta_)
        return;
    cnn_.CommitTrans();
    abierta_ = false;
}

void TransaccionBD::Deshacer()
{
    if (!abierta_)
        return;
    // Cleared before the rollback, so a failed one is not tried again.
    abierta_ = false;
    try {
        cnn_.RollbackTrans();
    } catch (const vb::ErrorVB&) {
        // A connection already lost has nothing left to undo.
    } catch (...) {
    }
}
