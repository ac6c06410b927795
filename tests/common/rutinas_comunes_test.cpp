#include "../data/entorno_datos.h"
#include "common/dll_display.h"
#include "common/rutinas_comunes.h"
#include "data/campos_valores.h"
#include "startup/acceso_usuario.h"
#include "support/base_prueba.h"

#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "platform/vexanor/cls_sistema.h"

#include <QDate>
#include <functional>

namespace {

// gDB on the demo database, keeping every statement it is handed, and
// telling its own release to the test.
class DBRegistro : public DBDoble {
public:
    QStringList sentencias;
    std::function<void()> alLiberar;
    ~DBRegistro() override
    {
        if (alLiberar)
            alLiberar();
    }
    QString SS_TSinonimos(const QString& sql) override
    {
        sentencias.append(sql);
        return DB_Dll::SS_TSinonimos(sql);
    }
};

class RutinasComunes : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        auto db = std::make_unique<DBRegistro>();
        db_ = db.get();
        gDB.Instala(std::move(db));
        base_ = AbreDemoEnGDB();
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
        db_->sentencias.clear();
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        ModulosMantenimientoTecnicos() = ModulosMantenimientoTecnicosPorDefecto();
        gCamposValores.clear();
        PruebaDatos::TearDown();
        base_.reset();
    }

    std::unique_ptr<BasePrueba> base_;
    DBRegistro* db_ = nullptr;
};

QString Texto(const vb::Moneda& m)
{
    return m.toString();
}

// ---------------------------------------------------------------------------
// ObtieneCotizacion

class Cotizacion : public RutinasComunes {
protected:
    void SetUp() override
    {
        RutinasComunes::SetUp();
        // The demo holds 02/01/2026 (1, 1050.5, 1210.25, 0, 0).
        base_->ejecuta(QStringLiteral(
            "INSERT INTO TA_COTIZACION (fecha_hora, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) "
            "VALUES ('2026-02-10 12:00:00', 2, 1100, 1300.5, NULL, 7)"));
        db_->sentencias.clear();
    }
};

TEST_F(Cotizacion, EligeLaColumnaSegunLaFilaYElCodigo)
{
    struct Caso {
        const char* nombre;
        QString moneda, fecha;
        QString esperada;
    };
    const Caso casos[] = {
        {"codigo 3 a la hora exacta", "3", "10/02/2026 12:00", "1300,5"},
        {"codigo 2 a la hora exacta", "2", "10/02/2026 12:00:00", "1100"},
        {"codigo 1 a la hora exacta vale 1", "1", "10/02/2026 12:00", "1"},
        {"codigo 5 con blancos", " 5 ", "10/02/2026 12:00", "7"},
        {"tasa nula a la hora exacta", "4", "10/02/2026 12:00", "0"},
        {"a la hora exacta el codigo se compara como texto", "02", "10/02/2026 12:00", "1"},
        {"codigo desconocido a la hora exacta", "9", "10/02/2026 12:00", "1"},
        {"codigo 1 toma la columna de la fila anterior", "1", "15/02/2026", "2"},
        {"codigo 3 de la fila anterior", "3", "15/02/2026", "1300,5"},
        {"antes el codigo se lee por su numero", "02abc", "15/02/2026", "1100"},
        {"tasa nula de la fila anterior", "4", "15/02/2026", "0"},
        {"codigo 7 con fila anterior", "7", "15/02/2026", "0"},
        {"la fila anterior mas reciente", "2", "05/02/2026", "1050,5"},
        {"sin fila anterior", "2", "01/01/2026", "1"},
    };
    for (const Caso& caso : casos) {
        QString moneda = caso.moneda;
        QString fecha = caso.fecha;
        EXPECT_EQ(Texto(ObtieneCotizacion(moneda, fecha)), caso.esperada) << caso.nombre;
        EXPECT_EQ(moneda, caso.moneda.trimmed()) << caso.nombre;
        EXPECT_EQ(fecha, caso.fecha) << caso.nombre;
    }
}

