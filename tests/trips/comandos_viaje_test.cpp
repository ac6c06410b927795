// The load guide's commands on the demo database, each run as the operator
// runs it (keys, buttons, the scan box), each followed by every trip
// invariant checked over all rows and the screen compared with the
// database: a closed trip takes no document, a failed print leaves nothing
// to save twice, "Pendiente", a scan and "Borrar" leave the figures right,
// "Mover" takes "No" for an answer.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "platform/reportes/dll_print.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"
#include "invariantes_viaje.h"
#include "otra_estacion.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kViaje1 = QStringLiteral("000100000001X");
const QString kFinalizado = QStringLiteral("El reparto informado se encuentra finalizado, no podrá realizar "
                                           "modificaciones sobre él.");
const QString kAnulado = QStringLiteral("El reparto informado se encuentra anulado, no podrá realizar "
                                        "modificaciones sobre él.");

// ---------------------------------------------------------------- the rows
// Documents' states, links and trips, read plainly.

QStringList Campos(const QString& fila) { return fila.split(QLatin1Char('\t')); }

QString Clave(const QString& tc, const QString& id, const QString& complemento)
{
    return tc.trimmed().toUpper() + QLatin1Char(' ') + id.trimmed() + QLatin1Char(' ')
           + QString::number(complemento.trimmed().toInt());
}

struct Enlace {
    QString viaje;
    QString documento;  // Clave()
    QString tc, id;
    QString complemento;
};

struct Filas {
    QMap<QString, int> reparto;  // document (Clave) -> IDREPARTO
    QList<Enlace> enlaces;
    QMap<QString, bool> anulado;  // trip -> annulled

    explicit Filas(BasePrueba& base)
    {
        for (const QString& f : base.filas(QStringLiteral("SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDREPARTO FROM V_MV_CPTE"))) {
            const QStringList c = Campos(f);
            reparto.insert(Clave(c[0], c[1], c[2]), c[3].toInt());
        }
        for (const QString& f : base.filas(QStringLiteral("SELECT IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                                                          "ISNULL(IDCOMPLEMENTO_ORIGEN, '0') FROM MV_APLICACION WHERE "
                                                          "TC = 'VJ'"))) {
            const QStringList c = Campos(f);
            enlaces.append({c[0].trimmed(), Clave(c[1], c[2], c[3]), c[1].trimmed().toUpper(), c[2].trimmed(),
                            QString::number(c[3].trimmed().toInt())});
        }
        for (const QString& f : base.filas(QStringLiteral("SELECT IDCOMPROBANTE, ISNULL(ANULADO, 0) FROM MV_VIAJES WHERE "
                                                          "TC = 'VJ'"))) {
            const QStringList c = Campos(f);
            anulado.insert(c[0].trimmed(), c[1].trimmed() != QLatin1String("0"));
        }
    }

    bool Vivo(const QString& viaje) const { return anulado.contains(viaje) && !anulado.value(viaje); }
    QList<Enlace> De(const QString& viaje) const
    {
        QList<Enlace> suyos;
        for (const Enlace& e : enlaces)
            if (e.viaje == viaje)
                suyos << e;
        return suyos;
    }
};

// The rows of the stored trip on screen against its links (the invariants
// compare the counters; this, what is listed).
QStringList ListaDistinta(frmReparto& v, BasePrueba& base)
{
    if (!v.EsViajeExistente || v.ClaveMostrada.isEmpty())
        return {};
    const Filas f(base);
    QStringList enLista;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        const ElementoLista fila = v.ListView1->ListItems(i);
        enLista << fila.SubItems(1).trimmed().toUpper() + QLatin1Char(' ') + fila.SubItems(2).trimmed();
    }
    QStringList enlazados;
    for (const Enlace& e : f.De(v.ClaveMostrada))
        enlazados << e.tc + QLatin1Char(' ') + e.id
                         + (e.complemento == QLatin1String("0") ? QString() : QLatin1Char(' ') + e.complemento);
    enLista.sort();
    enlazados.sort();
    return enLista == enlazados ? QStringList() : QStringList{enLista.join(QLatin1Char(',')), enlazados.join(QLatin1Char(','))};
}

