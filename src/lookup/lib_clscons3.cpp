#include "lookup/lib_clscons3.h"

vexanor::Compartida<Lib_ClsCons3> gConsulta;

Lib_ClsCons3::Lib_ClsCons3() = default;
Lib_ClsCons3::~Lib_ClsCons3() = default;

void Lib_ClsCons3::ConsultaSearch(const QString&, vb::RefColeccion&, const QString&, QString&, QString&,
                                  const QString&, bool, const QString&)
{
}

void Lib_ClsCons3::ConsultaSearch(const QString& sql, vb::RefColeccion devueltos, const QString& Clave,
                                  const QString& CampoBusqueda, const QString& Where,
                                  const QString& SentenciaOpcional, bool TreeView, const QString& ValoresDefault)
{
    QString campo = CampoBusqueda;
    QString donde = Where;
    ConsultaSearch(sql, devueltos, Clave, campo, donde, SentenciaOpcional, TreeView, ValoresDefault);
}

bool Lib_ClsCons3::ArmaSentencia(const QString&, QString&, QString&, const QString&, QString&)
{
    return false;
}

long LimiteFilasConsulta()
{
    return 1000;
}