TEST_F(Cotizacion, SinCodigoValeUnoSinConsultar)
{
    QString moneda = QStringLiteral("   ");
    QString fecha;
    EXPECT_EQ(Texto(ObtieneCotizacion(moneda, fecha)), QStringLiteral("1"));
    EXPECT_EQ(moneda, QString());
    EXPECT_EQ(fecha, QString());
    EXPECT_TRUE(db_->sentencias.isEmpty()) << db_->sentencias.join(u'\n').toStdString();
}

TEST_F(Cotizacion, SinFechaTomaLaDeHoyYLaDejaEnLaVariable)
{
    QString moneda = QStringLiteral("2");
    QString fecha = QStringLiteral("  ");
    // Today is after every stored rate: the latest one applies.
    EXPECT_EQ(Texto(ObtieneCotizacion(moneda, fecha)), QStringLiteral("1100"));
    EXPECT_EQ(fecha, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(db_->sentencias,
              QStringList({"select * from ta_cotizacion  with(nolock)  where fecha_hora = '" + fecha + "'",
                           "select top 1 * from ta_cotizacion  with(nolock)  where fecha_hora < '" + fecha
                               + "' order by fecha_hora desc"}));
}

TEST_F(Cotizacion, UnaFechaConApostrofesNoCambiaLaConsulta)
{
    QString moneda = QStringLiteral("2");
    QString fecha = QStringLiteral("x' OR '1'='1");
    // The text is no date: the database refuses it (241) as SQL Server does,
    // each attempt through the data layer's dialog.
    mensajes.esperaMensajes(2, vb::vbAbort);
    ObtieneCotizacion(moneda, fecha);
    ASSERT_FALSE(db_->sentencias.isEmpty());
    EXPECT_EQ(db_->sentencias.first(),
              QStringLiteral("select * from ta_cotizacion  with(nolock)  where fecha_hora = 'x'' OR ''1''=''1'"));
}

// ---------------------------------------------------------------------------
// AgregaCampoSegunTipo

class CampoSegunTipo : public RutinasComunes {
protected:
    void SetUp() override
    {
        RutinasComunes::SetUp();
        base_->ejecuta(QStringLiteral(
            "CREATE TABLE PRUEBA_TIPOS (Codigo varchar(4) NULL, Referencia varchar(10) NULL, Nombre varchar(50) NULL, Cantidad int NULL, "
            "Peso float NULL, Activo bit NULL, Importe money NULL, Alta datetime NULL, Dato varbinary(20) NULL, "
            "RutaImagen varchar(100) NULL, Fotografia varchar(100) NULL)"));
        QString sql = QStringLiteral("SELECT * FROM PRUEBA_TIPOS");
        gDB->AbrirRecordset(sql, registro_);
        ASSERT_NE(registro_.State(), ado::adStateClosed);
    }
    void TearDown() override
    {
        gDB->CierraRecordset(registro_);
        RutinasComunes::TearDown();
    }
    ado::Recordset registro_;
};

TEST_F(CampoSegunTipo, ElValorSeEscribeSegunElTipoDeLaColumna)
{
    struct Caso {
        const char* nombre;
        QString campo, valor;
        QString campoFinal, literal, valorFinal;
    };
    const Caso casos[] = {
        {"nombre entre corchetes", "[Nombre]", "Ana", "Nombre", "'Ana'", "Ana"},
        {"texto largo recortado", "Nombre", "  O'Higgins  ", "Nombre", "'O''Higgins'", "  O'Higgins  "},
        {"texto en blanco", "Nombre", "   ", "Nombre", "Null", "   "},
        {"codigo ajustado al ancho", "Codigo", "123", "Codigo", "' 123'", "123"},
        {"referencia numerica tal cual", "Referencia", "123", "Referencia", "'123'", "123"},
        {"texto corto con apostrofe", "Codigo", "D'A", "Codigo", "'D''A'", "D'A"},
        {"texto corto en blanco", "Codigo", "", "Codigo", "Null", ""},
        {"entero", "Cantidad", "12", "Cantidad", "12", "12"},
        {"doble con coma decimal", "Peso", "1,5", "Peso", "1.5", "1,5"},
        {"moneda", "Importe", "1234,5", "Importe", "1234.5", "1234,5"},
        {"si", "Activo", "SI", "Activo", "'1'", "SI"},
        {"no", "Activo", "no", "Activo", "'0'", "no"},
        {"vacio es no", "Activo", "", "Activo", "'0'", "0"},
        {"otro texto es si", "Activo", "quizas", "Activo", "'1'", "quizas"},
        {"fecha", "Alta", "14/12/2026", "Alta", "'14/12/2026'", "14/12/2026"},
        {"fecha con hora", "Alta", "14/12/2026 10:30", "Alta", "'14/12/2026 10:30'", "14/12/2026 10:30"},
        {"no es fecha", "Alta", "31/02/2026", "Alta", "Null", "31/02/2026"},
        {"otro tipo", "Dato", "abc", "Dato", "'abc'", "abc"},
        {"fuera del modulo de tecnicos", "RutaImagen", "c:\\a.jpg", "RutaImagen", "'c:\\a.jpg'", "c:\\a.jpg"},
    };
    for (const Caso& caso : casos) {
        QString campo = caso.campo;
        QString valor = caso.valor;
        AgregaCampoSegunTipo(registro_, campo, valor, true);
        EXPECT_EQ(campo, caso.campoFinal) << caso.nombre;
        EXPECT_EQ(valor, caso.valorFinal) << caso.nombre;
        ASSERT_EQ(gCamposValores.size(), 1u) << caso.nombre;
        EXPECT_EQ(gCamposValores[0].Campo, caso.campoFinal) << caso.nombre;
        EXPECT_EQ(gCamposValores[0].Valor, caso.literal) << caso.nombre;
    }
}

TEST_F(CampoSegunTipo, LaFilaArmadaLlegaALaBase)
{
    const std::pair<const char*, const char*> pares[] = {
        {"[Codigo]", "7"},      {"Nombre", " O'Higgins "}, {"Cantidad", "3"},       {"Activo", "S"},
        {"Importe", "10,25"},  {"Alta", "14/12/2026"},    {"RutaImagen", "  "},
    };
    bool nueva = true;
    for (const auto& [c, v] : pares) {
        QString campo = QString::fromUtf8(c);
        QString valor = QString::fromUtf8(v);
        AgregaCampoSegunTipo(registro_, campo, valor, nueva);
        nueva = false;
    }
    ASSERT_EQ(gCamposValores.size(), std::size(pares));
    QStringList sentencias(QString{});
    QString condicion;
    AgregaSentenciaGrabacion(gCamposValores, sentencias, QStringLiteral("PRUEBA_TIPOS"), false, condicion, false);
    base_->ejecuta(sentencias[1]);
    EXPECT_EQ(base_->filas("SELECT Codigo, Nombre, Cantidad, Activo, Importe, Alta, RutaImagen FROM PRUEBA_TIPOS")
                  .join(u'\n')
                  .toStdString(),
              "   7\tO'Higgins\t3\t1\t10.25\t2026-12-14\tNULL");
}

TEST_F(CampoSegunTipo, ElModuloDeTecnicosGuardaLaImagenComoFotografia)
{
    ModulosMantenimientoTecnicos() = {NombrePrograma().toUpper()};
    QString campo = QStringLiteral("[rutaimagen]");
    QString valor = QStringLiteral("foto.jpg");
    AgregaCampoSegunTipo(registro_, campo, valor, true);
    EXPECT_EQ(campo, QStringLiteral("Fotografia"));
    ASSERT_EQ(gCamposValores.size(), 1u);
    EXPECT_EQ(gCamposValores[0].Campo, QStringLiteral("Fotografia"));
    EXPECT_EQ(gCamposValores[0].Valor, QStringLiteral("'foto.jpg'"));
}

TEST_F(CampoSegunTipo, UnaColumnaQueNoEstaLlegaAlLlamador)
{
    QString campo = QStringLiteral("NoExiste");
    QString valor = QStringLiteral("x");
    try {
        AgregaCampoSegunTipo(registro_, campo, valor, true);
        ADD_FAILURE() << "sin error";
    } catch (const vb::ErrorVB& error) {
        EXPECT_EQ(error.Number, 3265);
    }
    EXPECT_TRUE(gCamposValores.empty());
}

// ---------------------------------------------------------------------------
// ExisteValorEnTabla

TEST_F(RutinasComunes, ExisteValorEnTablaSegunElTipoDeDato)
{
    struct Caso {
        const char* nombre;
        QString tabla, valor, campo;
        int tipo;
        QString condicion;
        bool existe;
        QString sentencia;
    };
    const Caso casos[] = {
        {"texto", "V_TA_TAREAS", "FLE", "IDTAREA", 8, {}, true,
         "SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE LTRIM(RTRIM(IDTAREA)) ='FLE'"},
        {"texto sin distinguir mayusculas", "V_TA_TAREAS", "vta", "IDTAREA", 8, {}, true, {}},
        {"texto ausente", "V_TA_TAREAS", "XYZ", "IDTAREA", 8, {}, false, {}},
        {"texto con apostrofes", "V_TA_TAREAS", "x' OR '1'='1", "IDTAREA", 8, {}, false,
         "SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE LTRIM(RTRIM(IDTAREA)) ='x'' OR ''1''=''1'"},
        {"fecha completa", "TA_COTIZACION", " '2026-01-02 00:00:00' ", "fecha_hora", 7, {}, true,
         "SELECT * FROM TA_COTIZACION  with(nolock)  WHERE fecha_hora = '2026-01-02 00:00:00' "},
        {"numero con punto decimal", "TA_COTIZACION", "1050.5 pesos", "Moneda2", 5, {}, true,
         "SELECT * FROM TA_COTIZACION  with(nolock)  WHERE Moneda2 = 1050.5"},
        {"numero ausente", "TA_COTIZACION", "1050", "Moneda2", 3, {}, false, {}},
        {"otro tipo tal como viene", "V_TA_TAREAS", "'VTA'", "IDTAREA", 200, {}, true,
         "SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = 'VTA'"},
        {"condicion sola", "V_TA_TAREAS", "no se usa", "IDTAREA", 8, "IDTAREA = 'FLE'", true,
         "SELECT * FROM V_TA_TAREAS with(nolock)   WHERE IDTAREA = 'FLE'"},
        {"condicion con WHERE", "V_TA_TAREAS", {}, {}, 8, "T where T.IDTAREA = 'VTA'", true,
         "SELECT * FROM V_TA_TAREAS with(nolock)   T where T.IDTAREA = 'VTA'"},
        {"condicion sin filas", "V_TA_TAREAS", {}, {}, 8, "IDTAREA = 'NADA'", false, {}},
    };
    for (const Caso& caso : casos) {
        db_->sentencias.clear();
        EXPECT_EQ(ExisteValorEnTabla(caso.tabla, caso.valor, caso.campo, nullptr, caso.tipo, caso.condicion, true),
                  caso.existe)
            << caso.nombre;
        if (!caso.sentencia.isEmpty()) {
            EXPECT_EQ(db_->sentencias, QStringList{caso.sentencia}) << caso.nombre;
        }
    }
}

TEST_F(RutinasComunes, ExisteValorEnTablaEscapaUnaSolaVez)
{
    base_->ejecuta(QStringLiteral("INSERT INTO V_TA_TAREAS (IDTAREA, Descripcion) VALUES ('D''A', 'x')"));
    EXPECT_TRUE(ExisteValorEnTabla(QStringLiteral("V_TA_TAREAS"), gFunciones->TextoSQL(QStringLiteral("D'A")),
                                   QStringLiteral("IDTAREA"), nullptr, 8, {}, true));
    EXPECT_TRUE(ExisteValorEnTabla(QStringLiteral("V_TA_TAREAS"), QStringLiteral("D'A"), QStringLiteral("IDTAREA"),
                                   nullptr, 8, {}, true));
}

TEST_F(RutinasComunes, ExisteValorEnTablaDejaLaFilaAbiertaEnElRecordset)
{
    ado::Recordset rs;
    QString otra = QStringLiteral("SELECT * FROM V_TA_TAREAS WHERE IDTAREA = 'VTA'");
    gDB->AbrirRecordset(otra, rs);
    ASSERT_NE(rs.State(), ado::adStateClosed);
    EXPECT_TRUE(ExisteValorEnTabla(QStringLiteral("V_TA_TAREAS"), QStringLiteral("FLE"), QStringLiteral("IDTAREA"),
                                   &rs, 8, {}, true));
    ASSERT_NE(rs.State(), ado::adStateClosed);
    EXPECT_EQ(rs[QStringLiteral("Descripcion")].Value().toString(), QStringLiteral("FLETE"));
    EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);

    EXPECT_FALSE(ExisteValorEnTabla(QStringLiteral("V_TA_TAREAS"), QStringLiteral("NADA"),
                                    QStringLiteral("IDTAREA"), &rs, 8, {}, true));
    EXPECT_NE(rs.State(), ado::adStateClosed);
    EXPECT_TRUE(rs.EOF_());
    rs.Close();
}

