/*
 * Drives ImprimeEnComandera into its failure paths and checks what the operator is told and what
 * reaches the printer's line. Before a call the test writes the workstation's printer records and
 * scripts the expected number of messages, with an answer where it matters; afterwards it reads
 * the recorded messages, the state of FrmMvVentas::MSComm1 and the bytes on a pseudo-terminal. The
 * port control and the message recorder are shared between calls, so loops over cases reset the
 * recorder first. The failures run in the order a ticket meets them: finding the record, finding
 * the document, assigning and opening the port, writing.
 */
#include "entorno_comandera.h"

#include "support/variable_entorno.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString kSinComandera =
    QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!");

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FallasComandera : public PruebaComandera {};

TEST_F(FallasComandera, NoRecordForThisWorkstationSendsNothing)
{
    CamposComandera sinImpresora;
    sinImpresora.impresora = "";
    struct Caso {
        const char* nombre;
        // Takes precedence over archivo: with a record present the flag is not looked at.
        std::optional<CamposComandera> registro;  // nothing: only another workstation's record
        bool archivo;
        const char* destino;
    };
    // The third row asks for an empty name after the colon, which equals the record's empty
    // printer name; that match must still count as no printer. The fourth has a valid record but
    // asks for a name it does not hold.
    const Caso casos[] = {
        {"no file", std::nullopt, false, "Comandera : Cocina"},
        {"another workstation's record", std::nullopt, true, "Comandera : Cocina"},
        {"a record without a printer name", sinImpresora, true, "Comandera :"},
        {"a printer this workstation lacks", CamposComandera(), true, "Comandera : Barra"},
    };
    for (const Caso& c : casos) {
        // Removed before each case, because the first row writes nothing and must find no file at
        // all.
        QFile::remove(RutaComanderas());
        if (c.registro)
            EscribeComanderas({*c.registro});
        else if (c.archivo)
            EscribeComanderas({});
        // Clears the previous case's messages, so that the size of 1 below counts this call alone.
        mensajes.reinicia();
        mensajes.esperaMensajes(1);
        ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000001X"), QString::fromLatin1(c.destino),
                           false, false);
        // Stops here on a wrong count, since the lines below index the first message.
        ASSERT_EQ(mensajes.mensajes().size(), 1) << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].texto, kSinComandera) << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical) << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador!!! - 7")) << c.nombre;
        EXPECT_EQ(pty_.lee().size(), 0) << c.nombre;
        // Still port 1: the call ended without selecting another port.
        EXPECT_EQ(FrmMvVentas::MSComm1().CommPort(), 1) << c.nombre;
    }
}

TEST_F(FallasComandera, APortThatDoesNotOpenIsToldWithTheRecordsPortText)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // Points port 9 at a name inside an empty temporary folder, so the open fails whatever serial
    // ports the machine running the test has.
    VariableEntorno com9("REPARTO_COM9", carpeta.filePath(QStringLiteral("ttyS8")).toLocal8Bit());
    CamposComandera registro;
    // Lower case on purpose: the message must repeat the text as the record holds it, while the
    // control receives the number 9.
    registro.puerto = "com9";
    EscribeComanderas({registro});
    mensajes.esperaMensajes(1);
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000001X"), QStringLiteral("Comandera : Cocina"), false,
                       false);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto,
              QStringLiteral("Error de Comunicacion con el Puerto seleccionado (com9) verifiquelo y vuelva a "
                             "intentarlo. EL COMPROBANTE NO SE HA IMPRESO"));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador!!"));
    EXPECT_FALSE(FrmMvVentas::MSComm1().PortOpen());
    // The number is assigned before the open is tried, so it stays at 9 after the failure.
    EXPECT_EQ(FrmMvVentas::MSComm1().CommPort(), 9);
    EXPECT_EQ(pty_.lee().size(), 0);
}

TEST_F(FallasComandera, AMissingDocumentLeavesThePortAlone)
{
    // A usable record, so that the document search is the step that fails.
    EscribeComanderas({CamposComandera()});
    struct Caso {
        const char* nombre;
        QString tc;
        QString id;
    };
    // The key goes into the queries as a literal: a quote in it finds
    // nothing instead of widening the search.
    const Caso casos[] = {
        {"number not stored", QStringLiteral("PE"), QStringLiteral("000100000099X")},
        {"type not stored", QStringLiteral("FC"), QStringLiteral("000100000001X")},
        {"quote in the key", QStringLiteral("PE"), QStringLiteral("x' OR '1'='1")},
    };
    for (const Caso& c : casos) {
        mensajes.reinicia();
        mensajes.esperaMensajes(1);
        ImprimeEnComandera(c.tc, c.id, QStringLiteral("Comandera : Cocina"), false, false);
        ASSERT_EQ(mensajes.mensajes().size(), 1) << c.nombre;
        // The message repeats type and key exactly as passed, the quotes of the third case
        // included.
        EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("No se encuentra el comprobante ") + c.tc + u' ' + c.id
                                                    + QStringLiteral(". EL COMPROBANTE NO SE HA IMPRESO"))
            << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical) << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador!!")) << c.nombre;
        EXPECT_EQ(FrmMvVentas::MSComm1().CommPort(), 1) << c.nombre;
        EXPECT_EQ(pty_.lee().size(), 0) << c.nombre;
    }
}

