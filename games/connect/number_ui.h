#pragma once
// NumberUI: a UI text that shows a number, a string, or a time in minutes
// and seconds (the connect game's score and time counters).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Font;
class Text;
class TypeRegistry;
}  // namespace engine

class NumberUI : public engine::Component {
 public:
  void SetFontAsset(std::shared_ptr<engine::Font> font);
  void SetText(std::string_view text);
  void SetText(int number);
  // `time` seconds as "mm:ss", each field at least two digits; a negative
  // time shows both fields negative ("-01:-01" for -1).
  void SetTimerText(int time);

  static void Register(engine::TypeRegistry& types);

 private:
  engine::Handle<engine::Text> _text;
};
