/*
 * Turns a device language into one of the shipped languages and serves texts from that language's
 * table. A lookup goes through the table store on the app's context, which reads a language's file
 * on the first request and keeps the result, good or bad. A failed read is stored as an error
 * beside the empty texts and thrown at lookup, so reading itself reports a bad file without
 * throwing.
 */
#include "sdk/privacy/consent_strings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/core/bounded_file.h"
#include "engine/core/context.h"
#include "engine/core/cut_text.h"
#include "engine/platform/platform_services.h"
#include "engine/runtime/app.h"

namespace Tavrin::SDKManagement::Runtime {

std::string ConsentStrings::LanguageFor(std::string_view deviceLanguage) {
  std::string lower(deviceLanguage.substr(0, 2));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // The two letters count only when they are the whole code or a separator follows: "DE" and
  // "de-AT" give "de", while "deu" and an empty string fall back to English.
  if (deviceLanguage.size() == 2 ||
      (deviceLanguage.size() > 2 && (deviceLanguage[2] == '_' || deviceLanguage[2] == '-')))
    for (const char* shipped : kLanguages)
      if (lower == shipped) return lower;
  return kFallback;
}

std::string ConsentStrings::CurrentLanguage() {
  return LanguageFor(engine::PlatformServices::Current().Locale().Language());
}

const std::string& ConsentStrings::Text(std::string_view language, std::string_view key) {
  return engine::Context::Current().Get<ConsentStringTables>().Text(language, key);
}

const std::string& ConsentStringTables::Text(std::string_view language, std::string_view key) {
  auto table = _tables.find(language);
  // A failed table is stored as well, which is what spares the second read. Map entries stay where
  // they are when others are added, so references handed out earlier remain good.
  if (table == _tables.end()) table = _tables.emplace(std::string(language), Read(language)).first;
  if (table->second.error) throw *table->second.error;
  const auto found = table->second.texts.find(key);
  if (found == table->second.texts.end()) {
    // The key comes from a scene file: quoted by its start only.
    throw engine::ContentError(FileOf(language), "strings", engine::CutText(std::string(key)),
                               "no text in language " + std::string(language));
  }
  return found->second;
}

std::string ConsentStringTables::FileOf(std::string_view language) {
  return std::string(ConsentStrings::kFolder) + "/" + std::string(language) + ".json";
}

ConsentStringTables::Table ConsentStringTables::Read(std::string_view language) {
  const std::string file = FileOf(language);
  const std::string objectPath = engine::ContentError::kWholeFile;
  Table table;
  // Moves the table out, so a call to it must be returned at once.
  auto fail = [&](std::string field, std::string problem) {
    table.error.emplace(file, objectPath, std::move(field), std::move(problem));
    return std::move(table);
  };
  engine::BoundedFileRead read = engine::ReadBoundedJsonFile(engine::Context::Current().AssetsDir() / file,
                                                             ConsentStrings::kMaxTableBytes, kMaxNesting);
  if (read.result == engine::BoundedFileRead::Result::Missing)
    return fail("strings", "cannot be read: no table for language " + std::string(language));
  if (read.result == engine::BoundedFileRead::Result::Refused) return fail(objectPath, read.problem);
  // With exceptions turned off here, bad JSON comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(read.text, nullptr, false);
  if (doc.is_discarded()) return fail(engine::ContentError::kFileText, "not valid JSON");
  // The order matters: the key is looked up only in an object, and indexed only once it is known
  // to exist.
  if (!doc.is_object() || !doc.contains("strings") || !doc["strings"].is_object())
    return fail("strings", "expected an object of texts by key");
  // An entry that is no text, or an empty one, reads as missing: the dialog keeps its own words.
  for (const auto& [key, text] : doc["strings"].items())
    if (text.is_string() && !text.get_ref<const std::string&>().empty())
      table.texts.emplace(key, text.get<std::string>());
  return table;
}

}  // namespace Tavrin::SDKManagement::Runtime
