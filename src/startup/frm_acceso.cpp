/*
 * Shows the login and connection dialog and hands what the operator chose to the data layer.
 * Records read from BASES.TXT fill a list; choosing a row looks its record up again and puts
 * server, port and database into the boxes. Connecting checks those texts, keeps user and password
 * in globals and, while there is no BASES.TXT, registers the connection first. Registering tests
 * the connection on the shared gDB->gCnn and appends a record through a writer that must be
 * installed beforehand. gFunciones has to exist before the window is built, because the
 * constructor already loads the list.
 */
#include "startup/frm_acceso.h"

#include "data/db_dll.h"
#include "data/dialogo_conexion.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/suelta_ventana.h"
#include "platform/vb/doevents.h"
#include "platform/vb/error.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/estilo_formulario.h"
#include "startup/parametros.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace {

constexpr long kErrorFinArchivo = 62; // Input past end of file

// The hints are put into the boxes as real text, not as Qt placeholders, so text() returns them.
// MensajeInicial recognises an unfilled box by comparing its text with these strings.
const QString kHintUsuario = QStringLiteral("Ingrese el usuario");
const QString kHintBase = QStringLiteral("ingrese el nombre de la base de datos");
const QString kHintServidor = QStringLiteral("ingrese el nombre del servidor e instancia");

// The writer lives in a function-local static, so it is constructed on first use whatever the
// order in which other static objects start. The reference lets EstableceEscritorConexiones
// replace it in place.
EscritorConexiones& Escritor()
{
    static EscritorConexiones escritor;
    return escritor;
}

// Writing is delegated to the installed writer; without one, error 75 (62 + 13) is raised.
// Registrar calls this inside a step, so the error reaches its handler, which reports it and goes
// on to the ODBC step.
void AgregaConexion(const QString& Nombre, const QString& DbName, const QString& Usuario,
                    const QString& Password, const QString& Servidor, const QString& Puerto,
                    bool EsOracle)
{
    if (!Escritor())
        vb::Raise(kErrorFinArchivo + 13, QStringLiteral("No hay escritor de BASES.TXT instalado"),
                  QStringLiteral("AgregaConexionBases"));
    Escritor()(Nombre, DbName, Usuario, Password, Servidor, Puerto, EsOracle);
}

// The path goes through BuscaSinMayusculas just as in LeeConexionesRegistradas, so the test and
// the later read look at the same file.
bool ExisteArchivo(const QString& ruta)
{
    return QFileInfo::exists(archivos::BuscaSinMayusculas(ruta));
}

// Quotes one word of a desktop entry's Exec key: inside double quotes the
// characters " ` $ and \ are escaped, and % is doubled.
QString CitaExec(const QString& palabra)
{
    // For example, the word a"b% becomes "a\"b%%", outer quotes included. The backslashes added
    // here are doubled again by ValorEntrada when the entry is written.
    QString r;
    for (const QChar c : palabra) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            r += u'\\';
        if (c == u'%')
            r += u'%';
        r += c;
    }
    return u'"' + r + u'"';
}

// A desktop entry value: backslashes and line ends escaped.
QString ValorEntrada(const QString& valor)
{
    QString r = valor;
    // Backslashes go first: replaced later, they would also double the ones that the line-end
    // escapes add.
    r.replace(u'\\', QStringLiteral("\\\\"));
    r.replace(u'\n', QStringLiteral("\\n"));
    r.replace(u'\r', QStringLiteral("\\r"));
    return r;
}

} // namespace

// --- BASES.TXT reading -----------------------------------------------------------

