// FrmArtAlta: the save of the article the window shows (ActualizarDatos):
// codes of category, brand and unit, the article row, its price-list row,
// the unit equivalences of a new article, the picture and its thumbnails,
// the replication and the automatic barcode.
//
// A blank description leaves its code table alone and the article keeps the
// code its box shows; the cost is written as the supplier class's price only
// when that column is not the sale price's; one list code, fitted to its
// width, and the list type, find and write the price row; a new article
// without a list gets no price row; the automatic barcode fills only a blank barcode.

#include "articles/frm_art_alta.h"

#include "articles/miniaturas.h"
#include "articles/mod_grupos_emp.h"
#include "articles/programa_compras.h"
#include "common/guion_transaccion.h"
#include "common/rutinas_comunes.h"
#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "platform/ado/constantes.h"
#include "platform/ado/rechazos.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Saves the article shown in the window by turning the text of its boxes into SQL. Master codes
// are settled first and written back into their boxes, because the later steps read them from
// there. The article row, an existing article's price row and a new article's unit equivalences
// are gathered in mSentencias and run as one script. Only if that succeeds do the picture, a new
// article's price row and the automatic barcode follow, each with its own write. HuboError carries
// a failure to the caller, and bloqueoAvisado_ ends the save after a lock the operator was already
// told about.
const QString kCrLf = QStringLiteral("\r\n");

// DataField names are spelled with varying case here (IdArticulo, idarticulo, IDARTICULO), so they
// are compared without regard to it.
bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// A setting with "1" in place of a blank.
QString ClaseOUno(const QString& clave)
{
    // The result is appended to "Precio" to name a price column, so a blank setting must become
    // "1": it gives Precio1 instead of a name without a class.
    const QString clase = Cfg(clave).trimmed();
    return clase.isEmpty() ? QStringLiteral("1") : clase;
}

// The element of a control array whose DataField is `dataField`.
template <typename T>
T* PorDataField(const QList<T*>& arreglo, const QString& dataField)
{
    // The lookup takes plain widgets, so the array is copied into a list of them, leaving out its
    // gaps.
    QList<QWidget*> elementos;
    for (T* e : arreglo)
        if (e)
            elementos << e;
    const int i = gControles->IndiceDataField(dataField, elementos);
    // No match, an index beyond the array and a gap all raise the same error, so callers can use
    // the returned pointer without testing it.
    if (i < 0 || i >= arreglo.size() || !arreglo[i])
        vb::Raise(vb::errores::FueraDeRango);
    return arreglo[i];
}

// The trimmed id as the scale barcode: its number padded with zeros to the
// given digits; a text that is no number stays as it is.
QString CodigoBalanza(const QString& id, int digitos)
{
    // An empty id counts as no number and goes back unchanged. Only the digits 0 to 9 are
    // accepted, since isDigit alone is also true for digits of other scripts.
    bool numero = !id.isEmpty();
    for (const QChar c : id)
        numero = numero && c.isDigit() && c.unicode() < 128;
    if (!numero)
        return id;
    // Leading zeros go first so that the padding starts from the bare number: with 5 digits,
    // "0000123" becomes "123" and then "00123". The size test keeps the last digit, so "0" becomes
    // "00000". A number longer than the width is not cut: "1234567" stays whole.
    QString sinCeros = id;
    while (sinCeros.size() > 1 && sinCeros.startsWith(u'0'))
        sinCeros.remove(0, 1);
    return sinCeros.rightJustified(digitos, u'0');
}

} // namespace

// Looks up the name by mIdLista, so that member must hold the list before the call. An Empty or
// Null answer becomes an empty string.
QString FrmArtAlta::NombreLista()
{
    const vb::Variant nombre = gDB->DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), gFunciones->TextoSQL(mIdLista, 4),
                                               QStringLiteral("Nombre"), QStringLiteral("IdLista"), 8, QString(), true,
                                               false);
    return nombre.isEmpty() || nombre.isNull() ? QString() : nombre.toString();
}

