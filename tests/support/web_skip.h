#pragma once
// What the web build's test programs lack under node: a test that needs one of these (a forked process, a FIFO,
// a window) skips there with the reason, and runs everywhere else.
//
//   TEST(Storage, AKilledWriter) { PROTOTYPES_SKIP_ON_THE_WEB("fork"); ... }
#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
#define PROTOTYPES_SKIP_ON_THE_WEB(what) GTEST_SKIP() << "the web build has no " << (what)
#else
#define PROTOTYPES_SKIP_ON_THE_WEB(what) static_cast<void>(0)
#endif
