// FrmArtAlta: the reset for a new entry, the pending code into the barcode
// box, and the lookups of the window's boxes by DataField.

#include "articles/frm_art_alta.h"

#include "articles/programa_compras.h"
#include "data/db_dll.h"
#include "platform/errors/rutina.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {

// Only "SI", in capitals or not, switches an option on; "1" or "S" leave it off.
bool Activado(const QString& clave)
{
    return Cfg(clave).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Raises an error when no box carries the DataField, so the result is not null and callers use it
// directly, inside a step that takes the error.
QLineEdit* FrmArtAlta::CajaDataField(const QString& dataField) const
{
    const int i = gControles->IndiceDataField(dataField, ElementosTxtFields());
    if (i < 0 || i >= txtFields.size() || !txtFields[i])
        vb::Raise(vb::errores::FueraDeRango);
    return txtFields[i];
}

QCheckBox* FrmArtAlta::MarcaDataField(const QString& dataField) const
{
    // The lookup takes plain widgets. The copy keeps the order of ChkFields, so the index found is
    // valid for both lists.
    QList<QWidget*> marcas;
    for (QCheckBox* m : ChkFields)
        marcas << m;
    const int i = gControles->IndiceDataField(dataField, marcas);
    if (i < 0 || i >= ChkFields.size() || !ChkFields[i])
        vb::Raise(vb::errores::FueraDeRango);
    return ChkFields[i];
}

// The two areas are separate: emptying imglogo does not remove what was drawn on PicLogo.
void FrmArtAlta::VaciaFotos()
{
    imglogo->Picture(QImage());
    PicLogo->Cls();
}

// Prepares the window for a new entry. Clearing comes first, because later steps write defaults
// such as the VAT rate into boxes that the clearing would empty again.
void FrmArtAlta::Inicializa()
{
    const EnRutina propia(enRutina_);
    cajaSinPrecio_.clear();
    fallaSinPrecio_.clear();
    errores::Rutina rutina = errores::Rutina::silenciosa();
    rutina.paso([&] { EsRetail = Activado(QStringLiteral("RETAIL")); });
    rutina.paso([&] {
        // With ChkLimpiar ticked only the article code is emptied here, so the other boxes loaded
        // from the last article can serve the next one.
        if (ChkLimpiar->checkState() == Qt::Unchecked)
            gControles->LimpiaFormulario(this);
        else
            CajaDataField(QStringLiteral("IdArticulo"))->clear();
    });
    // The box into which ObtenerDescMaestra2025 puts the barcode: typing starts there and replaces
    // its text.
    rutina.paso([&] {
        gControles->SeleccionaTexto(txtFields[8]);
        txtFields[8]->setFocus();
    });
    rutina.paso([&] { PicLogo->Cls(); });
    // The flag as the last reset left it; it is read again below.
    rutina.paso([&] { lblPreciosIva->setVisible(PrecioConIVA); });
    // Has to follow the step above, which may have hidden lblPreciosIva: in retail mode the label
    // is shown whatever the flag says.
    rutina.paso([&] {
        if (!EsRetail)
            return;
        QLineEdit* precio = CajaDataField(QStringLiteral("Precio"));
        precio->setEnabled(true);
        precio->setVisible(true);
        CajaDataField(QStringLiteral("Utl_P1"))->setVisible(true);
        lbRubro[4]->setVisible(true);
        lblPreciosIva->setVisible(true);
    });
    // The purchases branch below sets no list, so the code of an earlier reset must not remain.
    rutina.paso([&] { pIdLista.clear(); });
    rutina.paso([&] { PrecioConIVA = Activado(QStringLiteral("MaestroArticuloConIva")); });
    // A rate other than zero survives the reset; the setting only fills a missing one.
    rutina.paso([&] {
        if (TasaIVAVigente == vb::Moneda())
            TasaIVAVigente = vb::ImporteDeAjuste(Cfg(QStringLiteral("PIVA")), vb::kAjusteImporte);
    });
    if (EsModuloCompras()) {
        rutina.paso([&] { LblLista->setText(QStringLiteral("Lista: COMPRA")); });
    } else {
        rutina.paso([&] { pIdLista = Cfg(QStringLiteral("Velm_ListaPR")); });
        rutina.paso([&] {
            const vb::Variant nombre =
                gDB->DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), gFunciones->TextoSQL(pIdLista, 4),
                                QStringLiteral("Nombre"), QStringLiteral("IdLista"), 8, QString(), true, false);
            LblLista->setText(QStringLiteral("Lista: ") + pIdLista + QStringLiteral(" ")
                              + (nombre.isEmpty() ? QString() : nombre.toString()));
        });
    }
    rutina.paso([&] { CajaDataField(QStringLiteral("TasaIVA"))->setText(TasaIVAVigente.toString()); });
    rutina.paso([&] {
        for (int i = 0; i <= 2; ++i)
            TxtDesc[i]->clear();
    });
    rutina.paso([&] {
        for (QCheckBox* marca : ChkFields)
            marca->setCheckState(Qt::Unchecked);
    });
    rutina.paso([&] {
        QPalette p = LblProceso->palette();
        p.setColor(QPalette::Window, Qt::white);
        LblProceso->setPalette(p);
        Grabando = false;
        LblProceso->clear();
    });
    // AsignarDatos leaves the last price and cost as they are when a box cannot be read, so zero
    // must be the starting point.
    rutina.paso([&] {
        UltimoPrecio = vb::Moneda();
        UltimoCosto = vb::Moneda();
        UltimaUtilidad = vb::Moneda();
    });
}

// The pending code is used once: it is cleared after reaching the box, and a second call would put
// an empty text there. If the box is missing, the error comes before the clearing and the code is
// kept.
vb::Variant FrmArtAlta::PonerCodigo()
{
    CajaDataField(QStringLiteral("Codigo"))->setText(CodArtNuevo.trimmed());
    CodArtNuevo.clear();
    return {};
}
