/*
 * Runs the window that sends a document by e-mail or by WhatsApp, with a preview, attachments and
 * contact boxes. The constructor builds the controls; the settings and default texts are loaded
 * later, by AseguraCarga, when the window is shown or a field is first read or written. A caller
 * enters through EnviarMail_Especial or EnviarArchivo, which hand over the files and show the
 * window. Buttons, toolbar and keys lead to the same command methods, chosen by the current mode.
 * Leaving goes through Descarga, which unloads and resets the window without destroying it, so the
 * shared instance can be loaded again for the next document.
 */
#include "sending/frm_enviar.h"

#include "sending/frm_enviar_interno.h"

#include "articles/imagen.h"
#include "common/estilo_css.h"
#include "controls/utildex.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/suelta_ventana.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_sistema.h"
#include "sending/exportar_reporte.h"
#include "startup/configuracion.h"
#include "startup/ini_estacion.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <limits>

// The operator's answer as these methods leave it: cmdSend_Click sets 1 when the automatic box is
// ticked and 0 when it is not, cmdExit_Click sets 2. cmdSalir_Click and the window's close box
// leave the last value standing, so RestableceEnvio is what brings it back to 0.
qint16 gRespuestaEnvio = 0;
QStringList gDestinatarios;

namespace {

// Texts read from the form carry this line break, while Qt's plain text box works with a bare line
// feed. TextoDe and PonTexto convert between the two.
const QString kCrLf = QStringLiteral("\r\n");
const QString kCaptionMail = QStringLiteral("Formulario Envio de eMail");
const QString kCaptionWhatsapp = QStringLiteral("Formulario Envio de Whatsapp");

// The preview's page: no script runs, and it goes nowhere but to the page
// it was given; no new window is ever opened.
class PaginaVistaPrevia : public QWebEnginePage {
public:
    // These are the page's own settings, so other web views in the program keep theirs.
    explicit PaginaVistaPrevia(QObject* padre) : QWebEnginePage(padre)
    {
        settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    }
    // The one address that may be loaded. MuestraVistaPrevia must set it before calling load,
    // because an empty value refuses every navigation; Descarga empties it.
    QUrl permitida;

protected:
    // Frames inside the page are refused whatever their address. The fragment is dropped before
    // comparing, so a jump from a.html to a.html#p2 still counts as the permitted page, while
    // b.html does not.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool esPrincipal) override
    {
        if (!esPrincipal)
            return false;
        QUrl a = url;
        a.setFragment(QString());
        return !permitida.isEmpty() && a == permitida;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// Creates a control under its form name. Controls that share a name are told apart by the "Index"
// property, as with optMetodoEnvio 0 and 1; with the default -1 the property is not set.
template <typename T>
T* Control(QWidget* padre, const char* nombre, int indice = -1)
{
    auto* control = new T(padre);
    control->setObjectName(QString::fromLatin1(nombre));
    if (indice >= 0)
        control->setProperty("Index", indice);
    return control;
}

// Positions and sizes are given in the form's own units and go through envio::Px one by one. They
// count from the corner of the parent, so a control has to be placed again if it moves to another
// frame.
void Coloca(QWidget* w, int x, int y, int ancho, int alto)
{
    w->setGeometry(envio::Px(x), envio::Px(y), envio::Px(ancho), envio::Px(alto));
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, int x, int y, int ancho, int alto)
{
    auto* e = new QLabel(texto, padre);
    Coloca(e, x, y, ancho, alto);
    return e;
}

// Push buttons inside a dialog are auto-default unless told otherwise, and Enter in a text box
// would then press one of them. Turning that off keeps Enter from sending or closing.
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int ancho, int alto)
{
    auto* b = Control<QPushButton>(padre, nombre);
    b->setText(texto);
    b->setAutoDefault(false);
    Coloca(b, x, y, ancho, alto);
    return b;
}

} // namespace

namespace envio {

// Built at the first call and kept until the program ends. The reference lets a caller change the
// values that the later CorreEnPrograma checks read.
ModulosSuite& modulosSuite()
{
    static ModulosSuite m;
    return m;
}

// A null pointer or another kind of widget gives an empty text, so TextoCampo can pass on whatever
// Campo finds without checking it.
QString TextoDe(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLineEdit*>(w))
        return l->text();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return archivos::ConCrLf(p->toPlainText());
    return {};
}

// The counterpart of TextoDe: a null or unknown widget is passed over, so writing to a field name
// that does not exist changes nothing. A line edit with a maximum length cuts what exceeds it.
void PonTexto(QWidget* w, const QString& texto)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(QString(texto).replace(kCrLf, QStringLiteral("\n")));
}

QString NombreEjecutable()
{
    return QCoreApplication::applicationName();
}

// Looks for the text anywhere and ignores case, so ".RPT" is also found in the middle of an
// attachment list such as "a.rpt;b.pdf".
bool Contiene(const QString& texto, const QString& buscado)
{
    return texto.contains(buscado, Qt::CaseInsensitive);
}

} // namespace envio

// --- Construction ---------------------------------------------------------------

FrmEnviar::FrmEnviar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // DisenoInicial touches nearly every control, so it can run only after CreaControles.
    // Form_Load is not called here: it waits for AseguraCarga, by which time a caller may have set
    // the members it reads.
    setObjectName(QStringLiteral("FrmEnviar"));
    setModal(false);
    CreaControles();
    DisenoInicial();
}

FrmEnviar::~FrmEnviar()
{
    // Its children's last events, as QWidget deletes them, must reach none
    // of the routines that read the members about to go.
    ui::SueltaVentana(this);
}

