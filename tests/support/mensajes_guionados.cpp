#include "support/mensajes_guionados.h"

#include "platform/ado/avisos.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

MensajesGuionados& MensajesGuionados::instancia()
{
    static MensajesGuionados m;
    return m;
}

void MensajesGuionados::responde(int respuesta)
{
    respuestas_.push_back(respuesta);
}

void MensajesGuionados::esperaMensajes(int cantidad, int respuesta)
{
    for (int i = 0; i < cantidad; ++i)
        respuestas_.push_back(respuesta);
}

void MensajesGuionados::respondeEntrada(std::optional<QString> texto)
{
    entradas_.push_back(std::move(texto));
}

void MensajesGuionados::respondeArchivo(std::optional<QString> ruta)
{
    archivos_.push_back(std::move(ruta));
}

void MensajesGuionados::respondeImpresora(std::optional<ui::DialogoImpresora> eleccion)
{
    impresoras_.push_back(std::move(eleccion));
}

void MensajesGuionados::respondeCarpeta(std::optional<QString> carpeta)
{
    carpetas_.push_back(std::move(carpeta));
}

QStringList MensajesGuionados::textos() const
{
    QStringList r;
    for (const auto& m : mensajes_)
        r << m.texto;
    return r;
}

void MensajesGuionados::verificaSinPendientes()
{
    if (!respuestas_.empty())
        ADD_FAILURE() << respuestas_.size() << " respuesta(s) de mensaje sin usar";
    if (!entradas_.empty())
        ADD_FAILURE() << entradas_.size() << " respuesta(s) de InputBox sin usar";
    if (!archivos_.empty())
        ADD_FAILURE() << archivos_.size() << " respuesta(s) de dialogo de archivo sin usar";
    if (!impresoras_.empty())
        ADD_FAILURE() << impresoras_.size() << " respuesta(s) de dialogo de impresora sin usar";
    if (!carpetas_.empty())
        ADD_FAILURE() << carpetas_.size() << " respuesta(s) de dialogo de carpeta sin usar";
}

void MensajesGuionados::reinicia()
{
    mensajes_.clear();
    dialogos_.clear();
    ultimoArchivo_ = {};
    respuestas_.clear();
    entradas_.clear();
    archivos_.clear();
    impresoras_.clear();
    carpetas_.clear();
}

namespace {

bool& vetados()
{
    static bool v = false;
    return v;
}

} // namespace

void MensajesGuionados::vetaTextosDeLaBase(bool vetados_)
{
    vetados() = vetados_;
}

bool MensajesGuionados::TextoDeLaBase(const QString& texto)
{
    // SQLite's and SQL Server's words for a broken rule of a table (a value
    // its column's type refuses among them), and SQLite's and the system's
    // for a held lock, a full disk or a database it may not write.
    static const QRegularExpression reglas(
        QStringLiteral("constraint failed|violation of .*constraint|conflicted with the .*constraint|duplicate key"
                       "|cannot insert the value null|would be truncated|conversion failed when converting"
                       "|error converting data type|arithmetic overflow error converting"
                       "|database is locked|database table is locked"
                       "|database or disk is full|no space left on device|disk quota exceeded"
                       "|readonly database|read-only file system"),
        QRegularExpression::CaseInsensitiveOption);
    return reglas.match(texto).hasMatch();
}

int MensajesGuionados::Mensaje(const QString& texto, int estilo, const QString& titulo)
{
    mensajes_.append({texto, estilo, titulo});
    if (vetados() && TextoDeLaBase(texto + QLatin1Char('\n') + titulo))
        ADD_FAILURE() << "Texto de la base de datos en un mensaje: \"" << texto.toStdString() << "\" (titulo \""
                      << titulo.toStdString() << "\")";
    return Responde(texto, estilo, titulo);
}

int MensajesGuionados::Responde(const QString& texto, int estilo, const QString& titulo)
{
    if (respuestas_.empty()) {
        ADD_FAILURE() << "Mensaje inesperado: \"" << texto.toStdString() << "\" (estilo " << estilo
                      << ", titulo \"" << titulo.toStdString() << "\")";
        return ui::RespuestaPorDefecto(estilo);
    }
    const int r = respuestas_.front();
    respuestas_.pop_front();
    return r;
}

namespace {

template <typename T>
std::optional<T> siguiente(std::deque<std::optional<T>>& cola, const QString& pedido)
{
    // A dialog on screen waits for the operator: the action under way ends
    // (message boxes end it in vb::MsgBox).
    ado::TerminaAccion();
    if (cola.empty()) {
        ADD_FAILURE() << "Dialogo inesperado: " << pedido.toStdString();
        return std::nullopt;
    }
    const bool hay = cola.front().has_value();
    T valor = hay ? *cola.front() : T();
    cola.pop_front();
    if (!hay)
        return std::nullopt;
    return valor;
}

} // namespace

std::optional<QString> MensajesGuionados::Entrada(const QString& prompt, const QString&,
                                                  const QString&)
{
    const QString pedido = QStringLiteral("Entrada: ") + prompt;
    dialogos_ << pedido;
    return siguiente(entradas_, pedido);
}

std::optional<QString> MensajesGuionados::archivo(const char* tipo, const ui::DialogoArchivo& dialogo)
{
    const QString pedido = QString::fromLatin1(tipo) + QStringLiteral(": ") + dialogo.titulo;
    dialogos_ << pedido;
    ultimoArchivo_ = dialogo;
    return siguiente(archivos_, pedido);
}

std::optional<QString> MensajesGuionados::AbrirArchivo(const ui::DialogoArchivo& dialogo)
{
    return archivo("Abrir", dialogo);
}

std::optional<QString> MensajesGuionados::GuardarArchivo(const ui::DialogoArchivo& dialogo)
{
    return archivo("Guardar", dialogo);
}

std::optional<ui::DialogoImpresora> MensajesGuionados::EligeImpresora(const ui::DialogoImpresora&)
{
    const QString pedido = QStringLiteral("Impresora");
    dialogos_ << pedido;
    return siguiente(impresoras_, pedido);
}

std::optional<QString> MensajesGuionados::EligeCarpeta(const QString& titulo, const QString&)
{
    const QString pedido = QStringLiteral("Carpeta: ") + titulo;
    dialogos_ << pedido;
    return siguiente(carpetas_, pedido);
}
