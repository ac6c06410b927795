#pragma once
// The values one document report run shares between its preparation, its
// family rules and its output stage.

#include "platform/errors/rutina.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>

struct CorridaComprobante {
    CorridaComprobante(const QString& tc, const QString& id, const QString& complemento, QStringList& orden,
                       QString& formula, const QStringList& formulas, int& destino, bool sinNumero,
                       const QString& fecha, const QString& formulario, bool& esAsiento, bool unaCopia,
                       errores::Rutina& rutina)
        : TC(tc), IdComprobante(id), IdComplemento(complemento), Orden(orden), Formula(formula),
          Formulas(formulas), Destino(destino), SinNumero(sinNumero), Fecha(fecha), Formulario(formulario),
          EsAsiento(esAsiento), UnaCopia(unaCopia), r(rutina)
    {
    }

    // The caller's arguments (the in/out ones are the caller's variables).
    QString TC;
    QString IdComprobante;
    QString IdComplemento;
    QStringList& Orden;
    QString& Formula;
    const QStringList& Formulas;
    int& Destino;
    bool SinNumero = false;
    QString Fecha;
    QString Formulario;
    bool& EsAsiento;
    bool UnaCopia = false;

    // The step runner of the whole run: a failing statement is retried,
    // skipped or ends the run as the operator answers.
    errores::Rutina& r;

    bool EsStock = false;
    bool EsElectronico = false;
    QString Letra;
    QString ClaveOriginal;
    QString ReporteActual;
    std::array<QString, 4> Archivos;
    // Always one element longer than the formulas added: the last is empty.
    QStringList ListaFormulas{QString()};
    QString RazonSocial, Cuit, InicioActividades, IngresosBrutos, CondicionIva;
    QString DireccionEmpresa;
    std::array<QString, 4> FormulasDireccion;
    QString Impresora;
    qint16 Copias = 0;
    QString DestinoDefault;

    // The trimmed type code, upper case, for the comparisons.
    QString Tipo() const { return TC.trimmed().toUpper(); }
    void AgregaFormula(const QString& formula);

    // Selection, sort and report file by document family, and the payment
    // footer of invoices.
    void Familias();
    // Formulas handed over, destination and printer, the runs or the order
    // ticket. `Iniciada` becomes true as soon as the report component holds
    // this run's formulas, so that the closing call is never skipped.
    void Salida(bool& Iniciada);

private:
    void AgregaCondicion(const QString& condicion);
    void Reporte(const QString& clave, const QString& estacion = {}, const QString& numero = {});
    void PieDePagina();
    void EscribeImpresora(const QString& texto);
    void Copia(int k, QString& anterior);
    void CorridaUnica();
    void CorreTerceros(const QString& archivo);
    void CorreElectronico(const QString& archivo, const QString& titulo);
    void PartesDelPedido(const QString& archivo, const QString& titulo);
    bool Existe(const QString& archivo);
};

// The workstation's printer text "name|port" taken apart (trimmed); a text
// without "|" is a bare printer name.
void SeparaImpresora(const QString& texto, QString& nombre, QString& puerto);

// The order-ticket printer the run uses (ImprimeEnComandera); tests put a
// recorder in its place. Returns the one before.
using ImpresionComandera = std::function<void(const QString& TC, const QString& IdComprobante,
                                              const QString& Destino, bool Cocina, bool Barra)>;
ImpresionComandera FijaImpresionComandera(ImpresionComandera nueva);
