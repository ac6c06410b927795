// FrmArtAlta: the articles service lookup of a new barcode and the picture
// of a barcode from the picture server.
//
// The barcode is percent-escaped into both addresses; requests run through
// the HTTP layer with its time-outs; an answer that is no JSON object, or a
// status other than 200, counts as an answer without description; a name
// left blank by the service creates no code; the downloaded picture is
// shown and kept for the save, and only a real picture is kept.

#include "articles/frm_art_alta.h"

#include "articles/json.h"
#include "articles/miniaturas.h"
#include "common/formatos.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/http/http.h"
#include "platform/ui/mensajes.h"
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

namespace {

// Colours are written as 0xBBGGRR, with red in the low byte: 0x00FFFF is red 255 and green 255,
// which gives yellow.
constexpr long kAmarillo = 0x00FFFF;
constexpr long kVerde = 0x00FF00;
constexpr long kBlanco = 0xFFFFFF;
constexpr long kNoEsImagen = 481;
// What the HTTP layer raises when no answer arrived (no connection, name
// not resolved, time-out).
constexpr long kSinRespuesta = 5;

const QString kNoExiste = QStringLiteral("Actualmente el codigo informado no existe en la base maestra");

// A member of the answer as text; "" when missing or null.
QString Miembro(const ValorJSON& raiz, const char* nombre)
{
    // The root must already be a dictionary, since its members are read without a check here;
    // ObtenerDescMaestra tests tipo() first.
    const ValorJSON v = raiz.diccionario()->Item(QString::fromLatin1(nombre));
    return v.esNulo() ? QString() : TextoRegional(v);
}

} // namespace

// Returns a reference to one static string, so an assignment through it changes the server for
// later downloads in the whole process.
QString& FrmArtAlta::DireccionServidorImagenes()
{
    static QString direccion = QStringLiteral("https://imagenes.vexanor.com.ar");
    return direccion;
}

// The label is repainted at once instead of waiting for the event loop, so that the message is on
// screen before the caller goes on to a request that may take long.
void FrmArtAlta::MuestraProceso(const QString& texto, long colorVB)
{
    LblProceso->setText(texto);
    QPalette p = LblProceso->palette();
    // The bytes are taken from low to high as red, green and blue: 0x00FF00 gives (0, 255, 0),
    // green.
    p.setColor(QPalette::Window, QColor(int(colorVB & 0xFF), int((colorVB >> 8) & 0xFF), int((colorVB >> 16) & 0xFF)));
    LblProceso->setPalette(p);
    LblProceso->repaint();
}

