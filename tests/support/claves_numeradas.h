#pragma once
// A stored document key read against the numbering books it must come from,
// straight from the tables: the key is 4 digits of branch, 8 of number and
// an upper-case letter; a book of its branch holds the number in its range;
// the counter of some such book is past it.

#include "support/base_prueba.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

struct ClaveNumerada {
    QString sucursal;  // as written in the key, "0001"
    QString numero;    // "00000006"
    QString letra;
};

// The key's parts; none when it has not the form.
inline std::optional<ClaveNumerada> LeeClave(const QString& clave)
{
    static const QRegularExpression forma(QStringLiteral("^([0-9]{4})([0-9]{8})([A-Z])$"));
    const QRegularExpressionMatch m = forma.match(clave);
    if (!m.hasMatch())
        return std::nullopt;
    return ClaveNumerada{m.captured(1), m.captured(2), m.captured(3)};
}

// One book's row for one letter: its branch, counter (-1 none) and range.
struct LibroNumerado {
    long talonario, sucursal, ultimo, desde, hasta;
};

// Of `libros`, those of the key's branch whose range holds its number.
inline std::vector<LibroNumerado> LibrosQueLaTienen(const std::vector<LibroNumerado>& libros, const ClaveNumerada& c)
{
    const long sucursal = c.sucursal.toLong();
    const long numero = c.numero.toLong();
    std::vector<LibroNumerado> tienen;
    for (const LibroNumerado& l : libros)
        if (l.sucursal == sucursal && numero >= l.desde && numero <= l.hasta)
            tienen.push_back(l);
    return tienen;
}

// Whether some of `tienen` has its counter past the key's number.
inline bool AlgunContadorLaPasa(const std::vector<LibroNumerado>& tienen, const ClaveNumerada& c)
{
    for (const LibroNumerado& l : tienen)
        if (l.ultimo > c.numero.toLong())
            return true;
    return false;
}

// The books of type `tipo` (CODIGO), for each letter they list (LETRAS):
// its branch, counter, range.
inline std::map<QString, std::vector<LibroNumerado>> LibrosPorLetra(BasePrueba& base, const QString& tipo)
{
    std::map<QString, std::vector<LibroNumerado>> libros;
    for (const QString letra : {"A", "B", "C", "E", "R", "X", "M"}) {
        for (const QString& fila : base.filas(
                 QStringLiteral("SELECT CAST(TALONARIO AS VARCHAR(20)) + '|' + CAST(ISNULL(L_SUC_DEFAULT, -1) AS "
                                "VARCHAR(20)) + '|' + CAST(ISNULL(L_ULTIMO_NRO, 0) AS VARCHAR(20)) + '|' + "
                                "CAST(ISNULL(L_NRO_DESDE, 0) AS VARCHAR(20)) + '|' + CAST(ISNULL(L_NRO_HASTA, 0) "
                                "AS VARCHAR(20)) + '|' + ISNULL(LETRAS, '') FROM V_TA_CPTE "
                                "WHERE LTRIM(RTRIM(CODIGO)) = '%1'")
                     .arg(tipo)
                     .replace(QStringLiteral("L_"), letra + QStringLiteral("_")))) {
            const QStringList c = fila.split(u'|');
            if (c[5].toUpper().split(u',').contains(letra))
                libros[letra].push_back({c[0].toLong(), c[1].toLong(), c[2].toLong(), c[3].toLong(), c[4].toLong()});
        }
    }
    return libros;
}

