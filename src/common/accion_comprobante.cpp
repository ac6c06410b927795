#include "common/accion_comprobante.h"

#include "common/fecha_servidor.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "platform/vb/fechas.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_sistema.h"

#include <QStringList>

namespace {

QString Citado(const QString& texto)
{
    return QLatin1Char('\'') + gFunciones->TextoSQL(texto) + QLatin1Char('\'');
}

} // namespace

void RegistraAccionComprobante(const QString& TC, const QString& IdComprobante, QString& IdComplemento,
                               bool Agregado, bool Modificado, bool /*SinUso*/, const QString& Texto,
                               const QString& Cuenta, bool Error)
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    QStringList columnas;
    QStringList valores;
    auto agrega = [&](const char* columna, const QString& valor) {
        columnas << QString::fromLatin1(columna);
        valores << valor;
    };
    rutina.paso([&] {
        if (IdComplemento.isEmpty())
            IdComplemento = QStringLiteral("0");
    });
    rutina.paso([&] { agrega("TC", Citado(TC.trimmed().left(4))); });
    rutina.paso([&] { agrega("IdComprobante", Citado(IdComprobante)); });
    // A number, so it goes unquoted: only its numeric value reaches the text.
    rutina.paso([&] { agrega("IdComplemento", QString::number(gFunciones->ValorEntero(IdComplemento))); });
    rutina.paso([&] {
        const char* tipo = Error ? "ER" : Agregado ? "A" : Modificado ? "M" : "B";
        agrega("Tipo_accion", Citado(QString::fromLatin1(tipo)));
    });
    rutina.paso([&] { agrega("FECHAHORA", Citado(vb::TextoFecha(FechaServidor()))); });
    rutina.paso([&] { agrega("Usuario", Citado(gUsuarioLogeado)); });
    rutina.paso([&] { agrega("PC", Citado(gSistema->NombrePC())); });
    rutina.paso([&] { agrega("SYSTEMUSER", Citado(gFunciones->LargoFijo(Texto, 255).trimmed())); });
    rutina.paso([&] {
        agrega("Proceso",
               Citado(gFunciones->LargoFijo(NombrePrograma().trimmed() + QLatin1Char(' ') + gParametroAdicional, 255)));
    });
    rutina.paso([&] { agrega("ProcesoLote", QStringLiteral("''")); });
    rutina.paso([&] { agrega("Cuenta", Citado(gFunciones->LargoFijo(Cuenta.trimmed(), 15).trimmed())); });
    rutina.paso([&] {
        QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ") + QLatin1Char('(')
            + columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + valores.join(QLatin1Char(','))
            + QLatin1Char(')');
        gDB->EjecutaConsultaSQL(sql);
    });
}
