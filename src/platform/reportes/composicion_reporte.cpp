/*
 * Turns a report definition and its query's rows into bands, then cuts those bands into pages.
 * ComponeReporte runs a Compositor: compone settles the SQL, reads the rows and walks them, adding
 * headers, details and footers to cuerpo_, and pagina then places them in millimetres. Sub-reports
 * run their own query while the body is being built. cuerpo_ and lugares_ grow in step, and open
 * group headers are remembered by their index in cuerpo_, so bands may only be appended until
 * pagina has finished with them. Page numbers and counts are filled in last, when the number of
 * pages is known.
 */
#include "platform/reportes/composicion_reporte.h"

#include "platform/files/archivos.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/moneda.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>

namespace reportes {

namespace {

// Marked noreturn so that callers need no else after a failed lookup: compone uses `sub` straight
// after its check, which relies on vb::Raise not coming back.
[[noreturn]] void FallaDefinicion(const DefinicionReporte& d, const QString& motivo)
{
    vb::Raise(kErrorDefinicion, QStringLiteral("El reporte %1 no se puede leer: %2").arg(d.archivo, motivo),
              QStringLiteral("DLL_Print"));
}

// Puts the condition where the SQL has its marker. SQL without a marker passes unchanged as long
// as the condition is empty; `quien` only names the query in the error.
QString ConMarca(const DefinicionReporte& d, const QString& sql, const QString& condicion,
                 const QString& quien)
{
    const QString marca = QLatin1String(kMarcaSeleccion);
    if (!sql.contains(marca, Qt::CaseInsensitive)) {
        // A selection with nowhere to go would show rows the caller left out.
        if (!condicion.isEmpty())
            vb::Raise(kErrorFormula,
                      QStringLiteral("El reporte %1 no admite una selecci\u00f3n (%2 no tiene %3)")
                          .arg(d.archivo, quien, marca),
                      QStringLiteral("DLL_Print"));
        return sql;
    }
    QString r = sql;
    // An empty condition becomes 1=1, so that a WHERE or AND in front of the marker still reads.
    // The parentheses keep an OR inside the condition from mixing with what surrounds it, as in
    // `Activo=1 AND (a OR b)`.
    r.replace(marca, condicion.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("(") + condicion + u')',
              Qt::CaseInsensitive);
    return r;
}

// One entry with text makes the caller's list win whole, blank entries included; the two lists are
// not merged. {"", "Fecha"} gives `pedido`, {"", " "} gives `defecto`.
QStringList OrdenEfectivo(const QStringList& pedido, const QStringList& defecto)
{
    for (const QString& e : pedido)
        if (!e.trimmed().isEmpty())
            return pedido;
    return defecto;
}

// Type and text must both match, so the Integer 1 and the Long 1 count as different groups, and so
// do "Ana" and "ana".
bool MismoValor(const vb::Variant& a, const vb::Variant& b)
{
    return a.tipo() == b.tipo() && a.toString() == b.toString();
}

// Good for one run: pagina empties cuerpo_ at its end. The definition, the parameters and the
// reader are held by reference and must outlive the object.
class Compositor {
public:
    Compositor(const DefinicionReporte& d, const ParametrosComposicion& p, const LectorConsulta& leer)
        : d_(d), p_(p), leer_(leer)
    {
    }

