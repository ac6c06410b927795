#include "platform/vexanor/cls_funciones.h"

#include "platform/ado/rechazos.h"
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
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// The errors of a key that is missing ("File not found") or cannot be used
// ("Path/File access error").
constexpr long kArchivoNoEncontrado = 53;
constexpr long kErrorAccesoRuta = 75;

bool iniciaSodio()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// What the key file is found to be.
enum class EstadoClave {
    Lista,
    Falta,
    Enlace,
    NoEsArchivo,
    LaLeenOtros,
    LaEscribeElGrupo,
    ListaDeAcceso,
    Largo,
    NoSeLee
};

struct LecturaClave {
    EstadoClave estado = EstadoClave::NoSeLee;
    int error = 0;
};

// Whether the file's POSIX access list names an account or a group. Such an
// entry gives the key to whoever it names while the mode bits show only the
// list's mask: the mode then no longer says who reads the key. A list that
// cannot be read is taken as naming someone.
bool ListaDeAccesoNombraOtros(int fd)
{
    // Version 2, then entries of tag, permissions and id (little-endian).
    constexpr std::uint16_t kUsuarioNombrado = 0x02;
    constexpr std::uint16_t kGrupoNombrado = 0x08;
    unsigned char lista[4 + 8 * 64];
    const ssize_t n = ::fgetxattr(fd, "system.posix_acl_access", lista, sizeof lista);
    if (n < 0)
        return !(errno == ENODATA || errno == ENOTSUP);
    if (n < 4 || (n - 4) % 8 != 0 || lista[0] != 2 || lista[1] || lista[2] || lista[3])
        return true;
    for (ssize_t i = 4; i < n; i += 8) {
        const std::uint16_t etiqueta = std::uint16_t(lista[i] | (lista[i + 1] << 8));
        if (etiqueta == kUsuarioNombrado || etiqueta == kGrupoNombrado)
            return true;
    }
    return false;
}

// Reads the key file. It is opened so that nothing can make the open wait
// (a FIFO or a device in its place) or lead elsewhere (a link), and it is
// taken only as a plain file of the key's length that nobody but its owner
// may change and nobody outside its group may read: the installation's
// accounts share it through its group.
LecturaClave leeClave(const QByteArray& ruta, unsigned char* clave)
{
    LecturaClave r;
    const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        r.error = errno;
        r.estado = r.error == ENOENT ? EstadoClave::Falta
            : r.error == ELOOP       ? EstadoClave::Enlace
                                     : EstadoClave::NoSeLee;
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        r.estado = EstadoClave::NoEsArchivo;
    } else if (st.st_mode & S_IRWXO) {
        r.estado = EstadoClave::LaLeenOtros;
    } else if (st.st_mode & S_IWGRP) {
        r.estado = EstadoClave::LaEscribeElGrupo;
    } else if (ListaDeAccesoNombraOtros(fd)) {
        r.estado = EstadoClave::ListaDeAcceso;
    } else if (st.st_size != kLargoClave) {
        r.estado = EstadoClave::Largo;
    } else {
        ssize_t leidos = 0;
        while (leidos < kLargoClave) {
            const ssize_t n = ::read(fd, clave + leidos, std::size_t(kLargoClave - leidos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                r.error = errno;
            if (n <= 0)
                break;
            leidos += n;
        }
        r.estado = leidos == kLargoClave ? EstadoClave::Lista : EstadoClave::NoSeLee;
    }
    ::close(fd);
    if (r.estado != EstadoClave::Lista)
        sodium_memzero(clave, kLargoClave);
    return r;
}

LecturaClave leeClave(unsigned char* clave)
{
    if (!iniciaSodio())
        return {};
    return leeClave(QFile::encodeName(clsFunciones::ArchivoClave()), clave);
}

// The operator's words for a key that cannot be used: the file, what is
// wrong with it and what to do.
QString MensajeClave(const LecturaClave& lectura)
{
    const QString archivo = clsFunciones::ArchivoClave();
    if (lectura.estado == EstadoClave::Falta)
        return QStringLiteral("No se encuentra la clave de cifrado de la instalacion, %1.\r\n"
                              "Sin ella no se puede leer ni grabar ninguna clave guardada. Copie ese archivo de la "
                              "carpeta del programa de la instalacion o de su copia de seguridad; si se perdio, "
                              "cree otra con \"reparto-bd clave-nueva\" y vuelva a grabar las claves.")
            .arg(archivo);
    QString motivo;
    switch (lectura.estado) {
    case EstadoClave::Enlace: motivo = QStringLiteral("es un enlace"); break;
    case EstadoClave::NoEsArchivo: motivo = QStringLiteral("no es un archivo comun"); break;
    case EstadoClave::LaLeenOtros: motivo = QStringLiteral("otros usuarios pueden leerla o modificarla"); break;
    case EstadoClave::LaEscribeElGrupo: motivo = QStringLiteral("su grupo puede modificarla"); break;
    case EstadoClave::ListaDeAcceso:
        motivo = QStringLiteral("tiene una lista de acceso que la abre a otras cuentas o grupos (quitela con "
                                "\"setfacl -b %1\")")
                     .arg(archivo);
        break;
    case EstadoClave::Largo: motivo = QStringLiteral("no tiene %1 bytes").arg(kLargoClave); break;
    default:
        motivo = QStringLiteral("no se puede leer")
            + (lectura.error ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(lectura.error)))
                             : QString());
    }
    return QStringLiteral("La clave de cifrado de la instalacion, %1, no se puede usar: %2.\r\n"
                          "Debe ser un archivo comun de %3 bytes que solo su due\u00f1o puede modificar y que solo "
                          "su due\u00f1o y su grupo pueden leer (chmod 600, o 640 para compartirla con el grupo).")
        .arg(archivo, motivo, QString::number(kLargoClave));
}

