#pragma once

// The absence dialog's preview of the mark an absence record gets in the class
// register, drawn by the register's own routine (drawAbsenceMark).

#include "calendar/AbsenceMark.h"

#include <QWidget>

namespace quorvan::calendar {

// Picture1: the 1000 x 1000 twips mark preview.
class MarkPreview : public QWidget {
public:
    explicit MarkPreview(QWidget* parent);
    void setMark(const AbsenceMark& mark);
    const AbsenceMark& mark() const { return mark_; }
    static constexpr int kSideTwips = 1000;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AbsenceMark mark_;
};

}  // namespace quorvan::calendar
