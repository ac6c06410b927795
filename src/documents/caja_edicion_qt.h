#pragma once
// CajaEdicion over a QLineEdit of a window: the name is its objectName, and
// DataField and Tag are its dynamic properties "DataField" and "Tag" (the
// ones the saved form state reads).

#include "documents/caja_edicion.h"

#include <QPointer>

class QLineEdit;

class CajaEdicionQt : public CajaEdicion {
public:
    explicit CajaEdicionQt(QLineEdit* caja);

    QString Name() const override;
    QString DataField() const override;
    void SetDataField(const QString& campo) override;
    QString Tag() const override;
    void SetTag(const QString& tag) override;
    long MaxLength() const override;
    void SetMaxLength(long largo) override;
    QString Text() const override;
    void SetText(const QString& texto) override;
    // The box's own visibility, whether or not its window is shown.
    bool Visible() const override;
    void SetVisible(bool visible) override;

    QLineEdit* caja() const { return caja_; }

private:
    QLineEdit& Caja() const;
    QPointer<QLineEdit> caja_;
};
