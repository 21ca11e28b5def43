#pragma once

// The pane in a plain window of the main window's design size, as the tests
// drive it, with helpers that click and type like a user.

#include "masterdata/gui/MasterDataPane.h"
#include "TestStick.h"

#include <QString>

#include <memory>

class QTreeWidgetItem;

namespace quorvan::test {

// Types the text into the widget key by key.
void typeInto(QWidget* w, const QString& text);

class PaneHost {
public:
    explicit PaneHost(AppContext& ctx);
    ~PaneHost();

    QWidget* window() const { return host_.get(); }
    masterdata::MasterDataPane& pane() const { return *pane_; }

    // The tree node reached by captions from the root, e.g. {"Klasse", "E1A"};
    // the nodes on the way are filled (not opened).
    QTreeWidgetItem* node(const QStringList& path) const;
    // Left click on a node as the mouse does it (the node's children read too).
    void click(QTreeWidgetItem* item) const;
    void click(const QStringList& path) const { click(node(path)); }
    void clickButton(const char* objectName) const;
    // A click on the up or down button of UpDown1(day).
    void clickUpDown(int day, bool up) const;
    // Replaces a text box's text by typing.
    void type(const char* objectName, const QString& text) const;
    template <class T>
    T* find(const char* objectName) const { return pane_->findChild<T*>(QLatin1String(objectName)); }
    // Captions of a node's children (the node filled, not opened).
    QStringList children(const QStringList& path) const;
    // Saves a screenshot of the window to /tmp/shots and returns the layout faults
    // of what it shows (controls outside their frames, overlapping, cut texts).
    QStringList shot(const QString& name) const;
    // Resizes the host and applies the pane's resize rule.
    void enlarge(int dW, int dH);

private:
    std::unique_ptr<QWidget> host_;
    masterdata::MasterDataPane* pane_;
};

}  // namespace quorvan::test