    ReporteCompuesto compone()
    {
        // Every formula is read before the first query runs.
        QMap<QString, QString> condicionesSub;
        for (auto it = p_.seleccionSubreportes.begin(); it != p_.seleccionSubreportes.end(); ++it) {
            const SubreporteDefinido* sub = d_.subreporte(it.key());
            if (!sub)
                FallaDefinicion(d_, QStringLiteral("no tiene el subreporte %1").arg(it.key()));
            condicionesSub.insert(sub->nombre.toLower(),
                                  ConMarca(d_, sub->sql, CondicionSeleccion(it.value(), sub->tablas),
                                           QStringLiteral("el subreporte ") + sub->nombre));
        }
        for (const SubreporteDefinido& sub : d_.subreportes) {
            // The text is not kept: the call is made so that a sort entry that does not read
            // raises now. subreporte builds the list again when it runs.
            ListaOrden(sub.orden, sub.tablas);
            if (!condicionesSub.contains(sub.nombre.toLower()))
                condicionesSub.insert(sub.nombre.toLower(), ConMarca(d_, sub.sql, {}, sub.nombre));
        }
        sqlSubreportes_ = condicionesSub;
        const QString sql = ConsultaPrincipal(d_, p_);
        datos_ = leer_(sql);

        std::vector<int> columnasGrupo;
        // Resolved in the order of d_.grupos, so that columnasGrupo[k] belongs to level k. A
        // missing column raises even when the query brought no rows.
        for (const GrupoDefinido& g : d_.grupos) {
            const int c = datos_.columna(g.campo);
            if (c < 0)
                FallaDefinicion(d_, QStringLiteral("el grupo usa la columna %1, que la consulta no trae").arg(g.campo));
            columnasGrupo.push_back(c);
        }

        // Contexts point into datos_.filas, so the rows must not be changed or moved from here on.
        // With no rows the pointer is null and column fields stay blank.
        const std::vector<vb::Variant>* primera = datos_.filas.empty() ? nullptr : &datos_.filas.front();
        const int total = int(datos_.filas.size());
        agrega(d_.encabezadoReporte, Contexto{&datos_, primera, 0, total});

        const int niveles = int(d_.grupos.size());
        std::vector<int> inicio(std::size_t(niveles), 0);
        abiertos_.assign(std::size_t(niveles), std::nullopt);
        for (int i = 0; i < total; ++i) {
            const auto& fila = datos_.filas[std::size_t(i)];
            // The outermost level whose value changed; `niveles` means none did. From (A, 1) to
            // (B, 1) it is 0, so both levels close and reopen although the inner value is the
            // same; from (A, 1) to (A, 2) it is 1 and the outer group stays open.
            int cambia = niveles;
            if (i == 0) {
                cambia = 0;
            } else {
                const auto& anterior = datos_.filas[std::size_t(i - 1)];
                for (int k = 0; k < niveles; ++k)
                    if (!MismoValor(fila[std::size_t(columnasGrupo[std::size_t(k)])],
                                    anterior[std::size_t(columnasGrupo[std::size_t(k)])])) {
                        cambia = k;
                        break;
                    }
                // A footer still belongs to its group: a page it starts
                // repeats the group's header too.
                for (int k = niveles - 1; k >= cambia; --k) {
                    // Fields show the last row of the group that ends, not row i, and the sums
                    // cover inicio[k] up to i - 1.
                    agrega(d_.grupos[std::size_t(k)].pie, Contexto{&datos_, &anterior, inicio[std::size_t(k)], i},
                           Abiertos(k + 1));
                    abiertos_[std::size_t(k)].reset();
                }
            }
            // Outer levels go first: Abiertos(k) must already see the headers opened earlier in
            // this same pass.
            for (int k = cambia; k < niveles; ++k) {
                inicio[std::size_t(k)] = i;
                // The range reaches the group's end, found by looking ahead, so a sum or count in
                // a header covers the whole group. A header without height gives no index and is
                // not repeated.
                abiertos_[std::size_t(k)] = agrega(d_.grupos[std::size_t(k)].encabezado,
                                                   Contexto{&datos_, &fila, i, finDeGrupo(i, k, columnasGrupo)},
                                                   Abiertos(k), true);
            }
            // Detail rows share one list until a group changes. Without groups `cambia < niveles`
            // is 0 < 0 on the first row, so the null check is what creates the list.
            if (cambia < niveles || !detalleAbiertos_)
                detalleAbiertos_ = Abiertos(niveles);
            agrega(d_.detalle, Contexto{&datos_, &fila, i, i + 1}, detalleAbiertos_);
        }
        // The row loop closes a group only when a later row differs, so the last ones close here,
        // innermost first. Without rows no group was opened and no group footer is added.
        if (total > 0)
            for (int k = niveles - 1; k >= 0; --k) {
                agrega(d_.grupos[std::size_t(k)].pie,
                       Contexto{&datos_, &datos_.filas.back(), inicio[std::size_t(k)], total}, Abiertos(k + 1));
                abiertos_[std::size_t(k)].reset();
            }
        // No `repetir` is passed, so a page started by the report's footer repeats no group
        // headers.
        agrega(d_.pieReporte, Contexto{&datos_, datos_.filas.empty() ? nullptr : &datos_.filas.back(), 0, total});

        return pagina(primera, total);
    }

private:
    struct Contexto {
        const DatosConsulta* datos = nullptr;
        const std::vector<vb::Variant>* fila = nullptr;
        int desde = 0, hasta = 0;  // rows a sum or count covers
    };

