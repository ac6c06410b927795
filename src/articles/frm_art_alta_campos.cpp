// FrmArtAlta: moving through the boxes, the check of each field by its
// DataField (the barcode flow, amounts, VAT rate, codes, supplier), the
// lookup of a box (F5) and the description labels of the code boxes.

#include "articles/frm_art_alta.h"

#include "controls/utildex.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "documents/plan_cuentas.h"
#include "lookup/consulta_like.h"
#include "lookup/def_qconsulta.h"
#include "lookup/lib_clscons3.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

// Drives the article boxes: it colours them on entry and exit, filters their keys and checks a
// value when Enter accepts it or the focus moves to another field. Entering a box arms its flag in
// validaAlSalir_, and Enter or leaving clears it, so one visit is not checked twice. CampoValida
// picks the check from the box's DataField and leaves the outcome in HuboError, which callers read
// straight afterwards. Consultar works on the box last entered, kept in CampoActual, and passes an
// ordinary picked value through the same path as Enter. While enRutina_ is above zero, focus
// changes start no check.
bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The lowest byte is red, then green, then blue, and higher bits are ignored: 0x00FF8000 gives red
// 0, green 128, blue 255.
QColor ColorVB(qint32 color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void Colores(QLineEdit* caja, const QColor& fondo)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, Qt::black);
    caja->setPalette(p);
}

QString TextoDe(const vb::Variant& v) { return gFunciones->ValorCampo(v).toString(); }

} // namespace

void FrmArtAlta::MuestraFalla(const QString& mensaje)
{
    vb::MsgBox(mensaje, vb::vbCritical, QStringLiteral("Aviso al operador..."));
}

// The description is tested first, so the amounts are looked at only once it is filled in. False
// makes CmdAlta_Click stop before it writes anything.
bool FrmArtAlta::EntradasGrabables()
{
    QLineEdit* descripcion = CajaDataField(QStringLiteral("Descripcion"));
    if (descripcion->text().trimmed().isEmpty()) {
        MuestraFalla(QStringLiteral("Falta la descripcion del articulo, completela para grabarlo!"));
        descripcion->setFocus();
        return false;
    }
    return ImportesGrabables();
}

void FrmArtAlta::AlEntrar(QLineEdit* caja)
{
    // Held for the whole entry, so that the jump to box 8 below does not make the box being left
    // run its check.
    const EnRutina propia(enRutina_);
    errores::Rutina rutina = errores::Rutina::silenciosa();
    const int indice = caja->property("Index").toInt();
    // Consultar takes its box from this index, so F5 or the toolbar still knows the field after
    // the focus has gone elsewhere.
    rutina.paso([&] { CampoActual = qint16(indice); });
    rutina.paso([&] { Colores(caja, ColorVB(gColorFondo)); });
    rutina.paso([&] { caja->selectAll(); });
    rutina.paso([&] {
        if (indice >= 0 && indice < validaAlSalir_.size())
            validaAlSalir_[indice] = true;
    });
    // With ChkControlPrecios ticked, entering a box other than 8, the barcode box, sends the focus
    // straight back to 8.
    rutina.paso([&] {
        if (ChkControlPrecios->isChecked() && indice != 8)
            txtFields[8]->setFocus();
    });
}

void FrmArtAlta::AlPulsarEnter(QLineEdit* caja)
{
    const int indice = caja->property("Index").toInt();
    CampoValida(caja);
    // Disarmed before the focus moves on, otherwise leaving the box below would check the same
    // value a second time.
    if (indice >= 0 && indice < validaAlSalir_.size())
        validaAlSalir_[indice] = false;
    // A refused value stops the advance to the next box.
    if (HuboError)
        return;
    if (indice == 1 && ChkOrdenDP->isChecked())
        txtFields[2]->setFocus();
    else if (focusWidget() == caja)
        // A check that placed the focus itself (the barcode flow) keeps it.
        gControles->PasaFoco(caja, 13);
}

bool FrmArtAlta::SaleHaciaOtraCaja(QLineEdit* caja) const
{
    // Focus moved by the window's own code, or lost because the window is hiding, is not the
    // operator going to another field.
    if (enRutina_ > 0 || !isVisible())
        return false;
    // By the time a box hears that it lost the focus, the application's focus
    // is already on the widget that took it.
    QWidget* destino = QApplication::focusWidget();
    // No focus widget means the focus left the application; another window means a message or a
    // lookup took it. Neither counts as leaving the field.
    if (!destino || destino == caja || destino->window() != this)
        return false;
    // The toolbar and the buttons are commands.
    return !qobject_cast<QPushButton*>(destino) && destino != UtilDex1 && !UtilDex1->isAncestorOf(destino);
}

