#pragma once
// FrmMvVentas ("Form1"): the suite's sales-entry window as shared code
// borrows it here. It is never shown: the first use of one of its controls
// loads it hidden, and it stays loaded until the program ends. Its grids
// are empty (two rows by two columns), its toolbar has five buttons and no
// texts, and its serial port drives the order-ticket printers.

#include "documents/grilla_texto.h"
#include "platform/serie/puerto_serie.h"
#include "platform/vb/moneda.h"

#include <QWidget>
#include <array>
#include <functional>

// The toolbar `tbarimp`: only the pressed state of its buttons is read.
class BarraTbarimp {
public:
    static constexpr int kBotones = 5;
    // Buttons are numbered from 1; another index raises VB error 35600.
    int Value(int boton) const;
    void SetValue(int boton, int valor);

private:
    std::array<int, kBotones> valores_{};
};

class FormaMvVentas : public QWidget {
public:
    FormaMvVentas();

    GrillaTexto MSFlexGrid1{QStringLiteral("MSFlexGrid1")};
    GrillaTexto MSFlexGrid2{QStringLiteral("MSFlexGrid2")};
    GrillaTexto MSFlexGrid3{QStringLiteral("MSFlexGrid3")};
    BarraTbarimp tbarimp;
    serie::PuertoSerie MSComm1;
};

namespace FrmMvVentas {

// The one instance; the first call loads it hidden.
FormaMvVentas& Forma();
bool Cargada();

GrillaTexto& MSFlexGrid1();
GrillaTexto& MSFlexGrid2();
GrillaTexto& MSFlexGrid3();
BarraTbarimp& tbarimp();
// The order-ticket printers' serial port; keeps the last port number given.
serie::PuertoSerie& MSComm1();

// The accepted card surcharge, handed to the sales window that hosts the
// totals through the routine it set (none set: nothing is done).
void AgregoRegargo(vb::Moneda& cualquierimporte);
using RutinaAgregoRegargo = std::function<void(vb::Moneda& cualquierimporte)>;
// Sets the host's routine and gives back the one it replaces.
RutinaAgregoRegargo EstableceAgregoRegargo(RutinaAgregoRegargo rutina);

// Members the sales window of the suite answers; here they do nothing.
void AnulacionCompleta(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra);
void ObtieneBorrador();

} // namespace FrmMvVentas
