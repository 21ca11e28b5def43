// The index card without windows: where its values come from (the panel only
// while it shows this pupil, else the stored record), the firm block, the
// empty card of a new pupil, and the picture inside the margins.

#include "DataAccess.h"
#include "DrawTarget.h"
#include "Recordset.h"
#include "RegisterStick.h"
#include "print/IndexCard.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quorvan::test {
namespace {

using print::IndexCard;
using print::PupilPanelSnapshot;

class IndexCardTest : public ::testing::Test {
protected:
    IndexCardTest()
    {
        AppContext& c = data.ctx();
        classId = data.addStandardClass(QStringLiteral("FIS 23"));
        firmId = nextId(c.db, Tables::Betrieb);
        {
            Recordset rs(c.db, selectWhereSql(Tables::Betrieb) + QStringLiteral("0 = 1"));
            rs.addNew();
            rs.setValue(0, firmId);
            rs.setValue(QStringLiteral("Name"), c.scrambler.scramble(QStringLiteral("Zange AG")));
            rs.setValue(QStringLiteral("Strasse"), c.scrambler.scramble(QString::fromUtf8("Hafenstraße 4")));
            rs.setValue(QStringLiteral("PLZ"), QStringLiteral("28195"));
            rs.setValue(QStringLiteral("Ort"), c.scrambler.scramble(QStringLiteral("Bremen")));
            rs.setValue(QStringLiteral("Ausbilder"), QStringLiteral("Herr Zange"));
            rs.setValue(QStringLiteral("Telefon"), c.scrambler.scramble(QStringLiteral("0421 123")));
            rs.update();
        }
        pupilId = data.addPupil(classId, QStringLiteral("Meier"), QStringLiteral("Anna"));
        otherId = data.addPupil(classId, QStringLiteral("Schulz"), QStringLiteral("Ben"));
        c.db.executeRaw(QString::fromUtf8("UPDATE \"t_Schüler\" SET BetriebsID = ?, DatumVon = ?, Ort = ? WHERE ID = ?"),
                        {firmId, QStringLiteral("2023-08-01 00:00:00"), c.scrambler.scramble(QStringLiteral("Achim")),
                         pupilId});
    }

    PupilPanelSnapshot panelShowing(int id, const QString& name)
    {
        PupilPanelSnapshot s;
        s.pupilId = id;
        s.name = name;
        s.firstName = QStringLiteral("Geändert");
        s.firmName = QStringLiteral("Neuer Betrieb GmbH");
        s.from = QDate(2023, 9, 1);
        return s;
    }

    RegisterStick data;
    int classId = 0, firmId = 0, pupilId = 0, otherId = 0;
};

TEST_F(IndexCardTest, PanelValuesCountOnlyWhileThePanelShowsThePupil)
{
    std::optional<PupilPanelSnapshot> shown = panelShowing(pupilId, QStringLiteral("Meier-Neu"));
    IndexCard card(data.ctx(), pupilId, [&] { return shown; });

    auto c = card.content();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->fromPanel);
    EXPECT_EQ(c->name, QStringLiteral("Meier-Neu"));
    EXPECT_EQ(c->firmName, QStringLiteral("Neuer Betrieb GmbH"));
    EXPECT_EQ(c->from, QStringLiteral("01.09.2023"));
    // The firm block is the stored firm's.
    ASSERT_TRUE(c->firm);
    EXPECT_EQ(c->firm->name, QStringLiteral("Zange AG"));
    EXPECT_EQ(c->firm->street, QString::fromUtf8("Hafenstraße 4"));
    EXPECT_EQ(c->firm->trainer, QStringLiteral("Herr Zange"));

    // The teacher moved on to another pupil: the card reads the stored record,
    // never the other pupil's values under this pupil's card.
    shown = panelShowing(otherId, QStringLiteral("Schulz"));
    c = card.content();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->fromPanel);
    EXPECT_EQ(c->firstName + QLatin1Char(' ') + c->name, QStringLiteral("Anna Meier"));
    EXPECT_EQ(c->className, QStringLiteral("FIS 23"));
    EXPECT_EQ(c->firmName, QStringLiteral("Zange AG"));
    EXPECT_EQ(c->from, QStringLiteral("01.08.2023"));
    EXPECT_EQ(c->to, QString());  // nothing stored, nothing printed
    EXPECT_EQ(c->town, QStringLiteral("Achim"));
    // ... and likewise when the panel shows no pupil at all, or there is no panel.
    shown.reset();
    EXPECT_FALSE(card.content()->fromPanel);
    EXPECT_FALSE(IndexCard(data.ctx(), pupilId).content()->fromPanel);
}

