// Screenshots of the pane with data at the design size and enlarged; each one is
// checked for controls outside their frames, overlapping controls and cut texts.

#include "AccessibilityCheck.h"
#include "PaneHost.h"
#include "Seed.h"

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

using namespace quorvan;
using namespace quorvan::test;

// Takes a screenshot under the given name and fails with that name and the joined faults when the
// fault list is not empty. The do/while(false) wrapper makes the macro a single statement, usable
// after an unbraced if.
#define CHECK_SHOT(host, name)                                          \
    do {                                                                \
        const QStringList faults = (host).shot(QStringLiteral(name));   \
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral(name ": ") + faults.join(QStringLiteral("; ")))); \
    } while (false)

class Shots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pane();
};

// Seeds long names, umlauts, hyphens and an ampersand across two classes, firms and occupations,
// so cut or overlapping texts would show in the shots. Every pupil has a birthday, which fills
// that field too.
void Shots::pane()
{
    TestStick stick;
    auto& c = *stick.ctx;
    const int k1 = seedClass(c, QStringLiteral("E1A Elektroniker"));
    const int k2 = seedClass(c, QStringLiteral("FIA 23"));
    const int b1 = seedOccupation(c, QStringLiteral("Elektroniker für Betriebstechnik"));
    const int b2 = seedOccupation(c, QStringLiteral("Fachinformatiker"));
    const int f1 = seedFirm(c, QStringLiteral("Müller GmbH"), QStringLiteral("info@mueller.de"));
    const int f2 = seedFirm(c, QStringLiteral("Bauer & Söhne"));
    seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k1, f1, b1, QDate(2004, 3, 17));
    seedPupil(c, QStringLiteral("müller"), QStringLiteral("Hans"), QStringLiteral("m"), k1, f2, b1, QDate(2003, 11, 2));
    seedPupil(c, QStringLiteral("Yilmaz"), QStringLiteral("Deniz"), QStringLiteral("w"), k2, f1, b2, QDate(2005, 1, 9));
    seedPupil(c, QStringLiteral("Schulze-Berger"), QStringLiteral("Hans-Peter"), QStringLiteral("m"), k2, f2, b2,
              QDate(2002, 6, 30));

    PaneHost host(c);
    // The first shot is taken right after the host opens, before anything is selected.
    CHECK_SHOT(host, "overview");
    // Every control of the pane, on all panels, is named for screen readers: by its
    // label, a button showing only a picture by its tool tip.
    QVERIFY2(unnamedControls(host.window()).isEmpty(), qPrintable(unnamedControls(host.window()).join(QStringLiteral("; "))));
    // Beyond the general check, a few controls are held to exact names, and txtDaten_14 also
    // carries the description "Kontakt".
    QCOMPARE(host.find<QWidget>("btnSave")->accessibleName(), QStringLiteral("Speichern"));
    QCOMPARE(host.find<QWidget>("cmbDaten_0")->accessibleName(), QStringLiteral("Klasse"));
    QCOMPARE(host.find<QWidget>("txtDaten_14")->accessibleName(), QStringLiteral("eMail"));
    QCOMPARE(host.find<QWidget>("txtDaten_14")->accessibleDescription(), QStringLiteral("Kontakt"));
    QCOMPARE(host.find<QWidget>("txtWochenTag_0")->accessibleName(), QStringLiteral("Unterrichtsstunden MO"));
    QCOMPARE(host.find<QWidget>("btnKlassenbuch")->accessibleName(), QStringLiteral("Klassenbuch"));
    // Both tree levels are expanded before the class entry is clicked.
    host.node({QStringLiteral("Klasse")})->setExpanded(true);
    host.node({QStringLiteral("Klasse"), QStringLiteral("E1A Elektroniker")})->setExpanded(true);
    host.click({QStringLiteral("Klasse"), QStringLiteral("E1A Elektroniker")});
    CHECK_SHOT(host, "class");
    host.click({QStringLiteral("Schüler"), QStringLiteral("Meier, Anna")});
    CHECK_SHOT(host, "pupil");
    host.click({QStringLiteral("Betrieb"), QStringLiteral("Müller GmbH")});
    CHECK_SHOT(host, "firm");
    host.click({QStringLiteral("Beruf"), QStringLiteral("Fachinformatiker")});
    CHECK_SHOT(host, "occupation");
    // Clicking only the table node, without an entry, gives the shot named "list".
    host.click({QStringLiteral("Schüler")});
    CHECK_SHOT(host, "list");
    // After enlarge(300, 200), the list and then a different pupil are shot again, so controls
    // that grow with the window are also checked at the larger size.
    host.enlarge(300, 200);
    CHECK_SHOT(host, "list_enlarged");
    host.click({QStringLiteral("Schüler"), QStringLiteral("müller, Hans")});
    CHECK_SHOT(host, "pupil_enlarged");
}

QTEST_MAIN(Shots)
#include "tst_shots.moc"
