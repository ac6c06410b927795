// The cost, sale price, margin and VAT rate boxes of the article window read
// a typed text one way: at the box's check, in the price or margin computed
// from it, at F2 and in the rows stored. Each text of the table is typed
// into each box of a new article and of a stored one, and left by Enter
// then F2, or by F2 at once: either the boxes and the stored rows hold the
// same numbers (the rows read with SQLite's own calls), or the field's
// message is shown and not one row changes.

#include "entorno_articulo.h"
#include "platform/vb/numero_tecleado.h"
#include "support/lectura_directa.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <optional>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\n  " << l.join("\n  ").toStdString() << " }"; }

using Acceso = AccesoFrmArtAltaGrabar;
using namespace articulo;

namespace {

const QString kVeinticinco = QStringLiteral("1234567890123456789012345");

// What a case leaves: the message of a refused text, or the stored numbers
// (cost, sale price, rate of the article; cost, margin and sale price of its
// price row), two decimals each, joined by tabs.
struct Esperado {
    QString mensaje;
    QString fila;
};
Esperado Mensaje(const QString& m) { return {m, {}}; }
Esperado Fila(const char* f) { return {{}, QString::fromLatin1(f)}; }

QString Numero(const char* campo) { return QStringLiteral("Verifique el campo %1, debe ser un numero").arg(QLatin1String(campo)); }

class NumerosDelArticulo : public PruebaVentanaArticulo {
protected:
    void SetUp() override
    {
        Prepara(QStringLiteral("NUMEROS"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('8999', 'TOPE')"));
        v().show();
        QApplication::setActiveWindow(&v());
        v().ChkBaseMaestra->setChecked(false);
        v().ChkBuscarImagen->setChecked(false);
        // The boxes keep their texts after a save: they are compared with
        // the rows stored.
        v().ChkLimpiar->setChecked(true);
        v().DesdeConsulta = true;
        Acceso::AntesDeGrabar(v()) = [this](const QString&) { enLaGrabacion_ = Cajas(); };
    }

    void Enfoca(QLineEdit* caja)
    {
        caja->setFocus();
        if (v().focusWidget() != caja)
            caja->setFocus();
    }
    void Escribe(QLineEdit* caja, const QString& texto)
    {
        Enfoca(caja);
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }
    void Teclea(QLineEdit* caja, const QString& texto)
    {
        Escribe(caja, texto);
        QTest::keyClick(caja, Qt::Key_Return);
    }
    void F2() { QTest::keyClick(v().focusWidget(), Qt::Key_F2); }
    QStringList Directas(const QString& sql) { return FilasDirectas(base_->ruta(), sql); }
    QStringList Contenido()
    {
        QStringList filas;
        for (const char* tabla : {"V_MA_ARTICULOS", "V_MA_PRECIOS"})
            for (const QString& f : Directas(QStringLiteral("SELECT * FROM ") + QLatin1String(tabla)))
                filas << QLatin1String(tabla) + QLatin1Char(':') + f;
        return filas;
    }
    // The stored numbers of the article with that barcode and its price row.
    QStringList Guardado(const QString& barras)
    {
        return Directas(QStringLiteral(
                            "SELECT printf('%.2f', a.Costo), printf('%.2f', a.PRECIO1), printf('%.2f', a.TasaIVA), "
                            "printf('%.2f', p.Costo), printf('%.2f', p.Utilidad), printf('%.2f', p.PRECIO1) "
                            "FROM V_MA_ARTICULOS a JOIN V_MA_PRECIOS p ON trim(p.IdArticulo) = trim(a.IdArticulo) "
                            "WHERE p.TipoLista = 'V' AND trim(p.IdLista) = (SELECT trim(Valor) FROM TA_CONFIGURACION WHERE Clave = "
                            "'Velm_ListaPR') AND trim(a.CodigoBarra) = '")
                        + barras + QStringLiteral("'"));
    }
    // The four boxes as the one reading of a typed number reads them, in the
    // order of Guardado.
    QStringList Cajas()
    {
        auto lee = [this](const char* campo) {
            const QString t = Caja(campo)->text();
            const std::optional<vb::Moneda> m = vb::LeeImporteTecleado(t.trimmed().isEmpty() ? QStringLiteral("0") : t);
            return m ? QString::number(m->toDouble(), 'f', 2) : QStringLiteral("?") + t;
        };
        return {lee("Costo") + '\t' + lee("Precio") + '\t' + lee("TasaIVA") + '\t' + lee("Costo") + '\t' + lee("Utl_P1")
                + '\t' + lee("Precio")};
    }

    // A case: the window on the article of `barras` (shown from the
    // database when `guardado`), cost 100 and margin 30, then `texto` in
    // the box `campo`, left by Enter and F2 or by F2 alone.
    void Caso(const QString& barras, bool guardado, const char* campo, const QString& texto, bool conEnter,
              const Esperado& esperado)
    {
        mensajes.reinicia();
        enLaGrabacion_.clear();
        v().Inicializa();
        // The reset keeps the boxes' texts: the last case's go.
        for (const char* c : {"Costo", "Precio", "Utl_P1", "TasaIVA", "Descripcion"})
            Caja(c)->clear();
        if (guardado) {
            Teclea(Caja("Codigo"), barras);
            ASSERT_TRUE(Acceso::EsExistente(v()));
        } else {
            // A barcode the catalogue does not know: the window says so.
            mensajes.responde(vb::vbOK);
            Teclea(Caja("Codigo"), barras);
            ASSERT_EQ(mensajes.textos(),
                      QStringList{QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!")});
            mensajes.reinicia();
            Caja("Descripcion")->setText(QStringLiteral("ALFAJOR ") + barras);
        }
        Teclea(Caja("TasaIVA"), QStringLiteral("21"));
        Teclea(Caja("Costo"), QStringLiteral("100"));
        Teclea(Caja("Utl_P1"), QStringLiteral("30"));
        ASSERT_EQ(Caja("Precio")->text(), QStringLiteral("157,30"));
        ASSERT_TRUE(mensajes.mensajes().isEmpty());
        const QStringList antes = Contenido();
        // A refused text is told at Enter and again at F2.
        const bool rehusado = !esperado.mensaje.isEmpty();
        if (rehusado && conEnter)
            mensajes.responde(vb::vbOK);
        if (conEnter)
            Teclea(Caja(campo), texto);
        else
            Escribe(Caja(campo), texto);
        if (rehusado)
            mensajes.responde(vb::vbOK);
        F2();
        if (rehusado) {
            EXPECT_EQ(mensajes.textos().size(), conEnter ? 2 : 1);
            for (const auto& m : mensajes.mensajes()) {
                EXPECT_EQ(m.texto, esperado.mensaje);
                EXPECT_EQ(m.estilo, 16);
            }
            EXPECT_EQ(QString::fromLatin1(campo).compare(v().focusWidget()->property("DataField").toString(),
                                                         Qt::CaseInsensitive),
                      0);
            EXPECT_EQ(Caja(campo)->text(), texto);
            EXPECT_EQ(Contenido(), antes);
            return;
        }
        EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.textos().join(" / ").toStdString();
        const QStringList guardadas = Guardado(barras);
        EXPECT_EQ(guardadas, QStringList{esperado.fila});
        // What the boxes showed when the article was written is what was stored.
        if (!guardado) {
            EXPECT_EQ(enLaGrabacion_, guardadas);
        }
    }

    QStringList enLaGrabacion_;
};

struct Tabla {
    const char* campo;
    QList<QPair<QString, Esperado>> textos;
};

// Every box with the texts of the table and what each leaves.
QList<Tabla> Casos()
{
    const QString noNegativo = QStringLiteral("Verifique el campo %1, no puede ser negativo");
    const QString rango = QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
    const QString noHabilitada = QStringLiteral("Alicuota de IVA no habilitada en configuraci\u00f3n");
    // The texts that are no number in any box.
    const QStringList noNumeros = {"1210.50", "1.210,50", "1,210.50", "1e5", "12abc", "1.5",
                                   "121.05",  "(12)",     "$12",      "+12", "12-",   "1 210"};
    QList<Tabla> tablas;
    auto agrega = [&](const char* campo, const char* nombre, QList<QPair<QString, Esperado>> propios) {
        Tabla t{campo, std::move(propios)};
        for (const QString& n : noNumeros)
            t.textos << qMakePair(n, Mensaje(Numero(nombre)));
        tablas << t;
    };
    agrega("Costo", "COSTO",
           {{"1210,5", Fila("1210.50\t1904.12\t21.00\t1210.50\t30.00\t1904.12")},
            {" 12 ", Fila("12.00\t18.88\t21.00\t12.00\t30.00\t18.88")},
            {"0,5", Fila("0.50\t0.79\t21.00\t0.50\t30.00\t0.79")},
            {"-0", Mensaje(noNegativo.arg("COSTO"))},
            {kVeinticinco, Mensaje(QStringLiteral("Verifique el campo COSTO, limite 10 caracteres"))}});
    agrega("Precio", "precio",
           {{"1210,5", Fila("100.00\t1210.50\t21.00\t100.00\t900.41\t1210.50")},
            {" 12 ", Fila("100.00\t12.00\t21.00\t100.00\t0.00\t12.00")},
            {"0,5", Fila("100.00\t0.50\t21.00\t100.00\t0.00\t0.50")},
            {"-0", Mensaje(noNegativo.arg("precio"))},
            {kVeinticinco, Mensaje(QStringLiteral("Verifique el campo precio, limite 10 caracteres"))}});
    agrega("Utl_P1", "UTILIDAD",
           {{"1210,5", Fila("100.00\t1585.70\t21.00\t100.00\t1210.50\t1585.70")},
            {" 12 ", Fila("100.00\t135.52\t21.00\t100.00\t12.00\t135.52")},
            {"0,5", Fila("100.00\t121.60\t21.00\t100.00\t0.50\t121.60")},
            {"-0", Mensaje(noNegativo.arg("UTILIDAD"))},
            {kVeinticinco, Mensaje(QStringLiteral("Verifique el campo UTILIDAD, excede el maximo permitido"))}});
    agrega("TasaIVA", "Alicuota de IVA",
           {{"10,5", Fila("100.00\t157.30\t10.50\t100.00\t30.00\t157.30")},
            {"1210,5", Mensaje(rango)},
            {" 12 ", Mensaje(noHabilitada)},
            {"0,5", Mensaje(noHabilitada)},
            {"-0", Mensaje(rango)},
            {kVeinticinco, Mensaje(rango)}});
    return tablas;
}

TEST_F(NumerosDelArticulo, CadaTextoEsElMismoNumeroEnLaCajaElCalculoYLoGuardadoONingunoEnUnArticuloNuevo)
{
    int n = 0;
    for (const Tabla& t : Casos())
        for (const auto& [texto, esperado] : t.textos)
            for (bool conEnter : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1 \"%2\" %3").arg(QLatin1String(t.campo), texto,
                                                                conEnter ? QStringLiteral("Enter y F2") : QStringLiteral("F2"))
                                 .toStdString());
                Caso(QStringLiteral("77900090%1").arg(++n, 5, 10, QLatin1Char('0')), false, t.campo, texto, conEnter,
                     esperado);
            }
}

TEST_F(NumerosDelArticulo, CadaTextoEsElMismoNumeroEnLaCajaElCalculoYLoGuardadoONingunoEnUnArticuloGuardado)
{
    for (const Tabla& t : Casos())
        for (const auto& [texto, esperado] : t.textos)
            for (bool conEnter : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1 \"%2\" %3").arg(QLatin1String(t.campo), texto,
                                                                conEnter ? QStringLiteral("Enter y F2") : QStringLiteral("F2"))
                                 .toStdString());
                Caso(QStringLiteral("7790001000011"), true, t.campo, texto, conEnter, esperado);
            }
}


// A number the window wrote itself (computed, or read from the database) is
// judged by what its column holds, never by the limit of 10 characters of
// what the operator types: a price of 8 whole digits computed from the
// cost, and a cost of 4 decimals as stored, are saved as the boxes show
// them, with their decimals.
class NumerosEscritosPorLaVentana : public NumerosDelArticulo {
protected:
    QString Directa(const QString& sql) { return Directas(sql).join(QStringLiteral(" | ")); }
    // Cost and sale price of the article and its price row, as stored.
    QString Fila(const QString& barras)
    {
        return Directa(QStringLiteral("SELECT printf('%.4f', a.Costo), printf('%.4f', a.PRECIO1), printf('%.4f', p.Costo), "
                                      "printf('%.4f', p.Utilidad), printf('%.4f', p.PRECIO1) FROM V_MA_ARTICULOS a JOIN V_MA_PRECIOS p ON "
                                      "trim(p.IdArticulo) = trim(a.IdArticulo) AND p.TipoLista = 'V' "
                                      "WHERE trim(a.CodigoBarra) = '")
                       + barras + QStringLiteral("'"));
    }
};

TEST_F(NumerosEscritosPorLaVentana, UnPrecioCalculadoDeOchoCifrasSeGrabaComoSeMuestra)
{
    struct Caso {
        const char* costo;
        const char* precio;
        const char* fila;
    };
    // Cost and margin 30 typed, VAT 21 %: the price the window computes.
    const Caso casos[] = {
        {"9000000", "14157000,00", "9000000.0000\t14157000.0000\t9000000.0000\t30.0000\t14157000.0000"},
        {"6357828,5", "10000864,23", "6357828.5000\t10000864.2300\t6357828.5000\t30.0000\t10000864.2300"},
        {"99999999", "157299998,43", "99999999.0000\t157299998.4300\t99999999.0000\t30.0000\t157299998.4300"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.costo);
        const QString barras = QStringLiteral("77900095%1").arg(++n, 5, 10, QLatin1Char('0'));
        mensajes.reinicia();
        v().Inicializa();
        for (const char* caja : {"Costo", "Precio", "Utl_P1", "TasaIVA", "Descripcion"})
            Caja(caja)->clear();
        mensajes.responde(vb::vbOK);
        Teclea(Caja("Codigo"), barras);
        mensajes.reinicia();
        Caja("Descripcion")->setText(QStringLiteral("ALFAJOR ") + barras);
        Teclea(Caja("TasaIVA"), QStringLiteral("21"));
        Teclea(Caja("Costo"), QString::fromLatin1(c.costo));
        Teclea(Caja("Utl_P1"), QStringLiteral("30"));
        EXPECT_EQ(Caja("Precio")->text(), QString::fromLatin1(c.precio));
        F2();
        EXPECT_EQ(mensajes.textos(), QStringList());
        EXPECT_EQ(Fila(barras), QString::fromLatin1(c.fila));
    }
}

TEST_F(NumerosEscritosPorLaVentana, UnArticuloGuardadoSinCambiosSeGrabaConLosDecimalesDeSuCosto)
{
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Costo = 123456.7891, PRECIO1 = 12345678.5 "
                                  "WHERE IdArticulo = '1001'"));
    base_->ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO1 = 12345678.5 WHERE trim(IdArticulo) = '1001' "
                                  "AND TipoLista = 'V'"));
    v().Inicializa();
    Teclea(Caja("Codigo"), QStringLiteral("7790001000011"));
    ASSERT_TRUE(Acceso::EsExistente(v()));
    // The boxes as the database holds the numbers, the margin computed.
    EXPECT_EQ(Caja("Costo")->text(), QStringLiteral("123456,7891"));
    EXPECT_EQ(Caja("Precio")->text(), QStringLiteral("12345678,5"));
    const QString margen = Caja("Utl_P1")->text();
    EXPECT_FALSE(margen.isEmpty());
    F2();
    EXPECT_EQ(mensajes.textos(), QStringList());
    const std::optional<vb::Moneda> utilidad = vb::LeeImporteTecleado(margen);
    ASSERT_TRUE(utilidad.has_value()) << margen.toStdString();
    EXPECT_EQ(Fila(QStringLiteral("7790001000011")),
              QStringLiteral("123456.7891\t12345678.5000\t123456.7891\t%1\t12345678.5000")
                  .arg(utilidad->toDouble(), 0, 'f', 4));
}

