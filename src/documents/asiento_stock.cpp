// ClsCmnCptes: the stock accounting entry of a document.

#include "documents/asiento_stock.h"

#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/numeracion.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/moneda.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

#include <initializer_list>
#include <vector>

namespace {

// Type codes, grid names and the "Null" word are matched in any letter case.
bool Es(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool EsUnoDe(const QString& valor, std::initializer_list<const char*> lista)
{
    for (const char* otro : lista)
        if (Es(valor, otro))
            return true;
    return false;
}

// Every text joined into a statement goes through here, so that its quoting is left to SQLValue in
// one place.
QString Texto(const QString& valor)
{
    return gDB->SQLValue(vb::Variant(valor), QStringLiteral("'")).toString();
}

// Amounts take the "@" form of SQLValue instead of the quoted one, for use in sums and amount
// columns.
QString Numero(vb::Moneda valor)
{
    return gDB->SQLValue(vb::Variant(valor), QStringLiteral("@")).toString();
}

// Reads the recordset's current row, so callers test HayFila or EOF_ first.
QString CampoTexto(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorCampo(rs[campo].Value()).toString();
}

// One line of the entry.
struct Linea {
    QString cuenta;
    qint16 secuencia = 0;
    // "D" for debit or "H" for credit, the value stored in [DEBE-HABER].
    QString lado;
    // Never negative once the line is built: a negative amount is turned positive and its side
    // swapped.
    vb::Moneda importe;
};

// The motive setting and the motive line's usual side of kinds 1 to 5.
struct Clase {
    qint16 tipo;
    const char* motivo;
    // True puts the motive line on the debit side. The differences grid uses the opposite value.
    bool debito;
    // The grid column holding the unit cost that multiplies the quantity.
    long costo;
};
// Searched by TipoMov. Sending and receiving a transfer share one motive setting and differ in
// side, so the two entries mirror each other; the last kind takes its cost from another column.
constexpr Clase kClases[] = {
    {TiposAsientoStock::Remito, "MotivoStockRemito", true, ColArticulos::Costo},
    {TiposAsientoStock::RemitoComodato, "MotivoStockComodato", true, ColArticulos::Costo},
    {TiposAsientoStock::RemitoTransferencia, "MotivoStockTransferencias", true, ColArticulos::Costo},
    {TiposAsientoStock::RecepcionDeRemito, "MotivoStockTransferencias", false, ColArticulos::Costo},
    {TiposAsientoStock::RecepcionOrdenCompra, "MotivoStockRecepcionOC", false, ColArticulos::AuxPrecioSinIVA},
};

} // namespace

// Builds the SQL text of the entry and returns it without running it; an empty text means there is
// nothing to save or a step stopped. SoloRegistro 0 takes the whole grid, any other value only
// that grid row. The reference parameters also carry results back: motive, side and next sequence,
// and for cost of goods sold the document key too.
QString ClsCmnCptes::GeneraAsientoStock(GrillaTexto* Grid, QString& eMotivoStock, QString& TC, QString& Suc,
                                        QString& Nro, QString& Letra, const QString& fecha, bool& EsDebito,
                                        qint16 TipoMov, qint32 SoloRegistro, qint16& Secuencia)
{
    if (!AsientosXStock)
        return {};
    QString resultado;
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("GenerarAsientoStock"));
    });
    // Two things stop the work: corta() for an expected reason, and r.activa() turning false. Both
    // are tested before the text is returned.
    bool sigue = true;
    // Only marks the stop. It does not leave the step that calls it, so a step with more to do
    // must return by itself.
    const auto corta = [&] {
        sigue = false;
        resultado.clear();
    };
    // Once the work is cut, each later step is skipped, so a step may rely on what the earlier
    // ones found.
    const auto paso = [&](const std::function<void()>& sentencias) {
        if (sigue)
            r.paso(sentencias);
        return sigue && r.activa();
    };

    // Apostrophes are dropped before the motive is looked up and stored in CABNombre.
    r.paso([&] { eMotivoStock = gFunciones->Reemplaza(eMotivoStock, QStringLiteral("'"), QString()); });

    // Types whose stock makes no entry of this kind.
    if (TipoMov != TiposAsientoStock::CostoMercaderiaVendida && EsUnoDe(TC, {"FC", "TK", "TKFC", "FP", "NC", "NCP", "ND"}))
        return {};
    // These types give no entry even for cost of goods sold, which the test above lets through.
    if (EsUnoDe(TC, {"FCC", "FPC", "NCC", "LNCC", "NCCP", "NDC", "LNDC"}))
        return {};

    // Kind, side, motive and the column of the unit cost.
    const bool diferencias = Grid && Es(Grid->Name(), "MSFlexGridDif");
    // The cost column used unless the kind of movement names another one below.
    long columnaCosto = ColArticulos::Costo;
    QString tcOrigen;
    QString cpteOrigen;
    if (TipoMov == TiposAsientoStock::CostoMercaderiaVendida) {
        // Kept before TC becomes "CMV" and the number is asked for again. They are written to
        // TC_ORIGEN and CPTE_ORIGEN, the link from the cost entry back to its document.
        tcOrigen = TC;
        cpteOrigen = Suc + Nro + Letra;
        if (EsUnoDe(TC, {"FC", "TK", "TKFC", "FP", "ND"}))
            EsDebito = true;
        else if (EsUnoDe(TC, {"NC", "NCFP"}))
            EsDebito = false;
        else
            return {};
        // From here on the entry belongs to a "CMV" document: the duplicate check, the sub-journal
        // and the lines all use this type, with Suc, Nro and Letra as the call below leaves them.
        // The caller sees the new type as well.
        TC = QStringLiteral("CMV");
        paso([&] {
            bool modifica = false;
            Obtener_Nro_Comprobante(TC, Suc, Nro, Letra, modifica, true, {}, {}, false);
        });
    } else {
        // Stays null when TipoMov is not in the table; the side is then chosen by the document
        // type.
        const Clase* clase = nullptr;
        for (const Clase& c : kClases)
            if (c.tipo == TipoMov)
                clase = &c;
        if (clase) {
            columnaCosto = clase->costo;
            // A normal grid takes the motive from the settings. The differences grid keeps the
            // motive the caller gave and reverses the side: a Remito debits its motive, its
            // differences credit it.
            if (!diferencias) {
                paso([&] { eMotivoStock = Cfg(QString::fromLatin1(clase->motivo)); });
                EsDebito = clase->debito;
            } else {
                EsDebito = !clase->debito;
            }
        } else if (Es(TC, "RMC")) {
            // Follows the same pattern as the table's kinds, with the motive and cost column of a
            // purchase order reception.
            columnaCosto = ColArticulos::AuxPrecioSinIVA;
            if (!diferencias) {
                paso([&] { eMotivoStock = Cfg(QStringLiteral("MotivoStockRecepcionOC")); });
                EsDebito = false;
            } else {
                EsDebito = true;
            }
        } else if (EsUnoDe(TC, {"IR", "AJP", "SI"})) {
            EsDebito = false;
        } else if (EsUnoDe(TC, {"VS", "AJN"})) {
            EsDebito = true;
        } else {
            // Goods coming in are credited to the motive, goods going out
            // debited, as the neighbouring types do.
            paso([&] { EsDebito = ObtieneSignoComprobante(TC, false) < 0; });
        }
    }

    // The motive's account and description.
    QString cuentaMotivo;
    // The motive's description, repeated as the detail of every line.
    QString detalle;
    paso([&] {
        const QString motivo = gDB->SQLValue(gFunciones->TextoSQL(eMotivoStock, 4), QStringLiteral("'")).toString();
        ado::Recordset rs;
        QString sql;
        if (TipoMov == TiposAsientoStock::CostoMercaderiaVendida)
            sql = QStringLiteral("SELECT V_TA_MotivoVta.IdMotivoVta, V_TA_MotivoVta.Descripcion, ") +
                  QStringLiteral("V_TA_Input_Ventas.COSTO_MERCADERIA ") + QStringLiteral("FROM V_TA_Input_Ventas INNER JOIN ") +
                  QStringLiteral("V_TA_MotivoVta ON V_TA_Input_Ventas.IdMotivoVta = V_TA_MotivoVta.IdMotivoVta ") +
                  QStringLiteral("WHERE V_TA_MotivoVta.IdMotivoVta = ") + motivo;
        else
            sql = QStringLiteral("SELECT CUENTACONTABLE, Descripcion FROM V_TA_MOTIVOSTOCK WHERE IDMOTIVOSTOCK = ") + motivo;
        gDB->AbrirRecordset(sql, rs);
        // An unknown motive ends the work with no message and an empty text.
        if (!ado::HayFila(rs)) {
            gDB->CierraRecordset(rs);
            corta();
            return;
        }
        detalle = CampoTexto(rs, "Descripcion");
        if (TipoMov == TiposAsientoStock::CostoMercaderiaVendida) {
            cuentaMotivo = vb::Trim(CampoTexto(rs, "COSTO_MERCADERIA"));
            // Only the cost entry warns the operator about a missing account; the other kinds stop
            // silently at the check after the recordset is closed.
            if (cuentaMotivo.isEmpty()) {
                gDB->CierraRecordset(rs);
                vb::MsgBox(QStringLiteral("No se puede generar el asiento de Costo de mercaderia!.. no esta "
                                          "configurada la cuenta"),
                           vb::vbInformation, QStringLiteral("Aviso al Operador"));
                corta();
                return;
            }
        } else {
            cuentaMotivo = vb::Trim(CampoTexto(rs, "CUENTACONTABLE"));
        }
        gDB->CierraRecordset(rs);
        if (cuentaMotivo.isEmpty())
            corta();
    });

    const QString periodo = QString::number(gPeriodo).trimmed();
    QString mes;
    // The month goes without a leading zero, so a date in March gives "3".
    paso([&] { mes = QString::number(vb::Month(vb::CDate(vb::Variant(fecha)))); });

    // A document has one stock entry.
    if (SoloRegistro == 0) {
        // Checked only when the whole grid is done at once. Row by row, the rows already saved
        // have created the entry, and the check would refuse the second row.
        paso([&] {
            QString asiento;
            if (ObtieneAsientoComprobante(TC, Suc, Nro, Letra, asiento, {}, true)) {
                vb::MsgBox(QStringLiteral("El comprobante ya ha Sido Cargado. Asiento ") + asiento, vb::vbInformation,
                           QStringLiteral("Aviso al Operador"));
                corta();
            }
        });
    }

    // The sub-journal first: the entry number is counted under it.
    QString tipoReg;
    // Read after TC may have become "CMV", so a cost entry gets the sub-journal of that type and
    // not that of the sale.
    paso([&] {
        tipoReg = ObtieneTipoRegCont(TC);
        if (tipoReg.isEmpty()) {
            vb::MsgBox(QStringLiteral("No se ha informado El Tipo de Registro que generara el Asiento, corrija esto "
                                      "desde configuracion y vuelva a intentarlo"),
                       vb::vbExclamation, QStringLiteral("Aviso al Operador"));
            corta();
        }
    });

    // The entry number. The database's next number always counts: another
    // workstation or a new month may have moved it since this instance's
    // last entry. The instance's last number plus one is taken only when it
    // is higher under the same month, period and sub-journal, that is for a
    // text built in the same save and not run yet.
    paso([&] {
        // Rows after the first keep the number held in NroAsientoStock, so that one document stays
        // under one entry. Row 1 must therefore be processed before them.
        if (SoloRegistro > 1)
            return;
        double numero = ObtieneProximoNroAsiento(vb::Variant(mes), vb::Variant(periodo), vb::Variant(tipoReg));
        // A number claimed by an entry whose lines all came out empty is
        // still taken.
        ado::Recordset rs;
        // MAX returns a row even when nothing matches, with a null value, hence the null test
        // below. With a next number of 120 and a highest claimed number of 122, the entry takes
        // 123.
        QString sql = QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS ULTIMO FROM MV_ASIENTOS_NUMEROS WHERE PERIODO = ") +
                      Texto(periodo) + QStringLiteral(" AND MES_OPERATIVO = ") + Texto(mes) +
                      QStringLiteral(" AND TIPO_REG = ") + Texto(tipoReg);
        gDB->AbrirRecordset(sql, rs);
        if (ado::HayFila(rs) && !rs["ULTIMO"].Value().isNull() && rs["ULTIMO"].Value().toLong() + 1 > numero)
            numero = double(rs["ULTIMO"].Value().toLong() + 1);
        gDB->CierraRecordset(rs);
        // The remembered number counts only under the same key. If 123 was given to a text not yet
        // run, the database still offers 123, and this entry takes 124.
        const bool mismo = MesAsientoStock == mes && PeriodoAsientoStock == periodo &&
                           vb::Trim(TipoRegAsientoStock) == vb::Trim(tipoReg);
        if (SoloRegistro == 0 && NroAsientoStock > 0 && mismo && NroAsientoStock + 1 > numero)
            numero = NroAsientoStock + 1;
        // Number and key are stored together, since the comparison above is valid only when all
        // four come from the same entry.
        NroAsientoStock = numero;
        MesAsientoStock = mes;
        PeriodoAsientoStock = periodo;
        TipoRegAsientoStock = tipoReg;
    });

    // The amount of each article: quantity times unit cost, rows of one
    // article added up.
    QStringList codigos;
    // Runs parallel to codigos: position i in both lists is the same article.
    std::vector<vb::Moneda> importes;
    paso([&] {
        if (!Grid) {
            corta();
            return;
        }
        // Row 0 is left out of a whole-grid run. A grid with no other row leaves the list empty,
        // and the work is cut before a condition is built from it.
        const long desde = SoloRegistro == 0 ? 1 : SoloRegistro;
        const long hasta = SoloRegistro == 0 ? Grid->Rows() - 1 : SoloRegistro;
        for (long fila = desde; fila <= hasta; ++fila) {
            Grid->SetRow(fila);
            const QString codigo = Grid->TextMatrix(fila, ColArticulos::IdArticulo);
            // Two rows of one article with quantities 2 and 3 at a cost of 10 give 20 and 30, kept
            // as a single amount of 50.
            const vb::Moneda importe = gFunciones->ValorMoneda(Grid->TextMatrix(fila, ColArticulos::Cantidad)) *
                                       gFunciones->ValorMoneda(Grid->TextMatrix(fila, columnaCosto));
            const qsizetype i = codigos.indexOf(codigo);
            if (i >= 0) {
                importes[size_t(i)] += importe;
            } else {
                codigos << codigo;
                importes.push_back(importe);
            }
        }
        if (codigos.isEmpty())
            corta();
    });

    // The amount of each accounting account of the articles.
    QStringList cuentas;
    // Filled in the order of cuentas, so both share the same index.
    std::vector<vb::Moneda> importesCuenta;
    paso([&] {
        // Grouping gives each account once, which yields one line per account. Articles with a
        // null account are left out here, so their amounts reach neither side of the entry.
        QString sql = QStringLiteral("select cuentacontableC from v_ma_articulos ") + QStringLiteral("where (") +
                      ArmaCondicionLista(QStringLiteral(" idarticulo "), QStringLiteral("="), codigos,
                                         QStringLiteral(" OR "), QStringLiteral("'"), false, false) +
                      QStringLiteral(") and not cuentacontableC is null group by cuentacontableC");
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        while (!rs.EOF_()) {
            cuentas << CampoTexto(rs, "cuentacontableC");
            rs.MoveNext();
        }
        gDB->CierraRecordset(rs);
    });
    // Reads each article again for each account and adds its amount where the accounts match,
    // ignoring case. The number of queries is accounts times articles.
    paso([&] {
        for (const QString& cuenta : cuentas) {
            vb::Moneda suma;
            for (qsizetype i = 0; i < codigos.size(); ++i) {
                QString sql = QStringLiteral("select cuentacontableC, costo from v_ma_articulos where idarticulo=") +
                              Texto(codigos[i]);
                ado::Recordset rs;
                gDB->AbrirRecordset(sql, rs);
                if (ado::HayFila(rs) && CampoTexto(rs, "cuentacontableC").compare(cuenta, Qt::CaseInsensitive) == 0)
                    suma += importes[size_t(i)];
                gDB->CierraRecordset(rs);
            }
            importesCuenta.push_back(suma);
        }
    });

    // The lines. A negative account amount goes, positive, on the motive
    // line's usual side; so does the total's, on the accounts' usual side,
    // so that the debits always equal the credits.
    const QString ladoMotivo = EsDebito ? QStringLiteral("D") : QStringLiteral("H");
    const QString ladoCuentas = EsDebito ? QStringLiteral("H") : QStringLiteral("D");
    // Summed from the accounts and not from the articles, so that the motive line balances exactly
    // what the account lines carry.
    vb::Moneda total;
    for (const vb::Moneda& importe : importesCuenta)
        total += importe;
    std::vector<Linea> lineas;
    // A working copy: the caller's Secuencia moves only when the text is complete.
    qint16 secuencia = Secuencia;
    const vb::Moneda cero;
    // The motive line goes first, since the heading amount is read from it. With EsDebito and
    // accounts of 100 and -30, the total is 70: the motive gets D 70, the first account H 100 and
    // the second D 30, so both sides add up to 100.
    lineas.push_back({cuentaMotivo, secuencia, total < cero ? ladoCuentas : ladoMotivo, total < cero ? -total : total});
    // The second bound matters when a step was skipped or failed, for then there may be fewer
    // amounts than accounts.
    for (size_t i = 0; i < size_t(cuentas.size()) && i < importesCuenta.size(); ++i) {
        // Advances for each account, even one whose zero amount is skipped later, so saved
        // sequences may have gaps.
        ++secuencia;
        const vb::Moneda importe = importesCuenta[i];
        lineas.push_back({cuentas[qsizetype(i)], secuencia, importe < cero ? ladoMotivo : ladoCuentas,
                          importe < cero ? -importe : importe});
    }
    // The motive line's amount, already without sign, repeated in each inserted row.
    const vb::Moneda cabImporte = lineas.front().importe;

    // One statement per line with an amount.
    QString texto;
    paso([&] {
        // The word "Null" goes in unquoted, as the SQL null; quoted it would be stored as text.
        const QString unidad = Es(gUnidadNegocio, "Null") ? gUnidadNegocio : Texto(gUnidadNegocio);
        const QString caja = vb::Trim(gCaja).isEmpty()
                                 ? QStringLiteral("NULL")
                                 : QStringLiteral("'") + gFunciones->TextoSQL(vb::Trim(gCaja), 4) + QStringLiteral("'");
        // Taken once, so that all the lines carry the same recording time.
        const QString ahora = gDB->SQLValue(vb::Variant::Fecha(vb::Now()), QStringLiteral("'")).toString();
        // Identifies the document's rows. Account and side are added to it for each line, and the
        // same condition serves the search and the update.
        const QString claveDocumento = QStringLiteral(" WHERE TC = '") + gFunciones->TextoSQL(TC, 4) +
                                       QStringLiteral("' AND SUCURSAL = ") + Texto(Suc) + QStringLiteral(" AND NUMERO = ") +
                                       Texto(Nro) + QStringLiteral(" AND LETRA = ") + Texto(Letra);
        // Set only by an insert, so a text made only of updates, or an empty one, claims no
        // number.
        bool nuevaLinea = false;
        for (const Linea& linea : lineas) {
            // Negative amounts were already turned positive, so this drops the lines of zero. If
            // every line is zero, the text stays empty.
            if (linea.importe <= cero)
                continue;
            const QString clave = claveDocumento + QStringLiteral(" AND CUENTA = ") + Texto(linea.cuenta) +
                                  QStringLiteral(" AND [DEBE-HABER] = ") + Texto(linea.lado);
            // Row by row, an earlier row may have saved this account and side already; its line
            // grows instead of being repeated. A stored 50 and a new 20 leave 70. The search sees
            // only saved lines, so each row's text must be run before the next one is built.
            if (SoloRegistro != 0) {
                ado::Recordset rs;
                QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock) ") + clave;
                gDB->AbrirRecordset(sql, rs);
                const bool guardada = ado::HayFila(rs);
                gDB->CierraRecordset(rs);
                if (guardada) {
                    texto += QStringLiteral("\r\nUPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ") + Numero(linea.importe) +
                             clave;
                    continue;
                }
            }
            // The list is shared across the program; without clearing it, the previous line's
            // fields would be inserted again.
            gCamposValores.clear();
            // Values must arrive already written as SQL, quotes included, as Texto and Numero
            // leave them.
            const auto agrega = [](const char* campo, const QString& valor) {
                gCamposValores.push_back({QString::fromLatin1(campo), valor});
            };
            agrega("Cuenta", Texto(linea.cuenta));
            agrega("Secuencia", Texto(QString::number(linea.secuencia)));
            agrega("Mes_Operativo", Texto(mes));
            // The number is held as a double. The cast to an integer keeps it from being written
            // with an exponent, as 1234567 would be by the default format.
            agrega("[Numero Asiento]", Texto(QString::number(qint64(NroAsientoStock))));
            agrega("Fecha", Texto(fecha));
            agrega("FechaSubDiario", Texto(fecha));
            agrega("Detalle", Texto(detalle));
            agrega("TC", Texto(TC));
            agrega("SUCURSAL", Texto(Suc));
            agrega("NUMERO", Texto(Nro));
            agrega("LETRA", Texto(Letra));
            agrega("PERIODO", Texto(periodo));
            agrega("Tipo_Reg", Texto(tipoReg));
            agrega("[DEBE-HABER]", Texto(linea.lado));
            agrega("FechaHora_Grabacion", ahora);
            agrega("USUARIO_LOGEADO", Texto(gUsuarioLogeado));
            agrega("Importe", Numero(linea.importe));
            agrega("Moneda", QStringLiteral("'   1'"));
            agrega("Cotizacion", QStringLiteral("1"));
            agrega("CABImporte", Numero(cabImporte));
            agrega("CABCuenta", Texto(vb::Trim(cuentaMotivo)));
            agrega("CABNombre", Texto(eMotivoStock));
            agrega("Unegocio", unidad);
            agrega("IdCajas", caja);
            // Only cost entries fill the origin columns; for the other kinds TC and its number
            // already name the source document.
            if (TipoMov == TiposAsientoStock::CostoMercaderiaVendida) {
                agrega("TC_ORIGEN", gDB->SQLValue(gFunciones->TextoSQL(vb::Trim(tcOrigen), 4), QStringLiteral("'"))
                                        .toString());
                agrega("CPTE_ORIGEN", Texto(cpteOrigen));
            }
            QString sentencia = QStringLiteral("INSERT INTO MV_ASIENTOS ");
            ArmaSentenciaInsert(sentencia, gCamposValores, true);
            texto += QStringLiteral("\r\n") + sentencia;
            nuevaLinea = true;
        }
        // The entry's number is claimed with its lines: a second workstation
        // that read the same number fails here (2627) and takes the next.
        if (nuevaLinea && SoloRegistro <= 1)
            texto += QStringLiteral("\r\nINSERT INTO MV_ASIENTOS_NUMEROS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], "
                                    "TC, SUCURSAL, NUMERO, LETRA) VALUES (") +
                     Texto(periodo) + QStringLiteral(", ") + Texto(mes) + QStringLiteral(", ") + Texto(tipoReg) +
                     QStringLiteral(", ") + QString::number(qint64(NroAsientoStock)) + QStringLiteral(", ") +
                     Texto(TC) + QStringLiteral(", ") + Texto(Suc) + QStringLiteral(", ") +
                     Texto(Nro) + QStringLiteral(", ") + Texto(Letra) + QStringLiteral(")");
    });
    // On a stop the text is empty and Secuencia is untouched, but the other reference parameters
    // and the remembered entry number may already have changed.
    if (!sigue || !r.activa())
        return resultado;
    resultado = texto;
    // Leaves the next free sequence for the caller: starting at 1 with two accounts, the lines use
    // 1 to 3 and this returns 4.
    Secuencia = qint16(secuencia + 1);
    return resultado;
}