// Returns the description, or an empty text when there is none. pError and mensaje are written
// only on some exits (a disabled lookup, a found article and an unreachable service leave both as
// they came), so the caller must set them beforehand.
QString FrmArtAlta::ObtenerDescMaestra(const QString& codigo, bool& pError, QString& mensaje)
{
    QString resultado;
    if (!ValorBooleano(QString::number(int(ChkBaseMaestra->checkState())), true)) {
        MuestraProceso(QStringLiteral("Consultando Base Maestra DESACTIVADA..."), kAmarillo);
        return resultado;
    }
    // Errors raised inside a step go to the global handler. activa() is tested after the steps
    // whose results the rest depends on, and the lookup ends there if the routine is no longer
    // active.
    errores::Rutina rutina([](const vb::ErrorVB& e) -> int {
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("AltaArticulos"));
    });
    QString prefijo;
    rutina.paso([&] {
        MuestraProceso(QStringLiteral("Consultando Base Maestra..."), kAmarillo);
        prefijo = Cfg(QStringLiteral("WSArticulos")).trimmed();
    });
    if (!rutina.activa())
        return resultado;
    // The prefix was trimmed, so a setting of blanks alone counts as not configured. This exit
    // clears pError: no lookup took place, and the label alone tells the operator.
    if (prefijo.isEmpty()) {
        LblProceso->setText(QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, "
                                           "Configuracion del Sistema, Solapa Articulos"));
        pError = false;
        return resultado;
    }
    const QString barras = codigo.trimmed();
    if (barras.isEmpty()) {
        mensaje = QStringLiteral("Debe informar el codigo.");
        vb::MsgBox(QStringLiteral("Debe informar el numero de Codigo de Barras"), vb::vbCritical,
                   QStringLiteral("Aviso al Operador"));
        pError = true;
        return resultado;
    }
    // The failure text is put up before the request, so that it is what the label holds if the
    // request ends the routine; the later outcomes write over it.
    LblProceso->setText(QStringLiteral("NO SE PUDO CONECTAR AL WEB SERVICE DE ARTICULOS"));

    // The answer: nothing when the service could not be reached.
    std::optional<http::Respuesta> respuesta;
    rutina.paso([&] {
        try {
            respuesta = http::Get(prefijo + http::CodificaSegmento(barras));
        } catch (const vb::ErrorVB& e) {
            // Only the lack of an answer is absorbed, leaving respuesta empty for the fallback
            // below; another error goes on to the routine's handler.
            if (e.Number != kSinRespuesta)
                throw;
        }
    });
    if (!rutina.activa())
        return resultado;
    if (!respuesta)
        return ObtenerDescMaestra2025(barras, false, QString(), false);

    QString texto;
    ValorJSON raiz;
    rutina.paso([&] {
        // Another status leaves texto empty and raiz unparsed, which leads to the last branch and
        // not to the empty-answer one, since that one asks for a 200 too.
        if (respuesta->status != 200)
            return;
        texto = respuesta->texto();
        // Dropping the brackets turns a list of one article into a plain object:
        // [{"descripcion":"X"}] becomes {"descripcion":"X"}, and an empty list [] becomes an empty
        // text.
        texto.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (!texto.trimmed().isEmpty())
            raiz = ParsearJSON(texto);
    });
    if (!rutina.activa())
        return resultado;

    auto noExiste = [&] {
        pError = true;
        mensaje = kNoExiste;
        MuestraProceso(mensaje, kBlanco);
    };
    // An empty 200 answer ends here without asking ObtenerDescMaestra2025, unlike the other
    // answers that bring no description.
    if (respuesta->status == 200 && texto.trimmed().isEmpty()) {
        LblProceso->setText(QStringLiteral("NO HAY INFO"));
        noExiste();
        return resultado;
    }
    const bool esObjeto = raiz.tipo() == ValorJSON::Tipo::Diccionario;
    // The type test must stay first: Miembro reads the root as a dictionary.
    if (esObjeto && !Miembro(raiz, "descripcion").trimmed().isEmpty()) {
        rutina.paso([&] {
            // The description is taken before the table lookups, so that an error in one of them
            // does not lose it.
            resultado = Miembro(raiz, "descripcion");
            // Each row joins a member of the answer, the table its name is looked up in and the
            // box that gets the code: descMarca is looked up in V_TA_TipoArticulo and its code
            // goes to idTipo.
            const struct {
                const char* miembro;
                const char* tabla;
                const char* dataField;
            } codigos[] = {{"descRubro", "v_ta_rubros", "idRubro"},
                           {"descMarca", "V_TA_TipoArticulo", "idTipo"},
                           {"descUnidad", "v_ta_unidad", "idUnidad"}};
            for (const auto& c : codigos) {
                QString nombre = Miembro(raiz, c.miembro);
                // A name the service left blank is no code.
                const QString codigoTabla =
                    nombre.trimmed().isEmpty() ? QString() : ElCodigo(QString::fromLatin1(c.tabla), nombre);
                // A blank name gives an empty code, which clears whatever the box held from an
                // earlier lookup.
                CajaDataField(QString::fromLatin1(c.dataField))->setText(codigoTabla);
                // The labels are copied in the order of lblDesc, empty slots included, so that the
                // index found in the copy is valid for lblDesc as well.
                QList<QWidget*> etiquetas;
                for (QLabel* l : lblDesc)
                    etiquetas << l;
                const int i = gControles->IndiceDataField(QString::fromLatin1(c.dataField), etiquetas);
                if (i >= 0 && i < lblDesc.size() && lblDesc[i])
                    lblDesc[i]->setText(nombre);
            }
        });
        rutina.paso([&] { MuestraProceso(QStringLiteral("Encontrado..."), kVerde); });
        rutina.paso([&] { ObtenerDescMaestra2025(barras, false, QString(), true); });
        return resultado;
    }
    // Reached on a status other than 200, an answer that is no object or a blank description. The
    // call's return value is dropped, and noExiste runs after it so that its message is the one
    // left on the label.
    rutina.paso([&] { ObtenerDescMaestra2025(barras, false, QString(), false); });
    resultado.clear();
    noExiste();
    return resultado;
}

