// The frame of the document page: head, title block, the sections in their
// order and under their conditions, the closing lines. Every statement is a
// step of one routine whose errors go to the error dialog as "Generar":
// retry repeats the step, continue goes on with the next, any other answer
// ends the page where it stands.

#include "pages/detail/frm_cons_cpte_vtas_detalle.h"
#include "pages/detail/secciones_detalle.h"
#include "pages/kit/bloque_titulo.h"

#include "common/pagina_html.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"

#include <initializer_list>

SeccionesDetalle& seccionesDetalle()
{
    static SeccionesDetalle secciones;
    return secciones;
}

namespace {

bool EsTipo(const QString& tc, std::initializer_list<const char*> tipos)
{
    for (const char* t : tipos)
        if (tc.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Corre(const SeccionDetalle& seccion, ConstruccionDetalle& c)
{
    if (seccion && c.rutina.activa())
        seccion(c);
}

} // namespace

void FrmConsCpteVtasDetalle::Generar(const QString& Ruta, const QString& iTc, const QString& iSucursal,
                                     const QString& iNumero, const QString& iLetra, bool EsVenta,
                                     const QString& Cuenta)
{
    ArchivoPagina pagina;
    // The file stays open while the dialog is answered.
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return gFunciones->TrataError(e, std::nullopt, QStringLiteral("Generar"));
    });
    ConstruccionDetalle c{pagina, rutina, iTc, iSucursal, iNumero, iLetra, EsVenta, Cuenta, {}, {}};
    const SeccionesDetalle& s = seccionesDetalle();

    rutina.paso([&] { pagina.Abre(Ruta); });
    rutina.paso([&] { pagina.Linea(Kit().getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false)); });
    EscribeBloqueTitulo(pagina, rutina, OrigenDescripcion::TA_COMPROBANTES, TituloSinDescripcion::CierraTabla, iTc,
                        iSucursal, iNumero, iLetra);

    Corre(s.consultaCabecera, c);
    // A failed test goes on into the sections it guards.
    bool hayCabecera = true;
    rutina.paso([&] { hayCabecera = s.consultaCabecera && !c.FilaCabecera.BOF(); });
    if (hayCabecera) {
        Corre(s.cabecera, c);
        Corre(s.insumos, c);
        Corre(s.tareas, c);
        Corre(s.observaciones, c);
        if (EsTipo(iTc, {"CBCT", "CB", "CBFP"}))
            Corre(s.mediosPago, c);
        Corre(s.moneda, c);
        Corre(s.totales, c);
        Corre(s.aplicados, c);
        Corre(s.aplicantes, c);
        if (EsTipo(iTc, {"PR"}))
            Corre(s.ordenTrabajo, c);
        if (EsTipo(iTc, {"OC", "RM"}))
            Corre(s.informesRecepcion, c);
        Corre(s.historial, c);
        Corre(s.unidadNegocio, c);
    }
    if (EsTipo(iTc, {"NP"}))
        Corre(s.preparacionPedido, c);

    // The title table that the described title leaves open; written after
    // the closed form too.
    rutina.paso([&] { pagina.Linea(QStringLiteral("</TABLE>")); });
    Corre(s.enlaceAsiento, c);
    rutina.paso([&] { pagina.Linea(QStringLiteral("</body></html>")); });
    rutina.paso([&] { pagina.Cierra(); });
    // Left early: the page ends where it stands.
    pagina.Cierra();
}
