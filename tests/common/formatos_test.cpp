/*
 * Pins down the text conversions for yes/no settings, dates, amounts, hours and minutes, and
 * paths, mostly through tables of input and expected output. Results depend on two pieces of
 * global state, the regional settings and the callbacks that supply configured decimals and the
 * hour separator. The fixture therefore sets the Spanish region and clears the callbacks before a
 * test, then puts the former region back. Tests that need other settings change them after that
 * point. The hour-box tests run the same key handling on a plain structure and on a real text box.
 */
#include "common/formatos.h"

#include "platform/files/archivos.h"
#include "platform/vb/error.h"
#include "platform/vb/locale.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Spanish regional settings and unset settings sources for every test.
class Formatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call returns the region that was in force, kept so that TearDown can restore it for
        // tests outside this fixture.
        anterior_ = vb::estableceLocale(vb::Locale::EspanolArgentina());
        fuentesFormatos() = {};
    }
    void TearDown() override
    {
        vb::estableceLocale(anterior_);
        fuentesFormatos() = {};
    }
    static void Configura(const QString& decimales, const QString& separador)
    {
        fuentesFormatos() = {[decimales] { return decimales; }, [separador] { return separador; }};
    }

private:
    vb::Locale anterior_;
};

// Runs f and gives the number of the VB error it raises, or 0 if it ends normally. Other exception
// types pass through and fail the test.
long NumeroDeError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST_F(Formatos, ValorBooleano)
{
    // A text that is not recognised gives the default. The text is not trimmed: " SI" with default
    // false stays false, although "si" is true. A single space and "2" likewise return whichever
    // default was passed.
    struct Caso {
        const char* texto;
        bool porDefecto;
        bool esperado;
    };
    const Caso casos[] = {
        {"si", false, true},     {" SI", false, false},  {"S", true, true},
        {"Verdadero", false, true}, {"-1", false, true}, {"true", false, true},
        {"NO", true, false},     {"falso", true, false}, {"0", true, false},
        {" ", true, true},       {" ", false, false},    {"2", true, true},
        {"2", false, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValorBooleano(QString::fromUtf8(c.texto), c.porDefecto), c.esperado)
            << "'" << c.texto << "' " << c.porDefecto;

    // An empty text differs from a blank one: it counts as false even when the default is true,
    // and the caller's variable is rewritten to "0". That is why a named variable is passed here.
    QString vacio;
    EXPECT_FALSE(ValorBooleano(vacio, true));
    EXPECT_EQ(vacio, "0");
}

TEST_F(Formatos, PatronesDeFecha)
{
    EXPECT_EQ(FmtFechaHora(), "dd/mm/yy hh:mm");
    EXPECT_EQ(FmtFecha(), "dd/mm/yy");
    EXPECT_EQ(FmtHora(), "hh:mm");
}

TEST_F(Formatos, FmtMonedaEnCastellano)
{
    // Ties round to the even digit: 2.5 gives 2, 3.5 gives 4 and 0.125 gives 0,12. A negative
    // amount that rounds to zero loses its sign. The input may use a decimal point or already be
    // in Spanish form, and kSinFormato returns the text untouched even when it is no number.
    struct Caso {
        const char* nombre;
        const char* importe;
        int decimales;
        bool separadores;
        const char* esperado;
    };
    const Caso casos[] = {
        {"dos_decimales_con_miles", "1234567.5", 2, true, "1.234.567,50"},
        {"dos_decimales_sin_miles", "1234567.5", 2, false, "1234567,50"},
        {"sin_decimales_con_miles", "1234567.5", kSinDecimales, true, "1.234.568"},
        {"negativo", "-1234.5", 2, true, "-1.234,50"},
        {"regionales", "10", kDecimalesLocale, false, "10,00"},
        {"configurados_vacios_usan_regionales", "3.14159", kDecimalesConfig, false, "3,14"},
        {"empate_a_par_abajo", "2.5", kSinDecimales, false, "2"},
        {"empate_a_par_arriba", "3.5", kSinDecimales, false, "4"},
        {"empate_en_centavos", "0.125", 2, false, "0,12"},
        {"negativo_que_redondea_a_cero", "-0.4", kSinDecimales, false, "0"},
        {"texto_ya_en_castellano", "1.234.567,50", 2, true, "1.234.567,50"},
        {"mas_decimales_que_la_moneda", "1.5", 6, false, "1,500000"},
        {"vacio_es_cero", "", 2, false, "0,00"},
        {"sin_formato", "no es un importe", kSinFormato, true, "no es un importe"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.importe), c.decimales, c.separadores), c.esperado)
            << c.nombre;
}

