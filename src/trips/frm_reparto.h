#pragma once
// frmReparto, the load guide: the program's main window. It holds one trip at
// a time (header, pool filters, document lists, capacity counters) and
// carries the toolbar commands that move it between its modes. Its members
// live in several files by topic (frm_reparto*.cpp).
//
// Positions and sizes of the controls are kept in twips at the design size,
// 15 to the pixel. Controls carry their names as objectName; an element of a
// control array shares the array's name and carries the property "Index";
// the input fields carry "DataField" and "Tag".

#include "platform/ado/recordset.h"
#include "platform/reportes/control_reporte.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class ElementoLista;
class FrmImpresion;
class QAction;
class QMenu;
namespace sentencias_viaje {
enum class EstadoViaje;
class CambioDeViajes;
}
namespace errores {
class Rutina;
}
class ListaDocumentos;
class UtilDex;
class ClsCmnCptes;
class VistaGrilla;
class CajaEdicionQt;
class AnfitrionEditorCelda;
class EditorCeldaDialogo;
class GrillaTexto;
class QModelIndex;

class frmReparto : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmReparto(QWidget* parent = nullptr);
    ~frmReparto() override;

    // ---- state of the window
    bool EsViajeNuevo = false;      // the header is a trip not yet stored
    bool EsAnulacion = false;       // the annulment of the shown trip was confirmed
    bool EsViajeExistente = false;  // a stored trip is shown (lists without check boxes)
    bool GrabandoViaje = false;     // the save command is running
    bool HuboError = false;         // the last field check, save or annulment failed
    bool ClaveDuplicada = false;    // the last save failed on a duplicate trip key
    QLineEdit* CampoRechazado = nullptr; // header field that stopped the last save
    QString NumeroAsignado;         // number taken by a renumbered save
    bool NumeroFueraDeTalonario = false; // the last save's number is in no book: nothing stored
    int IndiceCampoActual = 0;      // txtfields element that last had the focus
    bool UsaPedidos = false;        // order variant ("TransporteCombustibles")
    bool IncluyeEntregaParcial = false;  // "IncluirEntregaParcialEnReparto"
    QString NombreReporteViaje;     // trip report to print next
    ado::Recordset RsGeneral;       // the window's general-purpose recordset

    // ---- controls
    UtilDex* UtilDex1 = nullptr;
    QGroupBox* Frame2 = nullptr;          // Frame2(2) "Parametros de Busqueda"
    QComboBox* cboTCs = nullptr;
    QPushButton* CmdCargarCptes = nullptr;
    QLabel* lblincluyependientesdeentrega = nullptr;
    QLabel* lblDescChofer = nullptr;
    QGroupBox* frmVendedores = nullptr;
    QListWidget* lstVendedores = nullptr;
    QPushButton* cmdFinalizar = nullptr;
    QListWidget* LstZonaPendiente = nullptr;
    QGroupBox* frmRepartoMarco = nullptr; // frmReparto(1) "Reparto", the trip header
    QLabel* LblAnulado = nullptr;
    QLabel* LblDescVehiculo = nullptr;
    QGroupBox* FrmHelp = nullptr;
    QWidget* PicMsg = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QGroupBox* FrmCR = nullptr;
    QPushButton* CmdBuscar = nullptr;
    QPushButton* CmdMover = nullptr;
    QPushButton* CmdPendiente = nullptr;
    QPushButton* CmdMoverZona = nullptr;
    QPushButton* CmdVer = nullptr;
    QPushButton* CmdQuitar = nullptr;
    ListaDocumentos* ListView1 = nullptr;
    ListaDocumentos* ListView2 = nullptr;
    QListWidget* LstCpte = nullptr;
    QGroupBox* FrmEnc = nullptr;
    QPushButton* CmdCtaCTe = nullptr;
    QWidget* Frame3 = nullptr;
    QPushButton* CmTodos = nullptr;
    QPushButton* CmdBorrar = nullptr;
    QLabel* LblCpteSeleccionados = nullptr;
    QLabel* LblBultosSeleccionados = nullptr;
    QLabel* LblKilosSeleccionados = nullptr;
    QLabel* LblM3Seleccionados = nullptr;
    QLabel* lbltotalimporte = nullptr;
    QLabel* lblCapKG = nullptr;
    QLabel* lblCapM3 = nullptr;
    QLabel* lblDifKg = nullptr;
    QLabel* lblDifM3 = nullptr;

    // The input-field array: element `Index`; raises error 340 when the
    // array has no such element.
    QLineEdit* txtfields(int Index) const;
    // Every element, in index order.
    QList<QWidget*> ElementosTxtfields() const;
    // The element whose DataField is `DataField` (ignoring case, the lowest
    // index first); raises 340 when there is none.
    QLineEdit* CampoPorDataField(const QString& DataField) const;

    // ---- life cycle (frm_reparto.cpp)
    // The start-up sequence; runs once, at the first show.
    void Form_Load();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void Form_Resize();
    // Stores the chosen document types, releases the shared objects and ends
    // the program.
    void Form_Unload(int& Cancel);
    void Inicializa();
    void InicializaDetalle();
    void DetalleOn(bool Activo);
    bool DatosValidos();
    void AbrirRecordset(const QString& TablaActiva);

    // The first step of the start-up: the connection and the sign-in. The
    // program leaves it as it is; tests put their own.
    using Conexion = std::function<void()>;
    static Conexion fijaConexion(Conexion nueva);

    // Runs an event handler of the window: an error its own handling lets
    // out reaches the error dialog, the handler ends there and the window
    // stays. False when the handler was dropped (a command while another
    // one runs, a list change while a save hands the list over).
    bool Evento(const char* Nombre, const std::function<void()>& Manejador);
    // Handlers under way (a message box lets another one run inside), and
    // whether the trip on screen is to be shown again when they are over.
    int eventosEnCurso_ = 0;
    bool mostrarAnulado_ = false;
    // A close asked while a handler ran (the close box, "CERRAR", a quit of
    // the session): the window closes once the outermost handler is over.
    bool cierrePedido_ = false;
    // A command of the operator under way (see Evento): another one that
    // arrives meanwhile is dropped.
    bool comandoEnCurso_ = false;
    // Called with the handler's name as each handler starts, inside its
    // guard; tests put their own to raise an error there.
    using AntesDeEvento = std::function<void(const char* Nombre)>;
    static AntesDeEvento fijaAntesDeEvento(AntesDeEvento nuevo);

    // ---- trip number (frm_reparto_numero.cpp)
    void AsignarNumeroComprobante();
    // The next free number of the books of the header's branch and letter
    // (neither a stored trip's nor one recorded as used) into the number
    // box; false, the box left alone and `Motivo` the books' reason, when
    // they have none.
    bool ProponeNumeroDelTalonario(QString& Motivo);
    // Why a trip key cannot be taken, naming it: a stored trip's, or a
    // number recorded as used with no trip stored under it.
    QString MotivoNumeroTomado(const QString& Clave);
    // The number box's text read as a trip number, as its check and the
    // save read it: a whole number of 1 to 99999999 (the key's eight
    // digits) by the one reading of typed numbers, in its eight digits;
    // empty, with the box's message, when it is not one.
    std::optional<QString> LeeNumeroViaje(const QString& Texto, QString& Mensaje) const;
    // A branch typed into the header ("SUCURSAL") or the search strip
    // ("BSUCURSAL"): a whole number of 0 to 9999 by the one reading of typed
    // numbers, in its four digits; empty, with a message naming the branch,
    // when it is not one.
    static std::optional<QString> LeeSucursalViaje(const QString& Texto, QString& Mensaje);

    // ---- header fields (frm_reparto_campos.cpp)
    void txtfields_GotFocus(int Index);
    void txtfields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtfields_KeyPress(int Index, int& KeyAscii);
    void txtfields_LostFocus(int Index);
    void CampoValida(QLineEdit* Campo);
    void ConsultarCampo();
    // A code pasted or dropped into a lookup box longer than the box takes
    // is refused whole with a message, as one chosen in its lookup is.
    void RechazaCodigoCortado(QLineEdit* campo);
    void VerificaChoferEnViaje();
    // The header's vehicle and driver checked again before a save: a value
    // the field check refuses is never stored. Shows the field's message,
    // gives it the focus and returns it; nullptr when both are acceptable.
    QLineEdit* EncabezadoRechazado();
    // The committed-date filters hold nothing or a real day; otherwise the
    // field's message is shown, it gets the focus, and false comes back.
    bool FechasFiltroValidas();

    // ---- filter sources and list marking (frm_reparto_filtros.cpp)
    void CargarZonasPendientes();
    void CargarComboTCs();
    QString FComprobantes(bool ParaCrystal);
    void LstZonaPendiente_DblClick();
    void MarcarTodos();
    void DesmarcarTodos();

    // ---- toolbar (frm_reparto_comandos.cpp)
    void UtilDex1_click(const QString& BTag);
