#include "platform/vexanor/cls_controles.h"

vexanor::Compartida<clsControles> gControles;
