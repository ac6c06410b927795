#pragma once
// Code-search box: the operator types part of a description or a code, the
// control lists up to 100 matching rows of one of the suite's tables and
// hands the chosen code to its host through CodigoObtenido. For the
// pseudo-table "FECHA" it is a date box with a month calendar; for simple
// code tables it can register the typed text as a new row (quick add).
//
// The control keeps a database connection of its own, opened from the
// connection string its host gives it. Lengths are twips (15 per pixel);
// the layout keeps them exact in twips and places the children in pixels.

#include "platform/ado/connection.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QButtonGroup;

class BusquedaCodigo : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTwipsPorPixel = 15;

    explicit BusquedaCodigo(QWidget* parent = nullptr);
    ~BusquedaCodigo() override;

    // ---- properties
    QString gConnString() const { return gConnString_; }
    void setgConnString(const QString& valor) { gConnString_ = valor; }
    QString ConnString() const { return gConnString_; }
    void setConnString(const QString& valor) { gConnString_ = valor; }
    QString Tabla() const { return Tabla_; }
    void setTabla(const QString& valor) { Tabla_ = valor; }
    qint32 SelStartInicial() const { return SelStartInicial_; }
    void setSelStartInicial(qint32 valor) { SelStartInicial_ = valor; }

    // ---- public variables
    QString Buscar;
    QString TextoIngresado;
    QString codigo;
    QString CodigoNoConfirmado;
    QString CodigoAnt;
    QString idLista;
    QString Cuenta;
    QString Usuario;
    QString TablaEspecial;
    QString CampoEspecial;
    QString CodigoEspecial;
    bool DeshabilitarBCArticulos = false;
    bool DeshabilitarBCTodos = false;
    QString FechaCalendario;

    // ---- search
    // Sets the control up for a table; may rewrite the caller's variable.
    bool BusquedaDisponible(QString& Tabla);
    void Busqueda();
    void ObtieneCodigo(bool DesdeTxt);

    // ---- connection, settings and helpers
    void AbrirConexion();
    QString sp_Cfg(const QString& Campo, QString& ValorAux);
    int TratamientoErrores(const vb::ErrorVB& CodErr, std::optional<int> Botones = std::nullopt,
                           const QString& Rutina = {});
    QString FmtLeerCodigo(const QString& codigoLeido, std::optional<long> Largo = std::nullopt) const;
    static vb::Variant FieldVal(const vb::Variant& recFieldVal);
    void ClsDatosOk(QLineEdit* Textos, int& KeyAscii);

    // ---- quick add
    bool AltaDisponible();
    void imgMas_Click();

    // ---- calendar
    void CargarCalendario();
    void CargarMesAño();
    void ArmarAlmanaque(int Mes, int año);
    void Seleccionar(int DIA, bool Asignar);
    int IndCaption(const QString& Caption) const;
    static QString NombreMes(int numero);
    static int Nromes(const QString& nombre);
    static int CantidadDeDiasDelmes(int Mes, int año);
    // Click, double click of a day cell; click of the month or year list.
    void OptDia_Click(int Index);
    void OptDia_DblClick(int Index);
    void CmbMes_Click();
    bool CalendarioArmado = false;

    // ---- state the other parts of the control share (read by tests too)
    ado::Connection Conexion;
    bool ConexionAbierta = false;
    clsFunciones Funciones;
    QString CampoDescripcion;
    QString CampoCodigo;
    QString CondicionAdicional;
    bool OmitirBusqueda = false;
    qint16 LargoCodigo = 0;

    // ---- children
    QLineEdit* TxtBusqueda() const { return txt_; }
    QListWidget* LstBusqueda() const { return lst_; }
    QLabel* IMGOK() const { return imgOk_; }
    QLabel* imgMas() const { return imgMas_; }
    QLabel* ImgX() const { return imgX_; }
    QFrame* Calendar() const { return calendar_; }
    QComboBox* CmbMes() const { return cmbMes_; }
    QComboBox* CmbAño() const { return cmbAnio_; }
    QPushButton* OptDia(int Index) const { return dias_.value(Index); }
    QLabel* LblDesc(int Index) const { return titulos_.value(Index); }
    // A day cell's text colour (red + 256 x green + 65536 x blue).
    static qint32 ColorDe(const QPushButton* dia);
    // A child's place and size in twips as the last layout left them.
    QRect GeometriaTwips(const QWidget* hijo) const { return geometria_.value(hijo); }
    // The code a list row stands for (its own, not read back from the line).
    QString CodigoDeFila(int fila) const;
    // The statement the last search ran.
    QString SentenciaBusqueda() const { return ultimaSentencia_; }

signals:
    void CodigoObtenido();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void AplicarEstiloCaja();
    void Disposicion();
    void Ubica(QWidget* hijo, const QRect& twips);
    bool CalendarioVisible() const;
    QString TablaSinPrefijos() const;

    // Table rules of BusquedaDisponible; false when the call must end there.
    bool ReglasDeTabla(QString& argumento, bool& resultado);
    void Condiciones(const QString& argumento, bool& resultado);
    void RestriccionVendedor();

    // The calendar's children and their key handling.
    void CreaCalendario();
    bool OptDia_KeyPress(QObject* objeto, int tecla);
    // "dd/mm/yyyy" of a day caption in the month and year shown.
    QString FechaDelDia(const QString& caption) const;

    // Handlers of the children.
    void TxtBusqueda_Change();
    void TxtBusqueda_EnterPresionado();
    bool TxtBusqueda_KeyPress(int& KeyAscii);
    void LstBusqueda_Click();
    void LstBusqueda_BackspaceSoltado();
    void IMGOK_Click();
    void ImgX_Click();
    void EscapeEnElControl();

    QString gConnString_;
    QString Tabla_;
    qint32 SelStartInicial_ = 0;

    QLineEdit* txt_ = nullptr;
    QListWidget* lst_ = nullptr;
    QLabel* imgOk_ = nullptr;
    QLabel* imgMas_ = nullptr;
    QLabel* imgX_ = nullptr;
    QFrame* calendar_ = nullptr;
    QComboBox* cmbMes_ = nullptr;
    QComboBox* cmbAnio_ = nullptr;
    QList<QPushButton*> dias_;
    QList<QLabel*> titulos_;
    QButtonGroup* grupoDias_ = nullptr;
    QHash<const QWidget*, QRect> geometria_;
    QString ultimaSentencia_;
    bool llenandoLista_ = false;
    bool disponiendo_ = false;
};
