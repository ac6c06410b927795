// A receipt prints, beside each document it settles, the balance whose
// payment state the trip window's lists show: what the document's balance
// rows add up to (none: nothing owed), whatever else names the document.

#include "printing/genera_auxiliar_recibo.h"

#include "entorno_impresion.h"

#include "data/estado_inicio.h"
#include "startup/configuracion.h"
#include "support/mensajes_guionados.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// An amount in cents, from a print column ("50000,00", "0") or from the
// database's rows ("575.12").
qint64 Centavos(QString texto) { return qRound64(texto.replace(u',', u'.').toDouble() * 100); }
// From a formula's amount, thousands marked ("1.100,00").
qint64 CentavosConMiles(QString texto) { return Centavos(texto.remove(u'.')); }
QString Pesos(qint64 centavos) { return QString::number(double(centavos) / 100, 'f', 2); }

class SaldosDeLosRecibos : public PruebaImpresion {
protected:
    void SetUp() override
    {
        PruebaImpresion::SetUp();
        claveAnterior_ = gClaveEstacion;
        gClaveEstacion = QStringLiteral("caja1|juan");
    }
    void TearDown() override
    {
        gClaveEstacion = claveAnterior_;
        MensajesGuionados::instancia().verificaSinPendientes();
        PruebaImpresion::TearDown();
    }

    // Plain SQL over the balance rows, as the trip lists add them up.
    qint64 SaldoDeLaLista(const QString& tc, const QString& id)
    {
        return Centavos(base_->valor(QStringLiteral("SELECT ISNULL(SUM(saldo), 0) FROM VE_CPTES_SALDOS_TODOS WHERE "
                                                    "tc = '%1' AND sucursal = '%2' AND numero = '%3' AND letra = '%4'")
                                         .arg(tc, id.left(4), id.mid(4, 8), id.mid(12, 1)))
                            .toString());
    }

    // The receipt printed as the mail check prints it (no account, the
    // site's copies and lines): its first copy's applied documents
    // ("FC-000100000101A") with the balance printed beside each; a document
    // printed twice is named in `repetidos`.
    std::map<QString, QString> Imprime(const QString& tc, const QString& id, QStringList& repetidos)
    {
        formulas_ = QStringList{QString()};
        GeneraAuxiliarRecibo_PagoCobranza(tc, id.left(4), id.mid(4, 8), id.mid(12, 1), QString(), formulas_,
                                          Cfg(QStringLiteral("CobranzasCopiasPorPagina")).toLong(),
                                          Cfg(QStringLiteral("CobranzasItems")).toLong());
        std::map<QString, QString> r;
        for (const QString& fila : base_->filas(QStringLiteral(
                 "SELECT COLUMNA2, ISNULL(COLUMNA11, 'NULL') FROM AUX_MV_CPTE WHERE USUARIO = 'caja1|juan' AND "
                 "TIPO = '1' AND COLUMNA2 IS NOT NULL ORDER BY ID"))) {
            const QString documento = fila.section(u'\t', 0, 0);
            if (r.count(documento))
                repetidos << tc + u' ' + id + QStringLiteral(": ") + documento;
            r[documento] = fila.section(u'\t', 1, 1);
        }
        return r;
    }
    // The amount of the formula `nombre` ("Prm_ImporteSaldo = '1.100,00'").
    QString Formula(const QString& nombre) const
    {
        for (const QString& f : formulas_)
            if (f.startsWith(nombre + QStringLiteral(" = '")))
                return f.section(u'\'', 1, 1);
        return QStringLiteral("(sin formula)");
    }

    QStringList formulas_;
    QString claveAnterior_;
};

