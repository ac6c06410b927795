#include "common/frm_menus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <utility>

namespace {

// The holder's menus, in order. A menu line begins with "menu"; each item
// is name|caption|click, where the click stores "=keyword", "=" the empty
// text, "~" nothing, "#tag" the element's tag or "#cap" its trimmed caption
// (item arrays), and ">" opens a sub-menu closed by "<". A name led by "-"
// is a separator. Flags after a last "|": S calls Salir, T ticks the item,
// H hides it.
const char* const kMenus = R"(
menu mnu_Emergente|Emergente
MNU_Emergente_Eliminar|Eliminar|=Eliminar|S
-MNU_EmergenteSeparador
MNU_Emergente_Ejecutar|Ejecutar|=Ejecutar|S
-MNU_EmergenteSeparador1
MNU_Emergente_Cancelar|Cancelar|=|S
menu MNU_EmergenteII|EmergenteII
MNU_EmergenteII_Consultar|Consultar - Visualizar|=Consultar|S
-MNU_EmergenteII_separador
MNU_EmergenteII_Reimprimir|Reimprimir|=Reimprimir|S
-MNU_EmergenteII_Separador2
MNU_EmergenteII_Cancelar|Cancelar|~|S
menu MNU_EmergenteIII|EmergenteIII
MNU_EmergenteIII_Tecnicos|(Tecnico)|#cap|S
-MNU_EmergenteIII_separador
MNU_EmergenteIII_Cancelar|Cancelar|=|S
menu MNU_EmergenteIV|EmergenteIV
MNU_EmergenteIV_Editar|&Editar Solicitud|=EditarSolicitud
-MNU_EmergenteIV_separador
MNU_EmergenteIV_Cancelar|&Cancelar|~
menu MNU_EmergenteV|EmergenteV
Mnu_EmergenteV_Citar|&Citar|=Citar
-Mnu_EmergenteV_sEPT
Mnu_EmergenteV_SeleccionarTodo|&Seleccionar Todo|=seleccionar_todas
Mnu_EmergenteV_QuitarTodo|&Quitar Todo|=deseleccionar_todas
-Mnu_EmergenteV_sEPT3
Mnu_EmergenteV_EditarPostulante|&Editar Ficha del Postulante|=Editar_Postulante
-Mnu_EmergenteV_Separador
Mnu_EmergenteV_EliminarBusqueda|Eliminar Resultado Busqueda|=EliminarResultadoBusqueda
-Mnu_EmergenteV_serrere
Mnu_EmergenteV_Cancelar|&Cancelar|=
menu MNU_EmergenteVI|EmergenteVI
MNU_EmergenteVIAprobar|Aprobar|=Aprobar|T
MNU_CitarEvaluar|Citar para &Evaluación|=CitarEvaluar
-ElSw
MNU_EmergenteVIAnulBActual|Anular para la Búsqueda Actual|=AnularActual
MNU_EmergenteVIAnulTodaslasB|Anular para Todas las Búsquedas|=AnularTodas
-MNU_EmergenteVISeparador
MNU_EmergenteVIEditaPostulante|Editar la Ficha del Postulante|=EditaFichaPostulante
-mmzxmzxmzx
MNU_EmergenteVICAncelar|Cancelar|~
menu MNU_EmergenteVII|EmergenteVII
MNU_EmergenteVII_Presentar|Presentar al Cliente|=PresentarAlCliente
MNU_EmergenteVII_Contratar|Contratar|=Contratar|T
-MNU_EmergenteVIISper
MNU_EmergenteVIIDescartarEsta|Descartar para esta Búsqueda|=AnularActual
MNU_EmergenteVIIDescartarTodas|Descartar para Todas las Búsquedas|=AnularTodas
-MNU_EmergenteVIISerpppr
MNU_EmergenteVIIVerEntrevistas|Ver Entrevistas|=VerEntrevistas
MNU_EmergenteVIIVerEvaluaciones|Ver Evaluaciones|=VerEvaluaciones
MNU_VerEntrevistasEvaluaciones|Ver Entrevistas y Evaluaciones|=VerEntrevistasEvaluaciones
-MNU_EmergenteVIISeprtyyu
MNU_EmergenteVCancelar|Cancelar|~
menu MNU_EmergenteVIII|EmergenteVIII
MNU_EmergenteVIIIBuscar|Buscar el Archivo|=Buscar
-MNU_EmergenteVIIISEP
MNU_EmergenteVIIIAbrirArchivo|Abrir el Archivo|=Abrir
-MNU_EmergenteVIIIasasa
MNU_EmergenteVIIICancelar|Cancelar|=
menu MNU_EmergenteIX|EmergenteIX
MNU_EmergenteIX_EliminarEntrevista|Eliminar Entrevista|=EliminarEntrevista
MNU_EmergenteIX_EliminarEvaluacion|Eliminar Evaluación|=EliminarEvaluacion
-MNU_EmergenteIX_Seporp
MNU_EmergenteIX_Cancelar|Cancelar|=
menu mnu_EmergenteX|EmergenteX
MNU_EmergenteX_Eliminar|Eliminar|=Eliminar
-MNU_EmergenteX_DS
MNU_EmergenteX_Cancelar|Cancelar|~
menu MNU_EmergenteXI|EmergenteXI
MNU_EmergenteXIEliminarMenu|Eliminar Menu|>
MNU_EmergenteXIMenu|(Menu)|#tag
<
-MNU_EmergenteXI_Sep
MNU_EmergenteXI_EliminarTodos|Eliminar todos los menús|=EliminarTodos
-MNU_EmergenteXIsppsp
MNU_EmergenteXICancelar|Cancelar|=
menu MNU_EmergenteXII|EmergenteXII
EmergenteXII_EditarOrden|Editar Orden|=EditarOrden
EmergenteXII_FinalizarOrden|Finalizar Orden|=FinalizarOrden
-EmergenteXII_Sept23
EmergenteXII_NuevaOrden|Nueva Orden|=NuevaOrden
EmergenteXII_CargarTareaDiaria|Cargar Tarea|=CargarTareasDiarias
-EmergenteXII_Sept
EmergenteXII_CambiarFechas|Cambiar Fechas  Cronograma|=CambiarFechas
EmergenteXII_CambiarCronograma|Cambiar Cronograma |=CambiarCronograma
EmergenteXII_CambiarOrigen|Cambiar Comprobante Origen|=CambiarOrigen
-EmergenteXII_Sept22
EmergenteXII_CambiarEstado|Cambiar Estado|=CambiarEstado
EmergenteXII_HistorialEstados|Ver Historial Estados|=HistorialEstados
-EmergenteXII_Sept2
EmergenteXII_Eliminar|Eliminar Ordenes Seleccionadas |=EliminarOrdenes
-EmergenteXII_sep44
EmergenteXII_SeleccionarTodas|Seleccionar Todas|=SeleccionarTodas
-EmergenteXII_sep444
EmergenteXII_Cancelar|Cancelar|=
menu MNU_EmergenteXIII|EmergenteXIII
Mnu_Campos|Campos|>
Mnu_Campo|...|#tag
<
MNU_Operadores|Operadores|>
MNU_Operador|...|#tag
<
MNU_OperadoresLogicos|Operadores Lógicos|>
MNU_OperadorLogico|...|#tag
<
-MNU_Sept
MNU_EmergenteXIII_Cancelar|Cancelar|=
menu MNU_EmergenteXIV|EmergenteXIV
MNU_EmergenteXIV_Agenda|Abrir Agenda|=Agenda
MNU_EmergenteXIV_Sistema|Información del Sistema|=Sistema
MNU_EmergenteXIV_Red|Nuevo PDV|=Red
MNU_EmergenteXIV_SorvaniUpdate|Sorvani Update|=SorvaniUpdate
MNU_EmergenteXIV_Apagar|Apagar el Monitor|=Apagar
-MNU_EmergenteXIV_Sept
MNU_EmergenteXIV_Cancelar|Cancelar|~
menu MNU_EmergenteXV|EmergenteXV
Vistas|Vistas|>
MNU_View_Icono|Icono|=Iconos
MNU_View_Icono_Pequeno|Iconos Pequeños|=IconosPequeños
MNU_View_Lista|Lista|=Lista
MNU_View_Reporte|Reporte|=Reporte
<
menu MNU_Emergente_XVI|Emergente_XVI
MNU_InsertaVentanaPersonalizada|Insertar Nueva Ventana Personalizada|=Insertar
-Sepuytrewq
MNU_EliminaVentanaPersonalizada|Eliminar Ventana Personalizada|>
MNU_VentanaPersonalizada|(Vacio...)|#tag
<
MNU_EmergenteXVI_Cancelar|Cancelar|=
menu MNU_Emergente_XV|Emergente_XV
MNU_Emergente_XV_VerDetalle|Ver Detalle|=VerDetalle
-MNU_Emergente_XV_acasad|H
MNU_Emergente_XV_VerAsiento|Ver Asiento|=VerAsiento|H
-MNU_Emergente_XV_VerDetalleacasad
MNU_Emergente_XV_Cancelar|Cancelar|=
menu MNU_EmergenteXViIIi|EmergenteXVIII
MNU_EmergenteXViII_LetraDefault|Establecer como Predeterminada|=EstablecerDefault
-EmergenteXVIiI_Soerer
EmergenteXVIiI_Cancelar|Cancelar|~
menu MNU_EmergenteXXV|EmergenteXXV
MNU_EmergenteXXV_Depositar|Depositar Cheques|=Depositar
-MNU_EmergenteXXV_Separator
MNU_EmergenteXXV_Cancelar|Cancelar|=
menu MNU_EmergenteXXVI|EmergenteXXVI
MNU_EmergenteXXVI_Editar|Editar|=Editar
-MNU_EmergenteXXVI_Sep1
MNU_EmergenteXXVI_Cancelar|Cancelar|=Cancelar
menu MNU_EmergenteXXVIII|EmergenteXXVIII
MNU_EmergenteXXVIICambiaImporte|Aplicar|=CambiarImporte
-MNU_EmergenteXXVII
MNU_EmergenteXXVIICancelar|Cancelar|=
menu MNU_EmergenteXXIX|EmergenteXXIX
MNU_EmergenteXXIXReimprimir|Reimprimir|=Reimprimir
MNU_EmergenteXXIXEditarParte|Ver Parte de Consumo|=EditarParte
-MNU_EmergenteXXIX_Sept
MNU_EmergenteXXIXCancelar|Cancelar|=
menu mnu_EmergenteXXXI|EmergenteXXXI
MNU_EmergenteXXXIAsiento|&Ver Asiento|~
MNU_EmergenteXXXIRechazar|&Rechazar|~
-MNU_EmergenteXXXI_Sep
MNU_EmergenteXXXICancelar|&Cancelar|~
menu mnu_EmergenteXXX|EmergenteXXX
MNU_EmergenteXXX_NoInformado|Cambiar Importe|=cambiar
-MNU_EmergenteXXXSep
MNU_EmergenteXXX_Cancelar|Cancelar|~
menu mnu_emergenteXXXII|EmergenteXXXII
mnu_emergenteXXXII_Finalizar|&Finalizar Nota de Pedido|=NP_Finalizar
mnu_emergenteXXXII_Nueva|&Nueva Nota de Pedido|=NP_Nueva
-mnu_emergenteXXXII_sep
mnu_emergenteXXXII_Cancelar|&Cancelar|=NP_Cancelar
menu mnu_emergenteXXXIII|EmergenteXXXIII
mnu_emergenteXXXIII_Finalizar|&Finalizar Tarea (Completada)|=FinalizarTarea
mnu_emergenteXXXIII_Insertar|&Insertar Tarea|=Insertar
mnu_emergenteXXXIII_Editar|&Editar Tarea Original|=Editar
mnu_emergenteXXXIII_Usuario|Cambiar &Técnico|=CambiaTecnico
mnu_emergenteXXXIII_Imprimir|&Imprimir Tarea|=Imprimir
-mnu_emergenteXXXIII_Sep1
Mnu_emergenteXXXIII_Cargar|Cargar &Tarea|=CargarTareasDiarias
-mnu_emergenteXXXIII_sep2
mnu_emergenteXXXIII_CambiarEstado| Cambiar Estado|=CambiarEstado
mnu_emergenteXXXIII_VerHistorial|Ver Historial|=HistorialEstados
-mnu_emergenteXXXIII_sep3
mnu_emergenteXXXIII_Cancelar|&Cancelar|~
menu mnu_EmergenteXXXIV|EmergenteXXXIV
mnu_EmergenteXXXIV_ArtSustituto|&Cargar Artículo Sustituto|=ArtSustituto
-mnu_EmergenteXXXIV_Sep
mnu_EmergenteXXXIV_Cancelar|Cancelar|=
menu mnu_EmergenteXXXIIV|EmergenteXXXIIV
mnu_EmergenteXXXIIV_Nuevo|&Nueva Novedad|=Nuevo
mnu_EmergenteXXXIIV_Edit|&Editar Novedad|=Edit
-mnu_EmergenteXXXIIV_Sep
mnu_EmergenteXXXIIV_ConvertirTarea|&Convertir en Tarea|=ConvertirTarea
-mnu_EmergenteXXXIIV_Sep2
mnu_EmergenteXXXIIV_Cancelar|&Cancelar|=
menu mnu_EmergenteZ1|EmergenteZ1
mnu_EmergenteZ1_MarcarSel|&Marcar los registros seleccionados|=MarCarSel
-mnu_EmergenteZ1_Sep1
mnu_EmergenteZ1_QuitarSel|&Quitar de la conciliacion los registros seleccionados|=QuitarSel
-mnu_EmergenteZ1_Sep2
mnu_EmergenteZ1_VerAsiento|&Ver detalle del Comprobante|=VerComprobante
-mnu_EmergenteZ1_Sep3
mnu_EmergenteZ1_Cancelar|&Cancelar|=Cancelar
menu mnuPelvarI|EmergentePelvarI
mnu_PelvarCopiarA|Copiar Recibo a ...|=CopiarA
mnu_PelvarICancelar|Cancelar|=Cancelar
menu mnuEmergenteConcBancarias|EmergenteConcBancarias
mnuConcCargarAsiento|&Cargar Asiento|=Cargar
mnuConcVerAsiento|&Ver Asiento|=VerAsiento
mnuConcExportar|&Exportar Grilla|=Exportar
mnuConcEliminar|Eliminar de Conciliación|=Eliminar
mnu_ConcCancelar|Cancelar|=
menu mnuVelmora|EmergenteVelmora
mnu_ImprimirComanda|Imprimir Comanda|=ImprimirComanda
mnuCerrarMesa|Cerrar Mesa|=Cerrar
mnu_CobrarMesa|Cobrar Mesa|=Cobrar
mnu_Reservar|Reservar Mesa|=Reservar
mnu_CancelarReservar|Cancelar Reserva|=CancelarReserva
mnu_UnificarMesa|Unificar Mesa|=Unificar
mnu_CambiarMesa|Cambiar Mesa|=CambiarMesa
-mnuSepVelmora
mnuCancelar|Cancelar|=
menu mnu_Reparto|EmergenteReparto
mnu_RepartoModificarNP|Modificar Pedido|=Modificar
mnu_RepartoAnularNP|Anular Comprobante|=Anular
mnu_RepartoGenerarRM|Generar Remito|=GenerarRM
mnu_RepartoCancelar|Cancelar|=
menu MNU_CRM|MNU_CRM
MNU_CRM_Reimpresion|Reimprimir Comprobante por Pantalla|=Reimpresion
MNU_CRM_Cancelar_Click|Cancelar|=
menu MENU_EMERGENTE_CONSULTA_SALDOS|EMERGENTE_CONSULTA_SALDOS
MENU_EMERGENTE_CONSULTA_SALDOS_DETALLE_CPTES|Detalle de Comprobantes Pendientes|=ACCESO_A_COMPROBANTES
MENU_EMERGENTE_CONSULTA_CTACTE|Reporte Cuenta Corriente|=MENU_EMERGENTE_CONSULTA_CTACTE
MENU_EMERGENTE_CONSULTA_CTACTERES|Reporte Cuenta Corriente Resumido|=MENU_EMERGENTE_CONSULTA_CTACTERES
MENU_EMERGENTE_CONSULTA_CH_CARTERA|Consulta Cheques en Cartera|=ACCESO_A_CHEQUES_EN_CARTERA
-MENU_EMERGENTE_CONSULTA_SEP
MENU_EMERGENTE_CONSULTA_SALDOS_COBRANAS|Ingresar Cobranzas|=ACCESO_A_PAGOS_COBRANZAS
-MENU_EMERGENTE_CONSULTA_SEP2
MENU_EMERGENTE_CONSULTA_SALDOS_INGRESO_A_CUENTA|Ingreso a Cuenta|=ACCESO_A_CUENTA
MENU_EMERGENTE_CONSULTA_SALDOS_CRM|Ingreso a CRM del Cliente|=ACCESO_A_CRM
-MENU_SEP3_EMERGENTE_CONSULTA_SALDOS
MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL|Enviar e-Mail|=MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL
-MENU_SEP3_EMERGENTE_CONSULTA_SALDOS23
MENU_EMERGENTE_CONSULTA_SALDOS_CANCELAR|Cancelar|=
menu MNU_EMERGENTE_COBRANZAS_GLOBALES|EMERGENTE_COBRANZAS_GLOBALES
MNU_EMERGENTE_COBRANZAS_GLOBALES_AGREGAR_CUOTAS|Incrementar Cuotas|=INCREMENTAR_CUOTAS
MNU_EMERGENTE_COBRANZAS_GLOBALES_ANULAR|Anular Comprobante|=CobGlobales_Anular
-MNU_EMERGENTE_COBRANZAS_GLOBALES_sep1
MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES|Aplicar Cobranzas Anteriores / Pagos Parciales (CB)|=CobGlobales_AplicaAnteriores
MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES_CBFP|Aplicar Cobranzas Anteriores / Pagos Parciales (CBFP)|=CobGlobales_AplicaAnterioresCBFP
-MNU_EMERGENTE_COBRANZAS_GLOBALES_sep2
MNU_EMERGENTE_COBRANZAS_GLOBALES_CONSULTA_CLIENTE|Consulta Cliente|=CobGlobales_ConsultaCliente
-MNU_EMERGENTE_COBRANZAS_GLOBALES_sep3
MNU_ConsultaPlanDePagos|Consulta Plan De Pagos|=CONSULTA_PLAN_DE_PAGOS
MNU_CobranzasGlobalesConsultaCancelacionCuotas|Consulta Cancelación |=CONSULTA_CANCELACION
MNU_EMERGENTE_COBRANZAS_GLOBALES_Cancelar|Cancelar|~
menu MNU_EMERGENTE_COMANDA_RESERVAS|EMERGENTE_COMANDA_RESERVAS
Mnu_Confirmada|Confirmada|=Confirmada
Mnu_Cancelada|Cancelada|=Cancelada
Mnu_AsignarMesa|Asginar Mesa|=AsignarMesa
)";

