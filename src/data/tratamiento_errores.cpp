#include "data/tratamiento_errores.h"

#include "data/log_errores.h"
#include "platform/ado/rechazos.h"
#include "platform/ui/mensajes.h"

#include <QFile>
#include <QRegularExpression>

namespace log_errores {

QString OcultaClaves(const QString& texto)
{
    static const QRegularExpression clave(
        QStringLiteral("\\b(pwd|password)(\\s*=\\s*)[^;]*"), QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(clave, QStringLiteral("\\1\\2****"));
    return resultado;
}

void RegistraPalabrasDeLaBase(long numero, const QString& descripcion, const QString& rutaLog)
{
    // A lost log line is not the operator's problem.
    AgregaLinea(rutaLog, LineaLogErrores(QDateTime::currentDateTime(), QString(),
                                         OcultaClaves(TextoError(numero, descripcion)), vb::vbOK, Dialogo::Datos));
}

qint16 Trata(const vb::ErrorVB& error, std::optional<long> botones,
             const std::optional<QString>& rutina, Dialogo dialogo, const QString& rutaLog)
{
    // The program-wide dialog opens its log before asking, so the file exists
    // even when nothing is written.
    QFile logGlobal(rutaLog);
    if (dialogo == Dialogo::Global)
        logGlobal.open(QIODevice::WriteOnly | QIODevice::Append);

    const QString mensaje = OcultaClaves(TextoError(error.Number, error.Description));
    // An empty name counts as none.
    const QString parteRutina =
        rutina && !rutina->isEmpty() ? QStringLiteral(" - ") + *rutina : QString();
    const QString titulo = error.Source + parteRutina + FinTitulo(dialogo);
    const int estilo = static_cast<int>(botones.value_or(kBotonesPorDefecto));
    if (error.Number == 0)
        return 0;

    // A rule of the database's tables is told in a plain sentence; the log
    // keeps the database's own words, in this dialog's own line.
    int respuesta = 0;
    {
        const ado::PalabrasRegistradasAparte aparte;
        respuesta = vb::MsgBox(ado::AvisoDelError(error.Number, error.Description, mensaje), estilo, titulo);
    }
    const QString linea = LineaLogErrores(QDateTime::currentDateTime(), parteRutina, mensaje,
                                          respuesta, dialogo);
    logGlobal.close();
    AgregaLinea(rutaLog, linea); // a lost log line is not the operator's problem
    return static_cast<qint16>(respuesta);
}

} // namespace log_errores

qint16 TratamientoErroresGlobal(const vb::ErrorVB& CodErr, std::optional<long> Botones,
                                std::optional<QString> rutina)
{
    return log_errores::Trata(CodErr, Botones, rutina, log_errores::Dialogo::Global,
                              log_errores::RutaLogGlobal());
}
