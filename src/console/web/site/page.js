// The page: a screen of the module's size (80x25) that shows what the program writes and passes
// it the bytes of the keys typed, as a terminal would, one fresh run after another.

import {attach_keyboard, key_sequence} from "./keyboard.js";
import {COLUMNS, PAGE_KEY_CTRL_PAUSE, PAGE_KEY_KEYPAD_5, ROWS} from "./page_protocol.js";
import {start_run} from "./run.js";
import {open_screen} from "./screen.js";
import {screen_reader} from "./screen_reader.js";
import {touch_keys} from "./touch_keys.js";

const FONT = "Lira Mono";
const BASE_FONT_SIZE = 16;
const SMALLEST_FONT_SIZE = 6;
const FONT_SIZE_STEP = 1 / 16;
const SYSTEM = {mac: /^Mac/.test(navigator.platform), windows: /^Win/.test(navigator.platform)};

const CTRL_T = "\x14";
// What the page posts to a waiting service worker to have it take over.
const TAKE_OVER = "take over";

const screen = document.getElementById("screen");
const status_line = document.getElementById("status");
const restart = document.getElementById("restart");
const ctrl_t = document.getElementById("ctrl-t");
const keys = document.getElementById("keys");
const update = document.getElementById("update");
const reload = document.getElementById("reload");
const coarse_pointer = matchMedia("(pointer: coarse)");

let display = null;  // the screen's rows and input (screen.js), once the font has loaded
let run = null;  // the current run, while the program is running
const utf8 = new TextEncoder();

// NO87 from the page's address, as UTF-8: the program reads it as it reads
// typed text.
function environment() {
  const no87 = new URLSearchParams(location.search).get("NO87");
  return no87 === null ? [] : [utf8.encode("NO87=" + no87)];
}

let reader = null;  // the screen reader's mirror, once the screen is open

function send(text) {
  if (run === null) return;
  reader?.typed(text);
  run.give_input(utf8.encode(text));
}

// Ctrl+Pause (Ctrl-Break) and the keypad's 5 without Num Lock, which a
// terminal has no bytes for.
function send_page_key(key) {
  if (run !== null) run.give_page_key(key);
}

// Text selected on the screen or elsewhere on the page.
const selection_on_page = () => String(window.getSelection()) !== "";

// The page's controls that take the focus, in order, as now shown.
function controls() {
  return [...document.querySelectorAll("main button, main a")].filter(
    (control) => !control.hidden && control.getClientRects().length > 0,
  );
}

// F6 moves the focus from the screen to the page's first control, and from
// anywhere else back to the screen: the program has no use for F6 (it
// ignores the function keys), and Tab is its own while it runs.
const FOCUS_KEY = "F6";

// false: the screen leaves the key alone (the browser acts on it, or we already did).
function key_filter(event) {
  if (event.type !== "keydown") return true;
  if (event.key === FOCUS_KEY && !event.ctrlKey && !event.altKey && !event.metaKey) {
    event.preventDefault();
    controls()[0]?.focus();
    return false;
  }
  if (event.key === "Tab" && run === null) return false;  // the run has ended: Tab is the page's
  if (event.key === "F5" || event.key === "F11" || event.key === "F12") return false;
  if (event.ctrlKey && event.shiftKey) return false;
  if (event.ctrlKey && (event.code === "Pause" || event.key === "Cancel")) {
    event.preventDefault();
    send_page_key(PAGE_KEY_CTRL_PAUSE);
    return false;
  }
  if (event.key === "Clear") {
    event.preventDefault();
    send_page_key(PAGE_KEY_KEYPAD_5);
    return false;
  }
  if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === "c" && selection_on_page()) {
    return false;  // the browser copies the selection
  }
  return true;
}

// The letters of the code page that reach highest and lowest: the marks of
// Ğ, İ, Å and the circumflexed capitals stand at the font's very ascent, the
// tails of g, ğ, j, p, q and y near its descent.
const TALLEST = "ĞİÅÂÊÎÔÛgğjpqy";
// At this size the canvas's whole-pixel metrics are the font's own units.
const INK_SIZE = 2048;
// Clear space kept above the highest mark and below the lowest tail, in
// device pixels.
const CLEARANCE = 2;
// (Safari before 16.4 has no OffscreenCanvas.)
const measuring = (
  typeof OffscreenCanvas === "function" ? new OffscreenCanvas(1, 1) : document.createElement("canvas")
).getContext("2d");
let ink = null;  // the letters' reach per pixel of font size, once the font has loaded

