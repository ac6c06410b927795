/*
 * Writes a source document straight into the demo database, has ClsCmnCptes load it into three
 * grids and reads the resulting article cells back. A test first inserts the header and its lines,
 * plus articles or posted stock where needed, and then calls one of the load helpers, which
 * rebuild the grids each time. The inserted rows share one document key, which ties lines and
 * stock to their header. Company-wide globals that a case may change are saved before each test
 * and restored after it.
 */
#pragma once
// What the loader's article-row tests share: a source document of their own
// (header and item lines, sales or purchase side), the load as a caller asks
// for it, and the loaded cells.

#include "entorno_grillas.h"

#include "platform/ui/mensajes.h"

#include <QStringList>
#include <gtest/gtest.h>

class PruebaCarga : public PruebaGrillas {
protected:
    // Made of the branch, number and letter that Cabecera stores in separate columns: "0001",
    // "00000600" and "X". Change them together.
    static inline const QString kClave = QStringLiteral("000100000600X");
    static inline const QString kProveedor = QStringLiteral("P001");

    void SetUp() override
    {
        // Must come first, because it opens the demo database on gDB, which the next line
        // dereferences.
        PruebaGrillas::SetUp();
        gDB->gEsAdmin = true;
        // From here on the globals are copied before any is changed; one that a test alters
        // without a copy here would leak into later tests.
        programas_ = ProgramasClsCmnCptes();
        unidadKG_ = gUnidadKG;
        unidadBL_ = gUnidadBL;
        unidadM3_ = gUnidadM3;
        madTiras_ = gMadTiras;
        loteING_ = gAsignacionAutomaticaDeLoteING;
        loteINGOP_ = gAsignacionAutomaticaDeLoteINGOP;
        // Set only after the previous unit was saved, or TearDown would restore "KG" instead of
        // the old value.
        gUnidadKG = QStringLiteral("KG");
    }
    void TearDown() override
    {
        gUnidadKG = unidadKG_;
        gUnidadBL = unidadBL_;
        gUnidadM3 = unidadM3_;
        gMadTiras = madTiras_;
        gAsignacionAutomaticaDeLoteING = loteING_;
        gAsignacionAutomaticaDeLoteINGOP = loteINGOP_;
        ProgramasClsCmnCptes() = programas_;
        // Checks that no scripted message is left unshown, before the base class takes its own
        // state down.
        mensajes.verificaSinPendientes();
        PruebaGrillas::TearDown();
    }

