#include "totals/mod_iibb_ret_perc_on_line.h"

QString gAlicuotaIIBBOnLine;