std::vector<ConexionRegistrada> LeeConexionesRegistradas(const QString& ruta)
{
    // Reads the whole file into one flat list of items and then cuts it into groups of five. Line
    // ends separate items just as commas do, so a record may span several lines. An empty file
    // gives no records; one that cannot be read raises error 53.
    bool leido = false;
    const QString texto = archivos::LeeTexto(archivos::BuscaSinMayusculas(ruta), &leido);
    if (!leido)
        vb::Raise(53, QStringLiteral("No se encontro el archivo ") + ruta, QStringLiteral("BASES.TXT"));

    QStringList items;
    const int n = texto.size();
    int i = 0;
    while (i < n) {
        // Line ends between records are passed over.
        if (texto[i] == u'\r' || texto[i] == u'\n') {
            ++i;
            continue;
        }
        // One line: its items up to the line end.
        while (true) {
            // Once a line has begun, each pass adds one item, even an empty one: a,,b gives three
            // items, a comma at the end of a line gives a last empty item, and a line of blanks
            // counts as one empty item. All of them count towards the groups of five.
            while (i < n && (texto[i] == u' ' || texto[i] == u'\t'))
                ++i;
            QString item;
            if (i < n && texto[i] == u'"') {
                // Between quotes, commas, blanks and line ends belong to the item. A missing
                // closing quote takes the rest of the file. There is no escape for a quote: it
                // ends the item at once.
                const int cierre = texto.indexOf(u'"', i + 1);
                const int fin = cierre < 0 ? n : cierre;
                item = texto.mid(i + 1, fin - i - 1);
                i = cierre < 0 ? n : cierre + 1;
                // Anything between the closing quote and the next comma or line end is dropped, so
                // "a"x,b gives a and b.
                while (i < n && texto[i] != u',' && texto[i] != u'\r' && texto[i] != u'\n')
                    ++i;
            } else {
                const int inicio = i;
                while (i < n && texto[i] != u',' && texto[i] != u'\r' && texto[i] != u'\n')
                    ++i;
                item = texto.mid(inicio, i - inicio).trimmed();
            }
            items << item;
            if (i < n && texto[i] == u',') {
                ++i;
                continue;
            }
            break;
        }
    }
    // An incomplete last record rejects the whole file instead of returning the complete ones: 12
    // items leave a remainder of 2 and raise error 62.
    if (items.size() % 5 != 0)
        vb::Raise(kErrorFinArchivo, QStringLiteral("La entrada ha pasado el final del archivo"),
                  QStringLiteral("BASES.TXT"));

    std::vector<ConexionRegistrada> registros;
    for (int k = 0; k + 4 < items.size(); k += 5)
        registros.push_back({items[k], items[k + 1], items[k + 2], items[k + 3], items[k + 4]});
    return registros;
}

// Returns the writer that was in place, empty if there was none, so that a caller can put it back
// afterwards.
EscritorConexiones EstableceEscritorConexiones(EscritorConexiones escritor)
{
    EscritorConexiones anterior = std::move(Escritor());
    Escritor() = std::move(escritor);
    return anterior;
}

// The environment variable replaces the default name; a value of blanks counts as unset. Registrar
// appends the result to the program's folder, so it has to be a name relative to that folder, not
// a full path.
QString ProgramaConfiguracionODBC()
{
    const QString nombre = qEnvironmentVariable("REPARTO_PROGRAMA_ODBC").trimmed();
    return nombre.isEmpty() ? QStringLiteral("RegistraODBC") : nombre;
}

QString DireccionWebFabricante()
{
    return QStringLiteral("www.vexanor.com.ar");
}

// --- The window --------------------------------------------------------------------

frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto* cabecera = Banda(QStringLiteral("Control de Acceso"), QStringLiteral("Label1"));
    raiz->addWidget(cabecera);

    auto* cuerpo = new QWidget(this);
    auto* cuerpoLayout = new QHBoxLayout(cuerpo);
    cuerpoLayout->setContentsMargins(16, 12, 16, 12);
    cuerpoLayout->setSpacing(16);
    raiz->addWidget(cuerpo);

    // Left: the title, the boxes.
    auto* izquierda = new QVBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("VEXA NOR"), cuerpo);
    titulo->setObjectName(QStringLiteral("Label2"));
    QFont fuenteTitulo = titulo->font();
    fuenteTitulo.setPointSize(16);
    fuenteTitulo.setBold(true);
    titulo->setFont(fuenteTitulo);
    titulo->setAlignment(Qt::AlignCenter);
    izquierda->addWidget(titulo);
    izquierda->addWidget(Banda(QStringLiteral("AUTENTICACION"), QStringLiteral("Label3")));

    auto* grilla = new QGridLayout;
    auto caja = [&](const QString& nombre, const QString& tip) {
        auto* t = new QLineEdit(cuerpo);
        t->setObjectName(nombre);
        t->setToolTip(tip);
        return t;
    };
    TxtUserId = caja(QStringLiteral("TxtUserId"), QStringLiteral("Ingrese el nombre de usuario"));
    // A single blank counts as empty for MensajeInicial, which replaces it with the user hint when
    // the form loads.
    TxtUserId->setText(QStringLiteral(" "));
    TxtUserPassword = caja(QStringLiteral("TxtUserPassword"), QStringLiteral("Ingrese la contrase\u00f1a"));
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtDbName = caja(QStringLiteral("TxtDbName"), QStringLiteral("ingrese el nombre de la base de datos"));
    TxtServidor = caja(QStringLiteral("TxtServidor"), QStringLiteral("ingrese el nombre del servidor e instancia"));
    CboPlataformaDB = new QComboBox(cuerpo);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    TxtPuerto = caja(QStringLiteral("TxtPuerto"), QStringLiteral("Ingrese el Puerto "));
    TxtPuerto->setText(QStringLiteral("1433"));
    TxtPuerto->setMaximumWidth(70);

    const QStringList rotulos = {QStringLiteral("Usuario"), QStringLiteral("Contrase\u00f1a"),
                                 QStringLiteral("Base de datos"), QStringLiteral("Servidor"),
                                 QStringLiteral("Plataforma")};
    // Runs parallel to rotulos: the same index gives the label, the box and the grid row. Row 3,
    // the server, spans one column instead of two, which leaves column 2 of that row for the port.
    QWidget* campos[] = {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor, CboPlataformaDB};
    for (int f = 0; f < 5; ++f) {
        auto* r = new QLabel(rotulos[f], cuerpo);
        r->setObjectName(QStringLiteral("LblCampo%1").arg(f + 1));
        grilla->addWidget(r, f, 0);
        grilla->addWidget(campos[f], f, 1, 1, f == 3 ? 1 : 2);
    }
    grilla->addWidget(TxtPuerto, 3, 2);
    izquierda->addLayout(grilla);
    izquierda->addStretch();
    cuerpoLayout->addLayout(izquierda, 3);

    // Right: the registered connections.
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Banda(QStringLiteral("Conexiones registradas"), QStringLiteral("Label4")));
    lstBases = new QListWidget(cuerpo);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    lstBases->setMinimumWidth(220);
    derecha->addWidget(lstBases);
    cuerpoLayout->addLayout(derecha, 2);

    // Bottom: the link and the buttons.
    auto* pie = new QHBoxLayout;
    pie->setContentsMargins(16, 0, 16, 12);
    Label8 = new QLabel(cuerpo);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setText(QStringLiteral("<a href=\"https://%1\">%1</a>").arg(DireccionWebFabricante()));
    Label8->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Label8->setCursor(Qt::PointingHandCursor);
    pie->addWidget(Label8);
    pie->addStretch();
    auto boton = [&](const QString& nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        // Push buttons in a QDialog are auto-default, so Enter in a box would press one of them.
        // Turning this off leaves Enter to the returnPressed chain that moves the focus.
        b->setAutoDefault(false);
        pie->addWidget(b);
        return b;
    };
    CmdLineaComando = boton(QStringLiteral("CmdLineaComando"), QStringLiteral("Crear Acceso Directo"));
    CmdRegistrar = boton(QStringLiteral("CmdRegistrar"), QStringLiteral("Registrar"));
    bcAceptar = boton(QStringLiteral("bcAceptar"), QStringLiteral("Conectar"));
    bcCancelar = boton(QStringLiteral("bcCancelar"), QStringLiteral("Cancelar"));
    raiz->addLayout(pie);

    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::Conectar);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::Cancelar);
    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::Registrar);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CreaAccesoDirecto);
    connect(Label8, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int) { AsignarDatosBase(); });
    // Clicking the row that is already current does not emit currentRowChanged; this second
    // connection fills the boxes again in that case, undoing edits typed since.
    connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
        AsignarDatosBase();
        Conectar();
    });
    // Emptying one of these boxes brings its hint back at once. The user box is left out and gets
    // its hint through the event filter, when it receives the focus.
    for (QLineEdit* t : {TxtDbName, TxtServidor, TxtUserPassword})
        connect(t, &QLineEdit::textChanged, this, [this, t] { MensajeInicial(t); });
    TxtUserId->installEventFilter(this);
    // Enter moves on: user, password, database, server, "Conectar".
    connect(TxtUserId, &QLineEdit::returnPressed, TxtUserPassword, qOverload<>(&QWidget::setFocus));
    connect(TxtUserPassword, &QLineEdit::returnPressed, TxtDbName, qOverload<>(&QWidget::setFocus));
    connect(TxtDbName, &QLineEdit::returnPressed, TxtServidor, qOverload<>(&QWidget::setFocus));
    connect(TxtServidor, &QLineEdit::returnPressed, bcAceptar, qOverload<>(&QWidget::setFocus));

    resize(640, 330);
    // Must stay last: it fills the list and writes to the boxes, so all the widgets have to exist,
    // and it centres the window by the size set just before.
    CargaFormulario();
}

