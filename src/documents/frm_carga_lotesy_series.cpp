#include "documents/frm_carga_lotesy_series.h"

#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "documents/clscmncptes.h"
#include "documents/grilla_texto.h"
#include "documents/vista_grilla.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/estilo_formulario.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <cmath>

namespace {

const QChar k255(0x00FF);
const QString kAviso = QStringLiteral("Aviso al Operador");
const QString kAvisoPregunta = QStringLiteral("Aviso al Operador!!!");
const QString kCampoCantidad = QStringLiteral("Cantidad");

// Columns of the exits grid.
enum : long { ColLote = 0, ColSerie = 1, ColStock = 2, ColCantidad = 3 };
// The data column of the entries grid.
constexpr long ColDato = 1;

constexpr long kTwips = GrillaTexto::kTwipsPorPixel;
// A button as tall as its text needs (the design's 255 twips are too low).
constexpr int kAltoBoton = 23;
// The cell's own margins, so that a column fitted to its text shows it whole.
constexpr long kMargenCelda = 10 * kTwips;
int Px(long twips) { return int(twips / kTwips); }

QString NumeroTexto(double valor)
{
    return vb::CStr(vb::Variant(valor));
}

double Valor(const QString& texto)
{
    return gFunciones->ValorDoble(texto);
}

bool EsSalidas(const GrillaTexto& grilla)
{
    return grilla.Cols() == 4;
}

} // namespace

