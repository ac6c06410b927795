/*
 * Checks that file contents and long texts reach their destination whole. BloquesDeArchivo is
 * tried alone on files of several sizes, then an invoice is printed and the image fields of its
 * row in AUX_MV_CPTEQR are compared byte by byte. That invoice is printed three times, with
 * working images, with a failing QR and with the logo switched off, and each step builds on the
 * state left by the one before.
 */
#include "entorno_impresion.h"

#include "printing/archivos_campo.h"

#include <QTemporaryDir>

TEST(ArchivosCampo, BloquesDelArchivo)
{
    QTemporaryDir carpeta;
    struct Caso {
        const char* nombre;
        int largo;
        QList<int> bloques;
    };
    // The short block comes first: 2500 = 452 + 1024 + 1024. An exact multiple such as 2048 has no
    // short block, and an empty file makes no call at all.
    const Caso casos[] = {{"resto_y_dos_bloques", 2500, {452, 1024, 1024}},
                          {"dos_bloques_justos", 2048, {1024, 1024}},
                          {"vacio", 0, {}}};
    for (const Caso& c : casos) {
        const QString ruta = carpeta.filePath(QLatin1String(c.nombre));
        QByteArray contenido(c.largo, '\0');
        // The pattern repeats after 251 bytes, which does not divide 1024, so blocks start at
        // different values (0 and 20 for the 2048-byte file). Swapped or repeated blocks would
        // therefore show in the joined bytes.
        for (int i = 0; i < c.largo; ++i)
            contenido[i] = char(i % 251);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();
        QList<int> vistos;
        QByteArray juntos;
        BloquesDeArchivo(ruta, [&](const QByteArray& b) {
            vistos << int(b.size());
            juntos += b;
        });
        EXPECT_EQ(vistos, c.bloques) << c.nombre;
        EXPECT_EQ(juntos, contenido) << c.nombre;
    }
    QList<int> ninguno;
    // A path with no file behind it makes no call and raises no error.
    BloquesDeArchivo(carpeta.filePath(QStringLiteral("no_existe")), [&](const QByteArray& b) { ninguno << int(b.size()); });
    EXPECT_TRUE(ninguno.isEmpty());
}

namespace {

// Gives an empty array for an unreadable file as well as for an empty one, so a comparison with
// its result needs a separate check that it is not empty.
QByteArray Bytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(PruebaImpresion, LaFilaQRGuardaLasImagenesComoBytes)
{
    QFile arca(QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("ARCA.PNG")));
    ASSERT_TRUE(arca.open(QIODevice::WriteOnly));
    // The content need not be a picture, since the stored field is compared as plain bytes with
    // the file named in the result.
    arca.write(QByteArray(1500, 'a'));
    arca.close();
    QString tc = QStringLiteral("FC");
    ResultadoImpresion r = Imprime(tc, kFactura);
    ASSERT_TRUE(r.Hecho) << r.Descripcion.toStdString();
    ado::Recordset rs;
    // Reads the row afresh through one shared recordset, which has to be closed before the next
    // call opens it again.
    auto lee = [&] {
        rs.Open(QStringLiteral("SELECT QR_AFIP, IMG_AFIP, LOGO_EMPRESA FROM AUX_MV_CPTEQR WHERE IdComprobante = '")
                    + kFactura + QStringLiteral("'"),
                base_->conexion());
    };
    lee();
    const QByteArray qr = rs["QR_AFIP"].Value().toBytes();
    EXPECT_TRUE(qr.startsWith("\x89PNG"));
    EXPECT_TRUE(LeeQR(qr).startsWith(ZuQR::kPrefijoContenido.toUtf8()));
    EXPECT_EQ(rs["IMG_AFIP"].Value().toBytes(), Bytes(r.Imagenes[0].AFIP));
    EXPECT_FALSE(Bytes(r.Imagenes[0].AFIP).isEmpty());
    EXPECT_EQ(rs["LOGO_EMPRESA"].Value().toBytes(), QByteArray("logo"));
    rs.Close();

    // A failed QR leaves both tax-authority images empty; the logo stays.
    ZuQR::fijaFalla([](const ZuQR::DatosQR&) { return true; });
    r = Imprime(tc, kFactura);
    ASSERT_TRUE(r.Hecho);
    lee();
    EXPECT_EQ(rs["QR_AFIP"].Value().toBytes(), QByteArray());
    // The field holds an empty value and not Null, unlike the logo further down, which is Null
    // when its setting is off.
    EXPECT_FALSE(rs["QR_AFIP"].Value().isNull());
    EXPECT_EQ(rs["IMG_AFIP"].Value().toBytes(), QByteArray());
    EXPECT_EQ(rs["LOGO_EMPRESA"].Value().toBytes(), QByteArray("logo"));
    rs.Close();

    // Without the logo setting there is no company logo.
    base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE = 'PrintLogo_FC_NC_ND'"));
    r = Imprime(tc, kFactura);
    lee();
    EXPECT_TRUE(rs["LOGO_EMPRESA"].Value().isNull());
    rs.Close();
    arca.remove();
}

TEST_F(PruebaImpresion, LaDescripcionEnTextoRicoNoSeCorta)
{
    // 413 characters in all (12 + 400 + 1), more than a 255-character column could hold.
    const QString largo = QStringLiteral("{\\rtf1\\ansi ") + QString(400, QLatin1Char('x')) + QStringLiteral("}");
    base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, TIPO, COLUMNA2) VALUES "
                                  "('caja1|juan', 'RM', '000100000101X', 'TA', '")
                   + largo + QStringLiteral("')"));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COLUMNA2 FROM AUX_MV_CPTE WHERE TIPO = 'TA'")).toString(), largo);
}
