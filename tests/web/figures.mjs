// What the web build shows, kept for a reader rather than checked: the app's own screenshots from headless
// Chromium of the hub, a connect round, the backpack drag, the snake and the tutorial at 540x960 and 1080x2340
// (build/screenshots/web/), and the figures: the page's download per part (gzip -9, as a static host serves it),
// the time from page open to the first frame, and the median and 99th-percentile frame time of a connect round and
// of the snake's input script in the page beside the desktop build in a window, with their ratio. A frame's time
// is the app's own (the sum of its phases in the --trace file, the same code on both), so waiting for the display
// is no part of it.
//
//   DISPLAY=:11 node tests/web/figures.mjs --page build/web --desktop build/release/prototypes
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { parseArgs } from "node:util";
import { AppPage, launchBrowser, servePage, writeFile } from "./page_session.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const { values: options } = parseArgs({
  options: { page: { type: "string", default: "build/web" }, desktop: { type: "string", default: "build/release/prototypes" },
             shots: { type: "string", default: "build/screenshots/web" } },
});
const kFrameTime = "0.016666667";
const sizes = [{ name: "540x960", viewport: { width: 540, height: 960 }, scale: 1 },
               { name: "1080x2340", viewport: { width: 540, height: 1170 }, scale: 2 }];

// Where things are on the screen, as shares of the viewport (the scenes lay themselves out for its shape).
const at = (viewport, x, y) => [x * viewport.width, y * viewport.height];

const scenes = [
  { name: "hub", args: { scene: "Hub" }, shotAt: 60 },
  { name: "connect-round", args: { scene: "ConnectBattle" }, shotAt: 240,
    play: async (app, viewport) => { await app.waitForFrame(30); await app.page.mouse.click(...at(viewport, 0.5, 0.635)); } },
  { name: "backpack-drag", args: { scene: "Backpack" }, shotAt: 100,
    play: async (app, viewport) => {
      await app.waitForFrame(40);
      await app.page.mouse.move(...at(viewport, 0.5, 0.833));
      await app.page.mouse.down();
      await app.page.mouse.move(...at(viewport, 0.42, 0.47), { steps: 12 });
      await app.waitForFrame(110);
      await app.page.mouse.up();
    } },
  { name: "snake", args: { scene: "Snake" }, shotAt: 150,
    play: async (app, viewport) => {
      // A thumb on the stick and another on the climb button at once: two fingers of the engine.
      await app.waitForFrame(20);
      const client = await app.page.context().newCDPSession(app.page);
      const [sx, sy] = at(viewport, 0.23, 0.83), [cx, cy] = at(viewport, 0.79, 0.83);
      await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: sx, y: sy, id: 1 }] });
      await client.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: sx + 10, y: sy - 60, id: 1 }] });
      await client.send("Input.dispatchTouchEvent", { type: "touchStart",
        touchPoints: [{ x: sx + 10, y: sy - 60, id: 1 }, { x: cx, y: cy, id: 2 }] });
      await app.waitForFrame(160);
      await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    } },
  { name: "tutorial", args: { scene: "Tutorial" }, shotAt: 90 },
];

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// Frame times in milliseconds from a Trace Event file: each frame's phases summed.
function frameTimes(traceText, skip = 10) {
  const perFrame = new Map();
  for (const event of JSON.parse(traceText).traceEvents)
    if (event.ph === "X") perFrame.set(event.args.frame, (perFrame.get(event.args.frame) || 0) + event.dur / 1000);
  const times = [...perFrame.entries()].filter(([frame]) => frame > skip).map(([, ms]) => ms).sort((a, b) => a - b);
  return { frames: times.length, median: percentile(times, 0.5), p99: percentile(times, 0.99) };
}

function desktopRun(args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "figures-data-"));
  const started = Date.now();
  const run = spawnSync(path.resolve(options.desktop), [...args, "--data-dir", data], { encoding: "utf8", timeout: 300000 });
  fs.rmSync(data, { recursive: true, force: true });
  if (run.status !== 0) throw new Error(`desktop ${args.join(" ")}: status ${run.status}\n${run.stdout}${run.stderr}`);
  return Date.now() - started;
}

const server = await servePage(root, path.resolve(options.page));
const browser = await launchBrowser();
const figures = { download: {}, firstFrameMs: [], frames: {} };
try {
  for (const file of ["prototypes.html", "prototypes.js", "prototypes.wasm", "prototypes.data"]) {
    const bytes = fs.readFileSync(path.join(options.page, file));
    figures.download[file] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }

  for (const size of sizes)
    for (const scene of scenes) {
      const context = await browser.newContext({ viewport: size.viewport, deviceScaleFactor: size.scale, hasTouch: true });
      const app = await AppPage.open(context, server.origin);
      await app.start({ ...scene.args, dt: kFrameTime, seed: 0, frames: scene.shotAt + 20,
                        screenshot: "/shot.png", "screenshot-at": scene.shotAt });
      figures.firstFrameMs.push(await app.page.evaluate(() => Module.firstFrameAt));
      if (scene.play) await scene.play(app, size.viewport);
      await app.ended();
      writeFile(path.join(options.shots, `${scene.name}-${size.name}.png`), await app.readFile("/shot.png"));
      await context.close();
    }

  // The two measured runs at 1080x1920, the same frames on both.
  const connectScript = path.join(os.tmpdir(), "figures-connect.json");
  fs.writeFileSync(connectScript, JSON.stringify([{ frame: 30, finger: 0, phase: "down", x: 540, y: 700 },
                                                  { frame: 32, finger: 0, phase: "up", x: 540, y: 700 }]));
  const measured = [
    { name: "connect round", args: { scene: "ConnectBattle", frames: 630 },
      play: async app => { await app.waitForFrame(30); await app.page.mouse.click(270, 610); },
      desktop: ["--scene", "ConnectBattle", "--frames", "630", "--input", connectScript] },
    { name: "snake", args: { scene: "Snake", frames: 720, input: "/assets/input/snake.json" },
      desktop: ["--scene", "Snake", "--frames", "720", "--input", path.join(root, "assets/input/snake.json")] },
  ];
  for (const run of measured) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2 });
    const app = await AppPage.open(context, server.origin);
    await app.start({ ...run.args, dt: kFrameTime, seed: 0, trace: "/trace.json" });
    if (run.play) await run.play(app);
    await app.ended();
    const web = frameTimes((await app.readFile("/trace.json")).toString());
    await context.close();
    const trace = path.join(os.tmpdir(), "figures-trace.json");
    desktopRun([...run.desktop, "--size", "1080x1920", "--dt", kFrameTime, "--seed", "0", "--trace", trace]);
    const desk = frameTimes(fs.readFileSync(trace, "utf8"));
    figures.frames[run.name] = { web, desktop: desk, ratioMedian: web.median / desk.median, ratioP99: web.p99 / desk.p99 };
  }
  figures.desktopStartMs = desktopRun(["--scene", "Hub", "--frames", "1", "--size", "1080x1920"]);
} finally {
  await browser.close();
  server.stop();
}
console.log(JSON.stringify(figures, null, 2));