FrmMenus::Muestra& muestra()
{
    static FrmMenus::Muestra m = [](QMenu* menu) { return menu->exec(QCursor::pos()); };
    return m;
}

} // namespace

FrmMenus& FrmMenus::instancia()
{
    static FrmMenus* holder = new FrmMenus();
    return *holder;
}

FrmMenus::FrmMenus() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("FrmMenus"));
    Construye();
    PRespuesta.clear();
}

FrmMenus::~FrmMenus() = default;

FrmMenus::Muestra FrmMenus::fijaMuestra(Muestra nueva)
{
    return std::exchange(muestra(), std::move(nueva));
}

void FrmMenus::Salir()
{
    hide();
}

void FrmMenus::Construye()
{
    QMenu* actual = nullptr;
    QMenu* padre = nullptr;  // the top-level menu while a sub-menu is open
    for (const QString& linea : QString::fromUtf8(kMenus).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (linea.startsWith(QLatin1String("menu "))) {
            const QStringList partes = linea.mid(5).split(QLatin1Char('|'));
            actual = new QMenu(partes.value(1), this);
            actual->setObjectName(partes.value(0));
            menus_.append(actual);
            padre = nullptr;
            continue;
        }
        if (linea == QLatin1String("<")) {
            actual = padre;
            padre = nullptr;
            continue;
        }
        const QStringList partes = linea.split(QLatin1Char('|'));
        const QString nombre = partes.value(0);
        if (nombre.startsWith(QLatin1Char('-'))) {
            QAction* separador = actual->addSeparator();
            separador->setObjectName(nombre.mid(1));
            separador->setVisible(!partes.value(1).contains(QLatin1Char('H')));
            continue;
        }
        const QString clic = partes.value(2);
        const QString marcas = partes.value(3);
        if (clic == QLatin1String(">")) {
            QMenu* sub = actual->addMenu(partes.value(1));
            sub->setObjectName(nombre);
            sub->menuAction()->setObjectName(nombre);
            padre = actual;
            actual = sub;
            continue;
        }
        QAction* item = actual->addAction(partes.value(1));
        item->setObjectName(nombre);
        item->setVisible(!marcas.contains(QLatin1Char('H')));
        if (marcas.contains(QLatin1Char('T'))) {
            item->setCheckable(true);
            item->setChecked(true);
        }
        if (clic.startsWith(QLatin1Char('#'))) {
            item->setProperty("Index", 0);
            item->setProperty("Tag", QString());
            item->setProperty("PorTitulo", clic == QLatin1String("#cap"));
        } else if (clic.startsWith(QLatin1Char('='))) {
            item->setProperty("Palabra", clic.mid(1));
        }
        item->setProperty("Salir", marcas.contains(QLatin1Char('S')));
        connect(item, &QAction::triggered, this, [this, item] {
            const QVariant palabra = item->property("Palabra");
            if (item->isCheckable())
                item->setChecked(true);
            if (palabra.isValid())
                PRespuesta = palabra.toString();
            else if (item->property("Index").isValid())
                PRespuesta = item->property("PorTitulo").toBool() ? item->text().trimmed()
                                                                  : item->property("Tag").toString();
            if (item->property("Salir").toBool())
                Salir();
        });
    }
    mnu_Reparto = Menu(QStringLiteral("mnu_Reparto"));
    mnu_RepartoModificarNP = Item(QStringLiteral("mnu_RepartoModificarNP"));
    mnu_RepartoAnularNP = Item(QStringLiteral("mnu_RepartoAnularNP"));
    mnu_RepartoGenerarRM = Item(QStringLiteral("mnu_RepartoGenerarRM"));
    mnu_RepartoCancelar = Item(QStringLiteral("mnu_RepartoCancelar"));
}