    // Returns the first row after the group of row i, or the row count when it runs to the end.
    // Outer levels are compared too: with rows (A, 1), (B, 1) the inner group of row 0 ends at 1.
    int finDeGrupo(int i, int nivel, const std::vector<int>& columnas) const
    {
        const int total = int(datos_.filas.size());
        int j = i + 1;
        for (; j < total; ++j) {
            bool igual = true;
            for (int k = 0; k <= nivel && igual; ++k) {
                const std::size_t c = std::size_t(columnas[std::size_t(k)]);
                igual = MismoValor(datos_.filas[std::size_t(j)][c], datos_.filas[std::size_t(i)][c]);
            }
            if (!igual)
                break;
        }
        return j;
    }

    int columna(const Contexto& c, const QString& nombre) const
    {
        const int i = c.datos->columna(nombre);
        if (i < 0)
            FallaDefinicion(d_, QStringLiteral("usa la columna %1, que la consulta no trae").arg(nombre));
        return i;
    }

    // A value given for the run wins over the definition's, even when it is empty. An unknown name
    // gives an empty text, whereas an unknown column raises.
    QString formula(const QString& nombre) const
    {
        const auto dada = p_.formulas.constFind(nombre.toLower());
        if (dada != p_.formulas.constEnd())
            return dada.value();
        for (auto it = d_.formulas.begin(); it != d_.formulas.end(); ++it)
            if (it.key().compare(nombre, Qt::CaseInsensitive) == 0)
                return it.value();
        return {};
    }

    // A report repeats its dates, amounts and counts over many rows: each
    // distinct value is formatted once per pattern of the definition.
    QString TextoValor(const vb::Variant& v, const QString& formato) const
    {
        if (v.isNull() || v.isEmpty())
            return {};
        if (formato.isEmpty())
            return v.toString();
        // Holds the value without rounding: two values share a cached text only if their type and
        // bits are the same.
        quint64 bits = 0;
        switch (v.tipo()) {
        case vb::Variant::Tipo::Date: {
            const double serial = v.toDate();
            std::memcpy(&bits, &serial, sizeof bits);
            break;
        }
        case vb::Variant::Tipo::Double: {
            const double d = v.toDouble();
            std::memcpy(&bits, &d, sizeof bits);
            break;
        }
        case vb::Variant::Tipo::Currency:
            bits = quint64(v.toMoneda().raw());
            break;
        case vb::Variant::Tipo::Boolean:
        case vb::Variant::Tipo::Integer:
        case vb::Variant::Tipo::Long:
        case vb::Variant::Tipo::Decimal:
            bits = quint64(*v.enteroExacto());
            break;
        // The remaining types are not cached and are formatted on each call.
        default:
            return vb::Format(v, formato);
        }
        // The key holds the address of `formato`, so callers must pass the definition's own
        // string. A temporary's address could be reused and bring back the text of another
        // pattern.
        const ClaveTexto clave{&formato, v.tipo(), bits};
        auto it = textos_.find(clave);
        if (it == textos_.end())
            it = textos_.emplace(clave, vb::Format(v, formato)).first;
        return it->second;
    }

