#pragma once
// What every data-layer test starts from: the five shared instances and the
// start-up state as at program start, a connection-dialog double, and an
// end-of-program double that records instead of ending the test program.

#include "data/db_dll.h"
#include "data/dialogo_conexion.h"
#include "data/estado_inicio.h"
#include "support/base_prueba.h"
#include "support/mensajes_guionados.h"

#include <deque>
#include <memory>
#include <gtest/gtest.h>
#include <optional>

// A DB_Dll whose collaborators a test may replace; unset ones behave as the class.
class DBDoble : public DB_Dll {
public:
    std::function<bool(const QString&)> existeTabla;
    std::optional<vb::Variant> datosTabla;
    std::function<bool()> reintenta;
    std::function<void(const QString&, long&, ado::Recordset*)> ejecuta;
    int llamadasDatosTabla = 0;
    int llamadasReintenta = 0;
    int ejecuciones = 0;

    bool ExisteTablaDB(const QString& Tabla) override
    {
        return existeTabla ? existeTabla(Tabla) : DB_Dll::ExisteTablaDB(Tabla);
    }
    vb::Variant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo, vb::Variant Tipodato, const QString& Condicion,
                           bool UsaTrim, bool IgnoraError) override
    {
        ++llamadasDatosTabla;
        if (datosTabla)
            return *datosTabla;
        return DB_Dll::DatosTabla(Tabla, ValorBuscado, CampoDevuelto, Campo, Tipodato, Condicion,
                                  UsaTrim, IgnoraError);
    }
    bool ReintentaConectar() override
    {
        ++llamadasReintenta;
        return reintenta ? reintenta() : DB_Dll::ReintentaConectar();
    }

protected:
    void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS) override
    {
        ++ejecuciones;
        if (ejecuta)
            ejecuta(texto, registros, LRCS);
        else
            DB_Dll::EjecutaEnConexion(texto, registros, LRCS);
    }
};

class PruebaDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestableceEstadoInicio();
        gConfidencialidad = false;
        LiberaInstanciasDB();
        finAnterior_ = EstableceFinPrograma([this](int estado) {
            ++finesDePrograma;
            estadosDeFin.push_back(estado);
        });
        dialogoAnterior_ = EstableceDialogoConexion([this](DatosDialogoConexion& datos) {
            dialogosVistos.push_back(datos);
            if (respuestasDialogo.empty()) {
                ADD_FAILURE() << "dialogo de conexion inesperado";
                return false;
            }
            std::optional<DatosDialogoConexion> respuesta = respuestasDialogo.front();
            respuestasDialogo.pop_front();
            if (!respuesta)
                return false;
            datos = *respuesta;
            // As the real dialog does on "Conectar".
            gUsuarioLogeado = datos.UserId;
            gPasswordUsuario = datos.UserPassword;
            return true;
        });
    }
    void TearDown() override
    {
        EXPECT_TRUE(respuestasDialogo.empty()) << "respuestas del dialogo de conexion sin usar";
        LiberaInstanciasDB();
        EstableceFinPrograma(finAnterior_);
        EstableceDialogoConexion(dialogoAnterior_);
        RestableceEstadoInicio();
    }

    // Installs a double as gDB and returns it.
    DBDoble& InstalaDoble()
    {
        auto doble = std::make_unique<DBDoble>();
        DBDoble& referencia = *doble;
        gDB.Instala(std::move(doble));
        return referencia;
    }

    // A fresh demo database in `base` with a DBDoble as gDB open on it.
    DBDoble& AbreDobleEnDemo(std::unique_ptr<BasePrueba>& base)
    {
        base = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
        DBDoble& db = InstalaDoble();
        ApuntaA(db, base->nombre());
        db.OpenServerADODB(false, 3, {}, false, true);
        EXPECT_TRUE(db.gOpenFlag);
        return db;
    }

    // The embedded database `nombre` as the data layer reaches it.
    static void ApuntaA(DB_Dll& db, const QString& nombre)
    {
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = nombre;
        db.gUsuario = nombre;
        db.gUserPassWord = nombre;
    }

    // A fresh demo database with gDB open on it as the program opens it.
    static std::unique_ptr<BasePrueba> AbreDemoEnGDB(const QString& nombre = QStringLiteral("EMP"))
    {
        auto base = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, nombre);
        ApuntaA(*gDB, base->nombre());
        gDB->OpenServerADODB(false, 3, {}, false, true);
        EXPECT_TRUE(gDB->gOpenFlag);
        return base;
    }

    MensajesGuionados& mensajes = MensajesGuionados::instancia();
    int finesDePrograma = 0;
    std::vector<int> estadosDeFin;  // the exit status of each end, in order
    std::deque<std::optional<DatosDialogoConexion>> respuestasDialogo; // nullopt: cancelled
    std::vector<DatosDialogoConexion> dialogosVistos;

private:
    std::function<void(int)> finAnterior_;
    DialogoConexion dialogoAnterior_;
};