TEST_F(NumerosEscritosPorLaVentana, LoQueTecleaElOperadorConservaSuLimiteDeDiezCaracteres)
{
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Costo = 123456.7891 WHERE IdArticulo = '1001'"));
    const QStringList antes = Contenido();
    v().Inicializa();
    Teclea(Caja("Codigo"), QStringLiteral("7790001000011"));
    // One more digit typed at the end of the cost the window wrote.
    mensajes.esperaMensajes(1);
    Caja("Costo")->setFocus();
    Caja("Costo")->end(false);
    QTest::keyClicks(Caja("Costo"), QStringLiteral("2"));
    QTest::keyClick(Caja("Costo"), Qt::Key_Return);
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("Verifique el campo COSTO, limite 10 caracteres")});
    mensajes.reinicia();
    // The article shown again; a price of 11 characters typed whole.
    v().Inicializa();
    Teclea(Caja("Codigo"), QStringLiteral("7790001000011"));
    mensajes.esperaMensajes(2);
    Teclea(Caja("Precio"), QStringLiteral("12345678,50"));
    F2();
    EXPECT_EQ(mensajes.textos(), QStringList(2, QStringLiteral("Verifique el campo precio, limite 10 caracteres")));
    EXPECT_EQ(Contenido(), antes);
}

