// ClsCmnCptes: the stock accounting entry of a document.

#include "documents/clscmncptes.h"

// The entry lines are not built yet: the answer is the one given when
// "AsientosXStock" is off, the empty text.
QString ClsCmnCptes::GeneraAsientoStock(GrillaTexto*, QString&, QString&, QString&, QString&, QString&,
                                        const QString&, bool&, qint16, qint32, qint16&)
{
    return {};
}
