#pragma once
// The queries of the document picker FrmConsComprobantes: the mode word
// translated into a document type and its flags, the search condition of
// the two search boxes, and the statement of each mode. No window here, so
// that the statements can be built and checked on their own.

#include <QString>
#include <initializer_list>

namespace consulta_cptes {

// The idle texts of the two search boxes.
inline const QString kIdleNombre = QStringLiteral("Buscar por nombre...");
inline const QString kIdleNumero = QStringLiteral("Buscar por Numero...");

// A mode word ("RM/PENDIENTES", "FC", ...) as a plain type and its flags.
struct Modo {
    QString tc;        // the plain type ("RM" for "RM/TRANSPORTE")
    QString columnas;  // what the column set is chosen by ("RM-T" for transport)
    bool pendiente = false;
    bool transporte = false;
};
Modo TraduceModo(const QString& modo);

// The search condition: the number box wins over the name box; an idle text
// (any case) or an empty box gives none. Apostrophes typed are doubled.
QString CondicionBusqueda(const QString& nombre, const QString& numero);

// The condition without a leading WHERE word (any case), then trimmed; a
// "where" inside a word, value or subquery stays. A condition without the
// word comes back as it is.
QString SinWhereInicial(const QString& filtro);

// The settings the statements depend on, as Cfg returns them (one blank when
// a key is not set), and the server's date as a date serial.
struct Ajustes {
    QString usaRemitoContado;
    QString entregaParcialRemito;
    QString facturaNPPreparadas;
    QString vigenciaPresupuestos;
    QString npSinAprobar;
    double fechaServidor = 0;
};
// The settings read through Cfg, and FechaServidor (only read when a pending
// budget list needs it).
Ajustes LeeAjustes(const Modo& modo);

// The validity limit of pending budgets: " and fecha >= 'yyyymmdd' " with the
// date `vigencia` days (a whole number) before the server's date; empty when
// the setting is not a positive number.
QString CondicionVigencia(const QString& vigencia, double fechaServidor);

// The modes whose statement takes the condition without its WHERE word.
bool QuitaWhere(const Modo& modo);

// The statement of a mode. `filtro` is the caller's condition as the query
// uses it (without WHERE in the modes that strip it), `busqueda` the search
// condition.
QString Sentencia(const Modo& modo, const QString& filtro, const QString& busqueda,
                  const Ajustes& ajustes);

// Tests of a type, case ignored.
bool EsTipo(const QString& tc, std::initializer_list<const char*> tipos);
bool EsCompra(const QString& tc);  // FCC, NCC, LNCC, NCCP, NDC, LNDC, RMC

} // namespace consulta_cptes
