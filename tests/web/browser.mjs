// Debian's Chromium, headless, driven by playwright-core, on the built site:
// a fresh profile each time, no network of its own, the sandbox off only as
// root. The screen is read from the page's rows, as text.
import {mkdtempSync, rmSync, statSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";

import {serve} from "./static_server.mjs";

// playwright-core comes from the build's npm ci (LIRA_NODE_MODULES).
function playwright() {
  const modules = resolve(process.env.LIRA_NODE_MODULES ?? "node_modules");
  return createRequire(join(modules, "index.js"))("playwright-core");
}

export const SKIP = 77;

// The test side's own spelling of the program's texts that every script waits for.
export const MENU_THREE = "ÇIKIŞ İÇİN    (3)";
export const YTL_PROMPT = "YTL DEĞERİNİ GİRİNİZ :? ";
export const TL_PROMPT = "TL DEĞERİNİ GİRİNİZ :? ";
export const AFTER = "ANA MENU ICIN (1) YENI HESAP İÇİN (2) ÇIKIŞ İÇİN (3) e BASINIZ";

// The browser's path, or null. LIRA_CHROMIUM overrides the search of PATH.
export function find_chromium() {
  const candidates = process.env.LIRA_CHROMIUM
    ? [process.env.LIRA_CHROMIUM]
    : (process.env.PATH ?? "").split(":").map((dir) => join(dir, "chromium"));
  for (const path of candidates) {
    try {
      if (statSync(path).isFile()) return path;
    } catch {
      // not there
    }
  }
  return null;
}

// Why the browser tests cannot run here (LIRA_WEB_SKIP, or no Chromium), or
// null when they can.
export function skip_reason() {
  if (process.env.LIRA_WEB_SKIP) return process.env.LIRA_WEB_SKIP;
  if (find_chromium() === null) return "chromium is not installed";
  return null;
}

// Chromium on a fresh profile, and the site on a local server; nothing loaded
// yet. `device` holds Playwright's context options for another device
// (viewport, isMobile, hasTouch, ...).
export async function launch(site, device = {}) {
  const executable = find_chromium();
  const profile = mkdtempSync(join(tmpdir(), "lira-chromium-"));
  const server = await serve(site);
  const as_root = process.getuid?.() === 0;
  const context = await playwright().chromium.launchPersistentContext(profile, {
    executablePath: executable,
    headless: true,
    chromiumSandbox: !as_root,
    viewport: {width: 1280, height: 720},
    ...device,
    args: [
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-gpu",
    ],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const messages = [];
  page.on("console", (message) => messages.push(message.text()));
  page.on("pageerror", (error) => messages.push(String(error)));
  let serving = true;
  const stop_server = async () => {
    if (serving) await server.close();
    serving = false;
  };
  return {
    page,
    messages,
    url: server.url,
    stop_server,
    async close() {
      await context.close();
      await stop_server();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// The site's page loaded; query is the page address's "?..." part.
export async function open_site(site, query = "", device = {}) {
  const browser = await launch(site, device);
  await browser.page.goto(browser.url + query);
  return browser;
}

// The screen's rows as drawn, trailing blanks trimmed. Runs in the page.
export function screen_rows() {
  return [...document.querySelectorAll("#screen .rows > *")].map((row) => row.textContent.replace(/ +$/, ""));
}

export async function rows(page) {
  return page.evaluate(screen_rows);
}

// Polls `probe` until `done(value)` holds, for at most `timeout` ms; the
// last value it gave.
export async function poll(probe, done, timeout = 5000) {
  const end = Date.now() + timeout;
  let last = await probe();
  while (!done(last) && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 20));
    last = await probe();
  }
  return last;
}

// Polls the rows until `predicate(rows)` holds, for at most `timeout` ms.
export async function wait_rows(page, predicate, timeout = 5000) {
  const last = await poll(() => rows(page), predicate, timeout);
  if (predicate(last)) return last;
  throw new Error("the screen never showed what was awaited:\n" + last.join("\n"));
}

export async function wait_row(page, index, text, timeout = 5000) {
  return wait_rows(page, (shown) => shown[index] === text, timeout);
}

// Runs before the page's scripts: keeps count of the timers and animation
// frames still to come.
export function count_pending() {
  const pending = {timeouts: new Set(), intervals: new Set(), frames: new Set(), frames_asked: 0};
  window.__pending = pending;
  const wrap = (set, start, stop, repeats) => {
    const original_start = window[start];
    const original_stop = window[stop];
    window[start] = (callback, ...rest) => {
      const id = original_start((...args) => {
        if (!repeats) set.delete(id);
        return typeof callback === "function" ? callback(...args) : undefined;
      }, ...rest);
      set.add(id);
      if (set === pending.frames) pending.frames_asked += 1;
      return id;
    };
    window[stop] = (id) => {
      set.delete(id);
      original_stop(id);
    };
  };
  wrap(pending.timeouts, "setTimeout", "clearTimeout", false);
  wrap(pending.intervals, "setInterval", "clearInterval", true);
  wrap(pending.frames, "requestAnimationFrame", "cancelAnimationFrame", false);
}

// [timeouts, intervals, animation frames] still to come, once count_pending runs.
export const pending_counts = (page) =>
  page.evaluate(() => [__pending.timeouts.size, __pending.intervals.size, __pending.frames.size]);

export const nothing_pending = (counts) => counts.every((count) => count === 0);

// The main menu drawn.
export async function menu(page) {
  await wait_row(page, 3, MENU_THREE);
}

// From the main menu: the amount's screen ("1" YTL to TL, "2" TL to YTL),
// the amount typed at its prompt, and Enter.
export async function enter_amount(page, screen, typed) {
  await page.keyboard.type(screen);
  await wait_row(page, 0, (screen === "1" ? YTL_PROMPT : TL_PROMPT).trimEnd());
  await page.keyboard.type(typed);
  await page.keyboard.press("Enter");
}

// The text of the line under the screen once the run has ended.
export async function wait_end(page, timeout = 5000) {
  await page.waitForSelector("#restart:not([hidden])", {timeout});
  return page.textContent("#status");
}

// Playwright's context options for a 390 x 844 touch phone, upright.
export const PHONE = {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
export const PHONE_SIDEWAYS = {...PHONE, viewport: {width: 844, height: 390}};
// A small phone, 320 x 568 at 2x, upright and sideways.
export const SMALL_PHONE = {...PHONE, viewport: {width: 320, height: 568}, deviceScaleFactor: 2};
export const SMALL_PHONE_SIDEWAYS = {...SMALL_PHONE, viewport: {width: 568, height: 320}};

// The whole accessibility tree, from the DevTools protocol, with a lookup of
// each node's parent and the language (the nearest lang attribute) of a node.
export async function accessibility_tree(page) {
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send("Accessibility.getFullAXTree");
  const parent = new Map();
  for (const node of nodes) for (const child of node.childIds ?? []) parent.set(child, node);
  const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
  return {
    nodes: nodes.filter((node) => !node.ignored),
    role: (node) => node.role?.value,
    name: (node) => node.name?.value ?? "",
    property,
    ancestors(node) {
      const found = [];
      for (let at = parent.get(node.nodeId); at; at = parent.get(at.nodeId)) found.push(at);
      return found;
    },
    async language(node) {
      const {object} = await cdp.send("DOM.resolveNode", {backendNodeId: node.backendDOMNodeId});
      const {result} = await cdp.send("Runtime.callFunctionOn", {
        objectId: object.objectId,
        functionDeclaration:
          "function() { const e = this.nodeType === 3 ? this.parentElement : this; return e.closest('[lang]')?.lang ?? null; }",
        returnByValue: true,
      });
      return result.value;
    },
  };
}

// The live region's announcements so far, in order.
export const announcements = (page) =>
  page.evaluate(() => [...document.querySelectorAll("[aria-live] > *")].map((line) => line.textContent));

