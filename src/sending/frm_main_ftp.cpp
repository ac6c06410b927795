#include "sending/frm_main_ftp.h"

#include "sending/cftp.h"

#include "common/frm_msg.h"
#include "common/texto_entero.h"
#include "platform/curl/libcurl.h"
#include "platform/curl/lineas_protocolo.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/registro.h"
#include "platform/vexanor/cls_funciones.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QTreeWidget>
#include <functional>

namespace {

const QString kAplicacion = QStringLiteral("VEVARUrarovu");
const QString kSeccion = QStringLiteral("Settings");
const QString kPadre = QStringLiteral("..");

void Coloca(QWidget* w, int x, int y, int ancho, int alto)
{
    w->setGeometry(x / 15, y / 15, ancho / 15, alto / 15);
}

template <typename T>
T* Control(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int ancho, int alto)
{
    auto* c = new T(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    if constexpr (!std::is_same_v<T, QLineEdit>)
        c->setText(texto);
    Coloca(c, x, y, ancho, alto);
    return c;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y)
{
    return Control<QLabel>(padre, nombre, texto, x, y, 1000, 285);
}

QString Titulo()
{
    return QCoreApplication::applicationName();
}

// The cause of the last failure as the operator reads it: the server's
// reply, the class's own words, or what libcurl's code means with libcurl's
// description after it.
QString Causa(const cFTP& ftp)
{
    static const QRegularExpression prefijo(QStringLiteral("^\\S+ error code: -?\\d+ Message: "));
    static const QRegularExpression respuesta(QStringLiteral("^[45]\\d\\d "));
    const QString detalle = ftp.GetLastErrorMessage().remove(prefijo).trimmed();
    if (ftp.CodigoLibcurl() != 0)
        return libcurl::CausaEnPalabras(CURLcode(ftp.CodigoLibcurl()), detalle);
    if (respuesta.match(detalle).hasMatch())
        return QStringLiteral("el servidor respondi\u00f3: ") + detalle;
    return detalle;
}

// What could not be done, and why on a second line. A name in it that holds
// a line break shows the break by name ("[CR][LF]"), so that it reads as
// one name.
QString Falla(const QString& que, const cFTP& ftp)
{
    const QString causa = Causa(ftp);
    const QString visible = protocolo::Visible(que);
    return causa.isEmpty() ? visible : visible + QStringLiteral("\r\n") + causa;
}

// A folder the server would not enter, told with its reason: the list then
// shows the folder still current, which would pass for the one asked.
void AvisaCarpetaRechazada(const QString& carpeta, const cFTP& ftp)
{
    vb::MsgBox(Falla(QStringLiteral("No se pudo abrir el directorio %1 del servidor.").arg(carpeta), ftp), vb::vbOKOnly,
               Titulo());
}

// Runs one event of the window: an error raised inside goes to the error
// dialog and ends that command alone; the window goes on.
void Evento(const char* nombre, const std::function<void()>& manejador)
{
    errores::Rutina r([nombre](const vb::ErrorVB& error) {
        try {
            return gFunciones->TrataError(error, vb::vbOKOnly + vb::vbCritical, QLatin1String(nombre));
        } catch (const std::exception&) {
            return 0;
        }
    });
    r.paso(manejador);
}

const QElapsedTimer& RelojMonotono()
{
    static QElapsedTimer reloj = [] {
        QElapsedTimer r;
        r.start();
        return r;
    }();
    return reloj;
}

} // namespace

frmMainFTP::frmMainFTP(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMainFTP"));
    setWindowTitle(QStringLiteral("No Conectado"));
    setFixedSize(8925 / 15, 7185 / 15);
    move(2400 / 15, 480 / 15);

    auto* propiedades = new QGroupBox(QStringLiteral("Propiedades de Conexion"), this);
    Coloca(propiedades, 120, 0, 8655, 2655);
    Etiqueta(propiedades, "Label1", QStringLiteral("Server:"), 120, 360);
    txtServer = Control<QLineEdit>(propiedades, "txtServer", {}, 1200, 360, 2295, 285);
    Etiqueta(propiedades, "Label2", QStringLiteral("Usuario:"), 3720, 360);
    txtUser = Control<QLineEdit>(propiedades, "txtUser", {}, 4560, 360, 1935, 285);
    // The two "Password:" labels end where their boxes begin.
    Etiqueta(propiedades, "Label3", QStringLiteral("Password:"), 3720, 720)->resize(840 / 15, 285 / 15);
    txtPassword = Control<QLineEdit>(propiedades, "txtPassword", {}, 4560, 720, 1935, 285);
    txtPassword->setEchoMode(QLineEdit::Password);
    Etiqueta(propiedades, "Label4", QStringLiteral("Proxy:"), 3840, 1680);
    TxtProxy = Control<QLineEdit>(propiedades, "TxtProxy", {}, 4680, 1680, 1815, 285);
    TxtProxy->setEchoMode(QLineEdit::Password);
    Etiqueta(propiedades, "Label5", QStringLiteral("Password:"), 3840, 2040)->resize(840 / 15, 285 / 15);
    TxtProxyPass = Control<QLineEdit>(propiedades, "TxtProxyPass", {}, 4680, 2040, 1815, 285);
    TxtProxyPass->setEchoMode(QLineEdit::Password);

    auto* tipo = new QGroupBox(QStringLiteral("Modo de Transferecia de archivos"), propiedades);
    Coloca(tipo, 240, 840, 3375, 855);
    optBin = Control<QRadioButton>(tipo, "optBin", QStringLiteral("Transferencia de archivos binarios"), 360, 240, 2900, 255);
    optAscii = Control<QRadioButton>(tipo, "optAscii", QStringLiteral("Transferencia de archivos ASCII"), 360, 480, 2900, 255);
    auto* modo = new QGroupBox(QStringLiteral("Modo de conexion"), propiedades);
    Coloca(modo, 240, 1680, 3375, 855);
    optActive = Control<QRadioButton>(modo, "optActive", QStringLiteral("Conexion Activa"), 360, 240, 2900, 255);
    optPassive = Control<QRadioButton>(modo, "optPassive", QStringLiteral("Conexion Pasiva"), 360, 480, 2900, 255);
    cmdConnect = Control<QPushButton>(propiedades, "cmdConnect", QStringLiteral("&Conectar"), 7080, 960, 1455, 375);
    cmdDisconnect = Control<QPushButton>(propiedades, "cmdDisconnect", QStringLiteral("&Desconectar"), 7080, 1440, 1455, 375);

    TxtDir = Control<QLineEdit>(this, "TxtDir", {}, 120, 2760, 8655, 285);
    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    Coloca(lv, 120, 3000, 8655, 2775);
    lv->setRootIsDecorated(false);
    lv->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Last Accessed"), QStringLiteral("Attributes")});
    cmdDownload = Control<QPushButton>(this, "cmdDownload", QStringLiteral("Bajar Archivo del Servidor"), 120, 5880, 2175, 375);
    cmdDelete = Control<QPushButton>(this, "cmdDelete", QStringLiteral("Eliminar Item"), 2400, 5880, 1935, 375);
    cmdRefresh = Control<QPushButton>(this, "cmdRefresh", QStringLiteral("Refrescar Lista"), 6600, 5880, 2175, 375);
    cmdUpload = Control<QPushButton>(this, "cmdUpload", QStringLiteral("Subir Archivo al Server"), 120, 6360, 2175, 375);
    cmdRename = Control<QPushButton>(this, "cmdRename", QStringLiteral("Renombrar Archivo"), 2400, 6360, 1935, 375);
    cmdCreateDir = Control<QPushButton>(this, "cmdCreateDir", QStringLiteral("Crear un Directorio"), 6600, 6360, 2175, 375);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    Coloca(pb, 120, 6840, 8655, 375);
    pb->hide();
    for (QPushButton* b : {cmdConnect, cmdDisconnect, cmdDownload, cmdDelete, cmdRefresh, cmdUpload, cmdRename, cmdCreateDir})
        b->setAutoDefault(false);

    connect(cmdConnect, &QPushButton::clicked, this, [this] { Evento("cmdConnect_Click", [this] { cmdConnect_Click(); }); });
    connect(cmdDisconnect, &QPushButton::clicked, this,
            [this] { Evento("cmdDisconnect_Click", [this] { cmdDisconnect_Click(); }); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { Evento("cmdRefresh_Click", [this] { cmdRefresh_Click(); }); });
    connect(cmdDownload, &QPushButton::clicked, this,
            [this] { Evento("cmdDownload_Click", [this] { cmdDownload_Click(); }); });
    connect(cmdUpload, &QPushButton::clicked, this, [this] { Evento("cmdUpload_Click", [this] { cmdUpload_Click(); }); });
    connect(cmdRename, &QPushButton::clicked, this, [this] { Evento("cmdRename_Click", [this] { cmdRename_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Evento("cmdDelete_Click", [this] { cmdDelete_Click(); }); });
    connect(cmdCreateDir, &QPushButton::clicked, this,
            [this] { Evento("cmdCreateDir_Click", [this] { cmdCreateDir_Click(); }); });
    connect(lv, &QTreeWidget::itemDoubleClicked, this, [this] { Evento("lv_DblClick", [this] { lv_DblClick(); }); });
    connect(TxtDir, &QLineEdit::returnPressed, this, [this] { Evento("TxtDir_KeyPress", [this] { TxtDir_KeyPress(13); }); });
    // The mode and the type follow the button chosen, by mouse, keys or an
    // assistive tool alike.
    const auto alElegir = [this](QRadioButton* boton, void (cFTP::*accion)()) {
        connect(boton, &QRadioButton::toggled, this, [this, accion](bool elegido) {
            if (elegido)
                (mFTP.get()->*accion)();
        });
    };
    alElegir(optActive, &cFTP::SetModeActive);
    alElegir(optPassive, &cFTP::SetModePassive);
    alElegir(optAscii, &cFTP::SetTransferASCII);
    alElegir(optBin, &cFTP::SetTransferBinary);
    // Every caption whole in the design's places.
    MuestraTextosEnteros(this);

    Form_Load();
}

frmMainFTP::~frmMainFTP() = default;

void frmMainFTP::Form_Load()
{
    mFTP = std::make_unique<cFTP>();
    connect(mFTP.get(), &cFTP::FileTransferProgress, this,
            [this](qint64 actual, qint64 total) { mFTP_FileTransferProgress(actual, total); });
    txtServer->setText(vb::GetSetting(kAplicacion, kSeccion, QStringLiteral("Server")));
    txtUser->setText(vb::GetSetting(kAplicacion, kSeccion, QStringLiteral("User")));
    // Kept enciphered; a value that does not read back leaves the box empty.
    txtPassword->setText(gFunciones->Desencripta(vb::GetSetting(kAplicacion, kSeccion, QStringLiteral("Password"))));
    mFTP->SetModePassive();
    mFTP->SetTransferBinary();
    // Plain FTP with a password only when this setting says so outright,
    // and then the title says it.
    mFTP->PermiteSinTLS = vb::GetSetting(kAplicacion, kSeccion, QStringLiteral("PermitirSinTLS"))
                              .trimmed()
                              .compare(QLatin1String("SI"), Qt::CaseInsensitive)
                          == 0;
    // The buttons show what is in force.
    optPassive->setChecked(true);
    optBin->setChecked(true);
    setWindowTitle(QStringLiteral("No Conectado.") + AvisoSinTLS());
}

QString frmMainFTP::AvisoSinTLS() const
{
    return mFTP && mFTP->PermiteSinTLS ? QStringLiteral(" - SIN TLS: la clave puede viajar sin cifrar") : QString();
}

void frmMainFTP::Form_Unload()
{
    if (mFTP)
        mFTP->CloseConnection();
}

void frmMainFTP::closeEvent(QCloseEvent* evento)
{
    Form_Unload();
    QDialog::closeEvent(evento);
}

void frmMainFTP::Transfiriendo(bool si)
{
    // A transfer lets the window's events through (its progress); the
    // commands wait for it to end, as they all work on its connection.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdConnect, cmdDisconnect, cmdDownload, cmdDelete, cmdRefresh,
                                                      cmdUpload, cmdRename, cmdCreateDir, lv, TxtDir, optBin, optAscii,
                                                      optActive, optPassive})
        w->setEnabled(!si);
}

double frmMainFTP::Segundos() const
{
    return double(RelojMonotono().nsecsElapsed()) / 1e9;
}

void frmMainFTP::cmdConnect_Click()
{
    if (!mFTP->OpenConnection(txtServer->text(), txtUser->text(), txtPassword->text(), QString::number(Puerto))) {
        // The cause on a second line, so that the operator can tell a wrong
        // password from a certificate not trusted or a server without TLS.
        vb::MsgBox(Falla(QStringLiteral("No se pudo conectar"), *mFTP), vb::vbCritical, QStringLiteral("Aviso al Operador"));
        return;
    }
    mFTP->SetFTPDirectory(QStringLiteral("/"));
    setWindowTitle(QStringLiteral("Conectado a ") + txtServer->text() + QStringLiteral(" como ") + txtUser->text()
                   + QStringLiteral(" a la hora: ")
                   + vb::Format(vb::Variant::Fecha(vb::Now()), QStringLiteral("General Date")) + AvisoSinTLS());
    CargaListado();
    vb::SaveSetting(kAplicacion, kSeccion, QStringLiteral("Server"), txtServer->text());
    vb::SaveSetting(kAplicacion, kSeccion, QStringLiteral("User"), txtUser->text());
    // The password is kept enciphered only. Without a usable installation
    // key the operator reads why, the one kept for an earlier connection is
    // dropped (it would come back beside this server and user), and the
    // connection goes on.
    errores::Rutina guarda([](const vb::ErrorVB& error) {
        return gFunciones->TrataError(error, vb::vbOKOnly + vb::vbCritical, QStringLiteral("cmdConnect_Click"));
    });
    QString cifrada;
    guarda.paso([&] { cifrada = gFunciones->Encripta(txtPassword->text()); });
    vb::SaveSetting(kAplicacion, kSeccion, QStringLiteral("Password"), cifrada);
    // Active mode asked where it cannot work: the buttons show (and set) the
    // mode in force, and the operator is told why.
    if (!mFTP->AvisoModo().isEmpty()) {
        optPassive->setChecked(true);
        vb::MsgBox(mFTP->AvisoModo(), vb::vbInformation, Titulo());
    }
}

void frmMainFTP::cmdDisconnect_Click()
{
    mFTP->CloseConnection();
    lv->clear();
    setWindowTitle(QStringLiteral("No Conectado") + AvisoSinTLS());
}

void frmMainFTP::cmdRefresh_Click()
{
    CargaListado();
}

void frmMainFTP::CargaListado()
{
    const QString directorio = mFTP->GetFTPDirectory().trimmed();
    TxtDir->setText(directorio);
    mFTP->GetDirectoryListing(QStringLiteral("*.*"));
    lv->clear();
    const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon archivo = style()->standardIcon(QStyle::SP_FileIcon);
    auto* padre = new QTreeWidgetItem(lv, QStringList{kPadre});
    padre->setIcon(0, carpeta);
    for (const cDirItem& d : mFTP->Directory()) {
        QString atributos;
        const std::pair<bool, const char*> grupos[] = {{d.Archive, " A "},   {d.Compressed, " C "}, {d.Directory, " D "},
                                                       {d.Hidden, " H "},    {d.Normal, " N "},     {d.Offline, " O "},
                                                       {d.ReadOnly, " R "},  {d.System, " S "},     {d.Temporary, " T "}};
        for (const auto& [activo, texto] : grupos)
            atributos += activo ? QString::fromLatin1(texto) : QStringLiteral(" - ");
        auto* e = new QTreeWidgetItem(lv, QStringList{d.Filename});
        if (d.Directory) {
            e->setIcon(0, carpeta);
            e->setText(1, QStringLiteral("< DIRECTORIO >"));
        } else {
            e->setIcon(0, archivo);
            e->setText(1, QString::number(d.FileSize));
            e->setText(2, vb::Format(vb::Variant::Fecha(d.LastWriteTime), QStringLiteral("General Date")));
            e->setText(3, atributos);
        }
    }
    // A connected listing that failed is told, so that ".." alone is never
    // taken for an empty folder. Without a connection (no current folder)
    // the caption already says so.
    if (mFTP->ListadoFallido() && !directorio.isEmpty())
        vb::MsgBox(Falla(QStringLiteral("No se pudo leer el contenido del directorio %1 del servidor.").arg(directorio),
                         *mFTP),
                   vb::vbOKOnly, Titulo());
}

QTreeWidgetItem* frmMainFTP::Entrada(const QString& texto) const
{
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->text(0) == texto)
            return lv->topLevelItem(i);
    return nullptr;
}

bool frmMainFTP::EsDirectorio(const QString& nombre)
{
    for (const cDirItem& d : mFTP->Directory())
        if (d.Filename.compare(nombre, Qt::CaseInsensitive) == 0)
            return d.Directory;
    return false;
}

void frmMainFTP::lv_DblClick()
{
    if (QTreeWidgetItem* e = lv->currentItem()) {
        const QString nombre = e->text(0);
        if (nombre == kPadre || EsDirectorio(nombre)) {
            if (!mFTP->SetFTPDirectory(nombre))
                AvisaCarpetaRechazada(nombre, *mFTP);
        } else {
            cmdDownload_Click();
        }
    }
    CargaListado();
}

void frmMainFTP::TxtDir_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    // As on a double click, the list and the box show the folder current
    // afterwards; an empty box names no folder and just shows it again.
    const QString pedida = TxtDir->text();
    if (!pedida.trimmed().isEmpty() && !mFTP->SetFTPDirectory(pedida))
        AvisaCarpetaRechazada(pedida, *mFTP);
    CargaListado();
}

