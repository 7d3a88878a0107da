// The page's half of the web platform, run before the program starts (Emscripten's --pre-js):
//  - the query string is the command line: ?scene=Snake&seed=3 gives --scene Snake --seed 3, a key without a
//    value (?overlay) gives --overlay;
//  - the data folder /data lives on IndexedDB: loaded before main runs, carried back after each write
//    (Module.persistData, which the file writer calls), one sync at a time and one more when asked meanwhile;
//  - sound pauses with the tab (Emscripten's OpenAL resumes its audio on the first touch or key by itself);
//  - the browser's back gesture is the phone's back button: the page keeps one history entry of its own and
//    turns each step back into the key the app knows as Escape;
//  - Module.onRunEnded hears of a run that main ended before its first frame (the frame driver tells the rest).

Module.arguments = Module.arguments || (function () {
  const args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  return args;
})();

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("load /data");
  FS.syncfs(true, function (error) {
    if (error) console.error("prototypes: the saved data could not be read from IndexedDB:", error);
    removeRunDependency("load /data");
  });
});

(function () {
  let syncing = false;
  let again = false;
  Module.persistData = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error("prototypes: the data could not be written to IndexedDB:", error);
      if (again) {
        again = false;
        Module.persistData();
      } else if (Module.onPersisted) {
        Module.onPersisted();
      }
    });
  };
  Module.persisting = function () { return syncing || again; };
})();

document.addEventListener("visibilitychange", function () {
  if (typeof AL === "undefined" || !AL.contexts) return;
  for (const id in AL.contexts) {
    const context = AL.contexts[id];
    if (!context || !context.audioCtx) continue;
    if (document.hidden) context.audioCtx.suspend();
    else context.audioCtx.resume();
  }
});

Module.postRun = [].concat(Module.postRun || [], function () {
  // A command line refused before the first frame: main has returned its status, and no frame will tell it.
  if (EXITSTATUS !== 0 && Module.onRunEnded) Module.onRunEnded(EXITSTATUS);
  history.pushState({prototypes: true}, "");
  window.addEventListener("popstate", function () {
    Module._PrototypesBackGesture();
    history.pushState({prototypes: true}, "");
  });
});
