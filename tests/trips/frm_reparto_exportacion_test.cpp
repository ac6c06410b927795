// The salesman export: DETALLE.TXT as 60-byte records appended after the last
// whole record, the folder of the salesman's setting, and the quantities and
// salesmen that cannot be written.

#include "prueba_ventana.h"

#include "platform/files/archivos.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Gives the tests a temporary folder configured as salesman 07's export folder, and a window built
// once that setting is stored. A test adds detail lines with Linea, calls GeneraDetalle and reads
// the bytes back with Contenido.
class ExportacionVendedor : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        ASSERT_TRUE(carpeta_.isValid());
        // Salesman 07 alone gets a folder in this fixture; the failure test with salesman 99
        // depends on that.
        Configura(QStringLiteral("KDLN_Vdor_07"), carpeta_.path());
        ventana_ = std::make_unique<frmReparto>();
    }
    // The quantity goes into the statement without quotes, so it must be a numeric literal with a
    // decimal point. The texts are quoted but not escaped, so they must not hold an apostrophe.
    void Linea(const char* idComprobante, int secuencia, const char* articulo, const char* descripcion,
               const char* cantidad)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IdArticulo, "
                                      "Descripcion, Cantidad) VALUES ('FC', '%1', %2, '%3', '%4', %5)")
                           .arg(QLatin1String(idComprobante)).arg(secuencia)
                           .arg(QLatin1String(articulo), QLatin1String(descripcion), QLatin1String(cantidad)));
    }
    QString Detalle() const { return carpeta_.path() + QStringLiteral("/DETALLE.TXT"); }
    // A file that cannot be opened reads as empty, so a missing DETALLE.TXT and an empty one look
    // the same here.
    QByteArray Contenido() const
    {
        QFile f(Detalle());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir carpeta_;
};

TEST_F(ExportacionVendedor, DosLlamadasAgreganRegistrosDeSesentaBytes)
{
    // The values press on the field limits: the blanks around 1001 must go, the 26-character
    // description must be cut to 20, and 1234.5678 must be rounded to 1234,6 to fit six
    // characters.
    Linea("000100000010A", 1, "  1001  ", "ACEITE GIRASOL 1.5 L EXTRA", "2.5");
    Linea("000100000010A", 2, "2001", "AGUA", "3");
    Linea("000100000010A", 3, "3001", "QUESO", "1234.5678");
    // Belongs to another document and must not appear in the output.
    Linea("000100000011A", 1, "9999", "OTRO DOCUMENTO", "1");

    ventana_->GeneraDetalle(QStringLiteral("FC"), QStringLiteral("000100000010A"), QStringLiteral("07"));
    // The blank before 07 must still lead to the same folder, or the second batch would not land
    // behind the first.
    ventana_->GeneraDetalle(QStringLiteral("FC"), QStringLiteral("000100000010A"), QStringLiteral(" 07"));

    // Widths are 4 for the type, 13 for the key, 15 for the article, 20 for the description and 6
    // for the quantity, which with CR LF makes 60. The decimal sign is a comma.
    const QByteArray esperado = QByteArray("FC  000100000010A1001           ACEITE GIRASOL 1.5 L2,5   \r\n"
                                           "FC  000100000010A2001           AGUA                3     \r\n"
                                           "FC  000100000010A3001           QUESO               1234,6\r\n");
    const QByteArray contenido = Contenido();
    // Two calls of three lines at 60 bytes give 360.
    ASSERT_EQ(contenido.size(), 360);
    EXPECT_EQ(contenido, esperado + esperado);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(contenido.mid(i * 60, 4) == "FC  ") << i;
}

