#include "documents/numeracion.h"

TalonarioPorTipo gTalonario;

namespace {

QString ClaveTipo(const QString& TC)
{
    return TC.trimmed().toUpper();
}

} // namespace

long TalonarioPorTipo::operator[](const QString& TC) const
{
    return talonarios_.value(ClaveTipo(TC), 0);
}

void TalonarioPorTipo::Fija(const QString& TC, long Talonario)
{
    talonarios_.insert(ClaveTipo(TC), Talonario);
}

void TalonarioPorTipo::Reinicia()
{
    talonarios_.clear();
}

QStringList ProgramasModuloStockPorDefecto()
{
    return {QStringLiteral("STOCK")};
}

QStringList& ProgramasModuloStock()
{
    static QStringList programas = ProgramasModuloStockPorDefecto();
    return programas;
}

bool EsLetraComprobante(const QString& Letra)
{
    // The letter names columns of the book (X_ULTIMO_NRO...): only a single
    // known letter may stand there.
    return Letra.size() == 1 &&
           QString::fromLatin1(kLetrasComprobante).split(u',').contains(Letra, Qt::CaseInsensitive);
}
