#pragma once
// FrmCotiz ("Ingrese Moneda y Cotización"): the modal window where the
// operator gives a foreign-currency payment's quantity and rate; the amount
// is always quantity x rate. An on-screen keypad types into the field that
// last had the focus. Only "&Aceptar" and "&Cancelar" close it (no close
// box; Esc does nothing). The currency list holds TA_MONEDAS by CODIGO; a
// currency's code is its position in the list plus 1.

#include "platform/vb/moneda.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class UCTecladoNum;

class FrmCotiz : public QDialog {
    Q_OBJECT
public:
    explicit FrmCotiz(QWidget* padre = nullptr);
    ~FrmCotiz() override;

    QString Moneda;          // the chosen currency's code, set on accept
    vb::Moneda Cotizacion;   // the accepted rate
    bool Cancelar = false;   // the operator cancelled
    QString FechaAsiento;    // the date of the rate

    QComboBox* CmbMoneda = nullptr;
    QLineEdit* TxtCotiz = nullptr;
    QLineEdit* TxtCantidad = nullptr;
    QLineEdit* TxtImporte = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancelar = nullptr;
    UCTecladoNum* UCTecladoNum1 = nullptr;

    // Runs the load once (the prompt's first use of a field does it).
    void Carga();
    void CargarMonedas();
    void CargarCotizacionMoneda(int Indice);
    // Amount := quantity x rate; left empty when the product is beyond the
    // amount range.
    void ObtieneTxtImporte();
    void CmdOK_Click();
    void CmdCancelar_Click();
    // 1 rate, 2 quantity, 3 amount: the field the keypad writes into.
    int CampoActivo() const { return campoActivo_; }
    void EntraCampo(QLineEdit* campo);
    void SaleCampo(QLineEdit* campo);
    // The rate or quantity box, once left, shows the value it keeps (four
    // decimals): what is multiplied and handed back.
    void MuestraValor(QLineEdit* campo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void TeclaAceptar(QWidget* campo);
    void CambioTeclado(const QString& importe);

    int campoActivo_ = 0;
    bool cargada_ = false;
};
