// FrmArtAlta: a stored article shown in the window (boxes, check boxes, the
// sale price of the window's list, VAT rate, margin, picture and the
// catalogue's reference prices), and one picture file shown.

#include "articles/frm_art_alta.h"

#include "common/archivos_comunes.h"
#include "common/formatos.h"
#include "data/db_dll.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Passes the value through ValorCampo before making it a text, unlike the direct toString calls in
// AsignarDatos.
QString TextoCampo(const ado::Recordset& rs, const QString& columna)
{
    return gFunciones->ValorCampo(rs.Fields(columna).Value()).toString();
}

} // namespace

// Shows the article that RsArticulo stands on. The order of the steps matters: the boxes are
// loaded first, because the article code, the VAT rate, the last price and the last cost are then
// read back from them, and the price class, list and code must be known before the price query is
// built.
void FrmArtAlta::AsignarDatos()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    rutina.paso([&] {
        // The class is the suffix of the price columns: "1" makes "Precio1". A blank setting falls
        // back to class 1, since "Precio" alone would name another column.
        mClasePrecio = Cfg(QStringLiteral("ClasePrecioVenta"));
        if (mClasePrecio.trimmed().isEmpty())
            mClasePrecio = QStringLiteral("1");
    });
    rutina.paso([&] { EsExistente = true; });
    rutina.paso([&] { gControles->CargaDesdeRecordset(ElementosTxtFields(), RsArticulo); });
    rutina.paso([&] { txtFields[1]->setText(RsArticulo.Fields(QStringLiteral("Descripcion")).Value().toString()); });
    // Only a set bit column ticks its box; anything else, Null included, clears it.
    for (QCheckBox* marca : ChkFields)
        rutina.paso([&] {
            // Each check box carries the name of its column in its "DataField" property.
            const vb::Variant v = RsArticulo.Fields(marca->property("DataField").toString()).Value();
            const bool verdadero = v.tipo() == vb::Variant::Tipo::Boolean && v.toBool();
            marca->setCheckState(verdadero ? Qt::Checked : Qt::Unchecked);
        });
    // setText only schedules painting; repaint shows the notice at once, before the queries and
    // the catalogue lookup that follow.
    rutina.paso([&] {
        LblProceso->setText(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
        LblProceso->repaint();
    });
    // Read from the box that the load above has filled; the price query below searches with it.
    rutina.paso([&] { CodArtNuevo = CajaDataField(QStringLiteral("IdArticulo"))->text(); });
    // A missing key reads one blank, which still names a list.
    rutina.paso([&] { pIdLista = Cfg(QStringLiteral("Velm_ListaPR")); });
    // Without a list the price comes from the article's own column. With one it comes from the
    // list's row for this article, so class "2" selects precio2. When the list has no such row,
    // the box keeps what the load put there.
    rutina.paso([&] {
        const QString columna = QStringLiteral("Precio") + mClasePrecio;
        QLineEdit* caja = CajaDataField(QStringLiteral("Precio"));
        if (pIdLista.isEmpty()) {
            caja->setText(RsArticulo.Fields(columna).Value().toString());
            return;
        }
        // The list code goes in as configured, apostrophes doubled.
        QString sql = QStringLiteral("select precio") + mClasePrecio
                      + QStringLiteral(" from v_ma_precios where tipolista = 'V' and idlista = '")
                      + gFunciones->TextoSQL(pIdLista) + QStringLiteral("' and idarticulo = '")
                      + gFunciones->TextoSQL(CodArtNuevo, 25) + QStringLiteral("'");
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        if (!rs.EOF_())
            caja->setText(rs.Fields(columna).Value().toString());
    });
    // A box that reads as zero or cannot be read takes the PIVA setting, while any other rate
    // stands. The rate used is written back, so box and member agree.
    rutina.paso([&] {
        QLineEdit* caja = CajaDataField(QStringLiteral("TasaIVA"));
        const vb::Moneda r = vb::LeeImporteTecleado(caja->text()).value_or(vb::Moneda());
        TasaIVAVigente = r == vb::Moneda() ? vb::ImporteDeAjuste(Cfg(QStringLiteral("PIVA")), vb::kAjusteImporte) : r;
        caja->setText(TasaIVAVigente.toString());
    });
    // As the boxes' checks read them; a text they refuse leaves the member as it was.
    rutina.paso([&] {
        if (const std::optional<vb::Moneda> v = ImporteCaja(QStringLiteral("Precio")))
            UltimoPrecio = *v;
    });
    rutina.paso([&] {
        if (const std::optional<vb::Moneda> v = ImporteCaja(QStringLiteral("Costo")))
            UltimoCosto = *v;
    });
    rutina.paso([&] { CalculaPrecio(QStringLiteral("Precio"), false); });
    rutina.paso([&] { BuscaFotoArticulo(); });
    rutina.paso([&] {
        // consultaCatalogo_, when set, replaces the built-in lookup and gets the same arguments.
        // The last one, true, asks for the price list without a new entry: with false,
        // ObtenerDescMaestra2025 would call Inicializa and clear the article just shown.
        const QString codigo = TextoCampo(RsArticulo, QStringLiteral("codigobarra")).trimmed();
        if (consultaCatalogo_)
            consultaCatalogo_(codigo, false, QString(), true);
        else
            ObtenerDescMaestra2025(codigo, false, QString(), true);
    });
}

