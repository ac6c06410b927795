// FrmArtAlta: the save of a new article (AltaArticulos) and its automatic
// code (BuscaCodigoLibre).
//
// Automatic codes are the article codes made of digits only, taken in the
// order their blank-led forms would sort (longer first, then by text); the
// next code is the highest plus one, keeping its width. The master rows,
// the article, its picture and scale barcode and its price row are written
// in one transaction on gDB; a code another workstation took first makes
// the save roll back and choose again; the replication runs after the
// commit.

#include "articles/frm_art_alta.h"

#include "articles/miniaturas.h"
#include "articles/mod_grupos_emp.h"
#include "articles/programa_compras.h"
#include "common/existe_articulo.h"
#include "common/fecha_servidor.h"
#include "data/db_dll.h"
#include "data/transaccion_bd.h"
#include "data/tratamiento_errores.h"
#include "platform/ado/constantes.h"
#include "platform/ado/rechazos.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/doevents.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

namespace {

// How many codes the search tries, and how many times a code another
// workstation took first is chosen again.
constexpr int kIntentosCodigo = 50;
// A duplicate key on the first or second pass starts another pass; on the third it is reported
// like other errors.
constexpr int kIntentosGrabacion = 3;

const QString kCrLf = QStringLiteral("\r\n");

// True for ASCII digits alone, so MasUno can step a character by its code. An empty text gives
// false, which keeps articles with a blank code out of the automatic codes.
bool SoloDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

// Blank-led order of two digit codes: the shorter first, then by text.
bool Antes(const QString& a, const QString& b)
{
    // Between codes of equal length, text order is also numeric order, so "9" comes before "10".
    // Length wins over value: "00041" sorts after "999".
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// A digit code plus one, keeping its width ("00041" gives "00042", "999"
// gives "1000").
QString MasUno(QString codigo)
{
    // Adds from the right, turning each 9 into 0 and carrying until a smaller digit takes the one:
    // "0199" becomes "0190", then "0100", then "0200".
    for (qsizetype i = codigo.size() - 1; i >= 0; --i) {
        if (codigo[i] != u'9') {
            codigo[i] = QChar(codigo[i].unicode() + 1);
            return codigo;
        }
        codigo[i] = u'0';
    }
    // Reached when every digit was a 9 and is now 0, so the leading 1 widens the code. An empty
    // text also lands here and gives "1".
    return QLatin1Char('1') + codigo;
}

// The digit codes of the articles, in blank-led order.
QStringList CodigosAutomaticos()
{
    QString sql = QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    QStringList codigos;
    // A recordset that did not open is not read, and the result is then an empty list.
    for (; rs.State() == ado::adStateOpen && !rs.EOF_(); rs.MoveNext()) {
        // Trimming comes before the digit test, since a code stored with leading blanks would
        // otherwise fail it.
        const QString c = gFunciones->ValorCampo(rs.Fields(0).Value()).toString().trimmed();
        if (SoloDigitos(c))
            codigos << c;
    }
    gDB->CierraRecordset(rs);
    // Callers rely on this order: AltaArticulos takes the last element as the highest code, and
    // BuscaCodigoLibre compares neighbours to find a gap.
    std::sort(codigos.begin(), codigos.end(), Antes);
    return codigos;
}

// A code counts as used if it is an article's IdArticulo or if ExisteArticulo finds an article by
// it. The second lookup runs only when the first finds nothing.
bool CodigoUsado(const QString& codigo)
{
    // The lookup gets a copy of the code and local variables for its other results, which are all
    // dropped; only its yes or no matters here.
    QString texto = codigo;
    ado::Recordset rs;
    bool exacto = true;
    QString descripcion, unidad, lote;
    double cantidad = 0;
    vb::Moneda importe;
    qint16 aviso = 0;
    return gDB->ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), gFunciones->TextoSQL(codigo, 25),
                              QStringLiteral("IdArticulo"))
           || ExisteArticulo(texto, rs, true, exacto, descripcion, QString(), unidad, QString(), cantidad, importe,
                             lote, QString(), aviso);
}