// Each stage runs as a step of one error routine, so an error raised in a stage reaches the
// handler below. The order matters: codes and scale barcode must be in their boxes before the
// article statement reads them, and the rows that depend on the stored article wait until the
// first script has succeeded.
void FrmArtAlta::ActualizarDatos()
{
    // Nothing is written while an amount or rate box holds a text its
    // field refuses.
    if (!ImportesGrabables()) {
        HuboError = true;
        return;
    }
    // Cleared for this save, because CodigosMaestros stops as soon as it finds the flag set and
    // one left from an earlier save would end this one.
    bloqueoAvisado_ = false;
    // SentenciaArticulo advances this counter by reference while it walks txtFields, and the
    // handler below uses it to name the box being processed and give it the focus. The bounds test
    // and the null test cover an index past the array and a gap.
    int contador = 0;
    errores::Rutina rutina([&](const vb::ErrorVB& e) -> int {
        gFunciones->PunteroEspera(false);
        HuboError = true;
        QLineEdit* caja = contador >= 0 && contador < txtFields.size() ? txtFields[contador] : nullptr;
        const int respuesta =
            MensajeErrorGrabacion(e, caja ? caja->property("DataField").toString() : QString());
        // Retry, Ignore and Abort are handed back to the routine as answered. With another answer
        // the box gets the focus, so the operator lands on the field to correct.
        if (respuesta == vb::vbRetry || respuesta == vb::vbIgnore || respuesta == vb::vbAbort)
            return respuesta;
        if (caja)
            caja->setFocus();
        return 0;
    });

    // 1. Context.
    QString claseProveedor;
    QString tipoLista;
    rutina.paso([&] {
        // Outside retail the supplier class stays empty; the places that build a column name from
        // it test EsRetail before writing that column.
        if (EsRetail)
            claseProveedor = ClaseOUno(QStringLiteral("ClasePrecioListaProv"));
        tipoLista = EsModuloCompras() ? QStringLiteral("C") : QStringLiteral("V");
        // The caller's list is what a new article's price row uses. For an existing article
        // FilaPrecio replaces it with the list of the settings.
        mIdLista = pIdLista;
        mClasePrecio = ClaseOUno(QStringLiteral("ClasePrecioVenta"));
    });
    // 2, 3. Codes and their tables. Another program's lock held past the
    // wait stops the save there, told once: nothing else is tried.
    bool seguir = true;
    // seguir starts true, so an error raised inside the step is left to the handler, and only a
    // reported lock ends the save through the test below.
    rutina.paso([&] { seguir = CodigosMaestros(); });
    if (!seguir) {
        HuboError = true;
        return;
    }
    // 4. Scale barcode.
    rutina.paso([&] {
        if (MarcaDataField(QStringLiteral("PESABLE"))->checkState() != Qt::Checked)
            return;
        // Done before the article statement so that the generated code is stored with the row.
        // Only a fully checked PESABLE box counts, and a barcode already present is kept. With 6
        // digits, article "42" gets barcode "000042".
        QLineEdit* barras = CajaDataField(QStringLiteral("Codigo"));
        if (barras->text().trimmed().isEmpty())
            barras->setText(CodigoBalanza(CajaDataField(QStringLiteral("idarticulo"))->text().trimmed(),
                                          DigitosCodigoBalanza));
    });
    // 5. Article statement.
    rutina.paso([&] { SentenciaArticulo(claseProveedor, contador); });
    const bool nuevo = EsNuevo.toBool();
    QString id;
    rutina.paso([&] { id = CajaDataField(QStringLiteral("IdArticulo"))->text().trimmed(); });
    // 6. Price row.
    if (EsExistente)
        rutina.paso([&] { FilaPrecio(id, claseProveedor, tipoLista); });
    // 7. Unit equivalences.
    if (nuevo)
        rutina.paso([&] { EquivalenciasNuevo(); });
    // 8. The script.
    rutina.paso([&] {
        // An existing article's price row travels in the same script as its article row. A new
        // article's price row is not in it: PrecioArticuloNuevo runs a script of its own later.
        qint32 nativo = 0;
        QString guion, texto;
        GActualizarDatoScript(mSentencias, HuboError, nativo, false, false, guion, texto, true);
    });
    // Without this stop, the picture, price row and barcode steps would go on after an article row
    // that was not stored.
    if (!rutina.activa() || HuboError)
        return;
    // 9. Picture and replication.
    rutina.paso([&] { FotoYReplicacion(id); });
    // 10. A new article's price row.
    if (nuevo)
        rutina.paso([&] { PrecioArticuloNuevo(tipoLista); });
    // 11. Automatic barcode.
    rutina.paso([&] { CodigoBarraAutomatico(id); });
}

