#include "trips/frm_reparto.h"

#include "common/rutinas_comunes.h"
#include "controls/utildex.h"
#include "documents/caja_edicion_qt.h"
#include "documents/clscmncptes.h"
#include "documents/editor_celda_dialogo.h"
#include "documents/vista_grilla.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "lookup/lib_clscons3.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/suelta_ventana.h"
#include "platform/vexanor/vexanor.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"
#include "startup/configuracion_retenida.h"
#include "startup/estilo_formulario.h"
#include "startup/verifica_conexion.h"
#include "trips/cifras_carga.h"
#include "trips/lista_documentos.h"
#include "trips/ventana_vb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <utility>

using namespace ventana_vb;

namespace {

frmReparto::Conexion& conexion()
{
    static frmReparto::Conexion c;
    return c;
}

frmReparto::AntesDeEvento& antesDeEvento()
{
    static frmReparto::AntesDeEvento a;
    return a;
}

bool EsSI(const QString& valor)
{
    return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

bool EsUno(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

frmReparto::Conexion frmReparto::fijaConexion(Conexion nueva)
{
    return std::exchange(conexion(), std::move(nueva));
}

frmReparto::AntesDeEvento frmReparto::fijaAntesDeEvento(AntesDeEvento nuevo)
{
    return std::exchange(antesDeEvento(), std::move(nuevo));
}

namespace {

// The handlers that change the document list or its ticks (or act on its
// rows): while a save hands the ticked rows over, they wait for it.
bool CambiaLaLista(const char* Nombre)
{
    static const char* const nombres[] = {"CmTodos_Click",        "CmdBorrar_Click",   "CmdCargarCptes_Click",
                                          "ListView1_ItemCheck",  "ListView_ColumnClick", "CmdPendiente_Click",
                                          "CmdMoverZona_Click",   "CmdMover_Click",    "CmdBuscar_Click",
                                          "LstZonaPendiente_DblClick", "cmdFinalizar_Click"};
    for (const char* nombre : nombres)
        if (qstrcmp(nombre, Nombre) == 0)
            return true;
    return false;
}

// The operator's commands: the toolbar's (its keys too), the list's and the
// search strip's, the list's pop-up menu, and a key in a header or search
// box, whose Enter checks the box and may show a trip or scan a document
// into it. Ticks are none, a tick box's or all of them at once ("Marcar",
// "Desmarcar"; not "Insertar" and "Quitar", which write): they write
// nothing, the last one given stands, and the save holds them above.
bool EsComando(const char* Nombre, const frmReparto& v)
{
    static const char* const nombres[] = {"UtilDex1_click", "txtfields_KeyDown", "CmdVer_Click", "ListView1_DblClick",
                                          "ListView1_MouseUp"};
    for (const char* nombre : nombres)
        if (qstrcmp(nombre, Nombre) == 0)
            return true;
    if (qstrcmp(Nombre, "ListView1_ItemCheck") == 0
        || (qstrcmp(Nombre, "CmTodos_Click") == 0 && EsUno(v.CmTodos->text(), "Marcar"))
        || (qstrcmp(Nombre, "CmdBorrar_Click") == 0 && EsUno(v.CmdBorrar->text(), "Desmarcar")))
        return false;
    return CambiaLaLista(Nombre);
}

} // namespace

bool frmReparto::Evento(const char* Nombre, const std::function<void()>& Manejador)
{
    // The save lets the window take events between its documents; a change
    // of the list it hands over is dropped meanwhile.
    if (GrabandoViaje && CambiaLaLista(Nombre))
        return false;
    // Every command takes events as it goes (its reads, its notice, inside
    // the unit it writes in). Another command run there would write in that
    // unit, on the rows and the state the first one is walking, and the
    // first one's checks or rollback would undo both. One command at a
    // time: one that arrives meanwhile is dropped, as the save always
    // dropped the toolbar's keys. A close is no command: it waits (closeEvent).
    const bool comando = EsComando(Nombre, *this);
    if (comando && comandoEnCurso_)
        return false;
    // The handler as a whole is never run again: the operator reads the
    // error, and the command ends there.
    errores::Rutina r([Nombre](const vb::ErrorVB& error) {
        try {
            return gFunciones->TrataError(error, vb::vbOKOnly + vb::vbCritical, QLatin1String(Nombre));
        } catch (const std::exception&) {
            return 0;
        }
    });
    {
        // Held while the handler runs, whatever way it ends: a close waits
        // for the count to fall to nothing.
        struct EnCurso {
            int& n;
            explicit EnCurso(int& c) : n(c) { ++n; }
            ~EnCurso() { --n; }
        } enCurso(eventosEnCurso_);
        // Held the same way by a command, for the ones that arrive meanwhile.
        struct Comando {
            bool& enCurso;
            const bool antes;
            Comando(bool& c, bool comando) : enCurso(c), antes(c) { enCurso = enCurso || comando; }
            ~Comando() { enCurso = antes; }
        } comandoEnCurso(comandoEnCurso_, comando);
        r.paso([&] {
            if (antesDeEvento())
                antesDeEvento()(Nombre);
            Manejador();
        });
    }
    // A trip another workstation annulled under the command is shown as it
    // now stands, once no handler walks its rows any more.
    // A handler the showing sets off (a field losing the focus) is inside
    // it and shows nothing again.
    if (eventosEnCurso_ == 0 && mostrarAnulado_) {
        mostrarAnulado_ = false;
        ++eventosEnCurso_;
        errores::Rutina mostrar([](const vb::ErrorVB& error) { return gFunciones->TrataError(error); });
        mostrar.paso([this] { MuestraViajeAnulado(); });
        --eventosEnCurso_;
        mostrarAnulado_ = false;
    }
    // The close asked meanwhile, now that nothing of any handler runs.
    if (eventosEnCurso_ == 0 && cierrePedido_) {
        cierrePedido_ = false;
        if (!descargada_)
            close();
    }
    return true;
}

frmReparto::frmReparto(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmReparto"));
    setWindowTitle(QStringLiteral("Guia de Carga"));
    CreaControles();
    CreaGrillas();
    ConectaPendientes();
    ConectaListas();
    ConectaViaje();
    ConectaQuitar();
    qApp->installEventFilter(this);
}

frmReparto::~frmReparto()
{
    // Its children's last events, as QWidget deletes them, must reach none
    // of the routines that read the members about to go.
    ui::SueltaVentana(this);
}

QLineEdit* frmReparto::txtfields(int Index) const
{
    const auto it = campos_.constFind(Index);
    if (it == campos_.constEnd())
        vb::Raise(340, QStringLiteral("Control array element '%1' doesn't exist").arg(Index));
    return it.value();
}

QList<QWidget*> frmReparto::ElementosTxtfields() const
{
    QList<QWidget*> elementos;
    for (QLineEdit* campo : campos_)
        elementos.append(campo);
    return elementos;
}

QLineEdit* frmReparto::CampoPorDataField(const QString& DataField) const
{
    return txtfields(gControles->IndiceDataField(DataField, ElementosTxtfields()));
}

int frmReparto::IndiceDe(const QObject* objeto) const
{
    for (auto it = campos_.constBegin(); it != campos_.constEnd(); ++it) {
        if (it.value() == objeto)
            return it.key();
    }
    return -1;
}

// ---------------------------------------------------------------- start-up

void frmReparto::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!cargada_)
        Evento("Form_Load", [this] { Form_Load(); });
}

void frmReparto::Form_Load()
{
    if (cargada_)
        return;
    cargada_ = true;
    // Signing in and setting the window up read some sixty settings: one
    // reading of the table serves them all.
    const ConfiguracionRetenida configuracion;
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        if (conexion()) {
            conexion()();
        } else {
            QString cadena;
            VerificaConexion(false, QString(), cadena, 3);
        }
    });
    r.paso([&] { AplicaEstiloFormulario(this, true, -1); });
    r.paso([&] { AjustaPresentacion(); });
    r.paso([&] { gConsulta->gConnString = gDB->gConnString; });
    r.paso([&] {
        if (!gParametroAdicional.isEmpty())
            gUnidadNegocio = gParametroAdicional;
    });
    r.paso([&] { ConfiguraBarraEstado(statusBar(), QString()); });
    r.paso([&] { gFunciones->InicializaFormulario(this, 0); });
    r.paso([&] { AsignaIconoYEstiloBarra(this); });
    r.paso([&] { gFunciones->PunteroEspera(false); });
    r.paso([&] {
        UsaPedidos = EsSI(Cfg(QStringLiteral("TransporteCombustibles")));
        FrmHelp->setVisible(UsaPedidos);
    });
    r.paso([&] {
        IncluyeEntregaParcial = EsSI(Cfg(QStringLiteral("IncluirEntregaParcialEnReparto")));
        lblincluyependientesdeentrega->setVisible(IncluyeEntregaParcial);
    });
    r.paso([&] { Inicializa(); });
    r.paso([&] { InicializaDetalle(); });
    r.paso([&] { CargarVendedores(); });
    r.paso([&] { AsignarNumeroComprobante(); });
    r.paso([&] { CargarComboTCs(); });
    r.paso([&] { CargarZonasPendientes(); });
    r.paso([&] {
        EsViajeNuevo = true;
        EsViajeExistente = false;
        EsAnulacion = false;
        SSTab1->setCurrentIndex(0);
    });
    r.paso([&] { CampoPorDataField(QStringLiteral("Chofer_desde"))->setFocus(); });
}

