// A document's balance is one figure wherever the operator reads it: the
// customers' account statement of a trip prints, for each document, the
// balance whose payment state the trip window shows (a document shown paid
// is never printed owing), and that balance is the document's amount less
// what collection receipts applied to it, as the demo's rows hold it.

#include "prueba_impresion_viaje.h"

#include "data/estado_inicio.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <optional>

using namespace impresion_viaje;

namespace {

// The kinds of sales documents that carry a customer balance, and those of
// them that are credits against the customer.
const QString kConSaldo = QStringLiteral("'FC', 'ND', 'NC', 'TK', 'TKFC', 'FP', 'NDFP', 'NCFP'");
bool EsCredito(const QString& tc) { return tc == QLatin1String("NC") || tc == QLatin1String("NCFP"); }

// The collection receipts: what they apply to a document pays it.
const QString kCobranzas = QStringLiteral("'CB', 'CBCT', 'CBFP'");

// An amount in cents, from the statement's text ("-48.000,50") or the
// database's ("-48000.5").
qint64 CentavosImpresos(QString texto)
{
    texto.remove(u'.').replace(u',', u'.');
    return qRound64(texto.toDouble() * 100);
}
qint64 Centavos(const QString& texto) { return qRound64(texto.toDouble() * 100); }
// Cents as an amount, for the failure messages.
QString Pesos(qint64 centavos) { return QString::number(double(centavos) / 100, 'f', 2); }

// The state the trip lists give a document of this balance and amount.
QString EstadoDePago(qint64 saldo, qint64 importe)
{
    return saldo <= 0 ? QStringLiteral("PAGO") : saldo != importe ? QStringLiteral("PAGO PARCIAL") : QStringLiteral("IMPAGO");
}

struct Renglon {
    QString cliente;
    qint64 total = 0;
    qint64 saldo = 0;
};

// The statement as printed: its documents ("FC 000100000090A") with their
// customer, total and balance; each customer's printed balance; the grand
// total.
struct Estado {
    std::map<QString, Renglon> documentos;
    std::map<QString, qint64> porCliente;
    std::optional<qint64> general;
    QStringList ajenos;  // lines read as none of these
};

Estado LeeEstado(const QStringList& renglones)
{
    static const QRegularExpression kDocumento(
        QStringLiteral(R"(^([A-Z]{2,4}) (\d{12}[A-Z]) .* (-?[\d.]+,\d\d) (-?[\d.]+,\d\d)$)"));
    static const QRegularExpression kImporte(QStringLiteral(R"(^(Saldo del cliente|Total general) (-?[\d.]+,\d\d)$)"));
    Estado e;
    QString cliente;
    for (const QString& l : renglones) {
        if (l.startsWith(QLatin1String("Cliente: "))) {
            cliente = l.section(u' ', 1, 1);
            continue;
        }
        if (const auto m = kDocumento.match(l); m.hasMatch()) {
            const QString clave = m.captured(1) + u' ' + m.captured(2);
            if (e.documentos.count(clave))
                e.ajenos << QStringLiteral("repetido: ") + l;
            e.documentos[clave] = {cliente, CentavosImpresos(m.captured(3)), CentavosImpresos(m.captured(4))};
            continue;
        }
        if (const auto m = kImporte.match(l); m.hasMatch()) {
            if (m.captured(1) == QLatin1String("Total general"))
                e.general = CentavosImpresos(m.captured(2));
            else if (e.porCliente.count(cliente))
                e.ajenos << QStringLiteral("otro saldo del cliente: ") + l;
            else
                e.porCliente[cliente] = CentavosImpresos(m.captured(2));
        }
    }
    return e;
}

class SaldosDeLaCuentaCorriente : public ReportesDelViaje {
protected:
    // The payment state the window shows of each document it lists: the
    // pending pool of a new trip and the list of each stored trip.
    QHash<QString, QString> EstadosDeLaVentana(const QStringList& viajes)
    {
        QHash<QString, QString> estados;
        auto anota = [&](ListaDocumentos* lista, int columna) {
            for (long i = 1; i <= lista->ListItems().Count(); ++i) {
                const ElementoLista f = lista->ListItems(i);
                const QString id = f.SubItems(2);
                if (id.size() != 13)  // a partial delivery: its document's row says it
                    continue;
                const QString clave = f.SubItems(1).trimmed() + u' ' + id;
                const QString estado = f.SubItems(columna);
                EXPECT_EQ(estados.value(clave, estado), estado) << clave.toStdString();
                estados.insert(clave, estado);
            }
        };
        gUnidadNegocio = QStringLiteral("   1");
        frmReparto& v = Carga();
        v.CargarCPTE();
        EXPECT_GT(v.ListView1->ListItems().Count(), 10);
        anota(v.ListView1, 16);
        for (const QString& viaje : viajes) {
            // A finalised trip says so as it is shown.
            const bool finalizado = base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE TC = 'VJ' AND "
                                                                "IDCOMPROBANTE = '%1' AND FECHA_FINALIZACION IS NOT NULL")
                                                     .arg(viaje)).toInt() > 0;
            mensajes_.esperaMensajes(finalizado ? 1 : 0);
            frmReparto& m = Muestra(QString::number(viaje.mid(4, 8).toInt()));
            mensajes_.verificaSinPendientes();
            EXPECT_GT(m.ListView1->ListItems().Count(), 0) << viaje.toStdString();
            anota(m.ListView1, 18);
        }
        return estados;
    }

    // Plain SQL over the documents and their receipts: the open documents
    // of the trip's customers, "FC 000100000080A" -> customer, total and
    // balance as the statement prints them (credits negative).
    std::map<QString, Renglon> Oraculo(const QString& viaje)
    {
        std::map<QString, Renglon> r;
        const QStringList filas = base_->filas(
            QStringLiteral("SELECT C.CUENTA, C.TC, C.IDCOMPROBANTE, C.IMPORTE, "
                           "C.IMPORTE - ISNULL((SELECT SUM(A.IMPORTE) FROM MV_APLICACION A WHERE A.TC IN (%1) "
                           "AND A.TCO_ORIGEN = C.TC AND A.IDCOMPROBANTE_ORIGEN = C.IDCOMPROBANTE), 0) "
                           "FROM V_MV_CPTE C WHERE C.IDCOMPLEMENTO = 0 AND C.ANULADA = 0 AND C.TC IN (%2) "
                           "AND C.CUENTA IN (SELECT CUENTA FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%3')")
                .arg(kCobranzas, kConSaldo, viaje));
        for (const QString& fila : filas) {
            const QStringList c = fila.split(u'\t');
            const int signo = EsCredito(c[1]) ? -1 : 1;
            const qint64 saldo = Centavos(c[4]);
            if (saldo != 0)
                r[c[1] + u' ' + c[2]] = {c[0], signo * Centavos(c[3]), signo * saldo};
        }
        return r;
    }
};

