// FrmArtAlta: load, activation and unload, the toolbar and the window's
// keys, the option boxes, save and cancel, the catalogue commands, the web
// search and the offer links, and the picture commands.
//
// Cancel and the close box unload the window: its controls and private
// state go back as designed and the next Show loads it afresh. A box is
// checked on leaving only when the operator moves to another field; hiding
// the window or a command taking the focus checks nothing.
//
// The window hides with pAceptar set only after a save that succeeded; an
// offer is opened only when it is an http or https address, through the
// desktop's URL opener; the words of the web search are escaped.

#include "articles/frm_art_alta.h"

#include "articles/miniaturas.h"
#include "common/estado_formulario.h"
#include "controls/utildex.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/http/http.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_dialogos.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "platform/vexanor/cls_sistema.h"
#include "startup/configuracion.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Path/file access error.
constexpr long kErrorAccesoArchivo = 75;

} // namespace

QString FrmArtAlta::DireccionBuscador()
{
    return QStringLiteral("https://www.google.com/search?q=");
}

QString FrmArtAlta::ArchivoIni() const { return QStringLiteral("TB417mw.INI"); }

QString FrmArtAlta::SeccionIni() const { return gClaveEstacion + QStringLiteral("LimpiarPantallaDeArticulos"); }

void FrmArtAlta::Carga()
{
    if (cargada_)
        return;
    cargada_ = true;
    cargando_ = true;
    validaAlSalir_ = QList<bool>(txtFields.size(), false);
    for (QLineEdit* caja : txtFields)
        if (caja)
            caja->installEventFilter(this);
    connect(UtilDex1, &UtilDex::click, this, &FrmArtAlta::UtilDex1_click, Qt::UniqueConnection);
    connect(CmdAlta, &QPushButton::clicked, this, &FrmArtAlta::CmdAlta_Click, Qt::UniqueConnection);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmArtAlta::CmdCancelar_Click, Qt::UniqueConnection);
    connect(CmdConsultar, &QPushButton::clicked, this, &FrmArtAlta::Consultar, Qt::UniqueConnection);
    connect(CmdMaestro, &QPushButton::clicked, this, &FrmArtAlta::CmdMaestro_Click, Qt::UniqueConnection);
    connect(Command1, &QPushButton::clicked, this, &FrmArtAlta::Command1_Click, Qt::UniqueConnection);
    connect(CmdGoogle, &QPushButton::clicked, this, &FrmArtAlta::CmdGoogle_Click, Qt::UniqueConnection);
    connect(CmdPegar, &QPushButton::clicked, this, &FrmArtAlta::CmdPegar_Click, Qt::UniqueConnection);
    connect(CmdBuscar1, &QPushButton::clicked, this, &FrmArtAlta::CmdBuscar1_Click, Qt::UniqueConnection);
    connect(CmdQuitar1, &QPushButton::clicked, this, &FrmArtAlta::CmdQuitar1_Click, Qt::UniqueConnection);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
    for (QCheckBox* opcion : {ChkBaseMaestra, ChkBuscarImagen, ChkOrdenDP, ChkControlPrecios, ChkLimpiar})
        connect(opcion, &QCheckBox::stateChanged, this, [this, opcion] { ProcesaOpcion(opcion); });

    errores::Rutina rutina = errores::Rutina::silenciosa();
    rutina.paso([&] {
        if (DesdeConsulta)
            Label1->setVisible(false);
    });
    rutina.paso([&] { Inicializa(); });
    rutina.paso([&] { cargarbotones(); });
    rutina.paso([&] { CarpetaImagenes = Cfg(QStringLiteral("RutaImagenes")).trimmed(); });
    rutina.paso([&] { ChkBaseMaestra->setChecked(!Cfg(QStringLiteral("WSArticulos")).trimmed().isEmpty()); });
    rutina.paso([&] {
        // 0 clear, 1 ticked, any other whole number grey; one beyond 32
        // bits is no setting, as a missing one (0).
        constexpr vb::RangoAjuste kCasilla{-2147483648.0, 2147483647.0, 0, false, vb::LecturaAjuste::Completa};
        const qint64 valor = vb::EnteroDeAjuste(
            gIni->LeerIni(ArchivoIni(), SeccionIni(), QStringLiteral("Valor"), QStringLiteral("0")), kCasilla);
        ChkLimpiar->setCheckState(valor == 0 ? Qt::Unchecked : valor == 1 ? Qt::Checked : Qt::PartiallyChecked);
    });
    rutina.paso([&] {
        const QString tipo = Cfg(QStringLiteral("TIPOEAN")).trimmed();
        const int digitos = int(tipo.count(QLatin1Char('C'), Qt::CaseInsensitive));
        DigitosCodigoBalanza = qint16(digitos > 0 ? digitos : 5);
    });
    cargando_ = false;
}