frmAcceso::~frmAcceso()
{
    // Its children's last events, as QWidget deletes them, must reach none
    // of the routines that read the members about to go.
    ui::SueltaVentana(this);
}

QLabel* frmAcceso::Banda(const QString& texto, const QString& nombre)
{
    auto* l = new QLabel(texto, this);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(26);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Window, QColor(40, 70, 110));
    l->setPalette(p);
    // A label does not paint its palette's Window colour by itself; without this the band would
    // show white text on the parent's background.
    l->setAutoFillBackground(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

void frmAcceso::CargaFormulario()
{
    // On a free area of 1920 by 1080 the centre is (959, 539) and that of the 640 by 330 window is
    // (319, 164), so the window goes to (640, 375).
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    // The list comes before the hints, since loading it may fill server and database from the
    // first record; only the boxes still blank then take a hint.
    llenarlist();
    for (QLineEdit* t : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
        MensajeInicial(t);
    AplicaEstiloFormulario(this, true, -1);
}

// Puts the hint into a blank box and selects it, so that the next key typed replaces it. The
// password box has an empty hint, and a box other than these four is left alone.
void frmAcceso::MensajeInicial(QLineEdit* caja)
{
    QString hint;
    if (caja == TxtUserId)
        hint = kHintUsuario;
    else if (caja == TxtDbName)
        hint = kHintBase;
    else if (caja == TxtServidor)
        hint = kHintServidor;
    else if (caja != TxtUserPassword)
        return;
    // Real text is never overwritten: the method goes on only if the box is blank or already shows
    // its hint.
    if (caja->text() != hint && !vb::Trim(caja->text()).isEmpty())
        return;
    // setText fires textChanged, which calls this method again for the connected boxes. The nested
    // call finds the hint already there and sets nothing, which ends the recursion.
    if (caja->text() != hint)
        caja->setText(hint);
    QPalette p = caja->palette();
    p.setColor(QPalette::Text, QColor(2, 0, 0));
    caja->setPalette(p);
    caja->selectAll();
}

void frmAcceso::llenarlist()
{
    // DatosBase reads the path kept here, so this method or RegistrarBases has to run before it.
    rutaBases_ = gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("BASES.TXT");
    if (!ExisteArchivo(rutaBases_)) {
        lstBases->clear();
        return;
    }
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return TratamientoErroresGlobal(e, {}, QStringLiteral("FormLoad"));
    });
    std::vector<ConexionRegistrada> registros;
    rutina.paso([&] {
        const QSignalBlocker bloqueo(lstBases);
        lstBases->clear();
    });
    rutina.paso([&] { registros = LeeConexionesRegistradas(rutaBases_); });
    rutina.paso([&] {
        // Signals stay blocked while the list is being filled, so a change of row cannot start
        // AsignarDatosBase halfway. Records with a blank name are not listed.
        const QSignalBlocker bloqueo(lstBases);
        for (const ConexionRegistrada& r : registros) {
            ultimo_ = r;
            if (!vb::Trim(r.Nombre).isEmpty())
                lstBases->addItem(r.Nombre);
        }
    });
    rutina.paso([&] {
        if (lstBases->count() > 0) {
            {
                // Selecting the row silently leaves the explicit call below as the only one that
                // fills the boxes; otherwise currentRowChanged would do it as well.
                const QSignalBlocker bloqueo(lstBases);
                lstBases->setCurrentRow(0);
            }
            AsignarDatosBase();
        }
    });
}