bool FrmArtAlta::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (!caja || !txtFields.contains(caja))
        return QDialog::eventFilter(objeto, evento);
    const int indice = caja->property("Index").toInt();
    switch (evento->type()) {
    case QEvent::FocusIn:
        AlEntrar(caja);
        break;
    case QEvent::FocusOut: {
        Colores(caja, Qt::white);
        // The box is left either way; entering it again arms its check.
        const bool armada = indice >= 0 && indice < validaAlSalir_.size() && validaAlSalir_[indice];
        if (armada)
            validaAlSalir_[indice] = false;
        // Box 1 is excluded: leaving it with the mouse or Tab checks nothing, while Enter still
        // does.
        if (armada && indice != 1 && SaleHaciaOtraCaja(caja))
            CampoValida(caja);
        break;
    }
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Translates Qt keys to the numeric codes TeclaVentana expects: F1 is 112, so F2 becomes
        // 113 (save) and F5 becomes 116 (lookup). Other keys become 0, which it does not take.
        if (TeclaVentana(tecla->key() == Qt::Key_Escape ? 27
                         : tecla->key() >= Qt::Key_F1 && tecla->key() <= Qt::Key_F12
                             ? 112 + (tecla->key() - Qt::Key_F1)
                             : 0))
            return true;
        // Enter is consumed here; if it went on to QDialog it could click the dialog's default
        // button.
        if (gControles->EsTeclaAceptar(tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ? 13 : 0)) {
            AlPulsarEnter(caja);
            return true;
        }
        const QString texto = tecla->text();
        // A result of 0 drops the character before the box sees it. Keys without text, such as the
        // arrows, skip the filter.
        if (texto.size() == 1 && gControles->FiltraTecla(caja, texto[0].unicode()) == 0)
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void FrmArtAlta::CampoValida(QLineEdit* Texto)
{
    const EnRutina propia(enRutina_);
    // Reset on each call, so HuboError describes this check only and must be read before another
    // one runs.
    HuboError = false;
    QString mensaje;
    errores::Rutina rutina([](const vb::ErrorVB& e) -> int {
        // A box the window does not have is passed over.
        if (e.Number == vb::errores::FueraDeRango)
            return vb::vbIgnore;
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("CAMPO_VALIDA"));
    });
    QString texto = Texto->text();
    const QString campo = Texto->property("DataField").toString();
    // Only records the refusal; the message is shown once, at the end, after the field's steps
    // have run.
    auto falla = [&](const QString& m) {
        mensaje = m;
        HuboError = true;
    };
    // An amount or rate its field refuses is told, and nothing is computed
    // from it.
    QString fallaNumero;
    rutina.paso([&] { fallaNumero = FallaNumero(campo, texto, Texto->isModified()); });
    // Shared by cost and price, with ultimo bound to the member that remembers the last accepted
    // amount. If UltimoPrecio is 100 and the box still says 100, nothing is computed; 120 calls
    // CalculaPrecio and is then remembered. An amount that ImporteCaja does not supply counts as
    // zero.
    auto importe = [&](vb::Moneda& ultimo) {
        if (!fallaNumero.isEmpty()) {
            falla(fallaNumero);
            return;
        }
        rutina.paso([&] {
            // During a save the amounts stay as they are, and no recalculation may change them
            // halfway.
            if (Grabando)
                return;
            const vb::Moneda valor = ImporteCaja(campo).value_or(vb::Moneda());
            if (valor != ultimo) {
                const QString sinPrecio = CalculaPrecio(campo, false);
                if (!sinPrecio.isEmpty()) {
                    // Leaves before the amount is remembered, so checking the same value again
                    // retries the calculation.
                    falla(sinPrecio);
                    return;
                }
            }
            ultimo = valor;
        });
    };
    if (Es(campo, "Codigo")) {
        rutina.paso([&] { BarraFlujo(texto); });
    } else if (Es(campo, "Utl_P1") || Es(campo, "TasaIVA")) {
        // A rate in TasaIVA is only tested for validity here, while Utl_P1 also recalculates.
        // Unlike cost and price, Utl_P1 does so on each check, even when the value has not
        // changed.
        if (!fallaNumero.isEmpty())
            falla(fallaNumero);
        else if (Es(campo, "Utl_P1"))
            rutina.paso([&] {
                if (Grabando)
                    return;
                const QString sinPrecio = CalculaPrecio(campo, true);
                if (!sinPrecio.isEmpty())
                    falla(sinPrecio);
            });
    } else if (Es(campo, "Costo")) {
        importe(UltimoCosto);
    } else if (Es(campo, "Precio")) {
        importe(UltimoPrecio);
    } else if (Es(campo, "IdUnidad")) {
        rutina.paso([&] { ChequeaCodigo(texto, QStringLiteral("v_ta_unidad"), QStringLiteral("idunidad")); });
    } else if (Es(campo, "idTipo")) {
        rutina.paso([&] { ChequeaCodigo(texto, QStringLiteral("v_ta_tipoarticulo"), QStringLiteral("idTipo")); });
    } else if (Es(campo, "idRubro")) {
        rutina.paso([&] { ChequeaCodigo(texto, QStringLiteral("v_ta_rubros"), QStringLiteral("idRubro")); });
        rutina.paso([&] {
            if (texto.trimmed().isEmpty())
                return;
            QString sql = QStringLiteral("select * from v_ta_rubros where idrubro = ")
                          + gDB->SQLValue(gFunciones->TextoSQL(texto.trimmed(), 4), QStringLiteral("'")).toString();
            ado::Recordset rs;
            gDB->AbrirRecordset(sql, rs);
            if (rs.State() == ado::adStateOpen && !rs.EOF_()) {
                const vb::Variant pesable = rs.Fields(QStringLiteral("pesable")).Value();
                // The category's setting replaces the current tick, including one the operator set
                // by hand. A null or empty pesable unticks it.
                MarcaDataField(QStringLiteral("pesable"))
                    ->setCheckState(!pesable.isNull() && !pesable.isEmpty() && pesable.toBool() ? Qt::Checked
                                                                                                 : Qt::Unchecked);
            }
            gDB->CierraRecordset(rs);
        });
    } else if (Es(campo, "CuentaProveedor")) {
        rutina.paso([&] {
            if (texto.trimmed().isEmpty())
                return;
            ado::Recordset rs;
            bool porOpcional = false;
            if (!ExisteCuenta(texto, rs, true, porOpcional)) {
                falla(QStringLiteral("El Codigo Ingresado es inexistente!!!"));
                return;
            }
            // The box takes the code stored in the account, and does so before the type test, so a
            // refused account also shows its stored code.
            texto = TextoDe(rs.Fields(QStringLiteral("codigo")).Value());
            Texto->setText(texto);
            const QString tipo = TextoDe(rs.Fields(QStringLiteral("TipoVista")).Value());
            // Accounts whose TipoVista is PR or CL are both accepted; other types are refused.
            if (!Es(tipo, "PR") && !Es(tipo, "CL")) {
                falla(QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor "));
                return;
            }
            VerRelacion();
            Texto->setText(texto);
            EnfocaProveedor();
        });
    } else if (Es(campo, "CodigoArtProveedor")) {
        rutina.paso([&] {
            if (texto.trimmed().isEmpty())
                return;
            QString sql = QStringLiteral("select idarticulo from v_ma_articulos where cuentaproveedor= ")
                          + gDB->SQLValue(vb::Variant(CajaDataField(QStringLiteral("CuentaProveedor"))->text()),
                                          QStringLiteral("'"))
                                .toString()
                          + QStringLiteral(" and codigoartproveedor=")
                          + gDB->SQLValue(gFunciones->TextoSQL(texto.trimmed(), 25), QStringLiteral("'")).toString();
            ado::Recordset rs;
            gDB->AbrirRecordset(sql, rs);
            const bool existe = rs.State() == ado::adStateOpen && !rs.EOF_();
            // The answer is already held in existe, so the recordset can be closed before a
            // message waits for the operator.
            gDB->CierraRecordset(rs);
            // A warning only: HuboError stays false and Enter moves on. It is skipped for an
            // existing article, whose own row could be the one found.
            if (existe && !EsExistente)
                vb::MsgBox(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!\r\nEs solo un aviso, "
                                          "puede continuar"),
                           vb::vbInformation, QStringLiteral("Atencion"));
        });
    }
    if (HuboError && rutina.activa()) {
        MuestraFalla(mensaje);
        mensaje.clear();
    }
}