void frmReparto::AbrirRecordset(const QString& TablaActiva)
{
    errores::Rutina r([](const vb::ErrorVB& error) {
        return gFunciones->TrataError(error, std::nullopt, QStringLiteral("AbrirRecordset"));
    });
    r.paso([&] {
        QString sql = QStringLiteral("SELECT top 1 * FROM ") + TablaActiva;
        gDB->AbrirRecordset(sql, RsGeneral, &gDB->gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    });
}

// ---------------------------------------------------------------- resets

void frmReparto::Inicializa()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        EsViajeNuevo = true;
        EsAnulacion = false;
        EsViajeExistente = false;
    });
    r.paso([&] { AbrirRecordset(QStringLiteral("V_MV_CPTE")); });
    r.paso([&] { DetalleOn(false); });
    r.paso([&] { UtilDex1->SetReporteEnabled(false); });
    r.paso([&] { Encolumnar(ListView1); });
    r.paso([&] { Encolumnar(ListView2); });
    r.paso([&] {
        for (QLabel* etiqueta : {LblCpteSeleccionados, LblKilosSeleccionados, LblBultosSeleccionados,
                                 LblM3Seleccionados, lbltotalimporte})
            etiqueta->setText(QString());
    });
    r.paso([&] {
        SSTab1->setTabVisible(0, true);
        SSTab1->setTabEnabled(0, true);
        for (int solapa : {1, 3, 2, 4}) {
            SSTab1->setTabVisible(solapa, false);
            SSTab1->setTabEnabled(solapa, false);
        }
        SSTab1->setCurrentIndex(0);
        // Back to the pool: a shown trip's caption does not stay.
        SSTab1->setTabText(0, QStringLiteral("Comprobantes Pendientes"));
    });
    r.paso([&] { CmdCargarCptes->setEnabled(true); });
    r.paso([&] {
        for (QLabel* etiqueta : {lblCapKG, lblDifKg})
            etiqueta->setText(TextoKilos(vb::Moneda()));
        for (QLabel* etiqueta : {lblCapM3, lblDifM3})
            etiqueta->setText(TextoMetros(vb::Moneda()));
        // Green on black: the theme repaints label texts.
        for (QLabel* diferencia : {lblDifKg, lblDifM3}) {
            PintaFondo(diferencia, 0x000000);
            PintaTexto(diferencia, 0x00FF00);
        }
    });
    r.paso([&] {
        CmTodos->setText(QStringLiteral("Marcar"));
        CmdBorrar->setText(QStringLiteral("Desmarcar"));
        cmdFinalizar->setVisible(UsaPedidos);
        CmTodos->setEnabled(true);
        CmdBorrar->setEnabled(true);
        cmdFinalizar->setEnabled(true);
    });
    r.paso([&] { FrmEnc->setEnabled(false); });
    r.paso([&] { LblAnulado->setText(QString()); });
    ClaveMostrada.clear();
}

