/*
 * Holds the rows of a query in memory and lets a program walk them, edit them and write the
 * changes back as SQL. Opening runs the statement, keeps its first result and queues the others,
 * and looks for the one table that edits can go to. Fields, rows and moves share one state object:
 * the position, the edit mode, the copy of the row before editing and the marks of changed
 * columns. Setting a field changes the row in memory; Update turns the marks into an INSERT or
 * UPDATE, and moving to another row calls Update first when an edit is pending. Failures are
 * raised with ADO's numbers.
 */
#include "platform/ado/recordset.h"

#include "platform/ado/connection.h"
#include "platform/ado/impl.h"
#include "platform/vb/error.h"

#include <QRegularExpression>

namespace ado {

namespace {
const QString kFuente = QStringLiteral("ADODB.Recordset");

// Marked noreturn so that a function whose last step is a raise, such as Busca through
// ColumnaNoEncontrada, needs no return value after it.
[[noreturn]] void RaiseAdo(long numero, const QString& descripcion)
{
    vb::Raise(numero, descripcion, kFuente);
}

// An identifier as SQL Server, Oracle and SQLite all read it: plain names
// as they are (some ODBC drivers stumble on quotes), others quoted.
QString Entrecomillado(const QString& nombre)
{
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QStringList reservadas = {QStringLiteral("USER"), QStringLiteral("KEY"), QStringLiteral("ORDER"),
                                           QStringLiteral("GROUP"), QStringLiteral("DEFAULT"), QStringLiteral("TABLE"),
                                           QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
                                           QStringLiteral("INDEX"), QStringLiteral("VALUES"), QStringLiteral("DATE")};
    // A plain name that is also a reserved word must still be quoted: Codigo goes out as it is,
    // while Order and "Nro Doc" get quotes. The list is in capitals, so the name is raised to
    // capitals before the comparison.
    if (simple.match(nombre).hasMatch() && !reservadas.contains(nombre.toUpper()))
        return nombre;
    QString n = nombre;
    // A quote inside the name is doubled, or it would end the quoted identifier early: a"b becomes
    // "a""b".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The one table of a plain "SELECT ... FROM table [WHERE ...]", for
// providers that do not tell the table each column comes from.
QString TablaDeLaConsulta(const QString& sql)
{
    // After the table name, and a nolock hint if there is one, the text must end or go on with
    // where or order. "select * from a, b" therefore gives no match, as a change could not be tied
    // to one table.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*select\s.+?\sfrom\s+([\w\[\]\.@#]+)(?:\s+with\s*\(\s*nolock\s*\))?\s*(?:$|where\s|order\s))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return {};
    QString tabla = m.captured(1);
    // Brackets go before the owner is tested, so [dbo].[Clientes] becomes dbo.Clientes and then
    // Clientes.
    tabla.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (tabla.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive))
        tabla = tabla.mid(4);
    return tabla;
}
} // namespace

namespace detalle {

void RecordsetImpl::abreCon(Resultado&& r)
{
    // Starts on the first row with no edit pending. With no rows, position 0 equals the count, and
    // BOF and EOF_ both answer true. The table is left empty, which makes the recordset not
    // updatable until Open finds one; the queue of further results is not touched, so the caller
    // fills it.
    columnas = std::move(r.columnas);
    filas = std::move(r.filas);
    pos = 0;
    actualBorrado = false;
    edicion = adEditNone;
    estado = adStateOpen;
    tabla.clear();
}

void RecordsetImpl::cierra()
{
    // Connection, source, cursor type and lock type survive, so the same object can be opened
    // again. A pending edit is dropped here without being saved; Recordset::Close refuses that
    // case before it gets this far.
    estado = adStateClosed;
    columnas.clear();
    filas.clear();
    siguientes.clear();
    pos = 0;
    edicion = adEditNone;
    tabla.clear();
}

void RecordsetImpl::exigeAbierto() const
{
    if (estado != adStateOpen)
        RaiseAdo(errores::ObjetoCerrado, QStringLiteral("Operation is not allowed when the object is closed."));
}

void RecordsetImpl::exigeFilaActual() const
{
    exigeAbierto();
    // The position runs from -1 (before the first row) to the row count (after the last). The
    // deleted mark is tested as well because, after a Delete, the position already points at the
    // row that followed, and reading it would pass that row off as the deleted one.
    if (pos < 0 || pos >= cuenta() || actualBorrado)
        RaiseAdo(errores::SinRegistroActual,
                 QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                "Requested operation requires a current record."));
}

void RecordsetImpl::exigeActualizable() const
{
    exigeAbierto();
    // The table is empty when the columns come from more than one table or none could be told, and
    // no statement could then be written for a change.
    if (tipoBloqueo == adLockReadOnly || tabla.isEmpty() || !conexion)
        RaiseAdo(errores::NoSoportado,
                 QStringLiteral("Current Recordset does not support updating. This may be a limitation "
                                "of the provider, or of the selected locktype."));
}

namespace {

[[noreturn]] void ColumnaNoEncontrada()
{
    RaiseAdo(errores::ElementoNoEncontrado,
             QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

// The first column of that name, case ignored, blanks around the name
// ignored. Lists read the same few columns of every row, so the lookup
// makes no copy: a plain walk over the columns, most of them passed over by
// their length alone.
int Busca(const RecordsetImpl& rs, QStringView nombre)
{
    rs.exigeAbierto();
    // The view is narrowed, not copied, and it must be trimmed before its length is taken, since
    // the loop compares lengths first.
    nombre = nombre.trimmed();
    const qsizetype largo = nombre.size();
    for (std::size_t i = 0; i < rs.columnas.size(); ++i) {
        const QString& columna = rs.columnas[i].nombre;
        if (columna.size() == largo && nombre.compare(columna, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    ColumnaNoEncontrada();
}

} // namespace

int RecordsetImpl::indiceDe(const QString& nombre) const
{
    return Busca(*this, nombre);
}

namespace {

// WHERE clause that finds `fila` in the table: by its primary key when the
// recordset holds it, else by every column it holds.
QString Criterio(RecordsetImpl& rs, const std::vector<vb::Variant>& fila, std::vector<vb::Variant>& valores)
{
    // Values are appended to `valores` in the order of their marks, after whatever the caller has
    // already put there. Columns with no base name, such as computed ones, cannot be named in the
    // table and are left out.
    Proveedor& proveedor = rs.conexion->activo();
    QStringList clave = rs.conexion->protegido([&] { return proveedor.clavePrimaria(rs.tabla); });
    std::vector<int> indices;
    for (const QString& c : clave) {
        int encontrado = -1;
        for (int i = 0; i < int(rs.columnas.size()); ++i)
            if (rs.columnas[std::size_t(i)].columnaBase.compare(c, Qt::CaseInsensitive) == 0) {
                encontrado = i;
                break;
            }
        if (encontrado < 0) {
            // A key held in part is no key: with a primary key (a, b) and only a in the recordset,
            // a alone could match several rows. The columns found so far are dropped and the
            // search falls back to the columns held.
            indices.clear();
            break;
        }
        indices.push_back(encontrado);
    }
    if (indices.empty())
        for (int i = 0; i < int(rs.columnas.size()); ++i)
            if (!rs.columnas[std::size_t(i)].columnaBase.isEmpty())
                indices.push_back(i);
    QStringList partes;
    for (int i : indices) {
        const auto& valor = fila[std::size_t(i)];
        const QString columna = Entrecomillado(rs.columnas[std::size_t(i)].columnaBase);
        if (valor.isNull() || valor.isEmpty()) {
            // In SQL "column = NULL" is not true even for a null, so the test is written as IS
            // NULL and adds no value to the list.
            partes << columna + QStringLiteral(" IS NULL");
        } else {
            partes << columna + QStringLiteral(" = ?");
            valores.push_back(valor);
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

// The row as the table now holds what was written into it: the database
// stores a value as its column's type (2.5 into an int is 2), and the row is
// found again by what it holds.
void TomaLoGuardado(RecordsetImpl& rs, std::vector<vb::Variant>& fila)
{
    // `indices` remembers where each value asked for belongs. If column 1 of three is computed,
    // the table is asked for columns 0 and 2, and the second value read goes to place 2 of the
    // row.
    QStringList columnas;
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < rs.columnas.size(); ++i)
        if (!rs.columnas[i].columnaBase.isEmpty()) {
            columnas << rs.columnas[i].columnaBase;
            indices.push_back(i);
        }
    Proveedor& proveedor = rs.conexion->activo();
    const auto guardada = rs.conexion->protegido([&] { return proveedor.filaEscrita(rs.tabla, columnas); });
    // Without the stored row, or with one of another width, the values stay as the program set
    // them.
    if (!guardada || guardada->size() != indices.size())
        return;
    for (std::size_t k = 0; k < indices.size(); ++k)
        fila[indices[k]] = (*guardada)[k];
}

[[noreturn]] void FilaNoEncontrada()
{
    RaiseAdo(errores::FilaNoEncontrada,
             QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."));
}

} // namespace
} // namespace detalle

// ---- Field -------------------------------------------------------------

QString Field::Name() const { return rs_->columnas[std::size_t(indice_)].nombre; }
DataTypeEnum Field::Type() const { return rs_->columnas[std::size_t(indice_)].tipo; }
long Field::DefinedSize() const { return rs_->columnas[std::size_t(indice_)].tamano; }

vb::Variant Field::Value() const
{
    // A Field keeps its column's index and not its row, so one held across a move reads the row
    // that is current at the time of the call.
    rs_->exigeFilaActual();
    return rs_->filas[std::size_t(rs_->pos)][std::size_t(indice_)];
}

vb::Variant Field::OriginalValue() const
{
    // During an edit the value comes from the copy taken before the first change. A row being
    // added has no earlier value and gives Null; with no edit pending, the current value is the
    // original.
    rs_->exigeFilaActual();
    if (rs_->edicion == adEditInProgress)
        return rs_->originales[std::size_t(indice_)];
    if (rs_->edicion == adEditAdd)
        return vb::Variant::Null();
    return rs_->filas[std::size_t(rs_->pos)][std::size_t(indice_)];
}

void Field::AppendChunk(const QByteArray& datos)
{
    // The new bytes go after those the field holds now, with Null counting as no bytes: chunks
    // "AB" and "CD" on a Null field leave "ABCD". Each call goes through setValue, so it opens an
    // edit or joins the pending one.
    const vb::Variant actual = Value();
    const QByteArray antes = actual.isNull() ? QByteArray() : actual.toBytes();
    setValue(vb::Variant(antes + datos));
}

void Field::setValue(const vb::Variant& valor)
{
    auto& rs = *rs_;
    rs.exigeFilaActual();
    rs.exigeActualizable();
    if (rs.columnas[std::size_t(indice_)].columnaBase.isEmpty())
        RaiseAdo(errores::NoSoportado, QStringLiteral("The field cannot be updated: it is not a column of the table."));
    auto& fila = rs.filas[std::size_t(rs.pos)];
    // The first change copies the whole row before touching it, because Update later finds the row
    // in the table by these old values and CancelUpdate puts them back. Later changes leave the
    // copy alone. A row from AddNew is already in add mode and takes no copy.
    if (rs.edicion == adEditNone) {
        rs.originales = fila;
        rs.cambiados.assign(rs.columnas.size(), false);
        rs.edicion = adEditInProgress;
    }
    // A database column has no Empty, so an Empty value is kept as Null.
    fila[std::size_t(indice_)] = valor.isEmpty() ? vb::Variant::Null() : valor;
    rs.cambiados[std::size_t(indice_)] = true;
}

// ---- Fields ------------------------------------------------------------

long Fields::Count() const
{
    rs_->exigeAbierto();
    return long(rs_->columnas.size());
}

Field Fields::Item(long indice) const
{
    rs_->exigeAbierto();
    if (indice < 0 || indice >= long(rs_->columnas.size()))
        RaiseAdo(errores::ElementoNoEncontrado,
                 QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return Field(rs_, int(indice));
}

Field Fields::Item(const QString& nombre) const { return Field(rs_, rs_->indiceDe(nombre)); }

// ---- Recordset ---------------------------------------------------------

Recordset::Recordset() : impl_(std::make_shared<detalle::RecordsetImpl>()) {}

void Recordset::Open(const QString& source, const Connection& activeConnection, long cursorType,
                     long lockType, long)
{
    auto& rs = *impl_;
    if (rs.estado == adStateOpen)
        RaiseAdo(errores::ObjetoAbierto, QStringLiteral("Operation is not allowed when the object is open."));
    const auto& conexion = activeConnection.impl();
    auto& proveedor = conexion->activo();
    if (cursorType != adOpenUnspecified)
        rs.tipoCursor = cursorType;
    if (lockType != adLockUnspecified)
        rs.tipoBloqueo = lockType;
    // The results are gathered apart, and the recordset takes them only when the statement has
    // run. If it fails, the recordset is still closed and can be opened again, though the cursor
    // and lock types given here remain.
    std::deque<detalle::Resultado> resultados;
    conexion->protegido([&] {
        return proveedor.ejecuta(source, [&](detalle::Resultado&& r) { resultados.push_back(std::move(r)); });
    });
    rs.conexion = conexion;
    rs.fuente = source;
    if (resultados.empty())
        return;  // a statement without rows leaves the recordset closed, as ADO does
    if (conexion->ubicacion == adUseClient)
        rs.tipoCursor = adOpenStatic;
    rs.abreCon(std::move(resultados.front()));
    resultados.pop_front();
    // The first result is shown by this recordset; the rest wait, in order, for NextRecordset.
    rs.siguientes = std::move(resultados);

    // Changes need a single table. Columns without one are passed over, and names differing only
    // in case count as the same: Clientes and CLIENTES are one table, Clientes and Ventas are two.
    // With two, `una` turns false, the table stays empty and the recordset cannot be updated.
    if (rs.tipoBloqueo != adLockReadOnly && !rs.columnas.empty()) {
        QString tabla;
        bool una = true;
        for (const auto& c : rs.columnas) {
            if (c.tablaBase.isEmpty())
                continue;
            if (tabla.isEmpty())
                tabla = c.tablaBase;
            else if (tabla.compare(c.tablaBase, Qt::CaseInsensitive) != 0)
                una = false;
        }
        // No column told its table, so the statement's text is tried. The columns must then get
        // base names too, since setValue refuses a column that has none.
        if (tabla.isEmpty()) {
            tabla = TablaDeLaConsulta(source);
            if (!tabla.isEmpty()) {
                // Without the provider's help, columns are taken as the table's own.
                for (auto& c : rs.columnas)
                    if (c.columnaBase.isEmpty())
                        c.columnaBase = c.nombre;
            }
        }
        if (una)
            rs.tabla = tabla;
    }
}

void Recordset::Close()
{
    auto& rs = *impl_;
    rs.exigeAbierto();
    // Closing neither saves nor drops a pending edit: the caller has to choose between Update and
    // CancelUpdate first.
    if (rs.edicion != adEditNone)
        RaiseAdo(errores::NoPermitidoEnContexto, QStringLiteral("Operation is not allowed in this context."));
    rs.cierra();
}

ObjectStateEnum Recordset::State() const { return impl_->estado; }
long Recordset::CursorType() const { return impl_->tipoCursor; }
void Recordset::setCursorType(long tipo)
{
    if (impl_->estado == adStateOpen)
        RaiseAdo(errores::ObjetoAbierto, QStringLiteral("Operation is not allowed when the object is open."));
    impl_->tipoCursor = tipo;
}
long Recordset::LockType() const { return impl_->tipoBloqueo; }
void Recordset::setLockType(long tipo)
{
    // Open looks for the table to update only when the lock type allows changes, so the type has
    // to be settled before opening.
    if (impl_->estado == adStateOpen)
        RaiseAdo(errores::ObjetoAbierto, QStringLiteral("Operation is not allowed when the object is open."));
    impl_->tipoBloqueo = tipo;
}
QString Recordset::Source() const { return impl_->fuente; }

bool Recordset::BOF() const
{
    impl_->exigeAbierto();
    return impl_->pos < 0 || impl_->filas.empty();
}

bool Recordset::EOF_() const
{
    impl_->exigeAbierto();
    // When the last row is deleted the position already equals the new count, so this is true even
    // before MoveNext.
    return impl_->pos >= impl_->cuenta() || impl_->filas.empty();
}

long Recordset::RecordCount() const
{
    impl_->exigeAbierto();
    return impl_->cuenta();
}

long Recordset::AbsolutePosition() const
{
    impl_->exigeAbierto();
    if (impl_->filas.empty())
        return adPosUnknown;
    if (impl_->pos < 0)
        return adPosBOF;
    if (impl_->pos >= impl_->cuenta())
        return adPosEOF;
    // Positions count from 1 for the program and from 0 inside: the first row is 1.
    return impl_->pos + 1;
}

void Recordset::setAbsolutePosition(long posicion)
{
    auto& rs = *impl_;
    rs.exigeAbierto();
    // The range is checked before the pending edit is saved, so a bad position writes nothing. If
    // the save itself fails, the position does not change.
    if (posicion < 1 || posicion > rs.cuenta())
        RaiseAdo(errores::ArgumentoInvalido,
                 QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    if (rs.edicion != adEditNone)
        Update();
    rs.pos = posicion - 1;
    rs.actualBorrado = false;
}

EditModeEnum Recordset::EditMode() const
{
    impl_->exigeAbierto();
    return impl_->edicion;
}

// MoveFirst and MoveLast: a pending edit is saved first, and an empty
// recordset has no row to move to.
void Recordset::PreparaMovimientoExtremo()
{
    auto& rs = *impl_;
    rs.exigeAbierto();
    if (rs.edicion != adEditNone)
        Update();
    if (rs.filas.empty())
        RaiseAdo(errores::SinRegistroActual,
                 QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                "Requested operation requires a current record."));
}

void Recordset::MoveFirst()
{
    PreparaMovimientoExtremo();
    auto& rs = *impl_;
    rs.pos = 0;
    rs.actualBorrado = false;
}

void Recordset::MoveLast()
{
    PreparaMovimientoExtremo();
    auto& rs = *impl_;
    rs.pos = rs.cuenta() - 1;
    rs.actualBorrado = false;
}

void Recordset::MoveNext()
{
    auto& rs = *impl_;
    rs.exigeAbierto();
    if (rs.edicion != adEditNone)
        Update();
    // Deleting the last row leaves the position at the end already. The deleted mark lets one
    // MoveNext through in that case, so the usual loop of Delete and MoveNext ends at EOF_ without
    // an error; the next MoveNext raises.
    if (EOF_() && !rs.actualBorrado)
        RaiseAdo(errores::SinRegistroActual,
                 QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                "Requested operation requires a current record."));
    if (rs.actualBorrado)
        rs.actualBorrado = false;  // the next row already took the deleted one's place
    else
        ++rs.pos;
}

void Recordset::MovePrevious()
{
    auto& rs = *impl_;
    rs.exigeAbierto();
    if (rs.edicion != adEditNone)
        Update();
    // From the first row the position goes to -1, where BOF is true, and a further call raises.
    // After a Delete the step back is a real one: with A, B, C and B deleted at 1, the position
    // goes to 0, which is A.
    if (BOF())
        RaiseAdo(errores::SinRegistroActual,
                 QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                "Requested operation requires a current record."));
    rs.actualBorrado = false;
    --rs.pos;
}

ado::Fields Recordset::Fields() const { return ado::Fields(impl_); }

void Recordset::AddNew()
{
    auto& rs = *impl_;
    rs.exigeActualizable();
    // An edit still pending is written before the new row is appended, so there is at most one
    // unsaved row and it is the last. CancelUpdate relies on this when it removes the row from the
    // end.
    if (rs.edicion != adEditNone)
        Update();
    // Kept so that CancelUpdate can go back to the row that was current.
    rs.posAntesDeAgregar = rs.pos;
    rs.filas.emplace_back(rs.columnas.size(), vb::Variant::Null());
    rs.pos = rs.cuenta() - 1;
    rs.actualBorrado = false;
    rs.cambiados.assign(rs.columnas.size(), false);
    rs.originales.clear();
    rs.edicion = adEditAdd;
}

void Recordset::Update()
{
    auto& rs = *impl_;
    rs.exigeAbierto();
    // With nothing pending this does nothing, so it may be called freely.
    if (rs.edicion == adEditNone)
        return;
    rs.exigeActualizable();
    auto& conexion = *rs.conexion;
    auto& proveedor = conexion.activo();
    auto& fila = rs.filas[std::size_t(rs.pos)];
    std::vector<vb::Variant> valores;
    QStringList columnas;
    // Names and values are gathered together in column order, and the marks below follow the same
    // order, so each ? meets its own value. Columns the program did not set are left out, and in
    // an INSERT the table's defaults fill them.
    for (std::size_t i = 0; i < rs.columnas.size(); ++i)
        if (rs.cambiados[i]) {
            columnas << Entrecomillado(rs.columnas[i].columnaBase);
            valores.push_back(fila[i]);
        }
    if (rs.edicion == adEditAdd) {
        QString sql = QStringLiteral("INSERT INTO ") + Entrecomillado(rs.tabla);
        // AddNew followed at once by Update has no column to name, and an empty list of columns is
        // not valid SQL here.
        if (columnas.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marcas;
            for (std::size_t i = 0; i < rs.columnas.size(); ++i)
                if (rs.cambiados[i])
                    marcas << proveedor.marcaDeValor(rs.columnas[i].tipo);
            sql += QStringLiteral(" (") + columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                   + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        conexion.protegido([&] { return proveedor.ejecutaConValores(sql, valores); });
        // The identity the database gave the row, when the recordset shows it.
        const QString identidad = conexion.protegido([&] { return proveedor.columnaIdentidad(rs.tabla); });
        if (!identidad.isEmpty())
            for (std::size_t i = 0; i < rs.columnas.size(); ++i)
                if (!rs.cambiados[i] && rs.columnas[i].columnaBase.compare(identidad, Qt::CaseInsensitive) == 0)
                    fila[i] = conexion.protegido([&] { return proveedor.ultimaIdentidad(); });
    } else if (!columnas.isEmpty()) {
        QStringList asignaciones;
        // `i` walks all the columns and `k` just the changed ones: with columns 1 and 3 changed,
        // they take names 0 and 1 of the list.
        for (std::size_t i = 0, k = 0; i < rs.columnas.size(); ++i)
            if (rs.cambiados[i])
                asignaciones << columnas[qsizetype(k++)] + QStringLiteral(" = ") + proveedor.marcaDeValor(rs.columnas[i].tipo);
        QString sql = QStringLiteral("UPDATE ") + Entrecomillado(rs.tabla) + QStringLiteral(" SET ")
                      + asignaciones.join(QStringLiteral(", "));
        // The row is looked for by its old values, which are what the table still holds. Their
        // marks come after those of SET, and so do their values: "SET a = ?, b = ? WHERE id = ?"
        // is given a, b, id.
        const QString donde = detalle::Criterio(rs, rs.originales, valores);
        if (!donde.isEmpty())
            sql += QStringLiteral(" WHERE ") + donde;
        const long n = conexion.protegido([&] { return proveedor.ejecutaConValores(sql, valores); });
        // No row answered to the old values, as when another user changed or deleted it. The raise
        // comes before the edit mode is cleared, so the new values are still pending and
        // CancelUpdate can undo them.
        if (n == 0)
            detalle::FilaNoEncontrada();
    }
    // Without this the next change to the row would search for the value as typed, 2.5, where the
    // table holds 2, and would not find it.
    if (rs.edicion == adEditAdd || !columnas.isEmpty())
        detalle::TomaLoGuardado(rs, fila);
    rs.edicion = adEditNone;
    rs.originales.clear();
}

void Recordset::CancelUpdate()
{
    auto& rs = *impl_;
    rs.exigeAbierto();
    if (rs.edicion == adEditAdd) {
        // The row being added is the last one, and the table has not received it, so taking it off
        // the end undoes it all.
        rs.filas.pop_back();
        rs.pos = rs.posAntesDeAgregar;
    } else if (rs.edicion == adEditInProgress) {
        rs.filas[std::size_t(rs.pos)] = rs.originales;
    }
    rs.edicion = adEditNone;
    rs.originales.clear();
}

void Recordset::Delete()
{
    auto& rs = *impl_;
    rs.exigeFilaActual();
    rs.exigeActualizable();
    // A row not yet saved exists only in memory: dropping it is the whole deletion, and no
    // statement is sent.
    if (rs.edicion == adEditAdd) {
        CancelUpdate();
        return;
    }
    // The changed values are undone first, because the search below uses the row's values and they
    // must be those the table holds.
    if (rs.edicion == adEditInProgress)
        CancelUpdate();
    auto& conexion = *rs.conexion;
    auto& proveedor = conexion.activo();
    std::vector<vb::Variant> valores;
    QString sql = QStringLiteral("DELETE FROM ") + Entrecomillado(rs.tabla);
    const QString donde = detalle::Criterio(rs, rs.filas[std::size_t(rs.pos)], valores);
    if (!donde.isEmpty())
        sql += QStringLiteral(" WHERE ") + donde;
    const long n = conexion.protegido([&] { return proveedor.ejecutaConValores(sql, valores); });
    if (n == 0)
        detalle::FilaNoEncontrada();
    // Reached only when the table lost the row; a failure above leaves it in memory too. The
    // following row slides into this position, and the mark tells reads and moves that the current
    // one is gone. With A, B, C and B deleted, position 1 holds C, and MoveNext clears the mark
    // and stays at 1.
    rs.filas.erase(rs.filas.begin() + rs.pos);
    rs.actualBorrado = true;
}

Recordset Recordset::NextRecordset()
{
    auto& rs = *impl_;
    rs.exigeAbierto();
    Recordset siguiente;
    // With no result left, the recordset returned is a closed one, so a caller going through the
    // results stops when State is no longer open.
    if (!rs.siguientes.empty()) {
        auto& si = *siguiente.impl();
        si.conexion = rs.conexion;
        si.fuente = rs.fuente;
        si.tipoCursor = rs.tipoCursor;
        // No table is looked up for later results, so they are read-only.
        si.tipoBloqueo = adLockReadOnly;
        si.abreCon(std::move(rs.siguientes.front()));
        rs.siguientes.pop_front();
        // The remaining results pass to the new recordset, and the next call must be made on that
        // one: this recordset keeps its own rows but has no more to give. The queue is cleared
        // because a moved-from container is not promised to be empty.
        si.siguientes = std::move(rs.siguientes);
        rs.siguientes.clear();
    }
    return siguiente;
}

bool HayFila(const Recordset& rs)
{
    // The state is tested first because EOF_ raises on a closed recordset, which is what a
    // statement without rows leaves.
    return rs.State() == adStateOpen && !rs.EOF_();
}

} // namespace ado