    // A file name takes precedence over a column. Without a row, or with bytes that do not decode,
    // the image is null and the element still goes on the page.
    QImage imagen(const ElementoDefinido& e, const Contexto& c) const
    {
        QImage img;
        if (!e.archivo.isEmpty())
            return p_.imagenArchivo ? p_.imagenArchivo(e.archivo) : CargaImagenArchivo(e.archivo, p_.carpetaImagenes);
        if (!c.fila)
            return img;
        // A picture column holds the picture's bytes; a text column its
        // bytes as base64 text.
        const vb::Variant v = (*c.fila)[std::size_t(columna(c, e.campo))];
        if (v.tipo() == vb::Variant::Tipo::Bytes)
            img.loadFromData(v.toBytes());
        else if (!v.isNull() && !v.isEmpty())
            img.loadFromData(QByteArray::fromBase64(v.toString().toLatin1()));
        return img;
    }

    // Added as decimals, so that a total of three-decimal quantities is
    // the decimal they add up to, not a binary sum's neighbour of it.
    vb::Variant suma(const Contexto& c, int col) const
    {
        // One Currency value makes the whole total an amount. Currency 1.50 and Double 0.25 leave
        // m at 1.50 and d at 0.25; d with four decimals is 2500 raw, and the total is the amount
        // 1.75. Without any Currency the total is a Double, 0 for an empty range.
        bool moneda = false;
        vb::Moneda m;
        vb::Decimal d;
        for (int i = c.desde; i < c.hasta; ++i) {
            const vb::Variant& v = c.datos->filas[std::size_t(i)][std::size_t(col)];
            if (v.isNull() || v.isEmpty())
                continue;
            if (v.tipo() == vb::Variant::Tipo::Currency) {
                moneda = true;
                m = m + v.toMoneda();
            } else {
                d = d + DecimalDelValor(v);
            }
        }
        if (moneda) {
            // Beyond an amount's range, CCur's own overflow error.
            const std::optional<qint64> raw = d.aEscalado(4);
            return vb::Variant(m + (raw ? vb::Moneda::fromRaw(*raw) : vb::Moneda::fromDouble(d.aDouble())));
        }
        return vb::Variant(d.aDouble());
    }

    BandaColocada coloca(const BandaDefinida& b, const Contexto& c) const
    {
        BandaColocada r;
        r.alto = b.alto;
        r.elementos.reserve(b.elementos.size());
        for (const ElementoDefinido& e : b.elementos) {
            // Sub-reports add bands of their own to the body, so agrega runs them once this band
            // is in place.
            if (e.tipo == ElementoDefinido::Tipo::Subreporte)
                continue;
            ElementoPagina x;
            x.x = e.x;
            x.y = e.y;
            x.ancho = e.ancho;
            x.alto = e.alto;
            x.anchoDisponible = e.anchoDisponible;
            x.formato = e.formato;
            x.alineacion = e.alineacion;
            x.negrita = e.negrita;
            x.tamano = e.tamano;
            switch (e.tipo) {
            case ElementoDefinido::Tipo::Texto:
                x.texto = e.texto;
                x.valor = vb::Variant(e.texto);
                break;
            case ElementoDefinido::Tipo::Campo:
                x.campo = e.campo;
                if (c.fila) {
                    x.valor = (*c.fila)[std::size_t(columna(c, e.campo))];
                    x.texto = TextoValor(x.valor, e.formato);
                } else {
                    // There is no value to show, but the lookup still raises for a column the
                    // query does not bring, so a wrong definition fails on an empty result too.
                    columna(c, e.campo);
                }
                break;
            case ElementoDefinido::Tipo::Formula:
                x.campo = e.texto;
                x.texto = formula(e.texto);
                x.valor = vb::Variant(x.texto);
                break;
            case ElementoDefinido::Tipo::Pagina:
                // Only marked here: no pages exist yet, and pagina writes the number.
                x.numeroPagina = true;
                break;
            case ElementoDefinido::Tipo::Paginas:
                x.totalPaginas = true;
                break;
            case ElementoDefinido::Tipo::Fecha:
                if (x.formato.isEmpty())
                    x.formato = QStringLiteral("dd/mm/yyyy");
                x.valor = vb::Variant(p_.ahora);
                x.texto = vb::Format(x.valor, x.formato);
                break;
            case ElementoDefinido::Tipo::Suma:
                x.campo = e.campo;
                x.valor = suma(c, columna(c, e.campo));
                x.texto = TextoValor(x.valor, e.formato);
                break;
            case ElementoDefinido::Tipo::Cuenta:
                // Counts the rows of the range, null values included: from 3 to 7 gives 4.
                x.valor = vb::Variant(qint32(c.hasta - c.desde));
                x.texto = TextoValor(x.valor, e.formato);
                break;
            case ElementoDefinido::Tipo::Linea:
                x.tipo = ElementoPagina::Tipo::Linea;
                break;
            case ElementoDefinido::Tipo::Imagen:
                x.tipo = ElementoPagina::Tipo::Imagen;
                x.imagen = imagen(e, c);
                break;
            case ElementoDefinido::Tipo::Subreporte:
                break;
            }
            r.elementos.push_back(std::move(x));
        }
        return r;
    }