void frmReparto::InicializaDetalle()
{
    const QList<int> indices = campos_.keys();
    for (int i = 1; i < indices.size(); ++i) {
        QLineEdit* campo = campos_.value(indices.at(i));
        const QString dato = campo->property("DataField").toString();
        if (EsUno(dato, "Chofer_Desde") || EsUno(dato, "Fecha_hasta") || EsUno(dato, "Fecha_Desde")
            || EsUno(dato, "LETRA") || EsUno(dato, "SUCURSAL"))
            continue;
        campo->setText(QString());
    }
    CampoPorDataField(QStringLiteral("NOMBRE_CHOFER"))->setText(QString());
    LblDescVehiculo->setText(QStringLiteral("..."));
    SSTab1->setCurrentIndex(0);
    ListView1->ListItems().Clear();
    QLineEdit* unegocio = CampoPorDataField(QStringLiteral("Unegocio"));
    if (EsSI(Cfg(QStringLiteral("RazonSocialPorUneg"))))
        unegocio->setText(QString());
    else
        unegocio->setText(gUnidadNegocio);
}

void frmReparto::DetalleOn(bool Activo)
{
    const QList<int> indices = campos_.keys();
    for (int i = 1; i < indices.size(); ++i) {
        QLineEdit* campo = campos_.value(indices.at(i));
        const QString dato = campo->property("DataField").toString();
        // A stored trip's date takes no change (nothing would store it), as
        // the rest of its header; a new trip's is typed before "NUEVO" too.
        const bool filtro = EsUno(dato, "Chofer_Desde") || EsUno(dato, "Fecha_desde") || EsUno(dato, "Fecha_hasta")
            || EsUno(dato, "Zona_desde") || (EsUno(dato, "Fecha") && !EsViajeExistente) || EsUno(dato, "UNegocio");
        campo->setEnabled(filtro ? true : Activo);
    }
    if (Activo) {
        UtilDex1->SetNuevoEnabled(false);
        UtilDex1->SetBorrarEnabled(false);
        UtilDex1->SetCancelarEnabled(true);
        UtilDex1->SetGrabarEnabled(true);
        UtilDex1->SetCerrarEnabled(false);
    } else {
        UtilDex1->SetNuevoEnabled(true);
        UtilDex1->SetBorrarEnabled(true);
        UtilDex1->SetGrabarEnabled(false);
        UtilDex1->SetCancelarEnabled(false);
        UtilDex1->SetCerrarEnabled(true);
        UtilDex1->SetReporteEnabled(true);
    }
    for (const char* busqueda : {"BTC", "BSUCURSAL", "BNUMERO", "BLETRA"})
        CampoPorDataField(QLatin1String(busqueda))->setEnabled(true);
}

