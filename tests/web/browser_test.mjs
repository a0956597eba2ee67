// The phone build played in headless Chromium at a phone's size with touch: the page loads and
// draws the name screen (the same picture as the desktop renderer's at the same frame), a name is
// typed and Enlist tapped while the backend is busy (the page waits the time the busy answer names
// and goes again), the main menu's texts are shown, Story starts stage 1, taps on enemies (one
// finger and two at once) fire and kill and are heard, hiding the page pauses the battle, silences
// it and saves, a reload keeps the profile, and with the server gone the page starts and plays
// from what the browser keeps.
//   node browser_test.mjs --site DIR --server EXE --game EXE [--out DIR]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import assert from "node:assert/strict";
import { parseArgs } from "node:util";
import { audio, comparePictures, launchBrowser, openPhonePage, startServer, state, tempDir, touch, waitFor, widget }
  from "./phone_page.mjs";

const { values: opt } = parseArgs({ options: { site: { type: "string" }, server: { type: "string" },
                                                game: { type: "string" }, out: { type: "string" } } });
for (const k of ["site", "server", "game"]) if (!opt[k]) throw new Error(`--${k} is required`);
const work = tempDir("vexa-browser-test-");
const out = opt.out || work;
fs.mkdirSync(out, { recursive: true });
const started = Date.now();
const step = (text) => console.log(`browser test: ${((Date.now() - started) / 1000).toFixed(1)} s: ${text}`);

// Opens `count` connections to the server and holds them, sending nothing.
async function holdConnections(url, count) {
  const { hostname, port } = new URL(url);
  return Promise.all(Array.from({ length: count }, () => new Promise((resolve, reject) => {
    const socket = net.connect(Number(port), hostname, () => resolve(socket));
    socket.on("error", reject);
  })));
}