QStringList FrmMenus::Menus() const
{
    QStringList nombres;
    for (const QMenu* m : menus_)
        nombres << m->objectName();
    return nombres;
}

QMenu* FrmMenus::Menu(const QString& nombre) const
{
    for (QMenu* m : menus_)
        if (m->objectName() == nombre)
            return m;
    return nullptr;
}

QList<QAction*> FrmMenus::Items(const QString& menu) const
{
    QList<QAction*> items;
    std::function<void(const QMenu*)> recorre = [&](const QMenu* m) {
        for (QAction* a : m->actions()) {
            items << a;
            if (a->menu())
                recorre(a->menu());
        }
    };
    if (const QMenu* m = Menu(menu))
        recorre(m);
    return items;
}

QAction* FrmMenus::Item(const QString& nombre) const
{
    for (const QMenu* m : menus_)
        for (QAction* a : Items(m->objectName()))
            if (a->objectName() == nombre && a->property("Index").toInt() == 0)
                return a;
    return nullptr;
}

QAction* FrmMenus::Elemento(const QString& arreglo, int Index) const
{
    for (const QMenu* m : menus_)
        for (QAction* a : Items(m->objectName()))
            if (a->objectName() == arreglo && a->property("Index").isValid() && a->property("Index").toInt() == Index)
                return a;
    return nullptr;
}

