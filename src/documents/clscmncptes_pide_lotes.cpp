// ClsCmnCptes: the prompts a document window uses to ask for the serials,
// lots and positions of one line. Each call uses a fresh dialog.

#include "documents/clscmncptes.h"

#include "data/db_dll.h"
#include "documents/frm_carga_lotesy_series.h"
#include "documents/frm_lotey_posicion.h"
#include "documents/grilla_texto.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QLabel>
#include <memory>

namespace {

// CuentaLotesEnGrilla reads the lot list of a row from column 24 and its quantity list from column
// 25, whatever the second name suggests.
constexpr long kColLotes = 24;
constexpr long kColSeries = 25;

// Shared by the three prompts, so an error in PidePosicionLote or PideSerieLote_Salidas is also
// reported under the label PideSerieLote.
errores::Rutina RutinaPide()
{
    return errores::Rutina([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("PideSerieLote"));
    });
}

// The label is looked up by object name at run time: renaming it in the form still compiles, but
// findChild then gives null.
QLabel* Etiqueta(QDialog& dialogo)
{
    return dialogo.findChild<QLabel*>(QStringLiteral("lblArticulo"));
}

} // namespace

void ClsCmnCptes::PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt,
                                const QString& LoteAnt, bool Serie, bool Lote, bool Talle, QString& SerieNvo,
                                QString& LoteNvo)
{
    // Zero quantity empties both results without opening a dialog; a negative quantity still
    // prompts.
    if (Cantidad == 0) {
        SerieNvo.clear();
        LoteNvo.clear();
        return;
    }
    // Declared outside the steps because each one uses it; the dialog must outlive exec for its
    // lists to be read afterwards.
    std::unique_ptr<FrmCargaLotesySeries> f;
    errores::Rutina r = RutinaPide();
    r.paso([&] {
        f = std::make_unique<FrmCargaLotesySeries>();
        f->Cantidad = Cantidad;
        f->EsSerie = Serie;
        f->EsLote = Lote;
        f->EsTalle = Talle;
        f->Articulo = Articulo;
        f->SeriesAnteriores = SerieAnt;
        f->LotesAnteriores = LoteAnt;
    });
    // The caption is set after CargaDatos, so it has the last word over whatever that call leaves
    // in the label.
    r.paso([&] {
        f->CargaDatos();
        Etiqueta(*f)->setText(Articulo);
    });
    r.paso([&] { f->exec(); });
    r.paso([&] {
        // A cancelled dialog gives back what the line held.
        if (f->result() == QDialog::Accepted) {
            SerieNvo = f->Series.trimmed();
            LoteNvo = f->Lotes.trimmed();
        } else {
            SerieNvo = SerieAnt.trimmed();
            LoteNvo = LoteAnt.trimmed();
        }
    });
}

// Cantidad and Deposito are both input and output. Unlike PideSerieLote, a zero quantity leaves
// the two result lists as the caller passed them.
void ClsCmnCptes::PideSerieLote_Salidas(const GrillaTexto& Grilla, const QString& Articulo,
                                        const QString& Descripcion, double& Cantidad, QString& Deposito,
                                        const QString& SeriesLoteAnt, const QString& CantidadANT, bool Lote,
                                        bool Serie, bool Talle, bool MostrarForm, QString& SeriesLoteNvo,
                                        QString& CantidadesNvo)
{
    std::unique_ptr<FrmCargaLotesySeries> f;
    errores::Rutina r = RutinaPide();
    bool sigue = true;
    r.paso([&] {
        // The default is filled in before the quantity is tested, so the caller receives a deposit
        // even when nothing is asked. A deposit of blanks counts as given.
        if (Deposito.isEmpty())
            Deposito = Cfg(QStringLiteral("DepositoDefault"), QStringLiteral("DATOS"));
        sigue = Cantidad != 0;
    });
    // A return inside a step leaves only that step, hence the flag.
    if (!sigue)
        return;
    r.paso([&] {
        f = std::make_unique<FrmCargaLotesySeries>();
        f->Cantidad = Cantidad;
        f->Articulo = Articulo;
        f->EsConsultaDeSerieLote = true;
        f->EsLote = Lote;
        f->EsSerie = Serie;
        f->EsTalle = Talle;
        // Only the dialog's copy is trimmed and prepared for SQL; the caller's Deposito stays as
        // it was.
        f->Deposito = gFunciones->TextoSQL(Deposito.trimmed(), 4);
        // In this mode Lotes carries the lots or serials and Series carries their quantities; the
        // results are read back the same way round.
        f->Lotes = SeriesLoteAnt;
        f->Series = CantidadANT;
    });
    // The totals cover every grid row of the article, including the line being edited if it is
    // already there.
    r.paso([&] {
        QString lotes, cantidades;
        CuentaLotesEnGrilla(Grilla, Articulo, lotes, cantidades);
        f->LotesExistentes = lotes;
        f->SeriesExistentes = cantidades;
    });
    r.paso([&] {
        f->CargaDatos();
        Etiqueta(*f)->setText(Articulo + QStringLiteral(" - ") + Descripcion);
    });
    r.paso([&] { f->MostrarForm = MostrarForm; });
    // Without showing the form, the accept handler is called directly, so the results come from
    // the same code as a pressed button.
    r.paso([&] {
        if (MostrarForm)
            f->exec();
        else
            f->CmdAceptar_Click();
    });
    // The result of exec is not consulted: the fields are copied back however the dialog was
    // closed, and Cantidad takes the dialog's figure.
    r.paso([&] {
        SeriesLoteNvo = f->Lotes;
        CantidadesNvo = f->Series;
        Cantidad = f->Cantidad;
    });
}

