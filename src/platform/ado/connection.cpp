#include "platform/ado/connection.h"

#include "platform/ado/impl.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ado {

namespace {
const QString kFuente = QStringLiteral("ADODB.Connection");

[[noreturn]] void RaiseAdo(long numero, const QString& descripcion)
{
    vb::Raise(numero, descripcion, kFuente);
}

bool IgualesSinCaso(const QString& a, const QString& b)
{
    // SQL Server compares names ignoring case and trailing blanks.
    auto sinBlancos = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    return sinBlancos(a).compare(sinBlancos(b), Qt::CaseInsensitive) == 0;
}
} // namespace

ConfiguracionOdbc& Odbc()
{
    static ConfiguracionOdbc configuracion;
    return configuracion;
}

namespace detalle {

Proveedor& ConexionImpl::activo()
{
    if (!proveedor)
        RaiseAdo(errores::ConexionNoUtilizable,
                 QStringLiteral("The connection cannot be used to perform this operation. "
                                "It is either closed or invalid in this context."));
    return *proveedor;
}

void ConexionImpl::lanza(const Falla& falla)
{
    errores.Reemplaza(falla.entradas);
    const Error& primera = falla.entradas.front();
    vb::Raise(primera.Number, primera.Description, primera.Source);
}

CadenaConexion CadenaConexion::Lee(const QString& texto)
{
    // key=value pairs separated by ";"; a value may be quoted or in braces.
    CadenaConexion c;
    int i = 0;
    const int n = int(texto.size());
    while (i < n) {
        const int igual = int(texto.indexOf(QLatin1Char('='), i));
        const int puntoYComa = int(texto.indexOf(QLatin1Char(';'), i));
        if (igual < 0 || (puntoYComa >= 0 && puntoYComa < igual)) {
            if (puntoYComa < 0)
                break;
            i = puntoYComa + 1;
            continue;
        }
        const QString clave = texto.mid(i, igual - i).trimmed().toUpper();
        int j = igual + 1;
        while (j < n && texto[j] == QLatin1Char(' '))
            ++j;
        QString valor;
        if (j < n && (texto[j] == QLatin1Char('{') || texto[j] == QLatin1Char('"') || texto[j] == QLatin1Char('\''))) {
            const QChar cierre = texto[j] == QLatin1Char('{') ? QLatin1Char('}') : texto[j];
            const int fin = int(texto.indexOf(cierre, j + 1));
            valor = texto.mid(j + 1, (fin < 0 ? n : fin) - j - 1);
            j = fin < 0 ? n : fin + 1;
            const int sig = int(texto.indexOf(QLatin1Char(';'), j));
            i = sig < 0 ? n : sig + 1;
        } else {
            const int sig = int(texto.indexOf(QLatin1Char(';'), j));
            valor = texto.mid(j, (sig < 0 ? n : sig) - j).trimmed();
            i = sig < 0 ? n : sig + 1;
        }
        if (!clave.isEmpty())
            c.valores.insert(clave, valor);
    }
    return c;
}

Recordset RecordsetDe(const std::shared_ptr<ConexionImpl>& conexion, const QString& fuente,
                      std::deque<Resultado>&& resultados)
{
    Recordset rs;
    if (!resultados.empty()) {
        auto& r = *rs.impl();
        r.conexion = conexion;
        r.fuente = fuente;
        r.tipoCursor = adOpenStatic;
        r.tipoBloqueo = adLockReadOnly;
        r.abreCon(std::move(resultados.front()));
        resultados.pop_front();
        r.siguientes = std::move(resultados);
    }
    return rs;
}

} // namespace detalle

Connection::Connection() : impl_(std::make_shared<detalle::ConexionImpl>()) {}

