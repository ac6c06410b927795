// The spreadsheet output (libxlsxwriter): each line of each band is a row,
// each printed element a cell in the column of its left edge.

#include "platform/dinamica/biblioteca.h"
#include "platform/reportes/dll_print.h"
#include "platform/reportes/pintura_reporte.h"
#include "platform/vb/error.h"
#include "platform/vb/forma_fija.h"

#include <QDateTime>
#include <cmath>
#include <map>
#include <vector>
#include <xlsxwriter.h>

namespace reportes {

namespace {

long Decimas(double mm)
{
    return std::lround(mm * 10);
}

// libxlsxwriter, opened the first time a spreadsheet is written: linked, it
// and the libraries it needs would load on every start of the program.
struct Xlsx {
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_boolean) worksheet_write_boolean = nullptr;
    decltype(&::worksheet_write_datetime) worksheet_write_datetime = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    QString motivo; // why it could not be opened; empty when it was
};

const Xlsx& CargaXlsx()
{
    static const Xlsx x = [] {
        Xlsx f;
        void* biblioteca = dinamica::Abre(QStringLiteral("libxlsxwriter.so.4"), f.motivo);
        const QString quien = QStringLiteral("libxlsxwriter");
        auto resuelve = [&](const char* nombre, auto& destino) {
            return dinamica::Resuelve(biblioteca, nombre, destino, quien, f.motivo);
        };
        const bool completa = biblioteca && resuelve("workbook_new", f.workbook_new)
                              && resuelve("workbook_add_worksheet", f.workbook_add_worksheet)
                              && resuelve("workbook_add_format", f.workbook_add_format)
                              && resuelve("workbook_close", f.workbook_close)
                              && resuelve("format_set_num_format", f.format_set_num_format)
                              && resuelve("worksheet_write_number", f.worksheet_write_number)
                              && resuelve("worksheet_write_boolean", f.worksheet_write_boolean)
                              && resuelve("worksheet_write_datetime", f.worksheet_write_datetime)
                              && resuelve("worksheet_write_string", f.worksheet_write_string)
                              && resuelve("lxw_strerror", f.lxw_strerror);
        if (completa)
            f.motivo.clear();
        return f;
    }();
    return x;
}

void NoSeEscribio(const QString& ruta, const QString& motivo)
{
    vb::Raise(kErrorReporte, QStringLiteral("No se pudo escribir %1: %2").arg(ruta, motivo),
              QStringLiteral("DLL_Print"));
}

void Verifica(const Xlsx& x, lxw_error error, const QString& ruta)
{
    if (error != LXW_NO_ERROR)
        NoSeEscribio(ruta, QString::fromUtf8(x.lxw_strerror(error)));
}

// The spreadsheet's number format of a Format pattern: the same codes,
// minutes written as the spreadsheet writes them ("n" is "m" there), the
// named formats as the patterns they stand for. `fecha`: a pattern of
// dates or times; `hora`: one that shows the time of day.
struct FormatoCelda {
    QString codigo;  // empty: the cell's own (General)
    bool fecha = false;
    bool hora = false;
};

FormatoCelda FormatoDe(const QString& patron)
{
    static const std::map<QString, FormatoCelda> nombrados = {
        {QStringLiteral("general number"), {}},
        {QStringLiteral("currency"), {QStringLiteral("#,##0.00"), false, false}},
        {QStringLiteral("fixed"), {QStringLiteral("0.00"), false, false}},
        {QStringLiteral("standard"), {QStringLiteral("#,##0.00"), false, false}},
        {QStringLiteral("percent"), {QStringLiteral("0.00%"), false, false}},
        {QStringLiteral("scientific"), {QStringLiteral("0.00E+00"), false, false}},
        {QStringLiteral("short date"), {QStringLiteral("dd/mm/yyyy"), true, false}},
        {QStringLiteral("medium date"), {QStringLiteral("dd-mmm-yy"), true, false}},
        {QStringLiteral("long date"), {QStringLiteral("dddd, d \\d\\e mmmm \\d\\e yyyy"), true, false}},
        {QStringLiteral("short time"), {QStringLiteral("hh:mm"), true, true}},
        {QStringLiteral("medium time"), {QStringLiteral("hh:mm AM/PM"), true, true}},
        {QStringLiteral("long time"), {QStringLiteral("hh:mm:ss"), true, true}},
    };
    const QString p = patron.trimmed();
    if (p.isEmpty())
        return {};
    const auto nombrado = nombrados.find(p.toLower());
    if (nombrado != nombrados.end())
        return nombrado->second;
    FormatoCelda f;
    bool numero = false;
    bool comillas = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (comillas) {
            comillas = c != u'"';
            f.codigo += c;
            continue;
        }
        if (c == u'"') {
            comillas = true;
            f.codigo += c;
            continue;
        }
        if (c == u'\\' && i + 1 < p.size()) {
            f.codigo += c;
            f.codigo += p[++i];
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'0':
        case u'#':
            numero = true;
            break;
        case u'd':
        case u'y':
            f.fecha = true;
            break;
        case u'm':
            f.fecha = true;
            break;
        case u'h':
        case u's':
            f.fecha = f.hora = true;
            break;
        case u'n':
            f.fecha = f.hora = true;
            f.codigo += c.isUpper() ? u'M' : u'm';
            continue;
        default:
            break;
        }
        f.codigo += c;
    }
    if (numero)
        f.fecha = f.hora = false;
    else if (f.codigo.contains(QLatin1String("ampm"), Qt::CaseInsensitive))
        f.codigo.replace(QLatin1String("ampm"), QLatin1String("AM/PM"), Qt::CaseInsensitive);
    return f;
}

