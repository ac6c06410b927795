// The trip's date is one day everywhere: the day the window proposes or the
// operator types is the day the trip stores, the day each of its documents
// is delivered on, the day the pool's filters select and the day the account
// statement leaves out. A date the database cannot store is refused before
// anything of the trip is written.

#include "prueba_ventana.h"

#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "platform/vb/fechas.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kViaje = QStringLiteral("000100000050X");

// The window's clock held at one moment for the whole test.
class RelojFijo {
public:
    explicit RelojFijo(const QDateTime& momento) : anterior_(vb::EstableceReloj([momento] { return momento; })) {}
    ~RelojFijo() { vb::EstableceReloj(anterior_); }

private:
    vb::Reloj anterior_;
};

// A day as the database's rows print it (a midnight without its time).
QString Iso(const QDate& dia) { return dia.toString(QStringLiteral("yyyy-MM-dd")); }

class FechaDelViaje : public PruebaGrabacion {
protected:
    // The pool searched again with both committed-date filters on `texto`,
    // as the trip's number typed again does.
    void BuscaDelDia(const QString& texto)
    {
        Campo("Fecha_desde")->setText(texto);
        Campo("Fecha_Hasta")->setText(texto);
        Valida("NUMERO", QStringLiteral("50"));
    }
    QSet<QString> Listados(frmReparto& v)
    {
        QSet<QString> listados;
        auto filas = v.ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i)
            listados << filas(i).SubItems(1).trimmed() + QStringLiteral(" ") + filas(i).SubItems(2).trimmed();
        return listados;
    }
    void FechaComprometida(const char* tc, const char* id, const QDate& dia)
    {
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET FechaEstInicio = '%1' WHERE TC = '%2' AND IDCOMPROBANTE = '%3'")
                           .arg(dia.toString(QStringLiteral("yyyyMMdd")), QLatin1String(tc), QLatin1String(id)));
    }
    // The stored trip date, and each linked document's delivery date, as the
    // database holds them.
    QStringList FechaGuardada()
    {
        return base_->filas(QStringLiteral("SELECT fecha FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje));
    }
    QStringList EntregasDeLosVinculados()
    {
        return base_->filas(QStringLiteral("SELECT C.TC, C.IDCOMPROBANTE, C.fechaEntrega FROM MV_APLICACION A "
                                           "JOIN V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = "
                                           "A.IDCOMPROBANTE_ORIGEN AND C.IDCOMPLEMENTO = 0 "
                                           "WHERE A.IDCOMPROBANTE = '%1' ORDER BY C.TC, C.IDCOMPROBANTE")
                                .arg(kViaje));
    }
};

// ---------------------------------------------------------------- the two-digit years

enum class Origen { Propuesta, Tecleada };

struct CasoAnio {
    const char* nombre;
    Origen origen;
    int dosCifras;  // the year as the field shows it
    QDate dia;      // the day it names
};

std::ostream& operator<<(std::ostream& os, const CasoAnio& c) { return os << c.nombre; }

// A proposal is the window's clock on 15 March of 2000 plus the two digits,
// written "dd/mm/yy" while those digits read as its year; the century of two
// digits ends with 2049, as the database server's does, so the clock in 2050
// proposes its day with the four-digit year, "15/03/2050", the day it is.
// Typed, "15/03/50" reads as 1950 like every other reading of it.
const CasoAnio kAnios[] = {
    {"Propuesta29", Origen::Propuesta, 29, QDate(2029, 3, 15)},
    {"Propuesta30", Origen::Propuesta, 30, QDate(2030, 3, 15)},
    {"Propuesta49", Origen::Propuesta, 49, QDate(2049, 3, 15)},
    {"Propuesta50", Origen::Propuesta, 50, QDate(2050, 3, 15)},
    {"Tecleada29", Origen::Tecleada, 29, QDate(2029, 3, 15)},
    {"Tecleada30", Origen::Tecleada, 30, QDate(2030, 3, 15)},
    {"Tecleada49", Origen::Tecleada, 49, QDate(2049, 3, 15)},
    {"Tecleada50", Origen::Tecleada, 50, QDate(1950, 3, 15)},
};

class AnioDeDosCifras : public FechaDelViaje, public ::testing::WithParamInterface<CasoAnio> {};

TEST_P(AnioDeDosCifras, ElViajeSusDocumentosYElPozoTomanElMismoDia)
{
    const CasoAnio& caso = GetParam();
    const QDate dia = caso.dia;
    // Documents committed for that day, and for the same day of the other
    // century and the days around it, which the day's filter must leave out.
    const QSet<QString> delDia{QStringLiteral("FC 000100000303A"), QStringLiteral("RM 000100000302R"),
                               QStringLiteral("TK 000200000306B")};
    FechaComprometida("FC", "000100000303A", dia);
    FechaComprometida("RM", "000100000302R", dia);
    FechaComprometida("TK", "000200000306B", dia);
    const QDate otroSiglo = dia.addYears(dia.year() < 2000 ? 100 : -100);
    FechaComprometida("FC", "000100000308A", otroSiglo);
    FechaComprometida("ND", "000100000304A", otroSiglo);
    FechaComprometida("FP", "000100000305A", dia.addDays(1));
    FechaComprometida("FC", "000100000310A", dia.addDays(-1));

    // What the operator types, or the window proposes: two digits where they
    // name the year, else four.
    const QString texto = caso.origen == Origen::Tecleada || (dia.year() >= 1950 && dia.year() <= 2049)
                              ? QStringLiteral("15/03/%1").arg(caso.dosCifras, 2, 10, QLatin1Char('0'))
                              : dia.toString(QStringLiteral("dd/MM/yyyy"));
    const QDateTime reloj = caso.origen == Origen::Propuesta
                                ? QDateTime(QDate(2000 + caso.dosCifras, 3, 15), QTime(10, 20))
                                : QDateTime(QDate(2026, 12, 16), QTime(10, 20));
    RelojFijo fijo(reloj);
    frmReparto& v = Nuevo();
    BuscaDelDia(texto);
    if (caso.origen == Origen::Propuesta)
        EXPECT_EQ(Campo("Fecha")->text(), texto);
    else
        Campo("Fecha")->setText(texto);
    EXPECT_EQ(Listados(v), delDia);

    v.CmTodos->click();
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    EXPECT_EQ(FechaGuardada(), QStringList{Iso(dia)});
    QStringList entregas;
    for (const QString& documento : delDia) {
        const QStringList partes = documento.split(QLatin1Char(' '));
        entregas << partes[0] + QStringLiteral("\t") + partes[1] + QStringLiteral("\t") + Iso(dia);
    }
    entregas.sort();
    EXPECT_EQ(EntregasDeLosVinculados(), entregas);
    // The stock the trip posted is dated that day too.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT DISTINCT Fecha FROM V_MV_STOCK WHERE IDVIAJE = '%1'").arg(kViaje)),
              QStringList{Iso(dia)});

    // The saved trip shown again: its date as it was proposed or typed, and
    // its documents.
    frmReparto& otra = Carga();
    Valida("NUMERO", QStringLiteral("50"));
    EXPECT_EQ(Campo("Fecha")->text(), texto);
    EXPECT_EQ(Listados(otra), delDia);
}

