#include "platform/vexanor/cls_funciones.h"

#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

vexanor::Compartida<clsFunciones> gFunciones;

namespace {

bool soloDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The value as a text to read, or nothing when it reads 0 (Null, Empty,
// blank or not a number).
std::optional<vb::Variant> numero(const vb::Variant& valor)
{
    if (valor.isNull() || valor.isEmpty())
        return std::nullopt;
    if (valor.tipo() != vb::Variant::Tipo::String)
        return valor;
    const QString t = valor.toString().trimmed();
    if (t.isEmpty() || !vb::IsNumeric(vb::Variant(t)))
        return std::nullopt;
    return vb::Variant(t);
}

QString palabraRespuesta(int respuesta)
{
    switch (respuesta) {
    case vb::vbCancel: return QStringLiteral("Cancelar");
    case vb::vbAbort: return QStringLiteral("Abortar");
    case vb::vbRetry: return QStringLiteral("Reintentar");
    case vb::vbIgnore: return QStringLiteral("Ignorar");
    case vb::vbYes: return QStringLiteral("Si");
    case vb::vbNo: return QStringLiteral("No");
    default: return {};
    }
}

// ---- cipher key ----

constexpr int kLargoClave = crypto_secretbox_KEYBYTES;

bool iniciaSodio()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// The key file is refused when anyone but its owner may read or change it
// (as ssh does with a private key), or when it is not a plain file of the
// key's length.
bool leeClave(const QByteArray& ruta, unsigned char* clave)
{
    const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0
        && st.st_size == kLargoClave;
    ok = ok && ::read(fd, clave, kLargoClave) == kLargoClave;
    ::close(fd);
    if (!ok)
        sodium_memzero(clave, kLargoClave);
    return ok;
}

// The installation's key, made on first use. False when it cannot be had.
bool clave(unsigned char* k, bool crear)
{
    if (!iniciaSodio())
        return false;
    const QString archivo = clsFunciones::ArchivoClave();
    const QByteArray ruta = QFile::encodeName(archivo);
    if (leeClave(ruta, k))
        return true;
    if (!crear)
        return false;
    // Only a missing key is made: one that is there but refused stays
    // refused, or every password stored with it would be lost.
    if (QFileInfo::exists(archivo) || QFileInfo(archivo).isSymLink())
        return false;
    if (!QDir().mkpath(QFileInfo(archivo).absolutePath()))
        return false;
    const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno == EEXIST && leeClave(ruta, k); // made meanwhile by another workstation
    crypto_secretbox_keygen(k);
    const bool escrito = ::fchmod(fd, 0600) == 0 && ::write(fd, k, kLargoClave) == kLargoClave;
    ::close(fd);
    if (!escrito) {
        ::unlink(ruta.constData());
        sodium_memzero(k, kLargoClave);
        return false;
    }
    return true;
}

constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

vb::Variant clsFunciones::ValorCampo(const vb::Variant& valor) const
{
    if (valor.isNull() || valor.isEmpty())
        return vb::Variant(QString());
    return valor;
}

vb::Moneda clsFunciones::ValorMoneda(const vb::Variant& valor) const
{
    const auto n = numero(valor);
    return n ? vb::CCur(*n) : vb::Moneda();
}

double clsFunciones::ValorDoble(const vb::Variant& valor) const
{
    const auto n = numero(valor);
    return n ? vb::CDbl(*n) : 0.0;
}

long clsFunciones::ValorEntero(const vb::Variant& valor) const
{
    const auto n = numero(valor);
    return n ? vb::CLng(*n) : 0;
}

TextoSQLSeguro clsFunciones::TextoSQL(const QString& texto, int largo) const
{
    QString r = texto;
    // Only the short key columns (business units, price lists, registers,
    // width 4) hold numeric codes right-aligned; article codes and barcodes
    // are stored as typed, so a wider width pads nothing.
    if (largo > 0 && largo <= kAnchoCodigoAlineado) {
        const QString t = texto.trimmed();
        if (soloDigitos(t) && t.size() <= largo)
            r = QString(largo - t.size(), u' ') + t;
    }
    r.replace(u'\'', QStringLiteral("''"));
    return TextoSQLSeguro::yaEscapado(r);
}

TextoSQLSeguro clsFunciones::TextoSQL(const TextoSQLSeguro& texto, int) const
{
    return texto;
}

QString clsFunciones::AgregaBarra(const QString& ruta) const
{
    if (ruta.endsWith(u'\\') || ruta.endsWith(u'/'))
        return ruta;
    return ruta + u'\\';
}

void clsFunciones::DescomponeRuta(const QString& ruta, QString& carpeta, QString& archivo,
                                  QString& extension) const
{
    const qsizetype barra = std::max(ruta.lastIndexOf(u'\\'), ruta.lastIndexOf(u'/'));
    carpeta = ruta.left(barra + 1);
    const QString nombre = ruta.mid(barra + 1);
    const qsizetype punto = nombre.lastIndexOf(u'.');
    archivo = punto < 0 ? nombre : nombre.left(punto);
    extension = punto < 0 ? QString() : nombre.mid(punto + 1);
}

QString clsFunciones::LargoFijo(const QString& texto, int largo) const
{
    if (largo <= 0)
        return {};
    return texto.left(largo).leftJustified(largo, u' ');
}

QString clsFunciones::AlinearDerecha(const QString& texto, int largo) const
{
    return texto.rightJustified(largo, u' ');
}

QString clsFunciones::QuitaCaracteres(const QString& texto, std::initializer_list<QString> quitar) const
{
    QString r = texto;
    for (const QString& q : quitar)
        if (!q.isEmpty())
            r.remove(q);
    return r;
}

QString clsFunciones::QuitaCaracteres(const QString& texto, const QString& quitar) const
{
    return QuitaCaracteres(texto, {quitar});
}

QString clsFunciones::LimpiaCaracteres(const QString& texto) const
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == 0x00FF || u == u'\'' || u == u'"')
            continue;
        r += c;
    }
    return r;
}

