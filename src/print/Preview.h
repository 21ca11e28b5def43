#pragma once

// The page preview's widget-free parts: print types, page geometry, the zoom
// rules, the page shadow and the interface of the report drawing routines.

#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;
class QRect;

namespace quorvan {

class AppContext;
class DrawTarget;

enum class PrintType {
    Karteikarte,
    Klassenbuch,
    Fehlzeitenauflistung,
    Fehlzeitendruck,
    Unterrichtsausfall,
    TabellarischeAuflistung,
};

// The print type of a text such as "Klassenbuch" (any letter case).
std::optional<PrintType> printTypeFromText(const QString& text);
QString printTypeText(PrintType type);

// The printer's page size in twips (with the fallbacks of the printer queries).
struct PageSize {
    double width = 0;
    double height = 0;
};
PageSize printerPageSize(AppContext& ctx);

// Page geometry in twips, already multiplied by the zoom factor.
struct PageGeometry {
    double zoom = 1.0;
    double pageWidth = 0;
    double pageHeight = 0;
    double marginLeft = 0;
    double marginRight = 0;
    double marginTop = 0;
    double marginBottom = 0;
    double nameColumnWidth = 0;
    double rowHeight = 0;
    double columnWidth = 0;
};

// ApplyPageGeometry: page size times zoom, margins 1000, name column 3000 and
// row height 1000, each times zoom. The column width is left to the report.
void applyPageGeometry(PageGeometry& g, const PageSize& printerPage, double zoom);

// The zoom list of the preview, in its order.
inline constexpr const char* kZoomPageWidth = "Seitenbreite";
inline constexpr const char* kZoomWholePage = "Ganze Seite";
QStringList zoomList();

// The number a text begins with (blanks skipped, sign and decimal point allowed), 0 when none.
double leadingNumber(const QString& text);

// The zoom factor of a zoom text: its leading number / 100, or for "Seitenbreite"
// the container width / page width and for any other text ("Ganze Seite") the
// smaller of width and height ratios, each times 0.95.
double zoomFromText(const QString& text, const QSizeF& containerTwips, const PageSize& printerPage);

// The free zoom entry when the zoom box loses the focus: accepted with the text
// to show (a number without "%" is completed), or refused with the message.
struct ZoomEntry {
    bool accepted = false;
    QString text;
};
ZoomEntry checkZoomEntry(const QString& text);
inline constexpr const char* kMsgZoomRange = "Der Prozentwert für die Ansicht muss zwischen 10% und 200% liegen.";

// DrawPageShadow: the soft 26-pixel shadow along the bottom and right edges of
// the page (given in pixels of the container), dark next to the page.
void drawPageShadow(QPainter& painter, const QRect& pagePixels);

// The page font of a print type.
struct PageFont {
    double points = 12.0;
    bool bold = true;
};

// Paging buttons of the preview: the row under the tool bar (btnJM) and the
// column at the left edge (btnNamen).
enum class PagingRow { JM, Namen };

// A report drawn into the preview: the drawing routine of one print type and the
// state it pages through.
class Report {
public:
    virtual ~Report() = default;

    virtual PrintType type() const = 0;
    virtual PageFont pageFont() const { return {}; }
    // Data read when the window is first activated.
    virtual void load() {}
    // The drawing routine: draws the whole page. It may overwrite the geometry's
    // bottom margin, row height, column width and name column width for its layout.
    virtual void draw(DrawTarget& target, PageGeometry& geometry) = 0;
    // State reset before printing (the class register prints from its first pupil).
    virtual void prepareForPrint() {}

    // Whether the paging buttons are shown.
    virtual bool usesPagingButtons() const { return false; }
    // A paging button was clicked; true when the page is to be redrawn.
    virtual bool page(PagingRow, int) { return false; }
    // After a drawing: whether a paging button can be used, and the page label
    // that btnJM(4) shows (empty: the button is not used).
    virtual bool pagingEnabled(PagingRow, int) const { return true; }
    virtual QString pageLabel() const { return QString(); }

    // Pages and horizontal parts (printed all by PrintAllPages).
    virtual int pageCount() const { return 1; }
    virtual int partCount() const { return 1; }
    virtual int currentPage() const { return 1; }
    virtual int currentPart() const { return 1; }
    virtual void setPosition(int /*page*/, int /*part*/) {}
};

}  // namespace quorvan
