#pragma once
// frmAcceso, "Control de Acceso": the modal window in which the operator
// gives the application user and password and, when needed, the database
// and server. It also keeps the workstation's registered connections
// (BASES.TXT in the program folder), tests and registers a typed one, and
// puts a desktop launcher for the typed connection.

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// One record of BASES.TXT.
struct ConexionRegistrada {
    QString Nombre;
    QString DbName;
    QString Usuario;
    QString Password; // enciphered
    QString Servidor;
};

// Reads BASES.TXT five items at a time: an item ends at a comma or a line
// end (CR LF or CR); a quoted item loses its quotes and may hold commas; an
// unquoted one is trimmed. A record cut short raises vb::ErrorVB 62.
std::vector<ConexionRegistrada> LeeConexionesRegistradas(const QString& ruta);

// The writer of BASES.TXT lives with the shared helpers, above this library;
// the program installs it here at start (AgregaConexionBases). Returns the
// one installed before. With none installed, registering raises an error.
using EscritorConexiones = std::function<void(const QString& Nombre, const QString& DbName,
                                              const QString& Usuario, const QString& Password,
                                              const QString& Servidor, const QString& Puerto,
                                              bool EsOracle)>;
EscritorConexiones EstableceEscritorConexiones(EscritorConexiones escritor);

// The name of the suite's ODBC set-up program in the program folder: the
// environment's REPARTO_PROGRAMA_ODBC, else "RegistraODBC".
QString ProgramaConfiguracionODBC();
// The maker's web address shown by the link label.
QString DireccionWebFabricante();

class frmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* parent = nullptr);
    ~frmAcceso() override;

    // True when closed with "Conectar" (or a double click on the list).
    bool Aceptar = false;

    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QListWidget* lstBases = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QLabel* Label8 = nullptr;

    // --- Routines of the window (public so that tests can run them) ---------
    void llenarlist();
    // Finds the record with that name; false when none has a server.
    bool DatosBase(const QString& nombre);
    // The selected record into the boxes.
    void AsignarDatosBase();
    // Registers the typed connection when BASES.TXT does not exist yet.
    void RegistrarBases();
    // "Registrar".
    void Registrar();
    // Connection test: opens and closes the data layer's connection.
    virtual bool ExisteBaseDeDatos(const QString& servidor, const QString& baseDatos,
                                   const QString& usuario, const QString& password,
                                   const QString& proveedor);
    // The hint text of an empty box.
    void MensajeInicial(QLineEdit* caja);
    // "Conectar" and "Cancelar".
    void Conectar();
    void Cancelar();
    // "Crear Acceso Directo": a desktop launcher for the typed connection.
    void CreaAccesoDirecto();
    // Runs a program with its arguments and waits for it, letting the window
    // process events; false with `error` set when it could not start.
    bool EjecutarCmdRegDB(const QString& programa, const QStringList& argumentos, QString& error);

    QString RutaBases() const { return rutaBases_; }
    QString PuertoCalculado() const { return puerto_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Esc: "Cancelar".
    void reject() override;
    // Starts the ODBC set-up program; tests replace it.
    virtual bool IniciaProgramaODBC(const QString& programa, const QStringList& argumentos);

private:
    void CargaFormulario();
    // The port box within 1 to 65535 (nothing, 0 or no count is the usual
    // 1433); otherwise its message, the box focused, and false.
    bool PuertoEnRango();
    QLabel* Banda(const QString& texto, const QString& nombre);

    QString rutaBases_;
    ConexionRegistrada ultimo_;
    QString servidorHallado_, baseHallada_, usuarioHallado_, passwordHallado_;
    QString puerto_;
};

// Installs frmAcceso as the data layer's connection dialog. The window is
// created on first use and kept: its load step runs once.
void InstalaDialogoConexion();
