#include "sending/mod_help_desk_web.h"

#include "platform/http/http.h"
#include "platform/vb/conversion.h"
#include "sending/configuracion_envios.h"
#include "startup/configuracion.h"

namespace modHelpDeskWeb {

namespace {

Azar& azar()
{
    static Azar a;
    return a;
}

int Digito()
{
    const double r = azar() ? azar()() : double(vb::Rnd());
    return int(r * 9 + 1);
}

} // namespace

Azar fijaAzar(Azar nuevo)
{
    Azar anterior = std::move(azar());
    azar() = std::move(nuevo);
    return anterior;
}

QString IntercalaDigitosAzar(const QString& texto)
{
    QString resultado;
    int k = 0;
    for (const QChar c : texto) {
        const QChar d1 = QChar(u'0' + Digito());
        const QChar d2 = QChar(u'0' + Digito());
        switch (k) {
        case 0:
            resultado += c;
            resultado += d1;
            resultado += d2;
            break;
        case 1:
            resultado += d1;
            resultado += c;
            resultado += d2;
            break;
        default:
            resultado += d1;
            resultado += d2;
            resultado += c;
            break;
        }
        k = (k + 1) % 3;
    }
    return resultado;
}

QString GeneraLinkPresupuesto(const QString& Cuenta, const QString& IdContacto, bool)
{
    QString base = Cfg(QStringLiteral("DATABASE_ID_WEB")).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("106");
    return QStringLiteral("https://") + envios::ServidorWeb() + QStringLiteral("/ac/budget_file?id=")
           + http::CodificaSegmento(IntercalaDigitosAzar(Cuenta)) + QStringLiteral("&ib=")
           + http::CodificaSegmento(base) + QStringLiteral("&idc=")
           + http::CodificaSegmento(IdContacto.trimmed());
}

} // namespace modHelpDeskWeb
