#pragma once
// The title block that every document page writes right after its head: the
// company and today's date, then the document's title with the type's
// description and "(Detallado)". Each line and the description query are
// steps of the builder's routine, so that its error handling covers them.

#include <QString>

class ArchivoPagina;
namespace errores { class Rutina; }

// Where the type's description is read.
enum class OrigenDescripcion { TA_COMPROBANTES, V_TA_CPTE };

// Whether a type without a description closes the title table on its own
// line (the receipt page leaves it open, as when it is found).
enum class TituloSinDescripcion { CierraTabla, DejaAbierta };

// The block's first line: the company name (escaped) and today's date in
// the short date form, in a table of their own.
QString LineaEmpresaYFecha();

void EscribeBloqueTitulo(ArchivoPagina& pagina, errores::Rutina& rutina, OrigenDescripcion origen,
                         TituloSinDescripcion forma, const QString& iTc, const QString& iSucursal,
                         const QString& iNumero, const QString& iLetra);
