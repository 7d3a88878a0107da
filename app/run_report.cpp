/*
 * Writes a run's outcome as one line of JSON, making the target folder first.
 */
#include "app/run_report.h"

#include <nlohmann/json.hpp>

#include "engine/core/output_file.h"

namespace app {

void WriteRunReport(const std::filesystem::path& file, const RunReport& r) {
  // ordered_json keeps the keys in this order; plain json would sort them by name.
  nlohmann::ordered_json doc = {{"scene", r.scene},
                                {"buildIndex", r.buildIndex},
                                {"frames", r.frames},
                                {"errors", r.errors},
                                {"warnings", r.warnings}};
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  engine::WriteOutputFile(file, doc.dump() + "\n");
}

}  // namespace app