void FrmArtAlta::DescargarImagen()
{
    lblMensaje->setText(QStringLiteral("Descargando imagen..."));
    QLineEdit* cajaBarras = CajaDataField(QStringLiteral("Codigo"));
    QString barras = cajaBarras->text();
    if (barras.trimmed().isEmpty())
        barras = vb::InputBox(QStringLiteral("Ingrese el codigo de barras"), QStringLiteral("Codigo de Barra"));
    barras = barras.trimmed();
    if (barras.isEmpty()) {
        lblMensaje->setText(QStringLiteral("para descargar la imagen debe informar el codigo de barras..."));
        return;
    }
    // A barcode typed in the input box is written back, so that the form holds the same code the
    // picture is fetched for.
    cajaBarras->setText(barras);
    const QString url = DireccionServidorImagenes() + QStringLiteral("/UPC/") + http::CodificaSegmento(barras)
                        + QStringLiteral(".png");
    gFunciones->PunteroEspera(true);
    lblMensaje->setText(QStringLiteral("Descargando imagen..."));
    const QString archivo = gFunciones->AgregaBarra(archivos::CarpetaPrograma())
                            + gFunciones->AgregaBarra(CarpetaImagenes) + QStringLiteral("TMP_")
                            + NombreArchivoDeCodigo(txtFields[0]->text().trimmed()) + QStringLiteral(".jpg");
    const QString local = archivos::RutaLocal(archivo);
    QImage imagen;
    try {
        const http::Respuesta respuesta = http::Get(url);
        if (respuesta.status == 200) {
            QDir().mkpath(QFileInfo(local).absolutePath());
            QFile f(local);
            // The byte count is compared so that a short write is not taken for a picture, and the
            // file is closed before loading so that buffered bytes reach the disk.
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(respuesta.cuerpo) == respuesta.cuerpo.size()) {
                f.close();
                imagen = CargaImagen(local);
            }
        }
    } catch (const vb::ErrorVB& e) {
        // No answer, or what came is no picture: nothing is kept.
        if (e.Number != kSinRespuesta && e.Number != kNoEsImagen) {
            // The code after the catch does not run on a rethrow, so the pointer and the partial
            // file are dealt with here.
            gFunciones->PunteroEspera(false);
            QFile::remove(local);
            throw;
        }
    }
    gFunciones->PunteroEspera(false);
    // A null image stands for every quiet failure: no answer, another status, a failed write or a
    // file that is no picture.
    if (imagen.isNull()) {
        QFile::remove(local);
        lblMensaje->setText(QStringLiteral("No se encontro la imagen para el Codigo ") + barras);
        return;
    }
    lblMensaje->setText(QStringLiteral("Imagen descargada con exito..."));
    imglogo->Picture(imagen);
    Escalar_Imagen(*imglogo, *PicLogo);
    // The path is set last, only once the picture has loaded, so a failed download leaves the
    // previous path in place.
    CajaDataField(QStringLiteral("RutaImagen"))->setText(archivo);
}
