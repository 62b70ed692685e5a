// The browser edition in headless Chromium: one case per run, named on the
// command line (node browser_test.mjs CASE). Exit status 0 passed, 1 failed,
// 77 skipped (LIRA_WEB_SKIP says why, or Chromium is missing).
import assert from "node:assert/strict";
import {createHash} from "node:crypto";
import {cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join, relative, resolve} from "node:path";

import {screen_state} from "../../src/console/web/site/screen.js";
import {
  AFTER,
  MENU_THREE,
  PHONE,
  PHONE_SIDEWAYS,
  SMALL_PHONE,
  SMALL_PHONE_SIDEWAYS,
  SKIP,
  TL_PROMPT,
  YTL_PROMPT,
  accessibility_tree,
  launch,
  announcements,
  count_pending,
  enter_amount,
  menu,
  nothing_pending,
  open_site,
  pending_counts,
  poll,
  rows,
  skip_reason,
  wait_end,
  wait_row,
  wait_rows,
} from "./browser.mjs";

// The test side's own spelling of the program's texts.
const TITLE = "BU PROGRAM ESKİ-YENİ LİRA HESAPLAMASINI YAPAR";
const MENU = ["YTL-TL        (1)", "TL-YTL        (2)", MENU_THREE];
const FAREWELL = "IYI GUNLER";
const REDO = "Redo from start";
const PAUSE = "Hit any key to return to system";
const KEY_ROW = "1       2       3       4       5       6       7       8       9       10";
const MODULE = (process.env.LIRA_MODULE_NAME_PADDED ?? "LIRA    ").padEnd(8, " ");

// A module whose run traps at once: what a fault in the program looks like.
//   (module (memory (export "memory") 1) (func (export "_initialize"))
//     (func (export "lira_asyncify_data") (result i32) (i32.const 0))
//     (func (export "lira_run") (unreachable)))
const TRAPPING_MODULE = Buffer.from(
  "0061736d010000000108026000006000017f0304030001000503010001073804066d656d6f727902000b5f69" +
    "6e697469616c697a650000126c6972615f6173796e636966795f646174610001086c6972615f72756e00020a" +
    "0e030300010b040041000b0300000b",
  "hex",
);

const SERVE_NOTICE = "python3 -m http.server -d build-web/site";

// The on-screen keys' labels, which are their accessible names.
const TOUCH_LABELS = [
  ..."0123456789.-ED",
  "Enter", "Backspace", "Esc", "Ins", "Left", "Right", "Home", "End", "Tab", "Ctrl-C", "Ctrl-T",
];

const tap = (page, label) => page.locator("#keys").getByRole("button", {name: label, exact: true}).tap();

// Where the screen, the line under it and each on-screen key stand.
const boxes = (page) =>
  page.evaluate(() => {
    const box = (element) => {
      const {left, top, right, bottom, width, height} = element.getBoundingClientRect();
      return {left, top, right, bottom, width, height};
    };
    return {
      window: {width: innerWidth, height: innerHeight},
      scroll: {width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight},
      screen: box(document.querySelector("#screen .rows")),
      line: box(document.querySelector(".end-line")),
      keys: [...document.querySelectorAll("#keys button")].map(box),
      font: parseFloat(getComputedStyle(document.querySelector("#screen .rows")).fontSize),
    };
  });

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// A run by taps alone on a touch phone: a TL amount, its result, the farewell.
async function run_by_taps(page) {
  await menu(page);
  for (const label of ["2", "1", "2", "3", "Enter"]) await tap(page, label);
  const shown = await wait_row(page, 2, AFTER);
  assert.equal(shown[0], TL_PROMPT + "123");
  assert.equal(shown[1], " 123  TL =  .000123  YTL YE EŞİTTİR");
  await tap(page, "3");
  await wait_row(page, 3, FAREWELL);
  assert.equal(await wait_end(page), "exit status 0");
}

// Every key there, by its exact name, and none over the screen or its line.
async function keys_beside_the_screen(page) {
  for (const label of TOUCH_LABELS) {
    assert.equal(await page.locator("#keys").getByRole("button", {name: label, exact: true}).count(), 1, label);
  }
  const shown = await boxes(page);
  assert.equal(shown.keys.length, TOUCH_LABELS.length + 1);
  for (const key of shown.keys) {
    assert.ok(!overlap(key, shown.screen), `a key over the screen: ${JSON.stringify(key)}`);
    assert.ok(!overlap(key, shown.line), `a key over the status line: ${JSON.stringify(key)}`);
  }
  assert.ok(shown.scroll.width <= shown.window.width, "no sideways scrolling");
  return shown;
}

// Every key and the System keyboard button inside the window, and the
// screen too, with no sideways scrolling. (A phone's browser widens its
// layout to a page wider than the window: the window is the device's.)
async function keys_in_the_window(page) {
  const shown = await keys_beside_the_screen(page);
  const window = page.viewportSize();
  assert.ok(shown.scroll.width <= window.width, `the page ${shown.scroll.width} pixels wide`);
  const inside = (box) => box.left >= 0 && box.top >= 0 && box.right <= window.width && box.bottom <= window.height;
  for (const key of shown.keys) assert.ok(inside(key), `a key outside the window: ${JSON.stringify(key)}`);
  assert.ok(inside(shown.screen), `the screen outside the window: ${JSON.stringify(shown.screen)}`);
  return shown;
}

// A NO87 of 3000 characters, letters of code page 857 beyond ASCII among them.
const LONG_NO87 = "ŞĞİ" + "x".repeat(2994) + "çöü";

// Runs in the page before its scripts: every byte the module writes to
// standard output (the page's terminal), in window.__screen_bytes.
function record_screen_bytes() {
  window.__screen_bytes = [];
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async function (module, imports) {
    const wasi = imports.wasi_snapshot_preview1;
    const fd_write = wasi.fd_write;
    let memory = null;
    wasi.fd_write = (fd, iovs, count, written_at) => {
      if (fd === 1) {
        const view = new DataView(memory.buffer);
        for (let i = 0; i < count; ++i) {
          const base = view.getUint32(iovs + 8 * i, true);
          const length = view.getUint32(iovs + 8 * i + 4, true);
          for (const byte of new Uint8Array(memory.buffer, base, length)) window.__screen_bytes.push(byte);
        }
      }
      return fd_write(fd, iovs, count, written_at);
    };
    const instance = await instantiate.call(this, module, imports);
    memory = instance.exports.memory;
    return instance;
  };
}

const TURN_HINT = "Turn the phone sideways for larger text.";

// Which of the device pixel rows of the screen's row `row` are lit in each
// of the cells `columns`, read from a screenshot; and the row's height in
// device pixels.
async function lit_rows(page, row, columns) {
  const screen = await page.locator("#screen .rows").boundingBox();
  const shot = await page.screenshot({clip: screen, animations: "disabled"});
  return page.evaluate(
    async ({png, row, columns}) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], {type: "image/png"}));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const {data, width} = context.getImageData(0, 0, image.width, image.height);
      const cell_width = image.width / 80;
      const cell_height = image.height / 25;
      const [top, bottom] = [Math.round(row * cell_height), Math.round((row + 1) * cell_height)];
      const cells = columns.map((column) => {
        const [left, right] = [Math.ceil(column * cell_width), Math.floor((column + 1) * cell_width)];
        const rows = [];
        for (let y = top; y < bottom; ++y) {
          let lit = false;
          for (let x = left; x < right && !lit; ++x) lit = data[4 * (y * width + x) + 1] > 32;
          rows.push(lit);
        }
        return rows;
      });
      return {cells, cell_height};
    },
    {png: shot.toString("base64"), row, columns},
  );
}

