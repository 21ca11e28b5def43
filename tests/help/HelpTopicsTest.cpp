// The built help collection: every help keyword of the program's windows leads
// to its topic, and no page links into the void.

#include "HelpCollection.h"
#include "help/HelpTopics.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QHelpEngineCore>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace quorvan;
using quorvan::test::HelpCollection;

namespace {

// Fixture that attaches the built help collection to a fresh QHelpEngineCore before each test;
// SetUp asserts, so a missing or unopenable collection stops the test instead of letting every
// later lookup fail on its own.
class HelpTopicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // collection.ok() is checked first because openCollection is handed collection.file(); the
        // engine's error() text goes with the second assertion so a failure shows why the file was
        // refused.
        ASSERT_TRUE(collection.ok());
        ASSERT_TRUE(help::openCollection(engine, collection.file())) << qPrintable(engine.error());
    }

    // "page.html" or "page.html#anchor" of a qthelp address of Quorvan's help.
    static QString pageOf(const QUrl& url)
    {
        // The prefix is the help folder wrapped in slashes, so a path "/<folder>/klassen.html"
        // gives "klassen.html" after mid(); a URL whose path lies elsewhere comes back as its
        // whole string, and an empty URL from a failed lookup gives an empty string, which then
        // fails the comparison with the expected page.
        const QString prefix = QLatin1Char('/') + help::kHelpFolder + QLatin1Char('/');
        QString page = url.path().startsWith(prefix) ? url.path().mid(prefix.size()) : url.toString();
        // path() holds no fragment, so it is appended again to match expected pages such as
        // "erste-schritte.html#besitzer".
        if (url.hasFragment()) page += QLatin1Char('#') + url.fragment();
        return page;
    }

    HelpCollection collection;
    // Built with an empty collection file name; SetUp is where help::openCollection gives it the
    // real file.
    QHelpEngineCore engine{QString()};
};

// The help keywords that windows hand to the help, and where each leads.
const struct {
    // Passed through QString::fromUtf8 because several keywords contain umlauts.
    const char* keyword;
    // Written in pageOf's form, with "#anchor" where a window leads into part of a page; several
    // keywords share a page, as the four search-selection rows all lead to suchauswahl.html.
    const char* page;
} kWindowTopics[] = {
    {"Übersicht", "hauptfenster.html"},
    {"Klasse", "klassen.html"},
    {"Schüler", "schueler.html"},
    {"Betrieb", "betriebe.html"},
    {"Beruf", "berufe.html"},
    {"Einleitung", "erste-schritte.html"},
    {"Persönliche Identifikation", "erste-schritte.html#besitzer"},
    {"Info", "info.html"},
    {"Kalender", "kalender.html"},
    {"Kalendereinstellungen", "kalenderfarben.html"},
    {"Fehlzeiteneingabe", "fehlzeiten.html"},
    {"Feiertage", "feiertage.html"},
    {"Import von Daten", "import.html"},
    {"Export von Daten", "export.html"},
    {"Serienbrief", "serienbriefe.html"},
    {"Suchauswahl Klasse", "suchauswahl.html"},
    {"Suchauswahl Schüler", "suchauswahl.html"},
    {"Suchauswahl Betrieb", "suchauswahl.html"},
    {"Suchauswahl Beruf", "suchauswahl.html"},
    {"Betriebseingabe", "betriebe.html#betriebseingabe"},
    // Windows whose keyword is ours to choose, and the preview's print types.
    {"Wiederherstellungscodes", "erste-schritte.html#wiederherstellungscodes"},
    {"Feiertage Update", "feiertage.html#regeln"},
    {"Unterrichtsausfall eintragen", "freie-tage.html"},
    {"Datensicherung", "datensicherung.html"},
    {"Alle Daten löschen", "datensicherung.html#loeschen"},
    {"Datum von / bis", "zeitraum.html"},
    {"Welche Schüler?", "export.html"},
    {"Geburtstag", "geburtstage.html"},
    {"Ferien importieren", "ferien.html"},
    {"Kalender exportieren", "ferien.html#export"},
    {"Daten verschlüsseln", "datenschutz.html#verschluesseln"},
    {"Druckvorschau", "druckvorschau.html"},
    {"Klassenbuch", "klassenbuch.html"},
    {"Fehlzeitenauflistung", "fehlzeitenauflistung.html"},
    {"Fehlzeitendruck", "fehlzeitenauswertung.html"},
    {"Karteikarte", "karteikarte.html"},
    {"Unterrichtsausfall", "unterrichtsausfall-bericht.html"},
    {"Tabellarische Auflistung", "tabellarische-liste.html"},
};

}  // namespace

