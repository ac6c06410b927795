#pragma once
// What every lookup test starts from: a fresh demo database with gDB open on
// it, a fresh lookup service and window, and the window "shown" by a
// routine the test gives instead of a modal loop.

#include "../data/entorno_datos.h"

#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/mascara_consulta.h"
#include "lookup/modelo_consulta.h"

#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <functional>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A file's bytes; empty when it cannot be read.
inline QByteArray LeeArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An expected width file kept beside the tests.
inline QByteArray AnchosEsperados(const char* nombre)
{
    QFile f(QStringLiteral(REPARTO_TEST_DIR "/anchos/") + QString::fromLatin1(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    return f.readAll();
}

// The texts of a collection; none for no collection.
inline QStringList TextosDe(const vb::RefColeccion& c)
{
    QStringList r;
    if (c)
        for (const vb::Variant& v : c->Items())
            r << v.toString();
    return r;
}

class PruebaConsulta : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        RestableceConfiguracion();
        base_ = AbreDemoEnGDB(QStringLiteral("CONS"));
        gDB->gEsAdmin = true;
        gConsulta.Libera();
        gLib_FrmCons3.Libera();
        anterior_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) {
            ++ventanas;
            if (alMostrar)
                alMostrar(w);
        });
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(anterior_);
        gLib_FrmCons3.Libera();
        gConsulta.Libera();
        QFile::remove(archivos::BuscaSinMayusculas(RutaDefiniciones()));
        PruebaDatos::TearDown();
        base_.reset();
    }

    // Types `texto` into search box i and presses F5.
    static void F5(Lib_FrmCons3& w, int i, const QString& texto)
    {
        w.CmbSearch.at(i)->setEditText(texto);
        w.CmbSearch_KeyDown(i, 116, 0);
    }
    // Column k of the list, top to bottom, as it shows.
    static QStringList Columna(const Lib_FrmCons3& w, int k)
    {
        QStringList r;
        for (int f = 1; f <= w.Lista->Cantidad(); ++f)
            r << w.Lista->Texto(f, k);
        return r;
    }

    // A DATOS setting; nullptr removes it.
    void Ajuste(const QString& clave, const char* valor)
    {
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        if (valor)
            base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                          "VALUES ('%1', 'DATOS', '%2', '', 0)")
                               .arg(clave, QString::fromUtf8(valor)));
    }

    // The definition file where start-up puts it, with the built-in records.
    static QString RutaDefiniciones()
    {
        return gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("consultas.qzv");
    }
    static void UsaDefiniciones()
    {
        gConsulta->gRutaMascaraConsultas = RutaDefiniciones();
        gConsulta->gUsarMascarasConsultas = true;
        if (!QFile::exists(archivos::BuscaSinMayusculas(RutaDefiniciones())))
            CreaArchivoConsultas();
    }
    // Appends one record to the definition file.
    static void AgregaDefinicion(const QString& tabla, const QString& campos, const QString& condicion = {})
    {
        UsaDefiniciones();
        QFile f(archivos::BuscaSinMayusculas(RutaDefiniciones()));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        MascaraConsulta m;
        m.Titulo = tabla;
        m.Tabla = tabla;
        m.Campos = campos;
        m.Condicion = condicion;
        ASSERT_GT(AgregaMascaraConsulta(f, m), 0);
    }

    // The window loaded with `sql`, its other inputs as the test left them.
    static Lib_FrmCons3& Carga(const QString& sql)
    {
        Lib_FrmCons3& w = *gLib_FrmCons3;
        w.sql = sql;
        w.Carga();
        return w;
    }

    // The texts of every row of the list, columns joined by "|".
    static QStringList Filas(const Lib_FrmCons3& w)
    {
        QStringList r;
        for (int f = 1; f <= w.Lista->Cantidad(); ++f)
            r << w.Lista->FilaEn(f).textos.join(QLatin1Char('|'));
        return r;
    }
    static QStringList Encabezados(const Lib_FrmCons3& w)
    {
        QStringList r;
        for (int k = 1; k <= w.Lista->CantidadColumnas(); ++k)
            r << w.Lista->Encabezado(k);
        return r;
    }

    std::unique_ptr<BasePrueba> base_;
    // Runs while the window would be on screen.
    std::function<void(Lib_FrmCons3&)> alMostrar;
    int ventanas = 0;

private:
    Lib_ClsCons3::Presentacion anterior_;
};