// The marks of İ (on the title's row, beside the plain I of its last word)
// and Ğ (on the YTL prompt's row, beside the G of GİRİNİZ) stand whole: the
// row's top pixel row is clear above them (nothing cut at the row's edge),
// and they have at least two lit pixel rows above the plain letter's top
// where a row is 20 device pixels or more, one where it is smaller.
async function marks_whole(page, where, windows = [null]) {
  const check = async (row, marked, plain, what, at) => {
    const {cells, cell_height} = await lit_rows(page, row, [marked, plain]);
    const plain_top = cells[1].indexOf(true);
    const mark = cells[0].slice(0, plain_top).filter((lit) => lit).length;
    const wanted = cell_height >= 20 ? 2 : 1;
    const shown = `${at}: ${what} in rows of ${cell_height} pixels: ` +
      cells[0].map((lit, y) => (lit ? "#" : y < plain_top ? "." : "-")).join("");
    assert.equal(cells[0][0], false, `${shown}: its mark cut at the row's top`);
    assert.ok(mark >= wanted, `${shown}: ${mark} lit pixel rows above the plain letter`);
  };
  // At each window size (null: as it is), once the page has fitted its font.
  const each_window = async (checking) => {
    for (const window of windows) {
      let at = where;
      if (window !== null) {
        await page.setViewportSize({width: window.width, height: window.height});
        const font = await poll(
          () => page.evaluate(() => parseFloat(getComputedStyle(document.querySelector("#screen .rows")).fontSize)),
          (size) => Math.abs(size - window.font) < 0.01,
        );
        assert.equal(font, window.font, `${where} ${window.width}x${window.height}: the font`);
        at = `${where} ${window.width}x${window.height} (${window.font} px)`;
      }
      await checking(at);
    }
  };
  await menu(page);
  await each_window((at) => check(0, TITLE.indexOf("İ"), TITLE.lastIndexOf("I"), "İ", at));
  await page.focus("#screen textarea");  // a touch screen's keyboard, too
  await page.keyboard.type("1");
  await wait_row(page, 0, YTL_PROMPT.trimEnd());
  await each_window((at) => check(0, YTL_PROMPT.indexOf("Ğ"), YTL_PROMPT.lastIndexOf("G"), "Ğ", at));
}

// Windows as wide as the screen at the font sizes that once lost the marks
// (the font is fitted to the width there).
const MARK_WINDOWS = [
  {width: 313, height: 1000, font: 6},
  {width: 359, height: 1000, font: 6.9375},
  {width: 503, height: 1000, font: 9.9375},
  {width: 672, height: 1000, font: 13.4375},
  {width: 1117, height: 1000, font: 22.6875},
];

// A slow network for the page's loads: each request 400 ms late, 50 KB/s,
// nothing from the browser's cache.
async function slow_network(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", {cacheDisabled: true});
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false,
    latency: 400,
    downloadThroughput: 50 * 1024,
    uploadThroughput: 50 * 1024,
  });
}

// Runs before the page's scripts: sums the layout shifts. Nothing is typed or
// tapped during the load, so every one counts (a phone's emulation marks
// them all as after input, which the cumulative layout shift leaves out).
function sum_layout_shifts() {
  window.__layout_shift = 0;
  window.__layout_shifts = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.__layout_shift += entry.value;
      window.__layout_shifts.push(
        `${entry.value.toFixed(3)}: ` +
          entry.sources.map((source) => source.node?.id || source.node?.className || source.node?.nodeName).join(", "),
      );
    }
  }).observe({type: "layout-shift", buffered: true});
}

// A first visit, from the first paint to the menu, with the scripts, the font
// and the module 300 ms after the page and its style (so that the page is
// drawn before they run): the page's layout shift stays at most 0.05.
async function steady_load(page, reload) {
  await page.addInitScript(sum_layout_shifts);
  await page.route(/\.(js|wasm|woff2)$/, async (route) => {
    await new Promise((done) => setTimeout(done, 300));
    await route.continue();
  });
  await reload();
  await menu(page);
  await new Promise((done) => setTimeout(done, 300));
  const [shift, shifts] = await page.evaluate(() => [window.__layout_shift, window.__layout_shifts]);
  assert.ok(shift <= 0.05, `layout shift ${shift.toFixed(3)}: ${shifts.join("; ")}`);
}

// The drawn rows and where the cursor is drawn (null when hidden): its row,
// its column and its shape. Runs in the page.
function drawn_screen() {
  const rows = [...document.querySelectorAll("#screen .rows > *")];
  const cursor = document.querySelector("#screen .rows .cursor");
  const row = rows.findIndex((element) => element.contains(cursor));
  return {
    rows: rows.map((element) => element.textContent.replace(/ +$/, "")),
    cursor: cursor === null ? null : {
      row,
      column: cursor.previousSibling?.textContent.length ?? 0,
      shape: cursor.classList.contains("underline") ? "underline" : cursor.classList.contains("block") ? "block" : "other",
    },
  };
}

// Once the service worker has copied the site: the names of the caches.
async function copied(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  return page.evaluate(() => caches.keys());
}

