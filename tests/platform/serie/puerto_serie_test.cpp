#include "platform/serie/puerto_serie.h"

#include "platform/vb/error.h"
#include "support/numero_lanzado.h"
#include "support/pseudo_terminal.h"
#include "support/variable_entorno.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <termios.h>

TEST(PuertoSerie, DeviceOfAPortNumber)
{
    EXPECT_EQ(serie::DispositivoPuerto(1).toStdString(), "/dev/ttyS0");
    {
        VariableEntorno com4("REPARTO_COM4", "/dev/ttyUSB0");
        EXPECT_EQ(serie::DispositivoPuerto(4).toStdString(), "/dev/ttyUSB0");
        EXPECT_EQ(serie::DispositivoPuerto(14).toStdString(), "/dev/ttyS13");
    }
}

TEST(PuertoSerie, SendsTheBytesRawAtNineThousandSixHundredEightNOne)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    pty.comoPuerto(7);
    serie::PuertoSerie puerto;
    puerto.setCommPort(7);
    puerto.setPortOpen(true);
    ASSERT_TRUE(puerto.PortOpen());

    termios t {};
    ASSERT_EQ(::tcgetattr(pty.descriptorEsclavo(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(::cfgetispeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(0));
    EXPECT_EQ(t.c_oflag & OPOST, tcflag_t(0));

    const QByteArray bytes("\x1B\x21\x20\r\x1B\x61\x01" "Caf\xE9\n\n\x1D\x56\x00", 16);
    puerto.Output(bytes);
    puerto.Output(QByteArray("fin\n"));
    puerto.setPortOpen(false);
    EXPECT_FALSE(puerto.PortOpen());
    EXPECT_EQ(pty.lee().toHex(' ').toStdString(), (bytes + "fin\n").toHex(' ').toStdString());
    EXPECT_EQ(puerto.CommPort(), 7);  // kept after closing
}

TEST(PuertoSerie, RefusedUses)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    pty.comoPuerto(6);
    serie::PuertoSerie puerto;
    EXPECT_EQ(puerto.CommPort(), 1);

    struct Caso {
        const char* nombre;
        std::function<void()> sentencia;
        long numero;
    };
    const Caso casos[] = {
        {"port number 0", [&] { puerto.setCommPort(0); }, serie::kErrorPropiedadNoValida},
        {"output on a closed port", [&] { puerto.Output("x"); }, serie::kErrorPuertoCerrado},
        {"closing a closed port", [&] { puerto.setPortOpen(false); }, 0},
        {"open", [&] { puerto.setCommPort(6); puerto.setPortOpen(true); }, 0},
        {"opening it again", [&] { puerto.setPortOpen(true); }, serie::kErrorYaAbierto},
        {"another number while open", [&] { puerto.setCommPort(2); }, serie::kErrorPuertoEnUso},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NumeroLanzado(c.sentencia), c.numero) << c.nombre;
    EXPECT_EQ(puerto.CommPort(), 6);
    EXPECT_TRUE(puerto.PortOpen());
}

TEST(PuertoSerie, ADeviceThatCannotBeOpenedAsAPort)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString archivo = carpeta.filePath("no_es_un_puerto");
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Caso {
        const char* nombre;
        QString dispositivo;
    };
    const Caso casos[] = {
        {"missing device", carpeta.filePath("ttyS99")},
        {"a plain file", archivo},
    };
    for (const Caso& c : casos) {
        VariableEntorno com9("REPARTO_COM9", c.dispositivo.toLocal8Bit());
        serie::PuertoSerie puerto;
        puerto.setCommPort(9);
        try {
            puerto.setPortOpen(true);
            ADD_FAILURE() << c.nombre << ": opened";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.Number, serie::kErrorPuertoNoValido) << c.nombre;
            EXPECT_TRUE(e.Description.contains(c.dispositivo)) << e.what();
        }
        EXPECT_FALSE(puerto.PortOpen()) << c.nombre;
    }
}

TEST(PuertoSerie, AWriteTheDeviceDoesNotTakeFailsInsteadOfHanging)
{
    // Nobody reads the master: once its buffer is full the device takes no
    // more, as a printer that holds the line.
    PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    pty.comoPuerto(8);
    serie::PuertoSerie puerto;
    puerto.setEsperaEscritura(100);
    puerto.setCommPort(8);
    puerto.setPortOpen(true);
    const long numero = NumeroLanzado([&] { puerto.Output(QByteArray(4 * 1024 * 1024, 'x')); });
    EXPECT_EQ(numero, serie::kErrorEscritura);
    puerto.setPortOpen(false);
    EXPECT_FALSE(puerto.PortOpen());
}