// Builds each control once and wires its signals. What changes from one use to the next (texts,
// visibility, the modes' positions) belongs in DisenoInicial, which runs again at each unload. The
// send, query and exit buttons are left at 0,0 because DisenoInicial hides them; their commands
// are reached from the toolbar and the keys.
void FrmEnviar::CreaControles()
{
    using namespace envio;
    UtilDex1 = Control<UtilDex>(this, "UtilDex1");
    Coloca(UtilDex1, kAnchoPaneles + 240, 0, kAnchoBarra, 10635);
    connect(UtilDex1, &UtilDex::click, this, [this](const QString& tag) { UtilDex1_click(tag); });

    // Mode row.
    Frame1 = Control<QFrame>(this, "Frame1");
    Coloca(Frame1, 120, 60, kAnchoPaneles, 1200);
    ChkAutomatico = Control<QCheckBox>(Frame1, "ChkAutomatico");
    ChkAutomatico->setText(QStringLiteral("ENVIO AUTOMATICO"));
    ChkAutomatico->setToolTip(QStringLiteral("No pide confirmacion"));
    Coloca(ChkAutomatico, 120, 120, 2400, 300);
    const QStringList modos{QStringLiteral("Email"), QStringLiteral("Whatsapp")};
    for (int i = 0; i < 2; ++i) {
        auto* o = Control<QRadioButton>(Frame1, "optMetodoEnvio", i);
        o->setText(modos[i]);
        Coloca(o, 2760 + 1500 * i, 120, 1400, 300);
        // Uses clicked and not toggled: setChecked does not emit clicked, so optMetodoEnvio_Click
        // can set the button itself without calling itself again.
        connect(o, &QRadioButton::clicked, this, [this, i] { optMetodoEnvio_Click(i); });
        optMetodoEnvio << o;
    }
    lblinfo2 = Control<QLabel>(Frame1, "lblinfo2");
    lblinfo2->setText(QStringLiteral("USA OUTLOOK "));
    Coloca(lblinfo2, 6000, 120, 1800, 300);
    Image2 = Control<QLabel>(Frame1, "Image2");
    Image2->setText(QStringLiteral("@"));
    Coloca(Image2, 120, 600, 480, 480);
    Image1 = Control<QLabel>(Frame1, "Image1");
    Image1->setText(QStringLiteral("W"));
    Coloca(Image1, 720, 600, 480, 480);
    // A label has no click signal. The filter lets eventFilter turn a mouse release on either
    // picture into Image1_Click or Image2_Click.
    Image1->installEventFilter(this);
    Image2->installEventFilter(this);
    LblMailWSapp = Control<QLabel>(Frame1, "LblMailWSapp");
    QFont negrita = LblMailWSapp->font();
    negrita.setBold(true);
    negrita.setPointSize(negrita.pointSize() + 4);
    LblMailWSapp->setFont(negrita);
    Coloca(LblMailWSapp, 1440, 600, 7000, 480);

    // E-mail data.
    Frame5 = Control<QGroupBox>(this, "Frame5", 0);
    Frame5->setTitle(QStringLiteral("Datos de email"));
    Coloca(Frame5, 120, 1320, kAnchoPaneles, 1740);
    struct Def {
        const char* dataField;
        const char* etiqueta;
        int largo;
    };
    // The recipient list has no limit: a box that cut a longer list, typed
    // or filled from the contacts, would send to fewer than asked, or to an
    // address cut in two. The log row names the list cut at an address.
    constexpr int kSinLimite = std::numeric_limits<int>::max();
    // The order is fixed, since the code uses the positions directly: 0 De, 1 Para, 2 Asunto, 3
    // Mensaje, 4 RutaImagen. A length of 0 means that no limit is set here, which leaves the
    // widget's default.
    const Def defs[] = {{"De", "De", 150}, {"Para", "Para", kSinLimite}, {"Asunto", "Asunto", 250},
                        {"Mensaje", "Mensaje", 0}, {"RutaImagen", "", 0}};
    for (int i = 0; i < 5; ++i) {
        QWidget* w = nullptr;
        if (i == 3) {
            // The fields are created without a parent because they end up in two frames: 0 and 1
            // go to Frame5, 2 to 4 to Frame3. A field added here needs its own setParent below, or
            // it stays a separate top-level widget.
            auto* p = Control<QPlainTextEdit>(nullptr, "txtfields", i);
            p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            w = p;
        } else {
            auto* l = Control<QLineEdit>(nullptr, "txtfields", i);
            if (defs[i].largo > 0)
                l->setMaxLength(defs[i].largo);
            w = l;
        }
        w->setProperty("DataField", QString::fromLatin1(defs[i].dataField));
        w->installEventFilter(this);
        txtfields << w;
    }
    txtfields[0]->setParent(Frame5);
    txtfields[1]->setParent(Frame5);
    Etiqueta(Frame5, QStringLiteral("De"), 120, 300, 900, 285);
    Coloca(txtfields[0], 1080, 270, 8300, 315);
    envio::PintaFondo(txtfields[0], 0xE0E0E0);
    Etiqueta(Frame5, QStringLiteral("Para"), 120, 690, 900, 285);
    Coloca(txtfields[1], 1080, 660, 8300, 315);
    Etiqueta(Frame5, QStringLiteral("Contacto"), 120, 1110, 900, 285);
    TxtNombre = Control<QLineEdit>(Frame5, "TxtNombre");
    TxtNombre->setToolTip(QStringLiteral("Nombre del contacto"));
    Coloca(TxtNombre, 1080, 1080, 3200, 315);
    TxtCargo = Control<QLineEdit>(Frame5, "TxtCargo");
    TxtCargo->setToolTip(QStringLiteral("Cargo"));
    Coloca(TxtCargo, 4380, 1080, 2400, 315);
    TxtTelefono = Control<QLineEdit>(Frame5, "TxtTelefono");
    TxtTelefono->setToolTip(QStringLiteral("Telefono"));
    Coloca(TxtTelefono, 6880, 1080, 2500, 315);
    for (QLineEdit* c : {TxtNombre, TxtCargo, TxtTelefono})
        c->installEventFilter(this);
    // No more than the contact's columns hold (Nombre_y_Apellido, Cargo,
    // CELULAR), so that what is typed is what is kept.
    TxtNombre->setMaxLength(100);
    TxtCargo->setMaxLength(50);
    TxtTelefono->setMaxLength(50);
    cmdSend = Boton(Frame5, "cmdSend", QStringLiteral("[F2] Enviar Email"), 0, 0, 1500, 400);
    CmdConsultar = Boton(Frame5, "CmdConsultar", QStringLiteral("[F5] Consultar"), 0, 0, 1500, 400);
    cmdExit = Boton(Frame5, "cmdExit", QStringLiteral("[ESC] Salir"), 0, 0, 1500, 400);
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(CmdConsultar, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    // Message.
    Frame3 = Control<QGroupBox>(this, "Frame3");
    Frame3->setTitle(QStringLiteral("Mensaje"));
    Coloca(Frame3, 120, 3120, kAnchoPaneles, 6120);
    Etiqueta(Frame3, QStringLiteral("Asunto"), 120, 300, 900, 285);
    txtfields[2]->setParent(Frame3);
    Coloca(txtfields[2], 1080, 270, 8300, 315);
    Etiqueta(Frame3, QStringLiteral("Adjunto"), 120, 690, 900, 285);
    txtAttach = Control<QLineEdit>(Frame3, "txtAttach");
    txtAttach->setProperty("DataField", QStringLiteral("Adjunto"));
    envio::PintaFondo(txtAttach, 0xC0FFC0);
    Coloca(txtAttach, 1080, 660, 6100, 315);
    cmdBrowse = Boton(Frame3, "cmdBrowse", QStringLiteral("Agregar"), 7260, 645, 1000, 345);
    CmdAbrir = Boton(Frame3, "CmdAbrir", QStringLiteral("Abrir"), 8340, 645, 1000, 345);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(CmdAbrir, &QPushButton::clicked, this, [this] { CmdAbrir_Click(); });
    txtfields[3]->setParent(Frame3);
    WebBrowser1 = Control<QWebEngineView>(Frame3, "WebBrowser1");
    // MuestraVistaPrevia and Descarga cast the view's page to PaginaVistaPrevia without checking,
    // so no other class of page may be set on this view.
    auto* pagina = new PaginaVistaPrevia(WebBrowser1);
    WebBrowser1->setPage(pagina);
    txtfields[4]->setParent(Frame3);
    // Never shown, yet still a field: Campo finds it through its DataField, so its value can be
    // read and written like the others.
    txtfields[4]->hide();

    // Status.
    Frame4 = Control<QGroupBox>(this, "Frame4");
    Frame4->setTitle(QStringLiteral("Estado"));
    Coloca(Frame4, 120, 9240, kAnchoPaneles, 900);
    lstStatus = Control<QListWidget>(Frame4, "lstStatus");
    Coloca(lstStatus, 120, 240, 8000, 600);
    lblProgress = Control<QLabel>(Frame4, "lblProgress");
    Coloca(lblProgress, 8240, 240, 1200, 300);

    // WhatsApp.
    frameWhatsapp = Control<QGroupBox>(this, "frameWhatsapp");
    frameWhatsapp->setTitle(QStringLiteral("Datos de Whatsapp"));
    Etiqueta(frameWhatsapp, QStringLiteral("Para"), 120, 300, 900, 285);
    txtParaWhatsapp = Control<QLineEdit>(frameWhatsapp, "txtParaWhatsapp");
    txtParaWhatsapp->setMaxLength(150);
    Coloca(txtParaWhatsapp, 1080, 270, 4000, 315);
    Etiqueta(frameWhatsapp, QStringLiteral("Mensaje"), 120, 690, 900, 285);
    txtMensajeWhatsapp = Control<QPlainTextEdit>(frameWhatsapp, "txtMensajeWhatsapp");
    txtMensajeWhatsapp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Coloca(txtMensajeWhatsapp, 1080, 660, 8300, 3600);
    CmdCopiar = Boton(frameWhatsapp, "CmdCopiar", QStringLiteral("Copiar mensaje"), 1080, 4320, 1800, 400);
    CmdCopiar->setToolTip(QStringLiteral("copiar el mensaje a memoria"));
    lblAviso = Control<QLabel>(frameWhatsapp, "lblAviso");
    lblAviso->setText(QStringLiteral("COPIADO"));
    lblAviso->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: red; font-weight: bold; }"));
    lblAviso->setAlignment(Qt::AlignCenter);
    Coloca(lblAviso, 3000, 4320, 1500, 400);
    Etiqueta(frameWhatsapp, QStringLiteral("Si lo desea, puede pegar una imagen."), 1080, 4860, 5000, 285);
    Etiqueta(frameWhatsapp,
             QStringLiteral("La imagen buscada o pegada se agrega automaticamente al mensaje."), 1080, 5160,
             7000, 285);
    PicLogo = Control<CajaImagen>(frameWhatsapp, "PicLogo");
    PicLogo->Move(1080, 5520, 4500, 2700);
    imglogo = new ImagenOculta(this);
    imglogo->setObjectName(QStringLiteral("imglogo"));
    CmdBuscar = Boton(frameWhatsapp, "CmdBuscar", QStringLiteral("Buscar"), 5700, 5520, 1500, 400);
    cmdPegar = Boton(frameWhatsapp, "cmdPegar", QStringLiteral("Pegar imagen"), 5700, 6000, 1500, 400);
    cmdAbrirImg = Boton(frameWhatsapp, "cmdAbrirImg", QStringLiteral("Abrir"), 5700, 6480, 1500, 400);
    cmdAbrirImg->setToolTip(QStringLiteral("Abrir URL"));
    cmdEnviarWhatsapp = Boton(frameWhatsapp, "cmdEnviarWhatsapp", QStringLiteral("[F2] Enviar Mensaje"), 0, 0, 1500, 400);
    cmdConsultarContacto = Boton(frameWhatsapp, "cmdConsultarContacto", QStringLiteral("[F5] Consultar"), 0, 0, 1500, 400);
    cmdSalir = Boton(frameWhatsapp, "cmdSalir", QStringLiteral("[ESC] Salir"), 0, 0, 1500, 400);
    connect(CmdCopiar, &QPushButton::clicked, this, [this] { CmdCopiar_Click(); });
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { CmdBuscar_Click(); });
    connect(cmdPegar, &QPushButton::clicked, this, [this] { cmdPegar_Click(); });
    connect(cmdAbrirImg, &QPushButton::clicked, this, [this] { cmdAbrirImg_Click(); });
    connect(cmdEnviarWhatsapp, &QPushButton::clicked, this, [this] { cmdEnviarWhatsapp_Click(); });
    connect(cmdConsultarContacto, &QPushButton::clicked, this, [this] { cmdConsultarContacto_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });

    // Wait panel.
    frmEspera = Control<QFrame>(this, "frmEspera");
    frmEspera->setFrameShape(QFrame::Box);
    frmEspera->setAutoFillBackground(true);
    auto* subiendo = Etiqueta(frmEspera, QStringLiteral("SUBIENDO ARCHIVO"), 240, 240, 9000, 400);
    subiendo->setFont(negrita);
    Etiqueta(frmEspera, QStringLiteral("Aguarde por favor"), 240, 720, 9000, 300);
    Etiqueta(frmEspera, QStringLiteral("Para enviar el mensaje, WhatsApp Web debe estar abierto en el navegador."),
             240, 1080, 9000, 300);

    // Keys reach the window before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Puts the controls back to their starting state, both after construction and at each unload, so a