const CASES = {
  async main_menu({page}) {
    const shown = await wait_rows(page, (r) => r[3] === MENU[2]);
    assert.deepEqual(shown, [TITLE, ...MENU, ...Array(21).fill("")]);
    assert.equal(await page.isVisible("#restart"), false);
    // Served, the page has no notice that it must be, and the loading state
    // has gone.
    assert.equal(await page.locator("#serve-me").isVisible(), false);
    assert.equal(await page.getByText("lira is loading").count(), 0);
  },

  // Opened from disk, the browser runs no module script: the page says that
  // it must be served, and how.
  async opened_from_disk({page}) {
    await page.goto("file://" + join(resolve(process.env.LIRA_SITE), "index.html"));
    const notice = page.locator("#serve-me");
    assert.equal(await notice.isVisible(), true);
    const text = await notice.textContent();
    assert.ok(text.includes("must be served"), text);
    assert.ok(text.includes(SERVE_NOTICE), text);
    assert.ok(text.includes("http://localhost:8000/"), text);
    // No loading state there: nothing will load.
    assert.equal(await page.getByText("lira is loading").isVisible(), false);
    // And it stays: nothing of the program runs.
    await new Promise((done) => setTimeout(done, 300));
    assert.equal(await notice.isVisible(), true);
    assert.deepEqual((await rows(page)).filter((row) => row !== ""), []);
  },

  // Over a slow network the page says that lira is loading, never that it
  // must be served (that is for a page opened as a file), until the menu.
  async loading_state({page, url}) {
    await slow_network(page);
    await page.goto(url, {waitUntil: "commit"});
    // The first seconds, while the page's scripts are on their way (once
    // they have come, the menu replaces the loading state: main_menu).
    const seen = new Set();
    for (const end = Date.now() + 4000; Date.now() < end; ) {
      const text = await page.evaluate(() => document.body?.innerText ?? "").catch(() => "");
      if (text.includes("must be served")) seen.add("the served-page notice");
      if (text.includes("lira is loading")) seen.add("loading");
      await new Promise((done) => setTimeout(done, 50));
    }
    assert.ok(!seen.has("the served-page notice"), "no served-page notice while loading");
    assert.ok(seen.has("loading"), "a loading state");
  },

  async layout_shift_desktop({page, reload}) {
    await steady_load(page, reload);
  },

  async layout_shift_phone({page, reload}) {
    await steady_load(page, reload);
  },

  async worked_conversions({page}) {
    await menu(page);
    await enter_amount(page, "1", "2.5");
    let shown = await wait_row(page, 2, AFTER);
    assert.equal(shown[0], YTL_PROMPT + "2.5");
    assert.equal(shown[1], " 2.5  YTL =  2500000  TL YE EŞİTTİR");
    await page.keyboard.type("1");
    await menu(page);
    await enter_amount(page, "2", "123456789");
    shown = await wait_row(page, 2, AFTER);
    assert.equal(shown[0], TL_PROMPT + "123456789");
    assert.equal(shown[1], " 123456789  TL =  123.4568  YTL YE EŞİTTİR");
  },

  async redo_from_start({page}) {
    await menu(page);
    await enter_amount(page, "1", "abc");
    const shown = await wait_row(page, 3, YTL_PROMPT.trimEnd());
    assert.deepEqual(shown.slice(0, 3), [YTL_PROMPT + "abc", "", REDO]);
  },

  async overflow_report({page}) {
    await menu(page);
    await enter_amount(page, "2", "1E45");
    const shown = await wait_row(page, 4, PAUSE);
    assert.deepEqual(shown.slice(0, 4), [
      TL_PROMPT + "1E45",
      "",
      `Overflow in module ${MODULE} at address 1F4B:0155`,
      "",
    ]);
    // The end pause waits for a key: the run has not ended.
    assert.equal(await page.isVisible("#restart"), false);
    await page.keyboard.type("q");
    assert.equal(await wait_end(page), "exit status 255");
    assert.equal(await page.isVisible("#restart"), true);
  },

  async farewell({page}) {
    await menu(page);
    await page.keyboard.type("3");
    const shown = await wait_row(page, 4, FAREWELL);
    assert.deepEqual(shown.slice(0, 4), [TITLE, ...MENU]);
    assert.equal(await wait_end(page), "exit status 0");
  },

  async restart({page}) {
    await menu(page);
    await page.keyboard.type("3");
    assert.equal(await wait_end(page), "exit status 0");
    await page.click("#restart");
    await wait_rows(page, (r) => r[3] === MENU[2] && r[4] === "");
    assert.equal(await page.isVisible("#restart"), false);
    // The keyboard goes to the new run at once.
    await page.keyboard.type("2");
    await wait_row(page, 0, TL_PROMPT.trimEnd());
  },

  async editor_keys({page}) {
    const edits = [
      {keys: ["123", "Home", "9"], shown: "923", value: " 923"},
      {keys: ["123", "Home", "Insert", "9"], shown: "9123", value: " 9123"},
      {keys: ["123", "ArrowLeft", "ArrowLeft", "Delete"], shown: "13", value: " 13"},
      {keys: ["45", "End", "Backspace"], shown: "4", value: " 4"},
      {keys: ["77", "Escape", "6"], shown: "6", value: " 6"},
    ];
    await menu(page);
    for (const edit of edits) {
      await page.keyboard.type("1");
      await wait_row(page, 0, YTL_PROMPT.trimEnd());
      for (const key of edit.keys) {
        if (/^[0-9]+$/.test(key)) await page.keyboard.type(key);
        else await page.keyboard.press(key);
        // A key right after Esc could be read as an Alt combination.
        if (key === "Escape") await wait_row(page, 0, YTL_PROMPT.trimEnd());
      }
      await wait_row(page, 0, YTL_PROMPT + edit.shown);
      await page.keyboard.press("Enter");
      const shown = await wait_row(page, 2, AFTER);
      assert.equal(shown[1].split("  YTL")[0], edit.value, edit.keys.join(" "));
      await page.keyboard.type("1");
      await menu(page);
    }
  },

  // Pasted text is typed, its line break as Enter.
  async paste({page}) {
    await menu(page);
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData("text/plain", text);
      const event = new ClipboardEvent("paste", {clipboardData: data, bubbles: true, cancelable: true});
      document.querySelector("#screen textarea").dispatchEvent(event);
    }, "2.5\n");
    const shown = await wait_row(page, 2, AFTER);
    assert.equal(shown[1], " 2.5  YTL =  2500000  TL YE EŞİTTİR");
  },

  // At a menu nothing is scheduled: no timer, no interval, no animation frame.
  async idle_menu({page, reload}) {
    await page.addInitScript(count_pending);
    await reload();
    await menu(page);
    assert.deepEqual(await poll(() => pending_counts(page), nothing_pending), [0, 0, 0]);
    // Still nothing once a key has been handled and the screen redrawn, in
    // animation frames that the count saw.
    const asked = await page.evaluate(() => __pending.frames_asked);
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    assert.deepEqual(await poll(() => pending_counts(page), nothing_pending), [0, 0, 0]);
    assert.ok((await page.evaluate(() => __pending.frames_asked)) > asked);
  },

  // The screen fits the window with its aspect kept, the two lines under it,
  // with no scroll bars.
  async layout({page}) {
    const aspects = [];
    for (const [width, height] of [[1280, 720], [1920, 1080], [1600, 1200]]) {
      await page.setViewportSize({width, height});
      await menu(page);
      // The page fits the screen anew once the window has its new size (until
      // then it may stand as the last size left it).
      const box = await poll(
        () =>
          page.evaluate(() => {
            const screen = document.querySelector("#screen .rows").getBoundingClientRect();
            const texts = [...document.querySelectorAll("main > p")]
              .filter((p) => p.getClientRects().length > 0)
              .map((p) => p.getBoundingClientRect());
            return {
              scrolls: document.documentElement.scrollWidth > innerWidth ||
                document.documentElement.scrollHeight > innerHeight,
              inside: screen.left >= 0 && screen.right <= innerWidth && screen.top >= 0,
              texts_below: texts.every((text) => text.top >= screen.bottom && text.bottom <= innerHeight),
              fills: screen.width > 0.8 * innerWidth || screen.height > 0.75 * innerHeight,
              aspect: screen.width / screen.height,
            };
          }),
        (shown) => shown.fills && !shown.scrolls && shown.inside && shown.texts_below,
      );
      assert.equal(box.scrolls, false, `${width}x${height}`);
      assert.equal(box.inside, true, `${width}x${height}`);
      assert.equal(box.texts_below, true, `${width}x${height}`);
      assert.equal(box.fills, true, `${width}x${height}`);
      aspects.push(box.aspect);
    }
    // (Rows are a whole number of pixels taller than the font, for its marks:
    // a little more of the height at a small font than at a large one.)
    assert.ok(Math.max(...aspects) - Math.min(...aspects) <= 0.15, `aspects ${aspects}`);
  },

  // A module that traps: the page says so and offers the button.
  async trap({page, reload}) {
    await page.route("**/lira.wasm", (route) =>
      route.fulfill({status: 200, contentType: "application/wasm", body: TRAPPING_MODULE}),
    );
    await reload();
    assert.equal(await wait_end(page), "stopped unexpectedly");
    assert.equal(await page.isVisible("#restart"), true);
  },

  // The page's own keys: the Ctrl-T button, and both breaks (Ctrl-C with no
  // selection on the page, Ctrl+Pause) inside an amount; Ctrl-C copies a
  // selection instead.
  async page_keys({page}) {
    await menu(page);
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    await page.click("#ctrl-t");
    await wait_row(page, 24, KEY_ROW);
    await page.keyboard.type("12");
    await wait_row(page, 0, YTL_PROMPT + "12");
    await page.keyboard.press("Control+Pause");
    await wait_row(page, 0, YTL_PROMPT + "12*Break*");
    await wait_row(page, 1, PAUSE);
    await page.keyboard.type("x");
    assert.equal(await wait_end(page), "exit status 0");
    await page.click("#restart");
    await menu(page);
    await page.keyboard.type("2");
    await wait_row(page, 0, TL_PROMPT.trimEnd());
    await page.keyboard.type("3");
    // With text of the screen selected, Ctrl+C copies it and the line goes on.
    const row = await page.locator("#screen .rows > *").first().boundingBox();
    await page.mouse.move(row.x + 2, row.y + row.height / 2);
    await page.mouse.down();
    await page.mouse.move(row.x + row.width / 4, row.y + row.height / 2, {steps: 4});
    await page.mouse.up();
    assert.notEqual(await page.evaluate(() => String(window.getSelection())), "");
    await page.keyboard.press("Control+c");
    await page.keyboard.type("4");
    await wait_row(page, 0, TL_PROMPT + "34");
    // With nothing selected it is the break.
    await page.keyboard.press("Control+c");
    await wait_row(page, 0, TL_PROMPT + "34*Break*");
  },

  // NO87's line is written before the first screen, which clears it: the
  // title still stands on row 1.
  async no87_title({page}) {
    const shown = await wait_rows(page, (r) => r[3] === MENU[2]);
    assert.deepEqual(shown, [TITLE, ...MENU, ...Array(21).fill("")]);
  },
  // A NO87 far longer than a screen is written whole before the menu, each
  // character its code page 857 glyph (the page once cut it at 1024 bytes).
  async no87_whole({page, reload}) {
    await page.addInitScript(record_screen_bytes);
    await reload();
    await wait_rows(page, (r) => r[3] === MENU[2]);
    const written = await page.evaluate(() => new TextDecoder().decode(new Uint8Array(window.__screen_bytes)));
    assert.ok(written.startsWith(LONG_NO87 + "\r\n"), `the screen got ${JSON.stringify(written.slice(0, 80))}...`);
  },

  // The Turkish letters' marks whole at the font an upright phone, a small
  // phone and a desktop get.
  async marks_phone({page}) {
    await marks_whole(page, "390x844 at 3x");
  },
  async marks_small_phone({page}) {
    await marks_whole(page, "320x568 at 2x");
  },
  async marks_desktop({page}) {
    for (const [width, height] of [[1366, 768], [1280, 720], [1920, 1080]]) {
      await page.setViewportSize({width, height});
      await page.reload();
      await marks_whole(page, `${width}x${height}`);
    }
  },
  // The font sizes that once lost them: 6.94 px at 1x, 2x and 3x, and 6,
  // 9.94, 13.44 and 22.69 px at 1x.
  async marks_font_sizes({page, site_dir}) {
    await marks_whole(page, "1x", MARK_WINDOWS);
    for (const ratio of [2, 3]) {
      const other = await launch(site_dir, {deviceScaleFactor: ratio});
      try {
        await other.page.goto(other.url);
        await marks_whole(other.page, `${ratio}x`, MARK_WINDOWS.filter((window) => window.font === 6.9375));
      } finally {
        await other.close();
      }
    }
  },

  // A whole run by taps on an upright phone; the screen spans the width.
  async touch_upright({page}) {
    await menu(page);
    const shown = await keys_beside_the_screen(page);
    assert.ok(shown.screen.left >= 0 && shown.screen.right <= shown.window.width);
    assert.ok(shown.screen.width >= 0.95 * shown.window.width, `screen ${shown.screen.width} wide`);
    await run_by_taps(page);
  },

  // Sideways: all 25 rows on the page, the keys beside them.
  async touch_sideways({page}) {
    await menu(page);
    const shown = await keys_beside_the_screen(page);
    assert.ok(shown.screen.top >= 0 && shown.screen.bottom <= shown.window.height, JSON.stringify(shown.screen));
    assert.ok(shown.line.bottom <= shown.window.height, "the status line on the page");
    await run_by_taps(page);
  },

  // The special keys' taps edit the line as the physical keys do: Home, End,
  // Left, Ins (then the 4 is inserted) and Right.
  async touch_editing_keys({page}) {
    await menu(page);
    await tap(page, "2");
    await wait_row(page, 0, TL_PROMPT.trimEnd());
    for (const label of ["1", "2", "3", "Home", "9", "End", "Left", "Ins", "4", "Left", "Right", "Right"]) {
      await tap(page, label);
    }
    await wait_row(page, 0, TL_PROMPT + "9243");
    await tap(page, "Right");  // at the end: a blank
    await tap(page, "Enter");
    const shown = await wait_row(page, 2, AFTER);
    assert.equal(shown[0], TL_PROMPT + "9243");
    assert.equal(shown[1], " 9243  TL =  .009243  YTL YE EŞİTTİR");
  },

  // A small phone: every key in the window, sideways and upright; upright,
  // the page says that sideways the text is larger.
  async small_phone_sideways({page}) {
    await menu(page);
    await keys_in_the_window(page);
    assert.equal(await page.getByText(TURN_HINT).isVisible(), false);
    await run_by_taps(page);
  },

  async small_phone_upright({page}) {
    await menu(page);
    await keys_in_the_window(page);
    assert.equal(await page.getByText(TURN_HINT).isVisible(), true);
    await run_by_taps(page);
  },

  // The system keyboard's button gives the screen the focus, for any other
  // character; pasting still types.
  async touch_system_keyboard({page}) {
    await menu(page);
    await tap(page, "1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    // A key's tap leaves the focus where it was.
    assert.equal(await page.evaluate(() => document.activeElement.tagName), "BODY");
    await page.locator("#keys").getByRole("button", {name: "System keyboard", exact: true}).tap();
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")), "YTL amount");
    await page.keyboard.type("&H1");
    await wait_row(page, 0, YTL_PROMPT + "&H1");
    await tap(page, "Esc");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData("text/plain", "2.5\n");
      const event = new ClipboardEvent("paste", {clipboardData: data, bubbles: true, cancelable: true});
      document.querySelector("#screen textarea").dispatchEvent(event);
    });
    const shown = await wait_row(page, 2, AFTER);
    assert.equal(shown[1], " 2.5  YTL =  2500000  TL YE EŞİTTİR");
    // A tap on the screen gives it the keyboard too.
    await page.evaluate(() => document.activeElement.blur());
    const screen = await page.locator("#screen").boundingBox();
    await page.touchscreen.tap(screen.x + screen.width / 2, screen.y + screen.height / 2);
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")), "menu key 1, 2 or 3");
  },

  // With a mouse and a keyboard, no on-screen keys.
  async no_touch_keys({page}) {
    await menu(page);
    assert.equal(await page.isVisible("#keys"), false);
    assert.equal(await page.locator("#keys button:visible").count(), 0);
  },

  // The screen's text in the accessibility tree, each row in its language;
  // the input labelled with what to type.
  async accessibility_tree({page}) {
    await menu(page);
    let tree = await poll(
      () => accessibility_tree(page),
      (t) => t.nodes.some((node) => t.name(node) === TITLE && t.role(node) === "StaticText"),
    );
    const title = tree.nodes.find((node) => tree.name(node) === TITLE && tree.role(node) === "StaticText");
    assert.ok(title, "the title in the accessibility tree");
    assert.equal(await tree.language(title), "tr");
    const input = () => tree.nodes.filter((node) => tree.role(node) === "textbox").map((node) => tree.name(node));
    assert.deepEqual(input(), ["menu key 1, 2 or 3"]);
    await enter_amount(page, "1", "abc");
    await wait_row(page, 3, YTL_PROMPT.trimEnd());
    tree = await poll(
      () => accessibility_tree(page),
      (t) => t.nodes.some((node) => t.name(node) === REDO),
    );
    const redo = tree.nodes.filter((node) => tree.name(node) === REDO && tree.role(node) === "StaticText");
    assert.ok(redo.length > 0, "Redo from start in the accessibility tree");
    for (const node of redo) assert.equal(await tree.language(node), "en");
    assert.deepEqual(input(), ["YTL amount"]);
  },

  // At an amount's prompt the focused input is named by what the prompt asks
  // for and the line as typed, anew with each edit; the F6 way out is its
  // description.
  async input_name({page}) {
    const focused = async () => {
      const tree = await accessibility_tree(page);
      const input = tree.nodes.find((node) => tree.role(node) === "textbox" && tree.property(node, "focused"));
      return {name: tree.name(input), description: input.description?.value ?? ""};
    };
    const named = (name) => poll(focused, (shown) => shown.name === name);
    await menu(page);
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    await page.keyboard.type("12.5");
    await wait_row(page, 0, YTL_PROMPT + "12.5");
    const shown = await named("YTL amount: 12.5");
    assert.equal(shown.name, "YTL amount: 12.5");
    assert.ok(shown.description.includes("F6"), shown.description);
    for (const [keys, name] of [
      [["Backspace"], "YTL amount: 12."],
      [["Home", "9"], "YTL amount: 92."],  // (typing over the 1)
      [["Escape"], "YTL amount"],
    ]) {
      for (const key of keys) await (key.length === 1 ? page.keyboard.type(key) : page.keyboard.press(key));
      assert.equal((await named(name)).name, name, keys.join(" "));
    }
    await page.keyboard.type("2");
    await page.keyboard.press("Enter");
    await wait_row(page, 2, AFTER);
    await page.keyboard.type("1");
    await menu(page);
    await page.keyboard.type("2");
    await wait_row(page, 0, TL_PROMPT.trimEnd());
    await page.keyboard.type("500");
    assert.equal((await named("TL amount: 500")).name, "TL amount: 500");
  },

  // What the program writes reaches a polite live region, row by row, once
  // each; the keys' echo does not.
  async live_region({page}) {
    await menu(page);
    const first = await poll(() => announcements(page), (a) => a.length >= 4);
    assert.deepEqual(first, [TITLE, ...MENU]);
    await enter_amount(page, "1", "2.5");
    const result = " 2.5  YTL =  2500000  TL YE EŞİTTİR";
    const said = await poll(() => announcements(page), (a) => a.includes(AFTER));
    assert.deepEqual(said.slice(4), [YTL_PROMPT.trimEnd(), result, AFTER]);
    const tree = await accessibility_tree(page);
    // (The tree holds the text as a line of text, its blanks collapsed.)
    const words = (text) => text.trim().replace(/ +/g, " ");
    const spoken = tree.nodes.filter(
      (node) => tree.role(node) === "StaticText" && words(tree.name(node)) === words(result),
    );
    const in_live_region = spoken.filter((node) =>
      tree.ancestors(node).some((at) => tree.property(at, "live") === "polite"),
    );
    assert.ok(in_live_region.length > 0, "the result in the polite live region");
    assert.equal(await tree.language(in_live_region[0]), "tr");
    // The report, in English, and the status once the run has ended.
    await page.keyboard.type("1");
    await menu(page);
    await enter_amount(page, "2", "1E45");
    await wait_row(page, 4, PAUSE);
    const report = await poll(() => announcements(page), (a) => a.at(-1) === PAUSE);
    assert.equal(report.at(-2), `Overflow in module ${MODULE} at address 1F4B:0155`);
    assert.equal(await page.getAttribute("#screen textarea", "aria-label"), "any key");
    await page.keyboard.type("q");
    assert.equal(await wait_end(page), "exit status 255");
    const ended = await poll(
      () => accessibility_tree(page),
      (t) => t.nodes.some((node) => t.role(node) === "status" && t.name(node).includes("exit status 255")) ||
        t.nodes.some((node) => t.name(node) === "exit status 255" && t.ancestors(node).some((at) => t.role(at) === "status")),
    );
    const status = ended.nodes.find((node) => ended.name(node) === "exit status 255" && ended.role(node) === "StaticText");
    assert.ok(status && ended.ancestors(status).some((at) => ended.role(at) === "status"), "exit status in a status region");
  },

  // The live region: the typed line never announced, even typed ahead of
  // its prompt; a break's text once; nothing twice; a screen that scrolls
  // brings only its new rows; each run starts with a clean log.
  async live_log({page}) {
    const typed_after_prompt = (said) => said.filter((line) => /:\? *\S/.test(line));
    await menu(page);
    await page.keyboard.type("1250");
    await page.keyboard.press("Enter");
    await wait_row(page, 2, AFTER);
    let said = await poll(() => announcements(page), (a) => a.includes(AFTER));
    assert.deepEqual(said, [TITLE, ...MENU, YTL_PROMPT.trimEnd(), " 250  YTL =  250000000  TL YE EŞİTTİR", AFTER]);
    // A break: "*Break*" once, after the prompt, and the end pause.
    await page.keyboard.type("2");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    await page.keyboard.type("12");
    await wait_row(page, 0, YTL_PROMPT + "12");
    await page.keyboard.press("Control+c");
    await wait_row(page, 1, PAUSE);
    await poll(() => announcements(page), (a) => a.at(-1) === PAUSE);
    await new Promise((done) => setTimeout(done, 200));  // (nothing more comes)
    said = await announcements(page);
    assert.deepEqual(said.slice(7), [YTL_PROMPT.trimEnd(), "*Break*", PAUSE]);
    assert.deepEqual(typed_after_prompt(said), []);
    await page.keyboard.type("x");
    assert.equal(await wait_end(page), "exit status 0");
    // Run again: the log holds the new run's rows alone.
    await page.click("#restart");
    await menu(page);
    said = await poll(() => announcements(page), (a) => a.length >= 4);
    assert.deepEqual(said, [TITLE, ...MENU]);
    // Nine lines refused: the screen scrolls, and each refusal brings its
    // message and the prompt again, nothing more.
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    for (let i = 0; i < 9; ++i) {
      await page.keyboard.type("abc");
      await page.keyboard.press("Enter");
      await poll(() => announcements(page), (a) => a.filter((line) => line === REDO).length === i + 1);
    }
    await new Promise((done) => setTimeout(done, 200));
    said = await announcements(page);
    assert.deepEqual(said.slice(4), [YTL_PROMPT.trimEnd(), ...Array(9).fill([REDO, YTL_PROMPT.trimEnd()]).flat()]);
    assert.deepEqual(typed_after_prompt(said), []);
  },

  // After an end "Run again" has the focus, and Enter runs again.
  async focus_after_end({page}) {
    await menu(page);
    await page.keyboard.type("3");
    assert.equal(await wait_end(page), "exit status 0");
    assert.equal(await page.evaluate(() => document.activeElement.id), "restart");
    // With the run over, Tab is the page's on the screen too.
    await page.keyboard.press("Shift+Tab");
    assert.equal(await page.evaluate(() => document.activeElement.closest("#screen") !== null), true);
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "restart");
    await page.keyboard.press("Enter");
    await wait_rows(page, (r) => r[3] === MENU[2] && r[4] === "");
    assert.equal(await page.isVisible("#restart"), false);
    await page.keyboard.type("2");
    await wait_row(page, 0, TL_PROMPT.trimEnd());
  },

  // Tab is the program's while it runs; F6 moves the focus to the page's
  // controls, Tab reaches each of them, F6 takes the screen back. The screen
  // shows when it has the focus.
  async focus_way_out({page}) {
    const focused = () =>
      page.evaluate(() => {
        const at = document.activeElement;
        return {
          what: at.id || at.textContent || at.tagName,
          screen: document.querySelector("#screen").matches(":focus-within"),
          outline: getComputedStyle(document.querySelector("#screen")).outlineColor,
          visible: at.matches(":focus-visible"),
        };
      });
    await menu(page);
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    await page.keyboard.type("1");
    await page.keyboard.press("Tab");
    await page.keyboard.type("2");
    await wait_row(page, 0, YTL_PROMPT + "1       2");
    const on_screen = await focused();
    assert.equal(on_screen.screen, true);
    await page.keyboard.press("F6");
    const reached = [await focused()];
    await page.keyboard.press("Tab");
    reached.push(await focused());
    assert.deepEqual(reached.map((r) => r.what), ["ctrl-t", "font"]);
    assert.ok(reached.every((r) => !r.screen && r.visible));
    assert.notEqual(reached[0].outline, on_screen.outline, "the screen's outline goes with the focus");
    await page.keyboard.press("F6");
    assert.equal((await focused()).screen, true);
    await page.keyboard.type("3");
    await wait_row(page, 0, YTL_PROMPT + "1       23");
  },

  // 1280 x 200: the page scrolls; the status line is under the screen, and
  // "Run again" takes a click once scrolled to.
  async short_window({page}) {
    await page.setViewportSize({width: 1280, height: 200});
    await menu(page);
    await page.keyboard.type("3");
    assert.equal(await wait_end(page), "exit status 0");
    const shown = await boxes(page);
    assert.ok(shown.screen.bottom <= shown.line.top, JSON.stringify(shown));
    assert.ok(shown.scroll.height > shown.window.height, "the page scrolls");
    await page.click("#restart");  // scrolls it into view, and fails if anything covers it
    await wait_rows(page, (r) => r[3] === MENU[2] && r[4] === "");
  },

  // 200 x 150: the smallest font, scrolling both ways, nothing covered.
  async tiny_window({page}) {
    await page.setViewportSize({width: 200, height: 150});
    await menu(page);
    const shown = await poll(() => boxes(page), (b) => b.font === 6);
    assert.equal(shown.font, 6);
    assert.ok(shown.screen.width > 0 && shown.screen.height > 0);
    assert.ok(shown.screen.left >= 0 && shown.screen.top >= 0, JSON.stringify(shown.screen));
    assert.ok(shown.screen.bottom <= shown.line.top);
    assert.ok(shown.scroll.width > shown.window.width && shown.scroll.height > shown.window.height);
  },

  // The status line's height is kept from the start: its showing moves nothing.
  async no_jump({page}) {
    await page.setViewportSize({width: 1280, height: 800});
    await menu(page);
    const before = await poll(() => boxes(page), (b) => b.screen.height > 0.75 * 800);
    await page.keyboard.type("3");
    await wait_end(page);
    assert.deepEqual((await boxes(page)).screen, before.screen);
  },

  // After one visit the page runs without its server.
  async offline({page, reload, stop_server}) {
    await menu(page);
    assert.equal((await copied(page)).length, 1);
    await stop_server();
    await reload();
    await menu(page);
    await enter_amount(page, "1", "2.5");
    const shown = await wait_row(page, 2, AFTER);
    assert.equal(shown[1], " 2.5  YTL =  2500000  TL YE EŞİTTİR");
  },

  // The app's manifest and its icons.
  async manifest({page}) {
    await menu(page);
    const link = await page.getAttribute("link[rel=manifest]", "href");
    const manifest = await page.evaluate(async (href) => (await fetch(href)).json(), link);
    assert.equal(manifest.name, "lira: TL and YTL");
    assert.equal(manifest.short_name, "lira");
    assert.equal(manifest.start_url, "./");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.id, "./");
    const sizes = [];
    for (const icon of manifest.icons) {
      const bytes = Buffer.from(
        await page.evaluate(async (src) => [...new Uint8Array(await (await fetch(src)).arrayBuffer())], icon.src),
      );
      assert.equal(bytes.subarray(1, 4).toString(), "PNG", icon.src);
      const [width, height] = [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
      assert.equal(`${width}x${height}`, icon.sizes);
      assert.equal(icon.type, "image/png");
      sizes.push(`${width} ${icon.purpose}`);
    }
    assert.deepEqual(sizes.sort(), ["192 any", "512 any", "512 maskable"]);
  },

  // A heading, a description, and an icon on the page and on its licences.
  async page_gaps({page}) {
    await menu(page);
    assert.equal(await page.locator("h1").textContent(), "lira: TL and YTL");
    assert.ok((await page.getAttribute("meta[name=description]", "content")).includes("YTL"));
    const icon_of = async () => {
      const href = await page.getAttribute("link[rel=icon]", "href");
      const bytes = await page.evaluate(async (src) => [...new Uint8Array(await (await fetch(src)).arrayBuffer())].slice(0, 4), href);
      return Buffer.from(bytes).subarray(1, 4).toString();
    };
    assert.equal(await icon_of(), "PNG");
    const home = page.url();
    for (const [name, words] of [["font", "DejaVu"]]) {
      await page.goto(home);
      await page.getByRole("link", {name, exact: true}).click();
      assert.ok((await page.textContent("pre")).includes(words), name);
      assert.equal(await icon_of(), "PNG", `${name}'s icon`);
    }
  },

  // The bytes the module wrote in a run that scrolls, shows the key row,
  // breaks and pauses, read again here in writes of a few bytes (a
  // character or a sequence split between them): the same rows and cursor
  // as the page drew.
  async screen_bytes({page, reload}) {
    await page.addInitScript(record_screen_bytes);
    await reload();
    await menu(page);
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    for (let i = 0; i < 12; ++i) {
      await page.keyboard.type("abç");
      await page.keyboard.press("Enter");
      await wait_rows(page, (r) => r.filter((row) => row !== "").at(-1) === YTL_PROMPT.trimEnd());
    }
    await page.click("#ctrl-t");
    await wait_row(page, 24, KEY_ROW);
    await page.keyboard.type("2ğ");
    await page.keyboard.press("Control+c");
    // (The pause's line is written over the key row.)
    const paused = (rows) => rows.some((row) => row.startsWith(PAUSE));
    await wait_rows(page, paused);
    const [bytes, drawn] = await poll(
      () => page.evaluate(`[window.__screen_bytes, (${drawn_screen})()]`),
      ([, shown]) => paused(shown.rows),
    );
    assert.ok(drawn.rows.some((row) => row.startsWith(YTL_PROMPT + "2ğ*Break*")), drawn.rows.join("\n"));
    for (const chunk of [1, 3, 1000]) {
      const read = new screen_state();
      for (let at = 0; at < bytes.length; at += chunk) read.write(Uint8Array.from(bytes.slice(at, at + chunk)));
      const rows = Array.from({length: 25}, (_, row) => read.row_text(row));
      assert.deepEqual(rows, drawn.rows, `writes of ${chunk} bytes`);
      const cursor = read.cursor_visible ? {row: read.row, column: read.column, shape: read.shape} : null;
      assert.deepEqual(cursor, drawn.cursor, `writes of ${chunk} bytes: the cursor`);
    }
  },

  // An input method's composition (a dead key's, a phone keyboard's word)
  // is typed when it is committed, not while it is composed; a Turkish
  // layout's letters are typed as they come.
  async composed_text({page}) {
    await menu(page);
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    await page.keyboard.type("ğİ");
    await wait_row(page, 0, YTL_PROMPT + "ğİ");
    const cdp = await page.context().newCDPSession(page);
    for (const text of ["s", "ş"]) await cdp.send("Input.imeSetComposition", {text, selectionStart: 1, selectionEnd: 1});
    // (The editor echoes each key at once: a composed one would show by now.)
    await page.keyboard.press("End");
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT + "ğİ1");
    await cdp.send("Input.insertText", {text: "şu"});
    await wait_row(page, 0, YTL_PROMPT + "ğİ1şu");
  },

  // The cursor drawn where the line editor waits: an underline typing over,
  // a block inserting, none at a menu.
  async cursor_shape({page}) {
    const cursor = async (wanted) =>
      (await poll(() => page.evaluate(drawn_screen), (shown) => JSON.stringify(shown.cursor) === JSON.stringify(wanted))).cursor;
    await menu(page);
    assert.equal(await cursor(null), null);
    await page.keyboard.type("2");
    await wait_row(page, 0, TL_PROMPT.trimEnd());
    const column = TL_PROMPT.length;
    assert.deepEqual(await cursor({row: 0, column, shape: "underline"}), {row: 0, column, shape: "underline"});
    await page.keyboard.type("123");
    await page.keyboard.press("Home");
    await page.keyboard.press("Insert");
    assert.deepEqual(await cursor({row: 0, column, shape: "block"}), {row: 0, column, shape: "block"});
    await page.keyboard.type("9");
    await wait_row(page, 0, TL_PROMPT + "9123");
    const inserted = {row: 0, column: column + 1, shape: "block"};
    assert.deepEqual(await cursor(inserted), inserted);
    await page.keyboard.press("Enter");
    await wait_row(page, 2, AFTER);
    assert.equal(await cursor(null), null);
  },

  // A browser without OffscreenCanvas (Safari before 16.4) measures the
  // font on a page's canvas: the screen is fitted all the same.
  async no_offscreen_canvas({page, reload}) {
    await page.addInitScript(() => delete window.OffscreenCanvas);
    await reload();
    await menu(page);
    const shown = await boxes(page);
    assert.ok(shown.font > 10, `the font ${shown.font} px`);
    assert.ok(shown.screen.width <= shown.window.width, `the screen ${shown.screen.width} pixels wide`);
  },

  // In forced colours (a high-contrast theme) the cursor still shows, in
  // each of its shapes, with the focus and without: its cell is drawn unlike
  // the blank cell beside it. The screen's outline shows whether it has
  // the focus. And the screen reader's mirror stays unseen: with the drawn
  // rows hidden, the title's row is as blank as an empty one.
  async forced_colours({page}) {
    await page.emulateMedia({forcedColors: "active"});
    await menu(page);
    const row_shot = async (row) =>
      page.screenshot({clip: await page.locator("#screen .rows > *").nth(row).boundingBox(), animations: "disabled"});
    const hidden = await page.addStyleTag({content: "#screen .rows { visibility: hidden }"});
    assert.deepEqual(await row_shot(0), await row_shot(10), "the mirror's text drawn");
    await hidden.evaluate((style) => style.remove());
    await page.keyboard.type("2");
    await wait_row(page, 0, TL_PROMPT.trimEnd());
    const shape = (wanted) => poll(() => page.evaluate(drawn_screen), (shown) => shown.cursor?.shape === wanted);
    const screen = await page.locator("#screen").boundingBox();
    const edge = {x: screen.x - 4, y: screen.y - 4, width: screen.width + 8, height: 4};
    const edges = [];
    // [what, keys, the cursor's shape]
    for (const [what, keys, wanted] of [
      ["the underline", [], "underline"],
      ["the block", ["Insert"], "block"],
      ["the block without the focus", ["F6"], "block"],
    ]) {
      for (const key of keys) await page.keyboard.press(key);
      assert.equal((await shape(wanted)).cursor.shape, wanted, what);
      const cell = await page.locator("#screen .rows .cursor").boundingBox();
      const beside = {...cell, x: cell.x + cell.width};
      const [drawn, blank] = await Promise.all(
        [cell, beside].map((clip) => page.screenshot({clip, animations: "disabled"})),
      );
      assert.notDeepEqual(drawn, blank, `${what}: its cell as blank as the one beside it`);
      edges.push(await page.screenshot({clip: edge, animations: "disabled"}));
    }
    assert.notDeepEqual(edges[1], edges[2], "the screen's edge the same with the focus and without");
  },

  // Text of the screen selected with the mouse: copied without the blanks
  // that pad its rows, kept while the page's Ctrl-T button is clicked and the
  // screen redrawn, and a click that clears it gives the keyboard back to
  // the screen; keys and pastes typed with it go to the screen. A right click
  // opens the menu of the screen's field (with Paste) but on the selection.
  async screen_selection({page}) {
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
    const row_box = (row) => page.locator("#screen .rows > *").nth(row).boundingBox();
    const select = async (from, to) => {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, {steps: 5});
      await page.mouse.up();
    };
    const selected = () => page.evaluate(() => String(window.getSelection()));
    await menu(page);
    const [first, fourth] = [await row_box(0), await row_box(3)];
    await select({x: first.x + 1, y: first.y + 2}, {x: fourth.x + fourth.width - 2, y: fourth.y + fourth.height - 2});
    await page.keyboard.press("Control+c");
    const copied = await poll(() => page.evaluate(() => navigator.clipboard.readText()), (text) => text !== "");
    assert.equal(copied, [TITLE, ...MENU].join("\n"));
    // A click in the page's margin clears the selection: the keys are the
    // screen's again.
    await page.mouse.click(2, 2);
    await page.keyboard.type("1");
    await wait_row(page, 0, YTL_PROMPT.trimEnd());
    assert.equal(await page.evaluate(() => document.activeElement.tagName), "TEXTAREA");
    await page.keyboard.type("12");
    await wait_row(page, 0, YTL_PROMPT + "12");
    await select({x: first.x + 1, y: first.y + first.height / 2}, {x: first.x + first.width / 4, y: first.y + first.height / 2});
    const kept = await selected();
    assert.ok(YTL_PROMPT.startsWith(kept) && kept.length > 4, kept);
    await page.click("#ctrl-t");
    await wait_row(page, 24, KEY_ROW);
    assert.equal(await selected(), kept, "the selection after Ctrl-T");
    // A right click on it opens the menu with Copy.
    // The listener is in place before the click: a menu opened before it
    // would never be seen.
    const menu_of = async (x, y) => {
      await page.evaluate(() => {
        window.__menu_target = null;
        addEventListener("contextmenu", (event) => (window.__menu_target = event.target.tagName), {once: true});
      });
      await page.mouse.click(x, y, {button: "right"});
      return poll(() => page.evaluate(() => window.__menu_target), (target) => target !== null);
    };
    assert.equal(await menu_of(first.x + 2, first.y + first.height / 2), "DIV", "the menu on the selection");
    // A key typed with it still goes to the screen, and so does a paste.
    await page.keyboard.type("5");
    await wait_row(page, 0, YTL_PROMPT + "125");
    await select({x: first.x + 1, y: first.y + first.height / 2}, {x: first.x + first.width / 4, y: first.y + first.height / 2});
    await page.evaluate(() => navigator.clipboard.writeText("7"));
    await page.keyboard.press("Shift+Insert");
    await wait_row(page, 0, YTL_PROMPT + "1257");
    // With nothing selected, a right click opens the menu of the screen's
    // field, whose Paste types.
    assert.equal(await menu_of(fourth.x + fourth.width / 2, fourth.y + 4 * fourth.height), "TEXTAREA", "the menu");
  },

  // The cache's name carries a hash of every file of the site, and a new
  // build's service worker replaces the old cache with its own.
  async offline_update({page, reload, site_dir}) {
    const files = readdirSync(site_dir, {recursive: true, withFileTypes: true})
      .filter((entry) => entry.isFile())
      .map((entry) => relative(site_dir, join(entry.parentPath ?? entry.path, entry.name)))
      .filter((file) => file !== "service_worker.js")
      .sort();
    const digests = files
      .map((file) => `${file} ${createHash("sha256").update(readFileSync(join(site_dir, file))).digest("hex")}\n`)
      .join("");
    const name = "lira-" + createHash("sha256").update(digests).digest("hex").slice(0, 16);
    const worker = readFileSync(join(site_dir, "service_worker.js"), "utf8");
    assert.ok(worker.includes(`const CACHE = "${name}";`), "the cache's name from the files");
    assert.ok(worker.includes(`const FILES = [${files.map((file) => `"${file}"`).join(", ")}];`), "every file");
    await menu(page);
    assert.deepEqual(await copied(page), [name]);
    assert.equal(await page.isVisible("#update"), false);
    // A new build: the page that runs keeps its copy and offers the new one.
    writeFileSync(join(site_dir, "service_worker.js"), worker.replace(name, "lira-0123456789abcdef"));
    await reload();
    await menu(page);
    const offer = page.getByText("A new version is ready");
    await offer.waitFor({timeout: 10000});
    assert.deepEqual((await page.evaluate(() => caches.keys())).sort(), ["lira-0123456789abcdef", name].sort());
    await Promise.all([page.waitForEvent("load"), page.getByRole("button", {name: "reload", exact: true}).click()]);
    await menu(page);
    const names = await poll(() => page.evaluate(() => caches.keys()), (keys) => keys.join() === "lira-0123456789abcdef", 10000);
    assert.deepEqual(names, ["lira-0123456789abcdef"]);
    assert.equal(await page.isVisible("#update"), false);
  },
};