TEST_F(RutinasComunes, ExisteValorEnTablaSinSoloLecturaUsaElCursorDelRecordset)
{
    ado::Recordset rs;
    rs.setCursorType(ado::adOpenKeyset);
    rs.setLockType(ado::adLockOptimistic);
    ASSERT_TRUE(ExisteValorEnTabla(QStringLiteral("V_TA_TAREAS"), QStringLiteral("VTA"), QStringLiteral("IDTAREA"),
                                   &rs, 8, {}, false));
    rs[QStringLiteral("Descripcion")] = vb::Variant(QStringLiteral("VENTA MAYORISTA"));
    rs.Update();
    rs.Close();
    EXPECT_EQ(base_->valor("SELECT Descripcion FROM V_TA_TAREAS WHERE IDTAREA = 'VTA'").toString(),
              QStringLiteral("VENTA MAYORISTA"));
}

TEST_F(RutinasComunes, ExisteValorEnTablaPasaPorLasVistasRestringidas)
{
    // A site whose restricted view shows no store to other users.
    base_->ejecuta(QStringLiteral("DROP VIEW SS_V_TA_DEPOSITO"));
    base_->ejecuta(QStringLiteral("CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO WHERE 1 = 0"));
    const auto existe = [] {
        return ExisteValorEnTabla(QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("1"), QStringLiteral("IdDeposito"),
                                  nullptr, 8, {}, true);
    };
    EXPECT_TRUE(existe());
    gDB->gEsAdmin = false;
    EXPECT_FALSE(existe());
}

