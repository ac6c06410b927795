// A document another workstation annuls while the save runs goes on no
// trip.

#include "support/mensajes_guionados.h"
#include "prueba_ventana.h"

#include "antes_del_cambio.h"
#include "invariantes_viaje.h"
#include "trips/lista_documentos.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;


// The data layer that notes the document whose closing log row the save
// writes first; another workstation (a connection of its own) works before
// the save's next document begins (AntesDelCambio).
class OtraEstacion : public DB_Dll {
public:
    QString primero;

protected:
    void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS) override
    {
        static const QRegularExpression cierre(QStringLiteral("V_MV_CPTEACCIONES.*VALUES \\('([^']*)','([^']*)'.*'Asignado A "),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = cierre.match(texto);
        if (m.hasMatch() && primero.isEmpty()) {
            primero = m.captured(1).trimmed() + QLatin1Char('\t') + m.captured(2).trimmed();
        }
        DB_Dll::EjecutaEnConexion(texto, registros, LRCS);
    }
};

class AnuladoDuranteLaGrabacion : public VentanaConOtraEstacion<OtraEstacion> {};

// Another workstation annuls the ticked documents the save has not reached
// yet, after its first document. An annulled document goes on no trip: it
// stays as it was (IDREPARTO -1), without link, hand-over or stock of the
// trip.
TEST_F(AnuladoDuranteLaGrabacion, UnDocumentoAnuladoPorOtraEstacionDuranteLaGrabacionNoEntraAlViaje)
{
    frmReparto& v = NuevoConEnteros(QStringLiteral("50"), 4);
    const auto marcados = Marcados(v);
    ASSERT_EQ(marcados.size(), 4u);
    QStringList anulados;
    AntesDelCambio otra(2, [&] {
        for (const Marcado& m : marcados)
            if (m.tc + QLatin1Char('\t') + m.id != estacion_->primero) {
                base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                                   .arg(m.tc, m.id));
                anulados << m.tc + QLatin1Char('\t') + m.id;
            }
    });
    MensajesGuionados::instancia().esperaMensajes(1);
    v.GrabarViaje(true);
    ASSERT_FALSE(estacion_->primero.isEmpty());
    ASSERT_EQ(anulados.size(), 3);
    const QString viaje = v.ClaveViaje();
    // The operator is told which ones stayed off the trip, and why.
    ASSERT_FALSE(MensajesGuionados::instancia().mensajes().isEmpty());
    const QString aviso = MensajesGuionados::instancia().mensajes().last().texto;
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("El viaje %1 quedo grabado con 1 de 4 comprobantes.\r\n"
                                                "Los siguientes comprobantes no fueron asignados al viaje %1")
                                     .arg(viaje)))
        << aviso.toStdString();
    EXPECT_EQ(aviso.count(QStringLiteral("(anulado)")), 3) << aviso.toStdString();
    for (const QString& d : anulados) {
        SCOPED_TRACE(d.toStdString());
        const QString tc = d.section(QLatin1Char('\t'), 0, 0), id = d.section(QLatin1Char('\t'), 1, 1);
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                                   .arg(tc, id))
                      .toString(),
                  QStringLiteral("-1"));
        EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%1' "
                                                "AND IDCOMPROBANTE_ORIGEN = '%2'")
                                     .arg(tc, id)),
                  0);
        EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = '%1' AND IdComprobante = '%2' "
                                                "AND ControladoPor = 'VJ %3'")
                                     .arg(tc, id, viaje)),
                  0);
    }
}

} // namespace
