#pragma once

#include <QString>

// The decimal separator of the workstation's regional settings: "," or ".".
QString SeparadorDecimal();
