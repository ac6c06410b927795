// FrmArtAlta: the product-information service client (product data,
// picture, commerce icon), its picture cache and the list of reference
// prices.
//
// The service key travels only to https addresses and lives only in the
// settings; the barcode and the commerce name are escaped as path segments;
// cached pictures are named from the product's plain picture name and kept
// in the cache folder or the user's private temporary folder.

#include "articles/frm_art_alta.h"

#include "articles/json.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/http/http.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Numbers given to vb::Raise, except kNoEsImagen, which is compared with the error that
// CargaImagen raises.
constexpr long kObjetoRequerido = 424;
constexpr long kNoEsImagen = 481;
constexpr long kErrorAccesoArchivo = 75;
constexpr long kParametroURLLargo = static_cast<long>(0x8004D700);
// Counted in characters of the text before encoding, which can triple its length.
constexpr int kLargoMaximoURL = 2048;

const QString kSinClave = QStringLiteral(
    "No esta configurada la clave del servicio de productos (WS_PRODUCTINFO_API_KEY): no se envio la consulta.");
const QString kSinHttps = QStringLiteral(
    "La direccion del servicio de productos (WS_PRODUCTINFO_URL) no es https y la clave solo se envia por "
    "https: no se envio la consulta. Direccion: ");

// The low byte is red and the third is blue, so 0x00FFFF is red plus green, which is yellow.
constexpr int kAmarillo = 0x00FFFF;
constexpr long kVerde = 0x00FF00;
constexpr long kRojo = 0x0000FF;

// Splits the number from its low byte up: kRojo, 0x0000FF, gives red 255, green 0 and blue 0.
QColor ColorVB(long color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// `{"nombre":` anywhere in the answer, letters in any case.
bool TieneMarca(const QString& texto, const QString& nombre)
{
    // A plain text search that chooses the branch before any parsing. Brace, name and colon must
    // touch, so an answer with blanks between them does not count.
    return texto.contains(QStringLiteral("{\"") + nombre + QStringLiteral("\":"), Qt::CaseInsensitive);
}

// A member of a map; error 424 when the value is not a map.
ValorJSON Miembro(const ValorJSON& valor, const QString& clave)
{
    if (valor.tipo() != ValorJSON::Tipo::Diccionario)
        vb::Raise(kObjetoRequerido);
    return valor.diccionario()->Item(clave);
}

// For members that the service may send as null: they become an empty text.
QString TextoONada(const ValorJSON& valor)
{
    return valor.esNulo() ? QString() : TextoRegional(valor);
}

// A JSON number is scaled to four decimals without passing through a double, so 12.5 becomes the
// raw amount 125000 and no binary rounding enters the price. A number that does not fit raises an
// overflow; other values are converted from their text.
vb::Moneda MonedaDe(const ValorJSON& valor)
{
    if (valor.tipo() == ValorJSON::Tipo::Numero) {
        const std::optional<qint64> crudo = valor.numero().aEscalado(4);
        if (!crudo)
            vb::Raise(vb::errores::Desbordamiento);
        return vb::Moneda::fromRaw(*crudo);
    }
    return vb::CCur(vb::Variant(TextoRegional(valor)));
}

// Takes a number or a text that holds one. A value that cannot be converted raises an error, which
// makes GetProductInfo fail as a whole.
qint32 EnteroDe(const ValorJSON& valor)
{
    if (valor.tipo() == ValorJSON::Tipo::Numero)
        return vb::CLng(vb::Variant(valor.numero().aDouble()));
    return vb::CLng(vb::Variant(TextoRegional(valor)));
}

bool BooleanoDe(const ValorJSON& valor)
{
    if (valor.tipo() == ValorJSON::Tipo::Booleano)
        return valor.booleano();
    return vb::CBool(vb::Variant(TextoRegional(valor)));
}

// "yyyy-mm-dd..." as a date; error 13 when it names no day.
QDate FechaDe(const QString& texto)
{
    // Reads by position and ignores what follows the day: "2024-03-15T10:00" gives 15 March 2024.
    // A part that is no number reads as 0, which makes the date invalid.
    const QDate fecha(texto.mid(0, 4).toInt(), texto.mid(5, 2).toInt(), texto.mid(8, 2).toInt());
    if (!fecha.isValid())
        vb::Raise(vb::errores::TiposNoCoinciden);
    return fecha;
}

// The handler shared by the routines below; the number it returns goes back to the errores::Rutina
// that called it.
int ManejaError(const vb::ErrorVB& e, const char* rutina)
{
    return gFunciones->TrataError(e, std::nullopt, QString::fromLatin1(rutina));
}

} // namespace

