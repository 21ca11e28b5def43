// The printer operations, the zoom rules, FitText and the page shadow.

#include "print/DrawTarget.h"
#include "print/Preview.h"
#include "print/ProgramPrinter.h"
#include "RegisterStick.h"

#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace quorvan::print;

namespace quorvan::test {
namespace {

class PrinterOpsTest : public ::testing::Test {
protected:
    AppContext& ctx() { return *stick.ctx; }
    TestStick stick;
};

TEST_F(PrinterOpsTest, FilePrinterGivesDinA4InTwipsAndTurnsThePaper)
{
    // No printer is installed here: the PDF file printer stands in, without a message.
    EXPECT_TRUE(ctx().service<ProgramPrinter>().isFilePrinter());
    EXPECT_EQ(getPrinterPageWidth(ctx()), 11906);
    EXPECT_EQ(getPrinterPageHeight(ctx()), 16838);
    EXPECT_EQ(getPrinterOrientation(ctx()), kPortrait);
    EXPECT_EQ(getPrinterName(ctx()), QStringLiteral("PDF"));

    setPrinterOrientation(ctx(), kLandscape);
    EXPECT_EQ(getPrinterOrientation(ctx()), kLandscape);
    EXPECT_EQ(getPrinterPageWidth(ctx()), 16838);
    EXPECT_EQ(getPrinterPageHeight(ctx()), 11906);
    setPrinterOrientation(ctx(), 7);  // not a code: ignored
    EXPECT_EQ(getPrinterOrientation(ctx()), kLandscape);
    setPrinterTrackDefault(ctx(), true);
    EXPECT_TRUE(ctx().service<ProgramPrinter>().trackDefault());
    EXPECT_TRUE(stick.platform.messages.empty());
}

TEST_F(PrinterOpsTest, PrinterThatCannotBeQueriedFallsBackAndOnlyTheWidthComplains)
{
    ctx().service<ProgramPrinter>().setUnavailable(true);
    EXPECT_EQ(getPrinterPageWidth(ctx()), 12240);
    ASSERT_EQ(stick.platform.messages.size(), 1u);
    const auto& m = stick.platform.messages.front();
    EXPECT_EQ(m.title, QStringLiteral("Drucker fehlt"));
    EXPECT_EQ(m.icon, MsgIcon::Warning);
    EXPECT_EQ(m.text, QStringLiteral("Es ist kein Druckertreiber installiert. \r\nDas Programm braucht zum Betrieb "
                                     "einen Druckertreiber. "));
    EXPECT_EQ(getPrinterPageHeight(ctx()), 15840);
    EXPECT_EQ(getPrinterName(ctx()), QStringLiteral("NoPrinter"));
    EXPECT_EQ(getPrinterOrientation(ctx()), 0);
    setPrinterOrientation(ctx(), kLandscape);  // ignored
    setPrinterTrackDefault(ctx(), true);
    EXPECT_EQ(stick.platform.messages.size(), 1u);

    // The preview lays its page out on the fallback size.
    const PageSize page = printerPageSize(ctx());
    EXPECT_EQ(page.width, 12240);
    EXPECT_EQ(page.height, 15840);
    EXPECT_EQ(stick.platform.messages.size(), 2u);  // each width query shows the message
}

TEST(PrintTypes, TextsMatchWithoutRegardToCase)
{
    EXPECT_EQ(printTypeFromText(QStringLiteral("klassenBUCH")), PrintType::Klassenbuch);
    EXPECT_EQ(printTypeFromText(QStringLiteral("Tabellarische Auflistung")), PrintType::TabellarischeAuflistung);
    EXPECT_FALSE(printTypeFromText(QStringLiteral("Klassenbuchx")).has_value());
    for (auto t : {PrintType::Karteikarte, PrintType::Klassenbuch, PrintType::Fehlzeitenauflistung,
                   PrintType::Fehlzeitendruck, PrintType::Unterrichtsausfall, PrintType::TabellarischeAuflistung})
        EXPECT_EQ(printTypeFromText(printTypeText(t)), t);
}

TEST(Zoom, ListAndFittedZooms)
{
    EXPECT_EQ(zoomList().size(), 10);
    const PageSize page{12000, 16000};
    const QSizeF wide(24000, 8000);  // a wide window: the whole page is limited by the height
    EXPECT_DOUBLE_EQ(zoomFromText(QStringLiteral("200%"), wide, page), 2.0);
    EXPECT_DOUBLE_EQ(zoomFromText(QStringLiteral("75%"), wide, page), 0.75);
    EXPECT_DOUBLE_EQ(zoomFromText(QStringLiteral("80"), wide, page), 0.8);
    EXPECT_DOUBLE_EQ(zoomFromText(QStringLiteral("Seitenbreite"), wide, page), 2.0 * 0.95);
    EXPECT_DOUBLE_EQ(zoomFromText(QStringLiteral("Ganze Seite"), wide, page), 0.5 * 0.95);
    const QSizeF tall(6000, 40000);
    EXPECT_DOUBLE_EQ(zoomFromText(QStringLiteral("Ganze Seite"), tall, page), 0.5 * 0.95);
}

TEST(Zoom, FreeEntryIsCheckedAndCompleted)
{
    struct Case {
        const char* text;
        bool accepted;
        const char* shown;
    };
    const Case cases[] = {
        {"250", false, "250"},        {"80", true, "80%"},          {"10", true, "10%"},
        {"9", false, "9"},            {"200%", true, "200%"},       {"201", false, "201"},
        {"abc", false, "abc"},        {" 75 %", true, " 75 %"},     {"Seitenbreite", true, "Seitenbreite"},
        {"Ganze Seite", true, "Ganze Seite"}, {"99.6", true, "100%"},
    };
    for (const auto& c : cases) {
        const ZoomEntry e = checkZoomEntry(QString::fromUtf8(c.text));
        EXPECT_EQ(e.accepted, c.accepted) << c.text;
        if (e.accepted) {
            EXPECT_EQ(e.text, QString::fromUtf8(c.shown)) << c.text;
        }
    }
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("  12.5abc")), 12.5);
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("-3")), -3.0);
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("%5")), 0.0);
}

