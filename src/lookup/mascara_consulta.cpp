/*
 * Keeps lookup definitions in a file of fixed-length records, each holding a title, a table, a
 * column list, a condition and a line end. A definition becomes a block of kLargo bytes through
 * Bytes() and returns through DesdeBytes(), so record n, counted from 1, starts at byte (n - 1) *
 * kLargo. Appending is a write one past the last whole record, and the search by table reads from
 * record 1 until a read fails. Two routines add definitions: the built-in set, and a tropa view's
 * with its column widths. Neither looks for an existing record, so a second call stores its
 * definitions again.
 */
#include "lookup/mascara_consulta.h"

#include "lookup/anchos_consulta.h"
#include "lookup/lib_clscons3.h"
#include "platform/files/archivos.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <QFile>

namespace {

// A text as a fixed-length field: cut to `largo` characters, then filled with
// blanks. Every character takes one byte in Windows-1252.
QByteArray CampoFijo(const QString& texto, int largo)
{
    // Cut once by characters and again by bytes, so the field cannot exceed `largo` whatever the
    // conversion gives; a longer one would shift the fields after it. "TROPA" in a field of 8
    // becomes the word and three blanks.
    QByteArray bytes = archivos::A1252(texto.left(largo));
    bytes.truncate(largo);
    if (bytes.size() < largo)
        bytes.append(largo - bytes.size(), ' ');
    return bytes;
}

// Moves `desde` past the field it read, so the calls must follow the order of the fields in the
// record.
QString Campo(const QByteArray& bytes, int& desde, int largo)
{
    const QString texto = archivos::Desde1252(bytes.mid(desde, largo));
    desde += largo;
    return texto;
}

struct Definicion {
    const char* titulo;
    const char* tabla;
    const char* campos;
};

// The built-in definitions, in the order the file has always listed them.
// Titles and column lists are written trimmed, tables as named.
constexpr Definicion kDefiniciones[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| "},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

// The tropa views' definitions and their widths in twips.
struct DefinicionTropa {
    const char* titulo;
    const char* tabla;
    const char* campos;
    // One width per column, in the order of `campos`: TROPA has seven of each and TROPA_STOCK
    // nine. This list has no bar at its start, while `campos` does.
    const char* anchos;
};

constexpr DefinicionTropa kTropas[] = {
    {"TROPA", "v_mv_tropa", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|",
     "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"},
    {"TROPA_STOCK", "V_MV_TROPA_STOCK", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|",
     "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|"},
};

} // namespace

// The order of the fields must match DesdeBytes, and their lengths must add up to kLargo, the size
// EscribeMascaraConsulta expects to have written.
QByteArray MascaraConsulta::Bytes() const
{
    QByteArray bytes;
    bytes.reserve(kLargo);
    bytes += CampoFijo(Titulo, kLargoTitulo);
    bytes += CampoFijo(Tabla, kLargoTabla);
    bytes += CampoFijo(Campos, kLargoCampos);
    bytes += CampoFijo(Condicion, kLargoCondicion);
    bytes += CampoFijo(FinDeLinea, kLargoFinDeLinea);
    return bytes;
}

MascaraConsulta MascaraConsulta::DesdeBytes(const QByteArray& bytes)
{
    // Extra bytes are ignored and a short block is filled with zeros, so each field can be cut at
    // its full length. The zeros stay in the texts until TextoLimpioMascara removes them.
    QByteArray completo = bytes.left(kLargo);
    if (completo.size() < kLargo)
        completo.append(kLargo - completo.size(), '\0');
    MascaraConsulta r;
    int desde = 0;
    r.Titulo = Campo(completo, desde, kLargoTitulo);
    r.Tabla = Campo(completo, desde, kLargoTabla);
    r.Campos = Campo(completo, desde, kLargoCampos);
    r.Condicion = Campo(completo, desde, kLargoCondicion);
    r.FinDeLinea = Campo(completo, desde, kLargoFinDeLinea);
    return r;
}

// Takes out the filler characters 0 and 0xFF before trimming. In the other order, blanks followed
// by a zero would not be at the end and would survive.
QString TextoLimpioMascara(const QString& campo)
{
    QString texto = campo;
    texto.remove(QChar(0));
    texto.remove(QChar(0xFF));
    return vb::Trim(texto);
}

bool LeeMascaraConsulta(QFile& archivo, qint64 numero, MascaraConsulta& registro)
{
    // Record 3 needs a file of at least 3 * kLargo bytes, so an incomplete record at the end is
    // not read. `registro` changes only when the whole record was obtained.
    if (numero < 1 || archivo.size() < numero * MascaraConsulta::kLargo)
        return false;
    if (!archivo.seek((numero - 1) * MascaraConsulta::kLargo))
        return false;
    const QByteArray bytes = archivo.read(MascaraConsulta::kLargo);
    if (bytes.size() != MascaraConsulta::kLargo)
        return false;
    registro = MascaraConsulta::DesdeBytes(bytes);
    return true;
}

// Overwrites record `numero` in place, or extends the file when the number is one past the last. A
// partial write counts as a failure.
bool EscribeMascaraConsulta(QFile& archivo, qint64 numero, const MascaraConsulta& registro)
{
    if (numero < 1 || !archivo.seek((numero - 1) * MascaraConsulta::kLargo))
        return false;
    return archivo.write(registro.Bytes()) == MascaraConsulta::kLargo;
}

qint64 AgregaMascaraConsulta(QFile& archivo, const MascaraConsulta& registro)
{
    // The division drops an incomplete tail: a file of two and a half records gives number 3, and
    // the new record is written over the half. Numbers start at 1, which leaves 0 to report a
    // failure.
    const qint64 numero = archivo.size() / MascaraConsulta::kLargo + 1;
    return EscribeMascaraConsulta(archivo, numero, registro) ? numero : 0;
}

// The first record with the table wins, ignoring case and outer blanks. With no file or no match
// the result is false and `encontrada` is not touched.
bool BuscaMascaraConsulta(const QString& ruta, const QString& tabla, MascaraConsulta& encontrada)
{
    QFile archivo(archivos::BuscaSinMayusculas(ruta));
    if (!archivo.exists() || !archivo.open(QIODevice::ReadOnly))
        return false;
    const QString buscada = vb::Trim(tabla);
    MascaraConsulta registro;
    for (qint64 n = 1; LeeMascaraConsulta(archivo, n, registro); ++n) {
        if (TextoLimpioMascara(registro.Tabla).compare(buscada, Qt::CaseInsensitive) == 0) {
            encontrada = registro;
            return true;
        }
    }
    return false;
}

void CreaArchivoConsultas()
{
    // The start-up routine names the file in lower case and the trip window in
    // upper case: both must reach the same file.
    const QString ruta = archivos::BuscaSinMayusculas(gConsulta->gRutaMascaraConsultas);
    // ReadWrite creates the file when it is absent and keeps its contents when it exists, so the
    // definitions go after any records already there. An empty path or a failed open raises error
    // 75, and a failed write raises 57; records written before that remain.
    QFile archivo(ruta);
    if (ruta.isEmpty() || !archivo.open(QIODevice::ReadWrite))
        vb::Raise(75, {}, QStringLiteral("CreaArchivoConsultas"));
    for (const Definicion& d : kDefiniciones) {
        MascaraConsulta registro;
        registro.Titulo = vb::Trim(QString::fromLatin1(d.titulo));
        // The table name goes in untrimmed, as with "V_TA_Tareas  ". The search cleans the stored
        // name before comparing, so the blanks do not prevent a match.
        registro.Tabla = QString::fromLatin1(d.tabla);
        registro.Campos = vb::Trim(QString::fromLatin1(d.campos));
        if (AgregaMascaraConsulta(archivo, registro) == 0)
            vb::Raise(57, {}, QStringLiteral("CreaArchivoConsultas"));
    }
}

// Does nothing for a table that is not in kTropas. Unlike CreaArchivoConsultas, it returns without
// an error when the file cannot be opened.
void AgregaConsultaTropa(const QString& Tabla)
{
    for (const DefinicionTropa& d : kTropas) {
        if (vb::StrComp(Tabla, QString::fromLatin1(d.tabla), vb::vbTextCompare) != 0)
            continue;
        QFile archivo(archivos::BuscaSinMayusculas(gFunciones->AgregaBarra(archivos::CarpetaPrograma())
                                                   + QStringLiteral("CONSULTAS.QZV")));
        if (!archivo.open(QIODevice::ReadWrite))
            return;
        MascaraConsulta registro;
        registro.Titulo = QString::fromLatin1(d.titulo);
        // Stored in the caller's letter case, not the list's; BuscaMascaraConsulta ignores case.
        registro.Tabla = Tabla;
        registro.Campos = QString::fromLatin1(d.campos);
        const bool agregado = AgregaMascaraConsulta(archivo, registro) != 0;
        // Closing writes out the buffered record before the widths are saved, and they are saved
        // only if the definition was added.
        archivo.close();
        if (agregado)
            GrabaAnchosConsulta(Tabla, QString::fromLatin1(d.anchos));
        return;
    }
}