void frmMainFTP::cmdDownload_Click()
{
    QTreeWidgetItem* e = lv->currentItem();
    if (!e || e->text(0) == kPadre || EsDirectorio(e->text(0)))
        return;
    const QString remoto = e->text(0);
    ui::DialogoArchivo d;
    d.nombreArchivo = remoto;
    const QString local = ui::servicio().GuardarArchivo(d).value_or(QString()).trimmed();
    pb->show();
    const double inicio = Segundos();
    if (!local.isEmpty()) {
        bool hecho = false;
        {
            Transfiriendo(true);
            const auto fin = qScopeGuard([this] { Transfiriendo(false); });
            hecho = mFTP->FTPDownloadFile(local, remoto);
        }
        if (hecho)
            vb::MsgBox(QStringLiteral("Bajada completada en ")
                           + vb::Format(vb::Variant(Segundos() - inicio), QStringLiteral("###,##0.00"))
                           + QStringLiteral(" Segundos."),
                       vb::vbOKOnly, Titulo());
        else
            vb::MsgBox(Falla(QStringLiteral("No se pudo bajar el archivo %1 del servidor.").arg(remoto), *mFTP),
                       vb::vbOKOnly, Titulo());
    }
    pb->hide();
    CargaListado();
}

void frmMainFTP::cmdUpload_Click()
{
    ui::DialogoArchivo d;
    const QString local = ui::servicio().AbrirArchivo(d).value_or(QString());
    const QString remoto = QFileInfo(archivos::RutaLocal(local)).fileName().trimmed();
    pb->show();
    const double inicio = Segundos();
    if (!remoto.isEmpty()) {
        bool hecho = false;
        {
            Transfiriendo(true);
            const auto fin = qScopeGuard([this] { Transfiriendo(false); });
            hecho = mFTP->FTPUploadFile(local, remoto);
        }
        if (hecho)
            vb::MsgBox(QStringLiteral("Subida de archivos completa en ")
                           + vb::Format(vb::Variant(Segundos() - inicio), QStringLiteral("###,##0.00"))
                           + QStringLiteral(" segundos."),
                       vb::vbOKOnly, Titulo());
        else
            vb::MsgBox(Falla(QStringLiteral("No se pudo subir el archivo %1 al servidor.").arg(remoto), *mFTP),
                       vb::vbOKOnly, Titulo());
    }
    pb->hide();
    CargaListado();
}

