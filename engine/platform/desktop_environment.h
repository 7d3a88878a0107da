#pragma once
// What the app asks of a desktop machine's environment: whether there is a
// display to open a window on, where a user's data lives, and the drivers
// that keep a headless run off the screen and the sound card. An Android
// build answers these from SDL's Android side instead (always a display,
// the app's files folder), and so does the web page (web/web_environment.cpp:
// its canvas, a folder kept on IndexedDB).
#include <filesystem>

namespace engine {

// The program is a web page (the web build), where files of the host, FIFOs and a second process do not exist.
bool RunsInBrowser();
// An X11 or Wayland display is named in the environment.
bool HasDisplay();
// $XDG_DATA_HOME/prototypes, else ~/.local/share/prototypes, else prototypes-data in the working folder.
std::filesystem::path DefaultDataDir();
// Offscreen video, dummy audio and OpenAL's null output; set before SDL or OpenAL start.
// Values already in the environment are kept.
void UseHeadlessDrivers();

}  // namespace engine
