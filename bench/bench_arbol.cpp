// bench_arbol: the tree lookup window building a large automatic tree.
//
// Fills a table with N codes (10,000 unless given) nested three levels deep
// (two-digit steps: "07", "0712", "071203"), in code order, then times the
// window (not shown) building the tree of "SELECT code, description" over
// it; the best of three rounds counts.
//
//   bench_arbol [codes]

#include "base_bench.h"

#include "lookup/lib_frmcons3tree.h"
#include "lookup/modelo_arbol.h"

#include "data/db_dll.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/vb/error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

namespace {

// Builds the codes depth first, each parent just before its children, which is also their text
// order. Each two-digit root brings 1 + 20 + 20 * 25 = 521 codes, so 10,000 stop at "200421" and
// the loops end at 99 * 521 = 51,579 however many are asked for. Zero or less gives an empty list.
QStringList Codigos(int cantidad)
{
    QStringList codigos;
    // The zero padding keeps text order equal to numeric order: "02" sorts before "10", where "2"
    // would not.
    const auto dos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    for (int a = 1; a <= 99 && codigos.size() < cantidad; ++a) {
        codigos << dos(a);
        for (int b = 1; b <= 20 && codigos.size() < cantidad; ++b) {
            codigos << dos(a) + dos(b);
            for (int c = 1; c <= 25 && codigos.size() < cantidad; ++c)
                codigos << dos(a) + dos(b) + dos(c);
        }
    }
    return codigos;
}

void Llena(const QString& ruta, const QStringList& codigos)
{
    ado::Connection cnn;
    cnn.Open(ado::CadenaBaseEmbebida(ruta));
    cnn.Execute(QStringLiteral("CREATE TABLE BENCH_ARBOL (Codigo varchar(20) PRIMARY KEY, Descripcion varchar(50))"));
    // One transaction for all the rows, so that SQLite does not commit after each INSERT.
    cnn.BeginTrans();
    // A single arg() fills both %1, so code 0712 is described as "NODO 0712".
    for (const QString& c : codigos)
        cnn.Execute(QStringLiteral("INSERT INTO BENCH_ARBOL (Codigo, Descripcion) VALUES ('%1', 'NODO %1')").arg(c));
    cnn.CommitTrans();
    cnn.Close();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    PreparaBench(dir);
    QApplication app(argc, argv);
    const int cantidad = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    try {
        const QStringList codigos = Codigos(cantidad);
        AbreBaseBench(dir, [&](const QString& ruta) { Llena(ruta, codigos); });

        // Starts at the largest value so that the first round always replaces it.
        qint64 mejor = std::numeric_limits<qint64>::max();
        int nodos = 0;
        for (int ronda = 0; ronda < 3; ++ronda) {
            QElapsedTimer reloj;
            reloj.start();
            Lib_FrmCons3Tree& w = *gLib_FrmCons3Tree;
            w.sql = QStringLiteral("SELECT Codigo, Descripcion FROM BENCH_ARBOL ORDER BY Codigo");
            w.Carga();
            // Read before the nodes are counted and the window released, so neither is timed.
            mejor = qMin(mejor, reloj.elapsed());
            nodos = w.Nodos->Cantidad();
            gLib_FrmCons3Tree.Libera();
        }
        // Prints the size of the list, which can be smaller than the number asked for.
        std::printf("%d codes: tree of %d nodes built in %lld ms\n", int(codigos.size()), nodos,
                    static_cast<long long>(mejor));
        LiberaInstanciasDB();
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
    return 0;
}