bool frmReparto::DatosValidos()
{
    HuboError = false;
    for (QLineEdit* campo : campos_) {
        CampoValida(campo);
        if (HuboError)
            break;
    }
    return !HuboError;
}

// ---------------------------------------------------------------- keys

bool frmReparto::eventFilter(QObject* objeto, QEvent* evento)
{
    // The save's progress bar starts blank the next time it shows.
    if (objeto == PicMsg && evento->type() == QEvent::Hide) {
        if (auto* barra = qobject_cast<QLabel*>(PicMsg))
            barra->clear();
        return QMainWindow::eventFilter(objeto, evento);
    }
    if (!descargada_ && (IndiceGrilla(objeto) >= 0 || IndiceCaja(objeto) >= 0)) {
        bool tomado = false;
        Evento("Grillas", [&] { tomado = EventoGrillas(objeto, evento); });
        if (tomado)
            return true;
    }
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        const int indice = IndiceDe(objeto);
        if (indice >= 0 && !descargada_) {
            if (evento->type() == QEvent::FocusIn)
                Evento("txtfields_GotFocus", [&] { txtfields_GotFocus(indice); });
            else
                Evento("txtfields_LostFocus", [&] { txtfields_LostFocus(indice); });
        }
        return QMainWindow::eventFilter(objeto, evento);
    }
    if (evento->type() == QEvent::MouseButtonRelease && objeto == ListView1->viewport() && !descargada_) {
        const auto* raton = static_cast<QMouseEvent*>(evento);
        const int boton = raton->button() == Qt::RightButton ? 2 : raton->button() == Qt::MiddleButton ? 4 : 1;
        Evento("ListView1_MouseUp", [&] {
            ListView1_MouseUp(boton, MascaraShift(raton->modifiers()), float(Tw(int(raton->position().x()))),
                              float(Tw(int(raton->position().y()))));
        });
        return QMainWindow::eventFilter(objeto, evento);
    }
    if (evento->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(objeto, evento);
    // Keys reach the window before its controls; the first delivery of a key
    // is to the focused widget (or to the window when nothing has the focus).
    auto* widget = qobject_cast<QWidget*>(objeto);
    const QWidget* foco = QApplication::focusWidget();
    // Where no window manager makes the window active, the keys still go to
    // the window's own focused control.
    if (!foco || !(foco == this || isAncestorOf(foco)))
        foco = focusWidget();
    const bool primero = foco ? objeto == foco : objeto == this;
    if (!widget || !primero || !(widget == this || isAncestorOf(widget)) || descargada_)
        return QMainWindow::eventFilter(objeto, evento);

    bool tomada = false;
    Evento("KeyDown", [&] { tomada = TeclaDeLaVentana(objeto, static_cast<QKeyEvent*>(evento)); });
    return tomada;
}