    // The source's header; `columnas` and `valores` add to it (each starting
    // with ", "). A purchase header ("C_") names the supplier.
    void Cabecera(const QString& tc, long reparto = -1, const QString& columnas = {}, const QString& valores = {},
                  bool compra = false)
    {
        if (compra) {
            // All five texts go into a single arg call, which replaces the markers in one pass, so
            // a percent sign inside an added value is not taken for a marker.
            base_->ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, SUCURSAL, NUMERO, LETRA, "
                                          "FECHA, CONDICIONIVA, COTIZACION%4) VALUES ('%1', '%2', '%3', '0001', "
                                          "'00000600', 'X', GETDATE(), '1', 1%5)")
                               .arg(tc, kClave, kProveedor, columnas, valores));
            return;
        }
        // The chained calls depend on their order, because each arg fills the lowest markers left:
        // first %1 and %2, then reparto as %3, then the added columns and values as %4 and %5.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, "
                                      "CUENTA, NOMBRE, IDREPARTO, CONDICIONIVA, COTIZACION%4) VALUES ('%1', '%2', "
                                      "'0001', '00000600', 'X', GETDATE(), 'K001', 'KIOSCO LA ESTACION', %3, '1', 1%5)")
                           .arg(tc, kClave)
                           .arg(reparto)
                           .arg(columnas, valores));
    }
    // An item line of `cantidad` in unit UN; `columnas` and `valores` add to
    // it (each starting with ", ").
    void Linea(const QString& tc, const QString& articulo, double cantidad, const QString& columnas = {},
               const QString& valores = {}, bool compra = false)
    {
        if (compra) {
            // After the quantity has taken %4, the last call fills %5, %6 and %7, so the supplier
            // must stand between the columns and the values.
            base_->ejecuta(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IdArticulo, "
                                          "Descripcion, IdUnidad, IdUnidadBase, Cantidad, CantidadUd%5) VALUES ('%1', "
                                          "'%2', '%6', '%3', 'ARTICULO %3', 'UN', 'UN', %4, %4%7)")
                               .arg(tc, kClave, articulo)
                               .arg(cantidad)
                               .arg(columnas, kProveedor, valores));
            return;
        }
        // The same quantity goes into Cantidad, CantidadUd and CANTIDADAFACTURAR, so a line of 5
        // starts with all 5 still to invoice. The default number format keeps six significant
        // digits; a larger quantity such as 1234567 would be stored rounded.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, "
                                      "IdUnidad, IdUnidadBase, Cantidad, CantidadUd, CANTIDADAFACTURAR%5) VALUES "
                                      "('%1', '%2', '%3', 'ARTICULO %3', 'UN', 'UN', %4, %4, %4%6)")
                           .arg(tc, kClave, articulo)
                           .arg(cantidad)
                           .arg(columnas, valores));
    }
    // An article of the test's own with the given master columns.
    void Articulo(const QString& codigo, const QString& columnas, const QString& valores)
    {
        // Both additions go inside the statement, so each must start with ", " or be empty, and
        // must name as many columns as values.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, idTipo%2) "
                                      "VALUES ('%1', 'ARTICULO %1', 'UN', '   1'%3)")
                           .arg(codigo, columnas, valores));
    }
    // Stock already posted for the article on the document.
    void Posteado(const QString& tc, const QString& articulo, double cantidad)
    {
        // The quantity is stored with its sign reversed: posting 5 writes -5, an outgoing
        // movement. Callers therefore pass the positive amount.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, IdUnidad, "
                                      "Cantidad) VALUES ('%1', '%2', 1, '%3', 'UN', %4)")
                           .arg(tc, kClave, articulo)
                           .arg(-cantidad));
    }

    // The defaults describe a plain sales load towards "FC"; a test sets only what differs.
    struct Opciones {
        QString destino = QStringLiteral("FC");
        bool modificacion = false;
        bool convertir = false;
        bool compra = false;
    };
    // Any stored document into fresh grids, laid out for a sales document.
    bool AsignaDocumento(const QString& tc, const QString& clave, const Opciones& o,
                         ado::Recordset* cabecera = nullptr)
    {
        // A new object and new grids for each call, so a second load in one test sees no rows or
        // state from the first.
        cptes_ = std::make_unique<ClsCmnCptes>();
        tareas_ = GrillaTexto(QStringLiteral("MSFlexGrid1"));
        articulos_ = GrillaTexto(QStringLiteral("MSFlexGrid2"));
        otros_ = GrillaTexto(QStringLiteral("MSFlexGrid3"));
        // The object must know its grids and edit boxes before the load below is asked for.
        cptes_->InicializaGrids(&tareas_, &articulos_, &otros_, &txtEdit_, nullptr, &txtEdit3_, medidor_, {}, nullptr);
        qint16 reparto = -1;
        QString letra;
        // A purchase passes the supplier as the account, matching the CUENTA written by Cabecera
        // and Linea; a sale passes an empty one.
        return cptes_->AsignarDatosComprobante(tc, clave, QStringLiteral("0"), &tareas_, &articulos_, &otros_, false,
                                               cabecera, o.compra, o.compra ? kProveedor : QString(), reparto,
                                               o.convertir, {}, o.destino, letra, vb::Variant(o.modificacion), {});
    }
    // The test's own document.
    bool Asigna(const QString& tc, const Opciones& o) { return AsignaDocumento(tc, kClave, o); }
    // The demo's waiting delivery note, as the trip save loads it.
    bool AsignaRemitoDemo()
    {
        Opciones o;
        // Clears the default "FC", so this load names no target document.
        o.destino.clear();
        ado::Recordset cabecera;
        return AsignaDocumento(QStringLiteral("RM"), QStringLiteral("000100000101X"), o, &cabecera);
    }
    // Shorthand for the common sales load. Asigna(tc) alone resolves here, because the overload
    // taking Opciones has no default for it.
    bool Asigna(const QString& tc, const QString& destino = QStringLiteral("FC"), bool modificacion = false)
    {
        Opciones o;
        o.destino = destino;
        o.modificacion = modificacion;
        return Asigna(tc, o);
    }

    QString Celda(long fila, long columna) const { return articulos_.TextMatrix(fila, columna); }
    // A column of every loaded row (the last, empty row left out).
    QStringList Columna(long columna) const
    {
        QStringList r;
        // Starts below the header and stops before the last row: with Rows() at 4 it reads rows 1
        // and 2, and with only a header and the empty row it returns an empty list.
        for (long fila = 1; fila < articulos_.Rows() - 1; ++fila)
            r << Celda(fila, columna);
        return r;
    }
    QStringList Cantidades() const { return Columna(ColArticulos::Cantidad); }

    // These hold the globals' values from before the test, written in SetUp and read back in
    // TearDown; tests should leave them alone.
    ProgramasCptes programas_;
    QString unidadKG_, unidadBL_, unidadM3_, madTiras_;
    bool loteING_ = false, loteINGOP_ = false;
    std::unique_ptr<ClsCmnCptes> cptes_;
    GrillaTexto tareas_, articulos_, otros_;
    CajaPrueba txtEdit_{QStringLiteral("TxtEdit")}, txtEdit3_{QStringLiteral("txtEdit3")};
};
