#pragma once
// Quick registration of a typed description as a new row of a simple code
// table, numbered with the next free code, without any window: the
// code-search box's quick add runs it, and so can anything else that holds
// a connection.
//
// The number, the row and (for a new sales or purchase motive) its eight
// posting rows are written in one transaction: either all of them stay or
// none. The number is one more than the highest whole number any code of
// the table reads as once trimmed; a duplicate key written meanwhile by
// another workstation takes the next number again.

#include "platform/ado/connection.h"
#include "platform/vb/error.h"

#include <QDateTime>
#include <QString>

namespace altadirecta {

struct Pedido {
    QString tabla;
    QString campoCodigo;
    QString campoDescripcion;
    int largoCodigo = 4;      // codes right-aligned with blanks to this width
    QString texto;            // the description as typed
    QString cuenta;           // account of a new maintenance row
    QDateTime momento = QDateTime::currentDateTime();  // registration time of a purchase/sale condition
};

struct Resultado {
    enum class Estado {
        Alta,        // stored: `codigo` holds the new code with its blanks
        YaExiste,    // the description is already there; nothing written
        SinEfecto,   // the insert changed no row; nothing written
        Error,       // the database refused; nothing written
    };
    Estado estado = Estado::Error;
    QString codigo;
    QString sentencia;  // the insert statement, empty when it was not built
    vb::ErrorVB error;
};

// The description as it is stored: trimmed, cut to 50 characters, without
// commas and apostrophes.
QString DescripcionGuardada(const QString& texto);
// The code of number n at the given width (a longer number written whole).
QString CodigoDeNumero(qint64 n, int largo);

// Registers the description; the connection must be open.
Resultado Registra(ado::Connection& cnn, const Pedido& pedido);

} // namespace altadirecta