QString Connection::ConnectionString() const { return impl_->cadena; }
void Connection::setConnectionString(const QString& texto)
{
    if (impl_->abierta())
        RaiseAdo(errores::ObjetoAbierto, QStringLiteral("Operation is not allowed when the object is open."));
    impl_->cadena = texto;
}
long Connection::ConnectionTimeout() const { return impl_->tiempoConexion; }
void Connection::setConnectionTimeout(long segundos) { impl_->tiempoConexion = segundos; }
long Connection::CommandTimeout() const { return impl_->tiempoComando; }
void Connection::setCommandTimeout(long segundos)
{
    impl_->tiempoComando = segundos;
    if (impl_->proveedor)
        impl_->proveedor->tiempoComando(segundos);
}
CursorLocationEnum Connection::CursorLocation() const { return impl_->ubicacion; }
void Connection::setCursorLocation(long ubicacion)
{
    if (ubicacion != adUseClient && ubicacion != adUseServer)
        RaiseAdo(errores::ArgumentoInvalido,
                 QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    impl_->ubicacion = CursorLocationEnum(ubicacion);
}
QString Connection::DefaultDatabase() const { return impl_->baseDefecto; }
void Connection::setDefaultDatabase(const QString& nombre)
{
    // One file is one database: the name is kept, nothing is switched.
    impl_->baseDefecto = nombre;
}
long Connection::IsolationLevel() const { return impl_->aislamiento; }
void Connection::setIsolationLevel(long nivel) { impl_->aislamiento = nivel; }
ObjectStateEnum Connection::State() const { return impl_->abierta() ? adStateOpen : adStateClosed; }

void Connection::Open(const QString& connectionString, const QString& userId,
                      const QString& password, long)
{
    if (impl_->abierta())
        RaiseAdo(errores::ObjetoAbierto, QStringLiteral("Operation is not allowed when the object is open."));
    if (!connectionString.isEmpty())
        impl_->cadena = connectionString;
    const auto cadena = detalle::CadenaConexion::Lee(impl_->cadena);
    if (cadena.tiene(QStringLiteral("CONNECT TIMEOUT"))) {
        bool ok = false;
        const long s = cadena.valor(QStringLiteral("CONNECT TIMEOUT")).toLong(&ok);
        if (ok)
            impl_->tiempoConexion = s;
    }

    const bool sqlite =
        cadena.valor(QStringLiteral("SERVER")).compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0
        || cadena.valor(QStringLiteral("PROVIDER")).compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0;
    std::unique_ptr<detalle::Proveedor> proveedor =
        sqlite ? detalle::CreaProveedorSqlite() : detalle::CreaProveedorOdbc();
    try {
        proveedor->abre(cadena, userId, password, impl_->tiempoConexion);
    } catch (const detalle::Falla& f) {
        impl_->lanza(f);
    }
    proveedor->tiempoComando(impl_->tiempoComando);
    impl_->proveedor = std::move(proveedor);
    QString base = cadena.valor(QStringLiteral("DATABASE"));
    if (base.isEmpty())
        base = cadena.valor(QStringLiteral("INITIAL CATALOG"));
    if (base.isEmpty())
        base = cadena.valor(QStringLiteral("DATA SOURCE"));
    if (sqlite && cadena.valor(QStringLiteral("DATABASE")).isEmpty())
        base = QFileInfo(base).completeBaseName();
    impl_->catalogo = base;
    impl_->baseDefecto = base;
}

void Connection::Close()
{
    if (!impl_->abierta())
        RaiseAdo(errores::ObjetoCerrado, QStringLiteral("Operation is not allowed when the object is closed."));
    impl_->proveedor->cierra();
    impl_->proveedor.reset();
}

Recordset Connection::Execute(const QString& texto, long* recordsAffected, long)
{
    auto& proveedor = impl_->activo();
    std::deque<detalle::Resultado> resultados;
    const long afectados = impl_->protegido([&] {
        return proveedor.ejecuta(texto, [&](detalle::Resultado&& r) { resultados.push_back(std::move(r)); });
    });
    if (recordsAffected)
        *recordsAffected = afectados;
    return detalle::RecordsetDe(impl_, texto, std::move(resultados));
}

long Connection::EjecutaCadaResultado(const QString& texto, const std::function<void(Recordset&)>& alResultado)
{
    auto& proveedor = impl_->activo();
    return impl_->protegido([&] {
        return proveedor.ejecuta(texto, [&](detalle::Resultado&& r) {
            Recordset rs;
            auto& ri = *rs.impl();
            ri.conexion = impl_;
            ri.fuente = texto;
            ri.tipoCursor = adOpenStatic;
            ri.tipoBloqueo = adLockReadOnly;
            ri.abreCon(std::move(r));
            alResultado(rs);
        });
    });
}

long Connection::BeginTrans()
{
    auto& proveedor = impl_->activo();
    return impl_->protegido([&] { return proveedor.iniciaTransaccion(); });
}

void Connection::CommitTrans()
{
    auto& proveedor = impl_->activo();
    impl_->protegido([&] { proveedor.confirmaTransaccion(); });
}

void Connection::RollbackTrans()
{
    auto& proveedor = impl_->activo();
    impl_->protegido([&] { proveedor.deshaceTransaccion(); });
}

std::optional<Escrituras> Connection::EscriturasHastaAhora()
{
    auto& proveedor = impl_->activo();
    return impl_->protegido([&] { return proveedor.escrituras(); });
}

Recordset Connection::OpenSchema(long schema, const QStringList& restricciones)
{
    auto& proveedor = impl_->activo();
    auto restriccion = [&](int i) { return i < restricciones.size() ? restricciones[i] : QString(); };
    auto texto = [](const QString& nombre, long tamano = 128) {
        detalle::Columna c;
        c.nombre = nombre;
        c.tipo = adVarWChar;
        c.tamano = tamano;
        return c;
    };
    detalle::Resultado r;
    const QString catalogo = restriccion(0);
    const bool otroCatalogo = !catalogo.isEmpty() && !IgualesSinCaso(catalogo, impl_->catalogo);
    if (schema == adSchemaTables) {
        r.columnas = {texto(QStringLiteral("TABLE_CATALOG")), texto(QStringLiteral("TABLE_SCHEMA")),
                      texto(QStringLiteral("TABLE_NAME")), texto(QStringLiteral("TABLE_TYPE"))};
        if (!otroCatalogo) {
            const auto tablas = impl_->protegido([&] { return proveedor.tablas(); });
            for (const auto& [nombre, tipo] : tablas) {
                if (!restriccion(2).isEmpty() && !IgualesSinCaso(restriccion(2), nombre))
                    continue;
                if (!restriccion(3).isEmpty() && !IgualesSinCaso(restriccion(3), tipo))
                    continue;
                r.filas.push_back({vb::Variant(impl_->catalogo), vb::Variant::Null(),
                                   vb::Variant(nombre), vb::Variant(tipo)});
            }
        }
    } else if (schema == adSchemaColumns) {
        detalle::Columna posicion;
        posicion.nombre = QStringLiteral("ORDINAL_POSITION");
        posicion.tipo = adInteger;
        posicion.tamano = 4;
        detalle::Columna nulos;
        nulos.nombre = QStringLiteral("IS_NULLABLE");
        nulos.tipo = adBoolean;
        nulos.tamano = 2;
        detalle::Columna tipoDato;
        tipoDato.nombre = QStringLiteral("DATA_TYPE");
        tipoDato.tipo = adSmallInt;
        tipoDato.tamano = 2;
        detalle::Columna largo;
        largo.nombre = QStringLiteral("CHARACTER_MAXIMUM_LENGTH");
        largo.tipo = adInteger;
        largo.tamano = 4;
        r.columnas = {texto(QStringLiteral("TABLE_CATALOG")), texto(QStringLiteral("TABLE_SCHEMA")),
                      texto(QStringLiteral("TABLE_NAME")), texto(QStringLiteral("COLUMN_NAME")),
                      posicion, nulos, tipoDato, largo};
        if (!otroCatalogo) {
            const auto tablas = impl_->protegido([&] { return proveedor.tablas(); });
            for (const auto& par : tablas) {
                const QString& tabla = par.first;
                if (!restriccion(2).isEmpty() && !IgualesSinCaso(restriccion(2), tabla))
                    continue;
                const auto columnas = impl_->protegido([&] { return proveedor.columnas(tabla); });
                long orden = 0;
                for (const auto& c : columnas) {
                    ++orden;
                    if (!restriccion(3).isEmpty() && !IgualesSinCaso(restriccion(3), c.nombre))
                        continue;
                    const bool esTexto = c.tipo == adVarChar || c.tipo == adChar || c.tipo == adVarWChar
                                         || c.tipo == adLongVarChar;
                    r.filas.push_back({vb::Variant(impl_->catalogo), vb::Variant::Null(), vb::Variant(tabla),
                                       vb::Variant(c.nombre), vb::Variant(qint32(orden)), vb::Variant(true),
                                       vb::Variant(qint16(c.tipo)),
                                       esTexto ? vb::Variant(qint32(c.tamano)) : vb::Variant::Null()});
                }
            }
        }
    } else {
        RaiseAdo(errores::NoSoportado,
                 QStringLiteral("Object or provider is not capable of performing requested operation."));
    }
    Recordset rs;
    auto& ri = *rs.impl();
    ri.conexion = impl_;
    ri.tipoCursor = adOpenStatic;
    ri.tipoBloqueo = adLockReadOnly;
    ri.abreCon(std::move(r));
    return rs;
}

ado::Errors& Connection::Errors() { return impl_->errores; }
const ado::Errors& Connection::Errors() const { return impl_->errores; }

} // namespace ado