private:
    // The command of an upper-cased tag.
    void ComandoBarra(const QString& tag);
public:

    // ---- pending-document pool (frm_reparto_pendientes.cpp)
    // The column layout of a document list: 17 columns with tick boxes, 19
    // without them while a saved trip is shown.
    void Encolumnar(ListaDocumentos* lv);
    // One row of a whole document, or of one free stock row of it, into the
    // list of the active tab.
    void CargarList1(ado::Recordset& rs, bool Marcar);
    void CargarListParcial(ado::Recordset& rs, ado::Recordset& rsParcial, bool Marcar);
    // The older row layout of ListView2.
    void CargarList2(ado::Recordset& rs);
    // The packages of a document: its lines' quantities, rounded.
    qint32 TotalBultos(const QString& TC, const QString& IdComprobante);
    // The pending search by the window's filters.
    void CargarCPTE();
    void CargarVendedores();
    // The ticked documents' figures against the vehicle's capacity.
    void ObtenerSeleccionados(ListaDocumentos* LstControl);
    // Writes the counters of the ticked documents and the vehicle's room left.
    // After the theme: the design's own colours back, and every caption made
    // to fit its control.
    void AjustaPresentacion();
    void MuestraTotales(double documentos, const vb::Moneda& kilos, const vb::Moneda& bultos,
                        const vb::Moneda& metros, const vb::Moneda& importe);
    void ObtenerTodos(ListaDocumentos* LstControl);
    void CmdCargarCptes_Click();
    void ListView1_ItemCheck(const ElementoLista& Item);
    void ConectaPendientes();
    // ---- end of the pending-document pool
    // ==== document view (frm_reparto_ver.cpp) ====
    // "&Ver" and a double click on ListView1: the selected row's document
    // opens as its detail page, a partial delivery as its delivery order.
    void CmdVer_Click();
    void ListView1_DblClick();
