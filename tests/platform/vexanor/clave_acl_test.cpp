// The installation's key and POSIX access lists: a list that names an
// account or a group gives it the key whatever the mode bits show (they
// then show only the list's mask), so such a key is refused as one that
// others may read. A list that only repeats the mode is the mode.

#include "platform/vexanor/cls_funciones.h"
#include "support/fallo_de.h"
#include "support/variable_entorno.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace {

// One entry of a POSIX access list as the kernel keeps it in the
// "system.posix_acl_access" attribute (version 2, entries of tag,
// permissions and id, little-endian).
struct EntradaAcl {
    std::uint16_t etiqueta;
    std::uint16_t permisos;
    std::uint32_t id;
};
constexpr std::uint16_t kDueno = 0x01, kUsuario = 0x02, kGrupoDueno = 0x04, kGrupo = 0x08, kMascara = 0x10,
                        kOtros = 0x20;
constexpr std::uint32_t kSinId = 0xffffffffu;

QByteArray Lista(const std::vector<EntradaAcl>& entradas)
{
    QByteArray r;
    auto agrega = [&r](std::uint32_t valor, int bytes) {
        for (int i = 0; i < bytes; ++i)
            r += char((valor >> (8 * i)) & 0xff);
    };
    agrega(2, 4);
    for (const EntradaAcl& e : entradas) {
        agrega(e.etiqueta, 2);
        agrega(e.permisos, 2);
        agrega(e.id, 4);
    }
    return r;
}

class ClaveYListasDeAcceso : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        ASSERT_TRUE(clsFunciones::CreaClave());
        cifrado_ = gFunciones->Encripta(QStringLiteral("secreto"));
        ASSERT_FALSE(cifrado_.isEmpty());
    }
    QByteArray Ruta() const { return QFile::encodeName(clsFunciones::ArchivoClave()); }

    QTemporaryDir carpeta_;
    VariableEntorno home_{"REPARTO_HOME", QFile::encodeName(carpeta_.path())};
    QString cifrado_;
};

} // namespace

TEST_F(ClaveYListasDeAcceso, UnaListaQueNombraOtraCuentaOGrupoSeRechazaComoClaveQueLeenOtros)
{
    struct Caso {
        const char* nombre;
        std::vector<EntradaAcl> lista;
        bool aceptada;
        // The words of the refusal: the list's, or the mode's when the
        // list's mask already shows the group writing.
        const char* motivo = "lista de acceso";
    };
    const Caso casos[] = {
        {"solo el modo 600", {{kDueno, 6, kSinId}, {kGrupoDueno, 0, kSinId}, {kOtros, 0, kSinId}}, true},
        {"solo el modo 640", {{kDueno, 6, kSinId}, {kGrupoDueno, 4, kSinId}, {kOtros, 0, kSinId}}, true},
        {"otra cuenta lee",
         {{kDueno, 6, kSinId}, {kUsuario, 4, 65534}, {kGrupoDueno, 0, kSinId}, {kMascara, 4, kSinId}, {kOtros, 0, kSinId}},
         false},
        {"otro grupo lee",
         {{kDueno, 6, kSinId}, {kGrupoDueno, 0, kSinId}, {kGrupo, 4, 65534}, {kMascara, 4, kSinId}, {kOtros, 0, kSinId}},
         false},
        {"otra cuenta escribe",
         {{kDueno, 6, kSinId}, {kUsuario, 2, 65534}, {kGrupoDueno, 0, kSinId}, {kMascara, 2, kSinId}, {kOtros, 0, kSinId}},
         false,
         "su grupo puede modificarla"},
        // Nothing is granted while the mask is empty, but a later chmod g+r
        // would grant it without anyone looking at the list.
        {"otra cuenta tras una mascara vacia",
         {{kDueno, 6, kSinId}, {kUsuario, 4, 65534}, {kGrupoDueno, 0, kSinId}, {kMascara, 0, kSinId}, {kOtros, 0, kSinId}},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(::removexattr(Ruta().constData(), "system.posix_acl_access") == 0 || errno == ENODATA, true);
        ASSERT_EQ(::chmod(Ruta().constData(), 0600), 0);
        const QByteArray lista = Lista(c.lista);
        if (::setxattr(Ruta().constData(), "system.posix_acl_access", lista.constData(), std::size_t(lista.size()), 0)
            != 0)
            GTEST_SKIP() << "el sistema de archivos no guarda listas de acceso: " << std::strerror(errno);
        const Fallo f = FalloDe([] { gFunciones->Encripta(QStringLiteral("otra")); });
        if (c.aceptada) {
            EXPECT_EQ(f.numero, 0) << f.texto.toStdString();
            EXPECT_TRUE(clsFunciones::ProblemaClave().isEmpty());
            EXPECT_EQ(gFunciones->Desencripta(cifrado_), QStringLiteral("secreto"));
        } else {
            EXPECT_EQ(f.numero, 75);
            EXPECT_TRUE(f.texto.contains(clsFunciones::ArchivoClave())) << f.texto.toStdString();
            EXPECT_TRUE(f.texto.contains(QLatin1String(c.motivo))) << f.texto.toStdString();
            if (QLatin1String(c.motivo) == QLatin1String("lista de acceso")) {
                EXPECT_TRUE(f.texto.contains(QStringLiteral("setfacl -b"))) << f.texto.toStdString();
            }
            EXPECT_EQ(clsFunciones::ProblemaClave(), f.texto);
            EXPECT_EQ(gFunciones->Desencripta(cifrado_), QString());
        }
    }
    // The list taken away, the key is used again.
    ASSERT_EQ(::removexattr(Ruta().constData(), "system.posix_acl_access"), 0);
    ASSERT_EQ(::chmod(Ruta().constData(), 0640), 0);
    EXPECT_EQ(gFunciones->Desencripta(cifrado_), QStringLiteral("secreto"));
}