// A blank code starts a new article, a known one loads the stored article, and an unknown one
// starts a new article with whatever description ObtenerDescMaestra returns. Each case ends with
// the focus on the price.
void FrmArtAlta::BarraFlujo(const QString& texto)
{
    if (texto.trimmed().isEmpty()) {
        EsNuevo = vb::Variant(true);
        EsExistente = false;
    } else if (gDB->ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), gFunciones->TextoSQL(texto.trimmed(), 25),
                                  QStringLiteral("codigobarra"), &RsArticulo, 8, QString(), true)) {
        MuestraExistente();
    } else {
        bool error = false;
        QString mensaje;
        const QString descripcion = ObtenerDescMaestra(texto, error, mensaje);
        QLineEdit* cajaDescripcion = CajaDataField(QStringLiteral("Descripcion"));
        // With ChkLimpiar unticked the description is overwritten even by an empty result.
        // Otherwise an empty result keeps the typed description, clears IdArticulo and asks the
        // operator to complete it.
        if (ChkLimpiar->checkState() == Qt::Unchecked || !descripcion.isEmpty()) {
            cajaDescripcion->setText(descripcion);
        } else {
            CajaDataField(QStringLiteral("IdArticulo"))->clear();
            vb::MsgBox(QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"),
                       vb::vbInformation, QStringLiteral("Atenci\u00f2n"));
        }
        EsNuevo = vb::Variant(true);
        EsExistente = false;
    }
    // Downloads only when no picture is showing, so one loaded with an existing article is not
    // replaced.
    if (imglogo->Picture().isNull() && ChkBuscarImagen->isChecked())
        DescargarImagen();
    CajaDataField(QStringLiteral("Precio"))->setFocus();
}

