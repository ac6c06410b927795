// A batch read statement by statement: BEGIN ... END, IF [NOT] EXISTS and
// ELSE, transactions, CREATE PROCEDURE and EXEC; each plain statement goes
// to TraduceSentencia.

#include "platform/sql/traductor_interno.h"

#include "platform/sql/esquema.h"
#include "platform/sql/expresiones.h"
#include "platform/sql/expresiones_interno.h"
#include "platform/vb/error.h"

#include <QSet>

namespace sqlsrv::interno {

namespace {

class Analizador {
public:
    explicit Analizador(const std::vector<Token>& t) : t_(t) {}

    std::vector<Paso> Lote()
    {
        std::vector<Paso> r;
        while (Salta())
            Sentencia(r);
        return r;
    }

private:
    const std::vector<Token>& t_;
    std::size_t i_ = 0;
    // BEGIN ... END and IF nest statements in this reader's recursion: a
    // fixed depth keeps a text of thousands of them from exhausting the stack.
    static constexpr int kAnidamientoMaximo = 200;
    int anidamiento_ = 0;

    struct Nivel {
        explicit Nivel(int& n) : n_(n)
        {
            if (++n_ > kAnidamientoMaximo) {
                --n_;
                NoTraducible(QStringLiteral("m\u00e1s de %1 niveles de BEGIN o IF anidados").arg(kAnidamientoMaximo));
            }
        }
        ~Nivel() { --n_; }
        int& n_;
    };

    // Skips separators; false at the end of the text.
    bool Salta()
    {
        while (i_ < t_.size() && (t_[i_].EsSimbolo(";") || EsGo(t_, i_)))
            ++i_;
        return i_ < t_.size();
    }

    void Sentencia(std::vector<Paso>& r)
    {
        const Token& k = t_[i_];
        if (k.Es("BEGIN")) {
            if (i_ + 1 < t_.size() && (t_[i_ + 1].Es("TRAN") || t_[i_ + 1].Es("TRANSACTION"))) {
                i_ += 2;
                NombreTransaccion();
                r.push_back(Paso{Paso::Tipo::Inicia, {}, {}, {}, {}, {}, {}, {}, {}, {}});
                return;
            }
            if (i_ + 1 < t_.size() && (t_[i_ + 1].Es("TRY") || t_[i_ + 1].Es("DISTRIBUTED")))
                NoTraducible(QStringLiteral("BEGIN %1").arg(t_[i_ + 1].texto.toUpper()));
            const Nivel nivel(anidamiento_);
            ++i_;
            for (;;) {
                if (!Salta())
                    NoTraducible(QStringLiteral("BEGIN sin END"));
                if (t_[i_].Es("END")) {
                    ++i_;
                    return;
                }
                Sentencia(r);
            }
        }
        if (k.Es("COMMIT") || k.Es("ROLLBACK")) {
            ++i_;
            if (i_ < t_.size() && (t_[i_].Es("TRAN") || t_[i_].Es("TRANSACTION") || t_[i_].Es("WORK")))
                ++i_;
            NombreTransaccion();
            r.push_back(Paso{k.Es("COMMIT") ? Paso::Tipo::Confirma : Paso::Tipo::Deshace, {}, {}, {}, {}, {}, {}, {}, {}, {}});
            return;
        }
        if (k.Es("IF")) {
            const Nivel anidado(anidamiento_);
            ++i_;
            const std::size_t desde = i_;
            int nivel = 0;
            while (i_ < t_.size() && !(nivel == 0 && (IniciaSentencia(t_[i_]) || t_[i_].Es("WITH")) && !t_[i_].Es("SELECT"))) {
                if (t_[i_].EsSimbolo("("))
                    ++nivel;
                else if (t_[i_].EsSimbolo(")"))
                    --nivel;
                ++i_;
            }
            if (i_ == desde || i_ >= t_.size())
                NoTraducible(QStringLiteral("IF incompleto"));
            Nodos cond = Arbol(t_, desde, i_);
            Procesa(cond);
            Paso si{Paso::Tipo::Si, QStringLiteral("SELECT CASE WHEN ") + TextoDe(cond) + QStringLiteral(" THEN 1 ELSE 0 END"), {}, {}, {}, {}, {}, {}, {}, {}};
            Sentencia(si.entonces);
            std::size_t j = i_;
            while (j < t_.size() && t_[j].EsSimbolo(";"))
                ++j;
            if (j < t_.size() && t_[j].Es("ELSE")) {
                i_ = j + 1;
                if (!Salta())
                    NoTraducible(QStringLiteral("ELSE sin sentencia"));
                Sentencia(si.sino);
            }
            r.push_back(std::move(si));
            return;
        }
        if (k.Es("ELSE") || k.Es("END"))
            NoTraducible(k.texto.toUpper() + QStringLiteral(" sin IF o BEGIN"));
        if (k.Es("CREATE") && i_ + 1 < t_.size() && (t_[i_ + 1].Es("PROC") || t_[i_ + 1].Es("PROCEDURE"))) {
            // The procedure runs to the end of its batch.
            std::size_t fin = i_;
            while (fin < t_.size() && !EsGo(t_, fin))
                ++fin;
            for (const QString& sql : Procedimiento(i_ + 2, fin))
                r.push_back(Paso{Paso::Tipo::Sentencia, sql, {}, {}, {}, {}, {}, {}, {}, {}});
            i_ = fin;
            return;
        }
        if (k.Es("EXEC") || k.Es("EXECUTE")) {
            const std::size_t fin = FinSentencia(i_);
            r.push_back(Llamada(i_ + 1, fin));
            i_ = fin;
            return;
        }
        const std::size_t fin = FinSentencia(i_);
        Nodos arbol = Arbol(t_, i_, fin);
        i_ = fin;
        if (k.Es("ALTER")) {
            // SQLite changes a table in several statements, which must
            // take effect together as SQL Server's one does.
            Paso unidad{Paso::Tipo::Unidad, {}, {}, {}, {}, {}, {}, {}, {}, {}};
            for (const QString& sql : Altera(arbol, &unidad.tabla, &unidad.sql)) {
                const QLatin1String consulta(kConsultaDeSentencias);
                if (sql.startsWith(consulta))
                    unidad.entonces.push_back(Paso{Paso::Tipo::Dinamica, sql.mid(consulta.size()), {}, {}, {}, {}, {}, {}, {}, {}});
                else
                    unidad.entonces.push_back(Paso{Paso::Tipo::Sentencia, sql, {}, {}, {}, {}, {}, {}, {}, {}});
            }
            r.push_back(std::move(unidad));
            return;
        }
        std::vector<int> dinero;
        std::vector<int> enteras;
        std::vector<int> textos;
        std::vector<QString> tipos;
        for (const QString& sql : TraduceSentencia(std::move(arbol), &dinero, &enteras, &textos, &tipos))
            r.push_back(Paso{Paso::Tipo::Sentencia, sql, {}, {}, {}, dinero, enteras, textos, {}, tipos});
    }

