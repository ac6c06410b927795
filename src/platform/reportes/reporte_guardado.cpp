/*
 * Runs a report and turns that run into JSON and back. CorreReporte lays out a fresh run while
 * collecting its query rows and pictures in the CorridaReporte; TextoReporteGuardado then writes
 * these with the definition and parameters. LeeReporteGuardado rebuilds such a run with guardada
 * set, which makes CorreReporte answer queries from the stored rows, matched by position. A fresh
 * run therefore has to go through CorreReporte before it is saved, and the writing and reading
 * helpers have to change together.
 */
#include "platform/reportes/reporte_guardado.h"

#include "platform/reportes/dll_print.h"
#include "platform/reportes/pintura_reporte.h"
#include "platform/vb/error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace reportes {

namespace {

// Lector::falla ends here too, so the readers can leave out a return after a failed check.
[[noreturn]] void NoSeLee(const QString& archivo, const QString& motivo)
{
    vb::Raise(kErrorDefinicion, QStringLiteral("El reporte %1 no se puede leer: %2").arg(archivo, motivo),
              QStringLiteral("DLL_Print"));
}

// Lector::fechaHora parses with this same pattern, so both have to change together. The text
// carries milliseconds but no time zone. An invalid date becomes an empty text, which fechaHora
// refuses.
QString TextoFechaHora(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// An amount as its exact decimal text, "." as the decimal sign.
QString TextoMoneda(vb::Moneda m)
{
    const qint64 raw = m.raw();
    // Negating the smallest qint64 directly would overflow, so one is added before the negation
    // and again after it, in unsigned arithmetic: -9223372036854775808 gives 9223372036854775807 +
    // 1.
    const quint64 absoluto = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    // The remainder is padded to four digits, or its leading zeros would be lost. With a scale of
    // 10000, raw -5 becomes 0.0005 here and -0.0005 on return.
    QString t = QString::number(absoluto / vb::Moneda::Escala) + u'.' +
                QStringLiteral("%1").arg(absoluto % vb::Moneda::Escala, 4, 10, QLatin1Char('0'));
    return raw < 0 ? u'-' + t : t;
}

// The inverse of TextoMoneda. It returns false and leaves m untouched unless the text is an
// optional minus, at least one digit and at most four decimals. "12", "12." and "12.5" pass; ".5",
// "+1" and "1.23456" do not.
bool LeeMoneda(const QString& texto, vb::Moneda& m)
{
    QString t = texto;
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const qsizetype punto = t.indexOf(u'.');
    const QString entero = punto < 0 ? t : t.left(punto);
    QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
    if (entero.isEmpty() || decimales.size() > 4)
        return false;
    // isDigit also accepts the digits of other scripts, so the code point is held to ASCII. A
    // second point or minus sign is refused here as well.
    for (QChar c : entero + decimales)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    bool ok = false;
    const quint64 e = entero.toULongLong(&ok);
    // The negative range reaches one unit further than the positive one.
    const quint64 tope = quint64(std::numeric_limits<qint64>::max()) + (negativo ? 1 : 0);
    // Dividing the limit keeps the multiplication below from wrapping around. It does not settle
    // the last few units, which is why the sum is compared with the limit again afterwards.
    if (!ok || e > tope / vb::Moneda::Escala)
        return false;
    // Decimals are filled on the right: with a scale of 10000, "12.5" gives 12 * 10000 + 5000 =
    // 125000.
    const quint64 absoluto = e * vb::Moneda::Escala + decimales.leftJustified(4, u'0').toULongLong();
    if (absoluto > tope)
        return false;
    // Subtracting in unsigned arithmetic also gives the right bits for the smallest qint64, whose
    // magnitude has no positive qint64.
    m = vb::Moneda::fromRaw(negativo ? qint64(0 - absoluto) : qint64(absoluto));
    return true;
}

// Each value is written as an array of a type tag and the value, or the tag alone for Empty and
// Null. JSON has a single number type, so without the tag an Integer, a Long and a Double would
// read back alike. Lector::valor has to know each tag used here.
QJsonArray ValorJson(const vb::Variant& v)
{
    using T = vb::Variant::Tipo;
    switch (v.tipo()) {
    case T::Empty:
        return {QStringLiteral("vacio")};
    case T::Null:
        return {QStringLiteral("nulo")};
    case T::Boolean:
        return {QStringLiteral("logico"), v.toBool()};
    case T::Integer:
        return {QStringLiteral("corto"), int(v.toInt())};
    case T::Long:
        return {QStringLiteral("entero"), qint64(v.toLong())};
    case T::Decimal:
        // As text: a JSON number holds only 53 bits exactly.
        return {QStringLiteral("decimal"), v.toString()};
    case T::Double:
        return {QStringLiteral("doble"), v.toDouble()};
    case T::Currency:
        return {QStringLiteral("moneda"), TextoMoneda(v.toMoneda())};
    case T::Date:
        return {QStringLiteral("fecha"), TextoFechaHora(v.toDateTime())};
    case T::Bytes:
        return {QStringLiteral("bytes"), QString::fromLatin1(v.toBytes().toBase64())};
    case T::String:
        break;
    }
    // String and any type without a case of its own end up here as text.
    return {QStringLiteral("texto"), v.toString()};
}

// Checked access to the parts of a saved report. Each reader returns a value of the expected shape
// or raises an error that names the file, so LeeReporteGuardado needs no error paths of its own
// for them.
class Lector {
public:
    explicit Lector(QString archivo) : archivo_(std::move(archivo)) {}
    [[noreturn]] void falla(const QString& motivo) const { NoSeLee(archivo_, motivo); }

    // A missing key arrives as an undefined value and fails like a value of another type. An empty
    // string is accepted. `que` is the key shown in the error.
    QString texto(const QJsonValue& v, const char* que) const
    {
        if (!v.isString())
            falla(QStringLiteral("falta \"%1\"").arg(QLatin1String(que)));
        return v.toString();
    }

    QDateTime fechaHora(const QString& t) const
    {
        const QDateTime r = QDateTime::fromString(t, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        if (!r.isValid())
            falla(QStringLiteral("fecha no v\u00e1lida \"%1\"").arg(t));
        return r;
    }

    // The inverse of ValorJson. A branch is taken only when the tag, the number of items and the
    // JSON type all agree; anything else reaches the error at the end. A value that is no array
    // becomes an empty one and fails there too.
    vb::Variant valor(const QJsonValue& j) const
    {
        const QJsonArray a = j.toArray();
        const QString tipo = a.isEmpty() ? QString() : a.at(0).toString();
        const QJsonValue v = a.size() > 1 ? a.at(1) : QJsonValue();
        const bool dos = a.size() == 2;
        if (a.size() == 1 && tipo == QLatin1String("nulo"))
            return vb::Variant::Null();
        if (a.size() == 1 && tipo == QLatin1String("vacio"))
            return {};
        if (dos && tipo == QLatin1String("texto") && v.isString())
            return vb::Variant(v.toString());
        if (dos && tipo == QLatin1String("logico") && v.isBool())
            return vb::Variant(v.toBool());
        // The comparison refuses fractions and numbers out of range. 70000 narrows to 4464, which
        // differs from 70000; 2.5 has no int value, so toInt gives 0, which differs from 2.5.
        if (dos && tipo == QLatin1String("corto") && v.isDouble() && v.toDouble() == double(qint16(v.toInt())))
            return vb::Variant(qint16(v.toInt()));
        if (dos && tipo == QLatin1String("entero") && v.isDouble() && v.toDouble() == double(qint32(v.toInt())))
            return vb::Variant(qint32(v.toInt()));
        // Text that is not a whole 64-bit number falls through to the error at the end.
        if (dos && tipo == QLatin1String("decimal") && v.isString()) {
            bool ok = false;
            const qint64 n = v.toString().toLongLong(&ok);
            if (ok)
                return vb::Variant(n);
        }
        if (dos && tipo == QLatin1String("doble") && v.isDouble())
            return vb::Variant(v.toDouble());
        vb::Moneda m;
        if (dos && tipo == QLatin1String("moneda") && v.isString() && LeeMoneda(v.toString(), m))
            return vb::Variant(m);
        if (dos && tipo == QLatin1String("fecha") && v.isString())
            return vb::Variant(fechaHora(v.toString()));
        // Decoding stops at the first bad character and gives a false result, so damaged bytes
        // raise an error instead of being shortened silently.
        if (dos && tipo == QLatin1String("bytes") && v.isString()) {
            const auto bytes = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
            if (bytes)
                return vb::Variant(*bytes);
        }
        falla(QStringLiteral("valor no v\u00e1lido %1")
                  .arg(QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))));
    }

    // An empty array is a valid list, but one item that is not a string fails the whole list.
    QStringList lista(const QJsonValue& v, const char* que) const
    {
        if (!v.isArray())
            falla(QStringLiteral("falta \"%1\"").arg(QLatin1String(que)));
        QStringList r;
        for (const QJsonValue& e : v.toArray())
            r << texto(e, que);
        return r;
    }

    QMap<QString, QString> mapa(const QJsonValue& v, const char* que) const
    {
        if (!v.isObject())
            falla(QStringLiteral("falta \"%1\"").arg(QLatin1String(que)));
        QMap<QString, QString> r;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            r.insert(it.key(), texto(it.value(), que));
        return r;
    }

private:
    QString archivo_;
};

// A null image cannot be saved and would give empty bytes; CorreReporte tests for null before
// calling.
QByteArray Png(const QImage& imagen)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return bytes;
}

