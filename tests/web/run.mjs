// The browser tests of the web build: the page served on 127.0.0.1 and run in headless Chromium, beside the desktop
// build running the same command line headless. Each test prints one line; any failure (or a test that does not
// finish in its time) fails the whole run with its reason, never a retry.
//
//   node tests/web/run.mjs --page build/web --desktop build/debug/prototypes --out build/web-test
//
// The pictures compared are the app's own screenshots (read from the page's file system), not the browser's.
// Tolerance: the web draws with WebGL 2 on the browser's rasteriser (SwiftShader here), the desktop on Mesa's, with
// the same shaders, fonts and glyph rasteriser; triangle edges may land a level or a pixel apart, so a picture
// matches when its mean difference is at most 2 levels per channel and at most 1% of its pixels differ by more
// than 48 levels in some channel (a missing sprite, a wrong text or colour is far beyond either).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import { AppPage, comparePictures, launchBrowser, runDesktop, servePage, writeFile } from "./page_session.mjs";

const kMeanLevels = 2;
const kFarShare = 0.01;
const kFrameTime = "0.016666667";
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

const { values: options } = parseArgs({
  options: { page: { type: "string", default: "build/web" }, desktop: { type: "string", default: "build/debug/prototypes" },
             out: { type: "string", default: "build/web-test" } },
});
const out = path.resolve(options.out);
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });

function check(condition, message) {
  if (!condition) throw new Error(message);
}