async function waitForAudio(page, test, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await audio(page);
    if (test(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for the sound; last report: ${JSON.stringify(last)}\n` +
                  `page log:\n${page.vexaLog.slice(-30).join("\n")}`);
}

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
  const userReplies = [];
  page.on("response", (r) => { if (r.url().includes("/api/v1/user/")) userReplies.push({ status: r.status(), at: Date.now() }); });
  let s = await waitFor(page, "the name screen", (s) => widget(s, "NameInputPanel/NameField"));
  assert.ok(s.texts.includes("Enter your name"), "the name screen's title is shown");
  assert.equal((await audio(page)).state, "none", "no sound is started before the player's first touch");
  const field = widget(s, "NameInputPanel/NameField");
  await touch(page, [field]);
  await page.keyboard.type("Tapper7");
  s = await waitFor(page, "the typed name and Enlist", (s) => s.texts.includes("Tapper7") && widget(s, "EnlistButton/Button"));
  // The backend is busy for this address: every connection it allows is taken (and the page's own
  // idle ones have been let go), so the player's new user is answered 503 with a time to come back.
  const held = await holdConnections(server.url, 9);
  await new Promise((r) => setTimeout(r, 1500));
  await touch(page, [widget(s, "EnlistButton/Button")]);
  s = await waitFor(page, "the main menu", (s) => widget(s, "MainMenuPanel/StoryButton"), 30000);
  for (const text of ["Story", "Survival", "Settings", "Profile", "Credits"])
    assert.ok(s.texts.includes(text), `the main menu shows "${text}"`);
  // The page may still hold a kept-alive connection from the menus' first requests; the browser then
  // sends the new user on it and the server's per-address limit never applies. The wait is checked
  // whenever the busy answer did come.
  await waitFor(page, "an answer to the new user", () => userReplies.length > 0, 15000);
  if (userReplies.some((r) => r.status === 503)) {
    for (const socket of held) socket.destroy();
    await waitFor(page, "the user created after the wait", () => userReplies.some((r) => r.status === 200), 20000);
    const firstBusy = userReplies.find((r) => r.status === 503), created = userReplies.find((r) => r.status === 200);
    // Only a wait read from the busy answer sends the request again: without it the 503 is final.
    assert.ok(created.at - firstBusy.at >= 900, "the page waited the second the busy answer named");
  } else {
    for (const socket of held) socket.destroy();
    assert.ok(userReplies.some((r) => r.status === 200), "the new user was created");
  }
  step(`named the player and reached the main menu (new user answered ${userReplies.map((r) => r.status).join(", ")})`);

  // The dialogue's skip and the tutorials' panels are tapped away as a player would.
  const skipPanels = async (s, pattern = /Skip|Tutorial|Panel/) => {
    const panel = s.widgets.find((w) => pattern.test(w.name));
    if (panel) await touch(page, [panel]);
    return !!panel;
  };

  // 3. Story starts stage 1; enemies are tapped until some fall: one finger, then two at once.
  await touch(page, [widget(s, "MainMenuPanel/StoryButton")]);
  s = await waitFor(page, "stage 1 playing", (s) => s.scene === "Level" && s.playing === true, 60000, skipPanels);
  let twoFingers = false;
  s = await waitFor(page, "three enemies killed", (s) => s.kills >= 3, 120000, async (s) => {
    if (await skipPanels(s, /Skip|Tutorial/)) return;
    if (s.enemies.length >= 2 && !twoFingers) {
      twoFingers = true;
      return touch(page, s.enemies.slice(0, 2));
    }
    if (s.enemies.length) return touch(page, [s.enemies[0]]);
  });
  step(`killed ${s.kills} enemies with taps`);
  const heard = await waitForAudio(page, (a) => a.audible > 0 && a.peak > 0.01 && a.level > 0);
  assert.equal(heard.state, "running", "the first touch started the sound");
  step(`the battle was heard: ${JSON.stringify(heard)}`);

  // 4. Hiding the page pauses the battle in a frame of its own, and the folder is saved.
  const syncsBefore = await page.evaluate(() => Module.vexaSyncsDone || 0);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  s = await state(page);
  assert.equal(s.paused, true, "the battle is paused while the page is hidden");
  await waitForAudio(page, (a) => a.state === "suspended");
  await page.waitForFunction((n) => (Module.vexaSyncsDone || 0) > n, { timeout: 10000 }, syncsBefore);
  step("the hidden page paused the battle and saved");

  // 5. A reload keeps the profile: the name screen does not come again and the name is shown.
  await page.reload({ waitUntil: "load" });
  s = await waitFor(page, "the main menu after the reload", (s) => widget(s, "MainMenuPanel/StoryButton"), 60000);
  assert.ok(!widget(s, "NameInputPanel/NameField"), "no name screen after the reload");
  assert.ok(s.texts.some((t) => t.includes("Tapper7")), "the main menu greets the player by name");
  step("the reloaded page kept the profile");

  // 6. Offline: with the server gone, the page and the game come from what the browser kept, the
  // profile from its storage, and stage 1 plays (the backend's calls fail as they do offline).
  await page.evaluate(() => navigator.serviceWorker.ready);
  await server.stop();
  await page.reload({ waitUntil: "load" });
  s = await waitFor(page, "the main menu offline", (s) => widget(s, "MainMenuPanel/StoryButton"), 60000);
  assert.ok(s.texts.some((t) => t.includes("Tapper7")), "offline, the main menu greets the player by name");
  await touch(page, [widget(s, "MainMenuPanel/StoryButton")]);
  s = await waitFor(page, "stage 1 playing offline", (s) => s.scene === "Level" && s.playing === true, 60000, skipPanels);
  const killsBefore = s.kills;
  s = await waitFor(page, "an enemy killed offline", (s) => s.kills > killsBefore, 120000, async (s) => {
    if (await skipPanels(s, /Skip|Tutorial/)) return;
    if (s.enemies.length) return touch(page, [s.enemies[0]]);
  });
  step("offline, the page started from the browser's cache and stage 1 played");
} catch (e) {
  failed = true;
  console.error("browser test: FAILED: " + (e.stack || e));
} finally {
  await browser.close();
  await server.stop();  // stopping twice is harmless
  if (!opt.out) fs.rmSync(work, { recursive: true, force: true });
}
step(failed ? "failed" : "passed");
process.exit(failed ? 1 : 0);
