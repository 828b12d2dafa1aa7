#pragma once

#include <QTemporaryDir>

namespace korvel {

// A home of the test process's own, for its lifetime: HOME, the XDG folders, the session bus and the
// program's configuration folder point into a temporary folder, so that the tests and everything they
// start (Qt's file dialogs with QtProject.conf, the keyring, the browser engine, the fixtures' servers)
// neither read the settings of the user who runs them nor write into that user's home. Made first in
// main(), before the application object: Qt keeps some of these paths once it has read them.
class TestHome {
public:
    TestHome();

private:
    QTemporaryDir dir_;
};

}  // namespace korvel
