// The account cell of a payment row on the demo database (a sale of
// 1210,00 with nothing paid): the row each account completes, with the
// instalment and currency windows worked by the test; the refusals; the F5
// lookup of the box being edited.
#include "espera_modal.h"
#include "pagos_prueba.h"
#include "prueba_ventana_totales.h"

#include "common/cuentas_medio_pago.h"
#include "common/fecha_servidor.h"
#include "documents/bancos.h"
#include "documents/grilla_texto.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "startup/configuracion.h"
#include "totals/frm_cotiz.h"
#include "totals/frm_cuotas.h"
#include "platform/vb/format.h"
#include "totals/mod_medios_de_pago.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <map>

using namespace ColMediosPago;

namespace {


// What the test does in the window the validation opens; none: no window
// may open.
using EnVentana = std::function<void(QWidget*)>;

void EligeCuotas(FrmCuotas& w, const char* cuotas)
{
    QLineEdit* t = w.Campo(QStringLiteral("CUOTAS"));
    t->setText(QString::fromLatin1(cuotas));
    w.TxtFields_KeyDown(t->property("Index").toInt(), 13);
}

} // namespace

class CuentaPago : public PruebaVentanaTotales {
protected:
    void SetUp() override
    {
        PruebaVentanaTotales::SetUp();
        v().pNetoGravado = 1000;
        v().pNetoGravado1 = 1000;
        v().pAlicIVA = QStringLiteral("21");
        v().Controles();
        NuevaFila();
    }
    void TearDown() override
    {
        gUsuarioLogeado = usuario_;
        PruebaVentanaTotales::TearDown();
    }
    // The grid with one empty payment row, current; totals and caption as
    // for nothing paid.
    void NuevaFila()
    {
        v().InicializaGrids();
        GrillaTexto& g = v().MSFlexGrid2();
        g.SetRows(2);
        for (long c = 0; c < NumeroColumnas; ++c)
            g.SetTextMatrix(1, c, QString());
        g.SetRow(1);
        bool error = false;
        v().ObtieneTotales(error);
        v().MuestraVuelto();
    }
    QString Celda(long columna) { return v().MSFlexGrid2().TextMatrix(1, columna); }
    // The account box validated with `codigo`; the refusal shown, if any.
    QString Valida(const QString& codigo, EnVentana enVentana = nullptr)
    {
        mensajes.reinicia();
        mensajes.responde(vb::vbOK);
        bool abierta = false;
        if (enVentana)
            CuandoHayaModal([&](QWidget* w) {
                abierta = true;
                enVentana(w);
            });
        QLineEdit* caja = v().Controles().TxtAux1;
        caja->setProperty("DataField", QStringLiteral("MP_Cuenta"));
        caja->setText(codigo);
        v().CampoValida(caja);
        EXPECT_EQ(abierta, bool(enVentana)) << codigo.toStdString();
        return MensajeDeValidacion();
    }
    QString Lista()
    {
        QString lista, codigos;
        ListaCuentasMediosDePago(lista, codigos);
        return lista;
    }
    QString usuario_ = gUsuarioLogeado;
};

