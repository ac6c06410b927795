#include "platform/vb/doevents.h"

#include <QCoreApplication>

namespace vb {

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace vb