// The screen's font size, its rows' height and its size (CSS pixels) at a
// font size. A cell is as wide as the font's advance; a row's height is a
// whole number of device pixels. CSS sets a row's text with its baseline
// the font's ascent (rounded to a whole pixel) below the row's top plus the
// half-leading, half of what the line height leaves beyond the rounded
// ascent and descent, rounded down to a whole pixel; the row clips what
// stands outside. The marks stand at the font's very ascent, above a
// rounded-down one: with no whole pixel of half-leading they lose their top
// pixels. So each row has the half-leading that keeps every letter's ink
// inside it with CLEARANCE to spare.
function layout_at(size) {
  const ratio = devicePixelRatio;
  if (ink === null) {
    measuring.font = `${INK_SIZE}px "${FONT}"`;
    const reach = measuring.measureText(TALLEST);
    ink = {ascent: reach.actualBoundingBoxAscent / INK_SIZE, descent: reach.actualBoundingBoxDescent / INK_SIZE};
  }
  measuring.font = `${size}px "${FONT}"`;
  const cell = measuring.measureText("W");
  const ascent = Math.round(cell.fontBoundingBoxAscent);
  const descent = Math.round(cell.fontBoundingBoxDescent);
  const clear = CLEARANCE / ratio;
  const half_leading = Math.max(
    0,
    Math.ceil(ink.ascent * size - ascent + clear),
    Math.ceil(ink.descent * size - descent + clear),
  );
  const row_height = Math.ceil((ascent + descent + 2 * half_leading) * ratio) / ratio;
  return {
    font_size: size,
    row_height,
    width: Math.ceil(cell.width * COLUMNS * ratio) / ratio,
    height: row_height * ROWS,
  };
}

const fits = (layout, box) => layout.width <= box.width && layout.height <= box.height;

// The largest font size (in steps of FONT_SIZE_STEP) at which the screen
// fits `box`, and never less than SMALLEST_FONT_SIZE.
function fitted_layout(box) {
  const base = layout_at(BASE_FONT_SIZE);
  const scale = Math.min(box.width / base.width, box.height / base.height);
  let size = Math.max(SMALLEST_FONT_SIZE, Math.floor((BASE_FONT_SIZE * scale) / FONT_SIZE_STEP) * FONT_SIZE_STEP);
  let layout = layout_at(size);
  for (let tries = 0; tries < 32; ++tries) {
    const larger = layout_at(size + FONT_SIZE_STEP);
    if (!fits(larger, box)) break;
    [size, layout] = [size + FONT_SIZE_STEP, larger];
  }
  for (let tries = 0; tries < 64 && size > SMALLEST_FONT_SIZE && !fits(layout, box); ++tries) {
    size = Math.max(SMALLEST_FONT_SIZE, size - FONT_SIZE_STEP);
    layout = layout_at(size);
  }
  return layout;
}

// The rows at the layout's font and height, each cell exactly its width:
// the text's own advance, measured on the page, is spaced out to it.
function apply(layout) {
  const rows = display.rows;
  rows.style.fontSize = `${layout.font_size}px`;
  rows.style.setProperty("--row-height", `${layout.row_height}px`);
  rows.style.letterSpacing = "0px";
  const advance = rows.firstElementChild.getBoundingClientRect().width;
  rows.style.letterSpacing = `${(layout.width - advance) / COLUMNS}px`;
}

// The screen at its fitted size; where even the smallest font does not fit
// (or the box has no size at all), the box is made as large as the screen,
// so the page scrolls instead of covering the line under it.
function fit() {
  const fitting = screen.parentElement;
  fitting.style.minWidth = fitting.style.minHeight = "";
  const box = fitting.getBoundingClientRect();
  const layout = fitted_layout(box);
  apply(layout);
  const {width, height} = layout;
  screen.style.width = `${width}px`;
  screen.style.height = `${height}px`;
  if (width > box.width) fitting.style.minWidth = `${Math.ceil(width)}px`;
  if (height > box.height) fitting.style.minHeight = `${Math.ceil(height)}px`;
  reader.fit({width, height}, layout.font_size);
}

// A visitor on a touch screen opens the system keyboard with its button:
// the screen takes the focus by itself only where a keyboard is at hand.
function focus_screen() {
  if (!coarse_pointer.matches) display.focus();
}

function show_end(text) {
  status_line.textContent = text;
  restart.hidden = false;
  reader.ended();
  restart.focus();
}

function begin(module) {
  const had_focus = document.activeElement === display.input;
  restart.hidden = true;
  status_line.textContent = "";
  display.reset();
  reader.reset();
  if (had_focus) display.focus();
  else focus_screen();
  const current = start_run(module, {
    environment: environment(),
    write_screen: (bytes) => display.write(bytes),
    write_error: (bytes) => console.error(new TextDecoder().decode(bytes)),
  });
  run = current;
  current.finished.then((result) => {
    if (run === current) run = null;
    if ("status" in result) {
      show_end(`exit status ${result.status}`);
    } else {
      console.error(result.trap);
      show_end("stopped unexpectedly");
    }
  });
}

// A server that does not call .wasm files application/wasm still works.
async function compile() {
  const response = fetch("lira.wasm");
  try {
    return await WebAssembly.compileStreaming(response);
  } catch {
    return WebAssembly.compile(await (await fetch("lira.wasm")).arrayBuffer());
  }
}

