// bench_numeracion: what taking a document number from its books costs when
// many numbers past the book's counter are already stored.
//
// Makes a fresh embedded database from db/ (schema and demo) and stores N
// consumption movements ("PE", two stock rows each, with their used-number
// rows) under the PE book's numbers 1 to N, its counter left at 1: a book
// whose counter lags behind its stored numbers, as another program or an
// older version leaves it. Then times the numbering of a kit's consumption
// (ClaveDelTalonario of "PE" on V_MV_STOCK, the demo's business unit), the
// way every kit document of a trip save asks it, in two states of the book:
// - used up: its range ends at N, so the answer is no number and the books'
//   reason;
// - one number left: its range ends at N + 1, so the answer is N + 1;
// - used up again, one of its numbers stored with no used-number row (as
//   another program may store it): the one state in which every used
//   number of the book is read.
// Prints, for each, the median wall and processor time of one numbering over
// R calls, and the statements it handed the data layer (reads and others).
//
//   bench_numeracion [stored numbers] [calls]
//
// Defaults: 20000 30.

#include "abre_base_viajes.h"
#include "documents/numeracion.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The data layer counting the statements it is asked to run: the reads it
// opens and the statements it executes.
class CuentaSentencias : public DB_Dll {
public:
    long sentencias = 0;

protected:
    QString SS_TSinonimos(const QString& sql) override
    {
        ++sentencias;
        return DB_Dll::SS_TSinonimos(sql);
    }
    void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS) override
    {
        ++sentencias;
        DB_Dll::EjecutaEnConexion(texto, registros, LRCS);
    }
};
CuentaSentencias* cuenta = nullptr;

// N consumption movements under the PE book's numbers 1..N, the counter at 1,
// written through the program's own connection layer.
void Llena(const QString& ruta, int guardados)
{
    ado::Connection cnn;
    cnn.Open(ado::CadenaBaseEmbebida(ruta));
    cnn.BeginTrans();
    for (int desde = 1; desde <= guardados; desde += 250) {
        QStringList stock, control;
        for (int n = desde; n < desde + 250 && n <= guardados; ++n) {
            const QString numero = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
            for (int secuencia = 1; secuencia <= 2; ++secuencia)
                stock << QStringLiteral("('PE', '0001%1X', 0, %2, '   1', '1002', -1)").arg(numero).arg(secuencia);
            control << QStringLiteral("('PE', '0001', '%1', 'X')").arg(numero);
        }
        cnn.Execute(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdDeposito, "
                                   "IdArticulo, Cantidad) VALUES ")
                    + stock.join(QStringLiteral(", ")));
        cnn.Execute(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ")
                    + control.join(QStringLiteral(", ")));
    }
    cnn.Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 1, X_NRO_DESDE = 1 WHERE CODIGO = 'PE'"));
    cnn.CommitTrans();
    cnn.Close();
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// R numberings of the kit consumption with the book's range ending at `hasta`.
void Mide(const char* nombre, int hasta, int llamadas)
{
    gDB->gCnn.Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_HASTA = %1 WHERE CODIGO = 'PE'").arg(hasta));
    std::vector<double> pared, cpu;
    QString clave, motivo;
    const long antes = cuenta->sentencias;
    for (int i = 0; i < llamadas; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        const std::clock_t p0 = std::clock();
        QString sucursal = QStringLiteral("0001");
        QString letra = QStringLiteral("X");
        clave = ClaveDelTalonario(QStringLiteral("PE"), sucursal, letra, QStringLiteral("V_MV_STOCK"), motivo,
                                  gUnidadNegocio);
        cpu.push_back(1000.0 * double(std::clock() - p0) / double(CLOCKS_PER_SEC));
        pared.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    std::printf("%-26s %9.2f ms wall %9.2f ms cpu %6.1f statements  -> %s\n", nombre, Mediana(pared), Mediana(cpu),
                double(cuenta->sentencias - antes) / llamadas,
                clave.isEmpty() ? qPrintable(motivo.left(60)) : qPrintable(clave));
}

} // namespace

int main(int argc, char** argv)
{
    const int guardados = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int llamadas = argc > 2 ? std::atoi(argv[2]) : 30;
    QTemporaryDir home;
    AplicacionDeViajes aplicacion(home, argc, argv);
    const QString ruta = home.filePath(QStringLiteral("NUMERACION.db"));
    ado::CreaBaseEmbebida(ruta, QStringLiteral(REPARTO_SOURCE_DIR "/db"), false);
    Llena(ruta, guardados);
    auto propia = std::make_unique<CuentaSentencias>();
    cuenta = propia.get();
    gDB.Instala(std::move(propia));
    AbreBaseDeViajes(ruta);
    std::printf("PE book with its counter at 1 and numbers 1..%d stored; one numbering, median of %d:\n", guardados,
                llamadas);
    Mide("used up", guardados, llamadas);
    Mide("one number left", guardados + 1, llamadas);
    // A number stored by another program, with no used-number row: the
    // numbering has to read every used number of the book to know it full.
    gDB->gCnn.Execute(QStringLiteral("DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'PE' AND NUMERO = '%1'")
                          .arg(guardados / 2, 8, 10, QLatin1Char('0')));
    Mide("used up, one unrecorded", guardados, llamadas);
    return 0;
}