class DrawTargetTest : public ::testing::Test {
protected:
    DrawTargetTest() : image(400, 400, QImage::Format_RGB32), painter(&image), target(painter, 1.0 / 15)
    {
        image.fill(Qt::white);
        target.setFontSize(12);
    }
    QImage image;
    QPainter painter;
    DrawTarget target;
};

TEST_F(DrawTargetTest, PrintMovesToTheNextLineAtTheLeftEdge)
{
    target.moveTo(600, 300);
    const double h = target.textHeight();
    EXPECT_NEAR(h, 240 * 1.15, 60);  // a 12-point line is about 276 twips high
    target.print(QStringLiteral("Zeile"));
    EXPECT_EQ(target.currentX(), 0.0);
    EXPECT_DOUBLE_EQ(target.currentY(), 300 + h);
    // The text was drawn below and right of the position: dark pixels from x = 40 px on.
    bool dark = false;
    for (int x = 40; x < 120 && !dark; ++x)
        for (int y = 20; y < 40 && !dark; ++y) dark = qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(dark);
    target.setLineWidth(0.2);
    EXPECT_EQ(target.lineWidth(), 1.0);
}

TEST_F(DrawTargetTest, FitTextShortensTextsAndHidesNumbers)
{
    const QString name = QStringLiteral("Mustermann-Lüdenscheid");
    const double full = target.textWidth(name);
    // Enough room: unchanged.
    EXPECT_EQ(fitText(target, name, full + 3 * 15), name);
    // Too little room: shortened from the end until it fits into width - 3 pixels.
    const double width = full / 2;
    const QString fitted = fitText(target, name, width);
    EXPECT_TRUE(name.startsWith(fitted));
    EXPECT_LE(target.textWidth(fitted), width - 45);
    EXPECT_GT(target.textWidth(name.left(fitted.size() + 1)), width - 45);
    // Numbers are never cut: too wide shows "#####".
    EXPECT_EQ(fitText(target, QStringLiteral("1234567,89"), target.textWidth(QStringLiteral("1234")) + 45),
              QStringLiteral("#####"));
    EXPECT_EQ(fitText(target, QStringLiteral("12"), target.textWidth(QStringLiteral("12")) + 45), QStringLiteral("12"));
    // No usable room at all: unchanged; a tiny room leaves the empty text.
    EXPECT_EQ(fitText(target, name, 45), name);
    EXPECT_EQ(fitText(target, name, 46), QString());
}

TEST(PageShadow, DarkNextToThePageAndFadingOut)
{
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(QColor(200, 200, 200));
    QPainter p(&image);
    const QRect page(10, 10, 200, 250);  // right edge at x = 210, bottom at y = 260
    drawPageShadow(p, page);
    p.end();
    EXPECT_EQ(qGray(image.pixel(210, 150)), 0);           // first step: black
    EXPECT_GT(qGray(image.pixel(220, 150)), qGray(image.pixel(212, 150)));
    EXPECT_EQ(qGray(image.pixel(235, 150)), 250);         // the 26th step
    EXPECT_EQ(qGray(image.pixel(236, 150)), 200);         // beyond the shadow
    EXPECT_EQ(qGray(image.pixel(100, 260)), 0);           // along the bottom edge
    EXPECT_EQ(qGray(image.pixel(5, 262)), 200);           // starts one pixel further right per step
    EXPECT_EQ(qGray(image.pixel(100, 100)), 200);         // the page itself is not touched
}

}  // namespace
}  // namespace quorvan::test
