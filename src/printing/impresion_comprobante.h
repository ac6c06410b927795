#pragma once
// Services of the document report run: how a document type prints (printer,
// copies, lines, destination), the payment breakdown of the receipt that
// paid an invoice, and the print of a document's accounting entries.

#include "platform/vb/moneda.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The workstation's row of TA_CONFIG_IMP_CPTE for the type and letter, else
// the row for every workstation. An empty `Usuario` becomes this
// workstation's key. Without a row: no printer and 0 copies, `Lineas` and
// `DestinoDefault` untouched.
void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, qint16& Copias,
                                 qint16& Lineas, QString& DestinoDefault, QString& Usuario);

// The payment means of the receipt applied to an invoice (or pro-forma),
// added by group: cash "EF", card "TJ", cheque "CH" and the others, each
// with the account's description or the group's name when accounts differ.
void ObtieneMediosDePagoRecibo(const QString& TC, const QString& SucNroLetra, vb::Moneda& Efectivo,
                               vb::Moneda& Tarjeta, QString& DescEfectivo, QString& DescTarjeta, QString& DescOtros,
                               vb::Moneda& Otros, QString& DescCheque, vb::Moneda& Cheque);

// Every accounting entry the document made on the date, each shown on
// screen through its own report run.
void ImprimeAsientosComprobante(const QString& TC, const QString& IdComprobante, const QString& Fecha,
                                bool CentroCosto);

// The report run of one stored document: tells an accounting document apart
// (its entries are printed instead), builds the company, tax and payment
// formulas, reads the type's printer, copies and default destination,
// chooses the selection and the report file by document family and runs it
// once per copy, or prints an order ticket. `Destino` -1 asks for the
// configured destination; the code used is written back. `Orden`,
// `Formula`, `Destino` and `EsAsiento` are left as the run set them.
// `Formulario`: "Todos" or empty runs every copy with its own file, any
// other text is the path of one report file run once.
void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& ClaveReporte, QStringList& Orden, QString& Formula,
                         const QStringList& Formulas, int& Destino, bool SinNumero, const QString& Fecha,
                         const QString& Formulario, bool& EsAsiento, bool UnaCopia);
