#include "lookup/lib_clscons3.h"

vexanor::Compartida<Lib_ClsCons3> gConsulta;