[[noreturn]] void RechazaClave(const LecturaClave& lectura)
{
    vb::Raise(lectura.estado == EstadoClave::Falta ? kArchivoNoEncontrado : kErrorAccesoRuta, MensajeClave(lectura),
              QStringLiteral("clsFunciones"));
}

// Writes a new key where there is none. The key appears whole or not at all:
// it is written into an unnamed file of the folder and then given its name,
// which fails when the name is taken.
bool escribeClaveNueva(const QByteArray& ruta, const QByteArray& carpeta, unsigned char* k)
{
    crypto_secretbox_keygen(k);
    auto escribe = [k](int fd) {
        return ::fchmod(fd, 0600) == 0 && ::write(fd, k, kLargoClave) == kLargoClave && ::fsync(fd) == 0;
    };
    const int anonimo = ::open(carpeta.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (anonimo >= 0) {
        bool hecho = escribe(anonimo);
        if (hecho) {
            const QByteArray propio = "/proc/self/fd/" + QByteArray::number(anonimo);
            hecho = ::linkat(AT_FDCWD, propio.constData(), AT_FDCWD, ruta.constData(), AT_SYMLINK_FOLLOW) == 0;
        }
        const int error = errno;
        ::close(anonimo);
        errno = error;
        return hecho;
    }
    // A file system without unnamed files: made under its name.
    const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool hecho = escribe(fd);
    const int error = errno;
    ::close(fd);
    if (!hecho)
        ::unlink(ruta.constData());
    errno = error;
    return hecho;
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
    // A rule of the database's tables is told in a plain sentence; the log
    // keeps the database's own words, in this dialog's own line.
    int respuesta = 0;
    {
        const ado::PalabrasRegistradasAparte aparte;
        respuesta = vb::MsgBox(ado::AvisoDelError(error.Number, error.Description, mensaje), botones.value_or(18), titulo);
    }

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

QString clsFunciones::ProblemaClave()
{
    unsigned char k[kLargoClave];
    const LecturaClave lectura = leeClave(k);
    sodium_memzero(k, sizeof k);
    return lectura.estado == EstadoClave::Lista ? QString() : MensajeClave(lectura);
}

bool clsFunciones::CreaClave()
{
    if (!iniciaSodio())
        vb::Raise(kErrorAccesoRuta, QStringLiteral("No se pudo iniciar el cifrado."),
                  QStringLiteral("clsFunciones"));
    const QString archivo = ArchivoClave();
    const QByteArray ruta = QFile::encodeName(archivo);
    struct stat st {};
    if (::lstat(ruta.constData(), &st) == 0)
        return false;
    const QString carpeta = QFileInfo(archivo).absolutePath();
    unsigned char k[kLargoClave];
    const bool hecha = QDir().mkpath(carpeta) && escribeClaveNueva(ruta, QFile::encodeName(carpeta), k);
    const int error = errno;
    sodium_memzero(k, sizeof k);
    if (hecha)
        return true;
    // Made meanwhile by another workstation: that one is the installation's.
    if (error == EEXIST)
        return false;
    vb::Raise(kErrorAccesoRuta,
              QStringLiteral("No se pudo crear la clave de cifrado %1: %2")
                  .arg(archivo, QString::fromLocal8Bit(std::strerror(error))),
              QStringLiteral("clsFunciones"));
}

void clsFunciones::VerificaClave()
{
    unsigned char k[kLargoClave];
    const LecturaClave lectura = leeClave(k);
    sodium_memzero(k, sizeof k);
    if (lectura.estado != EstadoClave::Lista)
        RechazaClave(lectura);
}

QString clsFunciones::Encripta(const QString& texto) const
{
    if (texto.isEmpty())
        return {};
    unsigned char k[kLargoClave];
    const LecturaClave lectura = leeClave(k);
    if (lectura.estado != EstadoClave::Lista)
        RechazaClave(lectura);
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
    if (leeClave(k).estado != EstadoClave::Lista)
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