// Looks a connection up by name and leaves its data in the four members, cleared first so that
// nothing of an earlier search remains. The file is read anew on each call, so records added
// meanwhile are seen. The result depends on the server: a matching record with a blank server
// counts as not found.
bool frmAcceso::DatosBase(const QString& nombre)
{
    servidorHallado_.clear();
    baseHallada_.clear();
    usuarioHallado_.clear();
    passwordHallado_.clear();
    if (!ExisteArchivo(rutaBases_))
        return false;
    try {
        for (const ConexionRegistrada& r : LeeConexionesRegistradas(rutaBases_)) {
            ultimo_ = r;
            // Outer blanks are ignored but case matters, and the first of several records with the
            // same name wins.
            if (vb::Trim(r.Nombre) == vb::Trim(nombre)) {
                servidorHallado_ = r.Servidor;
                baseHallada_ = r.DbName;
                usuarioHallado_ = r.Usuario;
                passwordHallado_ = gFunciones->Desencripta(r.Password);
                break;
            }
        }
    } catch (const vb::ErrorVB& e) {
        TratamientoErroresGlobal(e, {}, QStringLiteral("DatosBase"));
    }
    return !vb::Trim(servidorHallado_).isEmpty();
}

void frmAcceso::AsignarDatosBase()
{
    const QListWidgetItem* item = lstBases->currentItem();
    if (!item)
        return;
    DatosBase(vb::Trim(item->text()));
    QString servidor = servidorHallado_;
    // A server may carry its port: srv1:1450 sets puerto_ to 1450 and leaves SRV1 for the server
    // box.
    const int dosPuntos = servidor.indexOf(u':');
    if (dosPuntos >= 0) {
        puerto_ = servidor.mid(dosPuntos + 1);
        servidor = vb::Trim(servidor.left(dosPuntos)).toUpper();
    }
    TxtServidor->setText(servidor);
    // User and password are emptied rather than filled from the record, and left for the operator
    // to type.
    TxtUserId->setText(QString());
    TxtUserPassword->setText(QString());
    TxtDbName->setText(baseHallada_);
    TxtPuerto->setText(puerto_);
}

void frmAcceso::Conectar()
{
    // Server and database (typed, or filled from BASES.TXT) go into the
    // connection string: a text that would break out of its value is
    // refused here, and the dialog stays open to mend it.
    const std::pair<QString, QLineEdit*> campos[] = {{QStringLiteral("El servidor"), TxtServidor},
                                                     {QStringLiteral("La base de datos"), TxtDbName},
                                                     {QStringLiteral("El puerto"), TxtPuerto}};
    for (const auto& [campo, caja] : campos) {
        if (!TextoConexionValido(caja->text())) {
            vb::MsgBox(MensajeTextoConexion(campo), vb::vbExclamation, QStringLiteral("Atencion"));
            caja->setFocus();
            return;
        }
    }
    if (!PuertoEnRango())
        return;
    // Both are taken before RegistrarBases, because a registration reloads the list and that
    // empties the two boxes.
    gUsuarioLogeado = TxtUserId->text();
    gPasswordUsuario = TxtUserPassword->text();
    Aceptar = true;
    // The outcome of the registration is not looked at: the window closes as accepted either way.
    RegistrarBases();
    hide();
    // A modal run ends with the window hidden.
    setResult(QDialog::Accepted);
}

