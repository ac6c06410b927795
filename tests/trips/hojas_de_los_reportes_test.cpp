// The trip reports exported as spreadsheets and read back from the file:
// each column heading stands over its field's values, each value a number
// or date cell in the format its report prints it with.

#include "prueba_impresion_viaje.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace impresion_viaje;

namespace {

// What a heading's column holds: the field's text, its number in the
// report's number format, or its day in the report's date format.
enum class Clase { Texto, Numero, Fecha };

struct Columna {
    QString titulo;
    Clase clase = Clase::Texto;
};

// The serial number a spreadsheet gives a day.
QString SerialDelDia(const QDate& dia)
{
    return QString::number(QDate(1899, 12, 30).daysTo(dia));
}

class HojasDeLosReportes : public ReportesDelViaje {
protected:
    // The report run into a spreadsheet by the real component, as
    // ImprimirViaje runs it (the company's name its one title), and its
    // cells read back.
    std::vector<CeldaHoja> AHoja(const QString& reporte, const QString& seleccion)
    {
        return ReportesDelViaje::AHoja(reporte, seleccion, false);
    }

    // Checks the sheet against the rows the report lists (`filas`, one
    // value per column, as the database gives them, in the report's
    // order): the headings on one row; under each, on the row of each
    // listed row (the first column told apart by `clave`), that row's
    // value of its field, typed, in its format; on any other row below
    // the headings, nothing but a total of the column in its format or one
    // of the report's own `rotulos`.
    void VerificaColumnas(const std::vector<CeldaHoja>& celdas, const std::vector<Columna>& columnas,
                          const std::vector<QStringList>& filas, int clave, const QStringList& rotulos)
    {
        std::map<std::pair<int, int>, const CeldaHoja*> porLugar;
        for (const CeldaHoja& c : celdas)
            porLugar[{c.fila, c.columna}] = &c;
        // The headings' row and each heading's column.
        int filaTitulos = -1;
        std::vector<int> lugar(columnas.size(), -1);
        // A heading on the row under the first stands over a field printed
        // on the second line of its band: one row under its row's key.
        std::vector<int> renglon(columnas.size(), 0);
        for (const CeldaHoja& c : celdas)
            if (c.tipo == QStringLiteral("s") && c.valor == columnas.front().titulo && filaTitulos < 0)
                filaTitulos = c.fila;
        ASSERT_GE(filaTitulos, 0) << columnas.front().titulo.toStdString();
        int ultimaTitulos = filaTitulos;
        for (std::size_t i = 0; i < columnas.size(); ++i) {
            for (const CeldaHoja& c : celdas)
                if (c.tipo == QStringLiteral("s") && c.valor == columnas[i].titulo
                    && (c.fila == filaTitulos || c.fila == filaTitulos + 1)) {
                    lugar[i] = c.columna;
                    renglon[i] = c.fila - filaTitulos;
                    ultimaTitulos = std::max(ultimaTitulos, c.fila);
                }
            ASSERT_GE(lugar[i], 0) << columnas[i].titulo.toStdString();
        }

        // The row of each listed row: where its key stands in the key's column.
        std::set<int> filasDeDatos;
        int desde = ultimaTitulos;
        for (const QStringList& fila : filas) {
            SCOPED_TRACE(fila.join(u'|').toStdString());
            int encontrada = -1;
            for (const CeldaHoja& c : celdas)
                if (c.fila > desde && c.columna == lugar[std::size_t(clave)] && c.valor == fila[clave]) {
                    encontrada = c.fila;
                    break;
                }
            ASSERT_GE(encontrada, 0) << "no esta " << fila[clave].toStdString();
            desde = encontrada;
            // A field printed on a second line of its band is on the next row.
            for (std::size_t i = 0; i < columnas.size(); ++i) {
                SCOPED_TRACE(columnas[i].titulo.toStdString());
                const int f = encontrada + renglon[i];
                filasDeDatos.insert(f);
                const auto it = porLugar.find({f, lugar[i]});
                const CeldaHoja* c = it == porLugar.end() ? nullptr : it->second;
                const QString& esperado = fila[int(i)];
                if (esperado.isEmpty()) {
                    EXPECT_EQ(c, nullptr);
                    continue;
                }
                ASSERT_NE(c, nullptr);
                switch (columnas[i].clase) {
                case Clase::Texto:
                    EXPECT_EQ(c->tipo, QStringLiteral("s"));
                    EXPECT_EQ(c->valor, esperado);
                    break;
                case Clase::Numero:
                    EXPECT_EQ(c->tipo, QStringLiteral("n"));
                    EXPECT_NEAR(c->valor.toDouble(), esperado.toDouble(), 1e-9);
                    EXPECT_EQ(c->formato, QStringLiteral("#,##0.00"));
                    break;
                case Clase::Fecha:
                    EXPECT_EQ(c->tipo, QStringLiteral("n"));
                    EXPECT_EQ(c->valor, SerialDelDia(QDate::fromString(esperado.left(10), Qt::ISODate)));
                    EXPECT_EQ(c->formato, QStringLiteral("dd/mm/yyyy"));
                    break;
                }
            }
        }
        // Every other row below the headings.
        for (const CeldaHoja& c : celdas) {
            if (c.fila <= ultimaTitulos || filasDeDatos.count(c.fila))
                continue;
            for (std::size_t i = 0; i < columnas.size(); ++i) {
                if (c.columna != lugar[i])
                    continue;
                SCOPED_TRACE(QStringLiteral("fila %1, %2: %3").arg(c.fila + 1).arg(columnas[i].titulo, c.valor).toStdString());
                if (c.tipo == QStringLiteral("s"))
                    EXPECT_TRUE(rotulos.contains(c.valor));
                else
                    EXPECT_TRUE(columnas[i].clase == Clase::Numero && c.formato == QStringLiteral("#,##0.00"));
            }
        }
    }