void ClsCmnCptes::CuentaLotesEnGrilla(const GrillaTexto& Grilla, const QString& Articulo, QString& LotesEnGrid,
                                      QString& CantidadesEnGrid)
{
    LotesEnGrid.clear();
    CantidadesEnGrid.clear();
    // |a|b| and |c| join to |a|b|c|: a later cell loses its leading "|".
    auto suma = [](QString& lista, const QString& celda) { lista += lista.isEmpty() ? celda : celda.mid(1); };
    // Row 0 is never read.
    for (long fila = 1; fila < Grilla.Rows(); ++fila) {
        // Case is ignored but blanks count: "ab1" matches "AB1", while "AB1 " does not.
        if (Grilla.TextMatrix(fila, 0).compare(Articulo, Qt::CaseInsensitive) != 0)
            continue;
        // An empty cell adds nothing: "|a|", "" and "|b|" give "|a|b|". A later cell loses its
        // first character whatever it is, so it must start with "|". Lots and quantities stay
        // paired by position only if both cells of a row hold equally many entries.
        suma(LotesEnGrid, Grilla.TextMatrix(fila, kColLotes));
        suma(CantidadesEnGrid, Grilla.TextMatrix(fila, kColSeries));
    }
}

// Follows the same course as PideSerieLote, with positions in place of serials and the unit and
// deposit passed on as well.
void ClsCmnCptes::PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                                   const QString& Deposito, const QString& PosicionAnt, const QString& LoteAnt,
                                   bool Posicion, bool Lote, QString& PosicionNVO, QString& LoteNvo)
{
    if (Cantidad == 0) {
        PosicionNVO.clear();
        LoteNvo.clear();
        return;
    }
    std::unique_ptr<FrmLoteyPosicion> f;
    errores::Rutina r = RutinaPide();
    r.paso([&] {
        f = std::make_unique<FrmLoteyPosicion>();
        f->Cantidad1 = Cantidad;
        // One earlier list is enough to set this, and the test is made before trimming, so a list
        // of blanks counts too.
        f->EsConsultaDePosicionLote = !PosicionAnt.isEmpty() || !LoteAnt.isEmpty();
        f->EsPosicion = Posicion;
        f->EsLote = Lote;
        f->IUNIDAD = IdUnidad;
        f->Articulo = Articulo;
        f->Deposito = Deposito;
        f->PosicionesAnteriores = PosicionAnt;
        f->LotesAnteriores = LoteAnt;
    });
    r.paso([&] {
        f->CargaDatos();
        f->EtiquetaArticulo().setText(Articulo);
    });
    r.paso([&] { f->exec(); });
    r.paso([&] {
        // A cancelled dialog gives back what the line held.
        if (f->Aceptada()) {
            PosicionNVO = f->Posiciones.trimmed();
            LoteNvo = f->Lotes.trimmed();
        } else {
            PosicionNVO = PosicionAnt.trimmed();
            LoteNvo = LoteAnt.trimmed();
        }
    });
}