// second use begins like the first. It writes through PonTexto and not PonCampo, because PonCampo
// would start Form_Load from inside the constructor.
void FrmEnviar::DisenoInicial()
{
    using namespace envio;
    setWindowTitle(kCaptionMail);
    setFixedSize(Px(kAnchoPaneles + 240 + kAnchoBarra), Px(10185));
    setWindowState(windowState() & ~Qt::WindowMinimized);
    ChkAutomatico->setChecked(false);
    for (QRadioButton* o : optMetodoEnvio) {
        // A checked radio button in an exclusive group cannot be unchecked by code. Exclusivity is
        // lifted for the moment of clearing and then restored, so that one mode at a time can be
        // chosen again.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
        o->hide();
        o->setEnabled(true);
    }
    optMetodoEnvio[0]->setChecked(true);
    Image1->hide();
    Image2->hide();
    Image1->setEnabled(true);
    lblinfo2->hide();
    LblMailWSapp->clear();
    for (QWidget* w : txtfields)
        PonTexto(w, QString());
    TxtNombre->clear();
    TxtCargo->clear();
    TxtTelefono->clear();
    for (QPushButton* b : {cmdSend, CmdConsultar, cmdExit, cmdEnviarWhatsapp, cmdConsultarContacto, cmdSalir}) {
        b->hide();
        b->setEnabled(true);
    }
    txtAttach->clear();
    // The message box starts at 1080 and is 1260 high, so it ends at 2340; a gap of 60 puts the
    // preview at 2400. PreparaAreaMensaje works out the same gap when it moves the preview, so
    // change both together.
    Coloca(txtfields[3], 120, 1080, kAnchoPaneles - 240, 1260);
    Coloca(WebBrowser1, 10, 2400, kAnchoPaneles - 260, 3600);
    WebBrowser1->show();
    lstStatus->clear();
    lblProgress->setText(QStringLiteral("%"));
    txtParaWhatsapp->clear();
    txtMensajeWhatsapp->clear();
    lblAviso->hide();
    PicLogo->Cls();
    imglogo->Picture(QImage());
    imglogo->ToolTipText(QString());
    Frame5->show();
    Frame3->show();
    Frame4->show();
    frameWhatsapp->hide();
    Coloca(frameWhatsapp, 120, 1320, kAnchoPaneles, 8400);
    frmEspera->hide();
    Coloca(frmEspera, 120, 1920, kAnchoPaneles, 1800);
    // Form_Load adds the toolbar's items again at the next load.
    UtilDex1->ClearItems();
}

