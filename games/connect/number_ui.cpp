#include "games/connect/number_ui.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "engine/content/type_registry.h"
#include "engine/ui/text.h"

namespace {

// At least two digits; a negative number keeps its sign in front of them.
char* AppendTwoDigits(char* out, int value) {
  if (value < 0) *out++ = '-';
  return fmt::format_to(out, "{:02}", std::abs(value));
}

}  // namespace

void NumberUI::SetFontAsset(std::shared_ptr<engine::Font> font) { _text->SetFont(std::move(font)); }

void NumberUI::SetText(std::string_view text) { _text->SetText(std::string(text)); }

void NumberUI::SetText(int number) {
  char buffer[16];
  char* end = fmt::format_to(buffer, "{}", number);
  SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void NumberUI::SetTimerText(int time) {
  const int minutes = static_cast<int>(std::floor(static_cast<float>(time) / 60.0f));
  const int seconds = static_cast<int>(std::floor(std::fmod(static_cast<float>(time), 60.0f)));
  // Formatted in place: the counter changes every frame and must not allocate.
  char buffer[32];
  char* end = AppendTwoDigits(buffer, minutes);
  *end++ = ':';
  end = AppendTwoDigits(end, seconds);
  SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void NumberUI::Register(engine::TypeRegistry& types) {
  types.Component<NumberUI>("NumberUI").Field("_text", &NumberUI::_text).Required();
}
