#include "pages/linked/rutas_enlace.h"

#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"

#include <QFileInfo>

namespace {

const QString kArticulo = QStringLiteral("ARTICULO_");

bool EnLista(const QString& tc, std::initializer_list<QString> tipos)
{
    return gFunciones->EstaEnLista(tc, tipos);
}

QUrl SinFragmento(QUrl url)
{
    url.setFragment(QString());
    return url;
}

// The article program where the launcher starts it: the program folder.
bool ExisteProgramaArticulos()
{
    const QFileInfo info(archivos::BuscaSinMayusculas(archivos::CarpetaPrograma() + QLatin1Char('/')
                                                      + QLatin1String(kProgramaArticulos)));
    return info.exists() && !info.isDir();
}

} // namespace

AbridoresVinculados& abridoresVinculados()
{
    static AbridoresVinculados abridores;
    return abridores;
}

DecisionEnlace RutaEnlace(const QUrl& destino, const QUrl& paginaPropia, PaginaVinculada pagina)
{
    using Accion = DecisionEnlace::Accion;
    DecisionEnlace d;
    if (paginaPropia.isValid() && SinFragmento(destino) == SinFragmento(paginaPropia)) {
        d.accion = Accion::Seguir;
        return d;
    }
    const QString nombre = NombreEnlace(destino);
    const qsizetype articulo = nombre.indexOf(kArticulo, 0, Qt::CaseInsensitive);
    if (articulo >= 0) {
        d.accion = Accion::Articulo;
        d.articulo = nombre.mid(articulo + kArticulo.size());
        return d;
    }
    d.clave = LeeEnlace(nombre, FormaLetra::HastaElFinal);
    if (d.clave.familia == FamiliaEnlace::Documento) {
        const QString& tc = d.clave.tc;
        if (EnLista(tc, {"FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP"})) {
            d.accion = Accion::Documento;
            d.EsVenta = true;
        } else if (EnLista(tc, {"FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC"})) {
            d.accion = Accion::Documento;
            d.EsVenta = false;
        } else if (EnLista(tc, {"CB", "CBFP", "CBCT", "PG", "OPG", "PGFP"})) {
            // On the entry page too: a receipt opens the receipt window.
            d.accion = Accion::Recibo;
        } else {
            d.accion = Accion::Nada;
        }
        return d;
    }
    if (d.clave.familia == FamiliaEnlace::Asiento && pagina == PaginaVinculada::Recibo) {
        d.accion = Accion::Asiento;
        return d;
    }
    d.accion = Accion::Rechazar;
    return d;
}

bool CumpleDecision(const DecisionEnlace& d)
{
    using Accion = DecisionEnlace::Accion;
    const AbridoresVinculados& a = abridoresVinculados();
    const ClaveEnlace& k = d.clave;
    errores::Rutina r = errores::Rutina::silenciosa();
    switch (d.accion) {
    case Accion::Seguir: return true;
    case Accion::Rechazar:
    case Accion::Nada: return false;
    case Accion::Documento:
        if (a.documento)
            r.paso([&] { a.documento(k.tc, k.sucursal, k.numero, k.letra, d.EsVenta, d.cuenta); });
        return false;
    case Accion::Recibo:
        if (a.recibo)
            r.paso([&] { a.recibo(k.tc, k.sucursal, k.numero, k.letra, true); });
        return false;
    case Accion::Asiento:
        if (a.asiento)
            r.paso([&] { a.asiento(k.tc, k.sucursal, k.numero, k.letra, d.cuenta); });
        return false;
    case Accion::Articulo:
        r.paso([&] {
            if (!a.programa || !ExisteProgramaArticulos())
                return;
            a.programa(QStringLiteral("shell:") + QLatin1String(kProgramaArticulos) + QStringLiteral(" @idarticulo=")
                       + gFunciones->TextoSQL(d.articulo, 25));
        });
        return false;
    }
    return false;
}
