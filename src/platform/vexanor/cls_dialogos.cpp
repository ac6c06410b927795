#include "platform/vexanor/cls_dialogos.h"

#include "platform/ui/mensajes.h"
#include "platform/vb/error.h"

namespace {

QString& impresoraActual()
{
    static QString impresora;
    return impresora;
}

void cancelado(bool error)
{
    if (error)
        vb::Raise(clsDialogos::kErrorCancelado, QStringLiteral("Se seleccionó Cancelar."),
                  QStringLiteral("clsDialogos"));
}

} // namespace

void clsDialogos::MostrarAbrir()
{
    ui::DialogoArchivo d;
    d.titulo = Titulo;
    d.filtro = Filtro;
    d.indiceFiltro = IndiceFiltro;
    d.nombreArchivo = NombreArchivo;
    const auto elegido = ui::servicio().AbrirArchivo(d);
    Aceptado = elegido.has_value();
    NombreArchivo = elegido.value_or(QString());
    if (!Aceptado)
        cancelado(ErrorAlCancelar);
}

void clsDialogos::MostrarImpresora()
{
    const auto elegida = ui::servicio().EligeImpresora({Impresora, Copias});
    Aceptado = elegida.has_value();
    if (Aceptado) {
        Impresora = elegida->impresora;
        Copias = elegida->copias;
        impresoraActual() = Impresora;
    } else {
        cancelado(ErrorAlCancelar);
    }
}

QString clsDialogos::ImpresoraActual()
{
    return impresoraActual();
}
