# The project's build targets, one line each, and the record of which folder may use which.
#
#   engine_module(physics3d DEPS engine_core engine_content bullet)
#       engine/physics3d/*.cpp as the static library engine_physics3d (an INTERFACE
#       library while the folder has headers only), gathered into `engine`.
#   prototypes_library(sdk sdk DEPS framework engine)
#       a static library of every .cpp below a top folder.
#   engine_part(allocation_counter platform/allocation_counter)
#       a folder inside a module as an OBJECT library of its own (engine_allocation_counter), linked by name.
#   prototypes_game(backpack TEST_LINKS engine_allocation_counter)
#       a prototype: the library of games/backpack (FOLDER, DEPS framework engine unless given), the links
#       of its test program (itself and TEST_LINKS) and its place in the app's list, in line order; the
#       folder declares itself in <folder>/<name>_prototype.h as <name>::Declaration(). FIXTURE: a test's
#       prototype, left out of the app.
#   prototypes_game_list(app_prototypes GAMES connect backpack)
#       writes the definition of app::DeclaredPrototypes() from those declarations into `target`.
#   prototypes_tests(engine/physics3d LINKS engine_physics3d)
#       what the test program of tests/engine/physics3d links besides test_support and GoogleTest.
#
# DEPS are what a target links and so may include. The links of our own targets (DEPS or a
# later target_link_libraries) go into module_layers.txt in the build folder, which the
# include check run by CTest reads, so the layering is declared once: where CMake links it.

add_library(engine INTERFACE)

# Records `folder` as the home of `target`; what it may use is read from its links when the layers are written.
function(prototypes_record_folder target folder)
  set_property(GLOBAL APPEND PROPERTY PROTOTYPES_TARGETS ${target})
  set_property(GLOBAL PROPERTY PROTOTYPES_FOLDER_${target} ${folder})
endfunction()

# A module's desktop/ and web/ folders hold the forms of one platform each: a build takes its own platform's folder.
if(EMSCRIPTEN)
  set(PROTOTYPES_OTHER_PLATFORM desktop)
else()
  set(PROTOTYPES_OTHER_PLATFORM web)
endif()

