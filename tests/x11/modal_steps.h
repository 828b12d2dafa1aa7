#pragma once

// What the user does in modal windows, whose event loops run inside the command that opened them: a
// timer takes each step once its window has the keyboard.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace korvel::testing {

// "objectName (ClassName)", or "none", for a failure message.
std::string windowName(const QWidget* w);

class ModalSteps {
public:
    struct Step {
        std::function<QWidget*()> window;
        std::function<void(QWidget*)> act;
    };

    explicit ModalSteps(std::vector<Step> steps);
    bool done() const { return taken_ == steps_.size(); }
    // Where the steps stopped, for a failure message.
    std::size_t taken() const { return taken_; }

private:
    void next();

    std::vector<Step> steps_;
    std::size_t taken_ = 0;
    QTimer timer_;
    QElapsedTimer since_;  // since the last step: the shared wait only ends a modal window that hangs
};

// The modal window that is up when it is a T.
template <typename T>
QWidget* modal()
{
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

}  // namespace korvel::testing