// Callers must first have found the article with RsArticulo. The order matters: VerRelacion builds
// the labels from the boxes, and the first three labels are then copied to the description boxes
// of the same index.
void FrmArtAlta::MuestraExistente()
{
    AsignarDatos();
    VerRelacion();
    for (int i = 0; i <= 2; ++i)
        TxtDesc[i]->setText(lblDesc[i]->text());
    EsNuevo = vb::Variant(false);
    EsExistente = true;
}

void FrmArtAlta::ChequeaCodigo(const QString& texto, const QString& tabla, const QString& clave)
{
    QList<QWidget*> rotulos;
    for (QLabel* l : lblDesc)
        rotulos << l;
    // The label and the description box are found by DataField, independently of each other; a
    // negative index means there is none to fill.
    const int iRotulo = gControles->IndiceDataField(clave, rotulos);
    const int iDescripcion = gControles->IndiceDataField(clave, ElementosTxtDesc());
    if (gDB->ExisteEnTabla(tabla, texto, clave, &RsAuxiliar, 8, QString(), true)) {
        const QString descripcion = TextoDe(RsAuxiliar.Fields(QStringLiteral("Descripcion")).Value());
        if (iRotulo >= 0 && iRotulo < lblDesc.size())
            lblDesc[iRotulo]->setText(descripcion);
        if (iDescripcion >= 0 && iDescripcion < TxtDesc.size() && TxtDesc[iDescripcion])
            TxtDesc[iDescripcion]->setText(descripcion);
    } else if (iDescripcion >= 0 && iDescripcion < TxtDesc.size() && TxtDesc[iDescripcion]) {
        // An unknown code is not an error: HuboError is untouched and the focus goes to the
        // description box. AlPulsarEnter then sees that the focus has moved and does not advance
        // it.
        TxtDesc[iDescripcion]->setFocus();
    }
}

vb::Variant FrmArtAlta::EnfocaProveedor()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    rutina.paso([&] { CajaDataField(QStringLiteral("cuentaproveedor"))->setFocus(); });
    return {};
}

