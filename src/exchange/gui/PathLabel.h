#pragma once

// A label showing a file's path: the whole path when there is room, otherwise
// shortened in the middle; the whole path is its tool tip. It never widens its
// window.

#include <QLabel>

namespace quorvan::exchange {

class PathLabel : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(QWidget* parent = nullptr);

    void setPath(const QString& path);
    const QString& path() const { return path_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void elide();

    QString path_;
};

}  // namespace quorvan::exchange
