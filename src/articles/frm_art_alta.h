#pragma once
// FrmArtAlta ("Articulos"): the quick article registration window. The
// operator scans or types a barcode; an article that exists is shown for
// update, a new one is completed from the product-information service and
// registered with its description, prices, unit, brand, category, supplier
// and picture.
//
// Its members are split by topic: the controls and state (frm_art_alta.cpp),
// the master-record codes (frm_art_alta_codigos.cpp) and the
// product-information client with its reference prices
// (frm_art_alta_maestra.cpp).
//
// Control arrays follow the program's rule: each element is a widget named
// as the array with its index in the dynamic property "Index"; DataField and
// Tag are dynamic properties too. A Tag of one blank counts as none.

#include "articles/imagen.h"
#include "platform/ado/recordset.h"
#include "platform/vb/moneda.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_dialogos.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QCloseEvent;
class QKeyEvent;
class QShowEvent;
class QHideEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class UtilDex;

// One commerce's offer of a product, as the service lists it.
struct PrecioReferencia {
    QDate priceDate;
    QString commerce;
    vb::Moneda currentPrice;
    bool isAvailable = false;
    qint32 availableQuantity = 0;
    QString url;
};

class FrmArtAlta : public QDialog {
    Q_OBJECT
public:
    explicit FrmArtAlta(QWidget* parent = nullptr);
    ~FrmArtAlta() override;

    // --- Public members: the window's interface -----------------------------
    bool pAceptar = false;
    QString CodArtNuevo;
    QString pIdLista;
    bool DesdeConsulta = false;
    bool AutoSearch = false;
    QString EANToSearh;
    bool pOnlySearch = false;
    bool pAccept = false;
    QString pEAN;
    QString pDescription;
    QString pDescriptionBrand;
    QString pDescriptionUnitOfMeasurement;
    QString pImageLinkToDownload;
    QString pImageName;
    QString URL_SERVICE;
    QString API_KEY;
    QString Description;
    QString ImageLinkToDownload;
    QString ImageName;
    QString DescriptionBrand;
    QString DescriptionUnitOfMeasurement;
    QString ErrMessage;

    // --- Controls -------------------------------------------------------------
    // Arrays, by index (a gap holds nullptr).
    QList<QLineEdit*> txtFields;
    QList<QLineEdit*> TxtDesc;
    QList<QLabel*> lblDesc;
    QList<QCheckBox*> ChkFields;
    // The arrays as the outside library's helpers take them.
    QList<QWidget*> ElementosTxtFields() const;
    QList<QWidget*> ElementosTxtDesc() const;

    QCheckBox* ChkBaseMaestra = nullptr;
    QCheckBox* ChkBuscarImagen = nullptr;
    QCheckBox* ChkOrdenDP = nullptr;
    QCheckBox* ChkControlPrecios = nullptr;
    QCheckBox* ChkLimpiar = nullptr;

    CajaImagen* PicLogo = nullptr;
    ImagenOculta* imglogo = nullptr;
    QPushButton* CmdPegar = nullptr;
    QPushButton* CmdBuscar1 = nullptr;
    QPushButton* CmdGoogle = nullptr;
    QPushButton* CmdQuitar1 = nullptr;
    QLabel* lblMensaje = nullptr;

    QPushButton* CmdMaestro = nullptr;
    QPushButton* CmdAlta = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdConsultar = nullptr;
    QPushButton* Command1 = nullptr;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* LblProceso = nullptr;
    QLabel* LblLista = nullptr;
    QLabel* lblPreciosIva = nullptr;
    QLabel* LblAyudaLista = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    UtilDex* UtilDex1 = nullptr;

    // The window sees every key before the focused control.
    bool KeyPreview = true;

    // --- Members ---------------------------------------------------------------
    // --- Reset and display of a stored article (frm_art_alta_inicio.cpp,
    // frm_art_alta_datos.cpp, frm_art_alta_precio.cpp) ---------------------------
    // The caption "Utilidad" beside the margin box is element 4.
    QList<QLabel*> lbRubro;

    // Reset for a new entry; every step passes over its own failure.
    void Inicializa();
    // Shows the stored article on which RsArticulo stands: its boxes, check
    // boxes, list price, VAT rate, margin and picture. Silent step by step.
    void AsignarDatos();
    // Shows one picture file in imglogo and, fitted, in PicLogo.
    void AsignarFoto(const QString& imagen);
    // Moves the pending CodArtNuevo into the barcode box. Returns Empty.
    vb::Variant PonerCodigo();
    // --- end of reset and display --------------------------------------------------

