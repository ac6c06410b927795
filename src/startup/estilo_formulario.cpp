#include "startup/estilo_formulario.h"

#include "controls/utildex.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "platform/vb/doevents.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_sistema.h"
#include "startup/ini_estacion.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QVersionNumber>

namespace {

int& Tema()
{
    static int tema = 0;
    return tema;
}

enum class Tipo { Otro, Label, Frame, TextBox, ComboBox, ListBox, CheckBox, CommandButton, SSTab, ListView, Grilla };

// The kind of control the theme rules speak of.
Tipo TipoControl(const QWidget* w)
{
    if (qobject_cast<const QLabel*>(w))
        return Tipo::Label;
    if (qobject_cast<const QGroupBox*>(w))
        return Tipo::Frame;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return Tipo::TextBox;
    if (qobject_cast<const QComboBox*>(w))
        return Tipo::ComboBox;
    if (qobject_cast<const QListWidget*>(w))
        return Tipo::ListBox;
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return Tipo::CheckBox;
    if (qobject_cast<const QPushButton*>(w))
        return Tipo::CommandButton;
    if (qobject_cast<const QTabWidget*>(w))
        return Tipo::SSTab;
    if (qobject_cast<const QTableView*>(w))
        return Tipo::Grilla;
    if (qobject_cast<const QTreeView*>(w) || qobject_cast<const QListView*>(w))
        return Tipo::ListView;
    return Tipo::Otro;
}

bool EsBlanco(const QColor& c)
{
    return c.red() == 255 && c.green() == 255 && c.blue() == 255;
}

void Colores(QWidget* w, QPalette::ColorRole fondo, const QColor& cFondo, QPalette::ColorRole texto,
             const QColor& cTexto)
{
    QPalette p = w->palette();
    p.setColor(fondo, cFondo);
    p.setColor(texto, cTexto);
    w->setPalette(p);
}

void ReglaFuente(QWidget* w, const QString& fuente, double tamanio)
{
    QFont f = w->font();
    if (f.family().compare(QStringLiteral("Marlett"), Qt::CaseInsensitive) == 0 || f.pointSizeF() > 12)
        return;
    f.setFamily(fuente);
    f.setPointSizeF(tamanio);
    w->setFont(f);
}

void ReglaColor(QWidget* w, Tipo tipo, const PaletaTema& t, bool flat)
{
    switch (tipo) {
    case Tipo::Label: {
        QPalette p = w->palette();
        if (!EsBlanco(p.color(QPalette::WindowText))) {
            p.setColor(QPalette::WindowText, t.texto);
            w->setPalette(p);
            w->setAutoFillBackground(false);
        } else {
            p.setColor(QPalette::Window, Qt::black);
            w->setPalette(p);
            w->setAutoFillBackground(true);
        }
        break;
    }
    case Tipo::Frame:
        Colores(w, QPalette::Window, t.ventana, QPalette::WindowText, t.textoMarco);
        break;
    case Tipo::TextBox:
        if (!EsBlanco(w->palette().color(QPalette::Base)))
            Colores(w, QPalette::Base, t.campo, QPalette::Text, t.texto);
        if (flat) {
            if (auto* l = qobject_cast<QLineEdit*>(w))
                l->setFrame(true);
            w->setProperty("BorderStyle", 1);
            w->setProperty("Appearance", 0);
        }
        break;
    case Tipo::ComboBox:
        Colores(w, QPalette::Base, t.campo, QPalette::Text, t.texto);
        if (flat)
            w->setProperty("Appearance", 0);
        break;
    case Tipo::ListBox:
    case Tipo::ListView:
        Colores(w, QPalette::Base, t.campo, QPalette::Text, t.texto);
        break;
    case Tipo::CheckBox:
        Colores(w, QPalette::Window, t.ventana, QPalette::WindowText, t.texto);
        break;
    case Tipo::CommandButton: {
        QPalette p = w->palette();
        // The disabled group keeps the style's own grey, so a command that
        // is off looks off.
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, QPalette::ButtonText, t.textoBoton);
        if (flat)
            p.setColor(QPalette::Button, t.boton);
        w->setPalette(p);
        if (flat)
            w->setProperty("Appearance", 0);
        break;
    }
    case Tipo::SSTab:
        Colores(w, QPalette::Window, t.banda, QPalette::WindowText, t.texto);
        break;
    case Tipo::Grilla: {
        auto* g = static_cast<QTableView*>(w);
        Colores(g, QPalette::Base, t.campo, QPalette::Text, t.texto);
        for (QHeaderView* h : {g->horizontalHeader(), g->verticalHeader()}) {
            QPalette p = h->palette();
            p.setColor(QPalette::Button, t.banda);
            p.setColor(QPalette::Window, t.banda);
            p.setColor(QPalette::ButtonText, t.texto);
            p.setColor(QPalette::WindowText, t.texto);
            p.setColor(QPalette::Mid, t.lineasFijas);
            h->setPalette(p);
        }
        g->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(t.lineasGrilla.name()));
        break;
    }
    case Tipo::Otro:
        break;
    }
}

} // namespace

