// Plays the browser build in headless Chromium at a phone's size with touch:
// waits for the first level, draws the run stroke from the right foot's
// marker, checks through the page's trace that it was recognised as 走る and
// that the fighter moved forward, reloads and checks that the saved level
// survived, and saves a screenshot. Any failure or console error exits 1.
//   node web/test/play.cjs BUILD_DIR      (NODE_PATH must reach puppeteer-core)
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

const buildDir = path.resolve(process.argv[2] || "build-web");
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
// The right foot's marker on level 1 at the start, in the game's 720x1280
// reference pixels (origin bottom-left), and a stroke forward from it.
const FOOT = { x: 111.6, y: 513.9 };
const STROKE_LENGTH = 240;

function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "");
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch (e) { /* next */ }
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

function events(text) {
  return text.split("\n").filter((l) => l.trim()).map((l) => JSON.parse(l));
}

async function trace(page) {
  return events(await page.evaluate(() => window.Module.drawfightTrace()));
}

async function waitFor(what, check, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function canvasPoint(page, reference) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: rect.left + (reference.x / 720) * rect.width, y: rect.top + (1 - reference.y / 1280) * rect.height };
}

async function touch(client, type, point) {
  const touchPoints = type === "touchEnd" ? [] : [{ x: point.x, y: point.y, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
  await client.send("Input.dispatchTouchEvent", { type, touchPoints });
}

async function main() {
  const server = await serve(buildDir);
  const url = `http://127.0.0.1:${server.address().port}/drawfight.html?trace`;
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run", "--disable-quic",
                "--disable-background-networking", "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const userData = fs.mkdtempSync(path.join(os.tmpdir(), "drawfight-web-"));
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: userData });
  const problems = [];
  try {
    const page = await browser.newPage();
    page.on("console", (m) => { if (m.type() === "error") problems.push("console: " + m.text()); });
    page.on("pageerror", (e) => problems.push("page error: " + e.message));
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const started = Date.now();
    await page.goto(url, { waitUntil: "load" });
    await waitFor("the first level", async () => (await trace(page)).find((e) => e.event === "level_start"), 120);
    console.log(`web: first level after ${((Date.now() - started) / 1000).toFixed(1)} s`);
    // Let the markers settle on the limbs, as a player would look first.
    await new Promise((r) => setTimeout(r, 1500));

    const client = await page.target().createCDPSession();
    const from = await canvasPoint(page, FOOT);
    await touch(client, "touchStart", from);
    for (let i = 1; i <= 20; ++i) {
      await touch(client, "touchMove", await canvasPoint(page, { x: FOOT.x + (STROKE_LENGTH * i) / 20, y: FOOT.y }));
      await new Promise((r) => setTimeout(r, 30));
    }
    await touch(client, "touchEnd", from);

    const stroke = await waitFor("the stroke", async () => (await trace(page)).find((e) => e.event === "stroke"), 20);
    if (stroke.key !== "走る" || stroke.bone !== "RightFoot") {
      throw new Error(`the stroke was read as ${stroke.key} from ${stroke.bone}, not 走る from RightFoot`);
    }
    const run = await waitFor("the run to end", async () =>
      (await trace(page)).find((e) => e.event === "skill_end" && e.fighter === "player" && e.key === "走る"), 30);
    const start = (await trace(page)).find((e) => e.event === "skill_start" && e.fighter === "player");
    const moved = run.x - start.x;
    console.log(`web: 走る recognised (score ${stroke.score}); the fighter moved ${moved.toFixed(2)} units`);
    if (!(moved > 1)) throw new Error(`the fighter moved ${moved} units`);
    const frameMs = await page.evaluate(() => new Promise((resolve) => {
      let n = 0; const t0 = performance.now();
      const tick = () => (++n < 120 ? requestAnimationFrame(tick) : resolve((performance.now() - t0) / n));
      requestAnimationFrame(tick);
    }));
    console.log(`web: ${frameMs.toFixed(1)} ms a frame in headless Chromium (software WebGL)`);
    await page.screenshot({ path: path.join(buildDir, "phone.png") });

    // Progress survives a reload: the game's own save is in the stored file
    // system; a level written into it comes back as the level played.
    const path_ = "/data/SaveData/UserData/user_data.txt";
    const own = await page.evaluate((p) => window.FS.readFile(p, { encoding: "utf8" }), path_);
    const record = JSON.parse(own);
    record.level = 3;
    await page.evaluate((p, text) => new Promise((resolve) => {
      window.FS.writeFile(p, text);
      window.FS.syncfs(false, resolve);
    }), path_, JSON.stringify(record) + "\n");
    await page.reload({ waitUntil: "load" });
    const again = await waitFor("the level after a reload", async () => (await trace(page)).find((e) => e.event === "level_start"), 120);
    if (again.level !== 3) throw new Error(`after a reload level ${again.level} started, the stored save says 3`);
    console.log("web: after a reload the stored save was read back (level 3)");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(userData, { recursive: true, force: true });
  }
  if (problems.length) throw new Error(problems.join("\n"));
  console.log("web: passed");
}

main().catch((error) => {
  console.error("web: failed: " + (error && error.stack ? error.stack : error));
  process.exit(1);
});
