#pragma once
// The scripted message service every test runs with: it records each message
// box (text, style, title) and dialog, answers from queues the test fills,
// and fails the test on a message nobody queued or an answer left unused.
// Each dialog ends the program's action under way, as one on screen does
// (ado::AccionEnCurso; message boxes end it in vb::MsgBox).

#include "platform/ui/mensajes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

class MensajesGuionados : public ui::ServicioMensajes {
public:
    struct Visto {
        QString texto;
        int estilo = 0;
        QString titulo;
    };

    // The instance the test main installs for every test.
    static MensajesGuionados& instancia();

    // Queues the answer of the next message box.
    void responde(int respuesta);
    // Expects `cantidad` more message boxes, each answered with `respuesta`.
    void esperaMensajes(int cantidad, int respuesta = vb::vbOK);
    // Queues the answer of the next input box (nothing: cancelled).
    void respondeEntrada(std::optional<QString> texto);
    // Queues the answer of the next file-open or file-save dialog.
    void respondeArchivo(std::optional<QString> ruta);
    // Queues the answer of the next printer dialog.
    void respondeImpresora(std::optional<ui::DialogoImpresora> eleccion);
    // Queues the answer of the next folder dialog.
    void respondeCarpeta(std::optional<QString> carpeta);

    // Every message box shown since the test began, in order.
    const QList<Visto>& mensajes() const { return mensajes_; }
    QStringList textos() const;
    // Every other dialog asked for: "Entrada: prompt", "Abrir: title"...
    const QStringList& dialogos() const { return dialogos_; }
    // The last file dialog asked for.
    const ui::DialogoArchivo& ultimoDialogoArchivo() const { return ultimoArchivo_; }

    // Fails the current test for every queued answer nobody used.
    void verificaSinPendientes();
    // Forgets messages and queued answers.
    void reinicia();

    // From now on a message box that shows the text of a rule of the
    // database's tables (a constraint's name or words: "UNIQUE constraint
    // failed", "Violation of PRIMARY KEY constraint"...) or the database's
    // or the system's words for a held lock, a full disk or a database it
    // may not write ("database is locked", "No space left on device",
    // "attempt to write a readonly database"...) fails the test that shows it,
    // whichever service derived from this one records it.
    static void vetaTextosDeLaBase(bool vetados);
    static bool TextoDeLaBase(const QString& texto);

    // Records the box (checking its text), then answers it.
    int Mensaje(const QString& texto, int estilo, const QString& titulo) final;
    std::optional<QString> Entrada(const QString& prompt, const QString& titulo,
                                   const QString& defecto) override;
    std::optional<QString> AbrirArchivo(const ui::DialogoArchivo& dialogo) override;
    std::optional<QString> GuardarArchivo(const ui::DialogoArchivo& dialogo) override;
    std::optional<ui::DialogoImpresora> EligeImpresora(const ui::DialogoImpresora& inicial) override;
    std::optional<QString> EligeCarpeta(const QString& titulo, const QString& inicial) override;

protected:
    // The answer of a box already recorded: the next queued one.
    virtual int Responde(const QString& texto, int estilo, const QString& titulo);

private:
    std::optional<QString> archivo(const char* tipo, const ui::DialogoArchivo& dialogo);

    QList<Visto> mensajes_;
    QStringList dialogos_;
    ui::DialogoArchivo ultimoArchivo_;
    std::deque<int> respuestas_;
    std::deque<std::optional<QString>> entradas_;
    std::deque<std::optional<QString>> archivos_;
    std::deque<std::optional<ui::DialogoImpresora>> impresoras_;
    std::deque<std::optional<QString>> carpetas_;
};
