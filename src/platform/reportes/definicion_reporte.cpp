#include "platform/reportes/definicion_reporte.h"

#include "platform/vb/error.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace reportes {

namespace {

bool EsTexto(ElementoDefinido::Tipo t)
{
    switch (t) {
    case ElementoDefinido::Tipo::Linea:
    case ElementoDefinido::Tipo::Imagen:
    case ElementoDefinido::Tipo::Subreporte:
        return false;
    default:
        return true;
    }
}

// The height an element takes on its line: its own, or a line of its font
// (DejaVu Sans spaces its lines 1.164 times the size).
double AltoEnLinea(const ElementoDefinido& e)
{
    return e.alto > 0 ? e.alto : e.tamano * 25.4 / 72.0 * 1.164;
}

// Each text's room on its line: up to the left edge of the next text or
// picture beside it (their heights overlap). A box reaching past that edge
// is cut there; a text without a width gets that room.
void AjustaCajas(BandaDefinida& b)
{
    constexpr double kHolgura = 0.001;
    for (ElementoDefinido& e : b.elementos) {
        if (!EsTexto(e.tipo))
            continue;
        const double arriba = e.y, abajo = e.y + AltoEnLinea(e);
        double siguiente = -1;
        for (const ElementoDefinido& o : b.elementos) {
            if (&o == &e || !(EsTexto(o.tipo) || o.tipo == ElementoDefinido::Tipo::Imagen))
                continue;
            if (o.x <= e.x + kHolgura || o.y >= abajo - kHolgura || o.y + AltoEnLinea(o) <= arriba + kHolgura)
                continue;
            if (siguiente < 0 || o.x < siguiente)
                siguiente = o.x;
        }
        if (siguiente < 0)
            continue;
        if (e.ancho > 0)
            e.ancho = std::min(e.ancho, siguiente - e.x);
        else
            e.anchoDisponible = siguiente - e.x;
    }
}

class Lectura {
public:
    explicit Lectura(QString archivo) : archivo_(std::move(archivo)) {}

    [[noreturn]] void falla(const QString& motivo) const
    {
        vb::Raise(kErrorDefinicion,
                  QStringLiteral("El reporte %1 no se puede leer: %2").arg(archivo_, motivo),
                  QStringLiteral("DLL_Print"));
    }

    // A text, or a list of lines joined with line ends.
    QString texto(const QJsonValue& v, const QString& clave) const
    {
        if (v.isUndefined() || v.isNull())
            return {};
        if (v.isString())
            return v.toString();
        if (v.isArray()) {
            QStringList lineas;
            for (const QJsonValue& l : v.toArray()) {
                if (!l.isString())
                    falla(QStringLiteral("\"%1\" debe ser un texto o una lista de textos").arg(clave));
                lineas << l.toString();
            }
            return lineas.join(u'\n');
        }
        falla(QStringLiteral("\"%1\" debe ser un texto").arg(clave));
    }

    double numero(const QJsonObject& o, const char* clave, double defecto) const
    {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined())
            return defecto;
        if (!v.isDouble())
            falla(QStringLiteral("\"%1\" debe ser un n\u00famero").arg(QLatin1String(clave)));
        return v.toDouble();
    }

    QStringList lista(const QJsonValue& v, const QString& clave) const
    {
        if (v.isUndefined() || v.isNull())
            return {};
        if (v.isString())
            return {v.toString()};
        if (!v.isArray())
            falla(QStringLiteral("\"%1\" debe ser una lista de textos").arg(clave));
        QStringList r;
        for (const QJsonValue& e : v.toArray())
            r << texto(e, clave);
        return r;
    }

