#pragma once
// Pictures on the article windows: a picture (a Qt image whose natural size
// is its pixel size at 15 twips a pixel), the hidden image control that holds
// one, the picture box they are drawn into, and Escalar_Imagen, which draws
// the one fitted and centred into the other.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>
#include <optional>

inline constexpr int kTwipsPorPixel = 15;

// Loads a picture file. An empty path gives an empty picture; error 53 for
// a missing file, 75 for a folder, 481 for a file that is no picture.
QImage CargaImagen(const QString& ruta);

// The hidden image control: holds one picture, shows nothing.
class ImagenOculta : public QObject {
    Q_OBJECT
public:
    explicit ImagenOculta(QObject* parent = nullptr) : QObject(parent) {}
    const QImage& Picture() const { return picture_; }
    void Picture(const QImage& picture) { picture_ = picture; }
    // The natural size in twips.
    float AnchoNatural() const { return float(picture_.width()) * kTwipsPorPixel; }
    float AltoNatural() const { return float(picture_.height()) * kTwipsPorPixel; }
    // The tool tip the control would show (the picture's file, or why none).
    const QString& ToolTipText() const { return toolTip_; }
    void ToolTipText(const QString& texto) { toolTip_ = texto; }

private:
    QImage picture_;
    QString toolTip_;
};

// A picture box without a border: it keeps what is drawn on it (cleared to
// its background colour, pictures painted in twips) and shows it.
class CajaImagen : public QWidget {
    Q_OBJECT
public:
    explicit CajaImagen(QWidget* parent = nullptr);

    QColor BackColor() const { return fondo_; }
    void BackColor(const QColor& color);
    // Outer size and place, in twips.
    float Width() const { return ancho_; }
    float Height() const { return alto_; }
    void Move(float Left, float Top, float Width, float Height);

    // Clears the drawing to the background colour.
    void Cls();
    // Paints the whole picture stretched to the given place and size (twips).
    void PaintPicture(const QImage& picture, float X, float Y, float Width, float Height);

    // What the box shows, and where the last picture was painted since the
    // last clearing (twips; nothing when none was).
    const QImage& Superficie() const { return superficie_; }
    std::optional<QRectF> UltimaPintura() const { return ultima_; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QColor fondo_ = Qt::white;
    float ancho_ = 0;
    float alto_ = 0;
    QImage superficie_;
    std::optional<QRectF> ultima_;
};

// Draws the picture of `Imagen` into `Destino`: cleared, then the picture
// fitted into the box's outer size and centred. An empty picture leaves the
// box as it was.
void Escalar_Imagen(ImagenOculta& Imagen, CajaImagen& Destino);
