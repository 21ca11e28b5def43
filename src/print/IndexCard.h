#pragma once

// The index card ("Karteikarte"): one page with a pupil's picture, name,
// class, firm, occupation, birthday, school period, contact data and address,
// and below (portrait) or beside (landscape) it the training firm's address and
// contact data.
//
// The pupil's own values come from the main window's pupil panel while that
// panel shows this pupil (so unsaved edits print); otherwise, also when the
// teacher has moved on while the preview stays open, from the stored record.
// The firm block is always read from the database.

#include "print/Preview.h"
#include "print/PupilPanelSnapshot.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace quorvan {
class AppContext;
}

namespace quorvan::print {

class IndexCard : public Report {
public:
    // What the pupil panel shows at the moment of the call; nothing when it
    // shows no pupil.
    using PanelReader = std::function<std::optional<PupilPanelSnapshot>()>;

    struct Firm {
        QString name, street, postcode, town, trainer, phone, email, mobile;
    };
    // The values the card prints.
    struct Content {
        bool fromPanel = false;
        QString firstName, name, className, firmName, occupationName, birthday, from, to;
        QString email, mobile, phone, street, postcode, town, pictureFile;
        std::optional<Firm> firm;
    };

    // The picture frame of the pupil panel in twips.
    static constexpr double kFrameWidth = 4065;
    static constexpr double kFrameHeight = 3135;

    // pupilId 0 stands for a new pupil not yet saved: the card stays empty.
    IndexCard(AppContext& ctx, int pupilId, PanelReader shownPanel = {});

    PrintType type() const override { return PrintType::Karteikarte; }
    PageFont pageFont() const override { return {14.0, true}; }
    void draw(DrawTarget& target, PageGeometry& geometry) override;

    int pupilId() const { return pupilId_; }
    // The values of the card now; nothing for a new pupil or a record that no
    // longer exists. Throws DbError.
    std::optional<Content> content() const;
    // Where a picture of the size goes on the page: scaled into the panel's
    // frame with its proportions kept, times the zoom, at the middle of a
    // landscape page or at two thirds of a portrait page, and made smaller where
    // it would reach past the right or bottom margin. Empty when nothing fits.
    static QRectF pictureRect(const QSizeF& imageSize, const PageGeometry& g);
    // The picture's rectangle in the latest drawing (empty without a picture).
    const QRectF& drawnPicture() const { return drawnPicture_; }

private:
    const QImage& picture(const QString& fileName);

    AppContext& ctx_;
    int pupilId_;
    PanelReader shownPanel_;
    QString pictureName_;
    QImage picture_;
    QRectF drawnPicture_;
};

}  // namespace quorvan::print
