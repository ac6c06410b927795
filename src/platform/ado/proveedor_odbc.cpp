// The server providers: SQL Server and Oracle (and any ODBC data source)
// through Qt's QODBC driver. Texts go to the server unchanged.

#include "platform/ado/connection.h"
#include "platform/ado/proveedor.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <mutex>
#include <set>

namespace ado::detalle {

namespace {

const QString kFuente = QStringLiteral("ODBC");

QString NuevoNombreConexion()
{
    static QAtomicInt contador;
    return QStringLiteral("ado_odbc_%1").arg(contador.fetchAndAddRelaxed(1));
}

// A value of an ODBC connection string, in braces when it needs them.
QString ValorOdbc(const QString& valor)
{
    if (valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('{')) || valor.contains(QLatin1Char('}'))
        || valor.startsWith(QLatin1Char(' ')) || valor.endsWith(QLatin1Char(' '))) {
        QString v = valor;
        v.replace(QLatin1Char('}'), QStringLiteral("}}"));
        return QLatin1Char('{') + v + QLatin1Char('}');
    }
    return valor;
}

std::pair<DataTypeEnum, long> TipoDe(const QSqlField& campo)
{
    switch (campo.metaType().id()) {
    case QMetaType::Bool:
        return {adBoolean, 2};
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return {adSmallInt, 2};
    case QMetaType::Int:
    case QMetaType::UInt:
        return {adInteger, 4};
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return {adBigInt, 8};
    case QMetaType::Double:
    case QMetaType::Float:
        return {adDouble, 8};
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return {adDBTimeStamp, 16};
    case QMetaType::QByteArray:
        return {adBinary, campo.length() > 0 ? long(campo.length()) : 8000};
    default:
        return {adVarChar, campo.length() > 0 ? long(campo.length()) : 8000};
    }
}

vb::Variant VarianteDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return vb::Variant::Null();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return vb::Variant(v.toBool());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return vb::Variant(qint16(v.toInt()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return vb::Variant(qint64(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::Variant(v.toDouble());
    case QMetaType::QDate:
        return vb::Variant(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? vb::Variant(dt.date()) : vb::Variant(dt);
    }
    case QMetaType::QByteArray:
        return vb::Variant(v.toByteArray());
    default:
        return vb::Variant(v.toString());
    }
}

QVariant QVariantDe(const vb::Variant& v)
{
    using T = vb::Variant::Tipo;
    switch (v.tipo()) {
    case T::Empty:
    case T::Null:
        return QVariant(QMetaType::fromType<QString>());
    case T::Boolean:
        return QVariant(v.toBool() ? 1 : 0);
    case T::Integer:
    case T::Long:
        return QVariant(v.toLong());
    case T::Decimal:
        return QVariant(v.enteroExacto().value_or(0));
    case T::Double:
        return QVariant(v.toDouble());
    case T::Currency:
        return QVariant(v.toMoneda().toDouble());
    case T::Date:
        return QVariant(v.toDateTime());
    case T::String:
        return QVariant(v.toString());
    case T::Bytes:
        return QVariant(v.toBytes());
    }
    return {};
}

// The driver's failure as an ADO failure; a broken link is a lost connection.
Falla FallaDe(const QSqlError& e, bool alAbrir)
{
    bool ok = false;
    long nativo = e.nativeErrorCode().toLong(&ok);
    if (!ok)
        nativo = 0;
    const QString texto = e.text();
    const bool enlace = texto.contains(QLatin1String("08S01")) || texto.contains(QLatin1String("08003"))
                        || texto.contains(QLatin1String("Communication link failure"), Qt::CaseInsensitive)
                        || nativo == nativos::ErrorDeRed || nativo == 10054 || nativo == 20004 || nativo == 20006;
    if (enlace)
        return ado::detalle::FallaDe(errores::E_FAIL, nativos::ErrorDeRed, QStringLiteral("08S01"), texto, kFuente);
    if (alAbrir)
        return ado::detalle::FallaDe(errores::E_FAIL, nativo, QStringLiteral("08001"), texto, kFuente);
    return ado::detalle::FallaDe(NumeroAdoDe(nativo), nativo, QString(), texto, kFuente);
}

class ProveedorOdbc;

// The ODBC connections open in the process, closed while Qt's list of
// connections still stands: Qt empties it when the application ends (and it
// goes with the process's statics when there is none), before a connection
// that outlives either closes (a static instance of the data layer). Never
// destroyed: a connection closed at any time still leaves it.
struct Abiertas {
    std::mutex mutex;
    std::set<ProveedorOdbc*> proveedores;
    bool alTerminarLaAplicacion = false;  // CierraAbiertas is among the application's end routines
};

Abiertas& abiertas()
{
    static Abiertas* const a = new Abiertas;
    return *a;
}

void CierraAbiertas();

// Made right after Qt's list (at the first connection added to it), and so
// destroyed before it when the process ends.
struct CierreAlSalir {
    CierreAlSalir() = default;
    CierreAlSalir(const CierreAlSalir&) = delete;
    CierreAlSalir& operator=(const CierreAlSalir&) = delete;
    ~CierreAlSalir() { CierraAbiertas(); }
};

// After the connection was added to Qt's list. Added after Qt's own end
// routine, CierraAbiertas runs before it (they run in reverse order).
void CuentaAbierta(ProveedorOdbc* proveedor)
{
    static CierreAlSalir cierre;
    Abiertas& a = abiertas();
    const std::lock_guard<std::mutex> bloqueo(a.mutex);
    a.proveedores.insert(proveedor);
    if (!a.alTerminarLaAplicacion && QCoreApplication::instance()) {
        qAddPostRoutine(&CierraAbiertas);
        a.alTerminarLaAplicacion = true;
    }
}

void DescuentaAbierta(ProveedorOdbc* proveedor)
{
    const std::lock_guard<std::mutex> bloqueo(abiertas().mutex);
    abiertas().proveedores.erase(proveedor);
}

class ProveedorOdbc final : public Proveedor {
public:
    ~ProveedorOdbc() override { cierra(); }

    void abre(const CadenaConexion& cadena, const QString& usuario, const QString& clave,
              long segundosConexion) override
    {
        const QString proveedor = cadena.valor(QStringLiteral("PROVIDER"));
        QString uid = cadena.valor(QStringLiteral("UID"));
        if (uid.isEmpty())
            uid = cadena.valor(QStringLiteral("USER ID"));
        QString pwd = cadena.valor(QStringLiteral("PWD"));
        if (!cadena.tiene(QStringLiteral("PWD")))
            pwd = cadena.valor(QStringLiteral("PASSWORD"));
        if (!usuario.isEmpty())
            uid = usuario;
        if (!clave.isEmpty())
            pwd = clave;
        QStringList partes;
        if (cadena.tiene(QStringLiteral("DRIVER")) || cadena.tiene(QStringLiteral("DSN"))) {
            // An ODBC string of its own: passed on without the ADO keys.
            for (auto it = cadena.valores.constBegin(); it != cadena.valores.constEnd(); ++it) {
                if (it.key() == QLatin1String("PROVIDER") || it.key() == QLatin1String("CONNECT TIMEOUT")
                    || it.key() == QLatin1String("UID") || it.key() == QLatin1String("PWD"))
                    continue;
                partes << it.key() + QLatin1Char('=') + ValorOdbc(it.value());
            }
        } else if (proveedor.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)) {
            partes << QStringLiteral("DRIVER=") + ValorOdbc(Odbc().controladorOracle)
                   << QStringLiteral("DBQ=") + ValorOdbc(cadena.valor(QStringLiteral("DATA SOURCE")));
        } else {
            QString servidor = cadena.valor(QStringLiteral("SERVER"));
            if (servidor.isEmpty())
                servidor = cadena.valor(QStringLiteral("DATA SOURCE"));
            QString base = cadena.valor(QStringLiteral("DATABASE"));
            if (base.isEmpty())
                base = cadena.valor(QStringLiteral("INITIAL CATALOG"));
            partes << QStringLiteral("DRIVER=") + ValorOdbc(Odbc().controladorSqlServer);
            const int coma = int(servidor.indexOf(QLatin1Char(',')));
            if (coma > 0)
                partes << QStringLiteral("SERVER=") + ValorOdbc(servidor.left(coma).trimmed())
                       << QStringLiteral("PORT=") + ValorOdbc(servidor.mid(coma + 1).trimmed());
            else
                partes << QStringLiteral("SERVER=") + ValorOdbc(servidor);
            partes << QStringLiteral("DATABASE=") + ValorOdbc(base);
        }
        if (!uid.isEmpty())
            partes << QStringLiteral("UID=") + ValorOdbc(uid);
        if (!pwd.isEmpty() || !uid.isEmpty())
            partes << QStringLiteral("PWD=") + ValorOdbc(pwd);
        esSqlServer_ = proveedor.contains(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive);

        nombre_ = NuevoNombreConexion();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nombre_);
        CuentaAbierta(this);
        db.setDatabaseName(partes.join(QLatin1Char(';')) + QLatin1Char(';'));
        const long s = qMax(1L, segundosConexion);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(s));
        if (!db.open()) {
            const Falla f = FallaDe(db.lastError(), true);
            db = QSqlDatabase();
            cierra();
            throw f;
        }
    }

