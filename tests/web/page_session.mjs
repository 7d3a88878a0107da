// The pieces the browser tests stand on: the page's server, headless Chromium (Debian's, found on PATH or in
// $CHROMIUM) through playwright-core, one run of the app in a page, the desktop build's run of the same command
// line, and the comparison of two PNG pictures (decoded by the browser itself).
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import readline from "node:readline";
import { chromium } from "playwright-core";

// Serves `folder` with scripts/serve-web on a free port of 127.0.0.1; resolves to {origin, stop}.
export function servePage(root, folder) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "scripts/serve-web"), "--port", "0", "--dir", folder],
                         { stdio: ["ignore", "pipe", "inherit"] });
    const lines = readline.createInterface({ input: server.stdout });
    const timer = setTimeout(() => reject(new Error("serve-web printed no address within 20 s")), 20000);
    lines.on("line", line => {
      const address = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
      if (!address) return;
      clearTimeout(timer);
      resolve({ origin: `http://127.0.0.1:${address[1]}`, stop: () => server.kill() });
    });
    server.on("exit", code => reject(new Error(`serve-web ended with status ${code}`)));
  });
}

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).stdout.trim();
    if (found) return found;
  }
  throw new Error("no chromium on PATH (set CHROMIUM to its path)");
}

// The probe's flags: without the background-networking ones Chromium keeps calling out to a closed network.
export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
           "--disable-quic", "--disable-renderer-backgrounding", "--disable-background-timer-throttling"],
  });
}

// The query string of a command line given as an object: {scene: "Snake", seed: 0} gives ?scene=Snake&seed=0.
export function queryOf(args) {
  return "?" + Object.entries(args).map(([k, v]) => encodeURIComponent(k) + (v === "" ? "" : "=" + encodeURIComponent(v))).join("&");
}

// One page of the app in `context`. Collects the console, and knows when the first frame ran and when the run ended.
export class AppPage {
  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
    this.lines = [];
    this.errors = [];
    page.on("console", message => this.lines.push(message.text()));
    page.on("pageerror", error => this.errors.push(error.message));
  }

  static async open(context, origin) {
    return new AppPage(await context.newPage(), origin);
  }

  // Opens the page with the command line `args`; without the first frame when `framed` is false.
  async start(args, { timeoutMs = 60000, framed = true } = {}) {
    this.lines.length = 0;
    await this.page.goto(this.origin + "/prototypes.html" + queryOf(args));
    if (!framed) return;
    await this.page.waitForFunction(() => typeof Module !== "undefined" && Module.framesRun >= 1, null,
                                    { timeout: timeoutMs });
  }

  framesRun() {
    return this.page.evaluate(() => Module.framesRun || 0);
  }

  async waitForFrame(frame, timeoutMs = 120000) {
    await this.page.waitForFunction(n => Module.framesRun >= n, frame, { timeout: timeoutMs, polling: 10 });
  }

  // Resolves to the run's exit status once the page's run has ended.
  async ended(timeoutMs = 300000) {
    try {
      const status = await this.page.waitForFunction(() => Module.endedWith, null, { timeout: timeoutMs, polling: 50 });
      return status.jsonValue();
    } catch (error) {
      throw new Error(`the run did not end: ${error.message}; its last lines:\n` + this.lines.slice(-10).join("\n"));
    }
  }

  // The bytes of a file of the page's file system.
  async readFile(file) {
    const base64 = await this.page.evaluate(p => {
      const bytes = Module.FS.readFile(p);
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, file);
    return Buffer.from(base64, "base64");
  }

  // Waits until what the app wrote to /data is on IndexedDB.
  async persisted(timeoutMs = 20000) {
    await this.page.waitForFunction(() => !Module.persisting(), null, { timeout: timeoutMs, polling: 20 });
  }
}

// Runs the desktop build headless with `args` (an array); returns its output, failing on a non-zero status.
export function runDesktop(binary, args) {
  const run = spawnSync(binary, ["--headless", ...args], { encoding: "utf8", timeout: 300000 });
  const output = (run.stdout || "") + (run.stderr || "");
  if (run.status !== 0) throw new Error(`${binary} ${args.join(" ")} ended with ${run.status}:\n${output}`);
  return output;
}

// How two PNG pictures differ, measured in a page (the browser decodes them): sizes, the mean absolute difference
// per channel in levels (0..255), and the share of pixels where some channel differs by more than `far` levels.
export async function comparePictures(page, a, b, far = 48) {
  return page.evaluate(async ([a64, b64, far]) => {
    async function pixels(base64) {
      const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    }
    const [x, y] = [await pixels(a64), await pixels(b64)];
    if (x.width !== y.width || x.height !== y.height)
      return { sameSize: false, sizes: [`${x.width}x${x.height}`, `${y.width}x${y.height}`] };
    let sum = 0, farPixels = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let most = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(x.data[i + c] - y.data[i + c]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > far) ++farPixels;
    }
    const count = x.width * x.height;
    return { sameSize: true, meanLevels: sum / (3 * count), farShare: farPixels / count };
  }, [a.toString("base64"), b.toString("base64"), far]);
}

export function writeFile(file, bytes) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, bytes);
}
