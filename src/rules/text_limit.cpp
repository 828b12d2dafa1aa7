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

std::optional<QString> fillWithinLimit(const QString& pattern, const QString& placeholder, const QString& value,
                                       qsizetype done)
{
    const qsizetype count = pattern.count(placeholder);
    if (count == 0)
        return pattern;
    // Compared as quotients, so that a huge count times a long value cannot overflow.
    const qsizetype room = maxTextSize() - done - (pattern.size() - count * placeholder.size());
    if (room < 0 || value.size() > room / count)
        return std::nullopt;
    QString filled = pattern;
    return filled.replace(placeholder, value);
}

}  // namespace korvel
