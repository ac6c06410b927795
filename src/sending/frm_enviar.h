#pragma once
// FrmEnviar ("Formulario Envio de eMail"): the one window through which a
// document leaves the program, by mail (the mail component or the Outlook
// companion) or as a WhatsApp Web message carrying a link to the document
// uploaded to the suite's site. The page windows open it with their page
// (EnviarMail_Especial); the report output hands it a PDF.
//
// The window is one shared instance (FrmEnviarCompartida). Its public
// values may be set before it loads; the load runs at the first Show or the
// first touch of a control (AseguraCarga). Unloading (the exits, the close
// box) hides it and puts every control back as designed; the next use loads
// it again. The input fields are found by DataField ("De", "Para",
// "Asunto", "Mensaje", "RutaImagen"), never by position.
//
// Members are split over files by topic: frm_enviar.cpp (spine, modes,
// toolbar, keys, exits), _cuenta (mail account), _contactos, _registro (send
// log and reports), _link (budget link), _adjuntos (attachments and the
// picture), _whatsapp, _subida (web upload), _correo (mail), _outlook (the
// Outlook companion, its page and work files).

#include "platform/vb/variant.h"
#include "sending/cuerpo_mensaje.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWebEngineView;
class CajaImagen;
class ImagenOculta;
class UtilDex;
class ZuEmail;
class QProcess;

// 1 after the send command with "ENVIO AUTOMATICO" ticked, 0 with it clear,
// 2 after the e-mail exit.
extern qint16 gRespuestaEnvio;
// The addresses ticked in the e-mail lookup: element 0 empty, then 1..n.
extern QStringList gDestinatarios;

class FrmEnviar : public QDialog {
    Q_OBJECT
public:
    explicit FrmEnviar(QWidget* parent = nullptr);
    ~FrmEnviar() override;

    // --- Public values (kept across unloads) ---------------------------------
    QString IdEvento;
    bool desdeTablero = false;
    QString nroOt;
    bool seEnvio = false;
    bool MostrarAntes = false;  // the page shows in the preview; failures are told
    QString ArchivoWeb;         // the page handed over by the entry
    QString TC;
    QString IdComprobante;
    QString Cuenta;
    bool EnvioManual = false;
    QString archAdjunto;        // attachment list, paths separated by ";"
    QString pTC;
    QString pIDCPTE;
    bool pSalir = false;
    bool pSilencioso = false;   // no message boxes; starts minimised
    vb::Variant pAutomatico;

    // --- Window-level values ----------------------------------------------------
    QString mLinkWeb;           // link(s) of the last upload, or its error text
    QString mEmailServer;
    QString mEmailUsuario;
    QString mEmailPassword;
    vb::Variant mEmailOtroServer;
    QString mEmailDe;
    QString mCarpetaTemporal;   // set by the entry
    QString mGeneraLinkPresupuesto;  // the setting "GeneralinkPrespuesto"

    // --- Controls ---------------------------------------------------------------
    UtilDex* UtilDex1;
    QFrame* Frame1;
    QCheckBox* ChkAutomatico;
    QList<QRadioButton*> optMetodoEnvio;  // (0) Email, (1) Whatsapp
    QLabel* lblinfo2;
    QLabel* Image2;  // e-mail mode icon
    QLabel* Image1;  // WhatsApp mode icon
    QLabel* LblMailWSapp;

    QGroupBox* Frame5;  // Frame5(0), "Datos de email"
    QList<QWidget*> txtfields;  // De, Para, Asunto (QLineEdit), Mensaje (QPlainTextEdit), RutaImagen
    QLineEdit* TxtNombre;
    QLineEdit* TxtCargo;
    QLineEdit* TxtTelefono;
    QPushButton* cmdSend;
    QPushButton* CmdConsultar;
    QPushButton* cmdExit;

    QGroupBox* Frame3;  // "Mensaje"
    QLineEdit* txtAttach;
    QPushButton* cmdBrowse;
    QPushButton* CmdAbrir;
    QWebEngineView* WebBrowser1;

    QGroupBox* Frame4;  // "Estado"
    QListWidget* lstStatus;
    QLabel* lblProgress;

    QGroupBox* frameWhatsapp;  // "Datos de Whatsapp"
    QLineEdit* txtParaWhatsapp;
    QPlainTextEdit* txtMensajeWhatsapp;
    QPushButton* CmdCopiar;
    QLabel* lblAviso;
    CajaImagen* PicLogo;    // where the picture is drawn
    ImagenOculta* imglogo;  // holds the loaded picture
    QPushButton* CmdBuscar;
    QPushButton* cmdPegar;
    QPushButton* cmdAbrirImg;
    QPushButton* cmdEnviarWhatsapp;
    QPushButton* cmdConsultarContacto;
    QPushButton* cmdSalir;

    QFrame* frmEspera;