TEST_F(RutinasComunes, ExisteValorEnTablaPreguntaAnteUnError)
{
    struct Caso {
        const char* nombre;
        std::vector<int> respuestas;
    };
    // The condition begins with WHERE, so the statement gets a second one.
    const Caso casos[] = {
        {"abandonar", {vb::vbAbort}},
        {"reintentar y abandonar", {vb::vbRetry, vb::vbAbort}},
        {"ignorar sigue con los pasos siguientes", {vb::vbIgnore, vb::vbIgnore, vb::vbIgnore}},
    };
    for (const Caso& caso : casos) {
        mensajes.reinicia();
        for (int respuesta : caso.respuestas)
            mensajes.responde(respuesta);
        EXPECT_FALSE(ExisteValorEnTabla(QStringLiteral("V_TA_TAREAS"), QString(), QString(), nullptr, 8,
                                        QStringLiteral("WHERE IDTAREA = 'FLE'"), true))
            << caso.nombre;
        ASSERT_EQ(mensajes.mensajes().size(), qsizetype(caso.respuestas.size())) << caso.nombre;
        for (const MensajesGuionados::Visto& visto : mensajes.mensajes()) {
            EXPECT_EQ(visto.estilo, vb::vbAbortRetryIgnore + vb::vbCritical) << caso.nombre;
            EXPECT_EQ(visto.titulo, QStringLiteral("Aviso al Operador")) << caso.nombre;
            EXPECT_FALSE(visto.texto.isEmpty()) << caso.nombre;
        }
        mensajes.verificaSinPendientes();
    }
}

