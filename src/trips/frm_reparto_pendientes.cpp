// The pool of documents pending delivery: the search by the window's
// filters, the rows of the two document lists, the salesmen filter, and the
// ticked documents' figures against the vehicle's capacity.

#include "trips/frm_reparto.h"

#include "common/dll_display.h"
#include "common/fecha_servidor.h"
#include "common/formatos.h"
#include "controls/utildex.h"
#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "data/fechas_base.h"
#include "documents/numeracion.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "startup/configuracion.h"
#include "trips/aviso_espera.h"
#include "trips/cifras_carga.h"
#include "trips/consulta_pendientes.h"
#include "trips/lista_documentos.h"
#include "trips/ventana_vb.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <optional>
#include <unordered_map>

using namespace ventana_vb;

namespace {

// Colour values keep blue in the high byte and red in the low one: kNaranja 0x80C0FF splits into
// blue 0x80 = 128, green 0xC0 = 192 and red 0xFF = 255. A value copied in web order would swap red
// and blue.
constexpr int kVerde = 0x00C000;     // RGB 0, 192, 0
constexpr int kNaranja = 0x80C0FF;   // RGB 255, 192, 128
constexpr int kRojo = 0x0000FF;      // RGB 255, 0, 0
constexpr int kNegro = 0x000000;
constexpr int kBlanco = 0xFFFFFF;
constexpr int kVerdeClaro = 0x00FF00;  // the room-left boxes' design text
constexpr int kAzulParcial = 0x8C4600;  // RGB 0, 70, 140

// One column of the lists. The title goes through QLatin1String, so it must stay within Latin-1.
struct Columna {
    const char* titulo;
    int equis;  // width in letters "X"
};

// Compares the whole text without trimming, so "si" counts as yes, while an empty value or "SI "
// with a trailing space counts as no.
bool EsSI(const QString& valor)
{
    return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Reads from the row the recordset stands on and never moves it. The field passes through
// ValorCampo before it becomes text, and the fillers below rely on this single road so that their
// cells agree.
QString Valor(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorCampo(rs[campo].Value()).toString();
}

vb::Moneda Importe(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorMoneda(gFunciones->ValorCampo(rs[campo].Value()));
}

// A new row at the end of the list, ticked or not.
ElementoLista NuevaFila(errores::Rutina& r, ListaDocumentos* lista, bool Marcar)
{
    // The row is added in one step and ticked in another, under the caller's routine, which
    // therefore decides what a failure in either means for the rest of the row.
    ElementoLista fila;
    r.paso([&] { fila = lista->ListItems().Add(); });
    r.paso([&] { fila.setChecked(Marcar); });
    return fila;
}

// Positions 1 to 15 of a document row; the partial row shows its stock
// row's complement and date instead of the document's.
void EscribeDocumento(errores::Rutina& r, ElementoLista& fila, ado::Recordset& rs, ado::Recordset* parcial)
{
    r.paso([&] { fila.setSubItems(1, Valor(rs, "TC")); });
    r.paso([&] {
        if (parcial)
            fila.setSubItems(2, QStringLiteral("  > ") + Valor(rs, "IdComprobante") + QStringLiteral(" ")
                                    + Valor(*parcial, "IdComplemento"));
        else
            fila.setSubItems(2, Valor(rs, "IdComprobante"));
    });
    r.paso([&] { fila.setSubItems(3, Valor(rs, "fecha")); });
    r.paso([&] { fila.setSubItems(4, Valor(rs, "Cuenta")); });
    r.paso([&] { fila.setSubItems(5, Valor(rs, "Nombre")); });
    // The quantity is a fixed "0" under a column that Encolumnar gives width 0. The position must
    // still be filled and counted, because later cells are addressed by number.
    r.paso([&] { fila.setSubItems(6, QStringLiteral("0")); });
    r.paso([&] { fila.setSubItems(7, Valor(rs, "Domicilio")); });
    r.paso([&] { fila.setSubItems(8, Valor(rs, "Localidad")); });
    // The column titled "Zona" takes its text from IdPalm.
    r.paso([&] { fila.setSubItems(9, Valor(rs, "IdPalm")); });
    r.paso([&] { fila.setSubItems(10, Valor(rs, "IdVendedor")); });
    // Column 11 carries the delivery date: the stock row's own date for a partial delivery,
    // otherwise the document's FechaEstInicio.
    r.paso([&] { fila.setSubItems(11, parcial ? Valor(*parcial, "fecha") : Valor(rs, "FechaEstInicio")); });
    r.paso([&] { fila.setSubItems(12, Valor(rs, "IdDeposito")); });
    r.paso([&] { fila.setSubItems(13, Valor(rs, "Unegocio_Destino")); });
    r.paso([&] { fila.setSubItems(14, Valor(rs, "Importe")); });
    r.paso([&] { fila.setSubItems(15, Valor(rs, "Condicion")); });
}

// Position 16: the payment state from the document's balance.
void EscribeEstado(errores::Rutina& r, ElementoLista& fila, ado::Recordset& rs)
{
    // The unpaid state is written before the balance is read, in a step of its own, so a row whose
    // balance cannot be read already shows a state.
    r.paso([&] {
        fila.setSubItems(16, QStringLiteral("IMPAGO"));
        fila.setSubItemForeColor(16, kRojo);
    });
    r.paso([&] {
        const vb::Moneda saldo = Importe(rs, "Saldo");
        // With a document of 100, a balance of 0 or below gives PAGO, 40 gives PAGO PARCIAL and
        // 100 gives IMPAGO. The second test is for difference only, so a balance above the total
        // also reads as partly paid.
        if (saldo <= vb::Moneda()) {
            fila.setSubItems(16, QStringLiteral("PAGO"));
            fila.setSubItemForeColor(16, kVerde);
        } else if (saldo != Importe(rs, "ImporteComprobante")) {
            fila.setSubItems(16, QStringLiteral("PAGO PARCIAL"));
            fila.setSubItemForeColor(16, kNaranja);
        } else {
            fila.setSubItems(16, QStringLiteral("IMPAGO"));
            fila.setSubItemForeColor(16, kRojo);
        }
    });
}

// Shared error handler of the search and of the ticked totals. The search passes true because its
// button may be disabled when the error arrives; the count passes false since it never touches the
// button. The waiting sign is closed before TrataError is called.
int ManejaErrorPool(frmReparto* ventana, const vb::ErrorVB& error, bool habilitaBoton)
{
    if (habilitaBoton)
        ventana->CmdCargarCptes->setEnabled(true);
    gDisplay->CartelCerrar();
    return gFunciones->TrataError(error, std::nullopt, QStringLiteral("Cargar Clientes"));
}

// The free stock rows of the listed documents, read in groups instead of one
// query per document; the rows of each document keep their order. A partial
// delivery is one row of the list whatever lines it moved: the first stock
// row of each complement stands for it (the save ties the complement whole).
struct StockLibre {
    // The recordsets stay open after Lee, because the search comes back to their rows by position.
    // Each entry of porDocumento is a pair: index in tramos, then the row's position within that
    // recordset.
    std::vector<ado::Recordset> tramos;
    std::unordered_map<QString, std::vector<std::pair<std::size_t, long>>> porDocumento;

    void Lee(const std::vector<QStringList>& documentos)
    {
        // Declared outside the loop over groups, so a delivery is recognised as already seen even
        // if its document turns up in two groups.
        QSet<QString> vistas;
        for (const auto& tramo : TramosDeDocumentos(documentos)) {
            QString sql = SentenciaStockLibre(tramo);
            ado::Recordset rs;
            gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenStatic, ado::adLockReadOnly, -1, true);
            // The index is taken before the push, and a group without rows is pushed too, so index
            // n always names the recordset just read.
            const std::size_t n = tramos.size();
            tramos.push_back(rs);
            if (rs.EOF_())
                continue;
            // The three columns are looked up once per group; afterwards each Value() reads
            // whichever row the recordset stands on.
            const ado::Field tc = rs["TC"];
            const ado::Field id = rs["IdComprobante"];
            const ado::Field complemento = rs["IdComplemento"];
            // Positions start at 1, as AbsolutePosition does, and advance over skipped rows too.
            // If rows 1 and 2 are complement 5 of a document and row 3 is its complement 6, the
            // stored positions are 1 and 3.
            for (long posicion = 1; !rs.EOF_(); rs.MoveNext(), ++posicion) {
                const QString documento = ClaveDocumento(gFunciones->ValorCampo(tc.Value()).toString(),
                                                         gFunciones->ValorCampo(id.Value()).toString());
                // The complement is trimmed for this key only, so the same number padded
                // differently counts as one delivery. The text shown later in the list comes from
                // the field itself.
                const QString entrega = documento + QLatin1Char('|')
                                        + gFunciones->ValorCampo(complemento.Value()).toString().trimmed();
                if (vistas.contains(entrega))
                    continue;
                vistas.insert(entrega);
                porDocumento[documento].push_back({n, posicion});
            }
        }
    }
};

// The search's rows written straight into the list: its columns are looked
// up once for the whole result, a date shared by many rows is written as
// text once, and each row reaches the list whole. It writes what
// CargarList1 and CargarListParcial write; a row it cannot write (a missing
// value, a column of another type) is left to them.
class FilasPendientes {
public:
    // Either all sixteen columns are found or campos_ stays empty, which directas() reports and
    // which sends every row to the step-by-step fillers. The recordset is not moved here.
    FilasPendientes(ado::Recordset& rs, ListaDocumentos* lista) : lista_(lista)
    {
        // The order of these names must match the enum below, since campos_ is indexed by it. A
        // name inserted in only one of the two would shift every later cell without raising an
        // error.
        const char* const nombres[] = {"TC",         "IdComprobante", "fecha",     "Cuenta",           "Nombre",
                                       "Domicilio",  "Localidad",     "IdPalm",    "IdVendedor",       "FechaEstInicio",
                                       "IdDeposito", "Unegocio_Destino", "Importe", "Condicion",        "Saldo",
                                       "ImporteComprobante"};
        // Columns a search without one of them, or a list laid out with
        // fewer columns, take the step-by-step road.
        if (lista->ColumnHeaders().Count() < kColumnas)
            return;
        try {
            for (const char* nombre : nombres)
                campos_.push_back(rs[nombre]);
        } catch (const vb::ErrorVB&) {
            // Names found before the missing one are dropped as well, so a half-filled vector is
            // never indexed.
            campos_.clear();
        }
    }