bool frmReparto::TeclaDeLaVentana(QObject* objeto, QKeyEvent* tecla)
{
    int codigo = UtilDex::CodigoTeclaVB(tecla->key());
    const int shift = MascaraShift(tecla->modifiers());
    const int indice = IndiceDe(objeto);
    Form_KeyDown(codigo, shift);
    if (descargada_)
        return true;
    // The box's own key event: a command, so its Enter (a trip shown, a
    // document scanned) waits for no other and is not run inside one.
    if (indice >= 0)
        Evento("txtfields_KeyDown", [&] { txtfields_KeyDown(indice, codigo, shift); });
    if (tecla->text().isEmpty())
        return false;
    int ascii = tecla->text().at(0).unicode();
    Form_KeyPress(ascii);
    if (ascii != 0 && indice >= 0)
        txtfields_KeyPress(indice, ascii);
    return ascii == 0;
}

void frmReparto::Form_KeyDown(int KeyCode, int Shift)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { UtilDex1->KeyAnalisis(KeyCode); });
    r.paso([&] {
        if (Shift == 1 && KeyCode == 13) {
            const int solapa = SSTab1->currentIndex();
            SSTab1->setCurrentIndex(solapa <= 1 ? solapa + 1 : 0);
        }
    });
}

void frmReparto::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        KeyAscii = 0;
}

// ---------------------------------------------------------------- resize

void frmReparto::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Evento("Form_Resize", [this] { Form_Resize(); });
}

void frmReparto::Form_Resize()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    const int W = AnchoTwips(this);
    const int H = AltoTwips(this);
    r.paso([&] { UtilDex1->resize(Px(W), UtilDex1->height()); });
    r.paso([&] {
        PonAncho(SSTab1, W);
        PonAncho(ListView1, W - 100);
        PonAncho(PicMsg, W);
    });
    r.paso([&] {
        PonAlto(SSTab1, H - (AltoTwips(UtilDex1) + AltoTwips(Frame2) + AltoTwips(frmRepartoMarco)
                             + AltoTwips(Frame3)) - 700);
    });
    r.paso([&] { PonAlto(ListView1, AltoTwips(SSTab1) - 600); });
    r.paso([&] { PonArriba(Frame3, H - 1600); });
    // The tab strip ends where the counters begin, and the list inside its
    // page, so that its last rows and its scroll bar are never covered.
    r.paso([&] {
        const int hastaContadores = Frame3->y() - SSTab1->y();
        if (SSTab1->height() > hastaContadores)
            SSTab1->resize(SSTab1->width(), std::max(0, hastaContadores));
    });
    r.paso([&] {
        // The page is the strip less its tabs and its frame.
        const int pagina = SSTab1->height() - SSTab1->tabBar()->sizeHint().height() - 4;
        const int libre = pagina - ListView1->y();
        if (ListView1->height() > libre)
            ListView1->resize(ListView1->width(), std::max(0, libre));
    });
}

// ---------------------------------------------------------------- exit

void frmReparto::closeEvent(QCloseEvent* event)
{
    // The handlers let the window take events as they go (the save after
    // each document, every recordset open), so a close can arrive in the
    // middle of one that writes. Ending the program there would leave the
    // trip with part of what the operator saved, and the exit stamp of the
    // access row inside a unit the end rolls back. The close is refused
    // for now and Evento closes the window when the outermost handler ends.
    if (eventosEnCurso_ > 0 && !descargada_) {
        cierrePedido_ = true;
        event->ignore();
        return;
    }
    int cancelar = 0;
    Evento("Form_Unload", [&] { Form_Unload(cancelar); });
    if (cancelar != 0)
        event->ignore();
    else
        event->accept();
}

void frmReparto::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        GrabaDfg(QStringLiteral("SENC_TC"), vb::Variant(FComprobantes(false)), QString(), false,
                 QStringLiteral("DATOS"), true, false);
    });
    r.paso([&] { RsGeneral = ado::Recordset(); });
    r.paso([&] { FinalizaSistema(); });
    descargada_ = true;
    r.paso([&] { TerminaPrograma(); });
}
