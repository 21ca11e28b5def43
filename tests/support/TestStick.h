#pragma once

// A stick folder in a temporary directory with a new IAS.XLS, a settings file,
// a scripted platform and the program's context over it.

#include "core/AppContext.h"
#include "ScriptedPlatform.h"

#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace quorvan::test {

class TestStick {
public:
    enum class Kind { New, Older, Empty };
    explicit TestStick(Kind kind = Kind::New);

    QString dir() const { return tmp_.path(); }
    QString path(const QString& name) const { return tmp_.filePath(name); }
    // A new context over the folder (as at a program start); the database is opened.
    AppContext& reopen();

    ScriptedPlatform platform;
    std::unique_ptr<AppContext> ctx;

private:
    QTemporaryDir tmp_;
};

// Gives the stick an owner with the given password and a scrambler's key, as
// the first use of an earlier version did: a scrambled stick (rows 1 to 10 keep
// their placeholders: no recovery codes).
void establishOwner(AppContext& ctx, const QString& password);
// The same with the scrambler's key offsets given, for a file whose layout does
// not change from run to run (scrambled texts differ in their UTF-8 length).
void establishOwner(AppContext& ctx, const QString& password, std::pair<int, int> keyOffsets);
// Gives the stick an owner whose password wraps a new data key and encrypts its
// texts, as the first use does now (no recovery codes). The context keeps the
// data key, as after a login; returns it.
QByteArray establishEncryptedOwner(AppContext& ctx, const QString& password);

}  // namespace quorvan::test