// A text that yields no number counts as 0 and passes, since Registrar turns 0 into 1433. 65535
// passes and 65536 is refused, with the focus put back on the box.
bool frmAcceso::PuertoEnRango()
{
    if (vb::LeeCuentaTecleada(TxtPuerto->text()).value_or(0) <= 65535)
        return true;
    vb::MsgBox(QStringLiteral("El puerto debe ser un numero entre 1 y 65535"), vb::vbExclamation, QStringLiteral("Atencion"));
    TxtPuerto->setFocus();
    return false;
}

void frmAcceso::Cancelar()
{
    Aceptar = false;
    hide();
    // exec() reads the result only after this slot has returned, so setting it after hide() still
    // counts.
    setResult(QDialog::Rejected);
}

// Registers automatically only while BASES.TXT does not exist; later connections are added with
// the "Registrar" button.
void frmAcceso::RegistrarBases()
{
    rutaBases_ = gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("BASES.TXT");
    if (!ExisteArchivo(rutaBases_))
        Registrar();
}

// Runs in two stages. The steps of alta check for a duplicate, test the connection and write the
// record; those of cierre start the ODBC program, close the connection and reload the list. A
// duplicate, a port out of range or a failed connection ends the method before the second stage.
void frmAcceso::Registrar()
{
    bool seguir = true;  // false: the registration stops (exists, no connection)
    bool aPaso8 = false; // an unexpected error goes on at the ODBC step
    auto manejador = [&](const vb::ErrorVB& e) -> int {
        const long n = e.Number;
        // The cast through qint32 makes the last code negative (-2147023840). Where long has 64
        // bits the plain constant would stay positive and not match a negative error number.
        if (n == 3704 || n == 1056 || n == 440 || n == 20480 || n == static_cast<long>(static_cast<qint32>(0x80070420u)))
            return vb::vbIgnore;
        vb::MsgBox(QStringLiteral("SQL Server start failed.  ") + QStringLiteral("\r") + QStringLiteral("SQL-DMO error:  ")
                   + QString::number(n) + QStringLiteral(" ") + e.Description);
        // Lets the test after alta go on to the ODBC step even though alta is no longer active.
        aPaso8 = true;
        return 0;
    };

    errores::Rutina alta(manejador);
    QString nombre;
    auto servidorSinPuerto = [this] {
        const QString s = vb::Trim(TxtServidor->text()).toUpper();
        const int p = s.indexOf(u':');
        return p >= 0 ? s.left(p) : s;
    };
    // The name is both the list entry and the key DatosBase searches by: database ventas on server
    // srv1:1450 gives VENTAS / SRV1.
    alta.paso([&] { nombre = vb::Trim(TxtDbName->text()).toUpper() + QStringLiteral(" / ") + servidorSinPuerto(); });
    alta.paso([&] {
        if (DatosBase(nombre)) {
            vb::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), vb::vbInformation,
                       QStringLiteral("Atencion"));
            seguir = false;
        }
    });
    if (!seguir || !PuertoEnRango())
        return;
    alta.paso([&] {
        // A port is a count, read as every typed count is; none is 1433.
        long puerto = static_cast<long>(vb::LeeCuentaTecleada(TxtPuerto->text()).value_or(0));
        if (puerto == 0)
            puerto = 1433;
        puerto_ = QString::number(puerto);
    });
    alta.paso([&] {
        for (QLineEdit* t : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName})
            t->setText(vb::Trim(t->text()));
    });
    bool probada = false;
    alta.paso([&] {
        const QString base = TxtDbName->text().toUpper();
        // The first attempt uses the database name in capitals as user and password too. If it
        // succeeds, the record is written without trying the typed user; otherwise the next step
        // connects with what is in the boxes.
        probada = ExisteBaseDeDatos(TxtServidor->text(), base, base, base, DB_Dll::pSQLOLEDB());
    });
    alta.paso([&] {
        const QString db = TxtDbName->text();
        if (probada) {
            AgregaConexion(nombre, db, db, db, TxtServidor->text(), QString(), false);
            return;
        }
        // An open ADO connection cannot be opened again, so it is closed before OpenServerADODB
        // uses the new values.
        if (gDB->gCnn.State() == ado::adStateOpen)
            gDB->gCnn.Close();
        gDB->gServidor = TxtServidor->text();
        gDB->gUsuario = TxtUserId->text();
        gDB->gUserPassWord = TxtUserPassword->text();
        gDB->gDBName = TxtDbName->text();
        gDB->OpenServerADODB(false, 3, QString(), true, true);
        if (gDB->gCnn.State() == ado::adStateOpen) {
            AgregaConexion(nombre, db, db, db, TxtServidor->text(), QString(), false);
        } else {
            vb::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text()
                           + QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                       vb::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
            seguir = false;
        }
    });
    if (!seguir || (!alta.activa() && !aPaso8))
        return;

    // Steps after an unexpected error go on one by one.
    errores::Rutina cierre([&](const vb::ErrorVB& e) {
        // The message is shown as in the first stage, but the handler's own answer is discarded:
        // each error here is ignored, so a failure at the ODBC program does not keep the
        // connection open or the list out of date.
        manejador(e);
        return vb::vbIgnore;
    });
    cierre.paso([&] {
        const QString programa = gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + ProgramaConfiguracionODBC();
        // The ODBC program is optional: if it is not in the program's folder, the step ends
        // without a message.
        if (!ExisteArchivo(programa))
            return;
        const QStringList argumentos = {QStringLiteral("Server=") + TxtServidor->text() + QStringLiteral(";DB=")
                                        + gDB->gDBName + QStringLiteral(";")};
        if (!IniciaProgramaODBC(archivos::BuscaSinMayusculas(programa), argumentos))
            vb::MsgBox(QStringLiteral("No se pudo iniciar el programa de configuracion ODBC ") + programa,
                       vb::vbExclamation, QStringLiteral("Atencion"));
    });
    cierre.paso([&] {
        if (gDB->gCnn.State() == ado::adStateOpen)
            gDB->gCnn.Close();
    });
    // Shows the new record. With a list that is not empty it also selects the first row and
    // replaces the contents of the boxes with that record.
    cierre.paso([&] { llenarlist(); });
}