// Used when the address setting is blank. It has to be https, or DireccionConClave would refuse
// it.
QString FrmArtAlta::DireccionServicioPorDefecto()
{
    return QStringLiteral("https://productinfo.vexanor.com.ar:5712/api/v1");
}

// Asks the service for one barcode and fills the product members and preciosReferencia_. False
// means ErrMessage holds the reason. The members are filled while the answer is read, so after a
// failure they may be old or half new and must not be shown; ObtenerDescMaestra2025 returns before
// using them.
bool FrmArtAlta::GetProductInfo(const QString& ean)
{
    ErrMessage.clear();
    try {
        QString motivo;
        const QString url = DireccionConClave(QStringLiteral("/ProductInfo/") + http::CodificaSegmento(ean), motivo);
        if (url.isEmpty()) {
            ErrMessage = motivo;
            return false;
        }
        const http::Respuesta respuesta = http::Get(url);
        // The body is read for status 200 alone; with any other status the user sees just its
        // number.
        if (respuesta.status != 200) {
            ErrMessage = QStringLiteral("HTTP Status = ") + QString::number(respuesta.status);
            return false;
        }
        const QString texto = respuesta.texto();
        if (TieneMarca(texto, QStringLiteral("data"))) {
            const ValorJSON raiz = ParsearJSON(texto);
            if (!raiz.esObjeto()) {
                ErrMessage = QStringLiteral("Error parsing JSON");
                return false;
            }
            const ValorJSON datos = Miembro(raiz, QStringLiteral("data"));
            Description = TextoRegional(Miembro(datos, QStringLiteral("description")));
            ImageLinkToDownload = TextoONada(Miembro(datos, QStringLiteral("imageLinkToDownload")));
            ImageName = TextoONada(Miembro(datos, QStringLiteral("imageName")));
            DescriptionBrand = TextoONada(Miembro(datos, QStringLiteral("descriptionBrand")));
            DescriptionUnitOfMeasurement = TextoONada(Miembro(datos, QStringLiteral("descriptionUnitOfMeasurement")));
            // Emptied once the product data has been read, so a lookup that fails earlier leaves
            // the previous prices in place.
            preciosReferencia_.clear();
            const ValorJSON precios = Miembro(datos, QStringLiteral("prices"));
            // An empty list is accepted and means no reference prices; null or any other type is
            // an error.
            if (precios.tipo() != ValorJSON::Tipo::Lista)
                vb::Raise(kObjetoRequerido);
            for (const ValorJSON& p : *precios.lista()) {
                PrecioReferencia precio;
                precio.commerce = TextoRegional(Miembro(p, QStringLiteral("commerce")));
                precio.url = TextoRegional(Miembro(p, QStringLiteral("url")));
                precio.priceDate = FechaDe(TextoRegional(Miembro(p, QStringLiteral("priceDate"))));
                precio.isAvailable = BooleanoDe(Miembro(p, QStringLiteral("isAvailable")));
                precio.availableQuantity = EnteroDe(Miembro(p, QStringLiteral("availableQuantity")));
                precio.currentPrice = MonedaDe(Miembro(p, QStringLiteral("currentPrice")));
                // Added after all six members were read. One bad price ends the whole lookup with
                // false, though the prices before it stay in the list.
                preciosReferencia_ << precio;
            }
            return true;
        }
        if (TieneMarca(texto, QStringLiteral("error"))) {
            const ValorJSON raiz = ParsearJSON(texto);
            const QString mensaje = TextoRegional(Miembro(Miembro(raiz, QStringLiteral("error")), QStringLiteral("message")));
            // The one message that is translated. Others are shown as they came, and a blank one
            // is replaced by the whole answer.
            if (mensaje.compare(QLatin1String("BARCODE NOT FOUND"), Qt::CaseInsensitive) == 0)
                ErrMessage = QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service");
            else
                ErrMessage = mensaje.trimmed().isEmpty() ? texto : mensaje;
            return false;
        }
        // Neither marker was found, so the raw answer is the only explanation there is.
        ErrMessage = texto;
        return false;
    } catch (const vb::ErrorVB& e) {
        ErrMessage = e.Description;
        return false;
    }
}

