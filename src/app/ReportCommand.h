#pragma once

// "bericht": writes the absence evaluation, the absence listing or the
// lesson-cancellation report of a period into a PDF file, drawn by the same
// routines as the preview prints them. Several subjects (all classes, every
// pupil of a class) go into one file, each starting on a new page.

#include "app/Command.h"
#include "print/DateRange.h"
#include "print/Preview.h"

#include <optional>

namespace quorvan {

class ReportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("bericht"); }
    QString usage() const override;
    bool parse(const QStringList& args, QString* error) override;
    int run(AppContext& ctx, QTextStream& out, QTextStream& err) override;

    // What was asked, after parse().
    enum class Subject { None, Class, AllClasses, Firm, Occupation, AllPupils, Pupil };
    PrintType type() const { return type_; }
    Subject subject() const { return subject_; }
    const QString& subjectName() const { return subjectName_; }
    const print::DateRange& period() const { return period_; }
    const QString& pdfPath() const { return pdf_; }
    bool landscape() const { return landscape_; }

    // The report kind of a word: the print types and "fehlzeitenauswertung", any letter case.
    static std::optional<PrintType> reportKind(const QString& word);

private:
    PrintType type_ = PrintType::Fehlzeitendruck;
    Subject subject_ = Subject::None;
    QString subjectName_;
    print::DateRange period_;
    QString pdf_;
    bool landscape_ = false;
};

}  // namespace quorvan
