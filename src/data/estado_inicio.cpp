/*
 * Holds the start-up globals and small helpers that read the clock, the open windows and the
 * program's file name. Timing takes two calls: a reading is kept at the start and handed back
 * later, when the difference is worked out. The status text finds its windows by object name among
 * the top-level widgets, so a window renamed elsewhere stops receiving it.
 */
#include "data/estado_inicio.h"

#include "platform/vb/doevents.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTime>
#include <QWidget>
#include <cmath>

QString gClaveEstacion;
QString gUsuarioLogeado;
QString gPasswordUsuario;
QString gParametroAdicional;
QString gMenu;
QString gCaja;
double gFlatToolbars = 0;
QString gConexionReportes;
qint16 gTimeOut = 0;
qint32 gColorLetra = 0;
qint32 gColorFondo = 0xFFFFFF;

void RestableceEstadoInicio()
{
    // Repeats the initial values of the definitions above; change both together.
    gClaveEstacion.clear();
    gUsuarioLogeado.clear();
    gPasswordUsuario.clear();
    gParametroAdicional.clear();
    gMenu.clear();
    gCaja.clear();
    gFlatToolbars = 0;
    gConexionReportes.clear();
    gTimeOut = 0;
    gColorLetra = 0;
    gColorFondo = 0xFFFFFF;
}

float SegundosDesdeMedianoche()
{
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

float TiempoTranscurrido(float Inicio, float Ahora)
{
    float diferencia = Ahora - Inicio;
    // Tested before the midnight correction, or a reading rounded to a hair below Inicio would
    // gain 86400. From 86390 to 5 the difference is -86385, which becomes 15.
    if (std::fabs(diferencia) < 0.01f)
        return 0;
    if (diferencia < 0)
        diferencia += 86400.0f;
    return diferencia;
}

float TiempoTranscurrido(float Inicio)
{
    return TiempoTranscurrido(Inicio, SegundosDesdeMedianoche());
}

void RegistraTraza(const QString&, float, const QString&) {}

void MuestraLeyendaEstado(const QString& Texto, bool Refrescar)
{
    QString texto = Texto.trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("...");
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        const QString nombre = ventana->objectName();
        if (nombre.compare(QLatin1String("frmsplash"), Qt::CaseInsensitive) == 0) {
            ventana->setWindowTitle(QStringLiteral("VEXA GESTION - ") + texto);
            if (auto* etiqueta = ventana->findChild<QLabel*>(QStringLiteral("lblVersion"))) {
                etiqueta->setText(texto);
                etiqueta->setVisible(true);
                // Draws at once, so the text shows even while start-up work keeps the event loop
                // waiting.
                etiqueta->repaint();
            }
            ventana->repaint();
        } else if (nombre.compare(QLatin1String("frmmdi"), Qt::CaseInsensitive) == 0) {
            if (auto* etiqueta = ventana->findChild<QLabel*>(QStringLiteral("LblDescBotonera"))) {
                etiqueta->setText(texto);
                etiqueta->repaint();
            }
        }
    }
    if (Refrescar)
        vb::DoEvents();
}

qint16 EstiloBarraSegunTema(qint16 Tema)
{
    switch (Tema) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return 2;
    }
}

QString NombrePrograma()
{
    // Drops only the last extension: "a.b.exe" gives "a.b".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

bool CorreEnPrograma(const QStringList& programas)
{
    return programas.contains(NombrePrograma().trimmed(), Qt::CaseInsensitive);
}
