// The phone build played in headless Chromium at a phone's size with touch: the page loads and
// draws the name screen (the same picture as the desktop renderer's at the same frame), a name is
// typed and Enlist tapped, the main menu's texts are shown, Story starts stage 1, taps on enemies
// (one finger and two at once) fire and kill, a reload keeps the profile, and hiding the page
// pauses the battle and saves.
//   node browser_test.mjs --site DIR --server EXE --game EXE [--out DIR]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import assert from "node:assert/strict";
import { parseArgs } from "node:util";
import { comparePictures, launchBrowser, openPhonePage, startServer, state, tempDir, touch, waitFor, widget }
  from "./phone_page.mjs";

const { values: opt } = parseArgs({ options: { site: { type: "string" }, server: { type: "string" },
                                                game: { type: "string" }, out: { type: "string" } } });
for (const k of ["site", "server", "game"]) if (!opt[k]) throw new Error(`--${k} is required`);
const work = tempDir("vexa-browser-test-");
const out = opt.out || work;
fs.mkdirSync(out, { recursive: true });
const started = Date.now();
const step = (text) => console.log(`browser test: ${((Date.now() - started) / 1000).toFixed(1)} s: ${text}`);

const server = await startServer(opt.server, opt.site, work);
const browser = await launchBrowser(work);
let failed = false;
try {
  // 1. The first frames, stepped as the desktop's screenshot steps them, give the same picture.
  const FRAME = 900;
  let page = await openPhonePage(browser, server.url + `?fixed-frames=${FRAME}`);
  await waitFor(page, `frame ${FRAME}`, (s) => s.pageFrames >= FRAME, 90000);
  await new Promise((r) => setTimeout(r, 300));  // a few more animation frames draw the held frame
  const browserShot = path.join(out, "browser-name-screen.png");
  await page.screenshot({ path: browserShot });
  const desktopShot = path.join(out, "desktop-name-screen.png");
  execFileSync(opt.game, ["--screenshot", desktopShot, "--at-frame", String(FRAME), "--size", "720x1280",
                          "--data-dir", path.join(work, "desktop-data")], { stdio: "pipe" });
  const diff = await comparePictures(page, browserShot, desktopShot, 24);
  step(`name screen at frame ${FRAME} beside the desktop's: ${JSON.stringify(diff)}`);
  assert.ok(diff.sameSize, "the browser's picture has the desktop's size");
  assert.ok(diff.differingShare < 0.02 && diff.meanDifference < 2, "the browser draws the desktop's pixels");
  await page.close();

  // 2. The game in real time: the name screen, a name typed and Enlist tapped.
  page = await openPhonePage(browser, server.url);
  let s = await waitFor(page, "the name screen", (s) => widget(s, "NameInputPanel/NameField"));
  assert.ok(s.texts.includes("Enter your name"), "the name screen's title is shown");
  const field = widget(s, "NameInputPanel/NameField");
  await touch(page, [field]);
  await page.keyboard.type("Tapper7");
  s = await waitFor(page, "the typed name and Enlist", (s) => s.texts.includes("Tapper7") && widget(s, "EnlistButton/Button"));
  await touch(page, [widget(s, "EnlistButton/Button")]);
  s = await waitFor(page, "the main menu", (s) => widget(s, "MainMenuPanel/StoryButton"), 30000);
  for (const text of ["Story", "Survival", "Settings", "Profile", "Credits"])
    assert.ok(s.texts.includes(text), `the main menu shows "${text}"`);
  step("named the player and reached the main menu");

  // 3. Story starts stage 1; enemies are tapped until some fall: one finger, then two at once.
  await touch(page, [widget(s, "MainMenuPanel/StoryButton")]);
  s = await waitFor(page, "stage 1 playing", (s) => s.scene === "Level" && s.playing === true, 60000, async (s) => {
    // The dialogue's skip and the tutorials' panels are tapped away as a player would.
    const panel = s.widgets.find((w) => /Skip|Tutorial|Panel/.test(w.name));
    if (panel) await touch(page, [panel]);
  });
  let twoFingers = false;
  s = await waitFor(page, "three enemies killed", (s) => s.kills >= 3, 120000, async (s) => {
    const panel = s.widgets.find((w) => /Skip|Tutorial/.test(w.name));
    if (panel) return touch(page, [panel]);
    if (s.enemies.length >= 2 && !twoFingers) {
      twoFingers = true;
      return touch(page, s.enemies.slice(0, 2));
    }
    if (s.enemies.length) return touch(page, [s.enemies[0]]);
  });
  step(`killed ${s.kills} enemies with taps`);

  // 4. Hiding the page pauses the battle in a frame of its own, and the folder is saved.
  const syncsBefore = await page.evaluate(() => Module.vexaSyncsDone || 0);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  s = await state(page);
  assert.equal(s.paused, true, "the battle is paused while the page is hidden");
  await page.waitForFunction((n) => (Module.vexaSyncsDone || 0) > n, { timeout: 10000 }, syncsBefore);
  step("the hidden page paused the battle and saved");

  // 5. A reload keeps the profile: the name screen does not come again and the name is shown.
  await page.reload({ waitUntil: "load" });
  s = await waitFor(page, "the main menu after the reload", (s) => widget(s, "MainMenuPanel/StoryButton"), 60000);
  assert.ok(!widget(s, "NameInputPanel/NameField"), "no name screen after the reload");
  assert.ok(s.texts.some((t) => t.includes("Tapper7")), "the main menu greets the player by name");
  step("the reloaded page kept the profile");
} catch (e) {
  failed = true;
  console.error("browser test: FAILED: " + (e.stack || e));
} finally {
  await browser.close();
  await server.stop();
  if (!opt.out) fs.rmSync(work, { recursive: true, force: true });
}
step(failed ? "failed" : "passed");
process.exit(failed ? 1 : 0);