private:
    // Copies the document's uncontrolled stock lines of the complement into
    // this station's print rows and opens a new delivery window for it.
    void ImprimirDetalle(const QString& TC, const QString& Sucursal, const QString& Numero,
                         const QString& Letra, const QString& IdComplemento);
    void ConectaVer();
public:
    // ==== end of document view ====
    // ---- trip printing (frm_reparto_impresion.cpp) ----------------------
    // The report control of the window; only Reporte uses it.
    std::unique_ptr<ControlReporte> CrystalReport1 = std::make_unique<ControlReporte>();
    // The trip in the header, as the one reading of its three boxes gives
    // it (clave_viaje); boxes that name no trip give their texts padded as
    // they stand.
    QString ClaveViaje() const;
    // Prints the trip in the header with the report named in
    // NombreReporteViaje: Tipo "" (load guide), "Consolidado" or "CtaCTe"
    // (account statement, its own report); Destino one of gPrint's codes;
    // Excluir leaves the trip's date out of the account statement. Errors
    // reach the caller.
    void ImprimirViaje(const QString& Tipo, int Destino, bool Excluir);
    // Runs one report file of gPrint's folder through CrystalReport1.
    void Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                 const QString& gConnString, const std::optional<vb::Variant>& TituloParametro = {},
                 const std::optional<vb::Variant>& TituloParametro1 = {},
                 const std::optional<vb::Variant>& TituloParametro2 = {},
                 const std::optional<vb::Variant>& TituloParametro3 = {},
                 const std::optional<vb::Variant>& TituloParametro4 = {}, const QString& SR1 = {},
                 const QString& SR2 = {}, const QString& SR3 = {}, const QString& SR4 = {});
    void CmdCtaCTe_Click();
    // ---- end of trip printing ---------------------------------------------
    // ---- salesman export files (frm_reparto_exportacion.cpp) -------------
    // The salesman's "CLIENTES.TXT" and "DETALLE.TXT" in the folder of the
    // setting "KDLN_Vdor_" + trimmed code; a salesman without one raises an
    // error naming him.
    QString NombreArchivo(const QString& Vendedor);
    QString NombreArchivoDet(const QString& Vendedor);
    // Appends the document's lines to the salesman's "DETALLE.TXT" as 60-byte
    // records after the last whole one. Errors reach the caller; a quantity
    // that cannot be written in six characters writes nothing of the call.
    void GeneraDetalle(const QString& TC, const QString& IdComprobante, const QString& Vdor);
    // ---- end of salesman export files -------------------------------------


    // ==== lists, print choice and document header (frm_reparto_listas.cpp,
    // frm_reparto_encabezado.cpp) ====
    QMenu* men = nullptr;             // "menu": SelectALL, UnSelectAll
    QAction* SelectALL = nullptr;     // "Seleccionar Todos"
    QAction* UnSelectAll = nullptr;   // "Borrar Seleccion"
    // The document key of a row: its id without the partial-row marks, cut
    // before its first blank.
    static QString IdCpteFila(const ElementoLista& Item);
    // True for a partial-delivery row as the pool builds it ("  > " + id +
    // " " + complement, state + " | Parcial " + complement); the save, the
    // tick rule and the trip commands tell such rows by this alone.
    static bool EsFilaParcial(const ElementoLista& Item, ListaDocumentos* Lista);
    // "Marcar" and "Desmarcar" tick or untick ListView1 whatever the tab and
    // recount it; under other captions they belong to the order commands.
    void CmTodos_Click();
    void CmdBorrar_Click();
    void ListView_ColumnClick(ListaDocumentos* Lista, int Index);
    void SSTab1_Click(int PreviousTab);
    void lstVendedores_KeyPress(int KeyAscii);
    void SelectALL_Click();
    void UnSelectAll_Click();
    // The toolbar's "REPORTE": the shown trip's papers through FrmImpresion.
    void ReporteViaje(errores::Rutina& r);
    // The papers ticked in an accepted FrmImpresion, each printed to its
    // chosen destination, the load guide first.
    void ImprimirPapeles(FrmImpresion& Opciones, errores::Rutina& r);
    // How FrmImpresion is shown modally; tests put their own.
    using MuestraModal = std::function<void(FrmImpresion&)>;
    static MuestraModal fijaMuestraImpresion(MuestraModal nueva);
    // The way in force.
    static const MuestraModal& MuestraImpresion();
    // The committed delivery date of the listed documents: the ticked rows
    // of tab 0 get the workstation's date and time, the unticked rows of
    // tab 1 lose it; all of them or, when the database refuses one, none
    // (the operator is told, and it is false).
    bool GrabarFechaEntCpte();
    // The list the stamp reads on the open tab (null on the others), and
    // whether it stamps its ticked rows (tab 0) or clears its unticked ones.
    ListaDocumentos* ListaDelSello(bool& Marcadas) const;
    // The stamp of one listed row as a statement: its document's first row
    // gets the date and time (`Marcada`) or loses it.
    static QString SelloFechaEntCpte(const ElementoLista& Fila, bool Marcada);
    // The statements of the stamp of the open tab, one per row it stamps.
    QStringList SellosFechaEntCpte() const;
    // The customer header of a document row into the hidden header fields.
    void AsignaDatosEncabezadoCpte(ado::Recordset& LrcsTemp);
