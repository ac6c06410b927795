// The committed delivery date stamped on the listed documents before a save,
// and a document's customer header copied into the window's hidden fields.

#include "prueba_ventana.h"

#include "data/db_dll.h"
#include "platform/vb/fechas.h"
#include "trips/lista_documentos.h"

#include <QDateTime>
#include <QTabWidget>

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// Exercises two window routines directly, without a full save. The stamp tests fix the clock at
// this instant, give every document the same older stamp, fill both lists by hand and read the
// stamps back for each tab. The header tests insert documents, pass an open recordset to the
// window and compare the texts of its fields, including what happens with nulls, with fields
// already filled and with columns the query lacks.
const QDateTime kAhora(QDate(2026, 12, 14), QTime(10, 30, 15));

// Fills just what these tests need of a row: the type in column 1, the id in column 2 and the
// check mark.
void Fila(ListaDocumentos* lista, const char* tc, const QString& id, bool marcada)
{
    ElementoLista fila = lista->ListItems().Add();
    fila.setSubItems(1, QLatin1String(tc));
    fila.setSubItems(2, id);
    fila.setChecked(marcada);
}

} // namespace

class FechaEntrega : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        // The clock is shared by the whole process, so the previous one is kept for TearDown to
        // put back; otherwise later tests would run at the fixed time.
        relojAnterior_ = vb::EstableceReloj([] { return kAhora; });
        // With one known stamp everywhere, a document shows whether it was stamped (new time),
        // cleared (null) or left alone (this value).
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET fechaentcpte = '2026-11-01 08:00:00'"));
    }
    void TearDown() override
    {
        vb::EstableceReloj(relojAnterior_);
        PruebaVentana::TearDown();
    }
    // "TC ID=stamp" of the documents, the stamp as "yyyy-MM-dd HH:mm:ss" or "Null".
    QString Sello(const char* tc, const char* id)
    {
        const vb::Variant v = base_->valor(QStringLiteral("SELECT fechaentcpte FROM V_MV_CPTE WHERE TC = '%1' AND "
                                                          "IDCOMPROBANTE = '%2'")
                                               .arg(QLatin1String(tc), QLatin1String(id)));
        if (v.isNull())
            return QStringLiteral("Null");
        // The date arrives as a number of days with the time as its fraction, and is turned back
        // into a date to compare it as text.
        return vb::FechaHoraDesde(v.toDouble()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // Lists what a test of the stamp sees.
    void Listas(frmReparto& v)
    {
        Fila(v.ListView1, "FC", QStringLiteral("000100000101A"), true);
        Fila(v.ListView1, "RM", QStringLiteral("000100000202R"), true);
        Fila(v.ListView1, "FC", QStringLiteral("000100000102B"), false);
        // Checked, but the cell holds more than the id, so it matches no document: 103A must keep
        // its old stamp on tab 0.
        Fila(v.ListView1, "FC", QStringLiteral("  > 000100000103A 1"), true);
        // An apostrophe in a cell finds nothing and breaks nothing.
        Fila(v.ListView1, "FC", QStringLiteral("0001' OR '1'='1"), true);
        // The second list gives 103A checked and the other two unchecked, the opposite of what tab
        // 1 acts on, so 103A is the row that must survive there.
        Fila(v.ListView2, "FC", QStringLiteral("000100000103A"), true);
        Fila(v.ListView2, "TK", QStringLiteral("000200000051B"), false);
        Fila(v.ListView2, "FC", QStringLiteral("000100000102B"), false);
    }

private:
    vb::Reloj relojAnterior_;
};

TEST_F(FechaEntrega, CadaSolapaSellaOBorraSusFilas)
{
    const QString antes = QStringLiteral("2026-11-01 08:00:00");
    const QString ahora = QStringLiteral("2026-12-14 10:30:15");
    struct Caso {
        int solapa;
        QStringList esperado;  // 101A, 202R, 102B, 103A, 051B
    };
    // Tab 0 stamps the checked rows of the first list, so 101A and 202R get the new time and the
    // unchecked 102B keeps the old one. Tab 1 clears the unchecked rows of the second list, so
    // 102B and 051B become null and the checked 103A stays. Tabs 2 and 3 change nothing, though
    // both lists are filled.
    const Caso casos[] = {
        {0, {ahora, ahora, antes, antes, antes}},
        {1, {antes, antes, QStringLiteral("Null"), antes, QStringLiteral("Null")}},
        {2, {antes, antes, antes, antes, antes}},
        {3, {antes, antes, antes, antes, antes}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.solapa);
        // The cases share one database, so the stamps are put back before each; tab 1 would
        // otherwise still see the times tab 0 wrote.
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET fechaentcpte = '2026-11-01 08:00:00'"));
        frmReparto& v = Carga();
        Listas(v);
        v.SSTab1->setCurrentIndex(c.solapa);
        v.GrabarFechaEntCpte();
        EXPECT_EQ(QStringList({Sello("FC", "000100000101A"), Sello("RM", "000100000202R"), Sello("FC", "000100000102B"),
                               Sello("FC", "000100000103A"), Sello("TK", "000200000051B")}),
                  c.esperado);
    }
    // Covers the whole table after the last case, tab 3, and not just the five documents read
    // above.
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE fechaentcpte IS NULL")).toLong(), 0);
}

class EncabezadoCpte : public PruebaVentana {
protected:
    // Takes the VALUES list as raw SQL, so a test can write NULL or padded text. The values must
    // follow the column order below.
    void Documento(const QString& valores)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, SucursalCuenta, NOMBRE, TELEFONO, "
                                      "DOMICILIO, LOCALIDAD, CODIGOPOSTAL, CONDICIONIVA, DOCUMENTOTIPO, DOCUMENTONUMERO, "
                                      "IDDEPOSITO, Transporte_Nombre, Transporte_Domicilio) VALUES (")
                       + valores + u')');
    }
    void Entrega(frmReparto& v, const char* id)
    {
        QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%1'").arg(QLatin1String(id));
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        ASSERT_FALSE(rs.EOF_());
        v.AsignaDatosEncabezadoCpte(rs);
        // The routine must read the current row without moving the recordset, which still belongs
        // to the caller.
        EXPECT_FALSE(rs.EOF_());
        gDB->CierraRecordset(rs);
    }
    QStringList Campos()
    {
        QStringList textos;
        for (const char* campo : {"Comprobante", "CUENTA", "SucursalCuenta", "Nombre", "DOMICILIO", "LOCALIDAD",
                                  "CODIGOPOSTAL", "TELEFONO", "IDDEPOSITO", "CONDICIONIVA", "DOCUMENTOTIPO",
                                  "DOCUMENTONUMERO", "Lugar1", "Lugar2"})
            textos << QLatin1String(campo) + u'=' + Campo(campo)->text();
        return textos;
    }
};