// Every stored trip with documents: its statement run to a PDF and read
// back lists each document of its customers that the receipts leave owing,
// with that balance; each document the window lists carries the state its
// printed balance gives (shown paid: not printed); each customer's balance
// and the grand total add up the printed rows.
TEST_F(SaldosDeLaCuentaCorriente, CadaViajeImprimeLosSaldosQueMuestraLaVentana)
{
    const QStringList viajes = base_->filas(QStringLiteral(
        "SELECT DISTINCT V.IDCOMPROBANTE FROM MV_VIAJES V INNER JOIN MV_APLICACION A ON A.TC = 'VJ' "
        "AND A.IDCOMPROBANTE = V.IDCOMPROBANTE WHERE V.TC = 'VJ' ORDER BY V.IDCOMPROBANTE"));
    ASSERT_GE(viajes.size(), 2);
    const QHash<QString, QString> ventana = EstadosDeLaVentana(viajes);
    int vistosEnLaVentana = 0, impresos = 0;
    for (const QString& viaje : viajes) {
        SCOPED_TRACE(viaje.toStdString());
        const QStringList renglones =
            APdf(QStringLiteral("V_MV_VIAJE_MODCTACTE"), QStringLiteral("{VT_VIAJESCTA.NRO_VIAJE} = '%1'").arg(viaje), QString());
        const Estado e = LeeEstado(renglones);
        EXPECT_EQ(e.ajenos, QStringList());
        const std::map<QString, Renglon> oraculo = Oraculo(viaje);
        ASSERT_FALSE(oraculo.empty());

        QStringList distintos;
        for (const auto& [clave, o] : oraculo) {
            const auto it = e.documentos.find(clave);
            if (it == e.documentos.end())
                distintos << QStringLiteral("falta %1 %2 %3").arg(o.cliente, clave, Pesos(o.saldo));
            else if (it->second.cliente != o.cliente || it->second.total != o.total || it->second.saldo != o.saldo)
                distintos << QStringLiteral("%1: impreso %2 %3 %4, debe %5 %6 %7")
                                 .arg(clave, it->second.cliente, Pesos(it->second.total), Pesos(it->second.saldo), o.cliente,
                                      Pesos(o.total), Pesos(o.saldo));
        }
        for (const auto& [clave, d] : e.documentos)
            if (!oraculo.count(clave))
                distintos << QStringLiteral("sobra %1 %2 %3").arg(d.cliente, clave, Pesos(d.saldo));
        EXPECT_EQ(distintos, QStringList()) << renglones.join(u'\n').toStdString();

        // What the window shows of each document of these customers.
        std::map<QString, qint64> sumas;
        qint64 general = 0;
        for (const auto& [clave, d] : e.documentos) {
            sumas[d.cliente] += d.saldo;
            general += d.saldo;
        }
        for (const QString& fila : base_->filas(QStringLiteral(
                 "SELECT C.TC, C.IDCOMPROBANTE, C.IMPORTE FROM V_MV_CPTE C WHERE C.IDCOMPLEMENTO = 0 AND C.ANULADA = 0 "
                 "AND C.TC IN (%1) AND C.CUENTA IN (SELECT CUENTA FROM MV_APLICACION WHERE TC = 'VJ' AND "
                 "IDCOMPROBANTE = '%2')").arg(kConSaldo, viaje))) {
            const QStringList c = fila.split(u'\t');
            const QString clave = c[0] + u' ' + c[1];
            if (!ventana.contains(clave))
                continue;
            ++vistosEnLaVentana;
            const auto it = e.documentos.find(clave);
            const int signo = EsCredito(c[0]) ? -1 : 1;
            const qint64 impreso = it == e.documentos.end() ? 0 : signo * it->second.saldo;
            EXPECT_EQ(ventana.value(clave), EstadoDePago(impreso, Centavos(c[2])))
                << clave.toStdString() << " impreso con saldo " << Pesos(impreso).toStdString();
        }
        impresos += int(e.documentos.size());
        for (const auto& [cliente, suma] : sumas)
            EXPECT_EQ(e.porCliente.count(cliente) ? e.porCliente.at(cliente) : -1, suma) << cliente.toStdString();
        EXPECT_EQ(e.porCliente.size(), sumas.size());
        EXPECT_EQ(e.general.value_or(-1), general);
    }
    // The trips' own documents are among those compared with the window.
    EXPECT_GE(vistosEnLaVentana, int(viajes.size()) * 2);
    EXPECT_GT(impresos, 0);
}

