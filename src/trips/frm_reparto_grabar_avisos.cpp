// What a new trip's save tells when none of its ticked documents went on
// it: the trip taken out again, one box, and the pool as the database
// holds it.

#include "trips/frm_reparto.h"

#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"
#include "trips/cambio_viajes.h"
#include "trips/lista_documentos.h"
#include "trips/sentencias_viaje.h"

using namespace sentencias_viaje;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kTituloAviso = QStringLiteral("Aviso al Operador");

} // namespace

bool frmReparto::QuitaViajeVacio(const QString& clave, long marcados, const std::vector<FilaMarcada>& fuera)
{
    bool quitado = false;
    errores::Rutina::silenciosa().paso([&] {
        // Only while nothing is on it: a document another workstation put
        // on it meanwhile keeps it, and the operator is told as for any save.
        CambioDeViajes cambio;
        if (!cambio.Abierto())
            return;
        long filas = 0;
        const QString borra = QStringLiteral("DELETE FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = ") + Literal(clave)
                              + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                               "IDCOMPROBANTE = ")
                              + Literal(clave) + QStringLiteral(")");
        if (!cambio.Ejecuta(borra, &filas))
            return;
        if (filas != 1) {
            cambio.Deshacer();
            return;
        }
        quitado = cambio.Confirmar();
    });
    if (!quitado)
        return false;
    // A renumbered save names the number the operator asked for, and why it
    // was not taken (a stored trip, or a number recorded as used with no
    // trip), then the number it took instead, which the trip had.
    const QString pedida = ClavePedida.isEmpty() ? clave : ClavePedida;
    const bool renumerado = pedida != clave;
    QString tomado;
    std::vector<QString> dondes;
    errores::Rutina::silenciosa().paso([&] {
        if (renumerado)
            tomado = MotivoNumeroTomado(pedida) + kCRLF + QStringLiteral("Se tomo el numero ") + clave
                     + QStringLiteral(": ");
        for (const FilaMarcada& f : fuera)
            dondes.push_back(DondeEstaFila(f));
    });
    dondes.resize(fuera.size());
    const QString ninguno = QStringLiteral("Ninguno de los %1 comprobantes marcados pudo asignarse al viaje.").arg(marcados);
    vb::MsgBox((tomado.isEmpty() ? ninguno : tomado + ninguno.left(1).toLower() + ninguno.mid(1)) + kCRLF
                   + QStringLiteral("El viaje ") + clave + QStringLiteral(" no se grabo: no se grabo nada.") + kCRLF
                   + MotivosDelStock(fuera) + QStringLiteral("Los siguientes comprobantes no fueron asignados:") + kCRLF
                   + NombraFuera(fuera, dondes).join(kCRLF),
               vb::vbExclamation, kTituloAviso);
    // The pool as the database holds it: a document on a trip, annulled or
    // gone is no longer waiting; its row leaves the pool and the counts.
    errores::Rutina::silenciosa().paso([&] {
        auto filas = ListView1->ListItems();
        bool cambiada = false;
        for (std::size_t i = 0; i < fuera.size(); ++i) {
            const FilaMarcada& f = fuera[i];
            if (dondes[i] == QLatin1String("(pendiente)") || f.indice < 1 || f.indice > filas.Count())
                continue;
            ElementoLista fila = filas(f.indice);
            if (vb::Trim(fila.SubItems(1)) != f.tc || fila.SubItems(2) != f.celda)
                continue;
            for (int c = 1; c <= 13; ++c)
                fila.setSubItems(c, QString());
            fila.setChecked(false);
            cambiada = true;
        }
        if (cambiada)
            ObtenerSeleccionados(ListView1);
        CargarZonasPendientes();
    });
    return true;
}

QString frmReparto::DondeEstaFila(const FilaMarcada& f)
{
    QString complemento = QStringLiteral("0");
    if (f.parcial) {
        const QString sinMarcas =
            vb::Trim(vb::Replace(vb::Trim(f.celda), QStringLiteral(">"), QString(), 1, -1, vb::vbTextCompare));
        complemento = vb::Trim(sinMarcas.mid(sinMarcas.indexOf(QLatin1Char(' ')) + 1));
    }
    return DondeEstaDocumento(f.tc, f.id, complemento);
}

QStringList frmReparto::NombraFuera(const std::vector<FilaMarcada>& fuera, const std::vector<QString>& dondes)
{
    // The whole list is the pool's to show; the message names the first
    // ones, each where it is now.
    constexpr std::size_t kNombrados = 20;
    QStringList nombrados;
    for (std::size_t i = 0; i < fuera.size() && i < kNombrados; ++i) {
        const QString donde = i < dondes.size() ? dondes[i] : DondeEstaFila(fuera[i]);
        nombrados << (donde.isEmpty() ? fuera[i].Nombre() : fuera[i].Nombre() + QStringLiteral(" ") + donde);
    }
    if (fuera.size() > kNombrados)
        nombrados << QStringLiteral("... y %1 mas").arg(fuera.size() - kNombrados);
    return nombrados;
}

QString frmReparto::MotivosDelStock(const std::vector<FilaMarcada>& fuera)
{
    // Why a document's stock could not be posted, once for all it held off.
    QStringList motivos;
    for (const FilaMarcada& f : fuera)
        if (!f.motivo.isEmpty() && !motivos.contains(f.motivo))
            motivos << f.motivo;
    QString texto;
    for (const QString& motivo : motivos)
        texto += QStringLiteral("No se genero el movimiento de stock: ") + motivo + kCRLF;
    return texto;
}
