// Names, paths and login texts that hold a control character (a CR LF with
// a command after it, a lone CR or LF, NUL, ESC) never reach the FTP
// server: each operation of the client refuses them before sending
// anything, naming what it refused, and the browser window says so. The
// server's own log of the commands it received is the judge.

#include <gtest/gtest.h>

#include "archivos_prueba.h"

#include "sending/cftp.h"
#include "sending/frm_main_ftp.h"
#include "support/mensajes_guionados.h"
#include "support/servidor_local.h"

#include "platform/vb/registro.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>

namespace {

// A text that would end a command's line or garble it, inside a name.
struct Hostil {
    const char* nombre;
    QString texto;
    QString cuales;  // the control characters as the refusal names them
};

const QString kNul(1, QChar(0));

const Hostil kHostiles[] = {
    {"CR LF y otro comando", QStringLiteral("x\r\nDELE /f.txt"), QStringLiteral("CR, LF")},
    {"LF solo", QStringLiteral("x\nDELE /f.txt"), QStringLiteral("LF")},
    {"CR solo", QStringLiteral("x\rDELE /f.txt"), QStringLiteral("CR")},
    {"NUL", QStringLiteral("x") + kNul + QStringLiteral("DELE /f.txt"), QStringLiteral("NUL")},
    {"ESC", QStringLiteral("x\x1b[2J"), QStringLiteral("U+001B")},
};

// The refusal's words for a field, written out here.
QString Negativa(const QString& campo, const QString& cuales)
{
    return campo
           + (cuales.contains(u',') ? QString::fromUtf8(" lleva caracteres de control (")
                                    : QString::fromUtf8(" lleva un carácter de control ("))
           + cuales + QStringLiteral(") y no se envía al servidor");
}

// The plain FTP server with its log of commands, serving a folder that
// holds f.txt ("abc") and the folder d.
class ServidorConRegistro {
public:
    explicit ServidorConRegistro(const QStringList& extra = {})
    {
        Escribe(raiz.filePath("f.txt"), "abc");
        QDir(raiz.path()).mkdir("d");
        servidor = std::make_unique<ServidorLocal>(
            "servidor_ftp.py", QStringList{raiz.path(), "u", "clave", "--comandos"} + extra);
    }
    // The next command the server received.
    QString Siguiente()
    {
        const QString linea = servidor->LeeLinea();
        if (!linea.startsWith(QLatin1String("COMANDO "))) {
            ADD_FAILURE() << "el servidor no dio un comando: " << linea.toStdString();
            return QStringLiteral("(nada)");
        }
        return QJsonDocument::fromJson("[" + linea.mid(8).toUtf8() + "]").array().at(0).toString();
    }
    // The commands received since the last mark, up to the mark that `ftp`
    // asks now (a SIZE of a name nobody uses); the mark's own SIZE left out.
    QStringList HastaLaMarca(cFTP& ftp)
    {
        EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("marca")), -1) << ftp.GetLastErrorMessage().toStdString();
        QStringList vistos;
        for (QString c = Siguiente(); c != QStringLiteral("SIZE marca") && c != QStringLiteral("(nada)"); c = Siguiente())
            vistos << c;
        return vistos;
    }
    // What the served folder holds, read from the disk.
    QStringList EnDisco() const
    {
        return QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                           QDir::Name);
    }

    QTemporaryDir raiz;
    std::unique_ptr<ServidorLocal> servidor;
};

bool Conecta(cFTP& ftp, int puerto)
{
    ftp.PermiteSinTLS = true;
    return ftp.OpenConnection("127.0.0.1", "u", "clave", QString::number(puerto));
}

} // namespace

