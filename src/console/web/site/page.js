// The page: an 80x25 terminal in the page that shows what the program writes
// and passes it the bytes of the keys typed, one fresh run after another.

import {Terminal} from "./xterm.js";
import {PAGE_KEY_CTRL_PAUSE, PAGE_KEY_KEYPAD_5, start_run} from "./run.js";

const COLUMNS = 80;
const ROWS = 25;
const FONT = "Lira Mono";
const BASE_FONT_SIZE = 16;

const CTRL_T = "\x14";

// The page's script runs: the page is served, and its notice that it must be goes.
document.getElementById("serve-me")?.remove();

const screen = document.getElementById("screen");
const ended = document.getElementById("ended");
const status_line = document.getElementById("status");
const restart = document.getElementById("restart");
const ctrl_t = document.getElementById("ctrl-t");

const terminal = new Terminal({
  cols: COLUMNS,
  rows: ROWS,
  scrollback: 0,
  cursorBlink: false,
  cursorStyle: "block",
  fontFamily: `"${FONT}", monospace`,
  fontSize: BASE_FONT_SIZE,
  lineHeight: 1,
  letterSpacing: 0,
  drawBoldTextInBrightColors: false,
  theme: {background: "#000000", foreground: "#aaaaaa", cursor: "#aaaaaa"},
});

let run = null;  // the current run, while the program is running
const utf8 = new TextEncoder();

// NO87 from the page's address, as UTF-8: the program reads it as it reads
// typed text.
function environment() {
  const no87 = new URLSearchParams(location.search).get("NO87");
  return no87 === null ? [] : [utf8.encode("NO87=" + no87)];
}

function send(text) {
  if (run !== null) run.give_input(utf8.encode(text));
}

// Ctrl+Pause (Ctrl-Break) and the keypad's 5 without Num Lock, which the
// terminal has no bytes for.
function send_page_key(key) {
  if (run !== null) run.give_page_key(key);
}

// Text selected on the screen, or elsewhere on the page (the terminal's own
// input field keeps the last copied text selected: that does not count).
function selection_on_page() {
  if (terminal.hasSelection()) return true;
  return document.activeElement !== terminal.textarea && String(window.getSelection()) !== "";
}

// false: xterm leaves the key alone (the browser acts on it, or we already did).
function key_filter(event) {
  if (event.type !== "keydown") return true;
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

// The largest font size (in quarter pixels) at which the screen fits its box.
function fit() {
  const box = screen.parentElement.getBoundingClientRect();
  const shown = () => terminal.element.querySelector(".xterm-screen").getBoundingClientRect();
  const first = shown();
  if (first.width === 0 || first.height === 0 || box.width === 0 || box.height === 0) return;
  const scale = Math.min(box.width / first.width, box.height / first.height);
  let size = Math.max(6, Math.floor(terminal.options.fontSize * scale * 4) / 4);
  terminal.options.fontSize = size;
  for (let tries = 0; tries < 8 && size > 6; ++tries) {
    const now = shown();
    if (now.width <= box.width && now.height <= box.height) break;
    size -= 0.25;
    terminal.options.fontSize = size;
  }
}

function show_end(text) {
  status_line.textContent = text;
  ended.hidden = false;
}

function begin(module) {
  ended.hidden = true;
  status_line.textContent = "";
  terminal.reset();
  terminal.focus();
  const current = start_run(module, {
    environment: environment(),
    write_screen: (bytes) => terminal.write(bytes),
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
  terminal.attachCustomKeyEventHandler(key_filter);
  terminal.onData(send);
  await document.fonts.load(`${BASE_FONT_SIZE}px "${FONT}"`);
  terminal.open(screen);
  new ResizeObserver(fit).observe(screen.parentElement);
  terminal.focus();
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
}

// The buttons never take the focus from the screen.
for (const button of [restart, ctrl_t]) {
  button.addEventListener("mousedown", (event) => event.preventDefault());
}
// A click on the page gives the keyboard back to the screen, unless it
// selected text to copy.
document.addEventListener("mouseup", () => {
  if (!selection_on_page()) terminal.focus();
});
ctrl_t.addEventListener("click", () => {
  send(CTRL_T);
  terminal.focus();
});

main();
