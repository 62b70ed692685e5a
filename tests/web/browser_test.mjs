// The browser edition in headless Chromium: one case per run, named on the
// command line (node browser_test.mjs CASE). Exit status 0 passed, 1 failed,
// 77 skipped (LIRA_WEB_SKIP says why, or Chromium is missing).
import assert from "node:assert/strict";
import {join, resolve} from "node:path";

import {
  AFTER,
  MENU_THREE,
  SKIP,
  TL_PROMPT,
  YTL_PROMPT,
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

const CASES = {
  async main_menu({page}) {
    const shown = await wait_rows(page, (r) => r[3] === MENU[2]);
    assert.deepEqual(shown, [TITLE, ...MENU, ...Array(21).fill("")]);
    assert.equal(await page.isVisible("#restart"), false);
    // Served, the page has no notice that it must be.
    assert.equal(await page.locator("#serve-me").count(), 0);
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
    // And it stays: nothing of the program runs.
    await new Promise((done) => setTimeout(done, 300));
    assert.equal(await notice.isVisible(), true);
    assert.deepEqual((await rows(page)).filter((row) => row !== ""), []);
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
            const screen = document.querySelector("#screen .xterm-screen").getBoundingClientRect();
            const texts = [...document.querySelectorAll("main > p")].map((p) => p.getBoundingClientRect());
            return {
              scrolls: document.documentElement.scrollWidth > innerWidth ||
                document.documentElement.scrollHeight > innerHeight,
              inside: screen.left >= 0 && screen.right <= innerWidth && screen.top >= 0,
              texts_below: texts.every((text) => text.top >= screen.bottom && text.bottom <= innerHeight),
              fills: screen.width > 0.8 * innerWidth || screen.height > 0.75 * innerHeight,
              aspect: Math.round((screen.width / screen.height) * 10) / 10,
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
    assert.ok(Math.max(...aspects) - Math.min(...aspects) <= 0.1, `aspects ${aspects}`);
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
    const row = await page.locator("#screen .xterm-rows > *").first().boundingBox();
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
  const site = await open_site(process.env.LIRA_SITE);
  site.reload = () => site.page.goto(site.url);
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
  }
}

process.exitCode = await main();
