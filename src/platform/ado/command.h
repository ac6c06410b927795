#pragma once
// ado::Command and ado::Parameter: a statement or a stored procedure run on
// a connection. A command of type adCmdStoredProc calls the procedure named
// by its text with its parameters: the server's own over ODBC, the one kept
// by the translation on the embedded database (see sqlsrv::kTablaProcedimientos).

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

#include <QString>
#include <vector>

namespace ado {

enum CommandTypeEnum : long {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
};

enum ParameterDirectionEnum : long {
    adParamInput = 1,
};

struct Parameter {
    QString Name;
    long Type = adEmpty;
    long Direction = adParamInput;
    long Size = 0;
    vb::Variant Value;
};

class Command {
public:
    // The connection the command runs on; a command without one raises 3709.
    Connection ActiveConnection() const { return conexion_; }
    void setActiveConnection(const Connection& conexion)
    {
        conexion_ = conexion;
        tieneConexion_ = true;
    }
    QString CommandText() const { return texto_; }
    void setCommandText(const QString& texto) { texto_ = texto; }
    long CommandType() const { return tipo_; }
    void setCommandType(long tipo) { tipo_ = tipo; }

    Parameter CreateParameter(const QString& nombre, long tipo = adEmpty, long direccion = adParamInput,
                              long tamano = 0, const vb::Variant& valor = {}) const;
    std::vector<Parameter>& Parameters() { return parametros_; }
    const std::vector<Parameter>& Parameters() const { return parametros_; }

    // Runs the command. A text runs as Connection::Execute; a stored
    // procedure takes the parameters by name in the order appended. Only
    // input parameters are supported.
    Recordset Execute(long* recordsAffected = nullptr, long options = -1);

private:
    Connection conexion_;
    bool tieneConexion_ = false;
    QString texto_;
    long tipo_ = adCmdUnspecified;
    std::vector<Parameter> parametros_;
};

} // namespace ado