namespace {

// Pieces of the SQL for each master table, joined by SentenciasMaestro. The position is the number
// the callers pass: 0 category, 1 brand, 2 unit, and CodigosMaestros relies on it when it gives
// position 2 the default unit. The existe text is left open on purpose: the code and the closing
// parenthesis are added when it is joined.
const struct Maestro {
    const char* dataField;
    const char* tabla;
    const char* existe;
    const char* inserta;
    const char* actualiza;
    const char* donde;
    const char* fin;
} kMaestros[] = {
    {"idRubro", "v_ta_rubros", "select idrubro from v_ta_rubros where idrubro = ",
     " insert into v_ta_rubros (idrubro, descripcion) values (", " update v_ta_rubros set descripcion = ",
     " where idrubro = ", " "},
    {"idTipo", "V_TA_TipoArticulo", "select idtipo from v_ta_tipoArticulo where idTipo = ",
     " insert into v_ta_TipoArticulo (idTipo, descripcion) values (", " update v_ta_TipoArticulo set descripcion = ",
     " where idTipo = ", ""},
    {"idunidad", "v_ta_unidad", "select idunidad from v_ta_unidad where idunidad = ",
     " insert into v_ta_unidad (idunidad, descripcion) values (", " update v_ta_unidad set descripcion = ",
     " where idunidad = ", ""},
};

} // namespace

// The number is used as an index with no range check, here and in the two methods below, so it
// must be 0, 1 or 2.
QString FrmArtAlta::DataFieldMaestro(int maestro) { return QString::fromLatin1(kMaestros[maestro].dataField); }

QString FrmArtAlta::TablaMaestro(int maestro) { return QString::fromLatin1(kMaestros[maestro].tabla); }

QStringList FrmArtAlta::SentenciasMaestro(int maestro, const QString& codigo, const QString& descripcionAlta,
                                          const QString& descripcion)
{
    const Maestro& m = kMaestros[maestro];
    // Code and descriptions pass through SQLValue with the apostrophe as delimiter, so the joined
    // text holds them as SQL literals and not as raw input.
    auto literal = [](const QString& v) { return gDB->SQLValue(vb::Variant(v), QStringLiteral("'")).toString(); };
    const QString c = literal(codigo);
    // For category "0012" with "Bebidas" the first statement reads: if not exists(select idrubro
    // from v_ta_rubros where idrubro = '0012') insert into v_ta_rubros (idrubro, descripcion)
    // values ('0012','Bebidas'). Run in this order, a row the first one inserts is then found by
    // the second, which sets its description to `descripcion`.
    return {QStringLiteral("if not exists(") + QLatin1String(m.existe) + c + QStringLiteral(") ") + kCrLf
                + QLatin1String(m.inserta) + c + QStringLiteral(",") + literal(descripcionAlta) + QStringLiteral(")"),
            QStringLiteral("if exists(") + QLatin1String(m.existe) + c + QStringLiteral(") ") + kCrLf
                + QLatin1String(m.actualiza) + literal(descripcion) + QLatin1String(m.donde) + c + QLatin1String(m.fin)};
}

