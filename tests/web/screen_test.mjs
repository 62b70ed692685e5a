// The page's screen and keyboard without a browser (node screen_test.mjs
// CASE): the sequences the renderer writes, read into the cells and the
// cursor; the bytes each key sends. Exit status 0 passed, 1 failed.
import assert from "node:assert/strict";

import {attach_keyboard, key_sequence, pasted} from "../../src/console/web/site/keyboard.js";
import {screen_state} from "../../src/console/web/site/screen.js";

const ESC = "\x1b";
const CSI = ESC + "[";
const utf8 = new TextEncoder();

// A screen after `text` (UTF-8, in writes of `chunk` bytes), its rows and
// the scrolls seen.
function screen_after(text, chunk = Infinity) {
  const scrolls = [];
  const screen = new screen_state(undefined, (top, bottom) => scrolls.push([top, bottom]));
  const bytes = utf8.encode(text);
  for (let at = 0; at < bytes.length; at += chunk) screen.write(bytes.subarray(at, at + chunk));
  const rows = Array.from({length: 25}, (_, row) => screen.row_text(row));
  return {screen, rows, scrolls};
}

// The rows that are not blank, as [row, text].
const written = (rows) => rows.flatMap((text, row) => (text === "" ? [] : [[row, text]]));

const FULL_ROW = "x".repeat(80);

