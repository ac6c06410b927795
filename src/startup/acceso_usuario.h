#pragma once
// The application user: the login check against TA_USUARIOS, and the
// access record of each start in CONTROL_ACCESO.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// The ID of this start's CONTROL_ACCESO row, until the exit stamp.
extern qint32 gIdControlAcceso;

// Checks the user and password of TA_USUARIOS (system "PELVAR" for the
// payroll module, else "tb417mw" or "VEXA"), letter case ignored; sets
// gUsuarioLogeado when the user has a row. gDB's gEsAdmin is false unless
// the check passes, then the row's flag. A stored password that does not
// decipher matches nothing. The user named like the database passes only
// with the installation's owner password (none set: refused). Failures
// reach the caller.
bool UsuarioValido(QString& Usuario, QString& Password);

// How a sibling program of the suite is recorded: its own task key, no task
// lookup, or no access row at all.
struct ProgramaHermano {
    enum class Efecto { Clave, SinTarea, SinRegistro };
    QString ejecutable;
    Efecto efecto = Efecto::Clave;
    QString clave; // with Efecto::Clave: the key searched in TA_MENU.Proceso
};
// The deployment's list of sibling programs; a program not listed is
// recorded under its own name. Empty until the start-up sets it.
QList<ProgramaHermano>& ProgramasHermanos();

// Writes the CONTROL_ACCESO row of this start and keeps its ID in
// gIdControlAcceso. `Formulario` empty: the executable name. Silent step by
// step; a failed insert shows the script runner's message. False when the
// row was not written (a program that keeps none answers true): the start
// is then not recorded, and the caller does not let the user in.
bool RegistraIngresoTarea(const QString& Formulario);

// Stamps the exit time on this start's row; a failure shows its description.
void RegistraEgresoTarea();

// The script runner that writes the access row (the common routines', set
// at start-up). Unset, the statement runs on its own through gDB.
using EjecutorGuion = std::function<void(const QStringList& Sentencias, bool& HuboError, qint32& ErrorNativo,
                                         bool SilenciaClaveDuplicada, bool SilenciaClaveForanea,
                                         QString& Script, QString& TextoError, bool Avisar)>;
EjecutorGuion EstableceEjecutorGuion(EjecutorGuion ejecutor);