// The first provider error left on gDB, cleared; empty when none.
QString PrimerError(long* nativo = nullptr)
{
    // The native number is written only when there is an error, so without one the caller's
    // variable keeps its value. Description and number are both read before the collection is
    // cleared.
    ado::Errors& errores = gDB->gCnn.Errors();
    if (errores.Count() == 0)
        return {};
    const QString descripcion = errores.Item(0).Description;
    if (nativo)
        *nativo = errores.Item(0).NativeError;
    errores.Clear();
    // Callers take an empty text as success, so an error without a description still has to return
    // something.
    return descripcion.isEmpty() ? QStringLiteral("Error") : descripcion;
}

QString Fecha(double serie)
{
    // Gives a quoted literal such as '20240305 14:30:00'. The date part has no separators, so it
    // does not depend on a day and month order.
    return QLatin1Char('\'') + vb::Variant::Fecha(serie).toDateTime().toString(QStringLiteral("yyyyMMdd HH:mm:ss"))
           + QLatin1Char('\'');
}

} // namespace

// Walks the sorted codes while each is the previous plus one and stops at the first jump: with 2,
// 3 and 7 it stops at 7 and gives 4. Codigo is left as it came when no code sorts after "1".
void FrmArtAlta::BuscaCodigoLibre(QString& Codigo)
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    // The first number after a gap in the automatic codes, else the last
    // one plus one.
    rutina.paso([&] {
        QString anterior;
        for (const QString& c : CodigosAutomaticos()) {
            vb::DoEvents();
            // Codes that do not sort after "1", such as "0" and "1" itself, take no part in the
            // search for a gap.
            if (!Antes(QStringLiteral("1"), c))
                continue;
            // Compared as numbers because the width may change between neighbours: "9" followed by
            // "0010" is no gap, though "10" and "0010" differ as text.
            if (!anterior.isEmpty() && MasUno(anterior).toULongLong() != c.toULongLong()) {
                break;
            }
            anterior = c;
        }
        if (!anterior.isEmpty())
            Codigo = MasUno(anterior);
    });
}

// The box counts as typed by the operator only while its text is still exactly idTecleado_. Once
// the program has put another code there, this returns an empty text and nothing is held against
// the chosen code.
QString FrmArtAlta::CodigoTecleado() const
{
    const QString texto = CajaDataField(QStringLiteral("IdArticulo"))->text();
    return texto == idTecleado_ ? texto.trimmed() : QString();
}

// Returns true when the save must stop because the typed code is not the one that would be used.
// Blanks and letter case are ignored, and with nothing typed it does not refuse. Typing "500" when
// the next code is "00042" is refused.
bool FrmArtAlta::RehusaCodigoTecleado(const QString& tecleado, const QString& usado)
{
    if (tecleado.isEmpty() || tecleado.compare(usado.trimmed(), Qt::CaseInsensitive) == 0)
        return false;
    // HuboError reports the failure, while rehusada_ is what AltaArticulos tests to leave without
    // writing.
    rehusada_ = true;
    HuboError = true;
    QLineEdit* caja = CajaDataField(QStringLiteral("IdArticulo"));
    // An earlier pass may have put its own code in the box, so the typed one is restored. The box
    // and idTecleado_ must get the same text, or CodigoTecleado would no longer see it as typed on
    // the next save.
    caja->setText(tecleado);
    idTecleado_ = tecleado;
    MuestraFalla(QStringLiteral("El codigo ingresado ") + tecleado
                 + QStringLiteral(" no se usara: el articulo se graba con el codigo ") + usado.trimmed() + kCrLf
                 + QStringLiteral("Borre el codigo para grabar, o consulte el articulo con F5"));
    caja->setFocus();
    return true;
}