PaletaTema PaletaSegunTema(int tema, bool esVentanaMdi)
{
    auto c = [](int r, int g, int b) { return QColor(r, g, b); };
    switch (tema) {
    case 0:
        return {c(239, 245, 250), c(214, 228, 240), c(255, 255, 255), c(34, 48, 62), c(78, 94, 110),
                c(216, 229, 242), c(28, 44, 60), c(210, 222, 234), c(184, 202, 218)};
    case 1:
        if (esVentanaMdi)
            return {c(38, 40, 42), c(52, 54, 58), c(47, 50, 54), c(238, 238, 238), c(190, 194, 198),
                    c(64, 67, 72), c(245, 245, 245), c(70, 74, 80), c(88, 92, 98)};
        return {c(205, 208, 211), c(184, 188, 192), c(242, 243, 244), c(0, 0, 0), c(20, 20, 20),
                c(218, 220, 222), c(0, 0, 0), c(198, 202, 206), c(170, 176, 182)};
    case 2:
        return {c(242, 241, 225), c(220, 218, 200), c(255, 255, 244), c(58, 56, 46), c(95, 92, 76),
                c(224, 221, 205), c(54, 52, 42), c(212, 208, 188), c(188, 184, 164)};
    case 3:
        return {c(238, 238, 244), c(222, 222, 232), c(255, 255, 255), c(48, 48, 62), c(86, 86, 104),
                c(220, 220, 232), c(42, 42, 56), c(210, 210, 222), c(188, 188, 206)};
    case 4:
        return {c(235, 236, 238), c(218, 220, 222), c(255, 255, 255), c(42, 44, 46), c(88, 90, 92),
                c(218, 221, 224), c(36, 38, 40), c(210, 212, 214), c(188, 192, 196)};
    default:
        return {c(244, 245, 247), c(232, 235, 239), c(255, 255, 255), c(38, 42, 46), c(86, 90, 96),
                c(224, 229, 234), c(34, 38, 42), c(214, 219, 224), c(190, 198, 206)};
    }
}

int TemaActual()
{
    return Tema();
}

void AplicaEstiloFormulario(QWidget* ventana, bool flat, int temaForzado)
{
    if (!ventana)
        return;
    errores::Rutina r = errores::Rutina::silenciosa();
    QString fuente = QStringLiteral("Segoe UI");
    double tamanio = 9;
    r.paso([&] {
        const QString usuario = gSistema->UsuarioWindows();
        const QString base = gDB->gDBName;
        fuente = vb::Trim(LeeFuenteTema(usuario, base));
        tamanio = LeeTamanioFuenteTema(usuario, base);
        Tema() = LeeEstilosTema(usuario, base);
    });
    if (temaForzado >= 0)
        Tema() = temaForzado;
    const int estiloBarra = EstiloBarraSegunTema(static_cast<qint16>(Tema()));
    const QString nombre = ventana->objectName();
    const bool esMdi = nombre.toUpper() == QStringLiteral("FRMMDI");
    const PaletaTema paleta = PaletaSegunTema(Tema(), esMdi);
    r.paso([&] { LeeAplicarSkinMDI(); });
    r.paso([&] { MuestraLeyendaEstado(QStringLiteral("Aplicando estilo liviano..."), true); });
    r.paso([&] {
        QPalette p = ventana->palette();
        p.setColor(QPalette::Window, paleta.ventana);
        ventana->setPalette(p);
        ventana->setAutoFillBackground(true);
    });

    const QList<QWidget*> controles = ventana->findChildren<QWidget*>();
    const bool sinControles = esMdi || NombrePrograma().compare(QStringLiteral("v_ta_config"), Qt::CaseInsensitive) == 0;
    if (!sinControles) {
        for (QWidget* w : controles) {
            const Tipo tipo = TipoControl(w);
            if (tipo == Tipo::Otro)
                continue;
            r.paso([&] { ReglaFuente(w, fuente, tamanio); });
            r.paso([&] { ReglaColor(w, tipo, paleta, flat); });
        }
    }
    for (QWidget* w : controles) {
        if (auto* barra = qobject_cast<UtilDex*>(w)) {
            r.paso([&] {
                // One layout once both are in.
                barra->BeginUpdate();
                barra->SetTheme(estiloBarra);
                barra->ApplyColorStyle(estiloBarra);
                barra->EndUpdate();
            });
        }
    }
}

