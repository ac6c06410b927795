#pragma once
// A serial's calendar date and wall-clock time, taken apart without a
// QDateTime: a local QDateTime asks the C library for the time zone on every
// call, and moves a time that falls in a daylight-saving gap.

#include <QDate>
#include <QTime>

namespace vb {

struct FechaYHora {
    QDate fecha;
    QTime hora;
};

// Raises 6 out of VB's date range, as FechaHoraDesde does.
FechaYHora PartesDeSerial(double serial);

} // namespace vb
