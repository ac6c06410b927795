#pragma once
// VerificaConexion: takes the program from nothing to a logged-in user. It
// reads the parameter string, opens the main and statistics connections,
// hands the connection to the report and lookup services, preloads the
// frequent settings, checks the application user (with three more tries in
// the connection dialog) and writes the access row.

#include <QString>
#include <functional>

// The services VerificaConexion reaches above this library: the progress
// banner and the action log (shared routines), the lookup service and the
// report output. The program installs them at start; an unset one does
// nothing.
struct ServiciosArranque {
    std::function<void(const QString& Titulo, bool PermiteCancelar)> cartelInicio;
    std::function<void(const QString& L1, const QString& L2, const QString& L3)> cartelMostrar;
    std::function<void()> cartelCerrar;
    // The report output's system folder (pPathSistema).
    std::function<void(const QString& Carpeta)> rutaSistemaInformes;
    // The lookup service's connection string, definition-file switch and path.
    std::function<void(const QString& ConnString, bool UsarMascaras, const QString& Ruta)>
        entregaConsultas;
    // Writes the built-in lookup definitions at the path handed over.
    std::function<void()> creaArchivoConsultas;
    // One action-log row: empty document, complement "0", the text given.
    std::function<void(const QString& Texto)> registraAccion;
};
ServiciosArranque& serviciosArranque();

// The application's help file, set by VerificaConexion.
extern QString gArchivoAyuda;

// The text after the program path on the process command line.
QString LineaComandoProceso();

// UltimoValor: with no parameter string, use the workstation's stored
// connection. LineaParametros empty: the process command line. ConnString is
// handed to the open routine and, for an Oracle server, built when empty.
// lCursor: the cursor location of the main connection (callers pass 3).
// Where the routine ends the program it calls TerminaPrograma and returns.
void VerificaConexion(bool UltimoValor, const QString& LineaParametros, QString& ConnString,
                      long lCursor);
