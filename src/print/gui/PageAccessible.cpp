/*
 * Gives the preview's PagePicture widget a table accessibility interface whose children are
 * read-only cell interfaces made from the cells the page reports. offerPageCells installs a
 * factory once, and Qt then asks it for a PageAccessible for each PagePicture. That object builds
 * the cell interfaces on first use and again whenever the page's generation changes, registering
 * each with QAccessible and keeping only their ids. Each cell points back to the table for its
 * parent and window.
 */
#include "PageAccessible.h"

#include "frmDruck.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace quorvan {

namespace {

class PageAccessible;

// One cell of the page: read-only, placed where it is drawn.
class CellAccessible : public QAccessibleInterface {
public:
    CellAccessible(PageAccessible* page, PagePicture* widget, PageCell cell)
        : page_(page), widget_(widget), cell_(std::move(cell))
    {
    }

    // A cell stays valid only while its page widget exists; the QPointer becomes null when the
    // widget is deleted.
    bool isValid() const override { return !widget_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return cell_.name;
        case QAccessible::Description: return cell_.description;
        default: return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (widget_.isNull()) return QRect();
        // The cell's rect is in widget coordinates; only its top-left is mapped to the screen, its
        // size is kept.
        return QRect(widget_->mapToGlobal(cell_.rect.topLeft()), cell_.rect.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = widget_.isNull() || !widget_->isVisible();
        return s;
    }

private:
    // Raw pointer back to the table, whose destructor deletes every registered cell through
    // dropCells.
    PageAccessible* page_;
    QPointer<PagePicture> widget_;
    PageCell cell_;
};

class PageAccessible : public QAccessibleWidget {
public:
    explicit PageAccessible(PagePicture* page) : QAccessibleWidget(page, QAccessible::Table) {}
    ~PageAccessible() override { dropCells(); }

    PagePicture* page() const { return static_cast<PagePicture*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return QStringLiteral("Druckseite");
        if (t == QAccessible::Description) return page()->window()->windowTitle();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(cells().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto& ids = cells();
        if (index < 0 || index >= int(ids.size())) return nullptr;
        // Children are looked up by id each time, so they are the interfaces of the latest build.
        return QAccessible::accessibleInterface(ids[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto& ids = cells();
        for (size_t i = 0; i < ids.size(); ++i)
            if (QAccessible::accessibleInterface(ids[i]) == child) return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto& ids = cells();
        for (QAccessible::Id id : ids) {
            QAccessibleInterface* c = QAccessible::accessibleInterface(id);
            // The first cell whose screen rect holds the point wins; x and y are screen
            // coordinates, as rect() returns.
            if (c && c->rect().contains(x, y)) return c;
        }
        return nullptr;
    }

private:
    // The cells of the page shown, made again after each new drawing.
    const std::vector<QAccessible::Id>& cells() const
    {
        // With an unchanged generation the cells are kept; after a new drawing the old interfaces
        // are deleted before the new ones are made.
        if (generation_ != page()->generation() || !built_) {
            dropCells();
            // The cache is filled from a const method, so the fields are mutable and the cells get
            // a non-const parent pointer.
            auto* self = const_cast<PageAccessible*>(this);
            for (PageCell& c : page()->cells())
                ids_.push_back(QAccessible::registerAccessibleInterface(new CellAccessible(self, page(), std::move(c))));
            generation_ = page()->generation();
            built_ = true;
        }
        return ids_;
    }
    void dropCells() const
    {
        for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
        built_ = false;
    }

    mutable std::vector<QAccessible::Id> ids_;
    mutable int generation_ = -1;
    mutable bool built_ = false;
};

QWindow* CellAccessible::window() const { return page_->window(); }
QAccessibleInterface* CellAccessible::parent() const { return page_; }

// Answers only for PagePicture objects and returns nullptr for any other object.
QAccessibleInterface* pageFactory(const QString&, QObject* object)
{
    if (auto* page = dynamic_cast<PagePicture*>(object)) return new PageAccessible(page);
    return nullptr;
}

}  // namespace

void offerPageCells()
{
    // The static flag makes every call after the first do nothing.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(pageFactory);
}

}  // namespace quorvan