// --- Fields -------------------------------------------------------------------------

QWidget* FrmEnviar::Campo(const QString& DataField) const
{
    // Gives null when no field carries that DataField; TextoDe and PonTexto accept it, but a
    // caller that uses the widget directly must be sure of the name.
    const int i = gControles->IndiceDataField(DataField, txtfields);
    return i >= 0 ? txtfields[i] : nullptr;
}

QString FrmEnviar::TextoCampo(const QString& DataField) const
{
    // Reading a field may have to load the form first, which changes it; hence the cast in a const
    // method.
    const_cast<FrmEnviar*>(this)->AseguraCarga();
    return envio::TextoDe(Campo(DataField));
}

void FrmEnviar::PonCampo(const QString& DataField, const QString& texto)
{
    // Loading comes first so that the defaults from Form_Load are already in place, and the
    // caller's text is the one that stays.
    AseguraCarga();
    envio::PonTexto(Campo(DataField), texto);
}

// --- Loading and unloading --------------------------------------------------------------

void FrmEnviar::AseguraCarga()
{
    // Form_Load itself reads and writes fields through TextoCampo and PonCampo, which come back
    // here. cargando_ stops that second entry; without it the load would call itself without end.
    if (cargada_ || cargando_)
        return;
    cargando_ = true;
    Form_Load();
    cargando_ = false;
    cargada_ = true;
}

void FrmEnviar::showEvent(QShowEvent* evento)
{
    // Covers a window shown without any field having been touched: its contents are ready before
    // it appears.
    AseguraCarga();
    QDialog::showEvent(evento);
}

void FrmEnviar::Form_Load()
{
    // Each step is a lambda of its own, so a return inside one ends that step and not the load:
    // with no saved report attached, the rest still runs. The order matters where a later step
    // reads what an earlier one left, as with the sender and the message.
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        if (pSilencioso)
            setWindowState(windowState() | Qt::WindowMinimized);
    });
    r.paso([&] {
        // Each saved report of the list becomes its PDF; other entries stay.
        if (!envio::Contiene(archAdjunto, QStringLiteral(".RPT")))
            return;
        // Splitting and joining on ";" keeps the number and order of the entries, empty ones
        // included. From "saldo.rpt;nota.pdf" the first entry becomes the temporary path of its
        // PDF and the second stays as it is.
        QStringList partes = archAdjunto.split(QLatin1Char(';'));
        for (QString& parte : partes) {
            if (!envio::Contiene(parte, QStringLiteral(".RPT")))
                continue;
            // The export functions take their arguments by reference, and ObtieneArchivoTemporal
            // may alter the name and the extension. Fresh variables for each entry keep one file's
            // changes out of the next.
            QString origen = parte;
            // completeBaseName drops just the last suffix, so "saldo.v2.rpt" gives "saldo.v2".
            QString nombre = QFileInfo(archivos::RutaLocal(origen)).completeBaseName();
            QString extension = QStringLiteral("PDF");
            QString destino = ObtieneArchivoTemporal(nombre, extension);
            int formato = 31;
            // The silent export: the window opens without asking anything.
            errores::Rutina::silenciosa().paso([&] { ExportarReporte(origen, destino, formato); });
            parte = destino;
        }
        archAdjunto = partes.join(QLatin1Char(';'));
        txtAttach->setText(archAdjunto);
    });
    r.paso([&] { lblinfo2->setVisible(Cfg(QStringLiteral("eMail_Outlook")).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0); });
    r.paso([&] {
        Coloca(frameWhatsapp, 120, 1320, envio::kAnchoPaneles, 8400);
        Coloca(frmEspera, 120, 1920, envio::kAnchoPaneles, 1800);
    });
    r.paso([&] { mGeneraLinkPresupuesto = Cfg(QStringLiteral("GeneralinkPrespuesto")).trimmed(); });
    // The account goes before the sender step below, which takes mEmailDe when the De field is
    // still blank.
    r.paso([&] { CargaCuentaCorreo(); });
    r.paso([&] { CargaMensaje(); });
    r.paso([&] {
        if (TextoCampo(QStringLiteral("De")).trimmed().isEmpty())
            PonCampo(QStringLiteral("De"), mEmailDe);
    });
    r.paso([&] { txtfields[3]->show(); });
    r.paso([&] { VerificarContacto(); });
    r.paso([&] {
        // In this program the WhatsApp mode is closed. The picture is disabled along with the
        // radio button because eventFilter checks Image1->isEnabled() before accepting a click on
        // it.
        if (CorreEnPrograma(envio::modulosSuite().crm)) {
            optMetodoEnvio[1]->setChecked(false);
            optMetodoEnvio[1]->setEnabled(false);
            Image1->setEnabled(false);
        }
    });
    r.paso([&] {
        UtilDex1->SetNuevoVisible(false);
        UtilDex1->SetBorrarVisible(false);
        UtilDex1->SetReporteVisible(false);
        UtilDex1->SetCancelarVisible(false);
        UtilDex1->SetGrabarVisible(false);
        UtilDex1->ClearItems();
        UtilDex1->LoadIconsFromFolder(gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("img_menu\\"));
        // UtilDex1_click compares against the words Enviar, Consultar, Cerrar, Email and Whatsapp,
        // ignoring case. A word changed here without changing it there leaves the item without a
        // command.
        UtilDex1->AddItem(QStringLiteral("ENVIAR"), QStringLiteral("Enviar"), QStringLiteral("Enviar"));
        UtilDex1->AddItem(QStringLiteral("CONSULTAR_50"), QStringLiteral("Consultar"), QStringLiteral("Consultar"));
        UtilDex1->AddItem(QStringLiteral("SALIR_50"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar"));
        UtilDex1->AddItem(QStringLiteral("Email"), QStringLiteral("Email"), QStringLiteral("Email"), true);
        UtilDex1->AddItem(QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), true);
        // Matches the e-mail radio button that DisenoInicial checks, so toolbar and form start in
        // the same mode.
        UtilDex1->SetItemChecked(QStringLiteral("Email"), true);
        UtilDex1->SetTopOffset(90);
    });
    r.paso([&] {
        // The theme's number as the form theme reads it, within its range.
        UtilDex1->SetEstilo(LeeEstilosTema(gSistema->UsuarioWindows(), gDB->gDBName) + 1);
    });
}