FrmCargaLotesySeries::FrmCargaLotesySeries(QWidget* padre)
    : QDialog(padre),
      editor_(nullptr),
      edicion_(
          AjustesEditorCelda{
              // The stock column of the exits grid is never typed into.
              [](const GrillaTexto& g, long c) { return !(EsSalidas(g) && c == ColStock); },
              [](const GrillaTexto& g, long c) { return EsSalidas(g) && (c == ColStock || c == ColCantidad); },
              [this](const GrillaTexto& g) -> long {
                  if (EsSalidas(g))
                      return ColCantidad;
                  if (g.Cols() == 2)
                      return 1;
                  return EsSerieYLote ? 3 : 2;
              },
              [this](const GrillaTexto& g, long c, bool bajo) -> long {
                  if (EsSalidas(g))
                      return ColCantidad;
                  if (EsSerieYLote && bajo)
                      return 2;
                  if (!bajo && c < g.Cols() - 1)
                      return c + 1;
                  return c;
              },
              false,
              {EditorCeldaDialogo::kLlamadaNoValida, EditorCeldaDialogo::kColumnaNoValida}},
          *this)
{
    setObjectName(QStringLiteral("FrmCargaLotesySeries"));
    setWindowTitle(QStringLiteral("Numeros de Serie"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The buttons sit near the bottom edge: the window's height includes its
    // frame there, so the client area is made to hold them whole.
    setFixedSize(Px(6675), Px(3720) + kAltoBoton + 6);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setGeometry(0, 0, Px(6675), Px(480));
    QAction* llenar = Toolbar1->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QString());
    llenar->setToolTip(QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"));
    QAction* blanquear = Toolbar1->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), QString());
    blanquear->setToolTip(QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada"));
    connect(llenar, &QAction::triggered, this, &FrmCargaLotesySeries::LlenaCeldas);
    connect(blanquear, &QAction::triggered, this, &FrmCargaLotesySeries::BlanqueaCeldas);

    lblArticulo = new QLabel(QStringLiteral("Artículo-Descripción"), this);
    lblArticulo->setObjectName(QStringLiteral("lblArticulo"));
    lblArticulo->setGeometry(0, Px(480), Px(6615), Px(255));
    lblArticulo->setAlignment(Qt::AlignCenter);
    lblArticulo->setAutoFillBackground(true);
    QFont letra(QStringLiteral("Times New Roman"), 9);
    letra.setItalic(true);
    lblArticulo->setFont(letra);
    QPalette paleta = lblArticulo->palette();
    paleta.setColor(QPalette::Window, palette().color(QPalette::Mid));
    lblArticulo->setPalette(paleta);

    MSFlexGrid1 = new VistaGrilla(QStringLiteral("MSFlexGrid1"), this);
    MSFlexGrid1->setGeometry(0, Px(720), Px(6615), Px(2895));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->grilla().SetFixedCols(1);
    MSFlexGrid1->installEventFilter(this);
    MSFlexGrid1->viewport()->installEventFilter(this);

    TxtEdit = new QLineEdit(this);
    TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
    TxtEdit->setFrame(false);
    TxtEdit->hide();
    TxtEdit->installEventFilter(this);
    editor_ = CajaEdicionQt(TxtEdit);

    CmdAceptar = new QPushButton(QStringLiteral("F2 &Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(Px(1080), Px(3720), Px(1695), kAltoBoton);
    CmdAceptar->setAutoDefault(false);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(Px(3720), Px(3720), Px(1695), kAltoBoton);
    CmdCancelar->setAutoDefault(false);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmCargaLotesySeries::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmCargaLotesySeries::CmdCancelar_Click);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &FrmCargaLotesySeries::CmdAceptar_Click);

    gFunciones->InicializaFormulario(this, false);
    AsignaIconoYEstiloBarra(this);
    formatoAsterisco_ = Cfg(QStringLiteral("ART_FormatoSerieAsterisco")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

FrmCargaLotesySeries::~FrmCargaLotesySeries() = default;

GrillaTexto& FrmCargaLotesySeries::Grilla()
{
    return MSFlexGrid1->grilla();
}

ClsCmnCptes& FrmCargaLotesySeries::Cptes()
{
    if (!cptes_)
        cptes_ = std::make_unique<ClsCmnCptes>();
    return *cptes_;
}

// ------------------------------------------------------------------ loading

void FrmCargaLotesySeries::CargaDatos()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { EsSerieYLote = EsSerie && EsLote; });
    r.paso([&] {
        const QString deposito = QStringLiteral(" (Deposito: ") + Deposito + QLatin1Char(')');
        if (EsTalle) {
            setWindowTitle(QStringLiteral("Talles, Colores, Sexo") + deposito);
            if (EsSerieYLote) {
                EsSerieYLote = false;
                EsLote = false;
            }
        } else if (EsSerie && EsLote) {
            setWindowTitle(QStringLiteral("Números de Lote y Serie") + deposito);
        } else if (EsSerie) {
            setWindowTitle(QStringLiteral("Números de Serie") + deposito);
        } else if (EsLote) {
            setWindowTitle(QStringLiteral("Números de Lote") + deposito);
        }
    });
    r.paso([&] { lblArticulo->setText(vb::StrConv(ArticuloDescripcion, vb::vbProperCase)); });
    r.paso([&] { InicializaGrid(); });
    r.paso([&] { VerificaAnteriores(); });
    r.paso([&] { VerificaExistenciasEnGrilla(); });
    r.paso([&] { AjustaAnchoColumnas(); });
    r.paso([&] {
        GrillaTexto& g = Grilla();
        if (g.Rows() > 1) {
            g.SetRow(1);
            g.SetCol(EsConsultaDeSerieLote ? ColCantidad : ColDato);
        }
    });
}

void FrmCargaLotesySeries::InicializaGrid()
{
    GrillaTexto& g = Grilla();
    if (EsConsultaDeSerieLote) {
        g.Clear();
        g.SetCols(4);
        g.SetFixedCols(2);
        g.SetTextMatrix(0, ColLote, EsTalle ? QStringLiteral("TALLE-COLOR-SEXO") : QStringLiteral("LOTE"));
        g.SetTextMatrix(0, ColSerie, QStringLiteral("SERIE"));
        g.SetTextMatrix(0, ColStock, QStringLiteral("CANT. STOCK"));
        g.SetTextMatrix(0, ColCantidad, QStringLiteral("CANT. "));
        g.SetColAlignment(ColLote, GrillaTexto::CentroArriba);
        g.SetColAlignment(ColSerie, GrillaTexto::CentroArriba);
        g.SetRows(1);
        return;
    }
    // One row per unit; a quantity below one half (or below zero) has none.
    const double filas = vb::Round(Cantidad + 1);
    g.SetRows(filas < 1 ? 1 : long(filas));
    if (EsSerie)
        g.SetTextMatrix(0, ColDato, QStringLiteral("Número de Serie"));
    else if (EsLote)
        g.SetTextMatrix(0, ColDato, QStringLiteral("Número de Lote"));
    g.SetColWidth(0, 0);
}

void FrmCargaLotesySeries::VerificaAnteriores()
{
    if (EsConsultaDeSerieLote)
        VerificaAnterioresSalidas();
    else
        VerificaAnterioresEntradas();
}

QStringList FrmCargaLotesySeries::ClavesLoteGrilla()
{
    GrillaTexto& g = Grilla();
    QStringList claves;
    for (long fila = 1; fila < g.Rows(); ++fila)
        claves << g.TextMatrix(fila, ColLote).trimmed() + k255;
    return claves;
}

QString FrmCargaLotesySeries::ClaveFila(long fila)
{
    GrillaTexto& g = Grilla();
    return g.TextMatrix(fila, ColLote).trimmed() + k255 + g.TextMatrix(fila, ColSerie).trimmed();
}

void FrmCargaLotesySeries::VerificaAnterioresSalidas()
{
    GrillaTexto& g = Grilla();
    QString sql = QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = '") +
                  gFunciones->TextoSQL(Articulo, 25) + QStringLiteral("' AND CANTIDAD > 0  AND IDDEPOSITO = '") +
                  gFunciones->TextoSQL(Deposito) + QStringLiteral("' ORDER BY NROLOTE, NROSERIE ");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    bool hayRegistros = false;
    while (!rs.EOF_()) {
        hayRegistros = true;
        const long fila = g.Rows();
        g.SetRows(fila + 1);
        const QString serie = vb::CStr(gFunciones->ValorCampo(rs[QStringLiteral("NroSerie")].Value())).trimmed();
        if (EsSerie) {
            g.SetTextMatrix(fila, ColSerie, serie);
        } else {
            g.SetTextMatrix(fila, ColLote,
                            vb::CStr(gFunciones->ValorCampo(rs[QStringLiteral("NroLote")].Value())).trimmed());
            g.SetTextMatrix(fila, ColSerie, serie);
            g.SetTextMatrix(fila, ColStock, vb::CStr(gFunciones->ValorCampo(rs[QStringLiteral("CANTIDAD")].Value())));
            g.SetTextMatrix(fila, ColCantidad, QString());
        }
        rs.MoveNext();
    }
    gDB->CierraRecordset(rs);

    QStringList anteriores;
    Cptes().DescomponeSerieLote(Lotes, anteriores);
    const QStringList claves = ClavesLoteGrilla();
    for (const QString& clave : anteriores) {
        if (clave.isEmpty() || clave == QString(k255) || BuscaEnArreglo(claves, clave, 0) >= 0)
            continue;
        const long fila = g.Rows();
        g.SetRows(fila + 1);
        g.SetTextMatrix(fila, ColLote, QString(clave).remove(k255));
        g.SetTextMatrix(fila, ColSerie, QString());
        g.SetTextMatrix(fila, ColStock, QStringLiteral("0"));
        g.SetTextMatrix(fila, ColCantidad, QStringLiteral("0"));
    }

    if (!hayRegistros)
        return;
    g.SetRows(g.Rows() + 1);  // the row without lot or serial
    if (Lotes.isEmpty())
        return;
    for (long fila = 1; fila < g.Rows(); ++fila) {
        const long posicion = Cptes().Busca_Lotes_Series(Lotes, ClaveFila(fila));
        const QString entrada = Cptes().ExtraeSerieLote(Series, qint16(posicion));
        g.SetTextMatrix(fila, ColCantidad, NumeroTexto(Valor(entrada)));
    }
}

void FrmCargaLotesySeries::VerificaAnterioresEntradas()
{
    GrillaTexto& g = Grilla();
    QString texto = EsSerieYLote ? QString() : SeriesAnteriores + LotesAnteriores;
    if (QString(texto).remove(QLatin1Char('|')).trimmed().isEmpty())
        return;
    texto = texto.trimmed();
    for (int i = 0; i < 2 && texto.startsWith(QLatin1Char('|')); ++i)
        texto.remove(0, 1);
    // An entry for each data row; entries beyond the last row are not shown.
    for (long fila = 1; fila < g.Rows() && !texto.trimmed().isEmpty(); ++fila) {
        const qsizetype barra = texto.indexOf(QLatin1Char('|'));
        g.SetTextMatrix(fila, ColDato, barra < 0 ? texto : texto.left(barra));
        texto = barra < 0 ? QString() : texto.mid(barra + 1);
    }
}

void FrmCargaLotesySeries::VerificaExistenciasEnGrilla()
{
    if (!EsConsultaDeSerieLote)
        return;
    GrillaTexto& g = Grilla();
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        if (LotesExistentes.isEmpty())
            return;
        QStringList lotes, cantidades;
        Cptes().DescomponeSerieLote(LotesExistentes, lotes);
        Cptes().DescomponeSerieLote(SeriesExistentes, cantidades);
        const QStringList claves = ClavesLoteGrilla();
        for (qsizetype k = 0; k < lotes.size(); ++k) {
            if (lotes[k].isEmpty())
                continue;
            const qint16 p = BuscaEnArreglo(claves, lotes[k], 0);
            if (p < 0)
                continue;
            const double tomado = k < cantidades.size() ? Valor(cantidades[k]) : 0;
            g.SetTextMatrix(p + 1, ColStock, NumeroTexto(Valor(g.TextMatrix(p + 1, ColStock)) - tomado));
        }
    });
    r.paso([&] {
        if (!Lotes.isEmpty())
            return;
        for (long fila = 1; fila < g.Rows(); ++fila)
            g.SetTextMatrix(fila, ColCantidad, QStringLiteral("0"));
        ProponeCantidades();
    });
}

