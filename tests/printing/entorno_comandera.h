/*
 * Prepares and undoes the global state the tickets depend on: settings, database, workstation,
 * printer record, clock and serial port. SetUp changes them one by one, keeping the old
 * workstation and clock, and TearDown puts them back after checking that the port was closed.
 * Tests write the printers file with EscribeComanderas, which lays out each CamposComandera as a
 * fixed-size record, and read expected output through Dorado. A derived class can run on another
 * database by overriding AbreBase.
 */
#pragma once
// What the order-ticket tests start from: gDB open on a fresh empty database
// with a small fixture (settings, waiters, articles, four orders), this
// workstation "CAJA1|MOZO", the clock at 14/03/2025 21:05, and a
// pseudo-terminal as serial port 3.

#include "../data/entorno_datos.h"
#include "common/comandera.h"
#include "platform/vb/fechas.h"
#include "platform/vexanor/cls_sistema.h"
#include "printing/impresion_comandera.h"
#include "startup/configuracion_precargada.h"
#include "support/archivos_esperados.h"
#include "support/pseudo_terminal.h"

#include <QDir>
#include <QFile>
#include <memory>

// An expected ticket of tests/printing/comanderas.
inline QByteArray Dorado(const char* nombre)
{
    // The folder is joined to the macro by the compiler, so REPARTO_TEST_DIR has to be a string
    // literal set by the build.
    return BytesEsperados(QStringLiteral(REPARTO_TEST_DIR "/comanderas"), nombre);
}

// One record of "Comanderas.cfg" by its field values; the rest is padding.
struct CamposComandera {
    // The defaults describe this workstation: the key is the one SetUp gives to gClaveEstacion,
    // and the port is the one served by the pseudo-terminal. A test then sets just the fields it
    // is about.
    QByteArray clave = "CAJA1|MOZO";
    QByteArray impresora = "Cocina";
    QByteArray puerto = "COM3";
    QByteArray imprimeEmpresa = "S";
    QByteArray empresa;
    QByteArray imprimeDireccion = "S";
    QByteArray direccion;
    QByteArray imprimeNumero = "S";
    QByteArray imprimeCliente = "S";
    QByteArray imprimePie = "S";
    QByteArray pie;
    QByteArray itemDosLineas = "S";

    // Lays the fields out at fixed offsets, in one record of 910 bytes.
    QByteArray bytes() const
    {
        // Bytes that no field writes stay zero, so a text shorter than its field is followed by
        // zeros.
        QByteArray r(910, '\0');
        // Overwrites in place, so the record keeps its length. Nothing is cut: a value must fit
        // before the next offset, for instance 254 bytes for the key, 150 for the company (412 to
        // 562) and 191 for the footer (716 to 907).
        auto pone = [&](int desde, const QByteArray& valor) { r.replace(desde, valor.size(), valor); };
        pone(0, clave);
        pone(254, impresora);
        pone(404, puerto);
        pone(411, imprimeEmpresa);
        pone(412, empresa);
        pone(562, imprimeDireccion);
        pone(563, direccion);
        pone(713, imprimeNumero);
        pone(714, imprimeCliente);
        pone(715, imprimePie);
        pone(716, pie);
        pone(907, itemDosLineas);
        return r;
    }
};

