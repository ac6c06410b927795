#pragma once
// The statistics database (gDBQZ): opened at start-up on the main server,
// it gives the command time-out gTimeOut.

#include <QString>
#include <QStringList>
#include <functional>

// The statistics database's name, login and password come from
// tb417mw.ini, section "BaseEstadisticas", keys "Nombre" and "Password";
// both default to "RB_CONTADURIAXY".
QString NombreBaseEstadisticas();
QString ClaveBaseEstadisticas();

// Opens gDBQZ and sets gTimeOut from its "TimeOut" setting (45 when the
// database cannot be reached or the setting is 0; a missing setting is
// stored as 0). Passes over every failure.
void VerificaConexionQZ();

// --- The point-of-sale database (gDBRemota) ---

// Deployment values of the suite's point-of-sale connections, from
// tb417mw.ini, section "BaseRemota": "HostRemoto1" and "HostRemoto2" (host
// names of the remote server that stand for the private address), "HostAlterno"
// (what a blank alternate server stores) and "DireccionPrivada" (the private
// network address). All empty by default: no host name is replaced and the
// blank servers stay blank.
QString HostRemotoBaseRemota(int numero);
// The default database, login ("Nombre") and password ("Password") of the
// points of sale, same section; both default to "MAGNOLIAVERD".
QString NombreBaseRemota();
QString ClaveBaseRemota();
QString HostAlternoBaseRemota();
QString DireccionPrivadaBaseRemota();

// The sibling programs whose unreachable points of sale are marked as still
// to receive data, by executable name (any case). Empty until the start-up
// sets them.
struct ModulosPendientes {
    QStringList clientes;  // PEND_CLIENTES and PEND_PROVEEDORES
    QStringList tablas;    // PEND_TABLAS
    QStringList articulos; // PEND_ARTICULOS and PEND_PRECIOS
};
ModulosPendientes& ModulosConPendientes();

// The server's date and time (a VB date serial) stamped on an unreachable
// point of sale. The workstation clock until the start-up points it at the
// server's date.
std::function<double()>& FuenteFechaServidor();

// Opens a point of sale's database on gDBRemota: with the given data, or,
// when `Servidor` is empty, with the statistics database's "grServer"...
// settings and then their alternates ("grServer1"...). With the given data
// and a code, records in V_TA_TPV whether it could be reached. Port "3306"
// is skipped at once. True when gDBRemota is open at the end.
bool ConexionBaseRemota(QString& Servidor, QString& DbName, QString& Usuario, QString& Password,
                        QString& Codigo, QString& Puerto, bool& SinUso);