void FrmEnviar::Form_Unload()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { pSalir = true; });
    r.paso([&] { Rtf_Html_EliminarTemp(ArchivoWeb); });
    r.paso([&] { EnvioManual = false; });
    // A later use of the window starts from what its caller gives it, not
    // from the documents and files of this one.
    archAdjunto.clear();
    TC.clear();
    IdComprobante.clear();
    Cuenta.clear();
    mLinkWeb.clear();
    paginaPuesta_.clear();
    enlacePuesto_ = {};
}

void FrmEnviar::Descarga()
{
    // A window that was never loaded has nothing to unload, so it is just hidden, and Form_Unload
    // does not run.
    if (!cargada_) {
        hide();
        return;
    }
    Form_Unload();
    hide();
    if (WebBrowser1->page())
        static_cast<PaginaVistaPrevia*>(WebBrowser1->page())->permitida.clear();
    WebBrowser1->setHtml(QString());
    DisenoInicial();
    // Lowered last. With it false any earlier, a field read or written through TextoCampo or
    // PonCampo during the reset would start a new load halfway through.
    cargada_ = false;
}

void FrmEnviar::closeEvent(QCloseEvent* evento)
{
    // Refusing the event keeps Qt from closing the window on its own terms. Descarga hides and
    // resets it, and the object stays alive for whoever holds the shared instance.
    evento->ignore();
    Descarga();
}

void FrmEnviar::Rtf_Html_EliminarTemp(const QString&) {}

// --- The message area ------------------------------------------------------------------

void FrmEnviar::PreparaAreaMensaje()
{
    WebBrowser1->setAcceptDrops(false);
    // The page is loaded here even when EnvioManual hides the view a moment later. With a page,
    // MostrarAntes false and no manual sending, neither test applies and the view keeps the
    // visibility it had.
    if (!ArchivoWeb.isEmpty() && MostrarAntes) {
        WebBrowser1->show();
        WebBrowser1->move(envio::Px(10), WebBrowser1->y());
        WebBrowser1->resize(envio::Px(envio::AnchoTwips(Frame3) - 260), WebBrowser1->height());
        MuestraVistaPrevia(ArchivoWeb);
    }
    if (ArchivoWeb.isEmpty() || EnvioManual)
        WebBrowser1->hide();
    txtfields[3]->show();
    QWidget* mensaje = txtfields[3];
    // The message box takes 5460 when the preview is hidden and 1260 when it shares the space,
    // with the preview 60 below it. In the scheduled program the preview is laid over the box
    // instead, from the same top and 5460 high. isHidden is used because isVisible is also false
    // while the window itself has not been shown.
    if (!CorreEnPrograma(envio::modulosSuite().tareasProgramadas)) {
        mensaje->resize(mensaje->width(), envio::Px(WebBrowser1->isHidden() ? 5460 : 1260));
        WebBrowser1->move(WebBrowser1->x(), mensaje->y() + mensaje->height() + envio::Px(60));
    } else {
        WebBrowser1->move(WebBrowser1->x(), mensaje->y());
        WebBrowser1->resize(WebBrowser1->width(), envio::Px(5460));
    }
}

void FrmEnviar::MuestraVistaPrevia(const QString& Archivo)
{
    // The path is made absolute so that the address set as permitted is the very one loaded. The
    // assignment has to come before load, or the page refuses its own first navigation.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(archivos::RutaLocal(Archivo)).absoluteFilePath());
    static_cast<PaginaVistaPrevia*>(WebBrowser1->page())->permitida = url;
    WebBrowser1->load(url);
}

// --- Entry ------------------------------------------------------------------------------

