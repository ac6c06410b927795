#pragma once
// The whole VB runtime in one include.

#include "platform/vb/conversion.h"
#include "platform/vb/doevents.h"
#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/locale.h"
#include "platform/vb/moneda.h"
#include "platform/vb/texto.h"
#include "platform/vb/variant.h"