    // The code of the master record of kind `Tabla` whose description is
    // `valor`, created under the next free code when there is none; `valor`
    // comes back without apostrophes, double quotes and commas (for a family
    // path: the trimmed text of its last level). "" for an unknown kind, a
    // blank colour or size, or an insert the database refused.
    QString ElCodigo(const QString& Tabla, QString& valor);

    // The product-information client.
    bool GetProductInfo(const QString& ean);
    bool DownloadProductImage(const QString& ean, const QString& Filename, QString& Error,
                              const std::optional<QString>& Format = std::nullopt);
    bool DownloadCommerceFavIcon(const QString& commerce, const QString& Filename, QString& Error,
                                 const std::optional<QString>& Format = std::nullopt);
    vb::Variant TryGetFavIconCommerce(const QString& commerce, const QString& iconFile);
    QString ObtenerDescMaestra2025(const QString& codigo, bool pError, const QString& mensaje, bool llenarlist);
    void PaintListviewItem(QTreeWidgetItem* listviewItem, long Color, bool bold);
    void PerformSearch(const QString& ean);

    // Writes the article the window shows: its category, brand and unit
    // codes from their descriptions, the article row (updated when
    // EsExistente, inserted when EsNuevo), its price-list row, the unit
    // equivalences of a new article, its picture with thumbnails and its
    // replication, and the automatic barcode. HuboError tells the caller
    // whether the save failed.
    void ActualizarDatos();
    bool HuboErrorGrabacion() const { return HuboError; }
    // The save: an article that exists (by barcode, else by description)
    // goes to ActualizarDatos; a new one is registered under the next
    // automatic code with its master rows, picture, scale barcode and price
    // row, all in one transaction, and replicated after it.
    void AltaArticulos();

    // --- Field checks, lookups and the barcode flow (frm_art_alta_campos.cpp)
    // Checks one box by its DataField; sets HuboError and shows the failure.
    void CampoValida(QLineEdit* Texto);
    // The lookup of the box that last had the focus, by its Tag.
    void Consultar();
    // Every description label from the code box of its DataField.
    void VerRelacion();
    vb::Variant EnfocaProveedor();

    // --- Life cycle and commands (frm_art_alta_ciclo.cpp) --------------------
    // The load: runs at the first Show after the window is created or
    // unloaded, or on the caller's first use.
    void Carga();
    void cargarbotones();
    // The window's keys (F2 113, ESC 27, F5 116, F7 118); true when taken.
    bool TeclaVentana(int KeyCode);
    // The toolbar's click, by tag (letter case ignored).
    void UtilDex1_click(const QString& BTag);
    void CmdAlta_Click();
    void CmdCancelar_Click();
    void CmdMaestro_Click();
    void Command1_Click();
    void CmdGoogle_Click();
    void ListView1_DblClick();
    void CmdPegar_Click();
    void CmdBuscar1_Click();
    void CmdQuitar1_Click();
    // Saved option boxes put back (every activation) and the window's state
    // saved (unload).
    void Activa();
    void Descarga();
    // Unloads the window: hides it, saves its state (Descarga) and puts its
    // controls and private state back as designed; the next Show loads it
    // again. Its public members keep their values.
    void DescargaVentana();
    // The web search engine's result page.
    static QString DireccionBuscador();

    // The articles service (setting "WSArticulos"): the description of a
    // barcode, its category, brand and unit names turned into codes, then the
    // picture and reference prices; the product-information service when the
    // service cannot be reached or knows no description. `pError` and
    // `mensaje` are set on the not-found and blank-code roads only.
    QString ObtenerDescMaestra(const QString& codigo, bool& pError, QString& mensaje);
    // The picture of the barcode from the picture server, shown and kept as
    // "TMP_" + code + ".jpg" below the picture folder for the save.
    void DescargarImagen();
    // The picture server's address (tests point it at their own server).
    static QString& DireccionServidorImagenes();

    // The reference prices of the last successful lookup.
    const QList<PrecioReferencia>& PreciosReferencia() const { return preciosReferencia_; }

    // The built-in service address, used when the setting is blank.
    static QString DireccionServicioPorDefecto();

private:
    void CreaControles();

    // Master-record codes.
    QString CodigoCuatro(const QString& Tabla, const QString& campoMaximo, const QString& campoLeido,
                         const QString& campoInsertado, const QString& valor);
    QString NuevoCodigoCuatro(const QString& Tabla, const QString& campo);
    QString CodigoFamilia(const QString& Tabla, QString& valor);
    QString NuevoCodigoFamilia(const QString& Tabla, const QString& padre, int largo);
    QString CodigoColorTalle(const QString& Tabla, const QString& valor);
    QString NuevoNumeroColorTalle(const QString& Tabla);
    // Runs an insert; on a duplicate key computes the code again and retries.
    // "" (after showing the first error once) when refused otherwise; a
    // lock held past the wait also sets bloqueoAvisado_.
    QString InsertaCodigo(const std::function<QString()>& nuevoCodigo,
                          const std::function<QString(const QString&)>& sentencia);