// Every command that carries a name or a path, with each hostile text in
// it: refused, its field named, and the server receives nothing between
// the mark before and the mark after but the mark's own commands; the
// served folder is as it was.
TEST(LineasFTP, UnNombreConCaracterDeControlNoLlegaAlServidor)
{
    ServidorConRegistro s;
    ASSERT_TRUE(s.servidor->escucha());
    const QStringList inicial = s.EnDisco();
    QTemporaryDir local;
    Escribe(local.filePath("sube.txt"), "subida");
    const QString bajada = local.filePath("bajada.txt");

    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp, s.servidor->puerto())) << ftp.GetLastErrorMessage().toStdString();
    s.HastaLaMarca(ftp);
    // What a mark alone sends before its SIZE.
    const QStringList marca = s.HastaLaMarca(ftp);
    ASSERT_FALSE(marca.isEmpty());

    const struct {
        const char* comando;
        const char* campo;
        std::function<bool(cFTP&, const QString&)> rechaza;
    } operaciones[] = {
        {"CWD", "el directorio", [](cFTP& f, const QString& t) { return !f.SetFTPDirectory(t); }},
        {"CWD de un arbol", "el directorio",
         [](cFTP& f, const QString& t) {
             f.FtpCreaArbolDirectorios(QStringLiteral("/nuevo/") + t);
             return f.GetFTPDirectory() == QStringLiteral("/");
         }},
        {"MKD", "el nombre del directorio", [](cFTP& f, const QString& t) { return !f.CreateFTPDirectory(t); }},
        {"RMD", "el directorio", [](cFTP& f, const QString& t) { return !f.RemoveFTPDirectory(t); }},
        {"DELE", "el nombre del archivo", [](cFTP& f, const QString& t) { return !f.DeleteFTPFile(t); }},
        {"RNFR", "el nombre del archivo", [](cFTP& f, const QString& t) { return !f.RenameFTPFile(t, "g.txt"); }},
        {"RNTO", "el nombre nuevo", [](cFTP& f, const QString& t) { return !f.RenameFTPFile("f.txt", t); }},
        {"SIZE", "el nombre del archivo", [](cFTP& f, const QString& t) { return f.GetFTPFileSize(t) == -2; }},
        {"STOR en bloques", "el nombre del archivo",
         [&](cFTP& f, const QString& t) { return !f.FTPUploadFile(local.filePath("sube.txt"), t); }},
        {"STOR de una vez", "el nombre del archivo",
         [&](cFTP& f, const QString& t) { return !f.SimpleFTPPutFile(local.filePath("sube.txt"), t); }},
        {"RETR en bloques", "el nombre del archivo",
         [&](cFTP& f, const QString& t) { return !f.FTPDownloadFile(bajada, t); }},
        {"RETR de una vez", "el nombre del archivo",
         [&](cFTP& f, const QString& t) { return !f.SimpleFTPGetFile(bajada, t); }},
    };
    for (const Hostil& h : kHostiles) {
        for (const auto& o : operaciones) {
            SCOPED_TRACE(std::string(o.comando) + " con " + h.nombre);
            EXPECT_TRUE(o.rechaza(ftp, h.texto));
            EXPECT_TRUE(ftp.GetLastErrorMessage().endsWith(QStringLiteral(" Message: ")
                                                           + Negativa(QString::fromUtf8(o.campo), h.cuales)))
                << ftp.GetLastErrorMessage().toStdString();
            EXPECT_EQ(s.HastaLaMarca(ftp), marca);
        }
    }
    EXPECT_EQ(s.EnDisco(), inicial);
    EXPECT_EQ(Lee(s.raiz.filePath("f.txt")), "abc");
    EXPECT_FALSE(QFile::exists(bajada));

    // Texts that are no control characters go as they are.
    for (const QString& nombre : {QString::fromUtf8("año ñandú"), QString::fromUtf8("עברית"),
                                  QString::fromUtf8("\xF0\x9F\x93\xA6 caja")}) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(ftp.CreateFTPDirectory(nombre)) << ftp.GetLastErrorMessage().toStdString();
        EXPECT_TRUE(QFileInfo(s.raiz.filePath(nombre)).isDir());
        ASSERT_TRUE(ftp.FTPUploadFile(local.filePath("sube.txt"), nombre + QStringLiteral("/a.txt")))
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(Lee(s.raiz.filePath(nombre + QStringLiteral("/a.txt"))), "subida");
    }
}