// Every collection receipt of the demo printed and read back: each document
// it applies is printed once, with the balance its balance rows give (the
// figure whose payment state the trip window shows: FC 000100000090A is
// "PAGO" there), and the receipt's balance total adds those up.
TEST_F(SaldosDeLosRecibos, CadaReciboDelDemoImprimeElSaldoDeLaLista)
{
    const QStringList recibos = base_->filas(QStringLiteral(
        "SELECT DISTINCT TC, IDCOMPROBANTE FROM MV_APLICACION WHERE TC IN ('CB', 'CBCT', 'CBFP') ORDER BY TC, "
        "IDCOMPROBANTE"));
    ASSERT_GE(recibos.size(), 10);
    QStringList distintos;
    int comparados = 0;
    for (const QString& recibo : recibos) {
        const QString tc = recibo.section(u'\t', 0, 0), id = recibo.section(u'\t', 1, 1);
        const std::map<QString, QString> impresos = Imprime(tc, id, distintos);
        qint64 total = 0;
        QStringList vistos;
        for (const QString& aplicado : base_->filas(QStringLiteral(
                 "SELECT DISTINCT TCO_ORIGEN, IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC_PRINT = '%1' AND "
                 "IDCOMPROBANTE_PRINT = '%2' ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN").arg(tc, id))) {
            const QString tco = aplicado.section(u'\t', 0, 0), origen = aplicado.section(u'\t', 1, 1);
            const QString documento = tco + u'-' + origen;
            vistos << documento;
            const qint64 lista = SaldoDeLaLista(tco, origen);
            total += lista;
            const auto it = impresos.find(documento);
            if (it == impresos.end())
                distintos << QStringLiteral("%1 %2: falta %3").arg(tc, id, documento);
            else if (Centavos(it->second) != lista)
                distintos << QStringLiteral("%1 %2: %3 impreso con saldo %4, la lista %5")
                                 .arg(tc, id, documento, it->second, Pesos(lista));
            else
                ++comparados;
        }
        for (const auto& [documento, saldo] : impresos)
            if (!vistos.contains(documento))
                distintos << QStringLiteral("%1 %2: sobra %3 %4").arg(tc, id, documento, saldo);
        if (!impresos.empty() && CentavosConMiles(Formula(QStringLiteral("Prm_ImporteSaldo"))) != total)
            distintos << QStringLiteral("%1 %2: Prm_ImporteSaldo %3, la lista %4")
                             .arg(tc, id, Formula(QStringLiteral("Prm_ImporteSaldo")), Pesos(total));
    }
    EXPECT_EQ(distintos, QStringList());
    EXPECT_GE(comparados, 25);
}

// The balance rows are the one figure: instalments add up, a document
// without a row owes nothing, and neither the trip's link of the whole
// amount nor what this or another receipt applied changes what is printed.
TEST_F(SaldosDeLosRecibos, ElSaldoImpresoEsElDeLasFilasDeSaldo)
{
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, IMPORTE, CUENTA, ANULADA) VALUES "
        "('FC', '000900000911A', '0009', '00000911', 'A', '2026-03-01', 1000, 'A001', 0), "
        "('FC', '000900000912A', '0009', '00000912', 'A', '2026-03-02', 800, 'A001', 0), "
        "('FC', '000900000913A', '0009', '00000913', 'A', '2026-03-03', 700, 'A001', 0)"));
    base_->ejecuta(QStringLiteral(
        "INSERT INTO VE_CPTES_SALDOS_TODOS (tc, sucursal, numero, letra, cuota, importe, saldo) VALUES "
        "('FC', '0009', '00000911', 'A', 1, 600, 300), ('FC', '0009', '00000911', 'A', 2, 400, 200), "
        "('FC', '0009', '00000913', 'A', 1, 700, 600), ('FC', '0009', '00000913', 'B', 1, 90, 90), "
        "('FC', '0009', '00000914', 'A', 1, 50, 50)"));
    struct Aplicacion {
        const char* tc;
        const char* comprobante;
        const char* factura;
        const char* importe;
    };
    const QString recibo = QStringLiteral("000100000077C");
    for (const Aplicacion& a : {Aplicacion{"CB", "000100000077C", "000900000911A", "500"},
                                Aplicacion{"VJ", "000100000009X", "000900000911A", "1000"},
                                Aplicacion{"CB", "000100000077C", "000900000912A", "300"},
                                Aplicacion{"CB", "000100000078C", "000900000912A", "500"},
                                Aplicacion{"VJ", "000100000009X", "000900000912A", "800"},
                                Aplicacion{"CB", "000100000077C", "000900000913A", "100"}}) {
        const QString factura = QLatin1String(a.factura), comprobante = QLatin1String(a.comprobante);
        base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                      "TC_PRINT, IDCOMPROBANTE_PRINT, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                                      "LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('A001', '%1', '%2', '%3', "
                                      "'%4', '%5', '%1', '%5', 'FC', '%6', '%7', '%8', '%9', %10)")
                           .arg(QLatin1String(a.tc), comprobante.left(4), comprobante.mid(4, 8),
                                comprobante.right(1), comprobante, factura.left(4), factura.mid(4, 8),
                                factura.right(1), factura)
                           .arg(QLatin1String(a.importe)));
    }
    QStringList repetidos;
    const std::map<QString, QString> impresos = Imprime(QStringLiteral("CB"), recibo, repetidos);
    EXPECT_EQ(repetidos, QStringList());
    EXPECT_EQ(impresos, (std::map<QString, QString>{{QStringLiteral("FC-000900000911A"), QStringLiteral("500,00")},
                                                    {QStringLiteral("FC-000900000912A"), QStringLiteral("0,00")},
                                                    {QStringLiteral("FC-000900000913A"), QStringLiteral("600,00")}}));
    EXPECT_EQ(Formula(QStringLiteral("Prm_ImporteSaldo")), QStringLiteral("1.100,00"));
}

} // namespace