private:
    void ConectaListas();
public:
    // ==== end of lists, print choice and document header ====
    // ==== trip save (frm_reparto_grabar.cpp, frm_reparto_grillas.cpp) ====
    // The document engine the save hands each document to; made at first use.
    std::unique_ptr<ClsCmnCptes> CmnCptes;
    // The grids and edit boxes the engine loads a document into (kept hidden).
    VistaGrilla* MSFlexGrid1 = nullptr;
    VistaGrilla* MSFlexGrid2 = nullptr;
    VistaGrilla* MSFlexGrid3 = nullptr;
    QLineEdit* TxtEdit = nullptr;
    QLineEdit* txtEdit2 = nullptr;
    QLineEdit* txtEdit3 = nullptr;
    // Stores the trip in the header according to the window's mode; True in
    // SinImprimir skips the print choice. The outcome is left in HuboError
    // and ClaveDuplicada.
    void GrabarViaje(bool SinImprimir);
    // The toolbar's "GRABAR": the stamp, the save with up to six numbers.
    void GrabarComando(errores::Rutina& r);
    // The save of the new trip in the header, under the next free number
    // when another workstation took its number first (six numbers at most;
    // NumeroAsignado names the number taken). The window's commands that
    // change its lists are held while it runs. Detenida: stored with part
    // of its documents, the save stopped and told the operator why; the
    // command that started it goes no further.
    enum class GrabacionNueva { Grabada, NoGrabada, Agotada, Detenida };
    GrabacionNueva GrabaConNumeroLibre(errores::Rutina& r, bool SinImprimir);
    // ---- the grids' cell editor (frm_reparto_grillas.cpp): grid i is
    // MSFlexGrid1 (tasks), MSFlexGrid2 (articles) or MSFlexGrid3 (other
    // concepts) for i 0, 1, 2, with its box TxtEdit, txtEdit2, txtEdit3.
    // Opens the box over the current cell for the key (filtered) when the
    // cell may be edited.
    void MsflexGridEdt(VistaGrilla* Grilla, QLineEdit* Caja, int& KeyAscii);
    // Enter, Esc, Up and Down in the open box.
    void EditKeyCode(VistaGrilla* Grilla, QLineEdit* Caja, int KeyCode, int Shift);
    // Delete empties or removes the current row; End leaves the grid.
    void MsflexKey(VistaGrilla* Grilla, int KeyCode);
    void Grilla_Click(int i);
    void Grilla_GotFocus(int i);
    void Grilla_LeaveCell(int i, const QModelIndex& anterior);
    void Grilla_KeyDown(int i, int KeyCode);
    void Caja_GotFocus(int i);
    void Caja_KeyPress(int i, int& KeyAscii);
    void Caja_KeyDown(int i, int KeyCode);
    void txtEdit3_LostFocus();
    VistaGrilla* Grilla(int i) const;
    QLineEdit* Caja(int i) const;