void FrmArtAlta::cargarbotones()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    rutina.paso([&] { UtilDex1->ClearItems(); });
    rutina.paso([&] { UtilDex1->AddItem(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"), QStringLiteral("F5 Consultar")); });
    rutina.paso([&] { UtilDex1->AddItem(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"), QStringLiteral("ESC Cancelar")); });
    rutina.paso([&] { UtilDex1->AddItem(QStringLiteral("GRABAR"), QStringLiteral("Grabar"), QStringLiteral("F2 Grabar")); });
}

void FrmArtAlta::showEvent(QShowEvent* evento)
{
    // The load and the saved options come from the main database; a window
    // shown without one (a look at its layout) loads nothing.
    const bool conBase = gDB->gOpenFlag;
    if (conBase)
        Carga();
    QDialog::showEvent(evento);
    // Showing is the first activation; the platform's own activation that
    // follows finds the options already restored.
    if (conBase && !activada_) {
        activada_ = true;
        Activa();
    }
}

void FrmArtAlta::hideEvent(QHideEvent* evento)
{
    activada_ = false;
    QDialog::hideEvent(evento);
}

void FrmArtAlta::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() != QEvent::ActivationChange)
        return;
    // Back from another window (a message, a lookup, another program
    // window): the options may have been saved there meanwhile.
    if (!isActiveWindow()) {
        activada_ = false;
    } else if (!activada_ && isVisible() && cargada_ && gDB->gOpenFlag) {
        activada_ = true;
        Activa();
    }
}

void FrmArtAlta::closeEvent(QCloseEvent* evento)
{
    pAceptar = false;
    DescargaVentana();
    evento->accept();
}

void FrmArtAlta::DescargaVentana()
{
    const EnRutina propia(enRutina_);
    hide();
    if (!cargada_)
        return;
    Descarga();
    // The controls as designed. The old ones may be the sender of the very
    // event that unloads the window, so they go once it is over.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        control->hide();
        control->setParent(nullptr);
        control->deleteLater();
    }
    lblDesc.clear();
    ChkFields.clear();
    lbRubro.clear();
    CreaControles();
    EstadoInicial();
}

void FrmArtAlta::EstadoInicial()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    rutina.paso([&] { gDB->CierraRecordset(RsArticulo); });
    rutina.paso([&] { gDB->CierraRecordset(RsAuxiliar); });
    HuboError = false;
    EsNuevo = vb::Variant();
    EsExistente = false;
    Grabando = false;
    UltimoPrecio = vb::Moneda();
    UltimoCosto = vb::Moneda();
    UltimaUtilidad = vb::Moneda();
    TasaIVAVigente = vb::Moneda();
    PrecioClase2ConIVA = false;
    PrecioConIVA = false;
    EsRetail = false;
    CarpetaImagenes.clear();
    DigitosCodigoBalanza = 0;
    CampoActual = 0;
    DialogoArchivo.reset();
    preciosReferencia_.clear();
    mSentencias.clear();
    mIdLista.clear();
    mClasePrecio.clear();
    validaAlSalir_.clear();
    idTecleado_.clear();
    rehusada_ = false;
    activada_ = false;
    cargada_ = false;
}

void FrmArtAlta::Activa()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    for (QCheckBox* opcion : {ChkBuscarImagen, ChkBaseMaestra, ChkOrdenDP, ChkControlPrecios})
        rutina.paso([&] { RecuperaUltimosValoresDB(*this, QString(), opcion->objectName()); });
}