// A margin typed is one stored number whichever way its box is left (Enter,
// Tab, a click on another box, or F2 at once), and the box shows that very
// number: never one margin at a click and another, computed back from the
// rounded price, at Enter. A text with more decimals than the column keeps
// is refused every way, nothing stored.
TEST_F(NumerosEscritosPorLaVentana, UnMargenTecleadoEsUnSoloNumeroGuardadoDejeseLaCajaComoSeDeje)
{
    enum class Salida { Enter, Tab, Clic, F2 };
    struct Caso {
        const char* texto;
        const char* mensaje;  // empty: stored
    };
    const Caso casos[] = {
        {"1,2345", ""},
        {"17,5", ""},
        {"1,23455", "Verifique el campo UTILIDAD, admite hasta 4 decimales"},
        {"0,00005", "Verifique el campo UTILIDAD, admite hasta 4 decimales"},
        // An amount, but the price it makes is not.
        {"9300000000000", "Verifique el campo UTILIDAD, excede el maximo permitido"},
        {"99999999999999,9999", "Verifique el campo UTILIDAD, excede el maximo permitido"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        QStringList guardados;
        for (Salida salida : {Salida::Enter, Salida::Tab, Salida::Clic, Salida::F2}) {
            SCOPED_TRACE(QStringLiteral("%1 salida %2").arg(QLatin1String(c.texto)).arg(int(salida)).toStdString());
            const QString barras = QStringLiteral("77900096%1").arg(++n, 5, 10, QLatin1Char('0'));
            mensajes.reinicia();
            v().Inicializa();
            for (const char* caja : {"Costo", "Precio", "Utl_P1", "TasaIVA", "Descripcion"})
                Caja(caja)->clear();
            mensajes.responde(vb::vbOK);
            Teclea(Caja("Codigo"), barras);
            mensajes.reinicia();
            Caja("Descripcion")->setText(QStringLiteral("ALFAJOR ") + barras);
            Teclea(Caja("TasaIVA"), QStringLiteral("21"));
            Teclea(Caja("Costo"), QStringLiteral("100"));
            const QStringList antes = Contenido();
            const bool rehusado = *c.mensaje != 0;
            const int avisos = rehusado ? (salida == Salida::F2 ? 1 : 2) : 0;
            if (avisos > 0)
                mensajes.esperaMensajes(avisos);
            QLineEdit* margen = Caja("Utl_P1");
            Escribe(margen, QString::fromLatin1(c.texto));
            if (salida == Salida::Enter) {
                QTest::keyClick(margen, Qt::Key_Return);
            } else if (salida == Salida::Tab) {
                QTest::keyClick(margen, Qt::Key_Tab);
            } else if (salida == Salida::Clic) {
                QLineEdit* otra = Caja("Descripcion");
                QTest::mouseClick(otra, Qt::LeftButton);
                if (v().focusWidget() != otra)
                    otra->setFocus(Qt::MouseFocusReason);
            }
            // A refused text keeps the focus in its box at Enter and Tab.
            if (rehusado && salida != Salida::F2 && v().focusWidget() != margen)
                margen->setFocus();
            F2();
            if (rehusado) {
                EXPECT_EQ(mensajes.textos(), QStringList(avisos, QString::fromLatin1(c.mensaje)));
                EXPECT_EQ(margen->text(), QString::fromLatin1(c.texto));
                EXPECT_EQ(Contenido(), antes);
                continue;
            }
            EXPECT_EQ(mensajes.textos(), QStringList());
            // The boxes keep their texts after the save.
            const QString precioMostrado = Caja("Precio")->text();
            EXPECT_EQ(margen->text(), QString::fromLatin1(c.texto));
            const QString guardado = Directa(QStringLiteral(
                "SELECT printf('%.4f', p.Utilidad), printf('%.4f', p.PRECIO1) FROM V_MA_ARTICULOS a JOIN V_MA_PRECIOS "
                "p ON trim(p.IdArticulo) = trim(a.IdArticulo) AND p.TipoLista = 'V' WHERE trim(a.CodigoBarra) = '")
                + barras + QStringLiteral("'"));
            // What the boxes showed is what was stored.
            auto cuatro = [](const QString& t) {
                const std::optional<vb::Moneda> m = vb::LeeImporteTecleado(t);
                return m ? QString::number(m->toDouble(), 'f', 4) : QStringLiteral("(no es un numero: ") + t + ')';
            };
            EXPECT_EQ(guardado, cuatro(QString::fromLatin1(c.texto)) + QLatin1Char('\t') + cuatro(precioMostrado));
            guardados << guardado;
        }
        // The same numbers every way.
        if (!guardados.isEmpty()) {
            EXPECT_EQ(guardados, QStringList(guardados.size(), guardados.front())) << c.texto;
        }
    }
}

} // namespace

