#pragma once

// The menu commands that write a letter or start a mail: from the tree's pupil
// and firm menus, from the template submenu "&Vorlagen" and from the menu
// "&Extern". Each command makes the letter through LetterMaker and opens it
// with the desktop's associated program, or hands the mail link to the mail
// program, through the platform; every message of the command and every
// database error reaches the teacher as a message, nothing is thrown.

#include "masterdata/letters/LetterMaker.h"

#include <QPointer>
#include <QString>

class QMenu;
class QWidget;

namespace quorvan {
class AppContext;
}

namespace quorvan::letters {

// Which mail entries of the pupil menu are enabled: the pupil's own address,
// and the address of the pupil's firm, each holding "@".
struct PupilMailRules {
    bool toPupil = false;
    bool toPupilsFirm = false;
};

class LetterCommands {
public:
    // `parent` is the window the search selection opens over.
    explicit LetterCommands(AppContext& ctx, QWidget* parent = nullptr);

    // Letters from the standard template (Brief.Doc, else Brief.odt, else
    // Brief.docx beside the program). True when the letter was written and
    // handed to the associated program; a missing template or a letter that
    // cannot be written is said in a message; a record that does not exist
    // (a pupil without a firm, a deleted firm) gives nothing.
    bool letterToPupil(int pupilId);
    bool letterToFirm(int firmId);
    bool letterToPupilsFirm(int pupilId);
    // A letter to the pupil from a template of the folder Vorlagen (its full path).
    bool templateLetterToPupil(int pupilId, const QString& templatePath);

    // "&Extern" › "Brief an den &Betrieb" / "Brief an einen &Schüler": the
    // search selection for firms or pupils, then the letter from the standard
    // template; nothing when the teacher takes no entry.
    bool letterToChosenFirm();
    bool letterToChosenPupil();

    // New mails through a mailto link with the subject "Hinweis: " and the
    // greeting "Guten Tag, ". Nothing happens when the address holds no "@".
    bool mailToPupil(int pupilId);
    bool mailToFirm(int firmId);
    bool mailToPupilsFirm(int pupilId);

    // The enable rules of the mail entries ("@" in the unscrambled address).
    PupilMailRules pupilMailRules(int pupilId);
    bool canMailFirm(int firmId);

    // Fills the submenu "&Vorlagen" for the pupil: one entry per template of the
    // folder Vorlagen (caption: the name without extension), each making the
    // letter to this pupil from its template. The submenu is hidden when the
    // folder holds no template. Call it every time before the pupil menu opens.
    // Returns the number of entries.
    int fillTemplateMenu(QMenu* menu, int pupilId);

private:
    bool showLetter(LetterKind kind, int id, const QString& templatePath);
    bool openMail(LetterKind kind, int id);

    AppContext& ctx_;
    QPointer<QWidget> parent_;
};

// "&Extern" › "&Serienbriefe erzeugen": frmSerienBrief, modally.
void openSerialLetters(AppContext& ctx, QWidget* parent = nullptr);

}  // namespace quorvan::letters
