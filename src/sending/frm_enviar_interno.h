#pragma once
// What the files of the sending window share: sizes in twips, text access
// to its boxes, and the suite's modules that change its behaviour.

#include <QColor>
#include <QDateTime>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>

struct ResultadoImpresion;

namespace envio {

// False, after telling the operator, when the print data could not be made.
bool DatosImpresionListos(const ResultadoImpresion& resultado);

inline constexpr int kTwipsPorPixel = 15;
// A member that is not available in this program.
inline constexpr long kErrorNoDisponible = 20526;
inline constexpr int kAnchoPaneles = 9600;  // the panels' width
inline constexpr int kAnchoBarra = 1800;    // the toolbar's width

inline int Px(int twips) { return twips / kTwipsPorPixel; }
inline int AnchoTwips(const QWidget* w) { return w->width() * kTwipsPorPixel; }

// A background given as &HBBGGRR.
inline void PintaFondo(QWidget* w, int color)
{
    QPalette p = w->palette();
    const QColor c(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// The executable names (no extension, any case) of the suite's modules that
// make the window behave otherwise; this program is none of them.
struct ModulosSuite {
    QStringList crm;                    // no WhatsApp mode
    QStringList facturacionAutomatica;  // no last message kept
    QStringList tareasProgramadas;      // the preview over the message box
};
ModulosSuite& modulosSuite();

// The running program's name as the suite's settings keys use it.
QString NombreEjecutable();

// A text box's text (lines joined by CR LF), and its setting.
QString TextoDe(const QWidget* w);
void PonTexto(QWidget* w, const QString& texto);

// The server's date and time now (the window's server clock), and a
// moment as year, month, day, hour, minute and second without leading
// zeros, joined ("2024-05-01 15:09:30" -> "20245115930").
QDateTime AhoraServidor();
QString SelloSinCeros(const QDateTime& momento);

// The recipients of a text as the "Para" box takes it: a list split on
// ";", its blank pieces no recipient; a text without ";" is one recipient
// unless it is blank. Each piece as typed.
QStringList Destinatarios(const QString& texto);

// The body of the upload form: one part, "archivo", with the file's name
// (a double quote, CR and LF of its own as %22, %0D and %0A, so that the
// name stays one parameter of one header line) and its bytes, between the
// lines of `limite`.
QByteArray FormularioDeSubida(const QString& limite, const QString& nombre, const QByteArray& datos);

// Whether `texto` holds `buscado`, letter case ignored.
bool Contiene(const QString& texto, const QString& buscado);

// The text without its blanks of any width (the no-break and the narrow
// ones too): what separates the groups of a phone number as it is pasted.
QString SinEspacios(const QString& texto);

// The mailing work folder of this second: the private temporary folder,
// "E-MAILS", "ENVIOS", the date ("05-03-2024") and the time ("09.07.03"),
// each level made (mode 0700) when missing. No trailing separator.
QString CarpetaTrabajoEnvios();
// The attachment format: the setting "eMail_formatoadjunto", trimmed, "PDF"
// when empty.
QString FormatoAdjunto();
// The report engine's export code of a format (letter case ignored); false,
// and `codigo` untouched, for a format it does not know.
bool CodigoExportacion(const QString& formato, int& codigo);
// The attachment of a second report run: `base` + "1." + the format (a PDF
// runs as "RPT"), given to gPrint as the file name and type; an unknown
// format keeps `codigo`.
QString NombraAdjunto(const QString& base, int& codigo);
// With the PDF format, the run's saved report converted into `base` + "1." +
// the format; `adjunto` becomes that path.
void ConvierteAdjunto(const QString& base, QString& adjunto);
// A type code made fit for "like '%...%'": its own "%", "_" and "[" taken
// literally, apostrophes doubled.
QString LiteralLike(const QString& texto);

} // namespace envio
