#pragma once
// Suffixes of key-value store keys that follow the player's name; local to the client.
namespace UserDefaultKey {
inline constexpr const char* SoldPrompt = "SoldPrompt";
inline constexpr const char* Decompose = "Decompose";
inline constexpr const char* mainTaskIsTouched = "mainTaskIsTouched";
inline constexpr const char* materialGiftBag = "materialGiftBag";
inline constexpr const char* WorldHorn = "WorldHorn";
inline constexpr const char* AbandonHeroTrainPrompt = "AbandonHeroTrainPrompt";
} // namespace UserDefaultKey
