#pragma once

// Waits that let window events run while the program waits for an answer from outside (a web page,
// a server, the keyring) and then go on where they were asked. The program's close waits for them:
// the code a wait returns into may show a message or ask a question, over the program's windows.
namespace korvel {

// Counts a wait for the scope of the object. Main thread only.
class AnswerWait {
public:
    AnswerWait();
    ~AnswerWait();
    AnswerWait(const AnswerWait&) = delete;
    AnswerWait& operator=(const AnswerWait&) = delete;
};

// True while an AnswerWait lasts.
bool answerWaitGoing();

}  // namespace korvel
