#pragma once
// A starter that records what would have run instead of running it, and a
// fixture that installs it with a known connection, user and browser.

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/ini/ini.h"
#include "startup/acceso_web.h"
#include "startup/navegador.h"
#include "support/mensajes_guionados.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ArrancadorGrabador : public Arrancador {
public:
    struct Inicio {
        QString programa;
        QStringList argumentos;
    };
    bool Inicia(const QString& programa, const QStringList& argumentos, qint64* pid) override
    {
        inicios.append({programa, argumentos});
        if (pid)
            *pid = pidDado;
        return true;
    }
    bool AbreURL(const QString& url) override
    {
        urls.append(url);
        return true;
    }

    QList<Inicio> inicios;
    QStringList urls;
    qint64 pidDado = 4321;
};

class ConLanzador : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = EstableceArrancador(&grabador_);
        gDB.Libera();
        gDB->gServidor = QStringLiteral("srv01\\SQLEXPRESS");
        gDB->gDBName = QStringLiteral("EMPRESA");
        gDB->gUsuario = QStringLiteral("EMPRESA");
        gDB->gUserPassWord = QStringLiteral("clave-sql ñ");
        RestableceEstadoInicio();
        gUsuarioLogeado = QStringLiteral("juan");
        gPasswordUsuario = QStringLiteral("secreta&1");
        gCaja = QStringLiteral("3");
        qputenv("COMPUTERNAME", "PUESTO1");

        // A browser the setting names by its full path; never run.
        navegador_ = carpetaNavegador_.filePath(QStringLiteral("navegador-prueba"));
        QFile archivo(navegador_);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        archivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        PonIni(QStringLiteral("Navegador"), QStringLiteral("no-existe-en-el-path,") + navegador_);
    }
    void TearDown() override
    {
        EstableceArrancador(anterior_);
        gDB.Libera();
        EstableceCertificadosVexaCore({});
        QFile::remove(ini::RutaArchivo(QStringLiteral("tb417mw.ini")));
        RestableceEstadoInicio();
    }
    static void PonIni(const QString& clave, const QString& valor)
    {
        ini::Escribe(QStringLiteral("tb417mw.ini"), QStringLiteral("VexaGestion"), clave, valor);
    }

    ArrancadorGrabador grabador_;
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();
    QTemporaryDir carpetaNavegador_;
    QString navegador_;

private:
    Arrancador* anterior_ = nullptr;
};