// A price whose margin over the cost is beyond an amount is refused with the
// price's message at Enter and at F2; the margin box is never rewritten as
// 0 and nothing is stored.
TEST_F(NumerosEscritosPorLaVentana, UnPrecioCuyoMargenNoCabeEnUnImporteSeRechazaSinGrabar)
{
    const QString barras = QStringLiteral("7790009700001");
    const QString mensaje = QStringLiteral("Verifique el campo precio, excede el maximo permitido");
    v().Inicializa();
    for (const char* caja : {"Costo", "Precio", "Utl_P1", "TasaIVA", "Descripcion"})
        Caja(caja)->clear();
    mensajes.responde(vb::vbOK);
    Teclea(Caja("Codigo"), barras);
    mensajes.reinicia();
    Caja("Descripcion")->setText(QStringLiteral("ALFAJOR ") + barras);
    Teclea(Caja("TasaIVA"), QStringLiteral("21"));
    Teclea(Caja("Costo"), QStringLiteral("0,0001"));
    Teclea(Caja("Utl_P1"), QStringLiteral("30"));
    const QStringList antes = Contenido();
    mensajes.esperaMensajes(2);
    Teclea(Caja("Precio"), QStringLiteral("9999999999"));
    EXPECT_EQ(Caja("Utl_P1")->text(), QStringLiteral("30"));
    F2();
    EXPECT_EQ(mensajes.textos(), QStringList(2, mensaje));
    EXPECT_EQ(Caja("Utl_P1")->text(), QStringLiteral("30"));
    EXPECT_EQ(Contenido(), antes);
}