    // The product-information client.
    // The service address of a resource with the key, or empty with the
    // reason in `motivo` when the key may not be sent (none, or no https).
    QString DireccionConClave(const QString& recurso, QString& motivo) const;
    bool Descarga(const QString& recurso, const QString& formato, const QString& Filename, QString& error);
    QString NombreArchivoCache(const QString& codigo) const;
    QString URLEncode(const QString& texto, bool plus);
    QString URLDecode(const QString& texto, bool plus);
    QString ObtieneCarpetaTemporal();
    qint16 ObtieneIndiceIcono(const QString& clave);
    void AddGetPriceListItem(QTreeWidget* lista, const PrecioReferencia& precio);
    // The new article's code: the first free number after a gap in the
    // automatic codes, else the last one plus one.
    void BuscaCodigoLibre(QString& Codigo);
    // The new article's rows inside the save's transaction; the first
    // provider error (its native number in `nativo`), empty when all went in.
    QString GrabaArticuloNuevo(const QString& codigo, const QString& barras, const QString& descripcion,
                               const QString& m, const QString& n, bool& replicar, QString& rutaGuardada,
                               long& nativo);
    // The two statements that keep a master row (0 category, 1 brand, 2
    // unit) with that code: the insert when missing (with `descripcionAlta`)
    // and the rename when present (with `descripcion`).
    static QStringList SentenciasMaestro(int maestro, const QString& codigo, const QString& descripcionAlta,
                                         const QString& descripcion);
    // The DataField and the code table of each master row.
    static QString DataFieldMaestro(int maestro);
    static QString TablaMaestro(int maestro);
    // Steps of ActualizarDatos.
    // False when a write met a lock held past the wait (told once, and
    // bloqueoAvisado_ set): the save stops there.
    bool CodigosMaestros();
    void SentenciaArticulo(const QString& claseProveedor, int& contador);
    void FilaPrecio(const QString& id, const QString& claseProveedor, const QString& tipoLista);
    void PrecioArticuloNuevo(const QString& tipoLista);
    void EquivalenciasNuevo();
    void FotoYReplicacion(const QString& id);
    void CodigoBarraAutomatico(const QString& id);
    QString NombreLista();
    // The status banner's text on a background colour (a VB colour number).
    void MuestraProceso(const QString& texto, long colorVB);
    // What the save cannot store, checked before it starts: a blank
    // description, or an amount or rate box whose text its field refuses.
    // The first one found is told (failure display) and gets the focus;
    // true when there is none.
    bool EntradasGrabables();
    // --- The numbers of the amount and rate boxes (frm_art_alta_numeros.cpp)
    // Cost, sale price, margin and VAT rate are read one way at the box's
    // check, in the price and margin computed from them, at F2 and when
    // stored: a text is one number for all of them, or refused by all.
    // Why the field refuses `texto` (its message), or "" when it takes it.
    // `tecleado`: the operator typed it (the box's own edits since the
    // window last wrote it), so the limit of 10 characters applies.
    QString FallaNumero(const QString& dataField, const QString& texto, bool tecleado) const;
    // The message of a box whose number makes a price beyond an amount.
    QString FallaPrecio(const QString& dataField) const;
    // The number in the box (a blank box is 0); empty when refused.
    std::optional<vb::Moneda> ImporteCaja(const QString& dataField) const;
    // The box's number as the statements take it; raises 13 when refused
    // (the save checks every box before it writes).
    QString ImporteGrabado(const QString& dataField) const;
    // Every amount and rate box holds a number its field takes; the first
    // that does not is told and gets the focus.
    bool ImportesGrabables();
    // The amount or rate box the operator is leaving by F2 (its check not
    // run yet), or null.
    QLineEdit* ImportePendiente() const;
    // The failure display: the message on the critical icon.
    static void MuestraFalla(const QString& mensaje);
    // The article code box's text when the operator typed it (not when the
    // window put it there), else "".
    QString CodigoTecleado() const;
    // A typed code that is not the one the save is going to use: told and
    // refused (true), the box keeping the typed code.
    bool RehusaCodigoTecleado(const QString& tecleado, const QString& usado);