    bool directas() const { return !campos_.empty(); }

    // The search builds its stock key from these two texts, so they must agree with the ones
    // StockLibre::Lee gives to ClaveDocumento.
    QString TC() { return Texto(campos_[kTC].Value()); }
    QString IdComprobante() { return Texto(campos_[kId].Value()); }

    // A document row (`parcial` null) or a partial row, unticked and ticked
    // as the list fillers add them.
    void Agrega(ado::Field* idComplemento, ado::Field* fechaParcial)
    {
        // The two pointers go together: both null for a document, both set for a partial row. Only
        // idComplemento is tested, so passing it without fechaParcial would dereference a null
        // pointer.
        const bool parcial = idComplemento != nullptr;
        // All texts and colours are gathered before the list is touched. A field that throws
        // midway therefore leaves no half row behind, and the caller can write the same row again
        // through CargarList1 or CargarListParcial without duplicating it.
        QStringList celdas;
        celdas.reserve(kColumnas);
        const QString tc = Texto(campos_[kTC].Value());
        // The empty first cell is position 0, the row's own text; it makes the index in celdas
        // equal to the SubItems number used by the other fillers.
        celdas << QString() << tc;
        if (parcial)
            celdas << QStringLiteral("  > ") + Texto(campos_[kId].Value()) + QLatin1Char(' ')
                          + Texto(idComplemento->Value());
        else
            celdas << Texto(campos_[kId].Value());
        celdas << Texto(campos_[kFecha].Value()) << Texto(campos_[kCuenta].Value())
               << Texto(campos_[kNombre].Value()) << QStringLiteral("0") << Texto(campos_[kDomicilio].Value())
               << Texto(campos_[kLocalidad].Value()) << Texto(campos_[kZona].Value())
               << Texto(campos_[kVendedor].Value())
               << (parcial ? Texto(fechaParcial->Value()) : Texto(campos_[kFechaEntrega].Value()))
               << Texto(campos_[kDeposito].Value()) << Texto(campos_[kDestino].Value())
               << Texto(campos_[kImporte].Value()) << Texto(campos_[kCondicion].Value());
        QString estado;
        int color = kRojo;
        // Same three cases as EscribeEstado; a change to one must be made in the other, or rows of
        // one search would show different states depending on the road they took.
        const vb::Moneda saldo = Importe(campos_[kSaldo]);
        if (saldo <= vb::Moneda()) {
            estado = QStringLiteral("PAGO");
            color = kVerde;
        } else if (saldo != Importe(campos_[kImporteComprobante])) {
            estado = QStringLiteral("PAGO PARCIAL");
            color = kNaranja;
        } else {
            estado = QStringLiteral("IMPAGO");
        }
        std::vector<int> colores;
        if (parcial) {
            // A partial row keeps its document's payment state and adds the complement, for
            // example "PAGO | Parcial 2". The state's colour is not used, because the whole row
            // turns blue.
            estado += QStringLiteral(" | Parcial ") + Texto(idComplemento->Value());
            colores.assign(kColumnas, kAzulParcial);
        } else {
            // A delivery note shows no state; its cell keeps the colour.
            if (tc.compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0)
                estado.clear();
            // Only the state cell gets a colour of its own, as in CargarList1. The -1 entries
            // stand for the cells that CargarList1 leaves uncoloured.
            colores.assign(kColumnas, -1);
            colores[kColumnas - 1] = color;
        }
        celdas << estado;
        // The last argument is the tick: partial rows enter ticked and documents unticked, the
        // same values the search passes to the fallback fillers.
        lista_->ListItems().Add(std::move(celdas), std::move(colores), parcial);
    }

private:
    // Indexes into campos_, not list positions: kImporte is 12 here but lands in cell 14. kZona is
    // the IdPalm field and kFechaEntrega is FechaEstInicio.
    enum {
        kTC, kId, kFecha, kCuenta, kNombre, kDomicilio, kLocalidad, kZona, kVendedor, kFechaEntrega, kDeposito,
        kDestino, kImporte, kCondicion, kSaldo, kImporteComprobante
    };
    // Position 0 plus the sixteen cells the fillers write. It is also the least number of headers
    // the list must have for the direct road.
    static constexpr int kColumnas = 17;