void FrmCargaLotesySeries::ProponeCantidades()
{
    GrillaTexto& g = Grilla();
    if (g.Rows() == 2) {
        g.SetTextMatrix(1, ColCantidad, NumeroTexto(Cantidad));
        return;
    }
    double resto = Cantidad;
    for (long fila = 1; fila < g.Rows() && resto != 0; ++fila) {
        const double tomado = Valor(g.TextMatrix(fila, ColCantidad));
        const double stock = Valor(g.TextMatrix(fila, ColStock));
        if (resto + tomado <= stock) {
            g.SetTextMatrix(fila, ColCantidad, NumeroTexto(resto + tomado));
            resto = 0;
        } else {
            g.SetTextMatrix(fila, ColCantidad, NumeroTexto(stock));
            resto = Cantidad - SumaFilas(-1);
        }
    }
}

void FrmCargaLotesySeries::CompletaCantidades()
{
    GrillaTexto& g = Grilla();
    double resto = Cantidad;
    for (long fila = 1; fila < g.Rows() && resto > 0; ++fila) {
        double toma = std::min(Valor(g.TextMatrix(fila, ColStock)), resto);
        if (toma == 0)
            toma = resto;
        g.SetTextMatrix(fila, ColCantidad, NumeroTexto(toma));
        resto -= toma;
    }
}

