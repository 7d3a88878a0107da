# The desktop-only check CTest runs: outside engine/platform no source may reach for what only a
# desktop Linux machine has, so an Android build replaces engine/platform and nothing else
# (docs/android.md). Run as: cmake -DSOURCE_DIR=<tree> -P check_platform_apis.cmake
set(patterns
  # X11, Wayland and desktop toolkits
  "#include <X11/" "#include <wayland-" "#include <gtk/" "#include <GL/glx"
  # the desktop's environment and files: displays, XDG folders, the home folder, system paths
  "getenv\\(\"(DISPLAY|WAYLAND_DISPLAY|XDG_[A-Z_]+|HOME)\"" "setenv\\(" "\"/usr/" "\"/etc/" "\"/proc/" "\"/tmp/"
  # other programs: an app on a phone starts none
  "xdg-open" "popen\\(" "posix_spawn" "[^_a-zA-Z]fork\\(" "[^_a-zA-Z]exec[lv]p?e?\\(" "[^_a-zA-Z]system\\("
  # Linux-only kernel interfaces
  "#include <linux/" "#include <sys/inotify.h>" "#include <sys/epoll.h>" "inotify_" "epoll_"
)
set(folders engine framework sdk games widgets app)
set(faults 0)
foreach(folder ${folders})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${source})
    if(rel MATCHES "^engine/platform/")
      continue()
    endif()
    file(STRINGS ${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      # Comments may name these things; code may not.
      string(REGEX REPLACE "^[ \t]*//.*$" "" code "${line}")
      foreach(pattern ${patterns})
        if(code MATCHES "${pattern}")
          message("${rel}:${number}: desktop-only outside engine/platform (${pattern}): ${line}")
          math(EXPR faults "${faults} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} desktop-only call(s) outside engine/platform; move them behind engine/platform")
endif()
message("no desktop-only call outside engine/platform")
