// The settings file reader: any text gives items whose values lie in the text, and an item written
// by the writer reads back unchanged.
#include "storage/settings_registry.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto items = korvel::readSettingsItems(text);
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (!text.contains(it.value()))
            std::abort();
    }
    // A value without tags of its own round-trips.
    if (!text.contains(u'<')) {
        const auto again = korvel::readSettingsItems(korvel::makeSettingsItem(QStringLiteral("F3_EDIT1"), text));
        if (again.value(QStringLiteral("F3_EDIT1")) != text)
            std::abort();
    }
    return 0;
}
