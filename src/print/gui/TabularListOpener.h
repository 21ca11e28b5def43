#pragma once

// Opening the tabular list of the main window's list in a new preview window.

#include "print/ListSnapshot.h"

class QTreeView;

namespace quorvan {
class AppContext;
}  // namespace quorvan
namespace quorvan::print {
class frmDruck;
}  // namespace quorvan::print

namespace quorvan::print {

// The list as the view shows it now: its columns in display order with their
// widths (pixels of 15 twips), header texts and alignments, its rows in their
// current order, and its font. The rows of a model that reads them lazily are
// read as the pages are drawn.
ListSnapshot listSnapshotOf(const QTreeView& view);

// The list in a new preview window. Returns the window (owned by Qt, deleted on close).
frmDruck* openTabularList(AppContext& ctx, ListSnapshot list);

}  // namespace quorvan::print