private:
    int IndiceGrilla(const QObject* objeto) const;
    int IndiceCaja(const QObject* objeto) const;
    // The window's document engine, made at first use.
    ClsCmnCptes& Cmn();
    bool CeldaEditable(const GrillaTexto& g, long columna);
    void MueveTrasEnter(GrillaTexto& g);
    bool EventoGrillas(QObject* objeto, QEvent* evento);
    std::unique_ptr<AnfitrionEditorCelda> anfitriones_[3];
    std::unique_ptr<EditorCeldaDialogo> editores_[3];
    // A cell left with the box open is being checked: the moves that
    // check makes leave no cell themselves.
    bool dejandoCelda_ = false;
    void CreaGrillas();
    void EjecutaLote(const QStringList& Sentencias, bool SilenciaClaveDuplicada = false);
    // The operator told why the trip's header batch failed: `descripcion` is
    // the runner's text, each error's native number, " : " and description.
    void AvisaLoteFallido(long nativo, const QString& descripcion);
    void GrabarViajeNuevo(errores::Rutina& r);
    // A ticked row as the save reads it, taken when the save begins: what
    // the list does meanwhile is no concern of the save.
    struct FilaMarcada {
        long indice = 0;      // its position in the list then
        QString tc;           // sub-item 1
        QString celda;        // sub-item 2
        QString id;           // the document key (IdCpteFila)
        QString cuenta;       // sub-item 4
        bool parcial = false;
        QString sello;        // its committed-date stamp, written with it
        QString motivo;       // why it stayed off the trip, when the save knows
        QString Nombre() const;
    };
    // How one ticked row went: on the trip, or left off it (the database's
    // number and description of a failure; `cerrado`: the trip itself was
    // finalised or annulled meanwhile). A row whose document is not found is
    // neither.
    struct Asignacion {
        bool unido = false;
        bool fuera = false;
        long nativo = 0;
        QString error;
        QString motivo;  // why its stock was not posted (no number in a book)
        bool cerrado = false;
        sentencias_viaje::EstadoViaje estado{};
    };
    // One ticked row handed over to the trip in one transaction.
    Asignacion AsignaDocumento(const FilaMarcada& fila, const QString& clave, const QString& fecha);
    static QString NombreFilaViaje(const ElementoLista& fila);
    // A failure of the database itself (lost, locked, full, damaged), which
    // every later document would meet the same way.
    static bool FalloDeLaBase(long Nativo);
    // The operator told how many ticked documents went on the trip, and
    // where each of the others is now.
    void AvisaPendientes(const QString& clave, long unidos, long marcados, const QString& detenido,
                         const std::vector<FilaMarcada>& fuera);
    // Where a ticked row's document is now, "(pendiente)" when waiting.
    static QString DondeEstaFila(const FilaMarcada& f);
    // "No se genero el movimiento de stock: ..." once per reason of the rows held off.
    static QString MotivosDelStock(const std::vector<FilaMarcada>& fuera);
    // The first ticked rows left off, each named with where it is now
    // (`dondes`, row by row, when already read).
    static QStringList NombraFuera(const std::vector<FilaMarcada>& fuera, const std::vector<QString>& dondes);
    // A new trip none of whose ticked documents went on it: taken out again
    // when it still has nothing on it (true), so that nothing of the save is
    // stored; the operator is told so once, and the rows of documents no
    // longer waiting leave the pool.
    bool QuitaViajeVacio(const QString& clave, long marcados, const std::vector<FilaMarcada>& fuera);
    QString TextoStock(ado::Recordset& rs, const QString& clave, const QString& fecha, bool& Fallo);
    // Why the last TextoStock that failed posted nothing, on a line of its
    // own after a line break; empty when the posting gave no reason.
    QString MotivoDelStock() const;
    // The trip's next branch and number from the VJ books (letter X) through
    // the one numbering (ClaveDelTalonario): empty when they give one, else
    // the books' reason and `Numero` empty.
    QString MotivoSinNumeroDelViaje(QString& Sucursal, QString& Numero);
    // With no number in the header's box, a new trip's save tells, in one
    // box, why the books give none and answers true; false when they give one.
    bool AvisaSinNumeroDelViaje();
    // The print choice after a save; a paper that fails to print leaves
    // ImpresionFallida set, not the save failed.
    void ImprimeTrasGrabar();
    bool ImpresionFallida = false;
    // The last save stopped before its last document (the database failed,
    // or another workstation closed the trip): no print choice follows.
    bool GrabacionDetenida = false;
    // The key the save under way was asked to store, before any number
    // proposed again: what its messages name. Empty outside such a save.
    QString ClavePedida;
    // The operator has just been told the trip on screen is closed (the
    // save that stopped on it said so): showing it does not say it again.
    bool cierreAvisado_ = false;
    // The save under way is the toolbar's: it carries the committed-date
    // stamp, each row's in the unit that stores its document, the clears of
    // tab 1 with the trip's header; a save that stores nothing stamps
    // nothing.
    bool SellaEntregas = false;
    std::unique_ptr<class CajaEdicionQt> cajas_[3];
