#pragma once
// The lookup service. One shared instance, gConsulta, serves every lookup of
// the program: a caller sets CampoDevuelto (and, where wanted, Checks,
// UsaCantidades and the names in CmpsDevueltos), calls ConsultaSearch with a
// table, a view or a whole SELECT, and reads the operator's choice back from
// ValorDevuelto (empty: nothing chosen), Valores and Cantidades.
//
//   gConsulta->CampoDevuelto = "CODIGO";
//   gConsulta->ConsultaSearch("VT_CLIENTES");
//   const QString codigo = gConsulta->ValorDevuelto.toString();

#include "platform/vb/coleccion.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/compartida.h"

#include <QString>
#include <QStringList>
#include <functional>

class Lib_FrmCons3;
class Lib_FrmCons3Tree;

class Lib_ClsCons3 {
public:
    // Reads the lookup settings once: "MostrarStockenConsultas",
    // "Stk_Nivel1" to "Stk_Nivel4" and "UsaConsultaLike" (group DATOS).
    Lib_ClsCons3();
    ~Lib_ClsCons3();
    Lib_ClsCons3(const Lib_ClsCons3&) = delete;
    Lib_ClsCons3& operator=(const Lib_ClsCons3&) = delete;

    // Text colours of the article rows by stock level (an empty setting
    // reads as the number 0).
    vb::Variant StkNivel1;
    vb::Variant StkNivel2;
    vb::Variant StkNivel3;
    vb::Variant StkNivel4;
    // "SI" (any case) colours article rows by stock.
    QString MuestraStock;
    // Names of further columns wanted back from the chosen row, in order.
    // The lookup that receives the collection empties it.
    vb::RefColeccion CmpsDevueltos;
    // After a lookup: the values of the further columns of the chosen row,
    // or in check mode the CampoDevuelto value of every ticked row. None
    // after a cancel.
    vb::RefColeccion Valores;
    // After a list lookup: the typed quantity of each row in Valores.
    vb::RefColeccion Cantidades;
    // Offer a tick box on every row. False after every lookup that showed a window.
    bool Checks = false;
    // The CampoDevuelto value of the chosen row; empty when nothing was chosen.
    vb::Variant ValorDevuelto;
    // Connection string handed to the list window (gDB's when empty).
    QString gConnString;
    // Full path of the lookup-definition file.
    QString gRutaMascaraConsultas;
    // Take the columns of a bare table name from the lookup-definition file.
    bool gUsarMascarasConsultas = false;
    // The list asks for a quantity per row; kept from one lookup to the next.
    bool UsaCantidades = false;
    // The column whose value becomes ValorDevuelto; emptied after every
    // lookup that showed a window.
    QString CampoDevuelto;

    // Builds the statement for `sql` (a table or view name, or any text
    // holding "SELECT"), shows it in the modal list window (the tree window
    // when TreeView) and leaves the choice in the variables above.
    // `CampoBusqueda` and `Where` are rewritten in the caller's variables;
    // `CmpsDevueltos` is emptied and the caller's variable set to none
    // (gConsulta's own public CmpsDevueltos, passed here, keeps referring
    // to the emptied collection).
    void ConsultaSearch(const QString& sql, vb::RefColeccion& CmpsDevueltos, const QString& Clave,
                        QString& CampoBusqueda, QString& Where, const QString& SentenciaOpcional = {},
                        bool TreeView = false, const QString& ValoresDefault = {});
    // The same for callers that read nothing back but the choice.
    void ConsultaSearch(const QString& sql, vb::RefColeccion CmpsDevueltos = nullptr,
                        const QString& Clave = {}, const QString& CampoBusqueda = {},
                        const QString& Where = {}, const QString& SentenciaOpcional = {},
                        bool TreeView = false, const QString& ValoresDefault = {});

    // Kept for the callers; it does nothing.
    void GrabaConsultaDefault() {}

    // A check list of given options in the list window, with caption and
    // only column Titulo. Each option's first character is its tick ("1"
    // ticked) and is not shown. On accept Valores holds the ticked texts in
    // list order; Cancel leaves none, the close box an empty collection.
    // Returns an empty text. `devueltos` (further columns) is not read.
    //   gConsulta->CheckOpciones("Zonas", nullptr, "1NORTE", "0SUR", "1OESTE");
    QString CheckOpciones(const QString& Titulo, const vb::RefColeccion& devueltos = nullptr,
                          const QStringList& Opc = {});
    template <typename... Mas>
    QString CheckOpciones(const QString& Titulo, const vb::RefColeccion& devueltos, const QString& Opc,
                          const Mas&... mas)
    {
        return CheckOpciones(Titulo, devueltos, QStringList{Opc, QString(mas)...});
    }
    // The same as a plain list of whole texts: the chosen one, or "" (also
    // when Titulo is blank).
    QString MenuOpciones(const QString& Titulo, const QStringList& Opc = {});
    template <typename... Mas>
    QString MenuOpciones(const QString& Titulo, const QString& Opc, const Mas&... mas)
    {
        return MenuOpciones(Titulo, QStringList{Opc, QString(mas)...});
    }
    // The lines of a Windows-1252 text file (a CR, with or without LF, ends
    // a line) as the rows of the list window; the chosen line, or "". A
    // missing file says so and returns "". `Separador` is not used.
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString& Separador = {});

    // The statement ConsultaSearch shows for these arguments, with
    // `CampoBusqueda` and `Where` rewritten as it rewrites them. False (and
    // the message to the operator) for a definition that lists one column
    // while no search column is given: no lookup then.
    bool ArmaSentencia(const QString& sql, QString& CampoBusqueda, QString& Where,
                       const QString& SentenciaOpcional, QString& sentencia);

    // How the list window is shown: modally (exec) unless another way is
    // installed, as tests do to work the window. Returns the one before.
    using Presentacion = std::function<void(Lib_FrmCons3&)>;
    static Presentacion EstablecePresentacion(Presentacion presentacion);
    // The one installed; empty when the window is shown modally.
    static const Presentacion& PresentacionVigente();
    // The same for the tree window.
    using PresentacionArbol = std::function<void(Lib_FrmCons3Tree&)>;
    static PresentacionArbol EstablecePresentacionArbol(PresentacionArbol presentacion);

    // The like-search switch ("UsaConsultaLike" is "SI").
    bool UsaConsultaLike() const { return usaConsultaLike_; }

private:
    bool usaConsultaLike_ = false;
};

// Created on first use.
extern vexanor::Compartida<Lib_ClsCons3> gConsulta;

// The row limit of the built statements: the leading number of the DATOS
// setting "TopConsArt", rounded half to even; 1000 when it is 0 or missing.
long LimiteFilasConsulta();