function(engine_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(target engine_${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/engine/${name}/${PROTOTYPES_OTHER_PLATFORM}/")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
  target_link_libraries(engine INTERFACE ${target})
  prototypes_record_folder(${target} engine/${name})
endfunction()

# A folder inside a module that is a library of its own, e.g. engine_part(allocation_counter platform/allocation_counter):
# engine/platform/allocation_counter/*.cpp (its own platform's form of desktop/ and web/) as the OBJECT library
# engine_allocation_counter, left out of the module's library and out of `engine`: only the programs that link it
# by name get it, and they get all of its objects, whether or not anything calls them.
function(engine_part name folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(target engine_${name})
  string(REGEX MATCH "^[^/]+" module ${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/${folder}/*.cpp)
  get_target_property(module_sources engine_${module} SOURCES)
  list(REMOVE_ITEM module_sources ${sources})
  set_target_properties(engine_${module} PROPERTIES SOURCES "${module_sources}")
  list(FILTER sources EXCLUDE REGEX "/engine/${folder}/${PROTOTYPES_OTHER_PLATFORM}/")
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  prototypes_record_folder(${target} engine/${folder})
endfunction()

function(prototypes_library name folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  prototypes_record_folder(${name} ${folder})
endfunction()

function(prototypes_tests folder)
  cmake_parse_arguments(M "" "" "LINKS" ${ARGN})
  set_property(GLOBAL PROPERTY PROTOTYPES_TEST_LINKS_${folder} ${M_LINKS})
  set_property(GLOBAL PROPERTY PROTOTYPES_TEST_DECLARED_${folder} TRUE)
endfunction()

function(prototypes_game name)
  cmake_parse_arguments(M "FIXTURE" "FOLDER" "DEPS;TEST_LINKS" ${ARGN})
  if(NOT M_FOLDER)
    set(M_FOLDER games/${name})
  endif()
  if(NOT M_DEPS)
    set(M_DEPS framework engine)
  endif()
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${M_FOLDER}/${name}_prototype.h)
    message(FATAL_ERROR "prototypes_game(${name}): ${M_FOLDER}/${name}_prototype.h is missing; it declares "
                        "engine::PrototypeDeclaration ${name}::Declaration()")
  endif()
  prototypes_library(${name} ${M_FOLDER} DEPS ${M_DEPS})
  set_property(GLOBAL PROPERTY PROTOTYPES_GAME_FOLDER_${name} ${M_FOLDER})
  if(NOT M_FIXTURE)
    prototypes_tests(${M_FOLDER} LINKS ${name} ${M_TEST_LINKS})
    set_property(GLOBAL APPEND PROPERTY PROTOTYPES_GAMES ${name})
  endif()
endfunction()

function(prototypes_game_list target)
  cmake_parse_arguments(M "" "" "GAMES" ${ARGN})
  set(includes "")
  set(calls "")
  foreach(game ${M_GAMES})
    get_property(folder GLOBAL PROPERTY PROTOTYPES_GAME_FOLDER_${game})
    string(APPEND includes "#include \"${folder}/${game}_prototype.h\"\n")
    string(APPEND calls "      ${game}::Declaration(),\n")
  endforeach()
  set(file ${PROJECT_BINARY_DIR}/generated/${target}_prototypes.cpp)
  file(CONFIGURE OUTPUT ${file} @ONLY CONTENT
"// Written by CMake from the prototypes_game lines: the prototypes that ${target} holds, in line order.
#include \"app/prototype_list.h\"
${includes}
namespace app {

const std::vector<engine::PrototypeDeclaration>& DeclaredPrototypes() {
  static const std::vector<engine::PrototypeDeclaration> list = {
${calls}  };
  return list;
}

}  // namespace app
")
  target_sources(${target} PRIVATE ${file})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_GAMES})
endfunction()

# Writes module_layers.txt: one line per folder, "folder: allowed folders", where a folder may
# use itself and the folders of its DEPS (`engine` stands for every engine module).
function(prototypes_write_layers file)
  get_property(targets GLOBAL PROPERTY PROTOTYPES_TARGETS)
  set(engine_folders "")
  foreach(t ${targets})
    if(t MATCHES "^engine_")
      get_property(f GLOBAL PROPERTY PROTOTYPES_FOLDER_${t})
      list(APPEND engine_folders ${f})
    endif()
  endforeach()
  set(text "")
  foreach(t ${targets})
    get_property(folder GLOBAL PROPERTY PROTOTYPES_FOLDER_${t})
    # What the target links, however it was declared: DEPS, or a later target_link_libraries.
    get_target_property(linked ${t} LINK_LIBRARIES)
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    set(deps "")
    foreach(list linked interface)
      if(${list})
        list(APPEND deps ${${list}})
      endif()
    endforeach()
    set(allowed ${folder})
    foreach(d ${deps})
      if(d STREQUAL "engine")
        list(APPEND allowed ${engine_folders})
      elseif(TARGET ${d})
        get_property(f GLOBAL PROPERTY PROTOTYPES_FOLDER_${d})
        if(f)
          list(APPEND allowed ${f})
        endif()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    list(JOIN allowed " " allowed_text)
    string(APPEND text "${folder}: ${allowed_text}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# A folder of engine/ that no engine_module line declares would silently not be built.
function(prototypes_check_engine_folders)
  file(GLOB entries LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/engine/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry})
      get_filename_component(name ${entry} NAME)
      if(NOT TARGET engine_${name})
        message(FATAL_ERROR "engine/${name} has no engine_module line in CMakeLists.txt; add one after the modules "
                            "it uses, e.g. engine_module(${name} DEPS engine_core)")
      endif()
    endif()
  endforeach()
endfunction()