QJsonArray ListaJson(const QStringList& l)
{
    return QJsonArray::fromStringList(l);
}

QJsonObject MapaJson(const QMap<QString, QString>& m)
{
    QJsonObject o;
    for (auto it = m.begin(); it != m.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

} // namespace

// Text that is not JSON parses to a null document and gives false, not an error. The version is
// left for LeeReporteGuardado to check.
bool EsReporteGuardado(const QByteArray& texto)
{
    const QJsonDocument doc = QJsonDocument::fromJson(texto);
    return doc.isObject() && doc.object().value(QLatin1String("clase")).toString() == QLatin1String(kClaseGuardado);
}

// The absolute folder of the definition is kept because CorreReporte hands it to
// CargaImagenArchivo when a picture is loaded. "clase" is not examined here, unlike in
// AbreArchivoReporte.
CorridaReporte CorridaDefinicion(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        vb::Raise(53, QStringLiteral("No se encuentra el reporte ") + ruta, QStringLiteral("DLL_Print"));
    CorridaReporte c;
    c.textoDefinicion = f.readAll();
    c.definicion = LeeDefinicion(c.textoDefinicion, QFileInfo(ruta).fileName());
    c.parametros.carpetaImagenes = QFileInfo(ruta).absolutePath();
    return c;
}

CorridaReporte AbreArchivoReporte(const QString& ruta)
{
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly))
        vb::Raise(53, QStringLiteral("No se encuentra el reporte ") + ruta, QStringLiteral("DLL_Print"));
    const QByteArray texto = f.readAll();
    const QString nombre = QFileInfo(ruta).fileName();
    const QJsonDocument doc = QJsonDocument::fromJson(texto);
    // The mere presence of "clase" decides. A file with some other marker is therefore refused by
    // LeeReporteGuardado and not tried as a definition.
    if (doc.isObject() && doc.object().contains(QLatin1String("clase")))
        return LeeReporteGuardado(texto, nombre);
    CorridaReporte c;
    c.textoDefinicion = texto;
    c.definicion = LeeDefinicion(texto, nombre);
    c.parametros.carpetaImagenes = QFileInfo(ruta).absolutePath();
    return c;
}

