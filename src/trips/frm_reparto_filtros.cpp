// The filter sources of the pending-document search (zones with waiting
// documents, the order/other choice, the document types) and the marking of
// every row of the current list.

#include "trips/frm_reparto.h"

#include "data/db_dll.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "trips/lista_documentos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {

// Works on the list's own selection, the state FComprobantes reads back, not on tick marks as
// MarcaTodas does for the two ListViews.
void SeleccionaItems(QListWidget* lista, bool seleccionar)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setSelected(seleccionar);
}

} // namespace

// Fills the zone list with one entry per non-empty IdPalm that has unannulled documents at
// IdReparto -1. IdReparto is fixed by the filter, so grouping by it too splits no zone.
void frmReparto::CargarZonasPendientes()
{
    LstZonaPendiente->clear();
    LstZonaPendiente->setViewMode(QListView::ListMode);
    QString sql = QStringLiteral("SELECT     IdPalm, IdReparto, COUNT(IDCOMPROBANTE) AS CPTE FROM V_MV_CPTE ")
        + QStringLiteral(" WHERE     (IdReparto = - 1) AND (TC IN ('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP')) "
                         "AND (ANULADA = 0) AND (IdPalm <> '') ")
        + QStringLiteral(" GROUP BY IdPalm, IdReparto ");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    // The list was cleared before the query, so with nothing waiting it stays empty rather than
    // showing old zones.
    if (rs.BOF() && rs.EOF_())
        return;
    QStringList zonas;
    while (!rs.EOF_()) {
        // Zone "12" with 5 documents reads "12  (5)". LstZonaPendiente_DblClick cuts at the two
        // blanks and parenthesis, so both must change together.
        zonas << gFunciones->ValorCampo(rs[QStringLiteral("IdPalm")].Value()).toString() + QStringLiteral("  (")
                + gFunciones->ValorCampo(rs[QStringLiteral("Cpte")].Value()).toString() + QStringLiteral(")");
        rs.MoveNext();
    }
    LstZonaPendiente->addItems(zonas);
}

void frmReparto::CargarComboTCs()
{
    cboTCs->clear();
    cboTCs->addItem(QStringLiteral("Notas de Pedido"));
    cboTCs->addItem(QStringLiteral("Otros Comprobantes"));
    cboTCs->setCurrentIndex(0);
    cboTCs->setVisible(UsaPedidos);
}

// Builds the list from the last four characters of each selected item, trimmed. With FC and NC
// selected the result is " ('FC','NC')", or " ('FC,NC')" for ParaCrystal, where one pair of
// apostrophes encloses the whole list.
QString frmReparto::FComprobantes(bool ParaCrystal)
{
    QStringList codigos;
    for (int i = 0; i < LstCpte->count(); ++i) {
        const QListWidgetItem* item = LstCpte->item(i);
        if (!item->isSelected())
            continue;
        // The code goes between apostrophes in either form: escaped.
        const QString codigo = gFunciones->TextoSQL(vb::Right(item->text(), 4).trimmed());
        codigos << (ParaCrystal ? codigo : QStringLiteral("'") + codigo + QStringLiteral("'"));
    }
    const QString lista = codigos.join(QLatin1Char(',')).trimmed();
    // Nothing selected gives an empty string, not "()", which SQL would reject after IN.
    if (lista.isEmpty())
        return {};
    return ParaCrystal ? QStringLiteral(" ('") + lista + QStringLiteral("')")
                       : QStringLiteral(" (") + lista + QStringLiteral(")");
}

void frmReparto::LstZonaPendiente_DblClick()
{
    Evento("LstZonaPendiente_DblClick", [this] {
        const QListWidgetItem* item = LstZonaPendiente->currentItem();
        if (!item)
            return;
        QString zona = item->text();
        // The last match is the count, even if the zone holds the same mark: "Norte  (B)  (12)"
        // gives "Norte  (B)". Text without it is taken whole.
        const qsizetype corte = zona.lastIndexOf(QStringLiteral("  ("));
        if (corte >= 0)
            zona = zona.left(corte);
        CampoPorDataField(QStringLiteral("Zona_Desde"))->setText(zona);
        CampoPorDataField(QStringLiteral("OBSERVACIONES"))->setText(zona);
        // Run last, once both boxes hold the chosen zone.
        CmdCargarCptes_Click();
    });
}

void frmReparto::MarcarTodos()
{
    // Only the tab in view is touched; tabs past the third have nothing to mark.
    switch (SSTab1->currentIndex()) {
    case 0:
        ListView1->MarcaTodas(true);
        break;
    case 1:
        ListView2->MarcaTodas(true);
        break;
    case 2:
        SeleccionaItems(LstCpte, true);
        break;
    default:
        break;
    }
}

void frmReparto::DesmarcarTodos()
{
    switch (SSTab1->currentIndex()) {
    case 0:
        ListView1->MarcaTodas(false);
        break;
    case 1:
        // The count is tested first, so an empty list asks nothing. Any answer but Yes leaves the
        // ticks as they were.
        if (ListView2->ListItems().Count() > 0
            && vb::MsgBox(QStringLiteral("Esta seguro que desea quitarle la fecha de Entrega de los comprobantes "
                                         "seleccionados?"),
                          vb::vbYesNo + vb::vbQuestion, QStringLiteral("Atención"))
                == vb::vbYes)
            ListView2->MarcaTodas(false);
        break;
    case 2:
        SeleccionaItems(LstCpte, false);
        break;
    default:
        break;
    }
}
