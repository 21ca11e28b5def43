#pragma once

// The record list LV of the main window (Part of the master-data pane): every
// record of one category with one column per field, sorted as text by a header
// click, its column widths and order remembered per category, and the deletion
// of the marked rows. The rows live in a RecordListModel: a whole school's
// pupils cost one read and the cells on screen.

#include <QString>
#include <QTreeView>

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::masterdata {

class RecordListModel;

class RecordListView : public QTreeView {
    Q_OBJECT
public:
    RecordListView(AppContext& ctx, QWidget* parent = nullptr);

    // Fills the list with the records of the category in its stored layout,
    // sorted by the first column.
    void fill(const QString& category);
    // Hides the list and lets go of its rows; the columns stay for storeLayout().
    void release();
    // The category shown last; empty before the first.
    const QString& category() const { return category_; }
    // Stores the column widths and order, when a layout has been applied since.
    void storeLayout();
    // "&Spalten auf Standardbreite": forgets the stored widths and fills again.
    void resetColumnWidths();
    // Deletes the marked records of the table after the question, each refused
    // with its message where records depend on it, all in one transaction.
    void deleteMarkedRows(const QString& table);

    RecordListModel* listModel() const { return model_; }

Q_SIGNALS:
    // A row has been marked: the delete button applies.
    void rowsMarked();

private:
    void sortBy(int column);

    AppContext& ctx_;
    RecordListModel* model_;
    QString category_;
    QString appliedWidths_;
    QString appliedSequence_;
    bool layoutApplied_ = false;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
};

}  // namespace quorvan::masterdata