// The marker and version are checked before anything else, so a file of another version is
// reported as such and not as one with missing keys.
CorridaReporte LeeReporteGuardado(const QByteArray& texto, const QString& archivo)
{
    const Lector l(archivo);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        l.falla(QStringLiteral("no es un reporte guardado"));
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("clase")).toString() != QLatin1String(kClaseGuardado))
        l.falla(QStringLiteral("no es un reporte guardado"));
    const QJsonValue version = o.value(QLatin1String("version"));
    // A missing version fails here too and shows as an empty text in the message.
    if (!version.isDouble() || version.toDouble() != kVersionGuardado)
        l.falla(QStringLiteral("es de la versi\u00f3n %1, no de la %2")
                    .arg(version.toVariant().toString())
                    .arg(kVersionGuardado));

    CorridaReporte c;
    c.guardada = true;
    const QString nombre = l.texto(o.value(QLatin1String("archivo")), "archivo");
    if (!o.value(QLatin1String("definicion")).isObject())
        l.falla(QStringLiteral("falta \"definicion\""));
    // The embedded object is turned back into text so that it goes through LeeDefinicion like a
    // definition file. Layout and key order may differ from the text first loaded. Errors inside
    // it carry the stored name, not that of the saved file.
    c.textoDefinicion = QJsonDocument(o.value(QLatin1String("definicion")).toObject()).toJson(QJsonDocument::Indented);
    c.definicion = LeeDefinicion(c.textoDefinicion, nombre);

    ParametrosComposicion& p = c.parametros;
    // The layout gets the saved moment back, not the time of reading.
    p.ahora = l.fechaHora(l.texto(o.value(QLatin1String("fecha")), "fecha"));
    p.seleccion = l.texto(o.value(QLatin1String("seleccion")), "seleccion");
    p.orden = l.lista(o.value(QLatin1String("orden")), "orden");
    p.formulas = l.mapa(o.value(QLatin1String("formulas")), "formulas");
    p.seleccionSubreportes = l.mapa(o.value(QLatin1String("seleccionSubreportes")), "seleccionSubreportes");

    const QMap<QString, QString> imagenes = l.mapa(o.value(QLatin1String("imagenes")), "imagenes");
    for (auto it = imagenes.begin(); it != imagenes.end(); ++it)
        c.imagenes.insert(it.key(), QByteArray::fromBase64(it.value().toLatin1()));

    const QJsonValue consultas = o.value(QLatin1String("consultas"));
    if (!consultas.isArray())
        l.falla(QStringLiteral("falta \"consultas\""));
    // The order of the array has to be kept, since CorreReporte hands the rows out by position. An
    // item that is no object acts as an empty one and fails on "sql".
    for (const QJsonValue& cv : consultas.toArray()) {
        const QJsonObject co = cv.toObject();
        ConsultaGrabada g;
        g.sql = l.texto(co.value(QLatin1String("sql")), "sql");
        g.datos.columnas = l.lista(co.value(QLatin1String("columnas")), "columnas");
        const QJsonValue filas = co.value(QLatin1String("filas"));
        if (!filas.isArray())
            l.falla(QStringLiteral("falta \"filas\""));
        for (const QJsonValue& fv : filas.toArray()) {
            const QJsonArray fa = fv.toArray();
            // The array test is needed beside the size test: with no columns, a value that is no
            // array would also count as zero items and pass.
            if (!fv.isArray() || fa.size() != g.datos.columnas.size())
                l.falla(QStringLiteral("una fila no tiene %1 valores").arg(g.datos.columnas.size()));
            std::vector<vb::Variant> fila;
            fila.reserve(std::size_t(fa.size()));
            for (const QJsonValue& v : fa)
                fila.push_back(l.valor(v));
            g.datos.filas.push_back(std::move(fila));
        }
        c.consultas.push_back(std::move(g));
    }
    return c;
}

