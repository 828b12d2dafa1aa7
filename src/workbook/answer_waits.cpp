/*
 * Counts live AnswerWait objects; answerWaitGoing reports whether any of them is still alive.
 */
#include "workbook/answer_waits.h"

namespace korvel {

namespace {

int waits = 0;

}  // namespace

AnswerWait::AnswerWait()
{
    ++waits;
}

AnswerWait::~AnswerWait()
{
    --waits;
}

bool answerWaitGoing()
{
    return waits > 0;
}

}  // namespace korvel