bool frmAcceso::IniciaProgramaODBC(const QString& programa, const QStringList& argumentos)
{
    // The program runs detached: it outlives this one and is not waited for, so the result tells
    // only whether it started.
    return QProcess::startDetached(programa, argumentos);
}

// Tests by logging in, and any failure simply means false, without a message. It works on the
// shared gDB->gCnn: a connection that was open before is closed and not reopened.
bool frmAcceso::ExisteBaseDeDatos(const QString& servidor, const QString& baseDatos, const QString& usuario,
                                  const QString& password, const QString& proveedor)
{
    try {
        ado::Connection& cnn = gDB->gCnn;
        if (cnn.State() == ado::adStateOpen)
            cnn.Close();
        cnn.Open(QStringLiteral("PROVIDER=") + proveedor + QStringLiteral(";") + QStringLiteral("Server=") + servidor
                 + QStringLiteral(";") + QStringLiteral("Database =") + baseDatos + QStringLiteral(";")
                 + QStringLiteral("UId=") + usuario + QStringLiteral(";") + QStringLiteral("Pwd=") + password
                 + QStringLiteral(";"));
        if (cnn.State() == ado::adStateOpen) {
            cnn.Close();
            return true;
        }
    } catch (const vb::ErrorVB&) {
    } catch (const std::exception&) {
    }
    return false;
}