TEST_F(Formatos, FmtMonedaConDecimalesConfigurados)
{
    Configura("3", "");
    EXPECT_EQ(FmtMoneda("1234.56789"), "1234,568");
    // A configured " 0" does not mean zero decimals; the result has the two regional ones.
    Configura(" 0", "");
    EXPECT_EQ(FmtMoneda("1234.5"), "1234,50");
}

TEST_F(Formatos, FmtMonedaAlineaADerechaHasta25)
{
    // The width is read and written back. 30 is cut to 25, so the 8 characters of "1.234,50" get
    // 17 spaces in front; with 10 they get 2 and the variable keeps its value.
    qint16 largo = 30;
    const QString texto = FmtMoneda("1234.5", 2, true, largo);
    EXPECT_EQ(largo, 25);
    EXPECT_EQ(texto, QString(17, ' ') + "1.234,50");
    largo = 10;
    EXPECT_EQ(FmtMoneda("1234.5", 2, true, largo), "  1.234,50");
    EXPECT_EQ(largo, 10);
}

TEST_F(Formatos, FmtMonedaSigueLaRegion)
{
    // The same amount and arguments as the first row of the Spanish table, so the separators can
    // come only from the region.
    vb::estableceLocale(vb::Locale::InglesEstadosUnidos());
    EXPECT_EQ(FmtMoneda("1234567.5", 2, true), "1,234,567.50");
}

TEST_F(Formatos, FmtMonedaRechazaTextosYCodigosDesconocidos)
{
    // Text that is no number raises a type mismatch once a format is asked for, and -4 is not an
    // accepted code for the decimals.
    EXPECT_EQ(NumeroDeError([] { FmtMoneda("abc", 2, false); }), vb::errores::TiposNoCoinciden);
    EXPECT_EQ(NumeroDeError([] { FmtMoneda("12", -4, false); }), vb::errores::LlamadaNoValida);
}

TEST_F(Formatos, HoraAMinutos)
{
    // With hours and minutes in the first text, the next two arguments are ignored, here even
    // though they are not numbers. Hours may pass 24: 25:00 is 25 * 60 = 1500.
    for (bool soloTexto : {true, false}) {
        EXPECT_EQ(HoraAMinutos("1:30", "HHHH", "MM", soloTexto), 90) << soloTexto;
        EXPECT_EQ(HoraAMinutos("25:00", "HHHH", "MM", soloTexto), 1500) << soloTexto;
    }
    // Without a colon the text is read as decimal hours: 1.5 * 60 = 90. Letters after the number,
    // as in "8h", do not matter.
    EXPECT_EQ(HoraAMinutos("1.5", "HHHH", "MM", true), 90);
    EXPECT_EQ(HoraAMinutos("8h", "", "", true), 480);
    // With a blank first text and the flag off, the separate hours and minutes count: 2 * 60 + 15
    // = 135. If those are empty too, the result is 0.
    EXPECT_EQ(HoraAMinutos("  ", "2", "15", false), 135);
    EXPECT_EQ(HoraAMinutos("", "", "", false), 0);
}

TEST_F(Formatos, MinutosAHora)
{
    // Starting at -1 shows that both outputs are really written.
    qint32 horas = -1, resto = -1;
    EXPECT_EQ(MinutosAHora(90, horas, resto), "01:30");
    EXPECT_EQ(horas, 1);
    EXPECT_EQ(resto, 30);
    EXPECT_EQ(MinutosAHora(5), "00:05");
    EXPECT_EQ(MinutosAHora(1500), "25:00");
    // Fractions of a minute round to the even minute: 90.5 becomes 90 and 91.5 becomes 92, which
    // is 01:32.
    EXPECT_EQ(MinutosAHora(90.5), "01:30");
    EXPECT_EQ(MinutosAHora(91.5), "01:32");
}