    // The field's value as the list fillers write it; a date is turned
    // into text once per distinct date.
    QString Texto(const vb::Variant& valor)
    {
        // The key is the full serial number, so two values share a text only when day and time are
        // both equal.
        if (valor.tipo() == vb::Variant::Tipo::Date) {
            const double serial = valor.toDouble();
            auto it = fechas_.find(serial);
            if (it == fechas_.end())
                it = fechas_.emplace(serial, valor.toString()).first;
            return it->second;
        }
        if (valor.tipo() == vb::Variant::Tipo::Currency)
            return TextoMonedaLista(valor.toMoneda());
        return gFunciones->ValorCampo(valor).toString();
    }

    static vb::Moneda Importe(const ado::Field& campo)
    {
        return gFunciones->ValorMoneda(gFunciones->ValorCampo(campo.Value()));
    }

    // The list is borrowed and must outlive this object. The field handles follow the search's
    // recordset, so Agrega writes whichever row that recordset stands on.
    ListaDocumentos* lista_;
    std::vector<ado::Field> campos_;
    std::unordered_map<double, QString> fechas_;
};

} // namespace

// ---------------------------------------------------------------- columns and rows

void frmReparto::Encolumnar(ListaDocumentos* lv)
{
    // The fourteen columns here and the three of despues make seventeen, positions 0 to 16. The
    // row fillers write by number, so moving or inserting a title means changing EscribeDocumento,
    // EscribeEstado and FilasPendientes::Agrega too.
    static const Columna antes[] = {{"", 3},           {"TC  ", 8},      {"Comprobante", 17}, {"Fecha", 10},
                                    {"Cuenta", 10},    {"Razon Social", 18}, {"Cantidad", 0}, {"Domicilio", 15},
                                    {"Localidad", 15}, {"Zona", 15},     {"Vendedor", 5},     {"Fecha Entrega", 18},
                                    {"Deposito", 10},  {"DESTINO", 10}};
    // Columns that appear only when the window shows an existing trip. They sit before the last
    // three, which then move from positions 14 to 16 to positions 16 to 18.
    static const Columna viaje[] = {{"TC_ORIGEN", 8}, {"CPTE ORIGEN", 14}};
    static const Columna despues[] = {{"TOTAL", 10}, {"Cond. Vta.", 15}, {"Estado", 20}};
    // Widths are measured with the list's own font and then converted by Tw, so a column of 10
    // takes the room of ten letters X in whatever font the list has.
    const QFontMetrics medida(lv->font());
    auto agrega = [&](const Columna& c) {
        lv->ColumnHeaders().Add(QLatin1String(c.titulo),
                                Tw(medida.horizontalAdvance(QString(c.equis, QLatin1Char('X')))));
    };
    // Rows are cleared along with the headers, so every call empties the list. Tick boxes are
    // offered only while the trip is not an existing one.
    lv->ListItems().Clear();
    lv->setCheckBoxes(!EsViajeExistente);
    lv->ColumnHeaders().Clear();
    for (const Columna& c : antes)
        agrega(c);
    if (EsViajeExistente)
        for (const Columna& c : viaje)
            agrega(c);
    for (const Columna& c : despues)
        agrega(c);
}