class PruebaComandera : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        // Done before the database is opened, so that no setting loaded by an earlier test
        // survives into this one.
        RestableceConfiguracionPrecargada();
        AbreBase();
        // Stops the setup here if the connection failed, instead of letting later steps fail in
        // less obvious ways.
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
        gClaveEstacion = QStringLiteral("CAJA1|MOZO");
        // Machine and user are the two halves of the key set just above, and they have to change
        // together with it and with the default key of CamposComandera.
        estacionAnterior_ = clsSistema::fijaEstacion(clsSistema::Estacion{QStringLiteral("CAJA1"), QStringLiteral("MOZO")});
        // Drops any printer record loaded by an earlier test.
        gRegistroComandera = RegistroComandera();
        // Expected tickets are compared with fixed files, so the time must not move. The clock
        // that was in place is kept for TearDown.
        relojAnterior_ = vb::EstableceReloj([] { return QDateTime(QDate(2025, 3, 14), QTime(21, 5, 42)); });
        ASSERT_TRUE(pty_.valido());
        // From here on, port 3 leads to the pseudo-terminal, where a test can read what was
        // printed.
        pty_.comoPuerto(3);
        // The control is shared by all tests, and MSComm does not let the port number change while
        // the port is open, so closing comes first.
        FrmMvVentas::MSComm1().setPortOpen(false);
        // Deliberately not port 3: output reaches the pseudo-terminal if the code under test
        // selects the port itself.
        FrmMvVentas::MSComm1().setCommPort(1);
        // Puts back the normal write timeout in case a test shortened it.
        FrmMvVentas::MSComm1().setEsperaEscritura(serie::kEsperaEscrituraMs);
    }
    void TearDown() override
    {
        // Checked before anything is undone. It is a non-fatal check, so the restoring below still
        // takes place when it fails.
        EXPECT_FALSE(FrmMvVentas::MSComm1().PortOpen()) << "the port was left open";
        // Without this the next test would find the printers of this one. When no file was
        // written, the call simply returns false.
        QFile::remove(RutaComanderas());
        vb::EstableceReloj(relojAnterior_);
        gRegistroComandera = RegistroComandera();
        clsSistema::fijaEstacion(estacionAnterior_);
        RestableceConfiguracionPrecargada();
        PruebaDatos::TearDown();
        // Released last, after the base class has finished, because gDB was opened on this
        // database.
        base_.reset();
    }

    // gDB on the fixture; a test on the demo company opens that instead.
    virtual void AbreBase()
    {
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("COMANDERA"));
        // All statements run as one batch, read as UTF-8 because some descriptions hold characters
        // outside ASCII. The total of order 000100000001X is a stored 1234.5 and not the sum of
        // its lines, so editing a line does not change it. That order also has a line for article
        // XXXX, which is not in the article table.
        base_->ejecuta(QString::fromUtf8(kFixture));
        // gDB must be pointed at the new database before it is opened on the next line.
        ApuntaA(*gDB, base_->nombre());
        gDB->OpenServerADODB(false, 3, {}, false, true);
    }

    static QString RutaComanderas()
    {
        // The folder comes from the environment at each call, so REPARTO_HOME has to be set before
        // the file is written or removed.
        return QDir(qEnvironmentVariable("REPARTO_HOME")).filePath(QStringLiteral("Comanderas.cfg"));
    }
    // Writes the file: another workstation's record for the same printer
    // first, then the given records.
    static void EscribeComanderas(std::initializer_list<CamposComandera> registros)
    {
        CamposComandera otra;
        // Since this record comes first and shares printer and port with the default one, the key
        // is what tells them apart. With one record given, the file is 1820 bytes long and the
        // wanted record starts at byte 910.
        otra.clave = "CAJA2|ANA";
        otra.puerto = "COM3";
        QByteArray bytes = otra.bytes();
        for (const CamposComandera& r : registros)
            bytes += r.bytes();
        // Truncating means a second call in the same test replaces the earlier records instead of
        // adding to them.
        QFile f(RutaComanderas());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    std::unique_ptr<BasePrueba> base_;
    PseudoTerminal pty_;

private:
    vb::Reloj relojAnterior_;
    std::optional<clsSistema::Estacion> estacionAnterior_;

    // Settings, waiters, articles (kitchen "C", bar "B", both, none, a
    // weighed one) and the orders the tickets print:
    //   000100000001X every kind of line, total 1234,5
    //   000100000002X descriptions of 28, 60, 100 and 0 characters
    //   000100000003X no lines, no table and no waiter
    //   000100000004X only a bar line
    static constexpr const char* kFixture = R"SQL(
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE', 'DATOS', 'LA CANTINA')
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CALLE', 'DATOS', 'San Martin')
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NUMERO', 'DATOS', '1234')
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('LOCALIDAD', 'DATOS', 'Rosario')
INSERT INTO V_TA_VENDEDORES (IDVENDEDOR, nombre) VALUES ('   1', 'GONZALEZ MARIA DEL CARMEN')
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, talledefault, Pesable) VALUES ('MILA', 'MILANESA', 'C', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, talledefault, Pesable) VALUES ('RAVI', 'RAVIOLES', 'c', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, talledefault, Pesable) VALUES ('CERV', 'CERVEZA', 'B', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, talledefault, Pesable) VALUES ('FLAN', 'FLAN', 'cb', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, talledefault, Pesable) VALUES ('QUES', 'QUESO', '', 1)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, talledefault, Pesable) VALUES ('PAN', 'PAN', NULL, NULL)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, IDVENDEDOR, IMPORTE, transporte) VALUES ('PE', '000100000001X', ' Mesa de Ana ', '   1', 1234.5, ' 12 ')
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000001X', 'MILA', 'Milanesa napolitana', 2, 2, NULL, 150)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000001X', 'RAVI', 'Ravioles con estofado', 3, 0, 3, 1000)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000001X', 'MILA', N'Ñoquis del 29', 3, 0, 1, 80.25)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000001X', 'CERV', N'Cerveza → 500 cc', 4, 1, 0, 1800)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000001X', 'FLAN', 'Flan casero', 2, 0, 1, 333.3333)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000001X', 'QUES', 'Queso cremoso x kg', 0.75, 0.75, 0, 8900)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000001X', 'XXXX', 'Agua sin gas', 0, 0, 0, 500)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000001X', 'PAN', 'Pan', 1, 0, 0, 0.125)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, IDVENDEDOR, IMPORTE, transporte) VALUES ('PE', '000100000002X', 'Barra', '   1', 0, '3')
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000002X', 'MILA', 'Bife de chorizo a caballo x2', 1, 0, NULL, 0)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000002X', 'MILA', 'Parrillada completa para dos con chorizos morcilla y achuras', 12, 0, NULL, 0)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000002X', 'MILA', 'Pizza grande de muzzarella con jamon morrones aceitunas huevo y oregano, bien cocida y cortada en 8.', 2, 0, NULL, 0)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000002X', 'MILA', '', 1, 0, NULL, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, IDVENDEDOR, IMPORTE, transporte) VALUES ('PE', '000100000003X', 'Sin lineas', NULL, 0, NULL)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, IDVENDEDOR, IMPORTE, transporte) VALUES ('PE', '000100000004X', 'Solo barra', '   1', 1800, '7')
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe) VALUES ('PE', '000100000004X', 'CERV', 'Cerveza', 1, 0, 0, 1800)
)SQL";
};