async function main() {
  const compiling = compile();
  await document.fonts.load(`${BASE_FONT_SIZE}px "${FONT}"`);
  document.getElementById("loading").remove();
  display = open_screen(screen);
  attach_keyboard(display.input, send, key_filter, SYSTEM);
  display.input.setAttribute("aria-describedby", "focus-hint");
  // A right click opens the field's menu, with Paste, as on xterm.js's
  // screen (on a selection, the menu with Copy).
  display.rows.addEventListener("mousedown", (event) => {
    if (event.button !== 2 || selection_on_page()) return;
    const box = screen.getBoundingClientRect();
    display.input.style.left = `${event.clientX - box.left}px`;
    display.input.style.top = `${event.clientY - box.top}px`;
    display.focus();
  });
  reader = screen_reader(display, screen, document.getElementById("spoken"));
  // Drawn at its fitted size from its first frame.
  fit();
  new ResizeObserver(fit).observe(screen.parentElement);
  focus_screen();
  // Keys typed while the module loads wait in the first run's queue.
  const early = [];
  run = {
    give_input: (bytes) => early.push((current) => current.give_input(bytes)),
    give_page_key: (key) => early.push((current) => current.give_page_key(key)),
  };
  let module = null;
  try {
    module = await compiling;
  } catch (error) {
    console.error(error);
    show_end("stopped unexpectedly");
    return;
  }
  begin(module);
  for (const give of early) give(run);
  restart.addEventListener("click", () => begin(module));
  register_offline_copy();
}

// The service worker keeps a copy of the site for visits without the server
// (not from file:, where there is none). A new build's worker waits while
// this page runs with the old copy: the page offers to reload with the new
// one, which then takes over.
function register_offline_copy() {
  if (!("serviceWorker" in navigator)) return;
  let taking_over = false;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (taking_over) location.reload();
  });
  const offer = (registration) => {
    const waiting = registration.waiting;
    if (waiting === null || navigator.serviceWorker.controller === null) return;
    update.hidden = false;
    reload.onclick = () => {
      taking_over = true;
      waiting.postMessage(TAKE_OVER);
    };
  };
  navigator.serviceWorker
    .register("service_worker.js")
    .then((registration) => {
      offer(registration);
      registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        worker?.addEventListener("statechange", () => {
          if (worker.state === "installed") offer(registration);
        });
      });
    })
    .catch(() => {});  // no copy, then
}

// The buttons never take the focus from the screen.
for (const button of [restart, ctrl_t, reload]) {
  button.addEventListener("mousedown", (event) => event.preventDefault());
}
// A mouse click on the page gives the keyboard back to the screen, unless it
// selected text to copy; so does a tap on the screen (when its click comes,
// after the tap's mousedown), which opens the system keyboard. A plain click
// (its mousedown not prevented, as the buttons' are) clears a selection,
// but only after its mouseup.
let pressed = null;  // the last mousedown
document.addEventListener("mousedown", (event) => (pressed = event), true);
const plain_click = (event) =>
  pressed !== null &&
  !pressed.defaultPrevented &&
  pressed.detail === 1 &&
  !pressed.shiftKey &&
  Math.abs(event.clientX - pressed.clientX) + Math.abs(event.clientY - pressed.clientY) < 4;
document.addEventListener("pointerup", (event) => {
  if (event.pointerType === "mouse" && (plain_click(event) || !selection_on_page())) display?.focus();
});
// Copied lines without the blanks that pad the screen's rows, as a terminal copies.
document.addEventListener("copy", (event) => {
  event.preventDefault();
  event.clipboardData.setData("text/plain", String(window.getSelection()).replace(/ +$/gm, ""));
});
screen.addEventListener("click", () => {
  if (!selection_on_page()) display?.focus();
});
// (A selection stays: keys typed with it go to the screen all the same.)
ctrl_t.addEventListener("click", () => {
  send(CTRL_T);
  if (!selection_on_page()) focus_screen();
});
// F6 anywhere else on the page takes the screen back.
document.addEventListener("keydown", (event) => {
  if (display === null || event.target === display.input) return;  // key_filter's
  if (event.key === FOCUS_KEY && !event.ctrlKey && !event.altKey && !event.metaKey) {
    event.preventDefault();
    display.focus();
    return;
  }
  // With text of the screen selected (the click left the focus on the
  // page), the keys are still the program's, but for the page's own.
  const selection = window.getSelection();
  if (event.target !== document.body || !display.rows.contains(selection.anchorNode)) return;
  // The browser's paste keys paste into the screen's field.
  if ((event.key === "Insert" && event.shiftKey) || (SYSTEM.mac && event.metaKey && event.code === "KeyV")) {
    selection.removeAllRanges();
    display.focus();
    return;
  }
  if (!key_filter(event) || event.isComposing) return;
  const plain = !event.ctrlKey && !event.altKey && !event.metaKey && event.key.length === 1;
  const sequence = key_sequence(event, SYSTEM) ?? (plain ? event.key : null);
  if (sequence === null) return;
  event.preventDefault();
  selection.removeAllRanges();
  display.focus();
  send(sequence);
});
touch_keys(keys, send, () => display?.focus());

main();