// Lays out either kind of run. A fresh run is modified, as its queries and pictures are recorded;
// a saved one is only read.
ReporteCompuesto CorreReporte(CorridaReporte& corrida, const LectorConsulta& leer)
{
    // A copy takes the picture callback. The callback refers to corrida, so storing it in
    // corrida.parametros would leave it dangling once the run is copied or moved and the source is
    // gone.
    ParametrosComposicion p = corrida.parametros;
    if (corrida.guardada) {
        // Every query is answered, in order, with the rows it gave then.
        std::size_t siguiente = 0;
        p.imagenArchivo = [&corrida](const QString& archivo) {
            QImage img;
            // A picture that was not stored gives empty bytes, so the image stays null and no
            // error is raised.
            img.loadFromData(corrida.imagenes.value(archivo), "PNG");
            return img;
        };
        return ComponeReporte(corrida.definicion, p, [&](const QString&) {
            // The SQL is not compared with the stored one; only running out of stored queries
            // raises. The layout has to ask in the same order as when the run was recorded.
            if (siguiente >= corrida.consultas.size())
                NoSeLee(corrida.definicion.archivo, QStringLiteral("faltan las filas de una consulta"));
            return corrida.consultas[siguiente++].datos;
        });
    }
    // Without this, running the same object twice would append the second set of rows after the
    // first, and a saved copy would replay the old ones.
    corrida.consultas.clear();
    corrida.imagenes.clear();
    const QString carpeta = p.carpetaImagenes;
    p.imagenArchivo = [&corrida, carpeta](const QString& archivo) {
        const QImage img = CargaImagenArchivo(archivo, carpeta);
        // A picture that failed to load is not recorded, so a replay gets a null image for it as
        // well.
        if (!img.isNull())
            corrida.imagenes.insert(archivo, Png(img));
        return img;
    };
    return ComponeReporte(corrida.definicion, p, [&](const QString& sql) {
        DatosConsulta datos = leer(sql);
        // The rows are recorded before the layout receives them, in the order the queries are
        // asked.
        corrida.consultas.push_back({sql, datos});
        return datos;
    });
}