QString clsFunciones::NormalizaTexto(const QString& texto) const
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const bool blanco = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
        if (!blanco)
            r += c;
        else if (!r.isEmpty() && !r.endsWith(u' '))
            r += u' ';
    }
    if (r.endsWith(u' '))
        r.chop(1);
    return r;
}

QString clsFunciones::Reemplaza(const QString& texto, const QString& buscado, const QString& nuevo) const
{
    if (buscado.isEmpty())
        return texto;
    QString r = texto;
    return r.replace(buscado, nuevo);
}

QString clsFunciones::ReemplazaPalabra(const QString& texto, const QString& buscado, const QString& nuevo) const
{
    if (buscado.isEmpty())
        return texto;
    const auto esDeNombre = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    QString r;
    qsizetype desde = 0;
    for (qsizetype p = texto.indexOf(buscado, 0, Qt::CaseInsensitive); p >= 0;
         p = texto.indexOf(buscado, p + 1, Qt::CaseInsensitive)) {
        const qsizetype fin = p + buscado.size();
        if (p < desde || (p > 0 && esDeNombre(texto.at(p - 1))) || (fin < texto.size() && esDeNombre(texto.at(fin))))
            continue;
        r += QStringView(texto).mid(desde, p - desde);
        r += nuevo;
        desde = fin;
    }
    r += QStringView(texto).mid(desde);
    return r;
}

QString clsFunciones::SinNulos(const QString& texto) const
{
    QString r = texto;
    r.remove(QChar(0));
    qsizetype fin = r.size();
    while (fin > 0 && r[fin - 1] == u' ')
        --fin;
    r.truncate(fin);
    return r;
}

bool clsFunciones::EsNoNumerico(const vb::Variant& valor) const
{
    return !vb::IsNumeric(valor);
}

bool clsFunciones::EstaEnLista(const QString& valor, std::initializer_list<QString> lista) const
{
    for (const QString& v : lista)
        if (valor.compare(v, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int clsFunciones::CantidadPalabras(const QString& texto) const
{
    return static_cast<int>(texto.split(u' ', Qt::SkipEmptyParts).size());
}

bool clsFunciones::EsArregloControles(const QObject* control) const
{
    return control && control->property("Index").isValid();
}

int clsFunciones::TrataError(const vb::ErrorVB& error, std::optional<int> botones, const QString& rutina) const
{
    if (error.Number == 0)
        return 0;
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.Number)
        + QStringLiteral(") ") + error.Description.trimmed();
    const QString parteRutina = rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina;
    const QString titulo = error.Source + parteRutina + QStringLiteral(" Aviso al operador!!! - 2 ");
    const int respuesta = vb::MsgBox(mensaje, botones.value_or(18), titulo);

    // The log is a record only: a failure to write it changes nothing.
    const QString linea = QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"))
        + QStringLiteral(" Rutina: ") + parteRutina.trimmed() + QStringLiteral(" Mensaje ") + mensaje.trimmed()
        + QStringLiteral(" Respondio : ") + palabraRespuesta(respuesta) + QStringLiteral("\r\n");
    const QString carpeta = archivos::CarpetaTemporal();
    if (!carpeta.isEmpty())
        archivos::AgregaTexto(carpeta + QStringLiteral("/QZERR.LOG"), linea);
    return respuesta;
}

int clsFunciones::TrataError(const vb::ErrObject& error, std::optional<int> botones, const QString& rutina) const
{
    return TrataError(error.comoError(), botones, rutina);
}

QString clsFunciones::ArchivoClave()
{
    return QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("reparto.clave"));
}

QString clsFunciones::Encripta(const QString& texto) const
{
    if (texto.isEmpty())
        return {};
    unsigned char k[kLargoClave];
    if (!clave(k, true))
        vb::Raise(vb::errores::LlamadaNoValida,
                  QStringLiteral("No se puede leer ni crear la clave de cifrado ") + ArchivoClave()
                      + (QFileInfo::exists(ArchivoClave())
                             ? QStringLiteral(": debe ser un archivo legible solo por su due\u00f1o (modo 600)")
                             : QString()),
                  QStringLiteral("clsFunciones"));
    const QByteArray claro = texto.toUtf8();
    QByteArray salida(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + claro.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(salida.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(claro.constData()),
                          static_cast<unsigned long long>(claro.size()), nonce, k);
    sodium_memzero(k, sizeof k);
    return QString::fromLatin1(salida.toBase64(kBase64));
}

QString clsFunciones::Desencripta(const QString& cifrado) const
{
    const QString t = cifrado.trimmed();
    if (t.isEmpty())
        return {};
    const auto decodificado = QByteArray::fromBase64Encoding(t.toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return {};
    const QByteArray& datos = *decodificado;
    const qsizetype minimo = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (datos.size() < minimo)
        return {};
    unsigned char k[kLargoClave];
    if (!clave(k, false))
        return {};
    const auto* nonce = reinterpret_cast<const unsigned char*>(datos.constData());
    QByteArray claro(datos.size() - minimo, Qt::Uninitialized);
    const int r = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(claro.data()),
                                             nonce + crypto_secretbox_NONCEBYTES,
                                             static_cast<unsigned long long>(datos.size() - crypto_secretbox_NONCEBYTES),
                                             nonce, k);
    sodium_memzero(k, sizeof k);
    if (r != 0)
        return {};
    return QString::fromUtf8(claro);
}