// Writes the current row of rs cell by cell into the list of the visible tab. The search uses it
// when the direct road is off or has failed for this row.
void frmReparto::CargarList1(ado::Recordset& rs, bool Marcar)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    ElementoLista fila = NuevaFila(r, SSTab1->currentIndex() == 0 ? ListView1 : ListView2, Marcar);
    EscribeDocumento(r, fila, rs, nullptr);
    EscribeEstado(r, fila, rs);
    r.paso([&] {
        // This must follow EscribeEstado, which would otherwise write the state back. Only the
        // text is emptied, not the colour.
        if (Valor(rs, "TC").compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0)
            fila.setSubItems(16, QString());
    });
}

// rs must stand on the document and rsParcial on the stock row: the cells are a mixture of both,
// and neither recordset is moved here.
void frmReparto::CargarListParcial(ado::Recordset& rs, ado::Recordset& rsParcial, bool Marcar)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    ElementoLista fila = NuevaFila(r, SSTab1->currentIndex() == 0 ? ListView1 : ListView2, Marcar);
    EscribeDocumento(r, fila, rs, &rsParcial);
    EscribeEstado(r, fila, rs);
    r.paso([&] {
        // Appends to what EscribeEstado has just written, so the order of the two matters:
        // "IMPAGO" becomes "IMPAGO | Parcial 3".
        fila.setSubItems(16, fila.SubItems(16) + QStringLiteral(" | Parcial ") + Valor(rsParcial, "IdComplemento"));
    });
    r.paso([&] { fila.setForeColor(kAzulParcial); });
    // Done last so that the blue also replaces the red, orange or green that EscribeEstado gave to
    // cell 16.
    for (int i = 1; i <= 16; ++i)
        r.paso([&] { fila.setSubItemForeColor(i, kAzulParcial); });
}

