/*
 * Exposes the calendar surface to assistive tools as a list whose items are the day cells. A
 * factory, installed once per process, makes a CalendarSurfaceAccessible for the surface. That
 * interface asks the surface for its cells only when the surface's generation has changed since it
 * last asked, registers one DayCellAccessible per cell with QAccessible and keeps their IDs. The
 * cells are snapshots whose name, rectangle and selection stay as they were until the next
 * picture. forget deletes them on each rebuild and on destruction.
 */
#include "calendar/gui/CalendarSurfaceAccessible.h"

#include "calendar/gui/CalendarSurface.h"

#include <QPointer>

namespace quorvan::calendar {

namespace {

// One day cell; it holds what the surface showed when it was made.
class DayCellAccessible : public QAccessibleInterface {
public:
    DayCellAccessible(CalendarSurface* surface, SurfaceCell cell) : surface_(surface), cell_(std::move(cell)) {}

    // QPointer turns null when the surface is destroyed, so a cell an assistive tool still holds
    // reports invalid and has an empty rectangle.
    bool isValid() const override { return !surface_.isNull(); }
    // No QObject of its own; registering it with QAccessible gives it the ID the list keeps.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return surface_ ? QAccessible::queryAccessibleInterface(surface_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? cell_.name : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!surface_) return {};
        // Cell rectangles are surface pixels; only the corner is mapped to screen coordinates, and
        // the size is kept.
        return QRect(surface_->mapToGlobal(cell_.rect.topLeft()), cell_.rect.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.selected = cell_.selected;
        return s;
    }
    const QRect& localRect() const { return cell_.rect; }

private:
    QPointer<CalendarSurface> surface_;
    SurfaceCell cell_;
};

QAccessibleInterface* surfaceFactory(const QString& className, QObject* object)
{
    // Returns null for every other class, so other factories and Qt's defaults handle them.
    if (className == QLatin1String("quorvan::calendar::CalendarSurface") && object && object->isWidgetType())
        return new CalendarSurfaceAccessible(static_cast<CalendarSurface*>(object));
    return nullptr;
}

}  // namespace

CalendarSurfaceAccessible::CalendarSurfaceAccessible(CalendarSurface* surface)
    : QAccessibleWidget(surface, QAccessible::List), surface_(surface)
{
}

CalendarSurfaceAccessible::~CalendarSurfaceAccessible() { forget(); }

void CalendarSurfaceAccessible::forget() const
{
    // Registered interfaces belong to QAccessible; deleting by ID frees each one together with its
    // ID.
    for (QAccessible::Id id : cells_) QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

void CalendarSurfaceAccessible::refresh() const
{
    // Rebuilt only when setPicture has run since the last call; every query below starts here.
    if (generation_ == surface_->generation()) return;
    generation_ = surface_->generation();
    forget();
    for (SurfaceCell& cell : surface_->cells())
        cells_.push_back(QAccessible::registerAccessibleInterface(new DayCellAccessible(surface_, std::move(cell))));
}

int CalendarSurfaceAccessible::childCount() const
{
    refresh();
    return int(cells_.size());
}

QAccessibleInterface* CalendarSurfaceAccessible::child(int index) const
{
    refresh();
    if (index < 0 || index >= int(cells_.size())) return nullptr;
    return QAccessible::accessibleInterface(cells_[size_t(index)]);
}

int CalendarSurfaceAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    refresh();
    for (size_t i = 0; i < cells_.size(); ++i)
        if (QAccessible::accessibleInterface(cells_[i]) == child) return int(i);
    return -1;
}

QAccessibleInterface* CalendarSurfaceAccessible::childAt(int x, int y) const
{
    refresh();
    // Screen coordinates are mapped to the surface and checked against each cell's rectangle in
    // list order; the first hit wins.
    const QPoint local = surface_->mapFromGlobal(QPoint(x, y));
    for (QAccessible::Id id : cells_) {
        auto* cell = static_cast<DayCellAccessible*>(QAccessible::accessibleInterface(id));
        if (cell && cell->localRect().contains(local)) return cell;
    }
    return nullptr;
}

void installCalendarSurfaceAccessibility()
{
    // A static local is initialized once, so the factory is installed once however many surfaces
    // are built.
    static const bool installed = [] {
        QAccessible::installFactory(surfaceFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace quorvan::calendar
