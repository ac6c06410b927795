#pragma once
// ModIIBBRetPercOnLine: the gross-income perception rate of the tax
// authority's on-line register. Nothing in this program fills it; when it
// is not empty it stands for the perception table's rate.

#include <QString>

extern QString gAlicuotaIIBBOnLine;