// ---------------------------------------------------------------------------
// PuedeModificarImporte

TEST_F(RutinasComunes, PuedeModificarImporteLeeLaMarcaDeLaTarea)
{
    base_->ejecuta(QStringLiteral("INSERT INTO V_TA_TAREAS (IDTAREA, Descripcion, modificavalor) "
                                  "VALUES ('SIN', 'SIN MARCA', NULL)"));
    base_->ejecuta(QStringLiteral("INSERT INTO V_TA_TAREAS (IDTAREA, Descripcion, modificavalor) "
                                  "VALUES ('  12', 'NUMERICA', 1)"));
    struct Caso {
        const char* nombre;
        QString tarea;
        bool puede;
    };
    const Caso casos[] = {
        {"tarea que se modifica", "FLE", true},
        {"tarea que no", "VTA", false},
        {"con blancos", "  fle  ", true},
        {"codigo numerico ajustado a cuatro", "12", true},
        {"tarea sin marca", "SIN", false},
        {"tarea desconocida", "NADA", false},
        {"apostrofes", "x' OR '1'='1", false},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(PuedeModificarImporte(caso.tarea), caso.puede) << caso.nombre;
}

// A gDB whose task query lacks the flag, to make the read fail.
class DBSinMarca : public DBDoble {
public:
    QString SS_TSinonimos(const QString& sql) override
    {
        return sql.contains(QStringLiteral("V_TA_TAREAS"))
                   ? QStringLiteral("SELECT IDTAREA FROM V_TA_TAREAS WHERE IDTAREA = 'FLE'")
                   : DB_Dll::SS_TSinonimos(sql);
    }
};

TEST_F(PruebaDatos, PuedeModificarImporteLlevaSusErroresAlDialogo)
{
    gDB.Instala(std::make_unique<DBSinMarca>());
    auto base = AbreDemoEnGDB();
    gDB->gEsAdmin = true;
    const int respuestas[] = {vb::vbIgnore, vb::vbAbort};
    for (int respuesta : respuestas) {
        mensajes.reinicia();
        mensajes.responde(respuesta);
        EXPECT_FALSE(PuedeModificarImporte(QStringLiteral("FLE")));
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_TRUE(mensajes.mensajes()[0].titulo.contains(QStringLiteral(" - PuedeModificarImporte")))
            << mensajes.mensajes()[0].titulo.toStdString();
        EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QStringLiteral("(3265)")))
            << mensajes.mensajes()[0].texto.toStdString();
    }
    LiberaInstanciasDB();
}

