/*
 * Builds and reads the link names that carry a document's key between pages. The writers join
 * percent-encoded values with fixed markers. On the way back, NombreEnlace takes the decoded name
 * out of the target and LeeEnlace cuts it at the same markers. Both directions share the constants
 * below, so a marker changes for writer and reader together.
 */
#include "pages/kit/nombres_enlace.h"

namespace {

const QString kTc = QStringLiteral("_TC_");
const QString kAsiento = QStringLiteral("_VER_ASIENTOTC_");
const QString kSucursal = QStringLiteral("_SUCURSAL_");
const QString kNumero = QStringLiteral("_NUMERO_");
const QString kLetra = QStringLiteral("_LETRA_");
const QString kCuenta = QStringLiteral("_CUENTA_");
const QString kCabCuenta = QStringLiteral("_CABCUENTA_");

// The text between the end of the first `desde` and the first `hasta`, or
// to the end when `hasta` is empty; empty when a marker is missing or the
// end stands before the start.
QString Parte(const QString& nombre, const QString& desde, const QString& hasta)
{
    const qsizetype inicio = nombre.indexOf(desde, 0, Qt::CaseInsensitive);
    if (inicio < 0)
        return {};
    const qsizetype desdeFin = inicio + desde.size();
    if (hasta.isEmpty())
        return nombre.mid(desdeFin);
    // Searched from the start of the name, not from inicio. In "_TC_FC_SUCURSAL_" the value starts
    // at 4 and the end marker at 6, giving "FC". A missing marker is -1, so the next test covers
    // it too.
    const qsizetype fin = nombre.indexOf(hasta, 0, Qt::CaseInsensitive);
    if (fin < desdeFin)
        return {};
    return nombre.mid(desdeFin, fin - desdeFin);
}

// "A/B" becomes "A%2FB". The encoded text is plain ASCII, so Latin-1 loses nothing.
QString Valor(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }

QString Clave(const QString& inicio, const QString& t, const QString& s, const QString& n, const QString& l)
{
    return inicio + Valor(t) + kSucursal + Valor(s) + kNumero + Valor(n) + kLetra + Valor(l);
}

} // namespace

QString NombreEnlace(const QUrl& destino)
{
    // Cut at the last "/" while a "/" of a value is still "%2F", then decode.
    const QString camino = destino.path(QUrl::FullyEncoded);
    // Without a "/" lastIndexOf gives -1, and the + 1 then keeps the whole path.
    return QUrl::fromPercentEncoding(camino.mid(camino.lastIndexOf(QLatin1Char('/')) + 1).toLatin1());
}

ClaveEnlace LeeEnlace(const QString& nombre, FormaLetra forma)
{
    ClaveEnlace clave;
    QString inicio;
    // An entry link does not match here by its own marker: in "_VER_ASIENTOTC_" the "TC_" follows
    // an "O", not "_".
    if (nombre.contains(kTc, Qt::CaseInsensitive)) {
        clave.familia = FamiliaEnlace::Documento;
        inicio = kTc;
    } else if (nombre.contains(kAsiento, Qt::CaseInsensitive)) {
        clave.familia = FamiliaEnlace::Asiento;
        inicio = kAsiento;
    } else {
        // With no marker the family stays Ninguna and every part empty.
        return clave;
    }
    clave.tc = Parte(nombre, inicio, kSucursal);
    clave.sucursal = Parte(nombre, kSucursal, kNumero);
    clave.numero = Parte(nombre, kNumero, kLetra);
    if (forma == FormaLetra::HastaElFinal) {
        clave.letra = Parte(nombre, kLetra, QString());
    } else {
        // For "..._LETRA_A_CUENTA_1101" this gives letter "A" and account "1101"; HastaElFinal
        // would give the letter as "A_CUENTA_1101".
        clave.letra = Parte(nombre, kLetra, QString()).left(1);
        clave.cuenta = Parte(nombre, clave.familia == FamiliaEnlace::Documento ? kCuenta : kCabCuenta, QString());
    }
    return clave;
}

QString EnlaceDocumento(const QString& t, const QString& s, const QString& n, const QString& l)
{
    return Clave(kTc, t, s, n, l);
}

QString EnlaceDocumentoCuenta(const QString& t, const QString& s, const QString& n, const QString& l,
                              const QString& c)
{
    return Clave(kTc, t, s, n, l) + kCuenta + Valor(c);
}

QString EnlaceAsiento(const QString& t, const QString& s, const QString& n, const QString& l)
{
    return Clave(kAsiento, t, s, n, l);
}

QString EnlaceAsientoCuenta(const QString& t, const QString& s, const QString& n, const QString& l,
                            const QString& c)
{
    return Clave(kAsiento, t, s, n, l) + kCabCuenta + Valor(c);
}