    MapaTablas tablas(const QJsonValue& v) const
    {
        MapaTablas r;
        if (v.isUndefined())
            return r;
        if (!v.isObject())
            falla(QStringLiteral("\"tablas\" debe asociar cada tabla con su alias"));
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isString() || it.value().toString().trimmed().isEmpty())
                falla(QStringLiteral("la tabla %1 no tiene alias").arg(it.key()));
            r.insert(it.key().trimmed().toUpper(), it.value().toString().trimmed());
        }
        return r;
    }

    ElementoDefinido elemento(const QJsonValue& v) const
    {
        if (!v.isObject())
            falla(QStringLiteral("cada elemento de una banda es un objeto"));
        const QJsonObject o = v.toObject();
        static const QMap<QString, ElementoDefinido::Tipo> tipos = {
            {QStringLiteral("texto"), ElementoDefinido::Tipo::Texto},
            {QStringLiteral("campo"), ElementoDefinido::Tipo::Campo},
            {QStringLiteral("formula"), ElementoDefinido::Tipo::Formula},
            {QStringLiteral("pagina"), ElementoDefinido::Tipo::Pagina},
            {QStringLiteral("paginas"), ElementoDefinido::Tipo::Paginas},
            {QStringLiteral("fecha"), ElementoDefinido::Tipo::Fecha},
            {QStringLiteral("suma"), ElementoDefinido::Tipo::Suma},
            {QStringLiteral("cuenta"), ElementoDefinido::Tipo::Cuenta},
            {QStringLiteral("linea"), ElementoDefinido::Tipo::Linea},
            {QStringLiteral("imagen"), ElementoDefinido::Tipo::Imagen},
            {QStringLiteral("subreporte"), ElementoDefinido::Tipo::Subreporte},
        };
        const QString tipo = o.value(QLatin1String("tipo")).toString();
        if (!tipos.contains(tipo))
            falla(QStringLiteral("tipo de elemento desconocido \"%1\"").arg(tipo));
        ElementoDefinido e;
        e.tipo = tipos.value(tipo);
        e.x = numero(o, "x", 0);
        e.y = numero(o, "y", 0);
        e.ancho = numero(o, "ancho", 0);
        e.alto = numero(o, "alto", 0);
        e.tamano = numero(o, "tamano", 9);
        e.negrita = o.value(QLatin1String("negrita")).toBool(false);
        e.formato = o.value(QLatin1String("formato")).toString();
        e.campo = o.value(QLatin1String("campo")).toString();
        e.archivo = o.value(QLatin1String("archivo")).toString();
        const QString alineacion = o.value(QLatin1String("alineacion")).toString();
        if (alineacion == QLatin1String("derecha"))
            e.alineacion = Alineacion::Derecha;
        else if (alineacion == QLatin1String("centro"))
            e.alineacion = Alineacion::Centro;
        else if (!alineacion.isEmpty() && alineacion != QLatin1String("izquierda"))
            falla(QStringLiteral("alineaci\u00f3n desconocida \"%1\"").arg(alineacion));
        switch (e.tipo) {
        case ElementoDefinido::Tipo::Texto:
            e.texto = o.value(QLatin1String("texto")).toString();
            break;
        case ElementoDefinido::Tipo::Formula:
            e.texto = o.value(QLatin1String("formula")).toString();
            if (e.texto.isEmpty())
                falla(QStringLiteral("un elemento \"formula\" necesita \"formula\""));
            break;
        case ElementoDefinido::Tipo::Subreporte:
            e.texto = o.value(QLatin1String("nombre")).toString();
            if (e.texto.isEmpty())
                falla(QStringLiteral("un elemento \"subreporte\" necesita \"nombre\""));
            break;
        case ElementoDefinido::Tipo::Campo:
        case ElementoDefinido::Tipo::Suma:
            if (e.campo.isEmpty())
                falla(QStringLiteral("un elemento \"%1\" necesita \"campo\"").arg(tipo));
            break;
        case ElementoDefinido::Tipo::Imagen:
            if (e.campo.isEmpty() == e.archivo.isEmpty())
                falla(QStringLiteral("una imagen lleva \"archivo\" o \"campo\""));
            break;
        default:
            break;
        }
        return e;
    }

    BandaDefinida banda(const QJsonValue& v, const QString& nombre) const
    {
        BandaDefinida b;
        if (v.isUndefined() || v.isNull())
            return b;
        if (!v.isObject())
            falla(QStringLiteral("la banda \"%1\" debe ser un objeto").arg(nombre));
        const QJsonObject o = v.toObject();
        b.alto = numero(o, "alto", 0);
        const QJsonValue elementos = o.value(QLatin1String("elementos"));
        if (!elementos.isUndefined() && !elementos.isArray())
            falla(QStringLiteral("\"elementos\" de la banda \"%1\" debe ser una lista").arg(nombre));
        for (const QJsonValue& e : elementos.toArray())
            b.elementos.push_back(elemento(e));
        AjustaCajas(b);
        return b;
    }

private:
    QString archivo_;
};

int LineaDe(const QByteArray& texto, int posicion)
{
    return int(texto.left(posicion).count('\n')) + 1;
}

} // namespace

