# The web build's libraries and flags (the `web` preset, Emscripten's toolchain). The libraries come from Debian's
# source packages, built by scripts/web-deps into one prefix; GL ES 3 (as WebGL 2) and OpenAL (on Web Audio) are
# Emscripten's own. No Emscripten port is used: ports download their sources at build time.
set(PROTOTYPES_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web build's libraries")
if(NOT EXISTS "${PROTOTYPES_WEB_DEPS}/stamps/cli11")
  message(FATAL_ERROR "web: the libraries are not built in ${PROTOTYPES_WEB_DEPS}; run scripts/web-deps (make web does)")
endif()
list(APPEND CMAKE_PREFIX_PATH "${PROTOTYPES_WEB_DEPS}")
list(APPEND CMAKE_FIND_ROOT_PATH "${PROTOTYPES_WEB_DEPS}")
set(ZLIB_ROOT "${PROTOTYPES_WEB_DEPS}")
set(BULLET_ROOT "${PROTOTYPES_WEB_DEPS}")

# The code relies on exceptions (off by default in Emscripten); the task module's symmetric transfer needs tail calls.
add_compile_options(-fexceptions -mtail-call)
# Emscripten's libc++ 13 has the coroutine library only under std::experimental (engine/task/detail/coroutine.h
# brings its names into std); clang 14 warns of that one header's namespace at every co_await, which is the
# toolchain's and no fault of the code. Every other warning stays an error.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# Emscripten's sysroot has an SDL2 package of its own that asks for the SDL port: ours is taken by its path.
find_package(SDL2 REQUIRED CONFIG PATHS "${PROTOTYPES_WEB_DEPS}/lib/cmake/SDL2" NO_DEFAULT_PATH)
find_package(Freetype REQUIRED)
find_package(harfbuzz CONFIG REQUIRED)
find_package(SDL2_ttf REQUIRED CONFIG)
# A static SDL2_ttf names its target by its kind.
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
endif()
find_package(box2d REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Bullet REQUIRED)
find_package(PNG REQUIRED)
if(PROTOTYPES_TESTS)
  find_package(GTest REQUIRED CONFIG)
endif()

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
add_library(PkgConfig::EGL INTERFACE IMPORTED)
target_link_options(PkgConfig::EGL INTERFACE -lEGL)
# stb: Debian's headers, copied into the prefix (out of the host's include folders), and their code built there.
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE "${PROTOTYPES_WEB_DEPS}/include/stb")
target_link_libraries(PkgConfig::STB INTERFACE "${PROTOTYPES_WEB_DEPS}/lib/libstb.a")

# The page: prototypes.html from the app's shell page, with the platform's page.js before the program and the
# assets preloaded at /assets (one download, beside the program).
function(prototypes_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/app/web/shell.html"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/platform/web/page.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0
    "-sEXPORTED_RUNTIME_METHODS=[FS]"
    # What page.js calls; naming it also links it in from the platform's library.
    "-sEXPORTED_FUNCTIONS=[_main,_PrototypesBackGesture]")
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/app/web/shell.html ${PROJECT_SOURCE_DIR}/engine/platform/web/page.js ${assets})
endfunction()

# A test program under node: the host's files as its own (the source tree's assets, the tests' folders), its
# exit status node's.
function(prototypes_web_test target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
endfunction()
