#pragma once
// Statics around the message box: confirmation texts for item actions, the auction
// house's colour prefix, the question the player can silence for the day, and the
// dialog that offers to make up missing materials with ingots.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class MessageHelper {
public:
    // Closed by the caller with "</font>".
    static constexpr const char* defaultRichTextColorPrefixTag = "<font color = \"0xFFFFE8AB\">";

    // Rich text for a message box with isRichText set; the name is escaped.
    static std::string makeDestroyItemTipRichText(const std::string& itemName, int quality);
    static std::string makeDropItemTipRichText(const std::string& itemName, int quality);
    static std::string makeDecomposeItemTipRichText(const std::string& itemName, int quality);
    static std::string makeDecomposeHeroStoneTipRichText(const std::string& itemName, int quality);

    // False when the player silenced this prompt today (the caller goes on as confirmed);
    // else shows the question with the reminder box and returns true.
    static bool showDayPrompt(const std::string& promptKey, const std::string& text,
                              std::function<void()> onConfirm, std::function<void()> onCancel);

    // Lists the missing entries (item id, amount) and the ingots that replace them.
    static void buyLessResDialog(long long ingots, const std::vector<std::pair<int, long long>>& missing,
                                 std::function<void()> onConfirm);
};