// This layout differs from CargarList1: the document type is the row's own text, so the number
// sits at position 1 and the date at 2. ObtenerSeleccionados expects type and number at positions
// 1 and 2 and cannot read rows written this way.
void frmReparto::CargarList2(ado::Recordset& rs)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    ElementoLista fila;
    r.paso([&] { fila = ListView2->ListItems().Add(Valor(rs, "TC"), QStringLiteral("A") + Valor(rs, "id")); });
    r.paso([&] { fila.setSubItems(1, Valor(rs, "IdComprobante")); });
    r.paso([&] { fila.setSubItems(2, Valor(rs, "fecha")); });
    r.paso([&] { fila.setSubItems(3, Valor(rs, "Cuenta")); });
    r.paso([&] { fila.setSubItems(4, Valor(rs, "Nombre")); });
    r.paso([&] {
        fila.setSubItems(5, gFunciones->AlinearDerecha(FmtMoneda(Valor(rs, "Importe").trimmed(), kDecimalesConfig, false),
                                                       12));
    });
    // This costs one query per row, since TotalBultos opens its own recordset each time.
    r.paso([&] {
        const qint32 bultos = TotalBultos(Valor(rs, "TC"), Valor(rs, "IdComprobante"));
        fila.setSubItems(6, gFunciones->AlinearDerecha(QString::number(bultos), 12));
    });
    r.paso([&] { fila.setSubItems(7, Valor(rs, "Domicilio")); });
    r.paso([&] { fila.setSubItems(8, Valor(rs, "Localidad")); });
    r.paso([&] { fila.setSubItems(9, Valor(rs, "IdVendedor")); });
    r.paso([&] { fila.setSubItems(10, Valor(rs, "FechaEstInicio")); });
    r.paso([&] { fila.setSubItems(11, Valor(rs, "Deposito")); });
    r.paso([&] { fila.setSubItems(12, Valor(rs, "Unegocio_Destino")); });
}

// Adds up the quantities of one document in the database.
qint32 frmReparto::TotalBultos(const QString& TC, const QString& IdComprobante)
{
    // Both values enter the statement through SQLValue, which is given the quote character; the
    // text around them adds no quotes of its own.
    const QString tc = gDB->SQLValue(vb::Variant(TC), QStringLiteral("'")).toString();
    const QString id = gDB->SQLValue(vb::Variant(IdComprobante), QStringLiteral("'")).toString();
    QString sql = QStringLiteral("Select sum(Cantidad) as Cantidad from V_mv_CpteInsumos where tc = ") + tc
        + QStringLiteral(" and idcomprobante = ") + id;
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    qint32 total = 0;
    // A sum without grouping returns one row even when no line matches, with a null quantity in
    // it, so the end-of-file test does not single out a document without lines.
    if (!rs.EOF_())
        total = vb::CLng(vb::Variant(Importe(rs, "Cantidad")));
    gDB->CierraRecordset(rs);
    return total;
}

// ---------------------------------------------------------------- the search