// The demo's balance rows say what its collection receipts say: over every
// sales document that carries a balance, its balance rows (none: nothing
// owed, as the trip lists read it) add up to its amount less what receipts
// applied to it; its instalments add up to its amount; no balance row or
// receipt names a document that is not there.
TEST(SaldosDeLaDemo, CadaSaldoEsElImporteMenosLasCobranzas)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("SALDOSDEMO"));
    const QStringList documentos = base.filas(QStringLiteral(
        "SELECT TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, IMPORTE FROM V_MV_CPTE "
        "WHERE IDCOMPLEMENTO = 0 AND ANULADA = 0 AND TC IN (%1) ORDER BY TC, IDCOMPROBANTE").arg(kConSaldo));
    ASSERT_GT(documentos.size(), 30);
    QStringList distintos;
    int conFilas = 0;
    for (const QString& d : documentos) {
        const QStringList c = d.split(u'\t');
        const QStringList cobrado = base.filas(QStringLiteral(
            "SELECT IMPORTE FROM MV_APLICACION WHERE TC IN (%1) AND TCO_ORIGEN = '%2' AND IDCOMPROBANTE_ORIGEN = '%3'")
                                                   .arg(kCobranzas, c[0], c[1]));
        qint64 debe = Centavos(c[5]);
        for (const QString& importe : cobrado)
            debe -= Centavos(importe);
        const QStringList cuotas = base.filas(QStringLiteral(
            "SELECT importe, saldo FROM VE_CPTES_SALDOS_TODOS WHERE tc = '%1' AND sucursal = '%2' AND numero = '%3' "
            "AND letra = '%4'").arg(c[0], c[2], c[3], c[4]));
        qint64 saldo = 0, importe = 0;
        for (const QString& cuota : cuotas) {
            importe += Centavos(cuota.section(u'\t', 0, 0));
            saldo += Centavos(cuota.section(u'\t', 1, 1));
        }
        if (saldo != debe)
            distintos << QStringLiteral("%1 %2: saldo %3, importe menos cobranzas %4").arg(c[0], c[1], Pesos(saldo), Pesos(debe));
        if (!cuotas.isEmpty()) {
            ++conFilas;
            if (importe != Centavos(c[5]))
                distintos << QStringLiteral("%1 %2: cuotas por %3 de %4").arg(c[0], c[1], Pesos(importe), Pesos(Centavos(c[5])));
        }
    }
    EXPECT_EQ(distintos, QStringList());
    EXPECT_GT(conFilas, 20);
    EXPECT_EQ(base.filas(QStringLiteral(
                  "SELECT S.tc, S.sucursal, S.numero, S.letra FROM VE_CPTES_SALDOS_TODOS S WHERE NOT EXISTS (SELECT 1 "
                  "FROM V_MV_CPTE C WHERE C.TC = S.tc AND C.SUCURSAL = S.sucursal AND C.NUMERO = S.numero AND "
                  "C.LETRA = S.letra AND C.IDCOMPLEMENTO = 0 AND C.ANULADA = 0 AND C.TC IN (%1))").arg(kConSaldo)),
              QStringList());
    EXPECT_EQ(base.filas(QStringLiteral(
                  "SELECT A.TC, A.IDCOMPROBANTE, A.TCO_ORIGEN, A.IDCOMPROBANTE_ORIGEN FROM MV_APLICACION A WHERE A.TC IN "
                  "(%1) AND NOT EXISTS (SELECT 1 FROM V_MV_CPTE C WHERE C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = "
                  "A.IDCOMPROBANTE_ORIGEN AND C.IDCOMPLEMENTO = 0 AND C.ANULADA = 0 AND C.TC IN (%2))")
                  .arg(kCobranzas, kConSaldo)),
              QStringList());
}