    // The headers of the groups open at the outermost `niveles` levels, as
    // indexes of the body's bands (a header of height 0 has none).
    std::shared_ptr<const std::vector<std::size_t>> Abiertos(int niveles) const
    {
        // A new list on each call, so later changes to abiertos_ do not reach the bands that
        // already hold one.
        auto r = std::make_shared<std::vector<std::size_t>>();
        for (int k = 0; k < niveles; ++k)
            if (abiertos_[std::size_t(k)])
                r->push_back(*abiertos_[std::size_t(k)]);
        return r;
    }

    // Adds a band to the body (the band itself, then its sub-reports);
    // the index of the band when it takes room. `repetir`: the headers a
    // page it starts on repeats first; `encabezado`: a group's header.
    std::optional<std::size_t> agrega(const BandaDefinida& b, const Contexto& c,
                                      const std::shared_ptr<const std::vector<std::size_t>>& repetir = {},
                                      bool encabezado = false)
    {
        if (b.vacia())
            return std::nullopt;
        std::optional<std::size_t> indice;
        // A band of height 0 puts nothing of its own in the body, yet its sub-reports still run
        // below.
        if (b.alto > 0) {
            // Read before push_back, so it is the position the new band will have; the entry in
            // lugares_ gets the same index.
            indice = cuerpo_.size();
            cuerpo_.push_back(coloca(b, c));
            lugares_.push_back({repetir, encabezado});
        }
        for (const ElementoDefinido& e : b.elementos)
            if (e.tipo == ElementoDefinido::Tipo::Subreporte)
                subreporte(e, c, repetir);
        return indice;
    }

    // The sub-report's bands for one parent row, shifted by the element's x.
    void subreporte(const ElementoDefinido& e, const Contexto& padre,
                    const std::shared_ptr<const std::vector<std::size_t>>& repetir)
    {
        const SubreporteDefinido* sub = d_.subreporte(e.texto);
        if (!sub)
            FallaDefinicion(d_, QStringLiteral("no tiene el subreporte %1").arg(e.texto));
        // The selection is already in place; only the {PADRE.column} marks are left, because their
        // values depend on the parent row.
        QString sql = sqlSubreportes_.value(sub->nombre.toLower());
        static const QRegularExpression campoPadre(QStringLiteral("\\{PADRE\\.([^}]+)\\}"),
                                                   QRegularExpression::CaseInsensitiveOption);
        QString armada;
        qsizetype desde = 0;
        // The text is rebuilt from pieces of the unchanged `sql`, so a parent value that itself
        // contains {PADRE.x} is copied as data and not replaced again.
        for (auto it = campoPadre.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            armada += sql.mid(desde, m.capturedStart() - desde);
            // Happens in the report's header or footer when the main query brought no rows.
            if (!padre.fila)
                armada += QStringLiteral("NULL");
            else
                armada += LiteralSQL((*padre.fila)[std::size_t(columna(padre, m.captured(1).trimmed()))]);
            desde = m.capturedEnd();
        }
        armada += sql.mid(desde);
        const QString orden = ListaOrden(sub->orden, sub->tablas);
        if (!orden.isEmpty())
            armada += QStringLiteral(" ORDER BY ") + orden;
        const DatosConsulta datos = leer_(armada);
        const int total = int(datos.filas.size());
        auto desplaza = [&](BandaColocada b) {
            for (ElementoPagina& x : b.elementos)
                x.x += e.x;
            return b;
        };
        const std::vector<vb::Variant>* primera = datos.filas.empty() ? nullptr : &datos.filas.front();
        auto pon = [&](BandaColocada b) {
            cuerpo_.push_back(desplaza(std::move(b)));
            // The sub-report's bands bring the parent's group headers along to a new page. None is
            // marked as a group's header, so the sub-report's own header is not held together with
            // its first row.
            lugares_.push_back({repetir, false});
        };
        // Added even when the sub-report has no rows; its column fields are then blank.
        if (sub->encabezado.alto > 0)
            pon(coloca(sub->encabezado, Contexto{&datos, primera, 0, total}));
        if (sub->detalle.alto > 0)
            for (int i = 0; i < total; ++i)
                pon(coloca(sub->detalle, Contexto{&datos, &datos.filas[std::size_t(i)], i, i + 1}));
        if (sub->pie.alto > 0)
            pon(coloca(sub->pie, Contexto{&datos, primera, 0, total}));
    }

