#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/locale.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

struct CasoFormato {
    const char* nombre;
    Variant valor;
    const char* patron;
    const char* esperado;
};

void compruebaCasos(const std::vector<CasoFormato>& casos)
{
    for (const auto& c : casos)
        EXPECT_EQ(Format(c.valor, QString::fromUtf8(c.patron)).toStdString(), std::string(c.esperado))
            << c.nombre << ": Format(" << c.valor.toString().toStdString() << ", \"" << c.patron << "\")";
}

// Installs a locale for one test and puts the previous one back.
class LocaleDePrueba {
public:
    explicit LocaleDePrueba(const Locale& l) : anterior_(estableceLocale(l)) {}
    ~LocaleDePrueba() { estableceLocale(anterior_); }

private:
    Locale anterior_;
};

} // namespace

TEST(VbFormat, PatronesNumericosEnEspanolArgentina)
{
    compruebaCasos({
        {"entero con ceros", 7, "0", "7"},
        {"dos digitos", 7, "00", "07"},
        {"cuatro digitos", 12, "0000", "0012"},
        {"numero de comprobante", 1234, "00000000", "00001234"},
        {"mas digitos que el patron", 123456, "0000", "123456"},
        {"miles y decimales", 1234567.5, "#,##0.00", "1.234.567,50"},
        {"miles sin decimales", 1234567.5, "#,##0", "1.234.568"},
        {"negativo con miles", -1234.5, "#,##0.00", "-1.234,50"},
        {"dos decimales", 2.5, "0.00", "2,50"},
        {"cuatro decimales", 1.23456, "0.0000", "1,2346"},
        {"numeral y cero", 0.5, "#0.00", "0,50"},
        {"sin cero entero", 0.25, "#####.00", ",25"},
        {"patron de importe sin decimales", 1234567.5, "############0.", "1234568,"},
        {"patron de importe con miles", 1234567.5, "###,###,###,###0.00", "1.234.567,50"},
        {"horas", 5, "#####00", "05"},
        {"porcentaje sin digitos", 0.4, "###", ""},
        {"mitad lejos del cero", 2.5, "0", "3"},
        {"mitad negativa lejos del cero", -2.5, "0", "-3"},
        {"mitad decimal", 0.125, "0.00", "0,13"},
        {"cero negativo sin signo", -0.001, "0.00", "0,00"},
        {"decimales opcionales", 1.5, "0.##", "1,5"},
        {"decimal obligatorio al final", 1.5, "###,###,###,###.#0", "1,50"},
        {"moneda exacta", Moneda::fromRaw(12345), "0.00", "1,23"},
        {"texto numerico", "1234,5", "0.00", "1234,50"},
        {"texto no numerico", "0.######", "########0.00", "0.######"},
        {"secciones negativa", -5, "0;(0)", "(5)"},
        {"seccion cero", 0, "0;-0;\"cero\"", "cero"},
        {"porcentaje", 0.256, "0%", "26%"},
        {"literal entre comillas", 5, "\"N° \"000", "N° 005"},
        {"cientifico", 12345, "0.00E+00", "1,23E+04"},
        {"Fixed", 1234.567, "Fixed", "1234,57"},
        {"Standard", 1234.567, "Standard", "1.234,57"},
        {"Percent", 0.1234, "Percent", "12,34%"},
        {"Currency", 1234.5, "Currency", "$ 1.234,50"},
        {"General Number", 1234.5, "General Number", "1234,5"},
    });
}

TEST(VbFormat, SeparadoresDelLocale)
{
    LocaleDePrueba ingles(Locale::InglesEstadosUnidos());
    compruebaCasos({
        {"miles y decimales", 1234567.5, "#,##0.00", "1,234,567.50"},
        {"punto decimal", 0.25, "#####.00", ".25"},
    });
}

TEST(VbFormat, PatronesDeFecha)
{
    const Variant fecha = Variant::Fecha(DateSerial(2026, 3, 5) + TimeSerial(9, 7, 4));
    const Variant tarde = Variant::Fecha(DateSerial(2024, 12, 31) + TimeSerial(23, 5, 0));
    compruebaCasos({
        {"dia mes anio", fecha, "dd/mm/yyyy", "05/03/2026"},
        {"anio corto", fecha, "dd/mm/yy", "05/03/26"},
        {"fecha y hora corta", fecha, "dd/mm/yy hh:mm", "05/03/26 09:07"},
        {"hora y minutos", fecha, "hh:mm", "09:07"},
        {"hora completa", fecha, "hh:mm:ss", "09:07:04"},
        {"fecha y hora completa", fecha, "dd/mm/yyyy hh:mm:ss", "05/03/2026 09:07:04"},
        {"sin separadores", fecha, "yyyymmdd", "20260305"},
        {"iso", fecha, "yyyy-mm-dd", "2026-03-05"},
        {"iso con hora", tarde, "yyyy-mm-dd hh:nn:ss", "2024-12-31 23:05:00"},
        {"mes primero", fecha, "mm/dd/yyyy", "03/05/2026"},
        {"guiones", fecha, "dd-mm-yyyy", "05-03-2026"},
        {"mayusculas", fecha, "dd/MM/YYYY", "05/03/2026"},
        {"archivo", tarde, "yyyymmdd_hhnnss", "20241231_230500"},
        {"doce horas", tarde, "hh:mm AM/PM", "11:05 PM"},
        {"Short Date", fecha, "Short Date", "05/03/2026"},
        {"Short Time", fecha, "Short Time", "09:07"},
        {"Long Date", fecha, "Long Date", "jueves, 5 de marzo de 2026"},
        {"texto de fecha", "31/12/2024", "yyyy-mm-dd", "2024-12-31"},
        {"texto que no es fecha", "mañana", "dd/mm/yyyy", "mañana"},
    });
}

TEST(VbFormat, PatronesDeTexto)
{
    compruebaCasos({
        {"relleno a la izquierda", "ab", "@@@@", "  ab"},
        {"relleno a la derecha", "ab", "!@@@@", "ab  "},
        {"texto mas largo", "abcdef", "@@@", "abcdef"},
        {"mayusculas", "abc", ">", "ABC"},
        {"sin patron", "abc", "", "abc"},
    });
    EXPECT_EQ(Format(Variant::Null(), "0.00"), QString());
}
