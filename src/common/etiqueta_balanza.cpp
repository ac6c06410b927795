#include "common/etiqueta_balanza.h"

#include "platform/vb/conversion.h"
#include "platform/vb/texto.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"

#include <array>

QString gMascaraBalanza;
QString gDecimalesBalanza;

FuentesEtiquetaBalanza& fuentesEtiquetaBalanza()
{
    static FuentesEtiquetaBalanza fuentes;
    return fuentes;
}

void RestableceEtiquetaBalanza()
{
    gMascaraBalanza.clear();
    gDecimalesBalanza.clear();
    fuentesEtiquetaBalanza() = {};
}

qint32 DivisorEtiquetaBalanza()
{
    const double decimales = vb::Val(gDecimalesBalanza);
    if (decimales == 1)
        return 10;
    if (decimales == 2)
        return 100;
    if (decimales == 3)
        return 1000;
    if (decimales == 4)
        return 10000;
    // 0, and every value without a divisor of its own.
    return 1;
}

namespace {

// Characters of a label: start (1-based) and length.
struct Tramo {
    int inicio = 0;
    int largo = 0;
};

enum class Lectura { Ninguna, Importe, Peso, Cantidad };

struct Formato {
    const char* nombre;
    Tramo articulo13, articulo12;  // the article number in a 13- and a 12-character label
    Tramo valor13, valor12;
    Lectura lectura;
    bool conSigno;           // the value read takes the label's sign
    bool cantidadEsSigno;    // Cantidad becomes the sign (one unit)
    bool articuloNumerico;   // the article number is read as a number and written back
};

// Positions follow the labels the scales print, not always the letters of
// the layout's name.
constexpr std::array<Formato, 18> kFormatos{{
    {"2CCCCCTTTTTT0", {2, 5}, {1, 5}, {7, 6}, {6, 6}, Lectura::Importe, true, true, false},
    {"0CCCCCPPPPPP", {2, 5}, {1, 5}, {7, 6}, {6, 6}, Lectura::Peso, true, false, false},
    {"0CCCCCTTTTT", {3, 5}, {2, 5}, {8, 5}, {7, 5}, Lectura::Importe, true, true, false},
    {"CCCCCTTTTTT", {2, 5}, {1, 5}, {8, 5}, {6, 6}, Lectura::Importe, true, true, false},
    {"CCCC0TTTTTT", {2, 4}, {1, 4}, {}, {}, Lectura::Ninguna, false, true, false},
    {"CCCCCCTTTTT", {2, 6}, {1, 6}, {8, 5}, {7, 5}, Lectura::Importe, false, true, false},
    {"CCCCC0PPPPP", {2, 4}, {1, 4}, {}, {}, Lectura::Ninguna, false, false, false},
    {"CCCCC0QQQQQ", {2, 5}, {1, 5}, {}, {}, Lectura::Ninguna, false, false, false},
    {"CCCCCCPPPPP", {2, 6}, {1, 6}, {8, 5}, {7, 5}, Lectura::Peso, true, false, false},
    {"CCCCCTTTTT", {3, 5}, {2, 5}, {8, 5}, {7, 5}, Lectura::Importe, false, true, false},
    {"CCCCTTTTT", {4, 4}, {3, 4}, {8, 5}, {7, 5}, Lectura::Importe, false, true, false},
    {"CCCCCCQQQQQ", {2, 6}, {1, 6}, {8, 5}, {7, 5}, Lectura::Cantidad, false, false, true},
    {"00CCCCPPPPP", {4, 4}, {3, 4}, {8, 5}, {7, 5}, Lectura::Peso, true, false, false},
    {"00CCCCQQQQQ", {4, 4}, {3, 4}, {8, 5}, {7, 5}, Lectura::Cantidad, true, false, false},
    {"0CCCCCPPPPP", {3, 5}, {2, 5}, {8, 5}, {7, 5}, Lectura::Peso, true, false, false},
    {"0CCCCCQQQQQ", {3, 5}, {2, 5}, {8, 5}, {7, 5}, Lectura::Cantidad, true, false, false},
    {"7CCCPPPPPP", {3, 3}, {2, 3}, {8, 5}, {7, 5}, Lectura::Peso, true, false, false},
    {"CCCCCPPPPPP", {3, 5}, {2, 5}, {8, 5}, {7, 5}, Lectura::Peso, true, false, false},
}};

const Formato* FormatoEnVigor()
{
    for (const Formato& f : kFormatos)
        if (gMascaraBalanza.compare(QLatin1String(f.nombre), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool EsNumerico(const QString& texto)
{
    return vb::IsNumeric(vb::Variant(texto));
}

// A digit group as a number, as amounts are read: anything that is not a
// number reads 0.
double ValorGrupo(const QString& texto)
{
    return gFunciones->ValorMoneda(vb::Variant(texto)).toDouble();
}

QString Tomar(const QString& codigo, Tramo t)
{
    return vb::Mid(codigo, t.inicio, t.largo);
}

// Whether the code has the shape of a scale label.
bool TieneFormaDeEtiqueta(const QString& codigo)
{
    const long largo = vb::Len(codigo);
    const long largoRecortado = vb::Len(vb::Trim(codigo));
    const bool numerico = EsNumerico(codigo);
    return (largo == 13 && vb::Left(codigo, 1) == "2" && numerico)
        || (largo == 14 && vb::Left(codigo, 2) == "-2" && numerico)
        || (largoRecortado == 12 && vb::Left(codigo, 1) == "0" && numerico)
        || (largoRecortado == 13 && vb::Left(codigo, 2) == "-0" && numerico)
        || (largoRecortado == 13 && vb::Left(codigo, 1) == "0" && numerico)
        || (largoRecortado == 13 && vb::Left(codigo, 1) == "7" && numerico)
        || largoRecortado == 12;
}

} // namespace

void DecodificaEtiquetaBalanza(QString& Codigo, bool& EsEtiqueta, qint16& Signo, double& Cantidad,
                               vb::Moneda& Importe)
{
    if (!EsEtiqueta)
        return;

    // Recognition.
    if (vb::Len(Codigo) > 12 && vb::Left(Codigo, 2) == "77")
        EsEtiqueta = false;
    if (Codigo.contains(u'.') || Codigo.contains(u'/') || Codigo.contains(u'$') || Codigo.contains(u'*')
        || vb::InStr(2, Codigo, QStringLiteral("-")) > 0)
        EsEtiqueta = false;
    if (!EsEtiqueta)
        return;
    if (!TieneFormaDeEtiqueta(Codigo)) {
        EsEtiqueta = false;
        return;
    }

    // Sign and start of the label body; each test sees the code as the
    // previous one left it.
    int inicio = 2;
    if (vb::Len(vb::Trim(Codigo)) == 13 && vb::Left(Codigo, 1) == "-") {
        Codigo = vb::Mid(Codigo, 2);
        inicio = 1;
        Signo = -1;
    }
    if (vb::Len(vb::Trim(Codigo)) == 13 && vb::Left(Codigo, 1) == "0") {
        inicio = 2;
        Signo = 1;
    }
    if (vb::Len(vb::Trim(Codigo)) == 14 && vb::Left(Codigo, 1) == "-") {
        Codigo = vb::Mid(Codigo, 2);
        inicio = 2;
        Signo = -1;
    }
    if (vb::Len(Codigo) == 12)
        inicio = 1;

    if (gMascaraBalanza.isEmpty())
        return;
    const Formato* f = FormatoEnVigor();
    if (!f)
        return;

    const bool trece = inicio == 2;
    const Tramo articulo = trece ? f->articulo13 : f->articulo12;
    const Tramo valor = trece ? f->valor13 : f->valor12;
    const double divisor = DivisorEtiquetaBalanza();

    // The value first, then the article number, then the sign.
    switch (f->lectura) {
    case Lectura::Importe:
        Importe = vb::Moneda::fromDouble(ValorGrupo(Tomar(Codigo, valor)) / divisor);
        break;
    case Lectura::Peso:
        Cantidad = ValorGrupo(Tomar(Codigo, valor)) / 1000;
        break;
    case Lectura::Cantidad:
        Cantidad = ValorGrupo(Tomar(Codigo, valor)) / divisor;
        break;
    case Lectura::Ninguna:
        break;
    }

    if (f->articuloNumerico) {
        // The sign lands on the article number here, as the layout has always
        // done; the quantity stays unsigned.
        const double numero = vb::CDbl(vb::Variant(Tomar(Codigo, articulo)));
        Codigo = vb::TextoDouble(numero * Signo);
    } else {
        Codigo = Tomar(Codigo, articulo);
    }

    if (f->conSigno) {
        if (f->lectura == Lectura::Importe)
            Importe = Importe * vb::Moneda(Signo);
        else
            Cantidad = Cantidad * Signo;
    }
    if (f->cantidadEsSigno)
        Cantidad = Signo;
}

void AjustaCantidadEtiqueta(qint16 Signo, const QString& UdBase, double& Cantidad)
{
    const auto& unidadKG = fuentesEtiquetaBalanza().unidadKG;
    const QString kg = unidadKG ? unidadKG() : QString();
    if (vb::Trim(UdBase).compare(vb::Trim(kg), Qt::CaseInsensitive) == 0)
        return;
    if (gMascaraBalanza.compare(QLatin1String("0CCCCCPPPPPP"), Qt::CaseInsensitive) == 0)
        Cantidad = Cantidad * 1000;
    else if (gMascaraBalanza.compare(QLatin1String("0CCCCCQQQQQ"), Qt::CaseInsensitive) == 0)
        Cantidad = Signo;
    else if (gMascaraBalanza.compare(QLatin1String("0CCCCCPPPPP"), Qt::CaseInsensitive) == 0)
        Cantidad = Cantidad * 1000;
}