TEST_F(CuentaPago, TheRowEachAccountCompletes)
{
    DolarDelDia(*base_);
    const auto tresCuotas = [](QWidget* w) {
        auto& c = *static_cast<FrmCuotas*>(w);
        EligeCuotas(c, "3");
        c.CmdAceptar_Click();
    };
    const auto cancela = [](QWidget* w) { static_cast<FrmCuotas*>(w)->CmdCancelar_Click(); };
    const auto unoYMedio = [](QWidget* w) {
        auto& c = *static_cast<FrmCotiz*>(w);
        c.TxtCantidad->setText(QStringLiteral("1,5"));
        c.ObtieneTxtImporte();
        c.CmdOK->click();
    };
    struct Caso {
        const char* nombre;
        const char* codigo;
        EnVentana ventana;
        bool planAnterior;
        std::map<long, const char*> fila;
        const char* aux2;  // null: not written
    };
    const Caso casos[] = {
        {"cash", "EF", nullptr, false,
         {{Descripcion, "EFECTIVO"}, {AuxMedioDePago, "EF"}, {Moneda, ""}, {Cotizacion, "1"}, {Importe, "0,00"}}, nullptr},
        {"visa in 3", " tv ", tresCuotas, false,
         {{Importe, "1331"}, {SocioNro, "1"}, {CuponNro, "1"}, {Autorizacion, "1"}, {Cuotas, "3"},
          {Observaciones, "@121"}, {AuxMedioDePago, "TJ"}, {Descripcion, "TARJETA VISA"}, {Cotizacion, "1"}},
         "1331"},
        {"visa cancelled", "TV", cancela, false,
         {{Importe, "1210"}, {SocioNro, "1"}, {CuponNro, "1"}, {Autorizacion, "1"}, {Observaciones, "1"},
          {Cuotas, ""}},
         "1210"},
        {"visa cancelled after a plan", "TV", cancela, true,
         {{Importe, "1331"}, {Cuotas, "3"}, {Observaciones, "@121"}, {SocioNro, "1"}}, "1331"},
        {"master without plans", "TM", nullptr, false,
         {{Importe, "1210"}, {SocioNro, ""}, {CuponNro, ""}, {Cuotas, ""}, {Autorizacion, ""}, {Observaciones, ""},
          {Descripcion, "TARJETA MASTER"}},
         "1210"},
        {"dollars", "US", unoYMedio, false, {{Importe, "1500,00"}, {Moneda, "2"}, {Cotizacion, "1000"}}, "1500,00"},
        {"own cheques", "CHP", nullptr, false, {{CodBanco, "1"}, {Cotizacion, "1"}, {AuxMedioDePago, "CH"}}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        v().mCuotasTjt = c.planAnterior ? 3 : 0;
        v().mImporteTjt = c.planAnterior ? 1331 : 0;
        v().mRecargoConIVA = c.planAnterior ? 121 : 0;
        NuevaFila();
        v().Controles().TxtAux2->setText(QStringLiteral("-"));
        EXPECT_EQ(Valida(QString::fromLatin1(c.codigo), c.ventana), QString());
        for (const auto& [columna, texto] : c.fila)
            EXPECT_EQ(Celda(columna).trimmed(), QString::fromLatin1(texto)) << columna;
        EXPECT_EQ(v().Controles().TxtAux2->text(), QString::fromLatin1(c.aux2 ? c.aux2 : "-"));
        EXPECT_FALSE(v().esSolicitudCredito);
    }
}

TEST_F(CuentaPago, TheOwnChequeAccountTakesItsChequeBooksBank)
{
    EXPECT_EQ(Valida(QStringLiteral("CHP")), QString());
    EXPECT_EQ(Celda(CodBanco), ObtieneIdBanco(vb::Variant(QStringLiteral("110201"))));
    EXPECT_EQ(Celda(CodBanco).trimmed(), QStringLiteral("1"));
}

TEST_F(CuentaPago, Refusals)
{
    const QString lista = Lista();
    EXPECT_TRUE(lista.contains(QStringLiteral("TM: TARJETA MASTER\r\n")));
    EXPECT_EQ(Valida(QString()), QStringLiteral("Debe informar el Medio de Pago\r") + lista);
    EXPECT_EQ(Valida(QStringLiteral("XX")),
              QStringLiteral("Tipo de Movimiento Incorrecto!!!\r\rPosibles Valores:\r") + lista);
    gUsuarioLogeado = QStringLiteral("OPERADOR");
    EXPECT_EQ(Valida(QStringLiteral("EF")), QStringLiteral("No esta Autorizado para utilizar este Medio de Pago"));
    EXPECT_EQ(Celda(Descripcion), QString());
    base_->ejecuta(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = NULL"));
    EXPECT_EQ(Valida(QStringLiteral("XX")),
              QStringLiteral("No se ha definido las cuentas a utilizar para medios de Pago"));
}

TEST_F(CuentaPago, WhileAcceptingOnlyTheCardPlaceholders)
{
    v().mAceptando = true;
    EXPECT_EQ(Valida(QStringLiteral("TV")), QString());
    for (const long c : {SocioNro, CuponNro, Autorizacion, Observaciones})
        EXPECT_EQ(Celda(c), QStringLiteral("1")) << c;
    for (const long c : {Descripcion, Cuotas, AuxMedioDePago, Moneda, Cotizacion})
        EXPECT_EQ(Celda(c), QString()) << c;
    NuevaFila();
    v().MSFlexGrid2().SetTextMatrix(1, SocioNro, QStringLiteral("4509"));
    EXPECT_EQ(Valida(QStringLiteral("TV")), QString());
    EXPECT_EQ(Celda(CuponNro), QString());
    EXPECT_EQ(Valida(QStringLiteral("US")), QString());
    EXPECT_EQ(Celda(Moneda), QString());
    v().mAceptando = false;
}

TEST_F(CuentaPago, TheCreditRequestAccount)
{
    Pone(QStringLiteral("CtaSolicitudCredito"), QStringLiteral("1.1.92"));
    EXPECT_EQ(Valida(QStringLiteral("TV"), [](QWidget* w) { static_cast<FrmCuotas*>(w)->CmdCancelar_Click(); }),
              QString());
    EXPECT_TRUE(v().esSolicitudCredito);
    NuevaFila();
    EXPECT_EQ(Valida(QStringLiteral("EF")), QString());
    EXPECT_FALSE(v().esSolicitudCredito);
}

// ---- F5 --------------------------------------------------------------------

class ConsultaPago : public CuentaPago {
protected:
    void SetUp() override
    {
        CuentaPago::SetUp();
        anterior_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) {
            sentencias_ << w.sql;
            campos_ << w.CampoDevuelto;
            w.ValorDevuelto = elegido_;
            w.Valores = vb::NuevaColeccion();
            for (const QString& valor : valores_)
                w.Valores->Add(valor);
        });
        cuentas_ = EstableceConsultaEnLista([this](const QString& sql, const QString&) {
            sentencias_ << sql;
            return vb::Variant(elegido_);
        });
    }
    void TearDown() override
    {
        EstableceConsultaEnLista(cuentas_);
        Lib_ClsCons3::EstablecePresentacion(anterior_);
        CuentaPago::TearDown();
    }
    // The cell editor opened on column `columna` of the current row.
    QLineEdit* Editor(long columna)
    {
        GrillaTexto& g = v().MSFlexGrid2();
        g.SetCol(columna);
        QLineEdit* caja = v().Controles().txtEdit2;
        v().MsflexGridEdt(g, caja, 32);
        v().mCampoActual = caja;
        return caja;
    }

    QStringList sentencias_;
    QStringList campos_;
    QString elegido_;
    QStringList valores_;
    Lib_ClsCons3::Presentacion anterior_;
    ConsultaEnLista cuentas_;
};