// [what, bytes, rows not blank, cursor {row, column, visible, shape} (0-based), scrolls]
const SEQUENCES = [
  ["text from the top left", "abc", [[0, "abc"]], {row: 0, column: 3}],
  ["CUP, 1-based", `${CSI}3;5Hx`, [[2, "    x"]], {row: 2, column: 5}],
  ["CUP without parameters is home", `${CSI}5;5Hx${CSI}Hy`, [[0, "y"], [4, "    x"]], {row: 0, column: 1}],
  ["CUP past the screen clamps", `${CSI}99;99Hz`, [[24, " ".repeat(79) + "z"]], {row: 24, column: 79}],
  ["Turkish letters, one cell each", `${CSI}1;1HĞİŞçöü ı`, [[0, "ĞİŞçöü ı"]], {row: 0, column: 8}],
  ["box drawing and blocks", "╔═╗░▒▓", [[0, "╔═╗░▒▓"]], {row: 0, column: 6}],
  ["EL from the cursor", `abcdef${CSI}1;3H${CSI}K`, [[0, "ab"]], {row: 0, column: 2}],
  ["EL 1 up to the cursor", `abcdef${CSI}1;3H${CSI}1K`, [[0, "   def"]], {row: 0, column: 2}],
  ["EL 2 the whole row", `abcdef${CSI}2K`, [], {row: 0, column: 6}],
  ["ED 2 the whole screen", `a\r\nb\r\nc${CSI}2J`, [], {row: 2, column: 1}],
  ["SGR 0 draws nothing", `${CSI}0ma${CSI}m${CSI}7;1mb`, [[0, "ab"]], {row: 0, column: 2}],
  ["CR LF", "ab\r\ncd", [[0, "ab"], [1, "cd"]], {row: 1, column: 2}],
  ["BS and TAB", "abc\bX\tY", [[0, "abX     Y"]], {row: 0, column: 9}],
  ["BEL and SI are nothing", "a\x07\x0fb", [[0, "ab"]], {row: 0, column: 2}],
  ["the last cell leaves the cursor waiting", `${CSI}1;71H0123456789`, [[0, " ".repeat(70) + "0123456789"]], {row: 0, column: 79}],
  ["the pending wrap goes to the next row", `${CSI}1;80Hab`, [[0, " ".repeat(79) + "a"], [1, "b"]], {row: 1, column: 1}],
  ["CUP ends the pending wrap", `${CSI}1;80Ha${CSI}1;1Hb`, [[0, "b" + " ".repeat(78) + "a"]], {row: 0, column: 1}],
  ["DECAWM off overwrites the last cell", `${CSI}?7l${CSI}1;80Habc`, [[0, " ".repeat(79) + "c"]], {row: 0, column: 79}],
  // The renderer's scroll: the region rows 1-24, LF at its bottom, reset.
  [
    "a scroll of the region leaves row 25",
    `${CSI}1;1Htop${CSI}2;1Hsecond${CSI}3;1Hthird${CSI}25;1Hkey row${CSI}1;24r${CSI}24;1H\n\n${CSI}r`,
    [[0, "third"], [24, "key row"]],
    {row: 0, column: 0},
    [[0, 23], [0, 23]],
  ],
  ["LF at the screen's bottom scrolls it all", `${CSI}1;1Ha${CSI}25;1Hz\n`, [[23, "z"]], {row: 24, column: 1}, [[0, 24]]],
  ["DECSTBM homes the cursor", `${CSI}5;5H${CSI}1;24r`, [], {row: 0, column: 0}],
  ["DECSTBM of no rows is ignored", `${CSI}5;5H${CSI}9;3rx`, [[4, "    x"]], {row: 4, column: 5}],
  ["DECTCEM shows", `${CSI}?25h`, [], {visible: true}],
  ["DECTCEM hides", `${CSI}?25h${CSI}?25l`, [], {visible: false}],
  ["DECSCUSR 4 underline", `${CSI}4 q`, [], {shape: "underline"}],
  ["DECSCUSR 2 block", `${CSI}4 q${CSI}2 q`, [], {shape: "block"}],
  ["DECSCUSR 0 the default, a block", `${CSI}6 q${CSI}0 q`, [], {shape: "block"}],
  ["DECSCUSR 6 bar", `${CSI}6 q`, [], {shape: "bar"}],
  ["DECSC and DECRC", `${CSI}3;4H${ESC}7${CSI}1;1Hx${ESC}8y`, [[0, "x"], [2, "   y"]], {row: 2, column: 4}],
  // What the renderer sends once at the start of a run.
  ["the run's modes", `${ESC}(B\x0f${CSI}4l${CSI}?6l${CSI}?7h${CSI}?69l${CSI}rok`, [[0, "ok"]], {row: 0, column: 2}],
  // Sequences the renderer never sends are read whole and drawn as nothing.
  ["an OSC up to BEL", `a${ESC}]0;title\x07b`, [[0, "ab"]], {row: 0, column: 2}],
  ["an OSC up to ST", `a${ESC}]8;;x${ESC}\\b`, [[0, "ab"]], {row: 0, column: 2}],
  ["a DCS", `a${ESC}P$q q${ESC}\\b`, [[0, "ab"]], {row: 0, column: 2}],
  ["unknown CSI finals and markers", `a${CSI}>0c${CSI}?1049h${CSI}5Sb${CSI}=1;2;3Zc`, [[0, "abc"]], {row: 0, column: 3}],
  ["ESC # 8 and ESC ) 0", `a${ESC}#8${ESC})0b`, [[0, "ab"]], {row: 0, column: 2}],
  ["CAN cancels a sequence", `a${CSI}12\x18b`, [[0, "ab"]], {row: 0, column: 2}],
  ["C1 controls are nothing", "a\u0085\u009bb", [[0, "ab"]], {row: 0, column: 2}],
  ["ESC c starts anew", `abc${CSI}?25h${ESC}cd`, [[0, "d"]], {row: 0, column: 1, visible: false}],
];

// A piece of the renderer's output for the menu, and a typed line that
// wraps at column 80 onto the next row.
const MENU_BYTES =
  `${CSI}?25l${ESC}(B\x0f${CSI}4l${CSI}?6l${CSI}?7h${CSI}?69l${CSI}r${CSI}0m${CSI}1;1H` +
  "BU PROGRAM ESKİ-YENİ LİRA HESAPLAMASINI YAPAR" +
  `${CSI}2;1HYTL-TL        (1)${CSI}3;1HTL-YTL        (2)${CSI}4;1HÇIKIŞ İÇİN    (3)${CSI}4;18H`;