// Everything a trip command may write, to tell that nothing was.
QStringList Estado(BasePrueba& base)
{
    QStringList estado;
    estado << base.filas(QStringLiteral("SELECT * FROM MV_APLICACION ORDER BY ID"));
    estado << base.filas(QStringLiteral("SELECT * FROM MV_VIAJES ORDER BY ID"));
    estado << base.filas(QStringLiteral("SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDREPARTO, FECHAENTREGA, IDPALM FROM "
                                        "V_MV_CPTE ORDER BY TC, IDCOMPROBANTE, IDCOMPLEMENTO"));
    estado << base.filas(QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Secuencia, ControladoPor FROM V_MV_STOCK "
                                        "ORDER BY TC, IdComprobante, IdComplemento, Secuencia"));
    estado << base.filas(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK"));
    estado << base.filas(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES"));
    estado << base.filas(QStringLiteral("SELECT COUNT(*) FROM V_MV_RESERVAS"));
    return estado;
}

class ComandosViaje : public PruebaGrabacion {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) {
            consultas_ << w.sql;
            // Loaded as its showing loads it: the room its first column
            // leaves around the value chosen, in the list's own font.
            w.Carga();
            const QHeaderView* h = w.ListView1->header();
            sobrante_ << (h->count() > 0 ? h->sectionSize(0) : 0)
                             - QFontMetrics(w.ListView1->font()).horizontalAdvance(elegido_);
            w.ValorDevuelto = elegido_;
        });
        Coherente();
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        PruebaGrabacion::TearDown();
    }

    // The demo as the program keeps it, whatever the demo scripts hold:
    // every document at -2 on one live trip, every linked document at -2,
    // stock rows tied to their document's trip alone and a whole linked
    // document's goods moved, each trip's totals those of its documents.
    void Coherente()
    {
        // A complement whose document has no header row of its own is no
        // document of the pool nor of a trip.
        base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTE WHERE IDCOMPLEMENTO <> 0 AND NOT EXISTS (SELECT 1 FROM "
                                      "V_MV_CPTE D WHERE D.TC = V_MV_CPTE.TC AND D.IDCOMPROBANTE = "
                                      "V_MV_CPTE.IDCOMPROBANTE AND D.IDCOMPLEMENTO = 0)"));
        const Filas f(*base_);
        for (auto it = f.reparto.cbegin(); it != f.reparto.cend(); ++it) {
            bool enlazado = false;
            for (const Enlace& e : f.enlaces)
                enlazado = enlazado || (e.documento == it.key() && f.Vivo(e.viaje));
            if (it.value() == -2 && !enlazado) {
                const QStringList partes = it.key().split(QLatin1Char(' '));
                base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC = '%1' AND IDCOMPROBANTE = "
                                              "'%2' AND IDCOMPLEMENTO = %3")
                                   .arg(partes[0], partes[1], partes[2]));
            }
        }
        base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = '' WHERE ControladoPor LIKE 'VJ %'"));
        for (const Enlace& e : f.enlaces) {
            if (e.complemento == QLatin1String("0"))
                base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE TC = '%1' AND IDCOMPROBANTE = "
                                              "'%2' AND IDCOMPLEMENTO = 0")
                                   .arg(e.tc, e.id));
            base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = 'VJ %1' WHERE TC = '%2' AND "
                                          "IdComprobante = '%3' AND IdComplemento = %4 AND ISNULL(ControladoPor, '') = ''")
                               .arg(e.viaje, e.tc, e.id, e.complemento));
            // A whole document on a trip has had its goods moved out.
            if (e.complemento == QLatin1String("0") && e.tc != QLatin1String("NP"))
                otra_estacion::SacaMercaderia(*base_, e.tc, e.id, e.viaje);
        }
        for (auto it = f.anulado.cbegin(); it != f.anulado.cend(); ++it) {
            const QStringList totales =
                (it.value() ? QStringLiteral("0 0 0") : invariantes_viaje::TotalesDeSusDocumentos(*base_, it.key()))
                    .split(QLatin1Char(' '));
            base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET Total_kilos = %2, Total_bultos = %3, Total_m3 = %4 "
                                          "WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                               .arg(it.key(), totales.value(0), totales.value(1), totales.value(2)));
        }
        ASSERT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
    }

    // Every invariant, and the screen equal to the database.
    void Comprueba(frmReparto& v)
    {
        EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
        EXPECT_EQ(invariantes_viaje::InfraccionesPantalla(v, *base_), QStringList());
        EXPECT_EQ(ListaDistinta(v, *base_), QStringList());
        // The lists paint: every cell they show is read.
        EXPECT_FALSE(v.ListView1->grab().isNull());
    }

    // A key pressed where the focus is, as the operator presses it.
    void Tecla(frmReparto& v, Qt::Key tecla)
    {
        QWidget* foco = v.focusWidget() ? v.focusWidget() : &v;
        QTest::keyClick(foco, tecla);
    }
    // A text typed into a field and confirmed with Enter.
    void Teclea(const char* dataField, const QString& texto)
    {
        QLineEdit* campo = Campo(dataField);
        campo->setFocus();
        campo->setText(texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    frmReparto& Muestra(const QString& numero)
    {
        frmReparto& v = Carga();
        Teclea("NUMERO", numero);
        return v;
    }
    void Selecciona(frmReparto&, const QString& id)
    {
        ASSERT_TRUE(SeleccionaFila(id)) << id.toStdString();
    }
    QStringList Textos() { return MensajesGuionados::instancia().textos(); }
    // The first rows of the pool ticked as the operator clicks their boxes.
    void TildaPrimeras(frmReparto& v, int filas)
    {
        for (int i = 0; i < filas; ++i)
            v.ListView1->model()->setData(v.ListView1->model()->index(i, 0), Qt::Checked, Qt::CheckStateRole);
    }

    QString elegido_;
    QStringList consultas_;
    QList<int> sobrante_;

private:
    Lib_ClsCons3::Presentacion consulta_;
};

// ---------------------------------------------------------------- closed trips

struct CasoCerrado {
    const char* nombre;
    bool pedidos;    // "TransporteCombustibles"
    const char* numero;
    const char* codigo;
    bool finalizado;
};

void PrintTo(const CasoCerrado& c, std::ostream* os) { *os << c.nombre; }

class ViajeCerrado : public ComandosViaje, public ::testing::WithParamInterface<CasoCerrado> {};

TEST_P(ViajeCerrado, NoTomaElDocumentoLeidoNiEscribeNada)
{
    const CasoCerrado& c = GetParam();
    if (c.pedidos)
        Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    if (c.finalizado)
        MensajesGuionados::instancia().esperaMensajes(1);  // the notice when it is shown
    frmReparto& v = Muestra(QLatin1String(c.numero));
    ASSERT_TRUE(v.EsViajeExistente);
    EXPECT_FALSE(v.CmdBuscar->isEnabled());
    EXPECT_FALSE(v.CmdMover->isEnabled());
    EXPECT_FALSE(v.UtilDex1->ItemEnabled(QStringLiteral("BORRAR")));
    const QStringList antes = Estado(*base_);
    const long vistosAntes = MensajesGuionados::instancia().mensajes().size();

    MensajesGuionados::instancia().esperaMensajes(1);
    Teclea("BTC", QLatin1String(c.codigo));

    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), vistosAntes + 1);
    EXPECT_EQ(vistos.last().texto, c.finalizado ? kFinalizado : kAnulado);
    EXPECT_EQ(vistos.last().estilo, vb::vbInformation);
    EXPECT_EQ(vistos.last().titulo, QStringLiteral("Aviso al Usuario"));
    EXPECT_EQ(Estado(*base_), antes);
    Comprueba(v);

    // "Busca/Inserta" with the fields already filled says the same.
    MensajesGuionados::instancia().esperaMensajes(1);
    v.CmdBuscar_Click();
    EXPECT_EQ(Estado(*base_), antes);
    // The window stays, and closes as it should.
    v.UtilDex1_click(QStringLiteral("CERRAR"));
    EXPECT_EQ(finesDePrograma, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ViajeCerrado,
    ::testing::Values(CasoCerrado{"finalizado_remito", false, "2", "RM000100000102X", true},
                      CasoCerrado{"finalizado_factura", false, "2", "FC000100000404A", true},
                      CasoCerrado{"finalizado_con_pedidos", true, "2", "RM000100000102X", true},
                      CasoCerrado{"anulado_factura", false, "3", "FC000100000101A", false},
                      CasoCerrado{"anulado_con_pedidos", true, "3", "FC000100000101A", false}),
    [](const ::testing::TestParamInfo<CasoCerrado>& caso) { return std::string(caso.param.nombre); });

