#include "pages/linked/rutas_enlace.h"

#include "pages/linked/frm_control_diferencias_cbte_detalle.h"
#include "pages/linked/frm_control_diferencias_tcstock.h"

#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/lanzador.h"

#include <QMetaObject>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <initializer_list>

namespace {

bool Es(const QString& tc, std::initializer_list<const char*> tipos)
{
    for (const char* t : tipos)
        if (tc.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const QString kArticulo = QStringLiteral("ARTICULO_");

// The article program where the launcher starts it: the program folder.
bool ExisteProgramaArticulos()
{
    const QFileInfo info(archivos::BuscaSinMayusculas(archivos::CarpetaPrograma() + QLatin1Char('/')
                                                      + QLatin1String(kProgramaArticulos)));
    return info.exists() && !info.isDir();
}

void ArrancaPrograma(const QString& texto)
{
    if (const auto& programa = aperturasEnlace().programa) {
        programa(texto);
        return;
    }
    QString t = texto;
    QString adicional;
    qint32 resultado = 0;
    MenuExes(t, adicional, resultado);
}

} // namespace

AperturasEnlace& aperturasEnlace()
{
    static AperturasEnlace aperturas;
    return aperturas;
}

DestinoEnlace DecideEnlace(const QUrl& destino, OrigenEnlace origen)
{
    DestinoEnlace d;
    const bool vinculada = origen == OrigenEnlace::Vinculada;
    const bool contable = origen == OrigenEnlace::Recibo || origen == OrigenEnlace::Asiento;
    const QString nombre = NombreEnlace(destino);
    if (contable) {
        const qsizetype articulo = nombre.indexOf(kArticulo, 0, Qt::CaseInsensitive);
        if (articulo >= 0) {
            d.esEnlace = true;
            d.ventana = VentanaEnlace::Articulo;
            d.articulo = nombre.mid(articulo + kArticulo.size());
            return d;
        }
    }
    d.clave = LeeEnlace(nombre, vinculada ? FormaLetra::UnCaracterYCuenta : FormaLetra::HastaElFinal);
    if (d.clave.familia == FamiliaEnlace::Ninguna)
        return d;
    if (d.clave.familia == FamiliaEnlace::Asiento) {
        // The entry page takes no entry link.
        if (origen == OrigenEnlace::Asiento)
            return d;
        d.esEnlace = true;
        d.ventana = VentanaEnlace::Asiento;
        d.Cuenta = vinculada ? d.clave.cuenta : QString();
        return d;
    }
    d.esEnlace = true;
    const QString& tc = d.clave.tc;
    if (contable && Es(tc, {"IR", "NCPE"})) {
        d.ventana = VentanaEnlace::Ninguna;
    } else if (Es(tc, {"IR"}) && origen != OrigenEnlace::Stock) {
        d.ventana = VentanaEnlace::Stock;
    } else if (Es(tc, {"FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP"})
               || (Es(tc, {"OT"}) && origen == OrigenEnlace::Detalle)) {
        d.ventana = VentanaEnlace::Documento;
        d.Cuenta = vinculada ? d.clave.cuenta : QString();
        // Only the detail window waits for a sales document's window.
        d.modal = origen == OrigenEnlace::Detalle;
    } else if (Es(tc, {"FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC"})) {
        d.ventana = VentanaEnlace::Documento;
        d.EsVenta = false;
        d.Cuenta = vinculada ? d.clave.cuenta : QString();
    } else if (Es(tc, {"CBFP", "CB", "CBCT", "PG", "OPG", "PGFP"})) {
        d.ventana = VentanaEnlace::Recibo;
    } else if (Es(tc, {"NCPE"})) {
        d.ventana = VentanaEnlace::Asiento;
    }
    return d;
}

void AbreDestino(const DestinoEnlace& d)
{
    const ClaveEnlace& k = d.clave;
    errores::Rutina r = errores::Rutina::silenciosa();
    switch (d.ventana) {
    case VentanaEnlace::Ninguna:
        break;
    case VentanaEnlace::Stock: {
        QPointer<FrmControlDiferenciasTCSTOCK> v = new FrmControlDiferenciasTCSTOCK;
        r.paso([&] { v->Mostrar(k.tc, k.sucursal, k.numero, k.letra, d.EsVenta); });
        r.paso([&] { if (v) v->show(); });
        break;
    }
    case VentanaEnlace::Documento: {
        QPointer<FrmControlDiferenciasCBTEDetalle> v = new FrmControlDiferenciasCBTEDetalle;
        r.paso([&] { v->Mostrar(k.tc, k.sucursal, k.numero, k.letra, d.EsVenta, d.Cuenta); });
        r.paso([&] {
            if (!v)
                return;
            if (d.modal)
                v->MuestraModal();
            else
                v->show();
        });
        break;
    }
    case VentanaEnlace::Recibo:
        if (const auto& abre = aperturasEnlace().recibo)
            r.paso([&] { abre(k.tc, k.sucursal, k.numero, k.letra, d.EsVenta); });
        break;
    case VentanaEnlace::Asiento:
        if (const auto& abre = aperturasEnlace().asiento)
            r.paso([&] { abre(k.tc, k.sucursal, k.numero, k.letra, d.Cuenta); });
        break;
    case VentanaEnlace::Articulo:
        r.paso([&] {
            if (ExisteProgramaArticulos())
                ArrancaPrograma(QStringLiteral("shell:") + QLatin1String(kProgramaArticulos)
                               + QStringLiteral(" @idarticulo=") + gFunciones->TextoSQL(d.articulo, 25));
        });
        break;
    }
}

bool AtiendeNavegacion(VentanaPagina& ventana, const QUrl& destino, OrigenEnlace origen)
{
    const DestinoEnlace d = DecideEnlace(destino, origen);
    if (!d.esEnlace)
        return ventana.VentanaPagina::AceptaNavegacion(destino);
    // The browser gets its answer first; the window opens just after.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [d] { AbreDestino(d); }, Qt::QueuedConnection);
    return false;
}