TEST_F(FallasComandera, OtherErrorsGoToTheErrorDialog)
{
    // A port field without a number: the port number is refused. Going on
    // prints on the port the control kept (1); any other answer ends.
    PseudoTerminal puerto1;
    // A second terminal serves as port 1, so bytes sent to the port the control kept can be told
    // apart from bytes sent to pty_.
    ASSERT_TRUE(puerto1.valido());
    puerto1.comoPuerto(1);
    CamposComandera registro = [] {
        CamposComandera r;
        r.imprimeDireccion = "s";
        r.pie = "  Gracias por su visita  ";
        // No digits to take a port number from, which is what raises error 380.
        r.puerto = "COMX";
        return r;
    }();
    EscribeComanderas({registro});
    struct Caso {
        const char* nombre;
        int respuesta;
        QByteArray bytes;
    };
    // Abort and cancel leave the line empty; ignore prints the whole ticket, compared with the
    // golden bytes.
    const Caso casos[] = {
        {"abort", vb::vbAbort, {}},
        {"cancel", vb::vbCancel, {}},
        {"ignore", vb::vbIgnore, Dorado("sin_lineas.bin")},
    };
    for (const Caso& c : casos) {
        mensajes.reinicia();
        mensajes.esperaMensajes(1, c.respuesta);
        ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000003X"), QStringLiteral("Comandera : Cocina"),
                           false, false);
        ASSERT_EQ(mensajes.mensajes().size(), 1) << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("Ha ocurrido el Siguiente Error (380) Invalid property value"))
            << c.nombre;
        EXPECT_EQ(mensajes.mensajes()[0].estilo, 18) << c.nombre;
        EXPECT_TRUE(mensajes.mensajes()[0].titulo.contains(QStringLiteral(" - ImprimeEnComandera Aviso al operador!!! - 2")))
            << mensajes.mensajes()[0].titulo.toStdString();
        // Compared as hexadecimal text so that a mismatch shows readable bytes.
        EXPECT_EQ(puerto1.lee().toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString()) << c.nombre;
        EXPECT_EQ(pty_.lee().size(), 0) << c.nombre;
        EXPECT_FALSE(FrmMvVentas::MSComm1().PortOpen()) << c.nombre;
    }
}

TEST_F(FallasComandera, AWriteThePrinterDoesNotTakeEndsTheTicketWithoutACut)
{
    // The line is already full (nobody reads the printer's side), so the
    // first byte of the ticket cannot go out.
    const int esclavo = pty_.descriptorEsclavo();
    // Raw already, as the port leaves it: a change of line mode would make
    // room again.
    termios t {};
    ASSERT_EQ(::tcgetattr(esclavo, &t), 0);
    ::cfmakeraw(&t);
    ASSERT_EQ(::tcsetattr(esclavo, TCSANOW, &t), 0);
    ::fcntl(esclavo, F_SETFL, ::fcntl(esclavo, F_GETFL) | O_NONBLOCK);
    const QByteArray relleno(4096, 'x');
    // Counts the filler accepted by the line, to separate it later from bytes of the ticket.
    qint64 llenado = 0;
    // The pseudo-terminal moves bytes along its buffers behind the writer's
    // back: fill until a pause frees no more room.
    for (bool lleno = false; !lleno;) {
        // Assumes full until a write succeeds: the loop ends after a whole round, pause included,
        // in which the first write is refused.
        lleno = true;
        ::usleep(50 * 1000);
        // The descriptor is non-blocking, so a full line returns -1 and ends this loop instead of
        // hanging the test. A partial write adds just the bytes taken.
        for (ssize_t n; (n = ::write(esclavo, relleno.constData(), size_t(relleno.size()))) > 0;) {
            llenado += n;
            lleno = false;
        }
    }
    ASSERT_GT(llenado, 0);
    // Bounds the wait for a write, since nobody will drain the line while the ticket is being
    // printed.
    FrmMvVentas::MSComm1().setEsperaEscritura(100);
    EscribeComanderas({CamposComandera()});
    mensajes.esperaMensajes(1, vb::vbAbort);

    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000001X"), QStringLiteral("Comandera : Cocina"), false,
                       false);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (57) Device I/O error")))
        << mensajes.mensajes()[0].texto.toStdString();
    EXPECT_FALSE(FrmMvVentas::MSComm1().PortOpen());
    const QByteArray leido = pty_.lee();
    EXPECT_GE(leido.size(), llenado);
    // The length is given because the sequence ends in a zero byte, which would otherwise be taken
    // as the end of the string and dropped from the comparison.
    EXPECT_FALSE(leido.endsWith(QByteArray("\x1D\x56\x00", 3)));
    // Leaves a margin of up to 15 bytes beyond the filler, far short of a printed ticket.
    EXPECT_LT(leido.size(), llenado + 16);
}