    ReporteCompuesto pagina(const std::vector<vb::Variant>* primera, int total)
    {
        ReporteCompuesto r;
        r.titulo = d_.titulo;
        r.anchoPagina = d_.anchoPagina;
        r.altoPagina = d_.altoPagina;
        const Contexto general{&datos_, primera, 0, total};
        // Laid out once, with the first row, and copied onto each page: column fields show the
        // same value throughout, and sums cover the whole report.
        const BandaColocada encabezado = coloca(d_.encabezadoPagina, general);
        const BandaColocada pie = coloca(d_.piePagina, general);
        if (d_.encabezadoPagina.alto > 0)
            r.bandas.push_back(encabezado);

        const double arriba = d_.margen;
        const double abajo = d_.altoPagina - d_.margen;
        const double altoEncabezado = std::max(0.0, d_.encabezadoPagina.alto);
        const double altoPie = std::max(0.0, d_.piePagina.alto);
        // Elements count from their band's corner. The copies are moved to page positions and the
        // band stays as it was, since other pages and the spreadsheet use it again.
        auto pon = [&](PaginaReporte& p, const BandaColocada& b, double y) {
            for (const ElementoPagina& e : b.elementos) {
                ElementoPagina& x = p.elementos.emplace_back(e);
                x.x += d_.margen;
                x.y += y;
            }
        };
        // A page takes about as many elements as the one before: room for
        // them at once instead of growing element by element.
        std::size_t anterior = 0;
        auto nueva = [&] {
            PaginaReporte p;
            p.elementos.reserve(anterior);
            if (altoEncabezado > 0)
                pon(p, encabezado, arriba);
            return p;
        };
        auto cierra = [&](PaginaReporte& p) {
            if (altoPie > 0)
                pon(p, pie, abajo - altoPie);
            anterior = p.elementos.size();
            r.paginas.push_back(std::move(p));
        };
        PaginaReporte actual = nueva();
        // With a height of 297, a margin of 10, a header of 20 and a footer of 10, the body runs
        // from 30 to 277.
        const double inicioCuerpo = arriba + altoEncabezado;
        const double finCuerpo = abajo - altoPie;
        double y = inicioCuerpo;
        // Where the page's own bands begin, after the headers it repeats.
        double inicioPagina = inicioCuerpo;
        const std::size_t cantidad = cuerpo_.size();
        for (std::size_t i = 0; i < cantidad; ++i) {
            const BandaColocada& b = cuerpo_[i];
            const Lugar& lugar = lugares_[i];
            // A group's header goes with the first band after it (and the
            // headers of inner groups between): never alone at a page's foot.
            double necesario = b.alto;
            // An outer header of 10, an inner one of 8 and a detail of 6 need 24 together: with
            // less room left, all three move to the next page.
            if (lugar.encabezado) {
                std::size_t j = i + 1;
                while (j < cantidad && lugares_[j].encabezado)
                    necesario += cuerpo_[j++].alto;
                if (j < cantidad)
                    necesario += cuerpo_[j].alto;
            }
            // The second test keeps a band taller than the body from opening page after page: on a
            // page with no bands of its own yet, it is placed anyway and runs past the end.
            if (y + necesario > finCuerpo && y > inicioPagina) {
                cierra(actual);
                actual = nueva();
                y = inicioCuerpo;
                // The headers of the groups that go on over the page, when
                // they leave room for the band.
                if (lugar.repetir) {
                    // All or none: the headers are measured together first, so a page does not
                    // start with only some of them.
                    double alto = 0;
                    for (std::size_t k : *lugar.repetir)
                        alto += cuerpo_[k].alto;
                    if (y + alto + b.alto <= finCuerpo)
                        for (std::size_t k : *lugar.repetir) {
                            pon(actual, cuerpo_[k], y);
                            y += cuerpo_[k].alto;
                        }
                }
                inicioPagina = y;
            }
            pon(actual, b, y);
            y += b.alto;
        }
        // Also closes a page that received no bands, so even an empty report has one page.
        cierra(actual);
        // The pages hold copies; the bands themselves go to the spreadsheet.
        std::move(cuerpo_.begin(), cuerpo_.end(), std::back_inserter(r.bandas));
        cuerpo_.clear();
        lugares_.clear();
        const int paginas = int(r.paginas.size());
        for (int i = 0; i < paginas; ++i)
            for (ElementoPagina& x : r.paginas[std::size_t(i)].elementos) {
                if (x.numeroPagina) {
                    x.valor = vb::Variant(qint32(i + 1));
                    x.texto = QString::number(i + 1);
                } else if (x.totalPaginas) {
                    x.valor = vb::Variant(qint32(paginas));
                    x.texto = QString::number(paginas);
                }
            }
        for (BandaColocada& b : r.bandas)
            for (ElementoPagina& x : b.elementos)
                if (x.numeroPagina || x.totalPaginas) {
                    // These bands belong to no single page, so the number is shown as 1 and the
                    // count is the real one: a report of three pages gives 1 and 3.
                    x.valor = vb::Variant(qint32(x.numeroPagina ? 1 : paginas));
                    x.texto = QString::number(x.numeroPagina ? 1 : paginas);
                }
        return r;
    }

