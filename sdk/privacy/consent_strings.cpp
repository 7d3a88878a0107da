/*
 * Turns a device language and a text key into the text to show. LanguageFor narrows the device's
 * language to one with a shipped table, and Text looks the key up in that table. Nothing is kept
 * between calls: each Text call opens and parses the file again.
 */
#include "sdk/privacy/consent_strings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/core/context.h"
#include "engine/platform/platform_services.h"
#include "engine/runtime/app.h"

namespace Tavrin::SDKManagement::Runtime {

std::string ConsentStrings::LanguageFor(std::string_view deviceLanguage) {
  // substr cuts the count to what is there, so an empty or one-letter language does not throw; it
  // fails the size test below and gets English.
  std::string lower(deviceLanguage.substr(0, 2));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // The language part must end after two letters: "pt-BR" gives "pt", while "est" gives English
  // instead of passing for "es".
  if (deviceLanguage.size() == 2 ||
      (deviceLanguage.size() > 2 && (deviceLanguage[2] == '_' || deviceLanguage[2] == '-')))
    for (const char* shipped : kLanguages)
      if (lower == shipped) return lower;
  return kFallback;
}

std::string ConsentStrings::CurrentLanguage() {
  return LanguageFor(engine::PlatformServices::Current().Locale().Language());
}

std::string ConsentStrings::Text(std::string_view language, std::string_view key) {
  const std::string file = std::string(kFolder) + "/" + std::string(language) + ".json";
  const std::string objectPath = engine::ContentError::kWholeFile;
  std::ifstream in(engine::Context::Current().AssetsDir() / file);
  if (!in)
    throw engine::ContentError(file, objectPath, "strings",
                               "cannot be read: no table for language " + std::string(language));
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    // Rethrown as a ContentError so that broken JSON names its table, as the other failures here
    // do.
    throw engine::ContentError(file, objectPath, engine::ContentError::kFileText, e.what());
  }
  if (!doc.is_object() || !doc.contains("strings") || !doc["strings"].is_object())
    throw engine::ContentError(file, objectPath, "strings", "expected an object of texts by key");
  const auto& strings = doc["strings"];
  const auto found = strings.find(std::string(key));
  // The end test comes first because an end iterator must not be read. An empty text counts as
  // missing.
  if (found == strings.end() || !found->is_string() || found->get<std::string>().empty())
    throw engine::ContentError(file, "strings", std::string(key), "no text in language " + std::string(language));
  return found->get<std::string>();
}

}  // namespace Tavrin::SDKManagement::Runtime