// The moment in p.ahora has to be valid, since its text is read back strictly. For a fresh run not
// yet laid out, consultas is empty, and the text would fail at the first query when replayed.
QByteArray TextoReporteGuardado(const CorridaReporte& corrida)
{
    const ParametrosComposicion& p = corrida.parametros;
    QJsonObject o;
    o.insert(QStringLiteral("clase"), QLatin1String(kClaseGuardado));
    o.insert(QStringLiteral("version"), kVersionGuardado);
    o.insert(QStringLiteral("archivo"), corrida.definicion.archivo);
    o.insert(QStringLiteral("fecha"), TextoFechaHora(p.ahora));
    o.insert(QStringLiteral("seleccion"), p.seleccion);
    o.insert(QStringLiteral("orden"), ListaJson(p.orden));
    o.insert(QStringLiteral("formulas"), MapaJson(p.formulas));
    o.insert(QStringLiteral("seleccionSubreportes"), MapaJson(p.seleccionSubreportes));
    // The definition is embedded as an object, the form LeeReporteGuardado requires, not as a
    // quoted text.
    o.insert(QStringLiteral("definicion"), QJsonDocument::fromJson(corrida.textoDefinicion).object());
    QJsonObject imagenes;
    for (auto it = corrida.imagenes.begin(); it != corrida.imagenes.end(); ++it)
        imagenes.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    o.insert(QStringLiteral("imagenes"), imagenes);
    QJsonArray consultas;
    for (const ConsultaGrabada& g : corrida.consultas) {
        QJsonArray filas;
        for (const auto& fila : g.datos.filas) {
            QJsonArray valores;
            for (const vb::Variant& v : fila)
                valores.append(ValorJson(v));
            filas.append(valores);
        }
        consultas.append(QJsonObject{{QStringLiteral("sql"), g.sql},
                                     {QStringLiteral("columnas"), ListaJson(g.datos.columnas)},
                                     {QStringLiteral("filas"), filas}});
    }
    o.insert(QStringLiteral("consultas"), consultas);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Has to list the same types as the switch in EscribeExportacion, or a type would be accepted here
// and refused there.
bool EsTipoExportacion(int tipo)
{
    return tipo == kTipoPdf || tipo == kTipoHojaCalculo || tipo == kTipoHtml || tipo == kTipoRtf ||
           tipo == kTipoGuardado;
}

QString TextoFormatoNoDisponible(const QString& codigo)
{
    return QStringLiteral("Formato de exportacion no disponible: ") + codigo;
}

// Only the saved type is written from corrida; the others draw on the laid-out pages in reporte.
// Both arguments should come from the same run.
void EscribeExportacion(const CorridaReporte& corrida, const ReporteCompuesto& reporte, int tipo,
                        const QString& ruta)
{
    switch (tipo) {
    case kTipoPdf:
        EscribePdf(reporte, ruta);
        return;
    case kTipoHojaCalculo:
        EscribeHojaCalculo(reporte, ruta);
        return;
    case kTipoHtml:
        EscribeHtml(reporte, ruta);
        return;
    case kTipoRtf:
        EscribeRtf(reporte, ruta);
        return;
    case kTipoGuardado: {
        // The text is built before the temporary file is begun, so an error while building it
        // leaves no file behind.
        const QByteArray texto = TextoReporteGuardado(corrida);
        EscribeConNombreTemporal(ruta, [&](const QString& temporal) { EscribeBytes(temporal, texto, ruta); });
        return;
    }
    default:
        vb::Raise(kErrorNoDisponible, TextoFormatoNoDisponible(QString::number(tipo)), QStringLiteral("DLL_Print"));
    }
}

} // namespace reportes
