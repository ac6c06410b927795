#pragma once
// A text already made fit to stand between apostrophes in SQL. It is a
// QString in every use; the distinct type lets the SQL literal helpers see
// that it is escaped and leave it alone.

#include <QString>

class TextoSQLSeguro : public QString {
public:
    TextoSQLSeguro() = default;
    // Only TextoSQL makes one from a text.
    static TextoSQLSeguro yaEscapado(const QString& texto) { return TextoSQLSeguro(texto); }
    // The text as it was typed, for a routine that escapes it itself.
    QString tecleado() const { return QString(*this).replace(QStringLiteral("''"), QStringLiteral("'")); }

private:
    explicit TextoSQLSeguro(const QString& texto) : QString(texto) {}
};
