/*
 * Registers the common base that the concrete region checks name as theirs, and gives them one
 * checked way to read their records.
 */
#include "sdk/privacy/privacy_target_check_tool.h"

#include <stdexcept>

#include "engine/content/type_registry.h"

namespace Tavrin::SDKManagement::Runtime {

void PrivacyTargetCheckTool::Register(engine::TypeRegistry& types) {
  types.Asset<PrivacyTargetCheckTool>("PrivacyTargetCheckTool");
}

const CountryData& PrivacyTargetCheckTool::RecordAt(const std::vector<std::shared_ptr<CountryData>>& records,
                                                    std::size_t index) const {
  // An index past the end throws std::out_of_range; the list must outlive the returned reference.
  const auto& record = records.at(index);
  if (!record)
    throw std::invalid_argument(Path() + ": _countryDatas[" + std::to_string(index) +
                                "]: empty slot; name a CountryData asset");
  return *record;
}

}  // namespace Tavrin::SDKManagement::Runtime
