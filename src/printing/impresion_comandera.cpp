/*
 * Prints a stored sales document on a serial ticket printer by turning it into ESC/POS bytes.
 * ImprimeEnComandera finds the printer and copies its settings, LeeComprobante loads the document
 * into memory, and only then is the port opened and a Ticket used to send header, articles, total
 * and closing marks. Almost all of the work runs as steps of one errores::Rutina, shared by
 * reading and sending, and activa() is checked between stages to stop after an error. Print modes
 * stay in force on the printer until the next mode command, so the order of the sends matters.
 */
#include "printing/impresion_comandera.h"

#include "common/comandera.h"
#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <functional>
#include <vector>

namespace {

constexpr int kAnchoPartida = 27;    // description characters per line of an order ticket
// Matches the width of a one-digit quantity: "1.00" and its two blanks take 6 characters, so
// continuation lines start under the description.
constexpr int kSangria = 6;          // blanks ahead of a description's continuation lines
// Made up of 24 characters of text, 2 of "$ " and 7 of amount.
constexpr int kAnchoLinea = 33;      // a full ticket's article line
constexpr int kAnchoMozo = 15;
constexpr int kAnchoTotal = 9;

const QString kRutina = QStringLiteral("ImprimeEnComandera");

// ESC ! n, CR, ESC a j: print mode n and justification j.
QByteArray Modo(char modo, char justificacion)
{
    // The mode and the justification are appended as single characters, so a value of 0x00 is
    // really sent. Double width and centred gives the bytes 1B 21 20 0D 1B 61 01.
    return QByteArray("\x1B\x21", 2) + modo + '\r' + QByteArray("\x1B\x61", 2) + justificacion;
}
constexpr char kNormal = 0x00;
constexpr char kDobleAncho = 0x20;
constexpr char kIzquierda = 0x00;
constexpr char kCentro = 0x01;
constexpr char kDerecha = 0x02;

QByteArray Linea(const QString& texto)
{
    return archivos::A1252(texto) + '\n';
}
const QByteArray kLineaVacia("\n");
// The length is explicit because the command ends in a zero byte, which a plain C string would
// lose.
const QByteArray kCorte("\x1D\x56\x00", 3);

// One article line as stored, read before the port is opened.
struct Renglon {
    // The fields stay as raw variants; ImprimeItemsComandera converts them later, inside steps,
    // when the port is already open.
    vb::Variant descripcion;
    vb::Variant importe;
    vb::Variant cantidad;
    vb::Variant preparada;
    vb::Variant aFacturar;
    vb::Variant talle;
};

struct Comprobante {
    // Stays false when the header query fails as well as when it finds no row. The other fields
    // are filled only after it is true.
    bool existe = false;
    QString mesa;
    QString idVendedor;
    QString nombre;
    vb::Variant importe;
    QString mozo;
    std::vector<Renglon> renglones;
};

// The ticket being sent: the record, the kind and the port, each statement
// a step of the routine's error handling.
class Ticket {
public:
    // Keeps references to the routine, the record and the port, so all three must outlive the
    // ticket.
    Ticket(errores::Rutina& rutina, const RegistroComandera& registro, serie::PuertoSerie& puerto, bool cocina,
           bool barra)
        : r_(rutina), reg_(registro), puerto_(puerto), cocina_(cocina), barra_(barra)
    {
    }

    // A full ticket is the absence of both order kinds; amounts, total and footer depend on it.
    bool Completo() const { return !cocina_ && !barra_; }
    bool Marca(const QString& campo) const { return MarcaComandera(campo); }
    QString Valor(const QString& campo) const { return vb::Trim(ValorCampoComandera(campo)); }

    // Sends what `bytes` gives; computing it is part of the step.
    void Envia(const std::function<QByteArray()>& bytes)
    {
        r_.paso([&] { puerto_.Output(bytes()); });
    }
    // For bytes that are ready beforehand: they are built before the call, so the step covers only
    // the sending.
    void Envia(const QByteArray& bytes)
    {
        r_.paso([&] { puerto_.Output(bytes); });
    }