void FrmCargaLotesySeries::AjustaAnchoColumnas()
{
    GrillaTexto& g = Grilla();
    const MedidorFuente medidor(this);
    for (long c = 0; c < g.Cols(); ++c) {
        qsizetype largo = 0;
        for (long fila = 0; fila < g.Rows(); ++fila)
            largo = std::max(largo, g.TextMatrix(fila, c).size());
        if (largo > 0)
            g.SetColWidth(c, medidor.TextWidth(QString(largo, QLatin1Char('X'))) + kMargenCelda);
    }
}

void FrmCargaLotesySeries::CompletaTodoIgual()
{
    GrillaTexto& g = Grilla();
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        const QString primero = g.TextMatrix(1, ColDato).trimmed();
        for (long fila = 1; fila < g.Rows(); ++fila) {
            if (g.TextMatrix(fila, ColDato).trimmed().isEmpty())
                g.SetTextMatrix(fila, ColDato, primero);
        }
    });
}

// --------------------------------------------------------------- validation

bool FrmCargaLotesySeries::CampoValida(CajaEdicion& editor)
{
    fallaValidacion_ = false;
    GrillaTexto& g = Grilla();
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("CampoValida"));
    });
    r.paso([&] {
        const QString texto = editor.Text().trimmed();
        auto rechaza = [&](const char* mensaje) {
            vb::MsgBox(QString::fromUtf8(mensaje), vb::vbCritical, kAviso);
            fallaValidacion_ = true;
        };
        if (editor.DataField().compare(kCampoCantidad, Qt::CaseInsensitive) == 0) {
            // A blank quantity is no quantity; anything else must be a number.
            if (!texto.isEmpty() && !vb::IsNumeric(vb::Variant(texto)))
                return rechaza("No Puede Informase Cantidades que no Sean Enteras");
            const double valor = Valor(texto);
            if (valor < 0)
                return rechaza("La Cantidad no puede ser Menor a Cero");
            if (valor != std::floor(valor))
                return rechaza("No Puede Informase Cantidades que no Sean Enteras");
            if (!Deposito.isEmpty())
                IdDeposito = Deposito;
            else if (IdDeposito.trimmed().isEmpty())
                IdDeposito = QStringLiteral("Ignorar");
            if (EsLote && !EsSerie && !EsSerieYLote && !g.TextMatrix(g.Row(), ColLote).trimmed().isEmpty() &&
                valor > Valor(g.TextMatrix(g.Row(), ColStock)))
                return rechaza("La Cantidad supera a la cantidad disponible en Stock");
            return;
        }
        if (g.Row() == 1) {
            g.SetTextMatrix(1, g.Col(), texto);
            CompletaTodoIgual();
        }
    });
    return !fallaValidacion_;
}