    // CREATE PROCEDURE name [(]@p type, ...[)] AS [BEGIN] [SET NOCOUNT ON] SELECT ... [END]
    std::vector<QString> Procedimiento(std::size_t desde, std::size_t hasta) const
    {
        if (desde >= hasta)
            NoTraducible(QStringLiteral("CREATE PROCEDURE"));
        const QString nombre = NombreSimple(Arbol(t_, desde, desde + 1).at(0));
        std::size_t j = desde + 1;
        const bool entreParentesis = j < hasta && t_[j].EsSimbolo("(");
        if (entreParentesis)
            ++j;
        QStringList parametros, tipos;
        while (j < hasta && t_[j].clase == Clase::Variable) {
            parametros << t_[j].texto;
            ++j;
            const std::size_t desdeTipo = j;
            int nivel = 0;
            while (j < hasta && !(nivel == 0 && (t_[j].EsSimbolo(",") || t_[j].EsSimbolo(")") || t_[j].Es("AS")))) {
                if (t_[j].EsSimbolo("=") || t_[j].Es("OUTPUT") || t_[j].Es("OUT"))
                    NoTraducible(QStringLiteral("parámetro con valor por omisión o de salida en CREATE PROCEDURE"));
                if (t_[j].EsSimbolo("("))
                    ++nivel;
                else if (t_[j].EsSimbolo(")"))
                    --nivel;
                ++j;
            }
            tipos << (j > desdeTipo ? TipoDe(Arbol(t_, desdeTipo, j)) : QString());
            if (j < hasta && t_[j].EsSimbolo(","))
                ++j;
        }
        if (entreParentesis) {
            if (j >= hasta || !t_[j].EsSimbolo(")"))
                NoTraducible(QStringLiteral("CREATE PROCEDURE"));
            ++j;
        }
        if (j >= hasta || !t_[j].Es("AS"))
            NoTraducible(QStringLiteral("CREATE PROCEDURE sin AS"));
        ++j;
        std::size_t fin = hasta;
        while (fin > j && t_[fin - 1].EsSimbolo(";"))
            --fin;
        if (j < fin && t_[j].Es("BEGIN")) {
            if (!t_[fin - 1].Es("END"))
                NoTraducible(QStringLiteral("CREATE PROCEDURE: BEGIN sin END"));
            ++j;
            --fin;
        }
        auto saltaSeparadores = [&] {
            while (j < fin && t_[j].EsSimbolo(";"))
                ++j;
        };
        saltaSeparadores();
        if (j + 2 < fin && t_[j].Es("SET") && t_[j + 1].Es("NOCOUNT")) {
            j += 3;
            saltaSeparadores();
        }
        while (fin > j && t_[fin - 1].EsSimbolo(";"))
            --fin;
        if (j >= fin || !t_[j].Es("SELECT") || FinSentencia(j) < fin)
            NoTraducible(QStringLiteral("CREATE PROCEDURE cuyo cuerpo no es un solo SELECT"));
        Nodos cuerpo = Arbol(t_, j, fin);
        PoneParametros(cuerpo, parametros, tipos);
        // The number types of its result columns go with it, for those
        // SQLite gives none (a money or decimal expression).
        std::vector<QString> resultado;
        const std::vector<QString> select = TraduceSentencia(std::move(cuerpo), nullptr, nullptr, nullptr, &resultado);
        if (select.size() != 1)
            NoTraducible(QStringLiteral("CREATE PROCEDURE cuyo cuerpo no es un solo SELECT"));
        const QString anotado = ComentarioDeTipos(QStringList(resultado.begin(), resultado.end())).trimmed();
        const QString tabla = Comillas(QLatin1String(kTablaProcedimientos));
        return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nombre TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
                               "parametros TEXT NOT NULL, cuerpo TEXT NOT NULL)")
                    .arg(tabla),
                QStringLiteral("INSERT INTO %1 (nombre, parametros, cuerpo) VALUES (%2, %3, %4)")
                    .arg(tabla, CadenaSql(nombre), CadenaSql(parametros.join(QLatin1Char(','))),
                         CadenaSql(anotado.isEmpty() ? select.front() : anotado + QLatin1Char(' ') + select.front()))};
    }

