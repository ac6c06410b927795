#pragma once
// The stored design settings of one hosted control: named values that the
// control writes when its window's design is saved and reads back when the
// window is created. Names are compared without regard to case; a value equal
// to the default it is written with is not stored.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class PropiedadesGuardadas
{
public:
    // The stored value, or defecto when the name is not stored.
    QVariant ReadProperty(const QString& nombre, const QVariant& defecto = {}) const;
    // Stores valor under nombre, unless it equals defecto (then any stored
    // value is dropped, so the default applies again at the next read).
    void WriteProperty(const QString& nombre, const QVariant& valor,
                       const std::optional<QVariant>& defecto = std::nullopt);
    bool Contiene(const QString& nombre) const;
    int Cantidad() const { return valores_.size(); }
    void Limpia() { valores_.clear(); }

    // Change notice: a setter of the control reports the property it changed,
    // which marks these settings as changed for the host.
    void PropertyChanged(const QString& nombre);
    bool Modificado() const { return !cambios_.isEmpty(); }
    QStringList Cambios() const { return cambios_; }
    void OlvidaCambios() { cambios_.clear(); }

private:
    static bool IgualDefecto(const QVariant& valor, const QVariant& defecto);
    QMap<QString, QVariant> valores_;   // keyed by lower-case name
    QStringList cambios_;
};
