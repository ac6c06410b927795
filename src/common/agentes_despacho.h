#pragma once
// Questions the document engine asks of configuration and master data:
// whether the company acts as retention/perception agent in the current
// business unit (for each of the two perceptions of a sale), and the
// import-dispatch data of a lot.

#include <QString>

// Agent for the first perception: the switch AGENTEDERETENCION must be "SI";
// then, when some "AGENTE_RETPERC_UN_<unit>" key is "SI", only in the units
// listed so, else in every unit.
bool EsAgenteRetPerc();

// Agent for the second perception: with no "AGENTE_RETGAN_UN_<unit>" key set
// to "SI", the switch AGENTEDERETENCIONGAN decides for every unit; with such
// keys, the current unit's key decides whatever the switch holds.
bool EsAgenteRetGan();

// The dispatch row of lot `NroLote` (compared trimmed): `ControladoPor`
// becomes its controlling party when that is not blank, and `IdOrigen` its
// origin when its description is not blank. Without a row both stay as the
// caller set them.
void DatosDespachoLote(QString NroLote, QString& ControladoPor, QString& IdOrigen);
