#pragma once
// ModGruposEmp: the rules by which a change of master data is replayed in the
// other databases of the business (the points of sale and the business
// group's server): the key columns of each table, the group server's gate,
// the column list of a table in a target, and the target connection.

#include <QString>
#include <QtGlobal>

class DB_Dll;

// The columns that identify one row of `Tabla`, from Clave1 on without gaps;
// every output is cleared first. "@ADMIN_" (any case) is ignored in the name.
void ObtieneClavesTabla(QString Tabla, QString& Clave1, QString& Clave2, QString& Clave3,
                        QString& Clave4, QString& Clave5, QString& Clave6, QString& Clave7,
                        QString& Clave8);

// Whether a change to `Tabla` goes to the business group's server, by the
// settings GRP_Deshabilitado, GRP_Tablas (its VALORAUX) and GRP_CHECKS.
bool EsTablaReplicable(const QString& Tabla);

// Points gDBGrupo at a target. Empty arguments are filled from GRP_Server,
// GRP_Base and GRP_User (the caller's variables keep them). The database name
// is the login and the password: the targets are set up so.
void ConectaBaseGrupo(QString& ServidorGrupo, QString& BaseGrupo, QString& UsuarioGrupo);

// The columns of `Tabla` in `BaseDatos`, comma-separated in catalogue order,
// without the five exclusions (any case); `Tipos` gets their type codes.
QString VerificaCampos(const QString& Tabla, DB_Dll& BaseDatos, const QString& Excluir1,
                       const QString& Excluir2, const QString& Excluir3, const QString& Excluir4,
                       bool ConCorchetes, QString& Tipos, const QString& Excluir5 = {});

// Replays a change of one row of `Tabla`, already stored in gDB, in the
// database of every active point of sale that takes the table's family and,
// when EsTablaReplicable says so, in the business group's server.
// `Operacion` 1 or 2 inserts the row where a target lacks it and updates the
// columns that differ where it has it; 3 deletes it. `Valor1`..`Valor8` are
// the key values in the order of ObtieneClavesTabla, each a ready literal
// ("'1001'"); an empty one is left out. `Condicion` adds a row condition.
// "@ADMIN_" is removed from the caller's `Tabla`.
void ActualizaGEmpresas(QString& Tabla, qint32 Operacion, const QString& Valor1, const QString& Valor2,
                        const QString& Valor3, const QString& Valor4, const QString& Valor5,
                        const QString& Valor6, const QString& Condicion = {}, const QString& Valor7 = {},
                        const QString& Valor8 = {});
inline void ActualizaGEmpresas(QString&& Tabla, qint32 Operacion, const QString& Valor1,
                               const QString& Valor2 = {}, const QString& Valor3 = {},
                               const QString& Valor4 = {}, const QString& Valor5 = {},
                               const QString& Valor6 = {}, const QString& Condicion = {},
                               const QString& Valor7 = {}, const QString& Valor8 = {})
{
    ActualizaGEmpresas(Tabla, Operacion, Valor1, Valor2, Valor3, Valor4, Valor5, Valor6, Condicion, Valor7,
                       Valor8);
}

// "@ADMIN_" removed from a table name, without regard to case.
QString SinMarcaAdmin(const QString& Tabla);