const SubreporteDefinido* DefinicionReporte::subreporte(const QString& nombre) const
{
    for (const SubreporteDefinido& s : subreportes)
        if (s.nombre.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

DefinicionReporte LeeDefinicion(const QByteArray& texto, const QString& archivo)
{
    const Lectura l(archivo);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &error);
    if (error.error != QJsonParseError::NoError)
        l.falla(QStringLiteral("l\u00ednea %1: %2").arg(LineaDe(texto, error.offset)).arg(error.errorString()));
    if (!doc.isObject())
        l.falla(QStringLiteral("l\u00ednea 1: se esperaba un objeto"));
    const QJsonObject o = doc.object();

    DefinicionReporte d;
    d.archivo = archivo;
    d.titulo = l.texto(o.value(QLatin1String("titulo")), QStringLiteral("titulo"));
    const QJsonValue pagina = o.value(QLatin1String("pagina"));
    if (pagina.isDouble()) {
        d.anchoPagina = pagina.toDouble();
        d.altoPagina = l.numero(o, "altoPagina", 297);
    } else {
        const QString nombre = pagina.toString(QStringLiteral("A4")).toUpper();
        if (nombre == QLatin1String("A4")) {
            d.anchoPagina = 210;
            d.altoPagina = 297;
        } else if (nombre == QLatin1String("CARTA") || nombre == QLatin1String("LETTER")) {
            d.anchoPagina = 215.9;
            d.altoPagina = 279.4;
        } else {
            l.falla(QStringLiteral("p\u00e1gina desconocida \"%1\"").arg(pagina.toString()));
        }
    }
    d.margen = l.numero(o, "margen", d.anchoPagina < 100 ? 2 : 10);
    if (d.anchoPagina <= 2 * d.margen || d.altoPagina <= 2 * d.margen)
        l.falla(QStringLiteral("la p\u00e1gina es demasiado chica"));
    d.sql = l.texto(o.value(QLatin1String("sql")), QStringLiteral("sql"));
    if (d.sql.trimmed().isEmpty())
        l.falla(QStringLiteral("falta \"sql\""));
    d.tablas = l.tablas(o.value(QLatin1String("tablas")));
    d.seleccion = l.texto(o.value(QLatin1String("seleccion")), QStringLiteral("seleccion"));
    d.orden = l.lista(o.value(QLatin1String("orden")), QStringLiteral("orden"));
    const QJsonValue formulas = o.value(QLatin1String("formulas"));
    if (!formulas.isUndefined() && !formulas.isObject())
        l.falla(QStringLiteral("\"formulas\" debe asociar cada f\u00f3rmula con su valor"));
    const QJsonObject f = formulas.toObject();
    for (auto it = f.begin(); it != f.end(); ++it)
        d.formulas.insert(it.key(), it.value().toVariant().toString());

    const QJsonValue grupos = o.value(QLatin1String("grupos"));
    if (!grupos.isUndefined() && !grupos.isArray())
        l.falla(QStringLiteral("\"grupos\" debe ser una lista"));
    for (const QJsonValue& g : grupos.toArray()) {
        const QJsonObject go = g.toObject();
        GrupoDefinido grupo;
        grupo.campo = go.value(QLatin1String("campo")).toString();
        if (grupo.campo.isEmpty())
            l.falla(QStringLiteral("un grupo necesita \"campo\""));
        grupo.encabezado = l.banda(go.value(QLatin1String("encabezado")), QStringLiteral("encabezado"));
        grupo.pie = l.banda(go.value(QLatin1String("pie")), QStringLiteral("pie"));
        d.grupos.push_back(grupo);
    }

    const QJsonObject bandas = o.value(QLatin1String("bandas")).toObject();
    d.encabezadoReporte = l.banda(bandas.value(QLatin1String("encabezadoReporte")), QStringLiteral("encabezadoReporte"));
    d.encabezadoPagina = l.banda(bandas.value(QLatin1String("encabezadoPagina")), QStringLiteral("encabezadoPagina"));
    d.detalle = l.banda(bandas.value(QLatin1String("detalle")), QStringLiteral("detalle"));
    d.piePagina = l.banda(bandas.value(QLatin1String("piePagina")), QStringLiteral("piePagina"));
    d.pieReporte = l.banda(bandas.value(QLatin1String("pieReporte")), QStringLiteral("pieReporte"));

    const QJsonValue subreportes = o.value(QLatin1String("subreportes"));
    if (!subreportes.isUndefined() && !subreportes.isObject())
        l.falla(QStringLiteral("\"subreportes\" debe asociar cada nombre con su definici\u00f3n"));
    const QJsonObject so = subreportes.toObject();
    for (auto it = so.begin(); it != so.end(); ++it) {
        const QJsonObject s = it.value().toObject();
        SubreporteDefinido sub;
        sub.nombre = it.key();
        sub.sql = l.texto(s.value(QLatin1String("sql")), QStringLiteral("sql"));
        if (sub.sql.trimmed().isEmpty())
            l.falla(QStringLiteral("el subreporte %1 no tiene \"sql\"").arg(sub.nombre));
        sub.tablas = l.tablas(s.value(QLatin1String("tablas")));
        sub.orden = l.lista(s.value(QLatin1String("orden")), QStringLiteral("orden"));
        const QJsonObject sb = s.value(QLatin1String("bandas")).toObject();
        sub.encabezado = l.banda(sb.value(QLatin1String("encabezado")), QStringLiteral("encabezado"));
        sub.detalle = l.banda(sb.value(QLatin1String("detalle")), QStringLiteral("detalle"));
        sub.pie = l.banda(sb.value(QLatin1String("pie")), QStringLiteral("pie"));
        d.subreportes.push_back(sub);
    }
    return d;
}

DefinicionReporte LeeDefinicionArchivo(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        vb::Raise(53, QStringLiteral("No se encuentra el reporte ") + ruta, QStringLiteral("DLL_Print"));
    return LeeDefinicion(f.readAll(), QFileInfo(ruta).fileName());
}

} // namespace reportes
