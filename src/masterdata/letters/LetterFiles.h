#pragma once

// Where letters go and how they are written: file names built from record texts,
// the letter folder, the standard template and the template folder's listing,
// and writing a letter so that no half-written file remains.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace quorvan::letters {

// A record text made safe to stand in a file name: every character that a file
// name cannot hold or that would lead out of the folder (/ \ : * ? " < > |,
// control characters, leading dots) becomes "_".
QString sanitizedFileNamePart(const QString& text);

// LetterFileName: appDir/Briefe/yyyymmdd_hhnn_<addressee, blanks as "_"><extension>.
QString letterFileName(const QString& appDir, const QDateTime& now, const QString& addressee,
                       const QString& extension);

// The extension of a letter made from the template: ".odt" and ".docx" for those
// templates, ".DOC" for every other.
QString letterExtension(const QString& templatePath);

// The standard template beside the program: Brief.Doc, else Brief.odt, else
// Brief.docx (names compared without regard to case); the path of Brief.Doc
// when none of them is there.
QString standardTemplatePath(const QString& appDir);

// One entry of the template submenu: its caption and the template it makes letters from.
struct TemplateMenuEntry {
    QString caption;
    QString path;
};

// The templates in the folder, in the order the folder lists them: every file
// ending in .doc, .odt or .docx (without regard to case). The caption is the
// name without folder and extension; where two templates share it, each
// caption gets its extension in brackets.
std::vector<TemplateMenuEntry> templateMenuEntries(const QString& folder);

// Makes the folder when it is missing; false with a message naming it.
bool ensureFolder(const QString& folder, QString* error);

// Writes the content to a temporary file beside the target and renames it over
// the target, replacing an older file of that name. False with a message naming
// the file when that fails; nothing is left behind then.
bool writeLetterFile(const QString& path, const QByteArray& content, QString* error);

}  // namespace quorvan::letters
