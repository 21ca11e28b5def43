// The absence listing: entries and their grouping under the reasons, the
// unexcused reason "U", placeholders, templates as the profile stores them,
// the header and the page breaks.

#include "ReportFixture.h"

#include "ListingTemplateDefaults.h"
#include "Profile.h"
#include "Recordset.h"
#include "print/AbsenceListing.h"
#include "print/ListingPlaceholders.h"

namespace quorvan::test {
namespace {

using print::AbsenceListing;
using print::DateRange;
using print::TemplateKind;

constexpr WeekLessons kMondayFriday{4, 0, 0, 0, 6, 0};
const DateRange kMarch{QDate(2024, 3, 1), QDate(2024, 3, 31)};

class AbsenceListingTest : public ReportFixture {
protected:
    AbsenceListingTest()
    {
        classId = data.addClass(QStringLiteral("FIS 23"), kMondayFriday, QDate(2023, 8, 1), QDate(2024, 6, 20));
        pupil = data.addPupil(classId, QStringLiteral("Berg"), QStringLiteral("Ida"));
        setFirm(pupil, addFirm(QStringLiteral("Brauerei Kranz"), QStringLiteral("0221 4711")));
    }
    std::unique_ptr<AbsenceListing> listing(const DateRange& period = kMarch)
    {
        auto l = std::make_unique<AbsenceListing>(ctx(), pupil, period);
        l->load();
        return l;
    }
    static void setTemplates(AbsenceListing& l, int reasonId, const QString& top, const QString& block,
                             const QString& bottom)
    {
        auto& rows = l.templates().rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].reasonId == reasonId) rows[i].texts = {top, block, bottom};
    }
    std::vector<QString> printed(AbsenceListing& l) { return l.lines(l.readEntries()); }

    int classId = 0;
    int pupil = 0;
};

TEST_F(AbsenceListingTest, GroupsByReasonWithUnexcusedUnderUAndHalvesToEven)
{
    wholeDay(pupil, QDate(2024, 3, 8), true, Krankheit, QStringLiteral("Grippe"));  // Friday: 6 lessons
    partial(pupil, QDate(2024, 3, 4), 2, true, true, Krankheit, 0, false, false, 0, QStringLiteral("Arzt"));
    partial(pupil, QDate(2024, 3, 11), 20, false, false, Arzt);  // unexcused: under "U"
    partial(pupil, QDate(2024, 4, 8), 20, false, false, Arzt);   // outside the period
    auto l = listing();
    for (auto& r : l->templates().rows()) r.texts = {};
    setTemplates(*l, Krankheit, QStringLiteral("K #Anz #Min #VonDate"), QStringLiteral("- #Date #Min #STD60 #STD45 #Text"),
                 QStringLiteral("S #Anz #Text|#DATE"));
    setTemplates(*l, Unentschuldigt, QStringLiteral("U #anz #bisdate"), QStringLiteral("u #STD45 #Min"), QStringLiteral(" "));
    const std::vector<QString> expected{
        "K 2 360 01.03.2024",
        "- 04.03.2024 90 2 2 Arzt",      // 1.5 hours: to the even 2
        "- 08.03.2024 270 4 6 Grippe",   // 4.5 hours: to the even 4; 6 lessons
        "S 2 |15.03.2024",               // no remark, today's date in a bottom line
        "",
        "U 1 31.03.2024",
        "u 0 20",                        // 20 minutes are no lesson; the empty bottom line prints nothing
    };
    EXPECT_EQ(printed(*l), expected);

    // A reason whose block template is empty: its absences count, but get no line.
    setTemplates(*l, Krankheit, QStringLiteral("K #Anz"), QString(), QStringLiteral("S #Min"));
    EXPECT_EQ(printed(*l), (std::vector<QString>{"K 2", "S 360", "", "U 1 31.03.2024", "u 0 20"}));

    // Empty templates (an old stick without them): only the empty line between the groups.
    for (auto& r : l->templates().rows()) r.texts = {};
    EXPECT_EQ(printed(*l), (std::vector<QString>{""}));

    // Without a reason "U" the unexcused absences print nothing.
    setTemplates(*l, Krankheit, QStringLiteral("K #Anz"), QString(), QString());
    ctx().db.executeRaw(QStringLiteral("DELETE FROM t_FehlGrund WHERE KZ = 'U'"));
    EXPECT_EQ(printed(*l), (std::vector<QString>{"", "K 2"}));
}

TEST_F(AbsenceListingTest, PlaceholdersAndTheirList)
{
    print::PlaceholderValues v;
    v.vonDate = QStringLiteral("01.03.2024");
    v.date = QStringLiteral("15.03.2024");
    v.text = QStringLiteral("Bus #Date");
    // Every occurrence, any case, in the table's order (#Text before #Date).
    EXPECT_EQ(print::ListingPlaceholders::apply(QStringLiteral("#VONDATE/#vondate #Text #date #Unbekannt"), v),
              QStringLiteral("01.03.2024/01.03.2024 Bus 15.03.2024 15.03.2024 #Unbekannt"));
    const QStringList list = print::ListingPlaceholders::listLines();
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.front(), QStringLiteral("#VonDate  --->  Auswertedatum Start"));
    EXPECT_EQ(list[7], QStringLiteral("#Date  --->  Datum der Fehlzeit"));
    EXPECT_EQ(list.back(), QStringLiteral("#  --->  "));
}