// Whether XML can carry the character at all: not the control characters
// other than tab, line feed and carriage return, not U+FFFE or U+FFFF, not
// half of a surrogate pair.
bool XmlLoLleva(const QString& texto, qsizetype i, qsizetype& largo)
{
    const char16_t c = texto[i].unicode();
    largo = 1;
    if (QChar::isHighSurrogate(c)) {
        if (i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            largo = 2;
            return true;
        }
        return false;
    }
    if (QChar::isLowSurrogate(c))
        return false;
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// A text as a spreadsheet cell keeps it: readers take "_x" + four
// hexadecimal digits + "_" for the character of that code, so the
// underscore of every "_x" + four hexadecimal digits in the text is itself
// written so ("_x005F_"), whatever follows: the closing underscore may come
// from the escape of a character after it. Escaping one that would not have
// closed does no harm: it reads back the same. A character XML cannot
// carry goes in that escape too ("_xFFFF_"): raw, it leaves the workbook's
// XML not well formed, a file its readers call damaged.
QString TextoDeCelda(const QString& texto)
{
    const auto esHex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();) {
        if (texto[i] == u'_' && i + 5 < texto.size() && texto[i + 1] == u'x'
            && esHex(texto[i + 2]) && esHex(texto[i + 3]) && esHex(texto[i + 4]) && esHex(texto[i + 5])) {
            r += QStringLiteral("_x005F_");
            ++i;
            continue;
        }
        qsizetype largo = 1;
        if (!XmlLoLleva(texto, i, largo))
            r += QStringLiteral("_x") + QString::number(uint(texto[i].unicode()), 16).toUpper().rightJustified(4, u'0')
                 + QLatin1Char('_');
        else
            r += texto.mid(i, largo);
        i += largo;
    }
    return r;
}

// A cell holds at most 32,767 characters: a longer text would not be in
// the workbook at all.
constexpr qsizetype kLargoCelda = 32767;

// What a cell shows, as its report names it, for a message.
QString QueMuestra(const ElementoPagina& e)
{
    return e.campo.trimmed().isEmpty() ? QStringLiteral("el texto") : QStringLiteral("el campo ") + e.campo.trimmed();
}

// The cell formats of one workbook, each made once.
class FormatosLibro {
public:
    FormatosLibro(const Xlsx& x, lxw_workbook* libro) : x_(x), libro_(libro) {}
    lxw_format* operator()(const QString& codigo)
    {
        if (codigo.isEmpty())
            return nullptr;
        auto it = formatos_.find(codigo);
        if (it == formatos_.end()) {
            lxw_format* f = x_.workbook_add_format(libro_);
            x_.format_set_num_format(f, codigo.toUtf8().constData());
            it = formatos_.emplace(codigo, f).first;
        }
        return it->second;
    }

private:
    const Xlsx& x_;
    lxw_workbook* libro_;
    std::map<QString, lxw_format*> formatos_;
};