    void ImprimeItemsComandera(const std::vector<Renglon>& renglones);
    void ImprimeLineaItem(const QString& descripcion, vb::Moneda unitario, double cantidad, vb::Moneda importe);
    void ImprimePartidasDescripcion(const QString& descripcion, double cantidad);

    errores::Rutina& r_;
    const RegistroComandera& reg_;
    serie::PuertoSerie& puerto_;
    bool cocina_;
    bool barra_;
};

// Sends the articles in the order they were read. For an order ticket it first works out what is
// still pending and leaves out articles that don't belong to it; for a full ticket each article
// keeps its stored quantity.
void Ticket::ImprimeItemsComandera(const std::vector<Renglon>& renglones)
{
    for (const Renglon& renglon : renglones) {
        if (!r_.activa())
            return;
        QString descripcion;
        vb::Moneda unitario;
        double cantidad = 0;
        bool imprime = true;
        r_.paso([&] { descripcion = gFunciones->ValorCampo(renglon.descripcion).toString(); });
        r_.paso([&] { unitario = gFunciones->ValorMoneda(renglon.importe); });
        // Quantities are taken as amounts of four decimals. A weighed
        // article's stored quantity already is the weight sold.
        r_.paso([&] { cantidad = gFunciones->ValorMoneda(renglon.cantidad).toDouble(); });
        const QString talle = gFunciones->ValorCampo(renglon.talle).toString();
        // Replaces the quantity with what is left to do: 5 ordered and 2 done leaves 3. The
        // subtraction is made in Moneda, before the change to double, so equal quantities give
        // exactly 0 and the test below works. The article also needs the letter, in either case,
        // in its talledefault.
        auto pendiente = [&](const vb::Variant& hecho, QChar letra) {
            r_.paso([&] {
                cantidad =
                    (gFunciones->ValorMoneda(renglon.cantidad) - gFunciones->ValorMoneda(hecho)).toDouble();
            });
            if (cantidad == 0 || !talle.contains(letra, Qt::CaseInsensitive))
                imprime = false;
        };
        if (cocina_)
            pendiente(renglon.preparada, u'C');
        // When both kinds are asked for, the article must pass both tests, since imprime is only
        // ever cleared. The quantity printed is then the one from this second call.
        if (barra_)
            pendiente(renglon.aFacturar, u'B');
        if (!imprime)
            continue;
        vb::Moneda importe;
        // The stored IMPORTE is taken as the price of one unit. For example, 1.255 at 99.99 is
        // 125.48745 and becomes 125.49. Order tickets compute it too but don't print it.
        r_.paso([&] { importe = vb::Round(vb::Moneda::fromDouble(unitario.toDouble() * cantidad), 2); });
        ImprimeLineaItem(descripcion, unitario, cantidad, importe);
    }
}

void Ticket::ImprimeLineaItem(const QString& descripcion, vb::Moneda unitario, double cantidad, vb::Moneda importe)
{
    auto corchete = [&] {
        return QStringLiteral("[") + vb::Format(cantidad, QStringLiteral("###0.00")) + QStringLiteral(" X $ ")
            + vb::Format(unitario, QStringLiteral("#####0.00")) + QStringLiteral("]");
    };
    // On a full ticket this setting puts quantity and price on a line of their own, above the
    // description and amount. On an order ticket it only adds the mode command, as the layout is
    // the same either way.
    if (Marca(reg_.ItemDosLineas)) {
        Envia(Modo(kNormal, kIzquierda));
        if (Completo()) {
            Envia([&] { return Linea(corchete()); });
            Envia([&] { return Linea(FormateaLineaComandera(descripcion, importe, kAnchoLinea)); });
        } else {
            ImprimePartidasDescripcion(descripcion, cantidad);
        }
    } else if (Completo()) {
        // Quantity, price and description share the 24 characters of text. "[2.00 X $ 150.00] "
        // already takes 18, which leaves 6 for the description before it is cut.
        Envia([&] { return Linea(FormateaLineaComandera(corchete() + u' ' + descripcion, importe, kAnchoLinea)); });
    } else {
        ImprimePartidasDescripcion(descripcion, cantidad);
    }
}

// Splits the description into at most three pieces of 27 characters, the first behind the
// quantity. One of 60 characters gives 27, 27 and 6; what goes beyond 81 is not printed.
void Ticket::ImprimePartidasDescripcion(const QString& descripcion, double cantidad)
{
    Envia([&] {
        return Linea(vb::Format(cantidad, QStringLiteral("###0.00  ")) + vb::Mid(descripcion, 1, kAnchoPartida));
    });
    // Mid counts from 1, so the second piece starts at character 28 and the third at 55.
    if (descripcion.size() > kAnchoPartida)
        Envia([&] { return Linea(vb::Space(kSangria) + vb::Mid(descripcion, kAnchoPartida + 1, kAnchoPartida)); });
    if (descripcion.size() > 2 * kAnchoPartida)
        Envia([&] { return Linea(vb::Space(kSangria) + vb::Mid(descripcion, 2 * kAnchoPartida + 1, kAnchoPartida)); });
}

// Escapes the text and adds the surrounding quotes, so callers join the result into the SQL
// without quotes of their own.
QString Citado(const QString& texto)
{
    return QLatin1Char('\'') + gFunciones->TextoSQL(texto) + QLatin1Char('\'');
}

// The header, its article lines and the waiter, all read before anything
// is sent: a document that is not there prints nothing.
Comprobante LeeComprobante(errores::Rutina& r, const QString& TC, const QString& IdComprobante)
{
    Comprobante c;
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ") + Citado(TC)
        + QStringLiteral(" AND IDCOMPROBANTE = ") + Citado(IdComprobante);
    r.paso([&] { gDB->AbrirRecordset(sql, rs); });
    r.paso([&] { c.existe = !rs.EOF_(); });
    if (!c.existe)
        return c;
    // The table number printed after "MESA:" is kept in the document's transporte field.
    r.paso([&] { c.mesa = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("transporte")].Value()).toString()); });
    r.paso([&] { c.idVendedor = gFunciones->ValorCampo(rs[QStringLiteral("IdVendedor")].Value()).toString(); });
    r.paso([&] { c.nombre = vb::Trim(gFunciones->ValorCampo(rs[QStringLiteral("Nombre")].Value()).toString()); });
    r.paso([&] { c.importe = rs[QStringLiteral("Importe")].Value(); });
    r.paso([&] { gDB->CierraRecordset(rs); });

    // The outer join keeps lines whose article is not in V_MA_ARTICULOS. Their talledefault is
    // null, but they still appear on a full ticket. ORDER BY ID keeps the order of the document.
    ado::Recordset lineas;
    sql = QStringLiteral(
              "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
              "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, "
              "V_MV_CpteInsumos.IMPORTE_S_IVA, V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, "
              "v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON "
              "dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO WHERE TC = ")
        + Citado(TC) + QStringLiteral(" AND IDCOMPROBANTE = ") + Citado(IdComprobante)
        + QStringLiteral(" ORDER BY V_MV_CpteInsumos.ID");
    r.paso([&] { gDB->AbrirRecordset(sql, lineas); });
    for (;;) {
        // Starts as true so that a failed EOF_ step ends the loop instead of repeating it forever.
        bool fin = true;
        r.paso([&] { fin = lineas.EOF_(); });
        if (fin || !r.activa())
            break;
        r.paso([&] {
            c.renglones.push_back(Renglon{lineas[QStringLiteral("DESCRIPCION")].Value(),
                                          lineas[QStringLiteral("IMPORTE")].Value(),
                                          lineas[QStringLiteral("CANTIDAD")].Value(),
                                          lineas[QStringLiteral("Cantidadpreparada")].Value(),
                                          lineas[QStringLiteral("CANTIDADAFACTURAR")].Value(),
                                          lineas[QStringLiteral("talledefault")].Value()});
        });
        r.paso([&] { lineas.MoveNext(); });
    }
    r.paso([&] { gDB->CierraRecordset(lineas); });

    r.paso([&] {
        c.mozo = gDB->DatosTabla(QStringLiteral("V_TA_VENDEDORES"), vb::Trim(c.idVendedor), QStringLiteral("NOMBRE"),
                                 QStringLiteral("IdVendedor"), 8, {}, true, false)
                     .toString();
    });
    return c;
}

