// A group that goes on over a page repeats its header at the page's top,
// under the page header, and a group's header never stays alone at the
// foot of a page.

#include "platform/reportes/composicion_reporte.h"
#include "platform/reportes/definicion_reporte.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace reportes;

// Page body: 297 - 2 * 10 - 10 (page header) - 6 (page footer) = 261 mm.
const char* const kDefinicion = R"({
  "titulo": "Grupos",
  "sql": "SELECT * FROM FILAS WHERE {SELECCION}",
  "grupos": [
    { "campo": "ZONA",
      "encabezado": { "alto": 12, "elementos": [
        { "tipo": "texto", "x": 0, "y": 0, "ancho": 20, "texto": "Zona:" },
        { "tipo": "campo", "x": 20, "y": 0, "ancho": 40, "campo": "ZONA" },
        { "tipo": "texto", "x": 0, "y": 6, "ancho": 30, "texto": "Cliente" },
        { "tipo": "texto", "x": 150, "y": 6, "ancho": 40, "texto": "Importe", "alineacion": "derecha" } ] },
      "pie": { "alto": 7, "elementos": [
        { "tipo": "texto", "x": 0, "y": 0, "ancho": 30, "texto": "Fin de zona" },
        { "tipo": "campo", "x": 30, "y": 0, "ancho": 40, "campo": "ZONA" } ] } },
    { "campo": "RUTA",
      "encabezado": { "alto": 6, "elementos": [
        { "tipo": "texto", "x": 5, "y": 0, "ancho": 15, "texto": "Ruta:" },
        { "tipo": "campo", "x": 20, "y": 0, "ancho": 40, "campo": "RUTA" } ] } }
  ],
  "bandas": {
    "encabezadoPagina": { "alto": 10, "elementos": [ { "tipo": "texto", "x": 0, "y": 0, "ancho": 190, "texto": "LISTADO" } ] },
    "detalle": { "alto": 5, "elementos": [
      { "tipo": "campo", "x": 0, "y": 0, "ancho": 60, "campo": "CLIENTE" },
      { "tipo": "campo", "x": 150, "y": 0, "ancho": 40, "campo": "IMPORTE", "alineacion": "derecha" } ] },
    "piePagina": { "alto": 6, "elementos": [ { "tipo": "pagina", "x": 180, "y": 0, "ancho": 10 } ] }
  }
})";

struct Fila {
    QString zona, ruta, cliente;
};

// Zones of uneven sizes and routes changing every few rows, so that pages
// break inside zones, inside routes and right before a route's header.
std::vector<Fila> Filas()
{
    std::vector<Fila> r;
    const int tamanos[] = {7, 53, 1, 90, 44, 12};
    int n = 0;
    for (int z = 0; z < int(std::size(tamanos)); ++z)
        for (int i = 0; i < tamanos[z]; ++i, ++n)
            r.push_back({QStringLiteral("Z%1").arg(z), QStringLiteral("Z%1-R%2").arg(z).arg(i / (5 + z)),
                         QStringLiteral("CLIENTE %1 Z%2-R%3").arg(n).arg(z).arg(i / (5 + z))});
    return r;
}

// Each page's texts, top to bottom (left to right within a line).
std::vector<QStringList> Paginas(const ReporteCompuesto& r)
{
    std::vector<QStringList> paginas;
    for (const PaginaReporte& p : r.paginas) {
        std::vector<const ElementoPagina*> textos;
        for (const ElementoPagina& e : p.elementos)
            if (e.tipo == ElementoPagina::Tipo::Texto)
                textos.push_back(&e);
        std::stable_sort(textos.begin(), textos.end(), [](const ElementoPagina* a, const ElementoPagina* b) {
            return a->y != b->y ? a->y < b->y : a->x < b->x;
        });
        QStringList t;
        for (const ElementoPagina* e : textos)
            t << e->texto;
        paginas.push_back(t);
    }
    return paginas;
}

TEST(EncabezadosDeGrupo, CadaPaginaRepiteLosDeLosGruposQueSiguenYNingunoQuedaSoloAlPie)
{
    const DefinicionReporte d = LeeDefinicion(kDefinicion, QStringLiteral("grupos.rpt"));
    const std::vector<Fila> filas = Filas();
    const ReporteCompuesto r = ComponeReporte(d, ParametrosComposicion{}, [&](const QString&) {
        DatosConsulta datos;
        datos.columnas = QStringList{QStringLiteral("ZONA"), QStringLiteral("RUTA"), QStringLiteral("CLIENTE"),
                                     QStringLiteral("IMPORTE")};
        for (const Fila& f : filas)
            datos.filas.push_back({vb::Variant(f.zona), vb::Variant(f.ruta), vb::Variant(f.cliente), vb::Variant(1.5)});
        return datos;
    });
    const std::vector<QStringList> paginas = Paginas(r);
    ASSERT_GE(paginas.size(), 4u);

    int clientes = 0;
    for (std::size_t n = 0; n < paginas.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "pagina " << n + 1 << ": " << paginas[n].join(u'|').toStdString());
        const QStringList& t = paginas[n];
        ASSERT_GE(t.size(), 2);
        EXPECT_EQ(t.front(), QStringLiteral("LISTADO"));
        EXPECT_EQ(t.back(), QString::number(n + 1));
        // The body: what follows the page header, up to the page number.
        const QStringList cuerpo = t.mid(1, t.size() - 2);
        ASSERT_FALSE(cuerpo.isEmpty());
        // The first row of the page says which zone and route go on here;
        // whatever the page begins with, the zone's header with its column
        // headings and the route's header stand before that row.
        const qsizetype primera = cuerpo.indexOf(QRegularExpression(QStringLiteral("^CLIENTE ")));
        if (primera >= 0) {
            const QString zona = cuerpo[primera].section(u' ', 2).section(u'-', 0, 0);
            const QString ruta = cuerpo[primera].section(u' ', 2);
            const QStringList antes = cuerpo.mid(0, primera);
            EXPECT_EQ(antes.mid(antes.lastIndexOf(QStringLiteral("Zona:"))),
                      (QStringList{QStringLiteral("Zona:"), zona, QStringLiteral("Cliente"), QStringLiteral("Importe"),
                                   QStringLiteral("Ruta:"), ruta}));
        }
        // A header is followed on its page by something of its group.
        const QString ultimo = cuerpo.back();
        EXPECT_FALSE(ultimo == QStringLiteral("Importe") || cuerpo.mid(cuerpo.size() - 2).startsWith(QStringLiteral("Ruta:")));
        clientes += int(cuerpo.filter(QRegularExpression(QStringLiteral("^CLIENTE "))).size());
    }
    // Every row printed once; a header is repeated, never a row.
    EXPECT_EQ(clientes, int(filas.size()));
    // The spreadsheet's bands hold each header once.
    int zonas = 0;
    for (const BandaColocada& b : r.bandas)
        for (const ElementoPagina& e : b.elementos)
            zonas += e.texto == QStringLiteral("Zona:");
    EXPECT_EQ(zonas, 6);
}

} // namespace
