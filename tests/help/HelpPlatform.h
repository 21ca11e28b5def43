#pragma once

// The scripted platform of the tests, whose help opens the real help window
// over a copy of the built help collection.

#include "HelpCollection.h"
#include "ScriptedPlatform.h"
#include "help/gui/HelpLauncher.h"
#include "help/gui/HelpWindow.h"

namespace quorvan::test {

class HelpPlatform : public ScriptedPlatform {
public:
    explicit HelpPlatform(const QString& collectionFile) : launcher(collectionFile, *this) {}
    void showHelp(HelpCommand command, const QString& keyword) override
    {
        ScriptedPlatform::showHelp(command, keyword);
        launcher.show(command, keyword);
    }
    help::HelpWindow* window() const { return launcher.window(); }

    help::HelpLauncher launcher;
};

}  // namespace quorvan::test