    // A parameter of the procedure becomes SQLite's named parameter, spelt
    // as declared, converted to its declared type as SQL Server converts an
    // argument (2.5 for an int is 2, 'abcdef' for a varchar(3) is 'abc', a
    // text that is no number fails with 8114): the body reads it as a value
    // of that type.
    static void PoneParametros(Nodos& v, const QStringList& parametros, const QStringList& tipos)
    {
        for (Nodo& n : v) {
            if (n.tipo == Nodo::Tipo::Tok && n.tok.clase == Clase::Variable) {
                for (qsizetype i = 0; i < parametros.size(); ++i) {
                    const QString& p = parametros[i];
                    if (p.compare(n.tok.texto, Qt::CaseInsensitive) != 0)
                        continue;
                    const QString& tipo = tipos[i];
                    if (tipo.isEmpty()) {
                        n = Crudo(p);
                        continue;
                    }
                    n = interno::Llamada(QStringLiteral("sqlsrv_parametro"), {Nodos{Cadena(tipo)}, Nodos{Crudo(p)}}, ValorDeTipo(tipo));
                    n.tipoSql = tipo;
                }
            } else {
                PoneParametros(n.hijos, parametros, tipos);
            }
        }
    }

    // EXEC name [@p =] value, ...: literal values only.
    Paso Llamada(std::size_t desde, std::size_t hasta) const
    {
        if (desde >= hasta || (t_[desde].clase != Clase::Palabra && t_[desde].clase != Clase::Nombre))
            NoTraducible(QStringLiteral("EXEC sin procedimiento"));
        Paso p{Paso::Tipo::Llama, NombreSimple(Arbol(t_, desde, desde + 1).at(0)), {}, {}, {}, {}, {}, {}, {}, {}};
        std::size_t j = desde + 1;
        while (j < hasta) {
            Argumento a;
            if (t_[j].clase == Clase::Variable && j + 1 < hasta && t_[j + 1].EsSimbolo("=")) {
                a.nombre = t_[j].texto;
                j += 2;
            }
            bool negativo = false;
            if (j < hasta && t_[j].EsSimbolo("-")) {
                negativo = true;
                ++j;
            }
            if (j >= hasta)
                NoTraducible(QStringLiteral("EXEC con un argumento vacío"));
            const Token& v = t_[j];
            if (v.clase == Clase::Cadena && !negativo) {
                a.valor = vb::Variant(v.texto);
            } else if (v.Es("NULL") && !negativo) {
                a.valor = vb::Variant::Null();
            } else if (v.clase == Clase::Numero) {
                bool entero = false;
                const qint64 n = v.texto.toLongLong(&entero);
                if (entero)
                    a.valor = vb::Variant(negativo ? -n : n);
                else
                    a.valor = vb::Variant(negativo ? -v.texto.toDouble() : v.texto.toDouble());
            } else {
                NoTraducible(QStringLiteral("EXEC con un argumento que no es un valor"));
            }
            p.argumentos.push_back(std::move(a));
            ++j;
            if (j < hasta) {
                if (!t_[j].EsSimbolo(","))
                    NoTraducible(QStringLiteral("EXEC"));
                ++j;
            }
        }
        return p;
    }