// Either updates the article that already has this barcode or description, or inserts a new one in
// up to three passes of choosing a code, writing and committing. The outcome is left in HuboError,
// rehusada_ and CodArtNuevo.
void FrmArtAlta::AltaArticulos()
{
    // These flags outlive a save, so they are reset first; a rehusada_ left from the last one
    // would end this one before a code is chosen.
    HuboError = false;
    rehusada_ = false;
    bloqueoAvisado_ = false;
    // Nothing is written while an amount or rate box holds a text its
    // field refuses.
    if (!ImportesGrabables()) {
        HuboError = true;
        rehusada_ = true;
        return;
    }
    // An error trapped in a step arrives here and sets HuboError. The code after each step then
    // tests activa() before it relies on that step's results.
    errores::Rutina rutina([this](const vb::ErrorVB& e) -> int {
        HuboError = true;
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("AltaArticulos"));
    });

    // 1. Settings and keys.
    QString m, n, barras, descripcion;
    // m and n end up as suffixes of price column names, so n "1" means precio1. A blank setting
    // becomes "1", but m stays empty when EsRetail is false.
    rutina.paso([&] {
        if (EsRetail) {
            m = Cfg(QStringLiteral("ClasePrecioListaProv")).trimmed();
            if (m.isEmpty())
                m = QStringLiteral("1");
        }
        barras = CajaDataField(QStringLiteral("Codigo"))->text().trimmed();
        descripcion = CajaDataField(QStringLiteral("Descripcion"))->text().trimmed().left(150);
        n = Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
        if (n.isEmpty())
            n = QStringLiteral("1");
    });
    if (!rutina.activa())
        return;

    // A code the operator typed is kept only when it is the one used.
    const QString tecleado = CodigoTecleado();

    // 2. An article that exists is updated.
    auto existente = [&](const QString& valor, const char* columna) {
        // The refusal is checked before the form is switched to an existing article, so a refused
        // code leaves EsNuevo and EsExistente as they were. ActualizarDatos comes last because it
        // needs the found code in the box.
        const vb::Variant id = gDB->DatosTabla(QStringLiteral("V_MA_ARTICULOS"), valor, QStringLiteral("IDARTICULO"),
                                               QString::fromLatin1(columna));
        const QString encontrado = id.isNull() || id.isEmpty() ? QString() : id.toString().trimmed();
        if (RehusaCodigoTecleado(tecleado, encontrado))
            return;
        EsNuevo = vb::Variant(false);
        EsExistente = true;
        CajaDataField(QStringLiteral("IdArticulo"))->setText(encontrado);
        ActualizarDatos();
    };
    bool actualizado = false;
    rutina.paso([&] {
        // The barcode decides when there is one. The description is looked up only without a
        // barcode, so an article with a new barcode is added even if its description is already in
        // use.
        if (!barras.isEmpty() && gDB->ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), barras, QStringLiteral("codigobarra"))) {
            existente(barras, "codigobarra");
            actualizado = true;
        } else if (barras.isEmpty() && !descripcion.isEmpty()) {
            if (gDB->ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), descripcion, QStringLiteral("DESCRIPCION"))) {
                existente(descripcion, "DESCRIPCION");
                actualizado = true;
            } else {
                EsNuevo = vb::Variant(true);
                EsExistente = false;
            }
        }
    });
    if (actualizado || rehusada_ || !rutina.activa())
        return;

    // Only a duplicate key leads to another pass; the other outcomes return from inside the loop.
    // The code list is read again each time, so the code that caused the clash can be seen.
    for (int intento = 0; intento < kIntentosGrabacion && rutina.activa(); ++intento) {
        // 3, 4. The code.
        QString codigo;
        bool libre = false;
        rutina.paso([&] {
            CodArtNuevo.clear();
            const QStringList codigos = CodigosAutomaticos();
            // With "00041" as the highest code the first candidate is "00042"; with no digit codes
            // at all it is "1".
            codigo = codigos.isEmpty() ? QStringLiteral("1") : MasUno(codigos.last());
            for (int i = 0; i < kIntentosCodigo; ++i) {
                if (!CodigoUsado(codigo)) {
                    libre = true;
                    break;
                }
                // If the highest plus one is taken, the first gap is tried, and from there the
                // code goes up by one. For example "00042", then a gap at "00017", then "00018",
                // until 50 candidates have been tested.
                if (i == 0)
                    BuscaCodigoLibre(codigo);
                else
                    codigo = MasUno(codigo);
                LblProceso->setText(QStringLiteral("Buscando Codigo ") + codigo);
                vb::DoEvents();
            }
            // This must come before the box is overwritten. The typed code was read once before
            // the loop, so a second pass that moves on to another code is also refused instead of
            // saving under it.
            if (libre && RehusaCodigoTecleado(tecleado, codigo))
                return;
            CajaDataField(QStringLiteral("IdArticulo"))->setText(codigo);
        });
        if (rehusada_ || !rutina.activa())
            return;
        if (!libre) {
            HuboError = true;
            vb::MsgBox(QStringLiteral("No se pudo dar de alta automaticamente") + kCrLf
                           + QStringLiteral("Error al obtener el nuevo codigo ") + gFunciones->TextoSQL(codigo, 25).tecleado(),
                       vb::vbCritical, QStringLiteral("Atenci\u00f3n"));
            return;
        }
        // An optional hook that gets the chosen code on each pass, after the choice and before the
        // transaction opens.
        if (antesDeGrabar_)
            antesDeGrabar_(codigo);
        long nativo = 0;
        QString error;
        bool replicar = false;
        QString rutaGuardada;
        {
            // The optional lets the transaction open inside a trapped step and still live until
            // this block ends. Leaving the block without Confirmar undoes the rows, and this
            // happens before an error message is shown, so no transaction waits on the operator.
            std::optional<TransaccionBD> transaccion;
            rutina.paso([&] { transaccion.emplace(gDB->gCnn); });
            if (!rutina.activa())
                return;
            rutina.paso([&] { error = GrabaArticuloNuevo(codigo, barras, descripcion, m, n, replicar, rutaGuardada, nativo); });
            if (!rutina.activa()) {
                // Picture files are outside the database transaction, so a rollback does not
                // remove them and they are deleted here by code.
                if (!rutaGuardada.isEmpty())
                    BorraImagenArticulo(CarpetaImagenes, codigo, 0);
                return;
            }
            if (error.isEmpty())
                rutina.paso([&] { transaccion->Confirmar(); });
        }
        if (!rutina.activa())
            return;
        if (!error.isEmpty()) {
            // Nothing of the article was kept: neither its pictures.
            if (!rutaGuardada.isEmpty())
                BorraImagenArticulo(CarpetaImagenes, codigo, 0);
            // GrabaArticuloNuevo sets CodArtNuevo right after the article row, so a later failure
            // would leave the code of an article that was rolled back.
            CodArtNuevo.clear();
            if (nativo == ado::nativos::ClaveDuplicada && intento + 1 < kIntentosGrabacion)
                continue;
            HuboError = true;
            // A lock held past the wait was told where it was met.
            if (bloqueoAvisado_)
                return;
            // A broken rule of the tables in plain words, with its number.
            vb::MsgBox(ado::AvisoDelError(nativo, error, error), vb::vbOKOnly);
            return;
        }
        // Set when the picture or scale barcode step ran for the new article; without either,
        // ActualizaGEmpresas is not called.
        if (replicar)
            rutina.paso([&] {
                ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2,
                                   QStringLiteral("'") + gFunciones->TextoSQL(codigo, 25) + QStringLiteral("'"));
            });
        return;
    }
}