TEST_F(ComandosViaje, UnViajeFinalizadoDespuesDeMostrarseTampocoTomaElDocumento)
{
    // Another workstation finalises the trip on screen; the scan reads it
    // with its insert.
    frmReparto& v = Muestra(QStringLiteral("1"));
    base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET FECHA_FINALIZACION = '14/12/2026' WHERE IDCOMPROBANTE = '%1'")
                       .arg(kViaje1));
    const QStringList antes = Estado(*base_);
    MensajesGuionados::instancia().esperaMensajes(1);
    Teclea("BTC", QStringLiteral("FC000100000101A"));
    EXPECT_EQ(Textos(), QStringList{kFinalizado});
    EXPECT_EQ(Estado(*base_), antes);
    Comprueba(v);
}

TEST_F(ComandosViaje, UnDocumentoQueOtraEstacionPusoEnElViajeMostradoNoSeVuelveAPoner)
{
    Muestra(QStringLiteral("1"));
    // Another workstation puts FC 101A on this trip after it was shown.
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('A001', 'VJ', '0001', '00000001', "
                                  "'X', 'FC', '0001', '00000101', 'A', 125000, '%1', '000100000101A', '0')")
                       .arg(kViaje1));
    const QStringList antes = Estado(*base_);
    MensajesGuionados::instancia().esperaMensajes(1);
    Teclea("BTC", QStringLiteral("FC000100000101A"));
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("El comprobante esta en este mismo reparto ")});
    EXPECT_EQ(Estado(*base_), antes);
}

