#include "platform/ini/ini.h"

#include "platform/files/archivos.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

namespace ini {

namespace {

// One line of the file with its own line end, so that a rewrite keeps it.
struct Linea {
    QString texto;
    QString fin;
};

QList<Linea> lineas(const QString& contenido)
{
    QList<Linea> r;
    qsizetype i = 0;
    while (i < contenido.size()) {
        qsizetype j = i;
        while (j < contenido.size() && contenido[j] != u'\r' && contenido[j] != u'\n')
            ++j;
        Linea l{contenido.mid(i, j - i), {}};
        if (j < contenido.size()) {
            const bool crlf = contenido[j] == u'\r' && j + 1 < contenido.size() && contenido[j + 1] == u'\n';
            l.fin = contenido.mid(j, crlf ? 2 : 1);
            j += crlf ? 2 : 1;
        }
        r.append(l);
        i = j;
    }
    return r;
}

// The section a line opens, or a null text when it opens none.
QString seccionDe(const QString& linea)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(u'['))
        return {};
    const qsizetype cierre = t.indexOf(u']');
    if (cierre < 0)
        return {};
    QString nombre = t.mid(1, cierre - 1).trimmed();
    if (nombre.isNull())
        nombre = QStringLiteral("");
    return nombre;
}

// Key and value of a line "clave=valor"; false for other lines and comments.
bool claveDe(const QString& linea, QString& clave, QString& valor)
{
    const QString t = linea.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return false;
    const qsizetype igual = t.indexOf(u'=');
    if (igual < 0)
        return false;
    clave = t.left(igual).trimmed();
    valor = t.mid(igual + 1).trimmed();
    // A value between matching quotes is given without them.
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    return true;
}

bool igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString RutaArchivo(const QString& archivo)
{
    QString ruta = archivo;
    if (!ruta.contains(u'/') && !ruta.contains(u'\\'))
        ruta = archivos::CarpetaPrograma() + u'/' + ruta;
    return archivos::BuscaSinMayusculas(ruta);
}

QList<std::pair<QString, QString>> LeeSeccion(const QString& archivo, const QString& seccion)
{
    QList<std::pair<QString, QString>> r;
    if (archivo.trimmed().isEmpty())
        return r;
    bool ok = false;
    const QString contenido = archivos::LeeTexto(RutaArchivo(archivo), &ok);
    if (!ok)
        return r;
    const QString buscada = seccion.trimmed();
    bool dentro = false;
    bool vista = false;
    for (const Linea& l : lineas(contenido)) {
        const QString s = seccionDe(l.texto);
        if (!s.isNull()) {
            // Only the first section of a name counts, as Windows reads it.
            if (dentro)
                break;
            dentro = !vista && igual(s, buscada);
            vista = vista || dentro;
            continue;
        }
        QString clave, valor;
        if (dentro && claveDe(l.texto, clave, valor)) {
            bool repetida = false;
            for (const auto& [k, v] : r)
                repetida = repetida || igual(k, clave);
            if (!repetida)
                r.append({clave, valor});
        }
    }
    return r;
}

QString Lee(const QString& archivo, const QString& seccion, const QString& clave,
            const QString& defecto, int maximo)
{
    QString valor = defecto;
    const QString buscada = clave.trimmed();
    for (const auto& [k, v] : LeeSeccion(archivo, seccion)) {
        if (igual(k, buscada)) {
            valor = v;
            break;
        }
    }
    if (maximo > 0 && valor.size() > maximo)
        valor.truncate(maximo);
    return valor;
}

bool Escribe(const QString& archivo, const QString& seccion, const QString& clave,
             const QString& valor)
{
    if (archivo.trimmed().isEmpty() || seccion.trimmed().isEmpty() || clave.trimmed().isEmpty())
        return false;
    const QString ruta = RutaArchivo(archivo);
    const QString contenido = archivos::LeeTexto(ruta);
    QList<Linea> ls = lineas(contenido);

    // A value holds one line: what follows a line end would read as keys.
    QString unaLinea = valor;
    const qsizetype fin = unaLinea.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (fin >= 0)
        unaLinea.truncate(fin);
    const QString crlf = QStringLiteral("\r\n");

    qsizetype inicio = -1;   // line of the section header
    qsizetype ultima = -1;   // last non-blank line of the section
    for (qsizetype i = 0; i < ls.size(); ++i) {
        const QString s = seccionDe(ls[i].texto);
        if (!s.isNull()) {
            if (inicio >= 0)
                break;
            if (igual(s, seccion.trimmed())) {
                inicio = i;
                ultima = i;
            }
            continue;
        }
        if (inicio < 0)
            continue;
        if (!ls[i].texto.trimmed().isEmpty())
            ultima = i;
        QString k, v;
        if (claveDe(ls[i].texto, k, v) && igual(k, clave.trimmed())) {
            ls[i].texto = k + u'=' + unaLinea;
            inicio = -2; // written
            break;
        }
    }
    if (inicio == -1) {
        if (!ls.isEmpty() && ls.back().fin.isEmpty())
            ls.back().fin = crlf;
        ls.append({u'[' + seccion.trimmed() + u']', crlf});
        ls.append({clave.trimmed() + u'=' + unaLinea, crlf});
    } else if (inicio >= 0) {
        if (ls[ultima].fin.isEmpty())
            ls[ultima].fin = crlf;
        ls.insert(ultima + 1, {clave.trimmed() + u'=' + unaLinea, crlf});
    }

    QString nuevo;
    for (const Linea& l : ls)
        nuevo += l.texto + l.fin;
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = archivos::A1252(nuevo);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace ini