TEST_F(Formatos, MinutosAHoraConSeparadorConfigurado)
{
    Configura("", "h");
    EXPECT_EQ(MinutosAHora(90), "01h30");
    EXPECT_EQ(MinutosAHora(90, true), "01:30");

    // A point as separator switches to decimal hours: 90 / 60 is 1.50, and 15 minutes is .25 with
    // no leading zero. In this mode the two outputs are left as they were, hence the 7s.
    Configura("", ".");
    qint32 horas = 7, resto = 7;
    EXPECT_EQ(MinutosAHora(90, horas, resto), "1.50");
    EXPECT_EQ(horas, 7);
    EXPECT_EQ(resto, 7);
    EXPECT_EQ(MinutosAHora(15), ".25");
    // The last argument forces the colon form whatever the separator, and then the outputs are
    // filled again.
    EXPECT_EQ(MinutosAHora(90, horas, resto, true), "01:30");
    EXPECT_EQ(horas, 1);
}

TEST_F(Formatos, TeclaHora)
{
    // Key 32, the space bar, completes the hour and is swallowed by setting the key to 0. Minutes
    // above 59 become 00 and are selected for retyping: in "7:00" they start at position 2. A bare
    // "8" becomes "08:00", with its minutes selected from position 3. Another key changes nothing.
    struct Caso {
        const char* nombre;
        const char* texto;
        qint16 tecla;
        const char* resultado;
        int selStart, selLength, maxLength;
        qint16 teclaFinal;
    };
    const Caso casos[] = {
        {"minutos_de_mas", "7:75", 32, "7:00", 2, 2, 40, 0},
        {"minutos_validos", "7:45", 32, "7:45", 0, 0, 40, 0},
        {"solo_horas", "8", 32, "08:00", 3, 2, 7, 0},
        {"vacio", "", 32, "00:00", 3, 2, 7, 0},
        {"otra_tecla", "8", '5', "8", 0, 0, 40, '5'},
    };
    for (const Caso& c : casos) {
        // A starting limit of 40 makes it visible when the handler lowers it to 7.
        CajaTexto caja{QString::fromUtf8(c.texto), 0, 0, 40};
        qint16 tecla = c.tecla;
        TeclaHora(caja, tecla);
        EXPECT_EQ(caja.Text, c.resultado) << c.nombre;
        EXPECT_EQ(caja.SelStart, c.selStart) << c.nombre;
        EXPECT_EQ(caja.SelLength, c.selLength) << c.nombre;
        EXPECT_EQ(caja.MaxLength, c.maxLength) << c.nombre;
        EXPECT_EQ(tecla, c.teclaFinal) << c.nombre;
    }
}

TEST_F(Formatos, TeclaHoraEnUnaCajaDeTexto)
{
    QLineEdit caja;
    caja.setText("9");
    qint16 tecla = 32;
    TeclaHora(&caja, tecla);
    EXPECT_EQ(caja.text(), "09:00");
    EXPECT_EQ(caja.selectedText(), "00");
    EXPECT_EQ(caja.maxLength(), 7);
    EXPECT_EQ(tecla, 0);
}

TEST_F(Formatos, RutaAbsoluta)
{
    // The program folder may come without a closing slash, which the expected paths need.
    QString carpeta = archivos::CarpetaPrograma();
    if (!carpeta.endsWith('/'))
        carpeta += '/';
    // A last part without an extension is taken as a folder and gets a closing separator, in the
    // style of the path: a backslash after a drive or network path, a slash otherwise. One with an
    // extension is left alone, and a closing slash is not doubled. The two-letter "ab" gives an
    // empty result.
    EXPECT_EQ(RutaAbsoluta("Informes"), carpeta + "Informes/");
    EXPECT_EQ(RutaAbsoluta("logo.png"), carpeta + "logo.png");
    EXPECT_EQ(RutaAbsoluta("C:\\Vexa\\logo.png"), "C:\\Vexa\\logo.png");
    EXPECT_EQ(RutaAbsoluta("C:\\Vexa"), "C:\\Vexa\\");
    EXPECT_EQ(RutaAbsoluta("\\\\srv\\Informes"), "\\\\srv\\Informes\\");
    EXPECT_EQ(RutaAbsoluta("/srv/informes/"), "/srv/informes/");
    EXPECT_EQ(RutaAbsoluta("ab"), "");
}