// Looks for a thumbnail first, if the article has a stored path, then for a picture named after
// its id, trying .bmp before .jpg each time. The first file found ends the search; if there is
// none, both picture areas are emptied.
void FrmArtAlta::BuscaFotoArticulo()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    QString carpeta;
    QString id;
    rutina.paso([&] { carpeta = RutaAbsoluta(CarpetaImagenes); });
    rutina.paso([&] { id = TextoCampo(RsArticulo, QStringLiteral("IdArticulo")).trimmed(); });
    bool conRuta = false;
    rutina.paso([&] { conRuta = !TextoCampo(RsArticulo, QStringLiteral("RutaImagen")).isEmpty(); });
    // The stored path itself is never loaded: only the article's thumbnail
    // and its id-named picture.
    if (conRuta) {
        for (const char* extension : {".bmp", ".jpg"}) {
            const QString miniatura = carpeta + QStringLiteral("thumbs4\\") + id + QLatin1String(extension);
            if (ExisteArchivo(miniatura)) {
                AsignarFoto(miniatura);
                return;
            }
        }
    } else {
        rutina.paso([&] { imglogo->Picture(QImage()); });
    }
    const QString ruta = gFunciones->AgregaBarra(carpeta) + id;
    for (const char* extension : {".bmp", ".jpg"}) {
        const QString foto = ruta + QLatin1String(extension);
        if (ExisteArchivo(foto)) {
            AsignarFoto(foto);
            // A picture found by id also puts its path in the box, over whatever the load left
            // there. The thumbnail branch above leaves the box alone.
            rutina.paso([&] { CajaDataField(QStringLiteral("RutaImagen"))->setText(foto); });
            return;
        }
    }
    rutina.paso([&] { VaciaFotos(); });
}

// Unlike the silent steps of its callers, a loading error here is shown to the user. A file that
// cannot be read is no error: it gives a tooltip and empty picture areas.
void FrmArtAlta::AsignarFoto(const QString& imagen)
{
    errores::Rutina rutina([this](const vb::ErrorVB& e) {
        vb::MsgBox(e.Description, vb::vbCritical | vb::vbOKOnly, QStringLiteral("Aviso al operador!!!"));
        // Without this, an article whose picture fails to load would still show the previous
        // one's.
        imglogo->Picture(QImage());
        return 0;
    });
    rutina.paso([&] {
        if (PuedeLeerArchivo(imagen)) {
            imglogo->Picture(CargaImagen(imagen));
            // Works from the picture just placed in imglogo, so it has to follow that line.
            Escalar_Imagen(*imglogo, *PicLogo);
            imglogo->ToolTipText(imagen);
        } else {
            imglogo->ToolTipText(QStringLiteral("No existe el archivo..."));
            VaciaFotos();
        }
    });
}