// What is wrong with each key against the books of type `tipo` as they
// stand: its form (4 digits, 8 digits, an upper-case letter); a book of its
// branch that lists its letter holds its number in that letter's range and
// has that letter's counter past it. And no counter of a letter a book
// lists stands past its range's end + 1.
inline QStringList FaltasContraLosTalonarios(BasePrueba& base, const QString& tipo, const QStringList& claves)
{
    const std::map<QString, std::vector<LibroNumerado>> libros = LibrosPorLetra(base, tipo);
    QStringList faltas;
    for (const QString& clave : claves) {
        const std::optional<ClaveNumerada> c = LeeClave(clave);
        if (!c) {
            faltas << QStringLiteral("clave sin forma [%1]").arg(clave);
            continue;
        }
        const auto deLaLetra = libros.find(c->letra);
        const std::vector<LibroNumerado> tienen =
            deLaLetra == libros.end() ? std::vector<LibroNumerado>{} : LibrosQueLaTienen(deLaLetra->second, *c);
        QStringList quedanAtras;
        for (const LibroNumerado& l : tienen)
            quedanAtras << QStringLiteral("el contador %1 del talonario %2").arg(l.ultimo).arg(l.talonario);
        if (tienen.empty())
            faltas << QStringLiteral("%1: en ningun talonario").arg(clave);
        else if (!AlgunContadorLaPasa(tienen, *c))
            faltas << clave + QStringLiteral(": no lo pasa ") + quedanAtras.join(QStringLiteral(" ni "));
    }
    for (const auto& [letra, deLaLetra] : libros)
        for (const LibroNumerado& l : deLaLetra)
            if (l.ultimo > l.hasta + 1)
                faltas << QStringLiteral("talonario %1 letra %2: contador %3 pasado su fin %4")
                              .arg(l.talonario)
                              .arg(letra)
                              .arg(l.ultimo)
                              .arg(l.hasta);
    return faltas;
}

// The counters of the books of type `tipo` for letter X, "1:5 2:7" by
// TALONARIO (empty after the colon when Null).
inline QString ContadoresX(BasePrueba& base, const QString& tipo)
{
    return base
        .filas(QStringLiteral("SELECT CAST(TALONARIO AS VARCHAR(10)) + ':' + ISNULL(CAST(X_ULTIMO_NRO AS VARCHAR(12)), "
                              "'') FROM V_TA_CPTE WHERE CODIGO = '%1' ORDER BY TALONARIO")
                   .arg(tipo))
        .join(u' ');
}

// The kit consumption keys ("PE" stock rows) in the database, once each.
inline QStringList ClavesPE(BasePrueba& base)
{
    return base.filas(QStringLiteral("SELECT DISTINCT IdComprobante FROM V_MV_STOCK WHERE TC = 'PE'"));
}

// What is wrong with each PE key stored since `antes` against the books
// that number PE (letter X; `tipoLibros`, the numbering alias, when one is
// set) as V_TA_CPTE holds them now. The control rows are the caller's to
// check.
inline QStringList FaltasContraLosLibrosPE(BasePrueba& base, const QStringList& antes,
                                           const QString& tipoLibros = QStringLiteral("PE"))
{
    std::vector<LibroNumerado> libros;
    for (const QString& f : base.filas(QStringLiteral(
             "SELECT TALONARIO, ISNULL(X_SUC_DEFAULT, -1), ISNULL(X_ULTIMO_NRO, -1), ISNULL(X_NRO_DESDE, 0), "
             "ISNULL(X_NRO_HASTA, 0) FROM V_TA_CPTE WHERE CODIGO = '%1'").arg(tipoLibros))) {
        const QStringList c = f.split(u'\t');
        libros.push_back({c[0].toLong(), c[1].toLong(), c[2].toLong(), c[3].toLong(), c[4].toLong()});
    }
    QStringList faltas;
    for (const QString& clave : ClavesPE(base)) {
        if (antes.contains(clave))
            continue;
        const std::optional<ClaveNumerada> c = LeeClave(clave);
        if (!c || c->letra != QLatin1String("X")) {
            faltas << QStringLiteral("clave sin forma [%1]").arg(clave);
            continue;
        }
        const std::vector<LibroNumerado> tienen = LibrosQueLaTienen(libros, *c);
        if (tienen.empty())
            faltas << clave + QStringLiteral(": en ningun talonario de su sucursal");
        else if (!AlgunContadorLaPasa(tienen, *c))
            faltas << clave + QStringLiteral(": ningun contador lo pasa");
    }
    return faltas;
}
