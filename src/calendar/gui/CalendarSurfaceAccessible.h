#pragma once

// The calendar surface for assistive tools: a list whose items are the shown
// days with their names, holidays, marks and selection.

#include <QAccessibleWidget>

#include <vector>

namespace quorvan::calendar {

class CalendarSurface;

class CalendarSurfaceAccessible : public QAccessibleWidget {
public:
    explicit CalendarSurfaceAccessible(CalendarSurface* surface);
    ~CalendarSurfaceAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    void refresh() const;
    void forget() const;

    CalendarSurface* surface_;
    mutable std::vector<QAccessible::Id> cells_;
    mutable quint64 generation_ = ~quint64(0);
};

// Makes Qt use the interface above for every calendar surface (once).
void installCalendarSurfaceAccessibility();

}  // namespace quorvan::calendar