void frmMainFTP::cmdRename_Click()
{
    QTreeWidgetItem* e = lv->currentItem();
    if (!e || e->text(0) == kPadre || EsDirectorio(e->text(0)))
        return;
    const QString nuevo = vb::InputBox(QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:"), Titulo()).trimmed();
    if (nuevo.isEmpty())
        return;
    if (mFTP->RenameFTPFile(e->text(0), nuevo)) {
        vb::MsgBox(QStringLiteral("Se ha renombrado al archivo correctamente"), vb::vbOKOnly, Titulo());
        CargaListado();
    } else {
        vb::MsgBox(Falla(QStringLiteral("No se pudo renombrar el archivo %1.").arg(e->text(0)), *mFTP), vb::vbOKOnly,
                   Titulo());
    }
}

void frmMainFTP::cmdDelete_Click()
{
    QTreeWidgetItem* e = lv->currentItem();
    if (!e || e->text(0) == kPadre)
        return;
    const QString nombre = e->text(0);
    if (vb::MsgBox(QStringLiteral("Esta usted seguro que desea eliminar") + nombre + QStringLiteral("?"),
                   vb::vbYesNo | vb::vbQuestion, QStringLiteral("Delete?"))
        != vb::vbYes)
        return;
    const bool directorio = EsDirectorio(nombre);
    const bool ok = directorio ? mFTP->RemoveFTPDirectory(nombre) : mFTP->DeleteFTPFile(nombre);
    if (ok) {
        vb::MsgBox(directorio ? QStringLiteral("El directorio ") + nombre + QStringLiteral(" fue eliminado correctamente")
                              : QStringLiteral("El Archivo ") + nombre + QStringLiteral(" fue eliminado correctamente."),
                   vb::vbInformation, Titulo());
        CargaListado();
    } else {
        vb::MsgBox(Falla((directorio ? QStringLiteral("No se pudo eliminar el directorio %1.")
                                     : QStringLiteral("No se pudo eliminar el archivo %1."))
                             .arg(nombre),
                         *mFTP),
                   vb::vbOKOnly, Titulo());
    }
}

void frmMainFTP::cmdCreateDir_Click()
{
    const QString nombre = vb::InputBox(QStringLiteral("Por Favor ingrese el nombre para el directorio:"), Titulo()).trimmed();
    if (nombre.isEmpty())
        return;
    if (mFTP->CreateFTPDirectory(nombre)) {
        vb::MsgBox(QStringLiteral("El Directorio ") + nombre + QStringLiteral(" fue creado correctamente"),
                   vb::vbInformation, Titulo());
        CargaListado();
    } else {
        vb::MsgBox(Falla(QStringLiteral("No se pudo crear el directorio %1.").arg(nombre), *mFTP), vb::vbOKOnly,
                   Titulo());
    }
}

void frmMainFTP::mFTP_FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes)
{
    const int maximo = int(std::min<qint64>(lTotalBytes, std::numeric_limits<int>::max()));
    for (QProgressBar* barra : {pb, FrmMsgCompartida().pb}) {
        barra->setMaximum(maximo);
        barra->setMinimum(0);
        if (lCurrentBytes < lTotalBytes)
            barra->setValue(int(std::min<qint64>(lCurrentBytes, maximo)));
    }
}
