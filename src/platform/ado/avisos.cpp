#include "platform/ado/avisos.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <mutex>
#include <utility>

namespace ado {

namespace {

AvisoEspera& avisoEspera()
{
    static AvisoEspera aviso;
    return aviso;
}

AvisoBaseDanada& avisoDanada()
{
    static AvisoBaseDanada aviso;
    return aviso;
}

std::atomic<quint64>& accion()
{
    static std::atomic<quint64> numero{1};
    return numero;
}

// The application thread's event loop ends an action each time it is about
// to sleep; watched from the first time an action is asked for (the
// dispatcher exists once the application does).
void VigilaBucle()
{
    static std::mutex mutex;
    static QPointer<QAbstractEventDispatcher> vigilado;
    const QCoreApplication* aplicacion = QCoreApplication::instance();
    if (!aplicacion)
        return;
    const std::lock_guard<std::mutex> bloqueo(mutex);
    QAbstractEventDispatcher* despachador = QAbstractEventDispatcher::instance(aplicacion->thread());
    if (!despachador || despachador == vigilado)
        return;
    vigilado = despachador;
    QObject::connect(despachador, &QAbstractEventDispatcher::aboutToBlock, despachador, [] { TerminaAccion(); },
                     Qt::DirectConnection);
}

} // namespace

quint64 AccionEnCurso()
{
    VigilaBucle();
    return accion().load();
}

void TerminaAccion()
{
    ++accion();
}

AvisoEspera EstableceAvisoEspera(AvisoEspera aviso)
{
    return std::exchange(avisoEspera(), std::move(aviso));
}

void AvisaEspera(const EsperaBloqueo& espera)
{
    if (const AvisoEspera& aviso = avisoEspera())
        aviso(espera);
}

AvisoBaseDanada EstableceAvisoBaseDanada(AvisoBaseDanada aviso)
{
    return std::exchange(avisoDanada(), std::move(aviso));
}

void AvisaBaseDanada(const QString& ruta, const QString& mensaje)
{
    if (const AvisoBaseDanada& aviso = avisoDanada())
        aviso(ruta, mensaje);
}

} // namespace ado