// Matches each label with the boxes sharing its DataField. The box's Tag names the table to search
// and the label's Tag the column to show, so changing either property changes the lookup.
void FrmArtAlta::VerRelacion()
{
    for (QLabel* rotulo : lblDesc) {
        const QString dataField = rotulo->property("DataField").toString();
        for (QLineEdit* caja : txtFields) {
            if (!caja)
                continue;
            const QString campo = caja->property("DataField").toString().trimmed();
            const QString tag = caja->property("Tag").toString().trimmed();
            // Boxes without a Tag, and dates, have no related table to describe them.
            if (campo.isEmpty() || tag.isEmpty() || Es(tag, "FECHA") || !Es(dataField, campo.toLatin1().constData()))
                continue;
            if (caja->text().trimmed().isEmpty()) {
                rotulo->setText(QStringLiteral("..."));
                continue;
            }
            QString clave = dataField.trimmed();
            // These unit fields share one key column: a label for UD_STOCK whose box holds 12 is
            // looked up as IDUNIDAD = 12.
            for (const char* u : {"UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"})
                if (Es(clave, u))
                    clave = QStringLiteral("IDUNIDAD");
            for (const char* c : {"CUENTAPROVEEDOR", "CUENTACONTABLE", "CUENTACONTABLEC", "politicaprecios"})
                if (Es(clave, c))
                    clave = QStringLiteral("CODIGO");
            // Supplier descriptions come from DESCRIPCION in MA_CUENTAS, not from the table named
            // by the Tag.
            const vb::Variant descripcion =
                Es(tag, "VT_PROVEEDORES")
                    ? gDB->DatosTabla(QStringLiteral("MA_CUENTAS"), caja->text().trimmed(), QStringLiteral("DESCRIPCION"),
                                      clave, 8, QString(), true, false)
                    : gDB->DatosTabla(tag, caja->text().trimmed(), rotulo->property("Tag").toString(), clave, 8, QString(),
                                      true, false);
            // A code with no description blanks the label, whereas an empty box shows "...".
            const QString texto = descripcion.isNull() || descripcion.isEmpty() ? QString() : descripcion.toString();
            rotulo->setText(texto);
            rotulo->setToolTip(texto);
        }
    }
}

void FrmArtAlta::Consultar()
{
    const EnRutina propia(enRutina_);
    errores::Rutina rutina([](const vb::ErrorVB& e) -> int {
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("Consultar"));
    });
    if (CampoActual < 0 || CampoActual >= txtFields.size() || !txtFields[CampoActual])
        return;
    QLineEdit* caja = txtFields[CampoActual];
    const QString tag = caja->property("Tag").toString().trimmed();
    if (tag.isEmpty())
        return;
    QString valor;
    bool terminado = false;
    if (Es(tag, "V_MA_ARTICULOS")) {
        rutina.paso([&] {
            QString tabla = QStringLiteral("V_MA_Articulos");
            QString busqueda, resultado;
            SubConsultaLike(tabla, busqueda, resultado);
            // Names the wanted column before ValorDevuelto is read on the next line.
            gConsulta->CampoDevuelto = QStringLiteral("IdArticulo");
            valor = gConsulta->ValorDevuelto.toString();
            if (gDB->ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), gFunciones->TextoSQL(valor.trimmed(), 25),
                                   QStringLiteral("IDARTICULO"), &RsArticulo, 8, QString(), true)) {
                const QString barras = TextoDe(RsArticulo.Fields(QStringLiteral("codigobarra")).Value());
                txtFields[8]->setText(barras);
                MuestraExistente();
                caja->setText(barras.trimmed());
                // The article is already loaded and the box holds its barcode; without this flag
                // the code below would overwrite that with the IdArticulo kept in valor.
                terminado = true;
            }
        });
    } else if (Es(tag, "FECHA")) {
        rutina.paso([&] { valor = gFunciones->SeleccionaFecha(); });
    } else {
        rutina.paso([&] {
            // When consultaTabla_ is set, it supplies the value and the standard lookup does not
            // open.
            if (consultaTabla_) {
                valor = consultaTabla_(tag);
                return;
            }
            QString descripcion, extra;
            ConsultaTabla(tag, descripcion, valor, extra, true, QString());
        });
    }
    if (terminado || !rutina.activa() || valor.trimmed().isEmpty())
        return;
    // For this Tag the lookup serves for viewing only: the picked value is not written to the box.
    if (Es(tag, "COMPROBANTES"))
        return;
    caja->setText(Es(tag, "FECHA") ? valor : valor.trimmed());
    // A picked value gets the same check as a typed one, and the focus advances if it is accepted.
    if (caja->objectName().compare(QLatin1String("txtfields"), Qt::CaseInsensitive) == 0)
        AlPulsarEnter(caja);
}
