#pragma once
// The app's texts in the player's language (the consent dialogs', the hub's
// and every scene's own): one string table per language,
// assets/resources/Consent/Strings/<language>.json,
//   {"language": "de", "name": "Deutsch", "strings": {"gdpr.title": "...", ...}}
// chosen by the device's language and falling back to English where the app
// ships no table for it. Every table holds every key English holds; a key a
// table lacks is a content error naming the table, the language and the key.
#include <array>
#include <string>
#include <string_view>

namespace Tavrin::SDKManagement::Runtime {

class ConsentStrings {
 public:
  static constexpr const char* kFolder = "resources/Consent/Strings";
  static constexpr const char* kFallback = "en";
  // The languages the app ships a table for.
  static constexpr std::array<const char*, 9> kLanguages{"en", "de", "fr", "es", "it", "nl", "pl", "pt", "sv"};

  // The table for a device language ("de", "DE", "pt"): itself when shipped, else English.
  static std::string LanguageFor(std::string_view deviceLanguage);
  // The device's language, as LanguageFor makes it.
  static std::string CurrentLanguage();

  // The text of `key` in `language`'s table. Throws engine::ContentError
  // "resources/Consent/Strings/fr.json: strings: gdpr.body: no text in language fr"
  // when the table lacks it, or naming the file when it cannot be read.
  static std::string Text(std::string_view language, std::string_view key);
};

}  // namespace Tavrin::SDKManagement::Runtime