    // --- Private state -----------------------------------------------------------
    bool HuboError = false;
    vb::Variant EsNuevo;
    bool EsExistente = false;
    bool Grabando = false;
    vb::Moneda UltimoPrecio;
    vb::Moneda UltimoCosto;
    vb::Moneda UltimaUtilidad;
    // The box whose number made a price (or margin) beyond an amount, and
    // its message: the save refuses it until a new computation succeeds.
    QString cajaSinPrecio_;
    QString fallaSinPrecio_;
    vb::Moneda TasaIVAVigente;
    bool PrecioClase2ConIVA = false;
    bool PrecioConIVA = false;
    bool EsRetail = false;
    QString CarpetaImagenes;
    qint16 DigitosCodigoBalanza = 0;
    qint16 CampoActual = 0;
    ado::Recordset RsArticulo;
    ado::Recordset RsAuxiliar;
    std::unique_ptr<clsDialogos> DialogoArchivo;

    QList<PrecioReferencia> preciosReferencia_;
    // The statements of the save script, and the price list of its price row.
    QStringList mSentencias;
    QString mIdLista;
    // The Enter reaction and the check on leaving a box.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    // Whether leaving `caja` for the widget that now has the focus is the
    // operator moving to another field of this window: not the window hiding,
    // another window, a command (key, toolbar, button) or a routine of the
    // window moving the focus.
    bool SaleHaciaOtraCaja(QLineEdit* caja) const;
    // Private state as a window not loaded yet has it.
    void EstadoInicial();
    void AlEntrar(QLineEdit* caja);
    void AlPulsarEnter(QLineEdit* caja);
    void ChequeaCodigo(const QString& texto, const QString& tabla, const QString& clave);
    void ChequeaProveedor(QLineEdit* caja, const QString& texto);
    void BarraFlujo(const QString& texto);
    // The article on which RsArticulo stands, shown as a stored one.
    void MuestraExistente();
    void ProcesaOpcion(QCheckBox* caja);
    QString ArchivoIni() const;
    QString SeccionIni() const;
    bool cargada_ = false;
    bool cargando_ = false;
    // The option boxes were restored for the present activation.
    bool activada_ = false;
    // Depth of the window's own routines (commands, checks, the reset) that
    // are running; while above 0 a focus move is theirs, not the operator's.
    int enRutina_ = 0;
    struct EnRutina {
        explicit EnRutina(int& n) : n_(n) { ++n_; }
        ~EnRutina() { --n_; }
        EnRutina(const EnRutina&) = delete;
        EnRutina& operator=(const EnRutina&) = delete;
        int& n_;
    };
    QList<bool> validaAlSalir_;
    // The generic lookup of a table (ConsultaTabla unless a test puts its
    // own): the chosen key, "" when cancelled.
    std::function<QString(const QString& tabla)> consultaTabla_;
    // The last text the operator typed into the article code box.
    QString idTecleado_;
    // The save refused an entry before writing anything.
    bool rehusada_ = false;
    // A write of the save met another program's lock held past the wait,
    // and the operator was told: the save stops without another message
    // (each would start a new wait of its own).
    bool bloqueoAvisado_ = false;
    // Runs with the chosen code just before the new article's transaction
    // (tests stand another workstation there).
    std::function<void(const QString& codigo)> antesDeGrabar_;

    // --- Reset and display of a stored article: private part -------------------
    // Keeps sale price, cost and margin consistent: price from margin, or
    // margin from price, as `Campo` (a DataField) and `DesdeUtilidad` say.
    // Gives the message of a price these numbers cannot make (beyond what an
    // amount holds), the price box left as it was; empty otherwise.
    QString CalculaPrecio(const QString& Campo, bool DesdeUtilidad);
    // The picture of the shown article: thumbnail, then the picture folder.
    void BuscaFotoArticulo();
    // The box of txtFields with that DataField (letter case ignored); raises
    // VB error 9 when there is none.
    QLineEdit* CajaDataField(const QString& dataField) const;
    QCheckBox* MarcaDataField(const QString& dataField) const;
    // Empties both pictures.
    void VaciaFotos();
    QString mClasePrecio;
    // The catalogue lookup that AsignarDatos makes last (tests watch it
    // instead of running it); unset, ObtenerDescMaestra2025.
    using ConsultaCatalogo = std::function<QString(const QString& codigo, bool pError, const QString& mensaje,
                                                   bool llenarlist)>;
    ConsultaCatalogo consultaCatalogo_;
    friend struct AccesoFrmArtAltaDatos;
    // --- end of reset and display: private part ------------------------------------

    friend struct AccesoFrmArtAlta;
    friend struct AccesoFrmArtAltaServicio;
    friend struct AccesoFrmArtAltaGrabar;
    friend struct AccesoFrmArtAltaCiclo;
};