void frmAcceso::CreaAccesoDirecto()
{
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        vb::MsgBox(QStringLiteral("Se ha producido un error: ") + e.Description, vb::vbCritical, QStringLiteral("Error"));
        return vb::vbIgnore;
    });
    QString titulo = vb::Trim(QCoreApplication::applicationName());
    if (titulo.isEmpty())
        titulo = NombrePrograma();
    QString ruta;
    rutina.paso([&] {
        const QString escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        ruta = QDir(escritorio).filePath(titulo + QStringLiteral(".desktop"));
    });
    // An existing shortcut is left as it is; new connection data reach it only after the old file
    // is removed.
    if (QFileInfo::exists(ruta)) {
        vb::MsgBox(QStringLiteral("El acceso directo ya existe."), vb::vbInformation, QStringLiteral("Acceso Directo"));
        return;
    }
    const QString programa = QCoreApplication::applicationFilePath();
    const QString icono = gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("sorvani.ico");
    // Server, database and user go into the shortcut; the password is not passed.
    const QString argumentos = LineaParametrosAcceso(TxtServidor->text(), TxtDbName->text(), TxtUserId->text());
    rutina.paso([&] {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        // The Exec line is escaped twice, quoting inside and value escapes outside, because a
        // reader undoes them in the opposite order. The argument a"b is first "a\"b" and is
        // written as "a\\"b". The parameters are quoted as one word and so arrive as a single
        // argument.
        const QString entrada = QStringLiteral("[Desktop Entry]\n") + QStringLiteral("Type=Application\n")
            + QStringLiteral("Name=") + ValorEntrada(titulo) + u'\n'
            + QStringLiteral("Exec=") + ValorEntrada(CitaExec(programa) + u' ' + CitaExec(argumentos)) + u'\n'
            + QStringLiteral("Path=") + ValorEntrada(archivos::CarpetaPrograma()) + u'\n'
            + QStringLiteral("Icon=") + ValorEntrada(icono) + u'\n' + QStringLiteral("Terminal=false\n");
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || archivo.write(entrada.toUtf8()) < 0)
            vb::Raise(75, QStringLiteral("No se pudo escribir ") + ruta, QStringLiteral("CmdLineaComando"));
        archivo.close();
        // Some desktops start an entry only if its file is executable.
        archivo.setPermissions(archivo.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    });
    rutina.paso([&] {
        vb::MsgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."), vb::vbInformation,
                   QStringLiteral("Acceso Directo"));
    });
}

// The result tells whether the program could be started; its exit code is not read. The error text
// is written only when the start fails.
bool frmAcceso::EjecutarCmdRegDB(const QString& programa, const QStringList& argumentos, QString& error)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    if (!proceso.waitForStarted()) {
        error = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    while (!proceso.waitForFinished(50))
        vb::DoEvents();
    return true;
}

// Escape and closing the window arrive here in a QDialog. Going through Cancelar makes sure that
// Aceptar is false for the caller.
void frmAcceso::reject()
{
    Cancelar();
}

bool frmAcceso::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == TxtUserId && evento->type() == QEvent::FocusIn)
        MensajeInicial(TxtUserId);
    // The event is passed on, not consumed, so the box still handles its own focus.
    return QDialog::eventFilter(objeto, evento);
}

// --- The data layer's hook ------------------------------------------------------

void InstalaDialogoConexion()
{
    EstableceDialogoConexion([](DatosDialogoConexion& datos) {
        static std::unique_ptr<frmAcceso> ventana;
        // The window is made on the first request, not on installation, and then kept, so later
        // requests reuse its list and only overwrite the boxes.
        if (!ventana)
            ventana = std::make_unique<frmAcceso>();
        frmAcceso& f = *ventana;
        f.TxtDbName->setText(datos.DbName);
        f.TxtServidor->setText(datos.Servidor);
        f.TxtUserId->setText(datos.UserId);
        f.TxtUserPassword->setText(datos.UserPassword);
        f.CboPlataformaDB->setCurrentIndex(0);
        // Clears the answer of an earlier run, since the window is reused. On cancelling, datos
        // stays as the caller gave it.
        f.Aceptar = false;
        f.exec();
        if (!f.Aceptar)
            return false;
        datos.DbName = f.TxtDbName->text();
        datos.Servidor = f.TxtServidor->text();
        datos.UserId = f.TxtUserId->text();
        datos.UserPassword = f.TxtUserPassword->text();
        datos.Plataforma = f.CboPlataformaDB->currentIndex();
        return true;
    });
}