    void cierra() override
    {
        nivel_ = 0;
        if (nombre_.isEmpty())
            return;
        DescuentaAbierta(this);
        {
            QSqlDatabase db = QSqlDatabase::database(nombre_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(nombre_);
        nombre_.clear();
    }

    // QODBC offers no statement time-out; the server's own applies.
    void tiempoComando(long) override {}

    long ejecuta(const QString& texto, const AlResultado& alResultado) override
    {
        QSqlQuery q(base());
        q.setForwardOnly(true);
        if (!q.exec(texto))
            throw FallaDe(q.lastError(), false);
        return leeResultados(q, alResultado);
    }

    // The server's own procedure, its arguments bound in the order given.
    long llama(const QString& procedimiento, const std::vector<sqlsrv::Argumento>& argumentos,
               const AlResultado& alResultado) override
    {
        QStringList marcas;
        for (std::size_t i = 0; i < argumentos.size(); ++i)
            marcas << QStringLiteral("?");
        QSqlQuery q(base());
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("{call %1(%2)}").arg(procedimiento, marcas.join(QLatin1Char(',')))))
            throw FallaDe(q.lastError(), false);
        for (const auto& a : argumentos)
            q.addBindValue(QVariantDe(a.valor));
        if (!q.exec())
            throw FallaDe(q.lastError(), false);
        return leeResultados(q, alResultado);
    }