    // A formatted value: the definition's pattern (by address, the
    // definition outlives the run), the value's type and its bits.
    struct ClaveTexto {
        const QString* formato;
        // Keeps equal bits of different types apart, such as the Integer 1 and the Currency whose
        // raw value is 1.
        vb::Variant::Tipo tipo;
        quint64 bits;
        bool operator==(const ClaveTexto&) const = default;
    };
    struct HashClaveTexto {
        std::size_t operator()(const ClaveTexto& c) const
        {
            return std::hash<quint64>()(c.bits) ^ (std::hash<const void*>()(c.formato) * 31u + std::size_t(c.tipo));
        }
    };

    const DefinicionReporte& d_;
    const ParametrosComposicion& p_;
    const LectorConsulta& leer_;
    DatosConsulta datos_;
    // Mutable because the const layout methods fill it through TextoValor.
    mutable std::unordered_map<ClaveTexto, QString, HashClaveTexto> textos_;
    // By lower-case name, with the selection in place and the {PADRE.column} marks still open.
    QMap<QString, QString> sqlSubreportes_;
    std::vector<BandaColocada> cuerpo_;
    // Of each band of the body: the group headers a page it starts repeats.
    struct Lugar {
        std::shared_ptr<const std::vector<std::size_t>> repetir;
        bool encabezado = false;  // a group's header
    };
    // Same length and order as cuerpo_: entry i describes band i.
    std::vector<Lugar> lugares_;
    // Per group level, the body's band of the open group's header.
    std::vector<std::optional<std::size_t>> abiertos_;
    std::shared_ptr<const std::vector<std::size_t>> detalleAbiertos_;
};

// One fixed decimal and a point in any locale, so that 12 gives 12.0 and dumps can be compared.
QString Numero(double v)
{
    return QString::number(v, 'f', 1);
}

} // namespace

QImage CargaImagenArchivo(const QString& archivo, const QString& carpeta)
{
    QString ruta = archivos::RutaLocal(archivo);
    // Only a relative path is joined to `carpeta`; an absolute one is used as it stands.
    if (QFileInfo(ruta).isRelative())
        ruta = QDir(carpeta).filePath(ruta);
    QImage img;
    const QString local = archivos::BuscaSinMayusculas(ruta);
    // Never a file the process holds open (its database): see AbiertoEnEsteProceso.
    if (!archivos::AbiertoEnEsteProceso(local))
        img.load(local);
    return img;
}

vb::Decimal DecimalDelValor(const vb::Variant& v)
{
    switch (v.tipo()) {
    case vb::Variant::Tipo::Currency:
        // The raw value counts ten-thousandths: 15000 with scale 4 is 1.5, reached without passing
        // through a double.
        return vb::Decimal::desdeEscalado(v.toMoneda().raw(), 4);
    case vb::Variant::Tipo::Boolean:
    case vb::Variant::Tipo::Integer:
    case vb::Variant::Tipo::Long:
    case vb::Variant::Tipo::Decimal:
        return vb::Decimal::desdeEntero(*v.enteroExacto());
    default:
        return vb::Decimal::desdeDouble(v.toDouble());
    }
}

int DatosConsulta::columna(const QString& nombre) const
{
    // The first match wins when two columns share a name. Only `nombre` is trimmed, not the
    // query's column names.
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ConsultaPrincipal(const DefinicionReporte& d, const ParametrosComposicion& p)
{
    // A selection of blanks counts as none. One with text replaces the definition's; the two are
    // not combined.
    const QString formula = p.seleccion.trimmed().isEmpty() ? d.seleccion : p.seleccion;
    QString sql = ConMarca(d, d.sql, CondicionSeleccion(formula, d.tablas), QStringLiteral("su consulta"));
    QStringList orden;
    // Groups sort first because compone finds them by comparing neighbouring rows: scattered rows
    // of one group would open and close it several times. A group on Cliente starts the clause as
    // ORDER BY [Cliente] ASC.
    for (const GrupoDefinido& g : d.grupos)
        orden << QStringLiteral("[") + g.campo + QStringLiteral("] ASC");
    const QString lista = ListaOrden(OrdenEfectivo(p.orden, d.orden), d.tablas);
    if (!lista.isEmpty())
        orden << lista;
    if (!orden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    return sql;
}

ReporteCompuesto ComponeReporte(const DefinicionReporte& d, const ParametrosComposicion& p,
                                const LectorConsulta& leer)
{
    return Compositor(d, p, leer).compone();
}

QString ReporteCompuesto::Volcado() const
{
    QString r;
    const int total = int(paginas.size());
    for (int i = 0; i < total; ++i) {
        r += QStringLiteral("== Pagina %1 de %2 ==\n").arg(i + 1).arg(total);
        for (const ElementoPagina& x : paginas[std::size_t(i)].elementos) {
            r += Numero(x.x) + u' ' + Numero(x.y) + u' ';
            switch (x.tipo) {
            case ElementoPagina::Tipo::Texto: {
                const char* alineacion = x.alineacion == Alineacion::Derecha ? "D"
                    : x.alineacion == Alineacion::Centro                     ? "C"
                                                                             : "I";
                // The three values go in with one call, so a %1 inside the printed text is not
                // taken for a placeholder. A bold, right-aligned 12 reads: texto D N "12".
                r += QStringLiteral("texto %1%2 \"%3\"\n")
                         .arg(QLatin1String(alineacion), x.negrita ? QStringLiteral(" N") : QString(), x.texto);
                break;
            }
            case ElementoPagina::Tipo::Linea:
                r += QStringLiteral("linea %1 %2\n").arg(Numero(x.ancho), Numero(x.alto));
                break;
            case ElementoPagina::Tipo::Imagen:
                r += QStringLiteral("imagen %1 %2 %3x%4\n")
                         .arg(Numero(x.ancho), Numero(x.alto))
                         .arg(x.imagen.width())
                         .arg(x.imagen.height());
                break;
            }
        }
    }
    return r;
}

} // namespace reportes