    // BEGIN TRAN name / COMMIT TRAN name: the name is passed over.
    void NombreTransaccion()
    {
        if (i_ < t_.size() && !t_[i_].salto && !t_[i_].EsSimbolo(";") && !IniciaSentencia(t_[i_]) &&
            (t_[i_].clase == Clase::Palabra || t_[i_].clase == Clase::Nombre) && !EsReservada(t_[i_]))
            ++i_;
    }

    // Where the statement that starts at `desde` ends: at ";", at "GO", at
    // ELSE or END of an enclosing IF or block, or before a word that starts a
    // new statement at the top level, unless the statement goes on with it
    // (INSERT ... SELECT, UNION SELECT, CREATE VIEW ... AS SELECT, UPDATE ...
    // SET, ALTER TABLE ... DROP, DROP TABLE IF EXISTS, ON DELETE ...).
    std::size_t FinSentencia(std::size_t desde) const
    {
        const Token& k = t_[desde];
        int nivel = 0, casos = 0;
        bool esperaSelect = k.Es("INSERT") || k.Es("WITH") ||
                            (k.Es("CREATE") && desde + 1 < t_.size() && t_[desde + 1].Es("VIEW"));
        bool esperaSet = k.Es("UPDATE");
        for (std::size_t j = desde + 1; j < t_.size(); ++j) {
            const Token& t = t_[j];
            const Token& antes = t_[j - 1];
            if (t.EsSimbolo("(")) {
                ++nivel;
                continue;
            }
            if (t.EsSimbolo(")")) {
                --nivel;
                continue;
            }
            if (t.Es("CASE"))
                ++casos;
            if (nivel > 0)
                continue;
            if (t.Es("VALUES") || (t.Es("DEFAULT") && k.Es("INSERT")))
                esperaSelect = false;
            if (t.Es("END")) {
                if (casos == 0)
                    return j;
                --casos;
                continue;
            }
            if (t.EsSimbolo(";") || EsGo(t_, j) || (t.Es("ELSE") && casos == 0))
                return j;
            if (!IniciaSentencia(t))
                continue;
            if (t.Es("SELECT") && (esperaSelect || antes.Es("UNION") || antes.Es("ALL") || antes.Es("EXCEPT") ||
                                   antes.Es("INTERSECT"))) {
                esperaSelect = false;
                continue;
            }
            if (t.Es("SET") && esperaSet) {
                esperaSet = false;
                continue;
            }
            if ((t.Es("DROP") || t.Es("ALTER")) && k.Es("ALTER"))
                continue;
            if (t.Es("IF") && (k.Es("DROP") || k.Es("CREATE")) && j + 1 < t_.size() &&
                (t_[j + 1].Es("EXISTS") || t_[j + 1].Es("NOT")))
                continue;
            if ((t.Es("DELETE") || t.Es("UPDATE")) && antes.Es("ON"))
                continue;
            return j;
        }
        if (nivel != 0)
            NoTraducible(QStringLiteral("paréntesis sin cerrar"));
        return t_.size();
    }
};

}  // namespace

std::vector<Paso> AnalizaLote(const std::vector<Token>& t)
{
    return Analizador(t).Lote();
}

}  // namespace sqlsrv::interno