public:
    // ==== end of trip save ====
    // ==== a stored trip on screen and its annulment (frm_reparto_viaje.cpp),
    // its document list (frm_reparto_viaje_lista.cpp), search and scan
    // (frm_reparto_busqueda.cpp) ====
    // The key of the stored trip MostrarViaje shows; empty when none is
    // shown. The annulment and the trip commands work on it.
    QString ClaveMostrada;
    // The stored trip in the header shown as a typed number shows it, the
    // pending zones read again: where a save leaves the window when the
    // trip is stored but something after it (its print) failed, and after
    // the save a scan makes.
    void MuestraViajeGrabado();
    // After a save the toolbar made: back to the idle state with the next
    // number, or the saved trip on screen when its print failed.
    void TrasGrabar(errores::Rutina& r);
    // The stored trip on screen after documents left it (their rows already
    // out of the list) or one joined it (its rows read and added): the
    // counters from the figures the rows carry, the pending zones read
    // again, the number fields back to the trip on screen. Only the rows
    // touched cost anything.
    void ViajeSinDocumentos();
    void ViajeConDocumento(const QString& TC, const QString& IdComprobante);
    // The stored trip on screen read again whole, as the database holds it
    // now: after a command found that another workstation changed it
    // (a document it was to take off or put on already gone or there).
    void ViajeComoEsta();
    // The counters of the stored trip on screen from the figures its rows
    // carry (what its load read for each).
    void RecuentaViaje();
    // Fills the window with the stored trip RsGeneral stands on: header,
    // vehicle, documents and the annulled mark.
    void MostrarViaje();
    // Rebuilds ListView1 from the shown trip's links and writes the load
    // against the vehicle's capacity.
    void CargarCptesViaje();
    // Puts a document into the trip: the header's, or Cpte's when given.
    // Empty texts are taken from the search fields and written back.
    QString BuscarCpte(QString& bIdCpte, QString& Btc, QString& Cpte);
    void CmdBuscar_Click();
    // The toolbar's "BORRAR": the annulment of the trip on screen.
    void BorrarComando(errores::Rutina& r);