void FrmArtAlta::Descarga()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    rutina.paso([&] { GrabaUltimosValoresDB(*this, QString(), QString(), false); });
    rutina.paso([&] {
        gIni->GrabarIni(ArchivoIni(), SeccionIni(), QStringLiteral("Valor"),
                        QString::number(int(ChkLimpiar->checkState() == Qt::Checked ? 1
                                            : ChkLimpiar->checkState() == Qt::Unchecked ? 0 : 2)));
    });
}

void FrmArtAlta::ProcesaOpcion(QCheckBox* caja)
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    if (caja == ChkLimpiar) {
        rutina.paso([&] {
            gIni->GrabarIni(ArchivoIni(), SeccionIni(), QStringLiteral("Valor"),
                            caja->checkState() == Qt::Unchecked ? QStringLiteral("0") : QStringLiteral("1"));
        });
        return;
    }
    rutina.paso([&] { GrabaUltimosValoresDB(*this, QString(), caja->objectName(), false); });
}

bool FrmArtAlta::TeclaVentana(int KeyCode)
{
    bool tomada = false;
    if (KeyCode == 113) {
        CmdAlta_Click();
        tomada = true;
    }
    if (KeyCode == 27) {
        CmdCancelar_Click();
        tomada = true;
    }
    if (KeyCode == 116) {
        Consultar();
        tomada = true;
    }
    if (KeyCode == 118) {
        CmdMaestro_Click();
        tomada = true;
    }
    return tomada;
}

void FrmArtAlta::keyPressEvent(QKeyEvent* evento)
{
    const int k = evento->key();
    const int codigo = k == Qt::Key_Escape ? 27 : k >= Qt::Key_F1 && k <= Qt::Key_F12 ? 112 + (k - Qt::Key_F1) : 0;
    if (!TeclaVentana(codigo))
        QDialog::keyPressEvent(evento);
}

void FrmArtAlta::UtilDex1_click(const QString& BTag)
{
    if (Es(BTag, "GRABAR"))
        CmdAlta_Click();
    else if (Es(BTag, "CANCELAR"))
        CmdCancelar_Click();
    else if (Es(BTag, "CONSULTAR"))
        Consultar();
}

void FrmArtAlta::CmdAlta_Click()
{
    const EnRutina propia(enRutina_);
    // An amount typed and left by F2 is taken as Enter takes it: checked,
    // and the price or margin computed from it, before anything is stored.
    if (QLineEdit* caja = ImportePendiente()) {
        validaAlSalir_[caja->property("Index").toInt()] = false;
        CampoValida(caja);
        if (HuboError)
            return;
    }
    // What cannot be stored is told before anything is written, and the
    // command then leaves the window as it was.
    if (!EntradasGrabables())
        return;
    Grabando = true;
    bool grabado = false;
    rehusada_ = false;
    AltaArticulos();
    if (rehusada_) {
        Grabando = false;
        return;
    }
    if (!HuboError) {
        grabado = true;
        const QString codigo = CodArtNuevo;
        Inicializa();
        MuestraProceso(QStringLiteral("Se ha grabado correctamente el articulo ") + codigo.trimmed(), 0xFFFFFF);
    }
    CodArtNuevo = Label9->property("Tag").toString().trimmed();
    // Only a saved article closes the window for its caller.
    if (!grabado)
        return;
    pAceptar = true;
    if (!DesdeConsulta)
        hide();
}

void FrmArtAlta::CmdCancelar_Click()
{
    pAceptar = false;
    DescargaVentana();
}