// ---------------------------------------------------------------- a failed print

TEST_F(ComandosViaje, UnaImpresionFallidaDejaElViajeGrabadoEnPantallaYOtroF2NoEscribeNada)
{
    // The report files are not where the print looks for them.
    QTemporaryDir sinReportes;
    const QString carpetaAnterior = gPrint->pPathSistema;
    gPrint->pPathSistema = sinReportes.path();
    const auto anterior = frmReparto::fijaMuestraImpresion([](FrmImpresion& d) {
        d.ChkTipo(0)->setChecked(true);
        d.OptDestino(0)->setChecked(true);
        d.CmdAceptar_Click();
    });
    frmReparto& v = Carga();
    Tecla(v, Qt::Key_F3);
    Teclea("NUMERO", QStringLiteral("50"));
    TildaPrimeras(v, 3);
    const std::vector<invariantes_viaje::Marcado> marcados = invariantes_viaje::Marcados(v);
    ASSERT_GT(marcados.size(), 1u);

    // "Omitir" (ignore) in the error dialog of the print.
    MensajesGuionados::instancia().esperaMensajes(1, vb::vbIgnore);
    Tecla(v, Qt::Key_F2);

    ASSERT_EQ(Textos().size(), 1);
    EXPECT_TRUE(Textos().first().contains(QStringLiteral("No se encuentra el reporte"))) << Textos().first().toStdString();
    const QString clave = QStringLiteral("000100000050X");
    invariantes_viaje::CompruebaEntregados(*base_, marcados, clave);
    // The window shows the saved trip, as after the scan's save: nothing
    // on it is left to save.
    EXPECT_TRUE(v.EsViajeExistente);
    EXPECT_FALSE(v.EsViajeNuevo);
    EXPECT_EQ(v.ClaveMostrada, clave);
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000050"));
    EXPECT_FALSE(v.UtilDex1->ItemEnabled(QStringLiteral("GRABAR")));
    EXPECT_TRUE(v.UtilDex1->ItemEnabled(QStringLiteral("REPORTE")));
    EXPECT_FALSE(v.GrabandoViaje);
    Comprueba(v);

    // A second F2 writes nothing; nor does the save command asked directly.
    const QStringList antes = Estado(*base_);
    Tecla(v, Qt::Key_F2);
    EXPECT_EQ(Textos().size(), 1);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(Textos().last(), QStringLiteral("Debe seleccionar al menos un Comprobante!"));
    EXPECT_EQ(Estado(*base_), antes);
    Comprueba(v);

    frmReparto::fijaMuestraImpresion(anterior);
    gPrint->pPathSistema = carpetaAnterior;
}

