#include "common/abrir.h"

#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_sistema.h"

#include <QGuiApplication>

namespace {

constexpr long kVentanaNormal = 1;
constexpr long kVentanaMinimizadaSinFoco = 6;
constexpr long kMaximoCodigoDeFalla = 32;  // codes up to this one mean it was not opened

} // namespace

void AbrirArchivo(const QString& Ruta, bool Minimizado)
{
    QString ruta = Ruta;
    if (!ruta.contains(u'"') && ruta.contains(u' '))
        ruta = u'"' + ruta + u'"';
    const long estado = Minimizado ? kVentanaMinimizadaSinFoco : kVentanaNormal;
    gSistema->EjecutaArchivo(0, QString(), ruta, QString(), QString(), estado);
}

void AbrirURL(const QString& URL)
{
    const QString direccion = vb::Trim(URL);
    const QString titulo = QGuiApplication::applicationDisplayName();
    if (direccion.isEmpty()) {
        vb::MsgBox(QStringLiteral("URL vacia"), vb::vbExclamation, titulo);
        return;
    }
    const long codigo =
        gSistema->EjecutaArchivo(0, QStringLiteral("open"), direccion, QString(), QString(), kVentanaNormal);
    if (codigo > kMaximoCodigoDeFalla)
        return;
    vb::MsgBox(QStringLiteral("No se pudo abrir la URL: ") + direccion + QStringLiteral("\r\nCodigo: ")
                   + QString::number(codigo),
               vb::vbCritical, titulo);
}
