// The code-search box: which table is searched and by which columns, and
// the search itself.

#include "controls/busquedacodigo.h"

#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/texto.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <initializer_list>

namespace {

bool Es(const QString& texto, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (texto.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool EmpiezaCon(const QString& texto, const char* prefijo)
{
    return texto.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

// "ID" and the name after the first occurrence of the prefix, without a final "S".
QString ClaveDerivada(const QString& argumento, const QString& prefijo, bool quitaS = true)
{
    const qsizetype p = argumento.indexOf(prefijo, 0, Qt::CaseInsensitive);
    QString resto = argumento.mid(p + prefijo.size());
    if (quitaS && resto.endsWith(QLatin1Char('S'), Qt::CaseInsensitive))
        resto.chop(1);
    return QStringLiteral("ID") + resto;
}

} // namespace

bool BusquedaCodigo::BusquedaDisponible(QString& TablaArg)
{
    bool resultado = false;
    auto r = errores::Rutina::silenciosa();
    r.paso([&] { txt_->setProperty("Tag", TablaArg); });
    // The connection (and with it the two switches) is opened before the
    // switches are tested, so that the settings hold from the first call.
    r.paso([&] {
        if (!ConexionAbierta)
            AbrirConexion();
    });
    if (DeshabilitarBCTodos)
        return false;
    r.paso([&] { calendar_->setVisible(false); });
    r.paso([&] { Tabla_ = vb::Trim(TablaArg); });
    resultado = true;
    const QString argumento = TablaArg;
    bool sigue = true;
    r.paso([&] { sigue = ReglasDeTabla(TablaArg, resultado); });
    if (!sigue)
        return resultado;
    r.paso([&] { Condiciones(argumento, resultado); });
    r.paso([&] {
        bool alta = true;
        // A failing test leaves quick add offered.
        try {
            alta = AltaDisponible();
        } catch (const vb::ErrorVB&) {
            alta = true;
        }
        imgMas_->setVisible(alta);
    });
    r.paso([&] { txt_->setMaxLength(50); });
    r.paso([&] {
        if (!Tabla_.isEmpty() && !Buscar.isEmpty())
            txt_->setText(vb::Trim(Buscar));
    });
    return resultado;
}

bool BusquedaCodigo::ReglasDeTabla(QString& arg, bool& resultado)
{
    const QString a = arg;  // compared as given, blanks included
    auto columnas = [this](const QString& descripcion, const QString& codigoCol) {
        CampoDescripcion = descripcion;
        CampoCodigo = codigoCol;
    };
    if (Es(a, {"vt_clientes", "vt_proveedores"})) {
        columnas(QStringLiteral("Razon_Social"), QStringLiteral("Codigo"));
    } else if (Es(a, {"V_TA_Cpte", "TA_COMPROBANTES"})) {
        columnas(QStringLiteral("Descripcion"), QStringLiteral("Codigo"));
        arg = QStringLiteral("VT_TA_Cpte");
    } else if (Es(a, {"V_TA_PERCEPCION"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("IDPERCEPCION"));
    } else if (Es(a, {"V_TA_RETENCIONES"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("IDRETENCION"));
    } else if (Es(a, {"V_TA_UNIDADNEGOCIO"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (Es(a, {"V_ta_PoliticaPrecios"})) {
        columnas(QStringLiteral("Descripcion"), QStringLiteral("codigo"));
    } else if (Es(a, {"V_TA_CATEGORIAARTICULO"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("idcategoria"));
    } else if (Es(a, {"V_TA_ORIGEN", "V_TA_DESTINO", "V_TA_CATEGORIA", "V_TA_CPRA_VTA", "V_TA_MotivoStock",
                      "V_TA_Rubros", "V_TA_TipoArticulo", "V_TA_Unidad", "V_TA_Tareas", "V_TA_Tecnicos",
                      "V_TA_Deposito", "V_TA_MotivoCpra", "V_TA_MotivoVta", "V_TA_Bancos", "V_TA_Cajas"})) {
        QString clave = ClaveDerivada(a, QStringLiteral("V_TA_"));
        if (Es(a, {"V_TA_CPRA_VTA"}))
            clave = QStringLiteral("IDCOND_CPRA_VTA");
        else if (Es(a, {"V_TA_TipoArticulo"}))
            clave = QStringLiteral("IDTIPO");
        else if (Es(a, {"V_TA_Cajas"}))
            clave = QStringLiteral("IDCajas");
        columnas(Es(a, {"V_TA_Tecnicos"}) ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION"), clave);
    } else if (Es(a, {"V_TA_STATUS"})) {
        // Quick add offers these two; their columns are chosen here.
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("IDSTATUS"));
    } else if (Es(a, {"V_TA_TIPOACEITES"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("IDTIPOACEITE"));
    } else if (Es(a, {"P_TA_EstadoCivil", "P_TA_Parentesco", "P_TA_ESTADOPOSTULANTE", "P_TA_TITULOs", "P_TA_IDIOMAS",
                      "P_TA_Areas", "P_TA_EstadoBusqueda", "P_TA_Grupos", "P_TA_MotivoEgreso", "P_TA_ObraSocial",
                      "P_TA_ZONARESIDENCIA", "P_MA_Empresas", "P_TA_FormasDePago", "P_TA_CentroMedico",
                      "P_TA_Categorizacion", "P_TA_CONOCIMIENTOS", "P_TA_NIVELESTUDIO"})) {
        QString resto = a.mid(5);
        if (!Es(a, {"P_TA_Areas"}) && resto.endsWith(QLatin1Char('S'), Qt::CaseInsensitive))
            resto.chop(1);
        columnas(Es(a, {"P_MA_Empresas"}) ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion"),
                 QStringLiteral("ID") + resto);
    } else if (Es(a, {"P_SINDICATOS"})) {
        columnas(QStringLiteral("Descripcion"), QStringLiteral("IdSindicato"));
    } else if (Es(a, {"P_TA_Funciones"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("ID") + a.mid(5));
    } else if (Es(a, {"TA_Rubros", "TA_TipoArticulo", "TA_MotivoStock", "TA_Deposito", "TA_Categoria"})) {
        columnas(QStringLiteral("DESCRIPCION"),
                 Es(a, {"TA_TipoArticulo"}) ? QStringLiteral("IDTIPO") : ClaveDerivada(a, QStringLiteral("TA_")));
    } else if (Es(a, {"P_MA_Clientes"})) {
        columnas(QStringLiteral("RAZON_SOCIAL"), QStringLiteral("IDCLIENTE"));
    } else if (Es(a, {"TA_Cpte"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (Es(a, {"V_MA_MANTENIMIENTOS"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (Es(a, {"V_TA_VENDEDORES"})) {
        columnas(QStringLiteral("NOMBRE"), QStringLiteral("idvendedor"));
    } else if (Es(a, {"V_MA_ARTICULOS"})) {
        columnas(QStringLiteral("DESCRIPCION"), ClaveDerivada(a, QStringLiteral("V_MA_")));
        if (DeshabilitarBCArticulos) {
            resultado = false;
            return false;
        }
    } else if (Es(a, {"V_MV_COTIZAR"})) {
        columnas(QStringLiteral("COT_OBSERVACIONES"), QStringLiteral("IDARTICULO"));
    } else if (Es(a, {"MA_ARTICULOS"})) {
        columnas(QStringLiteral("DESCRIPCION"), ClaveDerivada(a, QStringLiteral("MA_")));
    } else if (Es(a, {"MA_MODELOS"})) {
        columnas(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
    } else if (Es(a, {"MA_CHOFERES"})) {
        columnas(QStringLiteral("APELLIDO"), QStringLiteral("CODIGO"));
    } else if (Es(a, {"MA_DESTINATARIOS"})) {
        columnas(QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"));
    } else if (Es(a, {"MA_VEHICULOS"})) {
        // A vehicle is found and shown by its plate.
        columnas(QStringLiteral("PATENTE"), QStringLiteral("PATENTE"));
    } else if (Es(a, {"MV_EJERCICIOS"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("PERIODO"));
    } else if (Es(a, {"TA_USUARIOS"})) {
        columnas(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
    } else if (EmpiezaCon(a, "TA_") || a.mid(4, 3).compare(QLatin1String("TA_"), Qt::CaseInsensitive) == 0) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
        if (EmpiezaCon(a, "FIS_")) {
            arg = a.mid(4);
            Tabla_ = arg;
        }
        if (Es(arg, {"TA_COMPROBANTES_1"})) {
            arg = QStringLiteral("TA_COMPROBANTES");
            Tabla_ = arg;
        }
    } else if (EmpiezaCon(a, "MA_")) {
        const bool razonSocial = Es(a.left(6), {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE", "MA_CLI"});
        columnas(razonSocial ? QStringLiteral("Razon_Social") : QStringLiteral("Descripcion"), QStringLiteral("Codigo"));
    } else if (EmpiezaCon(a, "[MA")) {
        if (EmpiezaCon(a, "[MA_CA"))
            columnas(QStringLiteral("nombre"), QStringLiteral("Codigo"));
    } else if (EmpiezaCon(a, "MV_")) {
        if (EmpiezaCon(a, "MV_PRO"))
            columnas(QStringLiteral("ASUNTO"), QStringLiteral("ID"));
    } else if (Es(a, {"SERIE", "MPAGO"})) {
        columnas(QStringLiteral("Descripcion"), QStringLiteral("CodigoOpcional"));
        Tabla_ = QStringLiteral("VT_MP_PAGOS");
    } else if (Es(a, {"TC"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
        arg = QStringLiteral("TA_COMPROBANTES");
        Tabla_ = arg;
    } else if (Es(a, {"V_TA_MOTIVOS"})) {
        columnas(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
        Tabla_ = a;
    } else if (Es(a, {"FECHA"})) {
        CargarCalendario();
    } else {
        resultado = false;
    }
    return true;
}

void BusquedaCodigo::Condiciones(const QString& argumento, bool& resultado)
{
    CondicionAdicional.clear();
    if (Es(Tabla_, {"MA_CUENTAS_CAJAYBANCO"})) {
        Tabla_ = QStringLiteral("MA_CUENTAS");
        CondicionAdicional =
            QStringLiteral("and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1");
        resultado = true;
    } else if (Es(Tabla_, {"MA_CUENTAS"})) {
        CondicionAdicional = QStringLiteral(" and Dada_De_Baja = 0 ");
        resultado = true;
    } else if (Es(Tabla_, {"MA_CUENTAS/SOLOIMPUTABLES"})) {
        Tabla_ = QStringLiteral("MA_CUENTAS");
        CondicionAdicional = QStringLiteral(
            " and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO = '' OR MEDIODEPAGO = 'RI' "
            "OR MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND TITULO = 0 AND Dada_De_Baja = 0 ");
        resultado = true;
    } else if (Es(Tabla_, {"VT_PROVEEDORES", "VT_CLIENTES"})) {
        CondicionAdicional = QStringLiteral("and Dada_De_Baja = 0");
        RestriccionVendedor();
    } else if (Es(Tabla_, {"V_MA_ARTICULOS", "VT_MA_ARTICULOS"})) {
        // The articles-with-stock view is searched as the article view.
        if (Es(Tabla_, {"VT_MA_ARTICULOS"})) {
            CampoDescripcion = QStringLiteral("DESCRIPCION");
            CampoCodigo = QStringLiteral("IDARTICULO");
        }
        CondicionAdicional = QStringLiteral("and SUSPENDIDO = 0");
        resultado = true;
    } else if (Es(Tabla_, {"MA_CONTACTOS"})) {
        CampoDescripcion = QStringLiteral("Nombre_y_Apellido");
        CampoCodigo = QStringLiteral("IdContacto");
        resultado = true;
    } else if (Es(Tabla_, {"V_TA_FAMILIAS"})) {
        CampoDescripcion = QStringLiteral("DESCRIPCION");
        CampoCodigo = QStringLiteral("IDFAMILIA");
        Tabla_ = argumento;
        resultado = true;
    }
}

void BusquedaCodigo::RestriccionVendedor()
{
    auto r = errores::Rutina::silenciosa();
    if (vb::Trim(Funciones.ValorCampo(vb::Variant(Usuario)).toString()).isEmpty())
        return;
    r.paso([&] {
        if (!ConexionAbierta)
            AbrirConexion();
    });
    r.paso([&] {
        ado::Recordset rs = Conexion.Execute(QStringLiteral("SELECT * FROM ta_USUARIOS where LTRIM(RTRIM(NOMBRE)) = '") +
                                             Funciones.TextoSQL(Usuario) + QStringLiteral("'"));
        if (!ado::HayFila(rs))
            return;
        const vb::Variant vendedor = rs["IdVendedor"].Value();
        if (!vendedor.isNull() && !vendedor.toString().isEmpty())
            CondicionAdicional +=
                QStringLiteral(" and IDVENDEDOR = '") + Funciones.TextoSQL(vendedor.toString()) + QStringLiteral("'");
    });
}

void BusquedaCodigo::Busqueda()
{
    auto r = errores::Rutina::silenciosa();
    bool calendario = true;  // a failing test takes the calendar branch
    r.paso([&] { calendario = CalendarioVisible(); });
    if (calendario) {
        r.paso([&] {
            if (!vb::Trim(txt_->text()).isEmpty()) {
                TextoIngresado = txt_->text();
                Buscar = TextoIngresado;
            } else {
                TextoIngresado = Buscar;
            }
        });
        r.paso([&] { CargarCalendario(); });
        r.paso([&] { txt_->setFocus(); });
        return;
    }
    if (OmitirBusqueda) {
        OmitirBusqueda = false;
        return;
    }
    r.paso([&] { lst_->clear(); });
    r.paso([&] { TextoIngresado = txt_->text(); });
    if (Es(Tabla_, {"FECHA"}))
        return;
    if (!Buscar.isEmpty() && !Tabla_.isEmpty()) {
        QString sql;
        r.paso([&] {
            const QString B = Funciones.TextoSQL(QString(Buscar).replace(QLatin1Char(' '), QLatin1Char('%')));
            const QString& D = CampoDescripcion;
            const QString& C = CampoCodigo;
            const QString& K = CondicionAdicional;
            if (!vb::Trim(idLista).isEmpty())
                sql = QStringLiteral("select top 100 DESCRIPCION, v_ma_articulos.IDarticulo from v_ma_articulos inner join "
                                     "v_ma_precios on v_ma_articulos.idarticulo = v_ma_precios.idarticulo and idlista = '") +
                      Funciones.TextoSQL(FmtLeerCodigo(idLista, 4)) +
                      QStringLiteral("'   where (v_ma_articulos.idarticulo like '%") + B +
                      QStringLiteral("%' or Descripcion like '%") + B + QStringLiteral("%')  ") + K +
                      QStringLiteral(" order by DESCRIPCION ");
            else if (Es(Tabla_, {"MA_MODELOS"}))
                sql = QStringLiteral("select top 100 NOMBRE from MA_MODELOS where NOMBRE like '%") + B +
                      QStringLiteral("%'  GROUP BY NOMBRE ");
            else
                sql = QStringLiteral("select top 100 ") + D + QLatin1Char(',') + C + QStringLiteral(" from ") + Tabla_ +
                      QStringLiteral(" where (") + D + QStringLiteral(" like '%") + B + QStringLiteral("%' or ") + C +
                      QStringLiteral(" like '%") + B + QStringLiteral("%' )  ") + K + QStringLiteral(" order by ") + D;
            ultimaSentencia_ = sql;
        });
        r.paso([&] {
            ado::Recordset rs = Conexion.Execute(sql);
            if (rs.State() != ado::adStateOpen)
                return;
            // One insertion at the end; each row keeps its own code.
            std::vector<QListWidgetItem*> filas;
            for (; !rs.EOF_(); rs.MoveNext()) {
                try {
                    const QString descripcion = FieldVal(rs[CampoDescripcion].Value()).toString();
                    const QString codigoFila = FieldVal(rs[CampoCodigo].Value()).toString();
                    auto* item = new QListWidgetItem(descripcion + QString(50, QLatin1Char(' ')) + codigoFila);
                    item->setData(Qt::UserRole, codigoFila);
                    filas.push_back(item);
                } catch (const vb::ErrorVB&) {
                    // a row whose fields cannot be read adds no line
                }
            }
            rs.Close();
            llenandoLista_ = true;
            if (!filas.empty())
                lst_->setVisible(true);
            for (QListWidgetItem* item : filas)
                lst_->addItem(item);
            llenandoLista_ = false;
        });
    } else {
        r.paso([&] { lst_->clear(); });
    }
    Buscar.clear();
}