    // Every result of an executed query, in order; the rows changed.
    long leeResultados(QSqlQuery& q, const AlResultado& alResultado)
    {
        long afectados = 0;
        do {
            if (q.isSelect()) {
                Resultado r;
                const QSqlRecord registro = q.record();
                for (int i = 0; i < registro.count(); ++i) {
                    const QSqlField campo = registro.field(i);
                    Columna c;
                    c.nombre = campo.name();
                    auto [tipo, tamano] = TipoDe(campo);
                    c.tipo = tipo;
                    c.tamano = tamano;
                    c.tablaBase = campo.tableName();
                    // Some drivers give the name with trailing NULs, or already quoted.
                    if (const auto nul = c.tablaBase.indexOf(QChar(0)); nul >= 0)
                        c.tablaBase.truncate(nul);
                    c.tablaBase = c.tablaBase.trimmed();
                    if (c.tablaBase.size() > 1 && (c.tablaBase.startsWith(QLatin1Char('"')) || c.tablaBase.startsWith(QLatin1Char('['))))
                        c.tablaBase = c.tablaBase.mid(1, c.tablaBase.size() - 2);
                    if (!c.tablaBase.isEmpty())
                        c.columnaBase = c.nombre;
                    r.columnas.push_back(c);
                }
                while (q.next()) {
                    std::vector<vb::Variant> fila;
                    fila.reserve(std::size_t(registro.count()));
                    for (int i = 0; i < registro.count(); ++i)
                        fila.push_back(VarianteDe(q.value(i)));
                    r.filas.push_back(std::move(fila));
                }
                if (q.lastError().isValid())
                    throw FallaDe(q.lastError(), false);
                if (alResultado)
                    alResultado(std::move(r));
            } else if (q.numRowsAffected() > 0) {
                afectados += q.numRowsAffected();
            }
        } while (q.nextResult());
        if (q.lastError().isValid())
            throw FallaDe(q.lastError(), false);
        return afectados;
    }

