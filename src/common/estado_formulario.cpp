/*
 * Saves what the operator left in a window's controls, plus its position and size, as rows of
 * TA_CONFIG_FORM, and puts saved values back later. Both directions walk the window with
 * ReuneControles and describe each row through Claves, so a change to how a control's key is
 * formed has to be made on both sides or the saved rows are no longer found. Saving gathers all
 * statements before running any; restoring runs one query per property and goes on to the next
 * control after an error. Measures are stored in twips.
 */
#include "common/estado_formulario.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/transaccion_bd.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTreeView>
#include <QWidget>
#include <QtMath>
#include <functional>

namespace {

// The stored measures assume 96 dpi, whatever the screen; changing this would rescale every row
// already saved.
constexpr int kTwipsPorPixel = 15;
// Smallest width or height a restored window is given: 3500 twips become 234 pixels, rounded up
// from 233.3.
constexpr int kMinimoTwips = 3500;
// A lookup that takes this long or longer gets a trace line of its own.
constexpr float kConsultaLenta = 0.2f;

// The type name a control's rows carry; empty for a widget that keeps no state.
QString TipoObjeto(const QWidget* w)
{
    // These names are stored in TIPOOBJETO and searched for on restore, so renaming one would
    // orphan the saved rows. The casts also accept subclasses: a QTreeWidget counts as a
    // "ListView".
    if (qobject_cast<const QRadioButton*>(w))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QCheckBox*>(w))
        return QStringLiteral("CheckBox");
    if (qobject_cast<const QLineEdit*>(w))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QComboBox*>(w))
        return QStringLiteral("ComboBox");
    if (qobject_cast<const QListWidget*>(w))
        return QStringLiteral("ListBox");
    if (qobject_cast<const QTreeView*>(w))
        return QStringLiteral("ListView");
    return {};
}