// The address's query, the device and a copy of the site, where a case needs them.
const SETUPS = {
  no87_title: {query: "?NO87=hello"},
  no87_whole: {query: "?NO87=" + encodeURIComponent(LONG_NO87)},
  touch_upright: {device: PHONE},
  marks_phone: {device: PHONE},
  // The page's first visit in a fresh browser, left to the case.
  loading_state: {first_visit: true},
  layout_shift_desktop: {first_visit: true},
  layout_shift_phone: {device: PHONE, first_visit: true},
  marks_small_phone: {device: SMALL_PHONE},
  small_phone_upright: {device: SMALL_PHONE},
  small_phone_sideways: {device: SMALL_PHONE_SIDEWAYS},
  touch_sideways: {device: PHONE_SIDEWAYS},
  touch_system_keyboard: {device: PHONE},
  touch_editing_keys: {device: PHONE},
  offline_update: {copy: true},
  // The module is replaced on its way; a service worker would serve the real one.
  trap: {device: {serviceWorkers: "block"}},
};

async function main() {
  const name = process.argv[2];
  if (!(name in CASES)) {
    console.error(`unknown case ${name}; cases: ${Object.keys(CASES).join(" ")}`);
    return 1;
  }
  const skip = skip_reason();
  if (skip !== null) {
    console.log(`skipped: ${skip}`);
    return SKIP;
  }
  const setup = SETUPS[name] ?? {};
  let site_dir = process.env.LIRA_SITE;
  if (setup.copy) {
    // A copy of the site that the case may change.
    site_dir = join(mkdtempSync(join(tmpdir(), "lira-site-")), "site");
    cpSync(process.env.LIRA_SITE, site_dir, {recursive: true});
  }
  const query = setup.query ?? "";
  const site = setup.first_visit ? await launch(site_dir, setup.device) : await open_site(site_dir, query, setup.device);
  site.site_dir = site_dir;
  site.reload = () => site.page.goto(site.url + query);
  try {
    await CASES[name](site);
    console.log(`${name}: passed`);
    return 0;
  } catch (error) {
    console.error(`${name}: FAILED\n${error.stack ?? error}`);
    console.error("screen:\n" + (await rows(site.page)).join("\n"));
    if (site.messages.length > 0) console.error("page messages:\n" + site.messages.join("\n"));
    return 1;
  } finally {
    await site.close();
    if (setup.copy) rmSync(join(site_dir, ".."), {recursive: true, force: true});
  }
}

process.exitCode = await main();
