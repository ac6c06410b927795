#include "sending/cftp.h"

#include "platform/vb/error.h"
#include "platform/vb/fechas.h"

#include <QDateTime>
#include <QRegularExpression>

// The server's listings (LIST and MLSD replies) read as entries, and the
// file times they carry.

namespace {

cDirItem Entrada(const QString& nombre, bool directorio, qint64 tamano, double fecha)
{
    cDirItem d;
    d.Directory = directorio;
    d.Archive = !directorio;
    d.FileSize = tamano;
    d.CreationTime = d.LastAccessTime = d.LastWriteTime = fecha;
    d.Filename = nombre;
    return d;
}

double Serial(const QDate& dia, int hora, int minuto)
{
    const QDateTime t(dia, QTime(hora, minuto));
    return t.isValid() ? vb::SerialDesde(t) : 0;
}

} // namespace

// --- File times ---------------------------------------------------------------------

namespace modFTP {

double ConvierteFileTimeAFecha(const FILETIME& ft)
{
    const quint64 ticks = (quint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // Days from 1 January 1601 to 30 December 1899.
    const double milis = double(ticks) / 10000.0;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(qint64(milis - 11644473600000.0), Qt::UTC);
    if (ticks == 0 || !utc.isValid())
        return 0;
    return vb::SerialDesde(utc.toLocalTime());
}

FILETIME FileTimeDesde(const QDateTime& utc)
{
    const quint64 ticks = quint64(utc.toMSecsSinceEpoch() + 11644473600000LL) * 10000ULL;
    FILETIME ft;
    ft.dwLowDateTime = quint32(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = quint32(ticks >> 32);
    return ft;
}

std::optional<cDirItem> EntradaListado(const QString& linea, const QDate& hoy)
{
    // ls -l: type and rights, links, owner, group (some servers leave it
    // out), size, month, day, then the time (this year) or the year, and
    // the name after one blank.
    static const QRegularExpression formaUnix(QStringLiteral(
        "^([-dlcbps])[-rwxsStTlL]{9}\\S*\\s+\\d+\\s+(?:\\S+\\s+){1,2}?(\\d+)\\s+([A-Za-z]{3})\\s+(\\d{1,2})\\s+"
        "(?:(\\d{1,2}):(\\d{2})|(\\d{4})) (.+)$"));
    // DIR: month-day-year, the time (12 or 24 hours), <DIR> or the size, the name.
    static const QRegularExpression formaWindows(QStringLiteral(
        "^(\\d{2})-(\\d{2})-(\\d{2}|\\d{4})\\s+(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s+(<DIR>|\\d+)\\s+(.+)$"));
    static const QStringList meses{"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    QString nombre;
    bool directorio = false;
    qint64 tamano = 0;
    double fecha = 0;
    if (const auto m = formaUnix.match(linea); m.hasMatch()) {
        const int mes = int(meses.indexOf(m.captured(3).toLower())) + 1;
        if (mes == 0)
            return std::nullopt;
        const int dia = m.captured(4).toInt();
        directorio = m.captured(1) == QStringLiteral("d");
        tamano = m.captured(2).toLongLong();
        nombre = m.captured(8);
        if (m.captured(1) == QStringLiteral("l"))
            nombre = nombre.section(QStringLiteral(" -> "), 0, 0);
        if (!m.captured(7).isEmpty()) {
            fecha = Serial(QDate(m.captured(7).toInt(), mes, dia), 0, 0);
        } else {
            // Without a year the date is within the last months: this
            // year's, or last year's when this year's is still to come.
            // (29 February of a year that has none is last year's.)
            QDate d(hoy.year(), mes, dia);
            if (!d.isValid() || d > hoy.addDays(1))
                d = QDate(hoy.year() - 1, mes, dia);
            fecha = Serial(d, m.captured(5).toInt(), m.captured(6).toInt());
        }
    } else if (const auto w = formaWindows.match(linea); w.hasMatch()) {
        int anio = w.captured(3).toInt();
        if (w.captured(3).size() == 2)
            anio += anio < 70 ? 2000 : 1900;
        int hora = w.captured(4).toInt();
        const QString mediodia = w.captured(6).toUpper();
        if (mediodia == QStringLiteral("AM") && hora == 12)
            hora = 0;
        else if (mediodia == QStringLiteral("PM") && hora < 12)
            hora += 12;
        fecha = Serial(QDate(anio, w.captured(1).toInt(), w.captured(2).toInt()), hora, w.captured(5).toInt());
        directorio = w.captured(7) == QStringLiteral("<DIR>");
        tamano = directorio ? 0 : w.captured(7).toLongLong();
        nombre = w.captured(8);
    } else {
        return std::nullopt;
    }
    if (nombre == QStringLiteral(".") || nombre == QStringLiteral(".."))
        return std::nullopt;
    return Entrada(nombre, directorio, tamano, fecha);
}

std::optional<cDirItem> EntradaMlsd(const QString& linea)
{
    const int blanco = linea.indexOf(QLatin1Char(' '));
    if (blanco < 0)
        return std::nullopt;
    QString tipo;
    qint64 tamano = 0;
    double fecha = 0;
    for (const QString& hecho : linea.left(blanco).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString clave = hecho.section(QLatin1Char('='), 0, 0).toLower();
        const QString valor = hecho.section(QLatin1Char('='), 1);
        if (clave == QStringLiteral("type"))
            tipo = valor.toLower();
        else if (clave == QStringLiteral("size"))
            tamano = valor.toLongLong();
        else if (clave == QStringLiteral("modify")) {
            QDateTime utc = QDateTime::fromString(valor.left(14), QStringLiteral("yyyyMMddHHmmss"));
            utc.setTimeSpec(Qt::UTC);
            fecha = utc.isValid() ? ConvierteFileTimeAFecha(FileTimeDesde(utc)) : 0;
        }
    }
    if (tipo == QStringLiteral("cdir") || tipo == QStringLiteral("pdir"))
        return std::nullopt;
    return Entrada(linea.mid(blanco + 1), tipo == QStringLiteral("dir"), tamano, fecha);
}

} // namespace modFTP

// --- cDirList ----------------------------------------------------------------------------

void cDirList::Add(quint32 lAttrib, double dtCreationTime, double dtLastAccessTime, double dtLastWriteTime,
                   qint64 lFileSize, const QString& sFilename)
{
    cDirItem d;
    d.ReadOnly = lAttrib & 0x1;
    d.Hidden = lAttrib & 0x2;
    d.System = lAttrib & 0x4;
    d.Directory = lAttrib & 0x10;
    d.Archive = lAttrib & 0x20;
    d.Normal = lAttrib & 0x80;
    d.Temporary = lAttrib & 0x100;
    d.Compressed = lAttrib & 0x800;
    d.Offline = lAttrib & 0x1000;
    d.CreationTime = dtCreationTime;
    d.LastAccessTime = dtLastAccessTime;
    d.LastWriteTime = dtLastWriteTime;
    d.FileSize = lFileSize;
    d.Filename = sFilename;
    items_.append(d);
}

void cDirList::Clear()
{
    items_.clear();
}

const cDirItem& cDirList::Item(long indice) const
{
    if (indice < 1 || indice > items_.size())
        vb::Raise(9);
    return items_.at(indice - 1);
}

const cDirItem& cDirList::Item(const QString& nombre) const
{
    for (const cDirItem& d : items_)
        if (d.Filename.compare(nombre, Qt::CaseInsensitive) == 0)
            return d;
    vb::Raise(5, QStringLiteral("No existe el elemento ") + nombre);
}
