#include "trips/clave_viaje.h"

#include "documents/numeracion.h"
#include "platform/vb/numero_tecleado.h"

namespace clave_viaje {

std::optional<QString> LeeNumero(const QString& Texto, QString& Mensaje)
{
    const QString texto = Texto.trimmed();
    if (texto.isEmpty()) {
        Mensaje = QStringLiteral(" Debe informar el Numero!");
        return std::nullopt;
    }
    // Read whole: a sign, a separator, a letter or a ninth digit is never
    // dropped or cut into another trip's number.
    constexpr qint64 kUltimo = 99999999;
    const std::optional<qint64> numero = vb::LeeCuentaTecleada(texto);
    if (!numero || *numero < 1 || *numero > kUltimo) {
        Mensaje = QStringLiteral("El Numero informado (") + texto
                  + QStringLiteral(") no es valido: debe ser un numero entero de 1 a 99999999, escrito solo con digitos.");
        return std::nullopt;
    }
    return QStringLiteral("%1").arg(*numero, 8, 10, QLatin1Char('0'));
}

std::optional<QString> LeeSucursal(const QString& Texto, QString& Mensaje)
{
    // Read whole, as the trip number is: a separator, a sign or a letter is
    // never dropped or rounded into another branch.
    constexpr qint64 kUltima = 9999;
    const QString texto = Texto.trimmed();
    const std::optional<qint64> sucursal = vb::LeeCuentaTecleada(texto);
    if (!sucursal || *sucursal > kUltima) {
        Mensaje = QStringLiteral("La Sucursal informada (") + texto
                  + QStringLiteral(") no es valida: debe ser un numero entero de 0 a 9999, escrito solo con digitos.");
        return std::nullopt;
    }
    return QStringLiteral("%1").arg(*sucursal, 4, 10, QLatin1Char('0'));
}

std::optional<QString> LeeLetra(const QString& Texto, QString& Mensaje)
{
    const QString letra = Texto.trimmed().toUpper();
    if (letra.isEmpty()) {
        Mensaje = QStringLiteral("Debe Informar la letra del Comprobante");
        return std::nullopt;
    }
    if (!EsLetraComprobante(letra)) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + QString::fromLatin1(kLetrasComprobante);
        return std::nullopt;
    }
    return letra;
}

std::optional<ClaveViaje> Lee(const QString& Sucursal, const QString& Numero, const QString& Letra, QString& Mensaje,
                              Caja* Rechazada)
{
    auto rechaza = [&](Caja caja, const QString& mensaje) {
        Mensaje = mensaje;
        if (Rechazada)
            *Rechazada = caja;
        return std::nullopt;
    };
    ClaveViaje clave;
    const QString sucursal = Sucursal.trimmed();
    if (sucursal.isEmpty())
        return rechaza(Caja::Sucursal, QStringLiteral("Debe informar la Sucursal del viaje"));
    QString mensajeSucursal;
    const std::optional<QString> leida = LeeSucursal(sucursal, mensajeSucursal);
    if (!leida)
        return rechaza(Caja::Sucursal, mensajeSucursal);
    clave.sucursal = *leida;

    QString mensajeNumero;
    const std::optional<QString> numero = LeeNumero(Numero, mensajeNumero);
    if (!numero)
        return rechaza(Caja::Numero, mensajeNumero);
    clave.numero = *numero;

    QString mensajeLetra;
    const std::optional<QString> letra = LeeLetra(Letra, mensajeLetra);
    if (!letra)
        return rechaza(Caja::Letra, mensajeLetra);
    clave.letra = *letra;
    return clave;
}

} // namespace clave_viaje