TEST_F(ConsultaPago, NothingWithoutABoxOrOnASalesSeries)
{
    v().mCampoActual = nullptr;
    v().CmdConsultar();
    v().MSFlexGrid2().SetTextMatrix(1, Cpte, QStringLiteral("CH"));
    QLineEdit* caja = Editor(Serie);
    ASSERT_EQ(caja->property("Tag").toString(), QStringLiteral("Serie"));
    caja->setText(QStringLiteral("0001"));
    v().CmdConsultar();
    EXPECT_TRUE(sentencias_.isEmpty());
    EXPECT_EQ(caja->text(), QStringLiteral("0001"));
    EXPECT_EQ(v().MSFlexGrid2().Rows(), 2);
}

TEST_F(ConsultaPago, APortfolioChequeChosenBySeries)
{
    v().pEsProveedores = true;
    v().MSFlexGrid2().SetTextMatrix(1, Cpte, QStringLiteral("CH"));
    QLineEdit* caja = Editor(Serie);
    elegido_ = QStringLiteral("0001-4567");
    valores_ = {QStringLiteral("  11"), QStringLiteral("0")};
    v().CmdConsultar();
    ASSERT_EQ(sentencias_.size(), 1);
    EXPECT_TRUE(sentencias_[0].contains(QStringLiteral("FROM V_ChequesEnCartera LEFT OUTER JOIN MA_CUENTAS")));
    EXPECT_TRUE(sentencias_[0].endsWith(QStringLiteral("ORDER BY V_ChequesEnCartera.VENCIMIENTO")));
    EXPECT_EQ(campos_[0].compare(QStringLiteral("NROCOMPROBANTEBANCARIO"), Qt::CaseInsensitive), 0);
    const std::map<long, const char*> fila = {{Cpte, "CH"},    {CodBanco, "  11"}, {Serie, "0001"},
                                              {Numero, "4567"}, {Importe, "500"},  {Clearing, "48"},
                                              {Banco, "BANCO DE LA NACION ARGENTINA"}};
    for (const auto& [columna, texto] : fila)
        EXPECT_EQ(Celda(columna), QString::fromLatin1(texto)) << columna;
    EXPECT_EQ(v().MSFlexGrid2().Rows(), 3);
    EXPECT_EQ(caja->text(), QStringLiteral("0001"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    // The box's commit does not write over the series.
    v().ConfirmaCeldaPago();
    EXPECT_EQ(Celda(Serie), QStringLiteral("0001"));
    EXPECT_EQ(Celda(Cpte), QStringLiteral("CH"));
}

TEST_F(ConsultaPago, ABankChosenAndConfirmed)
{
    v().MSFlexGrid2().SetTextMatrix(1, Cpte, QStringLiteral("CH"));
    QLineEdit* caja = Editor(CodBanco);
    ASSERT_EQ(caja->property("Tag").toString(), QStringLiteral("V_TA_BANCOS"));
    elegido_ = QStringLiteral("  11");
    v().CmdConsultar();
    ASSERT_EQ(sentencias_.size(), 1);
    EXPECT_EQ(sentencias_[0], QStringLiteral("SELECT DESCRIPCION,IDBANCO FROM V_TA_BANCOS ORDER BY DESCRIPCION"));
    EXPECT_EQ(Celda(Banco), QStringLiteral("BANCO DE LA NACION ARGENTINA"));
    EXPECT_EQ(Celda(CodBanco), QStringLiteral("11"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(ConsultaPago, ADueDateIsOnlyConfirmed)
{
    v().MSFlexGrid2().SetTextMatrix(1, Cpte, QStringLiteral("CH"));
    QLineEdit* caja = Editor(Vencimiento);
    caja->setText(QStringLiteral("10/02/2026"));
    v().CmdConsultar();
    EXPECT_TRUE(sentencias_.isEmpty());
    EXPECT_EQ(Celda(Vencimiento), QStringLiteral("10/02/2026"));
}

TEST_F(ConsultaPago, TheQuickCodeBoxTakesTheChosenAccount)
{
    QLineEdit* caja = v().Controles().TxtAux1;
    caja->setProperty("Tag", QString());
    v().mCampoActual = caja;
    elegido_ = QStringLiteral(" TV ");
    v().CmdConsultar();
    ASSERT_EQ(sentencias_.size(), 1);
    EXPECT_EQ(caja->text(), QStringLiteral("TV"));
    EXPECT_EQ(Celda(Descripcion), QString());
}

// ---- Through the cell editor -------------------------------------------------

TEST_F(ConsultaPago, AnEmptyClearingConfirmedWithEnterKeeps48)
{
    GrillaTexto& g = v().MSFlexGrid2();
    g.SetTextMatrix(1, Cpte, QStringLiteral("CH"));
    g.SetTextMatrix(1, CodBanco, QStringLiteral("11"));
    QLineEdit* caja = Editor(Clearing);
    caja->clear();
    v().txtEdit2_KeyDown(13, 0);
    EXPECT_FALSE(v().mErrorValidacion);
    EXPECT_EQ(Celda(Clearing), QStringLiteral("48"));
}

TEST_F(ConsultaPago, ARefusedAmountLeftByAMoveKeepsTheCell)
{
    GrillaTexto& g = v().MSFlexGrid2();
    g.SetRows(3);
    g.SetTextMatrix(1, Cpte, QStringLiteral("EF"));
    g.SetTextMatrix(1, Importe, QStringLiteral("500"));
    g.SetTextMatrix(2, Cpte, QStringLiteral("CH"));
    g.SetRow(1);
    QLineEdit* caja = Editor(Importe);
    caja->setText(QStringLiteral("1-2"));
    mensajes.responde(vb::vbOK);
    g.SetRow(2);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("Campo Importe: Se requiere un valor numerico"));
    EXPECT_EQ(g.TextMatrix(1, Importe), QStringLiteral("500"));
    EXPECT_EQ(g.TextMatrix(2, Importe), QString());
}