// Each row is checked three ways: the page of the found URL, non-empty data behind that URL so the
// topic really exists in the collection, and the same URL for the keyword padded with one blank on
// each side.
TEST_F(HelpTopicsTest, EveryWindowKeywordLeadsToItsTopic)
{
    // Built from the engine SetUp already opened, so it sees only what that collection holds.
    const help::HelpTopics topics(engine);
    for (const auto& t : kWindowTopics) {
        const QString keyword = QString::fromUtf8(t.keyword);
        const QUrl url = topics.find(keyword);
        EXPECT_EQ(pageOf(url), QString::fromUtf8(t.page)) << t.keyword;
        // A well-formed address to a page that is not in the collection gives empty data and fails
        // here.
        EXPECT_FALSE(engine.fileData(url).isEmpty()) << t.keyword;
        // A window's tag may carry blanks around the keyword.
        EXPECT_EQ(topics.find(QLatin1Char(' ') + keyword + QLatin1Char(' ')), url) << t.keyword;
    }
}

// Scans the program's sources instead of a hand-kept list, so a keyword added to a window without
// a topic fails here even when kWindowTopics is not updated.
TEST_F(HelpTopicsTest, EveryKeywordInTheProgramsWindowsHasATopic)
{
    // Help keywords written into the windows' code: the "helpKeyword" property,
    // a helpKeyword() that returns a text, and literal keywords handed to showHelp.
    const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"re(setProperty\("helpKeyword",\s*QStringLiteral\("([^"]+)"\))re")),
        QRegularExpression(QStringLiteral(R"re(helpKeyword\(\)\s*const\s*\{\s*return\s+QStringLiteral\("([^"]+)"\))re")),
        QRegularExpression(QStringLiteral(R"re(showHelp\(HelpCommand::Keyword,\s*QStringLiteral\("([^"]+)"\))re")),
        QRegularExpression(QStringLiteral(R"re(QStringLiteral\("(Suchauswahl) "\))re")),
    };
    // A set, so a keyword used by many windows is checked once; each pattern's first group
    // captures the keyword, and the fourth captures only "Suchauswahl" from the literal prefix
    // that the search selection completes with a table name.
    QSet<QString> found;
    // QUORVAN_SOURCE_DIR and "/src" join as adjacent string literals; Subdirectories makes the
    // walk reach every .cpp and .h below that folder.
    QDirIterator it(QStringLiteral(QUORVAN_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened aborts the test rather than quietly shrinking the set of
        // keywords checked.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Read as UTF-8 so keywords with umlauts arrive as the same text that find is given.
        const QString code = QString::fromUtf8(f.readAll());
        for (const auto& re : patterns)
            for (auto m = re.globalMatch(code); m.hasNext();) found.insert(m.next().captured(1));
    }
    // The search selection's keyword is "Suchauswahl " and its table name.
    if (found.remove(QStringLiteral("Suchauswahl")))
        for (const char* table : {"Klasse", "Schüler", "Betrieb", "Beruf"})
            found.insert(QStringLiteral("Suchauswahl ") + QString::fromUtf8(table));
    // The lower bound catches patterns that stop matching after a change in how windows are
    // written, which would leave an empty set and a loop below that passes with nothing checked.
    EXPECT_GE(found.size(), 6);  // the scan itself still finds the windows
    const help::HelpTopics topics(engine);
    // Only that a topic exists is checked here; which page a keyword leads to is the first test's
    // concern.
    for (const QString& keyword : found) EXPECT_FALSE(topics.find(keyword).isEmpty()) << qPrintable(keyword);
}

// Empty text, blanks alone and an unknown keyword must all give an empty URL from find, while
// topicOrStart falls back to the start page "index.html" for each.
TEST_F(HelpTopicsTest, EmptyOrUnknownKeywordsOpenTheStartPage)
{
    const help::HelpTopics topics(engine);
    for (const char* keyword : {"", "   ", "Gibt es nicht"}) {
        EXPECT_TRUE(topics.find(QString::fromUtf8(keyword)).isEmpty()) << keyword;
        EXPECT_EQ(pageOf(topics.topicOrStart(QString::fromUtf8(keyword))), QStringLiteral("index.html")) << keyword;
    }
    // The start page must have real data too, not only be the address topicOrStart hands back.
    EXPECT_FALSE(engine.fileData(topics.startPage()).isEmpty());
}

TEST_F(HelpTopicsTest, EveryLinkAndPictureOfEveryPageResolves)
{
    // An empty filter attribute list and the extension "html" list every page of the namespace; at
    // least 30 pages catches a collection built from part of the pages.
    const QList<QUrl> pages = engine.files(help::kHelpNamespace, QStringList(), QStringLiteral("html"));
    ASSERT_GE(pages.size(), 30);
    const QRegularExpression link(QStringLiteral(R"re((href|src)="([^"]+)")re"));
    // Collects id attributes, the targets that a "#name" link has to hit.
    const QRegularExpression anchor(QStringLiteral(R"re(id="([^"]+)")re"));
    // Counts only src links that point inside the help.
    int pictures = 0;
    for (const QUrl& page : pages) {
        const QString html = QString::fromUtf8(engine.fileData(page));
        ASSERT_FALSE(html.isEmpty()) << qPrintable(page.toString());
        // A plain substring search for the opening title tag.
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << qPrintable(page.toString());
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const auto match = m.next();
            const QUrl target = page.resolved(QUrl(match.captured(2)));
            // Links with another scheme, such as web or mail links, cannot be served by the help
            // engine and are skipped.
            if (target.scheme() != QLatin1String("qthelp")) continue;
            const QByteArray data = engine.fileData(target);
            EXPECT_FALSE(data.isEmpty()) << qPrintable(page.toString()) << " -> " << qPrintable(match.captured(2));
            // Counted even when the data was empty; that case has already failed just above.
            if (match.captured(1) == QLatin1String("src")) ++pictures;
            // For an anchored link the ids are gathered from the target page itself, so "a.html#x"
            // passes only if a.html has id="x".
            if (!target.hasFragment()) continue;
            QSet<QString> ids;
            for (auto a = anchor.globalMatch(QString::fromUtf8(data)); a.hasNext();) ids.insert(a.next().captured(1));
            EXPECT_TRUE(ids.contains(target.fragment()))
                << qPrintable(page.toString()) << " -> " << qPrintable(match.captured(2));
        }
    }
    // At least ten pictures inside the help.
    EXPECT_GE(pictures, 10);  // the pages show the real windows
}

// Compares both directions: a built page missing from the contents and a contents entry without a
// built page both make the sets differ.
TEST_F(HelpTopicsTest, EveryPageStandsInTheContents)
{
    // The project file is read from the source tree, through the same macro the source scan uses,
    // not from the built collection.
    QFile project(QStringLiteral(QUORVAN_SOURCE_DIR "/help/de/quorvan.qhp"));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    QSet<QString> inContents;
    // Takes the ref of every section element at any depth; refs are compared as written, so they
    // must have the "page.html" or "page.html#anchor" form that pageOf produces.
    for (QXmlStreamReader xml(&project); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("section"))
            inContents.insert(xml.attributes().value(QStringLiteral("ref")).toString());
    }
    QSet<QString> pages;
    for (const QUrl& url : engine.files(help::kHelpNamespace, QStringList(), QStringLiteral("html")))
        pages.insert(pageOf(url));
    EXPECT_EQ(inContents, pages);
}

// Without the fixture: openCollection must return false for a path with no file, for a real
// collection whose documentation file was deleted, and for a file of plain text.
TEST(HelpCollectionFile, MissingOrIncompleteCollectionIsNotOpened)
{
    QTemporaryDir dir;
    // Each case gets its own engine, so nothing from a refused open carries into the next case.
    QHelpEngineCore engine{QString()};
    // The temporary directory is new and empty, so the file named here does not exist.
    EXPECT_FALSE(help::openCollection(engine, dir.filePath(QStringLiteral("Quorvan.qhc"))));

    // A collection without its documentation file is as good as none.
    HelpCollection collection;
    ASSERT_TRUE(collection.ok());
    // Deletes only the documentation file beside the collection file; the assertion makes sure it
    // really was there.
    ASSERT_TRUE(QFile::remove(collection.dir() + QStringLiteral("/Quorvan.qch")));
    QHelpEngineCore other{QString()};
    EXPECT_FALSE(help::openCollection(other, collection.file()));

    // A file that is no collection at all.
    QFile junk(dir.filePath(QStringLiteral("Quorvan.qhc")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Written to the very path the first case found missing, so the name alone cannot make it
    // pass.
    junk.write("kein Hilfeprojekt");
    junk.close();
    QHelpEngineCore third{QString()};
    EXPECT_FALSE(help::openCollection(third, junk.fileName()));
}

// QCoreApplication is created before any test runs, for the Qt objects that expect one;
// InitGoogleTest takes argc by pointer and removes the flags it handles.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
