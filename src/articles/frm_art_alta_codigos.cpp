// FrmArtAlta: the codes of master records (brands, categories, units,
// families), the numbers of colours and sizes, and the sex or side letter.

#include "articles/frm_art_alta.h"

#include "data/db_dll.h"
#include "platform/ado/constantes.h"
#include "platform/ado/rechazos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"

namespace {

// How many times a code another workstation took first is computed again.
constexpr int kReintentosClaveDuplicada = 3;
// The width of the colour and size numbers.
constexpr int kAnchoNumero = 25;

// Ignores case, so "v_ta_Unidad" and "V_TA_UNIDAD" reach the same branch of ElCodigo.
bool Es(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A repeated code may be refused by a key or by a unique index, each with its own native number.
// InsertaCodigo answers both in the same way, by computing another code.
bool EsClaveDuplicada(long nativo)
{
    return nativo == ado::nativos::ClaveDuplicada || nativo == ado::nativos::IndiceUnicoDuplicado;
}

// Compares the whole text, ignoring case, with each word list in turn, and the first match gives
// the letter: "derecha" gives D. Blanks are not trimmed here, so " M" matches nothing and ends as
// U.
QString LetraSexo(const QString& valor)
{
    const struct {
        const char* letra;
        std::initializer_list<QString> palabras;
    } letras[] = {
        {"M", {"M", "MASCULINO", "MAN", "MEN"}},
        {"F", {"F", "FEMENINO", "FEMALE", ""}},
        {"D", {"D", "DERECHO", "DERECHA"}},
        {"I", {"I", "IZQUIERDO", "IZQUIERDA"}},
    };
    for (const auto& l : letras)
        for (const QString& p : l.palabras)
            if (valor.compare(p, Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(l.letra);
    return QStringLiteral("U");
}

// The first row's value of the query's column "Maximo": nothing when the
// query gave no row.
std::optional<vb::Variant> Maximo(QString sql)
{
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    if (rs.EOF_())
        return std::nullopt;
    // A MAX over no matching rows still gives one row, holding Null, so callers test isNull as
    // well as the missing row. The value is taken out before the recordset is closed.
    vb::Variant m = rs.Fields(QStringLiteral("Maximo")).Value();
    gDB->CierraRecordset(rs);
    return m;
}

} // namespace

// Finds the stored code of a name or creates one, passing each table to the helper that knows its
// code format. valor changes for the caller too: the listed characters go, and for families it
// ends as the last level handled. A table that is not listed gives an empty text, the same answer
// as a failed insert.
QString FrmArtAlta::ElCodigo(const QString& Tabla, QString& valor)
{
    // Has to come first: the helpers put this text between apostrophes in their SQL, where an
    // apostrophe inside the name would end the literal early.
    valor = gFunciones->QuitaCaracteres(valor, {QStringLiteral("'"), QStringLiteral("\""), QStringLiteral(",")});
    if (Es(Tabla, "v_ta_tipoarticulo"))
        return CodigoCuatro(Tabla, QStringLiteral("IdTipo"), QStringLiteral("idTipo"),
                            QStringLiteral("(idtipo,descripcion) values('"), valor);
    if (Es(Tabla, "v_ta_rubros"))
        return CodigoCuatro(Tabla, QStringLiteral("IdRubro"), QStringLiteral("idRubro"),
                            QStringLiteral("(idrubro,descripcion) values('"), valor);
    if (Es(Tabla, "v_ta_familias"))
        return CodigoFamilia(Tabla, valor);
    if (Es(Tabla, "v_ta_Unidad"))
        return CodigoCuatro(Tabla, QStringLiteral("IdUnidad"), QStringLiteral("IdUnidad"),
                            QStringLiteral("(idUnidad,descripcion) values('"), valor);
    if (Es(Tabla, "Color") || Es(Tabla, "Talle"))
        return CodigoColorTalle(Tabla, valor);
    if (Es(Tabla, "Sexo"))
        return LetraSexo(valor);
    return {};
}

// Looks the description up and returns its code, or inserts a new row with the next free one.
// campoInsertado is the middle of the insert statement, from the column list up to the opening
// apostrophe of the code: "(idtipo,descripcion) values('" followed by code "1000" and name "ACME"
// gives "(idtipo,descripcion) values('1000','ACME')".
QString FrmArtAlta::CodigoCuatro(const QString& Tabla, const QString& campoMaximo, const QString& campoLeido,
                                 const QString& campoInsertado, const QString& valor)
{
    ado::Recordset busqueda;
    if (gDB->ExisteEnTablaST(Tabla, valor, QStringLiteral("descripcion"), &busqueda, 8, {}, false)) {
        const QString codigo = vb::CStr(busqueda.Fields(campoLeido).Value());
        gDB->CierraRecordset(busqueda);
        return codigo;
    }
    // Both functions hold references to this method's parameters. That is sound because
    // InsertaCodigo calls them before it returns and does not keep them.
    return InsertaCodigo([&] { return NuevoCodigoCuatro(Tabla, campoMaximo); },
                         [&](const QString& codigo) {
                             return QStringLiteral("insert into ") + Tabla + campoInsertado + codigo
                                    + QStringLiteral("','") + valor + QStringLiteral("')");
                         });
}

// Gives the next code as one leading character and a three-digit number. For each leading
// character it reads the highest code of that group and adds one, moving to the next character
// when the group is full. This is a read only: another workstation can take the same code before
// the insert, which InsertaCodigo handles.
QString FrmArtAlta::NuevoCodigoCuatro(const QString& Tabla, const QString& campo)
{
    // Blank-led codes first, then those led by a digit, an upper-case and a
    // lower-case letter: the first group with room gives the code.
    static const QString candidatos =
        QStringLiteral(" 123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Zero is not among the leading characters, so codes that begin with "0" are neither continued
    // nor started here.
    for (const QChar c : candidatos) {
        const std::optional<vb::Variant> maximo =
            Maximo(QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") AS Maximo From ") + Tabla
                   + QStringLiteral(" WHERE (SUBSTRING(") + campo + QStringLiteral(", 1, 1) = '") + c
                   + QStringLiteral("') "));
        if (!maximo)
            continue;
        const bool blanco = c == u' ';
        const bool digito = c.isDigit();
        QString codigo;
        // An empty group is started, except the blank-led one, which is only continued when it
        // already has codes. A table without codes therefore gets "1000" first; an empty "A" group
        // gives "A1", padded below to "A001".
        if (maximo->isNull()) {
            if (blanco)
                continue;
            codigo = digito ? QString(c) + QStringLiteral("000") : QString(c) + QStringLiteral("1");
        } else {
            // The digit group counts with the whole code, so "1234" gives "1235". The blank and
            // letter groups put their leading character back in front of the number: "A007" is
            // read as 7 and gives "A8".
            const QString m = vb::CStr(*maximo);
            if (blanco)
                codigo = QStringLiteral(" ") + vb::CStr(vb::Variant(gFunciones->ValorMoneda(vb::Variant(m)) + vb::Moneda(1)));
            else if (digito)
                codigo = QString::number(qint64(vb::CLng(vb::Variant(m))) + 1);
            else
                codigo = QString(c) + QString::number(qint64(vb::CLng(vb::Variant(m.mid(1)))) + 1);
        }
        // Tells when the group is full. "A999" becomes "A1000", five characters long; "1999"
        // becomes "2000", which still has four but belongs to the next digit's group.
        if (codigo.size() > 4 || (digito && !codigo.startsWith(c)))
            continue;
        // Keeps the leading character and pads the rest to three digits: "A8" becomes "A008", and
        // " 13" becomes " 013".
        return codigo.left(1) + vb::Format(vb::Variant(vb::CLng(vb::Variant(codigo.mid(1)))), QStringLiteral("000"));
    }
    return {};
}

// valor holds the path of a family, its levels separated by character 255. Each level is found or
// created in turn, and its code is its parent's code plus two digits: "02", then "0205", then
// "020501". The code of the last level that is not blank is returned, or an empty text when there
// is none.
QString FrmArtAlta::CodigoFamilia(const QString& Tabla, QString& valor)
{
    const QStringList niveles = valor.isEmpty() ? QStringList() : valor.split(QChar(255));
    QString padre;
    QString resultado;
    for (qsizetype i = 0; i < niveles.size(); ++i) {
        valor = niveles[i].trimmed();
        if (valor.isEmpty())
            continue;
        // Two characters for each level: the first level has codes of length 2, the third of
        // length 6.
        const int largo = int(2 * (i + 1));
        ado::Recordset busqueda;
        // The length ties the search to this level, so an entry of the same name stored at another
        // depth does not match.
        const QString condicion = QStringLiteral(" where Descripcion = '") + valor
                                  + QStringLiteral("' and len(ltrim(rtrim(idfamilia))) = ") + QString::number(largo);
        if (gDB->ExisteEnTablaST(Tabla, valor, QStringLiteral("descripcion"), &busqueda, 8, condicion, false)) {
            resultado = vb::CStr(busqueda.Fields(QStringLiteral("IdFamilia")).Value());
            gDB->CierraRecordset(busqueda);
        } else {
            const QString descripcion = valor;
            resultado = InsertaCodigo([&] { return NuevoCodigoFamilia(Tabla, padre, largo).trimmed(); },
                                      [&](const QString& codigo) {
                                          return QStringLiteral("insert into ") + Tabla
                                                 + QStringLiteral("(idfamilia,descripcion) values('") + codigo
                                                 + QStringLiteral("','") + descripcion + QStringLiteral("')");
                                      });
            // A level that could not be stored leaves the levels below it
            // without a parent.
            if (resultado.isEmpty())
                return {};
        }
        // The next level's code begins with this one, and its size tells NuevoCodigoFamilia how
        // many characters to compare and to cut off.
        padre = resultado;
    }
    return resultado;
}

// Takes the highest code of this length, below the parent if there is one, and adds one. At the
// top level "07" gives "08"; under parent "02" the highest "0205" gives "0206". With nothing
// stored yet the results are "01" and "0201".
QString FrmArtAlta::NuevoCodigoFamilia(const QString& Tabla, const QString& padre, int largo)
{
    const QString campo = QStringLiteral("Idfamilia");
    const QString largoTexto = QString::number(largo);
    const QString sql =
        padre.isEmpty()
            ? QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") AS Maximo From ") + Tabla
                  + QStringLiteral(" WHERE LEN(LTRIM(RTRIM(") + campo + QStringLiteral("))) = ") + largoTexto
                  + QStringLiteral(" ")
            : QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") AS Maximo From ") + Tabla
                  + QStringLiteral(" WHERE substring(idfamilia,1,") + QString::number(padre.size())
                  + QStringLiteral(") = '") + padre + QStringLiteral("' and LEN(LTRIM(RTRIM(") + campo
                  + QStringLiteral("))) = ") + largoTexto + QStringLiteral(" ");
    const std::optional<vb::Variant> maximo = Maximo(sql);
    if (!maximo)
        return {};
    if (maximo->isNull())
        return padre.isEmpty() ? vb::Format(vb::Variant(1), QString(largo, u'0')) : padre + QStringLiteral("01");
    // Padding has to go before the parent's characters are cut off by position.
    const QString m = vb::CStr(*maximo).trimmed();
    if (padre.isEmpty())
        return vb::Format(vb::Variant(qint64(vb::CLng(vb::Variant(m))) + 1), QString(largo, u'0'));
    // Counts only with the part after the parent: "0205" without "02" is "05", which becomes "06"
    // and is joined to the parent again.
    return padre + vb::Format(vb::Variant(qint64(vb::CLng(vb::Variant(m.mid(padre.size())))) + 1), QStringLiteral("00"));
}

// Colours and sizes share TA_CONFIGURACION: Valor holds the name, Descripcion the number and Clave
// a prefix followed by the name. The stored number is returned if the name is found, otherwise a
// new one is inserted. A blank name gives an empty text without any query.
QString FrmArtAlta::CodigoColorTalle(const QString& Tabla, const QString& valor)
{
    const QString nombre = valor.trimmed();
    if (nombre.isEmpty())
        return {};
    const bool color = Es(Tabla, "Color");
    // The key prefix keeps the two kinds apart, so a colour is not found under a size of the same
    // name.
    QString sql = QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE VALOR = '") + nombre
                  + (color ? QStringLiteral("' AND CLAVE LIKE 'COLOR_ART_%'") : QStringLiteral("' AND CLAVE LIKE 'TALLE_ART_%'"));
    ado::Recordset busqueda;
    gDB->AbrirRecordset(sql, busqueda);
    if (!busqueda.EOF_()) {
        const QString numero = vb::CStr(busqueda.Fields(QStringLiteral("Descripcion")).Value());
        gDB->CierraRecordset(busqueda);
        return numero;
    }
    gDB->CierraRecordset(busqueda);
    return InsertaCodigo([&] { return NuevoNumeroColorTalle(Tabla); },
                         [&](const QString& numero) {
                             return color ? QStringLiteral("insert into TA_CONFIGURACION(Grupo,Clave,Valor,Descripcion) "
                                                           "values('DATOS','COLOR_ART_")
                                                + nombre + QStringLiteral("','") + valor + QStringLiteral("','")
                                                + numero + QStringLiteral("')")
                                          : QStringLiteral("insert into TA_CONFIGURACION (Grupo,Clave,Valor,Descripcion) "
                                                           "values('DATOS','TALLE_ART_")
                                                + nombre + QStringLiteral("','") + nombre + QStringLiteral("','")
                                                + numero + QStringLiteral("')");
                         });
}

// Tabla itself begins the key pattern, while the stored keys are written in capitals. Called with
// "Color", the match needs a database that compares without regard to case.
QString FrmArtAlta::NuevoNumeroColorTalle(const QString& Tabla)
{
    // Right-aligned with leading blanks, so that the texts sort as their
    // numbers do and the highest is the text maximum.
    const std::optional<vb::Variant> maximo =
        Maximo(QStringLiteral("SELECT MAX(DESCRIPCION) AS Maximo From TA_CONFIGURACION WHERE CLAVE LIKE '") + Tabla
               + QStringLiteral("_ART_%' "));
    if (!maximo || maximo->isNull())
        return gFunciones->AlinearDerecha(QStringLiteral("1"), kAnchoNumero);
    // The first character dropped is one of the leading blanks, as long as the number has fewer
    // than 25 digits. The sum is made in 64 bits, so adding one to the largest Long does not
    // overflow.
    const qint64 siguiente = qint64(vb::CLng(vb::Variant(vb::CStr(*maximo).mid(1)))) + 1;
    return gFunciones->AlinearDerecha(QString::number(siguiente), kAnchoNumero);
}

// Computes a code, inserts it and returns it once the insert leaves no error. A duplicate starts
// again with a newly computed code, up to four inserts in all: the first and three more. Any other
// error, or a fourth duplicate, is shown to the user and gives an empty text, which callers must
// take as "not stored".
QString FrmArtAlta::InsertaCodigo(const std::function<QString()>& nuevoCodigo,
                                  const std::function<QString(const QString&)>& sentencia)
{
    for (int intento = 0;; ++intento) {
        const QString codigo = nuevoCodigo();
        QString sql = sentencia(codigo);
        // Success is judged by the connection's error list, so errors left by earlier statements
        // have to be removed first.
        gDB->gCnn.Errors().Clear();
        long registros = 0;
        gDB->EjecutaConsultaSQL(sql, registros);
        const ado::Errors& errores = gDB->gCnn.Errors();
        if (errores.Count() == 0)
            return codigo;
        // Another workstation stored the same code between the query of the
        // highest code and this insert: the next free one is computed again.
        if (EsClaveDuplicada(errores.Item(0).NativeError) && intento < kReintentosClaveDuplicada)
            continue;
        // A broken rule of the tables in plain words, with its number.
        const ado::Error& primero = errores.Item(0);
        // Set for an exhausted lock wait and for no other error; nothing in this method clears it
        // again.
        if (primero.NativeError == ado::nativos::BloqueoAgotado)
            bloqueoAvisado_ = true;
        vb::MsgBox(ado::AvisoDelError(primero.NativeError, primero.Description, primero.Description), vb::vbOKOnly);
        return {};
    }
}