void FrmEnviar::EnviarMail_Especial(QString& CuentaEnvio, QString& ArchivoPagina)
{
    mCarpetaTemporal = gFunciones->AgregaBarra(gSistema->CarpetaTemporal());
    MostrarAntes = true;
    ArchivoWeb = ArchivoPagina;
    paginaPuesta_.clear();
    enlacePuesto_ = {};
    QString destinatario;
    {
        ado::Recordset rs;
        // An account that is not found leaves the recipient empty, and the Para field is later
        // written with that empty text.
        if (gDB->ExisteEnTabla(QStringLiteral("MA_CUENTASADIC"), CuentaEnvio, QStringLiteral("CODIGO"), &rs))
            destinatario = gFunciones->ValorCampo(rs.Fields(QStringLiteral("Mail")).Value()).toString();
    }
    {
        ado::Recordset rs;
        if (gDB->ExisteEnTabla(QStringLiteral("ta_usuarios"), gUsuarioLogeado, QStringLiteral("nombre"), &rs)) {
            const QString de = gFunciones->ValorCampo(rs.Fields(QStringLiteral("email_usuario")).Value()).toString();
            PonCampo(QStringLiteral("De"), de);
        }
    }
    // Without a page the method ends before showing the window. By then ArchivoWeb and perhaps the
    // sender are set, but the recipient found above is not used.
    if (ArchivoPagina.isEmpty())
        return;
    // The lines are joined with nothing between them, so the message receives the page as one
    // single line.
    const QString texto = archivos::LeeLineas(archivos::RutaLocal(ArchivoPagina)).join(QString());
    // The pages name their style sheet without a folder: it goes beside them.
    GeneraEstiloCSS(QFileInfo(archivos::RutaLocal(ArchivoPagina)).absolutePath());
    // Loads before writing: Form_Load can put its own list in the attachment box and CargaMensaje
    // a default message, and both would otherwise come after the values given here.
    AseguraCarga();
    // The closing ";" makes this a list even with one file. optMetodoEnvio_Click therefore takes
    // its list branch and skips the empty last part.
    txtAttach->setText(ArchivoPagina + QLatin1Char(';'));
    PonCampo(QStringLiteral("Mensaje"), texto);
    // Reads the message back from the box instead of keeping the text from the file, so the stored
    // copy has the box's own line breaks and matches it while nobody edits it.
    paginaPuesta_ = TextoCampo(QStringLiteral("Mensaje"));
    PonCampo(QStringLiteral("Para"), destinatario);
    show();
}

void FrmEnviar::EnviarArchivo(const QString& Archivo)
{
    mCarpetaTemporal = gFunciones->AgregaBarra(gSistema->CarpetaTemporal());
    MostrarAntes = true;
    // With no page, PreparaAreaMensaje hides the preview and can give its room to the message box.
    ArchivoWeb.clear();
    paginaPuesta_.clear();
    enlacePuesto_ = {};
    archAdjunto = Archivo;
    AseguraCarga();
    txtAttach->setText(Archivo);
    show();
}

// --- Default message ---------------------------------------------------------------------

void FrmEnviar::CargaMensaje()
{
    // A message already present is respected. Otherwise the one stored for this user and program
    // is looked up, under a key made of "UM_", the user and the program's name: user ana in
    // program Ventas gives "UM_anaVentas". The automatic invoicing program skips the lookup, and a
    // stored text containing "http:" is dropped.
    if (TextoCampo(QStringLiteral("Mensaje")).trimmed().isEmpty()) {
        QString texto;
        if (!CorreEnPrograma(envio::modulosSuite().facturacionAutomatica)) {
            QString auxiliar;
            Cfg(QStringLiteral("UM_") + gUsuarioLogeado.trimmed() + envio::NombreEjecutable().trimmed(), auxiliar,
                QStringLiteral("DATOS"));
            texto = auxiliar;
        }
        if (envio::Contiene(texto, QStringLiteral("http:")))
            texto.clear();
        PonCampo(QStringLiteral("Mensaje"), texto);
    }
    // Tested again outside the first block, because the stored text may itself be missing or
    // blank. The message then becomes two line breaks, which leave room to write, followed by the
    // "Nombre" setting.
    if (gFunciones->LimpiaCaracteres(TextoCampo(QStringLiteral("Mensaje"))).trimmed().isEmpty())
        PonCampo(QStringLiteral("Mensaje"), kCrLf + kCrLf + Cfg(QStringLiteral("Nombre")).trimmed());
}

// --- Modes ----------------------------------------------------------------------------------

bool FrmEnviar::ModoWhatsapp() const
{
    // Asks whether the frame was hidden on purpose, not whether it can be seen, so the answer also
    // holds before the window is shown.
    return !frameWhatsapp->isHidden();
}

// Switches the frames, the height and the title, but not the radio buttons. The toolbar judges the
// mode by the frame and Form_KeyDown by the radio button, so a change of mode should go through
// optMetodoEnvio_Click, which sets both.
void FrmEnviar::MuestraModo(bool whatsapp)
{
    setFixedHeight(envio::Px(10635));
    frameWhatsapp->setVisible(whatsapp);
    Frame5->setVisible(!whatsapp);
    Frame3->setVisible(!whatsapp);
    Frame4->setVisible(!whatsapp);
    setWindowTitle(whatsapp ? kCaptionWhatsapp : kCaptionMail);
}