bool FrmArtAlta::CodigosMaestros()
{
    QString codigos[3];
    bool conDescripcion[3];
    for (int i = 0; i < 3; ++i) {
        // "..." is what a shown article without that code reads in the box
        // (nothing was looked up): no description, so no code is made of it.
        const QString descripcion = PorDataField(TxtDesc, DataFieldMaestro(i))->text().trimmed();
        // The "..." text means no description only while the code box is blank. With code "0012"
        // in the box, the same text is treated as a description like any other.
        const bool sinCodigo = CajaDataField(DataFieldMaestro(i))->text().trimmed().isEmpty();
        conDescripcion[i] = !descripcion.isEmpty() && !(sinCodigo && descripcion == QLatin1String("..."));
    }
    // Each code from its description; a second pass for one still empty.
    for (int pasada = 0; pasada < 2; ++pasada)
        for (int i = 0; i < 3; ++i) {
            if (!conDescripcion[i] || !codigos[i].trimmed().isEmpty())
                continue;
            // ElCodigo changes the text it is given, removing some characters, so it gets a local
            // copy and the box keeps what the operator sees.
            QString descripcion = PorDataField(TxtDesc, DataFieldMaestro(i))->text();
            codigos[i] = ElCodigo(TablaMaestro(i), descripcion);
            // ElCodigo may insert a master row and meet a lock on the way. It has then already
            // told the operator, so the save leaves at once instead of waiting again for the next
            // code.
            if (bloqueoAvisado_)
                return false;
        }
    // A blank description keeps the code the box shows.
    for (int i = 0; i < 3; ++i)
        if (!conDescripcion[i])
            codigos[i] = CajaDataField(DataFieldMaestro(i))->text().trimmed();
    // The unit falls back to "UD" both when its box is blank and when ElCodigo gave no code in
    // either pass. Category and brand have no such default.
    if (codigos[2].trimmed().isEmpty())
        codigos[2] = QStringLiteral("UD");
    // The boxes are how the codes reach the other steps: the article statement, the price rows and
    // the equivalences read them again from here, fitted to 4 characters.
    for (int i = 0; i < 3; ++i)
        CajaDataField(DataFieldMaestro(i))->setText(gFunciones->TextoSQL(codigos[i], 4).tecleado());

    for (int i = 0; i < 3; ++i) {
        if (!conDescripcion[i])
            continue;
        // The label's text serves for the insert and the box's text for the update. As the update
        // runs second, a row just inserted also ends with the text of the box.
        const QString rotulo = PorDataField(lblDesc, DataFieldMaestro(i))->text();
        const QString descripcion = PorDataField(TxtDesc, DataFieldMaestro(i))->text();
        for (QString sentencia : SentenciasMaestro(i, codigos[i], rotulo, descripcion)) {
            // Emptied before each statement so that the count read afterwards belongs to this
            // statement alone. These statements run at once on the connection; they are not part
            // of mSentencias.
            gDB->gCnn.Errors().Clear();
            gDB->EjecutaConsultaSQL(sentencia);
            const ado::Errors& errores = gDB->gCnn.Errors();
            if (errores.Count() == 0)
                continue;
            // A broken rule of the tables in plain words, with its number.
            const ado::Error& primero = errores.Item(0);
            // An error other than a lock is shown and the loop goes on with the next statement, so
            // a refused master row does not by itself end the save.
            vb::MsgBox(ado::AvisoDelError(primero.NativeError, primero.Description, primero.Description),
                       vb::vbOKOnly);
            if (primero.NativeError == ado::nativos::BloqueoAgotado) {
                bloqueoAvisado_ = true;
                return false;
            }
        }
    }
    return true;
}