function desktop(args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "web-test-data-"));
  try {
    return runDesktop(path.resolve(options.desktop), [...args, "--data-dir", data]);
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// Compares the page's screenshot `webFile` with the desktop's `desktopPng`; keeps both under build/web-test.
async function expectSamePicture(app, webFile, desktopPng, name) {
  const web = await app.readFile(webFile);
  writeFile(path.join(out, `${name}-web.png`), web);
  const desk = fs.readFileSync(desktopPng);
  const d = await comparePictures(app.page, web, desk);
  check(d.sameSize, `${name}: the pictures differ in size: web ${d.sizes?.[0]}, desktop ${d.sizes?.[1]}`);
  check(d.meanLevels <= kMeanLevels && d.farShare <= kFarShare,
        `${name}: the web picture is not the desktop's: mean difference ${d.meanLevels.toFixed(2)} levels ` +
        `(at most ${kMeanLevels}), ${(100 * d.farShare).toFixed(2)}% of pixels far off (at most ${100 * kFarShare}%)`);
  return `mean ${d.meanLevels.toFixed(2)} levels, ${(100 * d.farShare).toFixed(3)}% far`;
}

const tests = [
  ["the snake's input script eats all three strawberries and ends on the desktop's picture", async (browser, origin) => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2 });
    const app = await AppPage.open(context, origin);
    const args = { scene: "Snake", input: "/assets/input/snake.json", frames: 720, dt: kFrameTime, seed: 0 };
    await app.start({ ...args, screenshot: "/out/snake.png", report: "/out/report.json" });
    const { status } = await app.ended();
    check(status === 0, `the run ended with status ${status}:\n${app.lines.slice(-10).join("\n")}`);
    for (const line of ["snake ate 'Strawberry1': 1/3", "snake ate 'Strawberry2': 2/3", "snake ate 'Strawberry3': 3/3"])
      check(app.lines.some(l => l.includes(line)), `no line "${line}" in the page's console`);
    const report = JSON.parse((await app.readFile("/out/report.json")).toString());
    check(report.errors === 0 && report.scene === "Snake", `report: ${JSON.stringify(report)}`);
    const desktopPng = path.join(out, "snake-desktop.png");
    desktop(["--scene", "Snake", "--input", path.join(root, "assets/input/snake.json"), "--frames", "720",
             "--dt", kFrameTime, "--seed", "0", "--screenshot", desktopPng]);
    const seen = await expectSamePicture(app, "/out/snake.png", desktopPng, "snake");
    await context.close();
    return seen;
  }],

  ["a click on the hub's first entry opens the connect battle; the hub is the desktop's picture", async (browser, origin) => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    const app = await AppPage.open(context, origin);
    await app.start({ scene: "Hub", frames: 240, dt: kFrameTime, seed: 0, screenshot: "/out/hub.png",
                      "screenshot-at": 30, report: "/out/report.json" });
    await app.waitForFrame(40);
    // "Connect battle", the first entry, in CSS pixels from the top-left.
    await app.page.mouse.click(270, 217);
    const { status } = await app.ended();
    check(status === 0, `the run ended with status ${status}`);
    const report = JSON.parse((await app.readFile("/out/report.json")).toString());
    check(report.scene === "ConnectBattle", `the click did not open the connect battle: ${JSON.stringify(report)}`);
    const desktopPng = path.join(out, "hub-desktop.png");
    desktop(["--scene", "Hub", "--size", "540x960", "--frames", "30", "--seed", "0", "--screenshot", desktopPng]);
    const seen = await expectSamePicture(app, "/out/hub.png", desktopPng, "hub");
    await context.close();
    return seen;
  }],

  ["a German browser in Europe/Berlin is asked in German once; its answer survives a reload", async (browser, origin) => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1,
                                               locale: "de-DE", timezoneId: "Europe/Berlin" });
    const app = await AppPage.open(context, origin);
    await app.start({ frames: 600, dt: kFrameTime, seed: 0, screenshot: "/out/asked.png", "screenshot-at": 200,
                      report: "/out/report.json" });
    await app.waitForFrame(210);
    // "Zustimmen", the dialog's accept button.
    await app.page.mouse.click(270, 620);
    const first = await app.ended();
    check(first.status === 0, `the first run ended with status ${first.status}`);
    const answered = JSON.parse((await app.readFile("/out/report.json")).toString());
    check(answered.scene === "Hub", `the answer did not lead to the hub: ${JSON.stringify(answered)}`);
    const desktopPng = path.join(out, "consent-desktop.png");
    desktop(["--size", "540x960", "--frames", "200", "--seed", "0", "--locale", "de_DE", "--timezone",
             "Europe/Berlin", "--screenshot", desktopPng]);
    const seen = await expectSamePicture(app, "/out/asked.png", desktopPng, "consent");
    await app.persisted();

    // A reload reads the answer back from IndexedDB: no dialog, straight on to the hub.
    await app.start({ frames: 200, dt: kFrameTime, seed: 0, report: "/out/report.json" });
    const second = await app.ended();
    check(second.status === 0, `the reloaded run ended with status ${second.status}`);
    const reloaded = JSON.parse((await app.readFile("/out/report.json")).toString());
    check(reloaded.scene === "Hub", `after the reload the app did not go on to the hub: ${JSON.stringify(reloaded)}`);
    await context.close();
    return seen;
  }],

  ["the frame follows the viewport at the device's pixel ratio when the phone turns", async (browser, origin) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3 });
    const app = await AppPage.open(context, origin);
    await app.start({ scene: "Hub", frames: 90, dt: kFrameTime, seed: 0, screenshot: "/out/turned.png",
                      "screenshot-at": 80 });
    await app.waitForFrame(20);
    await app.page.setViewportSize({ width: 640, height: 360 });
    const { status } = await app.ended();
    check(status === 0, `the run ended with status ${status}`);
    const png = await app.readFile("/out/turned.png");
    writeFile(path.join(out, "turned-web.png"), png);
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    check(width === 1920 && height === 1080, `the turned frame is ${width}x${height}, not 1920x1080`);
    await context.close();
  }],

  ["the browser's back gesture returns to the hub as a phone's back button does", async (browser, origin) => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const app = await AppPage.open(context, origin);
    await app.start({ scene: "Backpack", frames: 120, dt: kFrameTime, seed: 0, report: "/out/report.json" });
    await app.waitForFrame(20);
    await app.page.goBack();
    const { status } = await app.ended();
    check(status === 0, `the run ended with status ${status}`);
    const report = JSON.parse((await app.readFile("/out/report.json")).toString());
    check(report.scene === "Hub", `the back gesture did not return to the hub: ${JSON.stringify(report)}`);
    await context.close();
  }],

  ["what only the desktop has is refused in the page with its reason", async (browser, origin) => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const app = await AppPage.open(context, origin);
    for (const [args, reason] of [[{ watch: "" }, "--watch: a web page cannot watch"],
                                  [{ record: "/session.json" }, "--record: a web page cannot write a recording"]]) {
      await app.start(args, { framed: false });
      const { status } = await app.ended(60000);
      check(status === 2, `${JSON.stringify(args)}: status ${status}, not 2`);
      check(app.lines.some(l => l.includes(reason)), `${JSON.stringify(args)}: no line "${reason}"`);
      const shown = await app.page.textContent("#status");
      check(shown.includes(reason), `${JSON.stringify(args)}: the page shows "${shown}"`);
    }
    await context.close();
  }],
];

const server = await servePage(root, path.resolve(options.page));
const browser = await launchBrowser();
let failed = 0;
try {
  for (const [name, test] of tests) {
    const started = Date.now();
    try {
      const seen = await test(browser, server.origin);
      console.log(`web-test: ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s${seen ? "; " + seen : ""})`);
    } catch (error) {
      ++failed;
      console.log(`web-test: FAIL ${name}\n  ${error.message.replaceAll("\n", "\n  ")}`);
    }
  }
} finally {
  await browser.close();
  server.stop();
}
console.log(failed ? `web-test: ${failed} of ${tests.length} failed` : `web-test: all ${tests.length} passed`);
process.exit(failed ? 1 : 0);