void AsignaIconoYEstiloBarra(QWidget* ventana)
{
    if (!ventana)
        return;
    errores::Rutina r = errores::Rutina::silenciosa();
    // Only a file that is there is made an icon: making one looks the
    // file's type up in the system's MIME database and asks every image
    // plugin about it first.
    r.paso([&] {
        const QString ruta = QStringLiteral(":/ICONSORVANI");
        if (!QFile::exists(ruta))
            return;
        const QIcon recurso(ruta);
        if (!recurso.availableSizes().isEmpty())
            ventana->setWindowIcon(recurso);
    });
    r.paso([&] {
        if (!ventana->windowIcon().isNull() && !ventana->windowIcon().availableSizes().isEmpty())
            return;
        const QString ruta = QStringLiteral("sorvani.ico");
        if (!QFile::exists(ruta))
            return;
        const QIcon archivo(ruta);
        if (!archivo.availableSizes().isEmpty())
            ventana->setWindowIcon(archivo);
    });
    if (ventana->metaObject()->className() == QByteArrayLiteral("FRMMDI")
        || QString::fromLatin1(ventana->metaObject()->className()).compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0)
        return;
    for (const char* nombre : {"UtilDex1", "TBarRep1", "Util0011"}) {
        r.paso([&] {
            QObject* control = ventana->findChild<QObject*>(QString::fromLatin1(nombre));
            if (control && control->metaObject()->indexOfProperty("StyleBar") >= 0)
                control->setProperty("StyleBar", gFlatToolbars);
        });
    }
    vb::DoEvents();
}

std::array<int, 7> AnchosPanelesBarra(int ancho)
{
    static constexpr double partes[7] = {0.05, 0.15, 0.15, 0.15, 0.10, 0.10, 0.30};
    std::array<int, 7> anchos{};
    for (int i = 0; i < 7; ++i)
        anchos[i] = static_cast<int>(ancho * partes[i] + 0.5);
    return anchos;
}

void ConfiguraBarraEstado(QStatusBar* barra, const QString& mensaje)
{
    if (!barra)
        return;
    static const char* const claves[7] = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "FECHA", "MENSAJE"};
    auto panel = [barra](const char* clave) { return barra->findChild<QLabel*>(QString::fromLatin1(clave)); };
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        if (panel("MENSAJE"))
            return;
        for (const char* clave : claves) {
            auto* l = new QLabel(barra);
            l->setObjectName(QString::fromLatin1(clave));
            barra->addPermanentWidget(l);
        }
    });
    const int ancho = barra->width();
    r.paso([&] { panel("MENSAJE")->setText(mensaje); });
    if (QLabel* servidor = panel("SERVER"); servidor && !servidor->text().isEmpty())
        return;
    r.paso([&] {
        const std::array<int, 7> anchos = AnchosPanelesBarra(ancho);
        for (int i = 0; i < 7; ++i)
            panel(claves[i])->setMinimumWidth(anchos[i]);
    });
    r.paso([&] { panel("SERVER")->setText(QStringLiteral("Srv: ") + gDB->gServidor); });
    r.paso([&] {
        panel("USUARIO")->setText(QStringLiteral("Uid: ") + (gUsuarioLogeado.isEmpty() ? gDB->gUsuario : gUsuarioLogeado));
    });
    r.paso([&] {
        const QString texto = QStringLiteral("Db: ") + gDB->gDBName;
        panel("BASEDEDATOS")->setText(texto);
        panel("BASEDEDATOS")->setToolTip(texto);
    });
    if (gCaja.isEmpty())
        gCaja = QStringLiteral("1");
    r.paso([&] {
        const QString descripcion = vb::Trim(gDB->DatosTabla(QStringLiteral("@Admin_V_TA_Cajas"), gCaja,
                                                             QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8,
                                                             QString(), true, true)
                                                 .toString());
        if (!descripcion.isEmpty())
            return;
        // The cash register's code comes from the command line: both values
        // go through the SQL text helper.
        QString sql = QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('")
            + gFunciones->TextoSQL(vb::Trim(gCaja), 4) + QStringLiteral("','")
            + gFunciones->TextoSQL(QStringLiteral("CAJA ") + gCaja) + QStringLiteral("')");
        gDB->EjecutaConsultaSQL(sql);
    });
    r.paso([&] {
        panel("CAJA")->setText(gCaja + QStringLiteral(" ")
                               + gDB->DatosTabla(QStringLiteral("V_TA_Cajas"), gCaja, QStringLiteral("Descripcion"),
                                                 QStringLiteral("IdCajas"), 8, QString(), true, true)
                                     .toString());
    });
    r.paso([&] { panel("FECHA")->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))); });
    r.paso([&] {
        const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
        panel("VERSION")->setText(QStringLiteral("V.%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion()));
    });
    r.paso([&] {
        for (const char* clave : {"SERVER", "USUARIO", "CAJA"})
            panel(clave)->setToolTip(panel(clave)->text());
    });
}