void FrmArtAlta::SentenciaArticulo(const QString& claseProveedor, int& contador)
{
    // Starts the script afresh. FilaPrecio and EquivalenciasNuevo only add to this list, so they
    // must run after this step or their statements would be lost.
    mSentencias = QStringList{QString()};
    const QString precio = QStringLiteral("Precio") + mClasePrecio;
    // The loop variable belongs to ActualizarDatos, whose error handler reads it to find the
    // failing box; a local counter would make it point at the wrong field.
    for (contador = 0; contador < txtFields.size(); ++contador) {
        QLineEdit* caja = txtFields[contador];
        if (!caja)
            continue;
        QString campo = caja->property("DataField").toString();
        const QString texto = caja->text().trimmed();
        if (Es(campo, "IdArticulo")) {
            AgregaCampoValor(campo, gFunciones->TextoSQL(texto, 25), QStringLiteral("'"), true);
        } else if (Es(campo, "Codigo")) {
            AgregaCampoValor(QStringLiteral("CodigoBarra"), gFunciones->TextoSQL(texto, 25), QStringLiteral("'"), false);
        } else if (Es(campo, "Precio")) {
            AgregaCampoValor(precio, ImporteGrabado(campo), QStringLiteral("@"), false);
        } else if (Es(campo, "Costo")) {
            const QString costo = ImporteGrabado(campo);
            // The cost as the supplier class's price, unless that column is
            // the sale price's own.
            const QString columnaProveedor = QStringLiteral("Precio") + claseProveedor;
            // A column may be set only once in a statement. With supplier class 3 and sale class 1
            // the cost goes to Precio3 and Costo; with both at 1 it goes to Costo alone and
            // Precio1 keeps the sale price.
            if (EsRetail && columnaProveedor.compare(precio, Qt::CaseInsensitive) != 0)
                AgregaCampoValor(columnaProveedor, costo, QStringLiteral("@"), false);
            AgregaCampoValor(QStringLiteral("Costo"), costo, QStringLiteral("@"), false);
        } else if (Es(campo, "Utl_P1")) {
            // The margin is no column of this statement. Without the skip it would fall to the
            // last branch and be added; FilaPrecio stores it as UTILIDAD in the price row.
            continue;
        } else if (Es(campo, "Descripcion") || Es(campo, "idFamilia") || Es(campo, "CuentaProveedor")
                   || Es(campo, "RutaImagen")) {
            AgregaCampoValor(campo, texto, QStringLiteral("'"), false);
        } else if (Es(campo, "TasaIva")) {
            AgregaCampoValor(campo, ImporteGrabado(campo), QStringLiteral("@"), false);
        } else if (Es(campo, "IdUnidad") || Es(campo, "IdRubro") || Es(campo, "IdTipo")) {
            AgregaCampoValor(campo, gFunciones->TextoSQL(texto, 4), QStringLiteral("'"), false);
        } else if (Es(campo, "CodigoArtProveedor")) {
            AgregaCampoValor(campo, gFunciones->TextoSQL(texto, 25), QStringLiteral("'"), false);
        } else {
            QString valor = caja->text();
            AgregaCampoSegunTipo(RsArticulo, campo, valor, false);
        }
    }
    // Any state but unchecked is stored as "1", so a partly checked box counts as set here, unlike
    // in the PESABLE test of the scale barcode. A box with a blank DataField is not stored.
    for (QCheckBox* marca : ChkFields) {
        const QString campo = marca->property("DataField").toString().trimmed();
        if (!campo.isEmpty())
            AgregaCampoValor(campo, marca->checkState() != Qt::Unchecked ? QStringLiteral("1") : QStringLiteral("0"),
                             QStringLiteral("'"), false);
    }
    contador = int(ChkFields.size());
    const QString id = CajaDataField(QStringLiteral("IdArticulo"))->text().trimmed();
    // An article that is neither existing nor new gets no statement.
    if (!EsExistente && !EsNuevo.toBool())
        return;
    AgregaCampoValor(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), QStringLiteral("'"), false);
    QString condicion = QStringLiteral(" Where IdArticulo = '") + gFunciones->TextoSQL(id, 25) + QStringLiteral("'");
    // EsExistente chooses between updating the row that the condition names and inserting a new
    // one.
    AgregaSentenciaGrabacion(gCamposValores, mSentencias, QStringLiteral("v_ma_articulos"), EsExistente, condicion,
                             false);
}