void frmReparto::CargarCPTE()
{
    // Values shared between steps are declared ahead of them, each with a starting value that
    // still makes sense if its step fails.
    errores::Rutina r([this](const vb::ErrorVB& error) { return ManejaErrorPool(this, error, true); });
    AvisoEspera aviso(qobject_cast<QLabel*>(PicMsg), AvisoEspera::LeyendaCarga());
    bool conNotasDeCredito = false;
    QString fechaDefecto;
    FiltrosPendientes filtros;
    QString sql;
    ado::Recordset rs;
    ListaDocumentos* destino = ListView1;

    r.paso([&] { conNotasDeCredito = EsSI(Cfg(QStringLiteral("IncluirEnRepartoNC"))); });
    r.paso([&] { fechaDefecto = DesdePorDefecto(FechaServidor()); });
    // The first list is laid out again, and so emptied, even when the search is for the second
    // tab.
    r.paso([&] { Encolumnar(ListView1); });
    r.paso([&] {
        QLineEdit* desde = CampoPorDataField(QStringLiteral("FECHA_DESDE"));
        // A date typed by the user is kept; only a blank one is replaced. This precedes the
        // reading of the filters, so the proposed date takes part in the search.
        if (desde->text().trimmed().isEmpty())
            desde->setText(fechaDefecto);
    });
    r.paso([&] {
        filtros.fechaDesde = CampoPorDataField(QStringLiteral("FECHA_DESDE"))->text().trimmed();
        filtros.fechaHasta = CampoPorDataField(QStringLiteral("FECHA_HASTA"))->text().trimmed();
    });
    r.paso([&] { CampoPorDataField(QStringLiteral("Fecha"))->setText(TextoFechaCampo(vb::Date_(), FmtFecha())); });
    r.paso([&] {
        filtros.tipos = FComprobantes(false);
        filtros.chofer = CampoPorDataField(QStringLiteral("CHOFER_Desde"))->text().trimmed();
        filtros.zona = CampoPorDataField(QStringLiteral("Zona_Desde"))->text().trimmed();
        filtros.unegocio = CampoPorDataField(QStringLiteral("UNegocio"))->text().trimmed();
        SeleccionadosLista(*lstVendedores, filtros.vendedores, 4, false);
    });
    // The tab decides first: any tab but the first searches partial deliveries, whatever the combo
    // says. On the first tab, entry 0 means orders only if UsaPedidos is set; with it unset, the
    // same entry searches the other documents.
    r.paso([&] {
        VariantePendientes variante = VariantePendientes::OtrosComprobantes;
        if (SSTab1->currentIndex() != 0)
            variante = VariantePendientes::EntregasParciales;
        else if (cboTCs->currentIndex() == 0 && UsaPedidos)
            variante = VariantePendientes::Pedidos;
        sql = SentenciaPendientes(variante, CondicionPendientes(filtros), conNotasDeCredito);
    });
    r.paso([&] { gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); });
    // The target list is emptied before the result is tested, so a search that finds nothing
    // leaves no rows of the previous one.
    r.paso([&] {
        destino = SSTab1->currentIndex() == 0 ? ListView1 : ListView2;
        destino->ListItems().Clear();
    });
    // Starts as true: if the test itself fails, no row is loaded and saving is not enabled.
    bool vacio = true;
    r.paso([&] { vacio = rs.BOF() && rs.EOF_(); });

    if (!vacio && r.activa()) {
        // The rows reach the list in one insertion when the loop ends, also
        // when an error leaves it early.
        ListaDocumentos::Carga carga(destino);

        FilasPendientes filas(rs, destino);
        StockLibre stock;
        // A first pass gathers type and number of every document, so the stock can be read in
        // groups before any row is written.
        if (IncluyeEntregaParcial) {
            r.paso([&] {
                std::vector<QStringList> documentos;
                documentos.reserve(std::size_t(rs.RecordCount()));
                const ado::Field tc = rs["TC"];
                const ado::Field id = rs["IdComprobante"];
                for (; !rs.EOF_(); rs.MoveNext())
                    documentos.push_back({gFunciones->ValorCampo(tc.Value()).toString(),
                                          gFunciones->ValorCampo(id.Value()).toString()});
                // Back to the first row; without this the filling loop would start at the end and
                // write nothing.
                rs.MoveFirst();
                stock.Lee(documentos);
            });
        }
        // The stock rows' two columns, looked up once per group.
        std::vector<std::optional<std::pair<ado::Field, ado::Field>>> camposParcial(stock.tramos.size());
        // An entry left empty, because a column is missing or the direct road is off, sends that
        // group's partial rows to CargarListParcial.
        if (filas.directas())
            for (std::size_t i = 0; i < stock.tramos.size(); ++i) {
                try {
                    camposParcial[i].emplace(stock.tramos[i]["IdComplemento"], stock.tramos[i]["fecha"]);
                } catch (const vb::ErrorVB&) {
                }
            }
        long total = 0;
        r.paso([&] { total = rs.RecordCount(); });
        long leidos = 0;
        while (r.activa()) {
            bool hayFila = false;
            r.paso([&] { hayFila = !rs.EOF_(); });
            if (!hayFila)
                break;
            // The direct road is tried anew for each row, so one row it cannot write does not slow
            // down the following ones.
            bool directa = false;
            if (filas.directas()) {
                try {
                    filas.Agrega(nullptr, nullptr);
                    directa = true;
                } catch (const vb::ErrorVB&) {
                }
            }
            if (!directa)
                r.paso([&] { CargarList1(rs, false); });
            if (IncluyeEntregaParcial) {
                const std::vector<std::pair<std::size_t, long>>* parciales = nullptr;
                r.paso([&] {
                    const QString tc = filas.directas() ? filas.TC() : Valor(rs, "TC");
                    const QString id = filas.directas() ? filas.IdComprobante() : Valor(rs, "IdComprobante");
                    const auto it = stock.porDocumento.find(ClaveDocumento(tc, id));
                    if (it != stock.porDocumento.end())
                        parciales = &it->second;
                });
                // The partial rows are added right after their document, in stock order, and
                // before the search moves on, since they also read from its current row.
                if (parciales)
                    for (const auto& [tramo, posicion] : *parciales)
                        r.paso([&] {
                            ado::Recordset& parcial = stock.tramos[tramo];
                            // The rows wanted are scattered over the group's recordset, so it is
                            // placed by the stored position rather than walked.
                            parcial.setAbsolutePosition(posicion);
                            if (auto& campos = camposParcial[tramo]) {
                                try {
                                    filas.Agrega(&campos->first, &campos->second);
                                    // Leaves only this step, not the search; it keeps
                                    // CargarListParcial from adding the same row a second time.
                                    return;
                                } catch (const vb::ErrorVB&) {
                                }
                            }
                            CargarListParcial(rs, parcial, true);
                        });
            }
            // If moving on fails, the recordset may still stand on the same row. Stopping here
            // prevents the loop from adding that row without end.
            bool avanzo = false;
            r.paso([&] {
                rs.MoveNext();
                avanzo = true;
            });
            if (!avanzo)
                break;
            aviso.Avanza(++leidos, total);
        }
    }
    if (!vacio) {
        // Runs after the block above has closed, when the pending insertion has already put the
        // rows into the list; earlier there would be nothing to tick. Only the second tab starts
        // with everything ticked.
        r.paso([&] {
            if (SSTab1->currentIndex() == 1)
                MarcarTodos();
        });
        r.paso([&] {
            UtilDex1->SetGrabarEnabled(true);
            UtilDex1->SetCancelarEnabled(true);
            UtilDex1->SetReporteEnabled(true);
        });
    }
    r.paso([&] { gDisplay->CartelCerrar(); });
    r.paso([&] {
        CampoPorDataField(QStringLiteral("FechaEntrega"))->setText(TextoFechaCampo(vb::Date_(), FmtFecha()));
    });
    r.paso([&] {
        // The proposal again: the books used up were told by the command
        // that proposed first (opening, NUEVO), and the save tells it again.
        const SinAvisoDeTalonariosAgotados unaVez;
        AsignarNumeroComprobante();
    });
    r.paso([&] { CmdCargarCptes->setEnabled(true); });
}

