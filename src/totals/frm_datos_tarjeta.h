#pragma once
// FrmDatosTarjeta ("Datos Tarjeta de Crédito"): the modal window where the
// operator gives a card payment's number, coupon, instalments,
// authorisation and observations. The prompt sets the public texts, shows
// it, and reads them back once it hides. The card number is shown masked
// (all but its last four characters) while its field does not have the
// focus; the variable keeps it whole.

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FrmDatosTarjeta : public QDialog {
    Q_OBJECT
public:
    explicit FrmDatosTarjeta(QWidget* padre = nullptr);
    ~FrmDatosTarjeta() override;

    QString pCodigoCta;
    QString pDescripcionCta;
    QString SocioNro;
    QString CuponNro;
    QString Cuotas;
    QString Autorizacion;
    QString Observaciones;

    // Runs the load once (the show does it too).
    void Carga();
    // The field check: the instalments must be a count above 0 (an empty
    // box passes, for the accept's question); the other fields pass.
    void CampoValida(QWidget* campo);
    void AsignarDatos();
    void TomarDatos();
    void InicializaDatos();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    // The accept key in a field.
    void TxtFields_KeyDown(QWidget* campo, int KeyCode);
    // The card number as shown when its field does not have the focus.
    static QString Enmascara(const QString& numero);

    // The field of a DataField: SOCIO, OBSERVACIONES, CUPONNRO, CUOTAS,
    // AUTORIZACION (OBSERVACIONES is multi-line).
    QWidget* Campo(const QString& DataField) const;
    QString TextoCampo(const QString& DataField) const;
    void PoneTextoCampo(const QString& DataField, const QString& texto);
    QLabel* lblTarjeta = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    void Form_Load();
    void MuestraSocio(bool conFoco);

    QLineEdit* socio_ = nullptr;
    QPlainTextEdit* observaciones_ = nullptr;
    QLineEdit* cupon_ = nullptr;
    QLineEdit* cuotas_ = nullptr;
    QLineEdit* autorizacion_ = nullptr;
    QList<QWidget*> campos_;
    QString numero_;  // the card number as typed, whole
    bool errorCampo_ = false;
    bool cargada_ = false;
};
