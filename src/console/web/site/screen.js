// The page's screen: the module's output, UTF-8 text with the escape
// sequences of the program's renderer (console/terminal/sequences), kept as
// a grid of 80x25 cells and shown as 25 rows of text, with its cursor.
//
// What the renderer writes, and so all that the grid acts on:
//   text                 each character in the next cell; after the row's last
//                        cell the cursor waits there (the pending wrap) and
//                        the next character goes to the next row's first,
//                        while autowrap (DECAWM) is on
//   CR, LF               column 1; the next row, scrolling the scroll region
//                        at its bottom (the renderer's scrolls, and a
//                        report's and NO87's raw lines)
//   BEL, SI              nothing (the beep is not sounded; G0 is ASCII)
//   ESC [ r ; c H        CUP, the cursor to a cell (1-based)
//   ESC [ K              EL, erase to the row's end
//   ESC [ 0 m            SGR 0, the normal colours (the only ones drawn)
//   ESC [ 1 ; b r, ESC [ r
//                        DECSTBM, the scroll region, or none (the whole
//                        screen); homes the cursor
//   ESC [ ? 25 h / l     DECTCEM, the cursor shown or hidden
//   ESC [ N SP q         DECSCUSR: 0, 1, 2 block; 3, 4 underline; 5, 6 bar
//   ESC 7, ESC 8         DECSC, DECRC: the cursor saved and restored
//   ESC ( B              G0 ASCII: nothing to do
//   ESC [ ? 7 h / l      DECAWM, autowrap on (the run's) or off
//   ESC [ 4 l, ESC [ ? 6 l, ESC [ ? 69 l and their h
//                        the run's other modes, left as the page's screen
//                        always is (replace, absolute origin, no margins)
// Besides, as a terminal: BS and TAB (stops every 8 columns), EL 1 and 2,
// ED 0 1 2, ESC c (all anew). Any other sequence is read to its end and
// ignored, and so are other parameters of SGR: a sequence never leaks into
// the cells.

import {COLUMNS, ROWS} from "./page_protocol.js";

const BLANK = " ";
const TAB_STOP = 8;
const SHAPES = ["block", "block", "block", "underline", "underline", "bar", "bar"];

// The parser's states.
const GROUND = 0;
const ESCAPE = 1;  // after ESC
const ESCAPE_MORE = 2;  // ESC and intermediates, until the final byte
const CHARSET = 3;  // ESC ( and the like: one more character
const CSI = 4;  // ESC [ and its parameters, until the final byte
const STRING = 5;  // OSC, DCS, SOS, PM, APC: up to BEL or ST
const STRING_ESCAPE = 6;  // ESC inside a string

// The grid and its parser, without the page: `changed(row)` is called for
// each row whose cells or cursor changed, `scrolled(top, bottom)` for each
// scroll of the rows top..bottom (0-based) by one row.
export class screen_state {
  constructor(changed = () => {}, scrolled = () => {}) {
    this.changed = changed;
    this.scrolled = scrolled;
    this.reset();
  }

  // A new run's screen (a character the last run left unfinished is dropped).
  reset() {
    this.decoder = new TextDecoder();
    this.clear();
  }

  // ESC c: all anew, but a character split across writes still comes whole.
  clear() {
    this.cells = Array.from({length: ROWS}, () => Array(COLUMNS).fill(BLANK));
    this.row = 0;
    this.column = 0;
    this.wrap_pending = false;
    this.autowrap = true;
    this.cursor_visible = false;  // until the program shows it
    this.shape = "block";
    this.top = 0;
    this.bottom = ROWS - 1;
    this.saved = null;
    this.state = GROUND;
    this.private_marker = "";
    this.parameters = "";
    this.intermediates = "";
    for (let row = 0; row < ROWS; ++row) this.changed(row);
  }

  // A row's text, its trailing blanks trimmed.
  row_text(row) {
    return this.cells[row].join("").replace(/ +$/, "");
  }

  // Bytes as the module wrote them: a character may span two writes.
  write(bytes) {
    this.write_text(this.decoder.decode(bytes, {stream: true}));
  }

  write_text(text) {
    for (const character of text) this.take(character);
    this.changed(this.row);  // (where the cursor now stands)
  }

  take(character) {
    const code = character.codePointAt(0);
    switch (this.state) {
      case GROUND:
        if (code < 0x20 || code === 0x7f) this.control(code);
        else if (code < 0x80 || code > 0x9f) this.print(character);
        return;
      case ESCAPE:
        this.escape(character, code);
        return;
      case ESCAPE_MORE:
        if (code >= 0x30 && code <= 0x7e) this.state = GROUND;
        else if (code < 0x20) this.control(code);
        return;
      case CHARSET:
        this.state = GROUND;
        return;
      case CSI:
        this.csi_byte(character, code);
        return;
      case STRING:
        if (code === 0x07) this.state = GROUND;
        else if (code === 0x1b) this.state = STRING_ESCAPE;
        return;
      case STRING_ESCAPE:
        this.state = character === "\\" ? GROUND : STRING;
        return;
    }
  }