// A value as its report prints it: a number in the number format of its
// pattern, a date in its date format (the day alone when the pattern shows
// no time of day), a text as it prints; so is a date no spreadsheet holds.
void EscribeCelda(const Xlsx& x, lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, const ElementoPagina& e,
                  FormatosLibro& formatos, const QString& ruta)
{
    const vb::Variant& v = e.valor;
    const FormatoCelda f = FormatoDe(e.formato);
    switch (v.tipo()) {
    case vb::Variant::Tipo::Integer:
    case vb::Variant::Tipo::Long:
    case vb::Variant::Tipo::Decimal:
    case vb::Variant::Tipo::Double:
    case vb::Variant::Tipo::Currency: {
        QString codigo = f.fecha ? QString() : f.codigo;
        if (codigo.isEmpty() && e.formato.trimmed().isEmpty() && v.tipo() == vb::Variant::Tipo::Currency)
            codigo = QStringLiteral("#,##0.00");
        // The decimal the report prints, not the binary tail of its double.
        x.worksheet_write_number(hoja, fila, col, DecimalDelValor(v).aDouble(), formatos(codigo));
        return;
    }
    case vb::Variant::Tipo::Boolean:
        x.worksheet_write_boolean(hoja, fila, col, v.toBool() ? 1 : 0, nullptr);
        return;
    case vb::Variant::Tipo::Date: {
        const QDateTime t = v.toDateTime();
        // A spreadsheet counts days from 1900 to 9999: a day outside goes
        // as the text the report prints, not as a number it shows as ####.
        if (t.date() < QDate(1900, 1, 1) || t.date() > QDate(9999, 12, 31))
            break;
        // Without a pattern of its own, a date shows its time when it has one.
        const bool conHora = f.fecha ? f.hora : t.time() != QTime(0, 0);
        const QString codigo = f.fecha ? f.codigo
                               : conHora ? QStringLiteral("dd/mm/yyyy hh:mm")
                                         : QStringLiteral("dd/mm/yyyy");
        lxw_datetime dt{t.date().year(), t.date().month(), t.date().day(), 0, 0, 0};
        if (conHora) {
            dt.hour = t.time().hour();
            dt.min = t.time().minute();
            dt.sec = double(t.time().second()) + t.time().msec() / 1000.0;
        }
        x.worksheet_write_datetime(hoja, fila, col, &dt, formatos(codigo));
        return;
    }
    case vb::Variant::Tipo::Null:
        return;
    case vb::Variant::Tipo::Empty:
    case vb::Variant::Tipo::String:
    case vb::Variant::Tipo::Bytes:
        break;
    }
    if (e.texto.isEmpty())
        return;
    const lxw_error error = x.worksheet_write_string(hoja, fila, col, TextoDeCelda(e.texto).toUtf8().constData(), nullptr);
    if (error != LXW_NO_ERROR)
        NoSeEscribio(ruta, QStringLiteral("%1 de la fila %2 no se pudo poner en su celda (%3)")
                               .arg(QueMuestra(e))
                               .arg(fila + 1)
                               .arg(QString::fromUtf8(x.lxw_strerror(error))));
}

// Whether a value goes to its cell as text (not as a number, a date or a
// truth value).
bool VaComoTexto(const ElementoPagina& e)
{
    switch (e.valor.tipo()) {
    case vb::Variant::Tipo::Integer:
    case vb::Variant::Tipo::Long:
    case vb::Variant::Tipo::Decimal:
    case vb::Variant::Tipo::Double:
    case vb::Variant::Tipo::Currency:
    case vb::Variant::Tipo::Boolean:
    case vb::Variant::Tipo::Null:
        return false;
    case vb::Variant::Tipo::Date: {
        const QDate d = e.valor.toDateTime().date();
        return d < QDate(1900, 1, 1) || d > QDate(9999, 12, 31);
    }
    default:
        return true;
    }
}

// The column of a printed text: the edge it is aligned on. Texts of one
// column line up there, so a heading and the values under it share it
// whatever their widths, and two fields of different lines that only
// begin at the same place as a right-aligned one do not.
struct Ancla {
    long decimas = 0;
    int lado = 0;  // 0 left edge, 1 centre, 2 right edge
    bool operator<(const Ancla& o) const { return decimas != o.decimas ? decimas < o.decimas : lado < o.lado; }
};