TEST_F(ExportacionVendedor, UnRegistroIncompletoSeReemplaza)
{
    Linea("000100000010A", 1, "1001", "ACEITE", "1");
    {
        QFile f(Detalle());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file starts with 65 bytes, one whole record and 5 left over. The new record has to
        // start at byte 60, over the remainder, so the size ends at 120 and not 125.
        f.write(QByteArray(60, 'X') + QByteArray("RESTO"));
    }
    ventana_->GeneraDetalle(QStringLiteral("FC"), QStringLiteral("000100000010A"), QStringLiteral("07"));
    const QByteArray contenido = Contenido();
    ASSERT_EQ(contenido.size(), 120);
    EXPECT_EQ(contenido.left(60), QByteArray(60, 'X'));
    EXPECT_TRUE(contenido.mid(60).startsWith("FC  000100000010A1001"));
}

TEST_F(ExportacionVendedor, UnaCantidadQueNoCabeNoEscribeNada)
{
    Linea("000100000010A", 1, "1001", "ACEITE", "2");
    // Seven digits do not fit the six-character quantity. The line before it is valid, so the
    // unchanged file shows that nothing is written until all the lines have passed.
    Linea("000100000010A", 2, "2001", "AGUA", "1234567");
    {
        QFile f(Detalle());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(60, 'X'));
    }
    try {
        ventana_->GeneraDetalle(QStringLiteral("FC"), QStringLiteral("000100000010A"), QStringLiteral("07"));
        FAIL() << "sin error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_TRUE(e.Description.contains(QStringLiteral("2001"))) << e.Description.toStdString();
    }
    EXPECT_EQ(Contenido(), QByteArray(60, 'X'));
}

TEST_F(ExportacionVendedor, UnVendedorSinCarpetaNoCreaNada)
{
    Linea("000100000010A", 1, "1001", "ACEITE", "2");
    // The working folder is listed before the call because a blank export folder would give a
    // relative name and leave a stray file there.
    const QStringList antes = QDir::current().entryList(QDir::Files);
    try {
        ventana_->GeneraDetalle(QStringLiteral("FC"), QStringLiteral("000100000010A"), QStringLiteral("99"));
        FAIL() << "sin error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_TRUE(e.Description.contains(QStringLiteral("99"))) << e.Description.toStdString();
    }
    EXPECT_EQ(QDir::current().entryList(QDir::Files), antes);
    // This name lies inside a folder called by a single blank, which the listing above, limited to
    // plain files, would not reveal.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral(" /DETALLE.TXT")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral(" \\DETALLE.TXT")));
}

TEST_F(ExportacionVendedor, NombresDeLosArchivos)
{
    // Blanks on both sides of the salesman code must not change the name. RutaLocal puts the
    // result in local form so that it can be compared with a Qt path.
    EXPECT_EQ(archivos::RutaLocal(ventana_->NombreArchivo(QStringLiteral(" 07 "))),
              carpeta_.path() + QStringLiteral("/CLIENTES.TXT"));
    EXPECT_EQ(archivos::RutaLocal(ventana_->NombreArchivoDet(QStringLiteral("07"))), Detalle());
}

} // namespace

#include "support/variable_entorno.h"

namespace {

// The demo's salesman 1 exports under the program folder.
TEST_F(ExportacionVendedor, ElVendedorDeLaDemoExportaBajoLaCarpetaDelPrograma)
{
    // The window already exists when the variable is set, so the program folder has to be resolved
    // during the export and not when the window is built.
    VariableEntorno programa("REPARTO_HOME", QFile::encodeName(carpeta_.path()));
    ASSERT_TRUE(QDir(carpeta_.path()).mkpath(QStringLiteral("EXPORTA/VDOR1")));
    Linea("000100000010A", 1, "1001", "ACEITE", "2");
    ventana_->GeneraDetalle(QStringLiteral("FC"), QStringLiteral("000100000010A"), QStringLiteral("1"));
    QFile detalle(carpeta_.path() + QStringLiteral("/EXPORTA/VDOR1/DETALLE.TXT"));
    ASSERT_TRUE(detalle.open(QIODevice::ReadOnly));
    EXPECT_EQ(detalle.readAll(), QByteArray("FC  000100000010A1001           ACEITE              2     \r\n"));
}

} // namespace