  control(code) {
    switch (code) {
      case 0x08:
        this.column = Math.max(0, Math.min(this.column, COLUMNS - 1) - 1);
        this.wrap_pending = false;
        break;
      case 0x09:
        this.column = Math.min(COLUMNS - 1, (Math.floor(this.column / TAB_STOP) + 1) * TAB_STOP);
        this.wrap_pending = false;
        break;
      case 0x0a:
      case 0x0b:
      case 0x0c:
        this.line_feed();
        break;
      case 0x0d:
        this.column = 0;
        this.wrap_pending = false;
        break;
      case 0x18:
      case 0x1a:
        this.state = GROUND;  // CAN, SUB: the sequence is cancelled
        break;
      case 0x1b:
        this.state = ESCAPE;
        break;
    }
  }

  print(character) {
    if (this.wrap_pending) {
      this.column = 0;
      this.wrap_pending = false;
      this.line_feed();
    }
    this.cells[this.row][this.column] = character;
    this.changed(this.row);
    if (this.column < COLUMNS - 1) ++this.column;
    else if (this.autowrap) this.wrap_pending = true;
  }

  line_feed() {
    this.wrap_pending = false;
    if (this.row === this.bottom) this.scroll_up();
    else if (this.row < ROWS - 1) this.move_row(this.row + 1);
  }

  move_row(row) {
    this.changed(this.row);
    this.row = row;
    this.changed(row);
  }

  scroll_up() {
    const {top, bottom} = this;
    this.cells.splice(top, 1);
    this.cells.splice(bottom, 0, Array(COLUMNS).fill(BLANK));
    for (let row = top; row <= bottom; ++row) this.changed(row);
    this.scrolled(top, bottom);
  }

  escape(character, code) {
    this.state = GROUND;
    if (character === "[") {
      this.state = CSI;
      this.private_marker = this.parameters = this.intermediates = "";
    } else if ("]PX^_".includes(character)) {
      this.state = STRING;
    } else if ("()*+-./".includes(character)) {
      this.state = CHARSET;
    } else if (character === "7") {
      this.saved = {row: this.row, column: this.column, wrap_pending: this.wrap_pending};
    } else if (character === "8") {
      const saved = this.saved ?? {row: 0, column: 0, wrap_pending: false};
      this.move_row(saved.row);
      this.column = saved.column;
      this.wrap_pending = saved.wrap_pending;
    } else if (character === "c") {
      this.clear();
    } else if (code >= 0x20 && code <= 0x2f) {
      this.state = ESCAPE_MORE;
    } else if (code < 0x20) {
      this.control(code);
    }
  }

  csi_byte(character, code) {
    if (code >= 0x30 && code <= 0x3b) {
      this.parameters += character;
    } else if (code >= 0x3c && code <= 0x3f) {
      if (this.parameters === "") this.private_marker += character;
      else this.private_marker = "!";  // misplaced: the sequence is not one of ours
    } else if (code >= 0x20 && code <= 0x2f) {
      this.intermediates += character;
    } else if (code >= 0x40 && code <= 0x7e) {
      this.state = GROUND;
      this.csi(character);
    } else if (code < 0x20) {
      this.control(code);
    } else {
      this.state = GROUND;  // not a sequence after all
    }
  }

  // The parameters as numbers, a missing one as `fallback`.
  numbers(fallback) {
    return this.parameters.split(/[;:]/).map((text) => (text === "" ? fallback : Number(text)));
  }

  csi(final) {
    const marker = this.private_marker;
    const intermediates = this.intermediates;
    if (final === "q" && intermediates === " " && marker === "") {
      this.shape = SHAPES[this.numbers(0)[0]] ?? this.shape;
      this.changed(this.row);
      return;
    }
    if (intermediates !== "") return;
    if (marker === "?" && (final === "h" || final === "l")) {
      for (const mode of this.numbers(0)) {
        if (mode === 25) this.cursor_visible = final === "h";
        if (mode === 7) this.autowrap = final === "h";
      }
      this.changed(this.row);
      return;
    }
    if (marker !== "") return;
    const [first, second] = this.numbers(0);
    switch (final) {
      case "H":
      case "f":
        this.move_to((first || 1) - 1, (second || 1) - 1);
        return;
      case "K":
        this.erase_row(first);
        return;
      case "J":
        this.erase_screen(first);
        return;
      case "m":
        return;  // the normal colours are the only ones drawn
      case "r": {
        const top = (first || 1) - 1;
        const bottom = Math.min(ROWS, second || ROWS) - 1;
        if (top >= bottom) return;
        [this.top, this.bottom] = [top, bottom];
        this.move_to(0, 0);
        return;
      }
    }
  }