TEST_F(ComandosViaje, UnaImpresionQueSaleDejaLaVentanaEnUnViajeNuevo)
{
    frmReparto& v = Carga();
    Tecla(v, Qt::Key_F3);
    Teclea("NUMERO", QStringLiteral("50"));
    TildaPrimeras(v, 3);
    Tecla(v, Qt::Key_F2);

    EXPECT_TRUE(v.EsViajeNuevo);
    EXPECT_TRUE(v.ClaveMostrada.isEmpty());
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000051"));
    Comprueba(v);
}

// ---------------------------------------------------------------- figures on a stored trip

TEST_F(ComandosViaje, PendienteYUnaLecturaEnUnViajeGuardadoRecuentanSuPantalla)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    Comprueba(v);
    const long antes = v.ListView1->ListItems().Count();

    Selecciona(v, QStringLiteral("000100000090A"));
    v.CmdPendiente->click();
    EXPECT_EQ(v.ListView1->ListItems().Count(), antes - 1);
    Comprueba(v);

    Teclea("BTC", QStringLiteral("RM000100000045A"));
    EXPECT_EQ(v.ListView1->ListItems().Count(), antes);
    Comprueba(v);
    // The new row is laid out as the stored trip's rows: nothing under
    // "TC_ORIGEN" or "TOTAL", its sale condition under "Cond. Vta.".
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        const ElementoLista fila = v.ListView1->ListItems(i);
        if (fila.SubItems(2) != QStringLiteral("000100000045A"))
            continue;
        EXPECT_EQ(fila.SubItems(14), QString());
        EXPECT_EQ(fila.SubItems(15), QString());
        EXPECT_EQ(fila.SubItems(16), QString());
        EXPECT_EQ(fila.SubItems(17),
                  base_->valor(QStringLiteral("SELECT V.Descripcion FROM V_MV_CPTE C INNER JOIN V_TA_Cpra_Vta V ON "
                                              "V.idcond_cpra_vta = C.IDCOND_CPRA_VTA WHERE C.TC = 'RM' AND "
                                              "C.IDCOMPROBANTE = '000100000045A'"))
                      .toString());
    }
}

TEST_F(ComandosViaje, BorrarDejaElViajeSinDocumentosNiTotalesYLasZonasAlDia)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    MensajesGuionados::instancia().responde(vb::vbYes);
    Tecla(v, Qt::Key_F10);

    EXPECT_EQ(Textos(), QStringList{QStringLiteral("Confirma la baja de este Viaje?")});
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT ANULADO, Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES WHERE "
                                          "IDCOMPROBANTE = '%1'")
                               .arg(kViaje1)),
              QStringList{QStringLiteral("1\t0\t0\t0")});
    Comprueba(v);

    // Shown again, the annulled trip takes nothing.
    Teclea("NUMERO", QStringLiteral("1"));
    EXPECT_EQ(v.LblAnulado->text(), QStringLiteral("Anulado"));
    EXPECT_FALSE(v.UtilDex1->ItemEnabled(QStringLiteral("BORRAR")));
    Comprueba(v);
}

TEST_F(ComandosViaje, UnViajeSinVehiculoNoConservaElDelViajeAnterior)
{
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                  "Total_bultos, Total_m3) VALUES ('VJ', '000100000007X', '2026-12-14', '', 0, 0, 0, 0)"));
    frmReparto& v = Muestra(QStringLiteral("1"));
    EXPECT_EQ(v.LblDescVehiculo->text(), QStringLiteral("AB123CD"));
    Teclea("NUMERO", QStringLiteral("7"));
    EXPECT_EQ(v.LblDescVehiculo->text(), QStringLiteral("..."));
    // No capacity either: the invariants read it against the database.
    Comprueba(v);
}

// ---------------------------------------------------------------- move