void frmReparto::CargarVendedores()
{
    errores::Rutina r([](const vb::ErrorVB& error) {
        return gFunciones->TrataError(error, std::nullopt, QStringLiteral("AsignarDatos"));
    });
    ado::Recordset rs;
    bool hay = false;
    r.paso([&] {
        QString sql = QStringLiteral("select IDVENDEDOR, nombre from V_TA_VENDEDORES order by IDVENDEDOR");
        gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    });
    r.paso([&] { hay = !(rs.BOF() && rs.EOF_()); });
    // With no salesmen found, the entries already in the list are kept.
    if (hay) {
        r.paso([&] { lstVendedores->clear(); });
        r.paso([&] {
            QStringList entradas;
            for (; !rs.EOF_(); rs.MoveNext()) {
                const QString codigo = Valor(rs, "IdVendedor");
                // Code 7 of "Ana" gives "7 - Ana", then a hundred spaces, then the code again as
                // stored. The spaces push the untrimmed copy to the right of the readable text
                // while keeping it inside the entry.
                entradas << vb::Trim(codigo) + QStringLiteral(" - ") + Valor(rs, "Nombre") + vb::Space(100) + codigo;
            }
            lstVendedores->addItems(entradas);
        });
    }
    // Leaves the filter with nothing selected, whether or not the list was refilled.
    r.paso([&] {
        for (int i = 0; i < lstVendedores->count(); ++i)
            lstVendedores->item(i)->setSelected(false);
    });
}

// ---------------------------------------------------------------- ticked totals