TEST_F(AbsenceListingTest, TemplatesOfANewDatabaseAreStoredAndReadBack)
{
    // A new database comes with texts for every reason.
    auto l = listing();
    ASSERT_EQ(l->templates().rows().size(), 7u);
    EXPECT_FALSE(ListingTemplateDefaults::missing(ctx().db));
    EXPECT_EQ(l->templates().rows()[3].text(TemplateKind::Top), QStringLiteral("Krankheit (#VonDate - #BisDate)"));
    EXPECT_EQ(l->templates().columnWidths(), (std::array<int, 4>{1500, 3000, 3000, 3000}));
    wholeDay(pupil, QDate(2024, 3, 8), true, Krankheit, QStringLiteral("Grippe"));
    EXPECT_EQ(printed(*l), (std::vector<QString>{
                               "Krankheit (01.03.2024 - 31.03.2024)",
                               "      08.03.2024:  270 Min. = 6 Std.   Grippe",
                               "      Summe Krankheit: 1 Fehlzeit(en), 270 Minuten = 6 Unterrichtsstunde(n)"}));

    // Storing writes what changed, in one go; nothing when nothing changed.
    auto logRows = [&] { return Recordset(ctx().db, QStringLiteral("SELECT * FROM t_LOG")).recordCount(); };
    const int before = logRows();
    l->templates().store(ctx());
    EXPECT_EQ(logRows(), before);
    l->templates().setText(6, TemplateKind::Block, QStringLiteral("#Date unentschuldigt"));
    l->templates().setColumnWidths({1499.6, 2000.2, 3000, 3000});
    l->templates().store(ctx());
    EXPECT_GT(logRows(), before);
    EXPECT_EQ(readProfile(ctx().db, QStringLiteral("LV 7/2")), QStringLiteral("#Date unentschuldigt"));
    EXPECT_EQ(readProfile(ctx().db, QStringLiteral("LV Width FZAuflistung")), QStringLiteral("1500|2000|3000|3000|"));
    auto again = listing();
    EXPECT_EQ(again->templates().rows()[6].text(TemplateKind::Block), QStringLiteral("#Date unentschuldigt"));
    EXPECT_EQ(again->templates().columnWidths(), (std::array<int, 4>{1500, 2000, 3000, 3000}));
    EXPECT_EQ(print::ListingTemplates::parseWidths(QStringLiteral("900|x|")), (std::array<int, 4>{900, 3000, 3000, 3000}));

    // A stored stick that never had templates gets them for its own reasons, once.
    ctx().db.executeRaw(QStringLiteral("DELETE FROM t_Profile WHERE Name LIKE 'LV %'"));
    EXPECT_TRUE(ListingTemplateDefaults::missing(ctx().db));
    EXPECT_TRUE(ListingTemplateDefaults::addWhenMissing(ctx()));
    EXPECT_FALSE(ListingTemplateDefaults::addWhenMissing(ctx()));
    EXPECT_EQ(readProfile(ctx().db, QStringLiteral("LV 2/1")), QString::fromUtf8("Behördengang (#VonDate - #BisDate)"));
}

TEST_F(AbsenceListingTest, HeaderOfThePupilAndTheFirm)
{
    auto l = listing();
    print::ListingHeader h = l->readHeader();
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.printedAt, QStringLiteral("Gedruckt am: 15.03.2024 10:00"));
    EXPECT_EQ(h.title, QStringLiteral("Fehlzeitenauflistung 01.03.2024 - 31.03.2024"));
    EXPECT_EQ(h.name, QStringLiteral("Name: Berg, Ida"));
    EXPECT_EQ(h.firm, QStringLiteral("Betrieb: Brauerei Kranz   Tel: 0221 4711"));
    // A pupil without firm still gets the header.
    setFirm(pupil, 0);
    EXPECT_EQ(l->readHeader().firm, QStringLiteral("Betrieb:    Tel: "));
    AbsenceListing none(ctx(), 4711, kMarch);
    EXPECT_FALSE(none.readHeader().found);
}

TEST_F(AbsenceListingTest, PageBreaks)
{
    using Spans = AbsenceListing::PageSpans;
    const std::vector<QString> lines{"a", "b", "c", "", "d", "e", ""};
    EXPECT_EQ(AbsenceListing::paginate(lines, 3, 5), (Spans{{0, 3}, {4, 7}}));  // an empty line begins no page
    EXPECT_EQ(AbsenceListing::paginate(lines, 10, 10), (Spans{{0, 7}}));
    EXPECT_EQ(AbsenceListing::paginate({}, 3, 5), (Spans{{0, 0}}));
    EXPECT_EQ(AbsenceListing::paginate({"a", "b", "c", ""}, 3, 5), (Spans{{0, 3}}));

    // A year of absences runs over several pages; the breaks do not move with the zoom.
    for (QDate d(2023, 9, 1); d < QDate(2024, 6, 1); d = d.addDays(1))
        if (d.dayOfWeek() == 1 || d.dayOfWeek() == 5) wholeDay(pupil, d, d.day() % 3 != 0, Krankheit, QStringLiteral("x"));
    auto l = listing({QDate(2023, 8, 1), QDate(2024, 7, 31)});
    const auto pages = renderAllPages(*l, kA4, 1.0);
    EXPECT_GE(pages.size(), 2u);
    const int count = l->pageCount();
    renderReport(*l, kA4, 0.43);
    EXPECT_EQ(l->pageCount(), count);
    renderReport(*l, kA4, 1.7);
    EXPECT_EQ(l->pageCount(), count);
    EXPECT_EQ(l->pageLabel(), QStringLiteral("Seite 1 von %1").arg(count));
}

}  // namespace
}  // namespace quorvan::test
