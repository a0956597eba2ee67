// Prints the web benchmark's table (see bench/web/run).
import fs from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";
import { launchBrowser, openPhonePage, startServer, state, tempDir, waitFor }
  from "../../tests/web/phone_page.mjs";

const { values: opt } = parseArgs({ options: {
  site: { type: "string" }, "test-site": { type: "string" }, "bench-site": { type: "string" },
  server: { type: "string" }, "desktop-json": { type: "string" } } });

// The download: what a first visit fetches, as the server sends it (the .gz copy where there is one).
const sizes = {};
let total = 0;
for (const name of fs.readdirSync(opt.site)) {
  if (name.endsWith(".gz") || name === "network.json") continue;
  const file = path.join(opt.site, name);
  const sent = fs.existsSync(file + ".gz") ? file + ".gz" : file;
  const bytes = fs.statSync(sent).size;
  total += bytes;
  const kind = name.endsWith(".wasm") ? "WebAssembly" : name.endsWith(".data") ? "data (documents, fonts)"
             : name.endsWith(".js") && name.startsWith("vexa") ? "script" : "page, manifest, icons, worker";
  sizes[kind] = (sizes[kind] || 0) + bytes;
}

const work = tempDir("vexa-web-bench-");
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// Time to the first drawn frame: fresh browser profile each time, so nothing comes from a cache.
const firstFrames = [];
{
  const server = await startServer(opt.server, opt["test-site"], work);
  for (let i = 0; i < 5; ++i) {
    const browser = await launchBrowser(work);
    const page = await openPhonePage(browser, server.url);
    const s = await waitFor(page, "the first frame", (s) => s.pageFrames >= 1, 60000);
    firstFrames.push(s.firstFrameMs);
    await browser.close();
  }
  await server.stop();
}

// The battle field's frames in the browser.
let web;
{
  const server = await startServer(opt.server, opt["bench-site"], work);
  const browser = await launchBrowser(work);
  const page = await openPhonePage(browser, server.url);
  await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun &&
                             UTF8ToString(Module._vexa_bench_result()) !== "", { timeout: 180000, polling: 500 });
  web = JSON.parse(await page.evaluate(() => UTF8ToString(Module._vexa_bench_result())));
  await browser.close();
  await server.stop();
}
const desktopRun = JSON.parse(opt["desktop-json"]).benchmarks[0];
const desktop = { median_ms: desktopRun.median_ms, p99_ms: desktopRun.p99_ms };
fs.rmSync(work, { recursive: true, force: true });

const kb = (b) => (b / 1024).toFixed(0).padStart(6) + " KiB";
console.log("download (gzip, as served):");
for (const [k, v] of Object.entries(sizes)) console.log(`  ${k.padEnd(32)} ${kb(v)}`);
console.log(`  ${"total".padEnd(32)} ${kb(total)}`);
console.log(`time to the first drawn frame (loopback, fresh profile, 5 loads): median ${median(firstFrames).toFixed(0)} ms` +
            `  (all: ${firstFrames.map((t) => t.toFixed(0)).join(", ")}; goal 3000 ms)`);
console.log(`battle field, 60 enemies, ${web.width} x ${web.height}, ${web.frames} frames:`);
console.log(`  browser (headless Chromium, SwiftShader WebGL 2): median ${web.median_ms.toFixed(2)} ms, p99 ${web.p99_ms.toFixed(2)} ms`);
console.log(`  desktop (EGL, Mesa llvmpipe):                     median ${desktop.median_ms.toFixed(2)} ms, p99 ${desktop.p99_ms.toFixed(2)} ms`);
console.log(`  ratio browser / desktop: median ${(web.median_ms / desktop.median_ms).toFixed(2)}, ` +
            `p99 ${(web.p99_ms / desktop.p99_ms).toFixed(2)} (goal 1.5)`);
