// The list lookup window's remembered column widths.

#include "lookup/lib_frmcons3.h"

#include "lookup/anchos_consulta.h"
#include "lookup/modelo_consulta.h"

#include "platform/vb/error.h"
#include "platform/vb/texto.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QTreeView>
#include <cmath>

// Keeps a lookup's column widths in a file, one line per table, as twips each closed by a bar.
// Reading sets the header sections and the search boxes from that text; saving turns the sections
// back into it. Both go by tablaConsulta_, which reading may rename once the file exists, so a
// later save goes to the articles' shared line.
void Lib_FrmCons3::LeerAnchos()
{
    const QString ruta = RutaAnchosConsulta();
    if (!QFile::exists(ruta))
        return;
    // The stock view of the articles shares the article view's line.
    if (vb::StrComp(tablaConsulta_, QStringLiteral("Stk_ma_articulos"), vb::vbTextCompare) == 0)
        tablaConsulta_ = QStringLiteral("VT_MA_ARTICULOS");
    QHeaderView* h = ListView1->header();
    try {
        for (const AnchosConsulta& registro : LeeAnchosConsulta(ruta)) {
            if (vb::StrComp(registro.Tabla, tablaConsulta_, vb::vbTextCompare) != 0)
                continue;
            QString anchos = registro.Anchos;
            for (int k = 1; k <= Lista->CantidadColumnas(); ++k) {
                const qsizetype barra = anchos.indexOf(QLatin1Char('|'));
                // Each width must be closed by a bar: with three columns, "1500|900|" sets two,
                // and the third raises into the catch below, which also leaves the later lines
                // unapplied.
                if (barra < 0)
                    vb::Raise(vb::errores::LlamadaNoValida);
                const float twips = AnchoLeido(anchos.left(barra));
                const int pixeles = std::max(0, int(std::lround(PixelesDeTwips(twips))));
                h->resizeSection(k - 1, pixeles);
                if (k - 1 < CmbSearch.size()) {
                    QComboBox* caja = CmbSearch.at(k - 1);
                    // Sections are set from left to right, so this column's position already
                    // counts the new widths before it.
                    caja->setGeometry(h->sectionPosition(k - 1), caja->y(), pixeles, caja->height());
                }
                anchos = anchos.mid(barra + 1);
            }
        }
    } catch (const vb::ErrorVB&) {
        // A short or unreadable line ends the reading; the widths set so far stay.
    }
}

void Lib_FrmCons3::GrabarAnchos()
{
    if (!GrabarCfg)
        return;
    QString anchos;
    QHeaderView* h = ListView1->header();
    for (int k = 1; k <= Lista->CantidadColumnas(); ++k)
        anchos += TextoAncho(float(TwipsDePixeles(h->sectionSize(k - 1)))) + QLatin1Char('|');
    ReemplazaAnchosConsulta(tablaConsulta_, anchos);
}
