#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <ctime>

using namespace vb;

namespace {

// Runs the test in a time zone and puts the process's zone back.
class ZonaHoraria {
public:
    explicit ZonaHoraria(const char* zona) : anterior_(qgetenv("TZ")), habia_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zona);
        tzset();
    }
    ~ZonaHoraria()
    {
        if (habia_)
            qputenv("TZ", anterior_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray anterior_;
    bool habia_;
};

} // namespace

// A date is a calendar date and a time of day, not an instant: Format takes
// the serial apart itself, and the hours that daylight saving skips on the
// machine still print as stored.
TEST(VbFormatHorarioVerano, LasHorasQueElCambioDeHoraSaltaSeMuestranComoSeGuardaron)
{
    ZonaHoraria zona("America/Argentina/Buenos_Aires");  // 19/10/2008 00:00 went to 01:00
    struct Caso {
        int anio, mes, dia, hora, minuto;
        const char* patron;
        const char* esperado;
    };
    const Caso casos[] = {
        {2008, 10, 19, 0, 0, "dd/mm/yyyy hh:nn", "19/10/2008 00:00"},
        {2008, 10, 19, 0, 30, "dd/mm/yyyy hh:nn:ss", "19/10/2008 00:30:00"},
        {2008, 10, 19, 0, 59, "hh:nn", "00:59"},
        {2008, 10, 19, 0, 15, "d/m/yy h:n AM/PM", "19/10/08 12:15 AM"},
        {2008, 10, 18, 23, 59, "dd/mm/yyyy hh:nn", "18/10/2008 23:59"},
        {2008, 10, 19, 1, 0, "dd/mm/yyyy hh:nn", "19/10/2008 01:00"},
    };
    for (const Caso& c : casos) {
        const double serial = DateSerial(c.anio, c.mes, c.dia) + TimeSerial(c.hora, c.minuto, 0);
        EXPECT_EQ(Format(Variant::Fecha(serial), QString::fromUtf8(c.patron)).toStdString(), std::string(c.esperado))
            << c.patron;
    }
}
