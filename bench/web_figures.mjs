// The browser edition's figures, in one run against a built site:
//   transfer  the bytes of every file the page loads, each gzip -9; and
//             what the service worker's offline copy fetches once after the
//             first visit (every file of the site and the worker itself);
//   menu      navigation start to the main menu drawn (median of 5 loads;
//             the first from the server, the others from the offline copy);
//   key       a key press to the screen changed (median of 20 keys, typed
//             right after a frame and at any point of one);
//   idle      the tab's CPU while idle at the menu over 5 s (TaskDuration);
//   memory    the page's JavaScript heap, DOM nodes and listeners after
//             garbage collection, after 10 and after 50 runs ended and run again.
// usage: LIRA_NODE_MODULES=build-web/src/console/web/npm/node_modules \
//          node bench/web_figures.mjs build-web/site
// The key figure is taken at the YTL screen, where digits are echoed.
import {gzipSync} from "node:zlib";

import {
  AFTER,
  MENU_THREE,
  YTL_PROMPT,
  count_pending,
  launch,
  nothing_pending,
  pending_counts,
  poll,
  screen_rows,
  wait_row,
} from "../tests/web/browser.mjs";

const LOADS = 5;
const KEYS = 20;
const IDLE_MS = 5000;
const RESTARTS = 50;

const site = process.argv[2];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Runs in the page before its scripts: notes when the menu's third line first
// shows, and when the rows first change after each key press.
function probe(rows_text, menu_three) {
  window.__figures = {menu: null, keys: [], pressed: null};
  let last = "";
  new MutationObserver(() => {
    const shown = rows_text();
    const now = performance.now();
    if (window.__figures.menu === null && shown[3] === menu_three) window.__figures.menu = now;
    const joined = shown.join("\n");
    if (joined !== last && window.__figures.pressed !== null) {
      window.__figures.keys.push(now - window.__figures.pressed);
      window.__figures.pressed = null;
    }
    last = joined;
  }).observe(document, {subtree: true, childList: true, characterData: true});
  window.addEventListener("keydown", (event) => (window.__figures.pressed = event.timeStamp), true);
}

async function menu_drawn(page) {
  await page.waitForFunction(() => window.__figures.menu !== null, null, {timeout: 10000});
  return page.evaluate(() => window.__figures.menu);
}

const browser = await launch(site);
const {page} = browser;
try {
  await page.addInitScript(count_pending);
  await page.addInitScript({content: `(${probe})(${screen_rows}, ${JSON.stringify(MENU_THREE)});`});
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", {cacheDisabled: true});

  // Transfer: what one load fetches, from the site's own files.
  const fetched = new Set();
  page.on("requestfinished", (request) => fetched.add(new URL(request.url()).pathname));
  const loads = [];
  for (let i = 0; i < LOADS; ++i) {
    await page.goto(browser.url);
    loads.push(await menu_drawn(page));
  }
  const gzipped = async (path) =>
    gzipSync(Buffer.from(await (await fetch(new URL(path, browser.url))).arrayBuffer()), {level: 9}).length;
  let transfer = 0;
  const files = [];
  for (const path of [...fetched].sort()) {
    const size = await gzipped(path);
    files.push(`${path.slice(1) || "index.html"} ${size}`);
    transfer += size;
  }
  const worker = await (await fetch(new URL("service_worker.js", browser.url))).text();
  const copied = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]);
  let copy = await gzipped("service_worker.js");
  for (const file of copied) copy += await gzipped(file);

  // Idle: nothing typed, nothing changing, no timer or animation frame to come.
  await cdp.send("Performance.enable");
  const task = async () =>
    (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  await poll(() => pending_counts(page), nothing_pending);
  const before = await task();
  await new Promise((resolve) => setTimeout(resolve, IDLE_MS));
  const idle = ((await task()) - before) / (IDLE_MS / 1000);

  // Keys: each digit waits for its echo before the next. Sent right after
  // the echo, a key comes just after a frame was drawn and waits for the next
  // one: the figure's worst case. A person's keys come at any point of the
  // frame: the second series first waits a part of a frame (0 to 16 ms,
  // spread over its keys).
  await page.keyboard.type("1");
  await wait_row(page, 0, YTL_PROMPT.trimEnd());
  const key_series = async (pause) => {
    await page.evaluate(() => (window.__figures.keys = []));
    for (let i = 0; i < KEYS; ++i) {
      await new Promise((resolve) => setTimeout(resolve, pause(i)));
      await page.keyboard.type(String((i + 1) % 10));
      await page.waitForFunction((n) => window.__figures.keys.length > n, i, {timeout: 5000});
    }
    return page.evaluate(() => window.__figures.keys);
  };
  const keys = await key_series(() => 0);
  const keys_any_phase = await key_series((i) => (i * 7) % 17);

  // Memory: each run ended by its farewell and run again with "Run again".
  await cdp.send("HeapProfiler.enable");
  const memory = async () => {
    await cdp.send("HeapProfiler.collectGarbage");
    const metrics = (await cdp.send("Performance.getMetrics")).metrics;
    const value = (name) => metrics.find((m) => m.name === name).value;
    return {heap: value("JSHeapUsedSize"), nodes: value("Nodes"), listeners: value("JSEventListeners")};
  };
  const after = [];
  await page.keyboard.press("Escape");
  await page.keyboard.press("Enter");
  await wait_row(page, 2, AFTER);
  await page.keyboard.type("1");
  for (let run = 1; run <= RESTARTS; ++run) {
    await wait_row(page, 3, MENU_THREE);
    await page.keyboard.type("3");
    await page.waitForSelector("#restart:not([hidden])");
    await page.keyboard.press("Enter");  // "Run again" has the focus
    await page.waitForSelector("#restart", {state: "hidden"});
    if (run === 10 || run === RESTARTS) after.push(await memory());
  }

  console.log("files (gzip -9 bytes): " + files.join(", "));
  console.log(`transfer  ${(transfer / 1024).toFixed(1)} KB     goal <= 250 KB`);
  console.log(`          ${(copy / 1024).toFixed(1)} KB                 (the offline copy, once after the first visit)`);
  console.log(
    `menu      ${median(loads).toFixed(0)} ms        goal <= 300 ms  (loads: ${loads.map((t) => t.toFixed(0)).join(" ")})`,
  );
  const spread = (values) => `min ${Math.min(...values).toFixed(1)}, max ${Math.max(...values).toFixed(1)}`;
  console.log(`key       ${median(keys).toFixed(1)} ms       goal <= 16 ms  (${spread(keys)}; right after a frame)`);
  console.log(
    `          ${median(keys_any_phase).toFixed(1)} ms                       (${spread(keys_any_phase)}; at any point of a frame)`,
  );
  console.log(`idle      ${(idle * 100).toFixed(2)} %       goal < 1 %`);
  const [ten, fifty] = after;
  console.log(
    `memory    heap ${(ten.heap / 1024).toFixed(0)} KB -> ${(fifty.heap / 1024).toFixed(0)} KB, ` +
      `nodes ${ten.nodes} -> ${fifty.nodes}, listeners ${ten.listeners} -> ${fifty.listeners}` +
      `   (after 10 -> ${RESTARTS} runs; goal: flat)`,
  );
} finally {
  await browser.close();
}
