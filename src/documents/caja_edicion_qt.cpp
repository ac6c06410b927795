/*
 * Forwards each call to the line edit through Caja(), which raises a VB error once the box has
 * been deleted, because the guarded pointer then turns null.
 */
#include "documents/caja_edicion_qt.h"

#include "platform/vb/error.h"

#include <QLineEdit>
#include <QVariant>

namespace {

// A QLineEdit without a limit holds this many characters.
constexpr int kSinLimite = 32767;
constexpr long kObjetoNoDefinido = 91;

} // namespace

CajaEdicionQt::CajaEdicionQt(QLineEdit* caja) : caja_(caja) {}

QLineEdit& CajaEdicionQt::Caja() const
{
    if (!caja_)
        vb::Raise(kObjetoNoDefinido);
    return *caja_;
}

QString CajaEdicionQt::Name() const
{
    return Caja().objectName();
}

QString CajaEdicionQt::DataField() const
{
    return Caja().property("DataField").toString();
}

void CajaEdicionQt::SetDataField(const QString& campo)
{
    Caja().setProperty("DataField", campo);
}

QString CajaEdicionQt::Tag() const
{
    return Caja().property("Tag").toString();
}

void CajaEdicionQt::SetTag(const QString& tag)
{
    Caja().setProperty("Tag", tag);
}

long CajaEdicionQt::MaxLength() const
{
    // The widget's full capacity stands for no limit, so a 0 given to SetMaxLength reads back as
    // 0.
    const int largo = Caja().maxLength();
    return largo >= kSinLimite ? 0 : largo;
}

void CajaEdicionQt::SetMaxLength(long largo)
{
    if (largo < 0)
        vb::Raise(380);
    // Limits above the capacity are capped before narrowing to int: 40000 is stored as 32767.
    Caja().setMaxLength(largo == 0 || largo > kSinLimite ? kSinLimite : int(largo));
}

QString CajaEdicionQt::Text() const
{
    return Caja().text();
}

void CajaEdicionQt::SetText(const QString& texto)
{
    Caja().setText(texto);
}

bool CajaEdicionQt::Visible() const
{
    // isVisible would also depend on the parent window being shown.
    return !Caja().isHidden();
}

void CajaEdicionQt::SetVisible(bool visible)
{
    Caja().setVisible(visible);
}
