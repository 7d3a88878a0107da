#pragma once
// What content files may name, described for the people who write them (the
// `--list-types` command line): every registered component, data asset, node
// kind, struct and enumeration, one a line; or one of them in full, each field
// with its form in files, the values it may take, whether it is required and
// the value it keeps when a file leaves it out.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TypeRegistry;

// "component  Button : Selectable" lines, grouped by kind (components, assets,
// nodes, structs, enumerations) and sorted by name within each group.
std::string DescribeTypes(const TypeRegistry& types);

// The type or enumeration registered as `name` in full; nullopt when there is none.
std::optional<std::string> DescribeType(const TypeRegistry& types, std::string_view name);

}  // namespace engine