double FrmCargaLotesySeries::SumaFilas(long MenosCual)
{
    GrillaTexto& g = Grilla();
    double suma = 0;
    for (long fila = 1; fila < g.Rows(); ++fila) {
        if (fila != MenosCual)
            suma += Valor(g.TextMatrix(fila, ColCantidad));
    }
    return suma;
}

bool FrmCargaLotesySeries::ValidaCantidadCantidadPedida()
{
    bool igual = false;
    errores::Rutina r([](const vb::ErrorVB& e) { return gDB->TratamientoErrores(e, std::nullopt, QString()); });
    r.paso([&] { igual = SumaFilas(-1) == Cantidad; });
    return igual;
}

// ------------------------------------------------------------------ results

QString FrmCargaLotesySeries::ListaColumna(long columna)
{
    GrillaTexto& g = Grilla();
    QString lista = QStringLiteral("|");
    for (long fila = 1; fila < g.Rows(); ++fila) {
        const QString texto = g.TextMatrix(fila, columna).trimmed();
        lista += (texto.isEmpty() ? QStringLiteral("-") : gFunciones->QuitaCaracteres(texto, QStringLiteral("|"))) +
                 QLatin1Char('|');
    }
    return QString(lista).remove(QLatin1Char('|')).trimmed().isEmpty() ? QString() : lista;
}

