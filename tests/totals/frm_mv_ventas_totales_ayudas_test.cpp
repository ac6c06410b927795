// The helpers the totals window carries for the suite's document windows,
// on the demo database: receipt numbering in a host's fields, settings
// lookups by type code and the fixed-asset test of an account.
#include "prueba_ventana_totales.h"

#include "documents/numeracion.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"

#include <QLineEdit>
#include <memory>
#include <vector>

class AyudasTotales : public PruebaVentanaTotales {};

TEST_F(AyudasTotales, NumberingAliasOfAType)
{
    EXPECT_EQ(FrmMvVentasTotales::NumerarEnBaseA(QStringLiteral("FC")), QStringLiteral("FC"));
    Pone(QStringLiteral("NUM_FC"), QStringLiteral(" FA "));
    EXPECT_EQ(FrmMvVentasTotales::NumerarEnBaseA(QStringLiteral("FC")), QStringLiteral("FA"));
    EXPECT_EQ(FrmMvVentasTotales::NumerarEnBaseA(QStringLiteral(" FC ")), QStringLiteral("FA"));
}

TEST_F(AyudasTotales, AccountingEquivalenceOfTheFourTypes)
{
    struct Caso {
        const char* tc;
        const char* clave;
    };
    for (const Caso& caso : {Caso{"FC", "EQU_FC"}, Caso{" nc", "EQU_NC"}, Caso{"Nd ", "EQU_ND"}, Caso{"cb", "EQU_CB"}}) {
        SCOPED_TRACE(caso.tc);
        Pone(QString::fromLatin1(caso.clave), QStringLiteral(" X") + QString::fromLatin1(caso.clave) + QLatin1Char(' '));
        EXPECT_EQ(FrmMvVentasTotales::ObtieneEQCpteCont(QString::fromLatin1(caso.tc)),
                  QStringLiteral("X") + QString::fromLatin1(caso.clave));
    }
    Pone(QStringLiteral("EQU_RM"), QStringLiteral("XRM"));
    EXPECT_EQ(FrmMvVentasTotales::ObtieneEQCpteCont(QStringLiteral("RM")), QString());
}

TEST_F(AyudasTotales, BillingSubJournalIsReadUntrimmed)
{
    Pone(QStringLiteral("TIPOREGFACTURACION"), QStringLiteral("VT  "));
    EXPECT_EQ(FrmMvVentasTotales::ObtieneTipoRegCont(), QStringLiteral("VT  "));
    EXPECT_EQ(FrmMvVentasTotales::FNTC(), QStringLiteral("CB"));
}

TEST_F(AyudasTotales, FixedAssetAccounts)
{
    QString acumulada = QStringLiteral("antes");
    QString ejercicio = QStringLiteral("antes");
    EXPECT_FALSE(FrmMvVentasTotales::EsBiendeUso(vb::Variant(QStringLiteral("9.9.99")), acumulada, ejercicio));
    EXPECT_EQ(acumulada, QString());
    EXPECT_EQ(ejercicio, QString());

    const QString cuenta = QStringLiteral(" 1.3.01") + QChar(0) + QLatin1Char(' ');
    EXPECT_TRUE(FrmMvVentasTotales::EsBiendeUso(vb::Variant(cuenta), acumulada, ejercicio));
    EXPECT_EQ(acumulada, QStringLiteral("1.3.91"));
    EXPECT_EQ(ejercicio, QStringLiteral("5.4.01"));

    // An account that is no fixed asset; a code with an apostrophe is only a value.
    EXPECT_FALSE(FrmMvVentasTotales::EsBiendeUso(vb::Variant(QStringLiteral("1.1.91")), acumulada, ejercicio));
    EXPECT_EQ(acumulada, QString());
    EXPECT_FALSE(FrmMvVentasTotales::EsBiendeUso(vb::Variant(QStringLiteral("1' OR '1'='1")), acumulada, ejercicio));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(AyudasTotales, AReceiptIsNumberedInAHostWithTheFourFields)
{
    std::vector<std::unique_ptr<QLineEdit>> cajas;
    QList<QLineEdit*> campos;
    for (const char* dataField : {"CABCUENTA", "sucursal", "Numero", "LETRA"}) {
        cajas.push_back(std::make_unique<QLineEdit>());
        cajas.back()->setProperty("DataField", QString::fromLatin1(dataField));
        cajas.back()->setProperty("Index", int(campos.size()));
        campos.append(cajas.back().get());
    }
    // A receipt book with letters A and B; a registered customer of a
    // registered company: letter A.
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, "
        "A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA) "
        "VALUES ('CB', 1, 'RECIBO', 'VENTAS', 'S', 'A,B', 0, 0, 2, 41, 1, 99999999, 2, 7, 1, 99999999)"));
    campos[0]->setText(QStringLiteral("A001"));
    QString sucursal;
    QString numero;
    QString letra = QStringLiteral("A");
    bool modifica = false;
    Obtener_Nro_Comprobante(QStringLiteral("CB"), sucursal, numero, letra, modifica, true);
    FrmMvVentasTotales::AsignarNumeroComprobante(campos);
    EXPECT_EQ(gCondicionIvaUN, QStringLiteral("1"));
    EXPECT_EQ(campos[1]->text(), vb::Format(vb::Variant(qint32(gFunciones->ValorEntero(vb::Variant(sucursal)))),
                                            QStringLiteral("0000")));
    EXPECT_EQ(campos[2]->text(), vb::Format(vb::Variant(qint32(gFunciones->ValorEntero(vb::Variant(numero)))),
                                            QStringLiteral("00000000")));
    EXPECT_EQ(campos[1]->text(), QStringLiteral("0002"));
    EXPECT_EQ(campos[2]->text().size(), 8);
    EXPECT_NE(campos[2]->text(), QStringLiteral("00000000"));
    EXPECT_EQ(campos[3]->text(), QStringLiteral("A"));

    // Without one of the four fields nothing is read or written.
    for (QLineEdit* c : campos)
        c->setText(QStringLiteral("x"));
    FrmMvVentasTotales::AsignarNumeroComprobante(campos.mid(0, 3));
    for (QLineEdit* c : campos)
        EXPECT_EQ(c->text(), QStringLiteral("x"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(AyudasTotales, TheWindowItselfIsNoHostForTheNumbering)
{
    v().pNetoGravado = 1000;
    v().pAlicIVA = QStringLiteral("21");
    QStringList antes;
    for (QLineEdit* c : v().Controles().TxtFields)
        antes.append(c->text());
    v().AsignarNumeroComprobante();
    QStringList despues;
    for (QLineEdit* c : v().Controles().TxtFields)
        despues.append(c->text());
    EXPECT_EQ(despues, antes);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}
