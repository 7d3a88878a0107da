#pragma once
// The app's texts in the player's language (the consent dialogs', the hub's
// and every scene's own): one string table per language,
// assets/resources/Consent/Strings/<language>.json,
//   {"language": "de", "name": "Deutsch", "strings": {"gdpr.title": "...", ...}}
// chosen by the device's language and falling back to English where the app
// ships no table for it. Every table holds every key English holds; a key a
// table lacks is a content error naming the table, the language and the key.
// Each table is read once per run, through the bounded reader: every dialog
// text asks for its key, and a table that cannot be read (a FIFO, a folder,
// a file over the limit) gives the same error each time without reopening it.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/content_error.h"
#include "engine/core/subsystem.h"

namespace Tavrin::SDKManagement::Runtime {

class ConsentStrings {
 public:
  static constexpr const char* kFolder = "resources/Consent/Strings";
  static constexpr const char* kFallback = "en";
  // The languages the app ships a table for.
  static constexpr std::array<const char*, 9> kLanguages{"en", "de", "fr", "es", "it", "nl", "pl", "pt", "sv"};
  // A table is a few dozen texts; a larger file is refused before it is read.
  static constexpr std::size_t kMaxTableBytes = 1024 * 1024;

  // The table for a device language ("de", "DE", "pt"): itself when shipped, else English.
  static std::string LanguageFor(std::string_view deviceLanguage);
  // The device's language, as LanguageFor makes it.
  static std::string CurrentLanguage();

  // The text of `key` in `language`'s table. Throws engine::ContentError
  // "resources/Consent/Strings/fr.json: strings: gdpr.body: no text in language fr"
  // when the table lacks it, or naming the file when it cannot be read. The
  // text is the table's own, which lives as long as the app: a caller that
  // only puts it somewhere copies nothing on the way.
  static const std::string& Text(std::string_view language, std::string_view key);
};

// The tables read so far in this run, by language, kept on the app's context
// so that each test's app starts with none.
class ConsentStringTables : public engine::Subsystem {
 public:
  const std::string& Text(std::string_view language, std::string_view key);

 private:
  static constexpr std::size_t kMaxNesting = 4;
  struct Table {
    std::map<std::string, std::string, std::less<>> texts;
    std::optional<engine::ContentError> error;  // set when the file cannot be used
  };
  static std::string FileOf(std::string_view language);
  static Table Read(std::string_view language);

  std::map<std::string, Table, std::less<>> _tables;
};

}  // namespace Tavrin::SDKManagement::Runtime