    // --- Fields by DataField ------------------------------------------------------
    QWidget* Campo(const QString& DataField) const;
    QString TextoCampo(const QString& DataField) const;
    void PonCampo(const QString& DataField, const QString& texto);

    // --- Loading ------------------------------------------------------------------
    // Runs the load once until the next unload.
    void AseguraCarga();
    bool Cargada() const { return cargada_; }
    // The exits' unload: the unload step, every control back as designed, hidden.
    void Descarga();

    // --- Spine ----------------------------------------------------------------
    // Opens the window for an account and an HTML page (both callers pass an
    // empty account and the page they have just written).
    void EnviarMail_Especial(QString& Cuenta, QString& ArchivoPagina);
    // Opens the window in e-mail mode with one file (a report's PDF) as its
    // only attachment, no page.
    void EnviarArchivo(const QString& Archivo);
    void CargaMensaje();
    void optMetodoEnvio_Click(int Index);
    void UtilDex1_click(const QString& BTag);
    void Form_KeyDown(int KeyCode, int Shift);
    void cmdSend_Click();
    void cmdExit_Click();
    void cmdSalir_Click();
    void Image1_Click();
    void Image2_Click();
    void txtfields_LostFocus(int Index);
    void Rtf_Html_EliminarTemp(const QString& Archivo);
    // The WhatsApp-mode command of a toolbar text.
    void EjecutaComandoWhatsapp(const QString& Comando);
    // URL file-name decoding.
    static QString GetStringFile(QString& Value, bool Force);
    static vb::Variant ObtieneNombreArchivoURL(const QString& URL);

    // --- Mail account ----------------------------------------------------------
    void CargaCuentaCorreo();

    // --- Contacts ---------------------------------------------------------------
    void CmdConsultar_Click();
    void cmdConsultarContacto_Click();
    void VerificarContacto();
    void GrabarContacto(QString& EMail, QString& CuentaContacto, QString& NombreCuenta);
    long ObtenerIdContacto(QString& EMail);

