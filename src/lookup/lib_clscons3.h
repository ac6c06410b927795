#pragma once
// The lookup service. One shared instance, gConsulta, serves every lookup of
// the program; the start-up routine hands it the connection and the place of
// the lookup-definition file.

#include "platform/vexanor/compartida.h"

#include <QString>

class Lib_ClsCons3 {
public:
    // Connection string the lookup windows use.
    QString gConnString;
    // Take the columns of a bare table name from the lookup-definition file.
    bool gUsarMascarasConsultas = false;
    // Full path of the lookup-definition file.
    QString gRutaMascaraConsultas;
};

// Created on first use.
extern vexanor::Compartida<Lib_ClsCons3> gConsulta;
