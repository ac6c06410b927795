// lanza-articulos: opens the article registration window the way a program
// of the suite does, so that it can be walked on a display. It signs in
// with the parameter string of its command line (as `reparto` does), then
// shows a small caller window whose button opens the one article window
// modally, and writes what the caller reads back (pAceptar, CodArtNuevo)
// on its label and on standard output after each use.
//
//   lanza-articulos "@Server=SQLITE;@DbName=DEMO;@UsuarioLogeado=ADMIN;@Password=admin;"

#include "app/idioma_qt.h"
#include "app/servicios_programa.h"
#include "articles/frm_art_alta.h"
#include "common/rutinas_comunes.h"
#include "data/db_dll.h"
#include "platform/vb/forma_fija.h"
#include "startup/verifica_conexion.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    forma_fija::FijaFormaDelProceso();
    PreparaAplicacion(app);
    InstalaServiciosPrograma();
    QString cadena;
    VerificaConexion(false, QString(), cadena, 3);
    if (!gDB->gOpenFlag)
        return 1;

    // The caller keeps one window object, as the suite's programs do.
    FrmArtAlta articulos;
    QWidget llamador;
    llamador.setWindowTitle(QStringLiteral("Llamador de articulos"));
    auto* abrir = new QPushButton(QStringLiteral("Abrir Articulos"), &llamador);
    abrir->setObjectName(QStringLiteral("Abrir"));
    auto* resultado = new QLabel(QStringLiteral("..."), &llamador);
    resultado->setObjectName(QStringLiteral("Resultado"));
    auto* columna = new QVBoxLayout(&llamador);
    columna->addWidget(abrir);
    columna->addWidget(resultado);
    QObject::connect(abrir, &QPushButton::clicked, [&] {
        articulos.exec();
        const QString texto = QStringLiteral("pAceptar=%1 CodArtNuevo=[%2]")
                                  .arg(articulos.pAceptar ? QStringLiteral("True") : QStringLiteral("False"),
                                       articulos.CodArtNuevo);
        resultado->setText(texto);
        std::printf("%s\n", texto.toUtf8().constData());
        std::fflush(stdout);
    });
    llamador.resize(360, 90);
    llamador.show();
    const int fin = QApplication::exec();
    FinalizaSistema();
    return fin;
}