TEST_F(IndexCardTest, NewPupilsAndMissingRecordsGiveAnEmptyPage)
{
    // The panel shows a new pupil (its key "Neu"): nothing is drawn, whatever the panel holds.
    std::optional<PupilPanelSnapshot> shown = panelShowing(0, QStringLiteral("Neu"));
    IndexCard fresh(data.ctx(), 0, [&] { return shown; });
    EXPECT_FALSE(fresh.content());
    const QImage page = renderReport(fresh, kA4, 0.5, 14);
    int ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) ink += page.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_EQ(ink, 0);
    // A pupil deleted while the preview is open.
    data.ctx().db.executeRaw(QString::fromUtf8("DELETE FROM \"t_Schüler\" WHERE ID = ?"), {otherId});
    EXPECT_FALSE(IndexCard(data.ctx(), otherId).content());
}

TEST_F(IndexCardTest, TheFirmBlockNeedsTheFirm)
{
    EXPECT_FALSE(IndexCard(data.ctx(), otherId).content()->firm);  // BetriebsID 0
    data.ctx().db.executeRaw(QStringLiteral("DELETE FROM t_Betrieb WHERE ID = ?"), {firmId});
    const auto c = IndexCard(data.ctx(), pupilId).content();
    EXPECT_FALSE(c->firm);
    EXPECT_EQ(c->firmName, QString());
}

TEST(IndexCardPicture, StaysInsideTheMarginsAtItsPlace)
{
    for (double zoom : {1.0, 0.5}) {
        PageGeometry portrait;
        applyPageGeometry(portrait, kA4, zoom);
        // A picture of the frame's proportions at two thirds of a portrait page
        // would reach past the right margin: it is made smaller, proportions kept.
        const QRectF r = IndexCard::pictureRect(QSizeF(813, 627), portrait);
        EXPECT_DOUBLE_EQ(r.left(), 2 * portrait.pageWidth / 3);
        EXPECT_DOUBLE_EQ(r.top(), portrait.marginTop);
        EXPECT_NEAR(r.right(), portrait.pageWidth - portrait.marginRight, 1e-6);
        EXPECT_NEAR(r.width() / r.height(), 813.0 / 627.0, 1e-9);

        PageGeometry landscape;
        applyPageGeometry(landscape, PageSize{kA4.height, kA4.width}, zoom);
        // At the middle of a landscape page the frame fits whole.
        const QRectF l = IndexCard::pictureRect(QSizeF(813, 627), landscape);
        EXPECT_DOUBLE_EQ(l.left(), landscape.pageWidth / 2);
        EXPECT_NEAR(l.width(), IndexCard::kFrameWidth * zoom, 1e-6);
        EXPECT_NEAR(l.height(), IndexCard::kFrameHeight * zoom, 1e-6);
        // A tall picture is fitted by the frame's height.
        const QRectF tall = IndexCard::pictureRect(QSizeF(300, 600), landscape);
        EXPECT_NEAR(tall.height(), IndexCard::kFrameHeight * zoom, 1e-6);
        EXPECT_NEAR(tall.width(), IndexCard::kFrameHeight * zoom / 2, 1e-6);
    }
    PageGeometry tiny;
    applyPageGeometry(tiny, PageSize{2000, 2000}, 1.0);
    EXPECT_TRUE(IndexCard::pictureRect(QSizeF(813, 627), tiny).isEmpty());
    EXPECT_TRUE(IndexCard::pictureRect(QSizeF(0, 0), tiny).isEmpty());
}

TEST_F(IndexCardTest, PicturesComeOnlyFromTheBilderFolder)
{
    AppContext& c = data.ctx();
    QDir().mkpath(c.folder(QStringLiteral("Bilder")));
    QImage photo(200, 150, QImage::Format_RGB32);
    photo.fill(QColor(20, 90, 200));
    ASSERT_TRUE(photo.save(c.folder(QStringLiteral("Bilder/anna.jpg"))));
    // A file beside the folder that a stored name might point at.
    ASSERT_TRUE(photo.save(c.folder(QStringLiteral("outside.jpg"))));
    auto drawnWith = [&](const QString& stored) {
        c.db.executeRaw(QString::fromUtf8("UPDATE \"t_Schüler\" SET Picture = ? WHERE ID = ?"), {stored, pupilId});
        IndexCard card(c, pupilId);
        renderReport(card, kA4, 1.0, 14);
        return card.drawnPicture();
    };
    EXPECT_FALSE(drawnWith(QStringLiteral("ANNA.JPG")).isEmpty());  // letter case may differ
    EXPECT_TRUE(drawnWith(QStringLiteral("../outside.jpg")).isEmpty());
    EXPECT_TRUE(drawnWith(QStringLiteral("..\\outside.jpg")).isEmpty());
    EXPECT_TRUE(drawnWith(QStringLiteral("fehlt.jpg")).isEmpty());
    EXPECT_TRUE(drawnWith(QString()).isEmpty());
}

}  // namespace
}  // namespace quorvan::test
