#pragma once
// Suffixes of key-value store keys that follow the player's name; local to the client.
namespace UserDefaultKey {
inline constexpr const char* SoldPrompt = "SoldPrompt";
inline constexpr const char* Decompose = "Decompose";
inline constexpr const char* mainTaskIsTouched = "mainTaskIsTouched";
inline constexpr const char* materialGiftBag = "materialGiftBag";
inline constexpr const char* WorldHorn = "WorldHorn";
// Forging: the star-up prompts and the star-inheritance reminder.
inline constexpr const char* ShengxingTips_noProps = "ShengxingTips_noProps";
inline constexpr const char* ShengxingTips_hasBetterProp = "ShengxingTips_hasBetterProp";
inline constexpr const char* starInherit = "starInherit";
inline constexpr const char* AbandonHeroTrainPrompt = "AbandonHeroTrainPrompt";
} // namespace UserDefaultKey