const CASES = {
  screen_reads_the_renderer() {
    for (const [what, text, rows, cursor, scrolls = []] of SEQUENCES) {
      const shown = screen_after(text);
      assert.deepEqual(written(shown.rows), rows, what);
      const {row, column, cursor_visible: visible, shape} = shown.screen;
      const at = {row, column: shown.screen.wrap_pending ? 79 : column, visible, shape};
      for (const [name, value] of Object.entries(cursor)) assert.equal(at[name], value, `${what}: ${name}`);
      assert.deepEqual(shown.scrolls, scrolls, `${what}: scrolls`);
    }
  },

  // Any split into writes, even inside a character or a sequence, draws the
  // same.
  screen_reads_across_writes() {
    const text = MENU_BYTES + `${CSI}5;1H${FULL_ROW}ğ${CSI}?25h${CSI}4 q`;
    const whole = screen_after(text);
    assert.equal(whole.rows[0], "BU PROGRAM ESKİ-YENİ LİRA HESAPLAMASINI YAPAR");
    assert.equal(whole.rows[3], "ÇIKIŞ İÇİN    (3)");
    assert.equal(whole.rows[4], FULL_ROW);
    assert.equal(whole.rows[5], "ğ");
    for (const chunk of [1, 2, 3, 5, 7, 64]) {
      const split = screen_after(text, chunk);
      assert.deepEqual(split.rows, whole.rows, `writes of ${chunk} bytes`);
      for (const name of ["row", "column", "cursor_visible", "shape"]) {
        assert.equal(split.screen[name], whole.screen[name], `writes of ${chunk} bytes: ${name}`);
      }
    }
  },

  // Random byte streams, mostly pieces of sequences: the screen never
  // throws, keeps its 80x25 cells, each one printable character, and its
  // cursor and scroll region on the screen; and the same bytes in writes of
  // any size draw the same.
  screen_takes_any_bytes() {
    let seed = 1;
    const random = (below) => {
      seed = (seed * 1103515245 + 12345) >>> 0;
      return Math.floor((seed / 2 ** 32) * below);
    };
    const PIECES = [
      ESC, "[", "?", ";", ":", " ", "0", "1", "2", "5", "7", "9", "99999999999", "H", "K", "J", "r", "m", "h", "l",
      "q", "c", "8", "(", "]", "P", "\\", ">", "\x07", "\x18", "\x7f", "\r", "\n", "\b", "\t", "a", "Ğ", "ş",
      "\u009b", `${CSI}1;24r`, `${CSI}?25h`, `${CSI}?7l`, `${ESC}c`,
    ].map((piece) => utf8.encode(piece));
    const look = (screen) =>
      JSON.stringify([screen.cells, screen.row, screen.column, screen.wrap_pending, screen.cursor_visible,
        screen.shape, screen.top, screen.bottom, screen.autowrap]);
    for (let stream = 0; stream < 10000; ++stream) {
      const bytes = [];
      for (let count = 1 + random(60); count > 0; --count) {
        if (random(5) === 0) bytes.push(random(256));
        else bytes.push(...PIECES[random(PIECES.length)]);
      }
      const all = Uint8Array.from(bytes);
      const what = `stream ${stream}: ${JSON.stringify(new TextDecoder().decode(all))}`;
      const whole = new screen_state();
      whole.write(all);
      const split = new screen_state();
      for (let at = 0; at < all.length;) {
        const size = 1 + random(5);
        split.write(all.subarray(at, at + size));
        at += size;
      }
      assert.equal(look(split), look(whole), `${what}: written in pieces`);
      assert.equal(whole.cells.length, 25, what);
      for (const row of whole.cells) {
        assert.equal(row.length, 80, what);
        for (const cell of row) {
          assert.equal([...cell].length, 1, `${what}: a cell of ${JSON.stringify(cell)}`);
          assert.ok(!/[\x00-\x1f\x7f-\x9f]/.test(cell), `${what}: a cell of ${JSON.stringify(cell)}`);
        }
      }
      assert.ok(whole.row >= 0 && whole.row < 25 && whole.column >= 0 && whole.column < 80, `${what}: the cursor`);
      assert.ok(whole.top >= 0 && whole.top < whole.bottom && whole.bottom < 25, `${what}: the scroll region`);
    }
  },

  // The rows changed by each write, as the page redraws them.
  screen_says_what_changed() {
    const changed = new Set();
    const screen = new screen_state((row) => changed.add(row));
    changed.clear();
    screen.write(utf8.encode(`${CSI}3;1Habc${CSI}10;1H`));
    assert.deepEqual([...changed].sort((a, b) => a - b), [0, 2, 9]);
    changed.clear();
    screen.write(utf8.encode(`${CSI}1;24r${CSI}24;1H\n${CSI}r`));
    assert.deepEqual([...changed].sort((a, b) => a - b), Array.from({length: 24}, (_, row) => row));
  },

  // Each key's bytes, as xterm sends them (and the key decoder reads them).
  keys_send_the_terminal_bytes() {
    const key = (keyCode, more = {}) => ({keyCode, key: "", code: "", ...more});
    const SHIFT = {shiftKey: true};
    const CTRL = {ctrlKey: true};
    const ALT = {altKey: true};
    // [what, event, bytes (null: none here)]
    const KEYS = [
      ["Enter", key(13), "\r"],
      ["Alt+Enter", key(13, ALT), "\x1b\r"],
      ["Backspace", key(8), "\x7f"],
      ["Ctrl+Backspace", key(8, CTRL), "\b"],
      ["Tab", key(9), "\t"],
      ["Shift+Tab", key(9, SHIFT), "\x1b[Z"],
      ["Esc", key(27), "\x1b"],
      ["Left", key(37), "\x1b[D"],
      ["Right", key(39), "\x1b[C"],
      ["Up", key(38), "\x1b[A"],
      ["Down", key(40), "\x1b[B"],
      ["Ctrl+Left", key(37, CTRL), "\x1b[1;5D"],
      ["Ctrl+Right", key(39, CTRL), "\x1b[1;5C"],
      ["Shift+Alt+Up", key(38, {...SHIFT, ...ALT}), "\x1b[1;4A"],
      ["Home", key(36), "\x1b[H"],
      ["End", key(35), "\x1b[F"],
      ["Ctrl+End", key(35, CTRL), "\x1b[1;5F"],
      ["Ctrl+Home", key(36, CTRL), "\x1b[1;5H"],
      ["Ins", key(45), "\x1b[2~"],
      ["Shift+Ins", key(45, SHIFT), null],
      ["Del", key(46), "\x1b[3~"],
      ["Ctrl+Del", key(46, CTRL), "\x1b[3;5~"],
      ["PgUp", key(33), "\x1b[5~"],
      ["PgDn", key(34), "\x1b[6~"],
      ["Ctrl+PgDn", key(34, CTRL), "\x1b[6;5~"],
      ["Shift+PgUp", key(33, SHIFT), null],
      ["F1", key(112), "\x1bOP"],
      ["F4", key(115), "\x1bOS"],
      ["Shift+F1", key(112, SHIFT), "\x1b[1;2P"],
      ["F5", key(116), "\x1b[15~"],
      ["F10", key(121), "\x1b[21~"],
      ["F12", key(123), "\x1b[24~"],
      ["Ctrl+F12", key(123, CTRL), "\x1b[24;5~"],
      ["Ctrl+A", key(65, {...CTRL, key: "a"}), "\x01"],
      ["Ctrl+C", key(67, {...CTRL, key: "c"}), "\x03"],
      ["Ctrl+N", key(78, {...CTRL, key: "n"}), "\x0e"],
      ["Ctrl+T", key(84, {...CTRL, key: "t"}), "\x14"],
      ["Ctrl+Z", key(90, {...CTRL, key: "z"}), "\x1a"],
      ["Ctrl+Space", key(32, {...CTRL, key: " "}), "\0"],
      ["Ctrl+[", key(219, {...CTRL, key: "["}), "\x1b"],
      ["Ctrl+3", key(51, {...CTRL, key: "3"}), "\x1b"],
      ["Ctrl+8", key(56, {...CTRL, key: "8"}), "\x7f"],
      ["Alt+x", key(88, {...ALT, key: "x"}), "\x1bx"],
      ["Alt+Shift+X", key(88, {...ALT, ...SHIFT, key: "X"}), "\x1bX"],
      ["Alt+1", key(49, {...ALT, key: "1"}), "\x1b1"],
      ["Alt+Shift+1", key(49, {...ALT, ...SHIFT, key: "!"}), "\x1b!"],
      ["Alt+Backspace", key(8, ALT), "\x1b\x7f"],
      // Text goes by the input events.
      ["a", key(65, {key: "a"}), null],
      ["5", key(53, {key: "5"}), null],
      ["ş (a Turkish layout)", key(186, {key: "ş"}), null],
      ["a dead key", key(222, {key: "Dead"}), null],
      ["AltGr's @ on Windows", key(81, {...CTRL, ...ALT, key: "@"}), null],
      ["Shift alone", key(16, SHIFT), null],
    ];
    for (const [what, event, bytes] of KEYS) {
      const system = what.includes("Windows") ? {windows: true} : {};
      assert.equal(key_sequence(event, system), bytes, what);
    }
    // On a Mac, Option types a character.
    assert.equal(key_sequence(key(88, {...ALT, key: "≈"}), {mac: true}), null);
  },

  // The text field: keys, text, compositions, a phone keyboard's edits and
  // a paste, each one chunk.
  keyboard_sends_text_and_pastes() {
    const input = new EventTarget();
    input.value = "";
    const sent = [];
    let kept = true;
    attach_keyboard(input, (text) => sent.push(text), () => kept);
    const fire = (type, more = {}) => {
      const event = Object.assign(new Event(type, {cancelable: true}), more);
      input.dispatchEvent(event);
      return event.defaultPrevented;
    };
    // Text as the browser types it: beforeinput, then (unless prevented)
    // into the field and input.
    const typing = (value, more = {}) => {
      const edit = {inputType: "insertText", data: value, isComposing: false, ...more};
      if (fire("beforeinput", edit)) return true;
      input.value += value;
      return fire("input", edit);
    };
    // [what, action, sent, default prevented, the field's text left]
    const STEPS = [
      ["Enter", () => fire("keydown", {keyCode: 13, key: "Enter"}), ["\r"], true],
      ["Ctrl+C", () => fire("keydown", {keyCode: 67, key: "c", ctrlKey: true}), ["\x03"], true],
      ["a letter's keydown waits for its text", () => fire("keydown", {keyCode: 65, key: "a"}), [], false],
      ["the letter's text, kept out of the field", () => typing("a"), ["a"], true],
      ["a Turkish letter", () => typing("ğ"), ["ğ"], true],
      ["an input method's key", () => fire("keydown", {keyCode: 229, key: "Process", isComposing: true}), [], false],
      ["a composition under way", () => typing("ş", {isComposing: true}), [], false, "ş"],
      ["the composition ends", () => fire("compositionend", {data: "ş"}), ["ş"], false],
      ["a phone's Backspace", () => fire("beforeinput", {inputType: "deleteContentBackward", isComposing: false}), ["\x7f"], true],
      ["a phone's Enter", () => fire("beforeinput", {inputType: "insertLineBreak", isComposing: false}), ["\r"], true],
      ["a phone keyboard's word", () => typing("2.5", {inputType: "insertReplacementText", data: null}), ["2.5"], false],
      ["a dropped text", () => typing("1\n2", {inputType: "insertFromDrop", data: null}), ["1\r2"], false],
      [
        "a paste, one chunk, its line breaks CR",
        () => fire("paste", {clipboardData: {getData: (type) => (type === "text/plain" ? "1\r\n2\n3" : "")}}),
        ["1\r2\r3"],
        true,
      ],
      ["a key the page keeps", () => ((kept = false), fire("keydown", {keyCode: 117, key: "F6"})), [], false],
    ];
    for (const [what, action, bytes, prevented, left = ""] of STEPS) {
      sent.length = 0;
      assert.equal(action(), prevented, `${what}: default prevented`);
      assert.deepEqual(sent, bytes, what);
      assert.equal(input.value, left, `${what}: the field's text`);
      kept = true;
    }
    assert.equal(pasted("a\nb\r\nc\rd"), "a\rb\rc\rd");
  },
};

const name = process.argv[2];
if (!(name in CASES)) {
  console.error(`unknown case ${name}; cases: ${Object.keys(CASES).join(" ")}`);
  process.exitCode = 1;
} else {
  try {
    CASES[name]();
    console.log(`${name}: passed`);
  } catch (error) {
    console.error(`${name}: FAILED\n${error.stack ?? error}`);
    process.exitCode = 1;
  }
}