QAction* FrmMenus::CargaElemento(const QString& arreglo, int Index)
{
    QAction* primero = Elemento(arreglo, 0);
    if (!primero || Elemento(arreglo, Index))
        return nullptr;
    QMenu* menu = nullptr;
    for (QObject* o : primero->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            menu = m;
    if (!menu)
        return nullptr;
    QAction* ultimo = primero;
    for (QAction* a : menu->actions())
        if (a->objectName() == arreglo)
            ultimo = a;
    QAction* nuevo = new QAction(primero->text(), menu);
    const QList<QAction*> acciones = menu->actions();
    const qsizetype despues = acciones.indexOf(ultimo) + 1;
    menu->insertAction(despues < acciones.size() ? acciones.at(despues) : nullptr, nuevo);
    nuevo->setObjectName(arreglo);
    nuevo->setProperty("Index", Index);
    nuevo->setProperty("Tag", QString());
    nuevo->setProperty("PorTitulo", primero->property("PorTitulo"));
    nuevo->setProperty("Salir", primero->property("Salir"));
    connect(nuevo, &QAction::triggered, this, [this, nuevo] {
        PRespuesta = nuevo->property("PorTitulo").toBool() ? nuevo->text().trimmed() : nuevo->property("Tag").toString();
        if (nuevo->property("Salir").toBool())
            Salir();
    });
    return nuevo;
}

void FrmMenus::PopupMenu(QMenu* menu)
{
    muestra()(menu);
}
