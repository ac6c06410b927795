#pragma once
// The outside library's classes and their shared instances.

#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_dialogos.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "platform/vexanor/cls_sistema.h"