private:
    void AnulaViaje(errores::Rutina& r);
    void ConectaViaje();
    // The trip's documents read into ListView1: all of them, the list laid
    // out afresh, or only the given document's rows, added to it.
    void LeeCptesViaje(const QString& TC, const QString& IdComprobante);
    // Counts of the counters begun: one that finds a newer count began
    // while it ran leaves the counters to that one.
    quint64 recuentos_ = 0;
public:
    // ==== end of the stored trip ====
    // ==== taking documents out, orders, finalising, the list's menu
    // (frm_reparto_quitar.cpp, frm_reparto_pedidos.cpp, frm_reparto_menus.cpp) ====
    // Takes the document out of the trip on screen: its link deleted and its
    // state back to waiting in one transaction. True when it was removed.
    bool Quitar(QString& Cpte, QString& TC, bool& sinaviso);
    // Set by Quitar when the trip on screen was finalised or annulled
    // meanwhile, or the database failed (the operator has been told): its
    // callers stop there.
    bool ViajeCerrado = false;
    // Tells the operator the trip on screen takes no change and turns its
    // commands off; one another workstation annulled is shown again as it
    // now stands once the command's handler is over (its rows are the
    // command's to walk until then).
    void CierraViajeMostrado(sentencias_viaje::EstadoViaje Estado);
    // The trip on screen shown again as typed in afresh (annulled: nothing
    // on it, its mark): run by Evento when its outermost handler ends.
    void MuestraViajeAnulado();
    void CmdPendiente_Click();
    void CmdMoverZona_Click();
    void CmdMover_Click();
    void CmdQuitar_Click();
    // The header's branch, number and letter as they stand.
    QString ClaveComoSeEscribio() const;
    // Order variant: an order chosen in a lookup joins the trip on screen;
    // the selected order leaves it.
    void InsertarPedido();
    void QuitarPedido();
    // Order variant, a row of a document made from a document of the trip
    // (sub-items 14 and 15 name that one): whether it stands for an order
    // (it leaves the trip with the order, once annulled), and the refusal
    // that says so. A row made from any other document stands for it.
    static bool FilaDeUnPedido(const ElementoLista& fila);
    static QString RechazoFilaDeUnPedido(const ElementoLista& fila);
    // The filter of the pending orders' lookup, from the search fields.
    QString FiltroPedidos();
    void cmdFinalizar_Click();
    // The right button over an order or a delivery note: the trip list's
    // menu, which hands the document to another program of the suite.
    void ListView1_MouseUp(int Button, int Shift, float x, float y);
    // How the suite's programs are started (MenuExes); tests put their own.
    using Lanzador = std::function<void(QString& Texto, QString& ParametroAdicional, qint32& Resultado)>;
    static Lanzador fijaLanzador(Lanzador nuevo);
