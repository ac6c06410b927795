/*
 * Keeps the values in a map whose keys are lower-cased on each access, and the change notices in a
 * separate list that reads and writes leave alone.
 */
#include "controls/propiedadesguardadas.h"

QVariant PropiedadesGuardadas::ReadProperty(const QString& nombre, const QVariant& defecto) const
{
    auto it = valores_.constFind(nombre.toLower());
    return it == valores_.constEnd() ? defecto : it.value();
}

void PropiedadesGuardadas::WriteProperty(const QString& nombre, const QVariant& valor,
                                         const std::optional<QVariant>& defecto)
{
    const QString clave = nombre.toLower();
    // Without a default the value is stored whatever it is.
    if (defecto && IgualDefecto(valor, *defecto))
        valores_.remove(clave);
    else
        valores_.insert(clave, valor);
}

bool PropiedadesGuardadas::Contiene(const QString& nombre) const
{
    return valores_.contains(nombre.toLower());
}

void PropiedadesGuardadas::PropertyChanged(const QString& nombre)
{
    // Notices keep their order and spelling, and a property reported twice appears twice.
    cambios_.append(nombre);
}

// Numbers compare by value (a float 520 equals an integer 520), truth values
// as truth values, everything else as text.
bool PropiedadesGuardadas::IgualDefecto(const QVariant& valor, const QVariant& defecto)
{
    const auto tipo = [](const QVariant& v) { return v.metaType().id(); };
    // One truth value is enough to compare this way, so true equals 1.
    if (tipo(valor) == QMetaType::Bool || tipo(defecto) == QMetaType::Bool)
        return valor.toBool() == defecto.toBool();
    bool okValor = false, okDefecto = false;
    const double a = valor.toDouble(&okValor);
    const double b = defecto.toDouble(&okDefecto);
    // A text is not treated as a number: "520" and "520.0" differ, while the integer 520 still
    // equals "520" as text.
    if (tipo(valor) != QMetaType::QString && tipo(defecto) != QMetaType::QString
        && okValor && okDefecto)
        return a == b;
    return valor.toString() == defecto.toString();
}
