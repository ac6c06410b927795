// The list lookup window holding texts its caller gives: the option lists
// and the lines of a text file.

#include "lookup/lib_frmcons3.h"

#include "lookup/medidas_ventana.h"
#include "lookup/modelo_consulta.h"

#include "platform/errors/rutina.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <vector>

namespace {

constexpr int kAnchoMinimo = 136;

} // namespace

void Lib_FrmCons3::MuestraTextos(const QString& Titulo, bool casillas, const QStringList& textos,
                                 const QList<bool>& marcadas, int largo)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { setWindowTitle(Titulo); });
    r.paso([&] { CmdNueva->hide(); });
    r.paso([&] {
        OrdenarPorLwv = true;
        sql.clear();
        gConnString.clear();
        CampoDevuelto = Titulo;
        CheckBoxes = casillas;
        Lista->setCheckBoxes(casillas);
    });
    r.paso([&] {
        CmbSearch.at(0)->resize(ListView1->width(), CmbSearch.at(0)->height());
        Lista->QuitaColumnas();
        Lista->AgregaColumna(Titulo);
        ListView1->header()->resizeSection(0, ListView1->width());
    });
    r.paso([&] {
        std::vector<ModeloConsulta::Fila> filas;
        filas.reserve(std::size_t(textos.size()));
        for (qsizetype i = 0; i < textos.size(); ++i) {
            ModeloConsulta::Fila fila;
            fila.textos.append(textos.at(i));
            fila.marcada = casillas && marcadas.value(i, false);
            filas.push_back(std::move(fila));
        }
        Lista->AgregaFilas(std::move(filas));
        // As after a query, the first row stands selected.
        if (Lista->Cantidad() > 0)
            SeleccionaFila(1);
    });
    r.paso([&] {
        const QScreen* pantalla = screen();
        const double anchoPantalla = pantalla ? medidas::Tw(pantalla->availableGeometry().width()) : 1e9;
        const double ancho = largo * 120.0 < anchoPantalla ? largo * 120.0 : anchoPantalla;
        // Never narrower than the least width Windows gives a window with a
        // caption, which the operators of these lists always saw.
        resize(std::max(medidas::Px(ancho - medidas::kMarcoAncho), kAnchoMinimo), height());
    });
    r.paso([&] { update(); });
}

void Lib_FrmCons3::closeEvent(QCloseEvent* event)
{
    cerradaConCaja_ = true;
    QDialog::closeEvent(event);
}