    long ejecutaConValores(const QString& sql, const std::vector<vb::Variant>& valores) override
    {
        QSqlQuery q(base());
        if (!q.prepare(sql))
            throw FallaDe(q.lastError(), false);
        for (const auto& v : valores)
            q.addBindValue(QVariantDe(v));
        if (!q.exec())
            throw FallaDe(q.lastError(), false);
        return qMax(0, q.numRowsAffected());
    }

    vb::Variant ultimaIdentidad() override
    {
        if (!esSqlServer_)
            return vb::Variant::Null();
        QSqlQuery q(base());
        if (q.exec(QStringLiteral("SELECT @@IDENTITY")) && q.next())
            return VarianteDe(q.value(0));
        return vb::Variant::Null();
    }

    long iniciaTransaccion() override
    {
        if (nivel_ == 0 && !base().transaction())
            throw FallaDe(base().lastError(), false);
        return ++nivel_;
    }

    void confirmaTransaccion() override
    {
        if (nivel_ == 0)
            throw ado::detalle::FallaDe(errores::SinTransaccion, 0, QStringLiteral("25000"),
                                        QStringLiteral("No hay ninguna transacción activa."), kFuente);
        if (nivel_ == 1 && !base().commit())
            throw FallaDe(base().lastError(), false);
        --nivel_;
    }

    void deshaceTransaccion() override
    {
        if (nivel_ == 0)
            throw ado::detalle::FallaDe(errores::SinTransaccion, 0, QStringLiteral("25000"),
                                        QStringLiteral("No hay ninguna transacción activa."), kFuente);
        nivel_ = 0;
        if (!base().rollback())
            throw FallaDe(base().lastError(), false);
    }

    std::vector<std::pair<QString, QString>> tablas() override
    {
        std::vector<std::pair<QString, QString>> r;
        const QSqlDatabase db = base();
        for (const QString& t : db.tables(QSql::Tables))
            r.emplace_back(t, QStringLiteral("TABLE"));
        for (const QString& t : db.tables(QSql::Views))
            r.emplace_back(t, QStringLiteral("VIEW"));
        return r;
    }

    std::vector<Columna> columnas(const QString& tabla) override
    {
        std::vector<Columna> r;
        const QSqlRecord registro = base().record(tabla);
        for (int i = 0; i < registro.count(); ++i) {
            const QSqlField campo = registro.field(i);
            Columna c;
            c.nombre = campo.name();
            auto [tipo, tamano] = TipoDe(campo);
            c.tipo = tipo;
            c.tamano = tamano;
            c.tablaBase = tabla;
            c.columnaBase = c.nombre;
            r.push_back(c);
        }
        return r;
    }

    QStringList clavePrimaria(const QString& tabla) override
    {
        QStringList r;
        const QSqlIndex indice = base().primaryIndex(tabla);
        for (int i = 0; i < indice.count(); ++i)
            r << indice.fieldName(i);
        return r;
    }

    QString columnaIdentidad(const QString& tabla) override
    {
        const QSqlRecord registro = base().record(tabla);
        for (int i = 0; i < registro.count(); ++i)
            if (registro.field(i).isAutoValue())
                return registro.field(i).name();
        return {};
    }

private:
    QSqlDatabase base() const { return QSqlDatabase::database(nombre_, false); }

    QString nombre_;
    long nivel_ = 0;
    bool esSqlServer_ = false;
};

void CierraAbiertas()
{
    std::set<ProveedorOdbc*> abiertos;
    {
        const std::lock_guard<std::mutex> bloqueo(abiertas().mutex);
        abiertos.swap(abiertas().proveedores);
        abiertas().alTerminarLaAplicacion = false;
    }
    for (ProveedorOdbc* proveedor : abiertos)
        proveedor->cierra();
}

} // namespace

std::unique_ptr<Proveedor> CreaProveedorOdbc() { return std::make_unique<ProveedorOdbc>(); }

} // namespace ado::detalle