TEST_F(ComandosViaje, MoverRespondidoNoNoCambiaNadaNiDejaElViaje)
{
    const QString seis = QStringLiteral("000100000006X");
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, chofer, ANULADO, "
                                  "Total_kilos, Total_bultos, Total_m3) VALUES ('VJ', '%1', '2026-12-14', 'AB123CD', "
                                  "'   1', 0, 0, 0, 0)")
                       .arg(seis));
    struct Caso {
        int respuesta;
        QString mostrado;
    };
    for (const Caso& c : {Caso{vb::vbNo, kViaje1}, Caso{vb::vbYes, seis}}) {
        SCOPED_TRACE(c.respuesta);
        MensajesGuionados::instancia().reinicia();
        consultas_.clear();
        sobrante_.clear();
        frmReparto& v = Muestra(QStringLiteral("1"));
        Selecciona(v, QStringLiteral("000100000090A"));
        const QStringList antes = Estado(*base_);
        elegido_ = seis;
        MensajesGuionados::instancia().responde(c.respuesta);
        v.CmdMover->click();

        // One question, about the trip on screen; nothing more.
        EXPECT_EQ(Textos(), QStringList{QStringLiteral("Confirma quitar del reparto el comprobante \r\n000100000090A")});
        // The destinations are the other open trips, each number whole.
        ASSERT_EQ(consultas_.size(), 1);
        EXPECT_TRUE(consultas_[0].endsWith(QStringLiteral(" and IDCOMPROBANTE <> '000100000001X'")));
        ASSERT_EQ(sobrante_.size(), 1);
        EXPECT_GE(sobrante_[0], 0);
        EXPECT_EQ(v.ClaveMostrada, c.mostrado);
        EXPECT_EQ(v.ClaveViaje(), c.mostrado);
        if (c.respuesta == vb::vbNo) {
            EXPECT_EQ(Estado(*base_), antes);
            QStringList filas;
            for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
                filas << v.ListView1->ListItems(i).SubItems(2);
            EXPECT_TRUE(filas.contains(QStringLiteral("000100000090A")));
        } else {
            EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                                  "IDCOMPROBANTE_ORIGEN = '000100000090A'")),
                      QStringList{seis});
        }
        Comprueba(v);
        ventana_.reset();
    }
}

// ---------------------------------------------------------------- a scan into a new trip

TEST_F(ComandosViaje, UnDocumentoDelPozoLeidoEnUnViajeNuevoSeGrabaConElSinAvisoDeError)
{
    frmReparto& v = Carga();
    Tecla(v, Qt::Key_F3);
    Teclea("NUMERO", QStringLiteral("50"));
    TildaPrimeras(v, 3);
    const std::vector<invariantes_viaje::Marcado> marcados = invariantes_viaje::Marcados(v);
    ASSERT_FALSE(marcados.empty());
    Teclea("BTC", marcados.front().tc + marcados.front().id);

    EXPECT_EQ(Textos(), QStringList());
    invariantes_viaje::CompruebaEntregados(*base_, marcados, QStringLiteral("000100000050X"));
    EXPECT_EQ(v.ClaveMostrada, QStringLiteral("000100000050X"));
    Comprueba(v);
}

// ---------------------------------------------------------------- F5 in "Chofer"

TEST_F(ComandosViaje, F5EnElChoferAlcanzadoConEnterAbreSuConsulta)
{
    frmReparto& v = Carga();
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    Tecla(v, Qt::Key_F3);
    Campo("LETRA")->setFocus();
    Tecla(v, Qt::Key_Return);
    ASSERT_EQ(v.focusWidget(), Campo("CHOFER"));
    EXPECT_TRUE(v.UtilDex1->ItemEnabled(QStringLiteral("CONSULTAR")));

    elegido_ = QStringLiteral("2");
    Tecla(v, Qt::Key_F5);
    EXPECT_EQ(consultas_, QStringList{QStringLiteral("SELECT CODIGO, APELLIDO,NOMBRES, VEHICULO FROM MA_CHOFERES "
                                                     "ORDER BY APELLIDO, NOMBRES")});
    EXPECT_EQ(Campo("CHOFER")->text(), QStringLiteral("2"));
    // Enter into a field without a lookup leaves "CONSULTAR" off.
    Campo("Fecha")->setFocus();
    Tecla(v, Qt::Key_Return);
    EXPECT_EQ(v.focusWidget(), Campo("PRECINTO"));
    EXPECT_FALSE(v.UtilDex1->ItemEnabled(QStringLiteral("CONSULTAR")));
}

} // namespace
