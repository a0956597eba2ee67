// Drives the phone build in headless Chromium through its DevTools protocol, the way a phone
// uses it: the local backend serves the site, the browser emulates a phone's screen (360 x 640
// CSS pixels at a pixel ratio of 2, so the game draws 720 x 1280) and touches arrive as touch
// events. Shared by the browser test and the web benchmark.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const REQUEST_OFFSET = 4242;

export function findChromium() {
  if (process.env.VEXA_CHROMIUM) return process.env.VEXA_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set VEXA_CHROMIUM)");
}

// The backend with the site beside it, on a free loopback port; answers { url, stop }.
export async function startServer(serverExe, site, workDir) {
  fs.writeFileSync(path.join(site, "network.json"), JSON.stringify({ requestIdOffset: REQUEST_OFFSET }) + "\n");
  const child = spawn(serverExe, ["--listen", "127.0.0.1:0", "--db", path.join(workDir, "backend.db"),
                                  "--request-offset", String(REQUEST_OFFSET), "--web", site],
                      { stdio: ["ignore", "pipe", "pipe"] });
  let errors = "";
  child.stderr.on("data", (d) => { errors += d; });
  const url = await new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/listening on (\S+)/);
      if (m) resolve(`http://${m[1]}/`);
    });
    child.on("exit", (code) => reject(new Error(`the server stopped (${code}): ${errors}`)));
  });
  const stop = () => new Promise((r) => {
    if (child.exitCode !== null || child.signalCode !== null) return r();
    child.on("exit", r);
    child.kill("SIGTERM");
  });
  return { url, stop };
}

export async function launchBrowser(workDir) {
  const args = ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"];
  // Chromium refuses to start as root with its sandbox; the project's users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: findChromium(), headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(workDir, "chromium-")), protocolTimeout: 120000,
  });
}

export async function openPhonePage(browser, url) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: PHONE,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
  });
  page.vexaLog = [];
  page.on("console", (m) => page.vexaLog.push(m.text()));
  page.on("pageerror", (e) => page.vexaLog.push("page error: " + e.message));
  await page.goto(url, { waitUntil: "load" });
  return page;
}

export async function state(page) {
  return page.evaluate(() => {
    if (typeof Module === "undefined" || !Module._vexa_test_state || !Module.calledRun) return null;
    return JSON.parse(UTF8ToString(Module._vexa_test_state()));
  });
}

// Polls the page's state until `test` accepts it; fails with the last state and the page's log.
export async function waitFor(page, what, test, timeoutMs = 60000, act = null) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && Object.keys(last).length && test(last)) return last;
    if (last && act) await act(last);
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}\n` +
                  `page log:\n${page.vexaLog.slice(-30).join("\n")}`);
}

// Touches as a phone sends them: touchStart with every finger's point, then touchEnd.
export async function touch(page, points) {
  const session = await page.createCDPSession();
  const touchPoints = points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 }));
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints });
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await session.detach();
}

// The page's sound: whether it runs, and the frames its ring played and heard (Module.vexaAudio).
export async function audio(page) {
  return page.evaluate(() => (typeof Module !== "undefined" && Module.vexaAudio ? Module.vexaAudio() : { state: "absent" }));
}

export const widget = (s, name) => s.widgets.find((w) => w.name === name);

// Compares two PNG files in the page itself: the share of pixels whose channels differ by more
// than `tolerance`, and the mean difference per channel.
export async function comparePictures(page, fileA, fileB, tolerance) {
  const a = "data:image/png;base64," + fs.readFileSync(fileA).toString("base64");
  const b = "data:image/png;base64," + fs.readFileSync(fileB).toString("base64");
  return page.evaluate(async (a, b, tolerance) => {
    const load = (src) => new Promise((res, rej) => { const i = new Image(); i.onload = () => res(i); i.onerror = rej; i.src = src; });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { sameSize: false, sizes: [ia.width, ia.height, ib.width, ib.height] };
    const pixels = (img) => {
      const c = document.createElement("canvas");
      c.width = img.width; c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let differing = 0, sum = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > tolerance) ++differing;
    }
    const n = pa.length / 4;
    return { sameSize: true, differingShare: differing / n, meanDifference: sum / (3 * n) };
  }, a, b, tolerance);
}

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), name));
}