void FrmArtAlta::CmdMaestro_Click()
{
    const EnRutina propia(enRutina_);
    errores::Rutina rutina = errores::Rutina::silenciosa();
    QString texto;
    rutina.paso([&] { texto = txtFields[8]->text(); });
    rutina.paso([&] { Inicializa(); });
    rutina.paso([&] { txtFields[8]->setText(texto); });
    rutina.paso([&] { CampoValida(txtFields[8]); });
}

void FrmArtAlta::Command1_Click()
{
    ObtenerDescMaestra2025(txtFields[8]->text(), false, QString(), false);
}

void FrmArtAlta::CmdGoogle_Click()
{
    // The words escaped one by one; the blanks between them stay "+".
    QStringList palabras;
    for (const QString& p : CajaDataField(QStringLiteral("Descripcion"))->text().trimmed().split(u' '))
        palabras << http::CodificaSegmento(p);
    gSistema->EjecutaArchivo(0, QStringLiteral("open"), DireccionBuscador() + palabras.join(u'+'));
}

void FrmArtAlta::ListView1_DblClick()
{
    QTreeWidgetItem* fila = ListView1->currentItem();
    if (!fila || !fila->isSelected()) {
        vb::MsgBox(QStringLiteral("Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo"), vb::vbCritical,
                   QStringLiteral("Aviso al operador"));
        return;
    }
    const QString direccion = fila->text(5).trimmed();
    const QUrl url(direccion);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        vb::MsgBox(QStringLiteral("La oferta no tiene una direccion web que se pueda abrir: ") + direccion, vb::vbCritical,
                   QStringLiteral("Aviso al operador"));
        return;
    }
    gSistema->EjecutaArchivo(0, QStringLiteral("open"), direccion);
}

void FrmArtAlta::CmdPegar_Click()
{
    errores::Rutina rutina([](const vb::ErrorVB& e) -> int {
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("CmdPegar_Click"));
    });
    QImage imagen;
    rutina.paso([&] {
        imagen = QApplication::clipboard()->image();
        imglogo->Picture(imagen);
    });
    QString archivo;
    rutina.paso([&] {
        archivo = gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + gFunciones->AgregaBarra(CarpetaImagenes)
                  + QStringLiteral("TMP_") + NormalizaNombreImagen(CajaDataField(QStringLiteral("IdArticulo"))->text().trimmed())
                  + QStringLiteral(".jpg");
    });
    rutina.paso([&] {
        const QString local = archivos::RutaLocal(archivo);
        QDir().mkpath(QFileInfo(local).absolutePath());
        if (imagen.isNull() || !imagen.save(local, "JPG"))
            vb::Raise(kErrorAccesoArchivo, QStringLiteral("No se pudo guardar la imagen del portapapeles."));
    });
    rutina.paso([&] { CajaDataField(QStringLiteral("RutaImagen"))->setText(archivo); });
    rutina.paso([&] {
        imglogo->Picture(CargaImagen(archivos::RutaLocal(archivo)));
        Escalar_Imagen(*imglogo, *PicLogo);
    });
}

void FrmArtAlta::CmdBuscar1_Click()
{
    try {
        if (!DialogoArchivo)
            DialogoArchivo = std::make_unique<clsDialogos>();
        DialogoArchivo->Filtro = QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico");
        DialogoArchivo->Titulo = QStringLiteral("Buscar Archivos");
        DialogoArchivo->IndiceFiltro = 1;
        DialogoArchivo->ErrorAlCancelar = true;
        DialogoArchivo->MostrarAbrir();
        const QString nombre = DialogoArchivo->NombreArchivo.trimmed();
        if (nombre.isEmpty())
            return;
        CajaDataField(QStringLiteral("RutaImagen"))->setText(nombre);
        AsignarFoto(nombre);
    } catch (const vb::ErrorVB&) {
        // A cancelled dialog or a failure leaves the command silently.
    }
}

void FrmArtAlta::CmdQuitar1_Click()
{
    VaciaFotos();
    CajaDataField(QStringLiteral("RutaImagen"))->clear();
}
