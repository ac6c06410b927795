// DB_Dll: the table probe and the one-column lookup that opening a
// connection relies on.
#include "data/db_dll.h"

#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    bool existe = false;
    errores::Rutina rutina([](const vb::ErrorVB& error) -> int {
        return gDB->TratamientoErrores(error, std::nullopt, QStringLiteral("VerificaCampos"));
    });
    ado::Recordset tablas;
    rutina.paso([&] { tablas = gCnn.OpenSchema(ado::adSchemaTables); });
    rutina.paso([&] {
        const QString buscada = Tabla.trimmed();
        while (!existe && !tablas.BOF() && !tablas.EOF_()) {
            const QString nombre = tablas.Fields(QStringLiteral("TABLE_NAME")).Value().toString();
            existe = nombre.trimmed().compare(buscada, Qt::CaseInsensitive) == 0;
            tablas.MoveNext();
        }
    });
    return existe;
}

vb::Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                               const QString& CampoDevuelto, const QString& Campo,
                               vb::Variant Tipodato, const QString& Condicion, bool UsaTrim,
                               bool IgnoraError)
{
    vb::Variant resultado;
    if (Tipodato.tipo() == vb::Variant::Tipo::String && Tipodato.toString() == QStringLiteral("'"))
        Tipodato = 8;
    const QString union_ = Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ");
    const QString cabeza = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
    const long tipo = Tipodato.esNumerico() ? Tipodato.toLong() : -1;
    QString sql;
    switch (tipo) {
    case 8:
        sql = UsaTrim ? cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='")
                            + ValorBuscado.trimmed() + QStringLiteral("' ")
                      : cabeza + Campo + QStringLiteral(" ='") + ValorBuscado + QStringLiteral("' ");
        break;
    case 7:
        sql = cabeza + Campo + QStringLiteral(" = #") + ValorBuscado.trimmed() + QStringLiteral("# ");
        break;
    case 3: case 4: case 5:
        sql = cabeza + Campo + QStringLiteral(" = ") + vb::TextoDouble(vb::Val(ValorBuscado)).trimmed();
        break;
    default:
        sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado;
    }
    sql += union_ + Condicion;

    errores::Rutina rutina([&](const vb::ErrorVB& error) -> int {
        if (IgnoraError) {
            resultado = QString();
            return 0;
        }
        const int respuesta = vb::MsgBox(error.Description, vb::vbAbortRetryIgnore + vb::vbCritical,
                                         QStringLiteral("Aviso al Operador"));
        return respuesta == vb::vbRetry || respuesta == vb::vbIgnore ? respuesta : 0;
    });
    ado::Recordset rs;
    rutina.paso([&] { AbrirRecordset(sql, rs, &gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); });
    if (!rutina.activa() || !gOpenFlag)
        return resultado;
    rutina.paso([&] {
        if (rs.BOF()) {
            resultado = QString();
        } else {
            const vb::Variant valor = rs.Fields(CampoDevuelto).Value();
            resultado = valor.isNull() || valor.isEmpty() ? QString() : valor.toString();
        }
    });
    rutina.paso([&] { CierraRecordset(rs); });
    return resultado;
}