TEST_F(EncabezadoCpte, CopiaElEncabezadoSinPisarTipoNumeroNiDepositoNulo)
{
    // Padding and a null are planted here: ' C900 ' must arrive as C900, '   2' as 2, and the null
    // phone as an empty text.
    Documento(QStringLiteral("'FC', '000100000123A', ' C900 ', '1', 'ALMACEN DE LOS HERMANOS RODRIGUEZ', NULL, "
                             "'PERU 12', 'TANDIL', '7000', 'RI', 'CUIT', '30-1', '   2', 'EXPRESO SUR', 'RUTA 3 KM 5'"));
    // This one differs where the first left a value: its document type and number are others, and
    // its deposit and carrier name are null.
    Documento(QStringLiteral("'FC', '000100000124A', 'C901', '2', 'KIOSCO', '4455', 'SALTA 3', 'AZUL', '7300', "
                             "'CF', 'DNI', '22', NULL, NULL, 'LIBRE'"));
    frmReparto& v = Carga();
    Campo("Fecha")->setText(QStringLiteral("14/12/2026"));
    Entrega(v, "000100000123A");
    EXPECT_EQ(Campos(), QStringList({"Comprobante=FC 000100000123A", "CUENTA=C900", "SucursalCuenta=1",
                                     "Nombre=ALMACEN DE LOS HERMANOS RODRIGUEZ", "DOMICILIO=PERU 12",
                                     "LOCALIDAD=TANDIL", "CODIGOPOSTAL=7000", "TELEFONO=", "IDDEPOSITO=2",
                                     "CONDICIONIVA=RI", "DOCUMENTOTIPO=CUIT", "DOCUMENTONUMERO=30-1",
                                     "Lugar1=EXPRESO SUR", "Lugar2=RUTA 3 KM 5"}));
    Entrega(v, "000100000124A");
    // The second document goes over the first one's texts. The null carrier name empties Lugar1,
    // but the null deposit leaves the 2, and CUIT and 30-1 stay although the row says DNI and 22.
    EXPECT_EQ(Campos(), QStringList({"Comprobante=FC 000100000124A", "CUENTA=C901", "SucursalCuenta=2",
                                     "Nombre=KIOSCO", "DOMICILIO=SALTA 3", "LOCALIDAD=AZUL", "CODIGOPOSTAL=7300",
                                     "TELEFONO=4455", "IDDEPOSITO=2", "CONDICIONIVA=CF", "DOCUMENTOTIPO=CUIT",
                                     "DOCUMENTONUMERO=30-1", "Lugar1=", "Lugar2=LIBRE"}));
    // The fields it leaves alone.
    EXPECT_EQ(Campo("Fecha")->text(), QStringLiteral("14/12/2026"));
}

TEST_F(EncabezadoCpte, UnaColumnaQueFaltaVaAlDialogoDeErrores)
{
    frmReparto& v = Carga();
    // The query brings only the first three columns, so the account can be copied before the first
    // missing column raises an error.
    QString sql = QStringLiteral("SELECT TC, IDCOMPROBANTE, CUENTA FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000101A'");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // Ignore on the first missing column, leave on the second: the fields
    // after it keep their texts.
    Campo("NOMBRE")->setText(QStringLiteral("ANTES"));
    Campo("TELEFONO")->setText(QStringLiteral("ANTES"));
    // Both answers are queued before the call, because the error dialog takes them in this order
    // while the routine is running.
    MensajesGuionados::instancia().responde(vb::vbIgnore);
    MensajesGuionados::instancia().responde(vb::vbAbort);
    v.AsignaDatosEncabezadoCpte(rs);
    EXPECT_EQ(Campo("CUENTA")->text(), QStringLiteral("A001"));
    EXPECT_EQ(Campo("NOMBRE")->text(), QStringLiteral("ANTES"));
    EXPECT_EQ(Campo("TELEFONO")->text(), QStringLiteral("ANTES"));
    gDB->CierraRecordset(rs);
}
