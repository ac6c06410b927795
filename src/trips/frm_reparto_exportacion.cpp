// The salesman export files: a document's lines appended to the salesman's
// "DETALLE.TXT" as fixed-width records, in the folder his setting names.

#include "trips/frm_reparto.h"

#include "data/db_dll.h"
#include "platform/files/archivos.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vexanor/vexanor.h"
#include "startup/configuracion.h"

#include <QDir>
#include <QFile>

namespace {

// RegDetalleVendedor: field widths in their order, then CR LF.
constexpr int kLargoRegistro = 60;
constexpr int kLargoCantidad = 6;

// The salesman's folder, with one trailing separator.
QString CarpetaVendedor(const QString& Vendedor)
{
    const QString clave = QStringLiteral("KDLN_Vdor_") + Vendedor.trimmed();
    QString aux;
    const QString carpeta = Cfg(clave, aux, QStringLiteral("DATOS"));
    // Without the setting the files would land in a folder named by a blank.
    if (carpeta.trimmed().isEmpty())
        vb::Raise(76, QStringLiteral("El vendedor %1 no tiene carpeta de exportación (%2).")
                          .arg(Vendedor.trimmed(), clave));
    return gFunciones->AgregaBarra(carpeta);
}

// A field: the text in Windows-1252, cut at its length, blank-filled.
QByteArray Campo(const QString& texto, int largo)
{
    QByteArray b = archivos::A1252(texto).left(largo);
    return b + QByteArray(largo - b.size(), ' ');
}

// The quantity in its general form with the regional separator; when longer
// than the field, rounded to fewer decimals until it fits. A whole part that
// alone does not fit raises an error naming the article.
QString TextoCantidad(const vb::Variant& valor, const QString& articulo)
{
    QString texto = gFunciones->ValorCampo(valor).toString();
    if (texto.size() <= kLargoCantidad)
        return texto;
    const double cantidad = valor.toDouble();
    for (int decimales = 3; decimales >= 0; --decimales) {
        texto = vb::TextoDouble(vb::Round(cantidad, decimales));
        if (texto.size() <= kLargoCantidad)
            return texto;
    }
    vb::Raise(6, QStringLiteral("La cantidad %1 del artículo %2 no cabe en %3 caracteres.")
                     .arg(texto, articulo.trimmed())
                     .arg(kLargoCantidad));
}

} // namespace

QString frmReparto::NombreArchivo(const QString& Vendedor)
{
    return CarpetaVendedor(Vendedor) + QStringLiteral("CLIENTES.TXT");
}

QString frmReparto::NombreArchivoDet(const QString& Vendedor)
{
    return CarpetaVendedor(Vendedor) + QStringLiteral("DETALLE.TXT");
}

void frmReparto::GeneraDetalle(const QString& TC, const QString& IdComprobante, const QString& Vdor)
{
    // A relative folder in the setting lies under the program folder.
    QString ruta = archivos::RutaLocal(NombreArchivoDet(Vdor));
    if (QDir::isRelativePath(ruta))
        ruta = archivos::CarpetaPrograma() + QLatin1Char('/') + ruta;

    // Every record is made before the file is touched, so that a line that
    // cannot be written leaves the file as it was.
    QByteArray registros;
    ado::Recordset rs;
    QString sql = QStringLiteral("Select * from V_mv_CpteInsumos where tc = '") + gFunciones->TextoSQL(TC)
        + QStringLiteral("' and idcomprobante = '") + gFunciones->TextoSQL(IdComprobante) + QStringLiteral("'");
    gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    try {
        if (!rs.BOF()) {
            while (!rs.EOF_()) {
                auto texto = [&](const char* nombre) {
                    return gFunciones->ValorCampo(rs[QLatin1String(nombre)].Value()).toString();
                };
                const QString articulo = texto("IdArticulo").trimmed();
                registros += Campo(texto("TC"), 4) + Campo(texto("IdComprobante"), 13) + Campo(articulo, 15)
                    + Campo(texto("Descripcion"), 20)
                    + Campo(TextoCantidad(rs[QStringLiteral("Cantidad")].Value(), articulo), kLargoCantidad)
                    + QByteArray("\r\n");
                rs.MoveNext();
            }
        }
    } catch (...) {
        gDB->CierraRecordset(rs);
        throw;
    }
    gDB->CierraRecordset(rs);

    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadWrite))
        vb::Raise(75, QStringLiteral("No se puede abrir %1.").arg(ruta));
    // After the last whole record.
    const qint64 posicion = archivo.size() / kLargoRegistro * kLargoRegistro;
    if (!registros.isEmpty()) {
        if (!archivo.seek(posicion) || archivo.write(registros) != registros.size())
            vb::Raise(57, QStringLiteral("No se puede escribir %1.").arg(ruta));
    }
    archivo.close();
}