// The login's texts likewise: a server, user or password with a control
// character connects nowhere, and the refusal never shows the password.
TEST(LineasFTP, UnaEntradaConCaracterDeControlNoSeEnvia)
{
    ServidorConRegistro s;
    ASSERT_TRUE(s.servidor->escucha());
    cFTP testigo;
    ASSERT_TRUE(Conecta(testigo, s.servidor->puerto())) << testigo.GetLastErrorMessage().toStdString();
    s.HastaLaMarca(testigo);
    const QStringList marca = s.HastaLaMarca(testigo);
    const QString puerto = QString::number(s.servidor->puerto());
    for (const Hostil& h : kHostiles) {
        const struct {
            const char* campo;
            QString servidor, usuario, clave;
        } entradas[] = {
            {"el servidor", QStringLiteral("127.0.0.1") + h.texto, "u", "clave"},
            {"el usuario", "127.0.0.1", QStringLiteral("u") + h.texto, "clave"},
            {"la clave", "127.0.0.1", "u", QStringLiteral("s3creta") + h.texto},
        };
        for (const auto& e : entradas) {
            SCOPED_TRACE(std::string(e.campo) + " con " + h.nombre);
            cFTP ftp;
            ftp.PermiteSinTLS = true;
            EXPECT_FALSE(ftp.OpenConnection(e.servidor, e.usuario, e.clave, puerto));
            EXPECT_EQ(ftp.GetLastErrorMessage(),
                      QStringLiteral("InternetConnect error code: 3 Message: ") + Negativa(e.campo, h.cuales));
            EXPECT_FALSE(ftp.GetLastErrorMessage().contains(QLatin1String("s3creta")));
            EXPECT_EQ(s.HastaLaMarca(testigo), marca);
        }
    }
}

// A server that names its current folder with a control character in it:
// the listing of that folder is not asked for, and says why.
TEST(LineasFTP, UnaCarpetaActualConCaracterDeControlNoSeLista)
{
    ServidorConRegistro s({"--pwd", "\"/d\\u001b[2J\""});
    ASSERT_TRUE(s.servidor->escucha());
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp, s.servidor->puerto())) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/d\x1b[2J"));
    EXPECT_EQ(ftp.GetDirectoryListing("*.*"), nullptr);
    EXPECT_TRUE(ftp.ListadoFallido());
    EXPECT_EQ(ftp.GetLastErrorMessage(),
              QStringLiteral("FtpFindFirstFile error code: 3 Message: ") + Negativa("el directorio", "U+001B"));
    // Nothing after the login: from one client's USER to the next, the
    // server received what it receives between two logins alone.
    cFTP otro;
    cFTP tercero;
    ASSERT_TRUE(Conecta(otro, s.servidor->puerto()));
    ASSERT_TRUE(Conecta(tercero, s.servidor->puerto()));
    QList<QStringList> tramos{{}};
    while (tramos.size() < 4) {
        const QString c = s.Siguiente();
        if (c == QStringLiteral("(nada)"))
            break;
        if (c == QStringLiteral("USER u"))
            tramos.append(QStringList());
        else
            tramos.last() << c;
    }
    ASSERT_EQ(tramos.size(), 4);
    EXPECT_FALSE(tramos[1].isEmpty());
    EXPECT_EQ(tramos[1], tramos[2]);
}

// --- The browser window ---------------------------------------------------------------

namespace {

class NavegadorLineas : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(vb::ArchivoRegistro());
        // Plain FTP: the logging test server.
        vb::SaveSetting("VEVARUrarovu", "Settings", "PermitirSinTLS", "SI");
        mensajes.reinicia();
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        QFile::remove(vb::ArchivoRegistro());
    }
    void Conecta(frmMainFTP& v)
    {
        v.Puerto = s.servidor->puerto();
        v.txtServer->setText("127.0.0.1");
        v.txtUser->setText("u");
        v.txtPassword->setText("clave");
        v.cmdConnect_Click();
        ASSERT_TRUE(v.windowTitle().startsWith("Conectado a ")) << v.windowTitle().toStdString();
        s.HastaLaMarca(*v.mFTP);
        marca_ = s.HastaLaMarca(*v.mFTP);
        // A refresh after a command: what it sends, then a mark.
        v.CargaListado();
        refresco_ = s.HastaLaMarca(*v.mFTP);
    }

    MensajesGuionados& mensajes = MensajesGuionados::instancia();
    ServidorConRegistro s;
    QStringList marca_;
    QStringList refresco_;
};

} // namespace

// The folder box given a path with a line break and a command after it,
// then Enter: the window says which folder could not be opened, with the
// break shown, and why; nothing reached the server; the box and the list
// show the folder still current; f.txt is still there.
TEST_F(NavegadorLineas, LaCajaDeCarpetaConSaltoDeLineaNoEnviaNada)
{
    frmMainFTP v;
    Conecta(v);
    v.TxtDir->setText("/x\r\nDELE /f.txt");
    mensajes.esperaMensajes(1);
    v.TxtDir_KeyPress(13);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.textos()[0], QString::fromUtf8("No se pudo abrir el directorio /x[CR][LF]DELE /f.txt del servidor.\r\n")
                                        + Negativa("el directorio", "CR, LF"));
    EXPECT_EQ(v.TxtDir->text(), "/");
    EXPECT_NE(v.Entrada("f.txt"), nullptr);
    EXPECT_EQ(s.HastaLaMarca(*v.mFTP), refresco_);
    EXPECT_EQ(Lee(s.raiz.filePath("f.txt")), "abc");
}