    // --- Send log and reports -------------------------------------------------------
    void RegistrarEnvio(bool HayError, const QString& TextoError, QString& CodigoActivador,
                        const vb::Variant& esWhatsapp);
    void InformarEnvioCorrecto();
    void InformarErrorCuenta();
    void InformarEnvioFallido(const QString& TextoError);
    void ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail);
    void MostrarPorcentaje(int Porcentaje);
    void AgregarEstado(const QString& Texto);

    // --- Document link ----------------------------------------------------------------
    // Link mode (`CambiarLink` True): a budget's message gets a fresh budget
    // link. Document mode: the document's report as an HTML page and as the
    // configured attachment, uploaded, registered with the account, the
    // message made the link and the attachment put in the box.
    void ObtenerLink(QString& Suc, QString& Nro, QString& Letra, bool CambiarLink, QString& Archivo,
                     QString& ArchivoAdjunto);

    // --- Automatic mailing ----------------------------------------------------------------
    // Mails one stored document by a rule of v_ma_email for its type, or by
    // force (`ForzarEnvio`, or "ENVIO AUTOMATICO" ticked): its attachments,
    // sender, recipients (`eMailFijo` or the account's contacts), subject and
    // message, then sends at once or shows the window modally. `PorPantalla`
    // previews the reports and stops.
    void VerificaeMail(QString& Cuenta, QString& TC, QString& IdComprobante, bool& PorPantalla, bool& ForzarEnvio,
                       const QString& eMailFijo);
    // The attachment files of a document in a fresh work folder: the HTML
    // copy and the attachment of each run, with the retention certificates
    // of a payment. A blank `Cuenta` becomes the identifier. False when the
    // document's print data could not be made (the operator was told).
    bool PreparaAdjuntos(QString& Cuenta, QString& TC, const QString& IdComprobante, bool PorPantalla,
                         QString& Adjuntos, QString& CopiaHTML);

    // --- Attachments and the picture --------------------------------------------------
    void cmdBrowse_Click();
    void CmdAbrir_Click();
    void AbrirAdjunto(const QString& QueArchivo, const vb::Variant& MostrarVentana);
    void CmdBuscar_Click();
    void cmdPegar_Click();
    void cmdAbrirImg_Click();
    void imglogo_DblClick();
    // Loads a picture into the picture area.
    void AsignarFoto(const QString& Imagen);
    // Makes the picture's thumbnail and uploads it; `Imagen` becomes the
    // thumbnail's path.
    void GeneraThumb(QString& Imagen, const QString& Sello);
    // The picture's stamp: the server's year, month, day, hour, minute and
    // second, each without leading zeros, joined.
    QString SelloImagen();
    // The fitted size of a picture in a box (never enlarged).
    static void AjustaMedidas(float Ancho, float Alto, float AnchoMaximo, float AltoMaximo, float& AnchoFinal,
                              float& AltoFinal);
    static void ReduceProporcional(float& Medida, float& Otra, float Diferencia);
    // Writes one line (CR LF at the end): appended, or replacing the file
    // with `NoAgrega`.
    static void crearArchivo(const QString& Archivo, const QString& Texto, bool NoAgrega);
    // A colour number (red in the low byte) as "#RRGGBB".
    static QString ColorARGB(const QString& Color);

    // --- WhatsApp ---------------------------------------------------------------------
    void cmdEnviarWhatsapp_Click();
    void CmdCopiar_Click();

    // --- Web upload -------------------------------------------------------------------
    // Puts the file on the suite's site and leaves its public link (or the
    // error text) in mLinkWeb; `subido` tells a C++ caller whether it went up.
    virtual QString uploadAdjuntoWeb(QString& archivoOriginal, QString& NombreArchivo, QString& Ext,
                                     bool MantenerNombre, bool EsContrato, bool EsPresupuesto,
                                     bool* subido = nullptr);
    // POSTs one file as the form field "archivo" to sURL + "?ruta_destino="
    // + the encoded destination; True when the server answers 200. The
    // part's file name goes in UTF-8, its double quotes and line ends as
    // %22, %0D and %0A.
    bool SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo, const QString& sRutaDestino);
    // Letters A-Z and a-z, digits and "-_.!" as they are, a blank "+",
    // anything else "%" + each byte of its UTF-8 in two upper-case digits.
    static QString URLEncode(const QString& str);

    // The server clock the upload and picture names read (FechaServidor
    // unless a test sets another); returns the one before.
    using RelojServidor = std::function<double()>;
    static RelojServidor fijaRelojServidor(RelojServidor nuevo);

    // --- Mail -------------------------------------------------------------------------
    // Sends the window's message through the account's SMTP server (or the
    // Outlook companion), reports and logs it and closes the window; True
    // when the server accepted the message.
    virtual bool EnviarZuMail();
    // A new mail component.
    std::unique_ptr<ZuEmail> getZuMail();
    QString mCuerpoHTML;  // the HTML body of the message being sent

    // --- Mail through the Outlook companion -------------------------------------------------
    void EnviarDesdeOutLook();
    // The text between double quotes, inner double quotes doubled.
    static QString EntreComillas(const QString& Texto);
    // The message as a page: the first existing style sheet of the list
    // embedded; the suite's style classes made inline styles.
    static QString InsertaHojaEstilo(const QString& Cuerpo, const QString& Adjuntos);
    static QString LeeTextoUtf8(const QString& Ruta);
    static QString AplicaEstilosEnLinea(const QString& Cuerpo);
    // The work files of the companion: the private temporary folder, a fresh
    // path in it, a UTF-8 file with its byte-order mark, a stamped log line
    // and the output a running program has written so far.
    static QString GetWindowsTempFolder();
    static QString TempFilePath(const QString& prefix, const QString& Ext);
    static void SaveUtf8(const QString& FilePath, const QString& txt);
    static void AppendLogFile(const QString& logPath, const QString& texto);
    static void LeerSalidaProceso(QProcess& proceso, QString& salida, QString& errores);
    // How long the companion may take (60,000 ms unless a test sets less);
    // returns the one before.
    static int fijaEsperaCompanion(int milisegundos);

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void DocumentoDelLink(QString& Suc, QString& Nro, QString& Letra, QString& Archivo, QString& ArchivoAdjunto);
    void CreaControles();
    // Every control as designed (texts, states, places).
    void DisenoInicial();
    void Form_Load();
    void Form_Unload();
    void MuestraModo(bool whatsapp);
    void PreparaAreaMensaje();
    // The preview browser on one local page (the only address it follows).
    void MuestraVistaPrevia(const QString& Archivo);
    bool ModoWhatsapp() const;
    // The failure report without its log row (the caller writes its own).
    void AvisaEnvioFallido(const QString& TextoError);
    // The report of a mail that went to fewer than asked: the recipients the
    // server refused (each with its reply) are told, and the log row's status
    // names them.
    void InformarEnvioIncompleto(const QStringList& Direcciones, const QStringList& Respuestas);
    // The recipients of a send after a multiple selection, for the log row.
    QString paraEnvio_;
    // The page the entry put in the message box, as the box read it: the
    // only text of the box that goes as markup (cuerpo_mensaje.h).
    QString paginaPuesta_;
    // The link the window put in the message box (the budget link): the
    // only text of the box, beside the page, that goes as markup.
    envio::EnlaceDeCaja enlacePuesto_;
    // A contact box's prompt: cleared when it takes the focus, shown again
    // in grey when it leaves empty.
    void PromptFoco(QLineEdit* caja, bool entra);

    bool cargada_ = false;
    bool cargando_ = false;
};

// The shared instance: created on first use, kept until LiberaFrmEnviar.
FrmEnviar& FrmEnviarCompartida();
void LiberaFrmEnviar();
// Puts gRespuestaEnvio and gDestinatarios back to their start values (tests).
void RestableceEnvio();