// Closes the port on every way out of the routine.
struct CierreDelPuerto {
    serie::PuertoSerie& puerto;
    ~CierreDelPuerto()
    {
        // An exception leaving a destructor would end the program, so a failure to close is
        // dropped here. The port may already be closed by the routine's last step.
        try {
            puerto.setPortOpen(false);
        } catch (const vb::ErrorVB&) {
        }
    }
};

} // namespace

QString FormateaLineaComandera(const QString& Texto, vb::Moneda Importe, int Ancho)
{
    // The 9 is the "$ " plus the 7 of the amount. With Ancho 33 the text gets 24 characters: a
    // longer one is cut by Left and a shorter one is filled up by LargoFijo.
    const int n = Ancho - 9;
    return gFunciones->LargoFijo(vb::Left(Texto, n), n) + QStringLiteral("$ ")
        + gFunciones->AlinearDerecha(vb::Format(Importe, QStringLiteral("###0.00")), 7);
}

void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino, bool Cocina,
                        bool Barra)
{
    errores::Rutina r([](const vb::ErrorVB& e) -> int { return TratamientoErroresGlobal(e, {}, kRutina); });

    QString impresora;
    bool encontrada = false;
    // Turns "Comandera : Cocina" into "Cocina". The prefix is removed in any case, and a name
    // given without it passes through unchanged.
    r.paso([&] {
        impresora = Destino;
        impresora.remove(QStringLiteral("Comandera :"), Qt::CaseInsensitive);
        impresora = vb::Trim(impresora);
    });
    r.paso([&] { ObtieneComandera(encontrada, impresora); });
    if (!r.activa())
        return;
    if (!encontrada) {
        vb::MsgBox(QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a "
                                  "intentarlo!!!"),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Aviso al operador!!! - 7"));
        return;
    }
    // A copy of the global record, taken after ObtieneComandera. The ticket refers to this copy,
    // so later changes to the global don't alter a ticket halfway through.
    const RegistroComandera registro = gRegistroComandera;

    const Comprobante c = LeeComprobante(r, TC, IdComprobante);
    // Must come before the test of existe, which is also false after a failed read; otherwise the
    // operator would be told that the document does not exist.
    if (!r.activa())
        return;
    if (!c.existe) {
        vb::MsgBox(QStringLiteral("No se encuentra el comprobante ") + TC + u' ' + IdComprobante
                       + QStringLiteral(". EL COMPROBANTE NO SE HA IMPRESO"),
                   vb::vbCritical, QStringLiteral("Aviso al operador!!"));
        return;
    }

    serie::PuertoSerie& puerto = FrmMvVentas::MSComm1();
    r.paso([&] { puerto.setCommPort(PuertoComandera(registro.Puerto)); });
    if (!r.activa())
        return;
    // Opened outside the routine's steps, so a port failure gives a message naming the port
    // instead of going to the general handler.
    try {
        puerto.setPortOpen(true);
    } catch (const vb::ErrorVB&) {
        vb::MsgBox(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (")
                       + ValorCampoComandera(registro.Puerto)
                       + QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
                   vb::vbCritical, QStringLiteral("Aviso al operador!!"));
        return;
    }
    // Created only once the port is open, and before the first byte is sent.
    CierreDelPuerto cierre{puerto};

    Ticket t(r, registro, puerto, Cocina, Barra);
    if (t.Marca(registro.ImprimeEmpresa)) {
        t.Envia(Modo(kDobleAncho, kCentro));
        // A company name in the printer's record takes precedence; a blank one falls back to the
        // general configuration. The address below follows the same rule.
        t.Envia([&] {
            QString empresa = t.Valor(registro.Empresa);
            if (empresa.isEmpty())
                empresa = Cfg(QStringLiteral("NOMBRE"));
            return Linea(empresa);
        });
    }
    if (t.Marca(registro.ImprimeDireccion)) {
        t.Envia(Modo(kNormal, kCentro));
        t.Envia([&] {
            QString direccion = t.Valor(registro.Direccion);
            if (direccion.isEmpty())
                direccion = Cfg(QStringLiteral("CALLE")) + u' ' + Cfg(QStringLiteral("NUMERO")) + QStringLiteral(" - ")
                    + Cfg(QStringLiteral("LOCALIDAD"));
            return Linea(direccion);
        });
    }
    t.Envia(Modo(kNormal, kDerecha));
    t.Envia(kLineaVacia);
    t.Envia([&] {
        // The clock is read once, so date and time can't fall on different sides of midnight.
        const vb::Variant ahora = vb::Variant::Fecha(vb::Now());
        return Linea(vb::Format(ahora, QStringLiteral("dd/mm/yy")) + u' ' + vb::Format(ahora, QStringLiteral("hh:mm")));
    });
    t.Envia([&] {
        // LargoFijo limits the name to 15 characters and Trim then removes the filling, which
        // would otherwise push this right-justified line to the left.
        return Linea(QStringLiteral("MESA:") + c.mesa + QStringLiteral("  Mozo:")
                     + vb::Trim(gFunciones->LargoFijo(c.mozo, kAnchoMozo)));
    });
    if (t.Marca(registro.ImprimeNumero)) {
        t.Envia(Modo(kNormal, kDerecha));
        t.Envia([&] { return Linea(TC + u' ' + IdComprobante); });
    }
    if (t.Marca(registro.ImprimeCliente)) {
        t.Envia(Modo(kNormal, kIzquierda));
        t.Envia([&] { return Linea(c.nombre); });
        t.Envia(kLineaVacia);
        t.Envia(kLineaVacia);
    }
    t.ImprimeItemsComandera(c.renglones);
    t.Envia(kLineaVacia);
    t.Envia(kLineaVacia);
    // Stays in force for the total and for the kitchen and bar marks. "TOTAL $" and 9 characters
    // of amount make 16, or 32 columns at double width.
    t.Envia(Modo(kDobleAncho, kDerecha));
    if (t.Completo()) {
        // The total is the one stored in the document's header, not a sum of the printed lines.
        t.Envia([&] {
            return Linea(QStringLiteral("TOTAL $")
                         + gFunciones->AlinearDerecha(
                             vb::Format(gFunciones->ValorMoneda(c.importe), QStringLiteral("#######0.00")), kAnchoTotal));
        });
    } else {
        t.Envia(kLineaVacia);
    }
    t.Envia(kLineaVacia);
    if (Cocina)
        t.Envia(Linea(QStringLiteral("** COCINA **")));
    if (Barra)
        t.Envia(Linea(QStringLiteral("** BARRA **")));
    t.Envia(kLineaVacia);
    t.Envia(kLineaVacia);
    if (t.Marca(registro.ImprimePie) && t.Completo()) {
        t.Envia(Modo(kNormal, kCentro));
        t.Envia([&] { return Linea(t.Valor(registro.Pie)); });
    }
    // Feeds the paper so that the last printed lines are past the cutter when the cut comes.
    t.Envia(kLineaVacia);
    t.Envia(kLineaVacia);
    t.Envia(kLineaVacia);
    t.Envia(kCorte);
    // Closing as a step lets a failure reach the error handler; the guard's own close, which
    // follows, stays silent.
    r.paso([&] { puerto.setPortOpen(false); });
}