void FrmArtAlta::FilaPrecio(const QString& id, const QString& claseProveedor, const QString& tipoLista)
{
    // The list the caller put in pIdLista is overwritten, not just read. In the purchases module
    // it becomes blank, and the test below then leaves the price rows untouched; elsewhere it is
    // the list of the settings.
    if (EsModuloCompras())
        pIdLista.clear();
    else
        pIdLista = Cfg(QStringLiteral("Velm_ListaPR"));
    mIdLista = pIdLista;
    if (mIdLista.trimmed().isEmpty())
        return;
    // Fitted to 4 characters once and used in the search, the update condition and the insert, so
    // that the row looked for is the same one that is written.
    const QString lista = gFunciones->TextoSQL(mIdLista, 4);
    // The row of this list type: a list may hold the article's purchase
    // price beside its sale price.
    const QString deTipo = QStringLiteral(" AND TIPOLISTA = '") + gFunciones->TextoSQL(tipoLista) + QStringLiteral("'");
    QString sql = QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDLISTA='") + lista + QStringLiteral("' AND IDARTICULO='")
                  + gFunciones->TextoSQL(id, 25) + QStringLiteral("'") + deTipo;
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    const bool existe = !rs.EOF_();
    gDB->CierraRecordset(rs);
    const QString nombre = NombreLista();
    // Amounts come through ImporteGrabado, which raises an error for a text the field refuses.
    // ActualizarDatos has checked the boxes beforehand, so this is a second barrier before the SQL
    // is built.
    const QString precio = ImporteGrabado(QStringLiteral("PRECIO"));
    const QString costo = ImporteGrabado(QStringLiteral("COSTO"));
    const QString utilidad = ImporteGrabado(QStringLiteral("Utl_P1"));
    const QString descripcion = CajaDataField(QStringLiteral("descripcion"))->text();
    const TextoSQLSeguro rubro = gFunciones->TextoSQL(CajaDataField(QStringLiteral("IdRubro"))->text(), 4);
    const TextoSQLSeguro unidad = gFunciones->TextoSQL(CajaDataField(QStringLiteral("IdUnidad"))->text(), 4);
    const QString columnaPrecio = QStringLiteral("PRECIO") + mClasePrecio;
    if (existe) {
        AgregaCampoValor(QStringLiteral("NOMBRE"), nombre, QStringLiteral("'"), true);
        AgregaCampoValor(columnaPrecio, precio, QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("IDMONEDA"), gFunciones->TextoSQL(QStringLiteral("1"), 4), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Costo"), costo, QStringLiteral("@"), false);
        const QString columnaProveedor = QStringLiteral("Precio") + claseProveedor;
        if (EsRetail && columnaProveedor.compare(columnaPrecio, Qt::CaseInsensitive) != 0)
            AgregaCampoValor(columnaProveedor, costo, QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("TIPOLISTA"), tipoLista, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("UTILIDAD"), utilidad, QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("DESCRIPCIONARTICULO"), descripcion, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("RUBRO"), rubro, QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Idunidad"), unidad, QStringLiteral("'"), false);
        // The condition repeats article, list and list type from the search, so the update cannot
        // touch the article's row of the other type in the same list.
        QString condicion = QStringLiteral(" Where IdArticulo = '") + gFunciones->TextoSQL(id, 25)
                            + QStringLiteral("' AND IDLISTA = '") + lista + QStringLiteral("'") + deTipo;
        AgregaSentenciaGrabacion(gCamposValores, mSentencias, QStringLiteral("V_MA_PRECIOS"), true, condicion, false);
        return;
    }
    // No row of this list and type exists yet, so the keys IDLISTA and IDARTICULO are written as
    // values here, while the update has them only in its condition.
    AgregaCampoValor(QStringLiteral("IDLISTA"), lista, QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("NOMBRE"), nombre, QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("IDARTICULO"), gFunciones->TextoSQL(CajaDataField(QStringLiteral("IDARTICULO"))->text(), 25),
                     QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("COSTO"), costo, QStringLiteral("@"), false);
    AgregaCampoValor(columnaPrecio, precio, QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("UTILIDAD"), utilidad, QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("IDMONEDA"), gFunciones->TextoSQL(QStringLiteral("1"), 4), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("TIPOLISTA"), tipoLista, QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("DESCRIPCIONARTICULO"), descripcion, QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("RUBRO"), rubro, QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("Idunidad"), unidad, QStringLiteral("'"), false);
    QString sinCondicion;
    AgregaSentenciaGrabacion(gCamposValores, mSentencias, QStringLiteral("V_MA_PRECIOS"), false, sinCondicion, false);
}

void FrmArtAlta::EquivalenciasNuevo()
{
    const TextoSQLSeguro a = gFunciones->TextoSQL(CajaDataField(QStringLiteral("IDARTICULO"))->text(), 25);
    const TextoSQLSeguro u = gFunciones->TextoSQL(CajaDataField(QStringLiteral("IDUNIDAD"))->text(), 4);
    // Collects the equivalences marked for all articles that have the new article's unit on either
    // side, as other articles hold them. The grouping reduces repeats: the same pair and
    // coefficient held by 50 articles comes back as one row.
    QString sql = QStringLiteral("SELECT IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE FROM S_TA_EQUIV WHERE (IDARTICULO <> '") + a
                  + QStringLiteral("' AND IDUNIDAD='") + u + QStringLiteral("' AND PARATODOS=1) OR (IDARTICULO <> '") + a
                  + QStringLiteral("' AND IDUNIDAD_EQUIV='") + u
                  + QStringLiteral("' AND PARATODOS=1) GROUP BY IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // The state is tested first, so a recordset that did not open gives no rows instead of being
    // read while closed.
    for (; rs.State() == ado::adStateOpen && !rs.EOF_(); rs.MoveNext()) {
        const vb::Variant unidad = rs.Fields(QStringLiteral("IdUnidad")).Value();
        const vb::Variant equivalente = rs.Fields(QStringLiteral("IDUNIDAD_EQUIV")).Value();
        // The delete before each insert keeps one row per pair of units. If the query returns the
        // same pair with coefficients 12 and 10, the second delete removes the first insert and
        // the last one read stays; the query sets no order between them.
        mSentencias << QStringLiteral("delete s_ta_equiv where idarticulo = '") + a + QStringLiteral("' and idunidad = ")
                           + gDB->SQLValue(unidad, QStringLiteral("'")).toString() + QStringLiteral(" and IDUNIDAD_EQUIV = ")
                           + gDB->SQLValue(equivalente, QStringLiteral("'")).toString();
        AgregaCampoValor(QStringLiteral("IdArticulo"), a, QStringLiteral("'"), true);
        AgregaCampoValor(QStringLiteral("IdUnidad"), unidad.toString(), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("IDUNIDAD_EQUIV"), equivalente.toString(), QStringLiteral("'"), false);
        AgregaCampoValor(QStringLiteral("Coeficiente"), gFunciones->ValorCampo(rs.Fields(QStringLiteral("COEFICIENTE")).Value()).toString(),
                         QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("PARATODOS"), QStringLiteral("1"), QStringLiteral("'"), false);
        QString sinCondicion;
        AgregaSentenciaGrabacion(gCamposValores, mSentencias, QStringLiteral("S_TA_EQUIV"), false, sinCondicion, false);
    }
    gDB->CierraRecordset(rs);
}

void FrmArtAlta::FotoYReplicacion(const QString& id)
{
    // With no picture shown the whole step ends here, including the replication call further down.
    if (imglogo->Picture().isNull())
        return;
    QString sql = QStringLiteral("SELECT * FROM v_ma_articulos WHERE IDARTICULO = '") + gFunciones->TextoSQL(id, 25)
                  + QStringLiteral("'");
    // Opened for editing, since the fields are changed in place and stored with Update. This
    // reuses the member RsArticulo and closes it at the end, so the article it stood on before is
    // gone; the article statement, which passes it along, has to be built earlier.
    gDB->AbrirRecordset(sql, RsArticulo, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    if (RsArticulo.State() == ado::adStateOpen && !RsArticulo.EOF_()) {
        const QString ruta = CajaDataField(QStringLiteral("RutaImagen"))->text().trimmed();
        if (!ruta.isEmpty()) {
            // GeneraThumbs works on a copy of the folder, which leaves the member as it was, and
            // `nueva` brings back the path to store. When it returns false, the picture fields of
            // the row are not changed.
            QString carpeta = CarpetaImagenes;
            QString nueva;
            if (GeneraThumbs(carpeta, ruta, id, 0, nueva, true)) {
                RsArticulo.Fields(QStringLiteral("Imagen")) = vb::Variant::Null();
                RsArticulo.Fields(QStringLiteral("desdetrigger")) = vb::Variant(true);
                RsArticulo.Fields(QStringLiteral("RutaImagen")) = vb::Variant(nueva);
            }
        } else {
            BorraImagenArticulo(CarpetaImagenes, id, 0);
        }
        RsArticulo.Update();
        // Called after Update, so the row already holds its new picture path when it is
        // replicated.
        ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2,
                           QStringLiteral("'")
                               + gFunciones->TextoSQL(CajaDataField(QStringLiteral("IDARTICULO"))->text().trimmed(), 25)
                               + QStringLiteral("'"));
    }
    gDB->CierraRecordset(RsArticulo);
}

void FrmArtAlta::PrecioArticuloNuevo(const QString& tipoLista)
{
    gCamposValores.clear();
    // The first script has already run. Without emptying the list, its statements, the article's
    // insert among them, would be sent a second time together with the price row.
    mSentencias = QStringList{QString()};
    // mIdLista still holds the caller's list from the first step, and a blank one means no price
    // row.
    if (mIdLista.trimmed().isEmpty())
        return;
    AgregaCampoValor(QStringLiteral("IDLISTA"), gFunciones->TextoSQL(mIdLista, 4), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("NOMBRE"), NombreLista(), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("IDARTICULO"), gFunciones->TextoSQL(CajaDataField(QStringLiteral("IDARTICULO"))->text(), 25),
                     QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("COSTO"), ImporteGrabado(QStringLiteral("COSTO")), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("PRECIO") + mClasePrecio, ImporteGrabado(QStringLiteral("PRECIO")),
                     QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("IDMONEDA"), gFunciones->TextoSQL(QStringLiteral("1"), 4), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("TIPOLISTA"), tipoLista, QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("DESCRIPCIONARTICULO"), CajaDataField(QStringLiteral("descripcion"))->text(),
                     QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("RUBRO"), gFunciones->TextoSQL(CajaDataField(QStringLiteral("IdRubro"))->text(), 4),
                     QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("Idunidad"), gFunciones->TextoSQL(CajaDataField(QStringLiteral("IdUnidad"))->text(), 4),
                     QStringLiteral("'"), false);
    QString sinCondicion;
    AgregaSentenciaGrabacion(gCamposValores, mSentencias, QStringLiteral("V_MA_PRECIOS"), false, sinCondicion, false);
    qint32 nativo = 0;
    QString guion, texto;
    GActualizarDatoScript(mSentencias, HuboError, nativo, false, false, guion, texto, true);
}

void FrmArtAlta::CodigoBarraAutomatico(const QString& id)
{
    QString sql = QStringLiteral("SELECT * FROM v_ma_articulos WHERE IDARTICULO = '") + gFunciones->TextoSQL(id, 25)
                  + QStringLiteral("'");
    // The row is read again instead of trusting the box, so the test sees the barcode as stored,
    // including a scale barcode set earlier in this save.
    gDB->AbrirRecordset(sql, RsArticulo, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    if (RsArticulo.State() == ado::adStateOpen && !RsArticulo.EOF_()
        && Cfg(QStringLiteral("CodigoBarraAutomatico")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0
        && gFunciones->ValorCampo(RsArticulo.Fields(QStringLiteral("codigobarra")).Value()).toString().trimmed().isEmpty()) {
        // The barcode is taken from the row's own id column, not from IdArticulo: a row with id
        // 1532 and a blank barcode gets "1532".
        RsArticulo.Fields(QStringLiteral("codigobarra")) =
            vb::Variant(gFunciones->ValorCampo(RsArticulo.Fields(QStringLiteral("id")).Value()).toString());
        RsArticulo.Update();
    }
    gDB->CierraRecordset(RsArticulo);
}
