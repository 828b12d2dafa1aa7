#include "rules/text_limit.h"

#include <atomic>

namespace korvel {

namespace {

std::atomic<qsizetype> limit{kMaxTextSize};

}  // namespace

qsizetype maxTextSize()
{
    return limit.load(std::memory_order_relaxed);
}

void setMaxTextSize(qsizetype characters)
{
    limit.store(characters, std::memory_order_relaxed);
}

bool passesTextLimit(qsizetype size)
{
    return size > maxTextSize();
}

}  // namespace korvel
