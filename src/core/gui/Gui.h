#pragma once

// Window operations shared by all dialogs: tool pictures, design sizes in twips,
// the product title, combo filling and the apostrophe filter.

#include <QString>

class QComboBox;
class QPainter;
class QPushButton;
class QWidget;

namespace quorvan {

class Database;
class Scrambler;

// Design sizes are given in twips; the screen has 15 twips per pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int tw(double twips) { return int(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }

// Gives the dialog the program icon and, for each key of the ";"-separated list
// ("New", "Delete", "Druck", "Ende", "Farbe", "Save", "Suchen", any letter case),
// the tool picture on its button btn<Key>. A listed button the dialog lacks is a
// programming error (asserted).
void applyToolButtons(QWidget* dialog, const QString& list);

// A picture tool button of a dialog's design: named, its tip as tool tip and
// accessible name, 540 × 495 twips at (x, y) twips; Enter does not press it.
QPushButton* makeToolButton(QWidget* parent, const char* name, const QString& tip, int x, int y);

// Paints "Quorvan" as a title with a shadow in the window's current font.
void drawProductTitle(QWidget* window, QPainter& painter);

// Fills the combo with the captions of the table's name list and selects the
// entry of selectedId (0: the first entry, -1: none).
void fillCombo(QComboBox* combo, Database& db, Scrambler& s, const QString& table, int selectedId);
// The two halves of fillCombo: the entries (nothing chosen yet), and the choice
// of the entry of selectedId among them.
void fillComboEntries(QComboBox* combo, Database& db, Scrambler& s, const QString& table);
void chooseComboEntry(QComboBox* combo, int selectedId);

// The widget (a text box, or every text box inside it) discards the apostrophe key.
void discardApostropheKey(QWidget* widget);

// Every date box inside the widget takes a date typed whole: the first digit after
// the box got the focus starts at the day, whatever part was clicked, and a point
// typed after a day or month that is already complete is taken as read, so that
// "14.03.2008", "1.3.2008" and "14032008" all give that date.
void typeOverDates(QWidget* widget);

// Arial at a design point size (Liberation Sans stands in for it).
void setDesignFont(QWidget* w, double pointSize, bool bold = false);

}  // namespace quorvan