void FrmEnviar::optMetodoEnvio_Click(int Index)
{
    AseguraCarga();
    // Any index other than 1 means e-mail. Going back to e-mail uploads nothing and leaves the
    // WhatsApp text as it was.
    if (Index != 1) {
        optMetodoEnvio[0]->setChecked(true);
        MuestraModo(false);
        return;
    }
    optMetodoEnvio[1]->setChecked(true);
    mLinkWeb.clear();
    MuestraModo(true);
    frmEspera->show();
    frmEspera->raise();
    // A list already held in archAdjunto wins; the attachment box is read just when that member is
    // empty.
    if (archAdjunto.isEmpty())
        archAdjunto = txtAttach->text();
    if (!archAdjunto.trimmed().isEmpty()) {
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        // The type of one file: a PDF when its name says so, else a page.
        auto tipo = [](const QString& ruta) {
            return envio::Contiene(ruta.trimmed(), QStringLiteral(".pdf")) ? QStringLiteral("PDF") : QStringLiteral("HTML");
        };
        if (!archAdjunto.contains(QLatin1Char(';'))) {
            QString archivo = archAdjunto;
            QString nombre;
            QString ext;
            // With a voucher, its type and number name the upload and it always goes as PDF: TC
            // "FC" and IdComprobante "0012" give "FC0012". Without one, the name is the day and
            // the type comes from the file's own name.
            if (!TC.isEmpty()) {
                nombre = TC + IdComprobante;
                ext = QStringLiteral("PDF");
            } else {
                ext = tipo(archAdjunto);
                nombre = hoy;
            }
            uploadAdjuntoWeb(archivo, nombre, ext, false, false, false);
        } else {
            const QStringList partes = archAdjunto.split(QLatin1Char(';'));
            QString enlaces;
            for (int i = 0; i < partes.size(); ++i) {
                // The list's trailing ";" leaves an empty part: nothing to send.
                if (partes[i].trimmed().isEmpty())
                    continue;
                // Emptied before each upload and read after it, so a part that yields no link does
                // not repeat the link of the part before.
                mLinkWeb.clear();
                QString archivo = partes[i];
                // The position keeps files of the same day from sharing a name. Skipped parts
                // count as well: "a.pdf;;b.pdf" gives the endings _0 and _2.
                QString nombre = hoy + QLatin1Char('_') + QString::number(i);
                QString ext = tipo(partes[i]);
                uploadAdjuntoWeb(archivo, nombre, ext, false, false, false);
                // Each new link goes in front of the earlier ones, so files A and B come out as B,
                // then A. Style sheet links are left out, since they are of no use to the reader
                // of the message.
                if (!envio::Contiene(mLinkWeb, QStringLiteral(".css")))
                    enlaces = mLinkWeb + kCrLf + enlaces;
            }
            mLinkWeb = kCrLf + enlaces + kCrLf;
        }
    }
    frmEspera->hide();

    QString texto;
    const QString mensaje = TextoCampo(QStringLiteral("Mensaje"));
    if (!mensaje.trimmed().isEmpty())
        texto = mensaje + kCrLf;
    if (envio::Contiene(texto, QStringLiteral("SALDO CONSOLIDADO DE CAJA ")))
        texto.clear();
    // WhatsApp gets plain text, so the pieces of the link's markup are taken out in list order,
    // the longer before the shorter it contains: U'> 'V becomes UV, whereas removing '> first
    // would leave a blank and a quote between them.
    for (const char* pieza : {"<a href='", "'> '", "'>", "' </a>.", "' </a>.", "</a>."})
        texto = vb::Replace(texto, QString::fromLatin1(pieza), QString(), 1, -1, vb::vbTextCompare);
    // Puts the phrase at the start of a line of its own. The search ignores case, but what is
    // written back is always in capitals.
    const QString frase = QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI");
    texto = vb::Replace(texto, frase, kCrLf + frase, 1, -1, vb::vbTextCompare);
    if (!texto.trimmed().isEmpty())
        texto += QStringLiteral(" ") + kCrLf;
    // The message is built from top to bottom: the cleaned text, the subject, then the links. The
    // trim below takes off the line breaks that the list branch puts around its links.
    texto = texto + kCrLf + TextoCampo(QStringLiteral("Asunto")).trimmed();
    if (!mLinkWeb.isEmpty())
        texto += kCrLf + kCrLf + QStringLiteral("Link del documento : ") + mLinkWeb.trimmed();
    texto += kCrLf;
    envio::PonTexto(txtMensajeWhatsapp, texto);
}

void FrmEnviar::Image1_Click()
{
    optMetodoEnvio_Click(1);
}

void FrmEnviar::Image2_Click()
{
    optMetodoEnvio_Click(0);
}

// --- Toolbar and keys --------------------------------------------------------------------------

void FrmEnviar::UtilDex1_click(const QString& BTag)
{
    const auto es = [&BTag](const char* texto) { return BTag.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0; };
    const bool whatsapp = ModoWhatsapp();
    if (es("Enviar")) {
        if (whatsapp)
            cmdEnviarWhatsapp_Click();
        else
            cmdSend_Click();
    } else if (es("Consultar")) {
        if (whatsapp)
            cmdConsultarContacto_Click();
        else
            CmdConsultar_Click();
    } else if (es("CERRAR")) {
        if (whatsapp)
            cmdSalir_Click();
        else
            cmdExit_Click();
        // Both exits have run Descarga by now, which empties the toolbar, so nothing below should
        // touch its items.
        return;
    }
    if (es("EMAIL")) {
        // Unticks the other mode's item before switching, so that the two are not left ticked
        // together; the pressed item is not ticked here.
        UtilDex1->SetItemChecked(QStringLiteral("Whatsapp"), false);
        Image2_Click();
    } else if (es("Whatsapp")) {
        UtilDex1->SetItemChecked(QStringLiteral("EMAIL"), false);
        Image1_Click();
    }
}

void FrmEnviar::EjecutaComandoWhatsapp(const QString& Comando)
{
    // Goes straight to the WhatsApp commands whatever mode the window is in, unlike
    // UtilDex1_click, which looks at the mode first. An unknown word does nothing.
    if (Comando.compare(QStringLiteral("Enviar"), Qt::CaseInsensitive) == 0)
        cmdEnviarWhatsapp_Click();
    else if (Comando.compare(QStringLiteral("Consultar"), Qt::CaseInsensitive) == 0)
        cmdConsultarContacto_Click();
    else if (Comando.compare(QStringLiteral("CERRAR"), Qt::CaseInsensitive) == 0)
        cmdSalir_Click();
}

void FrmEnviar::Form_KeyDown(int KeyCode, int)
{
    // The codes below are Visual Basic key codes, 113 for F2, 116 for F5 and 27 for Esc, so Qt's
    // key values must go through UtilDex::CodigoTeclaVB before they reach this method.
    const bool mail = optMetodoEnvio[0]->isChecked();
    switch (KeyCode) {
    case 113:
        if (mail)
            cmdSend_Click();
        else
            cmdEnviarWhatsapp_Click();
        break;
    case 116:
        if (mail)
            CmdConsultar_Click();
        else
            cmdConsultarContacto_Click();
        break;
    case 27:
        if (mail)
            cmdExit_Click();
        break;
    default:
        break;
    }
}

void FrmEnviar::keyPressEvent(QKeyEvent* evento)
{
    // Keys pressed in a child control pass through eventFilter first, which consumes F2, F5 and
    // Esc, so a command does not run a second time here. Enter is kept from QDialog too, as it
    // would press the dialog's default button.
    Form_KeyDown(UtilDex::CodigoTeclaVB(evento->key()), 0);
    // Esc is the window's own command, not the dialog's cancel.
    if (evento->key() != Qt::Key_Escape && evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter)
        QDialog::keyPressEvent(evento);
}