Ancla AnclaDe(const ElementoPagina& e)
{
    if (e.ancho > 0 && e.alineacion == Alineacion::Derecha)
        return {Decimas(e.x + e.ancho), 2};
    if (e.ancho > 0 && e.alineacion == Alineacion::Centro)
        return {Decimas(e.x + e.ancho / 2), 1};
    return {Decimas(e.x), 0};
}

// The sheet named after its report, as a spreadsheet takes a name: at most
// 31 characters, none of []:*?/\, not beginning or ending with an apostrophe.
QString NombreHoja(const QString& titulo)
{
    QString nombre;
    for (const QChar c : titulo.simplified())
        nombre += QStringLiteral("[]:*?/\\").contains(c) ? QChar(u' ') : c;
    nombre = nombre.simplified().left(31);
    while (nombre.startsWith(u'\'') || nombre.endsWith(u'\''))
        nombre = nombre.startsWith(u'\'') ? nombre.mid(1) : nombre.chopped(1);
    return nombre.trimmed();
}

} // namespace

void EscribeHojaCalculo(const ReporteCompuesto& reporte, const QString& ruta)
{
    // Columns: every edge a text is aligned on, left to right.
    std::map<Ancla, lxw_col_t> columnas;
    for (const BandaColocada& b : reporte.bandas)
        for (const ElementoPagina& e : b.elementos)
            if (e.tipo == ElementoPagina::Tipo::Texto)
                columnas.emplace(AnclaDe(e), 0);
    lxw_col_t siguiente = 0;
    for (auto& [ancla, columna] : columnas)
        columna = siguiente++;

    // Each band line a row, its texts in the columns of their edges.
    struct Celda {
        lxw_row_t fila;
        lxw_col_t columna;
        const ElementoPagina* elemento;
    };
    std::vector<Celda> celdas;
    lxw_row_t fila = 0;
    for (const BandaColocada& b : reporte.bandas) {
        std::map<long, std::vector<const ElementoPagina*>> lineas;
        for (const ElementoPagina& e : b.elementos)
            if (e.tipo == ElementoPagina::Tipo::Texto)
                lineas[Decimas(e.y)].push_back(&e);
        for (const auto& [y, elementos] : lineas) {
            for (const ElementoPagina* e : elementos)
                celdas.push_back({fila, columnas.at(AnclaDe(*e)), e});
            ++fila;
        }
    }
    // A text longer than a cell holds stops the file before it is begun,
    // naming what and where: cut or left out, the workbook would not say
    // what it had.
    for (const Celda& c : celdas)
        if (VaComoTexto(*c.elemento) && c.elemento->texto.size() > kLargoCelda)
            NoSeEscribio(ruta, QString::fromUtf8("%1 de la fila %2 tiene %3 caracteres y una celda de la hoja de "
                                                 "cálculo guarda hasta %4")
                                   .arg(QueMuestra(*c.elemento))
                                   .arg(c.fila + 1)
                                   .arg(c.elemento->texto.size())
                                   .arg(kLargoCelda));

    const Xlsx& x = CargaXlsx();
    if (!x.motivo.isEmpty())
        NoSeEscribio(ruta, x.motivo);
    EscribeConNombreTemporal(ruta, [&](const QString& temporal) {
        // libxlsxwriter writes the cells' numbers with the C library's printf,
        // which follows the locale: a "0,9" there is no number to a reader.
        const forma_fija::EnFormaFija enFormaFija;
        const QByteArray nombre = temporal.toUtf8();
        lxw_workbook* libro = x.workbook_new(nombre.constData());
        if (!libro)
            Verifica(x, LXW_ERROR_CREATING_XLSX_FILE, ruta);
        const QByteArray nombreHoja = NombreHoja(reporte.titulo).toUtf8();
        lxw_worksheet* hoja = x.workbook_add_worksheet(libro, nombreHoja.isEmpty() ? nullptr : nombreHoja.constData());
        FormatosLibro formatos(x, libro);
        for (const Celda& c : celdas)
            EscribeCelda(x, hoja, c.fila, c.columna, *c.elemento, formatos, ruta);
        Verifica(x, x.workbook_close(libro), ruta);
    });
}

} // namespace reportes
