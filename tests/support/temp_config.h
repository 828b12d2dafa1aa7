#pragma once

#include <QString>
#include <QTemporaryDir>

namespace korvel {

// A temporary folder for a test's files, also installed as the configuration folder
// (KORVEL_CONFIG_DIR) for the test's lifetime.
class TempConfig {
public:
    TempConfig();
    ~TempConfig();

    // The folder, ending with "/".
    QString path() const;
    // Writes `bytes` into the named file of the folder and returns its full path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

}  // namespace korvel