// Saves the product's picture in Filename. Only the presence of Format counts, not its text: when
// given, JPG is requested.
bool FrmArtAlta::DownloadProductImage(const QString& ean, const QString& Filename, QString& Error,
                                      const std::optional<QString>& Format)
{
    Error.clear();
    const QString recurso = QStringLiteral("/ProductImage/") + http::CodificaSegmento(ean);
    return Descarga(recurso, Format ? QStringLiteral("&format=JPG") : QString(), Filename, Error);
}

bool FrmArtAlta::DownloadCommerceFavIcon(const QString& commerce, const QString& Filename, QString& Error,
                                         const std::optional<QString>& Format)
{
    Error.clear();
    // Escaped as one segment, so a slash in a commerce name does not start another level of the
    // path.
    const QString recurso = QStringLiteral("/CommerceFavIcon/") + http::CodificaSegmento(commerce);
    return Descarga(recurso, Format ? QStringLiteral("&format=ICO") : QString(), Filename, Error);
}

// Shared by both downloads. The file is opened after a 200 answer has arrived, so a refused
// request leaves an existing file untouched. False always comes with a text in error.
bool FrmArtAlta::Descarga(const QString& recurso, const QString& formato, const QString& Filename,
                          QString& error)
{
    try {
        QString motivo;
        const QString url = DireccionConClave(recurso, motivo);
        if (url.isEmpty()) {
            error = motivo;
            return false;
        }
        // The address already ends in the key parameter, which is why formato has to begin with
        // "&".
        const http::Respuesta respuesta = http::Get(url + formato);
        if (respuesta.status != 200) {
            error = QStringLiteral("HTTP Status: ") + QString::number(respuesta.status);
            return false;
        }
        QFile archivo(Filename);
        // A write of fewer bytes than the answer holds is a failure too. The error raised is
        // caught just below and becomes the text for the caller.
        if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || archivo.write(respuesta.cuerpo) != respuesta.cuerpo.size())
            vb::Raise(kErrorAccesoArchivo, archivo.errorString());
        return true;
    } catch (const vb::ErrorVB& e) {
        error = e.Description;
        return false;
    }
}

// Builds the full address, or returns an empty one with the reason in motivo, in which case
// callers send nothing. The reason may name the address but does not contain the key.
QString FrmArtAlta::DireccionConClave(const QString& recurso, QString& motivo) const
{
    if (API_KEY.isEmpty()) {
        motivo = kSinClave;
        return {};
    }
    if (QUrl(URL_SERVICE).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        motivo = kSinHttps + URL_SERVICE;
        return {};
    }
    // The key is escaped as well, since a character such as "&" in it would end the parameter.
    return URL_SERVICE + recurso + QStringLiteral("?ApiKey=") + http::CodificaSegmento(API_KEY);
}

vb::Variant FrmArtAlta::TryGetFavIconCommerce(const QString& commerce, const QString& iconFile)
{
    vb::Variant resultado(false);
    errores::Rutina rutina([](const vb::ErrorVB& e) { return ManejaError(e, "TryGetFavIconCommerce"); });
    rutina.paso([&] {
        // An icon already on disk counts as success, without a request.
        if (QFileInfo(iconFile).isFile()) {
            resultado = vb::Variant(true);
            return;
        }
        QString error;
        resultado = vb::Variant(DownloadCommerceFavIcon(commerce, iconFile, error, QStringLiteral("ICO")));
    });
    return resultado;
}

