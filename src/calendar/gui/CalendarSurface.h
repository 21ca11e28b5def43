#pragma once

// The calendar's drawing surface PIC: keeps its picture while covered and
// reports mouse presses in twips.

#include <QImage>
#include <QWidget>

namespace quorvan::calendar {

class CalendarSurface : public QWidget {
    Q_OBJECT
public:
    explicit CalendarSurface(QWidget* parent = nullptr);

    // The picture to show (drawn by the window).
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

Q_SIGNALS:
    // A mouse button went down at the point (twips from the surface's corner).
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPointF twips, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QImage picture_;
};

}  // namespace quorvan::calendar
