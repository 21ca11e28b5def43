#pragma once

// Frame1 "Einstellungen für die Fehlzeitenauflistung": the editor of the absence
// listing's text templates in the preview. The list LV shows one row per reason
// with its three texts; the boxes under it edit the selected reason's texts, and
// every change goes at once into the row and into the templates. The list of
// placeholders beside them inserts one into the box last edited on a double
// click. The preview stores the templates when the teacher leaves the frame.

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;

namespace quorvan::print {

class ListingTemplates;

class ListingSettingsFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit ListingSettingsFrame(QWidget* parent = nullptr);

    // Shows the rows of the templates at their column widths, the first one
    // selected (the one chosen before when the same templates are shown again).
    void setTemplates(ListingTemplates* templates);
    // Puts the column widths as shown (in twips) into the templates.
    void takeColumnWidths();

    QTreeWidget* lv() const { return lv_; }
    QLabel* label3() const { return label3_; }
    // 0 "Oben", 1 "Block", 2 "Unten".
    QLineEdit* text1(int i) const { return text1_[i]; }
    QListWidget* list1() const { return list1_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void rowSelected();
    void textEdited(int kind);
    void insertPlaceholder(QListWidgetItem* item);

    ListingTemplates* templates_ = nullptr;
    QTreeWidget* lv_ = nullptr;
    QLabel* label3_ = nullptr;
    QLineEdit* text1_[3] = {};
    QListWidget* list1_ = nullptr;
    int lastText_ = 1;
    bool filling_ = false;
};

}  // namespace quorvan::print