// The columns of a list view and their header texts, whatever model it shows.
int ColumnasDe(const QTreeView* vista)
{
    // Zero without a model keeps the column loops from reaching EncabezadoDe, which uses the model
    // unchecked.
    return vista->model() ? vista->model()->columnCount() : 0;
}
QString EncabezadoDe(const QTreeView* vista, int columna)
{
    return vista->model()->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The window's controls in creation order. A control's own inner widgets (the
// editor of a combo box, the viewport of a list) are not controls of the window.
void ReuneControles(const QWidget* padre, QList<QWidget*>& controles)
{
    for (QObject* hijo : padre->children()) {
        auto* w = qobject_cast<QWidget*>(hijo);
        // Child dialogs are windows of their own and stay out of this window's state.
        if (!w || w->isWindow())
            continue;
        // A recognised control ends the descent; any other widget, such as a frame or group box,
        // is searched for controls inside it.
        if (!TipoObjeto(w).isEmpty())
            controles.append(w);
        else
            ReuneControles(w, controles);
    }
}

bool Es(const QString& tipo, const char* nombre)
{
    return tipo.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

QString DataField(const QWidget* w) { return w->property("DataField").toString(); }
// A widget without an Index property yields "0", so callers ask EnArreglo first where the
// difference matters.
QString Indice(const QWidget* w) { return QString::number(w->property("Index").toInt()); }
bool EnArreglo(const QWidget* w) { return gFunciones->EsArregloControles(w); }

// Fits a key to its column by cutting it; no filling, so that the DELETE's
// comparison finds what the INSERT wrote on every server.
QString Ajusta(const QString& texto, int largo) { return texto.left(largo); }
// Applied after Ajusta, so that the cut counts the text's own characters and cannot fall inside
// anything TextoSQL adds.
QString Lit(const QString& texto) { return gFunciones->TextoSQL(texto); }

// Fixed words, independent of the system language, that the restore turns back with CBool.
QString Booleano(bool valor) { return valor ? QStringLiteral("True") : QStringLiteral("False"); }

// The restore maps the same three numbers back to the Qt states, so both lists must change
// together.
int ValorCheck(Qt::CheckState estado)
{
    switch (estado) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// A window whose size the user cannot change (VB's fixed border styles).
bool BordeFijo(const QWidget& form) { return form.minimumSize() == form.maximumSize(); }

int Twips(int pixeles) { return pixeles * kTwipsPorPixel; }
// Rounds up, yet whole pixels survive the round trip: 100 pixels are saved as 1500 twips and come
// back as 100, while 1510 twips would give 101.
int Pixeles(double twips) { return qCeil(twips / kTwipsPorPixel); }

// The key columns of one row. A single instance is refilled from control to control during a save
// or a restore.
struct Claves {
    QString formulario;
    QString usuario;
    QString tipo;
    QString nombre;
    QString propiedad;
    QString dataField;

    // Ends inside the open quote of the user name: the caller must go on with a closing quote,
    // alone or followed by further conditions.
    QString condicion() const
    {
        return QStringLiteral("WHERE FORMULARIO = '") + Lit(Ajusta(formulario, 100))
            + QStringLiteral("' AND USUARIO = '") + Lit(Ajusta(usuario, 50));
    }
};

// An "@" in the extra text leaves the user empty, so those rows are shared by all operators. The
// extra text also becomes part of the form name, which keeps each variant's rows apart: form "F"
// with "@1" is stored as "F@1".
void ClavesDeVentana(Claves& c, const QWidget& form, const QString& otros)
{
    c.formulario = form.objectName() + otros;
    c.usuario = otros.contains(u'@') ? QString() : gUsuarioLogeado;
}

} // namespace

// Replaces the saved rows of the window, or of one object when OnlyObjectName is given. With
// OtrosParametros the rows form a separate set that leaves out position and size.
void GrabaUltimosValoresDB(QWidget& Form, const QString& OtrosParametros,
                           const QString& OnlyObjectName, bool GrabaListas)
{
    Claves c;
    ClavesDeVentana(c, Form, OtrosParametros);

    // The statements are gathered first and run as one transaction: the
    // rows are replaced whole or left as they were, and another program's
    // lock is waited for once, at its start, never again between two rows.
    QStringList sentencias;
    {
        QString sql = QStringLiteral("DELETE TA_CONFIG_FORM ") + c.condicion() + QStringLiteral("'");
        if (!OnlyObjectName.isEmpty())
            sql += QStringLiteral(" and Nombre = '") + Lit(Ajusta(OnlyObjectName, 50)) + QStringLiteral("'");
        // The DELETE has to stay first in the list, or it would remove the rows inserted by the
        // same save.
        sentencias << sql;
    }

    const auto igual = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    // Queues one INSERT from the key as it stands, so tipo, nombre and dataField must be filled
    // before the call. Nothing reaches the database here.
    const auto ofrece = [&](const QString& propiedad, const QString& valor) {
        c.propiedad = propiedad;
        if (!OnlyObjectName.isEmpty() && !igual(OnlyObjectName, c.tipo) && !igual(OnlyObjectName, c.nombre))
            return;
        // The key columns are cut to the same lengths the conditions use; the value itself goes in
        // uncut.
        sentencias << QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES ('")
                + Lit(Ajusta(c.formulario, 100)) + QStringLiteral("','") + Lit(Ajusta(c.usuario, 50))
                + QStringLiteral("','") + Lit(Ajusta(c.tipo, 50)) + QStringLiteral("','")
                + Lit(Ajusta(c.nombre, 50)) + QStringLiteral("','") + Lit(Ajusta(c.propiedad, 50))
                + QStringLiteral("','") + Lit(Ajusta(c.dataField, 50)) + QStringLiteral("','")
                + Lit(valor) + QStringLiteral("')");
    };

    QList<QWidget*> controles;
    ReuneControles(&Form, controles);
    for (QWidget* w : controles) {
        const QString tipo = TipoObjeto(w);
        // Without GrabaListas no rows are queued for list boxes, though a DELETE for the whole
        // window still takes the ones saved earlier.
        if (Es(tipo, "ListBox") && !GrabaListas)
            continue;
        c.tipo = tipo;
        c.nombre = w->objectName();
        if (auto* texto = qobject_cast<QLineEdit*>(w)) {
            c.dataField = DataField(w);
            // The field that identifies the record is not saved: element 0 of the Txtfields array
            // when bound to Codigo, Cuenta or a name beginning with ID. A DataField "IDCliente" is
            // left out by its first two letters; "Nombre" is saved.
            const bool clave = c.nombre.compare(QLatin1String("Txtfields"), Qt::CaseInsensitive) == 0
                && EnArreglo(w) && w->property("Index").toInt() == 0
                && (gFunciones->EstaEnLista(c.dataField, {QStringLiteral("Codigo"), QStringLiteral("Cuenta")})
                    || gFunciones->EstaEnLista(c.dataField.left(2), {QStringLiteral("ID")}));
            if (!clave)
                ofrece(QStringLiteral("Text"), texto->text());
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            // Buttons of a control array share one object name, so the index tells their rows
            // apart; a single button uses its own name instead.
            c.dataField = EnArreglo(w) ? Indice(w) : c.nombre;
            ofrece(QStringLiteral("Value"), Booleano(radio->isChecked()));
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            c.dataField = EnArreglo(w) ? Indice(w) : DataField(w);
            ofrece(QStringLiteral("Value"), QString::number(ValorCheck(check->checkState())));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            c.dataField = DataField(w);
            // A combo box with nothing selected is saved as -1.
            ofrece(QStringLiteral("ListIndex"), QString::number(combo->currentIndex()));
        } else if (auto* lista = qobject_cast<QListWidget*>(w)) {
            c.dataField = DataField(w);
            // Each item gives two rows, its text and then its selection. They share the same key
            // for all items, so only the insertion order ties a pair together.
            for (int i = 0; i < lista->count(); ++i) {
                ofrece(QStringLiteral("List"), lista->item(i)->text());
                ofrece(QStringLiteral("Selected"), Booleano(lista->item(i)->isSelected()));
            }
        } else if (auto* vista = qobject_cast<QTreeView*>(w)) {
            const int columnas = ColumnasDe(vista);
            for (int i = 0; i < columnas; ++i) {
                // Keyed by header text rather than by number, so a saved width does not depend on
                // where the column stands in the model.
                c.dataField = EncabezadoDe(vista, i);
                ofrece(QStringLiteral("ColWidth"), QString::number(Twips(vista->columnWidth(i))));
            }
            for (int i = 0; i < columnas; ++i) {
                c.dataField = EncabezadoDe(vista, i);
                // The place on screen of model column i: 2 when the first column was dragged to
                // third place.
                ofrece(QStringLiteral("ColPosition"), QString::number(vista->header()->visualIndex(i)));
            }
        }
    }

    // Position and size belong to the plain window only. Their rows carry the form's name as both
    // type and name, which the restore repeats.
    if (OtrosParametros.isEmpty()) {
        c.tipo = c.nombre = Form.objectName();
        ofrece(QStringLiteral("Top"), QString::number(Twips(Form.y())));
        ofrece(QStringLiteral("Left"), QString::number(Twips(Form.x())));
        ofrece(QStringLiteral("Width"), QString::number(Twips(Form.width())));
        ofrece(QStringLiteral("Height"), QString::number(Twips(Form.height())));
    }

    // Silent, as before: a failure (the lock held past the wait, a full
    // disk) leaves the rows the window had.
    try {
        // Covers the DELETE and every INSERT; returning or throwing before Confirmar gives up the
        // whole set.
        TransaccionBD transaccion(gDB->gCnn);
        for (QString& sql : sentencias) {
            // Cleared before each statement so that the count below speaks of this one alone; it
            // catches failures that arrive as entries in the collection and not as exceptions.
            gDB->gCnn.Errors().Clear();
            gDB->EjecutaConsultaSQL(sql);
            if (gDB->gCnn.Errors().Count() > 0)
                return;
        }
        transaccion.Confirmar();
    } catch (const vb::ErrorVB&) {
    }
}

// Each control runs under its own error handler, so one bad value costs only that control.
// Position and size come last, under a second handler, and only without OtrosParametros.
void RecuperaUltimosValoresDB(QWidget& Form, const QString& OtrosParametros,
                              const QString& OnlyObjectName)
{
    const float t0 = SegundosDesdeMedianoche();
    const QString nombreForm = Form.objectName();
    RegistraTraza(QStringLiteral("RecuperaUltimosValoresDB inicio"), t0,
                  QStringLiteral("Form=") + nombreForm + QStringLiteral(" OtrosParametros=") + OtrosParametros
                      + QStringLiteral(" OnlyObjectName=") + OnlyObjectName);

    Claves c;
    ClavesDeVentana(c, Form, OtrosParametros);
    // Totals for the closing trace: controls visited, lookups run, lookups that found a row, and
    // errors handled.
    qint32 controles = 0, consultas = 0, valores = 0, errores = 0;

    // Runs one lookup; `aplica` gets the open recordset on its first row.
    const auto busca = [&](const QString& propiedad, const std::function<void(ado::Recordset&)>& aplica,
                           bool deVentana) {
        // Counted before the query runs, so a lookup that fails is included in the total.
        c.propiedad = propiedad;
        ++consultas;
        const float t2 = SegundosDesdeMedianoche();
        ado::Recordset rs;
        // NOLOCK reads without waiting for a save in progress elsewhere, at the price of perhaps
        // seeing rows not yet committed. Ordering by id puts the oldest row first, which is the
        // one `aplica` starts on.
        QString sql = QStringLiteral("SELECT * FROM TA_CONFIG_FORM  with(nolock)  ") + c.condicion()
            + QStringLiteral("' AND TIPOOBJETO = '") + Lit(Ajusta(c.tipo, 50))
            + QStringLiteral("' AND NOMBRE='") + Lit(Ajusta(c.nombre, 50))
            + QStringLiteral("' AND DATAFIELD='") + Lit(Ajusta(c.dataField, 50))
            + QStringLiteral("' AND PROPIEDAD='") + Lit(Ajusta(c.propiedad, 50))
            + QStringLiteral("' order by id");
        try {
            gDB->AbrirRecordset(sql, rs);
            if (ado::HayFila(rs)) {
                ++valores;
                aplica(rs);
            }
        } catch (...) {
            // The recordset is closed on the error path too, then the error goes on to the handler
            // of the control or of the window.
            gDB->CierraRecordset(rs);
            throw;
        }
        gDB->CierraRecordset(rs);
        // Reached only when the lookup succeeded; a failed one is traced by its error handler
        // instead. The time includes applying the value, not just the query.
        if (TiempoTranscurrido(t2) >= kConsultaLenta) {
            if (deVentana)
                RegistraTraza(QStringLiteral("RecuperaUltimosValoresDB consulta lenta formulario"), t2,
                              QStringLiteral("Propiedad=") + c.propiedad);
            else
                RegistraTraza(QStringLiteral("RecuperaUltimosValoresDB consulta lenta"), t2,
                              QStringLiteral("Control=") + c.nombre + QStringLiteral(" Tipo=") + c.tipo
                                  + QStringLiteral(" DataField=") + c.dataField
                                  + QStringLiteral(" Propiedad=") + c.propiedad);
        }
    };
    const auto valor = [](ado::Recordset& rs) { return rs[QStringLiteral("VALOR")].Value().toString(); };

    QList<QWidget*> lista;
    ReuneControles(&Form, lista);
    for (QWidget* w : lista) {
        ++controles;
        // Reads the shared key when the error happens, so the trace names the control and property
        // being restored at that moment.
        errores::Rutina rutina([&](const vb::ErrorVB& e) {
            ++errores;
            RegistraTraza(QStringLiteral("RecuperaUltimosValoresDB error control"), t0,
                          QStringLiteral("Err=") + QString::number(e.Number) + QStringLiteral(" ")
                              + e.Description + QStringLiteral(" Control=") + c.nombre
                              + QStringLiteral(" Propiedad=") + c.propiedad);
            return 0;
        });
        rutina.paso([&] {
            c.tipo = TipoObjeto(w);
            c.nombre = w->objectName();
            // With OnlyObjectName set, the other controls are still visited and counted but cause
            // no query.
            const bool buscar = OnlyObjectName.isEmpty()
                || OnlyObjectName.compare(c.nombre, Qt::CaseInsensitive) == 0;
            const auto consulta = [&](const QString& propiedad, const std::function<void(ado::Recordset&)>& aplica) {
                c.propiedad = propiedad;
                if (buscar)
                    busca(propiedad, aplica, false);
            };
            if (auto* texto = qobject_cast<QLineEdit*>(w)) {
                c.dataField = DataField(w);
                // Surrounding blanks are lost on restore. setText emits textChanged, so slots
                // connected to it run now.
                consulta(QStringLiteral("Text"), [&](ado::Recordset& rs) { texto->setText(valor(rs).trimmed()); });
            } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
                c.dataField = EnArreglo(w) ? Indice(w) : c.nombre;
                consulta(QStringLiteral("Value"), [&](ado::Recordset& rs) {
                    // In an auto-exclusive group, checking one button clears its siblings, so the
                    // order in which the buttons are restored does not matter.
                    radio->setChecked(vb::CBool(vb::Variant(valor(rs).trimmed())));
                });
            } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
                c.dataField = EnArreglo(w) ? Indice(w) : DataField(w);
                consulta(QStringLiteral("Value"), [&](ado::Recordset& rs) {
                    // Val turns text without leading digits into 0, which unchecks the box. A
                    // number outside 0 to 2, such as 3, raises 380 and leaves the box as it was.
                    const double v = vb::Val(valor(rs));
                    if (v == 0)
                        check->setCheckState(Qt::Unchecked);
                    else if (v == 1)
                        check->setCheckState(Qt::Checked);
                    else if (v == 2)
                        check->setCheckState(Qt::PartiallyChecked);
                    else
                        vb::Raise(380);
                });
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                c.dataField = DataField(w);
                // The combo box named CboPlantilla keeps the selection the window gave it,
                // although its index is saved like the others.
                if (c.nombre.compare(QLatin1String("CboPlantilla"), Qt::CaseInsensitive) != 0)
                    consulta(QStringLiteral("ListIndex"), [&](ado::Recordset& rs) {
                        const double v = vb::Val(valor(rs));
                        // A saved 0 or -1 leaves the current selection alone.
                        if (v <= 0)
                            return;
                        // The list may be shorter than when it was saved: index 5 with four items
                        // raises 380, which is traced, and the selection stays.
                        if (v >= combo->count())
                            vb::Raise(380);
                        combo->setCurrentIndex(static_cast<int>(v));
                    });
            } else if (auto* vista = qobject_cast<QTreeView*>(w)) {
                // The widths go to the column whose header the row names; the
                // positions are kept but not applied.
                if (!w->property("CheckBoxes").toBool()) {
                    consulta(QStringLiteral("ColWidth"), [&](ado::Recordset& rs) {
                        for (; !rs.EOF_(); rs.MoveNext()) {
                            const QString campo = rs[QStringLiteral("DATAFIELD")].Value().toString();
                            for (int i = 0; i < ColumnasDe(vista); ++i)
                                if (EncabezadoDe(vista, i) == campo)
                                    vista->setColumnWidth(i, Pixeles(vb::Val(valor(rs))));
                        }
                    });
                    consulta(QStringLiteral("ColPosition"), [](ado::Recordset&) {});
                }
            }
            // List boxes keep their DataField carried and are not restored.
        });
    }

    // Saves with extra parameters write no position or size, so there is nothing more to look up.
    if (!OtrosParametros.isEmpty())
        return;
    errores::Rutina final([&](const vb::ErrorVB& e) {
        RegistraTraza(QStringLiteral("RecuperaUltimosValoresDB error final"), t0,
                      QStringLiteral("Err=") + QString::number(e.Number) + QStringLiteral(" ") + e.Description
                          + QStringLiteral(" Form=") + nombreForm + QStringLiteral(" Controles=")
                          + QString::number(controles) + QStringLiteral(" Consultas=") + QString::number(consultas)
                          + QStringLiteral(" Valores=") + QString::number(valores)
                          + QStringLiteral(" Errores=") + QString::number(errores));
        return 0;
    });
    final.paso([&] {
        c.tipo = c.nombre = nombreForm;
        // Stricter than the Val used for controls: text that is no number raises an error, which
        // ends the window step and goes to the trace.
        const auto numero = [&](ado::Recordset& rs) { return vb::CDbl(vb::Variant(valor(rs))); };
        // Each move keeps the other coordinate, so a missing Top or Left row leaves that
        // coordinate as it was.
        busca(QStringLiteral("Top"), [&](ado::Recordset& rs) { Form.move(Form.x(), Pixeles(numero(rs))); }, true);
        busca(QStringLiteral("Left"), [&](ado::Recordset& rs) { Form.move(Pixeles(numero(rs)), Form.y()); }, true);
        // With equal minimum and maximum sizes Qt would hold the window to that size anyway, so
        // the two lookups are spared.
        if (!BordeFijo(Form)) {
            busca(QStringLiteral("Width"), [&](ado::Recordset& rs) { Form.resize(Pixeles(numero(rs)), Form.height()); }, true);
            busca(QStringLiteral("Height"), [&](ado::Recordset& rs) { Form.resize(Form.width(), Pixeles(numero(rs))); }, true);
        }

        const QScreen* pantalla = Form.screen() ? Form.screen() : QGuiApplication::primaryScreen();
        const QSize tamPantalla = pantalla ? pantalla->size() : QSize();
        const int anchoPantalla = Twips(tamPantalla.width());
        const int altoPantalla = Twips(tamPantalla.height());
        // The position may come from a larger screen: a saved left edge of 2500 pixels on a screen
        // 1920 wide goes back to 0. The checks run after all lookups because they judge the values
        // just applied.
        if (Twips(Form.x()) < 0 || Twips(Form.x()) > anchoPantalla)
            Form.move(0, Form.y());
        if (Twips(Form.y()) < 0 || Twips(Form.y()) > altoPantalla)
            Form.move(Form.x(), 0);
        if (Twips(Form.width()) > anchoPantalla)
            Form.resize(tamPantalla.width(), Form.height());
        // Follows the screen limit, so the minimum prevails if the two ever conflict.
        if (Twips(Form.width()) < kMinimoTwips)
            Form.resize(Pixeles(kMinimoTwips), Form.height());
        if (Twips(Form.height()) < kMinimoTwips)
            Form.resize(Form.width(), Pixeles(kMinimoTwips));
    });
    // The handler's line above carries the same totals, so they are also recorded when the window
    // step fails.
    if (final.activa())
        RegistraTraza(QStringLiteral("RecuperaUltimosValoresDB fin"), t0,
                      QStringLiteral("Form=") + nombreForm + QStringLiteral(" Controles=") + QString::number(controles)
                          + QStringLiteral(" Consultas=") + QString::number(consultas)
                          + QStringLiteral(" Valores=") + QString::number(valores)
                          + QStringLiteral(" Errores=") + QString::number(errores));
}