// ---------------------------------------------------------------------------
// FinalizaSistema

TEST_F(RutinasComunes, FinalizaSistemaSellaLaSalidaYLiberaEnOrden)
{
    gUsuarioLogeado = QStringLiteral("ADMIN");
    RegistraIngresoTarea(QStringLiteral("reparto"));
    ASSERT_GT(gIdControlAcceso, 0);
    gIni.instancia();
    gFunciones.instancia();
    gDisplay.instancia();
    gControles.instancia();
    gSistema.instancia();
    gDBQZ.instancia();

    // What was already released when gDB went.
    QStringList vivosAlLiberarGDB;
    db_->alLiberar = [&] {
        const std::pair<const char*, bool> estado[] = {
            {"gIni", gIni.Creada()},         {"gFunciones", gFunciones.Creada()},
            {"gDisplay", gDisplay.Creada()}, {"gControles", gControles.Creada()},
            {"gSistema", gSistema.Creada()},
        };
        for (const auto& [nombre, creada] : estado)
            if (creada)
                vivosAlLiberarGDB << QString::fromLatin1(nombre);
    };
    db_ = nullptr;

    FinalizaSistema();

    EXPECT_EQ(vivosAlLiberarGDB, QStringList{"gSistema"});
    EXPECT_FALSE(gDB.Creada());
    EXPECT_FALSE(gIni.Creada());
    EXPECT_FALSE(gFunciones.Creada());
    EXPECT_FALSE(gDisplay.Creada());
    EXPECT_FALSE(gControles.Creada());
    EXPECT_FALSE(gSistema.Creada());
    EXPECT_TRUE(gDBQZ.Creada());
    EXPECT_EQ(base_->valor("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NULL").toString(), "0");
    EXPECT_EQ(base_->valor("SELECT COUNT(*) FROM CONTROL_ACCESO").toString(), "1");
}

} // namespace