void frmReparto::ObtenerSeleccionados(ListaDocumentos* LstControl)
{
    errores::Rutina r([this](const vb::ErrorVB& error) { return ManejaErrorPool(this, error, false); });
    double documentos = 0;
    vb::Moneda kilos;
    vb::Moneda bultos;
    vb::Moneda metros;
    vb::Moneda importe;
    qint64 pendiente = 0;
    std::vector<QStringList> marcadas;
    AvisoEspera aviso;
    // Each read lets the window breathe, and a tick or "Marcar" or
    // "Desmarcar" then starts a newer count: this one leaves the counters
    // to it, so that they always say what is ticked now.
    const quint64 esta = ++recuentos_;
    // If this is count 5 and a tick starts count 6 during a read, recuentos_ becomes 6 and this
    // one no longer matches, so it writes nothing more.
    auto vigente = [&] { return esta == recuentos_; };

    // The old figures disappear before the reads start, so they are not taken for the new ones
    // while the count is running.
    r.paso([&] {
        for (QLabel* etiqueta : {LblCpteSeleccionados, LblKilosSeleccionados, LblBultosSeleccionados,
                                 LblM3Seleccionados, lbltotalimporte})
            etiqueta->setText(QString());
    });
    r.paso([&] {
        // List rows are numbered from 1. All ticks are collected before the first query, so the
        // count works on one fixed selection.
        auto filas = LstControl->ListItems();
        for (long i = 1; i <= filas.Count(); ++i) {
            const ElementoLista fila = filas(i);
            if (fila.Checked())
                marcadas.push_back({fila.SubItems(1), fila.SubItems(2)});
        }
    });
    // The figures of one query over every ticked document, read in groups.
    for (const auto& tramo : TramosDeDocumentos(marcadas)) {
        r.paso([&] {
            QString sql = SentenciaSeleccionados(tramo);
            ado::Recordset rs;
            gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            for (; !rs.EOF_(); rs.MoveNext()) {
                // Counts the rows the query returns, not the ticks.
                documentos += 1;
                kilos += Importe(rs, "kg");
                bultos += Importe(rs, "bl");
                metros += Importe(rs, "m3");
                importe += Importe(rs, "importe");
                pendiente += gFunciones->ValorEntero(rs["Pendiente"].Value());
            }
        });
        // Checked after every group: an error or a newer count ends this one before its partial
        // sums can reach the labels.
        if (!r.activa() || !vigente())
            return;
    }
    // Without a configured unit for packages, the sum of Pendiente replaces the bl sum just built.
    // This waits for the last group because it needs the complete total.
    r.paso([&] {
        if (Cfg(QStringLiteral("UNIDADDEMEDIDA_BL")).isEmpty())
            bultos = vb::Moneda::fromEntero(pendiente);
    });
    // With nothing ticked no group is read, and this shows zeros and the whole capacity as room
    // left.
    if (vigente())
        r.paso([&] { MuestraTotales(documentos, kilos, bultos, metros, importe); });
}

// Writes the totals and the room left in the vehicle. The capacities are read back from their
// labels, so those must be filled before a count is made.
void frmReparto::MuestraTotales(double documentos, const vb::Moneda& kilos, const vb::Moneda& bultos,
                                const vb::Moneda& metros, const vb::Moneda& importe)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { LblCpteSeleccionados->setText(vb::TextoDouble(documentos)); });
    r.paso([&] { LblKilosSeleccionados->setText(TextoKilos(kilos)); });
    r.paso([&] { LblBultosSeleccionados->setText(vb::TextoDouble(bultos.toDouble())); });
    r.paso([&] { LblM3Seleccionados->setText(TextoMetros(metros)); });
    r.paso([&] { lbltotalimporte->setText(TextoImporte(importe.toString())); });
    // Room left is capacity minus load: 1000 kg of capacity with 1200 kg ticked gives -200, which
    // the loop below paints as an overload.
    r.paso([&] {
        lblDifKg->setText(TextoKilos(gFunciones->ValorMoneda(vb::Variant(lblCapKG->text())) - kilos));
    });
    r.paso([&] {
        lblDifM3->setText(TextoMetros(gFunciones->ValorMoneda(vb::Variant(lblCapM3->text())) - metros));
    });
    // The sign is read from the text just written, so this must come after both differences.
    // Exactly 0 is not an overload, and a tiny excess that the format rounds to zero is not
    // painted as one either.
    for (QLabel* diferencia : {lblDifKg, lblDifM3})
        r.paso([&] {
            const bool excedido = gFunciones->ValorMoneda(vb::Variant(diferencia->text())) < vb::Moneda();
            PintaFondo(diferencia, excedido ? kRojo : kNegro);
            // The design's green reads badly on red: an overload is written in white.
            PintaTexto(diferencia, excedido ? kBlanco : kVerdeClaro);
        });
}

void frmReparto::ObtenerTodos(ListaDocumentos* LstControl)
{
    // Its sum of packages was never shown nor kept: nothing to do.
    Q_UNUSED(LstControl);
}

// ---------------------------------------------------------------- handlers

void frmReparto::CmdCargarCptes_Click()
{
    // Checked before anything changes, so with invalid dates the list and the button stay as they
    // were.
    if (!FechasFiltroValidas())
        return;
    // Disabled for the length of the search, so a second click cannot start another one on top of
    // it.
    CmdCargarCptes->setEnabled(false);
    CargarCPTE();
    CampoPorDataField(QStringLiteral("NUMERO"))->setFocus();
    CmdCargarCptes->setEnabled(true);
    for (const char* busqueda : {"BTC", "BSUCURSAL", "BNUMERO", "BLETRA"})
        CampoPorDataField(QLatin1String(busqueda))->setEnabled(true);
}

// To be called once per window: each further call would connect the signals again, and one click
// would then run the search twice.
void frmReparto::ConectaPendientes()
{
    connect(CmdCargarCptes, &QPushButton::clicked, this,
            [this] { Evento("CmdCargarCptes_Click", [this] { CmdCargarCptes_Click(); }); });
    // Ticks are handled here for the first list only.
    connect(ListView1, &ListaDocumentos::ItemCheck, this, [this](const ElementoLista& Item) {
        Evento("ListView1_ItemCheck", [&] { ListView1_ItemCheck(Item); });
    });
}
