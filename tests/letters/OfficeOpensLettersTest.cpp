// Letters made from the shipped templates open in the office suite: LibreOffice
// turns each into a PDF whose text holds the pupil's values.

#include "LetterSeed.h"
#include "TestStick.h"

#include "masterdata/letters/LetterMaker.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace quorvan;
using namespace quorvan::letters;
using namespace quorvan::test;

namespace {

// The shipped template folder comes from the build as QUORVAN_TEMPLATES_DIR.
const QString kTemplates = QStringLiteral(QUORVAN_TEMPLATES_DIR);

// run returns an empty string on a normal exit with code 0. After a crash or a non-zero code it
// returns the merged output, or "failed" when there was none. After the timeout it kills the
// process and returns "timed out". output is filled whenever the process ends in time, even on
// failure, so callers can log it.
QString run(const QString& program, const QStringList& args, int timeoutMs, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waiting after kill lets the process end before the QProcess object is destroyed.
        p.waitForFinished();
        return QStringLiteral("timed out");
    }
    const QString out = QString::fromUtf8(p.readAll());
    if (output) *output = out;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return out.isEmpty() ? QStringLiteral("failed") : out;
    return QString();
}

}  // namespace

TEST(OfficeOpensLetters, ShippedTemplatesGiveLettersLibreOfficeReads)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Both tools must be on the PATH. The test fails instead of skipping when either is missing.
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (libreoffice-writer-nogui) is missing: run scripts/install-deps.sh";
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is missing: run scripts/install-deps.sh";

    TestStick stick;
    auto& c = *stick.ctx;
    const LetterSchool school = seedLetterSchool(c);
    const LetterMaker maker(c);

    // The standard letter in each kind, and a template of the pupil menu.
    const QStringList templates = {kTemplates + QStringLiteral("/Brief.Doc"),
                                   kTemplates + QStringLiteral("/Vorlagen/Weitere Formate/Brief.odt"),
                                   kTemplates + QStringLiteral("/Vorlagen/Weitere Formate/Brief.docx"),
                                   kTemplates + QStringLiteral("/Vorlagen/Fehlzeiten an den Betrieb.doc")};
    QStringList letters;
    for (const QString& t : templates) {
        const LetterOutcome out = maker.makeLetter(LetterKind::Pupil, school.anna, t);
        ASSERT_EQ(out.status, LetterOutcome::Status::Written) << t.toStdString();
        // Letters of one minute and kind share a name: keep each before the next.
        const QString kept = stick.path(QStringLiteral("Briefe/Brief%1.").arg(letters.size()) + QFileInfo(out.path).suffix());
        ASSERT_TRUE(QFile::rename(out.path, kept));
        letters << kept;
    }
    // Brief.Doc and the .doc menu template both give .DOC letters, which is why the renaming above
    // is needed.
    EXPECT_TRUE(letters[0].endsWith(QStringLiteral(".DOC")));
    EXPECT_TRUE(letters[1].endsWith(QStringLiteral(".odt")));
    EXPECT_TRUE(letters[2].endsWith(QStringLiteral(".docx")));

    QTemporaryDir work;
    QString log;
    // One soffice call converts all four letters, with up to 240 seconds allowed.
    // -env:UserInstallation points LibreOffice at a profile inside the temporary folder, so the
    // run starts from a fresh profile of its own.
    const QString failure = run(soffice,
                                QStringList{QStringLiteral("-env:UserInstallation=") +
                                                QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                            QStringLiteral("pdf"), QStringLiteral("--outdir"), work.path()} +
                                    letters,
                                240000, &log);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    for (int i = 0; i < letters.size(); ++i) {
        // soffice names each PDF after the letter's base name, so Brief0 to Brief3 give Brief0.pdf
        // to Brief3.pdf.
        const QString pdf = work.filePath(QFileInfo(letters[i]).completeBaseName() + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFileInfo::exists(pdf)) << letters[i].toStdString() << "\n" << log.toStdString();
        QString text;
        ASSERT_TRUE(run(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}, 60000,
                        &text)
                        .isEmpty());
        // Line breaks become blanks, so a value that spans two lines of the PDF text still
        // matches.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // No clock is set here, so the date is the test stick's default day. The first three are
        // the pupil letter; the fourth is addressed to the firm and names the pupil's class and
        // occupation.
        const QStringList expected =
            i < 3 ? QStringList{QStringLiteral("Anna Meier"), QStringLiteral("Lindenweg 7"), QStringLiteral("28199"),
                                QStringLiteral("Bremen"), QStringLiteral("15.03.2024"), QStringLiteral("Grüßen")}
                  : QStringList{QStringLiteral("Hansa Logistik GmbH"), QStringLiteral("z. Hd. Herr Brandt"),
                                QStringLiteral("Hafenstraße 4"), QStringLiteral("28195"), QStringLiteral("Anna Meier"),
                                QStringLiteral("FI23A"), QStringLiteral("Fachinformatiker"), QStringLiteral("15.03.2024")};
        for (const QString& value : expected)
            EXPECT_TRUE(text.contains(value)) << letters[i].toStdString() << ": " << value.toStdString() << "\n"
                                              << text.toStdString();
        // A "##" left in the text would be a marker that was not replaced.
        EXPECT_FALSE(text.contains(QStringLiteral("##"))) << letters[i].toStdString() << "\n" << text.toStdString();
    }
}