// ---------------------------------------------------------------------------
// Grid and text helpers

namespace {

struct GrillaDePrueba {
    int columnas;
    std::vector<QStringList> celdas;
    GrillaDePrueba(int filas, int cols) : columnas(cols)
    {
        for (int f = 0; f < filas; ++f) {
            QStringList fila;
            for (int c = 0; c < cols; ++c)
                fila << QStringLiteral("%1,%2").arg(f).arg(c);
            celdas.push_back(fila);
        }
    }
    int Cols() const { return columnas; }
    void SetTextMatrix(qint32 fila, qint32 col, const QString& texto) { celdas.at(fila)[col] = texto; }
};

} // namespace

TEST(LimpiaFilaGrilla, VaciaLaFilaDesdeLaColumnaDada)
{
    struct Caso {
        const char* nombre;
        qint32 desde;
        int vacias; // the last `vacias` columns of row 1 end empty
    };
    const Caso casos[] = {
        {"desde la columna 3", 3, 7},
        {"toda la fila", 0, 10},
        {"solo la ultima", 9, 1},
        {"mas alla de la ultima", 10, 0},
        {"muy lejos", 25, 0},
    };
    for (const Caso& caso : casos) {
        GrillaDePrueba grilla(3, 10);
        const GrillaDePrueba antes = grilla;
        LimpiaFilaGrilla(grilla, 1, caso.desde);
        for (int f = 0; f < 3; ++f)
            for (int c = 0; c < 10; ++c) {
                const bool vacia = f == 1 && c >= 10 - caso.vacias;
                EXPECT_EQ(grilla.celdas[f][c], vacia ? QString() : antes.celdas[f][c])
                    << caso.nombre << " fila " << f << " columna " << c;
            }
    }
}

TEST(BuscaClaveTotalizador, HallaLaClaveSinRellenoNiBlancos)
{
    const QString nul(QChar(0));
    const QString y255(QChar(255));
    gTotalizador = {{QStringLiteral(" "), {}},
                    {QStringLiteral("RUB1") + nul + nul + nul, QStringLiteral("3")},
                    {QStringLiteral("  rub2  "), QStringLiteral("1")},
                    {y255 + QStringLiteral("TIPO ") + y255, QStringLiteral("2")},
                    {QStringLiteral("rub1"), QStringLiteral("repetida")}};
    struct Caso {
        const char* nombre;
        QString clave;
        qint32 posicion;
    };
    const Caso casos[] = {
        {"con relleno de NUL", "rub1", 1},
        {"con blancos alrededor", " RUB2 ", 2},
        {"con caracteres 255", "tipo", 3},
        {"vacia halla el item en blanco", "", 0},
        {"ausente", "RUB9", -1},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(BuscaClaveTotalizador(caso.clave), caso.posicion) << caso.nombre;
    gTotalizador.clear();
}

TEST(BuscaClaveTotalizador, UnResumenNuncaEmpezadoEsUnError)
{
    gTotalizador.clear();
    try {
        BuscaClaveTotalizador(QStringLiteral("X"));
        ADD_FAILURE() << "sin error";
    } catch (const vb::ErrorVB& error) {
        EXPECT_EQ(error.Number, vb::errores::FueraDeRango);
    }
}

TEST(LimpiaTextoFijo, QuitaElRellenoDelCampo)
{
    struct Caso {
        const char* nombre;
        vb::Variant texto;
        QString esperado;
    };
    const QString nul(QChar(0));
    const Caso casos[] = {
        {"codigo con NUL hasta 20", QStringLiteral("A123") + nul.repeated(16), "A123"},
        {"blancos, saltos y 255", QStringLiteral("  X") + QChar(10) + QStringLiteral("Y") + QChar(255) + "  ",
         "XY"},
        {"un numero", vb::Variant(12), "12"},
        {"vacio", vb::Variant(), ""},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(LimpiaTextoFijo(caso.texto), caso.esperado) << caso.nombre;
    EXPECT_THROW(LimpiaTextoFijo(vb::Variant::Null()), vb::ErrorVB);
}
