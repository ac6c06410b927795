#pragma once
// ModGruposEmp: the rules by which a change of master data is replayed in the
// other databases of the business (the points of sale and the business
// group's server): the key columns of each table, the group server's gate,
// the column list of a table in a target, and the target connection.

#include <QString>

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

// "@ADMIN_" removed from a table name, without regard to case.
QString SinMarcaAdmin(const QString& Tabla);
