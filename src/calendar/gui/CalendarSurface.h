#pragma once

// The calendar's drawing surface PIC: keeps its picture while covered and
// reports mouse presses in twips.

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

namespace quorvan::calendar {

// A day cell as assistive tools see it.
struct SurfaceCell {
    QRect rect;     // pixels of the surface
    QString name;   // "Montag, 4. März 2024, Feiertag Ostermontag"
    bool selected = false;
};

class CalendarSurface : public QWidget {
    Q_OBJECT
public:
    explicit CalendarSurface(QWidget* parent = nullptr);

    // The picture to show (drawn by the window).
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Counts the pictures shown, so that assistive tools know when the cells changed.
    quint64 generation() const { return generation_; }

    // The day cells, asked for when an assistive tool looks at the surface.
    void setCellSource(std::function<std::vector<SurfaceCell>()> source) { cellSource_ = std::move(source); }
    std::vector<SurfaceCell> cells() const { return cellSource_ ? cellSource_() : std::vector<SurfaceCell>{}; }

Q_SIGNALS:
    // A mouse button went down at the point (twips from the surface's corner).
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPointF twips, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QImage picture_;
    quint64 generation_ = 0;
    std::function<std::vector<SurfaceCell>()> cellSource_;
};

}  // namespace quorvan::calendar
