#pragma once

// Single letters and mails to a pupil or a training firm, without a window. The
// window code asks this class for the letter and then opens it (or the mail
// link) through the platform; every message it should show comes back as text.

#include "core/Platform.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorvan {
class AppContext;
class Recordset;
}  // namespace quorvan

namespace quorvan::letters {

struct TemplateMenuEntry;

// "S": the record is a row of t_Schüler; "B": a row of t_Betrieb.
enum class LetterKind { Pupil, Firm };

// A message for the window code to show.
struct LetterMessage {
    QString text;
    MsgIcon icon = MsgIcon::Information;
    QString title;
};

struct LetterOutcome {
    enum class Status {
        Written,          // the letter is at `path`; open it with the associated program
        NoRecord,         // no such record: nothing to show
        TemplateMissing,  // show `message`; nothing written
        Failed,           // show `message` (names the file); nothing written
    };
    Status status = Status::NoRecord;
    QString path;
    std::optional<LetterMessage> message;
};

class LetterMaker {
public:
    explicit LetterMaker(AppContext& ctx);

    // Brief.Doc beside the program, else Brief.odt, else Brief.docx.
    QString standardTemplate() const;
    // The entries of the submenu "&Vorlagen" from the folder Vorlagen beside the program.
    std::vector<TemplateMenuEntry> templateMenu() const;

    // CheckLetterTemplate: nothing when the template can be read and the folder
    // Briefe exists (it is made when missing); otherwise the message to show.
    std::optional<LetterMessage> checkLetterTemplate(const QString& templatePath) const;

    // MakeLetter for the current row of the record set (a pupil for Pupil, a firm for Firm).
    LetterOutcome makeLetter(const Recordset& record, LetterKind kind, const QString& templatePath) const;
    // MakeLetter for the pupil or firm with this ID.
    LetterOutcome makeLetter(LetterKind kind, int id, const QString& templatePath) const;

    // The firm of the pupil (its BetriebsID; 0 for none or no such pupil).
    int firmOfPupil(int pupilId) const;
    // The stored mail address of the pupil or firm, unscrambled ("" when there is none).
    QString mailAddress(LetterKind kind, int id) const;
    // The encoded mailto link for the pupil or firm, or nothing when its address has no "@".
    std::optional<QString> mailLinkFor(LetterKind kind, int id) const;

    // "Die Briefvorlage 'Brief.DOC' befindet sich nicht im Pfad: ..."
    LetterMessage templateMissingMessage() const;

private:
    static bool templateReadable(const QString& templatePath);
    std::optional<LetterMessage> letterFolderProblem() const;

    AppContext& ctx_;
};

}  // namespace quorvan::letters
