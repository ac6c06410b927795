#include "platform/files/archivos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivos {

namespace {

// Unicode of the bytes 0x80-0x9F; the five bytes Windows leaves undefined
// keep their C1 code point, as Windows itself reads them.
constexpr char16_t kAltos1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char byte1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kAltos1252[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Checks that `ruta` is a real folder of ours, not a link, and closes it to others.
bool carpetaPropia(const QByteArray& ruta)
{
    struct stat st {};
    if (::lstat(ruta.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(ruta.constData(), 0700) != 0)
        return false;
    return true;
}

bool escribe(const QString& ruta, const QByteArray& bytes, bool agregar)
{
    const QString local = RutaLocal(ruta);
    if (agregar) {
        QFile f(local);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        return f.write(bytes) == bytes.size();
    }
    QSaveFile f(local);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace

QString CarpetaPrograma()
{
    const QString home = qEnvironmentVariable("REPARTO_HOME");
    if (!home.trimmed().isEmpty())
        return QDir::cleanPath(home);
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QString CarpetaTemporal()
{
    // Named per user and per system temporary folder, so that a test or a
    // session that sets TMPDIR gets its own.
    const QString base = QDir::tempPath();
    const QString ruta = base + QStringLiteral("/reparto-%1").arg(::getuid());
    const QByteArray nativa = QFile::encodeName(ruta);
    if (::mkdir(nativa.constData(), 0700) == 0 || errno == EEXIST) {
        if (carpetaPropia(nativa))
            return ruta;
    }
    // The shared name is taken by someone else: use a fresh private folder,
    // the same one for the rest of the run.
    static QString propia;
    static QString baseDePropia;
    if (propia.isEmpty() || baseDePropia != base || !QFileInfo(propia).isDir()) {
        QByteArray plantilla = QFile::encodeName(base + QStringLiteral("/reparto-%1-XXXXXX").arg(::getuid()));
        if (::mkdtemp(plantilla.data()) == nullptr)
            return {};
        propia = QFile::decodeName(plantilla);
        baseDePropia = base;
    }
    return propia;
}

QString RutaLocal(const QString& ruta)
{
    QString r = ruta;
    r.replace(u'\\', u'/');
    return r;
}

QString BuscaSinMayusculas(const QString& ruta)
{
    const QString local = RutaLocal(ruta);
    QFileInfo info(local);
    if (info.exists())
        return local;
    const QDir carpeta = info.dir();
    const QString nombre = info.fileName();
    if (nombre.isEmpty() || !carpeta.exists())
        return local;
    const QStringList entradas = carpeta.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot);
    for (const QString& e : entradas)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta.filePath(e);
    return local;
}

QString Desde1252(const QByteArray& bytes)
{
    QString texto;
    texto.resize(bytes.size());
    QChar* destino = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        destino[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kAltos1252[b - 0x80]) : QChar(b);
    }
    return texto;
}

QByteArray A1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            ++i; // one character outside the code page, one "?"
        bytes.append(byte1252(c.unicode()));
    }
    return bytes;
}

QByteArray A1252Html(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        char32_t codigo = c.unicode();
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            codigo = QChar::surrogateToUcs4(c, texto[++i]);
        else if (c.isSurrogate())
            codigo = 0xFFFD;  // half a pair is no character
        const char b = codigo <= 0xFFFF ? byte1252(char16_t(codigo)) : '?';
        if (b == '?' && codigo != u'?')
            bytes += "&#" + QByteArray::number(uint(codigo)) + ';';
        else
            bytes.append(b);
    }
    return bytes;
}

QString ConCrLf(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + texto.size() / 16);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'\r') {
            r += QStringLiteral("\r\n");
            if (i + 1 < texto.size() && texto[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            r += QStringLiteral("\r\n");
        } else {
            r += c;
        }
    }
    return r;
}

QString LeeTexto(const QString& ruta, bool* ok)
{
    QFile f(BuscaSinMayusculas(ruta));
    const bool abierto = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = abierto;
    return abierto ? Desde1252(f.readAll()) : QString();
}

QStringList LeeLineas(const QString& ruta, bool* ok)
{
    QString texto = LeeTexto(ruta, ok);
    if (texto.isEmpty())
        return {};
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto.split(u'\n');
}

bool EscribeTexto(const QString& ruta, const QString& texto)
{
    return escribe(ruta, A1252(ConCrLf(texto)), false);
}

bool AgregaTexto(const QString& ruta, const QString& texto)
{
    return escribe(ruta, A1252(ConCrLf(texto)), true);
}

bool AbiertoEnEsteProceso(const QString& ruta)
{
    struct stat buscado {};
    if (ruta.isEmpty() || ::stat(QFile::encodeName(ruta).constData(), &buscado) != 0 || S_ISDIR(buscado.st_mode))
        return false;
    // The process's own descriptors, each looked at with fstat: nothing is opened.
    DIR* descriptores = ::opendir("/proc/self/fd");
    if (!descriptores)
        return false;
    const int propio = ::dirfd(descriptores);
    bool abierto = false;
    while (const dirent* e = ::readdir(descriptores)) {
        char* fin = nullptr;
        const long fd = std::strtol(e->d_name, &fin, 10);
        if (fin == e->d_name || *fin != '\0' || fd == propio)
            continue;
        struct stat st {};
        if (::fstat(int(fd), &st) == 0 && st.st_dev == buscado.st_dev && st.st_ino == buscado.st_ino) {
            abierto = true;
            break;
        }
    }
    ::closedir(descriptores);
    return abierto;
}

unsigned ModoArchivoNuevo()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (estado.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linea : estado.readAll().split('\n')) {
            if (linea.startsWith("Umask:")) {
                bool ok = false;
                const unsigned mascara = linea.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666u & ~mascara;
            }
        }
    }
    return 0644u;
}

} // namespace archivos