// Each collection receipt of the demo is one customer's: its applications
// carry one account, every document it applies is that customer's, and
// the customer its entry credits is that one too.
TEST(SaldosDeLaDemo, CadaCobranzaAplicaDocumentosDeSuCliente)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("COBRANZASDEMO"));
    const QStringList aplicaciones = base.filas(QStringLiteral(
        "SELECT A.TC, A.IDCOMPROBANTE, A.CUENTA, A.TCO_ORIGEN, A.IDCOMPROBANTE_ORIGEN, ISNULL(C.CUENTA, 'NULL') "
        "FROM MV_APLICACION A LEFT JOIN V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = "
        "A.IDCOMPROBANTE_ORIGEN AND C.IDCOMPLEMENTO = 0 WHERE A.TC IN (%1) ORDER BY A.TC, A.IDCOMPROBANTE, A.ID")
                                                    .arg(kCobranzas));
    ASSERT_GT(aplicaciones.size(), 20);
    QStringList ajenas;
    QHash<QString, QString> clientes;  // "CB 000100000030X" -> its account
    for (const QString& a : aplicaciones) {
        const QStringList c = a.split(u'\t');
        const QString recibo = c[0] + u' ' + c[1];
        if (clientes.value(recibo, c[2]) != c[2])
            ajenas << QStringLiteral("%1 de %2 y de %3").arg(recibo, clientes.value(recibo), c[2]);
        clientes.insert(recibo, c[2]);
        if (c[5] != c[2])
            ajenas << QStringLiteral("%1 de %2 aplica %3 %4 de %5").arg(recibo, c[2], c[3], c[4], c[5]);
    }
    // The customer line of each receipt's entry.
    for (const QString& e : base.filas(QStringLiteral(
             "SELECT DISTINCT E.TC, E.SUCURSAL + E.NUMERO + E.LETRA, E.Cuenta FROM MV_ASIENTOS E INNER JOIN "
             "VT_CLIENTES K ON K.CODIGO = E.Cuenta WHERE E.TC IN (%1)").arg(kCobranzas))) {
        const QStringList c = e.split(u'\t');
        const QString recibo = c[0] + u' ' + c[1];
        if (clientes.contains(recibo) && clientes.value(recibo) != c[2])
            ajenas << QStringLiteral("%1 de %2 acredita a %3").arg(recibo, clientes.value(recibo), c[2]);
    }
    EXPECT_EQ(ajenas, QStringList());
    EXPECT_GE(clientes.size(), 10);
}

} // namespace