QString FrmCargaLotesySeries::ListaClaves()
{
    GrillaTexto& g = Grilla();
    QString lista = QStringLiteral("|");
    for (long fila = 1; fila < g.Rows(); ++fila)
        lista += ClaveFila(fila) + QLatin1Char('|');
    return QString(lista).remove(QLatin1Char('|')).trimmed().isEmpty() ? QString() : lista;
}

void FrmCargaLotesySeries::CmdAceptar_Click()
{
    // The operator's last entry still in the editor counts, once valid.
    if (!edicion_.Confirma(Grilla(), editor_))
        return;
    errores::Rutina r([](const vb::ErrorVB& e) { return gDB->TratamientoErrores(e, std::nullopt, QString()); });
    bool hecho = false;
    if (EsConsultaDeSerieLote) {
        r.paso([&] {
            if (!ValidaCantidadCantidadPedida()) {
                const double total = SumaFilas(-1);
                if (total < Cantidad && !MostrarForm) {
                    vb::MsgBox(QStringLiteral("El Stock es Menor a la cantidad solicitada "), vb::vbInformation,
                               kAvisoPregunta);
                    return;
                }
                const QString texto =
                    (total > Cantidad
                         ? QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el Formulario de Carga de Datos")
                         : QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario de Carga de Datos")) +
                    QStringLiteral("\r\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?");
                if (vb::MsgBox(texto, vb::vbYesNo + vb::vbQuestion, kAvisoPregunta) != vb::vbYes) {
                    vb::MsgBox(QStringLiteral("Debe Ajustar la suma de las cantidades a :") + NumeroTexto(Cantidad),
                               vb::vbCritical, kAviso);
                    return;
                }
                Cantidad = total;
            }
            Lotes = ListaClaves();
            Series = ListaColumna(ColCantidad);
            hecho = true;
        });
    } else {
        r.paso([&] { CompletaTodoIgual(); });
        r.paso([&] {
            GrillaTexto& g = Grilla();
            if (EsSerie && formatoAsterisco_) {
                for (long fila = 1; fila < g.Rows(); ++fila) {
                    const QString texto = g.TextMatrix(fila, ColDato).trimmed();
                    if (!texto.isEmpty() && !texto.contains(QLatin1Char('*'))) {
                        vb::MsgBox(QStringLiteral("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD ") +
                                       QStringLiteral("\r\nVerifique la configuracion del sistema - Stock / Otros"),
                                   vb::vbOKOnly);
                        return;
                    }
                }
            }
            if (EsLote && !EsSerieYLote) {
                Lotes = ListaColumna(ColDato);
                Series = QString();
            } else {
                Series = ListaColumna(ColDato);
                Lotes = QString();
            }
            hecho = true;
        });
    }
    if (hecho)
        QDialog::accept();
}

void FrmCargaLotesySeries::CmdCancelar_Click()
{
    TxtEdit->hide();
    QDialog::reject();
}

// --------------------------------------------------------------- the editor

void FrmCargaLotesySeries::Text_Propiedades(long columna)
{
    edicion_.Text_Propiedades(Grilla(), editor_, columna);
}

void FrmCargaLotesySeries::MsflexGridEdt(int KeyAscii)
{
    int cursor = 0;
    edicion_.MsflexGridEdt(Grilla(), editor_, KeyAscii, &cursor);
    if (TxtEdit->isVisibleTo(this))
        TxtEdit->setCursorPosition(cursor);
}

void FrmCargaLotesySeries::EditKeyCode(int KeyCode, int Shift)
{
    edicion_.EditKeyCode(Grilla(), editor_, KeyCode, Shift);
}

bool FrmCargaLotesySeries::TeclaEditor(int KeyCode)
{
    return edicion_.TeclaEditor(Grilla(), editor_, KeyCode);
}

bool FrmCargaLotesySeries::SeleccionaCelda(long fila, long columna)
{
    if (!edicion_.Confirma(Grilla(), editor_))
        return false;
    Grilla().SetRow(fila);
    Grilla().SetCol(columna);
    return true;
}

bool FrmCargaLotesySeries::ColumnaEditable(long columna)
{
    return columna >= Grilla().FixedCols() && !(EsSalidas(Grilla()) && columna == ColStock);
}

void FrmCargaLotesySeries::LlenaCeldas()
{
    GrillaTexto& g = Grilla();
    if (!ColumnaEditable(g.Col()) || g.Row() < 1)
        return;
    const QString texto = g.TextMatrix(g.Row(), g.Col()).trimmed();
    for (long fila = g.Row() + 1; fila < g.Rows(); ++fila)
        g.SetTextMatrix(fila, g.Col(), texto);
}

void FrmCargaLotesySeries::BlanqueaCeldas()
{
    GrillaTexto& g = Grilla();
    if (!ColumnaEditable(g.Col()) || g.Row() < 1)
        return;
    for (long fila = g.Row() + 1; fila < g.Rows(); ++fila)
        g.SetTextMatrix(fila, g.Col(), QString());
}

void FrmCargaLotesySeries::ColocaEditor()
{
    GrillaTexto& g = Grilla();
    const QModelIndex indice = MSFlexGrid1->model()->index(int(g.Row() - 1), int(g.Col()));
    const QRect celda = MSFlexGrid1->visualRect(indice);
    TxtEdit->setGeometry(QRect(MSFlexGrid1->viewport()->mapTo(this, celda.topLeft()), celda.size()));
    TxtEdit->show();
    TxtEdit->raise();
    TxtEdit->setFocus();
}

void FrmCargaLotesySeries::FocoGrilla()
{
    MSFlexGrid1->setFocus();
}

void FrmCargaLotesySeries::FocoAceptar()
{
    CmdAceptar->setFocus();
}

void FrmCargaLotesySeries::MuestraCeldaActual()
{
    GrillaTexto& g = Grilla();
    if (g.Row() >= 1)
        MSFlexGrid1->scrollTo(MSFlexGrid1->model()->index(int(g.Row() - 1), int(g.Col())));
}

bool FrmCargaLotesySeries::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == TxtEdit && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        switch (tecla->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (gControles->EsTeclaAceptar(EditorCeldaDialogo::kTeclaEnter))
                TeclaEditor(EditorCeldaDialogo::kTeclaEnter);
            return true;
        case Qt::Key_Escape:
            return TeclaEditor(EditorCeldaDialogo::kTeclaEsc);
        case Qt::Key_Up:
            return TeclaEditor(EditorCeldaDialogo::kTeclaArriba);
        case Qt::Key_Down:
            return TeclaEditor(EditorCeldaDialogo::kTeclaAbajo);
        default:
            break;
        }
        if (tecla->text().size() == 1 && tecla->text().at(0).unicode() >= 32) {
            const int filtrada = gControles->FiltraTecla(TxtEdit, tecla->text().at(0).unicode());
            if (filtrada == 0)
                return true;
            if (filtrada != tecla->text().at(0).unicode()) {
                TxtEdit->insert(QString(QChar(filtrada)));
                return true;
            }
        }
        return false;
    }
    if (objeto == MSFlexGrid1 && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString texto = tecla->text();
        if (texto.size() == 1 && tecla->key() != Qt::Key_Escape && tecla->key() != Qt::Key_Tab) {
            MsflexGridEdt(texto.at(0).unicode());
            return true;
        }
        return false;
    }
    if (objeto == MSFlexGrid1->viewport() && evento->type() == QEvent::MouseButtonPress) {
        auto* raton = static_cast<QMouseEvent*>(evento);
        const QModelIndex indice = MSFlexGrid1->indexAt(raton->position().toPoint());
        if (!indice.isValid())
            return false;
        // A refused text keeps the editor, and the current cell, where they are.
        if (SeleccionaCelda(indice.row() + 1, indice.column()))
            return false;
        TxtEdit->setFocus();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