QString FrmArtAlta::NombreArchivoCache(const QString& codigo) const
{
    // The picture's own name reduced to a plain file name: never a folder,
    // and one file per product when the service names no picture.
    QString nombre;
    // Takes what stands before the first dot and drops everything but ASCII letters, digits, "-"
    // and "_": "a/b c.png" gives "abc.jpg". A name that begins with a dot leaves nothing, and the
    // digits of the barcode are used instead.
    for (const QChar c : ImageName.section(u'.', 0, 0))
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_')
            nombre += c;
    if (nombre.isEmpty())
        for (const QChar c : codigo)
            if (c.isDigit() && c.unicode() < 128)
                nombre += c;
    if (nombre.isEmpty())
        nombre = QStringLiteral("producto");
    return nombre + QStringLiteral(".jpg");
}

// Looks a barcode up and shows the result. With llenarlist false it starts a new entry and fills
// the description, brand and unit boxes; with true it leaves those alone. Both ways refresh the
// price list and, if ChkBaseMaestra is ticked, the picture. Returns the description put in the
// box, which is empty for a failed lookup or a call that only fills the list.
QString FrmArtAlta::ObtenerDescMaestra2025(const QString& codigo, bool pError, const QString& mensaje,
                                           bool llenarlist)
{
    Q_UNUSED(pError);
    Q_UNUSED(mensaje);
    errores::Rutina rutina([](const vb::ErrorVB& e) { return ManejaError(e, "PerformSearch"); });
    // Like CajaDataField, but also serves TxtDesc, whose boxes are a separate list.
    auto caja = [this](const QList<QLineEdit*>& arreglo, const QList<QWidget*>& elementos,
                       const QString& dataField) -> QLineEdit* {
        const int indice = gControles->IndiceDataField(dataField, elementos);
        if (indice < 0 || indice >= arreglo.size() || !arreglo[indice])
            vb::Raise(vb::errores::FueraDeRango);
        return arreglo[indice];
    };

    if (!llenarlist)
        rutina.paso([&] {
            // The reset has to come before the barcode is written, because it may clear that box.
            Inicializa();
            txtFields[8]->setText(codigo);
        });
    rutina.paso([&] { Label9->setProperty("Tag", codigo); });
    rutina.paso([&] {
        // Read again for each lookup, so changed settings apply to the next one. A blank address
        // has a default but a blank key has none: GetProductInfo then fails with a reason and
        // sends nothing.
        URL_SERVICE = Cfg(QStringLiteral("WS_PRODUCTINFO_URL")).trimmed();
        if (URL_SERVICE.isEmpty())
            URL_SERVICE = DireccionServicioPorDefecto();
        API_KEY = Cfg(QStringLiteral("WS_PRODUCTINFO_API_KEY")).trimmed();
    });
    rutina.paso([&] {
        // Emptied before the request, so a failed lookup does not leave another product's prices
        // and description on view.
        ListView1->clear();
        LblProceso->clear();
        pDescription.clear();
        pDescriptionBrand.clear();
        pDescriptionUnitOfMeasurement.clear();
        pImageLinkToDownload.clear();
        pImageName.clear();
    });
    rutina.paso([&] { MuestraProceso(QStringLiteral("Consultando Base Maestra..."), kAmarillo); });
    bool encontrado = false;
    rutina.paso([&] { encontrado = GetProductInfo(codigo); });
    // Tested before encontrado: if an error ended the routine, false there does not mean that the
    // service gave an answer.
    if (!rutina.activa())
        return pDescription;
    if (!encontrado) {
        rutina.paso([&] {
            LblProceso->setVisible(true);
            LblProceso->setText(
                QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: ")
                + QStringLiteral("\r\n\r\n") + ErrMessage);
        });
        return pDescription;
    }

    bool cacheUsable = false;
    QString carpetaCache;
    if (!llenarlist) {
        rutina.paso([&] {
            // All three boxes are looked up before the first is written, so a missing one leaves
            // the others unchanged.
            QLineEdit* descripcion = caja(txtFields, ElementosTxtFields(), QStringLiteral("Descripcion"));
            QLineEdit* marca = caja(TxtDesc, ElementosTxtDesc(), QStringLiteral("idtipo"));
            QLineEdit* unidad = caja(TxtDesc, ElementosTxtDesc(), QStringLiteral("IdUnidad"));
            descripcion->setText(Description.toUpper());
            marca->setText(DescriptionBrand.toUpper());
            unidad->setText(DescriptionUnitOfMeasurement.toUpper());
            // Taken back from the box, so it holds the text as the box kept it, in capitals and
            // within its length limit.
            pDescription = descripcion->text();
            pDescriptionBrand = marca->text();
            pDescriptionUnitOfMeasurement = unidad->text();
            pImageLinkToDownload = ImageLinkToDownload;
            pImageName = ImageName;
        });
        // The picture is requested as JPG, so its extension is replaced: "foto.png" becomes
        // "foto.jpg". This comes after pImageName took the name as the service sent it.
        rutina.paso([&] {
            const qsizetype punto = ImageName.indexOf(u'.');
            if (punto >= 0)
                ImageName = ImageName.left(punto);
            ImageName += QStringLiteral(".jpg");
        });
        rutina.paso([&] {
            // The configured folder is used if it exists and is not created here. A call that only
            // fills the list skips this step and so uses the temporary folder.
            carpetaCache = Cfg(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY")).trimmed();
            cacheUsable = !carpetaCache.isEmpty() && QFileInfo(carpetaCache).isDir();
        });
    }

    if (ChkBaseMaestra->isChecked())
        rutina.paso([&] {
            const QString carpeta = cacheUsable ? carpetaCache : ObtieneCarpetaTemporal();
            const QString archivo = QDir(carpeta).filePath(NombreArchivoCache(codigo));
            // A picture already in the folder is used again without a request. If the download
            // fails, the step ends and the window keeps its picture.
            if (!QFileInfo(archivo).isFile() && !DownloadProductImage(codigo, archivo, ErrMessage, QStringLiteral("JPG")))
                return;
            QImage imagen;
            try {
                imagen = CargaImagen(archivo);
            } catch (const vb::ErrorVB& e) {
                // Other errors go on to the routine's handler. Only a file that is no picture is
                // dealt with here, since keeping it would stop later lookups from downloading
                // again.
                if (e.Number != kNoEsImagen)
                    throw;
                // What came is no picture: it is not kept, and the window
                // keeps the picture it had.
                QFile::remove(archivo);
                return;
            }
            imglogo->Picture(imagen);
            caja(txtFields, ElementosTxtFields(), QStringLiteral("RutaImagen"))->setText(archivo);
            Escalar_Imagen(*imglogo, *PicLogo);
        });

    rutina.paso([&] {
        const QDate hoy = QDate::currentDate();
        vb::Moneda mejorPrecio;
        QTreeWidgetItem* mejorFila = nullptr;
        for (const PrecioReferencia& precio : preciosReferencia_) {
            AddGetPriceListItem(ListView1, precio);
            // Relies on AddGetPriceListItem placing its row at the end of the list.
            QTreeWidgetItem* fila = ListView1->topLevelItem(ListView1->topLevelItemCount() - 1);
            // Negative for past dates: yesterday gives -1, today 0.
            const qint64 dias = hoy.daysTo(precio.priceDate);
            // The best price must be dated today or later, be available and have stock. Zero in
            // mejorPrecio means none chosen yet, and the strict comparison keeps the first of two
            // equal prices.
            if (dias >= 0 && precio.availableQuantity > 0 && precio.isAvailable
                && (mejorPrecio == vb::Moneda() || precio.currentPrice < mejorPrecio)) {
                mejorPrecio = precio.currentPrice;
                mejorFila = fila;
            }
            // Red marks prices five or more days old, out of stock or unavailable. A price dated
            // two days ago with stock gets no colour: too old to be the best, too recent for red.
            if (dias <= -5 || precio.availableQuantity == 0 || !precio.isAvailable)
                PaintListviewItem(fila, kRojo, false);
        }
        // Painted after the loop, because the best row is known only once all prices have been
        // compared.
        if (mejorFila)
            PaintListviewItem(mejorFila, kVerde, true);
    });
    return pDescription;
}

void FrmArtAlta::AddGetPriceListItem(QTreeWidget* lista, const PrecioReferencia& precio)
{
    errores::Rutina rutina([](const vb::ErrorVB& e) { return ManejaError(e, "AddGetPriceListItem"); });
    int icono = 0;
    rutina.paso([&] { icono = ObtieneIndiceIcono(QStringLiteral("D") + precio.commerce); });
    QTreeWidgetItem* fila = nullptr;
    rutina.paso([&] {
        // Giving the list as parent appends the row and makes the list its owner, so nothing
        // deletes it here.
        fila = new QTreeWidgetItem(lista, QStringList{precio.commerce});
        fila->setData(0, Qt::UserRole, icono);
    });
    rutina.paso([&] {
        fila->setText(1, vb::Format(vb::Variant(precio.priceDate), QStringLiteral("dd/MM/yy")));
        fila->setText(2, QStringLiteral("$ ") + vb::Format(vb::Variant(precio.currentPrice), QStringLiteral("########0.00")));
        fila->setText(3, QString::number(precio.availableQuantity));
        fila->setText(4, precio.isAvailable ? QStringLiteral("SI") : QStringLiteral("NO"));
        fila->setText(5, precio.url);
    });
}

// Colours the text of each column, not the background. The font is copied and changed only in
// weight, and a null row raises an error that goes to the handler.
void FrmArtAlta::PaintListviewItem(QTreeWidgetItem* listviewItem, long Color, bool bold)
{
    errores::Rutina rutina([](const vb::ErrorVB& e) { return ManejaError(e, "PaintListviewItem"); });
    rutina.paso([&] {
        if (!listviewItem)
            vb::Raise(kObjetoRequerido);
        for (int i = 0; i < listviewItem->columnCount(); ++i) {
            listviewItem->setForeground(i, ColorVB(Color));
            QFont fuente = listviewItem->font(i);
            fuente.setBold(bold);
            listviewItem->setFont(i, fuente);
        }
    });
}

void FrmArtAlta::PerformSearch(const QString& ean)
{
    Q_UNUSED(ean);
}

qint16 FrmArtAlta::ObtieneIndiceIcono(const QString& clave)
{
    Q_UNUSED(clave);
    return 0;
}

QString FrmArtAlta::ObtieneCarpetaTemporal()
{
    // The user's private temporary folder: pictures are never shared with
    // other users of the computer.
    const QString carpeta = archivos::CarpetaTemporal();
    // An empty folder must not be returned: QDir would take it as the current directory and the
    // pictures would be stored there.
    if (carpeta.isEmpty())
        vb::Raise(kErrorAccesoArchivo, QStringLiteral("No se pudo crear la carpeta temporal."));
    return carpeta;
}

// For whole addresses: "/", "?" and "&" stay as they are, so text meant as a single path segment
// needs http::CodificaSegmento instead.
QString FrmArtAlta::URLEncode(const QString& texto, bool plus)
{
    if (texto.size() > kLargoMaximoURL)
        vb::Raise(kParametroURLLargo, QStringLiteral("URL parameter too long"), QStringLiteral("URLUtility.URLEncode"));
    // The text in the ANSI code page; the characters a URL may hold stay,
    // the rest (the "%" sign too) become "%XX".
    const QByteArray bytes = archivos::A1252(texto);
    static const QByteArray seguros = "-._~:/?#[]@!$&'()*+,;=";
    QString r;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Works byte by byte: a blank becomes "%20", and an "é" is the single byte E9 and becomes
        // "%E9", not the two-byte form of UTF-8.
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || seguros.contains(ch))
            r += QChar(b);
        else
            r += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    if (plus) {
        r.replace(QStringLiteral("+"), QStringLiteral("%2B"));
        r.replace(QStringLiteral(" "), QStringLiteral("+"));
    }
    return r;
}

QString FrmArtAlta::URLDecode(const QString& texto, bool plus)
{
    QString t = texto;
    // Plus signs turn into blanks before the "%XX" codes are decoded, so an encoded plus survives:
    // "a+b%2Bc" gives "a b+c".
    if (plus)
        t.replace(u'+', u' ');
    // The decoded bytes are read in the same code page that URLEncode writes, so "%E9" comes back
    // as "é".
    return archivos::Desde1252(QByteArray::fromPercentEncoding(t.toLatin1()));
}
