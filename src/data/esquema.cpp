// DB_Dll: looking at the database's tables and columns, and adding a column.
#include "data/db_dll.h"

#include "platform/errors/rutina.h"

namespace {

bool ProveedorOracle()
{
    // Looks at gDB's provider, whichever instance is asking.
    return gDB->gProveedor.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive);
}

errores::Rutina::Manejador Manejador(const QString& nombre)
{
    // The name is captured by copy because the handler outlives the temporary text passed in.
    return [nombre](const vb::ErrorVB& error) -> int {
        return gDB->TratamientoErrores(error, std::nullopt, nombre);
    };
}

} // namespace

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    bool existe = false;
    errores::Rutina rutina(Manejador(QStringLiteral("VerificaCampos")));
    ado::Recordset tablas;
    rutina.paso([&] { tablas = gCnn.OpenSchema(ado::adSchemaTables); });
    rutina.paso([&] {
        const QString buscada = Tabla.trimmed();
        // An empty schema list has BOF and EOF set together, so the loop is skipped and the answer
        // stays false. The owner is not compared: a table of that name under another owner counts.
        while (!existe && !tablas.BOF() && !tablas.EOF_()) {
            const QString nombre = tablas.Fields(QStringLiteral("TABLE_NAME")).Value().toString();
            existe = nombre.trimmed().compare(buscada, Qt::CaseInsensitive) == 0;
            tablas.MoveNext();
        }
    });
    return existe;
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    // With this answer VerCampoDB does not reach AddField on Oracle.
    if (ProveedorOracle())
        return true;
    bool existe = false;
    errores::Rutina rutina(Manejador(QStringLiteral("VerificaCampos")));
    ado::Recordset columnas;
    rutina.paso([&] {
        // Restrictions go by position: catalog, schema, table, column. The column is left blank
        // here and compared in the loop, which ignores case and outer blanks; Tabla goes in
        // untrimmed.
        columnas = gCnn.OpenSchema(ado::adSchemaColumns, {gDBName, QString(), Tabla, QString()});
    });
    rutina.paso([&] {
        const QString buscada = Campo.trimmed();
        while (!existe && !columnas.BOF() && !columnas.EOF_()) {
            const QString nombre = columnas.Fields(QStringLiteral("COLUMN_NAME")).Value().toString();
            existe = nombre.trimmed().compare(buscada, Qt::CaseInsensitive) == 0;
            columnas.MoveNext();
        }
    });
    return existe;
}

// Builds the statement in one step and runs it in the next. The texts are joined as given, so a
// text default must bring its own apostrophes. On SQL Server, Clientes, Zona, int, no nulls and
// default 0 give ALTER TABLE dbo.Clientes ADD Zona int Not Null CONSTRAINT DF_Clientes_Zona
// DEFAULT (0).
void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const vb::Variant& ValorDefault)
{
    errores::Rutina rutina(Manejador(QStringLiteral("errAddField")));
    QString sql;
    rutina.paso([&] {
        const QString nulos = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
        const bool conDefault = !ValorDefault.isEmpty();
        const QString valor = conDefault ? ValorDefault.toString() : QString();
        if (ProveedorOracle() || EsOracle()) {
            // Oracle has no dbo owner and wants the default before the nullability.
            sql = QStringLiteral("ALTER TABLE ") + Tabla + QStringLiteral(" ADD (") + Campo + QStringLiteral(" ") + Tipo
                  + (conDefault ? QStringLiteral(" DEFAULT (") + valor + QStringLiteral(")") : QString()) + nulos
                  + QStringLiteral(")");
            // Leaves only this step; the Oracle statement is still run by the next one.
            return;
        }
        const QString porDefecto = conDefault ? QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_")
                                                    + Campo.trimmed() + QStringLiteral(" DEFAULT (") + valor
                                                    + QStringLiteral(")")
                                              : QString();
        sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QStringLiteral(" ") + Tipo
              + nulos + porDefecto;
    });
    rutina.paso([&] { EjecutaConsultaSQL(sql); });
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const vb::Variant& ValorDefault)
{
    // The column is looked up only once the table is known to exist. True comes back whether or
    // not a column was added.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}