  move_to(row, column) {
    this.move_row(Math.min(Math.max(row, 0), ROWS - 1));
    this.column = Math.min(Math.max(column, 0), COLUMNS - 1);
    this.wrap_pending = false;
  }

  blank(row, from, to) {
    this.cells[row].fill(BLANK, from, to);
    this.changed(row);
  }

  // EL: 0 from the cursor on, 1 up to it, 2 the whole row.
  erase_row(how) {
    const column = Math.min(this.column, COLUMNS - 1);
    if (how === 0) this.blank(this.row, column, COLUMNS);
    else if (how === 1) this.blank(this.row, 0, column + 1);
    else if (how === 2) this.blank(this.row, 0, COLUMNS);
  }

  // ED: 0 from the cursor on, 1 up to it, 2 the whole screen.
  erase_screen(how) {
    if (how === 0) for (let row = this.row + 1; row < ROWS; ++row) this.blank(row, 0, COLUMNS);
    if (how === 1) for (let row = 0; row < this.row; ++row) this.blank(row, 0, COLUMNS);
    if (how === 2) for (let row = 0; row < ROWS; ++row) this.blank(row, 0, COLUMNS);
    else this.erase_row(how);
  }
}

// The screen in `parent`: its rows (hidden from the accessibility tree, which
// reads the screen reader's mirror), drawn in the animation frame after a
// write with only the rows that changed, and the text field that takes the
// keyboard, `input`. Listeners of `on_frame` run after each frame's drawing,
// those of `on_scroll` at each scroll, as on_scroll(top, bottom).
export function open_screen(parent) {
  const rows_element = document.createElement("div");
  rows_element.className = "rows";
  rows_element.setAttribute("aria-hidden", "true");
  const rows = [];
  for (let i = 0; i < ROWS; ++i) rows.push(rows_element.appendChild(document.createElement("div")));
  const input = document.createElement("textarea");
  input.className = "keyboard";
  for (const [name, value] of [
    ["autocomplete", "off"],
    ["autocorrect", "off"],
    ["autocapitalize", "off"],
    ["spellcheck", "false"],
    ["tabindex", "0"],
  ]) {
    input.setAttribute(name, value);
  }
  parent.append(rows_element, input);

  const frame_listeners = [];
  const scroll_listeners = [];
  const dirty = new Set();
  let frame = 0;
  const changed = (row) => {
    dirty.add(row);
    if (frame === 0) frame = requestAnimationFrame(draw);
  };
  const state = new screen_state(changed, (top, bottom) => {
    for (const listener of scroll_listeners) listener(top, bottom);
  });

  // What each row shows: one drawn as it stands keeps its text nodes, and
  // so a selection in them.
  const shown = Array(ROWS).fill(null);
  function draw_row(row) {
    const text = state.cells[row].join("");
    const element = rows[row];
    const column = Math.min(state.column, COLUMNS - 1);
    const cursor_here = state.cursor_visible && row === state.row;
    const look = cursor_here ? `${column} ${state.shape} ${text}` : text;
    if (shown[row] === look) return;
    shown[row] = look;
    if (!cursor_here) {
      element.textContent = text;
      return;
    }
    const cursor = document.createElement("span");
    cursor.className = `cursor ${state.shape}`;
    cursor.textContent = text[column];
    element.replaceChildren(text.slice(0, column), cursor, text.slice(column + 1));
  }

  let cursor_row = -1;  // where the cursor was drawn
  function draw() {
    cancelAnimationFrame(frame);
    frame = 0;
    if (cursor_row >= 0) dirty.add(cursor_row);
    dirty.add(state.row);
    for (const row of dirty) draw_row(row);
    dirty.clear();
    cursor_row = state.cursor_visible ? state.row : -1;
    // The field stands at the cursor's cell, where an input method shows
    // what it composes.
    input.style.left = `${(100 * Math.min(state.column, COLUMNS - 1)) / COLUMNS}%`;
    input.style.top = `${(100 * state.row) / ROWS}%`;
    for (const listener of frame_listeners) listener();
  }

  // Whole rows from the start, which the page measures to fit the screen.
  draw();

  return {
    state,
    rows: rows_element,
    input,
    write: (bytes) => state.write(bytes),
    reset: () => state.reset(),
    on_frame: (listener) => frame_listeners.push(listener),
    on_scroll: (listener) => scroll_listeners.push(listener),
    focus: () => input.focus({preventScroll: true}),
  };
}
