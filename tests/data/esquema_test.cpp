#include "entorno_datos.h"
#include "support/base_prueba.h"

namespace {

class Esquema : public PruebaDatos {
protected:
    void AbreBase(BasePrueba& base)
    {
        ApuntaA(*gDB, base.nombre());
        gDB->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
    }
};

TEST_F(Esquema, ExisteCampoDBEnCualquierLetra)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    struct Caso { const char* tabla; const char* campo; bool existe; };
    const Caso casos[] = {
        {"TA_USUARIOS", "NOMBRE", true},   {"TA_USUARIOS", "nombre", true},
        {"TA_USUARIOS", " Nombre ", true}, {"ta_usuarios", "NOMBRE", true},
        {"TA_USUARIOS", "NO_EXISTE", false}, {"NO_EXISTE", "NOMBRE", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(gDB->ExisteCampoDB(QString::fromUtf8(c.tabla), QString::fromUtf8(c.campo)), c.existe)
            << c.tabla << "." << c.campo;
}

TEST_F(Esquema, OtraBaseNoTieneElCampo)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    gDB->gDBName = QStringLiteral("OTRA");
    EXPECT_FALSE(gDB->ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("NOMBRE")));
}

TEST_F(Esquema, OracleSiempreTieneElCampo)
{
    gDB->gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    EXPECT_TRUE(gDB->ExisteCampoDB(QStringLiteral("CUALQUIERA"), QStringLiteral("NINGUNO")));
}

TEST_F(Esquema, AddFieldAgregaLaColumna)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    base.ejecuta(QStringLiteral("CREATE TABLE PRUEBA_ESQ (ID int)"));
    base.ejecuta(QStringLiteral("INSERT INTO PRUEBA_ESQ (ID) VALUES (1)"));
    gDB->AddField(QStringLiteral("PRUEBA_ESQ"), QStringLiteral("OBSERVA"), QStringLiteral("varchar(20)"), true);
    EXPECT_EQ(gDB->gCnn.Errors().Count(), 0);
    EXPECT_TRUE(gDB->ExisteCampoDB(QStringLiteral("PRUEBA_ESQ"), QStringLiteral("observa")));
    gDB->AddField(QStringLiteral("PRUEBA_ESQ"), QStringLiteral("CANTIDAD"), QStringLiteral("int"), false, 0);
    EXPECT_EQ(gDB->gCnn.Errors().Count(), 0);
    EXPECT_TRUE(gDB->ExisteCampoDB(QStringLiteral("PRUEBA_ESQ"), QStringLiteral("CANTIDAD")));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT ID, OBSERVA, CANTIDAD FROM PRUEBA_ESQ")),
              QStringList{QStringLiteral("1\tNULL\t0")});
}

TEST_F(Esquema, VerCampoDB)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    AbreBase(base);
    base.ejecuta(QStringLiteral("CREATE TABLE PRUEBA_VER (ID int)"));
    EXPECT_TRUE(gDB->VerCampoDB(QStringLiteral("PRUEBA_VER"), QStringLiteral("NUEVO"), false, QStringLiteral("int"), true));
    EXPECT_FALSE(gDB->ExisteCampoDB(QStringLiteral("PRUEBA_VER"), QStringLiteral("NUEVO")));
    EXPECT_TRUE(gDB->VerCampoDB(QStringLiteral("PRUEBA_VER"), QStringLiteral("NUEVO"), true, QStringLiteral("int"), true));
    EXPECT_TRUE(gDB->ExisteCampoDB(QStringLiteral("PRUEBA_VER"), QStringLiteral("NUEVO")));
    EXPECT_TRUE(gDB->VerCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("NUEVO"), true, QStringLiteral("int"), true));
}

// The statement as each dialect receives it, seen through a double that runs nothing.
TEST_F(Esquema, TextoDeAddField)
{
    DBDoble& doble = InstalaDoble();
    QStringList textos;
    doble.ejecuta = [&](const QString& texto, long&, ado::Recordset*) { textos << texto; };
    doble.gOpenFlag = true;
    doble.AddField(QStringLiteral(" T "), QStringLiteral(" C "), QStringLiteral("int"), false, 0);
    doble.AddField(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("int"), true);
    doble.gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    doble.AddField(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("NUMBER(10)"), false, 0);
    ASSERT_EQ(textos.size(), 3);
    EXPECT_EQ(textos[0], QStringLiteral("ALTER TABLE dbo. T  ADD  C  int Not Null  CONSTRAINT DF_T_C DEFAULT (0)"));
    EXPECT_EQ(textos[1], QStringLiteral("ALTER TABLE dbo.T ADD C int Null "));
    EXPECT_TRUE(textos[2].startsWith(QStringLiteral("ALTER TABLE T ADD (C NUMBER(10) DEFAULT (0) Not Null )")))
        << textos[2].toStdString();
}

} // namespace
