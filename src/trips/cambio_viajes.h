#pragma once
// CambioDeViajes: one change of which documents the trips carry, as one
// transaction of the main connection. Every command that links a document
// to a trip, unlinks it or closes a trip goes through one:
// - the states of the trips it works on are read inside it, so a trip
//   another workstation finalised or annulled meanwhile is seen;
// - its statements and its action-log rows go in it, so the rows of a change
//   commit with it or not at all;
// - when it is confirmed, every trip whose links it changed gets its stored
//   totals set from the documents linked to it (SentenciaTotalesViaje), so
//   they are true after every commit, whatever they were before. A
//   document that only joins a trip (the save's unit) has its own figures
//   added instead, when nothing was written since the last unit this
//   program committed left that trip's totals true (SumaAlViaje).
// A begin, statement, log row or commit the database refuses leaves the
// unit failed (Error, Nativo) and rolled back; it never raises.

#include "platform/ado/connection.h"
#include "trips/sentencias_viaje.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TransaccionBD;

namespace sentencias_viaje {

class CambioDeViajes {
public:
    CambioDeViajes();
    ~CambioDeViajes();
    CambioDeViajes(const CambioDeViajes&) = delete;
    CambioDeViajes& operator=(const CambioDeViajes&) = delete;

    // Still open: it began and nothing failed.
    bool Abierto() const;
    // The trip's state, read inside the unit.
    EstadoViaje Estado(const QString& Viaje);
    // Runs a statement in the unit; false when the database refused it (the
    // unit has failed and is rolled back). `Filas`: the rows it changed.
    bool Ejecuta(const QString& Sentencia, long* Filas = nullptr);
    // The trip's links change in this unit: its totals are set when it is
    // confirmed.
    void CambiaViaje(const QString& Viaje);
    // The document's link to the trip is new in this unit, and the unit
    // changes no other link of it: when it is confirmed, the link's figures
    // are added to the trip's totals if this program's last committed unit
    // left them true and nothing at all was written to the database since
    // (by another workstation, or by this one outside a unit); else the
    // trip is counted whole, as CambiaViaje does. A save's cost per
    // document stays the same however many the trip already holds.
    void SumaAlViaje(const QString& Viaje, const QString& TC, const QString& IdComprobante,
                     const QString& Complemento);
    // One action-log row of a document in the unit (a modification,
    // complement "0", no account); false when it could not be written.
    bool Registra(const QString& TC, const QString& IdComprobante, const QString& Texto);
    // The changed trips' totals set, then the commit; false when anything
    // failed.
    bool Confirmar();
    // Rolled back now, by the caller's choice; no failure.
    void Deshacer();
    // Rolled back for what it found inside the unit (a document that can
    // no longer join a trip): failed, with `Motivo` as its error and no
    // native number, so it is told as a refusal, not as a database fault.
    void Rechaza(const QString& Motivo);

    // Why it failed, for the operator: the database's description, but a
    // rule of its tables it broke told in a plain sentence (never the
    // rule's own text); and the native number.
    const QString& Error() const { return error_; }
    long Nativo() const { return nativo_; }
    // The database's own description, for the action log.
    const QString& Descripcion() const { return descripcion_; }
    bool FalloLaBase() const { return FalloDeLaBase(nativo_); }

    // Runs just before every unit begins; tests put their own to play
    // another workstation writing between a command's reads and its change.
    using Antes = std::function<void()>;
    static Antes fijaAntes(Antes nuevo);

private:
    void Falla();
    void Anota(long Nativo, const QString& Descripcion);
    struct Suma {
        QString viaje, tc, id, complemento;
    };
    std::unique_ptr<TransaccionBD> transaccion_;
    QStringList viajes_;
    std::vector<Suma> sumas_;
    // What had been written as the unit began, read inside it.
    std::optional<ado::Escrituras> inicio_;
    QString error_;
    QString descripcion_;
    long nativo_ = 0;
};

} // namespace sentencias_viaje
