/*
 * Gives the page tests a database of their own and fixes whatever would make a page differ from
 * one run to the next. SetUp points the global gDB at that database and replaces process-wide
 * sources for the date, the decimals and the application name; TearDown puts these back so that
 * nothing leaks into another test. Derived fixtures call both, and may change datos_ beforehand to
 * choose the starting data. The helpers add sample rows and read the written and expected pages as
 * raw bytes.
 */
#pragma once
// The page tests: gDB open on a fresh database (empty or demo), the page date
// fixed on 05/03/2024, the product name "reparto", two configured decimals
// and a company name.

#include "../data/entorno_datos.h"
#include "support/archivos_esperados.h"
#include "common/formatos.h"
#include "common/pagina_html.h"
#include "startup/configuracion.h"

#include <QCoreApplication>
#include <QFile>
#include <initializer_list>

class PruebaPaginas : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        RestableceConfiguracion();
        // Reads datos_ at this point, so a derived fixture that wants the demo data must set it
        // before calling this SetUp.
        base_ = std::make_unique<BasePrueba>(datos_, QStringLiteral("PAGINAS"));
        ApuntaA(*gDB, base_->nombre());
        gDB->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
        nombreAnterior_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("reparto"));
        fuentesPagina().hoy = [] { return QDate(2024, 3, 5); };
        fuentesFormatos().cantidadDecimales = [] { return QStringLiteral("2"); };
        // Deleting first leaves exactly one NOMBRE row, whether or not the chosen data already had
        // one.
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'"));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                      "VALUES ('NOMBRE', 'DATOS', 'DISTRIBUIDORA S&S', '', 0)"));
    }
    void TearDown() override
    {
        fuentesPagina().hoy = nullptr;
        fuentesFormatos().cantidadDecimales = nullptr;
        // Drops services that a test installed, so later tests start with the default table.
        serviciosPaginas() = ServiciosPaginas();
        QCoreApplication::setApplicationName(nombreAnterior_);
        RestableceConfiguracion();
        PruebaDatos::TearDown();
        // Released last, because gDB was pointed at this database and PruebaDatos::TearDown runs
        // before it goes.
        base_.reset();
    }

    void Ejecuta(std::initializer_list<const char*> sentencias)
    {
        for (const char* sql : sentencias)
            base_->ejecuta(QString::fromUtf8(sql));
    }
    // Two suppliers' purchase invoices FCC 0001 00000077 A (P001 and P002)
    // with an article line each, and an observation of P002's.
    void ComprasDeDosProveedores()
    {
        // Both invoices share type, number and complement and differ by account, so a query that
        // forgets CUENTA mixes them. The line and observation texts name their supplier, which
        // makes such a mix visible in a page. The 13-character identifier is branch 0001, number
        // 00000077 and letter A.
        Ejecuta({
            "INSERT INTO C_MV_CPTE (ID, TC, IDCOMPROBANTE, CUENTA, SUCURSAL, NUMERO, LETRA, FECHA, IDCOMPLEMENTO, "
            "NOMBRE, DOMICILIO, ANULADA, IMPORTE, IMPORTE_S_IVA, ImporteImpuestosInternos, AlicIva, ImporteIva) "
            "VALUES (1, 'FCC', '000100000077A', 'P001', '0001', '00000077', 'A', '2024-03-01 00:00:00', 0, "
            "'PROVEEDOR UNO', 'CALLE 1', 0, 121, 100, 4, 21, 21)",
            "INSERT INTO C_MV_CPTE (ID, TC, IDCOMPROBANTE, CUENTA, SUCURSAL, NUMERO, LETRA, FECHA, IDCOMPLEMENTO, "
            "NOMBRE, DOMICILIO, ANULADA, IMPORTE, IMPORTE_S_IVA, ImporteImpuestosInternos, AlicIva, ImporteIva) "
            "VALUES (2, 'FCC', '000100000077A', 'P002', '0001', '00000077', 'A', '2024-03-02 00:00:00', 0, "
            "'PROVEEDOR DOS', 'CALLE 2', 0, 242, 200, 0, 21, 42)",
            "INSERT INTO C_MV_CPTEINSUMOS (ID, TC, IDCOMPROBANTE, CUENTA, IDCOMPLEMENTO, IdArticulo, Descripcion, "
            "IdUnidad, Cantidad, Importe, Total) VALUES (1, 'FCC', '000100000077A', 'P001', 0, 'ART-P1', "
            "'DEL UNO', 'UN', 1, 100, 100)",
            "INSERT INTO C_MV_CPTEINSUMOS (ID, TC, IDCOMPROBANTE, CUENTA, IDCOMPLEMENTO, IdArticulo, Descripcion, "
            "IdUnidad, Cantidad, Importe, Total) VALUES (2, 'FCC', '000100000077A', 'P002', 0, 'ART-P2', "
            "'DEL DOS', 'UN', 2, 100, 200)",
            "INSERT INTO C_MV_CPTE_OBSERV (ID, TC, IDCOMPROBANTE, CUENTA, IDCOMPLEMENTO, TIPO_OBS, Observacion, "
            "Importe) VALUES (1, 'FCC', '000100000077A', 'P002', 0, 'X', 'SOLO DEL DOS', 0)",
        });
    }

    static QByteArray Bytes(const QString& ruta) { return LeeBytes(ruta); }
    // The chart of accounts' level digits, from the first level on; the
    // levels left out have no setting.
    void DigitosPlanCuentas(const QList<int>& digitos)
    {
        // Clears earlier levels first, so a shorter list really leaves the later ones unset:
        // {40000} stores just Digitos_Capitulo, and an empty list stores none. Entries beyond the
        // sixth are ignored.
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'Digitos_%'"));
        const char* claves[] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                "Digitos_SubRubro", "Digitos_Cuenta",      "Digitos_SubCuenta"};
        for (int k = 0; k < digitos.size() && k < 6; ++k)
            base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, "
                                          "PoliticaNegocio) VALUES ('%1', 'DATOS', '%2', '', 0)")
                               .arg(QLatin1String(claves[k]))
                               .arg(digitos[k]));
    }
    // Returns bytes rather than text, so line ends and the page's encoding count in the
    // comparison.
    static QByteArray Esperado(const char* nombre)
    {
        return BytesEsperados(QStringLiteral(REPARTO_TEST_DIR "/paginas"), nombre);
    }

    BasePrueba::Datos datos_ = BasePrueba::Datos::Vacia;
    std::unique_ptr<BasePrueba> base_;

private:
    QString nombreAnterior_;
};
