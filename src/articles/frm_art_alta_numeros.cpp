// FrmArtAlta: the numbers of the cost, sale price, margin and VAT rate
// boxes. Each is read by the one reading of a typed number (no grouping
// signs, the workstation's decimal separator, no sign: none of the four
// can be negative) wherever the window takes it, so that what a box shows
// is what is computed from it and what is stored.
//
// The four columns are money: four decimals, and what a 64-bit amount
// holds. A number the window wrote itself (read from the database, or the
// price and margin it computed) is judged by that alone; the operator's own
// cost and price keep their limit of 10 characters. A text with more
// decimals than the column keeps is refused rather than stored rounded, so
// that the box never shows a number other than the one stored.

#include "articles/frm_art_alta.h"

#include "platform/vb/error.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vexanor/cls_controles.h"
#include "startup/configuracion_precargada.h"

#include <QApplication>
#include <QLineEdit>

namespace {

bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The amount and rate boxes, with the name their messages give them.
struct CampoNumerico {
    const char* dataField;
    const char* nombre;
};
constexpr CampoNumerico kCampos[] = {
    {"TasaIVA", "Alicuota de IVA"},
    {"Costo", "COSTO"},
    {"Utl_P1", "UTILIDAD"},
    {"Precio", "precio"},
};

const CampoNumerico* Campo(const QString& dataField)
{
    for (const CampoNumerico& c : kCampos)
        if (Es(dataField, c.dataField))
            return &c;
    return nullptr;
}

// The decimals a money column keeps.
constexpr int kDecimalesColumna = 4;

const QString kRangoIVA = QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");

QString Verifique(const CampoNumerico& c, const char* motivo)
{
    return QStringLiteral("Verifique el campo ") + QLatin1String(c.nombre) + QStringLiteral(", ") + QLatin1String(motivo);
}

} // namespace

QString FrmArtAlta::FallaNumero(const QString& dataField, const QString& texto, bool tecleado) const
{
    const CampoNumerico* c = Campo(dataField);
    if (!c || texto.trimmed().isEmpty())
        return {};
    const bool costoOPrecio = Es(dataField, "Costo") || Es(dataField, "Precio");
    // Cost and price typed keep their length limit, told before anything else.
    if (tecleado && costoOPrecio && texto.size() > 10)
        return Verifique(*c, "limite 10 caracteres");
    const std::optional<vb::Decimal> numero = vb::LeeNumeroTecleado(texto);
    const std::optional<vb::Moneda> valor = vb::LeeImporteTecleado(texto, vb::kSinSigno);
    const bool esNumero = numero.has_value();
    const bool conSigno = !vb::LeeNumeroTecleado(texto, vb::kSinSigno).has_value() && esNumero;
    const bool masDecimales = esNumero && numero->escala > kDecimalesColumna;
    if (Es(dataField, "TasaIVA")) {
        if (!esNumero)
            return Verifique(*c, "debe ser un numero");
        // A minus, or a rate beyond what an amount holds, is out of range.
        if (conSigno || !valor)
            return kRangoIVA;
        if (masDecimales)
            return Verifique(*c, "admite hasta 4 decimales");
        // A rate of 0, however written, is no rate to check.
        if (*valor == vb::Moneda())
            return {};
        if (*valor > vb::Moneda(100))
            return kRangoIVA;
        if (!EsAlicuotaIVAValida(float(valor->toDouble())))
            return QStringLiteral("Alicuota de IVA no habilitada en configuraci\u00f3n");
        return {};
    }
    if (!esNumero)
        return Verifique(*c, "debe ser un numero");
    if (conSigno)
        return Verifique(*c, "no puede ser negativo");
    if (!valor)
        return Verifique(*c, "excede el maximo permitido");
    if (masDecimales)
        return Verifique(*c, "admite hasta 4 decimales");
    return {};
}

QString FrmArtAlta::FallaPrecio(const QString& dataField) const
{
    const CampoNumerico* c = Campo(dataField);
    return c ? Verifique(*c, "excede el maximo permitido") : QString();
}

std::optional<vb::Moneda> FrmArtAlta::ImporteCaja(const QString& dataField) const
{
    const QLineEdit* caja = CajaDataField(dataField);
    const QString texto = caja->text();
    // An empty box counts as zero.
    if (texto.trimmed().isEmpty())
        return vb::Moneda();
    if (!FallaNumero(dataField, texto, caja->isModified()).isEmpty())
        return std::nullopt;
    return vb::LeeImporteTecleado(texto, vb::kSinSigno);
}

QString FrmArtAlta::ImporteGrabado(const QString& dataField) const
{
    const std::optional<vb::Moneda> valor = ImporteCaja(dataField);
    if (!valor)
        vb::Raise(vb::errores::TiposNoCoinciden);
    // Its plain text (no grouping, the workstation's decimal separator) is
    // what the statements' number literal reads back as the same amount.
    return valor->toString();
}

bool FrmArtAlta::ImportesGrabables()
{
    for (const CampoNumerico& c : kCampos) {
        QLineEdit* caja = CajaDataField(QString::fromLatin1(c.dataField));
        const QString falla = FallaNumero(QString::fromLatin1(c.dataField), caja->text(), caja->isModified());
        if (falla.isEmpty())
            continue;
        MuestraFalla(falla);
        caja->setFocus();
        caja->selectAll();
        return false;
    }
    if (!fallaSinPrecio_.isEmpty()) {
        MuestraFalla(fallaSinPrecio_);
        QLineEdit* caja = CajaDataField(cajaSinPrecio_);
        caja->setFocus();
        caja->selectAll();
        return false;
    }
    return true;
}

QLineEdit* FrmArtAlta::ImportePendiente() const
{
    auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!caja || !txtFields.contains(caja) || !Campo(caja->property("DataField").toString()))
        return nullptr;
    const int indice = caja->property("Index").toInt();
    return indice >= 0 && indice < validaAlSalir_.size() && validaAlSalir_[indice] ? caja : nullptr;
}