private:
    void ConectaQuitar();
    // How one document of the trip on screen fared. EnOtroViaje: it is on
    // another trip than the one it was to leave (the destination itself
    // included) and stays there; the operator has been told which.
    // Borrado: another program deleted it; the operator has been told.
    enum class Salida { Salio, Quedo, NoEstaba, Detenida, EnOtroViaje, Borrado };
    // One document of the trip on screen out of it in one unit: its link,
    // stock and state, the trip's totals, a new zone when `Zona` is given,
    // and its log rows (`Registro`, the command's own, last). A document
    // another workstation took off the trip meanwhile is NoEstaba and
    // nothing is written; Detenida when the trip closed meanwhile or the
    // database failed (the operator has been told).
    Salida SacaDelViajeMostrado(const QString& Cpte, const QString& TC, const QString& Zona, const QString& Registro);
    // The rows of documents another workstation took off the trip on
    // screen: the operator told where each one is now.
    void AvisaQueNoEstaban(const QStringList& Documentos);
    // The database's refusal of a unit, told once; a fault of the database
    // itself with `QueQueda`, what stays as it was.
    void AvisaFallo(const sentencias_viaje::CambioDeViajes& Cambio, const QString& QueQueda);
    // Opens `Cambio` and reads in it that the trip on screen `Viaje` is
    // still open; otherwise the operator is told (the database's refusal,
    // with `QueQueda`, or the trip closed meanwhile) and it is false.
    bool AbreSobreElViajeMostrado(sentencias_viaje::CambioDeViajes& Cambio, const QString& Viaje, const QString& QueQueda);
    // One document (of the trip on screen, or of the pool in new-trip mode)
    // onto the open trip `Destino` in one unit: off the trip on screen, onto
    // the other, both trips' totals and every log row together. A document
    // another workstation put on a trip meanwhile, the destination too,
    // stays there: EnOtroViaje.
    // `Escrito`: the header key as typed, for the log.
    Salida MueveAViaje(const QString& Cpte, const QString& TC, const QString& Destino, const QString& Escrito);
public:
    // ==== end of taking documents out ====
    // ==== a document moved between trips in one unit (frm_reparto_traslado.cpp) ====
    // The document (or its partial-delivery complement) leaves `Viaje` in
    // the unit: its link deleted, its stock rows freed of the trip, its
    // state back to waiting when no trip link of it is left. `AlPozo`: it
    // goes back to the pool, not onto another trip in the same unit; with
    // "DescargaStockxReparto" it then gives back what the load guide posted
    // for it, as an annulment does. `Quitados`: the links deleted (0: it was
    // no longer on that trip, and nothing was written). False when the
    // database refused a statement; `FalloAlEsperar` tells whether it was
    // the one that sets it waiting.
    bool SacaDeViaje(sentencias_viaje::CambioDeViajes& Cambio, const QString& Viaje, const QString& TC,
                     const QString& IdComprobante, const QString& Complemento, bool AlPozo, long& Quitados,
                     bool* FalloAlEsperar = nullptr);
    // The document (its row of V_MV_CPTE in `Documento`), or its
    // partial-delivery complement, joins `Viaje` in the unit as the save
    // hands one over: delivered on the trip's date, its stock posted or
    // tied to the trip, its reservations gone. False when its stock could
    // not be made (`FalloCarga`) or the database refused a statement.
    bool PoneEnViaje(sentencias_viaje::CambioDeViajes& Cambio, const QString& Viaje, ado::Recordset& Documento,
                     const QString& Complemento, bool& FalloCarga);
    // ==== end of a document moved between trips ====

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CreaControles();
    void CreaFiltros(QWidget* contenedor);
    void CreaEncabezado(QWidget* contenedor);
    void CreaSolapas(QWidget* contenedor);
    void CreaContadores(QWidget* contenedor);
    QLineEdit* CreaCampo(QWidget* contenedor, int Index, const char* DataField, const char* Tag,
                         int MaxLength, int izquierda, int arriba, int ancho);
    void ConfiguraBarra();
    int IndiceDe(const QObject* objeto) const;
    // A key pressed in the window: the window's key events, then the
    // field's. True when the key is swallowed.
    bool TeclaDeLaVentana(QObject* objeto, QKeyEvent* tecla);
    // The branch of the trip number: read as a branch (LeeSucursalViaje),
    // shown in its 4 digits, checked against the numbering book, and its
    // next number proposed. Sets HuboError and the message when it is no
    // branch (the box then keeps the text typed) or the book refuses it.
    void ValidaSucursal(QLineEdit* Campo, const QString& texto, QString& Mensaje);

    QMap<int, QLineEdit*> campos_;
    bool cargada_ = false;
    bool descargada_ = false;
};

// The window's background colours, as VB colour numbers (&HBBGGRR).
inline constexpr int kColorCian = 0xFFFF00;
inline constexpr int kColorBlanco = 0xFFFFFF;