// "Crear un Directorio" with such a name: no folder, no success message,
// the refusal said; nothing reached the server; f.txt is still there.
TEST_F(NavegadorLineas, CrearCarpetaConSaltoDeLineaNoEnviaNada)
{
    frmMainFTP v;
    Conecta(v);
    const QStringList antes = s.EnDisco();
    mensajes.respondeEntrada(QStringLiteral("nueva\r\nDELE /f.txt"));
    mensajes.esperaMensajes(1);
    v.cmdCreateDir_Click();
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.textos()[0], QString::fromUtf8("No se pudo crear el directorio nueva[CR][LF]DELE /f.txt.\r\n")
                                        + Negativa("el nombre del directorio", "CR, LF"));
    EXPECT_EQ(s.HastaLaMarca(*v.mFTP), marca_);
    EXPECT_EQ(s.EnDisco(), antes);
    EXPECT_EQ(Lee(s.raiz.filePath("f.txt")), "abc");
}

// Rename, delete, download and upload with a name that holds a control
// character (typed, listed by the server, or the local file's own): each
// says what could not be done and why, and nothing reached the server.
TEST_F(NavegadorLineas, CadaOrdenConUnNombreAsiLoRechazaYLoDice)
{
    const QString listado = QStringLiteral("con\x1b" "esc.txt");
    Escribe(s.raiz.filePath(listado), "esc");
    QTemporaryDir local;
    const QString subida = local.filePath("linea\nnueva.txt");
    Escribe(subida, "sube");
    frmMainFTP v;
    Conecta(v);
    const QStringList antes = s.EnDisco();
    const QString esc = QStringLiteral("con[U+001B]esc.txt");
    const struct {
        const char* orden;
        std::function<void()> prepara;
        std::function<void()> ejecuta;
        QString texto;
    } casos[] = {
        {"renombrar",
         [&] {
             v.lv->setCurrentItem(v.Entrada("f.txt"));
             mensajes.respondeEntrada(QStringLiteral("g.txt\r\nDELE /f.txt"));
         },
         [&] { v.cmdRename_Click(); },
         QStringLiteral("No se pudo renombrar el archivo f.txt.\r\n") + Negativa("el nombre nuevo", "CR, LF")},
        {"eliminar",
         [&] {
             v.lv->setCurrentItem(v.Entrada(listado));
             mensajes.responde(vb::vbYes);
         },
         [&] { v.cmdDelete_Click(); },
         QStringLiteral("No se pudo eliminar el archivo ") + esc + QStringLiteral(".\r\n")
             + Negativa("el nombre del archivo", "U+001B")},
        {"bajar",
         [&] {
             v.lv->setCurrentItem(v.Entrada(listado));
             mensajes.respondeArchivo(local.filePath("bajado.txt"));
         },
         [&] { v.cmdDownload_Click(); },
         QStringLiteral("No se pudo bajar el archivo ") + esc + QStringLiteral(" del servidor.\r\n")
             + Negativa("el nombre del archivo", "U+001B")},
        {"subir", [&] { mensajes.respondeArchivo(subida); }, [&] { v.cmdUpload_Click(); },
         QString::fromUtf8("No se pudo subir el archivo linea[LF]nueva.txt al servidor.\r\n")
             + Negativa("el nombre del archivo", "LF")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        ASSERT_NE(v.Entrada(listado), nullptr);
        c.prepara();
        const qsizetype vistos = mensajes.mensajes().size();
        mensajes.esperaMensajes(1);
        c.ejecuta();
        ASSERT_GT(mensajes.mensajes().size(), vistos);
        EXPECT_EQ(mensajes.textos().last(), c.texto);
        // Download and upload refresh the list afterwards.
        const bool refresca = QByteArray(c.orden) == "bajar" || QByteArray(c.orden) == "subir";
        EXPECT_EQ(s.HastaLaMarca(*v.mFTP), refresca ? refresco_ : marca_);
        EXPECT_EQ(s.EnDisco(), antes);
    }
    EXPECT_EQ(Lee(s.raiz.filePath("f.txt")), "abc");
    EXPECT_EQ(Lee(s.raiz.filePath(listado)), "esc");
    EXPECT_FALSE(QFile::exists(local.filePath("bajado.txt")));
}
