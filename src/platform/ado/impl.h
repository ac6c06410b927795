#pragma once
// Inside of the ADO layer: the shared state behind the Connection and
// Recordset handles. Not for use outside src/platform/ado.

#include "platform/ado/constantes.h"
#include "platform/ado/error.h"
#include "platform/ado/proveedor.h"

#include <deque>
#include <memory>

namespace ado {
class Recordset;
}

namespace ado::detalle {

struct ConexionImpl {
    QString cadena;
    long tiempoConexion = 15;
    long tiempoComando = 30;
    CursorLocationEnum ubicacion = adUseServer;
    QString baseDefecto;
    QString catalogo;
    long aislamiento = adXactReadCommitted;
    std::unique_ptr<Proveedor> proveedor;  // set while open
    ado::Errors errores;

    bool abierta() const { return proveedor != nullptr; }
    // The open provider; raises 3709 when the connection is closed.
    Proveedor& activo();
    // Fills Errors with the failure and raises its first entry's number.
    [[noreturn]] void lanza(const Falla& falla);
    // Runs `accion` turning a provider failure into Errors and a raise.
    template <typename F> auto protegido(F&& accion) -> decltype(accion())
    {
        try {
            return accion();
        } catch (const Falla& f) {
            lanza(f);
        }
    }
};

struct RecordsetImpl {
    ObjectStateEnum estado = adStateClosed;
    long tipoCursor = adOpenForwardOnly;
    long tipoBloqueo = adLockReadOnly;
    QString fuente;
    std::shared_ptr<ConexionImpl> conexion;

    std::vector<Columna> columnas;
    std::vector<std::vector<vb::Variant>> filas;
    long pos = 0;                 // -1 is BOF, filas.size() is EOF
    bool actualBorrado = false;   // the current row was deleted; a move is needed
    EditModeEnum edicion = adEditNone;
    long posAntesDeAgregar = 0;
    std::vector<vb::Variant> originales;
    std::vector<bool> cambiados;
    QString tabla;                // table written by AddNew/Update/Delete; empty when none
    std::deque<Resultado> siguientes;

    void abreCon(Resultado&& r);
    void cierra();
    void exigeAbierto() const;            // 3704
    void exigeFilaActual() const;         // 3704, 3021
    void exigeActualizable() const;       // 3251
    int indiceDe(const QString& nombre) const;  // 3265
    long cuenta() const { return long(filas.size()); }
};

// The results of a command as the Recordset a caller gets: the first one
// open (the others behind NextRecordset), a closed one when there are none.
ado::Recordset RecordsetDe(const std::shared_ptr<ConexionImpl>& conexion, const QString& fuente,
                           std::deque<Resultado>&& resultados);

} // namespace ado::detalle