bool FrmEnviar::eventFilter(QObject* objeto, QEvent* evento)
{
    // The window's own key events are left to keyPressEvent. An object that is not a widget casts
    // to null, which isAncestorOf answers with false.
    if (evento->type() == QEvent::KeyPress && objeto != this && isAncestorOf(qobject_cast<QWidget*>(objeto))) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int codigo = UtilDex::CodigoTeclaVB(tecla->key());
        if (codigo == 113 || codigo == 116 || codigo == 27) {
            Form_KeyDown(codigo, 0);
            // Consumes the key so that the control does not act on it as well, for example a box
            // with its own use for Esc.
            return true;
        }
        // 38 is the up arrow: it goes from Telefono to Cargo and from Cargo to Nombre. The key is
        // not consumed, so the box still receives it.
        if (codigo == 38 && objeto == TxtCargo)
            TxtNombre->setFocus();
        else if (codigo == 38 && objeto == TxtTelefono)
            TxtCargo->setFocus();
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        // A disabled label still passes its mouse events through the filter, so the state has to
        // be checked here for Form_Load's block on WhatsApp to work.
        if (objeto == Image1 && Image1->isEnabled())
            Image1_Click();
        else if (objeto == Image2)
            Image2_Click();
    }
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        const bool entra = evento->type() == QEvent::FocusIn;
        for (QLineEdit* caja : {TxtNombre, TxtCargo, TxtTelefono})
            if (objeto == caja)
                PromptFoco(caja, entra);
        // value(1) gives null when the list is too short, where an index would fail: CreaControles
        // installs the first filters before it has filled txtfields.
        if (!entra && objeto == txtfields.value(1))
            txtfields_LostFocus(1);
    }
    return QDialog::eventFilter(objeto, evento);
}

// --- Send and exits -------------------------------------------------------------------------------

void FrmEnviar::cmdSend_Click()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { gRespuestaEnvio = ChkAutomatico->isChecked() ? 1 : 0; });
    // The result has to leave the step through this variable, since a return inside the lambda
    // would end just the step and the message would be sent. It starts as false, so a subject that
    // could not be read does not count as missing.
    bool sinAsunto = false;
    r.paso([&] { sinAsunto = TextoCampo(QStringLiteral("Asunto")).trimmed().isEmpty(); });
    if (sinAsunto) {
        r.paso([&] {
            vb::MsgBox(QStringLiteral("Debe informar el asunto del mensaje"), vb::vbInformation,
                       QStringLiteral("Aviso al operador!"));
        });
        r.paso([&] { Campo(QStringLiteral("Asunto"))->setFocus(); });
        return;
    }
    r.paso([&] { EnviarZuMail(); });
}

void FrmEnviar::cmdExit_Click()
{
    gRespuestaEnvio = 2;
    // Form_Unload sets these two members as well, but Descarga skips it when the window was not
    // loaded; setting them here covers that case.
    EnvioManual = false;
    pSalir = true;
    Descarga();
}

void FrmEnviar::cmdSalir_Click()
{
    pSalir = true;
    EnvioManual = false;
    Descarga();
}

void FrmEnviar::txtfields_LostFocus(int Index)
{
    // Acts for the Para field alone, and not before the load is complete: Form_Load checks the
    // contact itself, and focus can also move while the window is being filled or after it has
    // been unloaded.
    if (Index != 1 || !cargada_)
        return;
    VerificarContacto();
    QString vacio1;
    QString vacio2;
    QString vacio3;
    QString archivo;
    QString adjunto;
    ObtenerLink(vacio1, vacio2, vacio3, true, archivo, adjunto);
}

// --- URL file names -------------------------------------------------------------------------------

QString FrmEnviar::GetStringFile(QString& Value, bool Force)
{
    // Decodes a file name taken from an address and changes Value on the way: Value keeps its
    // blanks, while the returned copy has underscores. With Force, "50%25+a%20b" leaves "50% a b"
    // in Value and returns "50%_a_b".
    if (Force)
        Value.replace(QLatin1Char('+'), QLatin1Char(' '));
    // An escaped percent sign is parked as a null character until the loop ends. Decoded at once,
    // it would be taken for the start of another escape.
    Value.replace(QStringLiteral("%25"), QString(QChar(0)));
    for (;;) {
        const int p = Value.indexOf(QLatin1Char('%'));
        if (p < 0)
            break;
        const QString hex = Value.mid(p + 1, 2);
        bool ok = false;
        const int codigo = hex.toInt(&ok, 16);
        // A percent sign without two hexadecimal digits after it, as in "10%" or "%zz", raises
        // error 13 and does not return a half-decoded name.
        if (!ok || hex.size() < 2)
            vb::Raise(13, QStringLiteral("Type mismatch"));
        // Replaces every occurrence of this escape at once, in upper or lower case, so each pass
        // leaves fewer percent signs and the loop ends. Each escape is converted as one single
        // byte.
        Value = vb::Replace(Value, QLatin1Char('%') + hex, archivos::Desde1252(QByteArray(1, char(codigo))), 1,
                            -1, vb::vbTextCompare);
    }
    Value.replace(QChar(0), QLatin1Char('%'));
    // Done after decoding, so a slash that was written as %2F becomes a backslash too.
    Value.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString(Value).replace(QLatin1Char(' '), QLatin1Char('_'));
}

vb::Variant FrmEnviar::ObtieneNombreArchivoURL(const QString& URL)
{
    // Without a slash the result is an empty Variant; an address that ends in a slash gives an
    // empty text instead. From "docs/mi+archivo.pdf" the result is "mi_archivo.pdf".
    const int p = URL.lastIndexOf(QLatin1Char('/'));
    if (p < 0)
        return vb::Variant();
    QString nombre = URL.mid(p + 1);
    return vb::Variant(GetStringFile(nombre, true));
}

// --- The shared instance -----------------------------------------------------------------------------

namespace {
// Returns a reference to the pointer itself, so the functions below can set it as well as read it.
FrmEnviar*& instancia()
{
    static FrmEnviar* v = nullptr;
    return v;
}
} // namespace

// Creates the window at the first request and gives the same one afterwards. The reference is good
// until LiberaFrmEnviar runs, so callers should ask again and not keep it.
FrmEnviar& FrmEnviarCompartida()
{
    if (!instancia())
        instancia() = new FrmEnviar;
    return *instancia();
}

// Nothing else here deletes the window, and a widget must be gone before the application object
// is, so this has to be called before then. Setting the pointer to null lets a later request build
// a new window and makes a second call harmless.
void LiberaFrmEnviar()
{
    delete instancia();
    instancia() = nullptr;
}

// Call it before a new sending: the answer and the recipients are globals, and unloading the
// window does not clear them.
void RestableceEnvio()
{
    gRespuestaEnvio = 0;
    gDestinatarios.clear();
}