    // The value of the cell at the right of the text `rotulo`.
    static const CeldaHoja* Junto(const std::vector<CeldaHoja>& celdas, const QString& rotulo)
    {
        const CeldaHoja* r = nullptr;
        for (const CeldaHoja& c : celdas)
            if (c.valor == rotulo)
                for (const CeldaHoja& d : celdas)
                    if (d.fila == c.fila && d.columna > c.columna && (!r || d.columna < r->columna))
                        r = &d;
        return r;
    }
};

const std::vector<Columna> kColumnasGuia = {
    {QStringLiteral("Tipo")},         {QStringLiteral("Numero")},
    {QStringLiteral("Cuenta")},       {QStringLiteral("Cliente")},
    {QStringLiteral("Bultos"), Clase::Numero}, {QStringLiteral("Kg"), Clase::Numero},
    {QStringLiteral("m3"), Clase::Numero},     {QStringLiteral("Importe"), Clase::Numero},
    {QStringLiteral("Domicilio")},    {QStringLiteral("Localidad")},
};

const char* const kDocumentosGuia =
    "SELECT C.TC, C.IDCOMPROBANTE, C.CUENTA, C.NOMBRE, C.BL, C.KG, C.M3, C.IMPORTE, C.DOMICILIO, C.LOCALIDAD "
    "FROM MV_APLICACION A INNER JOIN V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN "
    "AND C.IDCOMPLEMENTO = CAST(ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') AS int) "
    "WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = '000100000001X' ORDER BY C.CUENTA, C.TC, C.IDCOMPROBANTE";

std::vector<QStringList> Filas(const QStringList& filas)
{
    std::vector<QStringList> r;
    for (const QString& f : filas)
        r.push_back(f.split(u'\t'));
    return r;
}

TEST_F(HojasDeLosReportes, LaGuiaPoneCadaCampoBajoSuTituloConSuFormato)
{
    for (const QString& reporte : {QStringLiteral("V_MV_Viaje"), QStringLiteral("V_MV_Viaje_Mod1")}) {
        SCOPED_TRACE(reporte.toStdString());
        const std::vector<CeldaHoja> celdas = AHoja(reporte, kSeleccionViaje);
        const std::vector<QStringList> documentos = Filas(base_->filas(QString::fromUtf8(kDocumentosGuia)));
        ASSERT_EQ(documentos.size(), 3u);
        VerificaColumnas(celdas, kColumnasGuia, documentos, 1, {QStringLiteral("Comprobantes:")});

        // The trip's date, saved with its time, is the day its field prints.
        const CeldaHoja* fecha = Junto(celdas, QStringLiteral("Fecha:"));
        ASSERT_NE(fecha, nullptr);
        EXPECT_EQ(fecha->tipo, QStringLiteral("n"));
        EXPECT_EQ(fecha->valor, SerialDelDia(QDate::currentDate()));
        EXPECT_EQ(fecha->formato, QStringLiteral("dd/mm/yyyy"));
        // The trip's totals under their columns.
        const CeldaHoja* totales = Junto(celdas, QStringLiteral("Totales del viaje"));
        ASSERT_NE(totales, nullptr);
        std::vector<double> sumas;
        for (const CeldaHoja& c : celdas)
            if (c.fila == totales->fila && c.tipo == QStringLiteral("n") && c.columna >= totales->columna) {
                sumas.push_back(c.valor.toDouble());
                EXPECT_EQ(c.formato, QStringLiteral("#,##0.00"));
            }
        const std::vector<double> esperadas{19, 350, 1.4, 40500};
        ASSERT_EQ(sumas.size(), esperadas.size());
        for (std::size_t i = 0; i < sumas.size(); ++i)
            EXPECT_NEAR(sumas[i], esperadas[i], 1e-9);
    }
}

TEST_F(HojasDeLosReportes, LosConsolidadosPonenCadaArticuloBajoSusTitulos)
{
    base_->ejecuta(QStringLiteral(
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, "
        "IDCOMPLEMENTO_ORIGEN) VALUES ('A001', 'VJ', '0001', '00000001', 'X', 'NP', '000100000001X', '000100000500A', '0')\n"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, DESCRIPCION, IDUNIDAD, "
        "CANTIDAD) VALUES ('NP', '000100000500A', 0, 1, '1002', 'YERBA MATE 1 KG', 'UN', 7)"));
    const std::vector<Columna> columnas = {{QStringLiteral("Articulo")},
                                           {QStringLiteral("Descripcion")},
                                           {QStringLiteral("Unidad")},
                                           {QStringLiteral("Cantidad"), Clase::Numero}};
    const QString articulos = QStringLiteral(
        "SELECT R.IDARTICULO, MAX(R.DESCRIPCION), R.IDUNIDAD, SUM(R.CANTIDAD) FROM MV_APLICACION A "
        "INNER JOIN V_MV_CPTEINSUMOS R ON R.TC = A.TCO_ORIGEN AND R.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN "
        "AND R.IDCOMPLEMENTO = CAST(ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') AS int) "
        "LEFT JOIN V_MA_ARTICULOS M ON M.IdArticulo = R.IDARTICULO "
        "WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = '000100000001X' %1 GROUP BY R.IDARTICULO, R.IDUNIDAD, M.IdFamilia "
        "ORDER BY %2 R.IDARTICULO");
    const struct {
        const char* reporte;
        QString consulta;
        QStringList rotulos;
    } casos[] = {
        {"V_MV_Viaje_consolidado", articulos.arg(QString(), QString()), {QStringLiteral("Articulos:")}},
        {"V_MV_Viaje_consolidado_Mod1", articulos.arg(QString(), QStringLiteral("ISNULL(M.IdFamilia, ''),")),
         {QStringLiteral("Articulos:"), QStringLiteral("Familia:")}},
        {"V_MV_Viaje_consolidadoNP", articulos.arg(QStringLiteral("AND A.TCO_ORIGEN = 'NP'"), QString()),
         {QStringLiteral("Articulos:")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.reporte);
        const std::vector<QStringList> filas = Filas(base_->filas(caso.consulta));
        ASSERT_FALSE(filas.empty());
        VerificaColumnas(AHoja(QString::fromUtf8(caso.reporte), kSeleccionViaje), columnas, filas, 0, caso.rotulos);
    }
}

TEST_F(HojasDeLosReportes, LaCuentaCorrienteDaSusFechasComoDias)
{
    const std::vector<Columna> columnas = {
        {QStringLiteral("Tipo")},   {QStringLiteral("Numero")},
        {QStringLiteral("Fecha"), Clase::Fecha}, {QStringLiteral("Vencimiento"), Clase::Fecha},
        {QStringLiteral("Moneda")}, {QStringLiteral("Total"), Clase::Numero},
        {QStringLiteral("Saldo"), Clase::Numero},
    };
    const std::vector<QStringList> filas = Filas(base_->filas(QStringLiteral(
        "SELECT S.TC, S.IDCOMPROBANTE, S.FECHA, S.VENCIMIENTO, S.MONEDA, S.TOTAL, S.SALDO FROM VT_VIAJESCTA T "
        "INNER JOIN VE_CPTES_SALDOS_TODOS_MONEDA S ON S.CUENTA = T.CUENTA WHERE T.NRO_VIAJE = '000100000001X' "
        "ORDER BY T.CUENTA, S.FECHA, S.IDCOMPROBANTE")));
    ASSERT_GE(filas.size(), 3u);
    // The demo's documents are dated with their time of day: the sheet
    // keeps the day their fields print.
    EXPECT_TRUE(std::all_of(filas.begin(), filas.end(), [](const QStringList& f) {
        return f[2].size() > 10 && f[2].mid(11, 8) != QStringLiteral("00:00:00");
    })) << filas[0].join(u'|').toStdString();
    VerificaColumnas(AHoja(QStringLiteral("V_MV_VIAJE_MODCTACTE"), kSeleccionCuenta), columnas, filas, 1,
                     {QStringLiteral("Cliente:")});
}

// Trips of three-decimal volumes: a total is the decimal the stored
// quantities add up to, as the guide prints it, never a binary sum's
// neighbour; a trip dated before the first day a spreadsheet counts (the
// window takes 01/01/1753) shows its date as the guide prints it.
TEST_F(HojasDeLosReportes, LosTotalesSonLosDecimalesGuardadosYUnaFechaAntiguaEsSuTexto)
{
    const struct {
        const char* numero;
        const char* fecha;
        std::vector<const char*> m3;
        const char* total;     // the sheet's value
        const char* impreso;   // in the PDF
    } viajes[] = {
        {"00000901", "1753-01-01", {"8.216", "9.892", "2.952", "9.94"}, "31", "31,00"},
        {"00000902", "2025-03-14", {"3.715", "34.504", "22.746"}, "60.965", "60,97"},
        // Eighteen documents alike: their binary sum drifts into the fifteenth digit.
        {"00000903", "9999-12-31", std::vector<const char*>(18, "0.544"), "9.792", "9,79"},
    };
    QStringList seleccion;
    int documento = 0;
    for (const auto& v : viajes) {
        const QString viaje = QStringLiteral("0001") + QLatin1String(v.numero) + u'X';
        seleccion << QStringLiteral("{mv_viajes.Idcomprobante} ='%1'").arg(viaje);
        base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, chofer, Nombre_chofer, "
                                      "ANULADO) VALUES ('VJ', '%1', '%2', 'AB123CD', '   1', 'GOMEZ', 0)")
                           .arg(viaje, QLatin1String(v.fecha)));
        for (const char* m3 : v.m3) {
            // The guide lists a trip's documents by account: in this order.
            const QString numero = QStringLiteral("%1").arg(++documento, 8, 10, QLatin1Char('0'));
            const QString cuenta = QStringLiteral("P%1").arg(documento, 3, 10, QLatin1Char('0'));
            base_->ejecuta(QStringLiteral(
                "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, IMPORTE, KG, BL, M3) "
                "VALUES ('RM', '0009%1R', '0009', '%1', 'R', '%2', '%3', 'CLIENTE %3', 100, 1, 1, %4)\n"
                "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, IDCOMPROBANTE, "
                "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('%3', 'VJ', '0001', '%5', 'X', 'RM', '%6', '0009%1R', '0')")
                               .arg(numero, QLatin1String(v.fecha), cuenta, QLatin1String(m3), QLatin1String(v.numero), viaje));
        }
    }
    const std::vector<CeldaHoja> celdas = AHoja(QStringLiteral("V_MV_Viaje"), seleccion.join(QStringLiteral(" OR ")));
    const CeldaHoja* titulo = nullptr;
    for (const CeldaHoja& c : celdas)
        if (c.valor == QStringLiteral("m3"))
            titulo = &c;
    ASSERT_NE(titulo, nullptr);
    // Each trip's rows: from its header to its totals.
    std::vector<int> encabezados, totales;
    for (const CeldaHoja& c : celdas) {
        if (c.valor == QStringLiteral("Viaje:"))
            encabezados.push_back(c.fila);
        if (c.valor == QStringLiteral("Totales del viaje"))
            totales.push_back(c.fila);
    }
    ASSERT_EQ(encabezados.size(), std::size(viajes));
    ASSERT_EQ(totales.size(), std::size(viajes));
    auto En = [&](int fila, int columna) -> const CeldaHoja* {
        for (const CeldaHoja& c : celdas)
            if (c.fila == fila && c.columna == columna)
                return &c;
        return nullptr;
    };
    for (std::size_t i = 0; i < std::size(viajes); ++i) {
        const auto& v = viajes[i];
        SCOPED_TRACE(v.numero);
        const CeldaHoja* fecha = nullptr;
        for (const CeldaHoja& c : celdas)
            if (c.fila == encabezados[i] && c.valor == QStringLiteral("Fecha:"))
                fecha = En(c.fila, c.columna + 1);
        ASSERT_NE(fecha, nullptr);
        const QDate dia = QDate::fromString(QLatin1String(v.fecha), Qt::ISODate);
        if (dia < QDate(1900, 1, 1)) {
            EXPECT_EQ(fecha->tipo, QStringLiteral("s"));
            EXPECT_EQ(fecha->valor, dia.toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            EXPECT_EQ(fecha->tipo, QStringLiteral("n"));
            EXPECT_EQ(fecha->valor, SerialDelDia(dia));
            EXPECT_EQ(fecha->formato, QStringLiteral("dd/mm/yyyy"));
        }
        // Every volume as stored, then their total.
        QStringList volumenes;
        for (int fila = encabezados[i] + 1; fila < totales[i]; ++fila)
            if (const CeldaHoja* c = En(fila, titulo->columna); c && c->tipo == QStringLiteral("n"))
                volumenes << NumeroDeCelda(c->valor);
        QStringList guardados;
        for (const char* m3 : v.m3)
            guardados << QLatin1String(m3);
        EXPECT_EQ(volumenes, guardados);
        const CeldaHoja* total = En(totales[i], titulo->columna);
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->tipo, QStringLiteral("n"));
        EXPECT_EQ(NumeroDeCelda(total->valor), QLatin1String(v.total)) << total->valor.toStdString();
        EXPECT_EQ(total->formato, QStringLiteral("#,##0.00"));
    }

    // The PDF prints the same days and totals.
    const QStringList renglones = APdf(QStringLiteral("V_MV_Viaje"), seleccion.join(QStringLiteral(" OR ")));
    const QStringList lineasTotales = Con(renglones, QStringLiteral("Totales del viaje"));
    ASSERT_EQ(lineasTotales.size(), qsizetype(std::size(viajes)));
    for (std::size_t i = 0; i < std::size(viajes); ++i) {
        // "... Totales del viaje BULTOS KG M3 IMPORTE"
        const QStringList partes = lineasTotales[qsizetype(i)].split(u' ');
        EXPECT_EQ(partes.value(partes.size() - 2), QLatin1String(viajes[i].impreso)) << lineasTotales[qsizetype(i)].toStdString();
        const QString dia = QDate::fromString(QLatin1String(viajes[i].fecha), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_FALSE(Con(renglones, QStringLiteral("Fecha: ") + dia).isEmpty()) << dia.toStdString();
    }
}

} // namespace