// Runs inside the caller's transaction and stops at the first failed statement. Returns the error
// text, empty on success, with its number in nativo. rutaGuardada tells the caller that there are
// picture files to delete if the save fails.
QString FrmArtAlta::GrabaArticuloNuevo(const QString& codigo, const QString& barras, const QString& descripcion,
                                       const QString& m, const QString& n, bool& replicar, QString& rutaGuardada,
                                       long& nativo)
{
    auto ejecuta = [&](QString sentencia) -> QString {
        // Cleared before each statement, so an error left by an earlier call is not taken for this
        // one's.
        gDB->gCnn.Errors().Clear();
        gDB->EjecutaConsultaSQL(sentencia);
        return PrimerError(&nativo);
    };
    auto texto = [](const QString& valor) { return gDB->SQLValue(vb::Variant(valor), QStringLiteral("'")).toString(); };
    // A box's number, read as its check reads it.
    auto numero = [this](const char* dataField) {
        return gDB->SQLValue(vb::Variant(ImporteGrabado(QString::fromLatin1(dataField))), QStringLiteral("@")).toString();
    };
    const QString clave = gFunciones->TextoSQL(codigo, 25).tecleado();

    // 5. Master rows.
    QString codigos[3];
    // The codes gathered here go into the article row: index 0 as idRubro, 1 as idTipo and 2 as
    // IdUnidad.
    for (int i = 0; i < 3; ++i) {
        const QString dataField = DataFieldMaestro(i);
        QString cod = gFunciones->TextoSQL(CajaDataField(dataField)->text().trimmed(), 4).tecleado();
        QString desc;
        for (QLineEdit* d : TxtDesc)
            if (d && d->property("DataField").toString().compare(dataField, Qt::CaseInsensitive) == 0)
                desc = d->text();
        // A description without a code gets its code from ElCodigo; a code that was typed is kept.
        if (cod.trimmed().isEmpty() && !desc.trimmed().isEmpty()) {
            cod = ElCodigo(TablaMaestro(i), desc);
            // Another program's lock, already told: the save stops here.
            if (bloqueoAvisado_) {
                // This number is not the duplicate key, so the caller does not try again, and
                // bloqueoAvisado_ makes it return without a second message.
                nativo = ado::nativos::BloqueoAgotado;
                return QStringLiteral("bloqueo avisado"); // not shown again
            }
        }
        // The unit always gets a row: a blank code becomes UD and a blank description UNIDAD, each
        // filled separately.
        if (i == 2) {
            if (cod.trimmed().isEmpty())
                cod = QStringLiteral("UD");
            if (desc.trimmed().isEmpty())
                desc = QStringLiteral("UNIDAD");
        }
        // Stored before the blank test, because the article row uses all three codes, blank ones
        // included.
        codigos[i] = cod;
        // A category or brand without code writes no master row.
        if (cod.trimmed().isEmpty())
            continue;
        for (const QString& s : SentenciasMaestro(i, cod, desc, desc)) {
            const QString error = ejecuta(s);
            if (!error.isEmpty())
                return error;
        }
    }

    // 6. The article row.
    const QString cuenta = CajaDataField(QStringLiteral("CuentaProveedor"))->text().trimmed();
    const QString articuloProveedor = CajaDataField(QStringLiteral("CodigoArtProveedor"))->text().trimmed();
    const QString ruta = CajaDataField(QStringLiteral("RutaImagen"))->text().trimmed();
    // A partly checked box counts as marked, here and for Pesable.
    const bool exento = MarcaDataField(QStringLiteral("Exento"))->checkState() != Qt::Unchecked;
    const bool pesable = MarcaDataField(QStringLiteral("Pesable"))->checkState() != Qt::Unchecked;
    // The cost as the supplier class's price, unless that column is the
    // sale price's own.
    const bool costoEnClase = EsRetail && m.compare(n, Qt::CaseInsensitive) != 0;
    // The rate goes in too: the article is shown again with the rate its
    // price was computed with.
    const QString articulo =
        QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo,DesdeTrigger,CodigoBarra,Descripcion,IdUnidad,UsaSerie,"
                       "UsaLote,Exento,Suspendido,Pesable,idTipo,idRubro, fhultimocosto, fhalta, Costo, precio")
        + n + (costoEnClase ? QStringLiteral(", precio") + m : QString())
        + QStringLiteral(", CuentaProveedor, CodigoArtProveedor,RutaImagen,TasaIVA) VALUES (") + texto(clave) + QStringLiteral(",0,")
        + texto(gFunciones->TextoSQL(barras, 25).tecleado()) + QStringLiteral(",") + texto(descripcion) + QStringLiteral(", ")
        + texto(gFunciones->TextoSQL(codigos[2].trimmed(), 4).tecleado()) + QStringLiteral(",0,0,")
        + (exento ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(",0,")
        + (pesable ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(",")
        + texto(gFunciones->TextoSQL(codigos[1].trimmed(), 4).tecleado()) + QStringLiteral(",")
        + texto(gFunciones->TextoSQL(codigos[0].trimmed(), 4).tecleado()) + QStringLiteral(",") + Fecha(FechaServidor())
        + QStringLiteral(",") + Fecha(FechaServidor()) + QStringLiteral(",") + numero("Costo") + QStringLiteral(",")
        + numero("Precio") + (costoEnClase ? QStringLiteral(",") + numero("Costo") : QString())
        + QStringLiteral(",") + texto(cuenta) + QStringLiteral(",") + texto(gFunciones->TextoSQL(articuloProveedor, 25).tecleado())
        + QStringLiteral(",") + texto(ruta) + QStringLiteral(",") + numero("TasaIVA") + QStringLiteral(")");
    {
        // In retail, n "1" and m "2" put the sale price in precio1 and the cost in precio2. If
        // both were "1" the column would be named twice, which SQL rejects, so the cost is left
        // out. The column and value lists are built separately and must stay in the same order.
        const QString error = ejecuta(articulo);
        if (!error.isEmpty())
            return error;
    }
    CodArtNuevo = clave;

    const QString donde = QStringLiteral(" WHERE IDARTICULO = ") + texto(clave);
    // 7. Picture.
    if (!imglogo->Picture().isNull()) {
        if (!ruta.isEmpty()) {
            QString carpeta = CarpetaImagenes;
            QString guardada;
            // When no thumbnails are made, the row keeps the path inserted above and the save goes
            // on.
            if (GeneraThumbs(carpeta, ruta, codigo, 0, guardada, true)) {
                // Noted before the UPDATE, so that if that statement fails the caller still knows
                // there are files to delete.
                rutaGuardada = guardada;
                const QString error = ejecuta(QStringLiteral("UPDATE v_ma_articulos SET Imagen = NULL, desdetrigger = 1, "
                                                             "RutaImagen = ")
                                              + texto(guardada) + donde);
                if (!error.isEmpty())
                    return error;
            }
        } else {
            // A picture without a path has no source file to copy, so stored images under this
            // code are removed.
            BorraImagenArticulo(CarpetaImagenes, codigo, 0);
        }
        replicar = true;
    }
    // 8. Scale barcode.
    QLineEdit* cajaBarras = CajaDataField(QStringLiteral("Codigo"));
    if (pesable && cajaBarras->text().trimmed().isEmpty()) {
        QString balanza = codigo;
        // The code is padded with zeros on the left: for a length of 6, "00042" gives "000042". A
        // code that is already long enough is used whole.
        if (balanza.size() < DigitosCodigoBalanza)
            balanza = balanza.rightJustified(DigitosCodigoBalanza, u'0');
        cajaBarras->setText(balanza);
        const QString error = ejecuta(QStringLiteral("UPDATE v_ma_articulos SET desdetrigger = 1, codigobarra = ")
                                      + texto(balanza) + donde);
        if (!error.isEmpty())
            return error;
        replicar = true;
    }

    // 9. Price row.
    pIdLista = EsModuloCompras() ? QString() : Cfg(QStringLiteral("Velm_ListaPR"));
    // In the purchases module, or with no list configured, there is no price row; the empty result
    // counts as success.
    if (pIdLista.trimmed().isEmpty())
        return {};
    const QString lista = gFunciones->TextoSQL(pIdLista, 4).tecleado();
    const vb::Variant nombre = gDB->DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), gFunciones->TextoSQL(lista, 4),
                                               QStringLiteral("Nombre"), QStringLiteral("IdLista"));
    // Outside retail m is empty, so the cost goes to the column named Precio. It is left out only
    // when this name equals the sale price column, as with m and n both "1".
    const QString columnaCosto = QStringLiteral("Precio") + m;
    const bool costoEnPrecio = columnaCosto.compare(QStringLiteral("PRECIO") + n, Qt::CaseInsensitive) != 0;
    const QString insercion =
        QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA,DESDETRIGGER,descripcionarticulo,IdArticulo,ConIVA,TipoLista, "
                       "Nombre, Costo, Utilidad")
        + (costoEnPrecio ? QStringLiteral(",") + columnaCosto : QString()) + QStringLiteral(", PRECIO") + n
        + QStringLiteral(") VALUES (") + texto(lista) + QStringLiteral(",0,") + texto(descripcion) + QStringLiteral(",")
        + texto(codigo) + QStringLiteral(",1,'V',")
        + texto(nombre.isNull() || nombre.isEmpty() ? QString() : nombre.toString()) + QStringLiteral(",")
        + numero("COSTO") + QStringLiteral(",") + numero("Utl_P1")
        + (costoEnPrecio ? QStringLiteral(",") + numero("COSTO") : QString()) + QStringLiteral(",") + numero("PRECIO")
        + QStringLiteral(")");
    if (const QString error = ejecuta(insercion); !error.isEmpty())
        return error;
    // Sets the sale price again on the row just inserted, limited to this article, list and type
    // V. Its error text, if there is one, becomes the result of the whole save.
    return ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO") + n + QStringLiteral("=")
                   + numero("Precio") + QStringLiteral(" WHERE IDARTICULO=")
                   + texto(codigo) + QStringLiteral(" AND IDLISTA=") + texto(lista) + QStringLiteral(" and tipolista = 'V'"));
}
