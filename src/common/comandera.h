#pragma once
// The station printer file "Comanderas.cfg" in the program folder: which
// order-ticket printer each workstation has, on which serial port, and how
// its tickets are laid out. Records of 910 bytes back to back, no header;
// single-byte Windows-1252 text fields, left-aligned and padded with NUL
// bytes. The file is prepared outside the program; the program only reads it.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct RegistroComandera {
    static constexpr int kLargo = 910;

    // Fields at their offsets, each as the whole fixed-width text, padding
    // included (see ValorCampoComandera).
    QString Clave;             //   0, 254: computer name, "|", user name
    QString Impresora;         // 254, 150: printer name
    QString Puerto;            // 404,   5: "COM" and the port number
    QString Reservado1;        // 409,   2
    QString ImprimeEmpresa;    // 411,   1: "S" prints the company line
    QString Empresa;           // 412, 150: empty: the setting NOMBRE
    QString ImprimeDireccion;  // 562,   1
    QString Direccion;         // 563, 150: empty: CALLE, NUMERO and LOCALIDAD
    QString ImprimeNumero;     // 713,   1: document type and number line
    QString ImprimeCliente;    // 714,   1: customer line
    QString ImprimePie;        // 715,   1: footer line (full tickets)
    QString Pie;               // 716, 150
    QString Reservado2;        // 866,   1
    QString Reservado3;        // 867,  20
    QString Reservado4;        // 887,  20
    QString ItemDosLineas;     // 907,   1: each article on two lines
    QString Reservado5;        // 908,   2

    // A cleared record: every field all padding.
    RegistroComandera();
    // A stored record; a short block reads as if padded with NUL bytes.
    static RegistroComandera DesdeBytes(const QByteArray& bytes);
};

// A text field's value: its text without the padding.
QString ValorCampoComandera(const QString& campo);
// A one-byte flag field: on when it holds "S" or "s".
bool MarcaComandera(const QString& campo);
// The port number of a Puerto field: "COM" removed in any letter case, the
// rest read as a whole number; padding after the digits does not count.
qint32 PuertoComandera(const QString& campo);

// The record ObtieneComandera leaves for the order-ticket printing.
extern RegistroComandera gRegistroComandera;

// Finds this workstation's record (key: computer name, "|", user name, the
// whole trimmed and never cut; letter case ignored) that names a printer: the first one when Impresora is empty, else the first
// for that printer (letter case ignored). Sets Encontrado to true when found
// and never to false; gRegistroComandera then holds the record, else the last
// record read (cleared when none). A missing file is created empty. Errors
// are passed over.
void ObtieneComandera(bool& Encontrado, const QString& Impresora);