INSTANTIATE_TEST_SUITE_P(Anios, AnioDeDosCifras, ::testing::ValuesIn(kAnios),
                         [](const ::testing::TestParamInfo<CasoAnio>& i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------- forms accepted and refused

struct CasoForma {
    const char* nombre;
    const char* texto;
    std::optional<QDate> dia;  // the day stored; nothing when refused
};

std::ostream& operator<<(std::ostream& os, const CasoForma& c) { return os << c.nombre; }

const CasoForma kFormas[] = {
    {"CuatroCifras", "16/12/2026", QDate(2026, 12, 16)},
    {"Iso", "2026-12-16", QDate(2026, 12, 16)},
    {"DosCifras", "16/12/26", QDate(2026, 12, 16)},
    {"ConGuiones", "16-12-2026", QDate(2026, 12, 16)},
    // The trip's date is a day: a time typed with it is left out.
    {"ConHora", "16/12/2026 10:30", QDate(2026, 12, 16)},
    {"SinAnio", "16/12", std::nullopt},
    {"AnioDeUnaCifra", "1/2/3", std::nullopt},
    {"HoraQueNoExiste", "16/12/2026 25:00", std::nullopt},
    {"DiaQueNoExiste", "29/02/2025", std::nullopt},
    // A year written with four digits is the year written: 26, which no
    // datetime column holds (they begin in 1753), not 2026.
    {"AnioCeroVeintiseis", "01/02/0026", std::nullopt},
};

class FormaDeLaFecha : public FechaDelViaje, public ::testing::WithParamInterface<CasoForma> {
protected:
    // What a save may write, row by row.
    QStringList Escrito()
    {
        QStringList todo;
        for (const char* consulta :
             {"SELECT * FROM MV_VIAJES ORDER BY ID", "SELECT * FROM MV_APLICACION ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9",
              "SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDREPARTO, fechaEntrega FROM V_MV_CPTE ORDER BY ID",
              "SELECT * FROM V_MV_STOCK ORDER BY 1, 2, 3, 4", "SELECT * FROM V_MV_RESERVAS ORDER BY 1, 2, 3",
              "SELECT * FROM V_MV_CPTEACCIONES ORDER BY 1, 2, 3, 4, 5", "SELECT * FROM V_TA_CPTE ORDER BY 1, 2"})
            todo << QLatin1String(consulta) << base_->filas(QLatin1String(consulta));
        return todo;
    }
};

TEST_P(FormaDeLaFecha, SeGuardaElDiaQueMuestraOSeRechazaSinEscribirNada)
{
    const CasoForma& caso = GetParam();
    const QString texto = QString::fromUtf8(caso.texto);
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    Campo("Fecha")->clear();
    // Typed whole: the field keeps a date with its time, to be judged.
    QTest::keyClicks(Campo("Fecha"), texto);
    ASSERT_EQ(Campo("Fecha")->text(), texto);
    const QStringList antes = Escrito();

    if (!caso.dia)
        MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    if (!caso.dia) {
        ASSERT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
        const auto& visto = MensajesGuionados::instancia().mensajes().last();
        EXPECT_EQ(visto.texto, QStringLiteral("Debe informar una Fecha de Reparto Valida"));
        EXPECT_EQ(visto.titulo, QStringLiteral("Aviso al Operador"));
        EXPECT_EQ(visto.estilo, vb::vbInformation);
        EXPECT_EQ(Escrito(), antes);
        EXPECT_EQ(Campo("Fecha")->text(), texto);
    } else {
        EXPECT_EQ(FechaGuardada(), QStringList{Iso(*caso.dia)});
        const QStringList entregas = EntregasDeLosVinculados();
        EXPECT_GT(entregas.size(), 0);
        for (const QString& entrega : entregas)
            EXPECT_TRUE(entrega.endsWith(QStringLiteral("\t") + Iso(*caso.dia))) << entrega.toStdString();
    }

    // The pool's filters read the same text alike: they take it exactly when
    // the save does, and refuse the rest with their own message.
    frmReparto& otra = Carga();
    if (!caso.dia)
        MensajesGuionados::instancia().esperaMensajes(1);
    Valida("Fecha_desde", texto);
    EXPECT_EQ(otra.HuboError, !caso.dia.has_value());
    if (!caso.dia) {
        EXPECT_EQ(MensajesGuionados::instancia().mensajes().last().texto,
                  QStringLiteral("Debe informar una Fecha Comprometida Valida"));
    }
}

INSTANTIATE_TEST_SUITE_P(Formas, FormaDeLaFecha, ::testing::ValuesIn(kFormas),
                         [](const ::testing::TestParamInfo<CasoForma>& i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------- orders

class PedidoEnElViaje : public FechaDelViaje {
protected:
    void SetUp() override
    {
        FechaDelViaje::SetUp();
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) {
            consultas_ << w.sql;
            w.ValorDevuelto = QStringLiteral("000100000501X");
        });
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        FechaDelViaje::TearDown();
    }
    QStringList consultas_;

private:
    Lib_ClsCons3::Presentacion consulta_;
};

TEST_F(PedidoEnElViaje, ElDesdePorDefectoYLaEntregaSonDelAnioDelReloj)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    RelojFijo fijo(QDateTime(QDate(2030, 3, 15), QTime(10, 20)));
    // The trip goes out five days later: the order is delivered on the
    // trip's day, as every document on it, whatever the header shows.
    base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET fecha = '20300320' WHERE IDCOMPROBANTE = '000100000001X'"));
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("1"));
    ASSERT_EQ(v.CmTodos->text(), QStringLiteral("Insertar"));
    Campo("FECHA_DESDE")->clear();
    Campo("FECHA_HASTA")->clear();
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET FechaEstInicio = '20300301' WHERE TC = 'NP' "
                                  "AND IDCOMPROBANTE = '000100000501X'"));
    v.CmTodos->click();

    EXPECT_EQ(Campo("FECHA_DESDE")->text(), QStringLiteral("01/03/30"));
    EXPECT_EQ(Campo("Fecha")->text(), QStringLiteral("15/03/30"));
    ASSERT_EQ(consultas_.size(), 1);
    EXPECT_TRUE(consultas_[0].contains(QStringLiteral(" CPTE.FechaEstInicio >=  '20300301' ")))
        << consultas_[0].toStdString();
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDREPARTO, fechaEntrega FROM V_MV_CPTE WHERE TC = 'NP' "
                                          "AND IDCOMPROBANTE = '000100000501X'")),
              QStringList{QStringLiteral("-2\t2030-03-20")});
}

} // namespace

