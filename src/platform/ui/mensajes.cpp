#include "platform/ui/mensajes.h"

#include "platform/ado/avisos.h"
#include "platform/ui/eleccion_impresora.h"
#include "platform/ui/iconos_por_nombre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <vector>

namespace ui {

namespace {

ServicioMensajes* gInstalado = nullptr;

struct Boton {
    int respuesta;
    const char* texto;
    QMessageBox::ButtonRole rol;
};

std::vector<Boton> botones(int estilo)
{
    switch (estilo & 0x0F) {
    case vb::vbOKCancel:
        return {{vb::vbOK, "Aceptar", QMessageBox::AcceptRole}, {vb::vbCancel, "Cancelar", QMessageBox::RejectRole}};
    case vb::vbAbortRetryIgnore:
        return {{vb::vbAbort, "Anular", QMessageBox::RejectRole},
                {vb::vbRetry, "Reintentar", QMessageBox::AcceptRole},
                {vb::vbIgnore, "Omitir", QMessageBox::AcceptRole}};
    case vb::vbYesNoCancel:
        return {{vb::vbYes, "Sí", QMessageBox::YesRole}, {vb::vbNo, "No", QMessageBox::NoRole},
                {vb::vbCancel, "Cancelar", QMessageBox::RejectRole}};
    case vb::vbYesNo:
        return {{vb::vbYes, "Sí", QMessageBox::YesRole}, {vb::vbNo, "No", QMessageBox::NoRole}};
    case vb::vbRetryCancel:
        return {{vb::vbRetry, "Reintentar", QMessageBox::AcceptRole},
                {vb::vbCancel, "Cancelar", QMessageBox::RejectRole}};
    default:
        return {{vb::vbOK, "Aceptar", QMessageBox::AcceptRole}};
    }
}

size_t indiceDefecto(int estilo, size_t cantidad)
{
    const size_t i = static_cast<size_t>((estilo >> 8) & 0x03);
    return i < cantidad ? i : 0;
}

QMessageBox::Icon icono(int estilo)
{
    switch (estilo & 0x70) {
    case vb::vbCritical: return QMessageBox::Critical;
    case vb::vbQuestion: return QMessageBox::Question;
    case vb::vbExclamation: return QMessageBox::Warning;
    case vb::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString tituloOPrograma(const QString& titulo)
{
    return titulo.isEmpty() ? QGuiApplication::applicationDisplayName() : titulo;
}

QWidget* ventanaActiva()
{
    return QApplication::activeWindow();
}

} // namespace

ServicioMensajes& servicio()
{
    static MensajesQt qt;
    return gInstalado ? *gInstalado : qt;
}

ServicioMensajes* instalaServicio(ServicioMensajes* nuevo)
{
    ServicioMensajes* antes = gInstalado;
    gInstalado = nuevo;
    return antes;
}

int RespuestaPorDefecto(int estilo)
{
    const auto bs = botones(estilo);
    return bs[indiceDefecto(estilo, bs.size())].respuesta;
}

QStringList FiltrosQt(const QString& filtroVB)
{
    QStringList r;
    const QStringList partes = filtroVB.split(u'|');
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QStringList patrones;
        for (const QString& p : partes[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            // File names on Linux keep their case; "*.MDB" also finds "x.mdb".
            for (const QString& v : {t, t.toLower(), t.toUpper()})
                if (!patrones.contains(v))
                    patrones << v;
        }
        r << partes[i].trimmed() + QStringLiteral(" (") + patrones.join(u' ') + u')';
    }
    return r;
}

int MensajesQt::Mensaje(const QString& texto, int estilo, const QString& titulo)
{
    QMessageBox caja(ventanaActiva());
    caja.setIcon(icono(estilo));
    caja.setWindowTitle(tituloOPrograma(titulo));
    caja.setText(texto);
    const auto bs = botones(estilo);
    std::vector<QAbstractButton*> qbs;
    for (const Boton& b : bs)
        qbs.push_back(caja.addButton(QString::fromUtf8(b.texto), b.rol));
    caja.setDefaultButton(static_cast<QPushButton*>(qbs[indiceDefecto(estilo, bs.size())]));
    // Esc answers Cancel where there is one, and OK on a box with OK alone.
    for (size_t i = 0; i < bs.size(); ++i)
        if (bs[i].respuesta == vb::vbCancel || bs.size() == 1)
            caja.setEscapeButton(qbs[i]);
    // A question asked in the middle of an action under the wait cursor is
    // answered with the plain pointer.
    const bool enEspera = QApplication::overrideCursor() != nullptr;
    if (enEspera)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    caja.exec();
    if (enEspera)
        QApplication::restoreOverrideCursor();
    for (size_t i = 0; i < bs.size(); ++i)
        if (caja.clickedButton() == qbs[i])
            return bs[i].respuesta;
    return bs.size() == 1 ? vb::vbOK : vb::vbCancel;
}

std::optional<QString> MensajesQt::Entrada(const QString& prompt, const QString& titulo,
                                           const QString& defecto)
{
    QInputDialog d(ventanaActiva());
    d.setWindowTitle(tituloOPrograma(titulo));
    d.setLabelText(prompt);
    d.setTextValue(defecto);
    d.setOkButtonText(QStringLiteral("Aceptar"));
    d.setCancelButtonText(QStringLiteral("Cancelar"));
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.textValue();
}

namespace {

// Every file dialog of the program is Qt's own, never the desktop's, with
// icons and kinds told by name (IconosPorNombre): the list reads none of the
// files it shows.
void PreparaDialogo(QFileDialog& d)
{
    static IconosPorNombre iconos;
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setIconProvider(&iconos);
}

std::optional<QString> dialogoArchivo(const DialogoArchivo& dialogo, QFileDialog::AcceptMode modo,
                                      QFileDialog::Options opciones = {})
{
    QFileDialog d(ventanaActiva(), dialogo.titulo, dialogo.carpetaInicial);
    PreparaDialogo(d);
    if (opciones)
        d.setOptions(d.options() | opciones);
    d.setAcceptMode(modo);
    const bool varios = dialogo.varios && modo == QFileDialog::AcceptOpen;
    d.setFileMode(modo == QFileDialog::AcceptOpen ? (varios ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile)
                                                  : QFileDialog::AnyFile);
    const QStringList filtros = FiltrosQt(dialogo.filtro);
    if (!filtros.isEmpty()) {
        d.setNameFilters(filtros);
        const qsizetype i = dialogo.indiceFiltro - 1;
        d.selectNameFilter(filtros.value(i >= 0 && i < filtros.size() ? i : 0));
    }
    if (!dialogo.nombreArchivo.isEmpty())
        d.selectFile(dialogo.nombreArchivo);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    const QStringList elegidos = d.selectedFiles();
    if (!varios || elegidos.size() == 1)
        return elegidos.constFirst();
    QStringList partes{d.directory().absolutePath()};
    for (const QString& ruta : elegidos)
        partes << QFileInfo(ruta).fileName();
    return partes.join(QChar(0));
}

// The printer dialog's button that chooses the output file opens Qt's own
// file dialog, with Qt's provider of kinds (it reads the files it lists):
// the button opens the program's save dialog instead.
void ExaminaConDialogoPropio(QPrintDialog& d)
{
    auto* boton = d.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!boton || !nombre)
        return;
    QObject::disconnect(boton, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(boton, &QAbstractButton::clicked, &d, [nombre] {
        const QFileInfo actual(nombre->text().trimmed());
        DialogoArchivo dialogo;
        dialogo.titulo = QStringLiteral("Imprimir en archivo");
        dialogo.filtro = QStringLiteral("Documentos PDF (*.pdf)|*.pdf|Todos los archivos (*.*)|*.*");
        dialogo.carpetaInicial = actual.fileName().isEmpty() ? QDir::currentPath() : actual.absolutePath();
        dialogo.nombreArchivo = actual.fileName();
        // The printer dialog asks before it replaces a file.
        if (const auto elegido = dialogoArchivo(dialogo, QFileDialog::AcceptSave, QFileDialog::DontConfirmOverwrite))
            nombre->setText(QDir::toNativeSeparators(*elegido));
    });
}

} // namespace

std::optional<QString> MensajesQt::AbrirArchivo(const DialogoArchivo& dialogo)
{
    return dialogoArchivo(dialogo, QFileDialog::AcceptOpen);
}

std::optional<QString> MensajesQt::GuardarArchivo(const DialogoArchivo& dialogo)
{
    return dialogoArchivo(dialogo, QFileDialog::AcceptSave);
}

std::optional<DialogoImpresora> MensajesQt::EligeImpresora(const DialogoImpresora& inicial)
{
    QPrinter impresora;
    AplicaEleccion(inicial, impresora);
    QPrintDialog d(&impresora, ventanaActiva());
    d.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                 | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    ExaminaConDialogoPropio(d);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return EleccionDe(impresora);
}

std::optional<QString> MensajesQt::EligeCarpeta(const QString& titulo, const QString& inicial)
{
    QFileDialog d(ventanaActiva(), titulo, inicial);
    PreparaDialogo(d);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return d.selectedFiles().constFirst();
}

} // namespace ui

namespace vb {

// A box waits for the operator: the program's action under way ends there
// (its waits for database locks are over), whichever service shows it.
int MsgBox(const QString& texto, int estilo, const QString& titulo)
{
    ado::TerminaAccion();
    return ui::servicio().Mensaje(texto, estilo, titulo);
}

QString InputBox(const QString& prompt, const QString& titulo, const QString& defecto)
{
    ado::TerminaAccion();
    return ui::servicio().Entrada(prompt, titulo, defecto).value_or(QString());
}

} // namespace vb