namespace {

// A committed-date filter typed without Enter is judged when "Insertar" reads
// it, as "Cargar Comprobantes" judges it: a text the database cannot read is
// refused with the filter's message, before the lookup and with nothing moved.
TEST_F(PedidoEnElViaje, UnFiltroDeFechaQueLaBaseNoLeeSeRechazaAntesDeBuscarElPedido)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    for (const char* filtro : {"FECHA_DESDE", "FECHA_HASTA"}) {
        for (const char* texto : {"16/12", "1/2/3", "16/12/2026 25:00"}) {
            SCOPED_TRACE(std::string(filtro) + " " + texto);
            frmReparto& v = Carga();
            Valida("NUMERO", QStringLiteral("1"));
            ASSERT_EQ(v.CmTodos->text(), QStringLiteral("Insertar"));
            Campo("FECHA_DESDE")->setText(QStringLiteral("01/01/2000"));
            Campo("FECHA_HASTA")->clear();
            Campo(filtro)->setText(QString::fromLatin1(texto));
            consultas_.clear();
            MensajesGuionados::instancia().esperaMensajes(1);
            v.CmTodos->click();

            EXPECT_EQ(consultas_, QStringList());
            ASSERT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
            EXPECT_EQ(MensajesGuionados::instancia().mensajes().last().texto,
                      QStringLiteral("Debe informar una Fecha Comprometida Valida"));
            MensajesGuionados::instancia().reinicia();
            EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'NP' "
                                                  "AND IDCOMPROBANTE = '000100000501X'")),
                      QStringList{QStringLiteral("-1")});
        }
    }
}

} // namespace
